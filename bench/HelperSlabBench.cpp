// bench/HelperSlabBench.cpp - the add-on's height readings on a survey-sized terrain.
//
// A terrain mesh of N random survey points (level points with heights inside a square outline,
// at projected coordinates) is made through the host interface, as the add-on makes it. Timed,
// one run each, inside one undoable command: CreateLinkedHelperSlab over P random points (one
// helper slab per point, its cut read component by component, every slab deleted at the end;
// the first probe also has the terrain's body formed and its triangles indexed), and the
// terrain's polygons and their slopes read with CollectModelPolygons and ComputePolygonSlopes.
// --smoke runs small sizes; --points N and --probes P choose them (default 100,000 and 1,000).
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"

#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "tests/testing/MeshBuilders.h"

#include "StandIn.h"
#include "StandInProject.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

double Ms(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int points = 100000, probes = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--smoke")
            points = 2000, probes = 50;
        else if (a == "--points" && i + 1 < argc)
            points = std::stoi(argv[++i]);
        else if (a == "--probes" && i + 1 < argc)
            probes = std::stoi(argv[++i]);
    }
    StandIn::ResetHost();
    std::vector<void*> table = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table.data());

    const double x0 = 6.6e6, y0 = 4.6e6, side = 1000.0;
    terrain_shapes::Terrain t;
    t.contours.push_back(
        {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}});
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(1.0, side - 1.0), h(0.0, 30.0);
    for (int i = 0; i < points; ++i)
        t.points.push_back({x0 + u(rng), y0 + u(rng), h(rng)});
    API_Element mesh;
    if (mesh_builders::CreateMesh(t, &mesh) != NoError) {
        std::fprintf(stderr, "the terrain could not be made\n");
        return 1;
    }

    MV_List<MV_Coord3DLong> list;
    for (int i = 0; i < probes; ++i)
        list.Insert(MV_Coord3DLong{x0 + u(rng), y0 + u(rng), 0.0, 15}, -1);
    ModelData data;
    double lowest = 0.0, highest = 0.0;
    bool probed = false;
    const double probeMs = Ms([&] {
        ACAPI_CallUndoableCommand(u"probe", [&] {
            probed = CreateLinkedHelperSlab(data, mesh, list, lowest, highest);
            return NoError;
        });
    });
    Int32 polygons = 0;
    const double polygonMs = Ms([&] {
        ModelData model;
        if (CollectModelPolygons(model, mesh) == 1) {
            ComputePolygonSlopes(model);
            polygons = model.slopes.count;
        }
    });
    std::printf("terrain of %d points at projected coordinates\n", points);
    std::printf("  %d heights through helper slabs: %.0f ms (%.3f ms each)%s\n", probes, probeMs,
                probeMs / probes, probed ? "" : "  FAILED");
    std::printf("  polygons and slopes of its %d top polygons: %.0f ms\n", polygons, polygonMs);
    std::printf("  slabs left: %zu\n", StandIn::ElementList(API_SlabID).size());
    HostInterface::BindTable(nullptr);
    const bool ok = probed && polygons > 0 && StandIn::ElementList(API_SlabID).empty();
    StandIn::ResetHost();
    return ok ? 0 : 1;
}
