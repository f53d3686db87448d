// tests/terrain/BreakLinesTest.cpp - the break lines' crossing check (the indexed scan against
// the scan over every pair, on random lines at projected coordinates) and their upkeep after
// host edits on the stand-in's project.
#include "terrain/BreakLines.h"
#include "terrain/Geometry.h"
#include "terrain/InputServices.h"

#include "model/ElemTag.h"
#include "hostcalls/ElementCalls.h"

#include "StandIn.h"
#include "StandInInput.h"
#include "StandInProject.h"
#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/terrain/TaggedProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using project_builders::Record;
using namespace tagged_project;

// Lines between random nodes of a grid of survey points (so that many share ends), some long.
std::vector<PlaneSegment> RandomLines(unsigned seed, size_t count, double x0, double y0,
                                      double size)
{
    // The engine is seeded per call, so a failing seed reported by the test can be run again with
    // the same lines.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<API_Coord> nodes;
    // With 60 nodes and up to 500 lines, many lines must share an end, the case where touching
    // must not count as crossing.
    for (int i = 0; i < 60; ++i)
        nodes.push_back({x0 + unit(random) * size, y0 + unit(random) * size});
    std::vector<PlaneSegment> lines;
    for (size_t i = 0; i < count; ++i) {
        // The reference stays valid because nodes no longer grows. The next draw may pick the same
        // node, which gives a line of zero length.
        const API_Coord& a = nodes[random() % nodes.size()];
        API_Coord b = nodes[random() % nodes.size()];
        // Each offset is at most 2.5% of the size, so 2.5 units for a size of 100. The free end
        // usually meets no node.
        if (i % 7 == 0)  // a short one off the nodes
            b = {a.x + (unit(random) - 0.5) * size * 0.05, a.y + (unit(random) - 0.5) * size * 0.05};
        lines.push_back({a.x, a.y, b.x, b.y});
    }
    return lines;
}

TEST(BreakLineCrossings, TheIndexGivesThePairScansAnswer)
{
    // The far offsets matter: near 6600000 neighbouring doubles are about 1e-9 apart, so crossing
    // tests lose digits they have near the origin.
    const struct {
        double x0, y0, size;
        size_t count;
    } cases[] = {
        {0.0, 0.0, 100.0, 40},
        {512000.0, 6600000.0, 250.0, 300},
        {1e5, 1e5, 40.0, 150},
        {9.9e6, 9.9e6, 3000.0, 500},
    };
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            const std::vector<PlaneSegment> lines = RandomLines(seed, c.count, c.x0, c.y0, c.size);
            // The scan over every pair serves as the reference; the indexed scan must return the
            // same line numbers in the same order.
            const std::vector<Int32> plain = CrossingLinesToRemovePlain(lines);
            EXPECT_EQ(CrossingLinesToRemove(lines), plain) << c.x0 << " seed " << seed;
            // Two empty answers would agree without testing anything.
            EXPECT_FALSE(plain.empty()) << "the case has crossings";
        }
    }
}

TEST(BreakLineCrossings, EarlierLinesWinAndSharedEndsStay)
{
    // 0 and 1 meet at an end; 2 crosses 0 and goes; 3 crosses 2 only, which is gone: it stays.
    const std::vector<PlaneSegment> lines = {
        {512000, 6600000, 512010, 6600010},
        {512010, 6600010, 512020, 6600000},
        {512000, 6600010, 512010, 6600000},
        {512000, 6600006, 512004, 6600010},
    };
    EXPECT_EQ(CrossingLinesToRemovePlain(lines), (std::vector<Int32>{2}));
    EXPECT_EQ(CrossingLinesToRemove(lines), (std::vector<Int32>{2}));
    EXPECT_TRUE(CrossingLinesToRemove({}).empty());
    EXPECT_TRUE(CrossingLinesToRemove({lines[0]}).empty());
}

class BreakLinesHostTest : public BoundStandInTest {
protected:
    static API_Element Point(double x, double y)
    {
        API_Element p = Record(API_HotspotID);
        p.hotspot.pos = {x, y};
        return AddTagged(p, ElemKindPoint);
    }
    // The ends are not checked against any point, so a test can draw a faulty line on purpose.
    static API_Element Line(API_Coord a, API_Coord b)
    {
        API_Element l = Record(API_LineID);
        l.line.begC = a;
        l.line.endC = b;
        return AddTagged(l, ElemKindBreakLine);
    }
};

constexpr double X0 = 512000.0;
constexpr double Y0 = 6600000.0;

TEST_F(BreakLinesHostTest, NewLinesOffThePointsAreDeleted)
{
    const API_Element a = Point(X0, Y0);
    const API_Element b = Point(X0 + 30, Y0 + 40);
    const API_Element on = Line(a.hotspot.pos, b.hotspot.pos);
    // Its start is on a point and its end is not; one loose end is enough for deletion.
    const API_Element off = Line(a.hotspot.pos, {X0 + 5, Y0 + 5});
    MV_List<API_Elem_Head> heads;
    heads.Insert(on.header, -1);
    heads.Insert(off.header, -1);
    ASSERT_TRUE(InStep([&] { return CheckNewBreakLines(heads); }));
    EXPECT_TRUE(Exists(on));
    EXPECT_FALSE(Exists(off));
}

TEST_F(BreakLinesHostTest, AnEndDraggedOffItsPointGoesBack)
{
    const API_Element a = Point(X0, Y0);
    const API_Element b = Point(X0 + 30, Y0 + 40);
    const API_Element c = Point(X0 - 30, Y0 + 40);
    const API_Element line = Line(a.hotspot.pos, b.hotspot.pos);
    // The start dragged into empty space, the end onto another point.
    API_Element edited = line;
    edited.line.begC = {X0 + 3, Y0 + 3};
    edited.line.endC = c.hotspot.pos;
    ASSERT_TRUE(StandIn::UserAction("drag", [&] {
        API_Element mask{};
        // Sets the mask for both ends in one go, which relies on endC lying directly behind begC
        // in the record.
        std::memset(static_cast<void*>(&mask.line.begC), 0xFF, 2 * sizeof(API_Coord));
        return ACAPI_Element_Change(&edited, &mask, nullptr, 0, true) == NoError;
    }));
    // The two lists run in parallel: each head is paired with the element's state before the edit
    // at the same position.
    MV_List<API_Elem_Head> heads;
    MV_List<API_Element> parents;
    heads.Insert(line.header, -1);
    parents.Insert(line, -1);
    ASSERT_TRUE(InStep([&] { return OnBreakLinesEdited(heads, parents); }));
    // Each end is judged by itself: the start returns to its old point, while the end, dropped on
    // another point, keeps its new place.
    EXPECT_DOUBLE_EQ(Now(line).line.begC.x, X0);
    EXPECT_DOUBLE_EQ(Now(line).line.begC.y, Y0);
    EXPECT_DOUBLE_EQ(Now(line).line.endC.x, X0 - 30);
}

TEST_F(BreakLinesHostTest, OfTwoCrossingLinesTheLaterGoes)
{
    // No survey points are placed, as this check concerns the lines alone. The third line cuts the
    // first at (X0 + 5, Y0 + 5); the second merely shares an end with it.
    const API_Element first = Line({X0, Y0}, {X0 + 10, Y0 + 10});
    const API_Element meets = Line({X0 + 10, Y0 + 10}, {X0 + 20, Y0});
    const API_Element crosses = Line({X0, Y0 + 10}, {X0 + 10, Y0});
    ASSERT_TRUE(InStep([] { return RemoveCrossingBreakLines(); }));
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(Exists(meets));
    EXPECT_FALSE(Exists(crosses));
}

// The user's clicks, the messages shown and whether a segment came back.
struct InputCase {
    const char* what;
    std::vector<std::string> answers;
    bool segment;
    std::vector<Int16> messages;
};

// Global so that the message callback can reach it without capturing anything; each case clears it
// first.
std::vector<Int16> g_messages;

TEST_F(BreakLinesHostTest, BadSegmentsAreRefusedWithTheirMessages)
{
    TerrainInputServices services;
    services.showMessage = [](Int16 message) { g_messages.push_back(message); };
    SetTerrainInputServices(services);
    // Four points form a 30 by 40 rectangle with a break line along one diagonal. The fifth, at X0
    // + 60, is the one on another story.
    Point(X0, Y0);
    Point(X0 + 30, Y0 + 40);
    Point(X0 + 30, Y0);
    Point(X0, Y0 + 40);
    API_Element upstairs = Record(API_HotspotID, 1);
    upstairs.hotspot.pos = {X0 + 60, Y0};
    AddTagged(upstairs, ElemKindPoint);
    Line({X0, Y0}, {X0 + 30, Y0 + 40});
    // A refusal with a message leaves the input waiting, so those cases queue a cancel to end it.
    // The crossing case runs along the other diagonal and meets the break line at its middle, 15
    // across and 20 up.
    const InputCase cases[] = {
        {"to the same point", {"point 512030 6600000", "line 512030 6600000 512030 6600000"},
         false, {}},
        {"to a point on another story",
         {"point 512030 6600000", "line 512030 6600000 512060 6600000", "cancel"}, false, {32}},
        {"crossing a break line",
         {"point 512030 6600000", "line 512030 6600000 512000 6600040", "cancel"}, false, {33}},
        {"meeting one at its end", {"point 512030 6600000", "line 512030 6600000 512030 6600040"},
         true, {}},
        {"from a point on another story", {"point 512060 6600000", "cancel"}, false, {32}},
    };
    for (const InputCase& c : cases) {
        g_messages.clear();
        for (const std::string& text : c.answers) {
            StandIn::InputAnswer answer;
            std::string error;
            ASSERT_TRUE(StandIn::ParseInputAnswer(text, &answer, &error)) << error;
            StandIn::QueueInputAnswer(answer);
        }
        ConstraintSettings settings;
        API_Coord3D start{};
        API_Coord3D end{};
        // Starts at -1 so that the 0 expected below must have been written by the call.
        Int32 error = -1;
        EXPECT_EQ(InputConstraint(settings, start, end, false, error), c.segment) << c.what;
        EXPECT_EQ(error, 0) << c.what;
        EXPECT_EQ(g_messages, c.messages) << c.what;
        // An answer left in the queue would be taken by the next case.
        EXPECT_EQ(StandIn::PendingInputAnswers(), 0u) << c.what;
    }
    // Puts default services back, so that later tests do not report into g_messages.
    SetTerrainInputServices(TerrainInputServices());
}

}  // namespace
