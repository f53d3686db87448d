// terrain/HelperSlabs.cpp - solid links, the element lookup, the shared object fields and the
// helper slabs that read heights.
#include "terrain/HelperSlabs.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/ModelCalls.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"

#include "GSRoot.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr Int32 kLinkFlags = 1;
constexpr double kBoxMargin = 200.0;  // the slab's reach beyond the owner's box, in plan
constexpr double kAbove = 101.0;      // its top above the owner's top
constexpr double kBelow = 1.0;        // its bottom below the owner's bottom
constexpr double kSquare = 0.5;       // side of the square hole at a single point
constexpr Int16 kHelperLayer = 1;

bool Linked(GSErrCode err)
{
    return err == NoError || err == APIERR_LINKEXIST;
}

bool Link(const API_Guid& target, const API_Guid& op, const char (&operation)[5])
{
    return Linked(ACAPI_Element_SolidLink_Create(target, op, APICode(operation), kLinkFlags));
}

// --- shared object fields ----------------------------------------------------------------------

struct Field {
    size_t offset;
    size_t size;
};

#define SHARED_FIELD(member) \
    {offsetof(API_Element, member), sizeof(std::declval<API_Element&>().member)}
const Field kSharedFields[] = {
    SHARED_FIELD(header.floorInd),   SHARED_FIELD(object.reflected),
    SHARED_FIELD(object.xRatio),     SHARED_FIELD(object.yRatio),
    SHARED_FIELD(object.offset),     SHARED_FIELD(object.bottomOffset),
    SHARED_FIELD(object.level),      SHARED_FIELD(object.pos),
    SHARED_FIELD(object.angle),
};
#undef SHARED_FIELD

// --- helper slabs ------------------------------------------------------------------------------

bool ReadSlabDefaults(API_Element& slab)
{
    std::memset(&slab, 0, sizeof(slab));
    slab.header.typeID = API_SlabID;
    return ACAPI_Element_GetDefaults(&slab, nullptr) == NoError;
}

// The owner's 3D box, enlarged in plan by the slab's margin.
bool ReadEnlargedBox(const API_Element& owner, double box[6])
{
    if (GetElementBounds(box, owner.header.guid) != NoError)
        return false;
    box[0] -= kBoxMargin;
    box[1] -= kBoxMargin;
    box[3] += kBoxMargin;
    box[4] += kBoxMargin;
    return true;
}

template <typename T>
T** NewArray(Int32 count)
{
    return reinterpret_cast<T**>(BMAllocateHandle(count * Int32(sizeof(T)), 0, 0));
}

// The slab's polygon: the box's rectangle, then the hole's points in their order; the host's
// 1-based lists start with an unused entry.
bool SlabPolygonMemo(const double box[6], const MV_List<MV_Coord3DLong>& hole,
                     API_ElementMemo& memo)
{
    std::memset(&memo, 0, sizeof(memo));
    const Int32 nCoords = hole.count + 5;
    memo.coords = NewArray<API_Coord>(nCoords + 1);
    memo.pends = NewArray<Int32>(3);
    if (memo.coords == nullptr || memo.pends == nullptr) {
        DisposeElemMemo(&memo);
        return false;
    }
    const double x0 = box[0], y0 = box[1], x1 = box[3], y1 = box[4];
    API_Coord* coords = *memo.coords;
    const API_Coord rectangle[] = {{0, 0}, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (Int32 i = 0; i < 6; ++i)
        coords[i] = rectangle[i];
    for (Int32 i = 0; i < hole.count; ++i)
        coords[6 + i] = API_Coord{hole[i].x, hole[i].y};
    Int32* ends = *memo.pends;
    ends[0] = 0;
    ends[1] = 5;
    ends[2] = nCoords;
    return true;
}

bool DeleteHeads(const API_Elem_Head* heads, Int32 count)
{
    return count == 0 || ACAPI_Element_Delete(heads, count) == NoError;
}

// The owner's cut body: its top vertices (bottom ones dropped) with their range.
bool ReadCutTop(ModelData& data, double& lowest, double& highest)
{
    if (!ReadBodyVertices(data))
        return false;
    DropBottomVertices(data, lowest, highest);
    return data.vertices.handle != nullptr;
}

// Steps 1 to 3 of the single-slab readings: the slab with the hole, linked to the owner. The
// slab exists afterwards exactly when created is set.
bool LinkHelperSlab(ModelData& data, const API_Element& owner,
                    const MV_List<MV_Coord3DLong>& hole, bool& created)
{
    data.element = owner;
    std::memset(&data.helperSlab, 0, sizeof(data.helperSlab));
    return CreateHelperSlabElement(data, hole, created) &&
           Link(owner.header.guid, data.helperSlab.header.guid, "SSUD");
}

void DeleteHelperSlab(ModelData& data, bool created)
{
    if (created)
        DeleteHeads(&data.helperSlab.header, 1);
}

}  // namespace

// --- links -------------------------------------------------------------------------------------

bool LinkTerrainObjects(const BaseCls& terrain, const API_Guid& cutObject,
                        const API_Guid& fillObject)
{
    const API_Guid& target = terrain.terrainElement.header.guid;
    return Link(target, cutObject, "SSUU") && Link(target, fillObject, "SADD");
}

bool LinkToOwner(const API_Elem_Head& operatorHead, const API_Elem_Head& targetHead)
{
    return Link(targetHead.guid, operatorHead.guid, "SSUD");
}

bool ReadSolidLinks(const API_Guid& target, MV_List<API_SolidLinkInfo>& links)
{
    links.Clear();
    GSHandle handle = nullptr;
    Int32 count = 0;
    const GSErrCode err = ACAPI_Element_SolidLink_GetOperators(target, &handle, &count);
    if (err != NoError) {
        BMKillHandle(&handle);
        return err == APIERR_GENERAL;  // no links
    }
    // Never past the handle, whatever the count says.
    const Int32 held =
        handle == nullptr ? 0 : BMGetHandleSize(handle) / Int32(sizeof(API_SolidLinkInfo));
    const Int32 n = count < held ? count : held;
    for (Int32 i = 0; i < n; ++i)
        links.Insert(reinterpret_cast<const API_SolidLinkInfo*>(*handle)[i], -1);
    BMKillHandle(&handle);
    return links.count == n;
}

bool UnlinkElement(const API_Element& element)
{
    const API_Guid& target = element.header.guid;
    MV_List<API_SolidLinkInfo> links;
    if (!ReadSolidLinks(target, links))
        return false;
    for (Int32 i = 0; i < links.count; ++i) {
        const API_Guid op = links[i].operatorGuid;
        if (!(op == APINULLGuid) && ACAPI_Element_SolidLink_Remove(target, op) != NoError)
            return false;
    }
    return true;
}

// --- the element lookup ------------------------------------------------------------------------

bool ElementGuidExists(const API_Guid& guid)
{
    // The host finds the element by its GUID; what the lookup must agree with is a list of
    // each type's elements (current database, no filter) read one by one and compared.
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    if (ACAPI_Element_Get(&element) != NoError || !(element.header.guid == guid))
        return false;
    const Int16 type = element.header.typeID;
    return type >= 1 && type <= API_LastElemTypeID && ACAPI_Element_Filter(guid, APIFilt_None);
}

// --- shared object fields ----------------------------------------------------------------------

void MarkSharedObjectFields(API_Element& mask)
{
    // Whole fields are marked: a point is two fields of the host's record (x and y), whose
    // first byte alone would select only x.
    std::memset(&mask, 0, sizeof(mask));
    for (const Field& f : kSharedFields)
        std::memset(mask.bytes + f.offset, 0xFF, f.size);
}

void CopySharedObjectFields(const API_Element& source, API_Element& first, API_Element& second)
{
    for (const Field& f : kSharedFields) {
        std::memcpy(first.bytes + f.offset, source.bytes + f.offset, f.size);
        std::memcpy(second.bytes + f.offset, source.bytes + f.offset, f.size);
    }
}

// --- helper slabs ------------------------------------------------------------------------------

bool CreateHelperSlabElement(ModelData& data, const MV_List<MV_Coord3DLong>& hole, bool& created)
{
    created = false;
    double box[6];
    if (!ReadSlabDefaults(data.helperSlab) || !ReadEnlargedBox(data.element, box))
        return false;
    created = CreateHelperSlabInBox(data.element.header, data.helperSlab, hole, box);
    return created;
}

bool CreateHelperSlabInBox(const API_Elem_Head& owner, API_Element& slab,
                           const MV_List<MV_Coord3DLong>& hole, const double box[6])
{
    const double storyLevel = GetStoryLevel(owner.floorInd);
    if (storyLevel == std::numeric_limits<double>::max())
        return false;
    const double zMin = box[2], zMax = box[5];
    slab.header.typeID = API_SlabID;
    slab.header.floorInd = owner.floorInd;
    slab.header.layer = kHelperLayer;
    slab.slab.thickness = std::fabs(zMax - zMin) + kAbove + kBelow;
    slab.slab.level = zMax + kAbove - storyLevel;
    // A plain slab of the default material.
    slab.slab.modelStructure = 0;
    slab.slab.buildingMaterial = 1;
    slab.slab.composite = 0;
    slab.slab.poly = API_Polygon{hole.count + 5, 2, 0, 0};
    API_ElementMemo memo;
    if (!SlabPolygonMemo(box, hole, memo))
        return false;
    return CreateElementSafe(&slab, &memo, true) == NoError;
}

Int32 CreateLinkedHelperSlabSimple(ModelData& data, const API_Element& owner,
                                   const MV_List<MV_Coord3DLong>& hole)
{
    bool created = false;
    const bool read = LinkHelperSlab(data, owner, hole, created) && ReadBodyVertices(data);
    DeleteHelperSlab(data, created);
    return read ? 1 : 0;
}

Int32 CreateLinkedHelperSlabForPoints(ModelData& data, const API_Element& owner,
                                      MV_List<MV_Coord3DLong>& hole, double& lowest,
                                      double& highest)
{
    bool created = false;
    const bool read =
        LinkHelperSlab(data, owner, hole, created) && ReadCutTop(data, lowest, highest);
    if (read)
        AssignTopHeights(data, hole, lowest);
    DeleteHelperSlab(data, created);
    return read ? 1 : 0;
}

bool CreateLinkedHelperSlab(ModelData& data, const API_Element& owner,
                            MV_List<MV_Coord3DLong>& points, double& lowest, double& highest)
{
    API_Element defaults;
    double box[6];
    data.element = owner;
    if (!ReadSlabDefaults(defaults) || !ReadEnlargedBox(owner, box))
        return false;
    // Room for every slab's header up front: none is ever lost track of.
    MV_List<API_Elem_Head> slabs;
    slabs.SetSize(points.count, false);
    if (slabs.count != points.count)
        return false;
    Int32 made = 0;
    bool done = true;
    MV_List<MV_Coord3DLong> square;
    for (Int32 i = 0; i < points.count && done; ++i) {
        const double x = points[i].x, y = points[i].y;
        const MV_Coord3DLong corners[] = {{x, y, 0.0, PolyCode::Vertex},
                                          {x + kSquare, y, 0.0, PolyCode::Vertex},
                                          {x + kSquare, y - kSquare, 0.0, PolyCode::Vertex},
                                          {x, y - kSquare, 0.0, PolyCode::Vertex},
                                          {x, y, 0.0, PolyCode::ContourEnd}};
        square.SetSize(0, false);
        for (const MV_Coord3DLong& c : corners)
            square.Insert(c, -1);
        data.helperSlab = defaults;
        if (square.count != 5 ||
            !CreateHelperSlabInBox(owner.header, data.helperSlab, square, box)) {
            done = false;
            break;
        }
        slabs[made++] = data.helperSlab.header;
        const API_Guid& slab = data.helperSlab.header.guid;
        if (!Link(owner.header.guid, slab, "SSUD")) {
            done = false;
            break;
        }
        done = ReadCutTop(data, lowest, highest);
        if (done) {
            MV_Coord3DLong corner = square[0];
            TopHeightAtPoint(data, corner, lowest);
            points[i].z = corner.z;
        }
        done = ACAPI_Element_SolidLink_Remove(owner.header.guid, slab) == NoError && done;
    }
    const bool deleted = made == 0 || DeleteHeads(slabs.Records(), made);
    return done && deleted;
}
