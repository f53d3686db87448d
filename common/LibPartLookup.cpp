// common/LibPartLookup.cpp - library-part lookup, folder repair, settings dialogs, tool defaults.
//
// Library-part index and sizes live at a place that depends on the element type: windows and
// doors keep the index, objects and lamps the index and the sizes a and b, zones the index.
// Masks are element-sized byte blocks, 0xFF for a field to change.
#include "LibPartLookup.h"

#include "LPParamList.h"
#include "ProductVersion.h"
#include "Language.h"
#include "ResString.h"
#include "Selection.h"
#include "SettingsStore.h"
#include "StringLists.h"

#include "hostcalls/DialogCalls.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"
#include "WinShell.h"

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

namespace {

// This entry and the next are CommonText numbers: Locate uses the first as the folder dialog's
// prompt, FindOrAsk the second as the alert text when its caller brings none.
constexpr Int16 LibrarySelectionEntry = 13;
constexpr Int16 LibraryNotLoadedEntry = 85;
// Longest path handed to the system's shell, in characters.
constexpr UInt32 ShellPathMax = 319;
// Parent levels followed before a chain of identifiers counts as broken.
constexpr int SubtypeDepthMax = 64;

// Locate does not look at this result, so with this default it simply searches a second time and
// then goes on to the folder dialog.
bool NoLibraryFolder(bool /*checkActive*/)
{
    return false;
}

void NoAlert(Int16 /*kind*/, const MV_String& /*title*/, const MV_String& /*largeText*/,
             const MV_String& /*smallText*/)
{
}

// Only the heads of the pair are passed on. They go behind whatever out already holds unless
// clearFirst empties it, and they are copied even when the collection reports failure.
bool SelectedHeads(MV_List<API_Elem_Head>& out, bool clearFirst, Int16 typeID, bool onlyEditable,
                   bool switchDatabase, Int32 libIndex)
{
    ElemListPair pair;
    if (clearFirst)
        out.Clear();
    const bool ok =
        GetSelectedElements(pair, true, typeID, onlyEditable, switchDatabase, libIndex);
    for (Int32 i = 0; i < pair.heads.count; ++i)
        out.Insert(pair.heads[i], out.count);
    return ok;
}

MV_String NoDataFolder(bool /*folderOnly*/)
{
    return MV_String();
}

// The one table of services, built on first use with the defaults above. Each entry is callable
// from the start, so the code here calls through it without testing for null.
LibPartLookupServices& Services()
{
    static LibPartLookupServices services{NoLibraryFolder, NoAlert, SelectedHeads, NoDataFolder};
    return services;
}

// The length must stay below API_LibPartNameLen because FindLibPartByName copies the name into a
// zeroed field of that size: API_LibPartNameLen - 1 units still leave one 0 as terminator, one
// unit more would not.
bool UsableName(const MV_String& name)
{
    return name.buffer != nullptr && name.length > 0 &&
           name.length < UInt32(API_LibPartNameLen);
}

// --- where a library part goes in an element ---

Int32* LibIndexField(API_Element& element, Int16 typeID)
{
    // The result points into element itself, so callers can write through it and MarkField can
    // derive its offset. Null means the type has no place for an index, and callers must test for
    // it.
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

// The field must lie inside element, because its distance from element.bytes is reused as the
// offset in mask. An Int32 at offset 200, for example, sets mask bytes 200 to 203 to 0xFF.
void MarkField(API_Element& mask, const void* field, const API_Element& element, size_t size)
{
    const size_t offset = size_t(static_cast<const UInt8*>(field) - element.bytes);
    std::memset(mask.bytes + offset, 0xFF, size);
}

// Writes index (and for objects and lamps a and b) into element and marks them in mask.
void PutLibPart(API_Element& element, API_Element& mask, Int16 typeID, Int32 index, double a,
                double b)
{
    Int32* field = LibIndexField(element, typeID);
    if (field == nullptr)
        return;
    *field = index;
    MarkField(mask, field, element, sizeof(Int32));
    // For windows, doors and zones a and b are dropped here, and only the index is written and
    // marked.
    if (typeID == API_ObjectID || typeID == API_LampID) {
        element.object.xRatio = a;
        element.object.yRatio = b;
        MarkField(mask, &element.object.xRatio, element, sizeof(double));
        MarkField(mask, &element.object.yRatio, element, sizeof(double));
    }
}

// The index at the element's place for its type; fallback for types without one.
Int32 LibPartOf(API_Element& element, Int16 typeID, Int32 fallback)
{
    const Int32* field = LibIndexField(element, typeID);
    return field != nullptr ? *field : fallback;
}

// The real values of "A" and "B" (0 for a missing, text or array parameter).
void ReadSizes(API_AddParType** params, double* a, double* b)
{
    // The list only borrows params, so nothing is released here. A null handle attaches as a list
    // without records, which makes both sizes 0.
    LPParamList list;
    list.Attach(params);
    *a = list.GetRealByName(MV_String("A"));
    *b = list.GetRealByName(MV_String("B"));
}

// With 0xFF every field is taken over; with 0 none is, which is the starting point for marking
// single fields with MarkField.
void FillMask(API_Element& mask, UInt8 value)
{
    std::memset(mask.bytes, value, sizeof(mask.bytes));
}

// The header's type and variation tell the host which tool's defaults are wanted. The memo is
// zeroed before the call so that callers can dispose it after a failure too; for the same reason
// it must not own handles on entry, as they would be lost.
GSErrCode ReadDefaults(API_Element& element, API_ElementMemo* memo, Int16 typeID,
                       Int16 variationID)
{
    std::memset(&element, 0, sizeof(element));
    element.header.typeID = typeID;
    element.header.variationID = variationID;
    if (memo != nullptr)
        std::memset(memo, 0, sizeof(*memo));
    return ACAPI_Element_GetDefaults(&element, memo);
}

// Marks every byte as changed, so that a state taken earlier with ReadDefaults goes back whole.
GSErrCode WriteAllDefaults(API_Element& element, API_ElementMemo* memo)
{
    API_Element mask;
    FillMask(mask, 0xFF);
    return ACAPI_Element_ChangeDefaults(&element, memo, &mask);
}

// The selection around a host dialog: remembered and cleared before, selected again after.
struct SavedSelection {
    MV_List<API_Elem_Head> heads;

    bool Take()
    {
        if (!Services().collectSelectedElemHeads(heads, true, 0, false, true, -1))
            return false;
        // This has to follow the collection above: once the selection is empty there is nothing
        // left to remember.
        ACAPI_Element_Select(nullptr, 0, false);
        return true;
    }
    void Restore()
    {
        if (heads.count == 0)
            return;
        // The handle holds API_Neig records back to back, so its size divided by the size of one
        // record is the number to select.
        GSHandle neigs = nullptr;
        if (ElemHeadsToNeigs(heads, &neigs) && neigs != nullptr)
            ACAPI_Element_Select(neigs, Int32(BMGetHandleSize(neigs) / Int32(sizeof(API_Neig))),
                                 true);
        BMKillHandle(&neigs);
    }
};

// Before a host dialog: the start defaults were written (startErr), the selection is taken.
// On a failure the remembered memo is released and the error returned.
GSErrCode StartDialog(GSErrCode startErr, SavedSelection& selection, API_ElementMemo* remembered)
{
    // The selection is taken only if the defaults were written, so a start error leaves it alone
    // and needs no Restore. After NoError the caller must call Restore itself, since
    // SavedSelection has no destructor that does it, and must still dispose the remembered memo.
    GSErrCode err = startErr;
    if (err == NoError && !selection.Take())
        err = LibPartErr_NoData;
    if (err != NoError)
        ACAPI_DisposeElemMemoHdls(remembered);
    return err;
}

// Parameters for a part: the caller's (not owned) or the part's defaults (owned).
struct PartParams {
    API_AddParType** handle = nullptr;
    bool owned = false;

    // A null pointer and a pointer to a null handle both lead to the part's own defaults. False
    // means that those could not be read either; handle is then null and nothing is owned.
    bool Take(API_AddParType*** given, Int32 index)
    {
        if (given != nullptr && *given != nullptr) {
            handle = *given;
            return true;
        }
        handle = GetLibPartDefaultParams(index);
        owned = handle != nullptr;
        return owned;
    }
    ~PartParams()
    {
        // Memos that borrow this handle must not be disposed as well, or it would be released
        // twice.
        if (owned)
            ACAPI_DisposeAddParHdl(&handle);
    }
};

// Hands the dialog's parameters to the caller, whose old handle is released; or frees them.
void HandOverParams(API_AddParType*** out, API_AddParType** chosen)
{
    if (out == nullptr) {
        ACAPI_DisposeAddParHdl(&chosen);
        return;
    }
    // The comparison keeps a handle that came back unchanged from being freed just before it is
    // stored again.
    if (*out != nullptr && *out != chosen)
        ACAPI_DisposeAddParHdl(out);
    *out = chosen;
}

// Searches up to three times, going from the cheapest step to the most intrusive: the libraries as
// they are, then after the ensureLibraryFolder service has run, and last after the user has picked
// a folder. The first hit ends it, so the user is asked only when both earlier searches failed.
Int32 Locate(const MV_String& name, Int32 libraryType, bool checkActive)
{
    if (!UsableName(name))
        return -1;
    Int32 index = FindLibPartIndexByName(name, libraryType);
    if (index >= 0)
        return index;
    Services().ensureLibraryFolder(checkActive);
    index = FindLibPartIndexByName(name, libraryType);
    if (index >= 0)
        return index;
    if (!ChooseLibraryFolder(CommonText(LibrarySelectionEntry), true))
        return -1;
    return FindLibPartIndexByName(name, libraryType);
}

// The index is written even when nothing was found, so the caller then sees the negative value.
// The ask flag only decides whether an alert is shown; it does not change the result.
bool FindOrAsk(Int32 found, Int32* index, bool ask, const MV_String& message)
{
    if (index != nullptr)
        *index = found;
    if (found >= 0)
        return true;
    if (ask) {
        const bool own = message.buffer != nullptr && message.length > 0;
        Services().showAlertBox(-1, MV_String(""), own ? message : CommonText(LibraryNotLoadedEntry),
                                MV_String(""));
    }
    return false;
}

// APIERR_SAMEMAINID counts as a match: the main part of the two identifiers is equal and only the
// revision part differs, so another revision of the same part still matches. The casts are there
// because the host call takes non-const pointers.
bool SameUnID(const char* a, const char* b)
{
    const GSErrCode result =
        ACAPI_Goodies(APICode("COMP"), const_cast<char*>(a), const_cast<char*>(b));
    return result == NoError || result == APIERR_SAMEMAINID;
}

// The target must have room for API_LibPartUnIDLen bytes. At most one byte less is read from text,
// so a longer identifier is cut and the terminator always fits.
void CopyUnID(char* target, const char* text)
{
    const size_t length = ::strnlen(text, size_t(API_LibPartUnIDLen) - 1);
    std::memcpy(target, text, length);
    target[length] = '\0';
}

}  // namespace

// Each service left null goes back to its default on its own, also when another had been installed
// before. This keeps the table free of null entries, on which the calls through Services() rely.
void SetLibPartLookupServices(const LibPartLookupServices& services)
{
    LibPartLookupServices& s = Services();
    s.ensureLibraryFolder =
        services.ensureLibraryFolder ? services.ensureLibraryFolder : NoLibraryFolder;
    s.showAlertBox = services.showAlertBox ? services.showAlertBox : NoAlert;
    s.collectSelectedElemHeads =
        services.collectSelectedElemHeads ? services.collectSelectedElemHeads : SelectedHeads;
    s.dataFolderPath = services.dataFolderPath ? services.dataFolderPath : NoDataFolder;
}

const LibPartLookupServices& InstalledLibPartLookupServices()
{
    return Services();
}

// --- lookup ------------------------------------------------------------------------------------

bool FindLibPartOrAsk(const MV_String& name, Int32* index, bool ask, const MV_String& message,
                      Int32 libraryType)
{
    return FindOrAsk(LocateLibPart(name, libraryType), index, ask, message);
}

bool FindLibPartOrAskAddLib(const MV_String& name, Int32* index, bool ask,
                            const MV_String& message, Int32 libraryType)
{
    return FindOrAsk(LocateLibPartAddLib(name, libraryType), index, ask, message);
}

Int32 LocateLibPart(const MV_String& name, Int32 libraryType)
{
    // The flag is handed on to the ensureLibraryFolder service and is all that distinguishes this
    // from LocateLibPartAddLib.
    return Locate(name, libraryType, true);
}

Int32 LocateLibPartAddLib(const MV_String& name, Int32 libraryType)
{
    return Locate(name, libraryType, false);
}

// True only when a folder was picked, gave a usable path and was accepted by the host as a
// library. Locate searches again only then; a cancelled dialog ends its search with -1.
bool ChooseLibraryFolder(const MV_String& prompt, bool withProductName)
{
    MV_String title = prompt;
    if (withProductName)
        title = MV_String(ProductName) + ": " + prompt;
    IO::Location folder;
    const bool titled = title.buffer != nullptr && title.length > 0;
    if (!DGFolderDialog(titled ? title.buffer : nullptr, &folder))
        return false;
    MV_String path = LocationToString(folder);
    if (path.buffer == nullptr || path.length == 0)
        return false;
    const IO::Location location = PathLocation(path);
    return ACAPI_Environment(APICode("ALIB"), const_cast<IO::Location*>(&location)) == NoError;
}

// Index of the part of that name and type among the host's libraries; a part whose file is
// missing counts as not found.
Int32 FindLibPartIndexByName(const MV_String& name, Int32 libraryType)
{
    // Needs no initialisation here, because FindLibPartByName zeroes the record before it does
    // anything else.
    API_LibPart libPart;
    if (FindLibPartByName(name, libraryType, &libPart) != NoError)
        return -1;
    // Valid indices start at 1. Turning 0 into -1 lets callers such as Locate test for >= 0.
    return libPart.index > 0 ? libPart.index : -1;
}

GSErrCode FindLibPartByName(const MV_String& name, Int32 libraryType, API_LibPart* libPart)
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    // Clearing comes before the name check, so after an unusable name the caller finds an empty
    // record holding just the type. It also supplies the 0 that ends the name copied below.
    std::memset(libPart, 0, sizeof(*libPart));
    libPart->typeID = libraryType;
    if (!UsableName(name))
        return APIERR_BADPARS;
    std::memcpy(libPart->docu_UName, name.buffer, name.length * sizeof(GS::UniChar));
    if (const GSErrCode err = ACAPI_LibPart_Search(libPart, false, false); err != NoError)
        return err;
    // The host attaches no location to a record whose location is null: nothing to release.
    return libPart->missingDef ? LibPartErr_MissingDefinition : NoError;
}

// Looks for object-type parts only, and also turns down a record that was found without a valid
// index.
bool FindLibPartByName(const MV_String& name, API_LibPart* libPart)
{
    return FindLibPartByName(name, LibType_Object, libPart) == NoError && libPart->index > 0;
}

MV_String GetLibPartNameByIndex(Int32 index)
{
    API_LibPart libPart{};
    libPart.index = index;
    if (index < 1 || ACAPI_LibPart_Get(&libPart) != NoError)
        return MV_String();
    // Forces a terminator into the last unit, so that the counting loop below cannot run past the
    // field.
    libPart.docu_UName[API_LibPartNameLen - 1] = 0;
    UInt32 length = 0;
    while (libPart.docu_UName[length] != 0)
        ++length;
    MV_String name("");
    name.AppendChars(libPart.docu_UName, length);
    return name;
}

bool GetLibPartFilePath(Int32 index, MV_String* path)
{
    if (path == nullptr || index < 1)
        return false;
    IO::Location location;
    API_LibPart libPart{};
    libPart.index = index;
    // The host writes the file's place into the local location, which therefore has to stay alive
    // until it is converted below.
    libPart.location = &location;
    if (ACAPI_LibPart_Get(&libPart) != NoError || libPart.missingDef || location.IsEmpty())
        return false;
    *path = LocationToString(location);
    return path->buffer != nullptr;
}

// On true the caller owns the handle in data and must kill it. Whatever data held on entry is
// overwritten without being released, so it should come in empty.
bool ReadLibPartPreviewSection(Int32 index, GSHandle* data)
{
    if (data == nullptr)
        return false;
    *data = nullptr;
    if (index < 1)
        return false;
    API_LibPartSection section{};
    section.sectType = UInt32(APICode("GIFF"));
    section.subIdent = 0;
    if (ACAPI_LibPart_GetSection(index, &section, data) != NoError || *data == nullptr) {
        BMKillHandle(data);
        return false;
    }
    return true;
}

// The caller owns the result and releases it with ACAPI_DisposeAddParHdl, as PartParams does in
// its destructor. An invalid index or a failed read gives null, which makes PartParams::Take fail.
API_AddParType** GetLibPartDefaultParams(Int32 index)
{
    API_AddParType** params = nullptr;
    if (index < 1 || ACAPI_LibPart_GetParams(index, nullptr, nullptr, nullptr, &params) != NoError)
        ACAPI_DisposeAddParHdl(&params);
    return params;
}

// --- the host's settings dialogs ---------------------------------------------------------------

GSErrCode AskToolSettings(API_Element* element, API_ElementMemo* memo, Int16 typeID,
                          Int16 variationID, const API_Element* startElement,
                          const API_ElementMemo* startMemo, const API_Element* startMask,
                          bool restore)
{
    // The host's dialog edits the tool's defaults themselves. So the present defaults are
    // remembered, the start values written over them, the dialog run, the outcome read back from
    // the defaults, and the remembered state put back if restore is set.
    API_Element current;
    API_ElementMemo currentMemo;
    if (const GSErrCode err = ReadDefaults(current, &currentMemo, typeID, variationID);
        err != NoError) {
        ACAPI_DisposeElemMemoHdls(&currentMemo);
        return err;
    }
    GSErrCode startErr = NoError;
    // Either half may be given alone; the missing one is filled from the current defaults.
    if (startElement != nullptr || startMemo != nullptr) {
        API_Element start = startElement != nullptr ? *startElement : current;
        start.header.variationID = variationID;
        // This copies the struct but not what its handles refer to. They still belong to
        // startMemo's owner or to currentMemo, which is why startValues is never disposed.
        API_ElementMemo startValues = startMemo != nullptr ? *startMemo : currentMemo;
        API_Element mask;
        // A startMask counts only together with a startElement; in the other cases the whole
        // element is written.
        if (startElement != nullptr && startMask != nullptr)
            mask = *startMask;
        else
            FillMask(mask, 0xFF);
        startErr = ACAPI_Element_ChangeDefaults(&start, &startValues, &mask);
    }
    SavedSelection selection;
    if (const GSErrCode err = StartDialog(startErr, selection, &currentMemo); err != NoError)
        return err;
    API_ToolBoxItem tool{typeID, variationID, 0};
    GSErrCode err = ACAPI_Interface(APICode("SETD"), &tool);
    API_Element chosen{};
    API_ElementMemo chosenMemo{};
    // The choice must be read before the defaults are restored, since restoring overwrites the
    // only place that holds it.
    if (err == NoError)
        err = ReadDefaults(chosen, &chosenMemo, typeID, variationID);
    // A cancelled or failed dialog ends as a confirmed one does: the defaults of before come
    // back when asked for, and so does the selection.
    if (restore)
        WriteAllDefaults(current, &currentMemo);
    ACAPI_DisposeElemMemoHdls(&currentMemo);
    selection.Restore();
    if (err != NoError) {
        ACAPI_DisposeElemMemoHdls(&chosenMemo);
        return err;
    }
    if (element != nullptr)
        *element = chosen;
    // Ownership of the handles moves to the caller's memo, which is overwritten without being
    // released and so must not own any on entry.
    if (memo != nullptr)
        *memo = chosenMemo;
    else
        ACAPI_DisposeElemMemoHdls(&chosenMemo);
    return NoError;
}

GSErrCode AskLibPartSettings(Int32* index, API_AddParType*** params, Int16 typeID,
                             Int16 variationID, bool restore)
{
    if (index == nullptr)
        return APIERR_BADPARS;
    API_Element chosen;
    API_ElementMemo chosenMemo{};
    // A negative index means there is no part to start from, so the dialog opens with the tool's
    // defaults as they are.
    if (*index < 0) {
        if (const GSErrCode err = AskToolSettings(&chosen, &chosenMemo, typeID, variationID,
                                                  nullptr, nullptr, nullptr, restore);
            err != NoError)
            return err;
    } else {
        API_Element start;
        if (const GSErrCode err = ReadDefaults(start, nullptr, typeID, variationID);
            err != NoError)
            return err;
        PartParams part;
        if (!part.Take(params, *index))
            return NoError;
        double a = 0.0;
        double b = 0.0;
        ReadSizes(part.handle, &a, &b);
        // Starting from an empty mask, PutLibPart marks just the index and, for objects and lamps,
        // the two sizes. The tool's other element defaults stay as they are when the dialog opens.
        API_Element mask;
        FillMask(mask, 0);
        PutLibPart(start, mask, typeID, *index, a, b);
        // This memo only borrows the handle from part, which frees it at the end of this block if
        // it owns it. It must therefore not be disposed here.
        API_ElementMemo startMemo{};
        startMemo.params = part.handle;
        if (const GSErrCode err = AskToolSettings(&chosen, &chosenMemo, typeID, variationID,
                                                  &start, &startMemo, &mask, restore);
            err != NoError)
            return err;
    }
    *index = LibPartOf(chosen, typeID, *index);
    if (params != nullptr) {
        HandOverParams(params, chosenMemo.params);
        // The caller has the parameters now; clearing the field keeps the disposal below from
        // freeing them along with the rest of the memo.
        chosenMemo.params = nullptr;
    }
    ACAPI_DisposeElemMemoHdls(&chosenMemo);
    return NoError;
}

GSErrCode AskObjectSettings(Int32* index, API_AddParType*** params, const char* parentUnID,
                            Int16 typeID, Int16 variationID, bool restore)
{
    if (index == nullptr)
        return APIERR_BADPARS;
    // Works on a copy so that the caller's index survives a failed dialog and can still serve as
    // the fallback of LibPartOf.
    Int32 start = *index;
    if (parentUnID != nullptr && start >= 0) {
        bool isSubtype = false;
        // The return value can be ignored, because isSubtype is also false when the question could
        // not be answered. In both cases the dialog opens without this part.
        IsObjectSubtype(parentUnID, GetLibPartNameByIndex(start), &isSubtype, false);
        if (!isSubtype)
            start = -1;
    }
    // Filled only when start >= 0, and read again only under that same condition. The zeroed
    // savedMemo lets StartDialog dispose it on either path.
    API_Element saved;
    API_ElementMemo savedMemo{};
    GSErrCode startErr = NoError;
    if (start >= 0) {
        if (const GSErrCode err = ReadDefaults(saved, &savedMemo, typeID, variationID);
            err != NoError) {
            ACAPI_DisposeElemMemoHdls(&savedMemo);
            return err;
        }
        PartParams part;
        if (!part.Take(params, start)) {
            ACAPI_DisposeElemMemoHdls(&savedMemo);
            return LibPartErr_NoData;
        }
        double a = 0.0;
        double b = 0.0;
        ReadSizes(part.handle, &a, &b);
        // The change is made on a copy, so that saved keeps the untouched state that is written
        // back after the dialog.
        API_Element defaults = saved;
        API_Element mask;
        FillMask(mask, 0);
        PutLibPart(defaults, mask, typeID, start, a, b);
        API_ElementMemo memo{};
        memo.params = part.handle;
        startErr = ACAPI_Element_ChangeDefaults(&defaults, &memo, &mask);
    }
    SavedSelection selection;
    if (const GSErrCode err = StartDialog(startErr, selection, &savedMemo); err != NoError)
        return err;
    API_ObjectSettingsPars dialog;
    std::memset(&dialog, 0, sizeof(dialog));
    dialog.elemDef.header.typeID = typeID;
    dialog.elemDef.header.variationID = variationID;
    MarkField(dialog.elemMask, &dialog.elemDef.header.typeID, dialog.elemDef, sizeof(Int16));
    MarkField(dialog.elemMask, &dialog.elemDef.header.variationID, dialog.elemDef, sizeof(Int16));
    // Without a parent the field keeps the zeros from the memset above, an empty identifier.
    if (parentUnID != nullptr)
        CopyUnID(dialog.subtypeID, parentUnID);
    const GSErrCode err = ACAPI_Interface(APICode("OBJS"), &dialog);
    // Runs before err is examined, so that a cancelled or failed dialog also gets its defaults,
    // and after them its selection, back.
    if (start >= 0) {
        if (restore)
            WriteAllDefaults(saved, &savedMemo);
        ACAPI_DisposeElemMemoHdls(&savedMemo);
    }
    selection.Restore();
    if (err != NoError) {
        ACAPI_DisposeAddParHdl(&dialog.params);
        return err;
    }
    *index = LibPartOf(dialog.elemDef, typeID, *index);
    HandOverParams(params, dialog.params);
    return NoError;
}

// The return value tells whether the question could be answered, isSubtype what the answer is.
// Take a part C with parent B, whose parent is A, and ask for A: C's parent does not match, the
// first step loads B, and B's parent matches. With firstLevelOnly the same question returns true
// with isSubtype false.
bool IsObjectSubtype(const char* parentUnID, const MV_String& name, bool* isSubtype,
                     bool firstLevelOnly)
{
    if (isSubtype == nullptr)
        return false;
    *isSubtype = false;
    API_LibPart part{};
    if (parentUnID == nullptr || !FindLibPartByName(name, &part))
        return false;
    if (SameUnID(part.parentUnID, parentUnID)) {
        *isSubtype = true;
        return true;
    }
    if (firstLevelOnly)
        return true;
    // Each step goes to the parent; a chain that comes back to an identifier it passed, or
    // never reaches the root, is broken.
    std::set<std::string> passed{part.ownUnID};
    for (int depth = 0; depth < SubtypeDepthMax; ++depth) {
        API_LibPart parent{};
        CopyUnID(parent.ownUnID, part.parentUnID);
        // The insertion fails for an identifier already in the set, which is how a chain running
        // in a circle is noticed.
        if (!passed.insert(parent.ownUnID).second)
            return false;
        if (ACAPI_LibPart_Search(&parent, false, false) != NoError || parent.missingDef)
            return false;
        if (SameUnID(parent.parentUnID, parentUnID)) {
            *isSubtype = true;
            return true;
        }
        // The root was reached without a match: a definite no, hence true with isSubtype still
        // false.
        if (SameUnID(parent.ownUnID, API_RootObjectUnID))
            return true;
        part = parent;
    }
    return false;
}

// --- tool defaults -------------------------------------------------------------------------

GSErrCode ApplyLibPartToTool(Int32 index, API_AddParType** params, const API_Element* element,
                             const API_Element* mask, Int16 typeID, Int16 variationID)
{
    API_ToolBoxItem tool{};
    if (const GSErrCode err = ACAPI_Environment(APICode("GTBX"), &tool); err != NoError)
        return err;
    // The tool is switched only when it differs, and the switch remains after this function
    // returns.
    if (tool.typeID != typeID || tool.variationID != variationID) {
        API_ToolBoxItem wanted{typeID, variationID, 0};
        if (const GSErrCode err = ACAPI_Environment(APICode("STBX"), &wanted); err != NoError)
            return err;
    }
    // With neither a part nor an element to apply, selecting the tool was the whole task.
    if (index < 0 && element == nullptr)
        return NoError;
    API_Element defaults;
    API_ElementMemo memo;
    if (const GSErrCode err = ReadDefaults(defaults, &memo, typeID, variationID); err != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return err;
    }
    API_Element changed;
    if (element != nullptr) {
        // The element replaces the defaults just read, while the memo read with them stays in use.
        // Type and variation are set again because the element may carry others.
        defaults = *element;
        defaults.header.typeID = typeID;
        defaults.header.variationID = variationID;
        if (mask != nullptr)
            changed = *mask;
        else
            FillMask(changed, 0xFF);
    } else {
        FillMask(changed, 0);
    }
    if (index >= 0) {
        // The caller's handle is only lent to the memo. The memo's own one is disposed first, as
        // nothing would refer to it afterwards.
        if (params != nullptr) {
            ACAPI_DisposeAddParHdl(&memo.params);
            memo.params = params;
        }
        double a = 0.0;
        double b = 0.0;
        ReadSizes(memo.params, &a, &b);
        PutLibPart(defaults, changed, typeID, index, a, b);
    }
    const GSErrCode err = ACAPI_Element_ChangeDefaults(&defaults, &memo, &changed);
    // Takes the lent handle out again before the memo is disposed, so the caller still owns valid
    // parameters whether or not the change succeeded.
    if (params != nullptr && memo.params == params)
        memo.params = nullptr;
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

bool ChangeObjectToolDefaults(API_Element* element, API_ElementMemo* memo)
{
    API_ToolBoxItem tool{};
    bool switched = false;
    bool ok = ACAPI_Environment(APICode("GTBX"), &tool) == NoError;
    if (ok && tool.typeID != API_ObjectID) {
        API_ToolBoxItem object{API_ObjectID, 0, 0};
        ok = ACAPI_Environment(APICode("STBX"), &object) == NoError;
        // Remembers that the tool in use was replaced, so that it is selected again below; if the
        // object tool was already active, nothing is switched back.
        switched = ok;
    }
    if (ok && element != nullptr) {
        API_Element mask;
        FillMask(mask, 0xFF);
        ACAPI_Element_ChangeDefaults(element, memo, &mask);
    }
    if (switched)
        ACAPI_Environment(APICode("STBX"), &tool);
    // The memo's handles are released on every path, also when no defaults were changed, so the
    // caller must not use or dispose them afterwards.
    if (memo != nullptr)
        ACAPI_DisposeElemMemoHdls(memo);
    return ok;
}

// --- documents ---------------------------------------------------------------------------------

bool OpenDocument(const MV_String& path)
{
    if (path.buffer == nullptr || path.length == 0 || !FileExists(path))
        return false;
    MV_String shown = path.length > ShellPathMax ? path.Substring(0, ShellPathMax) : path;
    // Drops one trailing backslash, so that "C:\Docs\" is opened as "C:\Docs".
    if (shown.length > 0 && shown.GetUniChar(shown.length - 1) == u'\\')
        shown = shown.Substring(0, shown.length - 1);
    // ShellExecuteA takes 8-bit text, hence the conversion to the system's encoding. The buffer
    // belongs to this function and is freed once the call has returned.
    MV_TextBuffer text = shown.ToText(MV_EncodingSystem);
    if (text.bytes == nullptr)
        return false;
    ShellExecuteA(nullptr, "open", text.bytes, nullptr, nullptr, SW_SHOWNORMAL);
    GS::MemoryManager::Free(text.bytes);
    return true;
}
