// tests/import/ShpPlacementTest.cpp - a shapefile's entities placed as terrain data at projected
// coordinates: tagged hotspots with their heights and running numbers, break lines, one undo
// step, the offset, and the lowest height.
#include "tests/testing/BoundStandInTest.h"
#include "GSRoot.h"
#include "tests/testing/StrTesting.h"
#include "tests/testing/TagReading.h"

#include "import/ShpPlacement.h"
#include "model/ElemTag.h"
#include "terrain/TerrainServices.h"

#include "StandInLegacy.h"
#include "StandInProject.h"

namespace {

// A coordinate of the size projected systems have; it is also the offset, so the placed elements
// come out near the origin.
constexpr double E = 4.0e6;

class ShpPlacementTest : public BoundStandInTest {
protected:
    void TearDown() override
    {
        // The flag is no member of the fixture, so a value left set would reach the next test.
        CreatingOwnElements = false;
        BoundStandInTest::TearDown();
    }
};

TEST_F(ShpPlacementTest, PointsAndBreakLinesInOneUndoStepWithRunningNumbers)
{
    ShpImportRec record;
    SHPEntityData line;
    // A polyline with z: one part of three vertices, at heights 100, 101 and 102.
    line.shapeType = 13;
    SHPPolyData part;
    for (int i = 0; i < 3; ++i)
        part.points.Insert(API_Coord3D{E + 10.0 * i, E + 5.0, 100.0 + i}, -1);
    line.parts.Insert(part, -1);
    record.entities.Insert(line, -1);
    SHPEntityData point;
    // A single point with z, put after the line, so its hotspot is the fourth. Its 97.5 lies below
    // the line's heights and must become the lowest.
    point.shapeType = 11;
    point.x = E + 50;
    point.y = E + 50;
    point.z = 97.5;
    record.entities.Insert(point, -1);
    record.settings.withContours = true;
    record.pointSettings.number = 41;
    const Int32 depth = StandIn::UndoDepth();
    double lowest = EmptyValue;
    ASSERT_TRUE(ShpPlaceTerrain(record, API_Coord{E, E}, &lowest));
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    EXPECT_DOUBLE_EQ(lowest, 97.5);
    const std::vector<API_Guid> hotspots = StandIn::ElementList(API_HotspotID);
    const std::vector<API_Guid> lines = StandIn::ElementList(API_LineID);
    ASSERT_EQ(hotspots.size(), 4u);
    // Three vertices give two segments, each a line element of its own.
    ASSERT_EQ(lines.size(), 2u);
    API_Element first{};
    ASSERT_TRUE(StandIn::GetElement(hotspots[1], &first));
    // The second vertex lies at E + 10, E + 5; less the offset E, E that is 10, 5.
    EXPECT_NEAR(first.hotspot.pos.x, 10.0, 1e-9);
    EXPECT_NEAR(first.hotspot.pos.y, 5.0, 1e-9);
    for (size_t i = 0; i < 4; ++i) {
        const ElemInfo tag = tag_reading::TagOf(hotspots[i], ElemKindPoint);
        EXPECT_EQ(Str(tag.code), std::to_string(41 + i));  // each point its own number
        EXPECT_NEAR(tag.height, i < 3 ? 100.0 + double(i) : 97.5, 1e-12);
    }
    // Numbers 41 to 44 are used, and the settings are left at the next free one.
    EXPECT_EQ(record.pointSettings.number, 45);
    tag_reading::TagOf(lines[0], ElemKindBreakLine);
    // A single undo must take away hotspots and lines together.
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::ElementList().empty());
}

}  // namespace
