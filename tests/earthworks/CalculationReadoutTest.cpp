// tests/earthworks/CalculationReadoutTest.cpp - the palette's coordinate read-out over the
// terrain that the volumes are measured on: the terrain's height under a cursor inside its
// outline, the cursor's own z outside, a probe that leaves no undo entry, and a plateau's level
// once the plateau is placed.
#include "tests/earthworks/CalculationFixture.h"

#include "shell/ToolPalette.h"
#include "terrain/TerrainServices.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_fixture;
using Spot = terrain_shapes::Place;

class CalculationReadoutTest : public CalculationFixture {
protected:
    // The plane z = 1 + a (x - x0) + b (y - y0) over 100 x 80, with level points on it.
    static API_Element PlaneTerrain(const Spot& at, const terrain_shapes::Plane& plane)
    {
        std::mt19937 rng(7);
        terrain_shapes::Terrain t = terrain_shapes::TiltedPlane(at, plane, rng, 12);
        t.level = 0.0;
        t.skirt = 5.0;
        return MakeTerrain(t);
    }
};

TEST_F(CalculationReadoutTest, InsideTheOutlineTheTerrainsHeightOutsideTheCursors)
{
    const terrain_shapes::Plane plane;
    for (const Spot& at : terrain_shapes::kPlaces) {
        SCOPED_TRACE(at.name);
        StandIn::NewProject();
        PlaneTerrain(at, plane);
        CToolsPlt palette;
        TrackTerrainMesh(palette);
        ASSERT_TRUE(palette.tracking);
        const Int32 undo = StandIn::UndoDepth();
        const size_t elements = StandIn::ElementList().size();
        struct Case {
            double dx, dy, z;
            bool inside;
        };
        const Case cases[] = {{10.25, 30.5, 7.0, true},
                              {73.0, 12.0, -3.0, true},
                              {99.0, 79.0, 0.0, true},
                              {-5.0, 40.0, 7.5, false},
                              {50.0, 95.0, -2.0, false}};
        for (const Case& c : cases) {
            const double x = at.x0 + c.dx, y = at.y0 + c.dy;
            double point[3];
            CursorReadout(palette, API_Coord3D{x, y, c.z}, point);
            EXPECT_EQ(point[0], x);
            EXPECT_EQ(point[1], y);
            EXPECT_NEAR(point[2], c.inside ? plane.Height(at, x, y) : c.z, at.tolerance)
                << c.dx << " " << c.dy;
        }
        // The probes leave nothing: no element, no undo entry, the flag down again.
        EXPECT_EQ(StandIn::UndoDepth(), undo);
        EXPECT_EQ(StandIn::ElementList().size(), elements);
        EXPECT_FALSE(CreatingOwnElements);
    }
}

// Without a terrain, or in another window, the read-out shows the cursor as it is.
TEST_F(CalculationReadoutTest, WithoutTrackingTheCursorsOwnCoordinates)
{
    CToolsPlt palette;
    TrackTerrainMesh(palette);
    EXPECT_FALSE(palette.tracking);
    double point[3];
    CursorReadout(palette, API_Coord3D{1.0, 2.0, 3.0}, point);
    EXPECT_EQ(point[2], 3.0);
}

// With a plateau placed, the read-out over its platform shows the plateau's level: the
// terrain is read with its earthworks.
TEST_F(CalculationReadoutTest, OverAPlateauItsLevel)
{
    const Spot& at = terrain_shapes::kPlaces[0];
    const terrain_shapes::Plane plane;
    const API_Element terrain = PlaneTerrain(at, plane);
    PlateauShape s;
    s.outline = Rectangle(20.0, 20.0, 60.0, 50.0);
    s.level = 1.5;
    MakePlateau(terrain, s);
    CToolsPlt palette;
    TrackTerrainMesh(palette);
    ASSERT_TRUE(palette.tracking);
    for (const auto& [x, y] : {std::pair{25.0, 30.0}, {55.0, 45.0}, {40.0, 35.0}}) {
        double point[3];
        CursorReadout(palette, API_Coord3D{x, y, 0.0}, point);
        EXPECT_NEAR(point[2], 1.5, 1e-9) << x << " " << y;
    }
}

}  // namespace
