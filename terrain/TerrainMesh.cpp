// terrain/TerrainMesh.cpp - the terrain built from an outline fill, and the settings loop.
#include "terrain/TerrainMesh.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/LibPartLookup.h"
#include "common/Poly.h"
#include "common/ProcessWindow.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ContourLineCls.h"
#include "terrain/EdgeTests.h"
#include "terrain/ElementUtils.h"
#include "terrain/Geometry.h"
#include "terrain/PlanPointIndex.h"
#include "terrain/PolygonHeights.h"
#include "terrain/TerrainServices.h"
#include "terrain/TerrainMeshInternal.h"

#include "GSRoot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Plan distance within which a break line's end is taken to be a survey point or an outline
// corner. Only ResolveBreakLineHeights uses it; the other position tests here work with
// CoordTolerance.
constexpr double SnapTolerance = 5e-5;
constexpr Int16 CreatedEntry = 33;  // "Terrain has been created!"
constexpr Int16 PhaseEntry = 4;     // "No Title"

// Holds the dialog callbacks for the whole program. While settingsPair is null,
// TerrainSettingsDialogLoop answers 1, just as for a cancelled dialog.
TerrainDialogServices DialogServices;

// Takes the first count entries, not necessarily the whole list: a closed outline repeats its
// first corner at the end, and a caller can leave that out with count - 1. The count must not be
// negative.
std::vector<API_Coord> PlanOf(const MV_List<API_Coord3D>& list, Int32 count)
{
    std::vector<API_Coord> plan(static_cast<size_t>(count));
    for (Int32 i = 0; i < count; ++i)
        plan[size_t(i)] = {list[i].x, list[i].y};
    return plan;
}

// The closed outline as a polygon.
MV_Poly OutlinePolygon(const MV_List<API_Coord3D>& outline)
{
    MV_Poly poly;
    poly.SetFromCoords3D(outline, true);
    return poly;
}

// False when one of the polygon's lists could not be allocated.
bool PolygonAlive(const MV_Poly& poly)
{
    return poly.vertices.handle != nullptr && poly.edgeArcs.handle != nullptr &&
           poly.arcs.handle != nullptr && poly.vertices.count > 0;
}

// The GUIDs the filter passes; false when a list or the handle could not be allocated.
bool FilteredElements(Int16 typeID, const MV_List<Int32>* filters, std::vector<API_Guid>& list)
{
    GSHandle guids = nullptr;
    CollectFilteredGuids(&guids, typeID, filters);
    if (guids == nullptr)
        return false;
    // The handle is a packed array of GUIDs, so its byte size gives the count: 48 bytes hold three
    // 16-byte GUIDs. An empty handle gives an empty list and still succeeds.
    const Int32 n = BMGetHandleSize(guids) / Int32(sizeof(API_Guid));
    const auto* g = reinterpret_cast<const API_Guid*>(*guids);
    list.assign(g, g + n);
    // The GUIDs have been copied out by now; the pointer into the handle is dead after this line.
    BMKillHandle(&guids);
    return true;
}

bool OnOrInside(const MV_Poly& poly, API_Coord p)
{
    const double tol = CoordTolerance;
    // A point on the border, within the tolerance, counts as inside. Survey points and break lines
    // may thus lie on the outline itself.
    return poly.TestPoint(p, nullptr, &tol) >= 0;
}

// False when the filters could not be allocated.
bool VisibleOnStory(Int16 typeID, std::vector<API_Guid>& guids)
{
    MV_List<Int32> filters;
    filters.Insert(2, -1);
    filters.Insert(4, -1);
    return filters.count == 2 && FilteredElements(typeID, &filters, guids);
}

// Reads the element's tag of that kind into info: true when it has one; unreadable is set when
// its user data could not be read (no user data is no tag).
bool ReadTag(ElemInfo& info, Int32 kind, const API_Elem_Head& head, bool& unreadable)
{
    API_ElementUserData userData{};
    const GSErrCode err = ACAPI_Element_GetUserData(&head, &userData);
    const bool tagged = err == NoError && ReadElemTag(info, kind, userData);
    BMKillHandle(&userData.dataHdl);
    // The flag is only ever raised, not cleared, so a caller can go through many elements and test
    // it once at the end, as SurveyPointReading::Read does. The caller must start it at false.
    if (err != NoError && err != APIERR_NOUSERDATA)
        unreadable = true;
    return tagged;
}

// The order of the survey point reading's index.
bool GuidBefore(const API_Guid& a, const API_Guid& b)
{
    // Byte order has no meaning for GUIDs. It only has to be the same for the sort in Read and the
    // search in Find.
    return std::memcmp(&a, &b, sizeof(API_Guid)) < 0;
}

// Gives null when the allocation fails, which the caller must test. The byte size has to fit in an
// Int32.
template <typename T>
T** NewHandle(size_t count)
{
    return reinterpret_cast<T**>(BMAllocateHandle(Int32(count * sizeof(T)), 0, 0));
}

void Rebuild()
{
    API_RebuildPars pars{};
    ACAPI_Automate(APICode("RBLD"), &pars);
}

}  // namespace

void SetTerrainDialogServices(const TerrainDialogServices& services) { DialogServices = services; }
const TerrainDialogServices& InstalledTerrainDialogServices() { return DialogServices; }

TerrainWorkRec::TerrainWorkRec()
{
    const UInt16 initial[TerrainSettingsCount] = {1, 53, 73, 1, 38, 113, 133, 93, 26, 33,
                                                  33, 1, 0, 1, 1, 1, 0, 0, 0};
    // Entry 12 is no number, so its 0 in the table is a filler that is not applied. The name is
    // set as text after the loop.
    for (Int16 i = 0; i < TerrainSettingsCount; ++i)
        if (i != 12)
            settings.SetShort(i, initial[i]);
    settings.name = MV_String("TERRAIN");
}

// Runs body as one undoable host command and returns the body's own message, which the host's
// error code could not carry. Any non-zero message is turned into APIERR_GENERAL, so bodies must
// return 0 only when their changes are to stay.
Int32 RunTerrainCommand(const std::function<Int32()>& body)
{
    // Starts as a failure, so that a command the host refuses to run is not taken for a success.
    Int32 message = MessageObjectFailure;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        message = body();
        // A failure is reported to the host, which takes back what the body had done.
        if (message != 0)
            CreatingOwnElements = false;
        return message == 0 ? NoError : APIERR_GENERAL;
    });
    return message;
}

// --- collection -------------------------------------------------------------------------------

bool SurveyPointReading::Read()
{
    *this = SurveyPointReading{};
    std::vector<API_Guid> hotspots;
    // No filters are passed here, unlike in VisibleOnStory, so the reading is not limited to the
    // visible hotspots of the current story.
    if (!FilteredElements(API_HotspotID, nullptr, hotspots))
        return false;
    bool unreadable = false;
    for (const API_Guid& guid : hotspots) {
        API_Element hotspot;
        ElemInfo info;
        if (GetElementByGuid(hotspot, guid) != NoError ||
            !ReadTag(info, ElemKindPoint, hotspot.header, unreadable))
            continue;
        // The position comes from the hotspot itself and the height from its tag. Hotspots without
        // the point tag are passed over.
        points.push_back({guid, hotspot.hotspot.pos, info.height});
    }
    // One unreadable tag fails the whole reading, since a survey point might be missing from it.
    // The index is still empty then, so Find finds nothing.
    if (unreadable)
        return false;
    byGuid_.resize(points.size());
    std::iota(byGuid_.begin(), byGuid_.end(), 0);
    // Sorts indexes and leaves points in the host's order. If the GUIDs at 0, 1, 2 rank third,
    // first, second, byGuid_ becomes {1, 2, 0}.
    std::stable_sort(byGuid_.begin(), byGuid_.end(), [&](Int32 a, Int32 b) {
        return GuidBefore(points[size_t(a)].guid, points[size_t(b)].guid);
    });
    return true;
}

// Binary search through byGuid_. The pointer goes into points, so it is valid only until the next
// Read.
const SurveyPointReading::Point* SurveyPointReading::Find(const API_Guid& guid) const
{
    const auto it = std::lower_bound(byGuid_.begin(), byGuid_.end(), guid, [&](Int32 i, const API_Guid& g) {
        return GuidBefore(points[size_t(i)].guid, g);
    });
    if (it == byGuid_.end() || !(points[size_t(*it)].guid == guid))
        return nullptr;
    return &points[size_t(*it)];
}

// Gives each outline corner the height of a survey point lying on it and gathers the other points
// on or inside the outline in work.points. The outline must be closed. A false result has two
// meanings: with cornerMissing set, a corner has no point; with it clear, a list could not be
// built.
bool CollectOutlineSurveyPoints(TerrainWorkRec& work,
                                const std::vector<SurveyPointReading::Point>& visible,
                                bool& cornerMissing, bool plainWalk)
{
    cornerMissing = false;
    const Int32 n = work.outline.count;
    std::vector<bool> flagged(size_t(n), false);
    const MV_Poly poly = OutlinePolygon(work.outline);
    if (!PolygonAlive(poly))
        return false;
    const PolygonPointIndex polyIndex(poly, CoordTolerance);
    work.points.Clear();
    // A live polygon has a vertex: the outline is not empty.
    const std::vector<API_Coord> cornerPlan = PlanOf(work.outline, n - 1);
    const PlanPointIndex cornerIndex(cornerPlan, CoordTolerance);
    {
        ProcessWindow window;
        window.StartPhase(LocalString(StringList::DialogTexts, PhaseEntry), Int32(visible.size()));
        for (const SurveyPointReading::Point& point : visible) {
            window.Advance();
            const API_Coord p = point.position;
            // Corners that already have a height are left out of the search, so the first point on
            // a corner wins. A second one there fails the search, lands in work.points as a border
            // point, and is dropped by the filter below.
            const Int32 corner =
                cornerIndex.FirstWithin(p, [&](Int32 i) { return !flagged[size_t(i)]; });
            if (corner >= 0) {
                work.outline[corner].z = point.height;
                flagged[size_t(corner)] = true;
                // Corner 0 and the last entry are the same place. The index leaves the last one
                // out, so its height and flag must be set here, or the outline would not close in
                // height and a corner would seem to be missing.
                if (corner == 0) {
                    work.outline[n - 1].z = point.height;
                    flagged[size_t(n - 1)] = true;
                }
            } else if (plainWalk ? OnOrInside(poly, p) : polyIndex.TestPoint(p) >= 0) {
                const Int32 had = work.points.count;
                work.points.Insert(API_Coord3D{p.x, p.y, point.height}, -1);
                if (work.points.count != had + 1)
                    return false;  // cornerMissing clear: the list could not grow
            }
        }
    }
    // A point where a corner or an earlier point already gives the height would make a second
    // height at one position: the first one met stands.
    const std::vector<API_Coord> pointPlan = PlanOf(work.points, work.points.count);
    const PlanPointIndex pointIndex(pointPlan, CoordTolerance);
    MV_List<API_Coord3D> kept;
    Int32 keep = 0;
    for (Int32 i = 0; i < work.points.count; ++i) {
        const API_Coord p = pointPlan[size_t(i)];
        // A point stays only if no corner is near it and it is the first of its own group. If
        // points 0 and 3 coincide, the search for 3 answers 0 and point 3 is dropped.
        if (cornerIndex.FirstWithin(p) < 0 && pointIndex.FirstWithin(p) == i) {
            kept.Insert(work.points[i], -1);
            ++keep;
        }
    }
    work.points = kept;
    // keep counts what should have been stored. A lower count means that an insertion or the copy
    // into work.points failed.
    if (kept.count != keep || work.points.count != keep)
        return false;
    // Tested last, after the failures that leave cornerMissing clear, so that the flag stands only
    // for a corner without a survey point.
    for (const bool f : flagged)
        if (!f) {
            cornerMissing = true;
            return false;
        }
    return true;
}

bool CollectOutlineSurveyPoints(TerrainWorkRec& work, const SurveyPointReading& reading,
                                bool& cornerMissing, bool plainWalk)
{
    // The visible hotspots of the story, in the host's order, taken from the reading; one the
    // reading lacks is read here.
    std::vector<SurveyPointReading::Point> visible;
    std::vector<API_Guid> guids;
    if (!VisibleOnStory(API_HotspotID, guids)) {
        cornerMissing = false;
        return false;
    }
    // The order is kept because the first point on a position decides its height.
    for (const API_Guid& guid : guids) {
        if (const SurveyPointReading::Point* p = reading.Find(guid)) {
            visible.push_back(*p);
            continue;
        }
        API_Element hotspot;
        ElemInfo info;
        bool unreadable = false;
        if (GetElementByGuid(hotspot, guid) == NoError &&
            ReadTag(info, ElemKindPoint, hotspot.header, unreadable))
            visible.push_back({guid, hotspot.hotspot.pos, info.height});
        // cornerMissing is cleared before each early return, so the caller does not mistake a
        // failed read for a corner without a point.
        if (unreadable) {
            cornerMissing = false;
            return false;
        }
    }
    return CollectOutlineSurveyPoints(work, visible, cornerMissing, plainWalk);
}

// Makes a fresh reading for a single use. A caller that already has a reading should pass it in,
// which avoids going through the hotspots again.
bool CollectOutlineSurveyPoints(TerrainWorkRec& work, bool& cornerMissing)
{
    SurveyPointReading reading;
    if (!reading.Read()) {
        cornerMissing = false;
        return false;
    }
    return CollectOutlineSurveyPoints(work, reading, cornerMissing);
}

// Keeps the tagged lines of the story whose two ends lie on or inside the outline; the others are
// left out without an error. Such a line may still leave a concave outline between its ends, which
// BreakLinesFitOutline checks later.
bool CollectOutlineBreakLines(TerrainWorkRec& work)
{
    work.breakLines.Clear();
    const MV_Poly poly = OutlinePolygon(work.outline);
    std::vector<API_Guid> lines;
    if (!PolygonAlive(poly) || !VisibleOnStory(API_LineID, lines))
        return false;
    ProcessWindow window;
    window.StartPhase(LocalString(StringList::DialogTexts, PhaseEntry), Int32(lines.size()));
    for (const API_Guid& guid : lines) {
        window.Advance();
        API_Element line;
        ElemInfo info;
        bool unreadable = false;
        const bool tagged = GetElementByGuid(line, guid) == NoError &&
                            ReadTag(info, ElemKindBreakLine, line.header, unreadable);
        if (unreadable)
            return false;
        if (!tagged)
            continue;
        if (OnOrInside(poly, line.line.begC) && OnOrInside(poly, line.line.endC)) {
            const Int32 had = work.breakLines.count;
            // A drawn line has no height. EmptyBoxMax only fills the place until
            // ResolveBreakLineHeights replaces both ends.
            work.breakLines.Insert(MV_Segment3D{{line.line.begC.x, line.line.begC.y, EmptyBoxMax},
                                                {line.line.endC.x, line.line.endC.y, EmptyBoxMax}},
                                   -1);
            if (work.breakLines.count != had + 1)
                return false;
        }
    }
    return true;
}

// Needs the points and corner heights from CollectOutlineSurveyPoints. It replaces each break line
// end with the survey point or corner found there, which gives it a height and an exact position.
bool ResolveBreakLineHeights(TerrainWorkRec& work)
{
    work.pointUsed.Clear();
    // The flags are built even when there are no break lines, because TerrainBuildMesh refuses to
    // work unless there is one for each point.
    for (Int32 i = 0; i < work.points.count; ++i)
        work.pointUsed.Insert(false, -1);
    if (work.pointUsed.count != work.points.count)
        return false;
    if (work.breakLines.count == 0)
        return true;
    // The lines are read from a copy while work.breakLines is filled again with those that could
    // be resolved.
    MV_List<MV_Segment3D> lines = work.breakLines;
    if (lines.count != work.breakLines.count)
        return false;
    work.breakLines.Clear();
    const std::vector<API_Coord> pointPlan = PlanOf(work.points, work.points.count);
    const std::vector<API_Coord> outlinePlan = PlanOf(work.outline, work.outline.count);
    const PlanPointIndex pointIndex(pointPlan, SnapTolerance);
    const PlanPointIndex outlineIndex(outlinePlan, SnapTolerance);
    ProcessWindow window;
    window.StartPhase(LocalString(StringList::DialogTexts, PhaseEntry), lines.count);
    auto snap = [&](API_Coord3D& end) {
        const API_Coord p{end.x, end.y};
        // Survey points are tried before corners. A point found here is flagged so that
        // TerrainBuildMesh does not also add it as a single level point; a corner needs no flag,
        // as it belongs to the polygon.
        const Int32 i = pointIndex.FirstWithin(p);
        if (i >= 0) {
            end = work.points[i];
            work.pointUsed[i] = true;
            return true;
        }
        const Int32 k = outlineIndex.FirstWithin(p);
        if (k >= 0) {
            end = work.outline[k];
            return true;
        }
        return false;
    };
    for (Int32 l = 0; l < lines.count; ++l) {
        window.Advance();
        MV_Segment3D s = lines[l];
        const bool begin = snap(s.begin);
        const bool end = snap(s.end);
        // A line with an end on neither a point nor a corner has no height there and is left out.
        // This is no error.
        if (begin && end) {
            const Int32 had = work.breakLines.count;
            work.breakLines.Insert(s, -1);
            if (work.breakLines.count != had + 1)
                return false;
        }
    }
    return true;
}

// Checks in plan that the break lines stay within the outline and do not cross it or each other.
// Only the answer 1 of the segment test refuses a line, since lines may end at corners and share
// ends.
bool BreakLinesFitOutline(const TerrainWorkRec& work)
{
    const double tol = CoordTolerance;
    const MV_Poly poly = OutlinePolygon(work.outline);
    for (Int32 i = 0; i < work.breakLines.count; ++i) {
        const MV_Segment3D& s = work.breakLines[i];
        const API_Coord mid{(s.begin.x + s.end.x) / 2, (s.begin.y + s.end.y) / 2};
        // Catches a line that spans a notch and meets the outline only at its ends. In a U with
        // arm tips at (1, 4) and (3, 4), the line between them has its middle at (2, 4), outside
        // the outline.
        if (!OnOrInside(poly, mid))
            return false;
        for (Int32 k = 0; k + 1 < work.outline.count; ++k) {
            const API_Coord3D& a = work.outline[k];
            const API_Coord3D& b = work.outline[k + 1];
            if (TestSegmentIntersection(s.begin.x, s.begin.y, s.end.x, s.end.y, a.x, a.y, b.x,
                                        b.y, &tol) == 1)
                return false;
        }
        // Comparing with earlier lines only tests each pair once.
        for (Int32 j = 0; j < i; ++j) {
            const MV_Segment3D& t = work.breakLines[j];
            if (TestSegmentIntersection(s.begin.x, s.begin.y, s.end.x, s.end.y, t.begin.x,
                                        t.begin.y, t.end.x, t.end.y, &tol) == 1)
                return false;
        }
    }
    return true;
}

// Overwrites work.outline and work.points on the way, so it must not be called while these are
// still needed for another outline.
void GetTerrainHeightRange(TerrainWorkRec& work, const MV_List<API_Coord3D>& outline,
                           double& lowest, double& highest)
{
    work.outline = outline;
    bool missing = false;
    const bool collected = CollectOutlineSurveyPoints(work, missing);
    TerrainHeightRange(work, collected, lowest, highest);
}

// Without collected heights both results keep their empty starting values, which callers must not
// take for real heights. Otherwise the range covers the corners and the points between them.
void TerrainHeightRange(const TerrainWorkRec& work, bool collected, double& lowest, double& highest)
{
    lowest = EmptyBoxMin;
    highest = EmptyBoxMax;
    if (!collected)
        return;
    for (const MV_List<API_Coord3D>* list : {&work.outline, &work.points})
        for (Int32 i = 0; i < list->count; ++i) {
            lowest = std::min(lowest, (*list)[i].z);
            highest = std::max(highest, (*list)[i].z);
        }
}

// --- the mesh ---------------------------------------------------------------------------------

void WriteTerrainSettingsToMesh(const TerrainSettings& s, API_Element& mesh)
{
    API_MeshType& m = mesh.mesh;
    mesh.header.layer = Int16(s.layer);
    m.contLtype = Int16(s.lineType);
    m.contPen = Int16(s.contourPen);
    m.levelLinePen = Int16(s.ridgePen);
    m.planRidgeDisplay = UInt8(s.triangles2D);
    m.buildingMaterial = Int16(s.buildingMaterial);
    // Unpacks the number that ReadTerrainSettingsFromMesh packs: 1 sets the first flag, 2 the
    // second, 3 or more both.
    m.cutFillPenOverride[0] = UInt8(s.overrideSwitch == 1 || s.overrideSwitch >= 3 ? 1 : 0);
    m.cutFillPenOverride[1] = UInt8(s.overrideSwitch >= 2 ? 1 : 0);
    m.cutFillPen = Int16(s.fillPen);
    m.cutFillBGPen = Int16(s.fillBackPen);
    m.sectContPen = Int16(s.fillContourPen);
    m.overrideTopMat = s.topOverride == 1;
    m.overrideSideMat = s.sideOverride == 1;
    m.overrideBotMat = s.bottomOverride == 1;
    m.topMat = Int16(s.topMaterial);
    m.sideMat = Int16(s.sideMaterial);
    m.botMat = Int16(s.bottomMaterial);
    m.ridgeMode = s.triangles3D == 1 ? 2 : 0;
}

// Marks the mesh as a terrain and keeps its offset, level and modification stamp in the tag. The
// mesh must already exist in the project, since its GUID and header are used.
bool WriteTerrainTag(const API_Element& mesh, const API_Coord& offset)
{
    ElemInfo info;
    info.guid = mesh.header.guid;
    info.number = mesh.header.modiStamp;
    info.value1 = offset.x;
    info.value2 = offset.y;
    info.value3 = mesh.mesh.level;
    return WriteElemTag(info, ElemKindTerrain, mesh.header);
}

// Creates the mesh from the outline, break lines and points in work, which must have been through
// ResolveBreakLineHeights. On success mesh holds the created element, and the caller uses its GUID
// for the contour lines.
bool TerrainBuildMesh(TerrainWorkRec& work, const double* verticalOffset, API_Element& mesh,
                      API_ElementMemo& memo)
{
    std::memset(&mesh, 0, sizeof(mesh));
    std::memset(&memo, 0, sizeof(memo));
    if (work.pointUsed.count != work.points.count)
        return false;  // the flags could not be allocated
    mesh.header.typeID = API_MeshID;
    if (ACAPI_Element_GetDefaults(&mesh, nullptr) != NoError)
        return false;
    const Int32 story = GetCurrentStoryIndex();
    mesh.header.floorInd = Int16(story);
    WriteTerrainSettingsToMesh(work.settings, mesh);
    mesh.mesh.skirtDisplay = 1;
    // The level is relative to the story, so the story's height is taken off again. With the story
    // at 3.0 and an offset of 0.5 the level is -3.5, which puts the mesh's zero at -0.5 on any
    // story.
    mesh.mesh.level = -GetStoryLevel(Int16(story)) - (verticalOffset != nullptr ? *verticalOffset : 0.0);

    // Level coordinates: the break lines chained where one begins at the end of the one
    // before, then the survey points that end no line.
    std::vector<API_MeshLevelCoord> levels;
    std::vector<Int32> levelEnds;
    // The id is the position among the level points for now. It is moved past the polygon's ids
    // once these points are complete.
    auto add = [&](const API_Coord3D& c) {
        levels.push_back({c, Int32(levels.size()), 0});
    };
    const Int32 lineCount = work.breakLines.count;
    for (Int32 i = 0; i < lineCount; ++i) {
        const MV_Segment3D& s = work.breakLines[i];
        add(s.begin);
        const bool last = i + 1 == lineCount;
        // When the next line starts where this one ends, the shared point is added once, as the
        // next line's start. Lines A-B, B-C and D-E give the levels A, B, C, D, E with ends 3 and
        // 5; a single point F adds the end 6.
        const bool joins = !last && std::fabs(s.end.x - work.breakLines[i + 1].begin.x) < CoordTolerance &&
                           std::fabs(s.end.y - work.breakLines[i + 1].begin.y) < CoordTolerance;
        if (!joins) {
            add(s.end);
            levelEnds.push_back(Int32(levels.size()));
        }
    }
    for (Int32 i = 0; i < work.points.count; ++i)
        if (!work.pointUsed[i]) {
            add(work.points[i]);
            levelEnds.push_back(Int32(levels.size()));
        }
    const Int32 n = work.outline.count;
    // Level points take vertex ids after the polygon's, so that no id names two vertices.
    for (API_MeshLevelCoord& l : levels)
        l.vertexID += n;

    // The host counts polygon vertices from 1, so these arrays have an extra slot 0. The level
    // arrays count from 0 and have none.
    memo.coords = NewHandle<API_Coord>(size_t(n) + 1);
    memo.pends = NewHandle<Int32>(2);
    memo.meshPolyZ = NewHandle<double>(size_t(n) + 1);
    memo.meshLevelCoords = NewHandle<API_MeshLevelCoord>(levels.size());
    memo.meshLevelEnds = NewHandle<Int32>(levelEnds.size());
    memo.vertexIDs = NewHandle<UInt32>(size_t(n) + 1);
    // The handles are tested together, so that one call releases whatever was allocated.
    if (memo.coords == nullptr || memo.pends == nullptr || memo.meshPolyZ == nullptr ||
        memo.meshLevelCoords == nullptr || memo.meshLevelEnds == nullptr || memo.vertexIDs == nullptr) {
        DisposeElemMemo(&memo);
        return false;
    }
    double lowest = EmptyBoxMin;
    for (Int32 i = 1; i <= n; ++i) {
        const API_Coord3D& c = work.outline[i - 1];
        (*memo.coords)[i] = {c.x, c.y};
        (*memo.meshPolyZ)[i] = c.z;
        (*memo.vertexIDs)[i] = UInt32(i == n ? 1 : i);
        lowest = std::min(lowest, c.z);
    }
    (*memo.vertexIDs)[0] = UInt32(n - 1);
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = n;
    for (size_t i = 0; i < levels.size(); ++i) {
        (*memo.meshLevelCoords)[i] = levels[i];
        lowest = std::min(lowest, levels[i].c.z);
    }
    for (size_t i = 0; i < levelEnds.size(); ++i)
        (*memo.meshLevelEnds)[i] = levelEnds[i];
    mesh.mesh.poly.nCoords = n;
    mesh.mesh.poly.nSubPolys = 1;
    mesh.mesh.poly.nArcs = 0;
    MV_String id = work.settings.name;
    SetMemoElementIdText(memo, id);

    // The skirt is measured down from the mesh's zero. A lowest height of -2.5 gives 3.5, so the
    // bottom is at -3.5; a lowest height of 10 gives -9, so the bottom is at 9.
    mesh.mesh.skirtLevel = 1.0 - lowest;  // the body's bottom 1 below the lowest point
    mesh.mesh.builderFlag = 0;
    // The own-creation flag of a failure is cleared with its step (RunTerrainCommand).
    CreatingOwnElements = true;
    if (CreateElementSafe(&mesh, &memo, true) != NoError)
        return false;
    ACAPI_Element_AttachObserver(mesh.header.guid);
    // Without its tag the mesh would not be known as a terrain, so a failed tag fails the build
    // and the command takes the new mesh back.
    if (!WriteTerrainTag(mesh, work.projectOffset))
        return false;
    const auto& services = InstalledLibPartLookupServices();
    // The message is optional: without an installed alert service the build succeeds silently.
    if (services.showAlertBox != nullptr)
        services.showAlertBox(-3, MV_String(""), LocalString(StringList::ToolTexts, CreatedEntry),
                              MV_String(""));
    return true;
}

// --- the command ------------------------------------------------------------------------------

namespace {

// Must run before the fill is deleted, since these values are all that the replacement takes over
// from it.
void ReadHatchAttributes(const API_Element& fill, HatchAttributes& attributes)
{
    attributes.story = fill.header.floorInd;
    attributes.layer = fill.header.layer;
    attributes.contourPen = fill.hatch.contPen;
    attributes.fillPen = fill.hatch.fillPen;
    attributes.fillBackgroundPen = fill.hatch.fillBGPen;
    attributes.fillIndex = fill.hatch.fillInd;
    attributes.contourLineType = fill.hatch.contLtype;
    GetElementIdString(attributes.elementId, fill);
}

// The body of the build: 0, 19 or 43. Nothing of the project is changed before the corners
// and break lines are known to make a terrain.
// The survey points were collected into work before the dialog (collected: every corner got
// a height).
Int32 BuildTerrainCommandBody(TerrainWorkRec& work, bool collected, Int32 readCount,
                              const MV_List<API_Coord3D>& outline, const API_Element& fill,
                              const double* verticalOffset, API_Element& mesh,
                              API_ElementMemo& memo)
{
    // This case is let through to here so that the user sees the dialog first. The project is
    // still untouched.
    if (!collected)
        return MessageCornersWithoutPoints;
    if (!CollectOutlineBreakLines(work) || !ResolveBreakLineHeights(work))
        return MessageObjectFailure;
    if (!BreakLinesFitOutline(work))
        return MessageObjectFailure;
    // The counts differ when AssignOutlineCornerHeights dropped corners without a survey point. A
    // fill read with 6 entries that keeps 5 is then deleted and drawn again from those 5; with
    // equal counts the user's own fill stays.
    if (outline.count != readCount) {
        HatchAttributes attributes;
        ReadHatchAttributes(fill, attributes);
        API_Elem_Head head = fill.header;
        if (ACAPI_Element_Delete(&head, 1) != NoError)
            return MessageObjectFailure;
        MV_List<API_Coord> plan;
        for (Int32 i = 0; i < outline.count; ++i)
            plan.Insert(API_Coord{outline[i].x, outline[i].y}, -1);
        if (plan.count != outline.count)
            return MessageObjectFailure;
        API_Element made;
        if (CreateHatchFromPolygon(plan, attributes, made) != 1)
            return MessageObjectFailure;
        const ElemInfo info;
        // The new fill needs the outline tag, because TerrainFromHatches accepts no fill without
        // it.
        if (!WriteElemTag(info, ElemKindOutline, made.header))
            return MessageObjectFailure;
    }
    if (!TerrainBuildMesh(work, verticalOffset, mesh, memo))
        return MessageObjectFailure;
    return 0;
}

}  // namespace

// Heights are 0 until AssignOutlineCornerHeights sets them. A shorter outline than the polygon
// means that an insertion failed.
bool GetFillOutline3D(const API_Elem_Head& element, MV_List<API_Coord3D>& outline)
{
    outline.Clear();
    MV_List<API_Coord> plan;
    if (!ReadElementPolygon(element, plan) || plan.handle == nullptr)
        return false;
    for (Int32 i = 0; i < plan.count; ++i)
        outline.Insert(API_Coord3D{plan[i].x, plan[i].y, 0.0}, -1);
    return outline.count == plan.count;
}

// Rebuilds the outline from the corners that have a survey point, taking over the point's exact
// position and height. False only means that a list could not grow; dropped corners show in the
// outline's count.
bool AssignOutlineCornerHeights(MV_List<API_Coord3D>& outline, const SurveyPointReading& reading)
{
    std::vector<API_Coord> plan(reading.points.size());
    std::transform(reading.points.begin(), reading.points.end(), plan.begin(),
                   [](const SurveyPointReading::Point& p) { return p.position; });
    // With no survey points no corner can be kept. The empty outline is a valid answer, which
    // TerrainFromHatches reports as too few nodes.
    if (plan.empty()) {
        outline.Clear();
        return true;
    }
    const PlanPointIndex index(plan, CoordTolerance);
    MV_List<API_Coord3D> kept;
    Int32 keep = 0;
    for (Int32 i = 0; i + 1 < outline.count; ++i) {
        const Int32 k = index.FirstWithin({outline[i].x, outline[i].y});
        if (k >= 0) {
            kept.Insert(API_Coord3D{plan[size_t(k)].x, plan[size_t(k)].y,
                                    reading.points[size_t(k)].height},
                        -1);
            ++keep;
        }
    }
    // The repeated last corner was skipped by the loop, so the outline is closed again here. Four
    // corners with one unmatched give 3 kept and 4 entries.
    if (keep > 0) {
        if (kept.count > 0)
            kept.Insert(kept[0], -1);
        ++keep;
    }
    outline = kept;
    return kept.count == keep && outline.count == keep;
}

// Fills a request from work and contour, runs the dialog and copies the answers back. It returns 0
// when confirmed and 1 when cancelled or when no dialog is installed. The dialog gets a pointer to
// work.settings, while the other values come back only on 0.
Int32 TerrainSettingsDialogLoop(TerrainWorkRec& work, Int16 mode, Int32 count,
                                double* verticalOffset, ContourLineCls* contour)
{
    TerrainDialogRequest request;
    request.settings = &work.settings;
    request.mode = mode;
    request.headerMode = work.dialogHeaderMode;
    request.editedCount = count;
    // An edited terrain shows its own contour settings. In the other modes the stored defaults are
    // the starting values, also for a new terrain that passes a contour.
    if ((mode == TerrainDlgEditing || mode == TerrainDlgEditingWithContours) && contour != nullptr)
        request.contour = contour->settings;
    else if (work.contourDefaults != nullptr)
        request.contour = *work.contourDefaults;
    // Relies on the numeric order of the mode constants: creation and the modes above it exchange
    // contour data with the dialog.
    if (mode >= TerrainDlgCreation && contour != nullptr) {
        request.morphology = UInt16(contour->gradient);
        request.lowest = contour->lowestZ;
        request.highest = contour->highestZ;
    }
    // Cleared before the dialog, so a cancelled one leaves no old offset behind.
    if (verticalOffset != nullptr)
        *verticalOffset = 0.0;
    const auto run = DialogServices.settingsPair;
    if (run == nullptr || run(request) != 0)
        return 1;
    // These flags are what ApplyTerrainSettingsChanges later reads to decide what to write.
    std::memcpy(work.modified, request.modified, sizeof(work.modified));
    if (verticalOffset != nullptr)
        *verticalOffset = request.verticalOffset;
    if (work.contourDefaults != nullptr)
        *work.contourDefaults = request.contour;
    if (mode >= TerrainDlgCreation && contour != nullptr) {
        contour->settings = request.contour;
        std::memcpy(contour->changed, request.contourModified, sizeof(contour->changed));
        contour->gradient = Int16(request.morphology);
    }
    return 0;
}

// Checks the fill, collects the heights, asks for the settings and then builds. Returns 0 on
// success and also when the user cancels; any other value is the number of a message.
Int32 TerrainFromHatches(TerrainWorkRec& work, const API_Element& fill)
{
    ContourLineCls contour;
    API_ElementUserData userData{};
    ElemInfo info;
    const GSErrCode read = ACAPI_Element_GetUserData(&fill.header, &userData);
    const bool tagged = read == NoError && ReadElemTag(info, ElemKindOutline, userData);
    BMKillHandle(&userData.dataHdl);
    // A failed read is told apart from a fill that simply has no user data, which gets the message
    // that it is no outline.
    if (read != NoError && read != APIERR_NOUSERDATA)
        return MessageObjectFailure;
    if (!tagged)
        return MessageNoOutline;
    MV_List<API_Coord3D> outline;
    if (!GetFillOutline3D(fill.header, outline))
        return MessageObjectFailure;
    // Kept from before corners are dropped, so that the build can tell whether the fill must be
    // drawn again.
    const Int32 readCount = outline.count;
    // Every survey point is read once; the dialog's height range and the build both use the
    // one collection.
    SurveyPointReading reading;
    if (!reading.Read() || !AssignOutlineCornerHeights(outline, reading))
        return MessageObjectFailure;
    // The closing corner is counted too, so 4 entries are the least for a triangle.
    if (outline.count < 4)
        return MessageFewOutlineNodes;
    if (work.defaults != nullptr)
        CopyTerrainSettings(work.settings, *work.defaults);
    work.outline = outline;
    if (work.outline.count != outline.count)
        return MessageObjectFailure;
    bool missing = false;
    // The corners were matched against all survey points, but this takes only those visible on the
    // story. A corner whose point is hidden or on another story can therefore still be missing
    // here.
    const bool collected = CollectOutlineSurveyPoints(work, reading, missing);
    if (!collected && !missing)
        return MessageObjectFailure;  // a list could not grow
    double lowest = EmptyBoxMin, highest = EmptyBoxMax;
    TerrainHeightRange(work, collected, lowest, highest);
    contour.lowestZ = lowest;
    contour.highestZ = highest;
    contour.gradient = 0;
    work.dialogHeaderMode = 2;
    double verticalOffset = 0.0;
    if (TerrainSettingsDialogLoop(work, TerrainDlgCreation, -1, &verticalOffset, &contour) != 0)
        return 0;
    // The confirmed settings become the defaults before the build, so they are kept even if it
    // fails.
    if (work.defaults != nullptr)
        CopyTerrainSettings(*work.defaults, work.settings);
    ACAPI_Element_Select(nullptr, 0, false);
    API_Element mesh;  // the build clears it first
    API_ElementMemo memo;
    // Redrawing the fill and creating the mesh are one undo step, so a failed build also brings
    // back the user's fill.
    const Int32 result = RunTerrainCommand([&] {
        return BuildTerrainCommandBody(work, collected, readCount, outline, fill, &verticalOffset,
                                       mesh, memo);
    });
    if (result != 0)
        return result;
    Rebuild();
    // The contour lines are a step of their own after the terrain's; one that is rolled back
    // ends no batch, so the own-creation flag is cleared here.
    const Int32 contours = AddContourLinesToNewTerrain(contour, mesh.header.guid);
    if (contours != 0)
        CreatingOwnElements = false;
    return contours;
}
