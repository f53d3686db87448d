// tests/dialogs/SettingsDialogTest.cpp - a settings pair over a test record, run by the scripted user.
//
// A small basic and advanced dialog (test resources, served in-process) edit a five-field test
// record through the framework: header, texts, switching both ways with the typed values, the
// accept step's flags, the layer check on OK, Cancel, positions, and the drawing of colour
// samples and attribute previews in a user item.
#include "TestDialogResources.h"

#include "dialogs/DialogServices.h"
#include "dialogs/ItemDrawing.h"
#include "dialogs/SettingsDialog.h"

#include "common/Language.h"
#include "common/ResString.h"
#include "model/SettingsRecords.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInProject.h"
#include "tests/testing/LayerBuilders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// --- the test record and its pair -------------------------------------------------------------

struct TestSettings : IndexedSettings<TestSettings> {
    // The number after each field is its index. The accessors below, the accept calls and the
    // modified array all use that numbering, so a field that moves must be renumbered in all of
    // them.
    UInt16 pen = 0;      // 0
    UInt16 layer = 1;    // 1
    double depth = 0.0;  // 2
    MV_String name;      // 3
    UInt16 fill = 0;     // 4

    // Gives the address of a 16-bit field, or null when the index belongs to another type. The
    // three accessors split the indices between them: 0, 1 and 4 here, 2 in RealField and 3 in
    // TextField, so each index is answered by exactly one.
    UInt16* ShortField(Int16 index)
    {
        return index == 0 ? &pen : index == 1 ? &layer : index == 4 ? &fill : nullptr;
    }
    double* RealField(Int16 index) { return index == 2 ? &depth : nullptr; }
    MV_String* TextField(Int16 index) { return index == 3 ? &name : nullptr; }
};
// Sizes the modified arrays, so it must stay one above the highest field index, 4.
constexpr size_t kTestFields = 5;

// What the basic header needs besides the record. The show functions copy it into the dialog data,
// and Init passes it on to SetSettingsDlgHeader.
struct TestExtras {
    Int16 headerMode = 0;
    Int32 editedCount = 0;
};
using TestDlgData = SettingsDlgData<TestSettings, kTestFields, TestExtras>;

constexpr Int16 kBasicId = 32001;
constexpr Int16 kAdvancedId = 32002;

// Item numbers of one dialog, given to the handler templates so that one set of functions serves
// both dialogs. A zero means the dialog has no such item, as with fill and swatches in the basic
// one, and the handlers test fill for zero before using it.
struct ItemMap {
    Int16 resourceId;
    Int16 pen, penControl, depth, name, layer, switchItem, fill, swatches;
};
constexpr ItemMap kBasic = {kBasicId, 4, 5, 6, 9, 7, 8, 0, 0};
constexpr ItemMap kAdvanced = {kAdvancedId, 6, 7, 8, 9, 10, 11, 12, 13};

// What the test dialogs saw: the client position at each click, the preview results.
struct ClickSeen {
    // One entry per click: the resource id of the dialog, the item, and the client position read
    // before the click is handled.
    Int16 dialog, item, x, y;
};
// The handlers are free functions with no access to the fixture, so what they record and what
// steers them sits at namespace scope. SetUp resets all four variables, otherwise one test's
// clicks would be counted in the next.
std::vector<ClickSeen> clicksSeen;
std::vector<GSErrCode> previewResults;
bool moveBasicAtInit = false;
Int16 advancedResource = kAdvancedId;  // another id: a dialog the host cannot open

// The framework hands over only the head of the dialog data. The downcast holds because both show
// functions pass a TestDlgData; a handler used with another data type must not call this.
TestDlgData& Data(SettingsDlgHead& head)
{
    return static_cast<TestDlgData&>(head);
}

// Copies the items into the work record and leaves the target alone. Accept calls it before
// comparing, and Click hands it to the common click handler as a callback.
template <const ItemMap& M>
void ReadItems(SettingsDlgHead& head)
{
    TestDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    // The pen comes from the edit item, not from the pen control beside it. That is enough only
    // because Change and Track keep the two in step.
    data.work.pen = UInt16(DGGetItemValLong(d, M.pen));
    data.work.layer = UInt16(DGGetItemValLong(d, M.layer));
    data.work.depth = DGGetItemValDouble(d, M.depth);
    data.work.name = GetItemString(d, M.name);
    // Without a fill item work.fill is not read, so it says nothing about the user's choice;
    // Accept skips field 4 under the same condition.
    if (M.fill != 0)
        data.work.fill = UInt16(DGGetItemValLong(d, M.fill));
}

// Fills the items from the target record, not from work. A dialog reopened after a switch
// therefore shows whatever the other one stored in the shared record.
template <const ItemMap& M>
void Init(SettingsDlgHead& head)
{
    TestDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    if (M.resourceId == kBasicId) {
        // Item 3 is the header text in the basic dialog only. In the advanced one that number is
        // the banner's user item, and the logo sits in item 5.
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
        // Only the basic dialog is ever moved here, so when the advanced one turns up at 120, 80
        // the position can only have come through the switch.
        if (moveBasicAtInit)
            DGSetDialogClientPosition(d, 1, 120, 80);
    } else {
        SetAdvancedDlgLogo(d, 5, false, false);
    }
    SetSettingsDlgStandardTexts(d, 17);
    RegisterUserControl(UserControl_Pen, d, M.penControl);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    const TestSettings& r = *data.target;
    DGSetItemValLong(d, M.pen, r.pen);
    // The edit and the control both start from the same pen, since ReadItems looks at the one and
    // the user sees both.
    DGSetItemValLong(d, M.penControl, r.pen);
    DGSetItemValLong(d, M.layer, r.layer);
    DGSetItemValDouble(d, M.depth, r.depth);
    DGSetItemText(d, M.name, TextUnits(r.name));
    if (M.fill != 0) {
        RegisterUserControl(UserControl_Fill, d, M.fill);
        DGSetItemValLong(d, M.fill, r.fill);
        // The fill sample is coloured with the record's pen, which is why the pen handlers below
        // are given the fill item too.
        SetColourSwatch(d, M.fill, r.pen, 1);
    }
}

// Reads the items, then compares field by field with the target, writing and flagging those that
// differ. The reading must come first, or the comparison would run on old work values. The index
// passed must suit the accept function's type: 0, 1 and 4 are shorts, 2 is the real and 3 the
// text.
template <const ItemMap& M>
void Accept(SettingsDlgHead& head)
{
    ReadItems<M>(head);
    TestDlgData& data = Data(head);
    AcceptShortField(*data.target, data.work, data.modified, 0);
    AcceptShortField(*data.target, data.work, data.modified, 1);
    AcceptRealField(*data.target, data.work, data.modified, 2);
    AcceptTextField(*data.target, data.work, data.modified, 3);
    if (M.fill != 0)
        AcceptShortField(*data.target, data.work, data.modified, 4);
}

// Notes the position first, because the common handler may take the click and return early. OK's
// layer check and the switch go through SettingsDlgCommonClick, whose result is returned as it
// stands; a click it does not take gives 0.
template <const ItemMap& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    ClickSeen seen{M.resourceId, item, 0, 0};
    DGGetDialogClientPosition(head.dialogId, DG_POS_CLIENT, 1, &seen.x, &seen.y);
    clicksSeen.push_back(seen);
    Int16 result = 0;
    if (SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result))
        return result;
    return 0;
}

// Carries a pen typed in the edit over to the pen control and, where there is one, the fill
// sample. M.fill is 0 in the basic dialog.
template <const ItemMap& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    if (item == M.pen)
        PenPairEditChanged(head.dialogId, M.pen, M.penControl, M.fill, 1);
}

// The opposite direction to Change: a pen picked in the control goes into the edit, from where
// ReadItems will fetch it.
template <const ItemMap& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    if (item == M.penControl)
        PenPairControlTracked(head.dialogId, M.penControl, M.pen, M.fill, 1);
}

// The advanced dialog's sample item: an orange square, the whole item in blue, then the
// previews of pen 5, fill 3, material 1 (draws nothing) and the missing pen 300 in cells.
void Update(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    // The banner gets every update before the filter below, since it belongs to item 3 and would
    // be missed after the early return.
    UpdateDialogBanner(head, item, update);
    if (item != kAdvanced.swatches || update == nullptr)
        return;
    ItemDrawContext draw;
    InitItemDrawContext(draw, update, ItemDraw_UserItem);
    const double orange[3] = {1.0, 0.5, 0.0};
    const ShortRect square = {0, 0, 16, 16};
    FillItemRect(draw, orange, &square);
    const double blue[3] = {0.0, 0.0, 1.0};
    // A null rectangle stands for the whole item, so this covers the orange square; the recorder
    // still lists both fills in order.
    FillItemRect(draw, blue, nullptr);
    // A list cell made by hand with the size of item 13, 60 by 20. It borrows the item's own draw
    // context so that the previews are recorded under that item.
    const DGListCellUpdateData cell = {head.dialogId, item, 1, 1, 60, 20, update->drawContext};
    // The third argument is half the sample's width. Around the cell's middle at 30, a value of 8
    // gives 22 to 38 and a value of 20 gives 10 to 50; both samples run from 2 to 18 in height.
    const ShortRect sample = CentredSampleRect(60, 20, 8);
    const ShortRect fillSample = CentredSampleRect(60, 20, 20);
    // The four results are compared as a whole list in the recorder test, which therefore relies
    // on the item being updated once per showing.
    previewResults.push_back(DrawAttributePreview(&cell, 5, API_PenID, &sample));
    previewResults.push_back(DrawAttributePreview(&cell, 3, API_FilltypeID, &fillSample));
    previewResults.push_back(DrawAttributePreview(&cell, 1, API_MaterialID, &sample));
    previewResults.push_back(DrawAttributePreview(&cell, 300, API_PenID, &sample));
}

// The leading pair is the size the dialog gets on screen: the header test expects 400 by 300
// although the resource says 300 by 200. The Update place is null because the basic dialog draws
// nothing itself.
const SettingsDlgHandlers kBasicHandlers = {400, 300, Init<kBasic>, Accept<kBasic>,
                                            Click<kBasic>, Change<kBasic>, Track<kBasic>,
                                            nullptr, nullptr};
const SettingsDlgHandlers kAdvancedHandlers = {500, 400, Init<kAdvanced>, Accept<kAdvanced>,
                                               Click<kAdvanced>, Change<kAdvanced>,
                                               Track<kAdvanced>, Update, nullptr};

// The host calls back a plain function, so each dialog has its own, whose only job is to name the
// handler table for the dispatcher.
Int16 TestBasicDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(kBasicHandlers, message, dialId, item, userData, msgData);
}
Int16 TestAdvancedDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                          void* msgData)
{
    return DispatchSettingsDlgMessage(kAdvancedHandlers, message, dialId, item, userData,
                                      msgData);
}

bool TestBasicDlg(TestDlgData& data, TestSettings* target, const TestExtras& extras)
{
    // The extras must be in place before the dialog is shown, because Init reads them while it
    // opens.
    data.extras = extras;
    return ShowSettingsDlg(data, target, kBasicId, TestBasicDlgProc);
}
bool TestAdvancedDlg(TestDlgData& data, TestSettings* target, const TestExtras& extras)
{
    data.extras = extras;
    // Uses the variable rather than kAdvancedId, so a test can name a dialog that the resources do
    // not contain.
    return ShowSettingsDlg(data, target, advancedResource, TestAdvancedDlgProc);
}

// The tool's side: its own copy of the settings through the loop, back only when confirmed.
struct ToolEdit {
    // The loop's outcome and the indices of the fields flagged by the confirming dialog; flags
    // stays empty after a cancel.
    SettingsPairOutcome outcome;
    std::vector<int> flags;
};
// Runs the pair on a copy and writes it back only on result 0. Values accepted at a switch are
// already in the copy by then, so a later Cancel drops them together with the copy.
ToolEdit EditTestSettings(TestSettings& settings, Int16 headerMode = DialogHeader_Default,
                          Int32 editedCount = 0)
{
    TestSettings record = settings;
    TestDlgData basic;
    TestDlgData advanced;
    const TestExtras extras{headerMode, editedCount};
    ToolEdit edit;
    edit.outcome = RunSettingsPairLoop(
        record, basic, advanced,
        [&](TestDlgData& d, TestSettings* r) { return TestBasicDlg(d, r, extras); },
        [&](TestDlgData& d, TestSettings* r) { return TestAdvancedDlg(d, r, extras); });
    if (edit.outcome.result == 0) {
        settings = record;
        // Each dialog has its own modified array, and only that of the dialog closed with OK is
        // reported. Changes made before a switch are in the record but not in these flags.
        const UInt8* flags = edit.outcome.byAdvanced ? advanced.modified : basic.modified;
        for (size_t i = 0; i < kTestFields; ++i)
            if (flags[i] != 0)
                edit.flags.push_back(int(i));
    }
    return edit;
}

// --- resources ----------------------------------------------------------------------------------

using TestResources::Item;

// The item numbers here must agree with kBasic and kAdvanced and with the numbers written in the
// scripted answers. Item 13 must also stay 60 by 20, the size that Update and the expected drawing
// use.
TestResources::Blob TestBlob()
{
    TestResources::Blob blob;
    blob.AddDialog({kBasicId, 300, 200, "basic", {
        {1, DG_ITEM_BUTTON, 300, 260, 80, 26},
        {2, DG_ITEM_BUTTON, 210, 260, 80, 26},
        {3, DG_ITEM_TEXT, 10, 10, 200, 20},
        {4, DG_ITEM_EDIT, 10, 40, 60, 20, "", true, 0, true, 255, true},
        {5, DG_ITEM_USERCONTROL, 80, 40, 40, 20},
        {6, DG_ITEM_EDIT, 10, 70, 60, 20, "", true, -100, true, 100},
        {7, DG_ITEM_USERCONTROL, 10, 100, 150, 20},
        {8, DG_ITEM_ICONBUTTON, 10, 260, 40, 26},
        {9, DG_ITEM_EDIT, 10, 130, 150, 20},
    }});
    blob.AddDialog({kAdvancedId, 400, 300, "advanced", {
        {1, DG_ITEM_BUTTON, 400, 360, 80, 26},
        {2, DG_ITEM_BUTTON, 310, 360, 80, 26},
        {3, DG_ITEM_USERITEM, 0, 0, 101, 330},
        {4, DG_ITEM_PICTURE, 110, 10, 100, 100},
        {5, DG_ITEM_ICON, 390, 10, 100, 100},
        {6, DG_ITEM_EDIT, 110, 120, 60, 20, "", true, 0, true, 255, true},
        {7, DG_ITEM_USERCONTROL, 180, 120, 40, 20},
        {8, DG_ITEM_EDIT, 110, 150, 60, 20, "", true, -100, true, 100},
        {9, DG_ITEM_EDIT, 110, 180, 150, 20},
        {10, DG_ITEM_USERCONTROL, 110, 210, 150, 20},
        {11, DG_ITEM_ICONBUTTON, 110, 360, 40, 26},
        {12, DG_ITEM_USERCONTROL, 230, 120, 40, 20},
        {13, DG_ITEM_USERITEM, 280, 120, 60, 20},
    }});
    blob.AddIcon(32501, "logo");
    blob.AddIcon(32524, "logo, variant");
    blob.AddIcon(32515, "switch");
    // String numbers count from one: Init asks for title 17, which is element 16 here.
    std::vector<std::string> titles(17, "");
    titles[16] = "Test settings";
    blob.AddStringList({32551, titles});
    // The spaces inside the editing words are part of the header, which is joined as "Editing ",
    // the count and " entities".
    std::vector<std::string> words(20, "");
    words[17] = "Creation";
    words[18] = "Editing ";
    words[19] = " entities";
    blob.AddStringList({32581, words});
    // Button texts and layer messages, again numbered from one, so "OK" in element 63 is string
    // 64. The layer test compares its alerts with these texts letter by letter.
    std::vector<std::string> common(64, "");
    common[4] = "Cancel";
    common[8] = "Show/Unlock";
    common[28] = "The chosen layer is hidden and/or blocked.";
    common[29] = "The former layer of this tool has been deleted. Please choose another layer.";
    common[63] = "OK";
    blob.AddStringList({32711, common});
    return blob;
}

class SettingsPairTest : public TestResources::ServedDialogsTest {
protected:
    TestResources::Blob Resources() const override { return TestBlob(); }
    void SetUp() override
    {
        ServedDialogsTest::SetUp();
        clicksSeen.clear();
        previewResults.clear();
        moveBasicAtInit = false;
        advancedResource = kAdvancedId;
    }
    // The dialogs shown, by id (alerts as 0).
    static std::vector<Int16> ShownIds()
    {
        std::vector<Int16> ids;
        for (const StandIn::ShownDialog& shown : StandIn::ShownDialogs())
            ids.push_back(shown.alert ? 0 : shown.id);
        return ids;
    }
    // The starting record. Tests that expect a flag type something different from these values,
    // since typing the same value would flag nothing.
    static TestSettings Start()
    {
        TestSettings s;
        s.pen = 3;
        s.layer = 1;
        s.depth = 1.5;
        s.name = MV_String("Basin", MV_EncodingSystem);
        s.fill = 2;
        return s;
    }
    static std::string Utf8(const MV_String& text)
    {
        // A text without a buffer counts as empty. The length is passed along, so the conversion
        // does not depend on a terminator.
        return text.buffer == nullptr ? std::string()
                                      : StandIn::ToUtf8(std::u16string(text.buffer, text.length));
    }
};

// --- header and texts ---------------------------------------------------------------------------

TEST_F(SettingsPairTest, BasicHeaderTellsTheEditMode)
{
    const struct {
        Int16 mode;
        Int32 count;
        const char* header;
    } cases[] = {
        {DialogHeader_Default, 0, "Default"},
        {DialogHeader_Creation, 0, "Creation"},
        {DialogHeader_Editing, 1, "Editing 1 entities"},  // no singular form
        {DialogHeader_Editing, 3, "Editing 3 entities"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // Serving anew for each case starts the list of shown dialogs afresh, which the size of
        // one checked below depends on.
        Serve();
        Answer("dialog 32001: click 2");
        TestSettings settings = Start();
        EditTestSettings(settings, c.mode, c.count);
        const auto shown = StandIn::ShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(FindShown(shown[0], 3)->text, c.header);
        EXPECT_EQ(shown[0].title, "Test settings");
        EXPECT_EQ(FindShown(shown[0], 1)->text, "OK");
        EXPECT_EQ(FindShown(shown[0], 2)->text, "Cancel");
        EXPECT_EQ(shown[0].width, 400);
        EXPECT_EQ(shown[0].height, 300);
    }
}

// --- switching, OK and the flags ----------------------------------------------------------------

TEST_F(SettingsPairTest, SwitchingKeepsTypedValuesAndOkFlagsOnlyTheLastDialogsChanges)
{
    // One answer per dialog, queued in the order in which they will open: basic, advanced, basic
    // again. Items 8 and 11 are the switch buttons of the two dialogs.
    Answer("dialog 32001: value 4 7; value 6 2.5; click 8");
    Answer("dialog 32002: text 9 Pond; click 11");
    Answer("dialog 32001: value 6 3.25; click 1");
    TestSettings settings = Start();
    const ToolEdit edit = EditTestSettings(settings);

    EXPECT_EQ(edit.outcome.result, 0);
    EXPECT_FALSE(edit.outcome.byAdvanced);
    EXPECT_EQ(settings.pen, 7);
    EXPECT_DOUBLE_EQ(settings.depth, 3.25);
    EXPECT_EQ(Utf8(settings.name), "Pond");
    // The basic dialog has no fill item and the advanced answer leaves it alone, so the fill
    // passes through both switches unchanged.
    EXPECT_EQ(settings.fill, 2);
    // Pen and name changed before a switch and are in the record already: only the depth,
    // changed in the confirming dialog, is flagged.
    EXPECT_EQ(edit.flags, std::vector<int>({2}));

    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(ShownIds(), std::vector<Int16>({kBasicId, kAdvancedId, kBasicId}));
    EXPECT_EQ(FindShown(shown[1], 6)->value, 7);      // advanced opened with the typed pen
    EXPECT_EQ(FindShown(shown[1], 7)->value, 7);      // and its control
    EXPECT_EQ(FindShown(shown[1], 8)->value, 2.5);    // and depth
    EXPECT_EQ(FindShown(shown[1], 5)->image, 32501);  // the plain logo
    EXPECT_EQ(FindShown(shown[2], 9)->text, "Pond");  // back in basic: the name typed there
    EXPECT_EQ(FindShown(shown[2], 4)->value, 7);
}

TEST_F(SettingsPairTest, OkInTheAdvancedDialogTakesItsFlags)
{
    Answer("dialog 32001: click 8");
    Answer("dialog 32002: value 6 9; text 9 Lake; value 12 4; click 1");
    TestSettings settings = Start();
    const ToolEdit edit = EditTestSettings(settings);

    EXPECT_EQ(edit.outcome.result, 0);
    EXPECT_TRUE(edit.outcome.byAdvanced);
    EXPECT_EQ(settings.pen, 9);
    EXPECT_EQ(Utf8(settings.name), "Lake");
    EXPECT_EQ(settings.fill, 4);
    // Depth and layer were shown but not altered, so 1 and 2 are missing from the list.
    EXPECT_EQ(edit.flags, std::vector<int>({0, 3, 4}));
}

TEST_F(SettingsPairTest, PenEditAndPenControlFollowEachOther)
{
    Answer("dialog 32001: value 4 12; click 1");
    TestSettings settings = Start();
    EditTestSettings(settings);
    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // Only the edit was typed into; the 12 in the control arrived through Change.
    EXPECT_EQ(FindShown(shown[0], 5)->value, 12);
    EXPECT_EQ(settings.pen, 12);
}

TEST_F(SettingsPairTest, CancelLeavesTheSettingsUntouched)
{
    const struct {
        const char* what;
        std::vector<std::string> answers;
        std::vector<Int16> shown;
        // Only the last row sets this: it names a dialog absent from the resources, so the switch
        // has nothing to open.
        Int16 advanced = kAdvancedId;
    } cases[] = {
        {"cancel in basic", {"dialog 32001: value 4 9; click 2"}, {kBasicId}},
        {"cancel in advanced after typing in both",
         {"dialog 32001: value 4 9; click 8", "dialog 32002: value 8 5; text 9 X; click 2"},
         {kBasicId, kAdvancedId}},
        {"closed by the host after switching back",
         {"dialog 32001: value 4 9; click 8", "dialog 32002: click 11", "dialog 32001: close 2"},
         {kBasicId, kAdvancedId, kBasicId}},
        {"the advanced dialog cannot open", {"dialog 32001: value 4 9; click 8"}, {kBasicId},
         32099},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Serve();
        // Set for each row, because SetUp runs once per test and not once per case.
        advancedResource = c.advanced;
        for (const std::string& answer : c.answers)
            Answer(answer);
        TestSettings settings = Start();
        const ToolEdit edit = EditTestSettings(settings);
        // A dialog that cannot open ends the loop like a Cancel: the pen 9 typed before the switch
        // is lost as well.
        EXPECT_EQ(edit.outcome.result, 1);
        EXPECT_TRUE(edit.flags.empty());
        EXPECT_EQ(settings.pen, 3);
        EXPECT_DOUBLE_EQ(settings.depth, 1.5);
        EXPECT_EQ(Utf8(settings.name), "Basin");
        EXPECT_EQ(ShownIds(), c.shown);
        // The host reports a dialog it does not have.
        EXPECT_EQ(StandIn::TakeScenarioFailures().size(), c.advanced == kAdvancedId ? 0u : 1u);
    }
}

TEST_F(SettingsPairTest, SwitchHandsThePositionToTheOtherDialog)
{
    moveBasicAtInit = true;
    Answer("dialog 32001: click 8");
    Answer("dialog 32002: click 1");
    TestSettings settings = Start();
    EditTestSettings(settings);
    ASSERT_EQ(clicksSeen.size(), 2u);
    // The first entry is the switch click in the basic dialog, the second the OK click in the
    // advanced one, which never sets a position itself.
    EXPECT_EQ(clicksSeen[0].x, 120);
    EXPECT_EQ(clicksSeen[0].y, 80);
    EXPECT_EQ(clicksSeen[1].dialog, kAdvancedId);
    EXPECT_EQ(clicksSeen[1].x, 120);
    EXPECT_EQ(clicksSeen[1].y, 80);
}

// --- the layer check on OK ----------------------------------------------------------------------

TEST_F(SettingsPairTest, OkChecksTheLayer)
{
    const Int16 hidden = layer_builders::AddLayer("Hidden", APILay_Hidden);
    const Int16 locked = layer_builders::AddLayer("Locked", APILay_Locked);
    const Int16 both = layer_builders::AddLayer("Both", APILay_Hidden | APILay_Locked);
    // A layer number that none of the calls above returns, standing for a layer that has been
    // deleted.
    const Int16 missing = 40;
    const char* const question = "The chosen layer is hidden and/or blocked.";
    const char* const deleted =
        "The former layer of this tool has been deleted. Please choose another layer.";
    // Two rows need a second click in their answer. After Cancel in the warning, or after the
    // deleted-layer message, the dialog stays open, so click 2 has to close it and the result
    // becomes 1. Show/Unlock clears both layer flags and lets OK go through, leaving a status of
    // 0.
    const struct {
        const char* what;
        Int16 layer;
        const char* dialogAnswer;
        Int16 alertButton;  // 0: no alert
        Int32 result;
        const char* alertText;
        Int16 alertKind;
        Int16 flagsAfter;
    } cases[] = {
        {"shown and unlocked", 1, "dialog 32001: click 1", 0, 0, nullptr, 0, 0},
        {"hidden, Show/Unlock", hidden, "dialog 32001: click 1", 1, 0, question, DG_WARNING, 0},
        {"hidden and locked, Show/Unlock", both, "dialog 32001: click 1", 1, 0, question,
         DG_WARNING, 0},
        {"locked, Cancel keeps the dialog open", locked, "dialog 32001: click 1; click 2", 2, 1,
         question, DG_WARNING, APILay_Locked},
        {"deleted", missing, "dialog 32001: click 1; click 2", 1, 1, deleted, DG_ERROR, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(c.dialogAnswer);
        // Queued only where an alert is due, so that no answer is left over for the next case.
        if (c.alertButton != 0)
            Answer("alert " + std::to_string(c.alertButton));
        // The list of shown dialogs runs on from case to case here, so each case counts from where
        // the last one ended.
        const size_t before = StandIn::ShownDialogs().size();
        TestSettings settings = Start();
        settings.layer = UInt16(c.layer);
        ToolEdit edit;
        StandIn::UserAction("edit", [&] {
            edit = EditTestSettings(settings);
            return true;
        });
        EXPECT_EQ(edit.outcome.result, c.result);
        const auto shown = StandIn::ShownDialogs();
        ASSERT_EQ(shown.size() - before, c.alertButton != 0 ? 2u : 1u);
        if (c.alertButton != 0) {
            // The alert is last in the list even though its dialog closes after it, so the entries
            // follow the order of opening.
            const StandIn::ShownDialog& alert = shown.back();
            EXPECT_TRUE(alert.alert);
            EXPECT_EQ(alert.alertKind, c.alertKind);
            EXPECT_EQ(alert.largeText, c.alertText);
            const std::vector<std::string> buttons =
                c.alertKind == DG_WARNING ? std::vector<std::string>({"Show/Unlock", "Cancel"})
                                          : std::vector<std::string>({"OK"});
            EXPECT_EQ(alert.buttons, buttons);
        }
        // A deleted layer has no status to compare.
        if (c.layer != missing) {
            EXPECT_EQ(layer_builders::LayerStatus(c.layer), c.flagsAfter);
        }
    }
}

TEST_F(SettingsPairTest, ShowUnlockOutsideACommandIsAnUndoableStepOfItsOwn)
{
    const Int16 hidden = layer_builders::AddLayer("Hidden", APILay_Hidden | APILay_Locked);
    Answer("dialog 32001: click 1");
    Answer("alert 1");
    TestSettings settings = Start();
    settings.layer = UInt16(hidden);
    // A settings dialog's OK comes from no command: the layer change opens its own step.
    const Int32 depth = StandIn::UndoDepth();
    // Called directly, not through StandIn::UserAction as in the test above, so that no
    // surrounding action is open when the layer is changed.
    const ToolEdit edit = EditTestSettings(settings);
    EXPECT_EQ(edit.outcome.result, 0);
    EXPECT_EQ(layer_builders::LayerStatus(hidden), 0);
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    ASSERT_TRUE(StandIn::Undo());
    // One undo brings back both flags, so showing and unlocking form a single step.
    EXPECT_EQ(layer_builders::LayerStatus(hidden), APILay_Hidden | APILay_Locked);
}

// --- the accept step ----------------------------------------------------------------------------

TEST(SettingsAcceptStep, RealsDifferFromATenthOfAMillionth)
{
    // The target depth is zero, so each typed value is itself the difference. The limit belongs to
    // the written side: 1e-7 is stored, 0.99e-7 is not, and the sign makes no difference.
    const struct {
        double typed;
        bool written;
    } cases[] = {
        {0.0, false}, {0.5e-7, false}, {0.99e-7, false}, {-0.99e-7, false},
        {1e-7, true}, {-1e-7, true},   {2.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestSettings target;
        TestSettings work;
        work.depth = c.typed;
        UInt8 modified[kTestFields] = {};
        AcceptRealField(target, work, modified, 2);
        EXPECT_EQ(modified[2], c.written ? 1 : 0);
        // Below the limit the target keeps its exact old value and does not drift by the small
        // difference.
        EXPECT_EQ(target.depth, c.written ? c.typed : 0.0);
    }
}

TEST(SettingsAcceptStep, TextsAndShortsWriteOnlyWhatChanged)
{
    TestSettings target;
    target.name = MV_String("same", MV_EncodingSystem);
    target.pen = 4;
    // Starting from an equal record, the first two calls must leave both flags at zero; the same
    // calls after the edits below must set them.
    TestSettings work = target;
    UInt8 modified[kTestFields] = {};
    AcceptTextField(target, work, modified, 3);
    AcceptShortField(target, work, modified, 0);
    EXPECT_EQ(modified[3], 0);
    EXPECT_EQ(modified[0], 0);

    work.name = MV_String("other", MV_EncodingSystem);
    work.pen = 5;
    AcceptTextField(target, work, modified, 3);
    AcceptShortField(target, work, modified, 0);
    EXPECT_EQ(modified[3], 1);
    EXPECT_EQ(modified[0], 1);
    EXPECT_EQ(target.pen, 5);
    EXPECT_EQ(CompareText(target.name, 0, work.name, 0, 0), 0);

    // A text beyond the flagged indices is written without a flag.
    UInt8 fewer[3] = {};
    // The earlier call made the two names equal, so the target needs a different text again or
    // there would be nothing to write.
    target.name = MV_String("x", MV_EncodingSystem);
    AcceptTextField(target, work, fewer, 3);
    EXPECT_EQ(CompareText(target.name, 0, work.name, 0, 0), 0);
    EXPECT_EQ(fewer[0] + fewer[1] + fewer[2], 0);
}

// --- drawing ----------------------------------------------------------------------------------

TEST_F(SettingsPairTest, RecorderShowsTheSwatchesAndPreviews)
{
    // Components are scaled by 255 and cut off, not rounded: 0.5 gives 127 and 0.25 gives 63, as
    // the expected list shows for this pen.
    SetPenColour(5, 1.0, 0.5, 0.25);

    Answer("dialog 32001: click 8");
    // Cancel is enough here, since the sample item is drawn while the dialog is open and not on
    // OK.
    Answer("dialog 32002: click 2");
    TestSettings settings = Start();
    EditTestSettings(settings);

    const std::vector<std::string> expected = {
        // orange square
        "fore 255 127 0", "fill 0 0 16 16", "fore 0 0 0", "pen 1", "frame 0 0 16 16",
        // the whole item, 60 x 20
        "fore 0 0 255", "fill 0 0 60 20", "fore 0 0 0", "pen 1", "frame 0 0 60 20",
        // pen 5 in the centred 16 x 16 square of a 60 x 20 cell
        "fore 255 127 63", "fill 22 2 38 18", "fore 0 0 0", "pen 1", "frame 22 2 38 18",
        // fill 3: its pattern, black on white, framed black; then solid again
        "fore 0 0 0", "back 255 255 255", "pattern 0000000000000000", "fill 10 2 50 18",
        "pattern ffffffffffffffff", "fore 0 0 0", "pen 1", "frame 10 2 50 18",
        // a material and a missing pen draw nothing
    };
    EXPECT_EQ(StandIn::DrawnOperations(kAdvancedId, 13), expected);
    // Without the library picture the banner stays empty.
    EXPECT_TRUE(StandIn::DrawnOperations(kAdvancedId, 3).empty());
    // A material counts as success although it draws nothing; only the pen that does not exist
    // reports an error.
    EXPECT_EQ(previewResults,
              std::vector<GSErrCode>({NoError, NoError, NoError, APIERR_BADINDEX}));
}

TEST(ItemDrawing, ImagesNeedAnIndexAndADrawContext)
{
    DGUserUpdateData update = {1, 3, 0, 0, 101, 330, nullptr};
    EXPECT_FALSE(DrawImageInUserItem(&update, 5, true));
    // The variable only supplies an address that is not null. The image index 0 has to be refused
    // before the context is used for drawing.
    int context = 0;
    update.drawContext = &context;
    EXPECT_FALSE(DrawImageInUserItem(&update, 0, true));
    EXPECT_FALSE(DrawImageInUserItem(nullptr, 5, false));
}

TEST(ItemDrawing, ContextsAndRectangles)
{
    // The rectangle runs from 30 to 130 and from 40 to 90, so the size expected below is 100 wide
    // and 50 high, counted from zero.
    DGUserUpdateData update = {1, 2, 30, 40, 130, 90, nullptr};
    ItemDrawContext draw;
    InitItemDrawContext(draw, &update, ItemDraw_UserItem);
    EXPECT_EQ(CompareText(draw.fontName, 0, MV_String("Times new roman", MV_EncodingSystem), 0, 0),
              0);
    EXPECT_EQ(draw.fontSize, 12);
    const ShortRect whole = ItemRectSize(draw);
    EXPECT_EQ(whole.bottom, 50);
    EXPECT_EQ(whole.right, 100);
    ASSERT_NE(draw.update, nullptr);
    EXPECT_EQ(draw.update->scale, 1.0);

    // For a list cell the rectangle ends one short of the size given: 60 by 20 becomes right 59
    // and bottom 19. A user item's rectangle, above, is not shortened.
    DGListCellUpdateData cell = {1, 2, 3, 1, 60, 20, nullptr};
    InitItemDrawContext(draw, &cell, ItemDraw_ListBoxCell);
    EXPECT_EQ(draw.rect.bottom, 19);
    EXPECT_EQ(draw.rect.right, 59);

    ShortRect copy;
    // The return value packs the four members into 64 bits with the first one lowest, so 1, 2, 3,
    // 4 reads backwards in the hexadecimal number.
    const UInt64 packed = CopyShortRect(copy, ShortRect{1, 2, 3, 4});
    EXPECT_EQ(copy.right, 4);
    EXPECT_EQ(packed, 0x0004000300020001ull);

    // Half of 255 is 127.5, and the expected 127 fixes that the fraction is dropped.
    const double half[3] = {1.0, 0.5, 0.0};
    const ColourRGB8 c = ColourFromReals(half);
    EXPECT_EQ(c.red, 255);
    EXPECT_EQ(c.green, 127);
    EXPECT_EQ(c.blue, 0);
}

}  // namespace
