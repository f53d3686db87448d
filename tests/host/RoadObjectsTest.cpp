// tests/host/RoadObjectsTest.cpp - road and sidewalk objects placed in a project over a terrain.
//
// The three GX3_ROAD objects of a road (cut, fill, result) and a GX3_SIDEWALK result placed as
// the road tool places them (the object at the left side's first row, parameters relative to
// it, heights absolute), the cut linked 'SSUU' and the fill 'SADD' to a terrain on a plane
// sloping along the road; the road's design heights lie 0.5 m under the plane at its start and
// 0.5 m over it at its end. The carved terrain, the plan symbols and the pictures are what the
// host makes of them, at projected coordinates.
#include "Engine.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInLibrary.h"
#include "StandInModel.h"
#include "StandInPlan.h"
#include "StandInProject.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/HelperSlabRecord.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/StoredMemos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifndef GLEBIXON_LIBRARY_DIR
#error "GLEBIXON_LIBRARY_DIR names the compiled library folder"
#endif

namespace {

using host_table_testing::Slot;

constexpr double kX0 = 5e5, kY0 = 6.6e6;

double Plane(double x) { return 50.0 + 0.1 * (x - kX0); }

class RoadObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_table_testing::FreshHost();
        ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_LIBRARY_DIR));
        terrain_shapes::Terrain t;
        t.contours = {{{kX0, kY0, Plane(kX0)},
                       {kX0 + 100, kY0, Plane(kX0 + 100)},
                       {kX0 + 100, kY0 + 40, Plane(kX0 + 100)},
                       {kX0, kY0 + 40, Plane(kX0)}}};
        API_Element mesh = project_builders::Record(API_MeshID);
        mesh.header.layer = 1;
        mesh.mesh.skirtLevel = 10.0;
        StandIn::BeginStep(u"mesh");
        ASSERT_EQ(StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t)), NoError);
        StandIn::EndStep();
        terrain = mesh.header.guid;
    }
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }

    // A straight road 6 m wide from x = 20 to x = 80 along y = 20.
    static std::string Side(double dy)
    {
        char text[200];
        std::snprintf(text, sizeof(text), "2 x 4: 0 %.17g 0 %.17g 60 %.17g 0 %.17g", dy,
                      Plane(kX0 + 20) - 0.5, dy, Plane(kX0 + 80) + 0.5);
        return text;
    }

    API_Guid Place(const char16_t* part, const char* role)
    {
        std::string error;
        std::vector<std::pair<std::string, std::string>> values = {
            {"perimetro_base_SX", Side(0.0)},
            {"perimetro_base_DX", Side(-6.0)},
            {"operatore", role},
            {"original_mesh_level", "0"},
            {"mesh_skirt", "10"},
            {"mesh_max_level", std::to_string(Plane(kX0 + 100))}};
        if (std::u16string(part) == u"GX3_SIDEWALK")
            values.push_back({"thck", "0.25"});
        else  // vertical sides
            for (const char* angle : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
                values.push_back({angle, "1.5707963267948966"});
        const API_Guid guid = StandIn::PlaceObject(part, {kX0 + 20, kY0 + 23, 0.0}, values, &error);
        EXPECT_NE(guid, APINULLGuid) << error;
        return guid;
    }

    // The road's triple placed, the cut and the fill linked to the terrain.
    void PlaceRoad(API_Guid* cut, API_Guid* fill, API_Guid* result)
    {
        ASSERT_TRUE(StandIn::UserAction("road", [&] {
            *cut = Place(u"GX3_ROAD", "cut");
            *fill = Place(u"GX3_ROAD", "fill");
            *result = Place(u"GX3_ROAD", "result");
            const auto link = Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create);
            return link(0, &terrain, cut, APICode("SSUU"), 1) == NoError &&
                   link(0, &terrain, fill, APICode("SADD"), 1) == NoError;
        }));
    }

    // The terrain's part under a helper slab's 0.5 m square hole whose corner is (x, y), as a
    // height probe forms it: through the exact fast paths or the general boolean alone.
    StandIn::SharedBody Probe(double x, double y, bool general)
    {
        StandIn::SharedBody body;
        EXPECT_EQ(StandIn::ElementBody(terrain, true, &body), NoError);
        API_Element slab;
        StandIn::StoredMemo memo = helper_slab_record::HelperSlab(body->box, x, y, 0.5, -1.0, &slab);
        StandIn::UseGeneralBooleanOnly(general);
        StandIn::BeginStep(u"probe");
        EXPECT_EQ(StandIn::CreateStoredElement(&slab, std::move(memo)), NoError);
        EXPECT_EQ(Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create)(
                      0, &terrain, &slab.header.guid, APICode("SSUD"), 1),
                  NoError);
        StandIn::SharedBody under;
        EXPECT_EQ(StandIn::ElementBody(terrain, true, &under), NoError);
        Slot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove)(0, &terrain,
                                                                                &slab.header.guid);
        EXPECT_EQ(StandIn::DeleteStoredElements({slab.header.guid}), NoError);
        StandIn::EndStep();
        StandIn::UseGeneralBooleanOnly(false);
        return under;
    }

    API_Guid terrain = APINULLGuid;
};

TEST_F(RoadObjectsTest, TheTripleCarvesTheTerrainAndShowsInPlanAndIn3D)
{
    API_Guid cut, fill, result, walk;
    PlaceRoad(&cut, &fill, &result);
    ASSERT_TRUE(StandIn::UserAction("sidewalk", [&] {
        walk = Place(u"GX3_SIDEWALK", "result");
        return walk != APINULLGuid;
    }));
    StandIn::SharedBody bare, carved;
    ASSERT_EQ(StandIn::ElementBody(terrain, false, &bare), NoError);
    ASSERT_EQ(StandIn::ElementBody(terrain, true, &carved), NoError);
    ASSERT_TRUE(bare && carved);
    EXPECT_GT(carved->topCount, 0);
    // Vertical sides: the design runs 0.5 under the plane at the start to 0.5 over it at the end,
    // linearly, so the cut and the fill are each 6 x 30 x 0.5 / 2; the two cancel.
    const double removed = [&] {
        StandIn::Body after;
        StandIn::SharedBody cutBody;
        EXPECT_EQ(StandIn::ElementBody(cut, false, &cutBody), NoError);
        EXPECT_EQ(StandIn::LinkBoolean(*bare, *cutBody, APICode("SSUU"), &after), NoError);
        return bare->Volume() - after.Volume();
    }();
    EXPECT_NEAR(removed, 6.0 * 30.0 * 0.5 / 2.0, 1e-6);
    EXPECT_NEAR(carved->Volume(), bare->Volume(), 1e-6);
    // The road's bodies: the carriageway 0.05 and the sidewalk's slab 0.25 thick over 60 x 6.
    StandIn::SharedBody body;
    ASSERT_EQ(StandIn::ElementBody(result, false, &body), NoError);
    EXPECT_NEAR(body->Volume(), 360.0 * 0.05, 1e-6);
    ASSERT_EQ(StandIn::ElementBody(walk, false, &body), NoError);
    EXPECT_NEAR(body->Volume(), 360.0 * 0.25, 1e-6);
    // In plan: the strip's outline, four lines, on every object of the triple.
    for (const API_Guid& g : {cut, fill, result, walk})
        EXPECT_EQ(StandIn::ShapeSummary(g), "symbol-begin line*4 symbol-end");
    const std::string plan = StandIn::PlanPicture();
    EXPECT_NE(plan.find("data-part=\"GX3_ROAD\""), std::string::npos);
    EXPECT_NE(plan.find("data-part=\"GX3_SIDEWALK\""), std::string::npos);
    // In 3D: the objects are shown and the picture forms.
    const std::vector<API_Guid> shown = StandIn::ShownIn3D();
    for (const API_Guid& g : {cut, fill, result, walk})
        EXPECT_NE(std::find(shown.begin(), shown.end(), g), shown.end());
    std::vector<UInt8> rgb;
    std::string error;
    EXPECT_TRUE(StandIn::View3DPicture({}, &rgb, &error)) << error;
}

// Probes on the carved road's edges, where the cut's vertical sides left a wall in the terrain
// (a step of its top through or along the hole), and inside and beside the road: the fast path
// gives the general boolean's body.
TEST_F(RoadObjectsTest, ProbesOnTheCarvedWallsGiveTheGeneralBooleansBody)
{
    API_Guid cut, fill, result;
    PlaceRoad(&cut, &fill, &result);
    // The left edge at y = 23: the hole along it, across it, inside the road, beside it; the
    // road's start corner; the right edge at y = 17 where the fill rises above the terrain.
    for (const auto& [x, y] : {std::pair{30.0, 23.0}, {35.0, 23.25}, {40.0, 21.0}, {45.0, 26.0},
                               {20.0, 23.0}, {70.0, 17.25}}) {
        SCOPED_TRACE(x);
        SCOPED_TRACE(y);
        const StandIn::SharedBody fast = Probe(kX0 + x, kY0 + y, false);
        const StandIn::SharedBody general = Probe(kX0 + x, kY0 + y, true);
        ASSERT_TRUE(fast && general);
        EXPECT_NEAR(fast->Volume(), general->Volume(), 1e-9 * general->Volume());
        EXPECT_GT(fast->topCount, 0);
        // The same highest point over each corner of the hole.
        for (const auto& [cx, cy] : {std::pair{x, y}, {x + 0.5, y}, {x + 0.5, y - 0.5}, {x, y - 0.5}}) {
            const auto highest = [&](const StandIn::Body& b) {
                double z = -HUGE_VAL;
                for (const API_Coord3D& v : b.vertices)
                    if (std::fabs(v.x - kX0 - cx) < 1e-9 && std::fabs(v.y - kY0 - cy) < 1e-9)
                        z = std::max(z, v.z);
                return z;
            };
            EXPECT_NEAR(highest(*fast), highest(*general), 1e-9);
        }
    }
}

}  // namespace
