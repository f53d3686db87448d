// shell/InputEntries.cpp - the entries of the input sub-palette.
//
// Transform mesh, survey points, constraints, outline, terrain, contour lines, slope ranges and
// the text export: each decides by the selection and the project which operation of the
// terrain model or the survey data export runs, and shows its result. They follow the steps of
// CommandEntries.cpp.
#include "shell/Messages.h"
#include "AddOnState.h"
#include "CommandEntries.h"
#include "ProjectData.h"
#include "HostHelpers.h"
#include "ToolPalette.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/Language.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"
#include "dialogs/ConstraintDlgs.h"
#include "dialogs/ContourAltitudeDlgs.h"
#include "dialogs/CurveSegmentationDlg.h"
#include "dialogs/DialogServices.h"
#include "dialogs/PointDlgs.h"
#include "import/TextExport.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SettingsRecords.h"
#include "site/OutlineCls.h"
#include "terrain/BreakLines.h"
#include "terrain/ContourLineCls.h"
#include "terrain/CurveChains.h"
#include "terrain/InputServices.h"
#include "terrain/SlopeRangeCls.h"
#include "terrain/SurveyPoints.h"
#include "terrain/TerrainServices.h"
#include "terrain/TerrainMesh.h"

namespace {

constexpr Int16 AlertTerrainExists = 34;
constexpr Int32 MessageOneTerrainOnly = 36;  // "Select one terrain only to perform the command."
constexpr Int16 InformationAlert = -3;
constexpr Int16 ExportCompleteEntry = 231;

// Whether the host has groups suspended ('ISSG'); false when it cannot say.
bool GroupsSuspended()
{
    bool suspended = false;
    return ACAPI_Environment(APICode("ISSG"), &suspended) == NoError && suspended;
}

// Suspends groups, or lifts the suspension ('SUSP' on no elements).
void SwitchGroupSuspension() { ACAPI_Element_Tool(nullptr, 0, APICode("SUSP"), nullptr); }

// The start of the entries that work on the floor plan with the project's terrains; false when
// the step or the scan failed (and said so).
bool BeginOnFloorPlan(GlobalSettingsCls& settings, MV_List<API_Element>& terrains)
{
    BeginCommandEntry(settings);
    return CommandFloorPlanStep() && CollectProjectTerrains(terrains);
}

// Survey points and break lines: the selected elements of the kind are edited; without any the
// user draws new ones on an empty selection.
template <typename Input, typename Edit>
void InputOrEditSelected(GlobalSettingsCls& settings, Int32 kind, Int16 typeID, Input&& input,
                         Edit&& edit)
{
    BeginCommandEntry(settings);
    MV_List<API_Element> selected;
    if (!CollectSelectedOfKind(kind, typeID, selected))
        return;
    if (selected.count > 0) {
        ShowEditResult(settings, selected, edit);
        return;
    }
    ClearSelection();
    ShowCommandMessage(input());
}

// The result of the contour-lines command once groups are suspended: the lines of the selected
// terrain (of one only), else the altitudes of the selected curves, else the defaults.
Int32 RunContourLines(GlobalSettingsCls& settings, ContourLineCls& tool,
                      const MV_List<API_Element>& terrains)
{
    tool.defaults = &settings.contour;
    if (terrains.count > 1)
        return MessageOneTerrainOnly;
    if (terrains.count == 1) {
        ClearSelection();
        const Int32 result = tool.DoContourLinesForTerrain(terrains[0]);
        settings.EditedEntityCount = tool.editedEntityCount;
        return result;
    }
    MV_List<API_Element> points;
    MV_List<API_Element> lines;
    MV_List<MV_Segment2D> segments;
    MV_List<API_Elem_Head> heads;
    if (!CollectSelectedTaggedElements(ElemKindPoint, API_HotspotID, true, true, points) ||
        !CollectSelectedTaggedElements(ElemKindBreakLine, API_LineID, true, true, lines) ||
        !CurvesToPointChains(true, true, segments, heads))
        return MessageFindError;
    if (segments.count > 0 && points.count >= 1 && lines.count >= 1) {
        settings.EditedEntityCount = points.count + lines.count;
        return tool.DoContourAltitudeEdit(points, lines);
    }
    if (segments.count > 0 && points.count == 0 && lines.count == 0)
        return tool.DoContourAltitudeFromCurves(segments, heads);
    tool.EditDefaultContourSettings();
    return 0;
}

}  // namespace

void DoTransformMesh(GlobalSettingsCls& settings)
{
    TerrainWorkRec work;
    work.projectOffset = ImportOffset;
    BeginCommandEntry(settings);
    MV_List<API_Element> terrains;
    if (!CollectProjectTerrains(terrains) || terrains.count > 0)
        return;
    MV_List<API_Element> meshes;
    if (!CollectSelectedOfType(API_MeshID, false, meshes))
        return;
    if (meshes.count == 1)
        ShowCommandMessage(TerrainConvertHostMesh(work, meshes[0], 0, 1));
}

void DoSurveyPoint(GlobalSettingsCls& settings)
{
    PointSettings record;
    InputOrEditSelected(
        settings, ElemKindPoint, API_HotspotID, [&] {
            OwnCreationSession session;
            return InputSurveyPoints(record);
        },
        [&](const MV_List<API_Element>& points) { return EditSurveyPoints(record, points); });
}

void DoConstraintCommand(GlobalSettingsCls& settings)
{
    ConstraintSettings record;
    InputOrEditSelected(
        settings, ElemKindBreakLine, API_LineID, [&] {
            OwnCreationSession session;
            return DoConstraint(record);
        },
        [&](const MV_List<API_Element>& lines) { return DoConstraintFromElements(record, lines); });
}

void DoOutline(GlobalSettingsCls& settings)
{
    OutlineCls outline(settings.outline);
    BeginCommandEntry(settings);
    if (!CommandFloorPlanStep())
        return;
    MV_List<API_Elem_Head> terrains;
    if (!CollectTaggedElemHeads(ElemKindTerrain, API_MeshID, true, terrains)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    if (terrains.count > 0) {
        ShowCommandAlert(AlertTerrainExists);
        return;
    }
    MV_List<API_Elem_Head> hatches;
    if (!CollectSelectedElemHeads(hatches, true, API_HatchID, true, false, -1)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    if (hatches.count >= 2) {
        ShowCommandMessage(MessageSeveralOutlines);
        return;
    }
    if (hatches.count == 0) {
        ShowCommandMessage(InputOutline(outline));
        return;
    }
    ElemInfo info;
    if (ReadElemTagDirect(info, ElemKindOutline, hatches[0])) {
        settings.EditedEntityCount = 1;
        outline.editedEntityCount = settings.EditedEntityCount;
        ShowCommandMessage(EditOutline(outline, hatches[0]));
    } else {
        ShowCommandMessage(OutlineFromElement(outline, hatches[0]));
    }
}

void DoTerrainMesh(GlobalSettingsCls& settings)
{
    TerrainWorkRec work;
    work.defaults = &settings.terrain;
    work.contourDefaults = &settings.contour;
    work.projectOffset = ImportOffset;
    BeginCommandEntry(settings);
    MV_List<API_Element> terrains;
    MV_List<API_Element> outlines;
    if (!CollectProjectTerrains(terrains))
        return;
    if (!CollectTaggedElements(ElemKindOutline, API_HatchID, true, outlines)) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    // The selected terrains are edited, every terrain while none is selected; the first of
    // them lends the dialog its settings and contour objects.
    MV_List<API_Element> selected;
    if (terrains.count >= 1 && !CollectSelectedOfKind(ElemKindTerrain, API_MeshID, selected))
        return;
    if (terrains.count >= 1) {
        ShowEditResult(settings, selected.count > 0 ? selected : terrains,
                       [&](const MV_List<API_Element>& t) { return EditTerrain(work, t); });
    } else if (outlines.count >= 1) {
        ShowCommandMessage(TerrainFromHatches(work, outlines[0]));
    } else {
        EditDefaultTerrainSettings(work);
    }
}

void DoContourLinesCommand(GlobalSettingsCls& settings)
{
    ContourLineCls tool;
    BeginCommandEntry(settings);
    // The selection is read before the floor plan is brought in front, which may clear it.
    MV_List<API_Element> terrains;
    if (!CollectSelectedOfKind(ElemKindTerrain, API_MeshID, terrains) || !CommandFloorPlanStep())
        return;
    const bool suspendedBefore = GroupsSuspended();
    if (!suspendedBefore)
        SwitchGroupSuspension();
    CommandMessage = RunContourLines(settings, tool, terrains);
    if (!suspendedBefore)
        SwitchGroupSuspension();
    ShowCommandMessage(CommandMessage);
}

void DoSlopeRangeCommand(GlobalSettingsCls& settings)
{
    SlopeRangeCls tool;
    tool.defaults = &settings.slopeRange;
    BeginCommandEntry(settings);
    // The selection decides: every object of the project would make each press an edit of all
    // of them, and no second terrain could get its own.
    MV_List<API_Element> ranges;
    if (!CollectSelectedOfKind(ElemKindSlopeRange, API_ObjectID, ranges))
        return;
    if (ranges.count >= 1) {
        ShowEditResult(settings, ranges, [&](const MV_List<API_Element>& objects) {
            return tool.UpdateSlopeRangeObjects(objects);
        });
        return;
    }
    MV_List<API_Element> terrains;
    if (!CollectSelectedOfKind(ElemKindTerrain, API_MeshID, terrains))
        return;
    if (terrains.count == 0)
        tool.EditDefaultSlopeRangeSettings();
    else
        ShowCommandMessage(tool.DoSlopeRange(terrains));
}

void DoTextExport(GlobalSettingsCls& settings)
{
    TxtExportRec record;
    MV_List<API_Element> terrains;
    if (!BeginOnFloorPlan(settings, terrains))
        return;
    if (terrains.count != 1) {
        ShowCommandMessage(MessageNoConditions);
        return;
    }
    ClearSelection();
    bool cancelled = false;
    while (!AskSaveTextFile(record, cancelled))
        ShowCommandMessage(MessageNoTxtExtension);
    if (cancelled)
        return;
    if (!ExportMeshToText(record, terrains[0], cancelled)) {
        ShowCommandMessage(MessageFileNotCreated);
        return;
    }
    if (cancelled)
        return;
    ShowAlertBox(InformationAlert, MV_String("", MV_EncodingSystem),
                 LocalString(StringList::DialogTexts, ExportCompleteEntry),
                 MV_String("", MV_EncodingSystem));
}

void InstallTerrainInputServices()
{
    TerrainInputServices inputServices;
    inputServices.pointSection = &GlobalSettings.point;
    inputServices.constraintSection = &GlobalSettings.constraint;
    inputServices.toolPalette = &ToolPalette;
    inputServices.cursorFeedback = ShowCursorCoordinates;
    inputServices.ensureFloorPlan = [] { return EnsureFloorPlan(false); };
    inputServices.checkLayerUsable = CheckLayerUsable;
    inputServices.showMessage = [](Int16 message) { ShowCommandMessage(message); };
    inputServices.trackSelectedMesh = [] { TrackTerrainMesh(ToolPalette); };
    inputServices.openPointPalette = [](PointSettings& section) {
        ResetPointPaletteState();
        PointPalette(PointPaletteState, 1, section);
    };
    inputServices.pointPaletteInit = [] { PointPaletteInit(PointPaletteState); };
    inputServices.pointPaletteAccept = [] { PointPaletteAccept(PointPaletteState); };
    inputServices.closePointPalette = [] { ClosePointPalette(PointPaletteState); };
    inputServices.runPointPair = RunPointSettingsPair;
    inputServices.runConstraintPair = RunConstraintSettingsPair;
    inputServices.curveSegmentation = &CurveSegmentationSettings;
    inputServices.runCurveSegmentation = RunCurveSegmentationDlg;
    inputServices.contourAltitudeSection = &GlobalSettings.contourAltitude;
    inputServices.runContourAltitudePair = RunContourAltitudePair;
    SetTerrainInputServices(inputServices);
}
