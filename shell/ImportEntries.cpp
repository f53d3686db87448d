// shell/ImportEntries.cpp - the import entries: text points, ASCII grids, DXF, shapefiles, SOSI
// files and the SOSI coordinate locator.
//
// Each entry builds its importer, takes the file choice with its wrong-extension reminder, reads
// with the importer's option dialogs, runs the result dialogs (where "Import again..." reads the
// same file once more) and places what was read; a cancel anywhere ends it silently. The
// importer is released on every exit.
#include "CommandEntries.h"
#include "EntryPoints.h"
#include "HostHelpers.h"
#include "Messages.h"
#include "ProjectData.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/Language.h"
#include "common/Constants.h"
#include "common/LibPartLookup.h"
#include "common/PointInput.h"
#include "common/StringLists.h"
#include "dialogs/ImportChoiceDlgs.h"
#include "import/ImportOptionDlgs.h"
#include "import/ImportResultsDlgs.h"
#include "import/PointPlacement.h"
#include "model/Collection.h"
#include "model/SiteLinks.h"

#include "HostFileDialogs.h"

#include <cstring>

// The steps behind the shapefile choice and the SOSI steps dialog.
void DoShapefileTerrain(GlobalSettingsCls& settings);
void DoShapefileObjects();
void DoSOSIImportDriver(GlobalSettingsCls& settings, Int32 mode);

namespace {

constexpr Int16 AlertError = -1;
constexpr Int16 LocatorPromptEntry = 15;
constexpr UInt64 LocatorMemoMask = 0x7FFFFFFBFFFFFFFull;
constexpr const char* UsedByGlebixParam = "used_by_Glebix";  // parameter 3

const MV_String SosiObjectPart("SOSI OBJECT");
const MV_String LocatorPart("SOSI_COORDINATE_LOCATOR");

enum FileKindValue : Int16 { Kind_Text = 0, Kind_AsciiGrid = 1, Kind_Dxf = 2, Kind_Sosi = 3 };

// Asks until a usable name or cancel, with the kind's reminder after every refused name. False
// when cancelled.
template <typename Importer, typename Ask>
bool ChooseImportFile(Importer& importer, bool* cancelled, Ask ask, Int32 reminder)
{
    while (!ask(importer, cancelled))
        ShowMessage(reminder, AlertError);
    return !*cancelled;
}

void StoreImportOffset(const BaseFileCls& importer)
{
    ImportOffset.x = importer.offset[0];
    ImportOffset.y = importer.offset[1];
}

void LimitToExtent(BaseFileCls& importer)
{
    std::memcpy(importer.importArea, importer.extent, sizeof(importer.importArea));
}

// A reading of a point import; false when it failed (reported with the reader's message) or was
// cancelled: the import ends there.
template <typename Importer>
bool ReadPoints(Importer& importer, bool (*read)(Importer&, bool*), bool* cancelled)
{
    if (read(importer, cancelled))
        return !*cancelled;
    if (!*cancelled)
        ShowMessage(PointReadMessage(importer.readError), AlertError);
    return false;
}

// The text and ASCII grid entries: choose, read, results (again while asked), place.
template <typename Importer>
void RunPointImport(GlobalSettingsCls& settings, Int16 kind, Int32 reminder,
                    bool (*read)(Importer&, bool*), bool (*place)(Importer&, PointSettings&))
{
    Importer importer;
    bool cancelled = false;
    CommandMessage = 0;
    if (!CommandFloorPlanStep())
        return;
    importer.kind = kind;
    if (!ChooseImportFile(importer, &cancelled, AskImportFile, reminder))
        return;
    CopyPointSettings(importer.pointSettings, settings.point);
    if (!ReadPoints(importer, read, &cancelled))
        return;
    for (;;) {
        LimitToExtent(importer);
        if (ImportResultsLoop(importer) != 0)
            return;
        StoreImportOffset(importer);
        if (importer.importAgain == 0)
            break;
        importer.Reset();
        if (!ReadPoints(importer, read, &cancelled))
            return;
    }
    if (!place(importer, settings.point))
        ShowMessage(MessageObjectError, AlertError);
}

// The result dialogs of the SOSI reads; false when the import stops. The import-again flag of
// the last round is cleared first, so that only this round's dialogs decide.
bool SosiResultsStep(SOSIFileCls& importer, bool withFilter)
{
    importer.importAgain = 0;
    SosiAssembleObjects(importer);
    SosiComputeExtents(importer);
    LimitToExtent(importer);
    SosiFindLocatorDatabases(importer);
    ImportResultsRecord filter;
    if (withFilter && !SosiResultsFilterDlg(filter, importer) && importer.importAgain == 0)
        return false;
    // "Import again..." in the filter dialog reads again at once: the results dialog would
    // clear the request at its opening.
    ImportResultsRecord results;
    if (importer.importAgain == 0 && !SosiResultsDlg(results, importer) &&
        importer.importAgain == 0)
        return false;
    StoreImportOffset(importer);
    return true;
}

// Creates the elements; 43 only when an element failed and nothing was created, else the view
// is zoomed to the result.
void SosiCreateStep(SOSIFileCls& importer)
{
    bool created = false;
    SosiCreateElements(importer, &created);
    if (importer.elementFailed != 0 && !created)
        ShowMessage(MessageObjectError, AlertError);
    else
        ACAPI_Automate(APICode("ZOOM"));
}

// The SOSI file choice and the first read, shared by the driver and the 2D import.
bool SosiChooseAndRead(GlobalSettingsCls& settings, SOSIFileCls& importer, bool* cancelled,
                       UInt8 worksheetNaming)
{
    if (!ChooseImportFile(importer, cancelled, AskSosiFiles, MessageWrongSosiExtension))
        return false;
    CopyPointSettings(importer.pointSettings, settings.point);
    CopyConstraintSettings(importer.constraintSettings, settings.constraint);
    importer.general = &settings.general;
    importer.settingsPen = Int16(settings.GetSettingInt(SettingsSection_General, 12));
    importer.settingsLineType = Int16(settings.GetSettingInt(SettingsSection_General, 13));
    importer.worksheetNaming = worksheetNaming;
    SosiRead(importer, cancelled);
    return !*cancelled;
}

bool FindLocatorPart(Int32* index)
{
    return FindLibPartOrAsk(LocatorPart, index, true, MV_String(""), ObjectLibPartType);
}

// Sets the real parameter of that name in the handle to value; false when it has none.
bool SetParamReal(API_AddParType** params, const char* name, double value)
{
    if (params == nullptr || *params == nullptr)
        return false;
    const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(params)) /
                        Int32(sizeof(API_AddParType));
    for (Int32 i = 0; i < count; ++i)
        if (std::strncmp((*params)[i].name, name, sizeof((*params)[i].name)) == 0) {
            (*params)[i].value.real = value;
            return true;
        }
    return false;
}

// Edits the first selected locator; messages 10 and 43 on failures.
void EditLocator(const API_Element& selected)
{
    LocatorRec record;
    API_ElementMemo memo{};
    if (ACAPI_Element_GetMemo(selected.header.guid, &memo, LocatorMemoMask) != NoError) {
        ShowMessage(MessageFindError, AlertError);
        return;
    }
    if (!ExchangeLocatorParams(memo.params, record, 0)) {
        ShowMessage(MessageFindError, AlertError);
    } else if (CoordinateLocatorDlg(record)) {
        API_Element element = selected;
        const bool written = ExchangeLocatorParams(memo.params, record, 1);
        const GSErrCode err =
            written ? ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
                return ChangeElementMemo(element, memo);
            })
                    : APIERR_GENERAL;
        if (err != NoError)
            ShowMessage(MessageObjectError, AlertError);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
}

// True when the project holds an object of the locator part.
bool LocatorPlaced(Int32 locatorIndex)
{
    GSHandle guids = nullptr;
    CollectFilteredGuids(&guids, API_ObjectID, nullptr);
    bool found = false;
    const Int32 count = guids != nullptr ? BMGetHandleSize(guids) / Int32(sizeof(API_Guid)) : 0;
    for (Int32 i = 0; i < count && !found; ++i) {
        API_Element element{};
        element.header.guid = reinterpret_cast<API_Guid*>(*guids)[i];
        found = ACAPI_Element_Get(&element) == NoError && element.object.libInd == locatorIndex;
    }
    if (guids != nullptr)
        BMKillHandle(&guids);
    return found;
}

// The locator's settings until the locator part is chosen; false when the import stops.
bool AskLocatorSettings(Int32 locatorIndex, API_AddParType*** params)
{
    for (;;) {
        Int32 chosen = locatorIndex;
        const GSErrCode err = AskLibPartSettings(&chosen, params, API_ObjectID, 0, true);
        if (err == APIERR_CANCEL)
            return false;
        if (err != NoError) {
            ShowMessage(MessageFindError, AlertError);
            return false;
        }
        if (chosen == locatorIndex)
            return true;
        ShowMessage(MessageNotLocator, AlertError);
    }
}

// Places a new locator at a clicked point.
void PlaceLocator(Int32 locatorIndex)
{
    if (LocatorPlaced(locatorIndex)) {
        ShowMessage(MessageLocatorPlaced, AlertError);
        return;
    }
    API_GridType grid{};
    API_Element element{};
    element.header.typeID = API_ObjectID;
    API_ElementMemo defaults{};
    API_AddParType** params = nullptr;
    const bool read = ACAPI_Database(APICode("GGRI"), &grid) == NoError &&
                      ACAPI_Element_GetDefaults(&element, &defaults) == NoError &&
                      (params = GetLibPartDefaultParams(locatorIndex)) != nullptr;
    ACAPI_DisposeElemMemoHdls(&defaults);
    if (!read) {
        ShowMessage(MessageFindError, AlertError);
    } else if (AskLocatorSettings(locatorIndex, &params)) {
        const MV_String prompt =
            LocalString(StringList::SosiTexts, LocatorPromptEntry);
        const Int16 filter = grid.neighbourSnap != 0 ? 1 : PointFilterNone;
        API_Coord3D point{};
        API_Neig neig{};
        GSErrCode err = APIERR_GENERAL;
        while ((err = InputPoint(&point, &neig, prompt, nullptr, nullptr, nullptr, nullptr,
                                 filter, nullptr, nullptr, true)) != NoError &&
               err != APIERR_CANCEL)
            ShowMessage(MessagePointError, AlertError);
        if (err == NoError) {
            element.object.libInd = locatorIndex;
            element.object.pos = {point.x, point.y};
            element.object.useObjPens = element.object.useObjLtypes =
                element.object.useObjMaterials = true;
            element.object.xRatio = element.object.yRatio = 1.0;
            if (!SetParamReal(params, UsedByGlebixParam, 1.0)) {
                ShowMessage(MessageFindError, AlertError);
            } else {
                API_ElementMemo memo{};
                memo.params = params;
                if (ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
                        return CreateElementSafe(&element, &memo, false);
                    }) != NoError)
                    ShowMessage(MessageObjectError, AlertError);
            }
        }
    }
    if (params != nullptr)
        ACAPI_DisposeAddParHdl(&params);
}

}  // namespace

void DoTextImport(GlobalSettingsCls& settings)
{
    RunPointImport<TextFileCls>(settings, Kind_Text, MessageWrongTextExtension, TextFileRead,
                                PlaceTextFilePoints);
}

void DoAscImport(GlobalSettingsCls& settings)
{
    RunPointImport<ASCFile::ASCFileCls>(settings, Kind_AsciiGrid, MessageWrongAscExtension,
                                        ImportAscFile, PlaceImportedPoints);
}

void DoDxfImport(GlobalSettingsCls& settings)
{
    DXFFileCls importer;
    bool cancelled = false;
    CommandMessage = 0;
    if (!CommandFloorPlanStep())
        return;
    importer.kind = Kind_Dxf;
    if (!ChooseImportFile(importer, &cancelled, AskImportFile, MessageWrongDxfExtension))
        return;
    CopyPointSettings(importer.pointSettings, settings.point);
    CopyConstraintSettings(importer.constraintSettings, settings.constraint);
    if (!ReadDxfFile(importer, &cancelled, &CommandMessage)) {
        // The reader's own message says why (34: no usable layer); a failure it gave no
        // reason for is still an error of reading, unless the user cancelled.
        if (CommandMessage != 0)
            ShowMessage(CommandMessage, AlertError);
        else if (!cancelled)
            ShowMessage(MessageReadError, AlertError);
        return;
    }
    if (!cancelled && !PlaceDxfElements(importer, settings.point, settings.constraint))
        ShowMessage(MessageObjectError, AlertError);
}

// The floor plan first (when it cannot be brought to the front the import ends silently); the
// import takes copies of the point and break line settings and gives back the running number it
// used.
void DoShapefileTerrain(GlobalSettingsCls& settings)
{
    if (!EnsureFloorPlan(true))
        return;
    ShpImportRec record;
    ResetShapeImportData(record.reader);
    ShpImportTerrain(record, settings.point, settings.constraint, &ShapeHeight);
    ResetShapeImportData(record.reader);
}

void DoShapefileObjects()
{
    ShpImportRec record;
    ResetShapeImportData(record.reader);
    ShpImportObjects(record);
    ResetShapeImportData(record.reader);
}

void DoShapefileImport(GlobalSettingsCls& settings)
{
    Int16 choice = 1;
    if (!ShapeImportChoiceDlg(&choice))
        return;
    if (choice == 1)
        DoShapefileTerrain(settings);
    else
        DoShapefileObjects();
}

void DoSOSIImport(GlobalSettingsCls& settings)
{
    Int16 choice = 1;
    if (SosiImportStepsDlg(&choice))
        DoSOSIImportDriver(settings, Int32(choice) - 1);
}

void DoSOSIImportDriver(GlobalSettingsCls& settings, Int32 mode)
{
    SOSIFileCls importer;
    bool cancelled = false;
    Int32 objectIndex = -1;
    Int32 locatorIndex = -1;
    if (mode == 1 &&
        !FindLibPartOrAsk(SosiObjectPart, &objectIndex, true, MV_String(""), ObjectLibPartType))
        return;
    if ((mode == 0 || mode == 1) && !FindLocatorPart(&locatorIndex))
        return;
    importer.objectPartIndex = objectIndex;
    importer.locatorPartIndex = locatorIndex;
    importer.kind = Kind_Sosi;
    importer.mode = mode;
    importer.addToWorksheet = 1;
    if (!CommandFloorPlanStep() || !SosiChooseAndRead(settings, importer, &cancelled, 1))
        return;
    for (;;) {
        if (!SosiResultsStep(importer, mode == 0))
            return;
        if (importer.importAgain == 0)
            break;
        importer.ClearData();
        SosiRead(importer, &cancelled);
        if (cancelled)
            return;
    }
    if (mode == 1 && (!AskCurveSegmentation(importer) || !SosiAskObjectSettings(importer)))
        return;
    if (mode == 0)
        SosiFilterContourLines(importer);
    // The worksheet's reference id and name as the drawing dialog left them.
    if (settings.general.sosiText1.length > 0)
        importer.worksheetRef = settings.general.sosiText1;
    if (settings.general.sosiText2.length > 0)
        importer.worksheetName = settings.general.sosiText2;
    SosiCreateStep(importer);
}

void DoSOSIImport2D(GlobalSettingsCls& settings)
{
    SOSIFileCls importer;
    bool cancelled = false;
    importer.kind = Kind_Sosi;
    importer.mode = 2;
    importer.addToWorksheet = 1;
    // The drawing goes into the worksheet that is the current window.
    importer.worksheetNamesFromSettings = 0;
    if (!SosiChooseAndRead(settings, importer, &cancelled, 0))
        return;
    while (!cancelled) {
        if (!SosiResultsStep(importer, false))
            return;
        if (importer.importAgain == 0) {
            SosiCreateStep(importer);
            return;
        }
        importer.ClearData();
        SosiRead(importer, &cancelled);
    }
}

void DoSOSILocator(GlobalSettingsCls& /*settings*/)
{
    if (!IsWorksheetWindowCurrent())
        return;
    Int32 locatorIndex = -1;
    if (!FindLocatorPart(&locatorIndex))
        return;
    MV_List<API_Element> selected;
    if (!CollectElements(selected, true, API_ObjectID, true, true, locatorIndex)) {
        ShowMessage(MessageFindError, AlertError);
        return;
    }
    if (selected.count > 0)
        EditLocator(selected[0]);
    else
        PlaceLocator(locatorIndex);
}

