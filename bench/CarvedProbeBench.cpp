// bench/CarvedProbeBench.cpp - height probes on a carved terrain, and the corefinement of a
// survey-sized terrain with one cut solid.
//
// 1. Probes: a square terrain of N random survey points at projected coordinates; P height
//    probes (a helper slab over the terrain with a 1 m square hole, linked 'SSUD', the cut body
//    formed, the slab deleted) on the bare terrain, then on the terrain carved by 10 earthworks
//    (a cut linked 'SSUU' and a fill linked 'SADD' each, meshes of 40 x 40 m), probe points
//    away from the earthworks' walls. The mean per probe on each and their ratio; the carving
//    itself (20 booleans) timed once.
// 2. One 'SSUU' of a 20-corner cut solid 60 m across with a sloped underside and sides leaning
//    out, then one 'SADD' of a fill from the bottom, on a terrain prism of about 10^6 top
//    triangles (the bodies formed directly, no element): the local booleans against the
//    corefinements of the whole terrain.
// --smoke runs small sizes; --points N chooses the probe terrain's points (default 100,000),
// --big N the corefined terrain's (default 500,000 points, about 10^6 triangles).
#include "Engine.h"
#include "Host.h"
#include "Host3D.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInModel.h"

#include "Contours.h"
#include "PartModel.h"

#include "tests/testing/HelperSlabRecord.h"
#include "tests/testing/CutSolids.h"
#include "tests/testing/StoredMemos.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {


constexpr double kX0 = 5e5, kY0 = 6.6e6, kSide = 1000.0;

double Ms(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Height(double x, double y)
{
    return 20.0 + 5.0 * std::sin((x - kX0) / 70.0) + 4.0 * std::cos((y - kY0) / 90.0);
}

// A mesh over the square (x, y) .. (x + w, y + w) with its top at z1 and its bottom at z0; the
// terrain when points are given.
API_Guid Mesh(double x, double y, double w, double z0, double z1,
              const std::vector<API_Coord3D>& points)
{
    terrain_shapes::Terrain t;
    const double base = points.empty() ? z1 : 0.0;
    t.contours = {{{x, y, points.empty() ? 0.0 : Height(x, y)},
                   {x + w, y, points.empty() ? 0.0 : Height(x + w, y)},
                   {x + w, y + w, points.empty() ? 0.0 : Height(x + w, y + w)},
                   {x, y + w, points.empty() ? 0.0 : Height(x, y + w)}}};
    t.points = points;
    API_Element mesh;
    std::memset(&mesh, 0, sizeof(mesh));
    mesh.header.typeID = API_MeshID;
    mesh.mesh.level = base;
    mesh.mesh.skirtLevel = base - z0;
    StandIn::BeginStep(u"mesh");
    StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t));
    StandIn::EndStep();
    return mesh.header.guid;
}

std::vector<void*> table;

template <typename Proc>
Proc Slot(Int32 slot)
{
    return reinterpret_cast<Proc>(table[size_t(slot)]);
}

GSErrCode Link(const API_Guid& target, const API_Guid& op, const char (&operation)[5])
{
    return Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create)(
        0, &target, &op, APICode(operation), 1);
}

// The terrain's cut under a helper slab with a 1 m square hole at (x, y); false when it failed.
bool Probe(const API_Guid& terrain, const API_Box3D& box, double x, double y)
{
    API_Element slab;
    StandIn::StoredMemo memo = helper_slab_record::HelperSlab(box, x, y, 1.0, 1.0, &slab);
    StandIn::BeginStep(u"probe");
    StandIn::CreateStoredElement(&slab, std::move(memo));
    bool ok = Link(terrain, slab.header.guid, "SSUD") == NoError;
    StandIn::SharedBody cut;
    ok = ok && StandIn::ElementBody(terrain, true, &cut) == NoError && cut != nullptr;
    Slot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove)(0, &terrain,
                                                                            &slab.header.guid);
    StandIn::DeleteStoredElements({slab.header.guid});
    StandIn::EndStep();
    return ok;
}

double Eighths(double z) { return std::round(z * 8.0) / 8.0; }

bool Probes(size_t n, int probes)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.5, kSide - 0.5), near(-15.0, 15.0);
    std::vector<API_Coord3D> points(n);
    for (API_Coord3D& p : points) {
        p.x = kX0 + u(rng), p.y = kY0 + u(rng);
        p.z = Height(p.x, p.y);
    }
    constexpr double kBottom = 5.0;
    const API_Guid terrain = Mesh(kX0, kY0, kSide, kBottom, 0.0, points);
    // Ten earthworks: a cut of 40 x 40 m 4 m under the surface's middle and a fill beside it
    // up to 4 m above it, from the terrain's bottom.
    std::vector<std::pair<API_Guid, bool>> ops;
    std::vector<API_Coord> centres;
    for (int k = 0; k < 10; ++k) {
        const double x = kX0 + 100.0 + 160.0 * (k % 5), y = kY0 + 200.0 + 400.0 * (k / 5);
        ops.emplace_back(Mesh(x, y, 40, Eighths(Height(x + 20, y + 20) - 4.0), Eighths(Height(x + 20, y + 20) + 10.0), {}), true);
        ops.emplace_back(Mesh(x + 60, y, 40, kBottom, Eighths(Height(x + 80, y + 20) + 4.0), {}), false);
        centres.push_back({x + 20, y + 20});
        centres.push_back({x + 80, y + 20});
    }
    std::vector<API_Coord> at;
    for (int i = 0; i < probes; ++i) {
        const API_Coord c = centres[size_t(i) % centres.size()];
        at.push_back(i % 3 == 2 ? API_Coord{c.x + near(rng), c.y + 100.0 + near(rng)}
                                : API_Coord{c.x + near(rng), c.y + near(rng)});
    }
    StandIn::SharedBody body;
    if (StandIn::ElementBody(terrain, true, &body) != NoError || !body)
        return false;
    const API_Box3D box = body->box;
    const Int32 bareTriangles = body->topCount;
    bool ok = Probe(terrain, box, at[0].x, at[0].y);  // indexes the bare terrain
    const double bare = Ms([&] {
        for (const API_Coord& p : at)
            ok = Probe(terrain, box, p.x, p.y) && ok;
    });
    StandIn::BeginStep(u"earthworks");
    for (const auto& [op, cut] : ops)
        ok = Link(terrain, op, cut ? "SSUU" : "SADD") == NoError && ok;
    StandIn::EndStep();
    UInt64 booleans = StandIn::BooleanCount();
    const double carving = Ms([&] {
        ok = StandIn::ElementBody(terrain, true, &body) == NoError && body && ok;
    });
    const UInt64 carvingBooleans = StandIn::BooleanCount() - booleans;
    ok = ok && body->topCount > 0 && Probe(terrain, box, at[0].x, at[0].y);
    booleans = StandIn::BooleanCount();
    const double carved = Ms([&] {
        for (const API_Coord& p : at)
            ok = Probe(terrain, box, p.x, p.y) && ok;
    });
    const UInt64 probeBooleans = StandIn::BooleanCount() - booleans;
    std::printf("terrain of %zu points (%d top triangles bare, %d carved), %d probes:\n", n,
                bareTriangles, ok ? body->topCount : 0, probes);
    std::printf("  carving by 10 cuts and 10 fills: %.0f ms (%llu booleans)\n", carving,
                static_cast<unsigned long long>(carvingBooleans));
    std::printf("  probe on the bare terrain %.3f ms, on the carved one %.3f ms (%llu booleans); "
                "carved / bare %.2f\n",
                bare / probes, carved / probes, static_cast<unsigned long long>(probeBooleans),
                carved / bare);
    return ok && probeBooleans == 0;
}

// A plateau-sized earthwork: the n-gon of radius r0 about (cx, cy) at z0 (plus the slope sx,
// sy), sides leaning to the n-gon of radius r1 at z1 (a cut: r1 > r0, z1 above; a fill from
// the bottom z1 below: r1 > r0).
StandIn::Body Frustum(double cx, double cy, double r0, double r1, double z0, double sx, double sy,
                      double z1, int n)
{
    std::vector<API_Coord3D> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / n;
        const double dx = r0 * std::cos(a), dy = r0 * std::sin(a);
        v.push_back({cx + dx, cy + dy, z0 + sx * dx + sy * dy});
    }
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / n;
        v.push_back({cx + r1 * std::cos(a), cy + r1 * std::sin(a), z1});
    }
    const bool cut = z1 > z0;
    std::vector<std::vector<Int32>> loops(2);
    for (Int32 i = 0; i < n; ++i) {
        loops[0].push_back(cut ? n - 1 - i : i);      // the n-gon at z0, facing away
        loops[1].push_back(cut ? n + i : 2 * n - 1 - i);
    }
    for (Int32 i = 0; i < n; ++i) {
        const Int32 j = (i + 1) % n;
        if (cut) {
            loops.push_back({i, j, n + j});
            loops.push_back({i, n + j, n + i});
        } else {
            loops.push_back({i, n + i, n + j});
            loops.push_back({i, n + j, j});
        }
    }
    return StandIn::BodyFromLoops(v, loops, std::vector<Int16>(loops.size(), 9));
}

// What the contour lines' rebuild does with the carved terrain: its body as the saved model's
// body ('SAVE'), the model written and read back, its top triangles' contour lines at 0.5 m.
bool SaveAndContours(const StandIn::Body& carved)
{
    StandIn::PartModel model, read;
    PartFile::Bytes bytes;
    std::string error;
    bool ok = false;
    const double saveMs = Ms([&] {
        model.bodies.push_back(StandIn::ModelFromBody(carved, true));
        bytes = StandIn::WriteModel(model);
    });
    const double readMs = Ms([&] { ok = StandIn::ReadModel(bytes, &read, &error); });
    if (!ok || read.bodies.size() != 1)
        return false;
    const StandIn::ModelBody& body = read.bodies[0];
    std::vector<double> levels;
    for (double z = std::floor(carved.box.zMin) + 0.5; z < carved.box.zMax; z += 0.5)
        levels.push_back(z);
    const StandIn::ContourSurface surface{body.vertices.data(), body.vertices.size(),
                                          body.top.data(), body.top.size()};
    std::vector<StandIn::ContourLine> lines;
    const double contourMs = Ms([&] { lines = StandIn::ContourLines(surface, levels); });
    std::printf("  the carved terrain saved as a model %.0f ms (%zu bytes), read back %.0f ms; "
                "contour lines of its %zu top triangles at %zu levels %.0f ms (%zu lines)\n",
                saveMs, bytes.size(), readMs, body.top.size(), levels.size(), contourMs,
                lines.size());
    return !lines.empty();
}

// One 'SSUU' of a cut solid, then one 'SADD' of a fill, on a terrain prism of n points: the
// local booleans and the corefinements of the whole terrain.
bool Corefinement(size_t n)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0.5, kSide - 0.5);
    StandIn::SurfaceInput input;
    input.contours.push_back({});
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {kSide, 0.0}, {kSide, kSide}, {0.0, kSide}})
        input.contours[0].push_back({kX0 + dx, kY0 + dy, Height(kX0 + dx, kY0 + dy)});
    for (size_t i = 0; i < n; ++i) {
        const double x = kX0 + u(rng), y = kY0 + u(rng);
        input.points.push_back({x, y, Height(x, y)});
    }
    StandIn::Surface surface;
    if (StandIn::TriangulateSurface(input, &surface) != NoError)
        return false;
    const StandIn::Body terrain = StandIn::PrismBody(std::move(surface), 5.0, {1, 2, 3});
    const double cx = kX0 + 500, cy = kY0 + 500;
    const StandIn::Body cut = Frustum(cx, cy, 26, 30, Height(cx, cy) - 3.0, 0.02, -0.03, 40.0, 20);
    const StandIn::Body fill = Frustum(cx + 10, cy, 20, 26, Height(cx, cy) - 1.0, 0.0, 0.0, 5.0, 20);
    bool ok = true;
    double volume[2] = {0.0, 0.0};
    for (const bool local : {true, false}) {
        StandIn::UseLocalBooleans(local);
        StandIn::Body carved, filled;
        GSErrCode err = NoError;
        const double cutMs =
            Ms([&] { err = StandIn::LinkBoolean(terrain, cut, APICode("SSUU"), &carved); });
        ok = ok && err == NoError && carved.topCount > 0;
        const double fillMs =
            Ms([&] { err = StandIn::LinkBoolean(carved, fill, APICode("SADD"), &filled); });
        ok = ok && err == NoError && filled.topCount > 0;
        volume[local ? 0 : 1] = filled.Volume();
        if (local)
            ok = SaveAndContours(filled) && ok;
        std::printf("%s on a terrain of %d top triangles: 'SSUU' of a 20-corner cut 60 m across "
                    "%.0f ms, 'SADD' of a fill %.0f ms (%s), %d top triangles after\n",
                    local ? "local booleans" : "whole-terrain corefinement", terrain.topCount,
                    cutMs, fillMs, ok ? "formed" : "FAILED", filled.topCount);
    }
    StandIn::UseLocalBooleans(true);
    std::printf("  volumes after both: %.6f and %.6f\n", volume[0], volume[1]);
    return ok && std::fabs(volume[0] - volume[1]) <= 1e-9 * std::fabs(volume[1]);
}

}  // namespace

int main(int argc, char** argv)
{
    bool smoke = false;
    size_t points = 100000, big = 500000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg == "--points" && i + 1 < argc)
            points = size_t(std::stoul(argv[++i]));
        else if (arg == "--big" && i + 1 < argc)
            big = size_t(std::stoul(argv[++i]));
    }
    StandIn::ResetHost();
    table = StandIn::BuildFunctionTable(0x160001);
    bool ok = Probes(smoke ? 3000 : points, smoke ? 20 : 1000);
    ok = Corefinement(smoke ? 3000 : big) && ok;
    StandIn::ResetHost();
    return ok ? 0 : 1;
}
