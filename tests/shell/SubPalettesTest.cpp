// tests/shell/SubPalettesTest.cpp - the sub-palettes, in-process beside the real tool palette.
//
// The sub-palettes are the real dialogs of the served resources. The built-in library is not
// registered in-process, so the tests ask which picture a button shows; the scenario checks
// what is drawn.
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "dialogs/Alerts.h"
#include "shell/AddOnState.h"
#include "shell/SubPalettes.h"
#include "shell/ToolPalette.h"

#include "HostDialogs.h"
#include "InProcessAddOn.h"
#include "StandInShell.h"

#include "tests/testing/AddOnFolderTesting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The add-on file's folder for the manual's lookup; its manuals lie in Documentation.
fs::path AddOnFolder() { return addon_folder_testing::Folder("subpalettes"); }

// UseAddOnFolder takes the path lookup as a plain function, so this one fixes the test's folder
// and passes folderOnly on.
MV_String AddOnPath(bool folderOnly)
{
    return addon_folder_testing::AddOnPath(AddOnFolder(), folderOnly);
}

// Fixture with an open tool palette. The palette, the sub-palette states and the switches reset
// below are globals that outlive a test, so SetUp brings them to known values and TearDown closes
// what is still open.
class SubPalettesTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        SosiModeActive = false;
        HostVariantAut = false;
        ChangeLevelToggle = 1;
        // Closing the tool palette also closes its sub-palettes and zeroes their dialogId, so it
        // comes before the reset: no state is wiped while its dialog is still up.
        ToolPalette.Close();
        for (SubPaletteState& state : SubPaletteStates)
            ResetSubPaletteState(state);
        // The returned list is dropped, so failures gathered up to here do not count against the
        // test.
        StandIn::TakeScenarioFailures();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the menu and an open palette.
        ASSERT_EQ(ACAPI_Register_Menu(32501, 0, MenuCode_UserDef, 0), NoError);
        OpenPalette();
        ASSERT_TRUE(ToolPalette.open);
    }
    void TearDown() override
    {
        ToolPalette.Close();
        // ButtonPictures also writes 0 here; 1 is the value SetUp starts from.
        ChangeLevelToggle = 1;
        InProcessAddOn::TearDown();
    }
    // Resets the state before opening and leaves other sub-palettes open. The returned reference
    // is the shared state itself, which lets a test see dialogId fall to 0 after a close. The id
    // must be one that SubPaletteStateOf knows.
    static SubPaletteState& Open(Int16 dialog, UInt32 flags = 71)
    {
        SubPaletteState& state = *SubPaletteStateOf(dialog);
        ResetSubPaletteState(state);
        OpenSubPalette(state, flags);
        return state;
    }
    // Null for both outputs asks only whether the dialog is up.
    static bool IsOpen(Int16 dialog) { return StandIn::ModelessDialogState(dialog, nullptr, nullptr); }
    // Finds a shown item by its id. A closed dialog is recorded as a failure; then, as for an
    // unknown id, an empty item comes back, so a comparison with a real tooltip fails as well.
    // ASSERT_TRUE cannot be used here because the function returns a value.
    static StandIn::ShownItem Item(Int16 dialog, Int16 item)
    {
        StandIn::ShownDialog state;
        EXPECT_TRUE(StandIn::ModelessDialogState(dialog, &state, nullptr));
        for (const StandIn::ShownItem& i : state.items)
            if (i.id == item)
                return i;
        return {};
    }
    // The picture the button shows now, after a redraw through the dialog manager.
    static std::string Drawn(Int16 dialog, Int16 item)
    {
        DGRedrawItem(dialog, item);
        // 32400 is the tool palette, whose pictures come from its own function; another id is
        // looked up among the sub-palettes.
        return dialog == 32400 ? PaletteItemPicture(ToolPalette, item)
                               : SubPalettePicture(*SubPaletteStateOf(dialog), item);
    }
    // Asks the host's list, which takes in the tool palette and the sub-palettes alike; the
    // enabled flags of the states are checked apart from it.
    static bool PalettesEnabled()
    {
        return StandIn::DisabledPalettes().empty();
    }
};

// Each row opens one sub-palette, checks its size, place, registration and its first and last
// buttons, moves the tool palette, then puts everything back, so that rows do not affect each
// other.
TEST_F(SubPalettesTest, OpenBesideThePalette)
{
    struct Case {
        Int16 dialog;
        Int16 buttons;
        UInt32 flags;
        Int16 x;  // client position with the tool palette's client at 100, 200
        const char* first;  // tooltip and picture of item 1
        const char* firstPicture;
    };
    // x is the tool palette's 100 plus 66 for the rows with flags 71, and plus 62 for the two with
    // flags 2 and 64. The buttons column also gives the number of the last item, which is the
    // manual's.
    const Case cases[] = {
        {SubPalette_Input, 12, 71, 166, "TXT file Import", "Pal_TXT.jpg"},
        {SubPalette_InputSosi, 13, 71, 166, "TXT file Import", "Pal_TXT.jpg"},
        {SubPalette_InputAsc, 13, 71, 166, "TXT file Import", "Pal_TXT.jpg"},
        {SubPalette_Earthmoving, 7, 71, 166, "Polygon", "Pal_Poly.jpg"},
        {SubPalette_StreetFurniture, 11, 71, 166, "Polygon", "Pal_Poly.jpg"},
        {SubPalette_Parameters, 6, 71, 166, "Calculate", "Pal_Compute.jpg"},
        {SubPalette_RoadSection, 2, 2, 162, "Road longitudinal section", "Pal_RoadSect.jpg"},
        {SubPalette_Sosi, 3, 64, 162, "Insert Object", "Pal_SOSI_XYZ.jpg"},
    };
    DGSetDialogClientPosition(ToolPalette.dialogId, 1, 100, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        SubPaletteState& state = Open(c.dialog, c.flags);
        ASSERT_EQ(state.dialogId, c.dialog);
        StandIn::ShownDialog shown;
        ASSERT_TRUE(StandIn::ModelessDialogState(c.dialog, &shown, nullptr));
        EXPECT_EQ(shown.width, 49);
        // Each button takes 50, less 1 at the end: 12 buttons give 599, 2 give 99.
        EXPECT_EQ(shown.height, 50 * c.buttons - 1);
        EXPECT_EQ(StandIn::RegisteredPaletteFlags(c.dialog), Int32(c.flags));
        Int16 x = 0;
        Int16 y = 0;
        StandIn::ModelessDialogPosition(c.dialog, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, 200 + 23 + DG_FRAME_TITLE_HEIGHT);
        EXPECT_EQ(Item(c.dialog, 1).tooltip, c.first);
        EXPECT_EQ(Item(c.dialog, c.buttons).tooltip, "Help");
        EXPECT_EQ(Drawn(c.dialog, 1), c.firstPicture);
        EXPECT_EQ(Drawn(c.dialog, c.buttons), "Pal_Manual.jpg");
        // The null message moves it along with the palette.
        DGSetDialogClientPosition(ToolPalette.dialogId, 1, 110, 205);
        ToolPalette.NullMessage();
        StandIn::ModelessDialogPosition(c.dialog, &x, &y);
        // The tool palette went from 100 to 110, so a sub-palette at 166 must now be at 176.
        EXPECT_EQ(x, c.x + 10);
        // Back to the start, or the next row's x would come out 10 too large.
        DGSetDialogClientPosition(ToolPalette.dialogId, 1, 100, 200);
        PaletteCloseSubPalettes(ToolPalette);
        EXPECT_FALSE(IsOpen(c.dialog));
        EXPECT_EQ(state.dialogId, 0);
        EXPECT_TRUE(StandIn::RegisteredPalettes().size() == 1);  // the tool palette's
    }
}

TEST_F(SubPalettesTest, TooltipsFollowTheLanguage)
{
    // Opened once and left open through the loop, so the changed tooltips show that
    // PaletteSetMenuTexts also rewrites a sub-palette already on screen.
    Open(SubPalette_StreetFurniture);
    const struct {
        Int16 language;
        const char* item4;
        const char* item11;
    } cases[] = {{3, "Damm", "Hilfe"}, {0, "Diga", "Aiuto"}, {1, "Dam", "Help"}};
    for (const auto& c : cases) {
        LanguageIndex = c.language;
        PaletteSetMenuTexts();
        EXPECT_EQ(Item(SubPalette_StreetFurniture, 4).tooltip, c.item4);
        EXPECT_EQ(Item(SubPalette_StreetFurniture, 11).tooltip, c.item11);
    }
}

TEST_F(SubPalettesTest, ButtonPictures)
{
    struct Case {
        Int16 dialog;
        Int16 item;
        bool enabled;
        bool pressed;
        UInt8 toggle;
        const char* picture;
    };
    // A pressed button shows its pressed picture even when disabled: item 1 with enabled false and
    // pressed true gives Pal_TXT_Press.jpg, not Pal_TXT_Dis.jpg. The SOSI and ASC variants have
    // their own button at 5; in the SOSI one the point button is therefore at 6.
    const Case cases[] = {
        {SubPalette_Input, 1, true, false, 1, "Pal_TXT.jpg"},
        {SubPalette_Input, 1, false, false, 1, "Pal_TXT_Dis.jpg"},
        {SubPalette_Input, 1, false, true, 1, "Pal_TXT_Press.jpg"},
        {SubPalette_Input, 5, true, false, 1, "Pal_Point.jpg"},
        {SubPalette_InputSosi, 5, true, false, 1, "Pal_SOSI.jpg"},
        {SubPalette_InputSosi, 6, false, false, 1, "Pal_Point_Dis.jpg"},
        {SubPalette_InputAsc, 5, false, true, 1, "Pal_ASC_Press.jpg"},
        {SubPalette_InputAsc, 12, true, false, 1, "Pal_ExpTxt.jpg"},
        {SubPalette_Parameters, 5, true, false, 1, "Pal_Setts.jpg"},
        // Edit X-Y / Edit Z follows the toggle and has no pressed picture.
        {SubPalette_StreetFurniture, 10, true, false, 1, "Pal_XYZ.jpg"},
        {SubPalette_StreetFurniture, 10, false, true, 1, "Pal_XYZ.jpg"},
        {SubPalette_StreetFurniture, 10, false, false, 1, "Pal_XYZ_Dis.jpg"},
        {SubPalette_StreetFurniture, 10, true, false, 0, "Pal_XYZ1.jpg"},
        {SubPalette_StreetFurniture, 10, false, true, 0, "Pal_XYZ1.jpg"},
        {SubPalette_StreetFurniture, 10, false, false, 0, "Pal_XYZ1_Dis.jpg"},
        {SubPalette_StreetFurniture, 4, false, true, 0, "Pal_Dam_Press.jpg"},
        // The SOSI buttons look the same in every state, but the manual's.
        {SubPalette_Sosi, 1, true, false, 1, "Pal_SOSI_XYZ.jpg"},
        {SubPalette_Sosi, 1, false, false, 1, "Pal_SOSI_XYZ.jpg"},
        {SubPalette_Sosi, 1, false, true, 1, "Pal_SOSI_XYZ.jpg"},
        {SubPalette_Sosi, 2, true, true, 1, "Pal_SOSI_Imp.jpg"},
        {SubPalette_Sosi, 2, false, false, 1, "Pal_SOSI_Imp.jpg"},
        {SubPalette_Sosi, 3, false, false, 1, "Pal_Manual_Dis.jpg"},
        {SubPalette_RoadSection, 1, true, true, 1, "Pal_RoadSect_Press.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " item " + std::to_string(c.item));
        SubPaletteState& state = *SubPaletteStateOf(c.dialog);
        // Several rows share a dialog, so it is opened for the first of them only. This has to
        // happen before the fields below are set, because Open resets the state.
        if (state.dialogId == 0)
            Open(c.dialog);
        ChangeLevelToggle = c.toggle;
        // The fields are written straight into the state, so each look is tested without a click
        // or a running command; pressedItem 0 means that no button is down.
        state.enabled = c.enabled;
        state.pressedItem = c.pressed ? c.item : 0;
        EXPECT_EQ(Drawn(c.dialog, c.item), c.picture);
        state.enabled = true;
        state.pressedItem = 0;
    }
    // Items that are no buttons of the sub-palette show nothing.
    for (Int16 item : {Int16(0), Int16(8), Int16(-1)})
        EXPECT_EQ(SubPalettePicture(*SubPaletteStateOf(SubPalette_Earthmoving), item), "");
}

// A click message for item -1 runs nothing; one above the buttons runs no command but still
// takes both palettes through their disabling and enabling.
TEST_F(SubPalettesTest, ClicksOutsideTheButtons)
{
    struct Case {
        Int16 item;
        Int16 result;
        bool enabledAfter;
    };
    // This sub-palette has 7 buttons, so 8 is the first number past them and 200 lies far beyond.
    // Only -1 returns -1 and leaves everything disabled.
    const Case cases[] = {{-1, -1, false}, {8, 0, true}, {200, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        SubPaletteState& state = Open(SubPalette_Earthmoving);
        // Everything starts disabled: the tool palette, the sub-palette's dialog and the state's
        // own flag. Whatever is enabled afterwards was therefore enabled by the click message.
        PaletteEnableItems(false);
        DGSetItemEnable(SubPalette_Earthmoving, 0, false);
        state.enabled = false;
        ASSERT_FALSE(PalettesEnabled());
        // Called directly, as no button on the dialog carries these numbers for a scripted click.
        EXPECT_EQ(EarthPaletteProc(DG_MSG_CLICK, SubPalette_Earthmoving, c.item, &state, nullptr),
                  c.result);
        EXPECT_EQ(PalettesEnabled(), c.enabledAfter);
        EXPECT_EQ(bool(state.enabled), c.enabledAfter);
        EXPECT_EQ(ToolPalette.itemsEnabled, c.enabledAfter);
        EXPECT_EQ(state.pressedItem, 0);
        EXPECT_EQ(Drawn(SubPalette_Earthmoving, 3),
                  c.enabledAfter ? "Pal_Plateau.jpg" : "Pal_Plateau_Dis.jpg");
        EXPECT_TRUE(StandIn::ShownDialogs().empty());
        // After the -1 row the tool palette is still disabled, so it is enabled by hand before the
        // next row.
        PaletteEnableItems(true);
        PaletteCloseSubPalettes(ToolPalette);
    }
}

// The host's close message closes the one sub-palette it names; hide and disable messages, and
// a close naming another reference, leave it open.
TEST_F(SubPalettesTest, HostMessages)
{
    struct Case {
        Int32 message;
        bool earthOpen;
    };
    const Case cases[] = {
        {PaletteMsg_HideBegin, true},    {PaletteMsg_HideEnd, true},
        {PaletteMsg_DisableBegin, true}, {PaletteMsg_DisableEnd, true},
        {PaletteMsg_Close, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Kept as a reference, so the dialogId read after the message is the current one.
        const SubPaletteState& earth = Open(SubPalette_Earthmoving);
        Open(SubPalette_Parameters);
        // The close names Parameters but reaches Earthmoving's callback. It is answered with
        // NoError and must close neither, which the checks further down confirm.
        EXPECT_EQ(EarthPaletteHostCallback(SubPalette_Parameters, PaletteMsg_Close), NoError);
        ASSERT_TRUE(StandIn::SendPaletteMessage(SubPalette_Earthmoving, c.message));
        EXPECT_EQ(IsOpen(SubPalette_Earthmoving), c.earthOpen);
        EXPECT_EQ(earth.dialogId, c.earthOpen ? SubPalette_Earthmoving : 0);
        // The registration must follow the dialog: one entry while it is open, none once it is
        // closed.
        const std::vector<Int32> registered = StandIn::RegisteredPalettes();
        EXPECT_EQ(std::count(registered.begin(), registered.end(), SubPalette_Earthmoving),
                  c.earthOpen ? 1 : 0);
        EXPECT_TRUE(IsOpen(SubPalette_Parameters));
        EXPECT_TRUE(ToolPalette.open);
        PaletteCloseSubPalettes(ToolPalette);
    }
}

// The group buttons keep at most one sub-palette open; a second click on the group closes it.
TEST_F(SubPalettesTest, GroupButtonsOpenAndClose)
{
    struct Case {
        Int16 item;
        std::vector<Int16> open;
        const char* earthPicture;
    };
    // The rows are steps of one sequence, each starting from what the row before left open. The
    // second click on 3 closes Earthmoving, 4 opens StreetFurniture, 5 replaces it with
    // Parameters, and 3 replaces that in turn. Item 3 looks pressed only while Earthmoving is
    // open.
    const Case cases[] = {
        {3, {32400, SubPalette_Earthmoving}, "Pal_Earth_Press.jpg"},
        {3, {32400}, "Pal_Earth.jpg"},
        {4, {32400, SubPalette_StreetFurniture}, "Pal_Earth.jpg"},
        {5, {32400, SubPalette_Parameters}, "Pal_Earth.jpg"},
        {3, {32400, SubPalette_Earthmoving}, "Pal_Earth_Press.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string error;
        ASSERT_TRUE(StandIn::ClickModelessItem(32400, c.item, 0, &error)) << error;
        EXPECT_EQ(StandIn::OpenModelessDialogs(), c.open);
        EXPECT_EQ(Drawn(32400, 3), c.earthPicture);
    }
    // The last row left Earthmoving open, so this checks that closing the tool palette takes its
    // sub-palette along.
    ToolPalette.Close();
    EXPECT_TRUE(StandIn::OpenModelessDialogs().empty());
    for (const SubPaletteState& state : SubPaletteStates)
        EXPECT_EQ(state.dialogId, 0);
}

// The last button of every sub-palette opens the one manual of the current language; a missing
// manual is reported while both palettes are disabled, and both come back enabled after.
TEST_F(SubPalettesTest, HelpButtonsOpenTheManual)
{
    struct Case {
        Int16 dialog;
        Int16 item;
    };
    // The item is the same number as the button count in OpenBesideThePalette.
    const Case cases[] = {
        {SubPalette_Input, 12},           {SubPalette_InputSosi, 13}, {SubPalette_InputAsc, 13},
        {SubPalette_Earthmoving, 7},      {SubPalette_StreetFurniture, 11},
        {SubPalette_Parameters, 6},       {SubPalette_RoadSection, 2}, {SubPalette_Sosi, 3},
    };
    addon_folder_testing::UseAddOnFolder(AddOnFolder(), AddOnPath, ShowAlertBox);
    const std::string manual =
        addon_folder_testing::ManualPath(AddOnFolder(), "INT_Glebixon_11.pdf");
    // The first pass runs with the manual on disk, the second after its removal. The temporary
    // stream is closed at the end of its statement, so the file is complete before the first
    // click.
    for (bool present : {true, false}) {
        if (present)
            std::ofstream(AddOnFolder() / "Documentation" / "INT_Glebixon_11.pdf") << "%PDF";
        else
            fs::remove(AddOnFolder() / "Documentation" / "INT_Glebixon_11.pdf");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.dialog) + (present ? " present" : " missing"));
            Open(c.dialog);
            // Requests add up over the loop, so each click is measured against the count before
            // it.
            const size_t opened = StandIn::ShellRequests().size();
            // The alert comes up inside the click, so its answer has to be queued first.
            if (!present)
                Answer("alert");
            std::string error;
            ASSERT_TRUE(StandIn::ClickModelessItem(c.dialog, c.item, 0, &error)) << error;
            if (present) {
                // Fatal, because back() below needs at least one request.
                ASSERT_EQ(StandIn::ShellRequests().size(), opened + 1);
                EXPECT_EQ(StandIn::ShellRequests().back().file, manual);
            } else {
                EXPECT_EQ(StandIn::ShellRequests().size(), opened);
                const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
                ASSERT_FALSE(shown.empty());
                EXPECT_TRUE(shown.back().alert);
                EXPECT_EQ(shown.back().largeText, "Error: unknown document!");
                // The list was recorded while the alert was up and names the tool palette first,
                // then the sub-palette.
                EXPECT_EQ(shown.back().disabledPalettes, (std::vector<Int16>{32400, c.dialog}));
            }
            EXPECT_TRUE(PalettesEnabled());
            PaletteCloseSubPalettes(ToolPalette);
        }
    }
    // The lookup services are emptied before the folder is deleted, so later lookups do not go to
    // a folder that is gone.
    SetLibPartLookupServices({});
    fs::remove_all(AddOnFolder());
}

}  // namespace
