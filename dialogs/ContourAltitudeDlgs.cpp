// dialogs/ContourAltitudeDlgs.cpp - the contour-altitude settings pair.
#include "dialogs/ContourAltitudeDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include <cmath>
#include <utility>

namespace {

// Edits one ContourAltitudeSettings record in either of two dialogs whose handlers are templates
// over an item layout. Init shows the target's values, and Change and Track keep each of the two
// pen edits in step with its pen control. Accept reads the items into work, then copies the fields
// that differ to the target and raises their flags. RunContourAltitudePair runs the dialogs in
// turn and afterwards compares the record with its starting state, so that a change made in a
// dialog that was left by the switch button is flagged too.
constexpr Int16 TitleEntry = 8;  // "Contour line settings"
// These values index data.modified, and the differs array in RunContourAltitudePair lists its
// comparisons in the same order. A new or moved field must be changed in both places.
enum Flag { FlagAltitude = 0, FlagPointPen, FlagLinePen, FlagLineType, FlagLayer };

// Client size and item numbers of one dialog. The initializers are positional, so a member
// inserted here shifts the numbers after it in both layouts.
struct AltitudeItems {
    Int16 resourceId;
    Int16 clientWidth, clientHeight;
    Int16 altitude, pointPicture, pointPen, pointPenControl;
    Int16 linePicture, linePen, linePenControl, lineType, layerPicture, layer, switchItem;
    Int16 altitudeText, altitudeLabel, pointsText, constraintsText;
};
// The same number can be another item in the other dialog: 17 is the break lines' pen edit here
// and their line type in Advanced.
constexpr AltitudeItems Basic = {ContourAltitudeBasicDlgId, 350, 334, 8, 11, 12, 13, 16,
                                 17, 18, 19, 21, 22, 23, 5, 7, 9, 14};
constexpr AltitudeItems Advanced = {ContourAltitudeAdvancedDlgId, 460, 353, 8, 10, 11, 12, 14,
                                    15, 16, 17, 19, 20, 21, 6, 7, 9, 13};

ContourAltitudeDlgData& Data(SettingsDlgHead& head)
{
    return static_cast<ContourAltitudeDlgData&>(head);
}

UInt16 ItemShort(Int16 dialId, Int16 item) { return UInt16(DGGetItemValLong(dialId, item)); }

// Takes the pens from the edits, not from the pen controls, and writes to work only; the target
// changes in Accept.
template <const AltitudeItems& M>
void ReadItems(SettingsDlgHead& head)
{
    ContourAltitudeSettings& w = Data(head).work;
    const Int16 d = head.dialogId;
    w.altitude = DGGetItemValDouble(d, M.altitude);
    w.layer = ItemShort(d, M.layer);
    w.lineType = ItemShort(d, M.lineType);
    w.pointPen = ItemShort(d, M.pointPen);
    w.linePen = ItemShort(d, M.linePen);
}

template <const AltitudeItems& M>
void Init(SettingsDlgHead& head)
{
    ContourAltitudeDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    const ContourAltitudeSettings& r = *data.target;
    // Only the basic dialog gets the header in item 3. In the advanced dialog item 3 is painted by
    // Banner, so it is left out here.
    if (M.resourceId == ContourAltitudeBasicDlgId) {
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    } else {
        SetItemIcon(d, 4, 32506);
        SetAdvancedDlgLogo(d, 5, false, false);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    // The text entries are the same for both dialogs; only the items that receive them come from
    // the layout.
    for (const auto& [item, entry] :
         {std::pair<Int16, Int16>{M.altitudeText, 40}, {M.altitudeLabel, 43},
          {M.pointsText, 51}, {M.constraintsText, 52}})
        DGSetItemText(d, item, TextUnits(LocalString(StringList::DialogTexts, entry)));
    for (const auto& [item, icon] :
         {std::pair<Int16, Int16>{M.pointPicture, 32543}, {M.linePicture, 32543},
          {M.layerPicture, 32541}, {M.switchItem, SwitchButtonIcon}})
        SetItemIcon(d, item, icon);
    RegisterUserControl(UserControl_Pen, d, M.pointPenControl);
    RegisterUserControl(UserControl_Pen, d, M.linePenControl);
    RegisterUserControl(UserControl_LineTypeAlt, d, M.lineType);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    DGSetItemValDouble(d, M.altitude, r.altitude);
    DGSetItemValLong(d, M.lineType, r.lineType);
    DGSetItemValLong(d, M.layer, r.layer);
    // Each pen is set twice, in its edit and in its control, as Change and Track act only on later
    // events.
    DGSetItemValLong(d, M.pointPen, r.pointPen);
    DGSetItemValLong(d, M.pointPenControl, r.pointPen);
    DGSetItemValLong(d, M.linePen, r.linePen);
    DGSetItemValLong(d, M.linePenControl, r.linePen);
}

// The flag is only ever raised: an equal value returns early and leaves a flag set before as it
// was.
void AcceptShort(UInt16& target, UInt16 value, UInt8& flag)
{
    if (target == value)
        return;
    target = value;
    flag = 1;
}

template <const AltitudeItems& M>
void Accept(SettingsDlgHead& head)
{
    ReadItems<M>(head);
    ContourAltitudeDlgData& data = Data(head);
    ContourAltitudeSettings& t = *data.target;
    const ContourAltitudeSettings& w = data.work;
    // The tolerance keeps rounding in the edit from counting as a change: with 12.5 in the target,
    // a read value of 12.50000004 differs by 4e-8, so the target stays 12.5 and no flag is set.
    if (std::fabs(w.altitude - t.altitude) >= kSettingsRealTolerance) {
        t.altitude = w.altitude;
        data.modified[FlagAltitude] = 1;
    }
    AcceptShort(t.layer, w.layer, data.modified[FlagLayer]);
    AcceptShort(t.lineType, w.lineType, data.modified[FlagLineType]);
    AcceptShort(t.pointPen, w.pointPen, data.modified[FlagPointPen]);
    AcceptShort(t.linePen, w.linePen, data.modified[FlagLinePen]);
}

template <const AltitudeItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result);
    return result;
}

// An edit passes its value to its own control only. The two pairs must not be crossed, or typing
// the point pen would alter the line pen's display.
template <const AltitudeItems& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    if (item == M.pointPen)
        PenPairEditChanged(head.dialogId, M.pointPen, M.pointPenControl);
    else if (item == M.linePen)
        PenPairEditChanged(head.dialogId, M.linePen, M.linePenControl);
}

// The way back from control to edit; without it ReadItems, which reads the edits, would miss a pen
// picked in a control.
template <const AltitudeItems& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    if (item == M.pointPenControl)
        PenPairControlTracked(head.dialogId, M.pointPenControl, M.pointPen);
    else if (item == M.linePenControl)
        PenPairControlTracked(head.dialogId, M.linePenControl, M.linePen);
}

// Other user items are ignored; only the advanced table names this handler.
void Banner(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    if (item == 3)
        UpdateDialogBanner(head, item, update);
}

// The table needs static storage because SettingsDlgProc takes it as a template argument. That
// replaces the hand-written procedures that ConstraintDlgs.cpp has.
const SettingsDlgHandlers BasicHandlers = {Basic.clientWidth, Basic.clientHeight, Init<Basic>,
                                           Accept<Basic>, Click<Basic>, Change<Basic>,
                                           Track<Basic>, nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {
    Advanced.clientWidth, Advanced.clientHeight, Init<Advanced>, Accept<Advanced>,
    Click<Advanced>, Change<Advanced>, Track<Advanced>, Banner, nullptr};

}  // namespace

bool ContourAltitudeBasicDlg(ContourAltitudeDlgData& data, ContourAltitudeSettings* settings)
{
    return ShowSettingsDlg(data, settings, ContourAltitudeBasicDlgId,
                           SettingsDlgProc<BasicHandlers>);
}

bool ContourAltitudeAdvancedDlg(ContourAltitudeDlgData& data, ContourAltitudeSettings* settings)
{
    return ShowSettingsDlg(data, settings, ContourAltitudeAdvancedDlgId,
                           SettingsDlgProc<AdvancedHandlers>);
}

// Changed is a reference to an array of five, so an array of another size does not compile; the
// five must stay equal to ContourAltitudeFlagCount.
bool RunContourAltitudePair(ContourAltitudeSettings& settings, UInt8 (&changed)[5],
                            Int16 headerMode, Int32 editedCount)
{
    // The record has no index accessors: its five fields are compared here.
    return RunSettingsPairMarkingChanges<ContourAltitudeDlgData>(
        settings, changed, headerMode, editedCount, ContourAltitudeBasicDlg,
        ContourAltitudeAdvancedDlg,
        [](const ContourAltitudeSettings& before, const ContourAltitudeSettings& after,
           UInt8 (&flags)[ContourAltitudeFlagCount]) {
            // Follows the order of Flag: when only the line type differs, differs[3] alone is true
            // and flags[3] is set. The negated less-than makes an altitude that is not a number
            // count as different.
            const bool differs[ContourAltitudeFlagCount] = {
                !(std::fabs(after.altitude - before.altitude) < kSettingsRealTolerance),
                after.pointPen != before.pointPen, after.linePen != before.linePen,
                after.lineType != before.lineType, after.layer != before.layer};
            // Flags are added and none is cleared, so those set by the confirming dialog survive.
            for (size_t i = 0; i < ContourAltitudeFlagCount; ++i)
                if (differs[i])
                    flags[i] = 1;
        });
}
