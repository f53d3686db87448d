// tests/shell/PaletteTest.cpp - the palette base and the tool palette, in-process.
//
// The palette is the real dialog 32400 of the served resources; the host's side (front window,
// palette messages, clicks) is driven through the stand-in.
#include "common/Constants.h"
#include "common/Language.h"
#include "common/ToolsPlt.h"
#include "shell/AddOnState.h"
#include "shell/ToolPalette.h"
#include "terrain/TerrainServices.h"

#include "HostDialogs.h"
#include "InProcessAddOn.h"
#include "StandInInput.h"
#include "StandInProject.h"
#include "tests/testing/LayerBuilders.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class PaletteTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        SosiModeActive = false;
        HostVariantAut = false;
        PaletteClosed = true;
        // A palette left open by an earlier case names a dialog of the host before the reset.
        ToolPalette.Close();
        // Closing a leftover palette after the host was reset can record a failure of its own.
        // Taking the list here keeps it out of the cases that expect an empty one.
        StandIn::TakeScenarioFailures();
        // The international menu, whose texts the palette writes.
        ASSERT_EQ(ACAPI_Register_Menu(32501, 0, MenuCode_UserDef, 0), NoError);
    }
    void TearDown() override
    {
        // Closed before the base tear-down, while the host that holds the dialog is still set up.
        ToolPalette.Close();
        SosiModeActive = false;
        HostVariantAut = false;
        InProcessAddOn::TearDown();
    }
    static void Window(Int32 type) { StandIn::HostEnvironment().windowType = type; }
    // Reads dialog 32400 whichever palette object opened it, so it serves RecordingPalette too. An
    // id the dialog lacks gives a default ShownItem without a failure here; it shows up only in
    // the caller's comparison.
    static StandIn::ShownItem Item(Int16 item)
    {
        StandIn::ShownDialog state;
        bool visible = false;
        EXPECT_TRUE(StandIn::ModelessDialogState(32400, &state, &visible));
        for (const StandIn::ShownItem& i : state.items)
            if (i.id == item)
                return i;
        return {};
    }
};

// A palette on dialog 32400 that records which of its operations ran.
class RecordingPalette : public MV_ToolsPlt {
public:
    // Open works from these fields, so they must be set before it. Close puts resourceId back to
    // 0, so they last for one opening.
    RecordingPalette()
    {
        resourceId = 32400;
        clientWidth = 64;
        clientHeight = 395;
        hostFlags = 1;
    }
    void UpdateItems() override { calls.push_back("update"); }
    // The answer has a bit above the low 16 on purpose: 0x10005 cut to 16 bits is 5, which lets
    // the click case see that the dialog callback truncates it.
    Int32 ItemClicked(Int16 item, void*) override
    {
        calls.push_back("click " + std::to_string(item));
        return 0x10005;
    }
    void OnClosed() override { calls.push_back("closed"); }
    std::vector<std::string> calls;
};

// One palette stays open through the whole table, so a row also tests the change from the row
// before it: the worksheet hides the palette and the 3D window has to bring it back.
TEST_F(PaletteTest, FollowsTheFrontWindow)
{
    struct Case {
        Int32 window;
        bool groups[4];  // Input, Earthmoving, Street furniture, Parameters
        bool update;
        bool readout;    // items 7 to 14
        bool visible;
    };
    const Case cases[] = {
        {APIWind_FloorPlanID, {true, true, true, true}, true, true, true},
        {APIWind_SectionID, {false, true, false, false}, true, false, true},
        {APIWind_WorksheetID, {true, false, false, false}, false, false, false},
        {APIWind_3DModelID, {true, true, true, true}, true, true, true},
        {APIWind_SectionID, {false, true, false, false}, true, false, true},  // shown again
    };
    OpenPalette();
    ASSERT_TRUE(ToolPalette.open);
    for (const Case& c : cases) {
        Window(c.window);
        PaletteUpdateByWindow();
        // Same order as the table's groups and as items 2 to 5, so index g belongs to item 2 + g.
        const bool groups[4] = {ToolPalette.inputEnabled, ToolPalette.earthmovingEnabled,
                                ToolPalette.streetFurnitureEnabled,
                                ToolPalette.parametersEnabled};
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ(groups[g], c.groups[g]) << c.window << " group " << g;
            // The picture must agree with the flag: with g = 3 disabled, item 5 gives
            // Pal_Settings_Dis.jpg, and without "_Dis" the group counts as enabled.
            const std::string picture = PaletteItemPicture(ToolPalette, Int16(2 + g));
            EXPECT_EQ(picture.find("_Dis") != std::string::npos, !c.groups[g]) << picture;
        }
        EXPECT_EQ(ToolPalette.updateEnabled, c.update) << c.window;
        for (Int16 item = 7; item <= 14; ++item)
            EXPECT_EQ(Item(item).enabled, c.readout) << c.window << " item " << item;
        EXPECT_EQ(bool(ToolPalette.visible), c.visible) << c.window;
        // The menu item names what choosing it would do, so a visible palette reads "Hide" and a
        // hidden one "Show".
        EXPECT_EQ(StandIn::MenuItemText(32501, 1),
                  c.visible ? "Hide Glebixon Palette" : "Show Glebixon Palette")
            << c.window;
    }
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

// Outside this mode a worksheet hides the palette and a floor plan shows it. Both directions are
// tried here: the visible palette stays visible, and the one hidden by hand stays hidden.
TEST_F(PaletteTest, SosiModeLeavesTheVisibilityAlone)
{
    OpenPalette();
    SosiModeActive = true;
    Window(APIWind_WorksheetID);
    PaletteUpdateByWindow();
    EXPECT_TRUE(ToolPalette.visible);
    // The groups still follow the window; it is just the visibility that the mode leaves alone.
    EXPECT_FALSE(ToolPalette.parametersEnabled);
    ToolPalette.ToggleVisible();
    Window(APIWind_FloorPlanID);
    PaletteUpdateByWindow();
    EXPECT_FALSE(ToolPalette.visible);
}

// No palette is opened: the choice depends on the item, the front window and the two mode flags.
TEST_F(PaletteTest, GroupSubPaletteByWindowAndMode)
{
    struct Case {
        Int16 item;
        Int32 window;
        bool sosi;
        bool aut;
        Int16 subPalette;
        UInt32 flags;
    };
    // The rows for item 2 fix the precedence: a worksheet wins over both flags, then
    // SosiModeActive wins over HostVariantAut, and with neither set the plain input sub-palette is
    // used. Item 3 changes with the window alone, and item 6 has no sub-palette.
    const Case cases[] = {
        {2, APIWind_WorksheetID, false, false, SubPalette_Sosi, 64},
        {2, APIWind_WorksheetID, true, true, SubPalette_Sosi, 64},  // whatever the mode says
        {2, APIWind_FloorPlanID, true, true, SubPalette_InputSosi, 71},
        {2, APIWind_FloorPlanID, false, true, SubPalette_InputAsc, 71},
        {2, APIWind_SectionID, false, false, SubPalette_Input, 71},
        {3, APIWind_SectionID, false, false, SubPalette_RoadSection, 2},
        {3, APIWind_3DModelID, false, false, SubPalette_Earthmoving, 71},
        {4, APIWind_SectionID, true, false, SubPalette_StreetFurniture, 71},
        {5, APIWind_FloorPlanID, false, false, SubPalette_Parameters, 71},
        {6, APIWind_FloorPlanID, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        Window(c.window);
        SosiModeActive = c.sosi;
        HostVariantAut = c.aut;
        // 99 is a value no row expects, so the last row's 0 proves that the function writes the
        // flags even when it finds no sub-palette.
        UInt32 flags = 99;
        EXPECT_EQ(PaletteGroupSubPalette(c.item, &flags), c.subPalette) << c.item << c.window;
        EXPECT_EQ(flags, c.flags) << c.item << c.window;
    }
}

TEST_F(PaletteTest, DisabledItemsShowTheirDisabledPictures)
{
    OpenPalette();
    const char* const normal[] = {"Pal_About.jpg", "Pal_Input.jpg", "Pal_Earth.jpg",
                                  "Pal_Urban.jpg", "Pal_Settings.jpg", "Pal_Update.jpg"};
    // Item 1 has the same picture in both tables: it is disabled with the others but has no "_Dis"
    // form.
    const char* const disabled[] = {"Pal_About.jpg", "Pal_Input_Dis.jpg", "Pal_Earth_Dis.jpg",
                                    "Pal_Urban_Dis.jpg", "Pal_Settings_Dis.jpg",
                                    "Pal_Update_Dis.jpg"};
    for (Int16 item = 1; item <= 6; ++item)
        EXPECT_STREQ(PaletteItemPicture(ToolPalette, item), normal[item - 1]);
    PaletteEnableItems(false);
    for (Int16 item = 1; item <= 14; ++item)
        EXPECT_FALSE(Item(item).enabled) << item;
    for (Int16 item = 1; item <= 6; ++item)
        EXPECT_STREQ(PaletteItemPicture(ToolPalette, item), disabled[item - 1]);
    // Pictures exist for items 1 to 6; the first read-out item already gives null, so callers must
    // allow for it.
    EXPECT_EQ(PaletteItemPicture(ToolPalette, 7), nullptr);
    PaletteEnableItems(true);
    EXPECT_STREQ(PaletteItemPicture(ToolPalette, 6), "Pal_Update.jpg");
}

// Covers both ways the texts get written: opening the palette uses the language set beforehand,
// and PaletteSetMenuTexts renews the texts of a palette that is already open.
TEST_F(PaletteTest, TooltipsAndMenuInTheCurrentLanguage)
{
    LanguageIndex = 3;
    OpenPalette();
    EXPECT_EQ(Item(2).tooltip, "Eingabe");
    EXPECT_EQ(Item(8).tooltip, "Koordinaten anzeigen");
    EXPECT_EQ(StandIn::MenuItemText(32501, 1), "Glebixon-Palette ausblenden");
    LanguageIndex = 6;
    PaletteSetMenuTexts();
    EXPECT_EQ(Item(6).tooltip, "Обновление данных");
    EXPECT_EQ(StandIn::MenuItemText(32501, 3), "О программе...");
    // Closing rewrites the menu item by itself, in the language now current.
    ToolPalette.Close();
    EXPECT_EQ(StandIn::MenuItemText(32501, 1), "Показать палитру Glebixon");
}

TEST_F(PaletteTest, HiddenSwitchOnceThenTheAboutClick)
{
    OpenPalette();
    std::string error;
    Answer("dialog 32730: click 1");  // shift alone shows the box
    ASSERT_TRUE(StandIn::ClickModelessItem(32400, 1, DG_MOD_SHIFT, &error)) << error;
    EXPECT_FALSE(SosiModeActive) << "shift alone is not the switch";
    // No answer is queued for this click, because turning the mode on replaces the box.
    ASSERT_TRUE(StandIn::ClickModelessItem(32400, 1, DG_MOD_SHIFT | DG_MOD_COMMAND, &error));
    EXPECT_TRUE(SosiModeActive);
    Answer("dialog 32730: click 1");  // once switched on, the box again
    ASSERT_TRUE(StandIn::ClickModelessItem(32400, 1, DG_MOD_SHIFT | DG_MOD_COMMAND, &error));
    EXPECT_TRUE(SosiModeActive);
    // Three clicks, two boxes: the first and the third. The middle one only switched the mode.
    EXPECT_EQ(StandIn::ShownDialogs().size(), 2u);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

// The operators layer is made hidden when the palette opens and hidden again after a click,
// each in an undoable step of its own; the user's own status bits stay.
TEST_F(PaletteTest, OpeningAndClicksHideTheOperatorsLayer)
{
    const Int32 depth = StandIn::UndoDepth();
    OpenPalette();
    // Opening sets both bits, so the later comparisons need the pair and not just the hidden bit.
    const Int32 hidden = APILay_Hidden | APILay_Flag16;
    EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), hidden);
    EXPECT_GT(StandIn::UndoDepth(), depth);

    // The user shows it (keeping another bit); the next click hides it again.
    API_Attribute layer{};
    layer.header.typeID = API_LayerID;
    std::strcpy(layer.header.name, "GX_Operators");
    // Fetching by name fills in the rest of the record, which the modification below sends back
    // with new flags.
    ASSERT_EQ(ACAPI_Attribute_Get(&layer), NoError);
    // Overwrites the whole status: the hidden bit and APILay_Flag16 go, and 0x0100 stands for a
    // bit of the user's own that the next hiding must keep.
    layer.header.flags = 0x0100;
    ASSERT_TRUE(
        StandIn::UserAction("show", [&] { return ACAPI_Attribute_Modify(&layer) == NoError; }));
    // Taken after the user's step, so that the difference below counts the click alone.
    const Int32 shown = StandIn::UndoDepth();
    std::string error;
    // With the mode still off, this combination opens no box, so the click needs no queued answer.
    ASSERT_TRUE(StandIn::ClickModelessItem(32400, 1, DG_MOD_SHIFT | DG_MOD_COMMAND, &error))
        << error;
    EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), hidden | 0x0100);
    EXPECT_EQ(StandIn::UndoDepth(), shown + 1);
    // Undoing the one step takes back just the hiding: the status returns to 0x0100, as the user
    // left it.
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), 0x0100);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

TEST_F(PaletteTest, ShowCoordinatesNeverStaysPressed)
{
    OpenPalette();
    // The button runs the coordinate read-out's point input; the user cancels it.
    StandIn::InputAnswer cancel;
    std::string error;
    ASSERT_TRUE(StandIn::ParseInputAnswer("cancel", &cancel, &error)) << error;
    // Queued before the callback, which runs the point input to its end before it returns.
    StandIn::QueueInputAnswer(cancel);
    // Presses the button by hand first; otherwise the 0 found afterwards would prove nothing.
    DGSetItemValLong(32400, PaletteItem_ShowCoordinates, 1);
    EXPECT_EQ(PaletteDialogCallback(DG_MSG_CHANGE, 32400, PaletteItem_ShowCoordinates,
                                    &ToolPalette, nullptr),
              0);
    EXPECT_EQ(Item(PaletteItem_ShowCoordinates).value, 0.0);
    // The cancel answer was used up, so the input really ran and the button was not merely reset.
    EXPECT_EQ(StandIn::PendingInputAnswers(), 0u);
}

TEST_F(PaletteTest, HostMessagesByPermission)
{
    OpenPalette();
    ASSERT_EQ(CurrentPalette, &ToolPalette);
    ASSERT_TRUE(StandIn::SendPaletteMessage(32400, PaletteMsg_DisableBegin));
    EXPECT_TRUE(Item(2).enabled) << "the tool palette does not obey disable";
    // Called directly with a reference that is not the palette's: it reports success yet must not
    // close anything.
    EXPECT_EQ(PaletteHostCallback(999, PaletteMsg_Close), NoError);
    EXPECT_TRUE(ToolPalette.open) << "another reference is ignored";
    ASSERT_TRUE(StandIn::SendPaletteMessage(32400, PaletteMsg_HideBegin));
    EXPECT_FALSE(ToolPalette.visible);
    EXPECT_EQ(StandIn::MenuItemText(32501, 1), "Show Glebixon Palette");
    ASSERT_TRUE(StandIn::SendPaletteMessage(32400, PaletteMsg_HideEnd));
    EXPECT_TRUE(ToolPalette.visible);
    // A close from the host has to do the full work of Close: reset the fields, clear
    // CurrentPalette and unregister the palette.
    ASSERT_TRUE(StandIn::SendPaletteMessage(32400, PaletteMsg_Close));
    EXPECT_FALSE(ToolPalette.open);
    EXPECT_TRUE(ToolPalette.firstOpen);
    EXPECT_TRUE(PaletteClosed);
    EXPECT_EQ(CurrentPalette, nullptr);
    EXPECT_TRUE(StandIn::RegisteredPalettes().empty());
}

TEST_F(PaletteTest, BaseClickAndVisibilityRules)
{
    RecordingPalette palette;
    palette.Open();
    ASSERT_NE(palette.dialogId, 0);
    EXPECT_FALSE(palette.firstOpen);
    EXPECT_EQ(CurrentPalette, &palette);
    EXPECT_EQ(StandIn::RegisteredPaletteFlags(palette.dialogId), 1);
    EXPECT_EQ(palette.calls, std::vector<std::string>{"update"});

    palette.calls.clear();
    // Item -1 is answered with -1 and is not passed to ItemClicked, which is why "click 3" is the
    // only call recorded.
    EXPECT_EQ(PaletteDialogCallback(DG_MSG_CLICK, palette.dialogId, -1, &palette, nullptr), -1);
    EXPECT_EQ(PaletteDialogCallback(DG_MSG_CLICK, palette.dialogId, 3, &palette, nullptr), 5)
        << "the low 16 bits of the answer";
    EXPECT_EQ(palette.calls, std::vector<std::string>{"click 3"});

    palette.calls.clear();
    palette.SetHidden(true);
    palette.SetHidden(true);  // already hidden: no update
    EXPECT_FALSE(palette.IsVisible());
    palette.SetHidden(false);
    palette.SetHidden(false);
    EXPECT_TRUE(palette.IsVisible());
    // Four calls, three updates: hiding updates once and its repeat does nothing, while showing
    // updates both times, even when already visible (1 + 0 + 2).
    EXPECT_EQ(palette.calls, (std::vector<std::string>{"update", "update", "update"}));

    palette.calls.clear();
    // Copied first, so that the host can be asked about the dialog whatever Close does to the
    // field.
    const Int16 dialog = palette.dialogId;
    palette.Close();
    // The items are updated once more before OnClosed runs.
    EXPECT_EQ(palette.calls, (std::vector<std::string>{"update", "closed"}));
    EXPECT_FALSE(StandIn::ModelessDialogState(dialog, nullptr, nullptr));
    EXPECT_EQ(palette.resourceId, 0);
    EXPECT_TRUE(palette.firstOpen);
    EXPECT_EQ(CurrentPalette, nullptr);

    // Closing what is not open still resets and clears the current palette.
    palette.resourceId = 5;
    palette.firstOpen = false;
    CurrentPalette = &palette;
    palette.Close();
    EXPECT_EQ(palette.resourceId, 0);
    EXPECT_TRUE(palette.firstOpen);
    EXPECT_EQ(CurrentPalette, nullptr);
}

// The read-out reset: the tracked mesh always goes; a shown palette also ends the running input,
// switches Show Coordinates off and shows 0 with 6 decimals in the user's length unit.
TEST_F(PaletteTest, ReadoutResetClearsTheTrackingAndShowsZero)
{
    struct Case {
        const char* what;
        bool open;
        bool hidden;
        Int32 unit;
        char separator;
        const char* zero;  // items 10, 12 and 14 afterwards
    };
    const Case cases[] = {
        {"not open", false, false, DG_UNIT_METER, '.', nullptr},
        {"hidden: the items are left alone", true, true, DG_UNIT_METER, '.', "7.5"},
        {"shown", true, false, DG_UNIT_METER, '.', "0.000000"},
        {"shown, centimetres with a decimal comma", true, false, DG_UNIT_CENTIMETER, ',',
         "0,000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandIn::HostEnvironment().lengthUnit = c.unit;
        StandIn::HostEnvironment().decimalSeparator = c.separator;
        RecordingPalette palette;
        if (c.open) {
            palette.Open();
            ASSERT_NE(palette.dialogId, 0);
            // 7.5 differs from the zero text, so a read-out that was left alone can be told from
            // one that was reset.
            for (const Int16 item : {PaletteItem_ValueX, PaletteItem_ValueY, PaletteItem_ValueZ})
                DGSetItemText(palette.dialogId, item, u"7.5");
            DGSetItemValLong(palette.dialogId, PaletteItem_ShowCoordinates, 1);
            if (c.hidden)
                palette.SetHidden(true);
        }
        // Filled in for the unopened palette as well, since the tracking must be cleared whether
        // or not there is a dialog.
        palette.trackedMesh.header.typeID = API_MeshID;
        palette.trackedMesh.header.guid.time_low = 0xBEEF;
        // One entry from each half of the box: 0 to 2 are the minima, 3 to 5 the maxima.
        palette.trackedBox[0] = 6.6e6;
        palette.trackedBox[5] = 12.0;
        palette.trackedZMin = 2.0;
        palette.trackedZMax = 12.0;
        palette.tracking = true;
        const double tol = 1e-9;
        // Repeats the first point at the end to close the outline.
        for (const API_Coord p : {API_Coord{0, 0}, API_Coord{0, 5}, API_Coord{5, 5}, API_Coord{0, 0}})
            palette.trackedOutline.AddCoord(p, true, &tol);
        const bool clockwise = palette.trackedOutline.clockwise;
        // The counter keeps running across the rows, so the check below uses the difference.
        const size_t ends = StandIn::InputEndRequests();

        ResetToolReadout(palette);
        API_Element zero;
        // The records are compared byte by byte, padding included, so this one is zeroed with
        // memset.
        std::memset(&zero, 0, sizeof(zero));
        EXPECT_EQ(std::memcmp(&palette.trackedMesh, &zero, sizeof(zero)), 0);
        for (int i = 0; i < 3; ++i) {
            // A cleared box holds the empty-box limits, not zeros.
            EXPECT_EQ(palette.trackedBox[i], EmptyBoxMin);
            EXPECT_EQ(palette.trackedBox[i + 3], EmptyBoxMax);
        }
        EXPECT_EQ(palette.trackedZMin, 0.0);
        EXPECT_EQ(palette.trackedZMax, 0.0);
        EXPECT_FALSE(palette.tracking);
        EXPECT_EQ(palette.trackedOutline.vertices.count + palette.trackedOutline.arcs.count +
                      palette.trackedOutline.edgeArcs.count,
                  0);
        EXPECT_EQ(palette.trackedOutline.clockwise, clockwise) << "the orientation flag stays";
        const bool shown = c.open && !c.hidden;
        EXPECT_EQ(StandIn::InputEndRequests() - ends, shown ? 1u : 0u);
        if (c.open) {
            for (const Int16 item : {PaletteItem_ValueX, PaletteItem_ValueY, PaletteItem_ValueZ})
                EXPECT_EQ(Item(item).text, c.zero) << item;
            EXPECT_EQ(Item(PaletteItem_ShowCoordinates).value, shown ? 0.0 : 1.0);
        }
        // Needed in each row: it frees dialog 32400 for the next one and clears CurrentPalette
        // before this local palette goes out of scope.
        palette.Close();
    }
}

TEST_F(PaletteTest, MissingDialogOpensNothing)
{
    RecordingPalette palette;
    palette.resourceId = 31999;
    palette.Open();
    EXPECT_EQ(palette.dialogId, 0);
    // The first-open flag is already down even though the dialog could not be made.
    EXPECT_FALSE(palette.firstOpen);
    EXPECT_TRUE(palette.calls.empty());
    // Without a dialog, toggling and showing must do nothing: no update is recorded, and the
    // single failure below is the one from Open.
    palette.ToggleVisible();
    palette.SetHidden(false);
    EXPECT_TRUE(palette.calls.empty());
    EXPECT_TRUE(StandIn::RegisteredPalettes().empty());
    EXPECT_EQ(StandIn::TakeScenarioFailures(),
              std::vector<std::string>{
                  "DGModelessInit: dialog 31999 is not among the add-on's resources"});
}

}  // namespace
