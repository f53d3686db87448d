// site/PaintDialog.cpp - the coloured-area tool's run of its settings pair.
#include "site/PaintCls.h"

#include "dialogs/DialogServices.h"
#include "dialogs/PaintDlgs.h"

#include <cstring>

// Runs the basic and advanced dialogs as a pair over a working copy of the settings, so paint
// keeps its old state until one of them is confirmed. The polygons, marks and current values
// travel from the dialog that closed last into the one that opens next. A nonzero outcome returns
// true with paint and the out parameters untouched. Confirming returns false, after the settings,
// the changed flags and each non-null out parameter have been stored.
bool PaintSettingsDialog(PaintCls& paint, MV_List<PaintInfo>* polygons, const Int32* existingCount,
                         bool editable, Int16* material, double* levelDifference,
                         MV_List<UInt8>* rowMarks)
{
    // What the dialogs carry from one to the other: the polygons, the marks, the current values.
    PaintDlgExtras carried;
    carried.headerMode = paint.dialogHeaderMode;
    carried.editedCount = paint.editedEntityCount;
    carried.existingCount = existingCount;
    carried.showList = polygons != nullptr && editable ? 1 : 0;
    if (polygons != nullptr)
        carried.paintInfos = *polygons;
    const GeneralSettings* general = paint.general;
    carried.currentMaterial = general != nullptr ? Int16(general->paintMaterial) : Int16(0);
    carried.currentLevelDifference = general != nullptr ? general->paintValue : 0.0;
    // The last polygon's material and level difference win over the general settings, which serve
    // only when the list is empty.
    if (carried.paintInfos.count > 0) {
        const PaintInfo& last = carried.paintInfos[carried.paintInfos.count - 1];
        carried.currentMaterial = last.material;
        carried.currentLevelDifference = last.levelDifference;
    }
    // One zero mark per polygon, so that a row has the same index in both lists.
    for (Int32 i = 0; i < carried.paintInfos.count; ++i)
        carried.rowFlags.Insert(0, -1);

    ColouredAreaSettings record = paint.settings;
    PaintDlgData basic;
    PaintDlgData advanced;
    const PaintDlgData* closed = nullptr;
    const auto show = [&](PaintDlgData& data, ColouredAreaSettings* target, bool advancedDlg) {
        // Nothing has closed before the first dialog, so it gets the values prepared above. After
        // a switch, the edits made in the other dialog replace them.
        if (closed != nullptr)
            carried = closed->extras;
        data.extras = carried;
        const bool ok = (advancedDlg ? ColouredAreaAdvancedDlg : ColouredAreaBasicDlg)(data, target);
        closed = &data;
        return ok;
    };
    const SettingsPairOutcome outcome = RunSettingsPairLoop(
        record, basic, advanced,
        [&](PaintDlgData& d, ColouredAreaSettings* r) { return show(d, r, false); },
        [&](PaintDlgData& d, ColouredAreaSettings* r) { return show(d, r, true); });
    if (outcome.result != 0)
        return true;
    const PaintDlgData& confirmed = outcome.byAdvanced ? advanced : basic;
    std::memcpy(paint.modified, confirmed.modified, sizeof(paint.modified));
    // A value typed before a switch is the confirming dialog's starting value: mark it too.
    UInt8 changed[PaintFlagCount] = {};
    // The comparison has to come before paint.settings takes the record; afterwards the two would
    // be equal and nothing would be marked.
    MarkChangedSettings(paint.settings, record, changed);
    // The flags are joined, so a field the confirming dialog marked stays marked even if its value
    // equals the old one.
    for (size_t i = 0; i < PaintFlagCount; ++i)
        paint.modified[i] = UInt8(paint.modified[i] | changed[i]);
    paint.settings = record;
    if (material != nullptr)
        *material = confirmed.extras.currentMaterial;
    if (levelDifference != nullptr)
        *levelDifference = confirmed.extras.currentLevelDifference;
    if (rowMarks != nullptr)
        *rowMarks = confirmed.extras.rowFlags;
    if (polygons != nullptr)
        *polygons = confirmed.extras.paintInfos;
    return false;
}
