// tests/terrain/TerrainMeshTest.cpp - the terrain built from an outline and its survey points,
// the settings change, the host mesh conversion and the point index.
#include "terrain/PlanPointIndex.h"
#include "terrain/PolygonHeights.h"
#include "terrain/TerrainMesh.h"

#include "hostcalls/ElementCalls.h"

#include "common/FakeCalls.h"
#include "model/Collection.h"
#include "model/ElemTag.h"

#include "tests/terrain/ModelTesting.h"
#include "tests/testing/LayerBuilders.h"

#include "StandInLegacy.h"

#include <cmath>
#include <random>

namespace {

using model_testing::ModelTest;

class TerrainMesh : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ResetFakes();
        TerrainDialogServices services;
        services.settingsPair = [](TerrainDialogRequest&) { return Int32(0); };
        services.meshConversion = [] { return true; };
        SetTerrainDialogServices(services);
    }
    void TearDown() override
    {
        SetTerrainDialogServices(TerrainDialogServices{});
        ModelTest::TearDown();
    }

    static API_Guid SurveyPoint(double x, double y, double z, Int16 layer = 1)
    {
        API_Guid guid{};
        EXPECT_TRUE(StandIn::UserAction("point", [&] {
            guid = StandIn::DrawElement(API_HotspotID, {{x, y, 0}});
            API_Element e;
            StandIn::GetElement(guid, &e);
            if (layer != 1) {
                API_Element mask;
                std::memset(&mask, 0, sizeof(mask));
                mask.header.layer = -1;
                e.header.layer = layer;
                API_Elem_Head head = e.header;
                ACAPI_Element_ChangeParameters(&head, 1, &e, nullptr, &mask);
            }
            ElemInfo info;
            ResetElemInfo(info);
            info.height = z;
            return WriteElemTag(info, ElemKindPoint, e.header);
        }));
        return guid;
    }

    static API_Element Outline(const std::vector<API_Coord>& corners)
    {
        API_Element fill;
        EXPECT_TRUE(StandIn::UserAction("outline", [&] {
            MV_List<API_Coord> list;
            for (const API_Coord& c : corners)
                list.Insert(c, -1);
            HatchAttributes attributes;
            attributes.story = 0;
            if (CreateHatchFromPolygon(list, attributes, fill) != 1)
                return false;
            ElemInfo info;
            ResetElemInfo(info);
            return WriteElemTag(info, ElemKindOutline, fill.header);
        }));
        StandIn::GetElement(fill.header.guid, &fill);
        return fill;
    }

    static std::vector<API_Element> Terrains()
    {
        MV_List<API_Element> list;
        CollectTaggedElements(ElemKindTerrain, API_MeshID, false, list);
        std::vector<API_Element> out;
        for (Int32 i = 0; i < list.count; ++i)
            out.push_back(list[i]);
        return out;
    }

    static Int32 Build(const API_Element& fill)
    {
        TerrainWorkRec work;
        return TerrainFromHatches(work, fill);
    }
};

TEST_F(TerrainMesh, BadOutlinesLeaveTheProjectAsItWas)
{
    const struct {
        const char* name;
        int missing;        // 0 none, 1 a corner without a point anywhere, 2 on a hidden layer
        Int32 message;
    } cases[] = {{"hidden corner point", 2, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::NewProject();
        const Int16 hidden = layer_builders::AddLayer("hidden", 1);
        const std::vector<API_Coord> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (size_t i = 0; i < corners.size(); ++i) {
            if (i == 2 && c.missing == 1)
                continue;
            SurveyPoint(corners[i].x, corners[i].y, 1.0 + double(i), i == 2 ? hidden : 1);
        }
        if (c.missing == 1)
            SurveyPoint(0, 10.5, 3.0);  // a point elsewhere keeps the plan's list non-empty
        const API_Element fill = Outline(c.missing == 1 ? corners : corners);
        const std::string before = StandIn::ModelText();
        const Int32 message = Build(fill);
        if (c.missing == 1) {
            // Three corners stay: the fill is replaced by the triangle and the terrain built.
            EXPECT_EQ(message, 0);
            EXPECT_EQ(Terrains().size(), 1u);
        } else {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(StandIn::ModelText(), before);
            EXPECT_TRUE(Terrains().empty());
        }
    }
}

TEST_F(TerrainMesh, ANoOutlineFillIsRefused)
{
    StandIn::NewProject();
    API_Element fill;
    ASSERT_TRUE(StandIn::UserAction("fill", [&] {
        MV_List<API_Coord> list;
        for (const API_Coord& c : std::vector<API_Coord>{{0, 0}, {1, 0}, {1, 1}})
            list.Insert(c, -1);
        return CreateHatchFromPolygon(list, HatchAttributes{}, fill) == 1;
    }));
    EXPECT_EQ(Build(fill), 18);
}

TEST_F(TerrainMesh, EditingWritesOnlyTheChangedFieldsAndUndoRestoresThem)
{
    StandIn::NewProject();
    for (const API_Coord& c : std::vector<API_Coord>{{0, 0}, {10, 0}, {10, 10}, {0, 10}})
        SurveyPoint(c.x, c.y, 2.0);
    ASSERT_EQ(Build(Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}})), 0);
    std::vector<API_Element> terrains = Terrains();
    ASSERT_EQ(terrains.size(), 1u);
    const API_Element before = terrains[0];
    TerrainDialogServices services;
    services.settingsPair = [](TerrainDialogRequest& r) {
        r.settings->ridgePen = 5;
        r.settings->topMaterial = 77;  // typed but not flagged: not written
        r.modified[2] = 1;
        return Int32(0);
    };
    SetTerrainDialogServices(services);
    MV_List<API_Element> list;
    list.Insert(before, -1);
    TerrainWorkRec work;
    EXPECT_EQ(EditTerrain(work, list), 0);
    API_Element after;
    ASSERT_TRUE(StandIn::GetElement(before.header.guid, &after));
    EXPECT_EQ(after.mesh.levelLinePen, 5);
    EXPECT_EQ(after.mesh.topMat, before.mesh.topMat);
    ASSERT_TRUE(StandIn::Undo());
    ASSERT_TRUE(StandIn::GetElement(before.header.guid, &after));
    EXPECT_EQ(after.mesh.levelLinePen, before.mesh.levelLinePen);
    // No flag set: no command at all.
    services.settingsPair = [](TerrainDialogRequest&) { return Int32(0); };
    SetTerrainDialogServices(services);
    const std::string model = StandIn::ModelText();
    TerrainWorkRec again;
    EXPECT_EQ(EditTerrain(again, list), 0);
    EXPECT_EQ(StandIn::ModelText(), model);
}

TEST(PlanPointIndex, AgreesWithTheWalkOverEveryPoint)
{
    for (const double x0 : {0.0, 6.6e6}) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 1e-3);
        std::vector<API_Coord> points;
        for (int i = 0; i < 2000; ++i)
            points.push_back({x0 + u(rng), 4.6e6 * (x0 > 0) + u(rng)});
        for (int i = 0; i < 200; ++i)
            points.push_back(points[size_t(i) * 7]);  // duplicates later in the list
        for (const double tol : {1e-7, 5e-5}) {
            const PlanPointIndex index(points, tol);
            for (int k = 0; k < 3000; ++k) {
                const API_Coord q = k % 2 == 0 ? points[size_t(k) % points.size()]
                                               : API_Coord{x0 + u(rng), 4.6e6 * (x0 > 0) + u(rng)};
                auto odd = [](Int32 i) { return i % 2 == 1; };
                EXPECT_EQ(index.FirstWithin(q), FirstPointWithinPlain(points, q, tol));
                EXPECT_EQ(index.FirstWithin(q, odd), FirstPointWithinPlain(points, q, tol, odd));
            }
        }
    }
}

}  // namespace
