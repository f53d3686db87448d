// terrain/CurveChains.cpp - the selected curves as chords.
#include "CurveChains.h"

#include "ElementUtils.h"
#include "Geometry.h"
#include "InputServices.h"

#include "common/Arcs.h"
#include "common/Bezier.h"
#include "common/Constants.h"
#include "hostcalls/ElementCalls.h"
#include "model/Collection.h"

#include "GSRoot.h"
#include "HostGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Turns the selected lines, arcs, circles, polylines and splines into straight segments and can
// order segments into chains. CurvesToPointChains collects the elements, has the division of
// curves chosen, and sends each element's chords through Offer, which appends a chord only if it
// has length and crosses no earlier one. SegmentCrossIndex makes that test fast by sorting
// segments into grids by size; it knows them by their position in the list, so the list may only
// grow at its end while an index is in use. ChainSegments moves and reverses segments, so it
// belongs after that stage.
constexpr double RatioTolerance = 1e-12;
constexpr UInt64 MemoMaskEveryday = 0x7FFFFFFBFFFFFFFull;
// The counts the segmentation dialog offers; one outside them divides nothing.
constexpr Int32 MaxSegmentCount = 100;
// More chords than this by length (a length far below the radius) divide nothing.
constexpr double MaxArcChords = 1e7;

// A segment's box, widened so that any crossing the test can report lies inside it despite
// rounding.
SegmentBox Widened(const MV_Segment2D& s)
{
    SegmentBox b{std::min(s.begin.x, s.end.x), std::min(s.begin.y, s.end.y),
                 std::max(s.begin.x, s.end.x), std::max(s.begin.y, s.end.y)};
    // The margin grows with the coordinates, as rounding does: for a segment from 0 to 1000 it is
    // 1e-6 + 1e-6 = 2e-6. It is also never zero, so a box always has a positive size for choosing
    // its level.
    const double m = 1e-6 + 1e-9 * std::max({std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1),
                                             std::fabs(b.y1), b.x1 - b.x0, b.y1 - b.y0});
    return {b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
}

// Boxes that merely touch count as overlapping, so the exact test still decides those cases.
bool Overlap(const SegmentBox& a, const SegmentBox& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

}  // namespace

// Takes in the segments already in the list, so new ones are tested against them as well.
SegmentCrossIndex::SegmentCrossIndex(const MV_List<MV_Segment2D>& segments) : segments_(segments)
{
    Sync();
}

// The number of boxes tells how many segments are indexed, so only those appended since the last
// call are added. A segment removed or moved in the list would leave its box at the wrong
// position.
void SegmentCrossIndex::Sync()
{
    for (Int32 i = Int32(boxes_.size()); i < segments_.count; ++i)
        Add(i);
}

// Floor, not a plain cast, which rounds toward zero: with size 1 the offsets -0.5 and 0.5 belong
// to cells -1 and 0, while a cast would put both in cell 0.
Int64 SegmentCrossIndex::Cell(double offset, double size)
{
    return Int64(std::floor(offset / size));
}

// Two cells may share a key. That only adds candidates, since each one still has to pass the box
// test and the exact test.
UInt64 SegmentCrossIndex::Key(Int64 ix, Int64 iy)
{
    return UInt64(ix) * 0x9E3779B97F4A7C15ull ^ UInt64(iy);
}

// Files the segment under the level that fits its size, so that long and short segments each take
// up only a few cells.
void SegmentCrossIndex::Add(Int32 i)
{
    const SegmentBox box = Widened(segments_[i]);
    if (boxes_.empty()) {
        // The first box sets the origin for good; the stored cells are counted from it, so moving
        // it later would invalidate them.
        originX_ = box.x0;
        originY_ = box.y0;
    }
    boxes_.push_back(box);
    seen_.push_back(0);
    int exponent = 0;
    // The exponent gives the next power of two above the longer side: a side of 3 is 0.75 * 4, so
    // the exponent is 2 and the cell size 4. A box is thus smaller than a cell and touches at most
    // about two cells in each direction.
    std::frexp(std::max(box.x1 - box.x0, box.y1 - box.y0), &exponent);
    Level& level = levels_[exponent];
    level.members.push_back(i);
    const double size = std::ldexp(1.0, exponent);
    for (Int64 ix = Cell(box.x0 - originX_, size); ix <= Cell(box.x1 - originX_, size); ++ix)
        for (Int64 iy = Cell(box.y0 - originY_, size); iy <= Cell(box.y1 - originY_, size); ++iy)
            level.cells[Key(ix, iy)].push_back(i);
}

// Visits each size level, since a segment of any length may cross this one, and returns at the
// first crossing found.
bool SegmentCrossIndex::CrossesAny(const MV_Segment2D& segment)
{
    Sync();
    const SegmentBox box = Widened(segment);
    // A new stamp makes all earlier marks in seen_ stale at once, with no need to clear them.
    ++stamp_;
    const auto test = [&](Int32 i) {
        // A segment may be listed in several cells; the mark keeps it from being tested twice in
        // one query.
        if (seen_[size_t(i)] == stamp_)
            return false;
        seen_[size_t(i)] = stamp_;
        const MV_Segment2D& other = segments_[i];
        // The cheap box test comes first and spares the exact test for distant segments.
        return Overlap(box, boxes_[size_t(i)]) &&
               BreakLinesCross(segment.begin, segment.end, other.begin, other.end);
    };
    for (const auto& [exponent, level] : levels_) {
        const double size = std::ldexp(1.0, exponent);
        const Int64 ix0 = Cell(box.x0 - originX_, size), ix1 = Cell(box.x1 - originX_, size);
        const Int64 iy0 = Cell(box.y0 - originY_, size), iy1 = Cell(box.y1 - originY_, size);
        // When the query covers at least as many cells as the level has segments, going through
        // the segments directly is no more work: 50 by 40 cells against 300 members scans the 300.
        // The product is taken in double because it could overflow an integer.
        if (double(ix1 - ix0 + 1) * double(iy1 - iy0 + 1) >= double(level.members.size())) {
            for (const Int32 i : level.members)
                if (test(i))
                    return true;
            continue;
        }
        for (Int64 ix = ix0; ix <= ix1; ++ix)
            for (Int64 iy = iy0; iy <= iy1; ++iy) {
                // Uses find because the level is const here and a lookup must not create empty
                // cells.
                const auto found = level.cells.find(Key(ix, iy));
                if (found != level.cells.end())
                    for (const Int32 i : found->second)
                        if (test(i))
                            return true;
            }
    }
    return false;
}

namespace {

// Appends the segment unless it has no length or crosses one made before.
void Offer(MV_List<MV_Segment2D>& segments, SegmentCrossIndex& index, API_Coord a, API_Coord b)
{
    const MV_Segment2D segment{a, b};
    // The earlier segment wins: a chord that crosses one already in the list is dropped, so the
    // order in which elements are offered decides which survive.
    if (!PointsCoincide(a, b) && !index.CrossesAny(segment))
        segments.Insert(segment, -1);
}

// For a whole circle the stored angles are ignored and a full turn from 0 is used. Both half axes
// get the one radius, so this fits circular elements only.
MV_Arc CircleArc(const API_Element& element, bool whole)
{
    MV_Arc arc;
    arc.centerX = element.arc.origC.x;
    arc.centerY = element.arc.origC.y;
    arc.beginAngle = whole ? 0.0 : element.arc.begAng;
    arc.endAngle = whole ? 2.0 * std::numbers::pi : element.arc.endAng;
    arc.semiAxisA = arc.semiAxisB = element.arc.r;
    arc.axisRatio = 1.0;
    arc.rotation = 0.0;
    return arc;
}

// CurvesToPointChains uses this to leave ellipses out, since ArcDivision works from a single
// radius.
bool Circular(const API_Element& element)
{
    return std::fabs(element.arc.ratio - 1.0) < RatioTolerance;
}

// The arc record whose begin index is vertex k; null when none.
const API_PolyArc* ArcAt(const API_ElementMemo& memo, Int32 arcCount, Int32 k)
{
    // A null record handle ends the loop before it is read. The pointer returned points into the
    // memo and is valid only until the memo is disposed of.
    for (Int32 i = 0; memo.parcs != nullptr && i < arcCount; ++i)
        if ((*memo.parcs)[i].begIndex == k)
            return &(*memo.parcs)[i];
    return nullptr;
}

}  // namespace

// The installed record is looked up on each call, so a changed setting takes effect at the next
// curve. With none installed, a fixed record stands in.
const CurveSegmentationRec& InstalledCurveSegmentation()
{
    static const CurveSegmentationRec fallback = {true, 1.0, 36};
    const CurveSegmentationRec* s = InstalledTerrainInputServices().curveSegmentation;
    return s != nullptr ? *s : fallback;
}

// Fills angles with the division points, both ends included, so success means at least two
// entries. On false the list is empty and ArcChords makes nothing of the arc. By count, a full
// circle with 36 gives steps of 10 degrees and 37 angles.
bool ArcDivision(double begin, double end, double radius, const CurveSegmentationRec& segmentation,
                 std::vector<double>& angles)
{
    angles.clear();
    const double sweep = end - begin;
    if (segmentation.byCount) {
        const Int32 n = segmentation.count;
        if (n < 1 || n > MaxSegmentCount)
            return false;
        const double step = sweep / double(n);
        // Each angle is computed from the start rather than by adding steps, so rounding doesn't
        // build up; the end is then added exactly as given.
        for (Int32 i = 0; i < n; ++i)
            angles.push_back(begin + double(i) * step);
        angles.push_back(end);
        return true;
    }
    // A length that is not positive, or longer than the diameter, has no step.
    const double length = segmentation.length;
    // Written as negated comparisons so that NaN is refused too. A length above the diameter would
    // take the arcsine below out of its range.
    if (!(length > 0.0) || !(radius > 0.0) || length > 2.0 * radius || !std::isfinite(length))
        return false;
    // A chord of length c on radius r spans 2 * asin(c / 2r): length 1 on radius 1 gives 60
    // degrees. The sign follows the sweep, so an arc running backwards is stepped downward.
    const double step = std::copysign(2.0 * std::asin(length / (2.0 * radius)), sweep);
    // A step that reaches or passes the whole sweep divides nothing, so the arc is refused instead
    // of becoming one chord.
    if (!(std::fabs(step) > 0.0) || std::fabs(step) >= std::fabs(sweep) ||
        std::fabs(sweep / step) > MaxArcChords)
        return false;
    const auto before = [&](double w) { return sweep > 0.0 ? w < end : w > end; };
    angles.push_back(begin);
    // The last chord takes what is left: a sweep of 90 degrees with steps of 60 gives 0, 60 and
    // 90. The strict comparison keeps the end from being added twice.
    for (double w = begin + step; before(w); w += step)
        angles.push_back(w);
    angles.push_back(end);
    return true;
}

namespace {

void ArcChords(const MV_Arc& arc, const CurveSegmentationRec& segmentation,
               MV_List<MV_Segment2D>& segments, SegmentCrossIndex& index)
{
    if (!(arc.semiAxisA > 0.0) || !(arc.semiAxisB > 0.0))
        return;
    std::vector<double> angles;
    if (!ArcDivision(arc.beginAngle, arc.endAngle, arc.semiAxisA, segmentation, angles))
        return;
    API_Coord previous = arc.PointAt(angles.front());
    for (size_t i = 1; i < angles.size(); ++i) {
        const API_Coord next = arc.PointAt(angles[i]);
        Offer(segments, index, previous, next);
        // Moves on even when the chord was refused, so the next one starts at its true point on
        // the arc and a gap remains where the refused chord would lie.
        previous = next;
    }
}

// The diameter of the polyline's smallest arc; infinity when it has none.
double PolylineSmallestArcDiameter(const API_Element& element)
{
    double smallest = std::numeric_limits<double>::infinity();
    API_ElementMemo memo{};
    // When the memo can't be read, the result stays infinity and the polyline sets no limit.
    if (ACAPI_Element_GetMemo(element.header.guid, &memo, MemoMaskEveryday) == NoError &&
        memo.coords != nullptr && memo.parcs != nullptr) {
        // The handle's size is in bytes, so dividing by the record size gives the number of
        // entries.
        const Int32 coordCount = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) /
                                 Int32(sizeof(API_Coord));
        const Int32 arcCount = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.parcs)) /
                               Int32(sizeof(API_PolyArc));
        for (Int32 i = 0; i < arcCount; ++i) {
            const API_PolyArc& record = (*memo.parcs)[i];
            // Vertices count from 1 here, and an arc also needs the vertex after its own, so both
            // indices must lie inside the coordinates.
            if (record.begIndex < 1 || record.begIndex + 1 >= coordCount)
                continue;
            const API_Coord a = (*memo.coords)[record.begIndex];
            const API_Coord b = (*memo.coords)[record.begIndex + 1];
            // An arc is derived from its chord and angle; with coinciding ends there is no chord
            // to derive it from.
            if (PointsCoincide(a, b))
                continue;
            MV_Arc arc;
            ArcFromChordAngle(arc, a, b, record.arcAngle);
            if (arc.semiAxisA > 0.0)
                smallest = std::min(smallest, 2.0 * arc.semiAxisA);
        }
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return smallest;
}

// The diameter of the smallest circular curve among the elements (arcs, circles, the arcs of
// polylines): no segment length above it divides that curve. Infinity when there is none.
double SmallestCurveDiameter(const MV_List<API_Element>& all)
{
    // Splines don't take part, so a selection with no other curves gives infinity.
    double smallest = std::numeric_limits<double>::infinity();
    for (Int32 i = 0; i < all.count; ++i) {
        const API_Element& e = all[i];
        if ((e.header.typeID == API_ArcID || e.header.typeID == API_CircleID) && e.arc.r > 0.0)
            smallest = std::min(smallest, 2.0 * e.arc.r);
        else if (e.header.typeID == API_PolyLineID && e.polyLine.poly.nArcs > 0)
            smallest = std::min(smallest, PolylineSmallestArcDiameter(e));
    }
    return smallest;
}

bool PolylineToSegments(const API_Element& element, MV_List<MV_Segment2D>& segments,
                        MV_List<API_Elem_Head>& heads, SegmentCrossIndex& index)
{
    API_ElementMemo memo{};
    if (ACAPI_Element_GetMemo(element.header.guid, &memo, MemoMaskEveryday) != NoError ||
        memo.coords == nullptr || memo.pends == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    // The header is recorded once the memo is read, before any chord is offered, so a polyline is
    // listed even if all its chords are refused.
    heads.Insert(element.header, -1);
    const Int32 coordCount = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) /
                             Int32(sizeof(API_Coord));
    const Int32 endCount = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) /
                           Int32(sizeof(Int32));
    const Int32 arcCount = memo.parcs == nullptr
                               ? 0
                               : BMGetHandleSize(reinterpret_cast<GSHandle>(memo.parcs)) /
                                     Int32(sizeof(API_PolyArc));
    const API_Coord* coords = *memo.coords;
    // Entry c holds the last vertex of part c, and the part starts one after the previous entry:
    // ends of 0, 5 and 9 give the vertices 1 to 5 and 6 to 9. No edge is made from one part to the
    // next.
    for (Int32 c = 1; c < endCount; ++c) {
        const Int32 first = (*memo.pends)[c - 1] + 1;
        // Limited to the coordinates present, so that reading vertex k + 1 stays in range.
        const Int32 last = std::min((*memo.pends)[c], coordCount - 1);
        for (Int32 k = first; k >= 1 && k < last; ++k) {
            const API_Coord a = coords[k];
            const API_Coord b = coords[k + 1];
            if (PointsCoincide(a, b))
                continue;
            // An edge is straight unless an arc record starts at its first vertex.
            if (const API_PolyArc* record = ArcAt(memo, arcCount, k)) {
                MV_Arc arc;
                ArcFromChordAngle(arc, a, b, record->arcAngle);
                ArcChords(arc, InstalledCurveSegmentation(), segments, index);
            } else {
                Offer(segments, index, a, b);
            }
        }
    }
    // The coordinates and arc records are read in place above, so the memo can be released only
    // after the loops.
    ACAPI_DisposeElemMemoHdls(&memo);
    return true;
}

bool SplineToSegments(const API_Element& element, MV_List<MV_Segment2D>& segments,
                      MV_List<API_Elem_Head>& heads, SegmentCrossIndex& index)
{
    API_ElementMemo memo{};
    if (ACAPI_Element_GetMemo(element.header.guid, &memo, MemoMaskEveryday) != NoError ||
        memo.coords == nullptr || memo.bezierDirs == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    heads.Insert(element.header, -1);
    // The smaller of the two counts, so every anchor has a direction. Unlike a polyline's
    // vertices, the anchors are read from entry 0.
    const Int32 n = std::min(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) /
                                 Int32(sizeof(API_Coord)),
                             BMGetHandleSize(reinterpret_cast<GSHandle>(memo.bezierDirs)) /
                                 Int32(sizeof(API_SplineDir)));
    MV_List<API_Coord> anchors;
    MV_List<API_SplineDir> dirs;
    for (Int32 i = 0; i < n; ++i) {
        anchors.Insert((*memo.coords)[i], -1);
        dirs.Insert((*memo.bezierDirs)[i], -1);
    }
    // The anchors and directions are copies, so the memo can go before the division and the
    // failure return below has nothing left to free.
    ACAPI_DisposeElemMemoHdls(&memo);
    MV_List<API_Coord> points;
    if (!SplineToPoints(anchors, dirs, element.spline.closed, InstalledCurveSegmentation(),
                        points))
        return false;
    for (Int32 i = 0; i + 1 < points.count; ++i)
        if (!PointsCoincide(points[i], points[i + 1]))
            Offer(segments, index, points[i], points[i + 1]);
    return true;
}

}  // namespace

void ArcToSegments(const MV_Arc& arc, const CurveSegmentationRec& segmentation,
                   MV_List<MV_Segment2D>& segments)
{
    // A new index takes in what the list already holds, so the chords are checked against those
    // segments as well as each other.
    SegmentCrossIndex index(segments);
    ArcChords(arc, segmentation, segments, index);
}

// True with no points when there are fewer than two anchors or the directions don't match them in
// number. False only when the division or its memory fails, and then points holds just the first
// anchor.
bool SplineToPoints(const MV_List<API_Coord>& anchors, const MV_List<API_SplineDir>& dirs,
                    bool closed, const CurveSegmentationRec& segmentation,
                    MV_List<API_Coord>& points)
{
    points.Clear();
    const Int32 n = anchors.count;
    if (n < 2 || dirs.count != n)
        return true;
    std::vector<Geometry::Point2<double>> a;
    std::vector<Geometry::DirType> d;
    for (Int32 i = 0; i < n; ++i) {
        a.push_back(MakePoint2(anchors[i].x, anchors[i].y));
        d.push_back({dirs[i].lenPrev, dirs[i].lenNext, dirs[i].dirAng});
    }
    // The parameter advances by one per anchor, and the range is kept slightly inside the ends:
    // three anchors give 1.999 for an open spline and 2.999 for a closed one, which has an extra
    // piece back to the start.
    const double rangeEnd = closed ? double(n) - 0.001 : double(n) - 1.001;
    const Geometry::BezierDetails details(n, a.data(), d.data());
    const double length = Geometry::SplineLen(details, 0.001, rangeEnd);
    // A count becomes a step length: a spline 12 long divided in 4 has steps of 3. A count outside
    // the allowed range gives a step of 0, which skips the division and leaves only the end
    // points.
    const double step = segmentation.byCount
                            ? (segmentation.count >= 1 && segmentation.count <= MaxSegmentCount
                                   ? length / segmentation.count
                                   : 0.0)
                            : segmentation.length;
    points.Insert(anchors[0], -1);
    if (step > 0.0 && std::isfinite(step) && length > 0.0) {
        GSHandle params = BMAllocateHandle(0, 2, 0);
        if (params == nullptr)
            return false;
        const Int32 k = Geometry::DivSplinePart(n, a.data(), d.data(), closed, true, a[0], step,
                                                params);
        // Checks that the handle really holds k numbers before they are read, and frees it on this
        // path too.
        if (k < 0 || BMGetHandleSize(params) < Int32(size_t(k) * sizeof(double))) {
            BMKillHandle(&params);
            return false;
        }
        // The address is taken only after the division, since a handle's data may move when it
        // grows.
        const double* t = reinterpret_cast<const double*>(*params);
        for (Int32 i = 0; i < k; ++i) {
            const Geometry::Point2<double> p = Geometry::GetSplineVal(n, a.data(), d.data(), t[i]);
            points.Insert({p.x, p.y}, -1);
        }
        BMKillHandle(&params);
    }
    // The last point is the anchor itself and not a computed one, so an open spline ends exactly
    // on it and a closed one returns exactly to its start.
    points.Insert(closed ? anchors[0] : anchors[n - 1], -1);
    return true;
}

// The same crossing test as the index, without its boxes, over the whole list. It keeps no state,
// so the list may have been changed in any way between calls.
bool SegmentCrossesAny(const MV_Segment2D& segment, const MV_List<MV_Segment2D>& segments)
{
    for (Int32 i = 0; i < segments.count; ++i)
        if (BreakLinesCross(segment.begin, segment.end, segments[i].begin, segments[i].end))
            return true;
    return false;
}

namespace {

constexpr double ChainTolerance = 5e-5;

// Compares each axis on its own and strictly. Closeness doesn't carry over: two points may each
// match a third and still not match each other.
bool ChainEqual(const API_Coord& a, const API_Coord& b)
{
    return std::fabs(a.x - b.x) < ChainTolerance && std::fabs(a.y - b.y) < ChainTolerance;
}

// Moves the segment at from to position to, the ones between moving one place.
void MoveSegment(std::vector<MV_Segment2D>& s, size_t from, size_t to)
{
    // The copy is taken before the erase, and the target position counts after it: in A B C D,
    // moving 3 to 1 gives A D B C.
    const MV_Segment2D moved = s[from];
    s.erase(s.begin() + std::ptrdiff_t(from));
    s.insert(s.begin() + std::ptrdiff_t(to), moved);
}

void Reverse(MV_Segment2D& segment) { std::swap(segment.begin, segment.end); }

// True when each segment from the first position to the last ends where the next begins; a single
// segment counts as a chain.
bool FormChain(const std::vector<MV_Segment2D>& s, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k)
        if (!ChainEqual(s[k].end, s[k + 1].begin))
            return false;
    return true;
}

}  // namespace

// Reorders and reverses segments in place so that neighbours join end to begin, adding and
// removing none. The first pass puts segments that lie at a junction at the front; the second
// builds chains from the rest. Fewer than two segments are left as they are.
void ChainSegments(MV_List<MV_Segment2D>& segments)
{
    const size_t n = size_t(segments.count);
    if (n < 2)
        return;
    std::vector<MV_Segment2D> s;
    for (size_t i = 0; i < n; ++i)
        s.push_back(segments[Int32(i)]);
    const size_t m = n - 1;
    size_t block = 0;
    for (size_t i = 0; i < m; ++i) {
        size_t atStart = 0;
        size_t atEnd = 0;
        // Only later segments are counted, so two hits mean that at least three segments meet at
        // that end.
        for (size_t j = i + 1; j <= m; ++j) {
            if (ChainEqual(s[j].begin, s[i].begin) || ChainEqual(s[j].end, s[i].begin))
                ++atStart;
            if (ChainEqual(s[j].begin, s[i].end) || ChainEqual(s[j].end, s[i].end))
                ++atEnd;
        }
        // The segments shifted back by this move have all been visited already, so the loop goes
        // on correctly at i + 1.
        if (atStart >= 2 || atEnd >= 2)
            MoveSegment(s, i, block++);
    }
    // Starts behind the junction segments, which keep their place at the front. A follower put at
    // c + 1 becomes the next c, and so the chain grows.
    for (size_t c = block; c < m; ++c) {
        // Each restart puts another segment at c; the bound keeps a cycle of moves finite.
        size_t restarts = 0;
        for (size_t j = c + 1; j <= m;) {
            // Both end at the same point, so the other one is reversed to begin there and is
            // placed right behind c.
            if (ChainEqual(s[j].end, s[c].end)) {
                Reverse(s[j]);
                MoveSegment(s, j, c + 1);
                ++j;
            } else if (ChainEqual(s[j].begin, s[c].begin) && restarts < 4 * n) {
                // Both begin at the same point: the reversed segment now ends where c begins and
                // takes its place at c. The scan restarts because the open begin is now a
                // different point.
                Reverse(s[j]);
                MoveSegment(s, j, c);
                ++restarts;
                j = c + 1;
            } else if (ChainEqual(s[j].end, s[c].begin) && !FormChain(s, c, j) &&
                       restarts < 4 * n) {
                MoveSegment(s, j, c);
                ++restarts;
                j = c + 1;
            } else if (j != c + 1 && ChainEqual(s[j].begin, s[c].end)) {
                MoveSegment(s, j, c + 1);
                ++j;
            } else {
                ++j;
            }
        }
    }
    for (size_t i = 0; i < n; ++i)
        segments[Int32(i)] = s[i];
}

// An empty selection, or a division that is declined or not available, returns true with nothing
// added. False means that collecting or reading an element failed; segments and headers added
// before that stay in the lists.
bool CurvesToPointChains(bool onlyEditable, bool switchDatabase, MV_List<MV_Segment2D>& segments,
                         MV_List<API_Elem_Head>& heads)
{
    MV_List<API_Element> lines, arcs, circles, polylines, splines;
    for (const auto& [type, list] : {std::pair<Int16, MV_List<API_Element>*>{API_LineID, &lines},
                                     {API_ArcID, &arcs}, {API_CircleID, &circles},
                                     {API_PolyLineID, &polylines}, {API_SplineID, &splines}})
        if (!CollectElements(*list, true, type, onlyEditable, switchDatabase, -1))
            return false;
    MV_List<API_Element> all;
    bool curved = splines.count > 0;
    for (Int32 i = 0; i < lines.count; ++i)
        all.Insert(lines[i], -1);
    // Ellipses and elliptic arcs are left out here, so they get neither chords nor an entry in
    // heads.
    for (const MV_List<API_Element>* round : {&arcs, &circles})
        for (Int32 i = 0; i < round->count; ++i)
            if (Circular((*round)[i])) {
                all.Insert((*round)[i], -1);
                curved = true;
            }
    for (Int32 i = 0; i < polylines.count; ++i) {
        all.Insert(polylines[i], -1);
        curved = curved || polylines[i].polyLine.poly.nArcs > 0;
    }
    for (Int32 i = 0; i < splines.count; ++i)
        all.Insert(splines[i], -1);
    if (all.count == 0)
        return true;
    const TerrainInputServices& services = InstalledTerrainInputServices();
    // The division is asked for only when something curved is selected, with the smallest diameter
    // as the guide to usable lengths. The record passed is the one InstalledCurveSegmentation
    // reads later, so this must come before any chord is made.
    if (curved && (services.curveSegmentation == nullptr ||
                   services.runCurveSegmentation == nullptr ||
                   !services.runCurveSegmentation(*services.curveSegmentation,
                                                  SmallestCurveDiameter(all))))
        return true;
    // One index serves all elements, so crossings are found between different elements too. Lines
    // were put first in the list, so they win over curves that cross them.
    SegmentCrossIndex index(segments);
    for (Int32 i = 0; i < all.count; ++i) {
        const API_Element& e = all[i];
        switch (e.header.typeID) {
        case API_LineID:
            heads.Insert(e.header, -1);
            Offer(segments, index, e.line.begC, e.line.endC);
            break;
        case API_ArcID:
        case API_CircleID:
            heads.Insert(e.header, -1);
            // A circle is always divided as a full turn, an arc only when it is marked whole.
            ArcChords(CircleArc(e, e.header.typeID == API_CircleID || e.arc.whole),
                      InstalledCurveSegmentation(), segments, index);
            break;
        case API_PolyLineID:
            if (!PolylineToSegments(e, segments, heads, index))
                return false;
            break;
        case API_SplineID:
            if (!SplineToSegments(e, segments, heads, index))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
