// dialogs/CurveSegmentationDlg.cpp - the curve segmentation dialog.
#include "dialogs/CurveSegmentationDlg.h"

#include "dialogs/Alerts.h"

#include "common/ResString.h"
#include "common/StringLists.h"

#include <cmath>

namespace {

// Runs the modal dialog that edits a curve segmentation record, and judges whether such a record
// can divide curves. Proc fills the items from the record behind data.target at init, switches the
// edits as the radios change, and writes the record back at close after OK. ClickOk stands in
// between: it reads the items into a temporary record and lets CurveSegmentationProblem decide
// whether the dialog may close. That check touches no dialog item, so it also works on a record
// alone.
constexpr Int16 TitleEntry = 30;  // "Curve segmentation"
constexpr Int16 ByCountEntry = 194;
constexpr Int16 ByLengthEntry = 195;
constexpr Int16 ByCountRadio = 5, CountEdit = 6, ByLengthRadio = 8, LengthEdit = 9;

void EnableEdits(Int16 d, bool byCount)
{
    if (byCount) {
        DGEnableItem(d, CountEdit);
        DGDisableItem(d, LengthEdit);
    } else {
        DGDisableItem(d, CountEdit);
        DGEnableItem(d, LengthEdit);
    }
}

CurveSegmentationRec ReadItems(Int16 d)
{
    // Both edits are read whichever radio is chosen, because a disabled edit keeps its value; the
    // record so remembers the length even while it divides by count.
    CurveSegmentationRec r{};
    r.byCount = DGGetCheckedRadio(d, ByCountRadio) == ByCountRadio;
    r.length = DGGetItemValDouble(d, LengthEdit);
    r.count = Int32(DGGetItemValLong(d, CountEdit));
    return r;
}

// OK: closes with 1 unless the values cannot divide the curves, which the message says.
Int16 ClickOk(const CurveSegmentationDlgData& data, Int16 d)
{
    // The values are judged from a temporary record, so a refused OK leaves the caller's record as
    // it was.
    const Int16 problem = CurveSegmentationProblem(ReadItems(d), data.smallestDiameter);
    if (problem == 0)
        return 1;
    ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                 LocalString(StringList::Messages, problem), MV_String(""));
    return 0;
}

Int16 Proc(Int16 message, Int16 dialId, Int16 item, void* userData, void* /*msgData*/)
{
    auto& data = *static_cast<CurveSegmentationDlgData*>(userData);
    switch (message) {
    case DG_MSG_INIT: {
        data.dialogId = dialId;
        const CurveSegmentationRec& r = *data.target;
        SetSettingsDlgStandardTexts(dialId, TitleEntry);
        DGSetItemText(dialId, ByCountRadio,
                      TextUnits(LocalString(StringList::DialogTexts, ByCountEntry)));
        DGSetItemText(dialId, ByLengthRadio,
                      TextUnits(LocalString(StringList::DialogTexts, ByLengthEntry)));
        DGSelectRadio(dialId, r.byCount ? ByCountRadio : ByLengthRadio);
        DGSetItemValDouble(dialId, LengthEdit, r.length);
        DGSetItemValLong(dialId, CountEdit, r.count);
        EnableEdits(dialId, r.byCount);
        DGSetDialogClientSize(dialId, 235, 185, 0, true);
        DGSetFocus(dialId, -1);
        return 0;
    }
    case DG_MSG_CLOSE:
        // Closing with another item than OK skips the write, which is what makes Cancel keep the
        // old settings.
        if (item == 1)
            *data.target = ReadItems(dialId);
        data.dialogId = 0;
        return item;
    case DG_MSG_CLICK:
        if (item == 1)
            return ClickOk(data, dialId);
        if (item == 2)
            return item;
        [[fallthrough]];
    // The host may report a radio button's choice as a click or as a change.
    case DG_MSG_CHANGE:
        // The state is read back from the count radio instead of being derived from the item
        // number, so a click and a change report lead to the same result, even when both arrive.
        if (item == ByCountRadio || item == ByLengthRadio)
            EnableEdits(dialId, DGGetItemValLong(dialId, ByCountRadio) == 1);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

bool CurveSegmentationDlg(CurveSegmentationDlgData& data, CurveSegmentationRec* settings)
{
    data.target = settings;
    return RunSettingsDlgModal(CurveSegmentationDlgId, Proc, &data) == 1;
}

bool RunCurveSegmentationDlg(CurveSegmentationRec& settings, double smallestDiameter)
{
    CurveSegmentationDlgData data;
    data.smallestDiameter = smallestDiameter;
    return CurveSegmentationDlg(data, &settings);
}

Int16 CurveSegmentationProblem(const CurveSegmentationRec& settings, double smallestDiameter)
{
    if (settings.byCount)
        return 0;
    // The negated comparison also catches NaN, for which length > 0.0 is false. Infinity needs its
    // own test: with no diameter limit, infinity > infinity is false and the next check would let
    // it through.
    if (!(settings.length > 0.0) || !std::isfinite(settings.length))
        return MessageSegmentLengthNotPositive;
    // A length equal to the diameter passes: with a smallest diameter of 2.0, a length of 2.0
    // gives 0 and 2.5 gives message 79.
    if (settings.length > smallestDiameter)
        return MessageSegmentLengthOverDiameter;
    return 0;
}
