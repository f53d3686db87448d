// bench/TerrainBuildBench.cpp - the Terrain command over survey-size point clouds.
//
//   terrain-build-bench           10^5 and 10^6 survey points, uniform inside a 2 x 2 km square
//                                 outline at projected coordinates, one on each corner: the
//                                 command from the outline fill to the tagged mesh (corner
//                                 heights, the points inside found and kept once, the mesh made),
//                                 best of two; then whether 10^6 points take at most 12 times as
//                                 long as 10^5 (exit status 1 when not)
//   terrain-build-bench --smoke   10^3 and 10^4 points once, checking that the mesh holds every
//                                 point inside
// The settings pair is confirmed without a change; the host's making of the points and the
// outline is not part of the figures, its forming of the mesh from them is.
#include "terrain/PolygonHeights.h"
#include "terrain/TerrainMesh.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "model/Collection.h"
#include "model/ElemTag.h"

#include "StandIn.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double OriginX = 6.6e6;
constexpr double OriginY = 4.6e6;
constexpr double Side = 2000.0;

bool MakeSurveyPoint(double x, double y, double z)
{
    API_Element hotspot;
    std::memset(&hotspot, 0, sizeof(hotspot));
    hotspot.header.typeID = API_HotspotID;
    if (ACAPI_Element_GetDefaults(&hotspot, nullptr) != NoError)
        return false;
    hotspot.hotspot.pos = {x, y};
    if (ACAPI_Element_Create(&hotspot, nullptr) != NoError)
        return false;
    ElemInfo info;
    ResetElemInfo(info);
    info.height = z;
    return WriteElemTag(info, ElemKindPoint, hotspot.header);
}

// A fresh host with the points and the outline fill; the fill's record comes back.
bool MakeProject(int points, API_Element& fill)
{
    StandIn::ResetHost();
    static std::vector<void*> table;
    table = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table.data());
    bool made = true;
    ACAPI_CallUndoableCommand(u"survey", [&] {
        const API_Coord corners[] = {{OriginX, OriginY},
                                     {OriginX + Side, OriginY},
                                     {OriginX + Side, OriginY + Side},
                                     {OriginX, OriginY + Side}};
        for (const API_Coord& c : corners)
            made = made && MakeSurveyPoint(c.x, c.y, 10.0);
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> u(1.0, Side - 1.0), h(0.0, 30.0);
        for (int i = 0; i < points && made; ++i)
            made = MakeSurveyPoint(OriginX + u(rng), OriginY + u(rng), h(rng));
        MV_List<API_Coord> outline;
        for (const API_Coord& c : corners)
            outline.Insert(c, -1);
        outline.Insert(corners[0], -1);
        HatchAttributes attributes;
        made = made && CreateHatchFromPolygon(outline, attributes, fill) == 1;
        ElemInfo info;
        ResetElemInfo(info);
        made = made && WriteElemTag(info, ElemKindOutline, fill.header);
        return made ? NoError : APIERR_GENERAL;
    });
    return made;
}

struct Figure {
    double ms = 1e300;
    Int32 levels = 0;
};

bool Time(int points, int runs, Figure& best)
{
    for (int r = 0; r < runs; ++r) {
        API_Element fill;
        if (!MakeProject(points, fill))
            return false;
        TerrainDialogServices services;
        services.settingsPair = [](TerrainDialogRequest&) { return Int32(0); };
        SetTerrainDialogServices(services);
        TerrainWorkRec work;
        const auto t0 = std::chrono::steady_clock::now();
        const Int32 message = TerrainFromHatches(work, fill);
        const auto t1 = std::chrono::steady_clock::now();
        if (message != 0) {
            std::printf("the command answered message %d\n", int(message));
            return false;
        }
        MV_List<API_Element> terrains;
        CollectTaggedElements(ElemKindTerrain, API_MeshID, false, terrains);
        if (terrains.count != 1)
            return false;
        API_ElementMemo memo{};
        ACAPI_Element_GetMemo(terrains[0].header.guid, &memo, APIMemoMask_All);
        const Int32 levels =
            memo.meshLevelCoords == nullptr
                ? 0
                : BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshLevelCoords)) /
                      Int32(sizeof(API_MeshLevelCoord));
        ACAPI_DisposeElemMemoHdls(&memo);
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (ms < best.ms)
            best = {ms, levels};
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const std::vector<int> sizes = smoke ? std::vector<int>{1000, 10000}
                                         : std::vector<int>{100000, 1000000};
    std::vector<Figure> figures;
    for (const int n : sizes) {
        Figure f;
        if (!Time(n, smoke ? 1 : 2, f)) {
            std::printf("no terrain for %d points\n", n);
            return 1;
        }
        figures.push_back(f);
        std::printf("%8d points: %10.1f ms, %8d level points\n", n, f.ms, int(f.levels));
        if (f.levels != n) {
            std::printf("%d points inside, %d level points\n", n, int(f.levels));
            return 1;
        }
    }
    if (smoke)
        return 0;
    const double ratio = figures[1].ms / figures[0].ms;
    const bool linear = ratio <= 12.0;
    std::printf("10^6 / 10^5: %.2f (at most 12): %s\n", ratio, linear ? "yes" : "no");
    return linear ? 0 : 1;
}
