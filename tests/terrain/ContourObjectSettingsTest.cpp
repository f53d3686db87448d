// tests/terrain/ContourObjectSettingsTest.cpp - what the contour tool reads from a terrain's
// placed contour objects: the objects of that terrain only, and the first one's parameters,
// the layer and line type of its record, whether it shows contour lines and, when asked, its
// morphology switch; and what it writes back into them: the flagged fields only, the layer and
// line type when flagged, the lines and morphology switches after a terrain edit. Terrains lie
// at projected coordinates.
#include "tests/terrain/ModelTesting.h"
#include "tests/terrain/SiteFixture.h"
#include "tests/terrain/TerrainMeshes.h"
#include "tests/testing/HostLeaks.h"
#include "tests/testing/LayerBuilders.h"

#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "model/ElemTag.h"
#include "terrain/ContourLineCls.h"
#include "terrain/TerrainServices.h"

#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInLibrary.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ContourObjectSettings : public SiteFixture {};

TEST_F(ContourObjectSettings, TheTerrainsFirstObjectGivesTheSettings)
{
    struct Case {
        double line, gradient;
        bool readGradient;
        bool shows;
        Int16 value;
    };
    const Case cases[] = {
        {1, 1, true, true, 1},  {1, 1, false, true, 0},  {0, 1, true, false, 1},
        {2, 0, true, false, 0}, {0, 1, false, false, 0},
    };
    double x = 512000.0;
    const double y = 6600000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE("contour_line " + std::to_string(c.line) + " gradiente " +
                     std::to_string(c.gradient) + (c.readGradient ? " read" : " not read"));
        x += 1000.0;
        const API_Element terrain = Terrain(x, y);
        const API_Element neighbour = Terrain(x + 500.0, y);
        const API_Element first =
            Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, x + 10.0, y + 10.0,
                 {{"contour_line", c.line},
                  {"gradiente", c.gradient},
                  {"quota_minima", 101.5},
                  {"passo", 0.25},
                  {"penna_1", 44}});
        Site("GX3_CONTOURLINES", ElemKindContourLines, &neighbour, x + 510.0, y + 10.0,
             {{"quota_minima", 90}});
        Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, x + 20.0, y + 10.0,
             {{"contour_line", 1 - c.line}, {"gradiente", 1 - c.gradient}, {"quota_minima", 95}});

        ContourLineCls tool;
        GuidToString(tool.terrainInfo.name, terrain.header.guid);
        bool found = false;
        tool.FindContourObjects(&found);
        EXPECT_TRUE(found);
        ASSERT_EQ(tool.objects.count, 2);
        ASSERT_TRUE(tool.objects[0].header.guid == first.header.guid);
        // The record's layer and line type, not the parameters', are the settings'.
        tool.objects[0].header.layer = 7;
        tool.objects[0].object.ltypeInd = 3;
        tool.showsContourLines = !c.shows;
        bool shows = !c.shows;
        Int16 value = 9;
        ASSERT_TRUE(tool.LoadContourSettings(shows, c.readGradient, value));
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(tool.showsContourLines, c.shows);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(tool.settings.lowestLevel, 101.5);
        EXPECT_EQ(tool.settings.step, 0.25);
        EXPECT_EQ(tool.settings.mainLinePen, 44);
        EXPECT_EQ(tool.settings.layer, 7);
        EXPECT_EQ(tool.settings.lineType, 3);
    }
    // A terrain without objects finds none.
    ContourLineCls tool;
    const API_Element bare = Terrain(x + 1000.0, y);
    GuidToString(tool.terrainInfo.name, bare.header.guid);
    bool found = true;
    tool.FindContourObjects(&found);
    EXPECT_FALSE(found);
    EXPECT_EQ(tool.objects.count, 0);
}

// The dialog's flags decide what reaches the object: a flagged layer or line type moves it,
// unflagged ones leave its record alone whatever the settings hold; a flagged step is written,
// an unflagged one is the object's own.
TEST_F(ContourObjectSettings, OnlyTheFlaggedFieldsReachTheObjects)
{
    const Int16 layer = layer_builders::AddLayer("Contours", 0);
    ASSERT_GT(layer, 1);
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    struct Case {
        Int16 flag;
        bool moves, retyped, stepped;
    };
    const Case cases[] = {
        {3, true, false, false}, {4, false, true, false}, {2, false, false, true}};
    double x = 512010.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        x += 10.0;
        const API_Element placed =
            Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, x, 6600010.0,
                 {{"contour_line", 0}, {"passo", 1.5}, {"penna_1", 44}});
        ContourLineCls tool;
        tool.objects.Insert(placed, -1);
        tool.settings.SetDefaults();
        tool.settings.layer = UInt16(layer);
        tool.settings.lineType = UInt16(placed.object.ltypeInd + 1);
        tool.settings.step = 3.5;
        tool.settings.mainLinePen = 7;
        tool.changed[c.flag] = 1;
        StandIn::SetSelection({terrain.header.guid, placed.header.guid});
        Int32 result = -1;
        ASSERT_TRUE(StandIn::UserAction("apply", [&] {
            result = tool.ApplyContourSettingsToObjects(false, false, 0, false);
            return true;
        }));
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(StandIn::Selection().empty()) << "the objects change with nothing selected";
        const API_Element now = Reread(placed);
        EXPECT_EQ(now.header.layer, c.moves ? layer : placed.header.layer);
        EXPECT_EQ(now.object.ltypeInd, c.retyped ? placed.object.ltypeInd + 1 : placed.object.ltypeInd);
        EXPECT_EQ(Param(placed, "passo"), c.stepped ? "3.5" : "1.5");
        EXPECT_EQ(Param(placed, "penna_1"), "44");
        EXPECT_EQ(Param(placed, "contour_line"), "1");
    }
}

// After a terrain edit the lines switch is the one read before it, and the morphology switch is
// written only when the edit changed it; an edit that changed neither writes nothing.
TEST_F(ContourObjectSettings, ATerrainEditWritesTheSwitchesItChanged)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    struct Case {
        bool shows, gradientChanged;
        const char* line;
        const char* gradient;
    };
    const Case cases[] = {{false, true, "0", "1"}, {true, true, "1", "1"}, {true, false, "1", "0"},
                          {false, false, "2", "0"}};
    double x = 512010.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shows ? "shows" : "no lines") +
                     (c.gradientChanged ? ", gradient changed" : ""));
        x += 10.0;
        const API_Element placed =
            Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, x, 6600010.0,
                 {{"contour_line", 2}, {"gradiente", 0}});
        ContourLineCls tool;
        tool.objects.Insert(placed, -1);
        tool.settings.SetDefaults();
        if (c.shows && !c.gradientChanged)
            tool.changed[11] = 1;
        Int32 result = -1;
        ASSERT_TRUE(StandIn::UserAction("apply", [&] {
            result = tool.ApplyContourSettingsToObjects(c.shows, true, 1, c.gradientChanged);
            return true;
        }));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Param(placed, "contour_line"), c.line);
        EXPECT_EQ(Param(placed, "gradiente"), c.gradient);
    }
}

// An object of another part, without the contour parameters, is neither read nor changed: the
// tool answers the failure and the error message.
TEST_F(ContourObjectSettings, AnObjectWithoutTheContourParametersFails)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    const API_Element foreign =
        Site("GX4_SLOPE_RANGE", ElemKindContourLines, &terrain, 512010.0, 6600010.0);
    for (const bool readGradient : {false, true}) {
        ContourLineCls tool;
        tool.objects.Insert(foreign, -1);
        tool.settings.SetDefaults();
        tool.settings.step = 3.5;
        bool shows = true;
        Int16 value = 9;
        EXPECT_FALSE(tool.LoadContourSettings(shows, readGradient, value));
        EXPECT_EQ(tool.settings.step, 3.5);
        EXPECT_FALSE(shows);
    }
    ContourLineCls tool;
    tool.objects.Insert(foreign, -1);
    tool.settings.SetDefaults();
    tool.changed[2] = 1;
    Int32 result = -1;
    ASSERT_TRUE(StandIn::UserAction("apply", [&] {
        result = tool.ApplyContourSettingsToObjects(true, true, 1, true);
        return true;
    }));
    EXPECT_EQ(result, 43);
}

// The placed object's language becomes the current one; the others keep theirs.
TEST_F(ContourObjectSettings, ThePlacedObjectTakesTheCurrentLanguage)
{
    const API_Element terrain = Terrain(512000.0, 6600000.0);
    const API_Element placed = Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, 512010.0,
                                    6600010.0, {{"language", 9}});
    const API_Element other = Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, 512020.0,
                                   6600010.0, {{"language", 9}});
    ContourLineCls tool;
    tool.placedGuid = placed.header.guid;
    tool.SetContourObjectLanguage();
    EXPECT_EQ(Param(placed, "language"), std::to_string(LanguageIndex + 1));
    EXPECT_EQ(Param(other, "language"), "9");
}

// --- without the contour part --------------------------------------------------------------------

class ContourToolWithoutPart : public model_testing::ModelTest {};

std::vector<std::string> ShownAlerts;

void RecordAlert(Int16, const MV_String&, const MV_String& largeText, const MV_String&)
{
    ShownAlerts.push_back(Str(largeText));
}

// With the library not loaded the command, the step before a terrain edit and a new terrain's
// contour lines each tell the user so, place nothing and end without an error message of
// their own; the tool knows no part.
TEST_F(ContourToolWithoutPart, EachEntryTellsTheUserAndPlacesNothing)
{
    terrain_meshes::TerrainMesh shape;
    shape.corners = {{512000.0, 6600000.0, 100.0}, {512100.0, 6600000.0, 101.0},
                     {512100.0, 6600080.0, 102.0}, {512000.0, 6600080.0, 101.0}};
    const API_Element terrain = terrain_meshes::MeshRecord(terrain_meshes::DrawTerrainMesh(shape));
    const struct {
        const char* what;
        std::function<Int32(ContourLineCls&)> entry;
    } entries[] = {
        {"command", [&](ContourLineCls& tool) { return tool.DoContourLinesForTerrain(terrain); }},
        {"terrain edit",
         [&](ContourLineCls& tool) { return LoadTerrainForContours(tool, terrain.header.guid); }},
        {"new terrain",
         [&](ContourLineCls& tool) { return AddContourLinesToNewTerrain(tool, terrain.header.guid); }},
    };
    LibPartLookupServices lookup;
    lookup.showAlertBox = RecordAlert;
    SetLibPartLookupServices(lookup);
    for (const auto& e : entries) {
        SCOPED_TRACE(e.what);
        ShownAlerts.clear();
        // The user cancels the folder chooser the lookup offers.
        StandIn::DialogAnswer cancel;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer("folder cancel", &cancel, &error)) << error;
        StandIn::QueueDialogAnswer(cancel);
        ContourLineCls tool;
        tool.libPartIndex = 3;
        tool.gradient = 1;
        Int32 message = -1;
        InStep([&] {
            message = e.entry(tool);
            return true;
        });
        EXPECT_EQ(message, 0);
        EXPECT_EQ(tool.libPartIndex, -1);
        EXPECT_EQ(ShownAlerts, std::vector<std::string>{"Attention: Library not loaded."});
        EXPECT_EQ(Count(API_ObjectID), 0u);
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    }
    SetLibPartLookupServices(LibPartLookupServices{});
}

// A placed object leaves no host handle behind and is the add-on's own until its batch ends;
// one the host refuses leaves no object and the own-creation flag cleared. Placed for no
// terrain, the object says so.
TEST_F(ContourToolWithoutPart, APlacementLeavesNoHandleARefusedOneNoFlag)
{
    ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library"));
    const Int32 part = FindLibPartIndexByName(MV_String("GX3_CONTOURLINES"), LibType_Object);
    ASSERT_GT(part, 0);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "placed");
        ContourLineCls tool;
        tool.libPartIndex = part;
        tool.settings.SetDefaults();
        const size_t before = Count(API_ObjectID);
        if (refused)
            StandIn::InjectElementErrorAfter(0, StandIn::ElementOperation::Create, APIERR_GENERAL);
        CreatingOwnElements = false;
        bool placed = !refused;
        {
            const host_leaks::Balanced balanced;
            placed = InStep([&] {
                return tool.CreateObject(MV_String("CL0"), ContourModeLines, 0, nullptr, nullptr);
            });
        }
        StandIn::StopElementErrors();
        EXPECT_EQ(placed, !refused);
        EXPECT_EQ(CreatingOwnElements, !refused);
        CreatingOwnElements = false;
        EXPECT_EQ(Count(API_ObjectID), before + (refused ? 0u : 1u));
        if (!refused) {
            std::string text;
            ASSERT_TRUE(StandIn::ElementParamText(tool.placedGuid, "IDterrain", &text));
            EXPECT_EQ(text, "-1");
        }
    }
}

}  // namespace
