// site/PaintCls.cpp - the coloured-area tool: fills into polygons, the object of a terrain, its
// placement, edit and refresh, and the unlinking of copies.
#include "site/PaintCls.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/ElementCreation.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/ObjectParamExchange.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ContourObjectPart.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/Geometry.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Turns selected fills into polygons kept in one tagged object per terrain, and edits, refreshes
// and unlinks such objects. A placement sorts the fills by terrain and loads one terrain at a
// time; the steps after that talk through the tool's own members: the polygons, the settings, the
// terrain's existing object and the dialog's change flags. The terrain must therefore be loaded,
// the polygons built and the old object searched for and merged, in that order, before anything is
// written. From there a terrain without an object gets a new one, while an existing object has its
// parameters rewritten inside one undoable command. Editing takes the same rewriting path,
// starting from the selected objects instead of from fills.
constexpr Int32 MessageFindError = 10;
constexpr Int32 MessageDatabaseError = 42;
constexpr Int32 MessageObjectError = 43;
constexpr Int32 MessageNoConditions = 52;
constexpr Int32 QuotaMinimaParam = 28;
constexpr Int32 QuotaMassimaParam = 29;

void Rebuild()
{
    API_RebuildPars pars{};
    pars.regenerate = false;
    ACAPI_Automate(APICode("RBLD"), &pars);
}

void DeselectAll() { ACAPI_Element_Select(nullptr, 0, false); }

// One undoable command around the body; a false body reports failure, so the host takes the
// step back.
bool RunPaintCommand(const std::function<bool()>& body)
{
    // Stays false if the host does not run the body at all, so a refused command reads as a
    // failure.
    bool done = false;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        done = body();
        return done ? NoError : APIERR_GENERAL;
    });
    return done;
}

// Gives reading and merging a known start: on a terrain with no object and with no defaults handed
// over, these zeros and the empty name are what the dialog shows.
void ResetPaintSettings(ColouredAreaSettings& s)
{
    s.heightOffset = 0.0;
    s.shown2D = 0;
    s.layer = 0;
    s.arcResolution = 0;
    s.nameShown = 0;
    s.name = MV_String("", MV_EncodingSystem);
}

// The change mask of an edit: the layer only when the user changed it.
API_Element PaintEditMask(bool layerEdited)
{
    // Under an all-zero mask the host takes no field of the element record, and the change
    // consists of the memo's parameters. The callers rely on this: they put settings.layer into
    // the record every time and leave it to the mask whether it counts.
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    if (layerEdited)
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
    return mask;
}

// The settings the user changed (show 2D, vertical offset, arc resolution, show ID) over those
// read from the object.
void TakeFlaggedSettings(ColouredAreaSettings& into, const ColouredAreaSettings& from,
                         const UInt8 (&modified)[PaintFlagCount])
{
    // The flag numbers follow the dialog's settings, not this function: index 1, the layer, is
    // handled by PaintEditMask. With only modified[3] set, heightOffset comes from the dialog and
    // the other values stay as read from the object, so editing several objects keeps their
    // differences.
    if (modified[0] != 0)
        into.shown2D = from.shown2D;
    if (modified[3] != 0)
        into.heightOffset = from.heightOffset;
    if (modified[4] != 0)
        into.arcResolution = from.arcResolution;
    if (modified[5] != 0)
        into.nameShown = from.nameShown;
}

// One object's parameters read, changed by write and applied with its record and the mask;
// the record is read back into element.
bool ChangePaintObject(API_Element& element, const API_Element& mask, const MV_String& idText,
                       const std::function<bool(PaintLP& lp)>& write)
{
    API_ElementMemo memo;
    // A memo without parameters counts as a failure too, since the polygons and settings live in
    // the parameters. The handles are released on this path as well as on the normal one.
    if (GetElementMemoAll(memo, element) != NoError || memo.params == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    MV_String id = idText;
    SetMemoElementIdText(memo, id);
    PaintLP lp(ElemKindPaint);
    lp.params.Attach(memo.params);
    const bool written = write(lp);
    // Detached before the memo is disposed below, because lp lives until the end of the function
    // and would otherwise still point at released parameters.
    lp.params.Attach(nullptr);
    API_Elem_Head head = element.header;
    // When write answers false the host call is skipped, so a half-written parameter list does not
    // reach the object.
    const bool changed =
        written && ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &mask) == NoError;
    ACAPI_DisposeElemMemoHdls(&memo);
    API_Element now;
    // A failed read-back does not turn the result into a failure: the change is already made, and
    // element just keeps the caller's record.
    if (changed && GetElementByGuid(now, element.header.guid) == NoError)
        element = now;
    return changed;
}

// The object's polygons, settings, layer and ID text.
bool ReadPaintObject(const API_Element& object, MV_List<PaintInfo>& polygons,
                     ColouredAreaSettings& settings)
{
    PaintLP lp(ElemKindPaint);
    const bool read = WithElementParams(lp, object.header.guid, SiteObjectMemoMask,
                                        [&](API_ElementMemo&) {
                                            return ExchangePaintPolygons(lp, polygons, LPRead) &&
                                                   ExchangePaintParams(lp, settings, LPRead);
                                        });
    if (!read)
        return false;
    // Layer and name belong to the element, not to the parameter block, and are set after the
    // exchange so that the element's own values win.
    settings.layer = UInt16(object.header.layer);
    GetElementIdString(settings.name, object);
    return true;
}

// The terrain mesh whose outline holds the point; -1 for none.
Int32 TerrainUnder(const MV_List<API_Element>& meshes, API_Coord point)
{
    // The first match in list order wins where outlines overlap. A mesh whose outline cannot be
    // loaded is passed over like one that does not hold the point.
    for (Int32 i = 0; i < meshes.count; ++i) {
        MV_Poly outline;
        if (outline.SetFromElement(meshes[i].header, 1) && PointInPolygon(outline, point))
            return i;
    }
    return -1;
}

// The first vertex of the fill; false when it cannot be read.
bool FirstVertexOf(const API_Element& hatch, API_Coord& point)
{
    MV_Poly poly;
    if (!poly.SetFromElement(hatch.header, 0) || poly.vertices.count < 1)
        return false;
    point = poly.vertices[0];
    return true;
}

}  // namespace

// --- the object ---------------------------------------------------------------------------------

void PaintCls::TranslatePaintPolygons(API_Coord origin, bool withBase)
{
    // Only x and y move; the vertex codes stay. With origin (10, 20) a vertex at (12, 25) becomes
    // (2, 5). The shift is done in place, so a second call would move the points again.
    for (Int32 p = 0; p < polygons.count; ++p)
        for (Int32 i = 0; i < polygons[p].points.count; ++i) {
            polygons[p].points[i].x -= origin.x;
            polygons[p].points[i].y -= origin.y;
        }
    if (withBase)
        TranslateBaseOutlines(*this, origin);
}

// Appends to polygons without clearing it, so the caller empties the list first. A fill whose
// outline cannot be loaded ends the run with false, and the polygons already added stay in the
// list.
bool PaintCls::PolygonsFromElements()
{
    for (Int32 e = 0; e < sourceElements.count; ++e) {
        const API_Element& hatch = sourceElements[e];
        inputHead = hatch.header;
        if (!LoadOutlinePrims(*this, false, false, true, false, true))
            return false;
        PaintInfo info;
        // Each contour's leading slot is the host's and goes; every contour ends on its closing
        // vertex, marked -1.
        bool slot = true;
        // For the list S A B C A' S D E F D', where S is a leading slot and ' marks code -1, the
        // points stored are A B C A' D E F D'. The -1 vertices are kept because they are what
        // separates an outline from its holes.
        for (Int32 i = 0; i < planVertices.count; ++i) {
            if (slot) {
                slot = false;
                continue;
            }
            info.points.Insert(planVertices[i], -1);
            slot = planVertices[i].code == -1;
        }
        info.fill = hatch.hatch.fillInd;
        info.fillBackgroundPen = hatch.hatch.fillBGPen;
        info.pen = hatch.hatch.contPen;
        info.fillPen = hatch.hatch.fillPen;
        info.material = general != nullptr ? Int16(general->paintMaterial) : Int16(0);
        info.levelDifference = general != nullptr ? general->paintValue : 0.0;
        polygons.Insert(info, -1);
    }
    return true;
}

// Needs the loaded terrain's name in terrainInfo. The match is made on the terrain name in the
// object's tag, while the link in its parameters only has to be non-null, which leaves out objects
// cut from their terrain. The search ends at the first match; with none, existingObjects stays
// empty, and that is how later steps know to create an object.
void PaintCls::FindPaintObjectOfTerrain()
{
    existingObjects.Clear();
    MV_List<API_Element> objects;
    if (!CollectTaggedElements(ElemKindPaint, API_ObjectID, false, objects))
        return;
    for (Int32 i = 0; i < objects.count; ++i) {
        ElemInfo info;
        PaintLP lp(ElemKindPaint);
        API_Guid terrain = APINULLGuid;
        if (!ReadElemTagDirect(info, ElemKindPaint, objects[i].header) ||
            !ReadSiteObjectParams(lp, ElemKindPaint, objects[i], terrain, false))
            continue;
        if (terrain != APINULLGuid &&
            CompareText(info.paintTerrainName, 0, terrainInfo.name, 0, 0) == 0) {
            existingObjects.Insert(objects[i], -1);
            return;
        }
    }
}

bool PaintCls::MergeExistingPaintPolygons()
{
    existingPolygons.Clear();
    ResetPaintSettings(settings);
    if (existingObjects.count == 0) {
        // The new polygons are left in plan coordinates here, because CreateObject shifts them to
        // the terrain box's corner itself.
        if (defaults != nullptr)
            settings = *defaults;
        return true;
    }
    const API_Element& object = existingObjects[0];
    if (!ReadPaintObject(object, existingPolygons, settings))
        return false;
    // An existing object is updated with the polygons as they stand, so the new ones must be
    // brought into its local frame now. The stored ones are already in it and must not be
    // converted again.
    for (Int32 p = 0; p < polygons.count; ++p)
        ToObjectLocalCoords(object, polygons[p].points);
    // The stored polygons go first because the dialog is told only how many leading rows are the
    // object's own: 3 stored and 2 new polygons give 5 rows with an existing count of 3.
    MV_List<PaintInfo> merged = existingPolygons;
    merged.InsertList(polygons, -1);
    polygons = merged;
    return true;
}

bool PaintCls::CreateObject(const MV_String& name, Int16 /*mode*/, Int16 /*value*/,
                            const MV_List<CalculationVolume>* /*quantities*/,
                            const API_Element* templateElement)
{
    API_Element element;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(libPartIndex, element, memo))
        return false;
    const API_Coord origin{terrainBox[0], terrainBox[1]};
    // terrainBox holds the minimum x, y, z and then the maximum x, y, z. A box of 10, 20, 0, 40,
    // 35, 6 gives the origin (10, 20), a = 30 and b = 15.
    double a = std::fabs(terrainBox[3] - terrainBox[0]);
    double b = std::fabs(terrainBox[4] - terrainBox[1]);
    // Changes the tool's own polygons and base outlines, not copies, and has to come before the
    // parameters are written below.
    TranslatePaintPolygons(origin, true);
    if (templateElement != nullptr) {
        element = *templateElement;
    } else {
        element.header.layer = Int16(settings.layer);
        element.object.pen = terrainElement.mesh.contPen;
        element.object.libInd = libPartIndex;
        element.object.useObjPens = true;
        element.object.useObjMaterials = true;
        element.object.reflected = false;
        element.object.ownerStamp = 0;
        element.object.angle = 0.0;
        element.object.offset = API_Coord{0.0, 0.0};
        MV_String id = settings.name;
        SetMemoElementIdText(memo, id);
    }
    // From here on the values apply to both cases: even a template's record gets its type, story,
    // position, size and level from the loaded terrain.
    element.header.typeID = API_ObjectID;
    element.header.floorInd = terrainElement.header.floorInd;
    element.object.pos = origin;
    element.object.xRatio = a;
    element.object.yRatio = b;
    // An object's level counts from its story, so the negated story level puts its base at project
    // zero: a story at 3.0 gives -3.0. The terrain's lowest and highest z are passed on as
    // parameters instead.
    element.object.level = -GetStoryLevel(terrainElement.header.floorInd);

    PaintLP lp(ElemKindPaint);
    lp.params.Attach(memo.params);
    double zMin = terrainBox[2];
    double zMax = terrainBox[5];
    MV_String macro = name;
    Int16 idTerrain = terrainElement.header.guid == APINULLGuid ? -1 : 0;
    API_Coord originParam = origin;
    const TerrainValues terrain{terrainBox, frameA, frameB, skirtMaterial, skirtDepth, lowestZ,
                                highestZ};
    // The chain stops at the first parameter that cannot be written, and then no element is
    // created.
    const bool written = lp.ExchangeReal(a, LP_A, LPWrite) && lp.ExchangeReal(b, LP_B, LPWrite) &&
                         lp.ExchangeReal(zMin, QuotaMinimaParam, LPWrite) &&
                         lp.ExchangeReal(zMax, QuotaMassimaParam, LPWrite) &&
                         lp.ExchangeString(macro, LP_macro_name, LPWrite) &&
                         ExchangePaintPolygons(lp, polygons, LPWrite) &&
                         lp.ExchangeShort(idTerrain, LP_IDterrain, LPWrite) &&
                         ExchangePaintOrigin(lp, originParam, LPWrite) &&
                         ExchangePaintParams(lp, settings, LPWrite) &&
                         WriteTerrainParams(terrain, lp, ElemKindPaint);
    lp.params.Attach(nullptr);
    if (!written) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    // Raised before the element exists, because OnTerrainEditPaints reads it for code 1: without
    // it the new object would be treated as a foreign one and lose its terrain link.
    CreatingOwnElements = true;
    if (CreateElementSafe(&element, &memo, true) != NoError) {
        CreatingOwnElements = false;
        return false;
    }
    ACAPI_Element_AttachObserver(element.header.guid);
    ElemInfo info;
    ResetElemInfo(info);
    // This is the name FindPaintObjectOfTerrain compares on the next placement, so without it the
    // object would not be found again and a second one would be made.
    info.paintTerrainName = terrainInfo.name;
    GuidToString(info.terrainLink, terrainElement.header.guid);
    return WriteElemTag(info, ElemKindPaint, element.header);
}

// Left empty because an existing object is changed through UpdatePaintObject, which
// PlaceOnLoadedTerrain calls directly.
void PaintCls::UpdateObject(bool /*hadObjects*/, bool /*quantitiesGiven*/) {}

bool PaintCls::UpdatePaintObject()
{
    DeselectAll();
    if (existingObjects.count == 0)
        return false;
    API_Element& object = existingObjects[0];
    const API_Element mask = PaintEditMask(modified[1] != 0);
    object.header.layer = Int16(settings.layer);
    ColouredAreaSettings current;
    MV_List<PaintInfo> unused;
    const bool changed =
        ChangePaintObject(object, mask, settings.name, [&](PaintLP& lp) {
            if (!ExchangePaintParams(lp, current, LPRead))
                return false;
            TakeFlaggedSettings(current, settings, modified);
            // By now polygons holds the object's old polygons as well as the new ones, put
            // together by MergeExistingPaintPolygons. Skipping that merge would write the new ones
            // alone.
            return ExchangePaintPolygons(lp, polygons, LPWrite) &&
                   ExchangePaintParams(lp, current, LPWrite);
        });
    Rebuild();
    return changed;
}

bool PaintCls::ReadPaintFromObject(const MV_List<API_Element>& objects)
{
    polygons.Clear();
    ResetPaintSettings(settings);
    // Only the first object is read, so with several selected its settings stand for the whole
    // selection in the dialog. An empty list answers false and leaves polygons and settings reset.
    return objects.count > 0 && ReadPaintObject(objects[0], polygons, settings);
}

bool PaintCls::ChangePaintObjects(MV_List<API_Element>& objects, const MV_List<UInt8>* /*rowMarks*/)
{
    DeselectAll();
    const API_Element mask = PaintEditMask(modified[1] != 0);
    for (Int32 i = 0; i < objects.count; ++i) {
        objects[i].header.layer = Int16(settings.layer);
        ColouredAreaSettings current;
        const bool changed = ChangePaintObject(objects[i], mask, settings.name, [&](PaintLP& lp) {
            if (!ExchangePaintParams(lp, current, LPRead))
                return false;
            TakeFlaggedSettings(current, settings, modified);
            // With several objects the polygons in the tool are those of the first, and writing
            // them would give every object the same areas. They are therefore written for a single
            // object only.
            return (objects.count != 1 || ExchangePaintPolygons(lp, polygons, LPWrite)) &&
                   ExchangePaintParams(lp, current, LPWrite);
        });
        // Stopping here makes the command body false, and the host then takes back the changes
        // already made to the objects before this one.
        if (!changed)
            return false;
    }
    return true;
}

// --- the tool -----------------------------------------------------------------------------------

Int32 PaintCls::PlaceOnLoadedTerrain(const API_Element& terrain)
{
    polygons.Clear();
    if (!PolygonsFromElements())
        return MessageObjectError;
    FindPaintObjectOfTerrain();
    if (!MergeExistingPaintPolygons())
        return MessageObjectError;
    dialogHeaderMode = 2;
    const Int32 existing = existingPolygons.count;
    Int16 material = 0;
    double level = 0.0;
    MV_List<UInt8> marks;
    // A true answer means cancelled. No element has been created or changed at this point, so
    // there is nothing to take back.
    if (PaintSettingsDialog(*this, &polygons, &existing, true, &material, &level, &marks))
        return 0;
    // Stored before the object is made, so the choices are kept for the next use even if the
    // following step fails.
    if (defaults != nullptr)
        *defaults = settings;
    if (general != nullptr) {
        general->paintMaterial = UInt16(material);
        general->paintValue = level;
    }
    if (existingObjects.count == 0) {
        // A new object goes through the shared model conversion, an existing one through
        // UpdatePaintObject below. The contour lines are refreshed only after a creation, and a
        // null refresh function is simply skipped here.
        if (!ConvertModelToObject(*this, false, 0, 0, nullptr, nullptr))
            return MessageObjectError;
        if (refreshContourLines != nullptr)
            refreshContourLines(terrain);
        Rebuild();
        return 0;
    }
    if (!RunPaintCommand([&] { return UpdatePaintObject(); }))
        return MessageObjectError;
    Rebuild();
    return 0;
}

Int32 PaintCls::PlacePaintAreas(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    existingObjects.Clear();
    if (SwitchToFloorPlan() != NoError)
        return MessageDatabaseError;
    MV_List<API_Element> meshes;
    if (!CollectTaggedElements(ElemKindTerrain, API_MeshID, false, meshes))
        return MessageFindError;
    // With no tagged terrain mesh collected, the terrain handed over by the caller is the single
    // candidate.
    if (meshes.count == 0)
        meshes.Insert(terrain, -1);
    // Each fill to the terrain under its first vertex; a fill over none refuses the command.
    MV_List<Int32> owner;
    // Every fill gets its owner before any terrain is loaded or any dialog opens, so one misplaced
    // fill refuses the command while nothing has been touched. owner runs parallel to hatches, one
    // index into meshes per fill.
    for (Int32 h = 0; h < hatches.count; ++h) {
        API_Coord first{};
        const Int32 t = FirstVertexOf(hatches[h], first) ? TerrainUnder(meshes, first) : -1;
        if (t < 0)
            return MessageNoConditions;
        owner.Insert(t, -1);
    }
    for (Int32 t = 0; t < meshes.count; ++t) {
        sourceElements.Clear();
        // With owners 0, 2, 0 for three fills, the first pass takes fills 0 and 2, the second
        // terrain is skipped as empty, and the third takes fill 1. sourceElements is refilled per
        // terrain because PolygonsFromElements converts whatever it holds.
        for (Int32 h = 0; h < hatches.count; ++h)
            if (owner[h] == t)
                sourceElements.Insert(hatches[h], -1);
        if (sourceElements.count == 0)
            continue;
        if (!GoToStory(meshes[t].header.floorInd))
            return MessageDatabaseError;
        if (!LoadTerrain(*this, meshes[t], true))
            return MessageObjectError;
        const Int32 message = PlaceOnLoadedTerrain(meshes[t]);
        if (message != 0)
            return message;
    }
    return 0;
}

Int32 PaintCls::EditPaints(const MV_List<API_Element>& areas)
{
    DeselectAll();
    const bool in3D = IsModelWindowCurrent();
    if (in3D) {
        if (!SwitchDatabase(APIDb_FloorPlanID))
            return 0;
        // The first call acted on the model window's database; this one clears the selection of
        // the floor plan just switched to.
        DeselectAll();
    }
    const auto back = [&] {
        if (in3D)
            SwitchDatabase(APIDb_3DModelID);
    };
    if (!ReadPaintFromObject(areas)) {
        back();
        return MessageObjectError;
    }
    dialogHeaderMode = 3;
    editedEntityCount = areas.count;
    const bool one = areas.count == 1;
    MV_List<UInt8> marks;
    // The polygon rows are offered for a single area only, matching ChangePaintObjects, which
    // writes polygons back under the same condition.
    if (PaintSettingsDialog(*this, one ? &polygons : nullptr, nullptr, one, nullptr, nullptr,
                            &marks)) {
        LeaveFloorPlanDatabase(in3D, false, 0);
        return 0;
    }
    // A working copy, since ChangePaintObjects sets the layer in the records and replaces them
    // with what it reads back.
    MV_List<API_Element> objects = areas;
    const bool changed = RunPaintCommand([&] { return ChangePaintObjects(objects, &marks); });
    // The earlier window returns whether or not the change succeeded, and before the rebuild, so
    // that the rebuild runs there.
    back();
    if (!changed)
        return MessageObjectError;
    Rebuild();
    return 0;
}

void PaintCls::PaintDefaults()
{
    dialogHeaderMode = 1;
    if (defaults != nullptr)
        settings = *defaults;
    // The dialog answers true on cancel, so the defaults are overwritten on OK only. Without
    // defaults the dialog still opens, but its result is not stored anywhere.
    if (!PaintSettingsDialog(*this, nullptr, nullptr, false, nullptr, nullptr, nullptr) &&
        defaults != nullptr)
        *defaults = settings;
}

Int32 PaintCls::RecomputePaints(const API_Element& area)
{
    const bool in3D = IsModelWindowCurrent();
    if (SwitchToFloorPlan() != NoError)
        return MessageDatabaseError;
    PaintLP lp(ElemKindPaint);
    API_Guid terrainGuid = APINULLGuid;
    API_Element mesh;
    // Each step feeds the next: the area's parameters give the terrain's GUID, that gives the
    // mesh, and the mesh gives the story to go to and the terrain to load. An area without a
    // terrain link fails here, and so does a missing refresh function, unlike in
    // PlaceOnLoadedTerrain.
    const bool refreshed = ReadSiteObjectParams(lp, ElemKindPaint, area, terrainGuid, false) &&
                           terrainGuid != APINULLGuid &&
                           GetElementByGuid(mesh, terrainGuid) == NoError &&
                           GoToStory(mesh.header.floorInd) && LoadTerrain(*this, mesh, true) &&
                           refreshContourLines != nullptr;
    if (refreshed)
        refreshContourLines(mesh);
    // Runs after a failed refresh too, so the user ends up back in the 3D window either way.
    if (in3D) {
        API_WindowInfo window;
        std::memset(&window, 0, sizeof(window));
        window.typeID = APIWind_3DModelID;
        ACAPI_Automate(APICode("CHWD"), &window);
    }
    return refreshed ? 0 : MessageObjectError;
}

// --- copies -------------------------------------------------------------------------------------

bool UnlinkCopiedPaints(const MV_List<API_Elem_Head>& heads)
{
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    for (Int32 i = 0; i < heads.count; ++i) {
        // Elements of another type, locked ones and objects without the coloured-area tag are
        // passed over without an error, as the list may mix all kinds of elements. Only a failed
        // unlinking further down ends the loop with false.
        if (heads[i].typeID != API_ObjectID ||
            !ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable))
            continue;
        API_Element element{};
        ElemInfo info;
        if (GetElementByGuid(element, heads[i].guid) != NoError ||
            !ReadElemTagDirect(info, ElemKindPaint, element.header))
            continue;
        // Asks the host to report later changes of this copy, as CreateObject does for a new
        // object.
        ACAPI_Element_AttachObserver(element.header.guid);
        PaintLP lp(ElemKindPaint);
        if (!UnlinkFromTerrain(lp, ElemKindPaint, element) || !ClearMacroName(lp, element))
            return false;
    }
    return true;
}

bool OnTerrainEditPaints(Int32 code, MV_List<API_Elem_Head>& heads)
{
    // Code 1 is ignored while the add-on creates its own elements, whereas code 2 leads to
    // unlinking whatever that flag says.
    if ((code == 1 && !CreatingOwnElements) || code == 2)
        return UnlinkCopiedPaints(heads);
    return true;
}
