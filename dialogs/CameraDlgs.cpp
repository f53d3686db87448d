// dialogs/CameraDlgs.cpp - the camera settings pair.
#include "dialogs/CameraDlgs.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include <algorithm>

namespace {

// Lets the user type a camera distance in a basic or an advanced dialog and switch between the
// two. Show limits the distance to the path length before the dialog opens, Init puts it in the
// edit with its range, and Accept or the switch button reads it back into the record.
// RunCameraSettingsPair keeps one record per dialog and carries the distance across. Cancel and
// the switch both close with 2; switchRequested tells them apart.
constexpr Int16 TitleEntry = 21;     // "Camera Settings" (tool texts)
constexpr Int16 DistanceEntry = 111; // "Distance:"
constexpr Int16 DistancePicture = 32701;
constexpr double kLeastDistance = 0.1;

struct CameraItems {
    Int16 label, edit, switchItem;
    bool advanced;
};
constexpr CameraItems Basic = {6, 8, 9, false};
constexpr CameraItems Advanced = {5, 6, 7, true};

CameraDlgData& Record(SettingsDlgHead& head) { return static_cast<CameraDlgData&>(head); }

template <const CameraItems& M>
void Init(SettingsDlgHead& head)
{
    CameraDlgData& data = Record(head);
    const Int16 d = head.dialogId;
    if (M.advanced) {
        SetAdvancedDlgLogo(d, 3, false, false);
    } else {
        SetSettingsDlgHeader(d, 3, data.headerMode, 0);
        DGSetDialogTitle(d, TextUnits(LocalString(StringList::ToolTexts, TitleEntry)));
        SetItemIcon(d, 7, DistancePicture);
    }
    DGSetItemText(d, 1, TextUnits(CommonText(64)));
    DGSetItemText(d, 2, TextUnits(CommonText(5)));
    DGSetItemText(d, M.label, TextUnits(LocalString(StringList::DialogTexts, DistanceEntry)));
    SetItemIcon(d, M.switchItem, SwitchButtonIcon);
    // A maximum under 0.1 pulls the minimum down with it: for 0.05 both limits are 0.05, so the
    // minimum is never above the maximum.
    DGSetItemMinDouble(d, M.edit, std::min(kLeastDistance, data.maxDistance));
    DGSetItemMaxDouble(d, M.edit, data.maxDistance);
    DGSetItemValDouble(d, M.edit, data.distance);
}

template <const CameraItems& M>
void Accept(SettingsDlgHead& head)
{
    Record(head).distance = DGGetItemValDouble(head.dialogId, M.edit);
}

template <const CameraItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    if (item == 1)
        return 1;
    if (item == 2) {
        head.switchRequested = 0;
        return 2;
    }
    if (item == M.switchItem) {
        // The switch closes with 2, as Cancel does, so the distance is read here. The position is
        // saved for CopyDialogPosition to hand over.
        Record(head).distance = DGGetItemValDouble(head.dialogId, M.edit);
        SaveDialogPosition(head);
        head.switchRequested = 1;
        return 2;
    }
    return 0;
}

// There is no change or track handler: the distance is read on OK or on a switch, not while it is
// typed.
const SettingsDlgHandlers BasicHandlers = {275,     148,     Init<Basic>, Accept<Basic>,
                                           Click<Basic>, nullptr, nullptr,    nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {350,     150,        Init<Advanced>,
                                              Accept<Advanced>, Click<Advanced>, nullptr,
                                              nullptr, nullptr,    nullptr};

// The shared dispatch, then the focus on the distance edit (the shared init leaves none).
template <const SettingsDlgHandlers& Handlers, const CameraItems& M>
Int16 Proc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    const Int16 answer = DispatchSettingsDlgMessage(Handlers, message, dialId, item, userData,
                                                    msgData);
    if (message == DG_MSG_INIT)
        DGSetFocus(dialId, M.edit);
    return answer;
}

bool Show(CameraDlgData& record, const double* pathLength, Int16 id, DGDialCallBack proc)
{
    // Without a path length the record's own distance becomes the maximum, so it can be lowered
    // but not raised. With a length of 12, a distance of 20 opens as 12.
    record.maxDistance = pathLength != nullptr ? *pathLength : record.distance;
    record.distance = std::min(record.distance, record.maxDistance);
    return RunSettingsDlgModal(id, proc, &record) == 1;
}

}  // namespace

bool CameraBasicDlg(CameraDlgData& record, const double* pathLength)
{
    return Show(record, pathLength, CameraBasicDlgId, Proc<BasicHandlers, Basic>);
}

bool CameraAdvancedDlg(CameraDlgData& record, const double* pathLength)
{
    return Show(record, pathLength, CameraAdvancedDlgId, Proc<AdvancedHandlers, Advanced>);
}

// The caller's distance is written on OK alone; a cancel in either dialog leaves it as it was,
// even after switches.
bool RunCameraSettingsPair(double& distance, double pathLength, Int16 headerMode)
{
    CameraDlgData records[2];
    bool (*const shows[2])(CameraDlgData&, const double*) = {CameraBasicDlg, CameraAdvancedDlg};
    for (CameraDlgData& record : records) {
        record.headerMode = headerMode;
        record.distance = distance;
    }
    // The basic dialog first; each switch hands the typed distance and the position over.
    for (int at = 0;; at = 1 - at) {
        CameraDlgData& shown = records[at];
        // A record shown for a second time still holds 1 from the switch that left it.
        shown.switchRequested = 0;
        if (shows[at](shown, &pathLength)) {
            distance = shown.distance;
            return true;
        }
        if (shown.switchRequested == 0)
            return false;
        CameraDlgData& other = records[1 - at];
        other.distance = shown.distance;
        CopyDialogPosition(other, shown);
    }
}
