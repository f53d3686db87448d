// tests/terrain/TerrainRefreshTest.cpp - the refresh of every terrain (Compute all) on the
// stand-in at projected coordinates: a skirt that ends above its terrain's lowest point is
// deepened to 1 below it, in one undo step, and the site objects of that terrain take the new
// depth; the other terrains and their objects are left alone; a refused change leaves nothing.
#include "tests/terrain/SiteFixture.h"

#include "terrain/TerrainMesh.h"

#include <string>

namespace {

constexpr Int32 MessageObjectFailure = 43;

class TerrainRefresh : public SiteFixture {
protected:
    void SetUp() override
    {
        SiteFixture::SetUp();
        // Heights 100 to 102: a skirt of -150 ends above the lowest point.
        terrain_meshes::TerrainMesh mesh;
        mesh.corners = {{512000.0, 6600000.0, 100.0}, {512100.0, 6600000.0, 101.0},
                        {512100.0, 6600080.0, 102.0}, {512000.0, 6600080.0, 101.0}};
        mesh.skirt = -150.0;
        shallow = terrain_meshes::MeshRecord(terrain_meshes::DrawTerrainMesh(mesh));
        deep = Terrain(513000.0, 6600000.0);
        onShallow = Site("GX3_PLATEAU", ElemKindPlateau, &shallow, 512010.0, 6600010.0);
        onDeep = Site("GX3_PLATEAU", ElemKindPlateau, &deep, 513010.0, 6600010.0);
        terrains.Insert(shallow, -1);
        terrains.Insert(deep, -1);
    }
    API_Element shallow{}, deep{}, onShallow{}, onDeep{};
    MV_List<API_Element> terrains;
};

TEST_F(TerrainRefresh, AShallowSkirtIsDeepenedInOneStepAndItsObjectsFollow)
{
    const Int32 depth = StandIn::UndoDepth();
    const std::string deepSkirt = Param(onDeep, "mesh_skirt");
    TerrainWorkRec work;
    ASSERT_EQ(RefreshTerrains(work, terrains), 0);
    EXPECT_DOUBLE_EQ(Reread(shallow).mesh.skirtLevel, 1.0 - 100.0);
    EXPECT_DOUBLE_EQ(Reread(deep).mesh.skirtLevel, 1.0);
    EXPECT_EQ(Param(onShallow, "mesh_skirt"), "-99");
    EXPECT_EQ(Param(onDeep, "mesh_skirt"), deepSkirt);
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);

    ASSERT_TRUE(StandIn::Undo());
    EXPECT_DOUBLE_EQ(Reread(shallow).mesh.skirtLevel, -150.0);
    EXPECT_EQ(Param(onShallow, "mesh_skirt"), deepSkirt);
}

TEST_F(TerrainRefresh, ARefusedChangeLeavesEveryTerrainAsItWas)
{
    const Int32 depth = StandIn::UndoDepth();
    StandIn::InjectElementErrorAfter(0, StandIn::ElementOperation::Change, APIERR_GENERAL);
    TerrainWorkRec work;
    EXPECT_EQ(RefreshTerrains(work, terrains), MessageObjectFailure);
    EXPECT_EQ(StandIn::InjectedElementErrors(), 1);
    EXPECT_DOUBLE_EQ(Reread(shallow).mesh.skirtLevel, -150.0);
    EXPECT_EQ(StandIn::UndoDepth(), depth);
}

}  // namespace
