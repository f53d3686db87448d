// tests/shell/TerrainDialogsTest.cpp - the terrain settings pair and the conversion question
// in-process with the add-on's resources, answered by the scripted user: the flags of the
// fields changed, the level proposals and their check, the typed values across a switch, the
// vertical offset, and the material overrides left alone by the basic dialog.
#include "dialogs/TerrainDlgs.h"

#include "InProcessAddOn.h"
#include "StandInDialogs.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include <string>
#include <vector>

namespace {

class TerrainDialogsTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        StandIn::NewProject();
        settings.lineType = 1;
        settings.contourPen = 53;
        settings.ridgePen = 73;
        settings.triangles2D = 1;
        settings.topMaterial = 26;
        settings.sideMaterial = 33;
        settings.bottomMaterial = 33;
        settings.triangles3D = 1;
        settings.layer = 1;
        settings.buildingMaterial = 1;
        settings.overrideSwitch = 1;
        settings.name = MV_String("TERRAIN");
        contour.useMeanLevel1 = 1;
        contour.useMeanLevel2 = 1;
        contour.lowestDepth = 100.0;
        contour.meanLevel1 = 110.0;
        contour.meanLevel2 = 120.0;
        contour.highestDepth = 130.0;
    }

    Int32 Run(Int16 mode, double lowest, double highest)
    {
        return RunTerrainSettingsPair(settings, modified, contour, contourModified, mode, 2, -1,
                                      lowest, highest, morphology, offset);
    }

    static std::vector<int> Flags(const UInt8* f, size_t n) { return std::vector<int>(f, f + n); }

    static const StandIn::ShownItem* Item(const StandIn::ShownDialog& d, Int16 id)
    {
        for (const auto& item : d.items)
            if (item.id == id)
                return &item;
        return nullptr;
    }

    static StandIn::ShownDialog LastShown(Int16 id)
    {
        const auto shown = StandIn::ShownDialogs();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (!it->alert && it->id == id)
                return *it;
        return {};
    }

    TerrainSettings settings;
    ContourSettings contour;
    UInt8 modified[19] = {};
    UInt8 contourModified[27] = {};
    UInt16 morphology = 0;
    double offset = -1.0;
};

TEST_F(TerrainDialogsTest, TheBasicDialogWritesOnlyWhatChanged)
{
    // The ridge pen typed, the ID text changed: two flags; the materials untouched keep their
    // overrides off.
    Answer("dialog 32547: value 14 5; text 46 GROUND; click 1");
    ASSERT_EQ(Run(TerrainDlgModeEditing, 100.0, 130.0), 0);
    EXPECT_EQ(settings.ridgePen, 5);
    EXPECT_EQ(CompareText(settings.name, 0, MV_String("GROUND"), 0, 0), 0);
    std::vector<int> expected(19, 0);
    expected[2] = 1;
    expected[12] = 1;
    EXPECT_EQ(Flags(modified, 19), expected);
    EXPECT_EQ(settings.topOverride, 0);
    EXPECT_EQ(settings.sideOverride, 0);
    // The proposals of the editing mode: the range in thirds; unchanged levels set no flag
    // but the proposals differ from the record's, so they are written.
    const StandIn::ShownDialog basic = LastShown(TerrainBasicDlgId);
    EXPECT_EQ(basic.title, "Terrain settings");
    EXPECT_EQ(Item(basic, 27)->value, 130.0);
    EXPECT_EQ(Item(basic, 30)->value, 120.0);
    EXPECT_EQ(Item(basic, 34)->value, 110.0);
    EXPECT_EQ(Item(basic, 38)->value, 100.0);
    EXPECT_EQ(Flags(contourModified, 27), std::vector<int>(27, 0));
    EXPECT_EQ(offset, 0.0);
}

TEST_F(TerrainDialogsTest, AChosenMaterialSwitchesItsOverrideOn)
{
    Answer("dialog 32547: value 20 40; click 1");
    ASSERT_EQ(Run(TerrainDlgModeEditing, 100.0, 130.0), 0);
    EXPECT_EQ(settings.topMaterial, 40);
    EXPECT_EQ(settings.topOverride, 1);
    EXPECT_EQ(settings.sideOverride, 0);
    EXPECT_EQ(modified[8], 1);
    EXPECT_EQ(modified[16], 1);
    EXPECT_EQ(modified[17], 0);
}

TEST_F(TerrainDialogsTest, LevelsMustRiseAndCancelWritesNothing)
{
    // Row 2 typed above row 1: message 48, the dialog stays open; Cancel then.
    Answer("dialog 32547: value 30 135; click 1; click 2");
    Answer("alert");
    const TerrainSettings before = settings;
    EXPECT_EQ(Run(TerrainDlgModeEditingWithContours, 100.0, 140.0), 1);
    const auto shown = StandIn::ShownDialogs();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(shown.back().alert);
    EXPECT_EQ(shown.back().largeText, "The levels inserted do not correspond.");
    EXPECT_EQ(contour.meanLevel2, 120.0);
    EXPECT_EQ(settings.ridgePen, before.ridgePen);

    // A level typed in a row then switched off is neither checked nor written.
    Answer("dialog 32547: value 34 135; click 36; click 1");
    ASSERT_EQ(Run(TerrainDlgModeEditingWithContours, 100.0, 140.0), 0);
    EXPECT_EQ(contour.useMeanLevel1, 0);
    EXPECT_EQ(contour.useMeanLevel2, 0);
    EXPECT_EQ(contour.meanLevel1, 110.0);
    EXPECT_EQ(contourModified[12], 1);
    EXPECT_EQ(contourModified[13], 1);
    EXPECT_EQ(contourModified[15], 0);
}

TEST_F(TerrainDialogsTest, StoredLevelsOutsideTheTerrainsRangeAreKept)
{
    // The terrain now spans 105 to 125; its contour object's levels 100 to 130 are shown and
    // come back unchanged.
    morphology = 1;
    Answer("dialog 32547: click 1");
    ASSERT_EQ(Run(TerrainDlgModeEditingWithContours, 105.0, 125.0), 0);
    EXPECT_EQ(contour.lowestDepth, 100.0);
    EXPECT_EQ(contour.highestDepth, 130.0);
    EXPECT_EQ(Flags(contourModified, 27), std::vector<int>(27, 0));
    EXPECT_EQ(morphology, 1);
}

TEST_F(TerrainDialogsTest, AFlatTerrainCanBeConfirmed)
{
    for (const Int16 mode : {TerrainDlgModeCreation, TerrainDlgModeEditing}) {
        SCOPED_TRACE(mode);
        // Basic OK, then through the advanced dialog.
        Answer("dialog 32547: click 1");
        EXPECT_EQ(Run(mode, 12.0, 12.0), 0);
        const StandIn::ShownDialog basic = LastShown(TerrainBasicDlgId);
        EXPECT_FALSE(Item(basic, 27)->enabled);
        Answer("dialog 32547: click 47");
        Answer("dialog 32503: click 1");
        EXPECT_EQ(Run(mode, 12.0, 12.0), 0);
        EXPECT_EQ(contour.lowestDepth, 100.0);
        EXPECT_EQ(contour.highestDepth, 130.0);
    }
}

TEST_F(TerrainDialogsTest, TheSwitchCarriesTypedValuesAndTheOffset)
{
    // Typed in the basic dialog, confirmed in the advanced one: the levels and the pen arrive,
    // and the offset of a terrain being created.
    Answer("dialog 32547: value 11 7; value 27 150; click 41; click 47");
    Answer("dialog 32503: value 42 2.5; click 34; click 1");
    ASSERT_EQ(Run(TerrainDlgModeCreation, 100.0, 140.0), 0);
    EXPECT_EQ(settings.contourPen, 7);
    EXPECT_EQ(modified[1], 1);
    EXPECT_EQ(settings.bottomOverride, 1);
    EXPECT_EQ(modified[18], 1);
    EXPECT_EQ(offset, 2.5);
    EXPECT_EQ(contour.highestDepth, 140.0);  // kept inside the proposal's range
    EXPECT_EQ(contourModified[17], 1);
    EXPECT_EQ(morphology, 1);
    const StandIn::ShownDialog advanced = LastShown(TerrainAdvancedDlgId);
    EXPECT_EQ(Item(advanced, 12)->value, 7.0);
    EXPECT_TRUE(Item(advanced, 42)->enabled);

    // Editing: the offset stays disabled and 0.
    Answer("dialog 32547: click 47");
    Answer("dialog 32503: click 1");
    ASSERT_EQ(Run(TerrainDlgModeEditing, 100.0, 140.0), 0);
    EXPECT_FALSE(Item(LastShown(TerrainAdvancedDlgId), 42)->enabled);
    EXPECT_EQ(offset, 0.0);
}

TEST_F(TerrainDialogsTest, TheAdvancedDialogChecksTheLevelsTypedBeforeTheSwitch)
{
    // Editing: levels typed out of order, then the switch; the advanced OK refuses them, Cancel.
    Answer("dialog 32547: value 38 129; click 47");
    Answer("dialog 32503: click 1; click 2");
    Answer("alert");
    EXPECT_EQ(Run(TerrainDlgModeEditing, 100.0, 130.0), 1);
    EXPECT_EQ(StandIn::ShownDialogs().back().largeText, "The levels inserted do not correspond.");
    EXPECT_EQ(contour.lowestDepth, 100.0);
    // Creating: the advanced OK does not check them.
    Answer("dialog 32547: value 38 129; click 47");
    Answer("dialog 32503: click 1");
    EXPECT_EQ(Run(TerrainDlgModeCreation, 100.0, 130.0), 0);
}

TEST_F(TerrainDialogsTest, LinkedMaterialsFollowTheFirst)
{
    Answer("dialog 32547: click 47");
    Answer("dialog 32503: click 32; click 33; click 38; value 35 61; click 1");
    ASSERT_EQ(Run(TerrainDlgModeEditing, 100.0, 130.0), 0);
    EXPECT_EQ(settings.topMaterial, 61);
    EXPECT_EQ(settings.sideMaterial, 61);
    EXPECT_EQ(settings.bottomMaterial, 61);  // even with its override off
    EXPECT_EQ(settings.topOverride, 1);
    EXPECT_EQ(settings.sideOverride, 1);
    EXPECT_EQ(settings.bottomOverride, 0);
    for (const int index : {8, 9, 10, 16, 17})
        EXPECT_EQ(modified[index], 1) << index;
}

TEST_F(TerrainDialogsTest, TheDefaultsTakeNoLevels)
{
    Answer("dialog 32547: click 1");
    ASSERT_EQ(Run(TerrainDlgModeDefault, 0.0, 0.0), 0);
    const StandIn::ShownDialog basic = LastShown(TerrainBasicDlgId);
    for (const int item : {27, 30, 34, 38, 41})
        EXPECT_FALSE(Item(basic, Int16(item))->enabled) << item;
    EXPECT_EQ(contour.lowestDepth, 100.0);
    EXPECT_EQ(contour.highestDepth, 130.0);
    EXPECT_EQ(Flags(contourModified, 27), std::vector<int>(27, 0));
}

TEST_F(TerrainDialogsTest, TheConversionQuestion)
{
    Answer("dialog 32527: click 1");
    EXPECT_TRUE(MeshConversionDlg(false));
    const StandIn::ShownDialog asked = LastShown(MeshConversionDlgId);
    EXPECT_EQ(asked.title, "Mesh conversion");
    EXPECT_EQ(Item(asked, 1)->text, "Convert");
    EXPECT_EQ(Item(asked, 5)->text, "The selected mesh has not been generated by Glebixon");
    EXPECT_EQ(Item(asked, 10)->text, "Convert this mesh into Glebixon format?");
    Answer("dialog 32527: click 2");
    EXPECT_FALSE(MeshConversionDlg(true));
    EXPECT_EQ(Item(LastShown(MeshConversionDlgId), 5)->text,
              "The resulting mesh may be a generic ");
}

}  // namespace
