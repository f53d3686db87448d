// earthworks/BuildingObject.cpp - the building pad's outline draped on the terrain, its height
// range, the pad object, its update after a terrain edit, and its settings' edit mask and merge.
#include "BuildingCls.h"

#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "model/ArrayParams.h"
#include "model/LibPartParams.h"
#include "model/ParamExchange.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ModelCalls.h"

#include <cstring>
#include <limits>

namespace {

// Makes a building pad as a library-part object on a terrain mesh and later refits it to that
// terrain. A new pad is written flat, with its outline stored relative to its position. A
// recompute reads outline and settings back into the tool's shared members, moves the outline to
// world coordinates, drapes it, takes its height range, derives the top from that range and writes
// everything back through the same parameter memo. Each of these steps needs the one before it.
// Two free functions serve editing: one builds the element change mask, the other merges the
// touched settings.
constexpr Int32 LP_building_negative_level = 44;
constexpr Int32 MessageDatabaseError = 42;  // "Error while modifying database."
constexpr Int32 MessageObjectError = 43;    // "Error while modifying/creating the object."
// The solid-link removal answers these when there was no link to remove.
constexpr GSErrCode NoSuchLink = GSErrCode(0x810600DE);
constexpr GSErrCode NoSuchLinkTarget = GSErrCode(0x810600DF);
// The fields a multi-edit merges from the dialogs; 9 and 10 go other ways.
constexpr Int16 MergedFields[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13};

bool IsNullGuid(const API_Guid& guid)
{
    // The comparison is bytewise against a zero-initialised guid, so a single non-zero byte makes
    // the guid count as real.
    static const API_Guid null{};
    return std::memcmp(&guid, &null, sizeof(guid)) == 0;
}

// The number of points of the first contour: up to and including the first point coded -1.
Int32 FirstContourLength(const MV_List<MV_Coord3DLong>& points)
{
    for (Int32 i = 0; i < points.count; ++i)
        if (points[i].code == -1)
            return i + 1;
    // No point is coded -1, so the whole list counts as one contour; an empty list gives 0. With
    // the code -1 on the fourth of nine points the loop has already answered 4.
    return points.count;
}

double OriginalMeshLevel(const API_Element& terrain, Int16 floor)
{
    // The mesh level is raised by the level of the given story: 0.5 on a story at 3.0 gives 3.5.
    // Creation and recompute both store this sum, so the two must stay alike.
    return terrain.mesh.level + GetStoryLevel(floor);
}

// The pad's base stays at the terrain mesh's level: its heights are taken from there.
bool FollowMeshLevel(const API_Element& building, const API_Element& terrain)
{
    API_Element now;
    // The pad is read anew because RecomputeBuilding has just changed it through its memo, and the
    // caller's record dates from before that.
    if (GetElementByGuid(now, building.header.guid) != NoError)
        return false;
    if (now.object.level == terrain.mesh.level)
        return true;
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    // Mask bytes of 0xFF mark a field as changed. With just the level marked, the other fields of
    // the record leave the pad as it is.
    std::memset(&mask.object.level, 0xFF, sizeof(mask.object.level));
    now.object.level = terrain.mesh.level;
    return ACAPI_Element_Change(&now, &mask, nullptr, 0, true) == NoError;
}

}  // namespace

double RecomputedBuildingTop(double heightAboveGround, double lowest, double highest)
{
    // The clearance is in both candidates, so the choice is between height plus lowest point and
    // the highest point. With height 3, lowest 1 and highest 2 the top is 4 plus clearance; with
    // highest 6 it is 6 plus clearance, which keeps the top above the whole outline.
    const double top = heightAboveGround + lowest + BuildingTopClearance;
    const double least = highest + BuildingTopClearance;
    return least >= top ? least : top;
}

bool WriteBuildingHeight(BuildingLP& lp, double top)
{
    // One signed top is split over two parameters, and the one not in use is reset to 0.0 so that
    // no older value stays behind. A top of 3.0 writes 3.0 and 0.0, a top of -2.0 writes 0.0 and
    // -2.0.
    const bool sunk = top <= -CoordTolerance;
    double positive = sunk ? 0.0 : top;
    double negative = sunk ? top : 0.0;
    return lp.ExchangeReal(positive, LP_ZZYZX, LPWrite) &&
           lp.ExchangeReal(negative, LP_building_negative_level, LPWrite);
}

API_Element MakeBuildingChangeMask(const UInt8 (&modified)[BuildingFieldCount])
{
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    // The layer is held in the element header, so field 9 is the one flag that marks anything
    // here; without it the mask stays empty.
    if (modified[9] != 0)
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
    return mask;
}

void MergeModifiedBuildingFields(const UInt8 (&modified)[BuildingFieldCount],
                                 BuildingSettings& object, const BuildingSettings& edited)
{
    for (const Int16 field : MergedFields) {
        // An untouched field keeps the object's own value, so pads edited together may go on
        // differing in it.
        if (modified[field] == 0)
            continue;
        // RealField answers null for a field that is not a real number, and that decides between
        // the two setters. The const_cast serves the lookup alone: the value is read through the
        // pointer, not written.
        if (const double* real = const_cast<BuildingSettings&>(edited).RealField(field))
            object.SetReal(field, *real);
        else
            object.SetShort(field, UInt16(edited.GetShort(field)));
    }
}

bool BuildingCls::DrapeBuildingOutline()
{
    const Int32 count = FirstContourLength(vertices);
    MV_List<MV_Coord3DLong> scratch;
    // The probe works on a copy of the first contour, so a failure leaves the heights in vertices
    // unchanged.
    for (Int32 i = 0; i < count; ++i)
        scratch.Insert(vertices[i], -1);
    ModelData data;
    double lowest = 0.0;
    double highest = 0.0;
    if (scratch.count == 0 || !CreateLinkedHelperSlab(data, terrainElement, scratch, lowest, highest))
        return false;
    // The probe leaves the 3D database current when its window is in front; the pad is read
    // and written in the floor plan's (the caller's scope goes back).
    if (IsModelWindowCurrent() && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    // Index i is the same point in both lists. Only z comes back; x, y and the points after the
    // first contour keep their values.
    for (Int32 i = 0; i < count; ++i)
        vertices[i].z = scratch[i].z;
    return true;
}

void BuildingCls::ComputeOutlineZRange()
{
    zMin = std::numeric_limits<double>::max();
    // The limits start at opposite extremes so that the first point sets both. The upper one needs
    // -max(), since min() of a double is the smallest positive number and would hide heights below
    // zero. Heights 2, 5 and 3 give 2, 5 and a range of 3.
    zMax = -std::numeric_limits<double>::max();
    const Int32 count = FirstContourLength(vertices);
    for (Int32 i = 0; i < count; ++i) {
        zMax = vertices[i].z > zMax ? vertices[i].z : zMax;
        zMin = vertices[i].z < zMin ? vertices[i].z : zMin;
    }
    zRange = zMax - zMin;
}

bool BuildingCls::CreateBuildingObject()
{
    // The first vertex becomes the object's position, so an empty outline cannot be placed.
    if (vertices.count == 0)
        return false;
    API_Element record;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(libPartIndex, record, memo))
        return false;
    record.header.typeID = API_ObjectID;
    record.header.floorInd = terrainElement.header.floorInd;
    record.header.layer = Int16(settings.layer);
    API_ObjectType& object = record.object;
    object.useObjPens = true;
    object.useObjLtypes = true;
    object.useObjMaterials = true;
    object.reflected = false;
    object.fixedSize = true;
    object.libInd = libPartIndex;
    object.angle = 0.0;
    object.level = terrainElement.mesh.level;
    object.xRatio = 1.0;
    object.yRatio = 1.0;
    object.offset = API_Coord{0.0, 0.0};
    object.pos = API_Coord{vertices[0].x, vertices[0].y};
    MV_String id = settings.name;
    SetMemoElementIdText(memo, id);

    // The perimeter relative to the position, flat: the draped heights come with a recompute.
    MV_List<MV_Coord3DLong> outline = vertices;
    for (Int32 i = 0; i < outline.count; ++i) {
        // With the position at (10, 5) the point (14, 8) is stored as (4, 3), and the first point
        // as (0, 0).
        outline[i].x -= object.pos.x;
        outline[i].y -= object.pos.y;
        outline[i].z = 0.0;
    }
    BuildingLP lp(ElemKindBuilding);
    lp.params.Attach(memo.params);
    Int16 terrainMarker = IsNullGuid(terrainElement.header.guid) ? -1 : 0;
    BuildingSettings values = settings;
    double meshLevel = OriginalMeshLevel(terrainElement, record.header.floorInd);
    bool ok = ExchangePerimeterBase(lp, outline, LPWrite) &&
              lp.ExchangeShort(terrainMarker, LP_IDterrain, LPWrite) &&
              ExchangeBuildingParams(lp, values, LPWrite) &&
              lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite);
    // The memo's handle is let go before DisposeElemMemo frees it, so lp does not outlive the
    // memory it points to.
    lp.params.Attach(nullptr);
    if (ok) {
        // The flag has to be up before the element is made. It is lowered here just for a failed
        // creation; after a successful one it is left raised.
        CreatingOwnElements = true;
        ok = CreateElementSafe(&record, &memo, false) == NoError;
        if (!ok)
            CreatingOwnElements = false;
    }
    if (ok) {
        ACAPI_Element_AttachObserver(record.header.guid);
        ElemInfo info;
        ResetElemInfo(info);
        GuidToString(info.terrainLink, terrainElement.header.guid);
        ok = WriteElemTag(info, ElemKindBuilding, record.header) &&
             LinkToOwner(terrainElement.header, record.header);
    }
    DisposeElemMemo(&memo);
    return ok;
}

Int32 BuildingCls::RecomputeBuilding(const API_Element& building)
{
    vertices.Clear();
    FloorPlanScope floorPlan;
    if (!floorPlan.ok())
        return MessageDatabaseError;
    const bool done = RunEarthworkCommand([&] {
        BuildingLP tagReader(ElemKindBuilding);
        API_Guid terrainGuid{};
        API_Element terrain;
        if (!ReadSiteObjectParams(tagReader, ElemKindBuilding, building, terrainGuid, false) ||
            GetElementByGuid(terrain, terrainGuid) != NoError || !LoadTerrain(*this, terrain, false))
            return false;
        const GSErrCode unlinked =
            ACAPI_Element_SolidLink_Remove(building.header.guid, terrain.header.guid);
        // Having no link to remove counts as success, so a pad that has lost its link can still be
        // recomputed. Any other error ends the command before the pad is touched.
        if (unlinked != NoError && unlinked != NoSuchLink && unlinked != NoSuchLinkTarget)
            return false;
        API_ElementMemo memo;
        if (GetElementMemoAll(memo, building) != NoError || memo.params == nullptr) {
            DisposeElemMemo(&memo);
            return false;
        }
        BuildingLP lp(ElemKindBuilding);
        lp.params.Attach(memo.params);
        // The order matters: the outline is read first, an empty one is refused, and the settings
        // follow. ComputeOutlineZRange relies on there being at least one point.
        bool ok = ExchangePerimeterBase(lp, vertices, LPRead) && vertices.count > 0 &&
                  ExchangeBuildingParams(lp, settings, LPRead);
        if (ok) {
            // The stored outline is relative to the pad while the terrain is probed in world
            // coordinates. ToObjectLocalCoords3D turns it back before it is written.
            ToWorldCoords3D(building, vertices);
            ok = DrapeBuildingOutline();
        }
        if (ok) {
            ComputeOutlineZRange();
            settings.height = RecomputedBuildingTop(settings.heightAboveTerrain, zMin, zMax);
            ToObjectLocalCoords3D(building, vertices);
            double meshLevel = OriginalMeshLevel(terrainElement, building.header.floorInd);
            ok = ExchangePerimeterBase(lp, vertices, LPWrite) &&
                 lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
                 WriteBuildingHeight(lp, settings.height);
        }
        lp.params.Attach(nullptr);
        ok = ok && ChangeElementMemo(building, memo) == NoError;
        DisposeElemMemo(&memo);
        // The level is adjusted after the memo change and the pad is linked last, so the link is
        // made to a pad whose shape and level are final.
        return ok && FollowMeshLevel(building, terrainElement) &&
               LinkToOwner(terrainElement.header, building.header);
    });
    return done ? 0 : MessageObjectError;
}
