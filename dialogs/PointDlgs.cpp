// dialogs/PointDlgs.cpp - the survey points' settings pair and the point palette.
#include "dialogs/PointDlgs.h"

#include "common/Language.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/DialogCalls.h"
#include "hostcalls/HostCalls.h"

#include <cstring>
#include <utility>

namespace {

// Edits a survey point's settings in two switchable dialogs and in a modeless palette. The dialog
// handlers are templates over an item table, so both dialogs share one implementation: Init shows
// the target, ReadItems fills the working copy, and Accept moves differences into the target with
// flags. The palette has no working copy: it holds a pointer to the caller's section, fills its
// items from it and writes back when it closes, the layer already on change. In both, number and
// code pass through FilterNumericItemText in three modes: show at init, clean while typing, read
// at accept.
constexpr Int16 TitleEntry = 3;  // "Point settings"
constexpr Int16 CodeEntry = 24;
constexpr Int16 ProjectZeroEntry = 47;
constexpr Int16 CommentEntry = 210;
constexpr Int16 DoneEntry = 232;
constexpr UInt32 CommentLimit = 50;
constexpr Int16 NoItem = Int16(-1);  // the click the host reports for item number 65535

// Where each dialog of the pair keeps its items.
struct PointItems {
    // Filled by position in the two tables below, so the order of the fields here must match them.
    Int16 resourceId;
    Int16 heightPicture, heightText, height, codeText, code, number, commentText, comment;
    Int16 penPicture, pen, penControl, layerPicture, layer, switchItem;
};
constexpr PointItems Basic = {PointBasicDlgId, 6, 7, 8, 9, 10, 11, 12, 13,
                              15, 16, 17, 18, 19, 20};
// Each item number is one higher than in the basic dialog, the advanced one having one more item
// ahead of them.
constexpr PointItems Advanced = {PointAdvancedDlgId, 7, 8, 9, 10, 11, 12, 13, 14,
                                 16, 17, 18, 19, 20, 21};

// Unchecked downcast: the head has to be the base of a PointDlgData, which ShowPointDlg guarantees
// by its parameter type.
PointDlgData& Data(SettingsDlgHead& head) { return static_cast<PointDlgData&>(head); }

void SetText(Int16 dialId, Int16 item, const MV_String& text)
{
    DGSetItemText(dialId, item, TextUnits(text));
}

UInt16 ItemShort(Int16 dialId, Int16 item) { return UInt16(DGGetItemValLong(dialId, item)); }

MV_String Limited(const MV_String& text, UInt32 limit)
{
    // Cuts a text that is too long and keeps its beginning: 60 characters with a limit of 50 give
    // the first 50.
    return text.length > limit ? text.Substring(0, limit) : text;
}

// Step 1 of the accept, and what the switch hands over.
template <const PointItems& M>
void ReadItems(SettingsDlgHead& head)
{
    // No field depends on a check box here, so one reader serves both the accept and the switch.
    // The target is not touched.
    PointDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    data.work.layer = ItemShort(d, M.layer);
    // The pen is taken from the edit item, not from the control beside it; Change and Track keep
    // the two in step, so either would show the same pen.
    data.work.pen = ItemShort(d, M.pen);
    data.work.height = DGGetItemValDouble(d, M.height);
    FilterNumericItemText(d, M.number, M.code, PointCodeRead, data.work);
    data.work.comment = Limited(GetItemString(d, M.comment), CommentLimit);
}

template <const PointItems& M>
void Init(SettingsDlgHead& head)
{
    PointDlgData& data = Data(head);
    const Int16 d = data.dialogId;
    PointSettings& r = *data.target;
    // The table is a template argument, so each instance takes one fixed branch. The banner logo
    // and item 4's icon exist for the advanced dialog only.
    if (M.resourceId == PointBasicDlgId) {
        SetSettingsDlgHeader(d, 3, data.extras.headerMode, data.extras.editedCount);
    } else {
        SetAdvancedDlgLogo(d, 5, false, false);
        SetItemIcon(d, 4, 32504);
    }
    SetSettingsDlgStandardTexts(d, TitleEntry);
    SetText(d, M.heightText, LocalString(StringList::DialogTexts, ProjectZeroEntry));
    SetText(d, M.codeText, LocalString(StringList::DialogTexts, CodeEntry));
    SetText(d, M.commentText, LocalString(StringList::DialogTexts, CommentEntry));
    // The first element names its pair type so that the braced list has a type at all; the
    // remaining elements convert to it.
    for (const auto& [item, icon] : {std::pair<Int16, Int16>{M.heightPicture, 32551},
                                     {M.penPicture, 32552}, {M.layerPicture, 32541},
                                     {M.switchItem, SwitchButtonIcon}})
        SetItemIcon(d, item, icon);
    RegisterUserControl(UserControl_Pen, d, M.penControl);
    RegisterUserControl(UserControl_Layer, d, M.layer);
    DGSetItemValDouble(d, M.height, r.height);
    SetText(d, M.code, r.code);
    DGSetItemValLong(d, M.pen, r.pen);
    DGSetItemValLong(d, M.penControl, r.pen);
    DGSetItemValLong(d, M.layer, r.layer);
    SetText(d, M.comment, r.comment);
    // Comes after the code text has been set, since it is handed both the number and the code
    // item.
    FilterNumericItemText(d, M.number, M.code, PointCodeShow, r);
}

template <const PointItems& M>
void Accept(SettingsDlgHead& head)
{
    // Refreshes the working copy first, because each comparison below is between it and the
    // target.
    ReadItems<M>(head);
    PointDlgData& data = Data(head);
    PointSettings& target = *data.target;
    AcceptShortField(target, data.work, data.modified, 1);
    AcceptShortField(target, data.work, data.modified, 0);
    AcceptRealField(target, data.work, data.modified, 5);
    // Compared by hand, as the index-based accept calls do not cover the number. With this block
    // the method handles indices 0 to 5 once each.
    if (data.work.number != target.number) {
        target.number = data.work.number;
        data.modified[3] = 1;
    }
    AcceptTextField(target, data.work, data.modified, 2);
    AcceptTextField(target, data.work, data.modified, 4);
}

template <const PointItems& M>
Int16 Click(SettingsDlgHead& head, Int16 item)
{
    Int16 result = 0;
    SettingsDlgCommonClick(head, item, M.layer, M.switchItem, ReadItems<M>, &result);
    return result;
}

template <const PointItems& M>
void Change(SettingsDlgHead& head, Int16 item)
{
    const Int16 d = head.dialogId;
    // Cleaning works on the working copy, so typing leaves the target alone until OK.
    if (item == M.number)
        FilterNumericItemText(d, M.number, M.code, PointCodeClean, Data(head).work);
    else if (item == M.pen)
        PenPairEditChanged(d, M.pen, M.penControl);
}

template <const PointItems& M>
void Track(SettingsDlgHead& head, Int16 item)
{
    // The opposite direction of the pen branch in Change: a choice in the control is copied to the
    // edit item, which is the one ReadItems reads.
    if (item == M.penControl)
        PenPairControlTracked(head.dialogId, M.penControl, M.pen);
}

void AdvancedUpdate(SettingsDlgHead& head, Int16 item, DGUserUpdateData* update)
{
    UpdateDialogBanner(head, item, update);
}

// The first two values are the client width and height. The basic dialog has no banner, so its
// update slot is null.
const SettingsDlgHandlers BasicHandlers = {315, 303, Init<Basic>, Accept<Basic>, Click<Basic>,
                                           Change<Basic>, Track<Basic>, nullptr, nullptr};
const SettingsDlgHandlers AdvancedHandlers = {380, 285, Init<Advanced>, Accept<Advanced>,
                                              Click<Advanced>, Change<Advanced>,
                                              Track<Advanced>, AdvancedUpdate, nullptr};

Int16 PointBasicDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void* msgData)
{
    return DispatchSettingsDlgMessage(BasicHandlers, message, dialId, item, userData, msgData);
}

Int16 PointAdvancedDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                           void* msgData)
{
    return DispatchSettingsDlgMessage(AdvancedHandlers, message, dialId, item, userData, msgData);
}

bool ShowPointDlg(PointDlgData& data, PointSettings* settings, Int16 resourceId,
                  DGDialCallBack proc)
{
    return ShowSettingsDlg(data, settings, resourceId, proc);
}

// --- the palette ------------------------------------------------------------------------------

// Palette items.
constexpr Int16 PaletteCodeText = 1, PaletteCode = 2, PaletteNumber = 3, PaletteHeightPicture = 4,
                PaletteHeightText = 5, PaletteHeight = 6, PaletteLayerPicture = 7,
                PaletteLayer = 8, PalettePenPicture = 9, PalettePen = 10, PalettePenControl = 11,
                PaletteDone = 12, PaletteCommentText = 13, PaletteComment = 14;
constexpr Int16 PaletteWidth = 430;
constexpr Int16 PaletteHeightSize = 100;

// The state keeps the id in a wider type, while the dialog calls take 16 bits.
Int16 PaletteDialog(const PointPaletteStateRec& state) { return Int16(state.dialogId); }

bool PaletteOpen(const PointPaletteStateRec& state)
{
    // An id alone does not prove an open palette, since it may have outlived its dialog; 0 is
    // tested first so that the call is not made without an id.
    return state.dialogId != 0 && DGIsDialogOpen(PaletteDialog(state));
}

void SetPaletteHelp(const PointPaletteStateRec& state)
{
    if (state.dialogId == 0)
        return;
    // Relies on the palette items being numbered without gaps from 1 to 14. All get the same
    // index, taken from the language: LanguageIndex 0 gives 1.
    for (Int16 item = PaletteCodeText; item <= PaletteComment; ++item)
        DGSetItemHelpIndex(PaletteDialog(state), item, Int16(LanguageIndex + 1));
}

GSErrCode PaletteHostCallback(Int32 referenceId, Int32 message)
{
    // The callback receives no state pointer, so it works on the global PointPaletteState. A close
    // message for another window's id is ignored, and other messages are answered with NoError
    // too.
    if (PointPaletteState.dialogId != 0 && referenceId == PointPaletteState.dialogId &&
        message == PaletteMsg_Close)
        DGModelessClose(PaletteDialog(PointPaletteState));
    return NoError;
}

Int16 PointPaletteProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                       void* /*msgData*/)
{
    // Falls back to the global state when the dialog brings no user data.
    PointPaletteStateRec& state =
        userData != nullptr ? *static_cast<PointPaletteStateRec*>(userData) : PointPaletteState;
    switch (message) {
    case DG_MSG_INIT:
        // Uses the flags from the state, so PointPalette has to store them before it creates the
        // dialog.
        ACAPI_RegisterModelessWindow(dialId, PaletteHostCallback, state.flags, nullptr);
        // Must precede PointPaletteInit, which returns at once while the id is 0; DGModelessInit
        // has not yet returned it at this point.
        state.dialogId = dialId;
        DGSetDialogClientSize(dialId, PaletteWidth, PaletteHeightSize, 0, true);
        SetText(dialId, PaletteHeightText, LocalString(StringList::DialogTexts, ProjectZeroEntry));
        SetText(dialId, PaletteCodeText, LocalString(StringList::DialogTexts, CodeEntry));
        SetText(dialId, PaletteDone, LocalString(StringList::DialogTexts, DoneEntry));
        SetText(dialId, PaletteCommentText, LocalString(StringList::DialogTexts, CommentEntry));
        for (const auto& [pic, icon] : {std::pair<Int16, Int16>{PaletteHeightPicture, 32551},
                                        {PaletteLayerPicture, 32541}, {PalettePenPicture, 32550}})
            SetItemIcon(dialId, pic, icon);
        PointPaletteInit(state);
        return 0;
    case DG_MSG_CLOSE:
        // Has to run while the id is still set and the items still exist: with the id at 0 it
        // would return without storing anything. Closing the palette in whatever way therefore
        // keeps the values.
        PointPaletteAccept(state);
        SetPaletteHelp(state);
        ACAPI_UnregisterModelessWindow(dialId);
        state.dialogId = 0;
        state.lastUsableLayer = 1;
        state.flags = 0;
        return 0;
    case DG_MSG_CLICK:
        // Answered with 0, so the palette is not dismissed by the click itself.
        if (item == PaletteDone) {
            ACAPI_Interface(APICode("INCA"));
            return 0;
        }
        return item == NoItem ? Int16(-1) : Int16(0);
    case DG_MSG_CHANGE:
        if (item == PaletteNumber && state.section != nullptr) {
            FilterNumericItemText(dialId, PaletteNumber, PaletteCode, PointCodeClean,
                                  *state.section);
        } else if (item == PaletteLayer) {
            const Int16 layer = Int16(DGGetItemValLong(dialId, PaletteLayer));
            // A usable layer goes into the section at once and becomes the value to fall back to.
            // With 5 accepted last, choosing an unusable 8 puts 5 back into the item and leaves
            // the section as it was.
            if (CheckLayerUsable(layer)) {
                state.lastUsableLayer = layer;
                if (state.section != nullptr)
                    state.section->layer = UInt16(layer);
                DGRedrawItem(dialId, PaletteLayer);
            } else {
                DGSetItemValLong(dialId, PaletteLayer, state.lastUsableLayer);
            }
        } else if (item == PalettePen) {
            PenPairEditChanged(dialId, PalettePen, PalettePenControl);
        }
        return 0;
    case DG_MSG_TRACK:
        if (item == PalettePenControl)
            PenPairControlTracked(dialId, PalettePenControl, PalettePen);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

bool PointBasicDlg(PointDlgData& data, PointSettings* settings)
{
    return ShowPointDlg(data, settings, PointBasicDlgId, PointBasicDlgProc);
}

bool PointAdvancedDlg(PointDlgData& data, PointSettings* settings)
{
    return ShowPointDlg(data, settings, PointAdvancedDlgId, PointAdvancedDlgProc);
}

bool RunPointSettingsPair(PointSettings& settings, Int16 headerMode, Int32 editedCount)
{
    // Flags come from comparing the record before the pair with the confirmed one, not from the
    // last dialog's accept. A height typed in one dialog and confirmed in the other is thus still
    // marked.
    return RunSettingsPairMarkingChanges<PointDlgData>(
        settings, settings.modified, headerMode, editedCount, PointBasicDlg, PointAdvancedDlg,
        [](const PointSettings& before, const PointSettings& confirmed,
           UInt8 (&flags)[PointFlagCount]) {
            MarkChangedSettings(before, confirmed, flags);
            // The running number has no index accessor.
            if (confirmed.number != before.number)
                flags[3] = 1;
        });
}

void PointPalette(PointPaletteStateRec& state, Int32 flags, PointSettings& section)
{
    state.flags = flags;
    // The pointer is kept and written through at close, so the section must outlive the palette.
    state.section = &section;
    // For a palette that is already open, the items are not refilled here; PointPaletteInit does
    // that.
    if (!PaletteOpen(state)) {
        const GSResModule module = ACAPI_GetOwnResModule();
        // The state's address goes along as user data and comes back with the messages, so the
        // state too must outlive the palette.
        state.dialogId = DGModelessInit(module, PointPaletteDlgId, module, PointPaletteProc,
                                        &state, 1);
    }
    SetPaletteHelp(state);
}

void PointPaletteInit(PointPaletteStateRec& state)
{
    if (state.dialogId == 0 || state.section == nullptr)
        return;
    const Int16 d = PaletteDialog(state);
    PointSettings& section = *state.section;
    // Seeds the fallback layer from the section, so a refused first choice returns to the layer
    // the palette opened with.
    state.lastUsableLayer = Int16(section.layer);
    RegisterUserControl(UserControl_Pen, d, PalettePenControl);
    RegisterUserControl(UserControl_Layer, d, PaletteLayer);
    DGSetItemValDouble(d, PaletteHeight, section.height);
    SetText(d, PaletteCode, section.code);
    DGSetItemValLong(d, PalettePen, section.pen);
    DGSetItemValLong(d, PalettePenControl, section.pen);
    DGSetItemValLong(d, PaletteLayer, state.lastUsableLayer);
    SetText(d, PaletteComment, section.comment);
    FilterNumericItemText(d, PaletteNumber, PaletteCode, PointCodeShow, section);
    DGSetFocus(d, PaletteHeight);
}

void PointPaletteAccept(PointPaletteStateRec& state)
{
    // Without an open palette or a section there is nothing to read, and the section stays
    // unchanged.
    if (state.dialogId == 0 || state.section == nullptr)
        return;
    const Int16 d = PaletteDialog(state);
    PointSettings& section = *state.section;
    section.height = DGGetItemValDouble(d, PaletteHeight);
    // Number and code go straight into the section; unlike the dialogs, the palette sets no change
    // flags.
    FilterNumericItemText(d, PaletteNumber, PaletteCode, PointCodeRead, section);
    section.layer = ItemShort(d, PaletteLayer);
    section.pen = ItemShort(d, PalettePen);
    section.comment = Limited(GetItemString(d, PaletteComment), CommentLimit);
}

void ClosePointPalette(PointPaletteStateRec& state)
{
    // The close message stores the items into the section. The resets below also cover an id whose
    // dialog is gone, for which no close is requested; the section pointer stays.
    if (PaletteOpen(state))
        DGModelessClose(PaletteDialog(state));
    state.dialogId = 0;
    state.flags = 0;
    state.lastUsableLayer = 1;
}
