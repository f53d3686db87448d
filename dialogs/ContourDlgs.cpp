// dialogs/ContourDlgs.cpp - the contour-line settings pair over one item layout per dialog.
#include "ContourDlgs.h"

#include "Alerts.h"
#include "DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Where each field sits in one dialog of the pair; 0: not in this dialog.
struct ContourLayout {
    Int16 dialogId;
    Int16 clientWidth, clientHeight;
    // The pen is held by two items, an edit and a user control; step is the distance between
    // contour levels.
    Int16 first, final, step, layer, lineType, pen, penControl;
    Int16 check2D, check3D, checkSection;
    Int16 mainCheck, mainPen, mainPenControl, mainStep;
    Int16 switchItem;
    Int16 rangeLine;  // the basic dialog's altitude range line
    Int16 logo;       // the advanced dialog's logo picture
    Int16 banner;     // the advanced dialog's banner user item
    // An inclusive run of consecutive items that EnableMainGroup switches as one. It must leave
    // out mainCheck, or clearing the box would disable the box itself: the runs are 25 to 30 with
    // the box at 32, and 16 to 21 with the box at 15.
    Int16 mainGroupFirst, mainGroupLast;
    // Items that ContourDlgInit disables when more than one element is edited.
    Int16 multiEditDisabled[7];
    // An item of 0 marks an unused row, which ContourDlgInit skips, so a dialog may have fewer
    // than eight texts.
    struct ItemText {
        Int16 item, list, entry;
    } texts[8];
};

// The values are positional. The zeros say that this dialog has no section check box, no logo and
// no banner; the code that handles those tests for 0 first.
constexpr ContourLayout kBasic = {
    ContourBasicDlgId, 360, 458,
    10, 12, 14, 35, 15, 17, 18,
    20, 22, 0,
    32, 29, 30, 26,
    36, 6, 0, 0,
    25, 30,
    {10, 12, 14, 32, 25, 26, 27},
    {{7, StringList::ToolTexts, 11}, {9, StringList::DialogTexts, 41},
     {11, StringList::DialogTexts, 42}, {13, StringList::DialogTexts, 44},
     {23, StringList::ToolTexts, 12}, {25, StringList::DialogTexts, 46}, {0, 0, 0}, {0, 0, 0}},
};

// Here the altitude range line is the missing item. Numbers don't carry over between the layouts:
// 32 is the line type here and the main lines' check box in kBasic.
constexpr ContourLayout kAdvanced = {
    ContourAdvancedDlgId, 460, 460,
    8, 10, 12, 35, 32, 30, 31,
    24, 28, 26,
    15, 17, 18, 20,
    36, 0, 5, 3,
    16, 21,
    {8, 10, 12, 15, 19, 20, 21},
    {{6, StringList::DialogTexts, 40}, {7, StringList::DialogTexts, 41},
     {9, StringList::DialogTexts, 42}, {11, StringList::DialogTexts, 44},
     {13, StringList::DialogTexts, 45}, {19, StringList::DialogTexts, 46},
     {22, StringList::DialogTexts, 56}, {0, 0, 0}},
};

constexpr Int16 kTitleEntry = 8;  // "Contour line settings"

// The context of the dialog of the pair that is open; the pair's dialogs are modal and never
// nest.
ContourDlgContext g_context{};

// The dialog is recognised by its resource id, and any other id gets the basic layout. The
// handlers call this each time instead of keeping a layout of their own.
const ContourLayout& LayoutOf(const SettingsDlgHead& head)
{
    return head.dialogId == ContourAdvancedDlgId ? kAdvanced : kBasic;
}

ContourDlgData& DataOf(SettingsDlgHead& head) { return static_cast<ContourDlgData&>(head); }

// Without a terrain both altitudes are 0, so 0 > 0 fails and no limits are set. A flat terrain,
// say 5 to 5, counts as known only when useRange is set.
bool HasTerrainRange(const ContourDlgContext& c)
{
    return c.lowest != nullptr && c.highest != nullptr &&
           (c.useRange != 0 || *c.highest > *c.lowest);
}

// Item 0 is passed over, so the section switch can be set the same way for both dialogs.
void SetCheck(Int16 dialId, Int16 item, UInt16 value)
{
    if (item != 0)
        DGSetCheckBoxState(dialId, item, value != 0);
}

// Built from the altitudes put into the edits. Only ContourDlgInit calls it, so the line does not
// follow later typing.
void SetRangeLine(Int16 dialId, const ContourLayout& layout, double first, double final)
{
    if (layout.rangeLine == 0)
        return;
    MV_String line = LocalString(StringList::ToolTexts, 13);
    line += " min: ";
    line += FormatRealWidth(first, 0, 0);
    line += "     max: ";
    line += FormatRealWidth(final, 0, 0);
    DGSetItemText(dialId, layout.rangeLine, TextUnits(line));
}

void EnableMainGroup(Int16 dialId, const ContourLayout& layout, bool on)
{
    for (Int16 item = layout.mainGroupFirst; item <= layout.mainGroupLast; ++item)
        DGSetItemEnable(dialId, item, on);
}

// Fills either dialog from the target record and the open context. The steps are ordered: limits
// before altitudes, and the disabling for several elements after the main group has been enabled.
void ContourDlgInit(SettingsDlgHead& head)
{
    const ContourLayout& layout = LayoutOf(head);
    ContourDlgData& data = DataOf(head);
    const ContourDlgContext& c = g_context;
    const Int16 d = head.dialogId;
    SetSettingsDlgStandardTexts(d, kTitleEntry);
    // A range line exists only in the basic layout, so this test also picks the dialog that has
    // the header.
    if (layout.rangeLine != 0)
        SetSettingsDlgHeader(d, 3, c.headerMode, c.editedEntityCount);
    if (layout.logo != 0)
        SetAdvancedDlgLogo(d, layout.logo, false, false);
    for (const auto& t : layout.texts)
        if (t.item != 0)
            DGSetItemText(d, t.item, TextUnits(LocalString(t.list, t.entry)));
    RegisterUserControl(UserControl_LineTypeAlt, d, layout.lineType);
    RegisterUserControl(UserControl_Pen, d, layout.penControl);
    RegisterUserControl(UserControl_Pen, d, layout.mainPenControl);
    RegisterUserControl(UserControl_Layer, d, layout.layer);

    const ContourSettings& s = *data.target;
    // With useRange the terrain's altitudes are shown in place of the record's. This is only a
    // proposal: the target keeps its own values until the accept.
    const bool useRange = c.useRange != 0 && c.lowest != nullptr && c.highest != nullptr;
    const double first = useRange ? *c.lowest : s.lowestLevel;
    const double final = useRange ? *c.highest : s.highestLevel;
    // The limits are set before the values, so that no value shown is moved onto a bound.
    if (HasTerrainRange(c)) {
        // The limits cover both the terrain and the values shown: with a terrain of 100 to 150 and
        // a record of 80 to 120 they become 80 and 150, so the 80 is not pushed up to 100.
        const double low = std::min({*c.lowest, first, final});
        const double high = std::max({*c.highest, first, final});
        for (Int16 item : {layout.first, layout.final}) {
            DGSetItemMinDouble(d, item, low);
            DGSetItemMaxDouble(d, item, high);
        }
    }
    DGSetItemValDouble(d, layout.first, first);
    DGSetItemValDouble(d, layout.final, final);
    SetRangeLine(d, layout, first, final);
    DGSetItemValDouble(d, layout.step, s.step);
    DGSetItemValLong(d, layout.layer, s.layer);
    SetCheck(d, layout.check2D, s.shown2D);
    SetCheck(d, layout.check3D, s.shown3D);
    SetCheck(d, layout.checkSection, s.shownInSections);
    DGSetItemValLong(d, layout.lineType, s.lineType);
    SetCheck(d, layout.mainCheck, s.mainLineMode);
    DGSetItemValLong(d, layout.mainStep, s.mainLineStep);
    DGSetItemValLong(d, layout.pen, s.linePen);
    DGSetItemValLong(d, layout.penControl, s.linePen);
    DGSetItemValLong(d, layout.mainPen, s.mainLinePen);
    DGSetItemValLong(d, layout.mainPenControl, s.mainLinePen);
    EnableMainGroup(d, layout, s.mainLineMode != 0);
    // Must follow EnableMainGroup, which would otherwise enable some of these items again, such as
    // 25 to 27 in the basic dialog. The main lines' check box is in the list too, so it can't be
    // clicked to bring the group back.
    if (c.editedEntityCount > 1)
        for (Int16 item : layout.multiEditDisabled)
            DGDisableItem(d, item);
}

// work := the items' values.
void ReadItems(SettingsDlgHead& head)
{
    const ContourLayout& layout = LayoutOf(head);
    ContourSettings& w = DataOf(head).work;
    const Int16 d = head.dialogId;
    // Both pens are read from their edits; ContourDlgTrack has to carry a choice made in a control
    // over to them.
    w.lowestLevel = DGGetItemValDouble(d, layout.first);
    w.highestLevel = DGGetItemValDouble(d, layout.final);
    w.step = DGGetItemValDouble(d, layout.step);
    w.layer = UInt16(DGGetItemValLong(d, layout.layer));
    w.shown2D = DGGetCheckBoxState(d, layout.check2D) ? 1 : 0;
    w.shown3D = DGGetCheckBoxState(d, layout.check3D) ? 1 : 0;
    // The basic dialog has no such check box, so work keeps whatever value it had.
    if (layout.checkSection != 0)
        w.shownInSections = DGGetCheckBoxState(d, layout.checkSection) ? 1 : 0;
    w.lineType = UInt16(DGGetItemValLong(d, layout.lineType));
    w.mainLineMode = DGGetCheckBoxState(d, layout.mainCheck) ? 1 : 0;
    w.linePen = UInt16(DGGetItemValLong(d, layout.pen));
    w.mainLinePen = UInt16(DGGetItemValLong(d, layout.mainPen));
    // Kept at full width, unlike the pens, the layer and the line type, which are cut to 16 bits.
    w.mainLineStep = DGGetItemValLong(d, layout.mainStep);
}

void ContourDlgAccept(SettingsDlgHead& head)
{
    const ContourLayout& layout = LayoutOf(head);
    ContourDlgData& data = DataOf(head);
    ReadItems(head);
    ContourSettings& t = *data.target;
    // Indexes 0 to 2 are the three real fields: both altitudes and the equidistance.
    for (Int16 i : {Int16(0), Int16(1), Int16(2)})
        AcceptRealField(t, data.work, data.modified, i);
    // Index 8 is missing from this list because it needs the test below, and 11 because the main
    // lines' step is handled by name. With those two, indexes 0 to 11 are all covered.
    for (Int16 i : {Int16(3), Int16(6), Int16(7), Int16(4), Int16(9), Int16(5), Int16(10)})
        AcceptShortField(t, data.work, data.modified, i);
    // In the basic dialog work holds no section switch read from an item, so comparing it could
    // overwrite the target with a value the user never saw.
    if (layout.checkSection != 0)
        AcceptShortField(t, data.work, data.modified, 8);
    if (data.work.mainLineStep != t.mainLineStep) {
        t.mainLineStep = data.work.mainLineStep;
        data.modified[11] = 1;
    }
}

// OK is stopped here while the settings would draw no contour lines; a click that passes goes on
// to the common handler with ReadItems and the layer and switch items.
Int16 ContourDlgClick(SettingsDlgHead& head, Int16 item)
{
    const ContourLayout& layout = LayoutOf(head);
    if (item == 1) {
        // The typed values are checked on a copy: work changes only at the accept.
        ContourDlgData probe = DataOf(head);
        // The probe must be a whole ContourDlgData, not just a head, as ReadItems casts the head
        // back to reach work.
        ReadItems(probe);
        // The result doubles as the entry in the message list: a first altitude of 120 with a
        // final one of 80 gives 75, and that text is shown. Returning 0 then leaves the dialog
        // open with the typed values in place.
        if (const Int16 problem = ContourSettingsProblem(probe.work); problem != 0) {
            ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                         LocalString(StringList::Messages, problem), MV_String(""));
            return 0;
        }
    }
    Int16 result = 0;
    if (SettingsDlgCommonClick(head, item, layout.layer, layout.switchItem, ReadItems, &result))
        return result;
    return 0;
}

// Keeps dependent items in step with the one that changed: a pen edit updates its control, and the
// main lines' check box enables or disables its group by its new state.
void ContourDlgChange(SettingsDlgHead& head, Int16 item)
{
    const ContourLayout& layout = LayoutOf(head);
    const Int16 d = head.dialogId;
    // The altitudes' order is checked at OK: a value being typed passes through others.
    if (item == layout.pen) {
        PenPairEditChanged(d, layout.pen, layout.penControl);
    } else if (item == layout.mainPen) {
        PenPairEditChanged(d, layout.mainPen, layout.mainPenControl);
    } else if (item == layout.mainCheck) {
        EnableMainGroup(d, layout, DGGetCheckBoxState(d, layout.mainCheck));
    }
}

// The reverse of the pen branches in ContourDlgChange: a pen picked in a control is passed to the
// edit that ReadItems reads.
void ContourDlgTrack(SettingsDlgHead& head, Int16 item)
{
    const ContourLayout& layout = LayoutOf(head);
    if (item == layout.penControl)
        PenPairControlTracked(head.dialogId, layout.penControl, layout.pen);
    else if (item == layout.mainPenControl)
        PenPairControlTracked(head.dialogId, layout.mainPenControl, layout.mainPen);
}

void ContourDlgUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    const ContourLayout& layout = LayoutOf(head);
    // The test for 0 keeps a layout without a banner from matching an item number of 0.
    if (layout.banner != 0 && item == layout.banner)
        UpdateDialogBanner(head, item, update);
}

Int16 ContourBasicDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                          void* msgData)
{
    static const SettingsDlgHandlers handlers = {
        kBasic.clientWidth, kBasic.clientHeight, ContourDlgInit, ContourDlgAccept,
        ContourDlgClick, ContourDlgChange, ContourDlgTrack, nullptr, nullptr};
    // A check box sends a click: the main-line switch is handled as a change.
    if (message == DG_MSG_CLICK && item == kBasic.mainCheck)
        message = DG_MSG_CHANGE;
    return DispatchSettingsDlgMessage(handlers, message, dialId, item, userData, msgData);
}

Int16 ContourAdvancedDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                             void* msgData)
{
    static const SettingsDlgHandlers handlers = {
        kAdvanced.clientWidth, kAdvanced.clientHeight, ContourDlgInit, ContourDlgAccept,
        ContourDlgClick, ContourDlgChange, ContourDlgTrack, ContourDlgUpdate, nullptr};
    // Needed here as in the basic procedure, since ContourDlgClick does nothing of its own for
    // this box and its group would keep its old state.
    if (message == DG_MSG_CLICK && item == kAdvanced.mainCheck)
        message = DG_MSG_CHANGE;
    return DispatchSettingsDlgMessage(handlers, message, dialId, item, userData, msgData);
}

// Puts the context where the handlers find it, as their signatures have no room for it, and
// restores the former one afterwards. Only the pointers to the altitudes are copied, so the
// caller's values must live until the dialog closes.
bool ShowContourDlg(ContourDlgData& data, ContourSettings* settings,
                    const ContourDlgContext& context, Int16 resourceId, DGDialCallBack proc)
{
    const ContourDlgContext previous = g_context;
    g_context = context;
    const bool ok = ShowSettingsDlg(data, settings, resourceId, proc);
    g_context = previous;
    return ok;
}

}  // namespace

// The equidistance is tested first, so settings with both problems report 74. Equal altitudes
// pass: 100 to 100 still holds one level. Both tests are negated comparisons, so a value that is
// not a number is reported as a problem too.
Int16 ContourSettingsProblem(const ContourSettings& settings)
{
    if (!(settings.step >= kSettingsRealTolerance))
        return MessageZeroEquidistance;
    if (!(settings.highestLevel >= settings.lowestLevel))
        return MessageEmptyAltitudeRange;
    return 0;
}

bool ContourBasicDlg(ContourDlgData& data, ContourSettings* settings,
                     const ContourDlgContext& context)
{
    return ShowContourDlg(data, settings, context, ContourBasicDlgId, ContourBasicDlgProc);
}

bool ContourAdvancedDlg(ContourDlgData& data, ContourSettings* settings,
                        const ContourDlgContext& context)
{
    return ShowContourDlg(data, settings, context, ContourAdvancedDlgId, ContourAdvancedDlgProc);
}

bool RunContourSettingsPair(ContourSettings& settings, UInt8 (&changed)[27], double lowest,
                            double highest, bool useRange, Int16 headerMode,
                            Int32 editedEntityCount)
{
    // Copied before the loop, which writes accepted values into settings; the comparison at the
    // end needs the starting state.
    const ContourSettings before = settings;
    ContourDlgData basic;
    ContourDlgData advanced;
    // Holds the addresses of this function's own parameters, which is enough because the dialogs
    // are modal and the loop ends before the return.
    const ContourDlgContext context{&lowest, &highest, UInt8(useRange ? 1 : 0), headerMode,
                                    editedEntityCount};
    const SettingsPairOutcome outcome = RunSettingsPairLoop(
        settings, basic, advanced,
        [&](ContourDlgData& d, ContourSettings* s) { return ContourBasicDlg(d, s, context); },
        [&](ContourDlgData& d, ContourSettings* s) { return ContourAdvancedDlg(d, s, context); });
    // On cancel the caller's changed array is left untouched.
    if (outcome.result != 0)
        return false;
    const ContourDlgData& accepted = outcome.byAdvanced ? advanced : basic;
    // Overwrites all 27 flags, so it must come before the marking below. Sizeof gives the full
    // array, as changed is a reference to an array and not a pointer. The comparison then adds
    // what the confirming dialog may not have flagged, such as an equidistance typed in the basic
    // dialog before the switch to the advanced one.
    std::memcpy(changed, accepted.modified, sizeof(changed));
    MarkChangedSettings(before, settings, changed);
    // The main lines' step has no index accessor.
    if (settings.mainLineStep != before.mainLineStep)
        changed[11] = 1;
    return true;
}
