// common/LibPartLookup.h - finding library parts by name, repairing a missing library, and
// handing library parts to the host's settings dialogs and tool defaults.
//
// Lookups search the active libraries; a part that is missing makes the locators re-add the
// add-on's library folder, then let the user choose a folder. The settings helpers open the
// host's tool and object settings dialogs on a library part and read back what the user chose,
// keeping the selection (and, on request, the tool's defaults) as they were. What the toolkit
// needs from the layers above it comes through LibPartLookupServices, which the shell installs.
#pragma once

#include "MVList.h"
#include "MVString.h"

#include "HostElements.h"
#include "HostLibrary.h"

// The services of the layers above: the library folder, alerts, the selection and the add-on's
// path. Members left
// null keep the defaults: no library folder (false), no alert, the host's selection read
// directly.
struct LibPartLookupServices {
    bool (*ensureLibraryFolder)(bool checkActive) = nullptr;
    void (*showAlertBox)(Int16 kind, const MV_String& title, const MV_String& largeText,
                         const MV_String& smallText) = nullptr;
    bool (*collectSelectedElemHeads)(MV_List<API_Elem_Head>& out, bool clearFirst, Int16 typeID,
                                     bool onlyEditable, bool switchDatabase,
                                     Int32 libIndex) = nullptr;
    // The add-on file's path (folderOnly: its folder); the default knows no path (null string).
    MV_String (*dataFolderPath)(bool folderOnly) = nullptr;
};
// Installs the services (a record of nulls restores the defaults).
void SetLibPartLookupServices(const LibPartLookupServices& services);
// The services in use (defaults in place of the members left null).
const LibPartLookupServices& InstalledLibPartLookupServices();

// --- lookup ----------------------------------------------------------------------------------

// Locates the part (LocateLibPart); index (may be null) receives its index or -1. With ask set,
// a part that stays missing is reported in an error alert (message, or "Attention: Library not
// loaded." when empty). True when found.
bool FindLibPartOrAsk(const MV_String& name, Int32* index, bool ask, const MV_String& message,
                      Int32 libraryType);
// The same with LocateLibPartAddLib.
bool FindLibPartOrAskAddLib(const MV_String& name, Int32* index, bool ask,
                            const MV_String& message, Int32 libraryType);
// The part's index; when missing, the library folder is made active (only when it is not yet)
// and the part looked up again, then the user chooses a folder ("Library Selection") and it is
// looked up once more. -1 when it stays missing. A name no library can hold (empty, too long)
// gives -1 at once.
Int32 LocateLibPart(const MV_String& name, Int32 libraryType);
// The same, adding the library folder without first checking the active libraries.
Int32 LocateLibPartAddLib(const MV_String& name, Int32 libraryType);
// The host's folder chooser, titled "Glebixon: PROMPT" (withProductName) or PROMPT; the chosen
// folder becomes an active library. True exactly when the host accepted it.
bool ChooseLibraryFolder(const MV_String& prompt, bool withProductName);

// Index (from 1) of the library part of that name and library type (4 objects, 11 pictures:
// a picture's file name, with or without its extension) among the loaded libraries; -1 when
// there is none or its file is missing.
Int32 FindLibPartIndexByName(const MV_String& name, Int32 libraryType);
// A part the host knows whose definition (its file) is missing.
constexpr GSErrCode LibPartErr_MissingDefinition = -7003;
// Searches the loaded libraries for the part of that name (its file name without the
// extension) and library type: the record is cleared, given the type and name, and filled by
// the host's search (no creation, not only placeable parts). 0 when found; the host's error
// (APIERR_BADPARS for a name the record cannot hold); LibPartErr_MissingDefinition when the
// host knows the part but not its definition. The record's location is the caller's: the
// search leaves it null.
GSErrCode FindLibPartByName(const MV_String& name, Int32 libraryType, API_LibPart* libPart);
// The record of the object part of that name; false when the loaded libraries do not hold it
// (or only without its definition).
bool FindLibPartByName(const MV_String& name, API_LibPart* libPart);
// The document name of library part index; the null string when there is none.
MV_String GetLibPartNameByIndex(Int32 index);
// The path of library part index's file; false when the library cannot say.
bool GetLibPartFilePath(Int32 index, MV_String* path);
// A copy of the preview section ('GIFF') of library part index in *data, owned by the caller;
// false when the part has none.
bool ReadLibPartPreviewSection(Int32 index, GSHandle* data);
// A new handle of the part's default parameters (the caller frees it with
// ACAPI_DisposeAddParHdl); null when they cannot be read.
API_AddParType** GetLibPartDefaultParams(Int32 index);

// --- the host's settings dialogs -------------------------------------------------------------
//
// Results are host error codes: APIERR_CANCEL when the user cancelled (out values untouched),
// -7003 when the selection or the part's parameters cannot be read.
constexpr GSErrCode LibPartErr_NoData = -7003;

// The tool settings dialog of type and variation, started on the given values (each may be
// null: the tool's own defaults; the mask applies only with a start element). Afterwards the
// element and memo (each may be null) receive the defaults the user set; with restore the
// tool's defaults of before are written back. The selection is kept.
GSErrCode AskToolSettings(API_Element* element, API_ElementMemo* memo, Int16 typeID,
                          Int16 variationID, const API_Element* startElement,
                          const API_ElementMemo* startMemo, const API_Element* startMask,
                          bool restore);
// The tool settings dialog on library part *index (below 0: the tool's own defaults) and the
// parameters *params (null or none: the part's defaults). On success *index is the part the
// user chose and *params (when params is given) a new handle of the chosen parameters, owned by
// the caller; the handle passed in is released then.
GSErrCode AskLibPartSettings(Int32* index, API_AddParType*** params, Int16 typeID,
                             Int16 variationID, bool restore);
// The object settings dialog, offering the parts that descend from parentUnID (null: all); a
// start part that does not descend from it is not offered as the start. Results as with
// AskLibPartSettings.
GSErrCode AskObjectSettings(Int32* index, API_AddParType*** params, const char* parentUnID,
                            Int16 typeID, Int16 variationID, bool restore);
// *isSubtype: whether the part of that name descends from parentUnID (directly, or with
// firstLevelOnly false through its parents up to the root of the object subtypes). False when
// the part or one of its parents cannot be found (then *isSubtype is false too).
bool IsObjectSubtype(const char* parentUnID, const MV_String& name, bool* isSubtype,
                     bool firstLevelOnly);

// --- tool defaults -----------------------------------------------------------------------------

// Makes type and variation the current tool; with index >= 0 the part (and its parameters
// params, when given; the caller keeps them) becomes the tool's default, with an element also
// the element's masked fields (null mask: all). Index -1 without an element only switches the
// tool.
GSErrCode ApplyLibPartToTool(Int32 index, API_AddParType** params, const API_Element* element,
                             const API_Element* mask, Int16 typeID, Int16 variationID);
// Writes element and memo as the object tool's defaults (switching to the object tool for the
// time of the call) and releases the memo. False when the tool could not be read or switched.
bool ChangeObjectToolDefaults(API_Element* element, API_ElementMemo* memo);

// --- documents -----------------------------------------------------------------------------

// Opens the file with the system's viewer; false when it does not exist.
bool OpenDocument(const MV_String& path);
