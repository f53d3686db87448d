// tests/earthworks/CalculationFixture.h - terrains and plateau triples made as the plateau tool
// makes them, for the tests of the volume calculation and its exact oracle.
//
// A terrain is a mesh of story 0 (level 0) from tests/testing/TerrainShapes.h, tagged as a
// terrain and given an element ID. A plateau is the triple of GX3_PLATEAU (or
// GX3_SLOPED_PLATEAU) objects at the outline's first vertex with the outline relative to it,
// the level absolute, the terrain's skirt, levels and outline as the parts read them; all three
// carry one tag naming the three and the terrain, and the cut is linked 'SSUU', then the fill
// 'SADD'. The calculation's rows are recorded by a refresher installed for each test.
#pragma once

#include "tests/terrain/SiteFixture.h"
#include "tests/testing/MeshBuilders.h"

#include "common/LPParamList.h"
#include "earthworks/CalculationCls.h"
#include "hostcalls/ModelCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "terrain/ElementUtils.h"

#include "GSRoot.h"
#include "StandInDialogs.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace calculation_fixture {

// A plateau's outline (plan, counter-clockwise, no closing vertex) and design values.
struct PlateauShape {
    std::vector<API_Coord> outline;
    double level = 0.0;
    double cutAngle = 1.5707963267948966;  // radians; pi/2: vertical sides
    double fillAngle = 1.5707963267948966;
    double cutReach = 2.0;                 // "slope_inc_cut", "slope_inc_fill"
    double fillReach = 2.0;
    bool sloped = false;                   // GX3_SLOPED_PLATEAU
    double slope = 0.0;                    // radians
    double direction = 0.0;                // radians, counter-clockwise from +x
    API_Coord origin{0.0, 0.0};            // slope origin, plan
    const char* id = "PLATEAU";
};

// The rectangle (x0, y0) - (x1, y1), counter-clockwise.
inline std::vector<API_Coord> Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct Triple {
    API_Element cut{}, fill{}, result{};
};

// The rows handed to the contour-lines refresher by the last calculation.
inline std::vector<CalculationVolume>& HandedRows()
{
    static std::vector<CalculationVolume> rows;
    return rows;
}
inline int& HandedCount()
{
    static int count = 0;
    return count;
}

inline std::string IdentifierOf(const CalculationVolume& v)
{
    return std::string(v.identifier, strnlen(v.identifier, sizeof(v.identifier)));
}

class CalculationFixture : public SiteFixture {
protected:
    void SetUp() override
    {
        SiteFixture::SetUp();
#ifdef GLEBIXON_BUILD_DIR
        std::string error;
        ASSERT_TRUE(StandIn::ServeModuleResources(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error))
            << error;
#endif
        HandedRows().clear();
        HandedCount() = 0;
        SetCalculationRefresher([](const API_Element&, const MV_List<CalculationVolume>& v) {
            ++HandedCount();
            HandedRows().clear();
            for (Int32 i = 0; i < v.count; ++i)
                HandedRows().push_back(v[i]);
        });
    }
    void TearDown() override
    {
        SetCalculationRefresher(nullptr);
        SiteFixture::TearDown();
    }

    // The terrain mesh on story 0, tagged as a terrain, with its element ID.
    static API_Element MakeTerrain(terrain_shapes::Terrain t, const char* id = "TERRAIN")
    {
        t.story = 0;
        API_Element mesh;
        EXPECT_EQ(mesh_builders::CreateMesh(t, &mesh), NoError);
        ElemInfo info;
        info.guid = mesh.header.guid;
        EXPECT_TRUE(StandIn::UserAction("tag", [&] {
            return WriteElemTag(info, ElemKindTerrain, mesh.header);
        }));
        SetId(mesh, id);
        return Reread(mesh);
    }

    static void SetId(const API_Element& element, const char* id)
    {
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        MV_String text(id, MV_EncodingSystem);
        SetMemoElementIdText(memo, text);
        API_Element now = Reread(element), mask;
        std::memset(&mask, 0, sizeof(mask));
        EXPECT_TRUE(StandIn::UserAction("id", [&] {
            return ACAPI_Element_Change(&now, &mask, &memo, APIMemoMask_ElemInfoString, true) ==
                   NoError;
        }));
        ACAPI_DisposeElemMemoHdls(&memo);
    }

    // The terrain's 3D box (x, y, z minimum, then maximum).
    static std::vector<double> Box(const API_Element& element)
    {
        double box[6];
        EXPECT_EQ(GetElementBounds(box, element.header.guid), NoError);
        return {box, box + 6};
    }

    // One object of the plateau in the role, not yet tagged or linked.
    static API_Element PlaceBody(const API_Element& terrain, const PlateauShape& s,
                                 const char* role)
    {
        const char* part = s.sloped ? "GX3_SLOPED_PLATEAU" : "GX3_PLATEAU";
        const API_Coord at = s.outline.front();
        const std::vector<double> box = Box(terrain);
        API_AddParType** params = Params(part, {});
        LPParamList lp;
        lp.Attach(params);
        MV_List<double> cells;
        for (const API_Coord& p : s.outline)
            for (const double v : {p.x - at.x, p.y - at.y, 15.0, s.level})
                cells.Insert(v, -1);
        Int32 rows = Int32(s.outline.size()), columns = 4;
        EXPECT_TRUE(lp.ExchangeRealArray(cells, rows, columns, MV_String("perimetro_base"), 1));
        // The cut nodes: the frame between the terrain's box and that box enlarged by 100, as
        // the two polygons the terrain loader hands out (bottom and right strips, top and left),
        // relative, row by row (x, y, code of the first polygon, then of the second).
        const double x0 = box[0], y0 = box[1], x1 = box[3], y1 = box[4], m = 100.0;
        const double frameA[][2] = {{x0 - m, y0 - m}, {x1 + m, y0 - m}, {x1 + m, y1 + m},
                                    {x1, y1},         {x1, y0},         {x0, y0}};
        const double frameB[][2] = {{x1 + m, y1 + m}, {x0 - m, y1 + m}, {x0 - m, y0 - m},
                                    {x0, y0},         {x0, y1},         {x1, y1}};
        MV_List<double> nodes;
        for (size_t r = 0; r < 6; ++r)
            for (const double v : {frameA[r][0] - at.x, frameA[r][1] - at.y, 15.0,
                                   frameB[r][0] - at.x, frameB[r][1] - at.y, 15.0})
                nodes.Insert(v, -1);
        Int32 nodeRows = 6, nodeColumns = 6;
        EXPECT_TRUE(lp.ExchangeRealArray(nodes, nodeRows, nodeColumns, MV_String("cuts_node"), 1));
        MV_List<Int32> counts;
        counts.Insert(6, -1);
        counts.Insert(6, -1);
        Int32 countRows = 1, countColumns = 2;
        EXPECT_TRUE(lp.ExchangeIntArray(counts, countRows, countColumns, "cuts_enne", 1));
        const std::pair<const char*, double> numbers[] = {
            {"livello", s.level},
            {"slope_angle_cut", s.cutAngle},
            {"slope_angle_fill", s.fillAngle},
            {"slope_inc_cut", s.cutReach},
            {"slope_inc_fill", s.fillReach},
            {"original_mesh_level", terrain.mesh.level},
            {"mesh_skirt", terrain.mesh.skirtLevel},
            {"mesh_min_level", box[2]},
            {"mesh_max_level", box[5]},
        };
        for (const auto& [name, value] : numbers)
            EXPECT_GE(lp.SetRealByName(MV_String(name), value), 0) << name;
        if (s.sloped) {
            EXPECT_GE(lp.SetRealByName(MV_String("slope"), s.slope), 0);
            EXPECT_GE(lp.SetRealByName(MV_String("slope_direction"), s.direction), 0);
            EXPECT_GE(lp.SetRealByName(MV_String("X_origo"), s.origin.x - at.x), 0);
            EXPECT_GE(lp.SetRealByName(MV_String("Y_origo"), s.origin.y - at.y), 0);
        }
        EXPECT_GE(lp.SetStringByName(MV_String("operatore"), MV_String(role)), 0);
        lp.Attach(nullptr);

        API_Element element = project_builders::Record(API_ObjectID);
        element.header.layer = 1;
        element.header.floorInd = terrain.header.floorInd;
        element.object.libInd = PartIndex(part);
        element.object.pos = at;
        element.object.level = 0.0;  // story 0 lies at 0
        element.object.xRatio = 1.0;
        element.object.yRatio = 1.0;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        memo.params = params;
        MV_String id(s.id, MV_EncodingSystem);
        SetMemoElementIdText(memo, id);
        EXPECT_TRUE(StandIn::UserAction("place", [&] {
            return ACAPI_Element_Create(&element, &memo) == NoError;
        }));
        ACAPI_DisposeElemMemoHdls(&memo);
        return element;
    }

    // The triple of the plateau: tagged alike, cut and fill linked (each when asked).
    static Triple MakePlateau(const API_Element& terrain, const PlateauShape& s,
                              bool linkCut = true, bool linkFill = true)
    {
        Triple t;
        t.cut = PlaceBody(terrain, s, "cut");
        t.fill = PlaceBody(terrain, s, "fill");
        t.result = PlaceBody(terrain, s, "result");
        for (const API_Element* e : {&t.cut, &t.fill, &t.result})
            LinkBody(ElemKindPlateau, *e, t.result.header.guid, t.fill.header.guid,
                     t.cut.header.guid, terrain.header.guid);
        if (linkCut)
            Link(terrain, t.cut, APICode("SSUU"));
        if (linkFill)
            Link(terrain, t.fill, APICode("SADD"));
        return t;
    }

    static void Link(const API_Element& target, const API_Element& op, Int32 operation)
    {
        EXPECT_TRUE(StandIn::UserAction("link", [&] {
            return ACAPI_Element_SolidLink_Create(target.header.guid, op.header.guid,
                                                  operation, 1) == NoError;
        }));
    }

    // The element's volume with its links applied, as the host reports it.
    static double Volume(const API_Element& element)
    {
        API_QuantityPar params;
        std::memset(&params, 0, sizeof(params));
        API_ElementQuantity q;
        std::memset(&q, 0, sizeof(q));
        API_Quantities quantities{&q};
        API_QuantitiesMask mask;
        std::memset(&mask, 0xFF, sizeof(mask));
        EXPECT_EQ(ACAPI_Element_GetQuantities(element.header.guid, &params, &quantities, &mask),
                  NoError);
        return q.volume;
    }

    static Int32 Calculate(const API_Element& terrain)
    {
        CalculationCls tool;
        return tool.DoCalculation(Reread(terrain));
    }
};

}  // namespace calculation_fixture
