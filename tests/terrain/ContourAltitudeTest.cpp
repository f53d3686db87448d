// tests/terrain/ContourAltitudeTest.cpp - break lines and survey points at one altitude from
// curve segments at projected coordinates (an open run, a closed ring, running numbers
// wrapping), and the altitude and pens of placed ones changed by their flags alone.
#include "terrain/ContourLineCls.h"
#include "terrain/CurveChains.h"
#include "terrain/InputServices.h"
#include "terrain/TerrainServices.h"

#include "model/ElemTag.h"
#include "model/SiteLinks.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "tests/terrain/TaggedProject.h"
#include "tests/testing/BoundStandInTest.h"

#include <gtest/gtest.h>

namespace {

using namespace tagged_project;

constexpr double X0 = 512000.0;
constexpr double Y0 = 6600000.0;

class ContourAltitudeTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        SetDefaultPointSettings(section);
        // Two below the wrap, so that four points take 99998, 99999, 0 and 1.
        section.number = 99998;
        TerrainInputServices services;
        // The services keep the address of a fixture member, which is why TearDown replaces them
        // before the fixture goes away.
        services.pointSection = &section;
        SetTerrainInputServices(services);
        tool.altitude.altitude = 245.5;
        tool.altitude.pointPen = 3;
        tool.altitude.linePen = 5;
        tool.altitude.lineType = 1;
        tool.altitude.layer = 1;
    }
    void TearDown() override
    {
        SetTerrainInputServices(TerrainInputServices());
        // Creation leaves this flag set, so it is cleared here or the next test would start with
        // it raised.
        CreatingOwnElements = false;
        BoundStandInTest::TearDown();
    }
    // Joins consecutive nodes, so n nodes give n - 1 segments and neighbours share an end exactly.
    // Comparing i + 1 with the size keeps an empty list from wrapping the unsigned count.
    static MV_List<MV_Segment2D> Run(const std::vector<API_Coord>& nodes)
    {
        MV_List<MV_Segment2D> segments;
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            segments.Insert({nodes[i], nodes[i + 1]}, -1);
        return segments;
    }
    static std::vector<API_Element> All(Int16 type)
    {
        std::vector<API_Element> out;
        for (const API_Guid& guid : StandIn::ElementList(type)) {
            API_Element e{};
            EXPECT_TRUE(StandIn::GetElement(guid, &e));
            out.push_back(e);
        }
        return out;
    }
    static ElemInfo PointTag(const API_Element& e)
    {
        ElemInfo info;
        ResetElemInfo(info);
        EXPECT_TRUE(ReadElemTagFields(info, ElemKindPoint, e, false));
        return info;
    }

    PointSettings section;
    ContourLineCls tool;
};

TEST_F(ContourAltitudeTest, AnOpenRunAndAClosedRing)
{
    const MV_List<MV_Segment2D> run =
        Run({{X0, Y0}, {X0 + 10, Y0 + 2}, {X0 + 20, Y0}, {X0 + 30, Y0 + 4}});
    ASSERT_EQ(InStep([&] { return tool.CreateAltitudePointsAndLines(run) == 0; }), true);
    EXPECT_TRUE(CreatingOwnElements);
    const std::vector<API_Element> lines = All(API_LineID);
    const std::vector<API_Element> points = All(API_HotspotID);
    ASSERT_EQ(lines.size(), 3u);
    // Three segments have six ends, but the two inner nodes are shared and get one point each.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[1].line.begC.x, X0 + 10);
    EXPECT_EQ(lines[2].line.pen, 5);
    EXPECT_DOUBLE_EQ(points[3].hotspot.pos.x, X0 + 30);
    EXPECT_EQ(points[0].hotspot.pen, 3);
    // The points come back in the order they were numbered; after 99999 the count restarts at 0.
    const Int32 numbers[] = {99998, 99999, 0, 1};
    for (size_t i = 0; i < points.size(); ++i) {
        const ElemInfo info = PointTag(points[i]);
        EXPECT_DOUBLE_EQ(info.height, 245.5);
        EXPECT_EQ(info.pointNumber, numbers[i]);
    }
    // The section holds the next number to give, one past the last point's 1.
    EXPECT_EQ(section.number, 2);

    // A ring: its last end lies on its first point and gets none.
    const MV_List<MV_Segment2D> ring =
        Run({{X0, Y0 + 50}, {X0 + 10, Y0 + 50}, {X0 + 10, Y0 + 60}, {X0, Y0 + 60}, {X0, Y0 + 50}});
    ASSERT_TRUE(InStep([&] { return tool.CreateAltitudePointsAndLines(ring) == 0; }));
    // Totals include the open run: 3 + 4 lines, and below 4 + 4 points.
    EXPECT_EQ(All(API_LineID).size(), 7u);
    EXPECT_EQ(All(API_HotspotID).size(), 8u);
}

// Two runs that do not meet: the first run's last end gets its point as well as the second's.
TEST_F(ContourAltitudeTest, EveryRunEndGetsAPoint)
{
    MV_List<MV_Segment2D> runs = Run({{X0, Y0}, {X0 + 10, Y0}});
    const MV_List<MV_Segment2D> second = Run({{X0, Y0 + 30}, {X0 + 10, Y0 + 30}, {X0 + 20, Y0 + 35}});
    // The join leaves a gap: segment 0 ends at (X0 + 10, Y0) while segment 1 starts at (X0, Y0 +
    // 30).
    for (Int32 i = 0; i < second.count; ++i)
        runs.Insert(second[i], -1);
    ASSERT_TRUE(InStep([&] { return tool.CreateAltitudePointsAndLines(runs) == 0; }));
    EXPECT_EQ(All(API_LineID).size(), 3u);
    const std::vector<API_Element> points = All(API_HotspotID);
    ASSERT_EQ(points.size(), 5u);
    // The three segment starts come first, in segment order, followed by the two ends on which no
    // segment starts.
    const API_Coord expected[] = {
        {X0, Y0}, {X0, Y0 + 30}, {X0 + 10, Y0 + 30}, {X0 + 10, Y0}, {X0 + 20, Y0 + 35}};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i].hotspot.pos.x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(points[i].hotspot.pos.y, expected[i].y) << i;
    }
}

TEST_F(ContourAltitudeTest, OnlyTheFlaggedFieldsChange)
{
    const MV_List<MV_Segment2D> run = Run({{X0, Y0}, {X0 + 10, Y0 + 2}});
    ASSERT_TRUE(InStep([&] { return tool.CreateAltitudePointsAndLines(run) == 0; }));
    std::vector<API_Element> p = All(API_HotspotID);
    std::vector<API_Element> l = All(API_LineID);
    MV_List<API_Element> points;
    MV_List<API_Element> lines;
    for (const API_Element& e : p)
        points.Insert(e, -1);
    for (const API_Element& e : l)
        lines.Insert(e, -1);

    // The altitude alone: the tags' heights, no attribute.
    tool.altitude.altitude = 250.0;
    // Changed without its flag, so the points must keep pen 3.
    tool.altitude.pointPen = 9;
    tool.altitudeChanged[0] = 1;
    ASSERT_TRUE(InStep([&] { return tool.ChangeAltitudeElements(points, lines); }));
    for (const API_Element& e : All(API_HotspotID)) {
        EXPECT_DOUBLE_EQ(PointTag(e).height, 250.0);
        EXPECT_EQ(e.hotspot.pen, 3);
    }
    // The line pen alone: the lines' pens, the points untouched.
    tool.altitudeChanged[0] = 0;
    tool.altitudeChanged[2] = 1;
    tool.altitude.linePen = 11;
    ASSERT_TRUE(InStep([&] { return tool.ChangeAltitudeElements(points, lines); }));
    EXPECT_EQ(All(API_LineID)[0].line.pen, 11);
    // The line type has no flag raised and stays as created.
    EXPECT_EQ(All(API_LineID)[0].line.ltypeInd, 1);
    EXPECT_EQ(All(API_HotspotID)[0].hotspot.pen, 3);
}

}  // namespace
