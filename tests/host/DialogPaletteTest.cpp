// tests/host/DialogPaletteTest.cpp - modeless dialogs, palettes and their host messages, item
// rules (radio groups, integer edits, help texts), the drawing recorder, menu texts, colours.
//
// A palette resource is registered as the host's module; a callback records the messages it
// receives and acts as a palette's handler would.
#include "DialogCodes.h"
#include "DialogState.h"
#include "Host.h"
#include "ResourceModule.h"

#include "HostDialogs.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInInput.h"
#include "HostInput.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// Opens a modeless palette, drives it from the test as a user or the host would, and checks the
// messages, item values and drawing that result. PaletteProc receives the palette's own messages
// and HostProc the host's messages to a registered palette; both write to the PaletteRecorder
// behind one global pointer, whose switches also tell them when to close, draw or end an input.
// Host procedures are reached through the function table as an add-on reaches them. SetUp must
// register the module and set the pointer before a palette opens, because the first messages
// arrive inside the opening call.
constexpr Int16 Palette = 400;

// Only the top edge can be set, as the tests check one item's place, that of item 2 at 26; the
// rest keep the default position.
StandIn::DialogItemResource Item(Int16 id, Int32 kind, Int16 top = 0)
{
    StandIn::DialogItemResource item;
    item.id = id;
    item.kind = kind;
    item.top = top;
    item.width = 64;
    item.height = 20;
    return item;
}

// Items: 1, 2 user items; 3 check box; 4 icon button; 5, 6 radios of group 1; 7 integer edit
// 0 to 10; 8 text; 9 real edit 0.5 to 2.5; 10 list; 11 pop-up. Item help: item 1 with seven
// texts.
GSResModule RegisterPaletteModule()
{
    StandIn::ResourceModule module;
    StandIn::DialogResource dialog;
    dialog.id = Palette;
    dialog.kind = DG_DIALOG_PALETTE;
    dialog.width = 64;
    dialog.height = 395;
    dialog.items = {Item(1, DG_ITEM_USERITEM), Item(2, DG_ITEM_USERITEM, 26),
                    Item(3, DG_ITEM_CHECKBOX),  Item(4, DG_ITEM_ICONBUTTON),
                    Item(5, DG_ITEM_RADIO),     Item(6, DG_ITEM_RADIO),
                    Item(7, DG_ITEM_EDIT),      Item(8, DG_ITEM_TEXT),
                    Item(9, DG_ITEM_EDIT),      Item(10, DG_ITEM_LISTBOX),
                    Item(11, DG_ITEM_POPUP)};
    // Ids start at 1 and the vector at 0, so these are items 5 and 6. Item 5 starts set, so that a
    // click on item 6 has something to clear.
    dialog.items[4].radioGroup = dialog.items[5].radioGroup = 1;
    dialog.items[4].value = 1.0;
    // Item 7 has no minimum written, so its lower bound is the default 0; a value of -1 is later
    // kept as 0.
    dialog.items[6].integer = true;
    dialog.items[6].hasMinimum = dialog.items[6].hasMaximum = true;
    dialog.items[6].maximum = 10.0;
    dialog.items[8].hasMinimum = dialog.items[8].hasMaximum = true;
    dialog.items[8].minimum = 0.5;
    dialog.items[8].maximum = 2.5;
    // The start value lies inside 0.5 to 2.5, the range of item 9.
    dialog.items[8].value = 1.0;
    module.dialogs[Palette] = dialog;
    // Help indexes count from 1, so 1 to 7 pick these texts and 0 or 8 pick none. The first and
    // fourth are alike, so index 4 could not be told from index 1 by its text.
    module.itemHelp[Palette][1] = {u"Info", u"About", u"A propos", u"Info", u"Acerca",
                                   u"Joho", u"O programme"};
    return StandIn::RegisterResourceModule(module);
}

// The strings record what arrived. The flags and endInputOnClick are switches that a test sets
// beforehand to choose how the callbacks act, and a switch stays on until it is reset.
struct PaletteRecorder {
    std::vector<std::string> messages;  // "message:item"
    std::vector<std::string> hostMessages;  // "reference:message"
    UInt32 clickModifiers = 0;
    bool closeOnClick = false;
    bool closeOnHostClose = true;
    void* endInputOnClick = nullptr;  // the interface slot: a click asks it to end the input
    bool draw = false;
    void* lastContext = nullptr;
    std::vector<std::string> cells;  // "row,field,width,height" of list-cell updates
    std::string item2Rect;           // "left,top,right,bottom" of item 2's last update
};
// HostProc gets only two numbers and no user data, so it needs a global to find the record.
// PaletteProc uses the same one, as Open passes null for its user data.
PaletteRecorder* recorder = nullptr;

Int16 PaletteProc(Int16 message, Int16 dialId, Int16 item, void* /*userData*/, void* msgData)
{
    recorder->messages.push_back(std::to_string(message) + ":" + std::to_string(item));
    if (message == DG_MSG_CLICK) {
        recorder->clickModifiers = static_cast<DGItemClickData*>(msgData)->modifiers;
        // The close message reaches this function again before DGModelessClose returns, so a "3:0"
        // follows the click in the record while the click is still being handled.
        if (recorder->closeOnClick)
            DGModelessClose(dialId);
        // The slot is kept as a plain pointer and cast back to the interface call. The code INCA
        // asks the host to end the running input, here from inside a click played during that
        // input.
        if (recorder->endInputOnClick != nullptr)
            reinterpret_cast<HostProc_Interface>(recorder->endInputOnClick)(0, APICode("INCA"),
                                                                           nullptr, nullptr);
    }
    if (message == DG_MSG_UPDATE && item == 2) {
        const auto* u = static_cast<const DGUserUpdateData*>(msgData);
        recorder->item2Rect = std::to_string(u->left) + "," + std::to_string(u->top) + "," +
                              std::to_string(u->right) + "," + std::to_string(u->bottom);
    }
    if (message == DG_MSG_UPDATE && item == 10) {
        // A list cell's update carries other data than a user item's, so item 10 needs its own
        // cast.
        const auto* cell = static_cast<const StandIn::ListCellUpdate*>(msgData);
        recorder->cells.push_back(std::to_string(cell->row) + "," + std::to_string(cell->field) +
                                  "," + std::to_string(cell->cellWidth) + "," +
                                  std::to_string(cell->cellHeight));
        // The row serves as the blue part of the colour, so the drawing record shows which cell it
        // came from: row 2 gives "fore 0 0 2".
        DGDrawSetForeColor(cell->drawContext, 0, 0, UInt8(cell->row));
        DGDrawFillRect(cell->drawContext, 0, 0, cell->cellWidth, cell->cellHeight);
    }
    if (message == DG_MSG_UPDATE && recorder->draw && item == 1) {
        void* dc = static_cast<DGUserUpdateData*>(msgData)->drawContext;
        // Kept so that a test can draw with this context after the update has ended.
        recorder->lastContext = dc;
        DGDrawSetForeColor(dc, 255, 0, 0);
        DGDrawFillRect(dc, 0, 0, 64, 12);
        DGDrawBeginPolygon(dc);
        DGDrawMoveTo(dc, 0, 0);
        DGDrawLineTo(dc, 10, 0);
        DGDrawLineTo(dc, 10, 5.5f);
        DGDrawEndPolygon(dc);
        DGDrawText(dc, 2, 3, u"X:");
    }
    return 0;
}

GSErrCode HostProc(Int32 reference, Int32 message)
{
    recorder->hostMessages.push_back(std::to_string(reference) + ":" + std::to_string(message));
    // The reference is the number given at registration. It works as a dialog id here because the
    // test that sends Close registers the palette under its own id, 400.
    if (message == PaletteMsg_Close && recorder->closeOnHostClose)
        DGModelessClose(Int16(reference));
    return NoError;
}

// Each test gets a new fixture object, so the global pointer is set again in SetUp and cleared in
// TearDown.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        module = RegisterPaletteModule();
        // Set after the reset and the registration, so that the host's own module is the one just
        // registered. The function table is built last.
        StandIn::Host().resModule = module;
        recorder = &rec;
        table = StandIn::BuildFunctionTable(APIInterfaceVersion22);
    }
    void TearDown() override
    {
        // Some tests leave the palette open. The recorder is cleared only at the end, so a
        // callback made during the reset would still find it.
        StandIn::ResetHost();
        StandIn::UnregisterResourceModule(module);
        scenario_failures::FailOnUnreported();
        recorder = nullptr;
    }
    Int16 Open() { return DGModelessInit(module, Palette, module, PaletteProc, nullptr, 1); }
    // Goes through the table slot as an add-on would, with token 0, which the host accepts; 77 is
    // refused in a later test. The palette need not be open to be registered.
    GSErrCode Register(Int32 reference, Int32 flags)
    {
        auto proc = reinterpret_cast<HostProc_RegisterModelessWindow>(
            table[Slot_RegisterModelessWindow]);
        return proc(0, reference, HostProc, flags, nullptr);
    }
    // Finds the item by id in a fresh copy of the palette's state. It uses EXPECT because ASSERT
    // cannot stand in a function that returns a value; a closed palette or an unknown item gives
    // an empty ShownItem.
    StandIn::ShownItem Shown(Int16 item)
    {
        StandIn::ShownDialog state;
        EXPECT_TRUE(StandIn::ModelessDialogState(Palette, &state, nullptr));
        for (const StandIn::ShownItem& s : state.items)
            if (s.id == item)
                return s;
        return {};
    }

    GSResModule module = InvalidResModule;
    PaletteRecorder rec;
    std::vector<void*> table;
};

TEST_F(PaletteTest, InitAndCloseArriveInsideTheCalls)
{
    ASSERT_EQ(Open(), Palette);
    // Init and then one update for each user item have come before DGModelessInit returns.
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"1:0", "16:1", "16:2"}));
    EXPECT_TRUE(DGIsDialogOpen(Palette));
    EXPECT_TRUE(DGIsModelessDialogVisible(Palette));
    EXPECT_EQ(Open(), 0) << "a second opening of the same palette";
    // Taking the failure also checks that there was exactly one; left in the list, it would count
    // against the test in TearDown.
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);

    rec.messages.clear();
    // Hiding sends the palette nothing. Showing it again sends only the two updates and no second
    // init, as the list below proves.
    DGHideModelessDialog(Palette);
    EXPECT_FALSE(DGIsModelessDialogVisible(Palette));
    DGShowModelessDialog(Palette, 0);
    EXPECT_TRUE(DGIsModelessDialogVisible(Palette));
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"16:1", "16:2"})) << "drawn when shown";

    rec.messages.clear();
    DGModelessClose(Palette);
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"3:0"}));
    EXPECT_FALSE(DGIsDialogOpen(Palette));
    EXPECT_FALSE(DGIsModelessDialogVisible(Palette));
    EXPECT_TRUE(StandIn::OpenModelessDialogs().empty());
    // An id that the module lacks gives 0 and one failure, as the second opening did.
    EXPECT_EQ(DGModelessInit(module, 999, module, PaletteProc, nullptr, 1), 0);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
}

TEST_F(PaletteTest, PositionIsRememberedAcrossOpenings)
{
    ASSERT_EQ(Open(), Palette);
    DGSetDialogClientPosition(Palette, 1, 100, 50);
    DGModelessClose(Palette);
    ASSERT_EQ(Open(), Palette);
    Int16 x = 0;
    Int16 y = 0;
    DGGetDialogClientPosition(Palette, DG_POS_CLIENT, 1, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    DGGetDialogClientPosition(Palette, DG_POS_FRAME, 1, &x, &y);
    // The frame lies above the client area by the title's height, so its y is smaller for the same
    // place. Setting the frame position, as below, adds that height back to the client's y.
    EXPECT_EQ(y, 50 - DG_FRAME_TITLE_HEIGHT);
    DGSetDialogFramePosition(Palette, 1, 10, 10);
    DGGetDialogPosition(Palette, DG_POS_CLIENT, &x, &y);
    EXPECT_EQ(y, 10 + DG_FRAME_TITLE_HEIGHT);
    // The last argument picks the side: 1 is the width and 2 the height, both as the resource
    // gives them.
    EXPECT_EQ(DGGetDialogClientSize(module, Palette, 1), 64);
    EXPECT_EQ(DGGetDialogClientSize(module, Palette, 2), 395);
}

// The host hides and shows registered palettes by their window flags as the front window
// changes; a palette is told once per change of its state.
TEST_F(PaletteTest, WindowChangesHideAndShowByFlags)
{
    // Palette 1 gets no message in any step, so the list of steps speaks only of palettes 2 and 3.
    ASSERT_EQ(Register(1, 71), NoError);
    ASSERT_EQ(Register(2, PaletteFlag_Section), NoError);
    ASSERT_EQ(Register(3, PaletteFlag_Worksheet), NoError);
    EXPECT_EQ(StandIn::RegisteredPaletteFlags(2), PaletteFlag_Section);
    struct Step {
        Int32 window;
        std::vector<std::string> messages;
    };
    // In "2:3" the palette comes first and the message second; 2 hides and 3 shows. Palettes count
    // as shown at first, so the floor plan hides both. The 3D window then hides only palette 3, as
    // palette 2 is hidden already, and the next floor plan sends nothing. Window 10 shows the
    // section palette again.
    const Step steps[] = {
        {APIWind_FloorPlanID, {"2:2", "3:2"}},
        {APIWind_SectionID, {"2:3"}},
        {APIWind_WorksheetID, {"2:2", "3:3"}},
        {APIWind_3DModelID, {"3:2"}},
        {APIWind_FloorPlanID, {}},
        {10, {"2:3"}},
    };
    for (const Step& step : steps) {
        rec.hostMessages.clear();
        StandIn::NotifyPalettesOfWindow(step.window);
        EXPECT_EQ(rec.hostMessages, step.messages) << "window " << step.window;
    }
}

TEST_F(PaletteTest, HostMessagesAndRegistration)
{
    auto unregister = reinterpret_cast<HostProc_UnregisterModelessWindow>(
        table[Slot_UnregisterModelessWindow]);
    auto registerProc = reinterpret_cast<HostProc_RegisterModelessWindow>(
        table[Slot_RegisterModelessWindow]);
    // Neither refused call leaves a registration behind: the list read below holds only the
    // palette registered after them.
    EXPECT_EQ(registerProc(0, Palette, nullptr, 71, nullptr), APIERR_BADPARS);
    EXPECT_EQ(registerProc(77, Palette, HostProc, 71, nullptr), APIERR_GENERAL) << "bad token";
    ASSERT_EQ(Open(), Palette);
    ASSERT_EQ(Register(Palette, 71), NoError);
    EXPECT_EQ(StandIn::RegisteredPalettes(), std::vector<Int32>{Palette});
    // None of these messages closes the palette; it is still open when Close is sent further down.
    for (Int32 message = PaletteMsg_HideBegin; message <= PaletteMsg_DisableEnd; ++message)
        EXPECT_TRUE(StandIn::SendPaletteMessage(Palette, message));
    // A reference that nobody registered is answered with false.
    EXPECT_FALSE(StandIn::SendPaletteMessage(55, 2));
    // Close: the palette closes itself from the host's callback.
    rec.messages.clear();
    // Reference 0 is not a registered number, yet the message reaches the one registered palette,
    // and HostProc is told 400. Its close runs inside this call, so "3:0" is there on return.
    EXPECT_TRUE(StandIn::SendPaletteMessage(0, PaletteMsg_Close));
    EXPECT_EQ(rec.hostMessages.back(), std::to_string(Palette) + ":1");
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"3:0"}));
    EXPECT_FALSE(DGIsDialogOpen(Palette));
    // Closing the palette does not end its registration, so the first call succeeds. The second
    // finds nothing left and returns an error.
    EXPECT_EQ(unregister(0, Palette), NoError);
    EXPECT_EQ(unregister(0, Palette), APIERR_BADID);
}

TEST_F(PaletteTest, ClicksCarryModifiersAndFollowItemRules)
{
    ASSERT_EQ(Open(), Palette);
    DGDisableItem(Palette, 8);
    struct Case {
        Int16 item;
        UInt32 modifiers;
        bool accepted;
    };
    const Case cases[] = {
        {1, DG_MOD_SHIFT | DG_MOD_COMMAND, true},
        {3, 0, true},
        {6, DG_MOD_OPTION, true},
        {8, 0, false},   // disabled
        {42, 0, false},  // missing
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(StandIn::ClickModelessItem(Palette, c.item, c.modifiers, &error), c.accepted)
            << c.item;
        // A refused click must give a reason. The checks below are skipped because no message
        // came, and clickModifiers would still hold those of the click before.
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(rec.clickModifiers, c.modifiers) << c.item;
        DGMousePosData mouse{};
        // The mouse position reports the modifiers and the item of the latest click, even after
        // the click has been handled.
        ASSERT_TRUE(DGGetMousePosition(Palette, &mouse));
        EXPECT_EQ(mouse.modifiers, c.modifiers);
        EXPECT_EQ(mouse.item, c.item);
    }
    EXPECT_TRUE(DGGetCheckBoxState(Palette, 3)) << "a click flips the check box";
    // Any member of the group can be named: asking through item 5 gives 6, the one that is set.
    EXPECT_EQ(DGGetCheckedRadio(Palette, 5), 6) << "radio 6 set, 5 cleared";
    EXPECT_EQ(DGGetItemValLong(Palette, 5), 0);

    DGHideModelessDialog(Palette);
    std::string error;
    EXPECT_FALSE(StandIn::ClickModelessItem(Palette, 1, 0, &error)) << "hidden palette";
    DGShowModelessDialog(Palette, 0);
    // The click is accepted although the palette is gone when it returns; the last message is then
    // the close and not the click.
    rec.closeOnClick = true;
    EXPECT_TRUE(StandIn::ClickModelessItem(Palette, 1, 0, &error)) << error;
    EXPECT_FALSE(DGIsDialogOpen(Palette)) << "closed from inside its own click";
    EXPECT_EQ(rec.messages.back(), "3:0");
}

TEST_F(PaletteTest, ValuesAreKeptAsTheHostKeepsThem)
{
    ASSERT_EQ(Open(), Palette);
    struct Case {
        Int16 item;
        double set;
        double kept;
    };
    // An integer edit rounds to the nearest whole number and then keeps to its bounds: 3.6 gives
    // 4, 3.4 gives 3 and 12 gives 10. The real edit only keeps to its bounds, so 1.25 stays as it
    // is.
    const Case cases[] = {
        {7, 3.6, 4.0}, {7, 3.4, 3.0}, {7, 12.0, 10.0}, {7, -1.0, 0.0},
        {9, 3.0, 2.5}, {9, 0.1, 0.5}, {9, 1.25, 1.25},
    };
    for (const Case& c : cases) {
        DGSetItemValDouble(Palette, c.item, c.set);
        EXPECT_EQ(DGGetItemValDouble(Palette, c.item), c.kept) << c.item << " " << c.set;
    }
    // Bounds that are no whole numbers keep an integer edit at the whole numbers inside them.
    DGSetItemValDouble(Palette, 7, 9.0);
    // The largest whole number not above 2.5 is 2, so the 9 set before drops to 2 at once, without
    // a new value being set.
    DGSetItemMaxDouble(Palette, 7, 2.5);
    EXPECT_EQ(DGGetItemValDouble(Palette, 7), 2.0) << "the new bound moves the value";
    // The smallest whole number not below 0.5 is 1, so setting 0 gives 1.
    DGSetItemMinDouble(Palette, 7, 0.5);
    DGSetItemValDouble(Palette, 7, 0.0);
    EXPECT_EQ(DGGetItemValDouble(Palette, 7), 1.0);
    DGSelectRadio(Palette, 6);
    EXPECT_EQ(DGGetCheckedRadio(Palette, 5), 6);
    // Setting a radio's value to 1 acts like selecting it: item 6 is cleared, and asking through
    // item 6 names 5.
    DGSetItemValLong(Palette, 5, 1);
    EXPECT_EQ(DGGetCheckedRadio(Palette, 6), 5);
    DGSetCheckBoxState(Palette, 3, true);
    EXPECT_EQ(DGGetItemValLong(Palette, 3), 1);

    // Item 0 stands for all items of the palette.
    DGSetItemEnable(Palette, 0, false);
    for (Int16 item = 1; item <= 9; ++item)
        EXPECT_FALSE(DGIsItemEnabled(Palette, item)) << item;
    DGSetItemEnable(Palette, 0, true);
    EXPECT_TRUE(DGIsItemEnabled(Palette, 9));
    DGSetFocus(Palette, -1);
    EXPECT_EQ(DGGetFocus(Palette), -1);
}

TEST_F(PaletteTest, HelpIndexSelectsTheTooltip)
{
    ASSERT_EQ(Open(), Palette);
    const struct {
        Int16 index;
        const char* tooltip;
    } cases[] = {{0, ""}, {1, "Info"}, {2, "About"}, {7, "O programme"}, {8, ""}};
    for (const auto& c : cases) {
        DGSetItemHelpIndex(Palette, 1, c.index);
        // The index is kept as set even where no text belongs to it: 8 is read back as 8 while the
        // tooltip is empty.
        EXPECT_EQ(DGGetItemHelpIndex(Palette, 1), c.index);
        EXPECT_EQ(Shown(1).tooltip, c.tooltip) << c.index;
    }
    DGSetItemHelpIndex(Palette, 2, 2);
    EXPECT_EQ(Shown(2).tooltip, "") << "an item without help texts";
}

TEST_F(PaletteTest, DrawingIsRecordedPerUpdate)
{
    // Must be set before Open, since the first update, and so the drawing, happens inside it.
    rec.draw = true;
    ASSERT_EQ(Open(), Palette);
    // Each line is recorded with its start as well as its end: the second starts at 10 0, where
    // the first stopped.
    const std::vector<std::string> expected = {"fore 255 0 0", "fill 0 0 64 12",
                                               "polygon 2",    "move 0 0",
                                               "line 0 0 10 0", "line 10 0 10 5.5",
                                               "text 2 3 X:"};
    EXPECT_EQ(StandIn::DrawnOperations(Palette, 1), expected);
    EXPECT_TRUE(StandIn::DrawnOperations(Palette, 2).empty());
    // This rectangle is drawn with the context of the update that Open sent; it does not appear in
    // the record read after the redraw.
    DGDrawFillRect(rec.lastContext, 1, 1, 2, 2);  // the update has ended
    DGRedrawItem(Palette, 1);
    EXPECT_EQ(StandIn::DrawnOperations(Palette, 1), expected) << "a redraw replaces the record";
    DGModelessClose(Palette);
    EXPECT_EQ(StandIn::DrawnOperations(Palette, 1), expected) << "kept after closing";
}

// Cells of fields with the update flag are drawn by the add-on, each in its own record.
TEST_F(PaletteTest, ListCellsOfFlaggedFieldsAreDrawn)
{
    ASSERT_EQ(Open(), Palette);
    // Fields are set up before rows are added. Field 2 runs from 40 to 56, so its cells are 16
    // wide, and the row height makes them 15 high.
    DGListSetTabFieldCount(Palette, 10, 2);
    DGListSetTabFieldData(Palette, 10, 2, 40, 56);
    DGListSetItemHeight(Palette, 10, 15);
    DGListSetTabFieldUpdateFlag(Palette, 10, 2, true);
    DGListInsertItem(Palette, 10, DG_LIST_BOTTOM);
    DGListInsertItem(Palette, 10, DG_LIST_BOTTOM);
    struct Case {
        Int16 row;
        Int16 field;
        std::vector<std::string> cells;
    };
    // Row 0 means all rows and field 0 all flagged fields. Asking for field 1 draws nothing,
    // because only field 2 carries the update flag.
    const Case cases[] = {{0, 0, {"1,2,16,15", "2,2,16,15"}},
                          {2, 0, {"2,2,16,15"}},
                          {0, 1, {}},
                          {1, 2, {"1,2,16,15"}}};
    for (const Case& c : cases) {
        rec.cells.clear();
        DGListRedrawTabItem(Palette, 10, c.row, c.field);
        EXPECT_EQ(rec.cells, c.cells) << c.row << " " << c.field;
    }
    // Drawings are kept per cell: the colour's last part is 2 for row 2, and the cell in field 1
    // has no record.
    EXPECT_EQ(StandIn::DrawnCellOperations(Palette, 10, 2, 2),
              (std::vector<std::string>{"fore 0 0 2", "fill 0 0 16 15"}));
    EXPECT_TRUE(StandIn::DrawnCellOperations(Palette, 10, 1, 1).empty());
    rec.cells.clear();
    DGRedrawDialog(Palette);
    EXPECT_EQ(rec.cells.size(), 2u) << "a redraw of the dialog draws the cells too";
    // The list has two fields, so flagging a third is reported as a failure.
    DGListSetTabFieldUpdateFlag(Palette, 10, 3, true);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u) << "no field 3";
}

TEST_F(PaletteTest, ListRowsPopUpEntriesAndItemGeometry)
{
    ASSERT_EQ(Open(), Palette);
    DGListSetTabFieldCount(Palette, 10, 2);
    DGListSetTabFieldData(Palette, 10, 1, 5, 285);
    Int16 begin = -1;
    Int16 end = -1;
    DGListGetTabFieldData(Palette, 10, 1, &begin, &end);
    EXPECT_EQ(begin, 5);
    EXPECT_EQ(end, 285);
    DGListGetTabFieldData(Palette, 10, 2, &begin, &end);
    EXPECT_EQ(end, 0) << "a field never set";
    for (int i = 0; i < 3; ++i)
        DGListInsertItem(Palette, 10, DG_LIST_BOTTOM);
    EXPECT_EQ(DGListViewGetItemUserData(Palette, 10, 2), 0) << "0 at the start";
    // The number does not fit in 32 bits, so reading it back shows that the value is kept in full.
    DGListViewSetItemUserData(Palette, 10, 2, 1234567890123);
    EXPECT_EQ(DGListViewGetItemUserData(Palette, 10, 2), 1234567890123);
    DGListSetItemUserData(Palette, 10, 3, 1);
    EXPECT_EQ(DGListGetItemUserData(Palette, 10, 3), 1) << "a plain list keeps a value per row";
    EXPECT_TRUE(DGListSetTabItemIcon(Palette, 10, 3, 2, InvalidResModule, DG_STOCK_ICON_EMPTY_BOX));
    EXPECT_EQ(DGListGetTabItemIcon(Palette, 10, 3, 2), DG_STOCK_ICON_EMPTY_BOX) << "a stock icon";
    DGListSelectItem(Palette, 10, 3);
    DGListDeselectItem(Palette, 10, 0);
    EXPECT_EQ(DGListGetSelected(Palette, 10, 1), 0) << "row 0 deselects every row";
    EXPECT_FALSE(DGListIsSeparatorItem(Palette, 10, 1));
    // As with deselecting, row 0 stands for all rows here.
    DGListDeleteItem(Palette, 10, 0);
    EXPECT_EQ(DGListGetItemCount(Palette, 10), 0) << "row 0 deletes every row";

    DGPopUpInsertItem(Palette, 11, DG_POPUP_BOTTOM);
    // The separator counts as an entry, so the next item is entry 3 and the count is 3.
    DGPopUpInsertSeparator(Palette, 11, DG_POPUP_BOTTOM);
    DGPopUpInsertItem(Palette, 11, DG_POPUP_BOTTOM);
    DGPopUpSetItemStatus(Palette, 11, 3, DG_POPUP_NOT_SELECTABLE);
    EXPECT_EQ(DGPopUpGetItemCount(Palette, 11), 3);
    // Entry 2 is the separator and entry 3 is marked as not selectable. A refused selection leaves
    // the old one, which is entry 1 although the test never selected it.
    for (Int16 entry : {Int16(2), Int16(3)}) {
        DGPopUpSelectItem(Palette, 11, entry);
        EXPECT_EQ(DGPopUpGetSelected(Palette, 11), 1) << "entry " << entry << " is refused";
    }
    // Clearing the status makes the same selection succeed, so the refusal came from the status
    // and not from the entry's place.
    DGPopUpSetItemStatus(Palette, 11, 3, 0);
    DGPopUpSelectItem(Palette, 11, 3);
    EXPECT_EQ(DGPopUpGetSelected(Palette, 11), 3);

    const Int16 width = DGGetItemWidth(Palette, 2);
    EXPECT_GT(width, 0);
    EXPECT_GT(DGGetItemHeight(Palette, 2), 0);
    DGBeginMoveGrowItems(Palette);
    // Moves by 4 and -6 and grows by 10 and -100. From left 0, top 26 and size 64 by 20, this
    // gives left 4, top 20 and right 4 + 74 = 78. The height would be -80 and is kept at 0, so the
    // bottom is 20 as well.
    DGMoveGrowItem(Palette, 2, 4, -6, 10, -100);
    DGEndMoveGrowItems(Palette);
    EXPECT_EQ(DGGetItemWidth(Palette, 2), width + 10) << "the width as the item stands";
    EXPECT_EQ(DGGetItemHeight(Palette, 2), 0);
    rec.messages.clear();
    DGRedrawItem(Palette, 2);
    // An item without height still gets its update, and only the named item is redrawn.
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.item2Rect, "4,20,78,20") << "moved by 4, -6; 10 wider; no height left";
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

TEST_F(PaletteTest, MenuItemTextsAndCodedCalls)
{
    StandIn::MenuRegistration menu;
    menu.listId = 32501;
    // The first text is the menu's title, so item 1 is the second text and the valid items are 1
    // to 3. That is why 4 is refused although there are four texts.
    menu.texts = {"Glebixon", "Show Glebixon Palette", "Language", "About..."};
    StandIn::Host().menus.push_back(menu);
    auto interface = reinterpret_cast<HostProc_Interface>(table[Slot_Interface]);
    auto goodies = reinterpret_cast<HostProc_Goodies>(table[Slot_Goodies]);
    ASSERT_NE(interface, nullptr);
    ASSERT_NE(goodies, nullptr);
    struct Case {
        Int16 list;
        Int32 item;
        GSErrCode result;
    };
    const Case cases[] = {{32501, 1, NoError}, {32501, 3, NoError}, {32501, 4, APIERR_BADID},
                          {32501, 0, APIERR_BADID}, {32509, 1, APIERR_BADID}};
    for (const Case& c : cases) {
        API_MenuItemRef ref{};
        ref.menuResID = c.list;
        ref.itemIndex = c.item;
        // The codes that start with a caret are not part of the text shown: the item reads back
        // without them. The cast is needed because the call takes a plain pointer that is not
        // const.
        EXPECT_EQ(interface(0, APICode("SMIT"), &ref,
                            const_cast<char16_t*>(u"Hide Glebixon Palette^E3^ES")),
                  c.result)
            << c.list << " " << c.item;
    }
    EXPECT_EQ(StandIn::MenuItemText(32501, 1), "Hide Glebixon Palette");
    EXPECT_EQ(StandIn::MenuItemText(32501, 2), "Language") << "the registered text";
    EXPECT_EQ(StandIn::MenuItemText(32501, 9), "");
    API_MenuItemRef ref{};
    // A missing text, an unknown code and missing parameters are refused alike.
    EXPECT_EQ(interface(0, APICode("SMIT"), &ref, nullptr), APIERR_BADPARS);
    EXPECT_EQ(interface(0, APICode("XXXX"), nullptr, nullptr), APIERR_BADPARS);
    EXPECT_EQ(goodies(0, APICode("OPAR"), nullptr, nullptr), APIERR_BADPARS);
    EXPECT_EQ(goodies(5, APICode("CMPI"), nullptr, nullptr), APIERR_GENERAL) << "bad token";
}

// An extension handler serves its code; the dialog manager's codes still answer.
bool ServeTest(Int32 code, void*, void*, GSErrCode* result)
{
    // Returning false passes the code on, so other codes keep their usual answer. The result is
    // written only for the code served here.
    if (code != APICode("XTST"))
        return false;
    *result = 7;
    return true;
}

TEST_F(PaletteTest, GoodiesHandlersExtendTheDispatch)
{
    StandIn::AddGoodiesHandler(ServeTest);
    auto goodies = reinterpret_cast<HostProc_Goodies>(table[Slot_Goodies]);
    EXPECT_EQ(goodies(0, APICode("XTST"), nullptr, nullptr), 7);
    EXPECT_EQ(goodies(0, APICode("CPIC"), nullptr, nullptr), APIERR_BADPARS);
}

TEST_F(PaletteTest, ColourDialogTakesItsAnswer)
{
    struct Case {
        const char* answer;  // null: none announced
        Int16 result;
        UInt16 red;
    };
    // A part from 0 to 255 is widened to 16 bits, so 255 becomes 65535. Cancelling returns 0 and
    // leaves the caller's 100 in place. With no answer announced the outcome is the same, plus one
    // failure.
    const Case cases[] = {{"color 255 128 0", 1, 65535}, {"color cancel", 0, 100},
                          {nullptr, 0, 100}};
    for (const Case& c : cases) {
        if (c.answer != nullptr) {
            StandIn::DialogAnswer answer;
            std::string error;
            ASSERT_TRUE(StandIn::ParseDialogAnswer(c.answer, &answer, &error)) << error;
            StandIn::QueueDialogAnswer(answer);
        }
        UInt16 r = 100, g = 100, b = 100;
        EXPECT_EQ(DGGetColor(u"Colour", &r, &g, &b), c.result) << (c.answer ? c.answer : "-");
        EXPECT_EQ(r, c.red);
        EXPECT_EQ(StandIn::TakeScenarioFailures().size(), c.answer ? 0u : 1u);
    }
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    // The cancelled and the unannounced dialogs are recorded too, next to the accepted one.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].color);
    EXPECT_EQ(shown[0].smallText, "255 128 0");
    // Refused are a part above 255, too few parts, words after cancel and a word that is neither
    // cancel nor numbers.
    for (const char* bad : {"color 256 0 0", "color 1 2", "color cancel now", "color red"}) {
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_FALSE(StandIn::ParseDialogAnswer(bad, &answer, &error)) << bad;
    }
}

}  // namespace

namespace {

// As with any ASSERT in a helper, a text that does not parse ends only this function; the test
// goes on without that answer.
void QueueAnswer(const std::string& text)
{
    StandIn::InputAnswer answer;
    std::string error;
    ASSERT_TRUE(StandIn::ParseInputAnswer(text, &answer, &error)) << text << ": " << error;
    StandIn::QueueInputAnswer(answer);
}

}  // namespace

TEST_F(PaletteTest, StepsTypedIntoAPaletteDuringAnInput)
{
    ASSERT_EQ(Open(), Palette);
    // Drops the init and update entries, so that only the messages caused by the typed steps are
    // compared below.
    rec.messages.clear();
    QueueAnswer("palette 400 text 8 Hill 2");
    QueueAnswer("palette 400 value 7 4");
    QueueAnswer("point 3 4");
    // Asks for one point with a fresh structure each time. Palette steps at the head of the queue
    // are played while the host waits, and the input goes on until a point answers it, so the
    // first call uses up three answers.
    const auto ask = [&] {
        API_GetPointType point{};
        std::strcpy(point.prompt, "Where");
        const GSErrCode err = reinterpret_cast<HostProc_Interface>(table[Slot_Interface])(
            0, APICode("IPOI"), &point, nullptr);
        return std::make_pair(err, point.pos);
    };
    const auto [err, pos] = ask();
    EXPECT_EQ(err, NoError);
    EXPECT_DOUBLE_EQ(pos.x, 3.0);
    EXPECT_EQ(Shown(8).text, "Hill 2");
    EXPECT_DOUBLE_EQ(Shown(7).value, 4.0);
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"6:8", "6:7"})) << "change messages";

    // A click that asks the host to end the input cancels it; the point after stays queued.
    rec.endInputOnClick = table[Slot_Interface];
    // The click reaches PaletteProc, which calls the host's interface again while ask is still
    // waiting in it. The input returns as cancelled before the point is looked at, leaving one
    // answer pending.
    QueueAnswer("palette 400 click 4");
    QueueAnswer("point 5 6");
    EXPECT_EQ(ask().first, APIERR_CANCEL);
    EXPECT_EQ(StandIn::PendingInputAnswers(), 1u);
    // With the switch off, the next ask takes the point 5 6 that was left.
    rec.endInputOnClick = nullptr;
    EXPECT_EQ(ask().first, NoError);

    // A step the palette cannot take is reported; the input still takes its answer.
    QueueAnswer("palette 400 value 99 1");
    // Item 99 does not exist, so the step before gives one failure; this point still completes the
    // input.
    QueueAnswer("point 1 1");
    EXPECT_EQ(ask().first, NoError);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
    std::string error;
    StandIn::InputAnswer answer;
    // A palette answer needs a step after the id, and the id must be a number.
    EXPECT_FALSE(StandIn::ParseInputAnswer("palette 400", &answer, &error));
    EXPECT_FALSE(StandIn::ParseInputAnswer("palette x click 1", &answer, &error));
    StandIn::ResetInput();
}
