// dialogs/ConstraintDlgs.cpp - the break lines' settings pair.
#include "dialogs/ConstraintDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include <cstring>
#include <utility>

namespace {

// Edits one ConstraintSettings record (pen, line type, layer) in either of two dialogs. One set of
// handler templates serves both and takes its item numbers from the layout given as template
// argument. Init fills the items from the target record. Change and Track keep the pen edit and
// the pen control in step while the dialog is open. Accept reads the items into work and passes on
// to the target what differs. The two handler tables tie these functions to the dialog procedures,
// and RunConstraintSettingsPair starts the exchange between the dialogs.
constexpr Int16 TitleEntry = 9;        // "Constraint settings"
constexpr Int16 ForceTextEntry = 1;    // "Force Triangulation"
// Field indexes for AcceptShortField; they run below ConstraintFlagCount, which is 3.
constexpr Int16 PenField = 0, LineTypeField = 1, LayerField = 2;

struct ConstraintItems {
    Int16 resourceId;
    Int16 lineType, penPicture, pen, penControl, layerPicture, layer, switchItem;
};
// The values are positional, so they must follow the member order: the pen edit is item 9 and its
// control 10 here, but 8 and 9 in Advanced.
constexpr ConstraintItems Basic = {ConstraintBasicDlgId, 7, 8, 9, 10, 13, 14, 15};
constexpr ConstraintItems Advanced = {ConstraintAdvancedDlgId, 6, 7, 8, 9, 10, 11, 12};

// The cast is unchecked: it holds because the handlers run only with the head of a
// ConstraintDlgData.
ConstraintDlgData& Data(SettingsDlgHead& head) { return static_cast<ConstraintDlgData&>(head); }

// Keeps the low 16 bits: 65537 would come back as 1.
UInt16 ItemShort(Int16 dialId, Int16 item) { return UInt16(DGGetItemValLong(dialId, item)); }

// Fills work alone and leaves the target as it is, so it can also run before anything is
// confirmed.
template <const ConstraintItems& M>
void ReadItems(SettingsDlgHead& head)
{
    ConstraintDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    data.work.layer = ItemShort(d, M.layer);
    data.work.pen = ItemShort(d, M.pen);
    data.work.lineType = ItemShort(d, M.lineType);
}

template <const ConstraintItems& M>
void Init(SettingsDlgHead& head)
{
    ConstraintDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    const ConstraintSettings& r = *data.target;
    // Item numbers mean different things in the two dialogs: 3 is the header in the basic one and
    // a picture in the advanced one, so the fixed numbers must stay inside their branch.
    if (M.resourceId == ConstraintBasicDlgId) {
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
        DGSetItemText(d, 6, TextUnits(LocalString(StringList::ToolTexts, ForceTextEntry)));
        SetItemIcon(d, 11, 32501);
        SetItemIcon(d, 12, 32502);
    } else {
        SetAdvancedDlgLogo(d, 4, false, false);
        SetItemIcon(d, 3, 32504);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    // Only the first element names the pair type; the brace lists after it take theirs from it.
    for (const auto& [item, icon] : {std::pair<Int16, Int16>{M.penPicture, 32552},
                                     {M.layerPicture, 32541}, {M.switchItem, SwitchButtonIcon}})
        SetItemIcon(d, item, icon);
    RegisterUserControl(UserControl_LineTypeAlt, d, M.lineType);
    RegisterUserControl(UserControl_Pen, d, M.penControl);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    // The pen goes into two items, the edit and the control, so that both start on the same value.
    DGSetItemValLong(d, M.pen, r.pen);
    DGSetItemValLong(d, M.penControl, r.pen);
    DGSetItemValLong(d, M.lineType, r.lineType);
    DGSetItemValLong(d, M.layer, r.layer);
}

template <const ConstraintItems& M>
void Accept(SettingsDlgHead& head)
{
    ReadItems<M>(head);
    ConstraintDlgData& data = Data(head);
    for (const Int16 field : {LayerField, PenField, LineTypeField})
        AcceptShortField(*data.target, data.work, data.modified, field);
}

// ReadItems goes along as a function, which lets the common handler refresh work without knowing
// this dialog's item numbers. Result stays 0 unless that handler sets it.
template <const ConstraintItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result);
    return result;
}

template <const ConstraintItems& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    if (item == M.pen)
        PenPairEditChanged(head.dialogId, M.pen, M.penControl);
}

// ReadItems looks at the pen edit only, so a pen picked in the control reaches the record by way
// of this call.
template <const ConstraintItems& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    if (item == M.penControl)
        PenPairControlTracked(head.dialogId, M.penControl, M.pen);
}

const SettingsDlgHandlers BasicHandlers = {375, 278, Init<Basic>, Accept<Basic>, Click<Basic>,
                                           Change<Basic>, Track<Basic>, nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {360, 260, Init<Advanced>, Accept<Advanced>,
                                              Click<Advanced>, Change<Advanced>,
                                              Track<Advanced>, nullptr, nullptr};

Int16 BasicProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(BasicHandlers, message, dialId, item, userData, msgData);
}

Int16 AdvancedProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(AdvancedHandlers, message, dialId, item, userData, msgData);
}

}  // namespace

bool ConstraintBasicDlg(ConstraintDlgData& data, ConstraintSettings* settings)
{
    return ShowSettingsDlg(data, settings, ConstraintBasicDlgId, BasicProc);
}

bool ConstraintAdvancedDlg(ConstraintDlgData& data, ConstraintSettings* settings)
{
    return ShowSettingsDlg(data, settings, ConstraintAdvancedDlgId, AdvancedProc);
}

// The flags come back in the record's own modified array. No comparison function is passed, as the
// fields of this record can be reached by index.
bool RunConstraintSettingsPair(ConstraintSettings& settings, Int16 headerMode, Int32 editedCount)
{
    return RunSettingsPairMarkingChanges<ConstraintDlgData>(settings, settings.modified, headerMode,
                                                            editedCount, ConstraintBasicDlg,
                                                            ConstraintAdvancedDlg);
}
