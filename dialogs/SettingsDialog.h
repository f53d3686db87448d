// dialogs/SettingsDialog.h - the machinery every settings dialog pair shares.
//
// A tool edits its settings in two modal dialogs over one record: the basic dialog, and the
// advanced one that its switch button opens with the values typed so far (and back). Here: the
// per-dialog record (SettingsDlgData), the dispatch of the dialog manager's messages to a
// dialog's handlers, the clicks every pair shares (OK with its layer check, Cancel, the switch),
// the accept step that writes only changed fields and flags them, the saved position, the basic
// dialogs' header line, the standard texts, the advanced dialogs' logo, the attribute controls
// and pen pairs, and the loop a tool runs over a pair.
#pragma once

#include "common/Constants.h"
#include "common/MVString.h"

#include "HostApi.h"
#include "HostDialogs.h"

#include <cmath>
#include <cstddef>
#include <cstring>

// The head every settings dialog record starts with.
struct SettingsDlgHead {
    Int16 dialogId = 0;        // the open dialog's id; 0 while closed
    Int16 x = 0;               // saved client position; both 0: never placed
    Int16 y = 0;
    UInt8 switchRequested = 0; // 1 after the switch button, 0 after Cancel
};

struct SettingsDlgNoExtras {};

// One dialog of a multi-edit pair over a Record with FlagCount parameter indices. Extras holds
// the values the pair hands in or out beside the record.
template <typename Record, size_t FlagCount, typename Extras = SettingsDlgNoExtras>
struct SettingsDlgData : SettingsDlgHead {
    using RecordType = Record;
    static constexpr size_t kFlagCount = FlagCount;

    Record* target = nullptr;      // the caller's record; not owned
    UInt8 modified[FlagCount] = {};
    Extras extras{};
    Record work{};                 // the values typed so far
};

// A dialog's handlers; null ones are skipped (a null click keeps the dialog open).
struct SettingsDlgHandlers {
    Int16 clientWidth;
    Int16 clientHeight;
    void (*init)(SettingsDlgHead& data);
    void (*accept)(SettingsDlgHead& data);
    Int16 (*click)(SettingsDlgHead& data, Int16 item);
    void (*change)(SettingsDlgHead& data, Int16 item);
    void (*track)(SettingsDlgHead& data, Int16 item);
    void (*update)(SettingsDlgHead& data, Int16 item, DGUserUpdateData* update);
    void (*grow)(SettingsDlgHead& data, DGGrowData* grow);
};

// The body of every settings dialog's callback. Init: the dialog id, the init handler, the
// client size, the saved position, no focus (answers 0). Close: with item 1 the accept handler,
// then the dialog id 0 (answers the item). Click: the click handler's answer. Change, track,
// update and grow: their handlers (answer 0).
Int16 DispatchSettingsDlgMessage(const SettingsDlgHandlers& handlers, Int16 message,
                                 Int16 dialId, Int16 item, void* userData, void* msgData);

// A dialog callback over fixed handlers.
template <const SettingsDlgHandlers& Handlers>
Int16 SettingsDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(Handlers, message, dialId, item, userData, msgData);
}

// The saved position: restored at init when x or y is non-zero; saved by the switch click only;
// copied into the other dialog of a pair (the target, holding the copied position, returned).
void RestoreDialogPosition(const SettingsDlgHead& data);
void SaveDialogPosition(SettingsDlgHead& data);
SettingsDlgHead& CopyDialogPosition(SettingsDlgHead& to, const SettingsDlgHead& from);

// The clicks every pair shares. OK (1): the layer item's value must pass CheckLayerUsable
// (layerItem 0: no check); closes with 1, or keeps the dialog open. Cancel (2): the switch flag
// 0, closes with 2. The switch item: readItems fills work, the position is saved, the flag 1,
// closes with 2. True with the answer in *result for these items; false for any other.
bool SettingsDlgCommonClick(SettingsDlgHead& data, Int16 item, Int16 layerItem,
                            Int16 switchItem, void (*readItems)(SettingsDlgHead& data),
                            Int16* result);

// Values of DialogHeaderMode.
constexpr Int16 DialogHeader_Default = 1;
constexpr Int16 DialogHeader_Creation = 2;
constexpr Int16 DialogHeader_Editing = 3;

// The basic dialogs' header line: "Default", "Creation", or "Editing " count " entities".
MV_String SettingsDlgHeaderText(Int16 headerMode, Int32 editedEntityCount);
void SetSettingsDlgHeader(Int16 dialId, Int16 item, Int16 headerMode, Int32 editedEntityCount);
// The title from list 32550 at titleIndex, item 1 "OK", item 2 "Cancel".
void SetSettingsDlgStandardTexts(Int16 dialId, Int16 titleIndex);
// The face of the switch button of every pair: NEW and OLD on both sides of a double arrow.
constexpr Int16 SwitchButtonIcon = 32515;

// The advanced dialogs' logo: 32524 for the SOSI variant or the AUT host, else 32501.
void SetAdvancedDlgLogo(Int16 dialId, Int16 item, bool sosiMode, bool autVariant);
// The picture beside the logo (item 4) of the SOSI import's dialogs.
constexpr Int16 SosiImportPicture = 32689;

// The advanced dialogs' banner: on the update of item 3, the library picture "DlgImg.jpg"
// (library type 11) read from its file and drawn scaled over the item.
void UpdateDialogBanner(SettingsDlgHead& data, Int16 item, const DGUserUpdateData* update);
// Draws library part libPartIndex's picture (fromFile: its file; else its preview) scaled
// over the whole item; false when the index is below 1, there is no draw context, or the
// picture cannot be read or drawn.
bool DrawImageInUserItem(const DGUserUpdateData* update, Int32 libPartIndex, bool fromFile);

// Attribute-control kinds.
enum UserControlKind : Int32 {
    UserControl_Pen = 0,
    UserControl_PenAlt = 1,
    UserControl_Fill = 2,
    UserControl_Material = 17,
    UserControl_Layer = 18,
    UserControl_LineType = 20,
    UserControl_LineTypeAlt = 21,
    UserControl_BuildingMaterial = 28
};
// Registers a user-control item as the host's attribute picker of that kind; in init, after
// the texts and before the values. The host's answer.
GSErrCode RegisterUserControl(Int32 kind, Int16 dialId, Int16 item);

// Pen pairs: an edit 0 to 255 beside a pen control, each following the other. With a fill
// control item (non-zero) the pen also recolours that fill's sample in the slot.
void PenPairEditChanged(Int16 dialId, Int16 editItem, Int16 controlItem, Int16 fillItem = 0,
                        Int16 slot = 0);
void PenPairControlTracked(Int16 dialId, Int16 controlItem, Int16 editItem, Int16 fillItem = 0,
                           Int16 slot = 0);

// The accept step of a multi-edit pair, one field at a time: when work's field differs from
// the target's, the target takes it and the index's flag becomes 1. Reals differ unless they
// are closer than 1e-7; texts differ by CompareText; an index without a flag writes no flag.
constexpr double kSettingsRealTolerance = CoordTolerance;

template <typename Record, size_t N>
void AcceptShortField(Record& target, const Record& work, UInt8 (&modified)[N], Int16 index)
{
    if (work.GetShort(index) == target.GetShort(index))
        return;
    target.SetShort(index, UInt16(work.GetShort(index)));
    if (index >= 0 && size_t(index) < N)
        modified[index] = 1;
}

template <typename Record, size_t N>
void AcceptRealField(Record& target, const Record& work, UInt8 (&modified)[N], Int16 index)
{
    if (std::fabs(work.GetReal(index) - target.GetReal(index)) < kSettingsRealTolerance)
        return;
    target.SetReal(index, work.GetReal(index));
    if (index >= 0 && size_t(index) < N)
        modified[index] = 1;
}

template <typename Record, size_t N>
void AcceptTextField(Record& target, const Record& work, UInt8 (&modified)[N], Int16 index)
{
    if (CompareText(work.GetText(index), 0, target.GetText(index), 0, 0) == 0)
        return;
    target.SetText(index, work.GetText(index));
    if (index >= 0 && size_t(index) < N)
        modified[index] = 1;
}

// DGModalDialog over the add-on's own resource module.
Int16 RunSettingsDlgModal(Int16 resourceId, DGDialCallBack proc, void* userData);

// Show: the target stored, the flags zeroed, work := the target, then the dialog runs modally
// from the add-on's own resources with the record as user data. True when it closed with OK.
template <typename Data>
bool ShowSettingsDlg(Data& data, typename Data::RecordType* target, Int16 resourceId,
                     DGDialCallBack proc)
{
    data.target = target;
    std::memset(data.modified, 0, sizeof(data.modified));
    data.work = *target;
    return RunSettingsDlgModal(resourceId, proc, &data) == 1;
}

// How a pair loop ended.
struct SettingsPairOutcome {
    Int32 result = 1;         // 0 confirmed, 1 cancelled
    bool byAdvanced = false;  // confirmed in the advanced dialog: its flags count
};

// The loop a tool runs over its pair: both records start unplaced and empty; the basic dialog
// first on record; every switch hands the typed values over through record and the position to
// the other dialog; OK in either ends confirmed (its flags mark what it changed), Cancel or any
// close without a switch ends cancelled. showBasic / showAdvanced: bool(Data&, Record*), the
// pair's Show functions with their extras bound.
template <typename Record, typename BasicData, typename AdvancedData, typename ShowBasic,
          typename ShowAdvanced>
SettingsPairOutcome RunSettingsPairLoop(Record& record, BasicData& basic, AdvancedData& advanced,
                                        ShowBasic&& showBasic, ShowAdvanced&& showAdvanced)
{
    basic = BasicData{};
    advanced = AdvancedData{};
    SettingsPairOutcome outcome;
    // The flag is cleared before every showing: a dialog that closes without any click (the
    // host's close, a dialog that cannot open) must not switch again on a flag left from an
    // earlier switch.
    basic.switchRequested = 0;
    if (showBasic(basic, &record)) {
        outcome.result = 0;
        return outcome;
    }
    while (basic.switchRequested != 0) {
        record = basic.work;
        CopyDialogPosition(advanced, basic);
        advanced.switchRequested = 0;
        if (showAdvanced(advanced, &record)) {
            outcome.result = 0;
            outcome.byAdvanced = true;
            return outcome;
        }
        if (advanced.switchRequested == 0)
            break;
        record = advanced.work;
        CopyDialogPosition(basic, advanced);
        basic.switchRequested = 0;
        if (showBasic(basic, &record)) {
            outcome.result = 0;
            return outcome;
        }
    }
    return outcome;
}

// The extras of a pair whose dialogs take only the header.
struct SettingsDlgHeaderExtras {
    Int16 headerMode = 0;
    Int32 editedCount = 0;
};

// The loop over such a pair: true when confirmed, the record then holding the accepted values
// and changed the flags of the confirming dialog.
template <typename Data>
bool RunHeaderedSettingsPair(typename Data::RecordType& settings,
                             UInt8 (&changed)[Data::kFlagCount], Int16 headerMode,
                             Int32 editedCount,
                             bool (*showBasic)(Data&, typename Data::RecordType*),
                             bool (*showAdvanced)(Data&, typename Data::RecordType*))
{
    using Record = typename Data::RecordType;
    Data basic;
    Data advanced;
    const auto show = [&](Data& d, Record* s, bool isBasic) {
        d.extras.headerMode = headerMode;
        d.extras.editedCount = editedCount;
        return isBasic ? showBasic(d, s) : showAdvanced(d, s);
    };
    const SettingsPairOutcome outcome = RunSettingsPairLoop(
        settings, basic, advanced, [&](Data& d, Record* s) { return show(d, s, true); },
        [&](Data& d, Record* s) { return show(d, s, false); });
    if (outcome.result != 0)
        return false;
    const Data& accepted = outcome.byAdvanced ? advanced : basic;
    std::memcpy(changed, accepted.modified, sizeof(changed));
    return true;
}

// The same over a record that carries its own modified flags.
template <typename Data>
bool RunHeaderedSettingsPair(typename Data::RecordType& settings, Int16 headerMode,
                             Int32 editedCount,
                             bool (*showBasic)(Data&, typename Data::RecordType*),
                             bool (*showAdvanced)(Data&, typename Data::RecordType*))
{
    static_assert(sizeof(settings.modified) == Data::kFlagCount, "one flag per field");
    return RunHeaderedSettingsPair<Data>(settings, settings.modified, headerMode, editedCount,
                                         showBasic, showAdvanced);
}
