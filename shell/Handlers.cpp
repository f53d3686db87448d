// shell/Handlers.cpp - the menu and notification handlers.
//
// The element-event handler collects a batch into ElementEventRecord: the heads of every event
// in order, the element before each change or edit, the last event's code; the terrain's change
// dispatcher runs once when the batch ends.
#include "Handlers.h"

#include "AddOnState.h"
#include "ComputeAll.h"
#include "GlobalSettings.h"
#include "LibraryFolder.h"
#include "Preferences.h"
#include "ProjectData.h"
#include "ToolPalette.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/Language.h"
#include "common/Constants.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/AboutDlg.h"
#include "model/Collection.h"
#include "model/ProjectConversion.h"
#include "terrain/TerrainServices.h"

#include <cstring>

namespace {


// Asks only whether the part can be found: the index the lookup fills in is dropped. The menu
// check and the project conversion both use it, the conversion without re-reading the language.
bool FindPrefsLibPart()
{
    Int32 index = -1;
    return FindLibPartOrAsk(MV_String("GX3_PREFS", MV_EncodingSystem), &index, true,
                            MV_String("", MV_EncodingSystem), ObjectLibPartType);
}

// What a project of its own kind needs after it was created or opened.
void RefreshProjectElements()
{
    ScanProjectElements();
    RefreshRoadObjects(GlobalSettings);
    RemoveLegacyHelpers();
}

}  // namespace

bool PrefsLibPartAvailable()
{
    LoadLanguageSetting(true);
    return FindPrefsLibPart();
}

// The part lookup comes first in the test, so it runs even for null params or another menu's
// command. The first call that passes also does the one-time setup.
GSErrCode MenuCommandHandler(Int16 listId, const API_MenuParams* params)
{
    if (!PrefsLibPartAvailable() || params == nullptr || params->menuResID != listId)
        return NoError;
    ACAPI_KeepInMemory(true);
    if (FirstMenuCommand) {
        const Int16 previous = LanguageIndex;
        LoadLanguageSetting(true);
        SetLibraryLanguage(GlobalSettings, previous);
        EnsureLibraryFolder(true);
        RefreshGisParamCount();
    }
    switch (params->itemIndex) {
    case 1:
        OpenPalette();
        break;
    case 2: {
        // Taken before the dialog and the reload, because SetLibraryLanguage is handed the index
        // that was in force until now.
        const Int16 previous = LanguageIndex;
        if (ShowLanguageDialog()) {
            LoadLanguageSetting(true);
            PaletteSetMenuTexts();
            SetLibraryLanguage(GlobalSettings, previous);
        }
        break;
    }
    case 3:
        AboutDlg();
        break;
    default:
        break;
    }
    // Reached after every accepted command, even one with an unknown item. A rejected call returns
    // earlier and leaves the setup pending for the next one.
    FirstMenuCommand = false;
    return NoError;
}

// Codes 1 to 5 add to the batch, -2 ends it and -1 drops it; other codes are only noted. Events 4,
// 1, -2 leave two heads, one parent and code 1 for the dispatcher, so parents and heads do not
// share indexes.
GSErrCode ElementEventHandler(const API_NotifyElementType* event)
{
    if (event == nullptr)
        return NoError;
    ElementEventRec& record = ElementEventRecord;
    const Int32 code = event->notifID;
    switch (code) {
    case -2:
        // The dispatcher needs the gathered lists, so the reset must follow it. The -2 itself is
        // not stored, which leaves the last event's code readable.
        OnTerrainElementsChanged(record);
        ResetElementEventRecord(record);
        break;
    case -1:
        record.code = -1;
        ResetElementEventRecord(record);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        record.code = code;
        if (code == 4)
            CaptureEditParams(record);
        if (code == 3 || code == 4) {
            API_Element parent;
            // The host's result is not checked, so the zeroed element is what gets stored if the
            // call fills in nothing. Each event 3 or 4 thus adds exactly one parent.
            std::memset(&parent, 0, sizeof(parent));
            ACAPI_Notify_GetParentElement(&parent, nullptr, 0, nullptr);
            record.parents.Insert(parent, -1);
        }
        record.heads.Insert(event->elemHead, -1);
        break;
    default:
        record.code = code;
        break;
    }
    return NoError;
}

GSErrCode ProjectEventHandler(Int32 notifID, Int32 /*param*/)
{
    switch (notifID) {
    case APINotify_New:
    case APINotify_NewAndReset:
        RefreshProjectElements();
        break;
    case APINotify_Open:
        RefreshProjectElements();
        // Only an opened project has data loaded; a new one gets the element refresh alone.
        // APINotify_PreSave is the storing counterpart.
        LoadProjectData();
        break;
    case APINotify_PreSave:
        StoreProjectData();
        break;
    case APINotify_Close:
        ToolPalette.Close();
        // Keeps later window changes from updating the palette, since APINotify_ChangeWindow tests
        // this flag.
        PaletteClosed = true;
        break;
    case APINotify_ConvertUnId:
        ConvertProjectElements();
        break;
    case APINotify_ChangeWindow:
        if (!PaletteClosed)
            PaletteUpdateByWindow();
        break;
    case APINotify_ChangeLibrary:
        ResetToolReadout(ToolPalette);
        break;
    default:
        break;
    }
    return NoError;
}

GSErrCode ToolChangeHandler(const API_ToolBoxItem* /*newTool*/)
{
    ResetToolReadout(ToolPalette);
    return NoError;
}

// Each step before the undoable command returns on failure, so nothing is converted unless the
// floor plan is current and the part is found.
void ConvertProjectElements()
{
    API_DatabaseInfo database;
    std::memset(&database, 0, sizeof(database));
    database.typeID = APIWind_FloorPlanID;
    if (ACAPI_Database(APICode("CDAT"), &database) != NoError)
        return;
    // Cleared and read back from the host, so that the conversion receives the description of the
    // database now current and not just the type set above.
    std::memset(&database, 0, sizeof(database));
    if (ACAPI_Database(APICode("GDAT"), &database) != NoError)
        return;
    if (!FindPrefsLibPart())
        return;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&database]() -> GSErrCode {
        MV_List<MV_String> names;
        MV_List<MV_String> identities;
        // The conversion's own result, so that a failed conversion is not reported as done.
        return ConvertLegacyProject(names, identities, database);
    });
    // These two calls stand outside the undoable step and run whatever it returned.
    ReinstallLibraryFolder();
    RefreshAllContourLines();
}
