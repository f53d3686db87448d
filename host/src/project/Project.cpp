// host/src/project/Project.cpp - the element database: elements, memos, masks, selection, databases.
//
// Elements belong to one database: the floor plan, or the section or elevation database a
// marker opens. The 3D model database holds none of its own, so reading, listing or creating
// elements while it is current fails or finds nothing, as the add-on's database switches
// expect. The host's element order is the creation order; edits keep the GUID, the stamp that
// follows it (a number given once at creation) and the element's place in the order.
#include "Project.h"
#include "Cameras.h"
#include "ElementEdit.h"

#include "GSRoot.h"
#include "Host.h"
#include "StandInDialogs.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <span>
#include <unordered_set>
#include <utility>

namespace StandIn {

#define MEMO_PART(name, field, bit) {name, offsetof(API_ElementMemo, field), bit}
// Rows are indexed by the memo part numbers (MemoCoords, MemoParams and so on), so their order
// must follow those numbers. Several rows may share one mask bit: the polygon bit covers the eight
// rows from coords to edgeData8, which are therefore read and replaced together.
const std::array<MemoPart, MemoPartCount> kMemoParts = {{
    MEMO_PART("coords", coords, APIMemoMask_Polygon),
    MEMO_PART("pends", pends, APIMemoMask_Polygon),
    MEMO_PART("parcs", parcs, APIMemoMask_Polygon),
    MEMO_PART("vertexIDs", vertexIDs, APIMemoMask_Polygon),
    MEMO_PART("edgeIDs", edgeIDs, APIMemoMask_Polygon),
    MEMO_PART("contourIDs", contourIDs, APIMemoMask_Polygon),
    MEMO_PART("edgeData16", edgeData16, APIMemoMask_Polygon),
    MEMO_PART("edgeData8", edgeData8, APIMemoMask_Polygon),
    MEMO_PART("meshPolyZ", meshPolyZ, APIMemoMask_MeshPolyZ),
    MEMO_PART("meshLevelCoords", meshLevelCoords, APIMemoMask_MeshPolyZ),
    MEMO_PART("meshLevelEnds", meshLevelEnds, APIMemoMask_MeshPolyZ),
    MEMO_PART("params", params, APIMemoMask_AddPars),
    MEMO_PART("elemInfoString", elemInfoString, APIMemoMask_ElemInfoString),
    MEMO_PART("bezierDirs", bezierDirs, APIMemoMask_BezierDirs),
    MEMO_PART("textContent", textContent, APIMemoMask_TextContent),
    MEMO_PART("textLineStarts", textLineStarts, APIMemoMask_TextContent),
    MEMO_PART("subElements", subElements, APIMemoMask_SubElements),
}};
#undef MEMO_PART

namespace {

// Reaches a part's handle by its byte offset, so that loops over kMemoParts can treat the
// differently typed handle fields alike. It returns a reference, so callers can set the field or
// hand its address to BMKillHandle.
GSHandle& Field(API_ElementMemo& memo, size_t part)
{
    return *reinterpret_cast<GSHandle*>(reinterpret_cast<char*>(&memo) + kMemoParts[part].offset);
}

GSHandle Field(const API_ElementMemo& memo, size_t part)
{
    return *reinterpret_cast<const GSHandle*>(reinterpret_cast<const char*>(&memo) +
                                              kMemoParts[part].offset);
}

// Copies the content and leaves the handle with its owner. A size of zero or less gives empty
// bytes.
Bytes HandleBytes(GSHandle handle)
{
    const Int32 size = BMGetHandleSize(handle);
    return size > 0 ? Bytes(*handle, *handle + size) : Bytes();
}

// The caller owns the new handle. Empty bytes still ask for a handle of size 0, so a part that is
// present but empty stays distinct from an absent one; null means that the allocation failed.
GSHandle NewHandle(const Bytes& bytes)
{
    GSHandle handle = BMAllocateHandle(Int32(bytes.size()), 0, 0);
    if (handle != nullptr && !bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// Decides whether value.array may be read as a handle at all: only when both dimensions are
// non-zero.
bool IsArrayParam(const API_AddParType& param)
{
    return param.dim1 != 0 && param.dim2 != 0;
}

// The parameter records as kept: handles nulled, the arrays beside them.
void KeepParams(StoredMemo& stored, GSHandle params)
{
    Bytes records = HandleBytes(params);
    const size_t count = records.size() / sizeof(API_AddParType);
    // One entry per parameter record, at the same index. It stays nullopt for a plain value and
    // for an array parameter that came without a handle.
    stored.paramArrays.assign(count, std::nullopt);
    for (size_t i = 0; i < count; ++i) {
        API_AddParType param;
        std::memcpy(&param, records.data() + i * sizeof(param), sizeof(param));
        if (!IsArrayParam(param))
            continue;
        if (param.value.array != nullptr)
            stored.paramArrays[i] = HandleBytes(param.value.array);
        // The array handle still belongs to the caller, who may free it at any time, so it must
        // not stay in the stored bytes. PartHandle puts a new one in its place.
        param.value.array = nullptr;
        std::memcpy(records.data() + i * sizeof(param), &param, sizeof(param));
    }
    stored.parts[MemoParams] = std::move(records);
}

// Works as KeepParams does, but each record has up to three blocks of its own. Their bytes go to
// subElementBlocks[i][b], a block without a handle stays nullopt, and the record itself is kept
// with all three handles nulled.
void KeepSubElements(StoredMemo& stored, GSHandle subElements)
{
    Bytes records = HandleBytes(subElements);
    const size_t count = records.size() / sizeof(API_MemoSubElement);
    stored.subElementBlocks.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        API_MemoSubElement sub;
        std::memcpy(&sub, records.data() + i * sizeof(sub), sizeof(sub));
        for (size_t b = 0; b < 3; ++b) {
            if (sub.blocks[b] != nullptr)
                stored.subElementBlocks[i][b] = HandleBytes(sub.blocks[b]);
            sub.blocks[b] = nullptr;
        }
        std::memcpy(records.data() + i * sizeof(sub), &sub, sizeof(sub));
    }
    stored.parts[MemoSubElements] = std::move(records);
}

// Replaces one part with a copy of what the handle holds. A null handle removes the part, while a
// handle of size 0 leaves it present and empty.
void KeepPart(StoredMemo& stored, size_t part, GSHandle handle)
{
    // The side lists go first, whatever comes next: if the part is removed or gets fewer records,
    // no array or block of the old records may remain beside it.
    if (part == MemoParams)
        stored.paramArrays.clear();
    if (part == MemoSubElements)
        stored.subElementBlocks.clear();
    if (handle == nullptr)
        stored.parts[part].reset();
    else if (part == MemoParams)
        KeepParams(stored, handle);
    else if (part == MemoSubElements)
        KeepSubElements(stored, handle);
    else
        stored.parts[part] = HandleBytes(handle);
}

// The handle of a part, with the records' own handles made anew; null when memory ran out.
GSHandle PartHandle(const StoredMemo& stored, size_t part)
{
    // The part must be present, since the optional is dereferenced without a test; MemoToHandles
    // checks this before it calls.
    GSHandle handle = NewHandle(*stored.parts[part]);
    if (handle == nullptr)
        return nullptr;
    bool ok = true;
    if (part == MemoParams) {
        auto* params = reinterpret_cast<API_AddParType*>(*handle);
        // Bounded by both the records and the side list, so a list shorter than the records leaves
        // the remaining array handles null instead of being read past its end.
        const size_t count = std::min(stored.parts[part]->size() / sizeof(API_AddParType),
                                      stored.paramArrays.size());
        for (size_t i = 0; i < count; ++i)
            if (stored.paramArrays[i]) {
                params[i].value.array = NewHandle(*stored.paramArrays[i]);
                ok = ok && params[i].value.array != nullptr;
            }
    }
    if (part == MemoSubElements) {
        auto* subs = reinterpret_cast<API_MemoSubElement*>(*handle);
        const size_t count = std::min(stored.parts[part]->size() / sizeof(API_MemoSubElement),
                                      stored.subElementBlocks.size());
        for (size_t i = 0; i < count; ++i)
            for (size_t b = 0; b < 3; ++b)
                if (stored.subElementBlocks[i][b]) {
                    // A block that was never kept leaves the null that KeepSubElements stored in
                    // the record, so the receiver can tell a missing block from an empty one.
                    subs[i].blocks[b] = NewHandle(*stored.subElementBlocks[i][b]);
                    ok = ok && subs[i].blocks[b] != nullptr;
                }
    }
    if (!ok) {
        // One of the inner allocations failed. The half-filled handle is put into a temporary memo
        // so that DisposeMemoHandles frees the inner handles already made along with the outer
        // one.
        API_ElementMemo memo{};
        Field(memo, part) = handle;
        DisposeMemoHandles(&memo);
        return nullptr;
    }
    return handle;
}

}  // namespace

// Starts from an empty memo, so the parts outside the mask are absent in the result.
StoredMemo MemoFromHandles(const API_ElementMemo& memo, UInt64 mask)
{
    StoredMemo stored;
    ReplaceMemoParts(stored, memo, mask);
    return stored;
}

// Each part the mask selects takes the state of the given memo, and that includes removal: a
// selected part whose handle is null is dropped from the stored memo. Parts outside the mask keep
// their content. The given handles are only read and stay with the caller.
void ReplaceMemoParts(StoredMemo& stored, const API_ElementMemo& memo, UInt64 mask)
{
    for (size_t part = 0; part < MemoPartCount; ++part)
        if ((kMemoParts[part].maskBit & mask) != 0)
            KeepPart(stored, part, Field(memo, part));
}

// Gives the caller new handles for the parts that are both selected and present; the others are
// null. The memo is zeroed first without freeing anything, so it must not own handles on entry.
// The result is all or nothing: when one part fails, those already made are freed and false is
// returned.
bool MemoToHandles(const StoredMemo& stored, API_ElementMemo* memo, UInt64 mask)
{
    std::memset(memo, 0, sizeof(*memo));
    for (size_t part = 0; part < MemoPartCount; ++part) {
        if ((kMemoParts[part].maskBit & mask) == 0 || !stored.parts[part])
            continue;
        Field(*memo, part) = PartHandle(stored, part);
        if (Field(*memo, part) == nullptr) {
            DisposeMemoHandles(memo);
            return false;
        }
    }
    return true;
}

void DisposeMemoHandles(API_ElementMemo* memo)
{
    if (memo == nullptr)
        return;
    // The inner handles must go before the outer ones, because the records that hold them lie
    // inside the outer handle and are out of reach once the last loop has freed it.
    if (memo->params != nullptr) {
        const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(memo->params)) /
                            Int32(sizeof(API_AddParType));
        // The dimensions are tested before value.array is looked at, since for a plain value that
        // field is not a handle.
        for (Int32 i = 0; i < count; ++i)
            if (IsArrayParam((*memo->params)[i]) && (*memo->params)[i].value.array != nullptr)
                BMKillHandle(&(*memo->params)[i].value.array);
    }
    if (memo->subElements != nullptr) {
        const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(memo->subElements)) /
                            Int32(sizeof(API_MemoSubElement));
        for (Int32 i = 0; i < count; ++i)
            for (GSHandle& block : (*memo->subElements)[i].blocks)
                if (block != nullptr)
                    BMKillHandle(&block);
    }
    for (size_t part = 0; part < MemoPartCount; ++part)
        if (Field(*memo, part) != nullptr)
            BMKillHandle(&Field(*memo, part));
}

std::u16string ElemInfoText(const StoredMemo& memo)
{
    std::u16string text;
    if (!memo.parts[MemoElemInfo])
        return text;
    const Bytes& bytes = *memo.parts[MemoElemInfo];
    // Reads two bytes at a time and stops at a zero unit or at the end of the bytes, so the text
    // needs no terminator. An odd last byte is ignored: 7 bytes give at most 3 units.
    for (size_t i = 0; i + 2 <= bytes.size(); i += 2) {
        char16_t unit;
        std::memcpy(&unit, bytes.data() + i, 2);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

// --- masks -------------------------------------------------------------------------------------

namespace {

// One field of API_Element as a byte range, the unit in which a mask selects.
struct FieldSpan {
    size_t offset;
    size_t size;
};

#define SPAN(member) FieldSpan{offsetof(API_Element, member), sizeof(API_Element{}.member)}
// The head fields that a mask can select in every element type. The type, GUID and stamp are left
// out on purpose of identity: ApplyElementMask keeps those of the target.
const FieldSpan kHeadSpans[] = {
    SPAN(header.variationID), SPAN(header.layer), SPAN(header.floorInd), SPAN(header.reserved1),
};
const FieldSpan kTypeSpans[] = {
    // objects and lamps
    SPAN(object.pen), SPAN(object.ltypeInd), SPAN(object.mat), SPAN(object.sectFillPen),
    SPAN(object.ownerStamp), SPAN(object.libInd), SPAN(object.xRatio), SPAN(object.yRatio),
    SPAN(object.offset.x), SPAN(object.offset.y), SPAN(object.bottomOffset),
    SPAN(object.level), SPAN(object.pos.x), SPAN(object.pos.y), SPAN(object.angle),
};
const FieldSpan kMeshSpans[] = {
    SPAN(mesh.contPen), SPAN(mesh.contLtype), SPAN(mesh.levelLinePen), SPAN(mesh.fillInd),
    SPAN(mesh.cutFillPen), SPAN(mesh.cutFillBGPen), SPAN(mesh.sectContPen), SPAN(mesh.topMat),
    SPAN(mesh.sideMat), SPAN(mesh.botMat), SPAN(mesh.buildingMaterial), SPAN(mesh.ridgeMode),
    SPAN(mesh.cutFillPenOverride), SPAN(mesh.level), SPAN(mesh.skirtLevel),
};
const FieldSpan kDrawingSpans[] = {
    // pen and line type of 19 to 23 and the points after them
    SPAN(line.pen), SPAN(line.ltypeInd), SPAN(line.begC.x), SPAN(line.begC.y),
    SPAN(line.endC.x), SPAN(line.endC.y),
};
const FieldSpan kPolyLineSpans[] = {
    SPAN(polyLine.pen), SPAN(polyLine.ltypeInd), SPAN(polyLine.closed),
};
const FieldSpan kSplineSpans[] = {
    SPAN(spline.pen), SPAN(spline.ltypeInd), SPAN(spline.nPoints),
};
const FieldSpan kArcSpans[] = {
    SPAN(arc.pen), SPAN(arc.ltypeInd), SPAN(arc.origC.x), SPAN(arc.origC.y), SPAN(arc.r),
    SPAN(arc.mainAxisDir), SPAN(arc.ratio), SPAN(arc.begAng), SPAN(arc.endAng),
};
const FieldSpan kHotspotSpans[] = {
    SPAN(hotspot.pen), SPAN(hotspot.pos.x), SPAN(hotspot.pos.y), SPAN(hotspot.height),
    SPAN(hotspot.reserved2),
};
const FieldSpan kHatchSpans[] = {
    SPAN(hatch.contPen), SPAN(hatch.contLtype), SPAN(hatch.fillPen), SPAN(hatch.fillBGPen),
    SPAN(hatch.fillInd), SPAN(hatch.hatchFlags),
};
const FieldSpan kSlabSpans[] = {
    SPAN(slab.pen), SPAN(slab.sectPen), SPAN(slab.modelStructure), SPAN(slab.buildingMaterial),
    SPAN(slab.composite), SPAN(slab.thickness), SPAN(slab.level),
};
const FieldSpan kTextSpans[] = {
    SPAN(text.pen), SPAN(text.font), SPAN(text.fontKind), SPAN(text.loc.x), SPAN(text.loc.y),
    SPAN(text.angle), SPAN(text.width), SPAN(text.size), SPAN(text.nLine),
};
// The three marker types are all read through the cutPlane member, here as in MarkerDatabaseType's
// callers.
const FieldSpan kMarkerSpans[] = {
    SPAN(cutPlane.begC.x), SPAN(cutPlane.begC.y), SPAN(cutPlane.endC.x), SPAN(cutPlane.endC.y),
};
#undef SPAN

// The spans of the type's own fields; none for other types.
std::span<const FieldSpan> TypeSpans(Int16 typeID)
{
    // A type without a list gets an empty span, so ApplyElementMask falls back to copying its
    // masked bytes one by one.
    switch (typeID) {
    case API_ObjectID:
    case API_LampID: return kTypeSpans;
    case API_MeshID: return kMeshSpans;
    case API_LineID: return kDrawingSpans;
    case API_PolyLineID: return kPolyLineSpans;
    case API_SplineID: return kSplineSpans;
    case API_ArcID:
    case API_CircleID: return kArcSpans;
    case API_HotspotID: return kHotspotSpans;
    case API_HatchID: return kHatchSpans;
    case API_SlabID: return kSlabSpans;
    case API_TextID: return kTextSpans;
    case API_CutPlaneID:
    case API_ElevationID:
    case API_InteriorElevationID: return kMarkerSpans;
    default: return {};
    }
}

void ApplySpans(std::span<const FieldSpan> spans, API_Element& target, const API_Element& source,
                const API_Element& mask, std::vector<bool>& done)
{
    // A field is copied whole as soon as any of its mask bytes is non-zero: one set byte in a
    // 4-byte field copies all 4, so a value is never mixed from two records. Its bytes are marked
    // done even when it is not selected, which keeps the later byte pass away from it.
    for (const FieldSpan& span : spans) {
        bool selected = false;
        for (size_t i = span.offset; i < span.offset + span.size; ++i) {
            selected = selected || mask.bytes[i] != 0;
            done[i] = true;
        }
        if (selected)
            std::memcpy(target.bytes + span.offset, source.bytes + span.offset, span.size);
    }
}

}  // namespace

// Copies from source what the mask selects, or everything when the mask is null, and then gives
// the target its own identity back. The list of fields is chosen by the target's type, so that
// must be set before the call, and source should be a record of the same type.
void ApplyElementMask(API_Element& target, const API_Element& source, const API_Element* mask)
{
    const API_Elem_Head keep = target.header;
    if (mask == nullptr) {
        target = source;
    } else {
        std::vector<bool> done(sizeof(API_Element), false);
        ApplySpans(kHeadSpans, target, source, *mask, done);
        ApplySpans(TypeSpans(target.header.typeID), target, source, *mask, done);
        // Covers the bytes that no span lists. It starts behind the head, so a head field outside
        // kHeadSpans is not copied here.
        for (size_t i = sizeof(API_Elem_Head); i < sizeof(API_Element); ++i)
            if (!done[i] && mask->bytes[i] != 0)
                target.bytes[i] = source.bytes[i];
    }
    // Needed above all for the null mask, where the whole record, head included, has just been
    // overwritten.
    target.header.typeID = keep.typeID;
    target.header.guid = keep.guid;
    target.header.modiStamp = keep.modiStamp;
    target.header.reserved0 = keep.reserved0;
    std::memcpy(target.header.reserved2, keep.reserved2, sizeof(keep.reserved2));
    // With a mask, the bytes from reserved2 to the end of the head can still be set one by one.
    // This has to follow the restoring above, which would otherwise undo it; with a null mask the
    // target's reserved2 stays as it was.
    if (mask != nullptr)
        for (size_t i = offsetof(API_Elem_Head, reserved2); i < sizeof(API_Elem_Head); ++i)
            if (mask->bytes[i] != 0)
                target.bytes[i] = source.bytes[i];
}

// The byte offset of the API_Polygon in a record of the type, or -1 when the type has none.
// SyncPolygonCounts relies on the negative value to leave such records alone.
Int32 PolygonOffset(Int16 typeID)
{
    switch (typeID) {
    case API_SlabID: return Int32(offsetof(API_Element, slab.poly));
    case API_MeshID: return Int32(offsetof(API_Element, mesh.poly));
    case API_ZoneID: return Int32(offsetof(API_Element, zone.poly));
    case API_HatchID: return Int32(offsetof(API_Element, hatch.poly));
    case API_PolyLineID: return Int32(offsetof(API_Element, polyLine.poly));
    default: return -1;
    }
}

namespace {

// The polygon counts of a record follow its memo's lists.
void SyncPolygonCounts(StoredElement& stored)
{
    const Int32 offset = PolygonOffset(stored.element.header.typeID);
    // Without a coordinate list there is nothing to count from, so the counts that came with the
    // record stay.
    if (offset < 0 || !stored.memo.parts[MemoCoords])
        return;
    API_Polygon poly;
    std::memcpy(&poly, stored.element.bytes + offset, sizeof(poly));
    const auto count = [&](size_t part, size_t size) {
        return stored.memo.parts[part] ? Int32(stored.memo.parts[part]->size() / size) : 0;
    };
    // The coordinate and sub-polygon lists carry one leading entry that is not counted, while the
    // arc list has none: 6 coords, 2 pends and 3 arcs give 5, 1 and 3. The max keeps an empty or
    // missing list at 0 instead of -1.
    poly.nCoords = std::max(0, count(MemoCoords, sizeof(API_Coord)) - 1);
    poly.nSubPolys = std::max(0, count(MemoPends, sizeof(Int32)) - 1);
    poly.nArcs = count(MemoArcs, sizeof(API_PolyArc));
    std::memcpy(stored.element.bytes + offset, &poly, sizeof(poly));
}

}  // namespace

// The type of database that a marker of this element type opens. 0 means that the type is not a
// marker, and callers use it as that test.
Int32 MarkerDatabaseType(Int16 typeID)
{
    switch (typeID) {
    case API_CutPlaneID: return APIDb_SectionID;
    case API_ElevationID: return APIDb_ElevationID;
    case API_InteriorElevationID: return APIDb_InteriorElevationID;
    default: return 0;
    }
}

// --- the project -------------------------------------------------------------------------------

ProjectState& Project()
{
    static ProjectState project;
    static bool ready = false;
    if (!ready) {
        // Set before InitProject runs, because InitProject calls NewGuid, which comes back here
        // through Project(). Were it set afterwards, that call would start the initialisation
        // again without end.
        ready = true;
        InitProject(project);
    }
    return project;
}

void InitProject(ProjectState& project)
{
    // The GUID counter and the list of project events outlive the project, so elements of a new
    // project do not repeat the GUIDs of the one before.
    const UInt32 nextGuid = project.nextGuid;
    std::vector<Int32> events = std::move(project.lastProjectEvents);
    project = ProjectState();
    // Must come before the NewGuid call below: NewGuid takes its number from this counter, which
    // the assignment above has just reset.
    project.nextGuid = nextGuid;
    project.lastProjectEvents = std::move(events);
    project.floorPlanUnId = NewGuid();
    project.currentDatabase = DatabaseRef{APIDb_FloorPlanID, project.floorPlanUnId};
    InitAttributes(project.model);
    InitStories(project);
    InitDefaults(project);
}

namespace {

// A planned failure of one kind of operation. It fires once and then has to be armed again.
struct ElementFault {
    bool armed = false;
    // The calls that still go through before the one that fails.
    Int32 remaining = 0;
    GSErrCode error = NoError;
};
std::array<ElementFault, size_t(ElementOperation::Count)> elementFaults;
// Counts the errors actually handed out, not those armed, since the last StopElementErrors.
Int32 injectedElementCalls = 0;

}  // namespace

// The error injected for this call of the operation; NoError when none is due.
GSErrCode TakeElementFault(ElementOperation operation)
{
    // Armed with 2 successes, the first two calls count 2 down to 0 and go through, the third
    // returns the error and disarms the fault, and the fourth goes through again.
    ElementFault& fault = elementFaults[size_t(operation)];
    if (!fault.armed)
        return NoError;
    if (fault.remaining > 0) {
        --fault.remaining;
        return NoError;
    }
    fault.armed = false;
    ++injectedElementCalls;
    return fault.error;
}

// Replaces whatever was armed for the operation, including its remaining count. A negative number
// of successes counts as 0, so the next call fails; an operation out of range is ignored.
void InjectElementErrorAfter(Int32 successes, ElementOperation operation, GSErrCode error)
{
    if (operation >= ElementOperation::Count)
        return;
    elementFaults[size_t(operation)] = {true, successes < 0 ? 0 : successes, error};
}

void StopElementErrors()
{
    elementFaults.fill({});
    injectedElementCalls = 0;
}

Int32 InjectedElementErrors()
{
    return injectedElementCalls;
}

void ResetProject()
{
    ProjectState& project = Project();
    // Set before InitProject, which carries the counter over. The floor plan's GUID therefore gets
    // number 1 again, and a run after a reset sees the same GUIDs as the first one.
    project.nextGuid = 1;
    InitProject(project);
    StopElementErrors();
}

API_Guid NewGuid()
{
    // A version-4 form, as the host's GUIDs have; numbered so that runs are repeatable.
    API_Guid guid = APINULLGuid;
    // Only this field differs from one GUID to the next, so uniqueness rests wholly on the
    // counter.
    guid.time_low = Project().nextGuid++;
    guid.time_hi_and_version = 0x4000;
    guid.clock_seq_hi_and_reserved = 0x80;
    return guid;
}

namespace {

// The GUID's bytes in the order its text shows them.
std::array<UInt8, 16> GuidTextBytes(const API_Guid& guid)
{
    // Takes the wider fields apart by shifts, most significant byte first, so the text does not
    // depend on the machine's byte order.
    return {UInt8(guid.time_low >> 24), UInt8(guid.time_low >> 16), UInt8(guid.time_low >> 8),
            UInt8(guid.time_low), UInt8(guid.time_mid >> 8), UInt8(guid.time_mid),
            UInt8(guid.time_hi_and_version >> 8), UInt8(guid.time_hi_and_version),
            guid.clock_seq_hi_and_reserved, guid.clock_seq_low, guid.node[0], guid.node[1],
            guid.node[2], guid.node[3], guid.node[4], guid.node[5]};
}

// The dash positions in the 36-character form with groups of 8, 4, 4, 4 and 12 digits.
bool IsGuidDash(size_t at)
{
    return at == 8 || at == 13 || at == 18 || at == 23;
}

}  // namespace

std::string GuidText(const API_Guid& guid)
{
    static const char digits[] = "0123456789ABCDEF";
    const std::array<UInt8, 16> bytes = GuidTextBytes(guid);
    // Filled with dashes beforehand, so the loop only has to step over their places: after the
    // fourth byte the position is 8, the test moves it to 9, and the dash at 8 remains.
    std::string text(36, '-');
    size_t at = 0;
    for (const UInt8 byte : bytes) {
        at += IsGuidDash(at) ? 1 : 0;
        text[at++] = digits[byte >> 4];
        text[at++] = digits[byte & 15];
    }
    return text;
}

// Accepts only the exact written form, with digits in either case, and writes to the GUID only
// when the whole text fits. ParseGuidText can therefore try another reading after a failure here.
bool ParsePlainGuidText(const std::string& text, API_Guid* guid)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    std::array<UInt8, 16> bytes{};
    bool plain = text.size() == 36;
    for (size_t at = 0, n = 0; plain && at < 36; ++n) {
        at += IsGuidDash(at) && text[at] == '-' ? 1 : 0;
        // Standing on a dash position at this point means that the text has something else there,
        // so the digit is refused even when it would be a valid one.
        const int hi = IsGuidDash(at) ? -1 : digit(text[at]);
        const int lo = digit(text[at + 1]);
        plain = hi >= 0 && lo >= 0;
        // Two digits make one byte: "4F" gives 4 * 16 + 15 = 79. After a bad digit the value is
        // meaningless, but the loop ends and the bytes are not used.
        bytes[n] = UInt8(hi * 16 + lo);
        at += 2;
    }
    if (plain) {
        guid->time_low = UInt32(bytes[0]) << 24 | UInt32(bytes[1]) << 16 | UInt32(bytes[2]) << 8 |
                         bytes[3];
        guid->time_mid = UInt16(bytes[4] << 8 | bytes[5]);
        guid->time_hi_and_version = UInt16(bytes[6] << 8 | bytes[7]);
        guid->clock_seq_hi_and_reserved = bytes[8];
        guid->clock_seq_low = bytes[9];
        for (int i = 0; i < 6; ++i)
            guid->node[i] = bytes[size_t(10 + i)];
    }
    return plain;
}

bool ParseGuidText(const std::string& text, API_Guid* guid)
{
    // The written form straight; anything else as scanf takes it.
    if (ParsePlainGuidText(text, guid))
        return true;
    unsigned v[11];
    char tail = 0;
    // Exactly 11 conversions are wanted: fewer means that the pattern broke off, and 12 means that
    // a character was left over for tail. The %x conversions also take leading blanks, signs and a
    // 0x prefix, which the strict reading refuses.
    if (text.size() != 36 ||
        std::sscanf(text.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%c", &v[0], &v[1], &v[2],
                    &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &tail) != 11)
        return false;
    guid->time_low = v[0];
    guid->time_mid = UInt16(v[1]);
    guid->time_hi_and_version = UInt16(v[2]);
    guid->clock_seq_hi_and_reserved = UInt8(v[3]);
    guid->clock_seq_low = UInt8(v[4]);
    for (int i = 0; i < 6; ++i)
        guid->node[i] = UInt8(v[5 + i]);
    return true;
}

// Looks in every database and opens the element. Null when there is none. The pointer is good only
// as long as the store keeps the element open, so copy what is needed before erasing the element.
const StoredElement* FindElement(const API_Guid& guid)
{
    return Project().model.elements.Find(guid);
}

// Null when there is no such element. Pointers obtained earlier for the same element must not be
// used after a change through this one. Callers that report the change take EventParent first,
// while the record still has its old content.
StoredElement* WritableElement(const API_Guid& guid)
{
    return Project().model.elements.Writable(guid);
}

namespace {

bool InCurrentDatabase(const StoredElement& stored)
{
    return stored.database == Project().currentDatabase;
}

const API_Attribute* Layer(Int16 index)
{
    // A query: the table is looked up, never made.
    const AttributeTable* layers = FindAttributeTable(API_LayerID);
    // Layer indexes start at 1, so index 3 is read from place 2. An index out of range and an
    // empty place in the table both give null.
    if (layers == nullptr || index < 1 || size_t(index) > layers->size() ||
        !(*layers)[size_t(index) - 1])
        return nullptr;
    return &*(*layers)[size_t(index) - 1];
}

}  // namespace

// Needs only the record, the database and the editability, not the memo, which lets callers pass
// an element unpacked by UnpackRecord alone. Each condition counts only when its bit is set, and
// variation 0 accepts all variations.
bool PassesFilter(const StoredElement& stored, UInt32 filterBits, Int16 variationID)
{
    if (variationID != 0 && stored.element.header.variationID != variationID)
        return false;
    const API_Attribute* layer = Layer(stored.element.header.layer);
    // An element whose layer does not exist is treated as lying on a layer that is neither locked
    // nor hidden.
    const Int16 status = layer ? layer->header.flags : 0;
    if ((filterBits & APIFilt_IsEditable) && (!stored.editable || (status & APILay_Locked)))
        return false;
    if ((filterBits & APIFilt_OnVisLayer) && (status & APILay_Hidden))
        return false;
    if ((filterBits & APIFilt_OnActFloor) &&
        stored.element.header.floorInd != Project().currentStory)
        return false;
    if ((filterBits & APIFilt_InMyDatabase) && !InCurrentDatabase(stored))
        return false;
    return true;
}

// Looks at the GUID alone, and entries of the index are not removed, so the answer is still yes
// for an element just erased. DeleteStoredElements needs this, as it records the event after the
// erasure.
bool IsObserved(const API_Guid& guid)
{
    return Project().observed.Contains(guid);
}

bool CurrentDatabaseHoldsElements()
{
    return Project().currentDatabase.typeID != APIDb_3DModelID;
}

namespace {

// Goes through all elements of the project, whatever database they belong to, and opens each one
// on the way, so its cost grows with the project.
bool MarkerOpens(Int32 databaseType, const API_Guid& databaseUnId)
{
    for (const StoredElement& stored : Project().model.elements)
        if (MarkerDatabaseType(stored.element.header.typeID) == databaseType &&
            stored.element.cutPlane.databaseUnId == databaseUnId)
            return true;
    return false;
}

}  // namespace

// Falls back to the floor plan when the current section or elevation database has lost its marker.
// It is called after elements were erased; with any other database, or while the marker still
// exists, it changes nothing.
void LeaveDatabaseWithoutMarker()
{
    ProjectState& project = Project();
    const Int32 type = project.currentDatabase.typeID;
    if (type != APIDb_SectionID && type != APIDb_ElevationID && type != APIDb_InteriorElevationID)
        return;
    if (MarkerOpens(type, project.currentDatabase.unId))
        return;
    project.currentDatabase = DatabaseRef{APIDb_FloorPlanID, project.floorPlanUnId};
    // The window moves only if it was showing the lost database type. ChangeWindow also sends the
    // window event, which the plain switch of the database above does not.
    if (Host().environment.windowType == type)
        ChangeWindow(APIWind_FloorPlanID);
}

// --- element operations ------------------------------------------------------------------------

GSErrCode CreateStoredElement(API_Element* element, const API_ElementMemo* memo)
{
    // All parts are taken from the given memo; a null memo gives an element without any.
    return CreateStoredElement(element, memo != nullptr ? MemoFromHandles(*memo, APIMemoMask_All)
                                                        : StoredMemo());
}

// Makes a new element in the current database from a record and a memo. All checks come before the
// first change, so a refused call uses up neither a GUID nor a stamp. On success the caller's
// record receives the element as stored, with its new GUID, stamp, layer and counts.
GSErrCode CreateStoredElement(API_Element* element, StoredMemo memo)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    const Int16 type = element->header.typeID;
    if (type <= API_ZombieElemID || type > API_LastElemTypeID)
        return APIERR_BADPARS;
    if (!CurrentDatabaseHoldsElements())
        return APIERR_BADDATABASE;
    if (const GSErrCode err = RequireStep("element creation"); err != NoError)
        return err;
    if (const GSErrCode err = CheckCameraRecord(*element); err != NoError)
        return err;
    ProjectState& project = Project();
    StoredElement stored;
    stored.element = *element;
    // Whatever GUID and stamp the caller's record had are replaced, so a record read from an
    // existing element can serve as the pattern for a new one.
    stored.element.header.guid = NewGuid();
    stored.element.header.modiStamp = project.nextStamp++;
    // A layer that is not positive or does not exist falls back to layer 1.
    if (stored.element.header.layer <= 0 || Layer(stored.element.header.layer) == nullptr)
        stored.element.header.layer = 1;
    stored.database = project.currentDatabase;
    stored.memo = std::move(memo);
    // Has to follow the move of the memo above, because the counts are taken from its lists.
    SyncPolygonCounts(stored);
    if (const Int32 dbType = MarkerDatabaseType(type); dbType != 0) {
        stored.element.cutPlane.databaseType = dbType;
        // Every marker gets a database of its own, even when its record was copied from another
        // marker; otherwise both would open the same one.
        stored.element.cutPlane.databaseUnId = NewGuid();
    }
    *element = stored.element;
    const bool added = project.model.elements.Append(std::move(stored));
    assert(added && "new GUIDs are unique");
    (void)added;
    // Uses the caller's record, because stored was moved into the store. A new element has no
    // earlier state, hence no parent.
    RecordEvent(1, element->header, nullptr);
    return NoError;
}

GSErrCode DeleteStoredElements(const std::vector<API_Guid>& guids)
{
    // All GUIDs are checked before anything is erased, so one unknown GUID makes the call fail
    // with every element still in place.
    for (const API_Guid& guid : guids)
        if (FindElement(guid) == nullptr)
            return APIERR_BADID;
    // Nothing to delete counts as success and does not need an open step.
    if (guids.empty())
        return NoError;
    if (const GSErrCode err = RequireStep("element deletion"); err != NoError)
        return err;
    ProjectState& project = Project();
    std::vector<API_Guid> all = guids;
    // A marker takes the elements of its database along.
    for (const API_Guid& guid : guids)
        if (const StoredElement* marker = FindElement(guid);
            MarkerDatabaseType(marker->element.header.typeID) != 0) {
            // Copied out of the marker, since the loop below opens further elements and the store
            // may then pack the marker again.
            const DatabaseRef database{marker->element.cutPlane.databaseType,
                                       marker->element.cutPlane.databaseUnId};
            for (const StoredElement& stored : project.model.elements)
                if (stored.database == database)
                    all.push_back(stored.element.header.guid);
        }
    // The list can name an element twice, by repetition in the call or because it also lies in a
    // deleted marker's database. The first pass erases it and the later one finds nothing.
    for (const API_Guid& guid : all) {
        const StoredElement* stored = FindElement(guid);
        if (stored == nullptr)
            continue;  // named twice
        // The event needs the head after the record is gone, so it is copied before the erasure.
        const API_Elem_Head head = stored->element.header;
        project.model.elements.Erase(guid);
        RecordEvent(5, head, nullptr);
    }
    // Keeps the selection free of erased elements. It follows the erasing loop, since it simply
    // drops every GUID that can no longer be found.
    std::erase_if(project.selection, [](const API_Guid& guid) { return FindElement(guid) == nullptr; });
    LeaveDatabaseWithoutMarker();
    return NoError;
}

// --- table functions ---------------------------------------------------------------------------

// 'CABO', the 3D box of an element (ElementBounds.cpp); true when the code is that one.
bool BoundsDatabaseCode(Int32 code, void* par1, void* par2, GSErrCode* result);

namespace {

std::vector<API_Guid> HeadGuids(const API_Elem_Head* heads, Int32 count)
{
    std::vector<API_Guid> guids;
    for (Int32 i = 0; i < count; ++i)
        guids.push_back(heads[i].guid);
    return guids;
}

// The element of a GUID in the current database: BADID when there is none, BADDATABASE when it
// lives in another database.
GSErrCode Reachable(const API_Guid& guid, const StoredElement** stored)
{
    *stored = FindElement(guid);
    if (*stored == nullptr)
        return APIERR_BADID;
    return InCurrentDatabase(**stored) ? NoError : APIERR_BADDATABASE;
}

GSErrCode Database(API_Token token, Int32 code, void* par1, void* par2)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    // Each of these functions returns true when the code is one of its own and leaves the result
    // in served; otherwise the next one is asked. The codes handled below are reached only when
    // all of them decline.
    if (GSErrCode served = NoError; GridDatabaseCode(code, par1, &served))
        return served;
    if (GSErrCode served = NoError; BoundsDatabaseCode(code, par1, par2, &served))
        return served;
    if (GSErrCode served = NoError; WorksheetDatabaseCode(code, par1, &served))
        return served;
    if (GSErrCode served = NoError; View3DDatabaseCode(code, par1, &served))
        return served;
    ProjectState& project = Project();
    // Comes before the test of info because par1 is a GUID here, not an API_DatabaseInfo.
    if (code == APICode("GEIS")) {
        const auto* guid = static_cast<const API_Guid*>(par1);
        auto* text = static_cast<GS::UniChar*>(par2);
        if (guid == nullptr || text == nullptr)
            return APIERR_BADPARS;
        const StoredElement* stored = FindElement(*guid);
        if (stored == nullptr)
            return APIERR_BADID;
        // Cut to one unit less than API_ElemInfoStringLen to leave room for the closing zero, so
        // the caller's buffer must hold API_ElemInfoStringLen units.
        const std::u16string id = ElemInfoText(stored->memo).substr(0, API_ElemInfoStringLen - 1);
        std::copy(id.begin(), id.end(), text);
        text[id.size()] = 0;
        return NoError;
    }
    auto* info = static_cast<API_DatabaseInfo*>(par1);
    if (info == nullptr)
        return APIERR_BADPARS;
    if (code == APICode("GWIN")) {
        // Reports the window, which can differ from the current database because 'CDAT' switches
        // only the latter. The database GUID is filled in for the floor plan, or when the window's
        // type is that of the current database; otherwise it stays zeroed.
        const Int32 window = Host().environment.windowType;
        std::memset(info, 0, sizeof(*info));
        info->typeID = window;
        if (window == APIWind_FloorPlanID)
            info->databaseUnId = project.floorPlanUnId;
        else if (window == project.currentDatabase.typeID)
            info->databaseUnId = project.currentDatabase.unId;
        return NoError;
    }
    if (code == APICode("GDAT")) {
        std::memset(info, 0, sizeof(*info));
        info->typeID = project.currentDatabase.typeID;
        info->databaseUnId = project.currentDatabase.unId;
        return NoError;
    }
    if (code == APICode("CDAT")) {
        // For the floor plan and the 3D model the type alone decides, and the GUID passed in is
        // not looked at. The switch leaves the window as it is and sends no event.
        if (info->typeID == APIDb_FloorPlanID) {
            project.currentDatabase = DatabaseRef{APIDb_FloorPlanID, project.floorPlanUnId};
            return NoError;
        }
        if (info->typeID == APIDb_3DModelID) {
            project.currentDatabase = DatabaseRef{APIDb_3DModelID, APINULLGuid};
            return NoError;
        }
        // Other databases can be entered only while a marker of that type with that database GUID
        // exists.
        if (!MarkerOpens(info->typeID, info->databaseUnId))
            return APIERR_BADDATABASE;
        project.currentDatabase = DatabaseRef{info->typeID, info->databaseUnId};
        return NoError;
    }
    return APIERR_BADPARS;
}

GSErrCode Automate(API_Token token, Int32 code, void* par1, void* par2)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (GSErrCode served = NoError; ZoomAutomateCode(code, &served))
        return served;
    if (GSErrCode served = NoError; View3DAutomateCode(code, par1, par2, &served))
        return served;
    if (code == APICode("CHWD")) {
        const auto* info = static_cast<const API_WindowInfo*>(par1);
        if (info == nullptr)
            return APIERR_BADPARS;
        return ChangeWindow(info->typeID, info->databaseUnId) ? NoError : APIERR_BADDATABASE;
    }
    if (code == APICode("RBLD")) {
        ++Project().rebuilds;
        const auto* pars = static_cast<const API_RebuildPars*>(par1);
        // The parameters are optional: without them the call counts as a rebuild but not as a
        // regeneration.
        if (pars != nullptr && pars->regenerate)
            ++Project().regenerations;
        return NoError;
    }
    if (code == APICode("RDRW")) {
        ++Project().redraws;
        return NoError;
    }
    return APIERR_BADPARS;
}

GSErrCode SelectionGet(API_Token token, API_SelectionInfo* info, GSHandle* neigs,
                       bool onlyEditable, bool /*ignorePartialSelection*/,
                       Int32 /*relativePosition*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (info == nullptr)
        return APIERR_BADPARS;
    std::memset(info, 0, sizeof(*info));
    if (neigs != nullptr)
        *neigs = nullptr;
    std::vector<API_Neig> refs;
    Int32 editable = 0;
    for (const API_Guid& guid : Project().selection) {
        const StoredElement* stored = FindElement(guid);
        if (stored == nullptr)
            continue;
        // The counts cover the whole selection, whatever onlyEditable says; the flag only thins
        // out the returned list. With 3 elements selected and one on a locked layer, sel_nElem is
        // 3, sel_nElemEdit is 2, and the list has 2 or 3 entries.
        ++info->sel_nElem;
        const bool canEdit = PassesFilter(*stored, APIFilt_IsEditable, 0);
        editable += canEdit ? 1 : 0;
        if (onlyEditable && !canEdit)
            continue;
        API_Neig neig{};
        neig.neigID = stored->element.header.typeID;
        neig.guid = guid;
        refs.push_back(neig);
    }
    info->sel_nElemEdit = editable;
    // Comes before the allocation, so with nothing selected the caller's handle stays null and
    // there is nothing to free.
    if (info->sel_nElem == 0)
        return APIERR_NOSEL;
    info->typeID = API_SelElems;
    if (neigs != nullptr) {
        *neigs = BMAllocateHandle(Int32(refs.size() * sizeof(API_Neig)), 0, 0);
        if (*neigs == nullptr)
            return APIERR_GENERAL;
        if (!refs.empty())
            std::memcpy(**neigs, refs.data(), refs.size() * sizeof(API_Neig));
    }
    return NoError;
}

GSErrCode ElementGet(API_Token token, API_Element* element, UInt64 /*mask*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr)
        return APIERR_BADPARS;
    const StoredElement* stored = nullptr;
    // The GUID is read from the same record that receives the result, so the lookup must be
    // finished before that record is overwritten. On an error it stays as it was.
    if (const GSErrCode err = Reachable(element->header.guid, &stored); err != NoError)
        return err;
    *element = stored->element;
    return NoError;
}

GSErrCode ElementSelect(API_Token token, GSHandle neigs, Int32 count, bool add)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    ProjectState& host = Project();
    // Removing zero elements means clearing the whole selection; adding zero elements goes on to
    // the checks below.
    if (count == 0 && !add) {
        host.selection.clear();
        return NoError;
    }
    // The size is worked out in 64 bits, so a huge count cannot wrap around and appear to fit the
    // handle.
    if (neigs == nullptr || count < 0 ||
        Int64(count) * Int64(sizeof(API_Neig)) > Int64(BMGetHandleSize(neigs)))
        return APIERR_BADPARS;
    const API_Neig* refs = reinterpret_cast<const API_Neig*>(*neigs);
    // Every reference is checked before the selection is touched, so a bad GUID leaves it
    // unchanged.
    for (Int32 i = 0; i < count; ++i)
        if (FindElement(refs[i].guid) == nullptr)
            return APIERR_BADID;
    // The set answers whether a GUID is selected without searching the list each time, while the
    // list keeps the order of selection. A GUID repeated in the call fails its second insert and
    // is added once.
    std::unordered_set<API_Guid, GuidHash> selected(host.selection.begin(), host.selection.end());
    if (add) {
        for (Int32 i = 0; i < count; ++i)
            if (selected.insert(refs[i].guid).second)
                host.selection.push_back(refs[i].guid);
    } else {
        std::unordered_set<API_Guid, GuidHash> dropped;
        for (Int32 i = 0; i < count; ++i)
            dropped.insert(refs[i].guid);
        std::erase_if(host.selection,
                      [&](const API_Guid& guid) { return dropped.count(guid) != 0; });
    }
    return NoError;
}

GSErrCode ElementGetElemList(API_Token token, Int16 typeID, GSHandle* guids, UInt32 filterBits,
                             Int16 variationID)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (guids == nullptr)
        return APIERR_BADPARS;
    std::vector<API_Guid> list;
    // Only elements of the current database are listed, even when the filter does not ask for
    // that.
    const auto take = [&](const StoredElement& stored) {
        if (InCurrentDatabase(stored) && PassesFilter(stored, filterBits, variationID))
            list.push_back(stored.element.header.guid);
    };
    const ElementStore& elements = Project().model.elements;
    if (typeID == 0) {
        for (const StoredElement& stored : elements)
            take(stored);
    } else {
        // One scratch element serves the whole loop and only its record part is unpacked, so the
        // elements are not opened. Its memo and user data mean nothing here; the filter does not
        // read them.
        StoredElement stored;
        for (const API_Guid& guid : elements.GuidsOfType(typeID)) {
            elements.Packed(guid)->UnpackRecord(&stored);
            take(stored);
        }
    }
    *guids = BMAllocateHandle(Int32(list.size() * sizeof(API_Guid)), 0, 0);
    if (*guids == nullptr)
        return APIERR_GENERAL;
    if (!list.empty())
        std::memcpy(**guids, list.data(), list.size() * sizeof(API_Guid));
    return NoError;
}

bool ElementFilter(API_Token token, const API_Guid* guid, UInt32 filterBits, Int16 variationID)
{
    if (!TokenIsValid(token) || guid == nullptr)
        return false;
    // Used only when the element is not open already, so that a filter call opens nothing. Unlike
    // ElementGetElemList, this accepts elements of other databases unless APIFilt_InMyDatabase is
    // set.
    StoredElement scratch;
    const StoredElement* stored = Project().model.elements.FindRecord(*guid, &scratch);
    return stored != nullptr && PassesFilter(*stored, filterBits, variationID);
}

GSErrCode ElementGetMemo(API_Token token, const API_Guid* guid, API_ElementMemo* memo,
                         UInt64 mask)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (guid == nullptr || memo == nullptr)
        return APIERR_BADPARS;
    // Cleared before the lookup, so after BADID or BADDATABASE the memo holds only null handles
    // and disposing of it does no harm.
    std::memset(memo, 0, sizeof(*memo));
    const StoredElement* stored = nullptr;
    if (const GSErrCode err = Reachable(*guid, &stored); err != NoError)
        return err;
    return MemoToHandles(stored->memo, memo, mask) ? NoError : APIERR_GENERAL;
}

GSErrCode DisposeElemMemoHdls(API_Token token, API_ElementMemo* memo)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (memo == nullptr)
        return APIERR_BADPARS;
    DisposeMemoHandles(memo);
    return NoError;
}

GSErrCode DisposeAddParHdl(API_Token token, API_AddParType*** params)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (params == nullptr)
        return APIERR_BADPARS;
    // The parameter handle is wrapped in an otherwise empty memo so that the arrays inside its
    // records are freed along with it. A null handle passes through without effect.
    API_ElementMemo memo{};
    memo.params = *params;
    DisposeMemoHandles(&memo);
    *params = nullptr;
    return NoError;
}

GSErrCode ElementGetDefaults(API_Token token, API_Element* element, API_ElementMemo* memo)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr)
        return APIERR_BADPARS;
    ProjectState& project = Project();
    // The type and variation are the caller's input and are read here, before the record that
    // carries them is overwritten.
    const Int16 type = element->header.typeID;
    if (type <= API_ZombieElemID || type > API_LastElemTypeID)
        return APIERR_BADPARS;
    const Int16 variation = element->header.variationID;
    auto at = project.defaults.find(type);
    // A type whose default was never set gets a zeroed record on layer 1. The lookup does not add
    // an entry, so asking for a default leaves the project unchanged.
    if (at == project.defaults.end()) {
        std::memset(element, 0, sizeof(*element));
        element->header.typeID = type;
        element->header.layer = 1;
    } else {
        *element = at->second.element;
    }
    element->header.variationID = variation;
    // The story always comes from the current state, not from the stored default.
    element->header.floorInd = project.currentStory;
    if (memo != nullptr) {
        const StoredMemo none;
        if (!MemoToHandles(at == project.defaults.end() ? none : at->second.memo, memo,
                           APIMemoMask_All))
            return APIERR_GENERAL;
    }
    return NoError;
}

GSErrCode ElementChangeDefaults(API_Token token, API_Element* element, API_ElementMemo* memo,
                                const API_Element* mask)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr)
        return APIERR_BADPARS;
    const Int16 type = element->header.typeID;
    if (type <= API_ZombieElemID || type > API_LastElemTypeID)
        return APIERR_BADPARS;
    ToolDefault& tool = Project().defaults[type];
    // A mismatch marks an entry that the lookup above has just made. It gets its type here because
    // ApplyElementMask chooses its field list by the target's type and does not take the type from
    // the source.
    if (tool.element.header.typeID != type) {
        std::memset(&tool.element, 0, sizeof(tool.element));
        tool.element.header.typeID = type;
        tool.element.header.layer = 1;
    }
    ApplyElementMask(tool.element, *element, mask);
    // Only the parameters are taken from the memo. Without a parameter handle the stored ones
    // stay, since ReplaceMemoParts would read a null handle as removal.
    if (memo != nullptr && memo->params != nullptr)
        ReplaceMemoParts(tool.memo, *memo, APIMemoMask_AddPars);
    return NoError;
}

GSErrCode ElementCreate(API_Token token, API_Element* element, API_ElementMemo* memo)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    // Taken before the record is checked, so a call that would be refused for its record also
    // counts down an armed fault.
    if (const GSErrCode err = TakeElementFault(ElementOperation::Create); err != NoError)
        return err;
    return CreateStoredElement(element, memo);
}

GSErrCode ElementChange(API_Token token, API_Element* element, const API_Element* mask,
                        const API_ElementMemo* memo, UInt64 memoMask, bool /*withDelete*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr)
        return APIERR_BADPARS;
    const StoredElement* stored = nullptr;
    if (const GSErrCode err = Reachable(element->header.guid, &stored); err != NoError)
        return err;
    if (const GSErrCode err = RequireStep("element change"); err != NoError)
        return err;
    // Taken after the other checks, so a call that fails by itself does not count down the fault,
    // and before any change, so an injected error leaves the element as it was.
    if (const GSErrCode err = TakeElementFault(ElementOperation::Change); err != NoError)
        return err;
    // The observer is to see the element as it was, so the shared record must be fetched before
    // WritableElement and the changes that follow. It is null for an element made in this step.
    SharedElement parent = EventParent(element->header.guid);
    StoredElement* changed = WritableElement(element->header.guid);
    ApplyElementMask(changed->element, *element, mask);
    if (memo != nullptr) {
        // The memo mask decides which parts are replaced, and a selected part with a null handle
        // is removed. The polygon counts are then brought into line with the new lists.
        ReplaceMemoParts(changed->memo, *memo, memoMask);
        SyncPolygonCounts(*changed);
    }
    *element = changed->element;
    RecordEvent(3, changed->element.header, std::move(parent));
    return NoError;
}

GSErrCode ElementChangeParameters(API_Token token, API_Elem_Head* heads, Int32 count,
                                  const API_Element* defaults, const API_ElementMemo* memo,
                                  const API_Element* mask)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (heads == nullptr || count <= 0)
        return APIERR_BADPARS;
    // All heads are checked first, so an unknown GUID does not leave the change applied to only
    // some of the elements. Elements of any database are accepted.
    for (Int32 i = 0; i < count; ++i)
        if (FindElement(heads[i].guid) == nullptr)
            return APIERR_BADID;
    if (const GSErrCode err = RequireStep("element parameter change"); err != NoError)
        return err;
    // One call counts once for an armed fault, however many elements it names.
    if (const GSErrCode err = TakeElementFault(ElementOperation::Change); err != NoError)
        return err;
    for (Int32 i = 0; i < count; ++i) {
        SharedElement parent = EventParent(heads[i].guid);
        StoredElement* stored = WritableElement(heads[i].guid);
        // Only a record of the element's own type can lend it fields.
        if (defaults != nullptr && mask != nullptr &&
            defaults->header.typeID == stored->element.header.typeID)
            ApplyElementMask(stored->element, *defaults, mask);
        if (memo != nullptr) {
            // The mask is built from the handles that are present. A null handle here therefore
            // means that the part is left alone, not that it is removed.
            UInt64 parts = 0;
            parts |= memo->params != nullptr ? APIMemoMask_AddPars : 0;
            parts |= memo->elemInfoString != nullptr ? APIMemoMask_ElemInfoString : 0;
            ReplaceMemoParts(stored->memo, *memo, parts);
        }
        // Gives the caller the head as stored, since the mask may have changed fields such as the
        // layer or the story.
        heads[i] = stored->element.header;
        RecordEvent(3, stored->element.header, std::move(parent));
    }
    return NoError;
}

GSErrCode ElementDelete(API_Token token, const API_Elem_Head* heads, Int32 count)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (count < 0 || (count > 0 && heads == nullptr))
        return APIERR_BADPARS;
    return DeleteStoredElements(HeadGuids(heads, count));
}

GSErrCode ElementGetUserData(API_Token token, const API_Elem_Head* head,
                             API_ElementUserData* userData, UInt32 /*mask*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (head == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    std::memset(userData, 0, sizeof(*userData));
    const StoredElement* stored = nullptr;
    if (const GSErrCode err = Reachable(head->guid, &stored); err != NoError)
        return err;
    // Missing user data is an error of its own, distinct from data that is present with a size of
    // 0, which yields an empty handle.
    if (!stored->userData)
        return APIERR_NOUSERDATA;
    userData->dataVersion = stored->userData->dataVersion;
    userData->platformSign = stored->userData->platformSign;
    userData->flags = stored->userData->flags;
    userData->dataHdl = NewHandle(stored->userData->data);
    return userData->dataHdl != nullptr ? NoError : APIERR_GENERAL;
}

GSErrCode ElementSetUserData(API_Token token, const API_Elem_Head* head,
                             const API_ElementUserData* userData)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (head == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    if (const GSErrCode err = TakeElementFault(ElementOperation::SetUserData); err != NoError)
        return err;
    const StoredElement* stored = nullptr;
    if (const GSErrCode err = Reachable(head->guid, &stored); err != NoError)
        return err;
    if (const GSErrCode err = RequireStep("user data change"); err != NoError)
        return err;
    // An element made in this step gets no event (and needs no parent) for its user data.
    const bool made = Project().model.elements.MadeInJournal(head->guid);
    SharedElement parent = made ? nullptr : EventParent(head->guid);
    StoredElement* changed = WritableElement(head->guid);
    // A null handle removes the user data. A handle of size 0 keeps it, with empty content beside
    // the version, sign and flags.
    if (userData->dataHdl == nullptr) {
        changed->userData.reset();
    } else {
        StoredUserData data;
        data.dataVersion = userData->dataVersion;
        data.platformSign = userData->platformSign;
        data.flags = userData->flags;
        data.data = HandleBytes(userData->dataHdl);
        changed->userData = std::move(data);
    }
    if (!made)
        RecordEvent(3, changed->element.header, std::move(parent));
    return NoError;
}

GSErrCode ElementAttachObserver(API_Token token, const API_Guid* guid, UInt32 /*flags*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (guid == nullptr)
        return APIERR_BADPARS;
    if (FindElement(*guid) == nullptr)
        return APIERR_BADID;
    // The index serves as a set, as only the presence of the GUID is read. Attaching a second time
    // changes nothing and still succeeds.
    Project().observed.Insert(*guid, 0);
    return NoError;
}

}  // namespace

GSErrCode ProjectEnvironment(Int32 code, void* par1, void* par2)
{
    // The same scheme as in Database: the first function that knows the code answers, and whatever
    // is left goes to StoryEnvironment, whose result is final.
    if (GSErrCode served = NoError; GroupEnvironment(code, par1, &served))
        return served;
    if (GSErrCode served = NoError; PreferencesEnvironmentCode(code, par1, &served))
        return served;
    if (GSErrCode served = NoError; DisplayOptionsEnvironmentCode(code, par1, &served))
        return served;
    return StoryEnvironment(code, par1, par2);
}

// Enters this file's functions into the table and then lets the other parts of the project add
// theirs.
void FillProjectSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Database, Database);
    FillSlot(table, Slot_Automate, Automate);
    FillSlot(table, Slot_Selection_Get, SelectionGet);
    FillSlot(table, Slot_Element_Get, ElementGet);
    FillSlot(table, Slot_Element_Select, ElementSelect);
    FillSlot(table, Slot_Element_GetElemList, ElementGetElemList);
    FillSlot(table, Slot_Element_Filter, ElementFilter);
    FillSlot(table, Slot_Element_GetMemo, ElementGetMemo);
    FillSlot(table, Slot_DisposeElemMemoHdls, DisposeElemMemoHdls);
    FillSlot(table, Slot_DisposeAddParHdl, DisposeAddParHdl);
    FillSlot(table, Slot_Element_GetDefaults, ElementGetDefaults);
    FillSlot(table, Slot_Element_ChangeDefaults, ElementChangeDefaults);
    FillSlot(table, Slot_Element_Create, ElementCreate);
    FillSlot(table, Slot_Element_Change, ElementChange);
    FillSlot(table, Slot_Element_ChangeParameters, ElementChangeParameters);
    FillSlot(table, Slot_Element_Delete, ElementDelete);
    FillSlot(table, Slot_Element_GetUserData, ElementGetUserData);
    FillSlot(table, Slot_Element_SetUserData, ElementSetUserData);
    FillSlot(table, Slot_Element_AttachObserver, ElementAttachObserver);
    FillAttributeSlots(table);
    FillUndoSlots(table);
    FillNotifySlots(table);
    FillLegacySlots(table);
    FillGroupSlots(table);
    FillEditSlots(table);
}

// --- the control surface -----------------------------------------------------------------------

API_Guid AddElement(const API_Element& element, bool editable)
{
    // Puts an element straight into the floor plan, whatever database is current. It skips what
    // CreateStoredElement does around that: no open step is required, the type and layer are not
    // checked, and no event is recorded.
    ProjectState& project = Project();
    StoredElement stored;
    stored.element = element;
    stored.editable = editable;
    stored.element.header.guid = NewGuid();
    stored.element.header.modiStamp = project.nextStamp++;
    stored.database = DatabaseRef{APIDb_FloorPlanID, project.floorPlanUnId};
    const API_Guid guid = stored.element.header.guid;
    project.model.elements.Append(std::move(stored));
    return guid;
}

void SetSelection(const std::vector<API_Guid>& guids)
{
    // Taken over without a check; SelectionGet skips GUIDs that have no element.
    Project().selection = guids;
}

std::vector<API_Guid> Selection()
{
    return Project().selection;
}

Int32 CurrentDatabase()
{
    return Project().currentDatabase.typeID;
}

// Lists elements of all databases and applies no filter, unlike ElementGetElemList. Type 0 lists
// every type.
std::vector<API_Guid> ElementList(Int16 typeID)
{
    return Project().model.elements.GuidsOfType(typeID);
}

bool GetElement(const API_Guid& guid, API_Element* element)
{
    const StoredElement* stored = FindElement(guid);
    if (stored == nullptr)
        return false;
    *element = stored->element;
    return true;
}

// Shows a window and makes its database the current one. A refused change returns false before
// anything is set, so the old window and database stay.
bool ChangeWindow(Int32 windowType, const API_Guid& databaseUnId)
{
    ProjectState& project = Project();
    DatabaseRef database;
    switch (windowType) {
    case APIWind_FloorPlanID: database = {APIDb_FloorPlanID, project.floorPlanUnId}; break;
    case APIWind_3DModelID: database = {APIDb_3DModelID, APINULLGuid}; break;
    case APIWind_SectionID:
    case APIDb_ElevationID:
    case APIDb_InteriorElevationID: {
        // Window and database types are used interchangeably for these three, so the window type
        // can be looked up directly as the type that a marker opens.
        if (!MarkerOpens(windowType, databaseUnId))
            return false;
        database = {windowType, databaseUnId};
        break;
    }
    case APIWind_WorksheetID: database = {APIDb_WorksheetID, databaseUnId}; break;
    default: return false;
    }
    // The window and the database are both in place before the event goes out, so a handler that
    // asks for them gets the new ones.
    Host().environment.windowType = windowType;
    project.currentDatabase = database;
    // Cleared first, so that the list afterwards starts with the events of this change.
    project.lastProjectEvents.clear();
    SendProjectEvent(APINotify_ChangeWindow, windowType);
    NotifyPalettesOfWindow(windowType);
    return true;
}

bool ChangeStory(Int16 index)
{
    ProjectState& project = Project();
    // Only the index of an existing story is accepted; any other returns false and leaves the
    // current story.
    for (const API_StoryType& story : project.stories)
        if (story.index == index) {
            project.currentStory = index;
            return true;
        }
    return false;
}

Int32 CurrentWindow()
{
    return Host().environment.windowType;
}

Int32 Rebuilds()
{
    return Project().rebuilds;
}

Int32 Regenerations()
{
    return Project().regenerations;
}

Int32 Redraws()
{
    return Project().redraws;
}

}  // namespace StandIn
