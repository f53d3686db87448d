// tests/host/GeometryTest.cpp - the geometry module: polygon data, Bezier splines, vectors.
//
// Polygon data is built from contour tables; damaged records are made by one change each to a
// sound one. Spline lengths are checked against closed forms (lines, a parabola as a raised
// quadratic) and divisions by measuring the steps between the points found. Vector angles are
// checked against angles built in, from nearly parallel to nearly opposite.
#include "HostGeometry.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using Geometry::Point2;
using Geometry::Polygon2DData;
using P2 = Point2<double>;
// Exercises polygon records, Bezier splines and vectors with inputs whose results are known in
// closed form. Polygon tests build a record with MakePolygon, pass it through the integrity check,
// area, box and orientation, and free it. Its arrays count from 1 and leave entry 0 unused, except
// that contour end 0 must be 0. Spline tests turn control points into anchors and direction
// records with MakeChain, then take values, measure lengths and divide. Handles are allocated by
// hand, so a test has to release what it builds.
constexpr double kPi = std::numbers::pi;

// The edge runs from vertex begIndex to the next one, counted from 1 through all contours with
// their closing vertices. The angle is in radians; a positive one bulges to the right of the edge,
// so pi on an edge going right bulges down.
struct ArcOnEdge {
    Int32 begIndex;
    double angle;
};

// Returns a zeroed handle seen as an array of T, which the caller must release. The zeroing
// matters: MakePolygon never writes contour end 0, and the integrity check demands that it is 0.
// The byte size passes through Int32 and has to fit.
template <typename T>
T** NewArray(size_t count)
{
    GSHandle h = BMAllocateHandle(Int32(count * sizeof(T)), 2, 0);
    std::memset(*h, 0, count * sizeof(T));
    return reinterpret_cast<T**>(h);
}

// A polygon of the given contours (each closed by repeating its first point) and arcs, with
// 4-byte user data.
Polygon2DData MakePolygon(const std::vector<std::vector<P2>>& contours,
                          const std::vector<ArcOnEdge>& arcs = {})
{
    Polygon2DData poly;
    Geometry::InitPolygon2DData(&poly, 4, 4, 4, 4, nullptr, nullptr, nullptr, nullptr);
    // Counts the closing vertex of each contour too: a square with a square hole has 5 + 5 = 10
    // vertices.
    Int32 n = 0;
    for (const auto& c : contours)
        n += Int32(c.size()) + 1;
    poly.nVertices = n;
    poly.nContours = Int32(contours.size());
    poly.nArcs = Int32(arcs.size());
    // One element more than the count, because the entries used run from 1 to n. The other arrays
    // are sized in the same way.
    poly.vertices = NewArray<P2>(size_t(n) + 1);
    poly.contourEnds = NewArray<Int32>(contours.size() + 1);
    poly.arcs = NewArray<Geometry::PolyArcRec>(arcs.size() + 1);
    poly.vertexInfos = reinterpret_cast<GSHandle>(NewArray<Int32>(size_t(n) + 1));
    poly.edgeInfos = reinterpret_cast<GSHandle>(NewArray<Int32>(size_t(n) + 1));
    poly.sideInfos = reinterpret_cast<GSHandle>(NewArray<Int32>(size_t(n) + 1));
    poly.contourInfos = reinterpret_cast<GSHandle>(NewArray<Int32>(contours.size() + 1));
    // Advanced before each store, so the first vertex lands in entry 1. After the closing vertex
    // it is the contour's last index, which makes the contour ends 0, 5, 10 for two squares.
    Int32 at = 0;
    for (size_t k = 0; k < contours.size(); ++k) {
        for (const P2& p : contours[k])
            (*poly.vertices)[++at] = p;
        (*poly.vertices)[++at] = contours[k].front();
        (*poly.contourEnds)[k + 1] = at;
    }
    for (Int32 i = 1; i <= n; ++i)
        reinterpret_cast<Int32*>(*poly.vertexInfos)[i] = i;  // marks where a vertex went
    // An arc on a closing edge ends at the repeated vertex, not at index 1: in a contour of two
    // points the second arc runs from 2 to 3.
    for (size_t a = 0; a < arcs.size(); ++a)
        (*poly.arcs)[a + 1] = {arcs[a].begIndex, arcs[a].begIndex + 1, arcs[a].angle};
    return poly;
}

const std::vector<P2> kSquareCcw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
const std::vector<P2> kSquareCw = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
// Runs in the same sense as the outer square kSquareCcw, so orientation has to turn it round to
// make it a hole.
const std::vector<P2> kHoleCcw = {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};

TEST(HostGeometryPolygon, AreaBoxAndOrientationOfContoursWithArcs)
{
    struct Case {
        const char* name;
        std::vector<std::vector<P2>> contours;
        std::vector<ArcOnEdge> arcs;
        double area;          // signed, as given
        double orientedArea;  // after orientation: outer positive, holes negative
        Geometry::Box2DData box;
    };
    // The area is that of the straight-edged contour plus the segments cut off by the arcs. For
    // the quarter disc that is a triangle of 2 and a segment of pi - 2, together pi. As given, a
    // hole running counter-clockwise adds to the sum, 4 + 1 = 5; once turned it subtracts, 4 - 1 =
    // 3.
    const Case cases[] = {
        {"ccw square", {kSquareCcw}, {}, 4.0, 4.0, {0, 0, 2, 2}},
        {"cw square", {kSquareCw}, {}, -4.0, 4.0, {0, 0, 2, 2}},
        {"square with a ccw hole", {kSquareCcw, kHoleCcw}, {}, 5.0, 3.0, {0, 0, 2, 2}},
        // Two half circles of radius 1 around (1, 0).
        {"circle from two arcs", {{{0, 0}, {2, 0}}}, {{1, kPi}, {2, kPi}}, kPi, kPi, {0, -1, 2, 1}},
        {"clockwise circle", {{{0, 0}, {2, 0}}}, {{1, -kPi}, {2, -kPi}}, -kPi, kPi,
         {0, -1, 2, 1}},
        // The bottom edge bulges down by a half circle of radius 1.
        {"square with a bulge", {kSquareCcw}, {{1, kPi}}, 4.0 + kPi / 2, 4.0 + kPi / 2,
         {0, -1, 2, 2}},
        // A quarter arc from (2, 0) to (0, 2) around the origin.
        {"quarter disc", {{{0, 0}, {2, 0}, {0, 2}}}, {{2, kPi / 2}}, kPi, kPi, {0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon2DData poly = MakePolygon(c.contours, c.arcs);
        ASSERT_EQ(Geometry::CheckPolygon2DDataIntegrity(poly), NoError);
        EXPECT_NEAR(Geometry::GetPolygon2DDataArea(poly), c.area, 1e-12);
        // The box must cover the arcs and not just the vertices: both points of the circle lie at
        // y = 0, yet the box reaches from -1 to 1.
        ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(&poly), NoError);
        EXPECT_NEAR(poly.boundBox.xMin, c.box.xMin, 1e-12);
        EXPECT_NEAR(poly.boundBox.yMin, c.box.yMin, 1e-12);
        EXPECT_NEAR(poly.boundBox.xMax, c.box.xMax, 1e-12);
        EXPECT_NEAR(poly.boundBox.yMax, c.box.yMax, 1e-12);
        ASSERT_EQ(Geometry::OrientPolygon2DData(&poly), NoError);
        // Orientation keeps the box bit set by the call before it, as reversing a contour does not
        // move the outline.
        EXPECT_EQ(poly.status,
                  Geometry::Poly2DStatus_BoxValid | Geometry::Poly2DStatus_OrientValid);
        EXPECT_NEAR(Geometry::GetPolygon2DDataArea(poly), c.orientedArea, 1e-12);
        EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(poly), NoError);
        Geometry::FreePolygon2DData(&poly);
    }
}

// Reversing a contour keeps its first vertex, turns the others, carries the per-vertex data
// along and moves each arc to the edge it now lies on, with its angle negated.
TEST(HostGeometryPolygon, OrientationReversesVerticesDataAndArcs)
{
    Polygon2DData poly = MakePolygon({kSquareCw}, {{2, -kPi}});  // arc on (0, 2)-(2, 2)
    ASSERT_EQ(Geometry::OrientPolygon2DData(&poly), NoError);
    const P2 expected[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    // Old entry i lands at 6 - i for the inner vertices 2 to 4. Entries 1 and 5 are the same point
    // but keep their own marks, so the closing vertex does not trade data with the first.
    const Int32 info[] = {1, 4, 3, 2, 5};
    for (Int32 i = 1; i <= 5; ++i) {
        EXPECT_EQ((*poly.vertices)[i].x, expected[i - 1].x) << i;
        EXPECT_EQ((*poly.vertices)[i].y, expected[i - 1].y) << i;
        EXPECT_EQ(reinterpret_cast<Int32*>(*poly.vertexInfos)[i], info[i - 1]) << i;
    }
    // The arc lay on vertices 2 to 3. Both map by 6 - i and swap roles, so it now begins at 6 - 3
    // = 3 and ends at 6 - 2 = 4.
    EXPECT_EQ((*poly.arcs)[1].begIndex, 3);
    EXPECT_EQ((*poly.arcs)[1].endIndex, 4);
    EXPECT_DOUBLE_EQ((*poly.arcs)[1].arcAngle, kPi);
    Geometry::FreePolygon2DData(&poly);
}

TEST(HostGeometryPolygon, DamagedDataIsRefused)
{
    struct Case {
        const char* name;
        std::function<void(Polygon2DData&)> damage;
        GSErrCode error;
    };
    // Each change is made to a square on vertices 1 to 5 with a hole on 6 to 10, contour ends 0,
    // 5, 10, and arcs on the edges from 1 and from 2. So an end of 11 lies past the one after it,
    // an arc from 5 to 6 joins the two contours, and 8 bytes of user data hold two entries where
    // eleven are needed.
    const Case cases[] = {
        {"negative count", [](Polygon2DData& p) { p.nArcs = -1; }, Geometry::ErrBadArrays},
        {"count beyond the vertex array", [](Polygon2DData& p) { p.nVertices += 1; },
         Geometry::ErrBadArrays},
        {"missing vertex array",
         [](Polygon2DData& p) { BMKillHandle(reinterpret_cast<GSHandle*>(&p.vertices)); },
         Geometry::ErrBadArrays},
        {"short user data",
         [](Polygon2DData& p) { p.vertexInfos = BMReallocHandle(p.vertexInfos, 8, 2, 0); },
         Geometry::ErrBadArrays},
        {"vertices without contours", [](Polygon2DData& p) { p.nContours = 0; },
         Geometry::ErrBadArrays},
        {"contour end 0 not 0", [](Polygon2DData& p) { (*p.contourEnds)[0] = 1; },
         Geometry::ErrBadContours},
        {"last contour end short of the count", [](Polygon2DData& p) { (*p.contourEnds)[2] = 9; },
         Geometry::ErrBadContours},
        {"contour ends backwards", [](Polygon2DData& p) { (*p.contourEnds)[1] = 11; },
         Geometry::ErrBadContours},
        {"contour not repeating its first vertex", [](Polygon2DData& p) { (*p.vertices)[5].x = 1; },
         Geometry::ErrOpenContour},
        {"repeated vertex", [](Polygon2DData& p) { (*p.vertices)[3] = (*p.vertices)[2]; },
         Geometry::ErrBadVertex},
        {"non-finite vertex", [](Polygon2DData& p) { (*p.vertices)[7].y = std::nan(""); },
         Geometry::ErrBadVertex},
        {"arc before the first vertex", [](Polygon2DData& p) { (*p.arcs)[1] = {0, 1, 1.0}; },
         Geometry::ErrBadArc},
        {"arc not on one edge", [](Polygon2DData& p) { (*p.arcs)[1].endIndex = 4; },
         Geometry::ErrBadArc},
        {"arc across two contours", [](Polygon2DData& p) { (*p.arcs)[1] = {5, 6, 1.0}; },
         Geometry::ErrBadArc},
        {"two arcs on one edge", [](Polygon2DData& p) { (*p.arcs)[2] = (*p.arcs)[1]; },
         Geometry::ErrBadArc},
        {"zero arc angle", [](Polygon2DData& p) { (*p.arcs)[1].arcAngle = 0.0; },
         Geometry::ErrBadArc},
        {"full-turn arc angle", [](Polygon2DData& p) { (*p.arcs)[1].arcAngle = -2 * kPi; },
         Geometry::ErrBadArc},
        {"two-vertex contour without arcs",
         [](Polygon2DData& p) {
             // This case replaces the whole record, so the old arrays are freed first; the loop
             // below then frees the new ones.
             Geometry::FreePolygon2DData(&p);
             p = MakePolygon({{{0, 0}, {1, 0}}});
         },
         Geometry::ErrBadContours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon2DData poly = MakePolygon({kSquareCcw, kHoleCcw}, {{1, 0.5}, {2, -0.5}});
        // The record must be sound before the damage, or the error could not be put down to the
        // one change.
        ASSERT_EQ(Geometry::CheckPolygon2DDataIntegrity(poly), NoError);
        c.damage(poly);
        EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(poly), c.error);
        EXPECT_EQ(Geometry::GetPolygon2DDataBoundBox(&poly), c.error);
        EXPECT_EQ(Geometry::OrientPolygon2DData(&poly), c.error);
        // The box and orientation calls hand on the integrity error and set no status bit. The
        // area call has no error code and answers 0 instead.
        EXPECT_EQ(poly.status, 0u);
        EXPECT_EQ(Geometry::GetPolygon2DDataArea(poly), 0.0);
        Geometry::FreePolygon2DData(&poly);
    }
}

TEST(HostGeometryPolygon, CopyIsDeepAndFreeReleasesEverything)
{
    // Baseline for the comparison at the end, which shows any handle that the copies or the failed
    // copy did not release.
    const Int64 before = StandIn::GetMemoryStats().liveHandles;
    Polygon2DData source = MakePolygon({kSquareCcw}, {{1, 1.0}});
    Polygon2DData target;
    // The target is initialised before the first copy because copying replaces what the target
    // holds, so its pointers must be valid or null.
    Geometry::InitPolygon2DData(&target, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(Geometry::CopyPolygon2DData(&target, source), NoError);
    ASSERT_EQ(Geometry::CopyPolygon2DData(&target, source), NoError) << "a second copy replaces";
    (*source.vertices)[2].x = 7.0;
    EXPECT_EQ((*target.vertices)[2].x, 2.0);
    EXPECT_EQ(target.vertexInfoSize, 4);
    EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(target), NoError);

    // A failed copy leaves the target empty and leaks nothing.
    StandIn::FailAllocationAfter(3);
    // The target still holds the earlier copy here. After the failure it is empty and does not
    // keep the old content, and the arrays already made for the new copy are released.
    EXPECT_EQ(Geometry::CopyPolygon2DData(&target, source), Geometry::ErrMemoryFull);
    StandIn::StopFailingAllocations();
    EXPECT_EQ(target.nVertices, 0);
    EXPECT_EQ(target.vertices, nullptr);
    Geometry::FreePolygon2DData(&source);
    Geometry::FreePolygon2DData(&target);
    EXPECT_EQ(StandIn::GetMemoryStats().liveHandles, before);
}

// --- splines -----------------------------------------------------------------------------------

struct Chain {
    // Entry k of both vectors describes the same anchor, so they must stay equally long; count()
    // stands for both when their data pointers are passed on.
    std::vector<P2> anchors;
    std::vector<Geometry::DirType> dirs;
    Int32 count() const { return Int32(anchors.size()); }
};

// A chain from Bezier control points: p0, c1, c2, p1, c1, c2, p2, ...
Chain MakeChain(const std::vector<P2>& points)
{
    Chain chain;
    const size_t n = points.size();
    // Visits the anchors 0, 3, 6 and so on, so the list must hold three points per segment and one
    // more. The entries next to an anchor are its controls; at either end of the chain the anchor
    // stands in for the missing one, which gives an arm of length 0.
    for (size_t a = 0; a < n; a += 3) {
        Geometry::DirType dir{};
        Geometry::SetBezierDirType(points[a], &dir, points[a == 0 ? 0 : a - 1],
                                   points[a + 1 < n ? a + 1 : a]);
        chain.anchors.push_back(points[a]);
        chain.dirs.push_back(dir);
    }
    return chain;
}

// The parabola y = x^2 over 0 to 1 as a quadratic raised to a cubic.
const std::vector<P2> kParabola = {{0, 0}, {1.0 / 3, 0}, {2.0 / 3, 1.0 / 3}, {1, 1}};
// A line from 0 to 3 and on to 7, each segment with its controls at thirds.
const std::vector<P2> kTwoSegments = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3 + 4.0 / 3, 0},
                                      {3 + 8.0 / 3, 0}, {7, 0}};
// The integral of sqrt(1 + 4x^2) from 0 to 1, about 1.479.
const double kParabolaLength = std::sqrt(5.0) / 2 + std::asinh(2.0) / 4;

TEST(HostGeometrySpline, ValuesAndLengthsOfKnownCurves)
{
    struct Case {
        const char* name;
        std::vector<P2> points;
        // The whole part of a parameter picks the segment and the fraction the place in it. On
        // kTwoSegments 1.5 is halfway from 3 to 7, so x = 5, and the range from 0.5 to 1.5
        // measures 1.5 + 2 = 3.5.
        double t0, t1, length;
        double t;
        P2 at;
    };
    // Parameters outside the chain are cut to its ends, so -3 to 5 measures the whole parabola. A
    // range given backwards has length 0, not a negative one.
    const Case cases[] = {
        {"line with thirds", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, 1, 3.0, 0.5, {1.5, 0}},
        {"part of a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.25, 0.75, 1.5, 0.25, {0.75, 0}},
        {"two segments of a line", kTwoSegments, 0, 2, 7.0, 1.5, {5, 0}},
        {"across the anchor", kTwoSegments, 0.5, 1.5, 3.5, 2.0, {7, 0}},
        {"parabola", kParabola, 0, 1, kParabolaLength, 0.5, {0.5, 0.25}},
        {"parameters clamped", kParabola, -3, 5, kParabolaLength, 9, {1, 1}},
        {"reversed range", kParabola, 0.8, 0.2, 0.0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chain chain = MakeChain(c.points);
        const Geometry::BezierDetails details(chain.count(), chain.anchors.data(),
                                              chain.dirs.data());
        EXPECT_NEAR(Geometry::SplineLen(details, c.t0, c.t1), c.length, 1e-10);
        const P2 p = Geometry::GetSplineVal(chain.count(), chain.anchors.data(), chain.dirs.data(),
                                            c.t);
        EXPECT_NEAR(p.x, c.at.x, 1e-12);
        EXPECT_NEAR(p.y, c.at.y, 1e-12);
    }
}

// Four anchors a quarter turn apart on a circle at projected coordinates, tangent arms of the
// usual quarter-circle length: the closing segment, from the last anchor back to the first, is
// the first segment turned by -90 degrees about the centre; an open spline still stops at the
// last anchor.
TEST(HostGeometrySpline, ClosedSplinesGoOnAlongTheirClosingSegment)
{
    // Doubles near 6.6e6 lie about 1e-9 apart, so the tolerance of 1e-8 on the points below leaves
    // only some ten steps for rounding.
    const P2 c{5.0e5, 6.6e6};
    const double r = 40.0;
    // The arm for an arc of angle w is r * 4/3 * tan(w / 4); with a quarter turn that gives about
    // 22.09 for the radius 40.
    const double arm = r * 4.0 / 3.0 * std::tan(kPi / 8);
    std::vector<P2> anchors;
    std::vector<Geometry::DirType> dirs;
    for (int k = 0; k < 4; ++k) {
        const double w = k * kPi / 2;
        anchors.push_back({c.x + r * std::cos(w), c.y + r * std::sin(w)});
        dirs.push_back({arm, arm, w + kPi / 2});
    }
    const Geometry::BezierDetails details(4, anchors.data(), dirs.data());
    const double quarter = Geometry::SplineLen(details, 0, 1);
    // A cubic only approximates the circle, hence the wide tolerance of 0.04 on about 62.83. The
    // later checks compare against this measured quarter and can be much tighter.
    EXPECT_NEAR(quarter, r * kPi / 2, 1e-3 * r);
    // Parameters from 3 up to just below 4 address the closing segment. Larger ones fall back to
    // the last anchor, so the range stops a little short of 4.
    EXPECT_NEAR(Geometry::SplineLen(details, 3, 4 - 1e-9), quarter, 1e-6);
    EXPECT_NEAR(Geometry::SplineLen(details, 0.001, 4 - 0.001),
                4 * quarter - 2 * Geometry::SplineLen(details, 0, 0.001), 1e-6);
    EXPECT_NEAR(Geometry::SplineLen(details, 2.5, 3.5),
                Geometry::SplineLen(details, 0.5, 1.5), 1e-6);
    for (const double u : {0.001, 0.25, 0.5, 0.9, 0.999}) {
        // Turning an offset (dx, dy) by -90 degrees gives (dy, -dx), which is what the two
        // comparisons spell out.
        const P2 first = Geometry::GetSplineVal(4, anchors.data(), dirs.data(), u);
        const P2 closing = Geometry::GetSplineVal(4, anchors.data(), dirs.data(), 3 + u);
        EXPECT_NEAR(closing.x - c.x, first.y - c.y, 1e-8) << u;
        EXPECT_NEAR(closing.y - c.y, -(first.x - c.x), 1e-8) << u;
    }
    // Open: the parameters past the closing segment are clamped to the last anchor.
    EXPECT_NEAR(Geometry::SplineLen(details, -1, 7), 3 * quarter, 1e-6);
    // Compared exactly, since a clamped parameter has to give the anchor itself and not a point
    // computed near it.
    const P2 clamped = Geometry::GetSplineVal(4, anchors.data(), dirs.data(), 4.5);
    EXPECT_EQ(clamped.x, anchors[3].x);
    EXPECT_EQ(clamped.y, anchors[3].y);
    // Division of the closed spline in four: the other three anchors.
    GSHandle params = BMAllocateHandle(0, 0, 0);
    // Four steps of a quarter go once round. The fourth would be the starting anchor again and is
    // left out, so the parameters are 1, 2 and 3.
    ASSERT_EQ(Geometry::DivSplinePart(4, anchors.data(), dirs.data(), true, true, anchors[0],
                                      quarter, params),
              3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(reinterpret_cast<const double*>(*params)[k], k + 1.0, 1e-9);
    BMKillHandle(&params);
}

TEST(HostGeometrySpline, DirectionRecordFromControlPoints)
{
    struct Case {
        P2 anchor, prev, next;
        Geometry::DirType dir;
    };
    // The angle points along the direction of travel on both sides of the anchor: arriving from
    // (1, 1) at the origin gives -3/4 pi, although the control lies at pi / 4. At the corner the
    // curve arrives at angle 0 and leaves at pi / 2, so the record holds pi / 4. A control that
    // coincides with the anchor adds no direction.
    const Case cases[] = {
        {{1, 1}, {0, 1}, {3, 1}, {1, 2, 0}},               // through the anchor
        {{0, 0}, {0, 0}, {0, 2}, {0, 2, kPi / 2}},         // first anchor: leaving only
        {{0, 0}, {1, 1}, {0, 0}, {std::sqrt(2.0), 0, -3 * kPi / 4}},  // last: arriving only
        {{0, 0}, {-1, 0}, {0, 1}, {1, 1, kPi / 4}},        // a corner takes the mean direction
        {{0, 0}, {0, 0}, {0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Geometry::DirType dir{};
        Geometry::SetBezierDirType(c.anchor, &dir, c.prev, c.next);
        EXPECT_NEAR(dir.lenPrev, c.dir.lenPrev, 1e-15);
        EXPECT_NEAR(dir.lenNext, c.dir.lenNext, 1e-15);
        EXPECT_NEAR(dir.dirAng, c.dir.dirAng, 1e-15);
    }
}

TEST(HostGeometrySpline, DivisionIntoEqualArcLengths)
{
    struct Case {
        const char* name;
        std::vector<P2> points;
        // Drops the last point if less than a whole step follows it. Steps of 3 on a length of 10
        // give 3, 6, 9 without it and 3, 6 with it; steps of 1 keep the point at 9, as a full step
        // remains.
        bool omitEnd;
        // A point and not a parameter, and it may lie beside the curve: (5, 0.5) starts the
        // division at the middle of the line.
        P2 start;
        double step;
        Int32 count;
    };
    const std::vector<P2> line = {{0, 0}, {10.0 / 3, 0}, {20.0 / 3, 0}, {10, 0}};
    const Case cases[] = {
        {"line, steps that meet the end", line, true, {0, 0}, 1.0, 9},
        {"line, a short rest kept", line, false, {0, 0}, 3.0, 3},
        {"line, a short rest left out", line, true, {0, 0}, 3.0, 2},
        {"line from its middle", line, true, {5, 0.5}, 1.0, 4},
        {"line, a step longer than the curve", line, false, {0, 0}, 11.0, 0},
        {"parabola in five", kParabola, true, {0, 0}, kParabolaLength / 5, 4},
        {"parabola, a step a little short", kParabola, true, {0, 0},
         kParabolaLength / 36 * 0.999, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chain chain = MakeChain(c.points);
        GSHandle params = BMAllocateHandle(0, 2, 0);
        const Int32 m = Geometry::DivSplinePart(chain.count(), chain.anchors.data(),
                                                chain.dirs.data(), false, c.omitEnd, c.start,
                                                c.step, params);
        // Has to hold before the loop below, which reads as many parameters from the handle as the
        // call reported.
        ASSERT_EQ(m, c.count);
        ASSERT_EQ(BMGetHandleSize(params), Int32(m * sizeof(double)));
        // Taken after the call, because growing a handle can move its data.
        const double* t = reinterpret_cast<const double*>(*params);
        const Geometry::BezierDetails details(chain.count(), chain.anchors.data(),
                                              chain.dirs.data());
        double previous = -1.0;
        for (Int32 j = 0; j < m; ++j) {
            EXPECT_GT(t[j], previous);
            // The first step is measured from parameter 0, which is right only if the division
            // starts at the beginning of the curve. The case starting in the middle skips that
            // step and checks the ones after it.
            const double from = j == 0 ? 0.0 : t[j - 1];
            if (j > 0 || c.start.x == 0.0) {
                EXPECT_NEAR(Geometry::SplineLen(details, from, t[j]), c.step, 1e-9) << j;
            }
            previous = t[j];
        }
        BMKillHandle(&params);
    }
}

TEST(HostGeometrySpline, DivisionRefusesBadArguments)
{
    const Chain chain = MakeChain(kParabola);
    // Starts with 16 bytes so that a refusal can be seen to empty the handle.
    GSHandle params = BMAllocateHandle(16, 2, 0);
    // The last step is positive but far too short: it would ask for more than 10^12 points on this
    // curve. A step that is too long is no error and gives 0 points instead of -1.
    for (double step : {0.0, -1.0, std::nan(""), 1e-12}) {
        EXPECT_EQ(Geometry::DivSplinePart(chain.count(), chain.anchors.data(), chain.dirs.data(),
                                          false, true, chain.anchors[0], step, params),
                  -1)
            << step;
        EXPECT_EQ(BMGetHandleSize(params), 0);
    }
    EXPECT_EQ(Geometry::DivSplinePart(chain.count(), chain.anchors.data(), chain.dirs.data(),
                                      false, true, chain.anchors[0], 0.1, nullptr),
              -1);
    EXPECT_EQ(Geometry::DivSplinePart(1, chain.anchors.data(), chain.dirs.data(), false, true,
                                      chain.anchors[0], 0.1, params),
              0)
        << "one anchor: nothing to divide";
    BMKillHandle(&params);
}

TEST(GeometryVectorTest, UnitVectorsAndAnglesBetweenDirections)
{
    using Geometry::Vector3D;
    // The length is 13, since 9 + 16 + 144 = 169.
    const Vector3D n = Geometry::NormVector3D({3, -4, 12});
    EXPECT_DOUBLE_EQ(n.x, 3.0 / 13);
    EXPECT_DOUBLE_EQ(n.y, -4.0 / 13);
    EXPECT_DOUBLE_EQ(n.z, 12.0 / 13);
    // Squaring 1e-300 gives 0 and squaring 1e300 gives infinity, so a plain root of the sum of
    // squares would fail for both this vector and the next; the components have to be scaled
    // first.
    const Vector3D tiny = Geometry::NormVector3D({1e-300, 0, 1e-300});
    EXPECT_DOUBLE_EQ(tiny.x, std::sqrt(0.5));
    const Vector3D huge = Geometry::NormVector3D({1e300, 1e300, 0});
    EXPECT_DOUBLE_EQ(huge.y, std::sqrt(0.5));
    // A zero vector has no direction and comes back as zero, not as the NaN that dividing by its
    // length would give.
    const Vector3D zero = Geometry::NormVector3D({0, 0, 0});
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.z, 0.0);

    // Directions at a known angle from the vertical, turned about it and scaled.
    for (double angle : {0.0, 1e-9, 0.3, kPi / 2, 2.0, kPi - 1e-9, kPi})
        for (double turn : {0.0, 1.0, 4.0})
            for (double scale : {1e-6, 1.0, 1e6}) {
                // Twice as long as the other vector, so an angle that depended on the lengths
                // would show.
                const Vector3D up{0, 0, 2 * scale};
                const Vector3D v{scale * std::sin(angle) * std::cos(turn),
                                 scale * std::sin(angle) * std::sin(turn),
                                 scale * std::cos(angle)};
                const double got = Geometry::GetVectors3DAngle(up, v);
                // The tolerance rules out an arc cosine of the dot product: the cosine of 1e-9
                // rounds to 1, which would turn the angle into 0. The same loss occurs just below
                // pi.
                EXPECT_NEAR(got, angle, 1e-15 + 4e-16 * angle) << angle << " " << turn;
                EXPECT_NEAR(Geometry::GetVectors3DAngle(v, up), got, 1e-15);
            }
    // With a zero vector on either side the angle is defined as 0.
    EXPECT_EQ(Geometry::GetVectors3DAngle({0, 0, 0}, {1, 0, 0}), 0.0);
    EXPECT_EQ(Geometry::GetVectors3DAngle({1, 2, 3}, {0, 0, 0}), 0.0);
}

}  // namespace
