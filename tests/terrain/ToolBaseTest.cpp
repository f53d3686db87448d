// tests/terrain/ToolBaseTest.cpp - the tool base classes, the terrain loading and the skirt
// change against the stand-in's project, and the small conversions.
//
// Terrains are meshes the stand-in draws and tags (TerrainMeshes.h), near the origin and at
// projected coordinates; what LoadTerrain gives is checked against the mesh's own corners,
// heights and skirt, not against the host's box alone.
#include "terrain/ToolBase.h"

#include "model/ElemTag.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"

#include "StandInProject.h"
#include "StandInTesting.h"
#include "tests/model/ElemTagTestFixture.h"
#include "tests/terrain/TerrainMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

using terrain_meshes::DrawTerrainMesh;
using terrain_meshes::MeshRecord;
using terrain_meshes::PlanArea;
using terrain_meshes::TerrainMesh;

// A quadrilateral terrain of heights 3 to 7 whose skirt the builder would give (1 - lowest),
// with its lower left corner at (x, y).
TerrainMesh Quad(double x, double y)
{
    TerrainMesh mesh;
    mesh.corners = {{x, y, 3.0}, {x + 40.0, y + 5.0, 4.5}, {x + 35.0, y + 30.0, 7.0},
                    {x - 2.0, y + 25.0, 5.25}};
    mesh.skirt = 1.0 - 3.0;
    mesh.sideMaterial = 17;
    mesh.number = 12345;
    return mesh;
}

class ToolBaseTest : public BoundStandInTest {};

TEST(ToolBaseConstructionTest, FreshToolsHoldNothing)
{
    BaseCls tool;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::bit_cast<UInt64>(tool.terrainBox[i]), 0x7FEFFFFFFFFFFFE2ull) << i;
        EXPECT_EQ(std::bit_cast<UInt64>(tool.terrainBox[i + 3]), 0xFFEFFFFFFFFFFFE2ull) << i;
    }
    EXPECT_EQ(tool.libPartIndex, -1);
    EXPECT_EQ(tool.skirtMaterial, 0);
    EXPECT_EQ(tool.skirtDepth, 0.0);
    EXPECT_FALSE(tool.closed);
    EXPECT_EQ(tool.frameA.count + tool.frameB.count + tool.vertices.count +
                  tool.planVertices.count + tool.edges.count + tool.segments.count +
                  tool.prims.count,
              0);
    EXPECT_TRUE(tool.terrainElement.header.guid == APINULLGuid);
    EXPECT_EQ(Str(tool.terrainInfo.name), "");

    BaseRSWCls band;
    EXPECT_EQ(band.libPartIndex, -1);
    EXPECT_EQ(band.firstSide, 0);
    EXPECT_EQ(band.lastSide, 0);
    EXPECT_EQ(band.firstSideEdges.count + band.secondSideEdges.count +
                  band.firstSidePoints.count + band.secondSidePoints.count,
              0);
}

TEST_F(ToolBaseTest, BaseSlotsCreateAndChangeNothing)
{
    const API_Guid mesh = DrawTerrainMesh(Quad(0, 0));
    ASSERT_FALSE(mesh == APINULLGuid);
    const API_Element before = MeshRecord(mesh);
    const size_t elements = StandIn::ElementList().size();
    BaseCls tool;
    bool created = false;
    ASSERT_TRUE(StandIn::UserAction("place", [&] {
        created = tool.CreateObject(MV_String("text"), 1, 2, nullptr, &before);
        tool.UpdateObject(true, false);
        return true;
    }));
    EXPECT_TRUE(created);
    EXPECT_EQ(StandIn::ElementList().size(), elements);
    const API_Element after = MeshRecord(mesh);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
}

TEST_F(ToolBaseTest, LoadTerrainReadsTheMesh)
{
    // Drawn either way round: the frames are the ring whatever the outline's orientation.
    const struct {
        const char* what;
        double x, y;
        bool reversed;
    } cases[] = {{"near the origin", 0.0, 0.0, false},
                 {"near the origin, drawn the other way", 0.0, 0.0, true},
                 {"projected", 6.6e6 + 0.125, 4.6e6 - 0.375, false},
                 {"projected, drawn the other way", 6.6e6 + 0.125, 4.6e6 - 0.375, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerrainMesh drawn = Quad(c.x, c.y);
        if (c.reversed)
            std::reverse(drawn.corners.begin(), drawn.corners.end());
        const API_Guid guid = DrawTerrainMesh(drawn);
        ASSERT_FALSE(guid == APINULLGuid);
        const API_Element mesh = MeshRecord(guid);
        BaseCls tool;
        ASSERT_TRUE(LoadTerrain(tool, mesh, false));
        EXPECT_TRUE(tool.terrainElement.header.guid == guid);

        // The box is the mesh's extent: its corners in plan, from the skirt's bottom (1 below
        // the lowest corner) to the highest corner.
        double lo[3] = {EmptyBoxMin, EmptyBoxMin, EmptyBoxMin};
        double hi[3] = {EmptyBoxMax, EmptyBoxMax, EmptyBoxMax};
        for (const API_Coord3D& p : drawn.corners) {
            const double v[3] = {p.x, p.y, mesh.mesh.level + p.z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
        lo[2] = std::min(lo[2], mesh.mesh.level - drawn.skirt);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(tool.terrainBox[k], lo[k]) << k;
            EXPECT_DOUBLE_EQ(tool.terrainBox[k + 3], hi[k]) << k;
        }
        EXPECT_DOUBLE_EQ(lo[2], 2.0);
        EXPECT_EQ(tool.lowestZ, tool.terrainBox[2]);
        EXPECT_EQ(tool.highestZ, tool.terrainBox[5]);
        EXPECT_EQ(tool.skirtDepth, drawn.skirt);
        EXPECT_EQ(tool.skirtMaterial, drawn.sideMaterial);

        MV_String guidText;
        GuidToString(guidText, guid);
        EXPECT_EQ(Str(tool.terrainInfo.name), Str(guidText) + "_345");

        // Frames A and B together cover the ring between the outline and the box grown by the
        // margin; both are closed, and each point is an outline corner or on the rectangle.
        const double x0 = lo[0] - TerrainFrameMargin, x1 = hi[0] + TerrainFrameMargin;
        const double y0 = lo[1] - TerrainFrameMargin, y1 = hi[1] + TerrainFrameMargin;
        MV_List<API_Coord> outline;
        for (const API_Coord3D& p : drawn.corners)
            outline.Insert({p.x, p.y}, -1);
        outline.Insert(outline[0], -1);
        const double ring = (x1 - x0) * (y1 - y0) - PlanArea(outline);
        EXPECT_NEAR(PlanArea(tool.frameA) + PlanArea(tool.frameB), ring, 1e-6);
        for (const MV_List<MV_CoordLong>* frame : {&tool.frameA, &tool.frameB}) {
            ASSERT_GE(frame->count, 4);
            const MV_CoordLong& first = (*frame)[0];
            const MV_CoordLong& last = (*frame)[frame->count - 1];
            EXPECT_EQ(last.code, -1);
            EXPECT_EQ(last.x, first.x);
            EXPECT_EQ(last.y, first.y);
            for (Int32 i = 0; i < frame->count; ++i) {
                const MV_CoordLong& p = (*frame)[i];
                const bool onRectangle = p.x == x0 || p.x == x1 || p.y == y0 || p.y == y1;
                const bool corner = std::any_of(
                    drawn.corners.begin(), drawn.corners.end(),
                    [&](const API_Coord3D& q) { return q.x == p.x && q.y == p.y; });
                EXPECT_TRUE(onRectangle || corner) << i;
            }
        }
    }
}

// In the 3D window the tag and the outline are read from the floor plan with the switch, and
// the 3D database is current again afterwards; without it the mesh is not readable from there.
TEST_F(ToolBaseTest, LoadTerrainFromThe3DWindow)
{
    const API_Guid guid = DrawTerrainMesh(Quad(1e5, 2e5));
    ASSERT_FALSE(guid == APINULLGuid);
    const API_Element mesh = MeshRecord(guid);
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    for (const bool switchDatabase : {true, false}) {
        BaseCls tool;
        EXPECT_EQ(LoadTerrain(tool, mesh, switchDatabase), switchDatabase);
        EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID) << switchDatabase;
    }
}

TEST_F(ToolBaseTest, LoadTerrainRefusesWhatIsNoTerrain)
{
    TerrainMesh untagged = Quad(0, 0);
    untagged.tagged = false;
    API_Element missing;
    std::memset(&missing, 0, sizeof(missing));
    missing.header.typeID = API_MeshID;
    missing.header.guid = API_Guid{0xDEAD, 0, 0, 0, 0, {0, 0, 0, 0, 0, 1}};
    const struct {
        const char* what;
        API_Element mesh;
    } cases[] = {
        {"a mesh without the add-on's tag", MeshRecord(DrawTerrainMesh(untagged))},
        {"no such element", missing},
    };
    for (const auto& c : cases) {
        BaseCls tool;
        EXPECT_FALSE(LoadTerrain(tool, c.mesh, true)) << c.what;
        EXPECT_EQ(tool.frameA.count, 0) << c.what;
    }
}

TEST_F(ToolBaseTest, LowerTerrainBottomWritesTheSkirtAlone)
{
    const struct {
        const char* what;
        double skirt;
        double level;
        double after;
    } cases[] = {
        // The skirt is a depth: the bottom of a mesh at level 0 on story 0 lies at -skirt.
        {"level above the bottom: nothing to do", 3.0, 0.0, 3.0},
        {"just above the bottom: nothing to do", 3.0, -2.5, 3.0},
        {"at the bottom: 1 below it", 3.0, -3.0, 4.0},
        {"below the bottom: 1 below the level", 3.0, -4.0, 5.0},
        {"a raised bottom lowered under a level above 0", -3.0, 1.25, -0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerrainMesh drawn = Quad(6.6e6, 4.6e6);
        drawn.skirt = c.skirt;
        const API_Guid guid = DrawTerrainMesh(drawn);
        BaseCls tool;
        ASSERT_TRUE(LoadTerrain(tool, MeshRecord(guid), false));
        const API_Element before = MeshRecord(guid);
        API_ElementMemo memoBefore{};
        ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memoBefore), NoError);
        const Int32 undo = StandIn::UndoDepth();
        bool lowered = false;
        StandIn::UserAction("lower", [&] { return lowered = LowerTerrainBottom(tool, c.level); });
        EXPECT_TRUE(lowered);
        EXPECT_EQ(StandIn::UndoDepth(), undo + (c.after != c.skirt ? 1 : 0));
        API_Element after = MeshRecord(guid);
        EXPECT_EQ(after.mesh.skirtLevel, c.after);
        EXPECT_EQ(tool.skirtDepth, c.skirt) << "the tool's own copy is not touched";
        // Everything but the skirt (and the host's change stamp) is as it was.
        API_Element expected = before;
        expected.mesh.skirtLevel = c.after;
        expected.header.modiStamp = after.header.modiStamp = 0;
        EXPECT_EQ(std::memcmp(&expected, &after, sizeof(after)), 0);
        API_ElementMemo memoAfter{};
        ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memoAfter), NoError);
        ASSERT_NE(memoAfter.meshPolyZ, nullptr);
        const Int32 bytes = BMGetHandleSize(reinterpret_cast<GSHandle>(memoBefore.meshPolyZ));
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memoAfter.meshPolyZ)), bytes);
        EXPECT_EQ(std::memcmp(*memoBefore.meshPolyZ, *memoAfter.meshPolyZ, size_t(bytes)), 0);
        ACAPI_DisposeElemMemoHdls(&memoBefore);
        ACAPI_DisposeElemMemoHdls(&memoAfter);
    }

    // Outside an undoable step the host refuses the change, and the refusal comes back.
    TerrainMesh drawn = Quad(0, 0);
    const API_Guid guid = DrawTerrainMesh(drawn);
    BaseCls tool;
    ASSERT_TRUE(LoadTerrain(tool, MeshRecord(guid), false));
    EXPECT_FALSE(LowerTerrainBottom(tool, -0.5));
    EXPECT_EQ(MeshRecord(guid).mesh.skirtLevel, drawn.skirt);
    EXPECT_FALSE(StandIn::TakeScenarioFailures().empty());
}

TEST(ToolBaseConstructionTest, CountOutlineVerticesCountsTheArcs)
{
    BaseCls tool;
    EXPECT_EQ(CountOutlineVertices(tool), 0);
    for (const bool straight : {true, false, true, true, false}) {
        PrimPoly edge{};
        edge.straight = straight;
        tool.edges.Insert(edge, -1);
    }
    EXPECT_EQ(CountOutlineVertices(tool), 2);
}

class ToolBaseTextTest : public BoundStandInTest {};

TEST_F(ToolBaseTextTest, FromUniStringCopiesTheUnits)
{
    const std::u16string texts[] = {u"", u"\u00D8st-12", std::u16string(300, u'\u044F')};
    for (const std::u16string& text : texts) {
        MV_String out("older and longer text");
        ASSERT_TRUE(FromUniString(out, text));
        ASSERT_NE(out.buffer, nullptr);
        EXPECT_EQ(std::u16string(out.buffer, out.length), text);
        EXPECT_EQ(out.buffer[out.length], 0);
        EXPECT_GE(out.capacity, out.length + 1);
    }
    // No buffer to be had: false, and the string is as it was.
    MV_String out("kept");
    StandIn::FailAllocationAfter(0);
    const bool copied = FromUniString(out, u"lost");
    StandIn::StopFailingAllocations();
    EXPECT_FALSE(copied);
    EXPECT_EQ(Str(out), "kept");
}

TEST_F(ToolBaseTextTest, MakeLocationTakesThePath)
{
    IO::Location location(u"C:\\old");
    EXPECT_EQ(&MakeLocation(MV_String("C:\\tmp\\Glebixon_10.prf"), location), &location);
    EXPECT_EQ(std::u16string(location.GetPath()), u"C:\\tmp\\Glebixon_10.prf");
    MakeLocation(MV_String(), location);
    EXPECT_TRUE(location.IsEmpty());
}

}  // namespace
