// host/src/project/ElementEdit.cpp - the edits of elements and copy with paste.
//
// One routine serves the element table's edit call, the user's edit tools and copy-paste: the
// edit parameters become a plane transformation (a point map, an angle map, a length scale and
// a vertical shift), every element is transformed on a copy of its record and memo first, and
// only when all of them could be does the model change. Per type: objects and lamps move their
// position, turn and mirror their angle (mirroring flips their reflected switch and turns their
// frame, which mirrors its own x first, into the true mirror image), scale their
// a and b, rise with their level, and a vertical stretch raises "ZZYZX"; hotspots move and rise
// with their height; lines, markers, arcs and circles, texts and the polygons of polylines,
// fills, zones, slabs, meshes and splines move point by point (mesh level points too; arcs of a
// polygon change side when mirrored; spline directions turn and scale); meshes and slabs rise
// with their level, and a vertical stretch raises their top while their bottom stays. A
// stretch moves the points inside its fence; a single-point element moves when its point does.
#include "ElementEdit.h"

#include "Host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace StandIn {

namespace {

// The edit as a plane transformation.
struct EditOp {
    Int32 kind = APIEdit_General;
    double dx = 0.0, dy = 0.0, dz = 0.0;  // drag and stretch; dz also elevate and vertical stretch
    double ox = 0.0, oy = 0.0;            // centre of rotation and resize, a point of the mirror axis
    double angle = 0.0, cosA = 1.0, sinA = 0.0;
    double axisX = 1.0, axisY = 0.0;  // the mirror axis, unit length
    double ratio = 1.0;
    const EditFence* fence = nullptr;
};

bool Finite(const API_Coord3D& c)
{
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

bool MakeEditOp(const API_EditPars& pars, const EditFence* fence, EditOp* op)
{
    if (!Finite(pars.origC) || !Finite(pars.begC) || !Finite(pars.endC))
        return false;
    const double dx = pars.endC.x - pars.begC.x;
    const double dy = pars.endC.y - pars.begC.y;
    const double dz = pars.endC.z - pars.begC.z;
    op->ox = pars.origC.x;
    op->oy = pars.origC.y;
    if (pars.typeID == APICode("DRAG")) {
        op->kind = APIEdit_Drag;
        op->dx = dx, op->dy = dy, op->dz = dz;
    } else if (pars.typeID == APICode("ROTZ")) {
        const double from = std::atan2(pars.begC.y - pars.origC.y, pars.begC.x - pars.origC.x);
        const double to = std::atan2(pars.endC.y - pars.origC.y, pars.endC.x - pars.origC.x);
        op->kind = APIEdit_Rotate;
        op->angle = to - from;
        op->cosA = std::cos(op->angle);
        op->sinA = std::sin(op->angle);
    } else if (pars.typeID == APICode("MIRR")) {
        const double length = std::hypot(dx, dy);
        if (!(length > 0.0))
            return false;
        op->kind = APIEdit_Mirror;
        op->ox = pars.begC.x, op->oy = pars.begC.y;
        op->axisX = dx / length, op->axisY = dy / length;
        op->angle = std::atan2(dy, dx);
    } else if (pars.typeID == APICode("ELEV") || pars.typeID == APICode("VSTR")) {
        op->kind = pars.typeID == APICode("ELEV") ? APIEdit_Elevate : APIEdit_VertStretch;
        op->ox = pars.begC.x, op->oy = pars.begC.y;
        op->dz = dz;
    } else if (pars.typeID == APICode("STRE")) {
        op->kind = APIEdit_Stretch;
        op->ox = pars.begC.x, op->oy = pars.begC.y;
        op->dx = dx, op->dy = dy;
        op->fence = fence;
    } else if (pars.typeID == APICode("RSIZ")) {
        if (!(pars.ratio > 0.0) || !std::isfinite(pars.ratio))
            return false;
        op->kind = APIEdit_Resize;
        op->ratio = pars.ratio;
    } else {
        return false;
    }
    return true;
}

// The transformation as the host reports it during the edit's events.
API_ActTranPars TranParams(const EditOp& op)
{
    API_ActTranPars tran;
    std::memset(&tran, 0, sizeof(tran));
    tran.typeID = op.kind;
    tran.theDispX = op.dx;
    tran.theDispY = op.dy;
    tran.theDispZ = op.dz;
    tran.theAxeX = op.kind == APIEdit_Mirror ? op.axisX : 0.0;
    tran.theAxeY = op.kind == APIEdit_Mirror ? op.axisY : 0.0;
    tran.theOrigoX = op.ox;
    tran.theOrigoY = op.oy;
    tran.theCosA = op.cosA;
    tran.theSinA = op.sinA;
    tran.theRatio = op.ratio;
    return tran;
}

bool InFence(const EditOp& op, const API_Coord& c)
{
    const EditFence* f = op.fence;
    return f == nullptr || (c.x >= f->xMin && c.x <= f->xMax && c.y >= f->yMin && c.y <= f->yMax);
}

API_Coord MapPoint(const EditOp& op, API_Coord c)
{
    const double px = c.x - op.ox;
    const double py = c.y - op.oy;
    switch (op.kind) {
    case APIEdit_Drag: return {c.x + op.dx, c.y + op.dy};
    case APIEdit_Stretch: return InFence(op, c) ? API_Coord{c.x + op.dx, c.y + op.dy} : c;
    case APIEdit_Rotate:
        return {op.ox + op.cosA * px - op.sinA * py, op.oy + op.sinA * px + op.cosA * py};
    case APIEdit_Mirror: {
        const double along = px * op.axisX + py * op.axisY;
        return {op.ox + 2.0 * along * op.axisX - px, op.oy + 2.0 * along * op.axisY - py};
    }
    case APIEdit_Resize: return {op.ox + op.ratio * px, op.oy + op.ratio * py};
    default: return c;
    }
}

double MapAngle(const EditOp& op, double angle)
{
    if (op.kind == APIEdit_Rotate)
        return angle + op.angle;
    if (op.kind == APIEdit_Mirror)
        return 2.0 * op.angle - angle;
    return angle;
}

// The lift of an element's level and of its top: elevation lifts both, a vertical stretch only
// the top.
double Lift(const EditOp& op)
{
    return op.kind == APIEdit_Elevate || op.kind == APIEdit_VertStretch ? op.dz : 0.0;
}

template <typename T, typename F>
void ForEachRecord(std::optional<Bytes>& part, size_t first, F&& f)
{
    if (!part)
        return;
    for (size_t at = first * sizeof(T); at + sizeof(T) <= part->size(); at += sizeof(T)) {
        T record;
        std::memcpy(&record, part->data() + at, sizeof(T));
        f(record);
        std::memcpy(part->data() + at, &record, sizeof(T));
    }
}

// "ZZYZX" of an object's parameters raised by dz; false when it would not stay above 0.
bool RaiseHeightParameter(StoredMemo& memo, double dz)
{
    bool sound = true;
    ForEachRecord<API_AddParType>(memo.parts[MemoParams], 0, [&](API_AddParType& par) {
        if (std::strncmp(par.name, "ZZYZX", sizeof(par.name)) != 0 ||
            par.typeID == APIParT_CString || (par.dim1 != 0 && par.dim2 != 0))
            return;
        par.value.real += dz;
        sound = sound && par.value.real > 0.0;
    });
    return sound;
}

void MapPolygonMemo(StoredMemo& memo, const EditOp& op, Int16 type)
{
    // Coordinates are indexed from 1 (entry 0 unused), a spline's from 0.
    ForEachRecord<API_Coord>(memo.parts[MemoCoords], type == API_SplineID ? 0 : 1,
                             [&](API_Coord& c) { c = MapPoint(op, c); });
    ForEachRecord<API_MeshLevelCoord>(memo.parts[MemoLevelCoords], 0, [&](API_MeshLevelCoord& l) {
        const API_Coord c = MapPoint(op, {l.c.x, l.c.y});
        l.c.x = c.x, l.c.y = c.y;
    });
    if (op.kind == APIEdit_Mirror)
        ForEachRecord<API_PolyArc>(memo.parts[MemoArcs], 0,
                                   [](API_PolyArc& a) { a.arcAngle = -a.arcAngle; });
    ForEachRecord<API_SplineDir>(memo.parts[MemoBezierDirs], 0, [&](API_SplineDir& d) {
        d.dirAng = MapAngle(op, d.dirAng);
        d.lenPrev *= op.ratio;
        d.lenNext *= op.ratio;
    });
}

// Transforms the element's record and memo; false when the result is no sound element.
bool TransformElement(StoredElement& stored, const EditOp& op)
{
    API_Element& e = stored.element;
    const Int16 type = e.header.typeID;
    const auto map = [&](API_Coord& c) { c = MapPoint(op, c); };
    switch (type) {
    case API_ObjectID:
    case API_LampID: {
        API_ObjectType& o = e.object;
        const bool moves = InFence(op, o.pos);
        map(o.pos);
        if (!moves)
            break;
        o.angle = MapAngle(op, o.angle);
        if (op.kind == APIEdit_Mirror) {
            // The object's frame mirrors its own x before it turns: the mirror image of a frame
            // turned by a is that mirrored frame turned by 2 axis - a + pi.
            const double turn = 2.0 * std::numbers::pi;
            o.angle = std::fmod(o.angle + std::numbers::pi, turn);
            if (o.angle < 0.0)
                o.angle += turn;
            o.reflected = !o.reflected;
        }
        o.xRatio *= op.ratio;
        o.yRatio *= op.ratio;
        if (op.kind == APIEdit_Elevate)
            o.level += op.dz;
        if (op.kind == APIEdit_VertStretch && !RaiseHeightParameter(stored.memo, op.dz))
            return false;
        break;
    }
    case API_HotspotID:
        map(e.hotspot.pos);
        if (op.kind == APIEdit_Elevate)
            e.hotspot.height += op.dz;
        break;
    case API_LineID: map(e.line.begC), map(e.line.endC); break;
    case API_CutPlaneID:
    case API_ElevationID:
    case API_InteriorElevationID: map(e.cutPlane.begC), map(e.cutPlane.endC); break;
    case API_ArcID:
    case API_CircleID: {
        API_ArcType& a = e.arc;
        if (!InFence(op, a.origC))
            break;
        map(a.origC);
        a.r *= op.ratio;
        a.mainAxisDir = MapAngle(op, a.mainAxisDir);
        const double beg = MapAngle(op, a.begAng);
        const double end = MapAngle(op, a.endAng);
        // A mirror reverses the arc's sense: it keeps running counter-clockwise from begin.
        a.begAng = op.kind == APIEdit_Mirror ? end : beg;
        a.endAng = op.kind == APIEdit_Mirror ? beg : end;
        break;
    }
    case API_TextID:
        if (InFence(op, e.text.loc))
            e.text.angle = MapAngle(op, e.text.angle);
        map(e.text.loc);
        break;
    case API_MeshID:
        e.mesh.level += Lift(op);
        if (op.kind == APIEdit_VertStretch)
            e.mesh.skirtLevel += op.dz;
        break;
    case API_SlabID:
        e.slab.level += Lift(op);
        if (op.kind == APIEdit_VertStretch) {
            e.slab.thickness += op.dz;
            if (!(e.slab.thickness > 0.0))
                return false;
        }
        break;
    default: break;
    }
    MapPolygonMemo(stored.memo, op, type);
    return true;
}

bool SameElement(const StoredElement& a, const StoredElement& b)
{
    return std::memcmp(&a.element, &b.element, sizeof(API_Element)) == 0 && a.memo == b.memo;
}

// Drag, rotation, mirror and resize edit every element they are given; a stretch edits those
// with a point in its fence, elevation and vertical stretch those with a level or a body.
bool EditsEveryElement(const EditOp& op)
{
    return op.kind == APIEdit_Drag || op.kind == APIEdit_Rotate || op.kind == APIEdit_Mirror ||
           op.kind == APIEdit_Resize;
}

GSErrCode ElementEdit(API_Token token, API_Neig* neigs, Int32 count, const API_EditPars* pars)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (pars == nullptr || count < 0 || (count > 0 && neigs == nullptr))
        return APIERR_BADPARS;
    std::vector<API_Guid> guids;
    for (Int32 i = 0; i < count; ++i) {
        const StoredElement* stored = FindElement(neigs[i].guid);
        if (stored == nullptr)
            return APIERR_BADID;
        if (!PassesFilter(*stored, APIFilt_InMyDatabase, 0))
            return APIERR_BADDATABASE;
        guids.push_back(neigs[i].guid);
    }
    std::vector<API_Guid> results;
    if (const GSErrCode err = EditStoredElements(guids, *pars, nullptr, &results); err != NoError)
        return err;
    for (Int32 i = 0; i < count; ++i)
        neigs[i].guid = results[size_t(i)];
    return NoError;
}

}  // namespace

GSErrCode EditStoredElements(const std::vector<API_Guid>& guids, const API_EditPars& pars,
                             const EditFence* fence, std::vector<API_Guid>* results)
{
    EditOp op;
    if (!MakeEditOp(pars, fence, &op))
        return APIERR_BADPARS;
    for (const API_Guid& guid : guids)
        if (FindElement(guid) == nullptr)
            return APIERR_BADID;
    if (guids.empty()) {
        if (results != nullptr)
            results->clear();
        return NoError;
    }
    if (const GSErrCode err = RequireStep("element edit"); err != NoError)
        return err;
    // Every element is transformed aside first, so that a refused one leaves the model as it was.
    std::vector<StoredElement> edited;
    std::vector<bool> changes;
    for (const API_Guid& guid : guids) {
        const StoredElement& stored = *FindElement(guid);
        edited.push_back(stored);
        if (!TransformElement(edited.back(), op))
            return APIERR_BADPARS;
        changes.push_back(EditsEveryElement(op) || !SameElement(stored, edited.back()));
    }
    const API_ActTranPars tran = TranParams(op);
    std::vector<API_Guid> out = guids;
    GuidIndex firstPlace;
    firstPlace.Reserve(guids.size());
    for (size_t i = 0; i < guids.size(); ++i) {
        // An element named twice is edited once; a copy is made even of an unchanged element.
        if (!firstPlace.Insert(guids[i], i)) {
            out[i] = out[*firstPlace.Find(guids[i])];
            continue;
        }
        if (!changes[i] && pars.withDelete)
            continue;
        if (pars.withDelete) {
            SharedElement parent = EventParent(guids[i]);
            StoredElement* target = WritableElement(guids[i]);
            target->element = edited[i].element;
            target->memo = std::move(edited[i].memo);
            RecordEvent(4, target->element.header, std::move(parent), &tran);
            continue;
        }
        API_Element copy = edited[i].element;
        if (const GSErrCode err = CreateStoredElement(&copy, std::move(edited[i].memo));
            err != NoError)
            return err;
        WritableElement(copy.header.guid)->userData = edited[i].userData;
        out[i] = copy.header.guid;
    }
    if (results != nullptr)
        *results = std::move(out);
    return NoError;
}

void FillEditSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Element_Edit, ElementEdit);
}

// --- the user's side ---------------------------------------------------------------------------

namespace {

API_EditPars EditParams(const char (&kind)[5])
{
    API_EditPars pars;
    std::memset(&pars, 0, sizeof(pars));
    pars.typeID = APICode(kind);
    pars.withDelete = true;
    pars.ratio = 1.0;
    return pars;
}

}  // namespace

API_EditPars DragParams(double dx, double dy, double dz)
{
    API_EditPars pars = EditParams("DRAG");
    pars.endC = {dx, dy, dz};
    return pars;
}

API_EditPars RotateParams(double cx, double cy, double angle)
{
    API_EditPars pars = EditParams("ROTZ");
    pars.origC = {cx, cy, 0.0};
    pars.begC = {cx + 1.0, cy, 0.0};
    pars.endC = {cx + std::cos(angle), cy + std::sin(angle), 0.0};
    return pars;
}

API_EditPars MirrorParams(double x1, double y1, double x2, double y2)
{
    API_EditPars pars = EditParams("MIRR");
    pars.begC = {x1, y1, 0.0};
    pars.endC = {x2, y2, 0.0};
    return pars;
}

API_EditPars ElevateParams(double dz)
{
    API_EditPars pars = EditParams("ELEV");
    pars.endC.z = dz;
    return pars;
}

API_EditPars StretchParams(double dx, double dy)
{
    API_EditPars pars = EditParams("STRE");
    pars.endC = {dx, dy, 0.0};
    return pars;
}

API_EditPars VerticalStretchParams(double dz)
{
    API_EditPars pars = EditParams("VSTR");
    pars.endC.z = dz;
    return pars;
}

API_EditPars ResizeParams(double cx, double cy, double ratio)
{
    API_EditPars pars = EditParams("RSIZ");
    pars.origC = {cx, cy, 0.0};
    pars.ratio = ratio;
    return pars;
}

GSErrCode EditElements(const std::vector<API_Guid>& guids, const API_EditPars& pars,
                       const EditFence* fence, std::vector<API_Guid>* results)
{
    return EditStoredElements(guids, pars, fence, results);
}

GSErrCode CopyPasteElements(const std::vector<API_Guid>& guids, double dx, double dy,
                            std::vector<API_Guid>* copies)
{
    for (const API_Guid& guid : guids)
        if (const StoredElement* stored = FindElement(guid);
            stored != nullptr && !PassesFilter(*stored, APIFilt_InMyDatabase, 0))
            return APIERR_BADDATABASE;
    API_EditPars pars = DragParams(dx, dy);
    pars.withDelete = false;
    std::vector<API_Guid> made;
    if (const GSErrCode err = EditStoredElements(guids, pars, nullptr, &made); err != NoError)
        return err;
    Project().selection = made;
    if (copies != nullptr)
        *copies = std::move(made);
    return NoError;
}

bool ObserveElement(const API_Guid& guid)
{
    if (FindElement(guid) == nullptr)
        return false;
    Project().observed.Insert(guid, 0);
    return true;
}

}  // namespace StandIn
