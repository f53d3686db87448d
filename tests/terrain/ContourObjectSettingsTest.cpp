// tests/terrain/ContourObjectSettingsTest.cpp - what the contour tool reads from a terrain's
// placed contour objects: the objects of that terrain only, and the first one's parameters,
// the layer and line type of its record, whether it shows contour lines and, when asked, its
// morphology switch; and what it writes back into them: the flagged fields only, the layer and
// line type when flagged, the lines and morphology switches after a terrain edit. Terrains lie
// at projected coordinates.
#include "tests/terrain/SiteFixture.h"
#include "tests/testing/LayerBuilders.h"

#include "model/ElemTag.h"
#include "terrain/ContourLineCls.h"

#include <string>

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
        Int32 result = -1;
        ASSERT_TRUE(StandIn::UserAction("apply", [&] {
            result = tool.ApplyContourSettingsToObjects(false, false, 0, false);
            return true;
        }));
        EXPECT_EQ(result, 0);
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

}  // namespace
