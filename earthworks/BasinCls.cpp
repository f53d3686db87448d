// earthworks/BasinCls.cpp - the basin tool: the command, the defaults, the dialog loop, the
// basin object, the editing of placed basins and the unlinking of copies.
#include "BasinCls.h"

#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/PointInput.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/BasinDlgs.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/Geometry.h"
#include "terrain/HelperSlabs.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <cstring>

namespace {

// Places a water body on a terrain and edits basins already placed. DoBasin loads the terrain,
// runs the dialogs and asks for a point; then, in one undoable step, it takes the ground height
// there, places a helper object, reads the outline from its drawing, deletes it and calls
// CreateBasinObject. EditBasins fills the dialog from the first basin and writes the changed
// fields to each one. The steps hand their results on through the tool's members, chiefly
// settings, modified, the picked point and outline, so their order matters.
constexpr Int32 MessagePointError = 12;    // "Error specifying point."
constexpr Int32 MessageDatabaseError = 42; // "Error while modifying database."
constexpr Int32 MessageObjectError = 43;   // "Error while modifying/creating the object."
constexpr Int32 MessageClickInside = 47;   // "Click on a point inside the terrain selected."
constexpr GSErrCode InputCancelled = GSErrCode(0x81060003);
constexpr Int16 PointPromptEntry = 5;      // "Define the point"
constexpr Int32 LP_language = 43;

// DoBasin fills it before its undoable step; CreateBasinObject relies on that and does no lookup
// of its own.
Int32 g_basinPartIndex = -1;  // GX3_BASIN, shared by every basin tool

bool FindPart(const char* name, Int32& index)
{
    return FindLibPartOrAsk(MV_String(name, MV_EncodingSystem), &index, true,
                            MV_String("", MV_EncodingSystem), ObjectLibPartType);
}

bool AnyModified(const UInt8 (&flags)[BasinFieldCount])
{
    for (const UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

// The parameter counts from one: a LanguageIndex of 0 is written as 1.
void WriteLanguage(BasinLP& lp)
{
    Int16 language = Int16(LanguageIndex + 1);
    lp.ExchangeShort(language, LP_language, LPWrite);  // not checked
}

}  // namespace

namespace Basin {

BasinCls::BasinCls()
{
    settings.Clear();
    settings.SetDefaults();
}

// The pair works on copies, so a cancel leaves settings and modified as they were. Callers set
// headerMode, and editedCount when editing, beforehand.
Int32 BasinCls::BasinDialogLoop()
{
    BasinSettings record = settings;
    UInt8 flags[BasinFieldCount] = {};
    if (RunBasinSettingsPair(record, flags, headerMode, editedCount) != 0)
        return 1;
    settings = record;
    std::memcpy(modified, flags, sizeof(modified));
    return 0;
}

// Without a section the dialog starts from the tool's own settings, and confirmed values stay only
// there.
void BasinCls::BasinDefaults()
{
    headerMode = 1;
    if (section != nullptr)
        settings = *section;
    if (BasinDialogLoop() == 0 && section != nullptr)
        *section = settings;
}

// Answers 0 for a placed basin and also when the user cancels; any other result is the number of
// the message to show.
Int32 BasinCls::DoBasin(const API_Element& terrain)
{
    outline.Clear();
    ACAPI_Element_Select(nullptr, 0, false);
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return MessageDatabaseError;
    // A part that is not found ends the command with 0, so no message number goes back to the
    // caller.
    if (!FindPart("GX3_BASIN", g_basinPartIndex) || !FindPart("GX3_BasinBuilder", builderPartIndex))
        return 0;
    if (!GoToStory(terrain.header.floorInd))
        return MessageDatabaseError;
    // Read in the floor plan's database, which the scope keeps current.
    MV_Poly terrainOutline;
    // The outline is kept apart from the loaded terrain data, to test each click against it in the
    // loop below.
    if (!LoadTerrain(*this, terrain, false) || !terrainOutline.SetFromElement(terrain.header, 1))
        return MessageObjectError;
    headerMode = 2;
    if (section != nullptr)
        settings = *section;
    if (BasinDialogLoop() != 0)
        return 0;
    // Kept even when the command ends without a basin.
    if (section != nullptr)
        *section = settings;
    // Ends with a click inside the terrain, a cancelled input (0) or an input error (12). A click
    // outside asks again, without a message when showMessage is null.
    for (;;) {
        API_Coord3D point{};
        API_Neig neig{};
        const GSErrCode err = InputPoint(&point, &neig, LocalString(StringList::Prompts, PointPromptEntry),
                                         nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, true);
        if (err != NoError)
            return err == InputCancelled ? 0 : MessagePointError;
        pickedX = point.x;
        pickedY = point.y;
        if (PointInPolygon(terrainOutline, API_Coord{pickedX, pickedY}))
            break;
        if (showMessage != nullptr)
            showMessage(MessageClickInside);
    }
    // One step: the height probe, the builder, its deletion and the basin; a failure anywhere
    // takes all of it back.
    const bool built = RunEarthworkCommand([&] {
        double z = 0.0;
        // Fills z with the ground height at the click; a result of 0 means it could not be found.
        if (CreatePointHelperBodyAt(*this, API_Coord{pickedX, pickedY}, z) == 0)
            return false;
        FloorPlanScope again;
        if (!again.ok())
            return false;
        // The level reaches the basin's parameters through settings.depth. The section was saved
        // before this point, so the global defaults do not take over this terrain's level.
        pickedZ = z;
        settings.depth = z;
        // A click on the very top fails here: with top and level both at 5.0 the step is taken
        // back and the command answers 43.
        if (!LevelBelowTerrainTop(*this, z))
            return false;
        MV_Explode explode;
        if (!PlaceBuilder(explode) || !ComputeBasinOutline(pickedX, pickedY, explode, outline))
            return false;
        // ownElement holds the builder that PlaceBuilder made. It has served its purpose once the
        // outline is read, and if its deletion fails no basin is created.
        API_Elem_Head builder = ownElement.header;
        return ACAPI_Element_Delete(&builder, 1) == NoError && CreateBasinObject();
    });
    return built ? 0 : MessageObjectError;
}

bool BasinCls::CreateBasinObject()
{
    API_Element element;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(g_basinPartIndex, element, memo))
        return false;
    // The object is anchored at the first two values of terrainBox, and its outline is stored
    // relative to them. With an anchor of (100, 50), the plan point (103, 58) becomes (3, 8).
    const API_Coord origin{terrainBox[0], terrainBox[1]};
    // A copy, so that the outline member stays in plan coordinates; only x and y are shifted, and
    // the codes that end the contours stay.
    MV_List<MV_CoordLong> local = outline;
    for (Int32 i = 0; i < local.count; ++i) {
        local[i].x -= origin.x;
        local[i].y -= origin.y;
    }
    element.header.typeID = API_ObjectID;
    element.header.floorInd = terrainElement.header.floorInd;
    element.header.layer = Int16(settings.layer);
    API_ObjectType& object = element.object;
    object.ltypeInd = Int16(settings.lineType);
    object.useObjPens = true;
    // The object's own line types are switched off so that the line type from the settings
    // applies.
    object.useObjLtypes = false;
    object.useObjMaterials = true;
    object.reflected = false;
    object.fixedSize = true;
    object.libInd = g_basinPartIndex;
    // With no rotation, no mirroring, ratios of 1 and no offset, adding pos is all it takes to
    // bring the local outline back to its place in the plan.
    object.angle = 0.0;
    object.level = terrainElement.mesh.level;
    object.xRatio = 1.0;
    object.yRatio = 1.0;
    object.offset = API_Coord{0.0, 0.0};
    object.pos = origin;
    MV_String id = settings.name;
    SetMemoElementIdText(memo, id);

    BasinLP lp(ElemKindBasin);
    lp.params.Attach(memo.params);
    Int16 idTerrain = terrainElement.header.guid == APINULLGuid ? -1 : 0;
    // The story's height is added here, while object.level above takes the mesh level alone: a
    // story at 3.0 and a mesh level of 0.5 give 3.5.
    double meshLevel = GetStoryLevel(terrainElement.header.floorInd) + terrainElement.mesh.level;
    double skirt = terrainElement.mesh.skirtLevel;
    // The chain stops at the first write that fails. CreateOwnObject is still called then, because
    // it also disposes of the memo.
    bool written = ExchangeBasinPerimeter(lp, local, LPWrite) &&
                   lp.ExchangeShort(idTerrain, LP_IDterrain, LPWrite) &&
                   lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
                   lp.ExchangeReal(skirt, LP_mesh_skirt, LPWrite) &&
                   ExchangeBasinParams(lp, settings, LPWrite);
    if (written)
        WriteLanguage(lp);
    // Detached first, since CreateOwnObject disposes of the memo and lp must not keep hold of its
    // parameters.
    lp.params.Attach(nullptr);
    if (!CreateOwnObject(element, memo, written))
        return false;
    ACAPI_Element_AttachObserver(element.header.guid);
    ElemInfo info;
    ResetElemInfo(info);
    // The tag stores the terrain's identifier as text, in addition to the link made by
    // LinkToOwner; if either fails, the caller's step fails.
    GuidToString(info.terrainLink, terrainElement.header.guid);
    return WriteElemTag(info, ElemKindBasin, element.header) &&
           LinkToOwner(terrainElement.header, element.header);
}

// Only the first basin supplies the dialog's values, however many are edited. The settings are
// cleared beforehand, so an empty list leaves none from an earlier run.
bool BasinCls::ReadBasinSettings(const MV_List<API_Element>& basins)
{
    settings.Clear();
    if (basins.count == 0)
        return false;
    const API_Element& first = basins[0];
    BasinLP lp(ElemKindBasin);
    if (!WithElementParams(lp, first.header.guid, SiteObjectMemoMask,
                           [&](API_ElementMemo&) { return ExchangeBasinParams(lp, settings, LPRead); }))
        return false;
    // Layer, ID text and line type are kept by the element itself, not in its parameters, so they
    // are read separately.
    settings.layer = UInt16(first.header.layer);
    GetElementIdString(settings.name, first);
    settings.lineType = UInt16(first.object.ltypeInd);
    return true;
}

bool BasinCls::ApplyBasinEdits(const MV_List<API_Element>& basins)
{
    if (!AnyModified(modified))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    // The mask is built from the flags and decides which record fields the host changes, so the
    // loop can set layer and line type in each record without testing whether they were edited.
    const API_Element mask = MakeBasinChangeMask(modified);
    for (Int32 i = 0; i < basins.count; ++i) {
        API_Element element = basins[i];
        element.header.layer = Int16(settings.layer);
        element.object.ltypeInd = Int16(settings.lineType);
        API_ElementMemo memo;
        if (GetElementMemoAll(memo, element) != NoError || memo.params == nullptr) {
            DisposeElemMemo(&memo);
            return false;
        }
        BasinLP lp(ElemKindBasin);
        lp.params.Attach(memo.params);
        // Each basin's own values are read, the flagged fields replaced and the result written
        // back. If only one field was edited, basins that differ in the others go on differing.
        BasinSettings own;
        bool ok = ExchangeBasinParams(lp, own, LPRead);
        if (ok) {
            MergeModifiedBasinFields(modified, own, settings);
            ok = ExchangeBasinParams(lp, own, LPWrite);
        }
        if (ok)
            WriteLanguage(lp);
        // lp lets go of the parameters before the memo is disposed of below, on success and
        // failure alike.
        lp.params.Attach(nullptr);
        // The ID text only when it was edited: the others keep their own.
        if (ok && modified[9] != 0) {
            MV_String id = settings.name;
            SetMemoElementIdText(memo, id);
        }
        API_Elem_Head head = element.header;
        ok = ok && ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &mask) == NoError;
        DisposeElemMemo(&memo);
        // The first failure ends the loop and fails the step EditBasins opened, which also takes
        // back the basins already changed.
        if (!ok)
            return false;
    }
    return true;
}

// Hands over three actions: read, ask, apply. Only the last runs as an undoable step, so the
// dialogs stay outside it. The header values are set just before the loop that passes them on.
Int32 BasinCls::EditBasins(const MV_List<API_Element>& basins)
{
    return EditTripleObjects([&] { return ReadBasinSettings(basins); },
                             [&] {
                                 headerMode = 3;
                                 editedCount = basins.count;
                                 return BasinDialogLoop();
                             },
                             [&] { return RunEarthworkCommand([&] { return ApplyBasinEdits(basins); }); });
}

Int32 BasinCls::DoBasinBuilder(const API_Element& basin) { return RecomputeBasin(basin); }

}  // namespace Basin

bool UnlinkCopiedBasins(const MV_List<API_Elem_Head>& heads)
{
    return UnlinkCopiedSiteObjects(heads, ElemKindBasin);
}

bool OnTerrainEditBasins(Int32 code, MV_List<API_Elem_Head>& heads)
{
    // Without the CreatingOwnElements test, a basin would lose its terrain link as soon as the
    // tool had created it. Copies (code 2) are unlinked whatever that flag says.
    if (code == 2 || (code == 1 && !CreatingOwnElements))
        return UnlinkCopiedBasins(heads);
    return true;
}
