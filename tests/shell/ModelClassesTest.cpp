// tests/shell/ModelClassesTest.cpp - tool classes and the SOSI defaults: built state, release.
#include "earthworks/BasinCls.h"
#include "earthworks/BuildingCls.h"
#include "earthworks/CalculationCls.h"
#include "earthworks/DiggingCls.h"
#include "earthworks/ObstacleCls.h"
#include "earthworks/RoadCls.h"
#include "earthworks/SectionCls.h"
#include "earthworks/SideWalkCls.h"
#include "earthworks/WallCls.h"
#include "import/BaseFileCls.h"
#include "model/ModelClasses.h"
#include "shell/GlobalSettings.h"
#include "site/CameraCls.h"
#include "site/GravityCls.h"
#include "site/MarkerCls.h"
#include "site/PaintCls.h"
#include "terrain/ContourLineCls.h"
#include "terrain/SlopeRangeCls.h"

#include "StandInTesting.h"

#include "tests/testing/StrTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Checks the state in which the tool classes, the importer base and the SOSI defaults are built,
// and that they give back their memory. Make wraps each constructor in the same signature, so one
// table can drive a single test over all the tools through BaseCls. The memory checks take counts,
// build and fill an object in an inner scope, and count again after it has ended. GlobalSettings
// and SosiObjectDefaults are shared by the whole process, so the tests that change them also reset
// them.
template <typename T>
std::unique_ptr<BaseCls> Make()
{
    return std::make_unique<T>();
}

struct ToolCase {
    const char* name;
    // A factory instead of a finished tool, so that construction happens after the starting memory
    // counts are taken.
    std::function<std::unique_ptr<BaseCls>()> make;
};

const ToolCase ToolCases[] = {
    {"BasinCls", Make<Basin::BasinCls>},     {"BuildingCls", Make<BuildingCls>},
    {"CalculationCls", Make<CalculationCls>}, {"CameraCls", Make<CameraCls>},
    {"ContourLineCls", Make<ContourLineCls>}, {"SlopeRangeCls", Make<SlopeRangeCls>},
    {"DiggingCls", Make<DiggingCls>},         {"SectionCls", Make<SectionCls>},
    {"SideWalkCls", Make<SideWalkCls>},       {"WallCls", Make<WallCls>},
    {"RoadCls", Make<RoadCls>},               {"ObstacleCls", Make<ObstacleCls>},
    {"PaintCls", Make<PaintCls>},             {"MarkerCls", Make<MarkerCls>},
    {"GravityCls", Make<GravityCls>},
};

TEST(ModelClasses, EveryToolStartsWithAnEmptyBaseAndReleasesAllItBuilt)
{
    for (const ToolCase& c : ToolCases) {
        SCOPED_TRACE(c.name);
        const StandIn::MemoryStats before = StandIn::GetMemoryStats();
        {
            // The tool is deleted through a BaseCls pointer, so BaseCls needs a virtual destructor
            // for the derived class's own members to be released.
            std::unique_ptr<BaseCls> tool = c.make();
            EXPECT_EQ(tool->libPartIndex, -1);
            // The empty box is inverted: index 0 starts at the largest double and index 5 at the
            // lowest, so the first coordinate compared by minimum or maximum replaces them.
            EXPECT_EQ(tool->terrainBox[0], 1.79769313486231e308);
            EXPECT_EQ(tool->terrainBox[5], -1.79769313486231e308);
            EXPECT_EQ(tool->frameA.count + tool->vertices.count + tool->prims.count, 0);
            // The contour, basin and coloured-area tools place real objects: without a terrain
            // and their part they fail.
            const std::string name = c.name;
            // The comparison is itself the expected result: false for the three named tools, true
            // for the rest. The name is held as a std::string because comparing char pointers
            // would compare addresses, not text.
            EXPECT_EQ(tool->CreateObject(MV_String(), 0, 0, nullptr, nullptr),
                      name != "ContourLineCls" && name != "BasinCls" && name != "PaintCls");
            // Filled lists are released with the tool too.
            tool->frameA.Insert(MV_CoordLong{1.0, 2.0, 0}, -1);
            tool->terrainInfo.name = MV_String("T");
        }
        const StandIn::MemoryStats after = StandIn::GetMemoryStats();
        // Compared with the earlier counts and not with zero, because globals may hold memory of
        // their own.
        EXPECT_EQ(after.liveHandles, before.liveHandles);
        EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    }
}

TEST(ModelClasses, ToolsHoldTheirBuiltInDefaultsNotTheGlobalSections)
{
    // The global section is changed before the tool is built, so a tool that copied it would show
    // "CHANGED" and 7.0 instead of "BASIN" and 1.0.
    GlobalSettings.basin.SetText(9, MV_String("CHANGED"));
    GlobalSettings.basin.SetReal(10, 7.0);
    Basin::BasinCls basin;
    EXPECT_EQ(Str(basin.settings.name), "BASIN");
    EXPECT_EQ(basin.settings.GetReal(10), 1.0);
    // Undoes the change, so that later tests in the same process see the usual settings.
    GlobalSettings.Reset();

    DiggingCls plateau;
    EXPECT_EQ(plateau.settings.GetReal(1), 10.0);
    EXPECT_EQ(Str(plateau.settings.name), "PLATEAU");

    SideWalkCls sidewalk;
    EXPECT_EQ(sidewalk.settings.thickness, 0.15);
    // The tool and its settings each have a leftSide, and the two start with different values, 0
    // here and 1 in the tool.
    EXPECT_EQ(sidewalk.settings.leftSide, 0);
    EXPECT_EQ(sidewalk.leftSide, 1);

    ContourLineCls contour;  // filled by its command, zero until then
    EXPECT_EQ(contour.settings.GetReal(1), 0.0);

    CameraCls camera;
    EXPECT_EQ(camera.spacing, 0.1);
    EXPECT_EQ(camera.positions.count + camera.positionFlags.count, 0);
}

TEST(ModelClasses, ImporterBaseResetsAllButThePath)
{
    const StandIn::MemoryStats before = StandIn::GetMemoryStats();
    {
        BaseFileCls importer;
        EXPECT_EQ(importer.kind, -1);
        EXPECT_EQ(importer.filterDistance, 0.1);
        EXPECT_EQ(importer.extent[0], 1.79769313486231e308);
        EXPECT_EQ(importer.extent[3], -1.79769313486231e308);

        importer.path = MV_String("C:\\data.txt");
        // The values set here differ from the defaults checked above, so each comparison after
        // Reset shows that the field was really put back. The path must survive, as it names the
        // file the importer works on.
        importer.kind = 2;
        importer.filterDistance = 0.5;
        importer.importAgain = 1;
        importer.pointSettings.code = MV_String("P");
        importer.Reset();
        EXPECT_EQ(importer.kind, -1);
        EXPECT_EQ(importer.filterDistance, 0.1);
        EXPECT_EQ(importer.importAgain, 0);
        EXPECT_EQ(importer.pointSettings.code.length, 0u);
        EXPECT_EQ(Str(importer.path), "C:\\data.txt");
    }
    // Read after the inner scope, because the path text that Reset keeps lives until the importer
    // is destroyed.
    EXPECT_EQ(StandIn::GetMemoryStats().liveBlocks, before.liveBlocks);
}

TEST(ModelClasses, SosiObjectDefaultsReset)
{
    // Two fields get values other than their defaults first, so the reset must turn "LINE" into
    // "POLYLINE" and 1 into 65. The other fields are only compared with their defaults.
    SosiObjectDefaults.stile = MV_String("LINE");
    SosiObjectDefaults.fillType = 1;
    ResetSosiObjectDefaults();
    EXPECT_EQ(Str(SosiObjectDefaults.stile), "POLYLINE");
    EXPECT_EQ(Str(SosiObjectDefaults.detailLevel3D), "Wireframe 3D model");
    EXPECT_EQ(Str(SosiObjectDefaults.topSurfaceStyle), "All Ridges Sharp");
    EXPECT_EQ(SosiObjectDefaults.dato.length, 0u);
    EXPECT_EQ(SosiObjectDefaults.show2D, 1);
    EXPECT_EQ(SosiObjectDefaults.backPen, 19);
    EXPECT_EQ(SosiObjectDefaults.fillType, 65);
    EXPECT_EQ(SosiObjectDefaults.sideMaterial, 18);
    EXPECT_EQ(SosiObjectDefaults.useOneMaterial, 0);
}

}  // namespace
