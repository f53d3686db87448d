// bench/RoadBench.cpp - a road's three objects placed and carved into a survey-sized terrain,
// against one corefinement of the same terrain and cut solid.
//
// A terrain mesh of N random survey points (default 500,000, about 10^6 top triangles) over
// 1000 m x 1000 m at projected coordinates, made through the host interface as the add-on makes
// it. The road: 50 straight segments of 16 m along a wave across the terrain, 6 m wide, 60 and 45
// degree slopes over 2 m; its sides draped through the add-on's helper slabs
// (CreateLinkedHelperSlab), its edges densified to 8 parts per segment and draped the same way.
// Timed, each in one undoable command:
// 1. the triple: the cut, fill and result GX3_ROAD objects placed with the parameters the road
//    tool writes, the cut linked 'SSUU' and the fill 'SADD', and the carved terrain's body
//    formed;
// 2. the 2 (8 s + 1) edge points probed again on the carved terrain (a re-drape);
// 3. one plain corefinement of the terrain's bare body and the cut object's body.
// Printed: the times, the general booleans 1 and 2 formed, and the ratio of 1 to 3 (at most 3 is
// the target). --smoke runs 3,000 points; --points N chooses the terrain's points.
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"

#include "hostcalls/HostCalls.h"
#include "hostcalls/ModelCalls.h"

#include "bench/PlateauSite.h"
#include "tests/testing/MeshBuilders.h"

#include "StandInLibrary.h"
#include "StandInModel.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace plateau_site;

namespace {

constexpr int kSegments = 50;
constexpr double kHalfWidth = 3.0;

// The road's centre line: a wave across the terrain.
API_Coord Centre(int k)
{
    const double run = 16.0 * k;
    return {kX0 + 100.0 + run, kY0 + 500.0 + 60.0 * std::sin(2.0 * 3.141592653589793 * run / 400.0)};
}

// The side at distance h to the left (h < 0: right) of the centre line, mitered at its vertices.
std::vector<API_Coord> Side(double h)
{
    std::vector<API_Coord> normals;
    for (int k = 0; k < kSegments; ++k) {
        const API_Coord a = Centre(k), b = Centre(k + 1);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        normals.push_back({-(b.y - a.y) / length, (b.x - a.x) / length});
    }
    std::vector<API_Coord> out;
    for (int k = 0; k <= kSegments; ++k) {
        const API_Coord n0 = normals[size_t(std::max(k - 1, 0))];
        const API_Coord n1 = normals[size_t(std::min(k, kSegments - 1))];
        const double d = h / (1.0 + n0.x * n1.x + n0.y * n1.y);
        const API_Coord c = Centre(k);
        out.push_back({c.x + d * (n0.x + n1.x), c.y + d * (n0.y + n1.y)});
    }
    return out;
}

// The points' terrain heights through helper slabs, in one undoable command.
bool Drape(const API_Element& mesh, MV_List<MV_Coord3DLong>* points)
{
    ModelData data;
    double lowest = 0.0, highest = 0.0;
    bool done = false;
    ACAPI_CallUndoableCommand(u"drape", [&] {
        done = CreateLinkedHelperSlab(data, mesh, *points, lowest, highest);
        return NoError;
    });
    return done;
}

MV_List<MV_Coord3DLong> ListOf(const std::vector<API_Coord>& points)
{
    MV_List<MV_Coord3DLong> list;
    for (const API_Coord& p : points)
        list.Insert(MV_Coord3DLong{p.x, p.y, 0.0, 0}, -1);
    return list;
}

// Each segment in 8 equal parts (8 s + 1 points).
std::vector<API_Coord> Densified(const std::vector<API_Coord>& side)
{
    std::vector<API_Coord> out;
    for (size_t k = 0; k + 1 < side.size(); ++k)
        for (int i = 0; i < 8; ++i)
            out.push_back({side[k].x + (side[k + 1].x - side[k].x) * i / 8.0,
                           side[k].y + (side[k + 1].y - side[k].y) * i / 8.0});
    out.push_back(side.back());
    return out;
}

// "R x C: cells" of rows relative to origin: x, y, code, z (4 columns) or x, y, z (3).
std::string Rows(const MV_List<MV_Coord3DLong>& list, Int32 from, Int32 to, Int32 step,
                 const API_Coord& origin, bool code)
{
    std::string text = std::to_string((to - from) / step + 1) + (code ? " x 4:" : " x 3:");
    char cell[120];
    for (Int32 i = from; step > 0 ? i <= to : i >= to; i += step) {
        if (code)
            std::snprintf(cell, sizeof(cell), " %.17g %.17g 0 %.17g", list[i].x - origin.x,
                          list[i].y - origin.y, list[i].z);
        else
            std::snprintf(cell, sizeof(cell), " %.17g %.17g %.17g", list[i].x - origin.x,
                          list[i].y - origin.y, list[i].z);
        text += cell;
    }
    return text;
}

std::string Number(double v)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", v);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t points = ReadOptions(argc, argv).points;
    StandIn::ResetHost();
    std::vector<void*> table = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table.data());
    StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library");

    const double side = 1000.0;
    terrain_shapes::Terrain t;
    t.story = 0, t.level = 0.0, t.skirt = 5.0;
    t.contours.push_back({});
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
        t.contours[0].push_back({kX0 + dx, kY0 + dy, Height(kX0 + dx, kY0 + dy)});
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.5, side - 0.5);
    for (size_t i = 0; i < points; ++i) {
        const double x = kX0 + u(rng), y = kY0 + u(rng);
        t.points.push_back({x, y, Height(x, y)});
    }
    API_Element mesh;
    StandIn::SharedBody bare;
    if (mesh_builders::CreateMesh(t, &mesh) != NoError ||
        StandIn::ElementBody(mesh.header.guid, false, &bare) != NoError || !bare) {
        std::fprintf(stderr, "road-bench: the terrain could not be made\n");
        return 1;
    }

    // The sides draped (left start to end, right start to end), then the edges.
    MV_List<MV_Coord3DLong> sides = ListOf(Side(kHalfWidth));
    const std::vector<API_Coord> right = Side(-kHalfWidth);
    for (const API_Coord& p : right)
        sides.Insert(MV_Coord3DLong{p.x, p.y, 0.0, 0}, -1);
    std::vector<API_Coord> edgePlan = Densified(Side(kHalfWidth));
    std::vector<API_Coord> rightEdge = Densified(right);
    edgePlan.insert(edgePlan.end(), rightEdge.rbegin(), rightEdge.rend());  // end to start
    MV_List<MV_Coord3DLong> edges = ListOf(edgePlan);
    bool ok = false;
    const double drapeMs = Ms([&] { ok = Drape(mesh, &sides) && Drape(mesh, &edges); });
    if (!ok) {
        std::fprintf(stderr, "road-bench: draping failed\n");
        return 1;
    }
    const Int32 n = kSegments + 1, m = 8 * kSegments + 1;
    const API_Coord origin{sides[0].x, sides[0].y};
    const std::vector<std::pair<std::string, std::string>> common = {
        {"perimetro_base_SX", Rows(sides, 0, n - 1, 1, origin, true)},
        {"perimetro_base_DX", Rows(sides, n, 2 * n - 1, 1, origin, true)},
        {"road_SX", Rows(edges, 0, m - 1, 1, origin, false)},
        {"road_DX", Rows(edges, m, 2 * m - 1, 1, origin, false)},
        {"original_mesh_level", Number(t.level)},
        {"mesh_skirt", Number(t.skirt)},
        {"mesh_max_level", Number(bare->box.zMax)},
        {"slope_SX_cut", Number(3.141592653589793 / 3.0)},
        {"slope_DX_cut", Number(3.141592653589793 / 3.0)},
        {"slope_SX_fill", Number(3.141592653589793 / 4.0)},
        {"slope_DX_fill", Number(3.141592653589793 / 4.0)},
    };

    // 1. The triple placed, linked and the terrain carved.
    API_Guid made[3] = {APINULLGuid, APINULLGuid, APINULLGuid};
    std::string error;
    const UInt64 before = StandIn::BooleanCount();
    StandIn::SharedBody carved;
    const double tripleMs = Ms([&] {
        ACAPI_CallUndoableCommand(u"road", [&] {
            const char* roles[3] = {"cut", "fill", "result"};
            for (int r = 0; r < 3 && ok; ++r) {
                auto values = common;
                values.push_back({"operatore", roles[r]});
                made[r] = StandIn::PlaceObject(u"GX3_ROAD", {origin.x, origin.y, 0.0}, values, &error);
                ok = made[r] != APINULLGuid;
            }
            ok = ok && ACAPI_Element_SolidLink_Create(mesh.header.guid, made[0], APICode("SSUU"), 1) == NoError &&
                 ACAPI_Element_SolidLink_Create(mesh.header.guid, made[1], APICode("SADD"), 1) == NoError;
            return NoError;
        });
        ok = ok && StandIn::ElementBody(mesh.header.guid, true, &carved) == NoError && carved;
    });
    const UInt64 tripleBooleans = StandIn::BooleanCount() - before;
    if (!ok) {
        std::fprintf(stderr, "road-bench: the triple: %s\n", error.c_str());
        return 1;
    }
    // 2. The edges probed again on the carved terrain.
    const UInt64 probed = StandIn::BooleanCount();
    MV_List<MV_Coord3DLong> again = ListOf(edgePlan);
    const double reprobeMs = Ms([&] { ok = Drape(mesh, &again); });
    const UInt64 probeBooleans = StandIn::BooleanCount() - probed;
    double largest = 0.0;  // how far the heights moved (the carved road's edges)
    for (Int32 i = 0; i < again.count; ++i)
        largest = std::max(largest, std::fabs(again[i].z - edges[i].z));
    // 3. The reference.
    const double booleanMs = OneBooleanMs(*bare, made[0]);
    std::printf("terrain of %zu survey points, %d top triangles\n", points, bare->topCount);
    std::printf("  road of %d segments: %d side points and %d edge points draped on the bare "
                "terrain: %.0f ms\n",
                kSegments, 2 * n, 2 * m, drapeMs);
    std::printf("  triple placed, linked and the terrain carved: %.0f ms, %llu booleans, %d top "
                "triangles after\n",
                tripleMs, static_cast<unsigned long long>(tripleBooleans),
                carved ? carved->topCount : 0);
    std::printf("  %d edge points probed on the carved terrain: %.0f ms, %llu booleans (heights "
                "moved by %.3g m at most)%s\n",
                2 * m, reprobeMs, static_cast<unsigned long long>(probeBooleans), largest,
                ok ? "" : "  FAILED");
    if (booleanMs < 0) {
        std::printf("  no boolean: the road's cut has no body, or the boolean failed\n");
        return 1;
    }
    std::printf("  one boolean of the terrain and the cut solid: %.0f ms\n", booleanMs);
    std::printf("  triple / boolean: %.2f (target at most 3)\n", tripleMs / booleanMs);
    HostInterface::BindTable(nullptr);
    StandIn::ResetHost();
    return ok ? 0 : 1;
}
