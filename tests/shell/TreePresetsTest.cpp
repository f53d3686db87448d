// tests/shell/TreePresetsTest.cpp - tree presets saved as library parts and loaded again.
//
// A record with every field set is saved through the save dialog into the project's library:
// the new part descends from RV_Settings_SubType, its spare parameters are hidden, and loading it
// through the object settings dialog gives every field back but the slider copies and the layer,
// which a load keeps. A cancelled load changes nothing.
#include "InProcessAddOn.h"
#include "StandInProject.h"

#include "site/TreePresets.h"
#include "site/TreeTool.h"

#include "common/LibPartLookup.h"
#include "hostcalls/LibraryCalls.h"
#include "hostcalls/ElementCalls.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TreePresetsTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        // The built-in library holds the presets' subtype part.
        ASSERT_EQ(ACAPI_Register_BuiltInLibrary(), NoError);
        StandIn::NewProject();
        InstallTreeTool({});
    }
};

TreeSettings FullRecord()
{
    TreeSettings s;
    for (Int16 i = 0; i <= 23; ++i)
        s.SetInt(i, 10 + i);
    s.branches = s.branchesSlider = 5;
    s.levels = s.levelsSlider = 3;
    s.trunkStyle = 3;
    s.leafStyle = 2;
    for (int i = 0; i < 4; ++i)
        s.penEdits[i] = s.pens[i];
    s.textPenEdit = s.textPen;
    s.height = 7.25;
    s.angle = 30.5;
    s.trunk = 0.4;
    s.shadowDirection = 35.0;
    s.textSize = 3.5;
    s.text = MV_String("Oak", MV_EncodingSystem);
    s.font = MV_String("Arial", MV_EncodingSystem);
    s.trunkPart = MV_String("MyTrunk", MV_EncodingSystem);
    s.leafPart = MV_String("MyLeaf.gsm", MV_EncodingSystem);
    return s;
}

TEST_F(TreePresetsTest, SavedPresetLoadsBackExceptSlidersAndLayer)
{
    const TreeSettings saved = FullRecord();
    Answer("dialog 32752: text 4 Oak preset; click 1");
    SaveTreeSettings(saved);
    API_LibPart part{};
    ASSERT_EQ(FindLibPartByName(MV_String("Oak preset", MV_EncodingSystem), 4, &part), NoError);
    API_LibPart subtype{};
    ASSERT_EQ(FindLibPartByName(MV_String("RV_Settings_SubType", MV_EncodingSystem), 4, &subtype),
              NoError);
    EXPECT_STREQ(part.parentUnID, subtype.ownUnID);
    API_AddParType** params = nullptr;
    ASSERT_EQ(ACAPI_LibPart_GetParams(part.index, nullptr, nullptr, nullptr, &params), NoError);
    const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(params)) / Int32(sizeof(API_AddParType));
    Int32 hidden = 0;
    for (Int32 i = 0; i < count; ++i)
        if (std::strncmp((*params)[i].name, "RV_TREE_sp", 10) == 0 && ((*params)[i].flags & 128) != 0)
            ++hidden;
    ACAPI_DisposeAddParHdl(&params);
    EXPECT_EQ(hidden, 4);

    TreeSettings loaded;
    loaded.branchesSlider = 1;
    loaded.levelsSlider = 2;
    loaded.layer = 6;
    Answer("object-settings: part Oak preset; ok");
    ASSERT_TRUE(LoadTreeSettings(loaded));
    for (Int16 i = 0; i <= 23; ++i) {
        const Int32 expected = i == 1 ? 1 : i == 3 ? 2 : i == 7 ? 6 : saved.GetInt(i);
        EXPECT_EQ(loaded.GetInt(i), expected) << i;
    }
    for (Int16 i = 24; i <= 28; ++i)
        EXPECT_NEAR(loaded.GetReal(i), saved.GetReal(i), 1e-9) << i;
    for (Int16 i = 29; i <= 32; ++i)
        EXPECT_EQ(CompareText(loaded.GetText(i), 0, saved.GetText(i), 0, 0), 0) << i;

    const TreeSettings before = loaded;
    Answer("object-settings: cancel");
    EXPECT_FALSE(LoadTreeSettings(loaded));
    for (Int16 i = 0; i <= 23; ++i)
        EXPECT_EQ(loaded.GetInt(i), before.GetInt(i)) << i;
    EXPECT_EQ(loaded.height, before.height);
}

}  // namespace
