// bench/MeshSurfaceBench.cpp - the model engine's terrain surface and height probes.
//
// 1. Surface: a square terrain mesh of N random survey points (level points with heights) is
//    made, and its body formed through the host's Get3DInfo (memo read, triangulation, body);
//    against it, CGAL's constrained Delaunay triangulation alone of the same points and outline.
//    One run each; the ratio is the stand-in's time over CGAL's. The body's size is given in
//    bytes per point (vertex, edge, polygon and polygon-edge records as the body holds them).
// 2. Probe: on terrains of about 83,000 and 506,000 top triangles, heights are read as the
//    add-on reads them (a helper slab with a 0.5 m square hole, linked with 'SSUD', the cut
//    body's vertices read, the slab deleted): the first probe (which also indexes the terrain's
//    triangles) and the mean of the 20 after it, against one probe through the general boolean
//    on the same terrain and slab.
// --smoke runs small sizes; --points N chooses the surface's point count (default 1,000,000).
#include "Engine.h"
#include "Host.h"
#include "Host3D.h"
#include "Project.h"
#include "StandIn.h"

#include "tests/testing/HelperSlabRecord.h"
#include "tests/testing/StoredMemos.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Projection_traits_xy_3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Projection_traits_xy_3<Kernel>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Traits>;

std::vector<void*> table;

template <typename Proc>
Proc Slot(Int32 slot)
{
    return reinterpret_cast<Proc>(table[size_t(slot)]);
}

double Ms(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

constexpr double kSide = 1000.0;

std::vector<API_Coord3D> SurveyPoints(size_t n, double x0, double y0)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.5, kSide - 0.5), h(0.0, 30.0);
    std::vector<API_Coord3D> points(n);
    for (API_Coord3D& p : points)
        p = {x0 + u(rng), y0 + u(rng), h(rng)};
    return points;
}

API_Guid CreateTerrain(const std::vector<API_Coord3D>& points, double x0, double y0)
{
    API_Element mesh;
    std::memset(&mesh, 0, sizeof(mesh));
    mesh.header.typeID = API_MeshID;
    mesh.mesh.skirtLevel = 5.0;
    terrain_shapes::Terrain terrain;
    terrain.contours = {{{x0, y0, 15.0}, {x0 + kSide, y0, 15.0}, {x0 + kSide, y0 + kSide, 15.0},
                         {x0, y0 + kSide, 15.0}}};
    terrain.points = points;
    StandIn::BeginStep(u"terrain");
    StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(terrain));
    StandIn::EndStep();
    return mesh.header.guid;
}

GSErrCode Info(const API_Guid& guid, API_ElemInfo3D* info)
{
    API_Elem_Head head{};
    head.guid = guid;
    return Slot<HostProc_Element_Get3DInfo>(Slot_Element_Get3DInfo)(0, &head, info);
}

API_BodyType BodyOf(Int32 index)
{
    API_Component3D c{};
    c.header.typeID = API_BodyID;
    c.header.index = index;
    Slot<HostProc_3D_GetComponent>(Slot_3D_GetComponent)(0, &c);
    return c.body;
}

Int32 PolygonEdges(Int32 nPgon)
{
    API_Component3D c{};
    c.header.typeID = API_PgonID;
    c.header.index = nPgon;
    Slot<HostProc_3D_GetComponent>(Slot_3D_GetComponent)(0, &c);
    return c.pgon.lpedg;
}

bool Surface(size_t n)
{
    const std::vector<API_Coord3D> points = SurveyPoints(n, 0.0, 0.0);
    size_t cgalFaces = 0;
    const double cgal = Ms([&] {
        Cdt cdt;
        const Traits::Point_2 corners[4] = {{0, 0, 15}, {kSide, 0, 15}, {kSide, kSide, 15},
                                            {0, kSide, 15}};
        std::vector<Traits::Point_2> p;
        p.reserve(points.size());
        for (const API_Coord3D& c : points)
            p.emplace_back(c.x, c.y, c.z);
        cdt.insert(p.begin(), p.end());
        for (int i = 0; i < 4; ++i)
            cdt.insert_constraint(corners[i], corners[(i + 1) % 4]);
        cgalFaces = cdt.number_of_faces();
    });
    const API_Guid terrain = CreateTerrain(points, 0.0, 0.0);
    API_ElemInfo3D info{};
    GSErrCode err = NoError;
    const double standIn = Ms([&] { err = Info(terrain, &info); });
    if (err != NoError || info.fbody != info.lbody) {
        std::printf("surface: no body (error %d)\n", int(err));
        return false;
    }
    const API_BodyType body = BodyOf(info.fbody);
    const double bytes = double(body.nVert) * sizeof(API_Coord3D) + double(body.nEdge) * 8.0 +
                         double(body.nPgon) * (4.0 + 2.0) + double(PolygonEdges(body.nPgon)) * 4.0;
    std::printf("surface of %zu points: stand-in %.0f ms, CGAL triangulation alone %.0f ms "
                "(%zu faces), ratio %.3f\n",
                n, standIn, cgal, cgalFaces, standIn / cgal);
    std::printf("body: %d vertices, %d edges, %d polygons, %.1f bytes per point\n", body.nVert,
                body.nEdge, body.nPgon, bytes / double(n));
    return true;
}

bool Probes(size_t n, int probes)
{
    const double x0 = 6.6e6, y0 = 4.6e6;
    const API_Guid terrain = CreateTerrain(SurveyPoints(n, x0, y0), x0, y0);
    API_ElemInfo3D info{};
    if (Info(terrain, &info) != NoError)
        return false;
    const Int32 faces = BodyOf(info.fbody).nPgon;
    API_Box3D box{};
    API_Guid g = terrain;
    Slot<HostProc_Database>(Slot_Database)(0, APICode("CABO"), &g, &box);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(10.0, kSide - 10.0);
    bool ok = true;
    const auto probe = [&] {
        const double x = x0 + u(rng), y = y0 + u(rng);
        API_Element slab;
        StandIn::StoredMemo memo = helper_slab_record::HelperSlab(box, x, y, 0.5, -1.0, &slab);
        StandIn::BeginStep(u"probe");
        StandIn::CreateStoredElement(&slab, std::move(memo));
        Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create)(
            0, &terrain, &slab.header.guid, APICode("SSUD"), 1);
        API_ElemInfo3D cut{};
        ok = ok && Info(terrain, &cut) == NoError && cut.fbody == cut.lbody;
        if (ok) {
            const API_BodyType body = BodyOf(cut.fbody);
            for (Int32 k = 1; k <= body.nVert; ++k) {
                API_Component3D v{};
                v.header.typeID = API_VertID;
                v.header.index = k;
                Slot<HostProc_3D_GetComponent>(Slot_3D_GetComponent)(0, &v);
            }
        }
        Slot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove)(
            0, &terrain, &slab.header.guid);
        StandIn::DeleteStoredElements({slab.header.guid});
        StandIn::EndStep();
    };
    // The first probe also indexes the terrain's triangles (once per terrain body).
    const double first = Ms(probe);
    const double total = Ms([&] {
        for (int i = 0; i < probes; ++i)
            probe();
    });
    // The same probe through the general boolean (corefinement of the terrain and the slab
    // extruded downwards), once.
    StandIn::UseGeneralBooleanOnly(true);
    const double general = Ms(probe);
    StandIn::UseGeneralBooleanOnly(false);
    std::printf("probe on %d faces (%zu points): first %.3f ms, then %.3f ms per probe; general "
                "boolean %.1f ms; probe / general %.5f\n",
                faces, n, first, total / probes, general, total / probes / general);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    bool smoke = false;
    size_t points = 1000000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg == "--points" && i + 1 < argc)
            points = size_t(std::stoul(argv[++i]));
    }
    StandIn::ResetHost();
    table = StandIn::BuildFunctionTable(0x160001);
    bool ok = Surface(smoke ? 20000 : points);
    StandIn::ResetHost();
    table = StandIn::BuildFunctionTable(0x160001);
    for (size_t n : smoke ? std::vector<size_t>{2000} : std::vector<size_t>{41500, 253000})
        ok = Probes(n, smoke ? 3 : 20) && ok;
    return ok ? 0 : 1;
}
