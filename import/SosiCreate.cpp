// import/SosiCreate.cpp - the assembled SOSI objects made into the project in one undo step.
#include "SosiCreate.h"

#include "PointFileReading.h"
#include "SosiBuild.h"
#include "SosiPlace.h"
#include "SosiTypes.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/Collection.h"
#include "terrain/ElementUtils.h"
#include "terrain/TerrainServices.h"

#include "GSRoot.h"

#include <cstring>

namespace {

// Makes all assembled objects into the project as one undoable step. SosiCreateElements first
// prepares what the mode needs outside the step: the object record, the worksheet and then the
// element defaults. Creation::Body runs inside it, making the layers, clearing an old worksheet if
// asked and building the objects in order; its answer decides between keeping and rolling back.
// CreatingOwnElements is raised in the body and lowered again when the run leaves nothing behind,
// so it stays set after a creation that made something.
constexpr Int16 ProgressCreationEntry = 168;

// The limit counts the terminating zero and must be at least 1; longer text is cut. With a limit
// of 5, nine units become four and a zero.
void Put(GS::UniChar* to, Int32 limit, const MV_String& text)
{
    const UInt32 n = text.length < UInt32(limit - 1) ? text.length : UInt32(limit - 1);
    for (UInt32 i = 0; i < n; ++i)
        to[i] = text.buffer[i];
    to[n] = 0;
}

// The reference id and name of the drawing's worksheet: the importer's (from the settings), or,
// when it asks for the current database's own and that is a worksheet, those of that worksheet.
void WantedWorksheet(const SOSIFileCls& importer, MV_String& ref, MV_String& name)
{
    // The settings' values are filled in first, so they remain the answer when the current
    // database cannot be read or is no worksheet.
    ref = importer.worksheetRef;
    name = importer.worksheetName;
    if (importer.worksheetNamesFromSettings != 0)
        return;
    API_DatabaseInfo current;
    std::memset(&current, 0, sizeof(current));
    if (ACAPI_Database(APICode("GDAT"), &current) != NoError ||
        current.typeID != APIDb_WorksheetID)
        return;
    ref = TextOfUnits(current.ref, API_DatabaseRefLen);
    name = TextOfUnits(current.name, API_DatabaseNameLen);
}

// Deletes every element of the current database, which must be a worksheet.
bool ClearCurrentWorksheet()
{
    // The type is checked before anything is collected, so the elements of a floor plan or another
    // database cannot be deleted by this call.
    API_DatabaseInfo current;
    std::memset(&current, 0, sizeof(current));
    if (ACAPI_Database(APICode("GDAT"), &current) != NoError ||
        current.typeID != APIDb_WorksheetID)
        return false;
    GSHandle guids = nullptr;
    CollectFilteredGuids(&guids, 0, nullptr);
    MV_List<API_Elem_Head> heads;
    // The handle is a plain array of 16-byte guids, so its size gives the count: 48 bytes are
    // three elements.
    const Int32 count = guids == nullptr ? 0 : Int32(BMGetHandleSize(guids) / Int32(sizeof(API_Guid)));
    for (Int32 i = 0; i < count; ++i) {
        API_Element element;
        std::memset(static_cast<void*>(&element), 0, sizeof(element));
        element.header.guid = reinterpret_cast<API_Guid*>(*guids)[i];
        // An element that cannot be read is left out of the list; the others are deleted together
        // in one call.
        if (ACAPI_Element_Get(&element) == NoError)
            heads.Insert(element.header, -1);
    }
    BMKillHandle(&guids);
    return DeleteElementHeads(heads) == NoError;
}

struct Creation {
    SOSIFileCls& importer;
    SosiElementDefaults defaults;
    // Filled by SosiOpenWorksheet before the step; a sheet made just now has no earlier content to
    // clear.
    bool worksheetExisted = false;

    // False when an object failed: the step is then rolled back whole.
    bool Body()
    {
        importer.defaultPen = importer.settingsPen;
        importer.defaultLineType = importer.settingsLineType;
        CreatingOwnElements = true;
        // The host makes attributes only inside a step: the layers are this step's first change.
        SosiCreateTypeLayers(importer);
        // The worksheet is already the current database here. Clearing it inside the step lets a
        // rollback bring the old content back.
        if (importer.mode == 2 && worksheetExisted && importer.addToWorksheet == 0)
            ClearCurrentWorksheet();
        const Int32 count = importer.objects.count;
        ReadProgress window;
        window.Open(1);
        window.Phase(ProgressCreationEntry, count, false, count);
        for (Int32 i = 0; i < count; ++i) {
            window.Step(i + 1);
            if (!SosiCreateObject(importer, defaults, i)) {
                importer.elementFailed = 1;
                break;
            }
            // A cancel leaves elementFailed at 0, so the body reports success and the objects
            // built so far stay, unlike after a failed object.
            if (window.Cancelled())
                break;
        }
        window.Close();
        if (!defaults.created || importer.elementFailed != 0)
            CreatingOwnElements = false;
        return importer.elementFailed == 0;
    }
};

// Hands each worksheet database the host lists and can describe to visit, in the host's
// order, until visit answers true; false when the host cannot list them.
template <typename Visit>
bool VisitWorksheets(Visit visit)
{
    // False means only that the listing failed; no worksheets, or none that visit accepts, still
    // gives true. Callers therefore take what they found out through the variables their visitor
    // captures.
    GSHandle ids = nullptr;
    if (ACAPI_Database(APICode("GWDI"), &ids) != NoError)
        return false;
    const Int32 count = ids == nullptr ? 0 : Int32(BMGetHandleSize(ids) / Int32(sizeof(API_Guid)));
    for (Int32 i = 0; i < count; ++i) {
        API_DatabaseInfo info;
        std::memset(&info, 0, sizeof(info));
        info.databaseUnId = reinterpret_cast<API_Guid*>(*ids)[i];
        if (ACAPI_Database(APICode("GDBI"), &info) == NoError && visit(info))
            break;
    }
    BMKillHandle(&ids);
    return true;
}

}  // namespace

// Both texts must match here, whereas SosiOpenWorksheet looks for the reference id alone and
// adjusts the name.
Int32 WorksheetExists(const MV_String& ref, const MV_String& name)
{
    bool found = false;
    if (!VisitWorksheets([&](const API_DatabaseInfo& info) {
            found = CompareText(TextOfUnits(info.name, API_DatabaseNameLen), 0, name, 0, 0) == 0 &&
                    CompareText(TextOfUnits(info.ref, API_DatabaseRefLen), 0, ref, 0, 0) == 0;
            return found;
        }))
        return -1;
    return found ? 1 : 0;
}

bool SosiOpenWorksheet(SOSIFileCls& importer, bool* existed)
{
    *existed = false;
    MV_String ref;
    MV_String name;
    WantedWorksheet(importer, ref, name);
    API_DatabaseInfo sheet;
    std::memset(&sheet, 0, sizeof(sheet));
    // A failed listing ends the call before anything is made, so a sheet that may exist is not
    // created a second time.
    if (!VisitWorksheets([&](const API_DatabaseInfo& info) {
            if (CompareText(TextOfUnits(info.ref, API_DatabaseRefLen), 0, ref, 0, 0) != 0)
                return false;
            // The whole record is copied, because the rename and the window change both need its
            // database id.
            sheet = info;
            *existed = true;
            return true;
        }))
        return false;
    if (*existed) {
        if (CompareText(TextOfUnits(sheet.name, API_DatabaseNameLen), 0, name, 0, 0) != 0) {
            Put(sheet.name, API_DatabaseNameLen, name);
            if (ACAPI_Database(APICode("MDAT"), &sheet) != NoError)
                return false;
        }
    } else {
        // Without a match the record is still zeroed, so only the type, reference id and name are
        // given to the new database.
        sheet.typeID = APIDb_WorksheetID;
        Put(sheet.ref, API_DatabaseRefLen, ref);
        Put(sheet.name, API_DatabaseNameLen, name);
        if (ACAPI_Database(APICode("NDAT"), &sheet) != NoError)
            return false;
    }
    API_WindowInfo window;
    std::memset(&window, 0, sizeof(window));
    window.typeID = APIWind_WorksheetID;
    window.databaseUnId = sheet.databaseUnId;
    return ACAPI_Automate(APICode("CHWD"), &window) == NoError;
}

bool SosiCreateElements(SOSIFileCls& importer, bool* created)
{
    *created = false;
    importer.elementFailed = 0;
    importer.objectsWithoutPoints = 0;
    // Checked before the empty list, so a missing object record is reported even when there is
    // nothing to build.
    if (importer.mode == 1 && !SosiPrepareObjectRecord(importer))
        return false;
    if (importer.objects.count == 0)
        return true;
    Creation creation{importer, {}};
    // The worksheet is opened before the defaults are read and before the step starts, so it stays
    // in the project when the step is rolled back.
    if (importer.mode == 2 && !SosiOpenWorksheet(importer, &creation.worksheetExisted))
        return false;
    if (!SosiPrepareElementDefaults(importer, creation.defaults))
        return false;
    // An object that fails rolls the whole step back: no half object, no half import.
    const GSErrCode err = ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        // The error code makes the host undo the whole step.
        return creation.Body() ? NoError : APIERR_GENERAL;
    });
    *created = err == NoError && creation.defaults.created;
    // The created flag in the defaults stays true after a rollback, which is why the result also
    // depends on the step's error code.
    if (!*created)
        CreatingOwnElements = false;
    // True even when the step was rolled back: the caller has to look at elementFailed and
    // *created to tell the outcomes apart.
    return true;
}

MV_String SosiCreationNotes(const SOSIFileCls& importer)
{
    if (importer.objectsWithoutPoints == 0)
        return MV_String("");
    MV_String text = FormatInteger(importer.objectsWithoutPoints, 0);
    text += " objects have no coordinates; nothing was made of them.";
    return text;
}
