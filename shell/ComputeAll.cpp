// shell/ComputeAll.cpp - Data update, the road refresh, the contour-lines rebuild, the library
// language and the obstacle display values.
//
// Tools that Data update runs are built on the stack for the one case that fits the selection;
// their operations report a message number through CommandMessage, which is shown at the end.
#include "shell/Messages.h"
#include "ComputeAll.h"

#include "AddOnState.h"
#include "CommandEntries.h"

#include "common/Language.h"
#include "common/Constants.h"
#include "common/LibPartLookup.h"
#include "common/Selection.h"
#include "dialogs/NoticeDlgs.h"
#include "earthworks/BasinCls.h"
#include "earthworks/BuildingCls.h"
#include "earthworks/CalculationCls.h"
#include "earthworks/DiggingCls.h"
#include "earthworks/ObstacleCls.h"
#include "earthworks/RoadCls.h"
#include "earthworks/SectionCls.h"
#include "earthworks/SideWalkCls.h"
#include "earthworks/WallCls.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/ParamNames.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"
#include "site/MarkerCls.h"
#include "site/PaintCls.h"
#include "terrain/ContourLineCls.h"
#include "terrain/ContourObjectPart.h"
#include "terrain/Layers.h"
#include "terrain/TerrainMesh.h"
#include "terrain/TerrainServices.h"
#include "terrain/ToolBase.h"

#include "GSRoot.h"

#include <cstring>

namespace {

// RoadLP indices of the refresh.
constexpr Int32 RoadSlopeIncFill = 18;
constexpr Int32 RoadSlopeIncCut = 19;
constexpr Int32 RoadLanguage = 64;
constexpr Int32 RoadUseNewSlope = 65;
constexpr Int32 RoadSlopeDepthFill = 66;
constexpr Int32 RoadSlopeDepthCut = 67;
constexpr Int32 LocalizatorLanguage = 3;
const UInt32 ParamSectionType = APICode("PARD");

bool FindRoadPart(Int32* index, bool addLibrary)
{
    const MV_String name("GX3_ROAD", MV_EncodingSystem);
    const MV_String message("", MV_EncodingSystem);
    return addLibrary ? FindLibPartOrAskAddLib(name, index, true, message, ObjectLibPartType)
                      : FindLibPartOrAsk(name, index, true, message, ObjectLibPartType);
}

// The update question while it is to be asked; false when the user declined.
bool ConfirmUpdate()
{
    if (!AskBeforeComputeAll)
        return true;
    UpdateProjectDlgRec record;
    const bool confirmed = UpdateProjectDlg(record);
    // The tick counts whatever the answer was: declining with the box ticked makes the next
    // terrain recompute start unasked.
    AskBeforeComputeAll = record.dontShowAgain == 0;
    return confirmed;
}

void RefreshAndShow(const MV_List<API_Element>& terrains)
{
    if (!ConfirmUpdate())
        return;
    TerrainWorkRec work;
    CommandMessage = RefreshTerrains(work, terrains);
    ShowCommandMessage(CommandMessage);
}

// The selection by kind, as Data update looks at it.
struct ComputeSelection {
    MV_List<API_Element> walls;
    MV_List<API_Element> levelMarkers;
    MV_List<API_Element> basins;
    MV_List<API_Element> roads;
    MV_List<API_Element> sections;  // the selected objects, then only the road sections
    MV_List<API_Element> plateaus;
    MV_List<API_Element> sidewalks;
    MV_List<API_Element> retainingWalls;
    MV_List<API_Element> buildings;
    MV_List<API_Element> colouredAreas;
};

// Message 10 (shown by the collectors) and false on any failure.
bool CollectComputeSelection(ComputeSelection& s, Int32 roadPart)
{
    // The chain stops at the first collector that fails and leaves the later lists unfilled, so s
    // must not be used after false. Sections first takes the selected objects regardless of kind,
    // because KeepRoadsWithSection picks out the road sections below.
    const bool collected =
        CollectSelectedOfKind(ElemKindWall, API_ObjectID, s.walls) &&
        CollectSelectedOfKind(ElemKindLevelMarker, API_ObjectID, s.levelMarkers) &&
        CollectSelectedOfKind(ElemKindBasin, API_ObjectID, s.basins) &&
        CollectSelectedOfKind(ElemKindRoad, API_ObjectID, s.roads) &&
        CollectSelectedOfType(API_ObjectID, true, s.sections) &&
        CollectSelectedOfKind(ElemKindPlateau, API_ObjectID, s.plateaus) &&
        CollectSelectedOfKind(ElemKindSidewalk, API_ObjectID, s.sidewalks) &&
        CollectSelectedOfKind(ElemKindRetainingWall, API_ObjectID, s.retainingWalls) &&
        CollectSelectedOfKind(ElemKindBuilding, API_ObjectID, s.buildings) &&
        CollectSelectedOfKind(ElemKindPaint, API_ObjectID, s.colouredAreas);
    if (!collected)
        return false;
    if (!KeepRoadsWithSection(s.sections, roadPart)) {
        ShowCommandMessage(MessageFindError);
        return false;
    }
    return true;
}

void RecomputeSelectedWalls(const MV_List<API_Element>& walls)
{
    WallCls tool;
    if (!CommandFloorPlanStep())
        return;
    // All walls go into one undo step. A wall that fails does not stop the loop: if the second of
    // three fails, the third is still tried and MessageWallFailed is what remains to be shown.
    RunUndoableCommand([&] {
        for (Int32 i = 0; i < walls.count; ++i)
            if (!tool.RecomputeWalls(walls[i]))
                CommandMessage = MessageWallFailed;
    });
}

// The one operation the selection of n elements fits; false when none fits. Leaves its result
// in CommandMessage; a refused floor-plan switch has shown message 42 and leaves it 0.
bool RecomputeSelected(const ComputeSelection& s, const MV_List<API_Element>& terrains, Int32 n,
                       Int32 roadPart)
{
    // Both tests are needed: a basin selected together with a wall gives a basin count of 1 but an
    // n of 2, and such a mixed selection fits no case.
    const auto single = [n](const MV_List<API_Element>& list) {
        return list.count == 1 && n == 1;
    };
    // terrains is the project's list, not the selected one, so this case wants exactly one terrain
    // in the project. With two, the same selection of a terrain and a marker falls through and
    // ends as MessageNoConditions.
    if (terrains.count == 1 && s.levelMarkers.count == 1 && n == 2) {
        MarkerCls tool;
        if (CommandFloorPlanStep())
            CommandMessage = tool.RecomputeMarkers(terrains[0], s.levelMarkers[0]);
        return true;
    }
    // Equality with n means that the whole selection consists of such walls; three walls and a
    // marker do not fit. DoComputeAll has already returned for n 0, which would otherwise match
    // here.
    if (s.walls.count == n) {
        RecomputeSelectedWalls(s.walls);
        return true;
    }
    // From here on each case takes one element alone. The tests run in order, so an object that is
    // in both roads and sections goes to RoadReevaluate.
    if (single(s.basins)) {
        Basin::BasinCls tool;
        CommandMessage = tool.DoBasinBuilder(s.basins[0]);
    } else if (single(s.roads)) {
        RoadCls tool;
        tool.libPartIndex = roadPart;
        CommandMessage = tool.RoadReevaluate(s.roads[0]);
    } else if (single(s.sections)) {
        SectionCls tool;
        tool.libPartIndex = roadPart;
        CommandMessage = tool.RecomputeSections(s.sections[0]);
    } else if (single(s.plateaus)) {
        DiggingCls tool;
        CommandMessage = tool.RoadDigging(s.plateaus[0]);
    } else if (single(s.sidewalks)) {
        SideWalkCls tool;
        CommandMessage = tool.RecomputeSideWalks(s.sidewalks[0]);
    } else if (single(s.retainingWalls)) {
        ObstacleCls tool;
        tool.section = &GlobalSettings.retainingWall;
        tool.general = &GlobalSettings.general;
        CommandMessage = tool.RecomputeRetainingWall(s.retainingWalls[0]);
    } else if (single(s.buildings)) {
        BuildingCls tool;
        CommandMessage = tool.RecomputeBuildings(s.buildings[0]);
    } else if (single(s.colouredAreas)) {
        PaintCls tool;
        tool.refreshContourLines = [](const API_Element& terrain) {
            RefreshContourLines(terrain, nullptr, GlobalSettings);
        };
        CommandMessage = tool.RecomputePaints(s.colouredAreas[0]);
    } else {
        // False says only that no case fitted. An operation that ran and failed still returns
        // true, or DoComputeAll would overwrite its message number with MessageNoConditions.
        return false;
    }
    return true;
}

// The road objects of the project: objects of the road part with a road tag.
MV_List<API_Element> ProjectRoadObjects(Int32 roadPart)
{
    MV_List<API_Element> tagged;
    MV_List<API_Element> roads;
    CollectTaggedElements(ElemKindRoad, API_ObjectID, false, tagged);
    // The tag alone is not enough: the parameter indices ConvertRoadSlopes uses are those of the
    // road part, so tagged objects of another part are left out.
    for (Int32 i = 0; i < tagged.count; ++i)
        if (tagged[i].object.libInd == roadPart)
            roads.Insert(tagged[i], -1);
    return roads;
}

// Brings one road object to the current slope parameters when its "use_new_slope" is 0. The
// flag is written last and the parameters applied only when every value was written, so that a
// road is never flagged as converted with depths it did not get.
void ConvertRoadSlopes(const API_Element& road)
{
    API_ElementMemo memo;
    // Zeroed so that the dispose call after a failed GetMemo finds null handles instead of stack
    // garbage.
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetMemo(road.header.guid, &memo, SiteObjectMemoMask) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return;
    }
    RoadLP lp(ElemKindRoad);
    // lp works on the memo's own parameter handle, so the writes below land in memo and reach the
    // project only through ChangeElementMemo.
    lp.params.Attach(memo.params);
    Int16 useNewSlope = 0;
    double fill = 0.0;
    double cut = 0.0;
    // The part counts languages from 1 and LanguageIndex from 0, so index 2 is stored as 3.
    Int16 language = Int16(LanguageIndex + 1);
    Int16 converted = 1;
    // The chain stops at the first step that fails. A flag other than 0 ends it before any write,
    // so running the refresh again leaves converted roads alone. For a flag of 0 and increments of
    // 0.5 and 0.3, index 66 gets 0.5 and index 67 gets 0.3, then the language and the flag follow.
    // If a write fails halfway, the altered memo is thrown away.
    const bool written =
        lp.ExchangeShort(useNewSlope, RoadUseNewSlope, LPRead) && useNewSlope == 0 &&
        lp.ExchangeReal(fill, RoadSlopeIncFill, LPRead) &&
        lp.ExchangeReal(cut, RoadSlopeIncCut, LPRead) &&
        lp.ExchangeReal(fill, RoadSlopeDepthFill, LPWrite) &&
        lp.ExchangeReal(cut, RoadSlopeDepthCut, LPWrite) &&
        lp.ExchangeShort(language, RoadLanguage, LPWrite) &&
        lp.ExchangeShort(converted, RoadUseNewSlope, LPWrite);
    if (written)
        ChangeElementMemo(road, memo);
    // memo owns the handle, so lp has to let go of it before the dispose call frees it.
    lp.params.Attach(nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);
}

// The part's first parameter section ('PARD'); false when it has none.
bool FirstParamSection(Int32 libPartIndex, API_LibPartSection* found)
{
    Int32 count = 0;
    API_LibPartSection** sections = nullptr;
    if (ACAPI_LibPart_GetSectionList(libPartIndex, &count, &sections) != NoError ||
        sections == nullptr)
        return false;
    // The loop is held to the records the handle really contains as well as to the reported count:
    // with a count of 5 and room for 3, only 3 are looked at.
    const Int32 held = BMGetHandleSize(reinterpret_cast<GSHandle>(sections)) /
                       Int32(sizeof(API_LibPartSection));
    bool any = false;
    for (Int32 i = 0; i < count && i < held && !any; ++i) {
        if ((*sections)[i].sectType == ParamSectionType) {
            *found = (*sections)[i];
            any = true;
        }
    }
    GSHandle handle = reinterpret_cast<GSHandle>(sections);
    BMKillHandle(&handle);
    return any;
}

// The lengths are tested first because CompareText is given only a.length characters; otherwise
// "Hill" could match the start of "Hill 2".
bool SameText(const MV_String& a, const MV_String& b)
{
    return a.length == b.length && CompareText(a, 0, b, 0, a.length) == 0;
}

}  // namespace

void DoComputeAll(GlobalSettingsCls& settings)
{
    BeginCommandEntry(settings);
    MV_List<API_Element> terrains;
    MV_List<API_Element> selectedTerrains;
    if (!CollectProjectTerrains(terrains) ||
        !CollectSelectedOfKind(ElemKindTerrain, API_MeshID, selectedTerrains))
        return;
    ElemListPair selection;
    // -1 stands for a selection that could not be read and is kept apart from 0, an empty one,
    // which asks for all terrains of the project. It is stored in the settings before the test, so
    // -1 can turn up there.
    const Int32 n =
        GetSelectedElements(selection, true, 0, true, true, -1) ? selection.heads.count : -1;
    settings.SelectedEntityCount = n;
    if (n == -1) {
        ShowCommandMessage(MessageFindError);
        return;
    }
    if (n == 0) {
        if (terrains.count == 0)
            ShowCommandMessage(MessageNoConditions);
        else
            RefreshAndShow(terrains);
        return;
    }
    // With n at 1 the selected element is the terrain itself. Several selected terrains do not
    // pass here and fit no case of RecomputeSelected, so they end as MessageNoConditions.
    if (n == 1 && selectedTerrains.count >= 1) {
        RefreshAndShow(selectedTerrains);
        return;
    }
    Int32 roadPart = -1;
    // Sorting out the road sections needs this index, so the part is looked up whatever is
    // selected, and a failed lookup ends the command even for a basin or a wall.
    if (!FindRoadPart(&roadPart, false))
        return;
    ComputeSelection s;
    if (!CollectComputeSelection(s, roadPart))
        return;
    if (!RecomputeSelected(s, terrains, n, roadPart))
        CommandMessage = MessageNoConditions;
    ShowCommandMessage(CommandMessage);
}

void RefreshRoadObjects(GlobalSettingsCls& /*settings*/)
{
    Int32 roadPart = -1;
    if (!FindRoadPart(&roadPart, true))
        return;
    const MV_List<API_Element> roads = ProjectRoadObjects(roadPart);
    if (roads.count == 0)
        return;
    // The operators layer is made, shown and given back its flags in the same step as the
    // roads, so that one undo takes back all of it.
    RunUndoableCommand([&] {
        const Int16 layer = EnsureLayerExists(OperatorsLayerNames, false);
        const bool off = false;
        // before is filled only when the layer is not FirstLayerIndex, so the test below and the
        // one after the loop must stay the same, or flags that were not read would be applied.
        LayerFlags before;
        if (layer != FirstLayerIndex)
            before = SetupLayerFlags(OperatorsLayerNames, 0, &off, &off, nullptr, nullptr);
        for (Int32 i = 0; i < roads.count; ++i)
            ConvertRoadSlopes(roads[i]);
        if (layer != FirstLayerIndex)
            ApplyLayerFlags(OperatorsLayerNames, 0, before);
    });
}

void RefreshContourLines(const API_Element& terrain,
                         const MV_List<CalculationVolume>* quantities,
                         GlobalSettingsCls& settings, const API_Element* model)
{
    ContourLineCls tool;
    tool.defaults = &settings.contour;
    Int32 part = -1;
    if (!FindLibPartOrAsk(MV_String("GX3_CONTOURLINES", MV_EncodingSystem), &part, true,
                          MV_String("", MV_EncodingSystem), ObjectLibPartType))
        return;
    tool.libPartIndex = part;
    // The steps build on each other: the terrain is loaded, its contour objects are looked up,
    // then the settings are read. Each early return comes before ConvertModelToObject, the step
    // that does the rebuild.
    if (!LoadTerrain(tool, terrain, true))
        return;
    bool exists = false;
    tool.FindContourObjects(&exists);
    bool shows = false;
    Int16 value = 0;
    if (!tool.LoadContourSettings(shows, false, value))
        return;
    // The first object found is the source record, and null stands for none. A model given by the
    // caller takes precedence over it.
    const API_Element* existing = tool.objects.count > 0 ? &tool.objects[0] : nullptr;
    ConvertModelToObject(tool, exists, ContourModeSlopes, 0, quantities,
                         model != nullptr ? model : existing);
    tool.SetContourObjectLanguage();
}

void InstallContourLinesRefresher()
{
    ContourLinesRefresher refresher;
    refresher.hasContourLines = [](const API_Element& mesh) {
        return ObjectWithTagIdExists(mesh, GlobalSettings);
    };
    refresher.refresh = [](const API_Element& mesh) {
        RefreshContourLines(mesh, nullptr, GlobalSettings);
    };
    SetContourLinesRefresher(refresher);
    SetCalculationRefresher([](const API_Element& mesh, const MV_List<CalculationVolume>& volumes) {
        RefreshContourLines(mesh, &volumes, GlobalSettings);
    });
}

bool ObjectWithTagIdExists(const API_Element& terrain, GlobalSettingsCls& /*settings*/)
{
    // in3D remembers whether a switch is needed, so that the same condition switches back at the
    // end. A refused switch gives false, which looks the same to the caller as a terrain without
    // an object.
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    bool found = false;
    ElemInfo terrainInfo;
    if (ReadElemTagFields(terrainInfo, ElemKindTerrain, terrain, false)) {
        MV_List<API_Element> objects;
        CollectTaggedElements(ElemKindContourLines, API_ObjectID, false, objects);
        // The search stops at the first match, and an object whose tag cannot be read counts as no
        // match. Only the name ties an object to its terrain, so two terrains of one name find the
        // same object.
        for (Int32 i = 0; i < objects.count && !found; ++i) {
            ElemInfo info;
            found = ReadElemTagDirect(info, ElemKindContourLines, objects[i].header) &&
                    SameText(info.contourTerrainName, terrainInfo.name);
        }
    }
    // Each path after the switch above has to come through here, or the floor-plan database stays
    // current; a new early return must switch back as well.
    if (in3D)
        SwitchDatabase(APIDb_3DModelID);
    return found;
}

void SetLibraryLanguage(GlobalSettingsCls& /*settings*/, Int16 previousLanguage)
{
    if (LanguageIndex == previousLanguage)
        return;
    API_LibPart part;
    if (!FindLibPartByName(MV_String("GX3_Localizator", MV_EncodingSystem), &part))
        return;
    API_LibPartSection section{};
    if (!FirstParamSection(part.index, &section))
        return;
    GSHandle data = nullptr;
    if (ACAPI_LibPart_GetSection(part.index, &section, &data) != NoError) {
        BMKillHandle(&data);
        return;
    }
    API_AddParType** params = nullptr;
    // The raw section is unpacked into params and then freed, so that data can receive the
    // repacked section below.
    const bool read = ACAPI_LibPart_ParamsFromSection(data, &params) == NoError;
    BMKillHandle(&data);
    LocalizatorLP lp;
    lp.params.Attach(params);
    Int16 language = Int16(LanguageIndex + 1);
    // Each step runs only if the one before it succeeded, so the section in the library part is
    // replaced only by one that was fully repacked with the new language.
    const bool written = read && lp.ExchangeShort(language, LocalizatorLanguage, LPWrite) &&
                         ACAPI_LibPart_ParamsToSection(params, &data) == NoError &&
                         ACAPI_LibPart_UpdateSection(part.index, &section, data) == NoError;
    lp.params.Attach(nullptr);
    BMKillHandle(&data);
    ACAPI_DisposeAddParHdl(&params);
    if (written) {
        API_RebuildPars rebuild{};
        ACAPI_Automate(APICode("RBLD"), &rebuild);
    }
}

void SetObstacleDisplay(GlobalSettingsCls& settings, Int16 show2D, Int16 pen, Int16 lineType)
{
    // The values go to three consecutive setting numbers in this order, so the array must not be
    // reordered: 13 to 15 for roads, 1 to 3 for general and 14 to 16 for plateaus. A pen of 7
    // lands in road 14, general 2 and plateau 15.
    const Int16 values[3] = {show2D, pen, lineType};
    const struct {
        UInt32 section;
        Int16 first;
    } targets[] = {{SettingsSection_Road, 13}, {SettingsSection_General, 1},
                   {SettingsSection_Plateau, 14}};
    for (const auto& target : targets)
        for (Int16 i = 0; i < 3; ++i)
            settings.SetSettingInt(target.section, Int16(target.first + i), UInt16(values[i]));
}
