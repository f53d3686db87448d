// shell/EntryPoints.cpp - the entry points in the host's order, and the start-up helpers.
#include "EntryPoints.h"

#include "AddOnState.h"
#include "BuildInfo.h"
#include "CommandEntries.h"
#include "ComputeAll.h"
#include "Handlers.h"
#include "LibraryFolder.h"
#include "Messages.h"
#include "ProjectData.h"
#include "ToolPalette.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/Constants.h"
#include "common/HostWindows.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/SettingsStore.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"
#include "dialogs/ContourDlgs.h"
#include "dialogs/SlopeRangeDlgs.h"
#include "dialogs/DialogServices.h"
#include "dialogs/TerrainDlgs.h"
#include "terrain/TerrainMesh.h"
#include "import/ImportServices.h"
#include "import/ShpObjects.h"
#include "model/Collection.h"
#include "model/ModelClasses.h"
#include "earthworks/BasinCls.h"
#include "earthworks/BuildingCls.h"
#include "earthworks/ObstacleCls.h"
#include "earthworks/SectionCls.h"
#include "earthworks/WallCls.h"
#include "site/PaintCls.h"
#include "site/TreeTool.h"
#include "terrain/ChangeDispatcher.h"
#include "terrain/ContourLineCls.h"
#include "terrain/SlopeRangeCls.h"
#include "terrain/TerrainServices.h"

#include "HostIO.h"

#include <cmath>
#include <cstring>

namespace {

// One menu handler per language list, each passing its own list id on.
template <Int16 ListId>
GSErrCode MenuHandlerFor(const API_MenuParams* params)
{
    return MenuCommandHandler(ListId, params);
}

// Entry i serves the list StringList::Menu + i. Initialize installs the handlers by that index, so
// the order here must follow the language lists.
constexpr APIMenuCommandProc LanguageMenuHandlers[] = {
    MenuHandlerFor<StringList::Menu + 0>, MenuHandlerFor<StringList::Menu + 1>,
    MenuHandlerFor<StringList::Menu + 2>, MenuHandlerFor<StringList::Menu + 3>,
    MenuHandlerFor<StringList::Menu + 4>, MenuHandlerFor<StringList::Menu + 5>,
    MenuHandlerFor<StringList::Menu + 6>,
};
static_assert(sizeof(LanguageMenuHandlers) / sizeof(LanguageMenuHandlers[0]) == LanguageCount,
              "one menu handler per language");

// Copies terminated text into a fixed UTF-16 field of the host, cut to fit.
void CopyToUnits(const MV_String& text, GS::UniChar* field, UInt32 capacity)
{
    // Leaves room for the terminator: with a capacity of 256, a text of 300 units is cut to 255
    // and one of 255 fits whole; both times the zero goes to field[255].
    UInt32 n = text.length < capacity ? text.length : capacity - 1;
    if (text.buffer != nullptr)
        std::memcpy(field, text.buffer, n * sizeof(GS::UniChar));
    field[n] = 0;
}

bool ApplicationInfo(API_ServerApplicationInfo* info)
{
    // Zeroed first, so that fields the host does not fill read as zero.
    std::memset(info, 0, sizeof(*info));
    return ACAPI_Environment(APICode("APPL"), info) == NoError;
}

}  // namespace

Int32 CheckEnvironment(API_EnvirParams* envir)
{
    if (!HostInterface::IsTablePresent() || envir == nullptr)
        return APIAddon_DontRegister;
    // This comes before the application test, so the marker is also deleted under a host
    // application that is refused below.
    DeleteSuiteMarker();
    if (envir->serverApplication != APIAppl_Main)
        return APIAddon_DontRegister;
    CopyToUnits(MV_String(AddOnName, MV_EncodingSystem), envir->addOnInfo.name, 256);
    CopyToUnits(MV_String(AddOnDescription, MV_EncodingSystem), envir->addOnInfo.description, 256);
    return APIAddon_Preload;
}

namespace {

Int32 RunTerrainDialogs(TerrainDialogRequest& r)
{
    return RunTerrainSettingsPair(*r.settings, r.modified, r.contour, r.contourModified, r.mode,
                                  r.headerMode, r.editedCount, r.lowest, r.highest, r.morphology,
                                  r.verticalOffset);
}

}  // namespace

GSErrCode RegisterInterface()
{
    if (!HostInterface::IsTablePresent())
        return APIERR_GENERAL;
    SosiModeActive = false;
    HostVariantAut = IsAutHostVariant();
    LoadLanguageSetting(false);
    // The language index picks the menu's string list, so the language has to be loaded before
    // this call. Index 2 registers StringList::Menu + 2, the list that entry 2 of
    // LanguageMenuHandlers serves.
    const GSErrCode err = ACAPI_Register_Menu(Int16(StringList::Menu + LanguageIndex), 0,
                                              MenuCode_UserDef, 0);
    if (err != NoError)
        return err;
    // Reached only when the menu was registered; from here the library's own result is what the
    // host gets.
    return ACAPI_Register_BuiltInLibrary();
}

GSErrCode Initialize(API_Token token)
{
    if (!HostInterface::IsTablePresent())
        return APIERR_GENERAL;
    HostInterface::SetToken(token);
    // The toolkit reaches the library folder, alerts, the selection and the add-on's path here.
    LibPartLookupServices lookupServices;
    // The service blocks from here to SetElementEditCall hand functions to the toolkit, model and
    // terrain layers. They are set before the event handlers are installed and before the
    // break-line step at the end, which can lead into those layers.
    lookupServices.ensureLibraryFolder = EnsureLibraryFolder;
    lookupServices.showAlertBox = ShowAlertBox;
    lookupServices.collectSelectedElemHeads = CollectSelectedElemHeads;
    lookupServices.dataFolderPath = DataFolderPath;
    SetLibPartLookupServices(lookupServices);
    // The terrain commands reach their settings dialogs and the conversion question here.
    TerrainDialogServices terrainDialogs;
    terrainDialogs.settingsPair = RunTerrainDialogs;
    terrainDialogs.meshConversion = [] { return MeshConversionDlg(false); };
    SetTerrainDialogServices(terrainDialogs);
    // The project conversion (model layer) rebuilds contour lines through the shell.
    InstallContourLinesRefresher();
    // The contour tool (terrain layer) runs its dialogs and messages through the shell.
    ContourDialogServices contourServices;
    contourServices.runSettingsPair = RunContourSettingsPair;
    // The number is an entry of the Messages string list, and the box takes its title from the
    // same list.
    contourServices.showMessage = [](Int16 message) {
        ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                     LocalString(StringList::Messages, message), MV_String(""));
    };
    SetContourDialogServices(contourServices);
    // The slope-range tool (terrain layer) likewise.
    SlopeRangeDialogServices slopeServices;
    slopeServices.runSettingsPair = RunSlopeAnalysisPair;
    SetSlopeRangeDialogServices(slopeServices);
    // The survey-point and break-line tools (terrain layer) likewise.
    InstallTerrainInputServices();
    // The change dispatcher (terrain layer) reaches the earthworks and site tools' upkeep.
    SiteObjectHooks siteHooks;
    siteHooks.sections = OnTerrainEditSections;
    siteHooks.buildings = OnTerrainEditBuildings;
    siteHooks.basins = OnTerrainEditBasins;
    siteHooks.paints = OnTerrainEditPaints;
    siteHooks.walls = OnTerrainEditWalls;
    siteHooks.retainingWalls = OnTerrainEditRetainingWalls;
    siteHooks.showMessage = [](Int16 message) { ShowMessage(message, 0); };
    SetSiteObjectHooks(siteHooks);
    // The GIS objects of the shapefile import stand on the lowest shapefile hotspot, 0 before any.
    SetShpObjectsBaseHeightSource([] {
        // The height is read when the source is called, so the value of a later import is seen.
        // Anything within CoordTolerance of ShapeHeightNotSet counts as not set.
        return std::fabs(ShapeHeight - ShapeHeightNotSet) < CoordTolerance ? 0.0 : ShapeHeight;
    });
    // Terrain upkeep carries a terrain's edit to its site objects through the host's edit.
    SetElementEditCall(ACAPI_Element_Edit);

    AskBeforeComputeAll = true;
    SosiModeActive = false;
    HostVariantAut = IsAutHostVariant();
    BuildFontList();
    ToolPalette.Reset();
    ResetPointPaletteState();
    for (SubPaletteState& state : SubPaletteStates)
        state = {0, 0, 1, 0};
    ChangeLevelToggle = InitialChangeLevelToggle;
    InstallTreeTool({[](Int32 message) { ShowMessage(message, 0); }});
    CurveSegmentationSettings = InitialCurveSegmentation;
    RememberedSosiTypes.Clear();
    ResetSosiObjectDefaults();
    // CheckEnvironment has deleted the marker; here it is written anew only when the suite is
    // reported present.
    if (IsSuitePresent(nullptr))
        WriteSuiteMarker(true);

    // All handlers are tried even after a failure, because the codes are ORed together. After
    // several failures the result is a mix of bits: good for the test against NoError, but not for
    // telling which call failed.
    GSErrCode menuErr = NoError;
    for (Int16 i = 0; i < LanguageCount; ++i)
        menuErr |= ACAPI_Install_MenuHandler(Int16(StringList::Menu + i), LanguageMenuHandlers[i]);
    if (menuErr != NoError)
        return menuErr;
    // A null type list asks for all element types. From here the first failure ends the start-up:
    // handlers already installed stay in place, and the break-line step and the menu texts are not
    // reached.
    if (GSErrCode err = ACAPI_Notify_CatchNewElement(nullptr, ElementEventHandler); err != NoError)
        return err;
    if (GSErrCode err = ACAPI_Notify_InstallElementObserver(ElementEventHandler); err != NoError)
        return err;
    // -1 sets every bit of the event mask, so ProjectEventHandler has to sort the project events
    // itself.
    if (GSErrCode err = ACAPI_Notify_CatchProjectEvent(-1, ProjectEventHandler); err != NoError)
        return err;
    if (GSErrCode err = ACAPI_Notify_CatchToolChange(ToolChangeHandler); err != NoError)
        return err;

    MV_List<API_Elem_Head> noHeads;
    MV_List<API_Element> noElements;
    // Loose break lines go at start-up in an undoable step of their own.
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        // The handler is called directly here, with empty lists because no particular element has
        // triggered it.
        OnPointElementEvent(ElementEventRecord, 5, noHeads, noElements);
        return NoError;
    });
    PaletteSetMenuTexts();
    return NoError;
}

GSErrCode FreeData()
{
    if (!HostInterface::IsTablePresent())
        return APIERR_GENERAL;
    ToolPalette.Close();
    PaletteClosed = true;
    RememberedSosiTypes.Clear();
    ResetSosiObjectDefaults();
    DeleteSuiteMarker();
    // The counterpart of SetToken in Initialize, left to the end so that the palette and the
    // marker are dealt with while the token is still in place.
    HostInterface::ClearToken();
    return NoError;
}

void DeleteSuiteMarker()
{
    // The marker's path depends on the host version, so nothing is deleted when the version cannot
    // be read.
    Int32 version = 0;
    MV_String path;
    if (HostMainVersion(&version) && SuiteMarkerPath(version, &path))
        DeleteFileAtLocation(path);
}

MV_String DataFolderPath(bool folderOnly)
{
    IO::Location own;
    // An empty text stands for a location that could not be read; callers have to allow for it
    // before they append a file name.
    if (ACAPI_GetOwnLocation(&own) != NoError)
        return MV_String();
    MV_String path = LocationToString(own);
    if (folderOnly)
        CutLastPathComponent(path);
    return path;
}

void CutLastPathComponent(MV_String& path)
{
    if (path.length == 0)
        return;
    // The backslash itself is dropped too: "C:\AddOns\Site.apx" becomes "C:\AddOns", while a path
    // that ends in a backslash loses only that character.
    const Int32 slash = path.FindLastChar('\\');
    path = slash < 0 ? MV_String("", MV_EncodingSystem) : path.Substring(0, UInt32(slash));
}

bool IsAutHostVariant()
{
    API_ServerApplicationInfo info;
    // A failed query gives false before variantCode is looked at, so an unknown host is treated
    // like any other variant.
    return ApplicationInfo(&info) && std::strcmp(info.variantCode, "AUT") == 0;
}

bool IsWorksheetWindowCurrent()
{
    return CurrentWindowType() == APIWind_WorksheetID;
}
