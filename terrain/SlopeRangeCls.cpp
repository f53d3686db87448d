// terrain/SlopeRangeCls.cpp - the slope-range tool class and its object.
#include "SlopeRangeCls.h"

#include "ElementUtils.h"
#include "ModelData.h"

#include "common/ElementCreation.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/ArrayParams.h"
#include "model/ElemTag.h"
#include "model/ObjectParamExchange.h"
#include "model/ParamNames.h"
#include "model/SettingsHostDefaults.h"
#include "model/SiteObjectHelpers.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <cstring>

// Places, edits and redraws library-part objects that draw a terrain's slope classes. Settings
// start from the tool's defaults, pass through the dialog pair and end up as object parameters;
// the polygons come from the mesh's 3D model and go into the same parameter handle. Dialogs are
// reached only through an installed function pointer, so without one a run ends as cancelled. The
// part index below is shared state: it must be found before an object is created. Placing and
// editing each run in one undoable step, while redrawing opens none of its own.
Int32 SlopeRangePartIndex = -1;

namespace {

// The polygons of the mesh's model without the bottom, each closed, their point counts and
// slopes into the object's parameters; false when the model cannot be read.
bool WriteSlopeRangeModel(SlopeRangeLP& lp, const API_Element& mesh)
{
    ModelData data;
    // Zero polygons counts as a model that could not be read, so the object never gets an empty
    // drawing.
    if (CollectModelPolygons(data, mesh) == 0)
        return false;
    ComputePolygonSlopes(data);
    // The three parameter arrays describe the same polygons by position. With 8 polygons and 7
    // slopes nothing is written, and a failed write stops the ones after it.
    return data.slopes.count == data.polygons.count && WriteSlopeRangeMask(lp, data.polygons) &&
           WriteSlopeRangeIndices(lp, data.polygonSizes) && WriteSlopeRangeSlopes(lp, data.slopes);
}

}  // namespace

SlopeRangeCls::SlopeRangeCls()
{
    ResetSlopeRangeSettings(settings);
    settings.SetDefaults(GetDefaultTextFontName());
}

// Starts from the part's default element and memo, overwrites what must not depend on those
// defaults, fills the parameters in the memo, then creates, observes and tags the element. The
// terrain's story is taken over; the layer comes from the settings.
bool SlopeRangeCls::CreateSlopeRangeObject(const API_Element& mesh)
{
    API_Element element;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(SlopeRangePartIndex, element, memo))
        return false;
    element.header.typeID = API_ObjectID;
    element.header.layer = Int16(settings.layer);
    element.header.floorInd = mesh.header.floorInd;
    // With these switches on, the part's own pens, line types and surfaces apply instead of
    // overrides on the element.
    element.object.useObjPens = true;
    element.object.useObjLtypes = true;
    element.object.useObjMaterials = true;
    element.object.reflected = false;
    element.object.useObjSectAttrs = true;
    element.object.libInd = SlopeRangePartIndex;
    element.object.xRatio = 1.0;
    element.object.yRatio = 1.0;
    // Polygon points are written in terrain coordinates, so the object adds no shift or scale of
    // its own: a point at (12, 5) has to be drawn at (12, 5).
    element.object.offset = API_Coord{0.0, 0.0};
    element.object.bottomOffset = 0.0;
    element.object.level = 0.0;
    element.object.pos = API_Coord{0.0, 0.0};

    SlopeRangeLP lp;
    // lp works on the memo's own parameter handle, so what it writes is already in the memo passed
    // to the creation call.
    lp.params.Attach(memo.params);
    const bool written = ExchangeSlopeRangeParams(lp, settings, LPWrite) &&
                         WriteSlopeRangeModel(lp, mesh);
    // Detached on success and failure alike, before the memo is disposed of or passed on, so lp no
    // longer points at a handle the memo holds.
    lp.params.Attach(nullptr);
    if (!written) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    if (CreateElementSafe(&element, &memo, true) != NoError)
        return false;
    // The observer and the tag need the GUID of the placed element, so both come after the
    // creation.
    ACAPI_Element_AttachObserver(element.header.guid);
    ElemInfo info;
    ResetElemInfo(info);
    GuidToString(info.terrainLink, mesh.header.guid);
    return WriteElemTag(info, ElemKindSlopeRange, element.header);
}

bool RebuildSlopeRangeObject(const API_Element& object, const API_Element& mesh)
{
    SlopeRangeLP lp;
    const UInt64 parts = APIMemoMask_AddPars;
    // The model is written first: if it cannot be read, the body ends before the change call and
    // the object stays as it was.
    return WithElementParams(lp, object.header.guid, parts, [&](API_ElementMemo& memo) {
        if (!WriteSlopeRangeModel(lp, mesh))
            return false;
        // Back where a new object stands: the polygons are the terrain's own coordinates.
        API_Element element = object;
        API_Element mask;
        // A zero mask changes nothing; only fields filled with 0xFF below are taken from element.
        // Layer, story and the other unmarked fields therefore stay.
        std::memset(&mask, 0, sizeof(mask));
        element.object.pos = API_Coord{0.0, 0.0};
        element.object.level = 0.0;
        element.object.angle = 0.0;
        element.object.reflected = false;
        element.object.xRatio = 1.0;
        element.object.yRatio = 1.0;
        const auto mark = [](auto& field) { std::memset(&field, 0xFF, sizeof(field)); };
        mark(mask.object.pos);
        mark(mask.object.level);
        mark(mask.object.angle);
        mark(mask.object.reflected);
        mark(mask.object.xRatio);
        mark(mask.object.yRatio);
        API_Elem_Head head = element.header;
        return ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &mask) == NoError;
    });
}

// --- the tool's operations ----------------------------------------------------------------------

namespace {

// Filled by SetSlopeRangeDialogServices. Until then its pointer is null and every dialog run
// reports a cancel.
SlopeRangeDialogServices g_services;

constexpr Int32 MessageDone = 0;
constexpr Int32 MessageDatabaseError = 42;
constexpr Int32 MessageObjectError = 43;
constexpr Int16 HeaderDefault = 1;
constexpr Int16 HeaderCreation = 2;
constexpr Int16 HeaderEditing = 3;
constexpr Int16 LayerIndex = 23;

bool AnyFlag(const UInt8 (&flags)[25])
{
    for (UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

// Loads the additional parameters only, so a change made inside body carries no other memo data.
template <typename Body>
bool WithObjectParams(SlopeRangeLP& lp, const API_Guid& guid, Body body)
{
    return WithElementParams(lp, guid, APIMemoMask_AddPars, body);
}

}  // namespace

void SetSlopeRangeDialogServices(const SlopeRangeDialogServices& services) { g_services = services; }

// The index decides which accessor pair is used. With flags 14, 16, 23 and 24 set, 14 is copied as
// a real, 16 as a text and 24 as a short, while 23 is passed over because the layer is no
// parameter.
void MergeChangedSlopeRangeSettings(const UInt8 (&changed)[25], SlopeRangeSettings& target,
                                    const SlopeRangeSettings& source)
{
    for (Int16 i = 0; i < 25; ++i) {
        if (changed[i] == 0 || i == LayerIndex)
            continue;
        if (i == 14 || i == 19)
            target.SetReal(i, source.GetReal(i));
        else if (i >= 15 && i <= 18)
            target.SetText(i, source.GetText(i));
        else
            target.SetShort(i, UInt16(source.GetShort(i)));
    }
}

// The result is turned round from the service's: the service answers true when confirmed, this
// answers true when cancelled. Flags are collected in a local array, so a cancel leaves the
// earlier changed flags alone.
bool SlopeRangeCls::RunSlopeRangeSettingsDialogs()
{
    if (g_services.runSettingsPair == nullptr)
        return true;
    UInt8 flags[25] = {};
    if (!g_services.runSettingsPair(settings, flags, headerMode, editedEntityCount))
        return true;
    std::memcpy(changed, flags, sizeof(changed));
    return false;
}

void SlopeRangeCls::StoreSlopeRangeDefaults(const SlopeRangeSettings& accepted)
{
    if (defaults != nullptr)
        CopySlopeRangeSettings(*defaults, accepted);
}

// Works on a copy in settings, so the defaults change only after a confirmed dialog.
void SlopeRangeCls::EditDefaultSlopeRangeSettings()
{
    headerMode = HeaderDefault;
    editedEntityCount = 0;
    if (defaults != nullptr)
        CopySlopeRangeSettings(settings, *defaults);
    if (!RunSlopeRangeSettingsDialogs())
        StoreSlopeRangeDefaults(settings);
}

// Each step depends on the one before: floor plan, part index, dialogs, then objects. Leaving
// before the undoable command means a cancel adds no undo step.
Int32 SlopeRangeCls::DoSlopeRange(const MV_List<API_Element>& terrains)
{
    ACAPI_Element_Select(nullptr, 0, false);
    if (!IsFloorPlanWindow() && SwitchToFloorPlan() != NoError)
        return MessageDatabaseError;
    SlopeRangePartIndex = -1;
    if (!FindLibPartOrAsk(MV_String("GX4_SLOPE_RANGE", MV_EncodingSystem), &SlopeRangePartIndex,
                          true, MV_String(""), ObjectLibPartType))
        return MessageDone;
    headerMode = HeaderCreation;
    editedEntityCount = 0;
    if (defaults != nullptr)
        CopySlopeRangeSettings(settings, *defaults);
    if (RunSlopeRangeSettingsDialogs())
        return MessageDone;
    // Stored before the first object is made, so the accepted settings remain the defaults even if
    // placing fails.
    StoreSlopeRangeDefaults(settings);
    Int32 code = MessageDone;
    // The step reports NoError even after a failure, which keeps the finished objects. If the
    // second of three terrains fails, the first object stays, the third is not tried and the code
    // is 43.
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        for (Int32 i = 0; i < terrains.count; ++i)
            if (!CreateSlopeRangeObject(terrains[i])) {
                code = MessageObjectError;
                break;
            }
        return NoError;
    });
    return code;
}

// Only the first object is read, whatever the others hold. The reset comes before the empty check,
// so a false result can leave settings reset.
bool SlopeRangeCls::LoadSlopeRangeSettingsFromObject(const MV_List<API_Element>& objects)
{
    ResetSlopeRangeSettings(settings);
    if (objects.count == 0)
        return false;
    SlopeRangeLP lp;
    if (!WithObjectParams(lp, objects[0].header.guid, [&](API_ElementMemo&) {
            return ExchangeSlopeRangeParams(lp, settings, LPRead);
        }))
        return false;
    settings.layer = UInt16(objects[0].header.layer);
    return true;
}

bool SlopeRangeCls::ApplySlopeRangeSettingsToObjects(const MV_List<API_Element>& objects)
{
    if (!AnyFlag(changed))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    // The layer is the one element field this edit can change, so it is masked only when its flag
    // is set. Setting it on each element copy below has no effect otherwise.
    if (changed[LayerIndex] != 0)
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
    for (Int32 i = 0; i < objects.count; ++i) {
        API_Element element = objects[i];
        SlopeRangeLP lp;
        const bool done = WithObjectParams(lp, element.header.guid, [&](API_ElementMemo& memo) {
            element.header.layer = Int16(settings.layer);
            // Each object's own parameters are read, merged and written back, so objects that
            // differ keep their differences. With only flag 16 set, text 16 becomes equal in all
            // of them and the rest is written as it was read.
            SlopeRangeSettings own;
            ResetSlopeRangeSettings(own);
            if (!ExchangeSlopeRangeParams(lp, own, LPRead))
                return false;
            MergeChangedSlopeRangeSettings(changed, own, settings);
            if (!ExchangeSlopeRangeParams(lp, own, LPWrite))
                return false;
            API_Elem_Head head = element.header;
            return ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &mask) == NoError;
        });
        if (!done)
            return false;
    }
    return true;
}

// The dialogs run inside the undoable step, between loading the first object and applying the
// flags to all.
Int32 SlopeRangeCls::UpdateSlopeRangeObjects(const MV_List<API_Element>& objects)
{
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return MessageDone;
    headerMode = HeaderEditing;
    editedEntityCount = objects.count;
    // Starts as the failure code, so an empty list or an unreadable first object needs no
    // assignment of its own.
    Int32 code = MessageObjectError;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        if (!LoadSlopeRangeSettingsFromObject(objects))
            return NoError;
        if (RunSlopeRangeSettingsDialogs())
            code = MessageDone;
        else if (ApplySlopeRangeSettingsToObjects(objects))
            code = MessageDone;
        return NoError;
    });
    // Called after success, cancel and failure alike, with the earlier window state, since the
    // database may have been switched above.
    LeaveFloorPlanDatabase(in3D, code == MessageDone, 0);
    return code;
}
