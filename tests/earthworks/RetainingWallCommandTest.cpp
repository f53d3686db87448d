// tests/earthworks/RetainingWallCommandTest.cpp - the retaining-wall tool placing a wall on a
// plane terrain on story 0 and on a story at level 3, near the origin and at projected
// coordinates: along the plane's gradient the ground is level across the wall, so the body left
// after the terrain's cut is length x thickness x height; the object stands on the terrain's
// story at the mesh's level, its faces' heights absolute on the ground and "original_mesh_level"
// the absolute level of its base.
#include "tests/earthworks/CalculationFixture.h"

#include "earthworks/ObstacleCls.h"
#include "model/ArrayParams.h"
#include "model/SiteLinks.h"

#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInInput.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace calculation_fixture;

constexpr double kHeight = 3.0;
constexpr double kThickness = 0.45;

class RetainingWallCommandTest : public CalculationFixture {};

TEST_F(RetainingWallCommandTest, OnAPlaneTheWallStandsOnTheGroundOfItsStory)
{
    for (const double x0 : {0.0, 5e5})
        for (const Int16 story : {Int16(0), Int16(1)}) {
            const double y0 = x0 == 0.0 ? 0.0 : 6.6e6;
            SCOPED_TRACE(std::to_string(x0) + ", story " + std::to_string(story));
            // z = 50 + 0.03 dx + 0.015 dy over 120 m x 90 m, mesh level 0.5.
            terrain_shapes::Terrain t;
            terrain_shapes::Contour outline;
            for (auto [dx, dy] : {std::pair{0.0, 0.0}, {120.0, 0.0}, {120.0, 90.0}, {0.0, 90.0}})
                outline.push_back({x0 + dx, y0 + dy, 50.0 + 0.03 * dx + 0.015 * dy});
            t.contours.push_back(outline);
            t.level = 0.5;
            t.skirt = 20.0;
            t.story = story;
            API_Element mesh;
            ASSERT_EQ(mesh_builders::CreateMesh(t, &mesh), NoError);
            ElemInfo info;
            info.guid = mesh.header.guid;
            ASSERT_TRUE(StandIn::UserAction("tag", [&] {
                return WriteElemTag(info, ElemKindTerrain, mesh.header);
            }));
            const double base = story == 0 ? 0.5 : terrain_shapes::kStoryLevel + 0.5;
            const auto ground = [&](double x, double y) {
                return base + 50.0 + 0.03 * (x - x0) + 0.015 * (y - y0);
            };
            // Along the gradient (2, 1): across the wall the ground is level.
            API_Guid line = APINULLGuid;
            ASSERT_TRUE(StandIn::UserAction("polyline", [&] {
                line = StandIn::DrawElement(API_PolyLineID,
                                            {{x0 + 20, y0 + 20, 0.0}, {x0 + 80, y0 + 50, 0.0}}, {});
                return line != APINULLGuid;
            }));
            API_Element polyline{};
            ASSERT_TRUE(StandIn::GetElement(line, &polyline));

            RetainingWallSettings section;
            section.SetDefaults();
            section.height = kHeight;
            GeneralSettings general;
            general.SetDefaults();
            general.retainingWallThickness = kThickness;
            ObstacleCls tool;
            tool.section = &section;
            tool.general = &general;
            StandIn::DialogAnswer ok;
            std::string error;
            ASSERT_TRUE(StandIn::ParseDialogAnswer("dialog 32560: click 1", &ok, &error)) << error;
            StandIn::QueueDialogAnswer(ok);
            StandIn::InputAnswer click;
            click.points.push_back({x0 + 30, y0 + 40, 0.0});  // left of the path
            StandIn::QueueInputAnswer(click);
            const Int32 depth = StandIn::UndoDepth();
            ASSERT_EQ(tool.PlaceRetainingWallOnTerrain(polyline, Reread(mesh)), 0);
            EXPECT_EQ(StandIn::UndoDepth(), depth + 1);

            API_Element wall{};
            for (const API_Guid& g : StandIn::ElementList(API_ObjectID))
                if (StandIn::GetElement(g, &wall) && Param(wall, "a_sinistra") == "1")
                    break;
            ASSERT_EQ(Param(wall, "a_sinistra"), "1");
            EXPECT_EQ(wall.header.floorInd, story);
            EXPECT_NEAR(wall.object.level, 0.5, 1e-12);
            EXPECT_EQ(Param(wall, "original_mesh_level"), story == 0 ? "0.5" : "3.5");
            ObstacleLP lp(ElemKindRetainingWall);
            MV_List<MV_Coord3DLong> right;
            ASSERT_TRUE(WithElementParams(lp, wall.header.guid, SiteObjectMemoMask,
                                          [&](API_ElementMemo&) {
                                              return ExchangePerimeterRight(lp, right, LPRead);
                                          }));
            ASSERT_GE(right.count, 2);
            const double tol = x0 == 0.0 ? 1e-7 : 1e-5;
            for (Int32 i = 0; i < right.count; ++i) {
                const double x = right[i].x + wall.object.pos.x;
                const double y = right[i].y + wall.object.pos.y;
                EXPECT_NEAR(right[i].z, ground(x, y), tol) << i;
            }
            const double length = std::hypot(60.0, 30.0);
            EXPECT_NEAR(Volume(wall), length * kThickness * kHeight, 1e-6 * length);
            EXPECT_TRUE(StandIn::Undo());
        }
}

}  // namespace
