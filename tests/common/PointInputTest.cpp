// tests/common/PointInputTest.cpp - point, line and polygon input through the host's scripted user.
//
// The stand-in's table is bound in-process and its input queue takes answers in the runner's
// syntax, so a test plays the part of a scenario: points, lines and polygons clicked, cursor
// moves that draw rubber lines, and cancels.
#include "common/PointInput.h"
#include "hostcalls/HostCalls.h"
#include "StandIn.h"
#include "StandInInput.h"
#include "StandInProject.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cursor positions ExtraFeedback was given, in call order. The callback is a plain function
// pointer and carries no state of its own, so the record lives at file scope and SetUp empties it
// before each test.
std::vector<API_Coord3D> extraSeen;

// Answers 7, which differs from NoError, so a test can tell that this value, and not a default,
// came back through DrawRubberLine.
GSErrCode ExtraFeedback(const API_RubberLineInfo* info)
{
    extraSeen.push_back(info->cursor);
    return 7;
}

// Only its address matters: it is put in InputFeedbackCallback as a leftover that a resetting
// input has to clear.
GSErrCode OtherFeedback(const API_RubberLineInfo* /*info*/)
{
    return 9;
}

class PointInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::ResetInput();
        // The result is dropped on purpose, so that tests counting failures see only their own.
        StandIn::TakeScenarioFailures();
        // BindTable gets a bare pointer into this vector's storage, so the vector is a member and
        // stays alive until TearDown unbinds it.
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
        extraSeen.clear();
    }
    void TearDown() override
    {
        HostInterface::BindTable(nullptr);
        StandIn::ResetInput();
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
        // This global outlives the fixture; left set, it would carry one test's callback into the
        // next.
        InputFeedbackCallback = nullptr;
    }

    // Announces answers as the runner's "input" and "cursor" verbs do.
    static void Play(std::initializer_list<const char*> answers)
    {
        for (const char* text : answers) {
            StandIn::InputAnswer answer;
            std::string error;
            // A failed assertion returns from Play only: later answers are not queued, but the
            // calling test goes on.
            ASSERT_TRUE(StandIn::ParseInputAnswer(text, &answer, &error)) << text << ": " << error;
            StandIn::QueueInputAnswer(answer);
        }
    }
    // Fixes every argument the tests don't vary. The point step gets no feedback, so only the line
    // step draws rubber lines and can call lineExtra.
    static GSErrCode PointAndLine(API_Coord3D* p1, API_Coord3D* p2, API_Neig* n1, API_Neig* n2,
                                  RubberLineInfoProc lineExtra = nullptr)
    {
        return InputPointAndLine(p1, p2, n1, n2, MV_String("Start"), nullptr, nullptr, nullptr,
                                 nullptr, PointFilterNone, nullptr, nullptr, MV_String("End"),
                                 nullptr, 0, nullptr, nullptr, LineFilterNone, DrawRubberLine,
                                 lineExtra, true);
    }

    std::vector<void*> table_;
};

TEST_F(PointInputTest, ScenarioInputsPointLineAndPolygonAndCancelsOne)
{
    // The hotspot sits exactly where the first click lands, so that click must report it as its
    // neighbour, while the second click, at (6, 7), has nothing near it.
    const API_Guid hotspotGuid = project_builders::AddHotspot({1.0, 2.0}).header.guid;

    // Answers are consumed in order by three calls: PointAndLine uses up to and including "line",
    // the polygon input takes the next and the last InputPoint gets the cancel.
    Play({"point 1 2", "cursor 3 3", "cursor 4 5", "line 1 2 6 7", "polygon 0 0 5 0 5 4",
          "cancel"});

    API_Coord3D p1, p2;
    API_Neig n1, n2;
    // ExtraFeedback answers 7 on both cursor moves, yet the call must still return NoError: a
    // feedback's answer is not the input's result.
    ASSERT_EQ(PointAndLine(&p1, &p2, &n1, &n2, ExtraFeedback), NoError);
    EXPECT_DOUBLE_EQ(p1.x, 1.0);
    EXPECT_DOUBLE_EQ(p1.y, 2.0);
    EXPECT_DOUBLE_EQ(p2.x, 6.0);
    EXPECT_DOUBLE_EQ(p2.y, 7.0);
    EXPECT_EQ(n1.neigID, APINeig_Hot);
    EXPECT_TRUE(n1.guid == hotspotGuid);
    EXPECT_EQ(n2.neigID, APINeig_None);

    // The rubber lines run from the first point to each cursor position; the extra callback saw
    // the same positions.
    const std::vector<API_RubberLineType> lines = StandIn::DrawnRubberLines();
    // One line per cursor move; the closing click at (6, 7) draws none.
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(lines[i].start.x, 1.0);
        EXPECT_DOUBLE_EQ(lines[i].start.y, 2.0);
        EXPECT_EQ(lines[i].drawMode, 1);
    }
    EXPECT_DOUBLE_EQ(lines[1].end.x, 4.0);
    EXPECT_DOUBLE_EQ(lines[1].end.y, 5.0);
    ASSERT_EQ(extraSeen.size(), 2u);
    EXPECT_DOUBLE_EQ(extraSeen[0].x, 3.0);

    API_GetPolyType poly;
    // The answer text gives only x and y, so the 1.5 expected as z below can come only from this
    // start coordinate.
    PreparePolyInput(&poly, {0.0, 0.0, 1.5}, 2, MV_String("Outline"), nullptr, 0, nullptr);
    ASSERT_EQ(ACAPI_Interface(APICode("IPOL"), &poly), NoError);
    // Six numbers make three corners, (0, 0), (5, 0) and (5, 4), without the first being repeated
    // at the end.
    ASSERT_EQ(poly.nCoords, 3);
    // The coordinates come back in a handle, hence the extra dereference. The caller owns it, and
    // this pointer must not be used after BMKillHandle.
    const API_Coord3D* coords = reinterpret_cast<const API_Coord3D*>(*poly.coords);
    EXPECT_DOUBLE_EQ(coords[1].x, 5.0);
    EXPECT_DOUBLE_EQ(coords[2].y, 4.0);
    EXPECT_DOUBLE_EQ(coords[2].z, 1.5);
    BMKillHandle(&poly.coords);

    // Point and neighbour start out non-zero, so the zeros checked after the cancel prove that the
    // call cleared them.
    API_Coord3D point{9.0, 9.0, 9.0};
    API_Neig neig;
    neig.neigID = 5;
    EXPECT_EQ(InputPoint(&point, &neig, MV_String("Position"), nullptr, nullptr, nullptr, nullptr,
                         PointFilterNone, nullptr, nullptr, true),
              APIERR_CANCEL);
    EXPECT_DOUBLE_EQ(point.x, 0.0);
    EXPECT_DOUBLE_EQ(point.z, 0.0);
    EXPECT_EQ(neig.neigID, 0);

    EXPECT_EQ(StandIn::PendingInputAnswers(), 0u);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    const std::vector<StandIn::ShownInput> shown = StandIn::ShownInputs();
    // Three calls show four inputs, because PointAndLine prompts twice, with "Start" and then
    // "End".
    ASSERT_EQ(shown.size(), 4u);
    const char* const prompts[] = {"Start", "End", "Outline", "Position"};
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].prompt, prompts[i]);
    EXPECT_TRUE(shown[3].cancelled);
}

TEST_F(PointInputTest, CancellingEitherClickOfPointAndLine)
{
    struct Case {
        std::initializer_list<const char*> answers;
        // Expected p1.x after the cancel: 0 when the first click is cancelled, 3 when only the
        // second is, since the point already clicked is kept.
        double point1X;
    };
    const Case cases[] = {
        {{"cancel"}, 0.0},
        {{"point 3 4", "cancel"}, 3.0},
    };
    for (const Case& c : cases) {
        Play(c.answers);
        API_Coord3D p1, p2;
        API_Neig n1, n2;
        EXPECT_EQ(PointAndLine(&p1, &p2, &n1, &n2), APIERR_CANCEL);
        EXPECT_DOUBLE_EQ(p1.x, c.point1X);
        EXPECT_DOUBLE_EQ(p2.x, 0.0);
        EXPECT_DOUBLE_EQ(p2.y, 0.0);
        EXPECT_EQ(StandIn::PendingInputAnswers(), 0u);
    }
    // Had a cancelled first click still led to the line prompt, that prompt would have found the
    // queue empty and left a failure here.
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

TEST_F(PointInputTest, UnannouncedInputFailsTheStepAndCancels)
{
    API_Coord3D point;
    API_Neig neig;
    EXPECT_EQ(InputPoint(&point, &neig, MV_String("Where?"), nullptr, nullptr, nullptr, nullptr,
                         PointFilterNone, nullptr, nullptr, true),
              APIERR_CANCEL);
    // Taking the expected failure here also keeps TearDown from finding it unreported.
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Where?"), std::string::npos);
}

TEST_F(PointInputTest, PreparedRecordsCarryOnlyTheGivenParts)
{
    API_CursorSet cursors;
    InitCursorSet(&cursors, {28, 29, 30, 31, 32, 33, 34, 35});
    EXPECT_EQ(cursors.cursors[0], 28);
    EXPECT_EQ(cursors.cursors[7], 35);
    EXPECT_EQ(cursors.reserved[0], 0);

    const API_Coord3D v1{1.0, 0.0, 0.0};
    const API_Coord3D v2{0.0, 1.0, 0.0};
    MV_List<Int32> kinds;
    kinds.Insert(APINeig_Hot, -1);
    kinds.Insert(APINeig_Line, -1);

    // One set of optional arguments and the flags it should raise. The first plane vector is
    // passed in every case, so the cases without plane2 show that one vector alone doesn't change
    // the plane.
    struct Case {
        const char* name;
        const API_CursorSet* cursorSet;
        const API_Coord3D* plane2;
        const MV_List<Int32>* neigs;
        Int16 preset;
        bool changeCursor, changePlane, changeFilter;
        // A list without a preset starts from 1; a preset that is given wins, even when it is 0.
        Int32 filterPreset;  // the preset the filter was initialised with
        bool hotOn;
    };
    const Case cases[] = {
        {"nothing", nullptr, nullptr, nullptr, PointFilterNone, false, false, false, 0, false},
        {"cursor, one vector", &cursors, nullptr, nullptr, PointFilterNone, true, false, false, 0,
         false},
        {"plane", nullptr, &v2, nullptr, PointFilterNone, false, true, false, 0, false},
        {"list, no preset", nullptr, nullptr, &kinds, PointFilterNone, false, false, true, 1, true},
        {"list and preset", nullptr, nullptr, &kinds, 0, false, false, true, 0, true},
        {"preset only", nullptr, nullptr, nullptr, 0, false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        API_GetPointType rec;
        PreparePointInput(&rec, MV_String("Click"), c.cursorSet, &v1, c.plane2, c.neigs, c.preset);
        EXPECT_STREQ(rec.prompt, "Click") << c.name;
        EXPECT_EQ(rec.changeCursor, c.changeCursor) << c.name;
        EXPECT_EQ(rec.changePlane, c.changePlane) << c.name;
        EXPECT_EQ(rec.changeFilter, c.changeFilter) << c.name;
        EXPECT_EQ(rec.filter.preset, c.filterPreset) << c.name;
        // The shift binds tighter than the mask, so this reads the single bit numbered
        // APINeig_Hot, which only the cases with a list should set.
        EXPECT_EQ((rec.filter.bits[0] >> APINeig_Hot & 1u) != 0, c.hotOn) << c.name;
        if (c.changePlane) {
            EXPECT_DOUBLE_EQ(rec.planeVector2.y, 1.0) << c.name;
        }
    }

    API_GetLineType line;
    // Unlike a point, a line needs just one vector here for changePlane to be set.
    PrepareLineInput(&line, {1.0, 2.0, 3.0}, MV_String(""), &cursors, 4, &v2, nullptr,
                     LineFilterNone);
    EXPECT_EQ(line.prompt[0], '\0');
    EXPECT_DOUBLE_EQ(line.startCoord.z, 3.0);
    EXPECT_TRUE(line.changeCursor);
    EXPECT_TRUE(line.changePlane);
    EXPECT_FALSE(line.changeFilter);
    EXPECT_EQ(line.option, 4);
    // The same record is prepared again, so the false changePlane below shows that the earlier
    // true was overwritten.
    PrepareLineInput(&line, {}, MV_String("x"), nullptr, 0, nullptr, nullptr, 1);
    EXPECT_TRUE(line.changeFilter);
    EXPECT_EQ(line.filter.preset, 1);
    EXPECT_FALSE(line.changePlane);
}

TEST_F(PointInputTest, LongPromptIsCutInTheSystemCodePage)
{
    // "é" is one byte in the system code page, two in UTF-8.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "\xC3\xA9";
    API_GetPointType rec;
    PreparePointInput(&rec, MV_String(text.c_str(), MV_EncodingUTF8), nullptr, nullptr, nullptr,
                      nullptr, PointFilterNone);
    EXPECT_EQ(std::string(rec.prompt).size(), 255u);
    // Index 254 is the last character kept. Cutting the UTF-8 bytes instead would leave 0xC3 here,
    // the first half of a pair, as every even index holds that byte.
    EXPECT_EQ(UInt8(rec.prompt[254]), 0xE9);
}

TEST_F(PointInputTest, RubberLineFeedbackAndResetOfItsState)
{
    // One cursor move and one click for each of the two inputs below.
    Play({"cursor 2 2", "point 1 1", "cursor 5 5", "point 0 0"});
    API_Coord3D point;
    API_Neig neig;
    // Leftover state that the first input, called with reset on, must discard.
    RubberLineStart = {8.0, 8.0, 0.0};
    RubberLineMode = 3;
    InputFeedbackCallback = OtherFeedback;
    // Reset and no extra callback: only drawn, from the origin, in mode 1; the answer is 0.
    ASSERT_EQ(InputPoint(&point, &neig, MV_String("a"), nullptr, nullptr, nullptr, nullptr,
                         PointFilterNone, DrawRubberLine, nullptr, true),
              NoError);
    EXPECT_EQ(InputFeedbackCallback, nullptr);
    API_RubberLineInfo info{};
    info.cursor = {1.0, 1.0, 0.0};
    // Called outside an input, the feedback draws nothing, which the line count at the end
    // confirms.
    EXPECT_EQ(DrawRubberLine(&info), NoError);

    // No reset: the extra callback given becomes the feedback's and its answer is returned.
    RubberLineStart = {8.0, 8.0, 0.0};
    ASSERT_EQ(InputPoint(&point, &neig, MV_String("b"), nullptr, nullptr, nullptr, nullptr,
                         PointFilterNone, DrawRubberLine, ExtraFeedback, false),
              NoError);
    EXPECT_EQ(InputFeedbackCallback, ExtraFeedback);
    EXPECT_EQ(DrawRubberLine(&info), 7);
    // One entry from the cursor move to (5, 5) during the second input, one from the direct call
    // above.
    ASSERT_EQ(extraSeen.size(), 2u);

    const std::vector<API_RubberLineType> lines = StandIn::DrawnRubberLines();
    ASSERT_EQ(lines.size(), 2u);  // drawn only while an input ran
    EXPECT_DOUBLE_EQ(lines[0].start.x, 0.0);
    EXPECT_EQ(lines[0].drawMode, 1);
    // Without a reset the start set before the call is kept, so this line runs from (8, 8) to the
    // cursor at (5, 5).
    EXPECT_DOUBLE_EQ(lines[1].start.x, 8.0);
    EXPECT_DOUBLE_EQ(lines[1].end.x, 5.0);
}

}  // namespace
