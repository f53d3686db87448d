// host/src/dialogs/SettingsDialogs.cpp - the host's tool and object settings dialogs ('SETD', 'OBJS').
//
// Both dialogs are answered by the scripted user (StandInDialogs.h): "set NAME VALUE" changes a
// parameter of the tool's default object, "part NAME" chooses another object part (any object
// part in the tool settings, a descendant of the subtype in the object settings), "ok" keeps
// what was set as the tool's defaults, "cancel" leaves them alone. An unannounced dialog is
// reported and cancelled. Library parts are reached through the library store's own slots.
#include "DialogCodes.h"
#include "DialogState.h"
#include "GSRoot.h"
#include "Host.h"
#include "HostLibrary.h"
#include "Project.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace StandIn {

namespace {

// Answers the two settings dialogs from a queue of scripted answers and writes the result into the
// project's per-tool defaults. The handler picks the dialog by code; the dialog takes the front
// answer, finds the chosen part, applies the values to a handle copy of the parameters and stores
// them back. Each outcome past the parameter checks, except a failed copy of the parameters, adds
// a line to the list of shown dialogs. The tool settings edit the stored default directly, while
// the object settings work on a copy that is stored only on ok and also handed to the caller.
std::string ToolName(Int16 typeID, Int16 variationID)
{
    return std::to_string(typeID) + "/" + std::to_string(variationID);
}

// Fills a fresh table from the library store and reads one entry, null if nothing filled it. The
// cast is unchecked, so Proc must be the type that belongs to the slot.
template <typename Proc>
Proc LibrarySlot(Int32 slot)
{
    std::vector<void*> table(size_t(Slot_LibraryEnd), nullptr);
    FillLibrarySlots(table);
    return reinterpret_cast<Proc>(table[size_t(slot)]);
}

// Gives the index of the object part with this name, or -1 if the name is empty or too long, the
// search fails or the part's definition is missing.
Int32 FindObjectPart(const std::string& name)
{
    const auto search = LibrarySlot<HostProc_LibPart_Search>(Slot_LibPart_Search);
    const std::u16string text = FromUtf8(name);
    API_LibPart part{};
    // The name must be shorter than the field, so that the zeroed part still ends with a
    // terminator after the copy.
    if (search == nullptr || text.empty() || text.size() >= size_t(API_LibPartNameLen))
        return -1;
    part.typeID = LibType_Object;
    std::copy(text.begin(), text.end(), part.docu_UName);
    if (search(Host().token, &part, false, true) != NoError || part.missingDef)
        return -1;
    return part.index;
}

// The part is cleared even when the call fails, so it never keeps data from an earlier lookup.
bool GetPart(Int32 index, API_LibPart* part)
{
    const auto get = LibrarySlot<HostProc_LibPart_Get>(Slot_LibPart_Get);
    *part = API_LibPart{};
    part->index = index;
    return get != nullptr && index > 0 && get(Host().token, part) == NoError;
}

std::string PartName(Int32 index)
{
    API_LibPart part{};
    if (!GetPart(index, &part))
        return {};
    // Terminates the name by force, since the conversion below reads up to the first zero.
    part.docu_UName[API_LibPartNameLen - 1] = 0;
    return ToUtf8(part.docu_UName);
}

// Keeps the text before the first closing brace, so IDs that differ only after it compare equal:
// "{1}-{2}" and "{1}-{3}" both give "{1". The length limit covers a field without a terminator.
std::string MainId(const char* unID)
{
    const std::string text(unID, ::strnlen(unID, size_t(API_LibPartUnIDLen)));
    return text.substr(0, text.find('}'));
}

// Whether part index descends from subtype (any revision of it), following the parents.
bool Descends(Int32 index, const char* subtype)
{
    API_LibPart part{};
    if (!GetPart(index, &part))
        return false;
    const auto search = LibrarySlot<HostProc_LibPart_Search>(Slot_LibPart_Search);
    // The limit of 64 steps ends the walk even if the parents form a loop. Only parent IDs are
    // compared, so the part's own ID does not count as a match.
    for (int depth = 0; depth < 64 && search != nullptr; ++depth) {
        if (MainId(part.parentUnID) == MainId(subtype))
            return true;
        API_LibPart parent{};
        // The parent is looked up by its ID alone, with the name left empty. An empty ID means the
        // top of the chain was reached without a match.
        std::memcpy(parent.ownUnID, part.parentUnID, sizeof(parent.ownUnID));
        parent.ownUnID[API_LibPartUnIDLen - 1] = 0;
        if (parent.ownUnID[0] == 0 || search(Host().token, &parent, false, false) != NoError)
            return false;
        part = parent;
    }
    return false;
}

// The returned handle belongs to the caller, who has to dispose of it or pass it on; null means
// the parameters could not be had.
API_AddParType** PartParams(Int32 index, double* a, double* b)
{
    const auto getParams = LibrarySlot<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams);
    API_AddParType** params = nullptr;
    if (getParams == nullptr || getParams(Host().token, index, a, b, nullptr, &params) != NoError)
        return nullptr;
    return params;
}

// Points into the element passed in, so writing through it changes that element. Null marks a tool
// without a library part, which the callers use as a test.
Int32* LibIndexField(API_Element& element, Int16 typeID)
{
    switch (typeID) {
    case API_WindowID:
    case API_DoorID:
        return &element.window.openingBase.libInd;
    case API_ObjectID:
    case API_LampID:
        return &element.object.libInd;
    case API_ZoneID:
        return &element.zone.libInd;
    default:
        return nullptr;
    }
}

// Returns the project's stored default, creating it on first use.
ToolDefault& Defaults(Int16 typeID)
{
    ToolDefault& tool = Project().defaults[typeID];
    // A new entry does not carry the tool's type yet, which is how it is recognised; it is then
    // zeroed and put on layer 1. An existing default is left as it is.
    if (tool.element.header.typeID != typeID) {
        std::memset(&tool.element, 0, sizeof(tool.element));
        tool.element.header.typeID = typeID;
        tool.element.header.layer = 1;
    }
    return tool;
}

// The leading space lets the label be appended directly; it is empty when the tool has no part or
// the part has no readable name.
std::string PartLabel(API_Element& element, Int16 typeID)
{
    const Int32* index = LibIndexField(element, typeID);
    const std::string name = index != nullptr && *index > 0 ? PartName(*index) : "";
    return name.empty() ? "" : " part=" + name;
}

bool SameName(const char* recordName, const std::string& name)
{
    // At most 32 characters are read, so a name filling the whole field needs no terminator.
    const size_t length = ::strnlen(recordName, 32);
    if (length != name.size())
        return false;
    // Case is ignored. The cast to an unsigned type is needed because tolower is undefined for
    // negative character values.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(UInt8(recordName[i])) != std::tolower(UInt8(name[i])))
            return false;
    return true;
}

// Applies the answer's "set" steps to the parameter records; a name the records lack, an
// array or a value that is no number for a number parameter is reported and skipped.
void ApplySettings(API_AddParType** params, const DialogAnswer& answer, const std::string& shown)
{
    const Int32 count = params == nullptr ? 0 : BMGetHandleSize(GSHandle(params)) / 1600;
    for (const auto& [name, value] : answer.settings) {
        API_AddParType* record = nullptr;
        // The first record with the name wins. Without a handle the count is 0, so each setting is
        // reported as not there.
        for (Int32 i = 0; i < count && record == nullptr; ++i)
            if (SameName((*params)[i].name, name))
                record = &(*params)[i];
        const std::string where = shown + ": parameter " + name;
        if (record == nullptr) {
            ReportScenarioFailure(where + " is not there");
            continue;
        }
        if (record->dim1 != 0 && record->dim2 != 0) {
            ReportScenarioFailure(where + " is an array");
            continue;
        }
        if (record->typeID == APIParT_CString) {
            CopyToUnits(FromUtf8(value), record->value.uStr, API_ParTextLen);
            continue;
        }
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // The whole text must be a number: "2.5" passes, while "2.5m" stops at the m and is
        // reported. Empty text needs its own test, because there the end pointer already stands on
        // the terminator.
        if (value.empty() || *end != '\0') {
            ReportScenarioFailure(where + " takes a number, not \"" + value + "\"");
            continue;
        }
        record->value.real = number;
    }
}

GSErrCode ToolSettings(const API_ToolBoxItem* item)
{
    if (item == nullptr || item->typeID <= API_ZombieElemID || item->typeID > API_LastElemTypeID)
        return APIERR_BADPARS;
    ToolDefault& tool = Defaults(item->typeID);
    const std::string shown = "tool-settings " + ToolName(item->typeID, item->variationID) +
                              PartLabel(tool.element, item->typeID);
    DialogAnswer answer;
    if (!TakeHostDialogAnswer("tool-settings", shown, &answer))
        return APIERR_CANCEL;
    // A cancel is handled before the part is looked at, so nothing has been changed or allocated
    // yet.
    if (answer.cancel) {
        RecordHostDialog(shown + " cancel");
        return APIERR_CANCEL;
    }
    API_ElementMemo memo{};
    std::string chosen = shown;
    Int32* libIndex = LibIndexField(tool.element, item->typeID);
    if (!answer.part.empty()) {
        // Another part chosen in the dialog: its default parameters, then the answer's values.
        const Int32 index = libIndex != nullptr ? FindObjectPart(answer.part) : -1;
        double a = 0.0;
        double b = 0.0;
        API_AddParType** params = index > 0 ? PartParams(index, &a, &b) : nullptr;
        // The parameters stay null for a tool without a library part, an unknown name or a failed
        // read. Passing this test therefore also proves that libIndex is not null where it is
        // written below.
        if (params == nullptr) {
            ReportScenarioFailure(shown + ": no part \"" + answer.part + "\" to choose: cancelled");
            RecordHostDialog(shown + " part=" + answer.part + " cancel");
            return APIERR_CANCEL;
        }
        *libIndex = index;
        memo.params = params;
        // The label is built again because the element now holds the new part, and the record
        // should name that one.
        chosen = "tool-settings " + ToolName(item->typeID, item->variationID) +
                 PartLabel(tool.element, item->typeID);
    } else if (!MemoToHandles(tool.memo, &memo, APIMemoMask_AddPars)) {
        return APIERR_GENERAL;
    }
    ApplySettings(memo.params, answer, chosen);
    // The stored memo takes the edited parameters before the handles are disposed of; the order
    // cannot be swapped.
    ReplaceMemoParts(tool.memo, memo, APIMemoMask_AddPars);
    DisposeMemoHandles(&memo);
    RecordHostDialog(chosen + " ok");
    return NoError;
}

// Fills pars with the settings for its element type. Types without a library part are refused
// before any answer is taken from the queue.
GSErrCode ObjectSettings(API_ObjectSettingsPars* pars)
{
    if (pars == nullptr)
        return APIERR_BADPARS;
    const Int16 typeID = pars->elemDef.header.typeID;
    const Int16 variationID = pars->elemDef.header.variationID;
    if (typeID <= API_ZombieElemID || typeID > API_LastElemTypeID ||
        LibIndexField(pars->elemDef, typeID) == nullptr)
        return APIERR_BADPARS;
    // The subtype ID comes from the caller and is compared as text below, so its end is forced
    // here.
    pars->subtypeID[sizeof(pars->subtypeID) - 1] = 0;
    ToolDefault& tool = Defaults(typeID);
    // Working on a copy leaves the tool's default untouched if the dialog is cancelled or the part
    // is refused.
    API_Element chosen = tool.element;
    chosen.header.variationID = variationID;
    const std::string shownTool = "object-settings " + ToolName(typeID, variationID);
    DialogAnswer answer;
    if (!TakeHostDialogAnswer("object-settings", shownTool + PartLabel(chosen, typeID), &answer))
        return APIERR_CANCEL;
    API_AddParType** params = nullptr;
    if (!answer.part.empty()) {
        const Int32 index = FindObjectPart(answer.part);
        // An empty subtype ID offers any object part; otherwise the part must descend from that
        // subtype.
        const bool offered = index > 0 && (pars->subtypeID[0] == 0 ||
                                           Descends(index, pars->subtypeID));
        if (!offered) {
            ReportScenarioFailure(shownTool + ": the part \"" + answer.part +
                                  "\" is not offered: cancelled");
            RecordHostDialog(shownTool + " part=" + answer.part + " cancel");
            return APIERR_CANCEL;
        }
        double a = 0.0;
        double b = 0.0;
        params = PartParams(index, &a, &b);
        *LibIndexField(chosen, typeID) = index;
        // Only objects and lamps take the two sizes read with the parameters.
        if (typeID == API_ObjectID || typeID == API_LampID) {
            chosen.object.xRatio = a;
            chosen.object.yRatio = b;
        }
    }
    const std::string shown = shownTool + PartLabel(chosen, typeID);
    // The cancel comes after the part was chosen, so the recorded line names that part. Parameters
    // already loaded for it are put into a memo just to dispose of them.
    if (answer.cancel) {
        API_ElementMemo unused{};
        unused.params = params;
        DisposeMemoHandles(&unused);
        RecordHostDialog(shown + " cancel");
        return APIERR_CANCEL;
    }
    API_ElementMemo memo{};
    if (params != nullptr)
        memo.params = params;
    else if (!MemoToHandles(tool.memo, &memo, APIMemoMask_AddPars))
        return APIERR_GENERAL;
    ApplySettings(memo.params, answer, shown);
    tool.element = chosen;
    // The default is stored under variation 0, while the caller gets back the variation it asked
    // for.
    tool.element.header.variationID = 0;
    ReplaceMemoParts(tool.memo, memo, APIMemoMask_AddPars);
    pars->elemDef = chosen;
    // The handle must not be disposed of here, unlike in ToolSettings, because pars keeps pointing
    // to it after the return.
    pars->params = memo.params;  // handed to the caller
    RecordHostDialog(shown + " ok");
    return NoError;
}

bool SettingsDialogCodes(Int32 code, void* par1, void* /*par2*/, GSErrCode* result)
{
    if (code == APICode("SETD"))
        *result = ToolSettings(static_cast<const API_ToolBoxItem*>(par1));
    else if (code == APICode("OBJS"))
        *result = ObjectSettings(static_cast<API_ObjectSettingsPars*>(par1));
    else
        return false;
    return true;
}

}  // namespace

// Looks only at the front of the queue. If that answer is for another dialog it stays queued, and
// this dialog is recorded as unannounced; both callers then return APIERR_CANCEL.
bool TakeHostDialogAnswer(const std::string& hostDialog, const std::string& shown,
                          DialogAnswer* answer)
{
    DialogManagerState& state = Dialogs();
    if (state.answers.empty() || state.answers.front().hostDialog != hostDialog) {
        ReportScenarioFailure("unexpected " + shown + ": cancelled");
        RecordHostDialog(shown + " unannounced");
        return false;
    }
    *answer = state.answers.front();
    state.answers.pop_front();
    return true;
}

// Adds to the log that ShownHostDialogs returns, in the order the dialogs ended.
void RecordHostDialog(const std::string& text)
{
    Dialogs().hostDialogs.push_back(text);
}

std::vector<std::string> ShownHostDialogs()
{
    return Dialogs().hostDialogs;
}

// Both dialog codes are answered here only after this has been called, since registration does not
// happen by itself.
void FillSettingsDialogCodes()
{
    AddInterfaceHandler(SettingsDialogCodes);
}

}  // namespace StandIn
