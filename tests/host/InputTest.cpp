// tests/host/InputTest.cpp - the scripted point, line and polygon input of the stand-in.
//
// The tests queue answers as the runner does and call the interface slot as the add-on's
// interface layer does (token 0 is good before Initialize): answers, cancels, unannounced
// inputs, cursor feedback and rubber lines, neighbour filters and the neighbour under a click.
#include "GSRoot.h"
#include "HostInput.h"
#include "StandIn.h"
#include "StandInInput.h"
#include "StandInProject.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class InputTest : public ::testing::Test {
public:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::ResetInput();
        // Resetting the input can itself report unused answers, so failures are taken after it;
        // the other way round, an earlier test's leftovers would count against this one.
        StandIn::TakeScenarioFailures();
        table = StandIn::BuildFunctionTable(APIInterfaceVersion22);
        cursorsSeen.clear();
    }
    void TearDown() override
    {
        StandIn::ResetInput();
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }

    // The parameter type admits only arrays of five characters, that is, a code of four letters
    // and its closing zero; a literal of another length does not compile.
    GSErrCode Call(const char (&code)[5], void* par1, void* par2 = nullptr)
    {
        return reinterpret_cast<HostProc_Interface>(table[Slot_Interface])(0, APICode(code), par1,
                                                                           par2);
    }
    // A text that does not parse fails the test and queues nothing. The fatal check leaves only
    // this helper, so the calling test runs on.
    static void Answer(const std::string& text)
    {
        StandIn::InputAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseInputAnswer(text, &answer, &error)) << text << ": " << error;
        StandIn::QueueInputAnswer(answer);
    }
    GSErrCode AskPoint(API_GetPointType* rec, const char* prompt = "Click",
                       RubberLineInfoProc feedback = nullptr)
    {
        // Clears the whole record, so a position or neighbour read afterwards was written by this
        // request and not by an earlier one on the same record.
        std::memset(static_cast<void*>(rec), 0, sizeof(*rec));
        std::strcpy(rec->prompt, prompt);
        return Call("IPOI", rec, reinterpret_cast<void*>(feedback));
    }

    // A feedback that records the cursor and draws a rubber line from the origin.
    static GSErrCode Feedback(const API_RubberLineInfo* info)
    {
        cursorsSeen.push_back(info->cursor);
        API_RubberLineType line{};
        line.end = info->cursor;
        line.drawMode = 1;
        // Calls the interface entry again while the point request is still running, because a
        // rubber line is refused outside an input. The result goes to drawResult, since NoError is
        // returned here in any case.
        drawResult = reinterpret_cast<HostProc_Interface>(self->table[Slot_Interface])(
            0, APICode("DRLI"), &line, nullptr);
        return NoError;
    }

    std::vector<void*> table;
    static inline std::vector<API_Coord3D> cursorsSeen;
    static inline GSErrCode drawResult = NoError;
    static inline InputTest* self = nullptr;
};

TEST_F(InputTest, ParsesAnswersAndRefusesMalformedOnes)
{
    struct Case {
        const char* text;
        bool good;
        StandIn::InputAnswer::Kind kind;
        size_t points;
    };
    // The rows mark the limits: a point has two or three numbers, a line four, a polygon at least
    // three pairs. Thus "polygon 0 0 1 0" has too few nodes, and seven numbers leave half a node
    // over. Refused rows have no kind to compare.
    const Case cases[] = {
        {"point 1 2", true, StandIn::InputAnswer::Point, 1},
        {"point 1 2 3.5", true, StandIn::InputAnswer::Point, 1},
        {"line 0 0 4 -2", true, StandIn::InputAnswer::Line, 2},
        {"polygon 0 0 1 0 1 1", true, StandIn::InputAnswer::Polygon, 3},
        {"cancel", true, StandIn::InputAnswer::Cancel, 0},
        {"cursor 5 6", true, StandIn::InputAnswer::Cursor, 1},
        {"point 1", false, {}, 0},
        {"point 1 2 3 4", false, {}, 0},
        {"point 1 x", false, {}, 0},
        {"point 1 2e", false, {}, 0},
        {"point nan 2", false, {}, 0},
        {"line 0 0 4", false, {}, 0},
        {"polygon 0 0 1 0", false, {}, 0},
        {"polygon 0 0 1 0 1 1 2", false, {}, 0},
        {"cancel 1", false, {}, 0},
        {"click 1 2", false, {}, 0},
    };
    for (const Case& c : cases) {
        StandIn::InputAnswer answer;
        std::string error;
        EXPECT_EQ(StandIn::ParseInputAnswer(c.text, &answer, &error), c.good) << c.text;
        if (c.good) {
            EXPECT_EQ(answer.kind, c.kind) << c.text;
            EXPECT_EQ(answer.points.size(), c.points) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    StandIn::InputAnswer answer;
    std::string error;
    ASSERT_TRUE(StandIn::ParseInputAnswer("point 1 2 3.5", &answer, &error));
    // The table above only counts points; this checks that the third number is kept as the height.
    EXPECT_DOUBLE_EQ(answer.points[0].z, 3.5);
}

TEST_F(InputTest, PointAnswerCancelAndUnannouncedInput)
{
    // Both answers are queued before the first request; each request takes one from the front, so
    // the order here is the order of the calls.
    Answer("point 1.5 -2 0.25");
    Answer("cancel");
    API_GetPointType rec;
    EXPECT_EQ(AskPoint(&rec, "First"), NoError);
    EXPECT_DOUBLE_EQ(rec.pos.x, 1.5);
    EXPECT_DOUBLE_EQ(rec.pos.y, -2.0);
    EXPECT_DOUBLE_EQ(rec.pos.z, 0.25);
    EXPECT_EQ(AskPoint(&rec, "Second"), APIERR_CANCEL);
    // A scripted cancel is an answer like any other and reports nothing, unlike the two requests
    // below, which return the same code.
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());

    // Nothing announced, or an answer of another kind at the front: reported and cancelled;
    // the answer stays queued.
    EXPECT_EQ(AskPoint(&rec, "Third"), APIERR_CANCEL);
    Answer("line 0 0 1 1");
    EXPECT_EQ(AskPoint(&rec, "Fourth"), APIERR_CANCEL);
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("point input \"Third\""), std::string::npos) << failures[0];
    // The point request did not take the line answer, so it still waits at the front of the queue.
    EXPECT_EQ(StandIn::PendingInputAnswers(), 1u);

    const std::vector<StandIn::ShownInput> shown = StandIn::ShownInputs();
    // Requests that found no fitting answer are recorded as shown too, so all four appear.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].prompt, "First");
    EXPECT_TRUE(shown[0].answered);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(shown[i].cancelled) << i;

    // Unused answers are reported when the input is reset.
    StandIn::ResetInput();
    // The single failure is for the line answer left over from the fourth request.
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
    EXPECT_EQ(StandIn::PendingInputAnswers(), 0u);
}

TEST_F(InputTest, CursorPositionsReachTheFeedbackAndRubberLinesAreKept)
{
    // Feedback draws through this pointer, so it has to be set before the request.
    self = this;
    Answer("cursor 1 1");
    Answer("cursor 2 3 4");
    Answer("point 5 5");
    API_GetPointType rec;
    ASSERT_EQ(AskPoint(&rec, "Click", Feedback), NoError);
    // One request takes all three answers, but only the two cursor positions reach the callback;
    // the clicked point does not.
    ASSERT_EQ(cursorsSeen.size(), 2u);
    EXPECT_DOUBLE_EQ(cursorsSeen[1].y, 3.0);
    EXPECT_DOUBLE_EQ(cursorsSeen[1].z, 4.0);
    EXPECT_EQ(drawResult, NoError);
    const std::vector<API_RubberLineType> lines = StandIn::DrawnRubberLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].end.x, 2.0);

    // Cursor positions without a callback are used up; rubber lines only during an input.
    Answer("cursor 9 9");
    Answer("point 0 0");
    EXPECT_EQ(AskPoint(&rec), NoError);
    // The cursor answer had to be taken although no one listens; left at the front, it would have
    // kept the point behind it from being reached.
    EXPECT_EQ(StandIn::PendingInputAnswers(), 0u);
    API_RubberLineType line{};
    EXPECT_EQ(Call("DRLI", &line), APIERR_GENERAL);
    // Still the two from the first input: the refused line was not added.
    EXPECT_EQ(StandIn::DrawnRubberLines().size(), 2u);
}

TEST_F(InputTest, LineAnswerMustStartAtTheLinesStart)
{
    API_GetLineType rec{};
    // The start has a height of 0.5 while the answer gives only x and y, so the end point's height
    // has to come from here.
    rec.startCoord = {1.0, 2.0, 0.5};
    Answer("line 1 2 4 6");
    ASSERT_EQ(Call("ILIN", &rec), NoError);
    EXPECT_DOUBLE_EQ(rec.pos.x, 4.0);
    EXPECT_DOUBLE_EQ(rec.pos.y, 6.0);
    EXPECT_DOUBLE_EQ(rec.pos.z, 0.5);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());

    Answer("line 0 0 4 6");
    // Clears the 4, 6 of the first answer, so the check below shows that the cancelled request
    // wrote no position.
    rec.pos = {};
    EXPECT_EQ(Call("ILIN", &rec), APIERR_CANCEL);
    EXPECT_DOUBLE_EQ(rec.pos.x, 0.0);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
}

// What the polygon feedback saw, in order: "node X Y" and "cursor X Y (N lines)".
std::vector<std::string> feedbackSeen;
// The test whose table SeeCursor calls through; null until a test sets it, so that has to happen
// before the request.
InputTest* feedbackTest = nullptr;

// Coordinates are cut to whole numbers for the log, so the test uses whole ones to get exact
// texts.
GSErrCode SeeNode(const API_Coord3D* node)
{
    feedbackSeen.push_back("node " + std::to_string(int(node->x)) + " " + std::to_string(int(node->y)));
    return NoError;
}

// Ignores the result of the drawing call; the test counts the rubber lines kept instead, one for
// each cursor position.
GSErrCode SeeCursor(const API_RubberLineInfo* info)
{
    API_RubberLineType line{};
    line.end = info->cursor;
    feedbackTest->Call("DRLI", &line);
    feedbackSeen.push_back("cursor " + std::to_string(int(info->cursor.x)) + " " +
                           std::to_string(int(info->cursor.y)));
    return NoError;
}

// Nodes after the start are reported as they are placed; the k-th cursor position passes once
// k nodes stand; a last point on the start closes the polygon and is no node.
TEST_F(InputTest, PolygonFeedbackSeesNodesAndCursorsInTurn)
{
    feedbackSeen.clear();
    feedbackTest = this;
    API_GetPolyType rec{};
    rec.method = 3;
    Answer("cursor 1 1");
    Answer("cursor 2 2");
    Answer("cursor 3 3");
    Answer("cursor 4 4");
    Answer("polygon 0 0 10 0 10 10 0 0");
    // Only the cursor and node callbacks are given; the other two are null and must not be needed.
    const API_PolyInputCallbacks callbacks{SeeCursor, nullptr, SeeNode, nullptr};
    ASSERT_EQ(Call("IPOL", &rec, const_cast<API_PolyInputCallbacks*>(&callbacks)), NoError);
    // The first cursor passes while only the start 0 0 stands, and the start is not reported. Node
    // 10 0 then lets the second pass, and node 10 10 the third. The closing 0 0 is no node, so the
    // fourth cursor has none to wait for and follows the third.
    EXPECT_EQ(feedbackSeen, (std::vector<std::string>{"cursor 1 1", "node 10 0", "cursor 2 2",
                                                      "node 10 10", "cursor 3 3", "cursor 4 4"}));
    EXPECT_EQ(StandIn::DrawnRubberLines().size(), 4u);
    // The closing point is counted in the result, although the node callback never saw it: three
    // nodes and the return to the start make 4.
    EXPECT_EQ(rec.nCoords, 4);
    BMKillHandle(&rec.coords);
    const std::vector<StandIn::ShownInput> shown = StandIn::ShownInputs();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().method, 3u);
    EXPECT_TRUE(shown.back().polygonFeedback);
}

TEST_F(InputTest, PolygonAnswerIsANewHandleAtTheReferenceLevel)
{
    API_GetPolyType rec{};
    // The answer has no heights, so the 2.0 here is what each node is expected to get as z.
    rec.refPoint = {0.0, 0.0, 2.0};
    Answer("polygon 0 0 3 0 3 2 0 2");
    ASSERT_EQ(Call("IPOL", &rec), NoError);
    ASSERT_EQ(rec.nCoords, 4);
    ASSERT_NE(rec.coords, nullptr);
    // The handle holds exactly the four nodes, with nothing to spare.
    ASSERT_EQ(BMGetHandleSize(rec.coords), Int32(4 * sizeof(API_Coord3D)));
    const API_Coord3D* coords = reinterpret_cast<const API_Coord3D*>(*rec.coords);
    EXPECT_DOUBLE_EQ(coords[2].x, 3.0);
    EXPECT_DOUBLE_EQ(coords[2].y, 2.0);
    EXPECT_DOUBLE_EQ(coords[2].z, 2.0);
    // The polygon belongs to the caller, who releases it before using the record for the next
    // request.
    BMKillHandle(&rec.coords);

    Answer("cancel");
    EXPECT_EQ(Call("IPOL", &rec), APIERR_CANCEL);
    EXPECT_EQ(rec.coords, nullptr);
    // The count was still 4 from the first polygon, so the cancelled request has to write the 0
    // itself.
    EXPECT_EQ(rec.nCoords, 0);
    EXPECT_EQ(Call("IPOL", nullptr), APIERR_BADPARS);
}

TEST_F(InputTest, NeighbourFilterPresetsAndKinds)
{
    API_NeigFilter filter;
    Int32 preset = APIInitNeigFilter_Full;
    ASSERT_EQ(Call("INFI", &filter, &preset), NoError);
    EXPECT_EQ(filter.bits[0], ~UInt32(0));
    preset = APIInitNeigFilter_Empty;
    ASSERT_EQ(Call("INFI", &filter, &preset), NoError);
    EXPECT_EQ(filter.bits[0] | filter.bits[1] | filter.bits[2], 0u);
    // The filter is empty at this point, so the bit checked below can only come from this call.
    Int32 kind = APINeig_LineOn;
    ASSERT_EQ(Call("SNFI", &filter, &kind), NoError);
    // Each kind is one bit, in word kind / 32 at place kind % 32; a kind of 37, say, would be bit
    // 5 of word 1.
    EXPECT_NE(filter.bits[APINeig_LineOn / 32] & (UInt32(1) << (APINeig_LineOn % 32)), 0u);
    // The values just below and just above the range of kinds.
    for (Int32 bad : {-1, APINeig_Last + 1}) {
        kind = bad;
        EXPECT_EQ(Call("SNFI", &filter, &kind), APIERR_BADPARS) << bad;
    }
    EXPECT_EQ(Call("INFI", &filter, nullptr), APIERR_BADPARS);
}

TEST_F(InputTest, ClickGetsTheNeighbourOfTheElementUnderIt)
{
    API_Element object{};
    object.header.typeID = API_ObjectID;
    object.object.pos = {10.0, 10.0};
    const API_Guid objectGuid = StandIn::AddElement(object);
    API_Element hotspot{};
    hotspot.header.typeID = API_HotspotID;
    hotspot.hotspot.pos = {20.0, 0.0};
    const API_Guid hotspotGuid = StandIn::AddElement(hotspot);
    API_Element line{};
    line.header.typeID = API_LineID;
    line.line.begC = {0.0, 5.0};
    line.line.endC = {4.0, 5.0};
    const API_Guid lineGuid = StandIn::AddElement(line);

    struct Case {
        double x, y;
        Int32 kind;
        Int32 index;
        const API_Guid* guid;
    };
    // A click 0.005 away still finds its element, while one 0.02 away does not. On the line, index
    // 1 is the beginning, 2 the end, and a point between them gives the other kind with index 0.
    // The point 4.5, 5 lies in the line's direction but past its end, so it finds nothing.
    const Case cases[] = {
        {10.0, 10.005, APINeig_Symb, 0, &objectGuid},
        {20.0, 0.0, APINeig_Hot, 0, &hotspotGuid},
        {0.0, 5.0, APINeig_Line, 1, &lineGuid},
        {4.0, 5.0, APINeig_Line, 2, &lineGuid},
        {2.0, 5.005, APINeig_LineOn, 0, &lineGuid},
        {4.5, 5.0, APINeig_None, 0, nullptr},
        {10.0, 10.02, APINeig_None, 0, nullptr},
    };
    for (const Case& c : cases) {
        const API_Neig neig = StandIn::NeighbourAt(c.x, c.y);
        EXPECT_EQ(neig.neigID, c.kind) << c.x << " " << c.y;
        EXPECT_EQ(neig.inIndex, c.index) << c.x << " " << c.y;
        // A null pointer in the row stands for the null GUID, which is expected where no element
        // is near.
        EXPECT_TRUE(neig.guid == (c.guid ? *c.guid : APINULLGuid)) << c.x << " " << c.y;
    }

    // The end of the line is clicked, so the request has to fill in the same neighbour that the
    // direct query gave for 4, 5.
    Answer("point 4 5");
    API_GetPointType rec;
    ASSERT_EQ(AskPoint(&rec), NoError);
    EXPECT_EQ(rec.neig.neigID, APINeig_Line);
    EXPECT_TRUE(rec.neig.guid == lineGuid);
}

}  // namespace
