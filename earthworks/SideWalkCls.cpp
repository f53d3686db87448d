// earthworks/SideWalkCls.cpp - the sidewalk tool: creation on a fill between two picked sides,
// the defaults, the dialog loop and the editing of placed sidewalks.
#include "SideWalkCls.h"

#include "CutFillResult.h"
#include "DiggingCls.h"

#include "common/ElementCreation.h"
#include "common/LibPartLookup.h"
#include "dialogs/SideWalkDlgs.h"
#include "model/ParamExchange.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/OutlinePrims.h"
#include "terrain/ResultTriples.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include <cstring>

namespace {

constexpr Int32 MessageObjectError = 43;  // "Error while modifying/creating the object."
// The fields a multi-edit merges from the dialogs; 0, 1 and 9 go other ways.
constexpr Int16 MergedFields[] = {2, 3, 4, 5, 6, 7, 8, 10};
// Two end sides that are not neighbours need an outline of four sides at least.
constexpr Int32 FewestSides = 4;

bool AnyModified(const UInt8 (&flags)[SidewalkFieldCount])
{
    for (const UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

}  // namespace

void CarrySideHeights(MV_List<MV_Coord3DLong>& left, MV_List<MV_Coord3DLong>& right, bool fromLeft)
{
    const Int32 common = left.count < right.count ? left.count : right.count;
    MV_List<MV_Coord3DLong>& from = fromLeft ? left : right;
    MV_List<MV_Coord3DLong>& to = fromLeft ? right : left;
    for (Int32 i = 0; i < common; ++i)
        to[i].z = from[i].z;
}

void MergeModifiedSideWalkFields(const UInt8 (&modified)[SidewalkFieldCount],
                                 SidewalkSettings& object, const SidewalkSettings& edited)
{
    for (const Int16 field : MergedFields) {
        if (modified[field] == 0)
            continue;
        if (field == 6)
            object.thickness = edited.thickness;
        else
            object.SetShort(field, UInt16(edited.GetShort(field)));
    }
}

SideWalkCls::SideWalkCls()
{
    settings.SetDefaults();
    settings.leftSide = 0;
}

Int32 SideWalkCls::SidewalkSettingsLoop(bool editing)
{
    SidewalkSettings record = settings;
    UInt8 flags[SidewalkFieldCount] = {};
    if (RunSidewalkSettingsPair(record, flags, editing ? 1 : 0, headerMode, editedCount) != 0)
        return 1;
    settings = record;
    std::memcpy(modified, flags, sizeof(modified));
    return 0;
}

void SideWalkCls::SideWalkDefaults()
{
    headerMode = 1;
    if (section != nullptr)
        CopySidewalkSettings(settings, *section);
    if (SidewalkSettingsLoop(false) == 0 && section != nullptr)
        CopySidewalkSettings(*section, settings);
}

Int32 SideWalkCls::SideWalkCreate(const API_Element& hatch, const API_Element& terrain)
{
    if (!FindLibPartOrAsk(MV_String("GX3_SIDEWALK", MV_EncodingSystem), &sidewalkPartIndex, true,
                          MV_String("", MV_EncodingSystem), ObjectLibPartType))
        return 0;
    inputHead = hatch.header;
    MV_Poly outline;
    MV_Poly terrainOutline;
    // The fill must lie on the terrain and offer two end sides that are not neighbours.
    if (!LoadTerrain(*this, terrain, true) || !LoadOutlinePrims(*this, false, true, false, true, false) ||
        segments.count < FewestSides || !outline.SetFromElement(hatch.header, 1) ||
        !terrainOutline.SetFromElement(terrain.header, 1) ||
        !PlateauOutlineFits(outline, terrainOutline))
        return MessageObjectError;
    headerMode = 2;
    if (section != nullptr)
        CopySidewalkSettings(settings, *section);
    if (SidewalkSettingsLoop(false) != 0)
        return 0;
    if (section != nullptr)
        CopySidewalkSettings(*section, settings);
    firstSidePoints.Clear();
    secondSidePoints.Clear();
    if (!PickFirstAndLastSide(*this, showMessage) || !BuildSidesFromOutline(*this))
        return 0;
    // The side that gives its heights is the one the settings name, as Data update reads it.
    leftSide = settings.leftSide == 1 ? 1 : 0;
    const bool built = RunEarthworkCommand([&] {
        if (CreateOutlineHelperBody(*this) == 0)
            return false;
        // The draping's probe leaves the 3D database current when its window is in front.
        FloorPlanScope floorPlan;
        if (!floorPlan.ok() || !SideWalkBuildBodies())
            return false;
        // In the same step, so that one undo takes the sidewalk and the new lines back.
        RefreshContourLinesOf(terrainElement);
        return true;
    });
    return built ? 0 : MessageObjectError;
}

bool SideWalkCls::ReadSideWalkSettings(const MV_List<API_Element>& objects)
{
    settings = SidewalkSettings();
    if (objects.count == 0)
        return false;
    const API_Element& first = objects[0];
    SideWalkLP lp(ElemKindSidewalk);
    const bool read = WithElementParams(lp, first.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
        return ExchangeSideWalkParams(lp, settings, LPRead);
    });
    if (!read)
        return false;
    settings.layer = UInt16(first.header.layer);
    settings.pen3D = UInt16(first.object.pen);
    GetElementIdString(settings.name, first);
    return true;
}

bool SideWalkCls::ApplySideWalkChanges(const MV_List<API_Element>& objects)
{
    if (!AnyModified(modified))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    const API_Element mask = TripleEditMask(modified[0] != 0, modified[9] != 0);
    for (Int32 i = 0; i < objects.count; ++i) {
        API_Element element = objects[i];
        element.header.layer = Int16(settings.layer);
        element.object.pen = Int16(settings.pen3D);
        // The ID text only when it was edited: the others keep their own.
        const bool done = ChangeTripleObject(element, mask, modified[1] != 0 ? &settings.name : nullptr,
                                             ElemKindSidewalk, [&](API_ElementMemo& memo) {
            SideWalkLP lp(ElemKindSidewalk);
            lp.params.Attach(memo.params);
            SidewalkSettings own;
            bool ok = ExchangeSideWalkParams(lp, own, LPRead);
            if (ok) {
                MergeModifiedSideWalkFields(modified, own, settings);
                ok = ExchangeSideWalkParams(lp, own, LPWrite);
            }
            lp.params.Attach(nullptr);
            return ok;
        });
        if (!done)
            return false;
    }
    return true;
}

Int32 SideWalkCls::EditSideWalks(const MV_List<API_Element>& sidewalks)
{
    return EditTripleObjects([&] { return ReadSideWalkSettings(sidewalks); },
                             [&] {
                                 headerMode = 3;
                                 editedCount = sidewalks.count;
                                 return SidewalkSettingsLoop(true);
                             },
                             [&] { return RunEarthworkCommand([&] { return ApplySideWalkChanges(sidewalks); }); });
}
