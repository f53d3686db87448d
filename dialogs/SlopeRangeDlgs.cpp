// dialogs/SlopeRangeDlgs.cpp - the slope analysis pair over one item layout per dialog.
#include "SlopeRangeDlgs.h"

#include "Alerts.h"
#include "DialogServices.h"

#include "common/FontList.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/SettingsHostDefaults.h"

#include "HostDialogs.h"

namespace {

// Items both dialogs share.
constexpr Int16 LowerBoundText = 7;    // 7 to 11: bounds 1 to 5 as text
// The runs of bounds and pens are addressed as first item plus index, so the item numbers within a
// run must stay consecutive.
constexpr Int16 BoundEdit = 19;        // 19 to 24: bounds 1 to 6
constexpr Int16 SixthBoundEcho = 25;
// Edit item and control of a class pen share the same offset in their runs: 28 and 35 both belong
// to index 2.
constexpr Int16 PenEdit = 26;          // 26 to 32: class pens
constexpr Int16 PenControl = 33;       // 33 to 39
constexpr Int16 LayerItem = 66;
constexpr Int16 SwitchItem = 67;
constexpr Int16 TitleEntry = 31;       // "Slope analysis"

// Where the fields of one dialog sit; 0: not in this dialog.
struct SlopeLayout {
    Int16 dialogId;
    Int16 clientWidth, clientHeight;
    // The advanced dialog has no check2D, so its layout holds 0 there and the code tests for 0
    // before using the item.
    Int16 check2D, check3D, raise;
    Int16 headers[3];
    // framePen, framePenControl and zeros are present or absent together: Init and ReadItems test
    // framePen alone and then use the zeros item as well.
    Int16 font, textSize, textPen, textPenControl, framePen, framePenControl, zeros;
    Int16 mm;
    struct ItemText {
        Int16 item, list, entry;
    } texts[8];
    struct ItemIcon {
        Int16 item, icon;
    } icons[9];
};

// The values follow the member order of SlopeLayout, so a member inserted there shifts everything
// after it here. Rows with item 0 are unused and skipped when the texts and icons are set.
constexpr SlopeLayout kBasic = {
    SlopeAnalysisBasicDlgId, 700, 403,
    43, 45, 47,
    {51, 53, 55},
    57, 59, 62, 63, 0, 0, 0,
    60,
    {{5, StringList::ToolTexts, 9}, {40, StringList::DialogTexts, 56},
     {48, StringList::ToolTexts, 10}, {50, StringList::DialogTexts, 199},
     {52, StringList::DialogTexts, 200}, {54, StringList::DialogTexts, 201}, {0, 0, 0},
     {0, 0, 0}},
    {{42, 32562}, {44, 32564}, {46, 32624}, {56, 32604}, {58, 32618}, {61, 32543},
     {65, 32541}, {SwitchItem, SwitchButtonIcon}, {0, 0}},
};

// Item 63 is the zeros check box and also the last text row, which is where its caption comes
// from.
constexpr SlopeLayout kAdvanced = {
    SlopeAnalysisAdvancedDlgId, 480, 741,
    0, 42, 44,
    {47, 49, 51},
    53, 55, 58, 59, 61, 62, 63,
    56,
    {{6, StringList::DialogTexts, 196}, {40, StringList::DialogTexts, 197},
     {45, StringList::DialogTexts, 198}, {46, StringList::DialogTexts, 199},
     {48, StringList::DialogTexts, 200}, {50, StringList::DialogTexts, 201},
     {60, StringList::DialogTexts, 202}, {63, StringList::DialogTexts, 203}},
    {{4, 32514}, {41, 32564}, {43, 32624}, {52, 32604}, {54, 32618}, {57, 32543},
     {65, 32541}, {SwitchItem, SwitchButtonIcon}, {0, 0}},
};

// The dialog id alone picks the layout, which lets both dialogs share one set of handlers. Any id
// other than the advanced one gets the basic layout.
const SlopeLayout& LayoutOf(const SettingsDlgHead& head)
{
    return head.dialogId == SlopeAnalysisAdvancedDlgId ? kAdvanced : kBasic;
}

SlopeAnalysisDlgData& DataOf(SettingsDlgHead& head)
{
    return static_cast<SlopeAnalysisDlgData&>(head);
}

UInt16 ItemShort(Int16 d, Int16 item) { return UInt16(DGGetItemValLong(d, item)); }

void SetText(Int16 d, Int16 item, const MV_String& text) { DGSetItemText(d, item, TextUnits(text)); }

struct Bounds {
    Int16 values[6] = {};
};

// Repeats the bounds in the display items: the first five as text in items 7 to 11, the sixth as a
// number in item 25. Init calls it with the stored bounds, Change with the typed ones.
void EchoBounds(Int16 d, const Bounds& bounds)
{
    for (Int16 k = 0; k < 5; ++k)
        SetText(d, Int16(LowerBoundText + k), FormatInteger(bounds.values[k], 0));
    DGSetItemValLong(d, SixthBoundEcho, bounds.values[5]);
}

// Reads what the edit items hold at this moment, in order or not, so the dialog must be open.
Bounds TypedBounds(Int16 d)
{
    Bounds b;
    for (Int16 k = 0; k < 6; ++k)
        b.values[k] = Int16(DGGetItemValLong(d, Int16(BoundEdit + k)));
    return b;
}

void EnableRaise(Int16 d, const SlopeLayout& m)
{
    if (DGGetCheckBoxState(d, m.check3D))
        DGEnableItem(d, m.raise);
    else
        DGDisableItem(d, m.raise);
}

// Fills either dialog from the target record. The layout decides which items exist; the header
// belongs to the basic dialog, the logo to the advanced one.
void Init(SettingsDlgHead& head)
{
    const SlopeLayout& m = LayoutOf(head);
    SlopeAnalysisDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    const SlopeRangeSettings& r = *data.target;
    if (d == SlopeAnalysisBasicDlgId)
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    else
        SetAdvancedDlgLogo(d, 5, false, false);
    SetSettingsDlgStandardTexts(d, TitleEntry);
    for (const auto& t : m.texts)
        if (t.item != 0)
            SetText(d, t.item, LocalString(t.list, t.entry));
    SetText(d, m.mm, MV_String("mm"));
    for (const auto& icon : m.icons)
        if (icon.item != 0)
            SetItemIcon(d, icon.item, icon.icon);
    for (Int16 k = 0; k < 7; ++k)
        RegisterUserControl(UserControl_Pen, d, Int16(PenControl + k));
    RegisterUserControl(UserControl_Pen, d, m.textPenControl);
    if (m.framePenControl != 0)
        RegisterUserControl(UserControl_Pen, d, m.framePenControl);
    RegisterUserControl(UserControl_Layer, d, LayerItem);

    Bounds bounds;
    for (Int16 k = 0; k < 6; ++k) {
        // ReadItems stores a bound as an unsigned 16-bit value, so -5 is read as 65531; the signed
        // cast turns that back into -5 for display.
        bounds.values[k] = Int16(r.limits[k]);
        DGSetItemValLong(d, Int16(BoundEdit + k), bounds.values[k]);
    }
    EchoBounds(d, bounds);
    for (Int16 k = 0; k < 7; ++k) {
        DGSetItemValLong(d, Int16(PenEdit + k), r.colours[k]);
        DGSetItemValLong(d, Int16(PenControl + k), r.colours[k]);
    }
    // Guards against addressing item 0 in the dialog that lacks this check box.
    if (m.check2D != 0)
        DGSetCheckBoxState(d, m.check2D, r.shown2D != 0);
    DGSetCheckBoxState(d, m.check3D, r.shown3D != 0);
    DGSetItemValDouble(d, m.raise, r.raise);
    for (Int16 k = 0; k < 3; ++k)
        SetText(d, m.headers[k], r.legendTexts[k]);
    FillFontPopup(d, m.font, r.font, GetDefaultTextFontName(), FontNames());
    DGSetItemValDouble(d, m.textSize, r.textSize);
    DGSetItemValLong(d, m.textPen, r.textPen);
    DGSetItemValLong(d, m.textPenControl, r.textPen);
    if (m.framePen != 0) {
        DGSetItemValLong(d, m.framePen, r.framePen);
        DGSetItemValLong(d, m.framePenControl, r.framePen);
        DGSetCheckBoxState(d, m.zeros, r.showZeros != 0);
    }
    DGSetItemValLong(d, LayerItem, r.layer);
    DGDisableItem(d, SixthBoundEcho);
    // Comes after the 3D check box has been set, because the state is read from that item.
    EnableRaise(d, m);
}

// Moves the items into the working copy and leaves the target alone. Fields without an item keep
// the value they had there: shown2D in the advanced dialog, framePen and showZeros in the basic
// one.
void ReadItems(SettingsDlgHead& head)
{
    const SlopeLayout& m = LayoutOf(head);
    SlopeAnalysisDlgData& data = DataOf(head);
    const Int16 d = data.dialogId;
    SlopeRangeSettings& w = data.work;
    for (Int16 k = 0; k < 6; ++k)
        w.limits[k] = ItemShort(d, Int16(BoundEdit + k));
    for (Int16 k = 0; k < 7; ++k)
        w.colours[k] = ItemShort(d, Int16(PenEdit + k));
    if (m.check2D != 0)
        w.shown2D = DGGetCheckBoxState(d, m.check2D) ? 1 : 0;
    w.shown3D = DGGetCheckBoxState(d, m.check3D) ? 1 : 0;
    w.raise = DGGetItemValDouble(d, m.raise);
    for (Int16 k = 0; k < 3; ++k)
        w.legendTexts[k] = GetItemString(d, m.headers[k]);
    // Without fonts to offer the pop-up holds nothing to read: the font stays.
    if (DGPopUpGetItemCount(d, m.font) > 0)
        w.font = GetPopupItemString(d, m.font, 0);
    w.textSize = DGGetItemValDouble(d, m.textSize);
    w.textPen = ItemShort(d, m.textPen);
    w.layer = ItemShort(d, LayerItem);
    if (m.framePen != 0) {
        w.framePen = ItemShort(d, m.framePen);
        w.showZeros = DGGetCheckBoxState(d, m.zeros) ? 1 : 0;
    }
}

// Reads the items, then passes each field of this dialog to the target by index. Both dialogs
// accept 0 to 20 and 23; 24 is accepted only by the basic dialog, 21 and 22 only by the advanced
// one, so together they cover the 25 flags.
void Accept(SettingsDlgHead& head)
{
    ReadItems(head);
    SlopeAnalysisDlgData& data = DataOf(head);
    SlopeRangeSettings& t = *data.target;
    const SlopeRangeSettings& w = data.work;
    const bool basic = data.dialogId == SlopeAnalysisBasicDlgId;
    for (Int16 i = 0; i <= 12; ++i)
        AcceptShortField(t, w, data.modified, i);
    AcceptShortField(t, w, data.modified, basic ? Int16(24) : Int16(13));
    if (basic)
        AcceptShortField(t, w, data.modified, 13);
    AcceptRealField(t, w, data.modified, 14);
    // Indexes 15 to 18 are the texts. The pointer from TextField is used directly, so this range
    // must hold only indexes that have a text field.
    for (Int16 i = 15; i <= 18; ++i)
        SlopeAnalysisApplyText(data, i, *data.work.TextField(i));
    AcceptRealField(t, w, data.modified, 19);
    for (const Int16 i : {Int16(20), Int16(23)})
        AcceptShortField(t, w, data.modified, i);
    if (!basic)
        for (const Int16 i : {Int16(21), Int16(22)})
            AcceptShortField(t, w, data.modified, i);
}

Int16 Click(SettingsDlgHead& head, Int16 item)
{
    // Item 1 is OK. Returning 0 after a failed check keeps the dialog open with the typed bounds
    // still in place. Other items, the switch button among them, go on without this check.
    if (item == 1 && !ValidateSlopeIntervals(DataOf(head)))
        return 0;
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, LayerItem, SwitchItem, ReadItems, &result);
    return result;
}

// Passes an edited item on to what depends on it: bounds to their echoes, pens to their controls.
// For class pens the partner is computed, so edit item 28 gives 28 + 33 - 26 = 35.
void Change(SettingsDlgHead& head, Int16 item)
{
    const SlopeLayout& m = LayoutOf(head);
    const Int16 d = head.dialogId;
    // A bound being typed passes through values out of order: the order is checked at OK.
    if (item >= BoundEdit && item < BoundEdit + 6)
        EchoBounds(d, TypedBounds(d));
    else if (item >= PenEdit && item < PenEdit + 7)
        PenPairEditChanged(d, item, Int16(item + PenControl - PenEdit));
    else if (item == m.check3D)
        EnableRaise(d, m);
    else if (item == m.textPen)
        PenPairEditChanged(d, m.textPen, m.textPenControl);
    else if (m.framePen != 0 && item == m.framePen)
        PenPairEditChanged(d, m.framePen, m.framePenControl);
}

// The way back from control to edit item: control 35 gives 35 - 33 + 26 = 28. ReadItems takes pens
// from the edit items only, so a picked pen has to arrive there.
void Track(SettingsDlgHead& head, Int16 item)
{
    const SlopeLayout& m = LayoutOf(head);
    const Int16 d = head.dialogId;
    if (item >= PenControl && item < PenControl + 7)
        PenPairControlTracked(d, item, Int16(item - PenControl + PenEdit));
    else if (item == m.textPenControl)
        PenPairControlTracked(d, m.textPenControl, m.textPen);
    else if (m.framePenControl != 0 && item == m.framePenControl)
        PenPairControlTracked(d, m.framePenControl, m.framePen);
}

void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// The check box of the 3D display reports a click, not a change.
Int16 ClickOrChange(SettingsDlgHead& head, Int16 item)
{
    // Change has the branch that enables the raise item, so the click is sent there; 0 keeps the
    // dialog open.
    if (item == LayoutOf(head).check3D) {
        Change(head, item);
        return 0;
    }
    return Click(head, item);
}

// Apart from the size and the banner both tables hold the same handlers, which find their items
// through LayoutOf at run time.
const SettingsDlgHandlers BasicHandlers = {kBasic.clientWidth, kBasic.clientHeight, Init,
                                           Accept, ClickOrChange, Change, Track, nullptr,
                                           nullptr};
const SettingsDlgHandlers AdvancedHandlers = {kAdvanced.clientWidth, kAdvanced.clientHeight,
                                              Init, Accept, ClickOrChange, Change, Track,
                                              Banner, nullptr};

bool Show(SlopeAnalysisDlgData& data, SlopeRangeSettings* settings, Int16 id,
          DGDialCallBack proc)
{
    return ShowSettingsDlg(data, settings, id, proc);
}

}  // namespace

// Each bound must be strictly greater than the one before. With 2, 4, 4, 8, 10, 12 the test fails
// at k = 2, because 4 is not less than 4, and the alert appears once.
bool ValidateSlopeIntervals(SlopeAnalysisDlgData& data)
{
    const Bounds b = TypedBounds(data.dialogId);
    bool increasing = true;
    for (Int16 k = 1; k < 6; ++k)
        increasing = increasing && b.values[k - 1] < b.values[k];
    if (increasing)
        return true;
    ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                 LocalString(StringList::Messages, MessageSlopeBoundsNotCongruent),
                 MV_String(""));
    return false;
}

void SlopeAnalysisApplyText(SlopeAnalysisDlgData& data, Int16 index, const MV_String& text)
{
    // An empty item and an empty field are the same text, however either holds it.
    MV_String* field = data.target->TextField(index);
    // An index without a text field does nothing, and an equal text returns before the write, so
    // its flag is not set. The length test comes first, so two empty texts never reach
    // CompareText.
    if (field == nullptr || (text.length == 0 && field->length == 0) ||
        CompareText(text, 0, *field, 0, 0) == 0)
        return;
    *field = text;
    // Keeps the write inside the 25 flags; the text itself has already been stored by then.
    if (index >= 0 && index < 25)
        data.modified[index] = 1;
}

// The id and the handler table must belong to the same dialog: the id selects the item layout, the
// table the window size and the banner.
bool SlopeAnalysisBasicDlg(SlopeAnalysisDlgData& data, SlopeRangeSettings* settings)
{
    return Show(data, settings, SlopeAnalysisBasicDlgId, SettingsDlgProc<BasicHandlers>);
}

bool SlopeAnalysisAdvancedDlg(SlopeAnalysisDlgData& data, SlopeRangeSettings* settings)
{
    return Show(data, settings, SlopeAnalysisAdvancedDlgId, SettingsDlgProc<AdvancedHandlers>);
}

// The loop is given the basic function first and the advanced one second. The changed parameter is
// a reference to an array of exactly 25, so a caller with another size does not compile.
bool RunSlopeAnalysisPair(SlopeRangeSettings& settings, UInt8 (&changed)[25], Int16 headerMode,
                          Int32 editedCount)
{
    return RunSettingsPairMarkingChanges<SlopeAnalysisDlgData>(settings, changed, headerMode,
                                                               editedCount, SlopeAnalysisBasicDlg,
                                                               SlopeAnalysisAdvancedDlg);
}
