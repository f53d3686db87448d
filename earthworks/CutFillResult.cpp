// earthworks/CutFillResult.cpp - the one procedure that makes a cut, fill and result triple.
#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/HelperSlabs.h"
#include "terrain/Layers.h"
#include "terrain/ResultTriples.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <cstring>

namespace {

// The operators layer made and, unless it is layer 1, opened for the time of the maker.
class OperatorsLayerScope {
public:
    // The index is settled first because it decides whether the flags are touched at all. The
    // destructor tests the same condition, so it does not apply saved_ when nothing was stored in
    // it.
    OperatorsLayerScope() : index_(EnsureLayerExists(OperatorsLayerNames, false))
    {
        if (index_ == FirstLayerIndex)
            return;
        const bool off = false;
        // All four flags are set from the same false value, and the state handed back is what the
        // destructor restores.
        saved_ = SetupLayerFlags(OperatorsLayerNames, 0, &off, &off, &off, &off);
    }
    ~OperatorsLayerScope()
    {
        if (index_ != FirstLayerIndex)
            ApplyLayerFlags(OperatorsLayerNames, 0, saved_);
    }
    // A copy would put the layer flags back a second time, possibly while the first scope still
    // needs the layer open.
    OperatorsLayerScope(const OperatorsLayerScope&) = delete;
    OperatorsLayerScope& operator=(const OperatorsLayerScope&) = delete;
    Int16 index() const { return index_; }

private:
    Int16 index_;
    LayerFlags saved_;
};

void DeleteMade(const API_Element* made, Int32 count)
{
    // Just the first count entries were really created; the entries after them are still templates
    // without an element. The header is copied because the host call takes a pointer it may write
    // through.
    for (Int32 i = 0; i < count; ++i) {
        API_Elem_Head head = made[i].header;
        ACAPI_Element_Delete(&head, 1);
    }
}

void SetUpRecord(const CutFillMaker& maker, API_Element& record)
{
    record.header.typeID = API_ObjectID;
    record.header.layer = maker.resultLayer;
    record.header.floorInd = maker.tool->terrainElement.header.floorInd;
    API_ObjectType& object = record.object;
    object.pen = maker.pen;
    object.useObjPens = true;
    object.useObjLtypes = true;
    object.useObjMaterials = true;
    object.useObjSectAttrs = true;
    object.libInd = maker.libPartIndex;
    object.xRatio = 1.0;
    object.yRatio = 1.0;
    object.offset = API_Coord{0.0, 0.0};
    object.angle = 0.0;
    object.pos = maker.origin;
    // The level counts from the object's story, so the story's own level is taken off: on a story
    // at 3.0 the object gets -3.0 and its base lies at project zero. Heights in the bodies can
    // then be given as absolute values.
    object.level = -GetStoryLevel(record.header.floorInd);
}

bool TagTriple(const CutFillMaker& maker, const API_Element (&made)[3])
{
    // The positions in the array are fixed by BuildCutFillTriple: cut, fill, result.
    const API_Element& cut = made[0];
    const API_Element& fill = made[1];
    const API_Element& result = made[2];
    ElemInfo info;
    ResetElemInfo(info);
    GuidToString(info.resultLink, result.header.guid);
    GuidToString(info.fillLink, fill.header.guid);
    GuidToString(info.cutLink, cut.header.guid);
    GuidToString(info.terrainLink, maker.tool->terrainElement.header.guid);
    if (maker.resultInRoadLink)
        GuidToString(info.roadLink, result.header.guid);
    // All three objects get the same tag, so each of them leads to its two partners and to the
    // terrain. The first tag that cannot be written ends the loop with false.
    for (const API_Element* e : {&cut, &fill, &result})
        if (!WriteElemTag(info, maker.kind, e->header))
            return false;
    return true;
}

}  // namespace

bool CreateTripleBody(API_Element& record, API_ElementMemo& memo)
{
    if (CreateElementSafe(&record, &memo, false) != NoError)
        return false;
    // The observer needs the guid that the creation has put into the record. BuildCutFillTriple
    // later reads the same guid for flags, tags and links.
    ACAPI_Element_AttachObserver(record.header.guid);
    return true;
}

API_Element TripleEditMask(bool layerEdited, bool penEdited)
{
    API_Element mask;
    // Starting from zero means that a field which was not edited is not written. With both
    // arguments false the mask is empty and the record's fields stay as they are.
    std::memset(&mask, 0, sizeof(mask));
    if (layerEdited)
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
    if (penEdited)
        std::memset(&mask.object.pen, 0xFF, sizeof(mask.object.pen));
    return mask;
}

bool ChangeTripleObject(const API_Element& element, const API_Element& mask,
                        const MV_String* idText, Int32 kind,
                        const std::function<bool(API_ElementMemo& memo)>& writeParams)
{
    API_Element changed;
    // The element is read again between change and sync, so SyncCutFillResult works from the state
    // after the change and not from the caller's older record.
    return ChangeSiteObject(element, element.header.layer, mask, idText, writeParams) &&
           GetElementByGuid(changed, element.header.guid) == NoError &&
           SyncCutFillResult(changed, kind, false);
}

bool ChangeSiteObject(const API_Element& element, Int16 layer, const API_Element& mask,
                      const MV_String* idText,
                      const std::function<bool(API_ElementMemo& memo)>& writeParams)
{
    API_Element record = element;
    // The layer takes effect only if the mask marks it, as TripleEditMask does for an edited
    // layer.
    record.header.layer = layer;
    API_ElementMemo memo;
    // An object without parameters cannot be edited here and counts as a failure. The memo is
    // disposed of on this way out too, since it may be partly filled.
    if (GetElementMemoAll(memo, record) != NoError || memo.params == nullptr) {
        DisposeElemMemo(&memo);
        return false;
    }
    if (idText != nullptr) {
        MV_String id = *idText;
        SetMemoElementIdText(memo, id);
    }
    API_Elem_Head head = record.header;
    // writeParams fills the memo before the host sees it, and if it answers false the element is
    // not changed at all.
    const bool ok = writeParams(memo) &&
                    ACAPI_Element_ChangeParameters(&head, 1, &record, &memo, &mask) == NoError;
    DisposeElemMemo(&memo);
    return ok;
}

Int32 EditTripleObjects(const std::function<bool()>& read, const std::function<Int32()>& dialogs,
                        const std::function<bool()>& apply)
{
    constexpr Int32 MessageObjectError = 43;  // "Error while modifying/creating the object."
    ACAPI_Element_Select(nullptr, 0, false);
    // Remembered before the switch, because afterwards the current database no longer tells where
    // the user was.
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return 0;
    ACAPI_Element_Select(nullptr, 0, false);
    // From here on each way out goes through LeaveFloorPlanDatabase, so that the database switched
    // to above does not stay current.
    if (!read()) {
        LeaveFloorPlanDatabase(in3D, false, 0);
        return MessageObjectError;
    }
    // A non-zero answer from the dialogs ends the edit without applying it. That is not an error,
    // so the result is 0 as after a successful edit.
    if (dialogs() != 0) {
        LeaveFloorPlanDatabase(in3D, true, 0);
        return 0;
    }
    const bool done = apply();
    LeaveFloorPlanDatabase(in3D, in3D, 0);
    return done ? 0 : MessageObjectError;
}

bool RunEarthworkCommand(const std::function<bool()>& body) { return RunRolledBackCommand(body); }

bool BuildCutFillTriple(const CutFillMaker& maker, CutFillTriple* triple)
{
    // Cleared first so that the early returns do not leave guids of an earlier triple with the
    // caller.
    if (triple != nullptr)
        *triple = CutFillTriple{};
    if (maker.tool == nullptr || !maker.createBody)
        return false;
    API_Element record;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(maker.libPartIndex, record, memo))
        return false;
    bool made = false;
    {
        // The inner block sets how long the operators layer stays open: its flags are back before
        // the memo is disposed of and the rebuild is run.
        OperatorsLayerScope operators;
        SetUpRecord(maker, record);
        MV_String id = maker.idText;
        SetMemoElementIdText(memo, id);
        // Each body starts from the same record and receives its own guid when created. The memo
        // is shared, so createBody must write whatever differs between the roles on every call.
        API_Element bodies[3] = {record, record, record};
        const Int16 layers[3] = {operators.index(), operators.index(), maker.resultLayer};
        const char* roles[3] = {RoleCut, RoleFill, RoleResult};
        // beforeBodies is optional: an empty one passes, while one that answers false leaves made
        // false and creates nothing.
        if (!maker.beforeBodies || maker.beforeBodies()) {
            CreatingOwnElements = true;
            Int32 count = 0;
            // count ends as the number of bodies that exist. If the fill cannot be created it is
            // 1, and just the cut is deleted below.
            while (count < 3 && maker.createBody(bodies[count], memo, layers[count], roles[count]))
                ++count;
            if (count < 3) {
                CreatingOwnElements = false;
                DeleteMade(bodies, count);
            } else {
                // The guids are handed out as soon as the three bodies exist, before flags, tags
                // and links. The caller must therefore go by the return value and not by the
                // guids.
                if (triple != nullptr)
                    *triple = {bodies[0].header.guid, bodies[1].header.guid,
                               bodies[2].header.guid};
                bool flags = true;
                for (Int32 i = 0; flags && i < 3; ++i)
                    flags = SetCutFillResultFlags(bodies[i], bodies[2].header.guid,
                                                  bodies[0].header.guid, bodies[1].header.guid,
                                                  maker.kind);
                // Linking to the terrain comes last, so it is reached when all three bodies have
                // their flags and tags. The result body is not passed to it.
                made = flags && TagTriple(maker, bodies) &&
                       LinkTerrainObjects(*maker.tool, bodies[0].header.guid,
                                          bodies[1].header.guid);
            }
        }
    }
    DisposeElemMemo(&memo);
    if (made) {
        API_RebuildPars pars{};
        pars.regenerate = maker.rebuildFlag != 0;
        ACAPI_Automate(APICode("RBLD"), &pars);
    }
    return made;
}

bool UnlinkCopiedSiteObjects(const MV_List<API_Elem_Head>& heads, Int32 kind)
{
    // With nothing to do the function returns before the scope, and so without a change of
    // database.
    if (heads.count == 0)
        return true;
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return false;
    for (Int32 i = 0; i < heads.count; ++i) {
        API_Element element;
        ElemInfo info;
        // An element that is not editable, cannot be read or has no tag of this kind is passed
        // over and the loop goes on. A failed unlink is different: it ends the loop with false,
        // and the heads after it are not handled.
        if (!ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable) ||
            GetElementByGuid(element, heads[i].guid) != NoError ||
            !ReadElemTagDirect(info, kind, element.header))
            continue;
        ACAPI_Element_AttachObserver(element.header.guid);
        BaseIDLP lp(kind);
        if (!UnlinkFromTerrain(lp, kind, element) || !UnlinkElement(element))
            return false;
    }
    return true;
}
