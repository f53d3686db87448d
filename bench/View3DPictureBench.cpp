// bench/View3DPictureBench.cpp - the 3D window's picture of a survey-sized terrain.
//
// A square terrain of N random survey points at projected coordinates (about 2 N top
// triangles) has its body formed first; then its picture is drawn at 1200 x 900 (the body
// taken from the engine's cache) and written as PNG, each timed. --smoke runs 2,000 points;
// --points N chooses the count (default 500,000: about 10^6 triangles).
#include "Engine.h"
#include "StandIn.h"
#include "StandInPlan.h"
#include "StandInProject.h"

#include "tests/testing/StoredMemos.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <functional>
#include <string>

namespace {

double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    size_t n = argc > 1 && std::strcmp(argv[1], "--smoke") == 0 ? 2000 : 500000;
    if (argc > 2 && std::string(argv[1]) == "--points")
        n = size_t(std::strtoull(argv[2], nullptr, 10));
    StandIn::ResetHost();
    const double x0 = 5e5, y0 = 6.6e6, side = 1000.0;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.5, side - 0.5), h(0.0, 30.0);
    terrain_shapes::Terrain terrain;
    terrain.contours = {{{x0, y0, 15.0}, {x0 + side, y0, 15.0}, {x0 + side, y0 + side, 15.0},
                         {x0, y0 + side, 15.0}}};
    terrain.points.resize(n);
    for (API_Coord3D& p : terrain.points)
        p = {x0 + u(rng), y0 + u(rng), h(rng)};
    API_Element mesh{};
    mesh.header.typeID = API_MeshID;
    mesh.header.layer = 1;
    mesh.mesh.skirtLevel = 5.0;
    mesh.mesh.topMat = 4;
    StandIn::BeginStep(u"terrain");
    StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(terrain));
    StandIn::EndStep();
    StandIn::SharedBody body;
    GSErrCode err = NoError;
    const double formed = Seconds([&] {
        err = StandIn::ElementBody(mesh.header.guid, true, &body);
    });
    if (err != NoError || !body) {
        std::printf("view-3d: no body (error %d)\n", int(err));
        return 1;
    }
    std::vector<UInt8> rgb;
    std::string error;
    bool ok = true;
    const StandIn::View3DSettings settings;
    const double drawn = Seconds([&] {
        ok = StandIn::View3DPicture(settings, &rgb, &error);
    });
    const std::string file =
        (std::filesystem::temp_directory_path() / "view3d-bench.png").string();
    const double written = Seconds([&] {
        ok = ok && StandIn::WriteView3DPicture(file, settings, &error);
    });
    std::filesystem::remove(file);
    if (!ok) {
        std::printf("view-3d: %s\n", error.c_str());
        return 1;
    }
    std::printf("terrain of %zu points, %zu polygons: body %.2f s, picture %.2f s, "
                "picture and PNG %.2f s\n",
                n, body->PgonCount(), formed, drawn, written);
    return 0;
}
