// host/src/project/ProjectUndo.cpp - undo steps, undoable commands and the user's actions.
//
// A step journals what it touches: the element store keeps the record of each element as it was
// when the step first changed it, the attribute tables as they were when it first changed one,
// and the solid links as they were when it first changed one. Steps nest: an undoable command called while a step is open runs inside it. When the
// outermost step ends, its element batch goes to the handlers while the step is still open, so
// what the handlers change joins the same step; then the step closes and, when anything really
// changed, becomes one undo entry holding the touched records before and after. Undo and redo
// put one side back exactly and clear nothing but the redo list on a new step; they deliver no
// element events. A command whose body reports an error is rolled back: the model as it was
// before its step, no batch, no undo entry. The history keeps at most the steps and bytes its
// limits allow, dropping the oldest entries first.
#include "Project.h"

#include "GSRoot.h"
#include "Host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace StandIn {

GSErrCode RequireStep(const char* what)
{
    OpenStep& step = Project().step;
    if (!Project().open) {
        ReportScenarioFailure(std::string(what) + " with no project open");
        return APIERR_GENERAL;
    }
    if (step.depth == 0) {
        ReportScenarioFailure(std::string(what) + " outside an undoable command");
        return APIERR_NOTINUNDOSTEP;
    }
    step.changed = true;
    return NoError;
}

bool StepIsOpen()
{
    return Project().step.depth > 0;
}

void BeginStep(const std::u16string& name)
{
    ProjectState& project = Project();
    OpenStep& step = project.step;
    if (step.depth++ > 0)
        return;
    step.name = name;
    step.attributesBefore.reset();
    step.linksBefore.reset();
    step.changed = false;
    step.events.clear();
    project.model.elements.BeginJournal();
}

const SolidLinkTable& SolidLinks()
{
    return *Project().model.solidLinks;
}

SolidLinkTable& WritableSolidLinks()
{
    ProjectState& project = Project();
    SharedSolidLinks& links = project.model.solidLinks;
    if (project.step.depth > 0 && !project.step.linksBefore)
        project.step.linksBefore = links;
    if (links.use_count() > 1)
        links = std::make_shared<SolidLinkTable>(*links);
    return *links;
}

namespace {

size_t RecordBytes(const PackedElement& packed)
{
    return sizeof(PackedElement) + 32 + packed.Size();  // with the shared block's control block
}

size_t TablesBytes(const std::optional<AttributeTables>& tables)
{
    size_t bytes = 0;
    if (tables)
        for (const auto& [type, table] : *tables)
            bytes += 64 + table->capacity() * sizeof(std::optional<API_Attribute>);
    return bytes;
}

size_t LinksBytes(const SharedSolidLinks& links)
{
    return links ? sizeof(SolidLinkTable) + 32 + links->links.capacity() * sizeof(StoredSolidLink)
                 : 0;
}

// What an entry holds beyond the model: its change list, the records of the side the model does
// not have (before for an undo entry, after for a redo entry) and those tables. An estimate at
// the records' sizes.
size_t EntryBytes(const UndoStep& entry, bool holdsBefore)
{
    size_t bytes = sizeof(UndoStep) + entry.name.capacity() * sizeof(char16_t) +
                   entry.elements.capacity() * sizeof(RecordChange);
    for (const RecordChange& change : entry.elements)
        if (const PackedRecord& held = holdsBefore ? change.before : change.after)
            bytes += RecordBytes(*held);
    return bytes + TablesBytes(holdsBefore ? entry.attributesBefore : entry.attributesAfter) +
           LinksBytes(holdsBefore ? entry.linksBefore : entry.linksAfter);
}

size_t HistoryBytes(const std::vector<UndoStep>& entries)
{
    size_t bytes = 0;
    for (const UndoStep& entry : entries)
        bytes += entry.bytes;
    return bytes;
}

// Drops the oldest undo entries (then the oldest redo entries, the farthest from now) until the
// history fits its limits; the newest undo entry stays.
void KeepHistoryInLimits(ProjectState& project)
{
    const UndoLimits& limits = project.undoLimits;
    size_t bytes = HistoryBytes(project.undo) + HistoryBytes(project.redo);
    const auto over = [&] {
        return project.undo.size() + project.redo.size() > std::max<size_t>(limits.steps, 1) ||
               bytes > limits.bytes;
    };
    size_t dropUndo = 0;
    while (over() && project.undo.size() - dropUndo > 1) {
        bytes -= project.undo[dropUndo].bytes;
        ++dropUndo;
    }
    project.undo.erase(project.undo.begin(), project.undo.begin() + std::ptrdiff_t(dropUndo));
    while (over() && !project.redo.empty()) {
        bytes -= project.redo.front().bytes;
        project.redo.erase(project.redo.begin());
    }
}

bool Exists(const API_Guid& guid)
{
    return FindElement(guid) != nullptr;
}

// The step's solid links at its end. A link the step made whose target or operator is gone is
// dropped: no undo or redo can make it apply again (undoing the step takes the link away, and
// the step's own end has the element gone). Links that end as they began are put back with the
// time counter they began with, so that the step leaves nothing changed.
void SettleStepLinks(ProjectState& project, OpenStep& step)
{
    if (!step.linksBefore)
        return;
    const std::vector<StoredSolidLink>& before = step.linksBefore->links;
    const auto madeAndDead = [&](const StoredSolidLink& link) {
        return (!Exists(link.target) || !Exists(link.operatorGuid)) &&
               std::find(before.begin(), before.end(), link) == before.end();
    };
    const std::vector<StoredSolidLink>& now = project.model.solidLinks->links;
    if (std::any_of(now.begin(), now.end(), madeAndDead))
        std::erase_if(WritableSolidLinks().links, madeAndDead);
    if (project.model.solidLinks->links == before)
        project.model.solidLinks = std::move(step.linksBefore);
}

}  // namespace

void EndStep()
{
    ProjectState& project = Project();
    OpenStep& step = project.step;
    if (step.depth == 0)
        return;
    if (step.depth > 1) {
        --step.depth;
        return;
    }
    DeliverElementBatch(step);
    SettleStepLinks(project, step);
    UndoStep entry;
    entry.name = step.name;
    entry.elements = project.model.elements.TakeJournal();
    if (step.attributesBefore && !SameTables(*step.attributesBefore, project.model.attributes)) {
        entry.attributesBefore = std::move(step.attributesBefore);
        entry.attributesAfter = project.model.attributes;
    }
    if (step.linksBefore) {
        entry.linksBefore = std::move(step.linksBefore);
        entry.linksAfter = project.model.solidLinks;
    }
    // A step that changed nothing leaves no entry, so the user's Undo never seems to do nothing.
    if (!entry.elements.empty() || entry.attributesBefore || entry.linksBefore) {
        entry.bytes = EntryBytes(entry, true);
        project.undo.push_back(std::move(entry));
        project.redo.clear();
        KeepHistoryInLimits(project);
    }
    step = OpenStep();
}

void SetUndoLimits(const UndoLimits& limits)
{
    Project().undoLimits = limits;
    KeepHistoryInLimits(Project());
}

UndoLimits CurrentUndoLimits()
{
    return Project().undoLimits;
}

size_t UndoHistoryBytes()
{
    return HistoryBytes(Project().undo) + HistoryBytes(Project().redo);
}

namespace {

void AbortStep();

GSErrCode CallUndoableCommand(API_Token token, const GS::UniChar* undoText,
                              APIUndoableBodyProc body, void* context)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (body == nullptr)
        return APIERR_BADPARS;
    BeginStep(undoText != nullptr ? std::u16string(undoText) : std::u16string());
    const GSErrCode result = body(context);
    if (result != NoError && Project().step.depth == 1)
        AbortStep();
    else
        EndStep();
    return result;
}

// Puts one side of an entry back. Selected elements that the model no longer has leave the
// selection; when the current database belonged to a marker that is gone, the floor plan comes
// to the front.
void Restore(const UndoStep& entry, bool before)
{
    ProjectState& project = Project();
    project.model.elements.Apply(entry.elements, before);
    if (const auto& tables = before ? entry.attributesBefore : entry.attributesAfter)
        project.model.attributes = *tables;
    if (const SharedSolidLinks& links = before ? entry.linksBefore : entry.linksAfter)
        project.model.solidLinks = links;
    std::erase_if(project.selection, [](const API_Guid& guid) { return FindElement(guid) == nullptr; });
    LeaveDatabaseWithoutMarker();
}

// The outermost step of a command whose body reported an error: the model goes back to how it
// was before the step, as Undo would put it, no element batch is delivered and no undo entry is
// left.
void AbortStep()
{
    ProjectState& project = Project();
    OpenStep& step = project.step;
    step.events.clear();
    UndoStep entry;
    entry.elements = project.model.elements.TakeJournal();
    entry.attributesBefore = std::move(step.attributesBefore);
    entry.linksBefore = std::move(step.linksBefore);
    Restore(entry, true);
    step = OpenStep();
}

Bytes Pack(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    return Bytes(bytes, bytes + size);
}

bool IsAreaType(Int16 type)
{
    return type == API_HatchID || type == API_MeshID || type == API_SlabID || type == API_ZoneID;
}

double Chord(const API_Coord3D& a, const API_Coord3D& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Anchor i's direction as given, else the smooth one: the tangent from the previous anchor to
// the next (an open spline's end anchor's toward its neighbour; a closed spline's first and last
// anchors are each other's neighbours), control points a third of each chord away.
API_SplineDir SplineDirection(const std::vector<API_Coord3D>& p, const DrawnContour& contour,
                              size_t i)
{
    if (i < contour.hasDirection.size() && contour.hasDirection[i] &&
        i < contour.directions.size())
        return contour.directions[i];
    const size_t n = p.size();
    if (n < 2)
        return API_SplineDir{0, 0, 0};
    const bool first = i == 0 && !contour.closed;
    const bool last = i + 1 == n && !contour.closed;
    const API_Coord3D& before = p[first ? 0 : (i + n - 1) % n];
    const API_Coord3D& after = p[last ? i : (i + 1) % n];
    const double lenPrev = first ? 0.0 : Chord(before, p[i]) / 3.0;
    const double lenNext = last ? 0.0 : Chord(p[i], after) / 3.0;
    const double dx = after.x - before.x;
    const double dy = after.y - before.y;
    return API_SplineDir{lenPrev, lenNext, dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx)};
}

// The memo of a contour element drawn through the points; false for an arc the host would not
// keep (not finite, a whole turn or more, or after an open polyline's last point).
// An area of straight edges with holes: each contour closed, one after another.
bool HoledContourMemo(const std::vector<API_Coord3D>& points, const std::vector<size_t>& starts,
                      StoredMemo* memo)
{
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<Int32> pends{0};
    std::vector<size_t> bounds{0};
    bounds.insert(bounds.end(), starts.begin(), starts.end());
    bounds.push_back(points.size());
    for (size_t c = 0; c + 1 < bounds.size(); ++c) {
        if (bounds[c + 1] < bounds[c] + 3)
            return false;
        for (size_t i = bounds[c]; i < bounds[c + 1]; ++i)
            coords.push_back({points[i].x, points[i].y});
        coords.push_back({points[bounds[c]].x, points[bounds[c]].y});
        pends.push_back(Int32(coords.size() - 1));
    }
    memo->parts[MemoCoords] = Pack(coords.data(), coords.size() * sizeof(API_Coord));
    memo->parts[MemoPends] = Pack(pends.data(), pends.size() * sizeof(Int32));
    return true;
}

bool ContourMemo(Int16 type, std::vector<API_Coord3D> points, const DrawnContour& contour,
                 StoredMemo* memo)
{
    if (type == API_SplineID) {
        std::vector<API_Coord> coords;
        std::vector<API_SplineDir> dirs;
        for (size_t i = 0; i < points.size(); ++i) {
            coords.push_back({points[i].x, points[i].y});
            dirs.push_back(SplineDirection(points, contour, i));
        }
        memo->parts[MemoCoords] = Pack(coords.data(), coords.size() * sizeof(API_Coord));
        memo->parts[MemoBezierDirs] = Pack(dirs.data(), dirs.size() * sizeof(API_SplineDir));
        return contour.arcAngles.empty();
    }
    if (!contour.holeStarts.empty() && type != API_MeshID && IsAreaType(type))
        return HoledContourMemo(points, contour.holeStarts, memo);
    const size_t given = points.size();
    if (IsAreaType(type) && !points.empty() &&
        (points.front().x != points.back().x || points.front().y != points.back().y))
        points.push_back(points.front());
    const Int32 n = Int32(points.size());
    std::vector<API_PolyArc> arcs;
    for (size_t i = 0; i < contour.arcAngles.size() && i < given; ++i) {
        const double angle = contour.arcAngles[i];
        if (angle == 0.0)
            continue;
        if (!std::isfinite(angle) || std::fabs(angle) >= 2.0 * std::numbers::pi ||
            Int32(i) + 1 >= n)
            return false;
        arcs.push_back(API_PolyArc{Int32(i) + 1, Int32(i) + 2, angle});
    }
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<double> heights{0};
    for (const API_Coord3D& p : points) {
        coords.push_back({p.x, p.y});
        heights.push_back(p.z);
    }
    const Int32 pends[2] = {0, n};
    memo->parts[MemoCoords] = Pack(coords.data(), coords.size() * sizeof(API_Coord));
    memo->parts[MemoPends] = Pack(pends, sizeof(pends));
    if (!arcs.empty())
        memo->parts[MemoArcs] = Pack(arcs.data(), arcs.size() * sizeof(API_PolyArc));
    if (type == API_MeshID) {
        // Vertex ids 1 to n - 1, the closing point repeating id 1; entry 0 the highest id.
        std::vector<UInt32> ids{UInt32(std::max(n - 1, 0))};
        for (Int32 i = 1; i <= n; ++i)
            ids.push_back(i == n ? 1u : UInt32(i));
        memo->parts[MemoVertexIDs] = Pack(ids.data(), ids.size() * sizeof(UInt32));
        memo->parts[MemoMeshPolyZ] = Pack(heights.data(), heights.size() * sizeof(double));
    }
    return true;
}

}  // namespace

void FillUndoSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_CallUndoableCommand, CallUndoableCommand);
}

namespace {

// Takes the last step of from, puts back its records before (undo) or after (redo), and keeps
// the step in to.
bool StepOver(std::vector<UndoStep>& from, std::vector<UndoStep>& to, bool before)
{
    if (StepIsOpen() || from.empty())
        return false;
    UndoStep step = std::move(from.back());
    from.pop_back();
    Restore(step, before);
    step.bytes = EntryBytes(step, !before);
    to.push_back(std::move(step));
    return true;
}

}  // namespace

bool Undo()
{
    return StepOver(Project().undo, Project().redo, true);
}

bool Redo()
{
    return StepOver(Project().redo, Project().undo, false);
}

Int32 UndoDepth()
{
    return Int32(Project().undo.size());
}

Int32 RedoDepth()
{
    return Int32(Project().redo.size());
}

bool UserAction(const std::string& undoName, const std::function<bool()>& action)
{
    BeginStep(FromUtf8(undoName));
    const bool done = action();
    EndStep();
    return done;
}

API_Guid DrawElement(Int16 typeID, const std::vector<API_Coord3D>& points)
{
    return DrawElement(typeID, points, DrawnContour());
}

API_Guid DrawElement(Int16 typeID, const std::vector<API_Coord3D>& points,
                     const DrawnContour& drawn)
{
    ProjectState& project = Project();
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    auto tool = project.defaults.find(typeID);
    StoredMemo memo;
    if (tool != project.defaults.end()) {
        element = tool->second.element;
        memo = tool->second.memo;
    }
    element.header.typeID = typeID;
    element.header.floorInd = project.currentStory;
    const API_Coord3D p0 = points.empty() ? API_Coord3D{0, 0, 0} : points[0];
    const API_Coord3D p1 = points.size() > 1 ? points[1] : p0;
    switch (typeID) {
    case API_HotspotID:
        element.hotspot.pos = {p0.x, p0.y};
        element.hotspot.height = p0.z;
        break;
    case API_ObjectID:
    case API_LampID:
        element.object.pos = {p0.x, p0.y};
        element.object.level = p0.z;
        break;
    case API_TextID: element.text.loc = {p0.x, p0.y}; break;
    case API_LineID:
        element.line.begC = {p0.x, p0.y};
        element.line.endC = {p1.x, p1.y};
        break;
    case API_ArcID:
    case API_CircleID:
        element.arc.origC = {p0.x, p0.y};
        element.arc.r = std::hypot(p1.x - p0.x, p1.y - p0.y);
        element.arc.endAng = typeID == API_CircleID ? 2 * std::numbers::pi : std::numbers::pi;
        break;
    case API_CutPlaneID:
    case API_ElevationID:
    case API_InteriorElevationID:
        element.cutPlane.begC = {p0.x, p0.y};
        element.cutPlane.endC = {p1.x, p1.y};
        break;
    case API_PolyLineID:
    case API_HatchID:
    case API_MeshID:
    case API_SlabID:
    case API_ZoneID:
    case API_SplineID: {
        const size_t least = typeID == API_SplineID ? 1u : typeID == API_PolyLineID ? 2u : 3u;
        StoredMemo contour;
        if (points.size() < least || !ContourMemo(typeID, points, drawn, &contour))
            return APINULLGuid;
        for (size_t part = 0; part < MemoPartCount; ++part)
            if (contour.parts[part])
                memo.parts[part] = contour.parts[part];
        if (typeID == API_PolyLineID)
            element.polyLine.closed = points.front().x == points.back().x &&
                                      points.front().y == points.back().y;
        if (typeID == API_SplineID) {
            element.spline.nPoints = Int32(points.size());
            element.spline.closed = drawn.closed;
            element.spline.autoSmooth =
                std::find(drawn.hasDirection.begin(), drawn.hasDirection.end(), true) ==
                drawn.hasDirection.end();
        }
        break;
    }
    default: break;
    }
    return CreateStoredElement(&element, std::move(memo)) == NoError ? element.header.guid
                                                                     : APINULLGuid;
}

GSErrCode DeleteElements(const std::vector<API_Guid>& guids)
{
    return DeleteStoredElements(guids);
}

GSErrCode MoveElements(const std::vector<API_Guid>& guids, double dx, double dy)
{
    return EditElements(guids, DragParams(dx, dy));
}

}  // namespace StandIn
