// tests/common/PolyConvertTest.cpp - polygons through coded lists, host polygons and element memos.
//
// Shapes: a unit square, a square whose closing edge is a half circle, and an open half circle.
// Coded output is compared record by record, round trips edge by edge (arcs by centre, radius
// and middle point), host polygons by their arrays, element polygons through the stand-in.
#include "common/Arcs.h"
#include "common/PolyConvert.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/FaultSweep.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// One vertex together with the edge that leaves it, so a contour is written as a single list. An
// empty arcAngle means a straight edge. The sign gives the direction: positive runs
// counter-clockwise, negative clockwise.
struct Edge {
    API_Coord from;
    std::optional<double> arcAngle;  // the edge to the next vertex is an arc of this angle
};

// Builds vertices first, then one edgeArcs entry per edge, either -1 for a straight edge or an
// index into arcs. Callers pass at least two entries; an open polygon needs at least one, because
// the edge count n - 1 is unsigned.
MV_Poly MakePoly(const std::vector<Edge>& edges, bool closed)
{
    MV_Poly poly;
    const size_t n = edges.size();
    for (size_t i = 0; i < n; ++i)
        poly.vertices.Insert(edges[i].from, -1);
    // A closed contour has as many edges as vertices, the last one leading back to the start. An
    // open one has one fewer, so the arcAngle of its final entry is not read.
    const size_t edgeCount = closed ? n : n - 1;
    for (size_t i = 0; i < edgeCount; ++i) {
        if (!edges[i].arcAngle) {
            poly.edgeArcs.Insert(-1, -1);
            continue;
        }
        MV_Arc arc;
        // The modulo gives the closing edge its end point: with four vertices, edge 3 runs from
        // vertex 3 to vertex 0.
        ArcFromChordAngle(arc, edges[i].from, edges[(i + 1) % n].from, *edges[i].arcAngle);
        poly.arcs.Insert(arc, -1);
        // The index is taken after the arc was inserted, so count - 1 names the arc just added.
        poly.edgeArcs.Insert(poly.arcs.count - 1, -1);
    }
    // This comes last, when vertices, arcs and edgeArcs are complete. ExpectSameShape compares the
    // resulting flag as well as the geometry.
    poly.UpdateClockwise();
    return poly;
}

// Unit square, counter-clockwise.
MV_Poly Square()
{
    return MakePoly({{{0, 0}, {}}, {{1, 0}, {}}, {{1, 1}, {}}, {{0, 1}, {}}}, true);
}
// 2 x 2 square whose closing edge (0, 2) -> (0, 0) bulges out to (-1, 1).
MV_Poly Dome()
{
    // The arc belongs to the last vertex because its edge wraps to the first. From (0, 2) it turns
    // counter-clockwise around (0, 1), from 90 to 270 degrees, and so passes (-1, 1) at 180.
    return MakePoly({{{0, 0}, {}}, {{2, 0}, {}}, {{2, 2}, {}}, {{0, 2}, kPi}}, true);
}
// Open half circle from (0, 0) to (2, 0) around (1, 0), clockwise through (1, 1).
MV_Poly HalfCircle()
{
    return MakePoly({{{0, 0}, -kPi}, {{2, 0}, {}}}, false);
}

// A coded record in short form, used both as expected output and as input. What a code means
// depends on the mode it is written or read in.
struct Rec {
    double x, y;
    Int32 code;
};

// Pins the exact record sequence of each mode, since the reader relies on the same codes and
// order. The tables show where the modes differ: how an arc is spelled out, and whether a closing
// copy of the first vertex follows.
TEST(PolyCoordLongs, WritingInEachMode)
{
    struct Case {
        const char* name;
        MV_Poly poly;
        Int32 mode;
        std::vector<Rec> records;
    };
    // The half circle shows the arc forms side by side. Mode 0 puts the centre (1, 0) between the
    // two ends, mode 1 the middle point (1, 1), and mode 2 the centre and then the middle point. A
    // mode outside 0 to 2 writes neither arc points nor an end record, so the half circle shrinks
    // to its first vertex.
    const Case cases[] = {
        {"square, mode 1", Square(), 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, -1}}},
        {"square, mode 0", Square(), 0,
         {{0, 0, 15}, {1, 0, 15}, {1, 1, 15}, {0, 1, 15}, {0, 0, -1}}},
        {"square, mode 2", Square(), 2,
         {{0, 0, 15}, {1, 0, 15}, {1, 1, 15}, {0, 1, 15}, {0, 0, -1}}},
        {"half circle, mode 0", HalfCircle(), 0, {{0, 0, 79}, {1, 0, 900}, {2, 0, 3015}}},
        {"half circle, mode 1", HalfCircle(), 1, {{0, 0, 0}, {1, 1, 2}, {2, 0, 0}}},
        {"half circle, mode 2", HalfCircle(), 2,
         {{0, 0, 15}, {1, 0, 900}, {1, 1, 3015}, {2, 0, 3015}}},
        {"half circle, other mode", HalfCircle(), 7, {{0, 0, 15}}},
        {"dome, mode 0: no -1 after an arc", Dome(), 0,
         {{0, 0, 15}, {2, 0, 15}, {2, 2, 15}, {0, 2, 79}, {0, 1, 900}, {0, 0, 3015}}},
        {"dome, mode 1", Dome(), 1,
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-1, 1, 2}, {0, 0, -1}}},
        {"dome, mode 2: one more copy ends it", Dome(), 2,
         {{0, 0, 15}, {2, 0, 15}, {2, 2, 15}, {0, 2, 15}, {0, 1, 900}, {-1, 1, 3015}, {0, 0, 3015},
          {0, 0, -1}}},
        {"dome, other mode", Dome(), 3, {{0, 0, 15}, {2, 0, 15}, {2, 2, 15}, {0, 2, 15}}},
        {"empty polygon", MV_Poly(), 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MV_List<MV_CoordLong> list;
        list.Insert({9, 9, 5}, -1);  // the polygon is appended
        c.poly.ToCoordLongs(list, c.mode);
        // The extra one is the record inserted beforehand. The count must match before the loop
        // uses list positions to index the expected records.
        ASSERT_EQ(list.count, Int32(c.records.size()) + 1);
        // Starts at 1 to step over the record that was already there, which shifts the expected
        // index down by one.
        for (Int32 i = 1; i < list.count; ++i) {
            EXPECT_NEAR(list[i].x, c.records[size_t(i - 1)].x, 1e-12) << i;
            EXPECT_NEAR(list[i].y, c.records[size_t(i - 1)].y, 1e-12) << i;
            EXPECT_EQ(list[i].code, c.records[size_t(i - 1)].code) << i;
        }
    }
}

// Same vertices, same kinds of edges, arcs through the same three points.
void ExpectSameShape(const MV_Poly& a, const MV_Poly& b)
{
    // A fatal assertion here leaves this helper but not the calling test. The two count checks
    // keep the loops below from indexing past the end of the shorter polygon.
    ASSERT_EQ(a.vertices.count, b.vertices.count);
    ASSERT_EQ(a.edgeArcs.count, b.edgeArcs.count);
    for (Int32 i = 0; i < a.vertices.count; ++i) {
        EXPECT_NEAR(a.vertices[i].x, b.vertices[i].x, 1e-9) << i;
        EXPECT_NEAR(a.vertices[i].y, b.vertices[i].y, 1e-9) << i;
    }
    for (Int32 i = 0; i < a.edgeArcs.count; ++i) {
        // Compares only whether both edges are arcs. The indices themselves may differ, because
        // two equal shapes can store their arcs in a different order.
        ASSERT_EQ(a.edgeArcs[i] < 0, b.edgeArcs[i] < 0) << "edge " << i;
        if (a.edgeArcs[i] < 0)
            continue;
        // GetEdgeArc counts edges from 1, while edgeArcs is indexed from 0.
        const MV_Arc p = a.GetEdgeArc(i + 1);
        const MV_Arc q = b.GetEdgeArc(i + 1);
        EXPECT_NEAR(p.centerX, q.centerX, 1e-9);
        EXPECT_NEAR(p.centerY, q.centerY, 1e-9);
        EXPECT_NEAR(p.semiAxisA, q.semiAxisA, 1e-9);
        // Centre and radius are the same for both halves of a circle, so the middle point decides
        // which half is meant. For the dome it is (-1, 1); the arc on the other side would give
        // (1, 1). Comparing points also accepts angles that differ by whole turns.
        const API_Coord pm = p.PointAt((p.beginAngle + p.endAngle) / 2);
        const API_Coord qm = q.PointAt((q.beginAngle + q.endAngle) / 2);
        EXPECT_NEAR(pm.x, qm.x, 1e-9);
        EXPECT_NEAR(pm.y, qm.y, 1e-9);
    }
    EXPECT_EQ(a.clockwise, b.clockwise);
}

// Uses closed shapes only, as reading closes a contour and an open one would gain an edge. The
// dome's arc runs counter-clockwise, which mode 0 needs in order to return it unchanged.
TEST(PolyCoordLongs, RoundTripsInEachMode)
{
    const MV_Poly shapes[] = {Square(), Dome()};
    for (const MV_Poly& shape : shapes) {
        for (Int32 mode : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << shape.vertices.count << " vertices, mode " << mode);
            MV_List<MV_CoordLong> list;
            shape.ToCoordLongs(list, mode);
            MV_Poly back;
            back.SetFromCoordLongs(list, mode);
            ExpectSameShape(shape, back);
        }
    }
}

TEST(PolyCoordLongs, ReadingEdgeCases)
{
    // Mode 0 reads every arc counter-clockwise: the half circle over the top comes back as the
    // one underneath. Reading always closes the contour.
    MV_List<MV_CoordLong> list;
    HalfCircle().ToCoordLongs(list, 0);
    MV_Poly back;
    back.SetFromCoordLongs(list, 0);
    ASSERT_EQ(back.vertices.count, 2);
    ASSERT_EQ(back.edgeArcs.count, 2);
    const MV_Arc arc = back.GetEdgeArc(1);
    // The arc was written with an angle of -pi. Read counter-clockwise from (0, 0) around (1, 0),
    // it goes from 180 to 360 degrees, and its middle at 270 degrees is (1, -1).
    EXPECT_GT(arc.endAngle, arc.beginAngle);
    EXPECT_NEAR(arc.PointAt((arc.beginAngle + arc.endAngle) / 2).y, -1.0, 1e-12);
    EXPECT_EQ(back.edgeArcs[1], -1) << "the closing edge is straight";

    struct Case {
        const char* name;
        std::vector<Rec> records;
        Int32 mode;
        Int32 vertices;
        Int32 arcs;
    };
    // The record coded -1 still supplies a point: in the second case (1, 1) is kept as the third
    // vertex and only (5, 5) is left unread. It is dropped when it repeats the first point, as in
    // the third case. A single record gives an empty polygon.
    const Case cases[] = {
        {"one record", {{0, 0, 0}}, 1, 0, 0},
        {"reading stops at -1", {{0, 0, 0}, {1, 0, 0}, {1, 1, -1}, {5, 5, 0}}, 1, 3, 0},
        {"repeated first point dropped", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, -1}}, 1, 3, 0},
        {"mode 2 duplicate end dropped",
         {{0, 0, 15}, {1, 0, 900}, {1, 1, 3015}, {2, 0, 3015}, {2, 0, 15}}, 2, 2, 1},
        {"a leading arc record is skipped", {{1, 1, 2}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 3, 0},
        {"code 2 is a vertex outside mode 1", {{0, 0, 15}, {1, 1, 2}, {2, 0, 15}}, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MV_List<MV_CoordLong> coords;
        for (const Rec& r : c.records)
            coords.Insert({r.x, r.y, r.code}, -1);
        MV_Poly poly;
        poly.SetFromCoordLongs(coords, c.mode);
        EXPECT_EQ(poly.vertices.count, c.vertices);
        // A closed polygon has one edge per vertex, so this also fails if the closing edge is
        // missing or a dropped point leaves its edge behind.
        EXPECT_EQ(poly.edgeArcs.count, c.vertices) << "closed";
        EXPECT_EQ(poly.arcs.count, c.arcs);
    }
}

// Runs the same records through the 2D and the 3D splitter and expects the same contours from
// both.
TEST(PolyCoordLongs, SplittingAtContourEnds)
{
    struct Case {
        const char* name;
        std::vector<Rec> records;
        std::vector<Int32> vertexCounts;
    };
    // Each contour loses its repeated first point: four records give 3 vertices and the next five
    // give 4. The lone record after the last -1 still makes a polygon, but an empty one, as one
    // record is too few to read.
    const Case cases[] = {
        {"two contours",
         {{0, 0, 0},
          {1, 0, 0},
          {1, 1, 0},
          {0, 0, -1},
          {5, 5, 0},
          {6, 5, 0},
          {6, 6, 0},
          {5, 6, 0},
          {5, 5, -1}},
         {3, 4}},
        {"no -1: one contour of every record", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3}},
        {"a rest after the last -1",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, -1}, {4, 4, 0}},
         {3, 0}},
        {"empty list: one empty polygon", {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MV_List<MV_CoordLong> coords;
        MV_List<MV_Coord3DLong> coords3D;
        for (const Rec& r : c.records) {
            coords.Insert({r.x, r.y, r.code}, -1);
            // The constant height is there to fill the 3D record; the vertex counts expected below
            // are those of the 2D list.
            coords3D.Insert({r.x, r.y, 7.0, r.code}, -1);
        }
        MV_List<MV_Poly> polys;
        polys.Insert(Square(), -1);  // the target is emptied first
        CoordLongsToPolys(polys, coords, 1);
        ASSERT_EQ(polys.count, Int32(c.vertexCounts.size()));
        for (Int32 k = 0; k < polys.count; ++k)
            EXPECT_EQ(polys[k].vertices.count, c.vertexCounts[size_t(k)]) << k;

        MV_List<MV_Poly> polys3D;
        Coord3DLongsToPolys(polys3D, coords3D);
        ASSERT_EQ(polys3D.count, Int32(c.vertexCounts.size()));
        for (Int32 k = 0; k < polys3D.count; ++k) {
            EXPECT_EQ(polys3D[k].vertices.count, c.vertexCounts[size_t(k)]) << k;
            EXPECT_EQ(polys3D[k].arcs.count, 0);
        }
    }
}

// --- host polygons -----------------------------------------------------------------------------

struct HostPolygon {
    Geometry::Polygon2DData data;
    // The record must be initialised before use, because the destructor frees it even when a test
    // builds nothing in it.
    HostPolygon() { InitHostPolygon2DData(data); }
    ~HostPolygon() { Geometry::FreePolygon2DData(&data); }
    // The data holds handles to its arrays. A memberwise copy would share them, and both
    // destructors would free the same memory.
    HostPolygon(const HostPolygon&) = delete;
    HostPolygon& operator=(const HostPolygon&) = delete;
};

MV_List<MV_Poly> ListOf(std::initializer_list<MV_Poly> polys)
{
    MV_List<MV_Poly> list;
    for (const MV_Poly& p : polys)
        list.Insert(p, -1);
    return list;
}

// The host arrays are read from index 1, and each contour ends with a copy of its first vertex.
// contourEnds holds the index of that copy: a square ends at 5, and a triangle after it takes four
// more entries and ends at 9.
TEST(PolyHostPolygon, BuiltFromPolygons)
{
    struct ArcRec {
        Int32 beg;
        double angle;
    };
    struct Case {
        const char* name;
        MV_List<MV_Poly> polys;
        std::vector<API_Coord> vertices;  // from index 1
        std::vector<Int32> ends;          // from index 1
        std::vector<ArcRec> arcs;
    };
    MV_Poly clockwise = Square();
    clockwise.SetOrientation(1);
    // Given counter-clockwise on purpose. The expected vertices list it as (0.25, 0.25), (0.5,
    // 0.75), (0.75, 0.25), which shows that a later contour is reversed while its start vertex
    // stays.
    const MV_Poly hole =
        MakePoly({{{0.25, 0.25}, {}}, {{0.75, 0.25}, {}}, {{0.5, 0.75}, {}}}, true);
    const Case cases[] = {
        {"square", ListOf({Square()}), {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {5}, {}},
        {"clockwise square turned", ListOf({clockwise}), {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         {5}, {}},
        {"dome: the arc ends at the first vertex once", ListOf({Dome()}),
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {5}, {{4, kPi}}},
        {"square and a hole turned clockwise", ListOf({Square(), hole}),
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.25, 0.25}, {0.5, 0.75}, {0.75, 0.25},
          {0.25, 0.25}},
         {5, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPolygon host;
        // One polygon goes through the single form and several through the list form, so the table
        // covers both entry points.
        const bool built = c.polys.count == 1 ? Polygon2DDataFromPoly(host.data, c.polys[0])
                                              : Polygon2DDataFromPolys(host.data, c.polys);
        ASSERT_TRUE(built);
        const Geometry::Polygon2DData& d = host.data;
        EXPECT_EQ(d.status, Geometry::Poly2DStatus_BoxValid | Geometry::Poly2DStatus_OrientValid);
        ASSERT_EQ(d.nVertices, Int32(c.vertices.size()));
        for (Int32 i = 1; i <= d.nVertices; ++i) {
            EXPECT_NEAR((*d.vertices)[i].x, c.vertices[size_t(i - 1)].x, 1e-12) << i;
            EXPECT_NEAR((*d.vertices)[i].y, c.vertices[size_t(i - 1)].y, 1e-12) << i;
            // Each vertex has four bytes of info, which must be spaces. The offset 4 * i follows
            // the same counting from 1 as the vertices.
            EXPECT_EQ(std::memcmp(*d.vertexInfos + 4 * i, "    ", 4), 0);
        }
        ASSERT_EQ(d.nContours, Int32(c.ends.size()));
        for (Int32 k = 1; k <= d.nContours; ++k)
            EXPECT_EQ((*d.contourEnds)[k], c.ends[size_t(k - 1)]);
        ASSERT_EQ(d.nArcs, Int32(c.arcs.size()));
        for (Int32 a = 1; a <= d.nArcs; ++a) {
            EXPECT_EQ((*d.arcs)[a].begIndex, c.arcs[size_t(a - 1)].beg);
            // The end is the next index even for the closing edge. The dome's arc runs from 4 to
            // 5, where 5 is the repeated first vertex, so no wrap to 1 is needed.
            EXPECT_EQ((*d.arcs)[a].endIndex, c.arcs[size_t(a - 1)].beg + 1);
            EXPECT_NEAR((*d.arcs)[a].arcAngle, c.arcs[size_t(a - 1)].angle, 1e-12);
        }
    }
}

TEST(PolyHostPolygon, RefusedPolygonsLeaveTheRecordFree)
{
    // An open arc, a polygon with no vertices and an open straight line: none of them bounds an
    // area.
    const MV_Poly refused[] = {HalfCircle(), MV_Poly(),
                               MakePoly({{{0, 0}, {}}, {{1, 0}, {}}, {{2, 0}, {}}}, false)};
    for (const MV_Poly& poly : refused) {
        HostPolygon host;
        // Fills the record first, so the checks below show that a refusal also clears what an
        // earlier build left there.
        ASSERT_TRUE(Polygon2DDataFromPoly(host.data, Square()));
        EXPECT_FALSE(Polygon2DDataFromPoly(host.data, poly));
        EXPECT_EQ(host.data.nVertices, 0);
        EXPECT_EQ(host.data.vertices, nullptr);
    }
}

// A failing allocation anywhere gives a sound host polygon or a refusal with the record free.
TEST(PolyHostPolygon, BuildingUnderFailingAllocations)
{
    const MV_List<MV_Poly> polys = ListOf({Dome(), Square()});
    Int32 contours = 0;
    bool vertices = false;
    fault_sweep::Sweep sweep;
    // The host polygon is destroyed when the operation returns. The contour count and the vertices
    // state are therefore copied to outer variables, where the two checks can still read them.
    sweep.operation = [&] {
        HostPolygon host;
        const bool built = Polygon2DDataFromPolys(host.data, polys);
        contours = host.data.nContours;
        vertices = host.data.vertices != nullptr;
        return built;
    };
    sweep.endedRight = [&] { EXPECT_EQ(contours, 2); };
    sweep.cleanError = [&] { EXPECT_FALSE(vertices); };
    sweep.leakFree = true;
    fault_sweep::SweepAllocations(sweep);
}

TEST(PolyHostPolygon, FromCodedListWithHostArcMarkers)
{
    // A 2 x 3 rectangle whose bottom edge is a half circle through (1, side).
    struct Case {
        double side;
        double angle;
    };
    // The arc goes from (0, 0) to (2, 0). Through (1, 1) it runs clockwise, which gives -pi;
    // through (1, -1) it runs counter-clockwise and gives pi.
    for (const Case c : {Case{1, -kPi}, Case{-1, kPi}}) {
        MV_List<MV_CoordLong> coords;
        // The record with code 1 repeats the arc's start, and the one after it is a point on the
        // arc, not a corner. Of the seven records, five remain as vertices: four corners and the
        // closing copy.
        for (const Rec r : {Rec{0, 0, 0}, Rec{0, 0, 1}, Rec{1, c.side, 0}, Rec{2, 0, 0},
                            Rec{2, 3, 0}, Rec{0, 3, 0}, Rec{0, 0, -1}})
            coords.Insert({r.x, r.y, r.code}, -1);
        HostPolygon host;
        ASSERT_TRUE(Polygon2DDataFromCoordLongs(host.data, coords));
        EXPECT_EQ(host.data.nVertices, 5);
        EXPECT_EQ((*host.data.contourEnds)[1], 5);
        ASSERT_EQ(host.data.nArcs, 1);
        EXPECT_EQ((*host.data.arcs)[1].begIndex, 1);
        EXPECT_NEAR((*host.data.arcs)[1].arcAngle, c.angle, 1e-12);
    }
}

TEST(PolyHostPolygon, Equality)
{
    // Every point gets code 0 and no end record is added, so the callers repeat the first point
    // themselves to close the contour.
    const auto fromList = [](HostPolygon& host, const std::vector<API_Coord>& points) {
        MV_List<MV_CoordLong> coords;
        for (const API_Coord& p : points)
            coords.Insert({p.x, p.y, 0}, -1);
        return Polygon2DDataFromCoordLongs(host.data, coords);
    };
    HostPolygon square;
    ASSERT_TRUE(fromList(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    struct Case {
        const char* name;
        std::vector<API_Coord> points;
        bool equal;
    };
    // Vertices are matched by position and not by index, so another start point is still equal.
    // The repeated (1, 0) also passes although nothing matches the square's (0, 1): equal counts
    // and a partner for each vertex of the first argument are enough here.
    const Case cases[] = {
        {"itself", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true},
        {"another start", {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}, true},
        {"within 1e-7", {{0, 0}, {1, 0}, {1 + 5e-8, 1}, {0, 1}, {0, 0}}, true},
        {"one vertex repeated, another missing", {{0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 0}}, true},
        {"a vertex elsewhere", {{0, 0}, {1, 0}, {1, 2}, {0, 1}, {0, 0}}, false},
        {"another count", {{0, 0}, {1, 0}, {0, 1}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPolygon other;
        ASSERT_TRUE(fromList(other, c.points));
        EXPECT_EQ(EqualPolygon2DData(other.data, square.data), c.equal);
    }

    HostPolygon dome;
    HostPolygon copy;
    HostPolygon turned;
    ASSERT_TRUE(Polygon2DDataFromPoly(dome.data, Dome()));
    // Leaves the target without arrays of its own before the clone fills it.
    Geometry::FreePolygon2DData(&copy.data);
    ASSERT_TRUE(ClonePolygon2DData(copy.data, dome.data));
    EXPECT_TRUE(EqualPolygon2DData(copy.data, dome.data));
    (*copy.data.arcs)[1].arcAngle = kPi / 2;
    // The vertices are still identical, so the result can only come from comparing the arcs.
    EXPECT_FALSE(EqualPolygon2DData(copy.data, dome.data)) << "arc angles differ";
    MV_Poly reversed = Dome();
    reversed.SetOrientation(1);
    ASSERT_TRUE(Polygon2DDataFromPoly(turned.data, reversed));
    EXPECT_TRUE(EqualPolygon2DData(turned.data, dome.data)) << "the host turns it back";
}

// --- element polygons --------------------------------------------------------------------------

class PolyElementTest : public BoundStandInTest {
protected:
    // A new element of the type whose polygon is poly, written by ToElementMemo.
    API_Elem_Head Create(Int16 type, const MV_Poly& poly)
    {
        API_Element element = project_builders::Record(type);
        API_ElementMemo memo;
        // The handles must start as null. ToElementMemo treats an existing handle as data to keep,
        // and the dispose call below would otherwise act on garbage.
        std::memset(&memo, 0, sizeof(memo));
        poly.ToElementMemo(element, memo);
        EXPECT_TRUE(StandIn::UserAction("create", [&] {
            return ACAPI_Element_Create(&element, &memo) == NoError;
        }));
        // Creating the element does not take over the memo, so its handles are freed here. The
        // returned header is the one passed to the create call, and tests use it to read the
        // element back.
        ACAPI_DisposeElemMemoHdls(&memo);
        return element.header;
    }
};

TEST_F(PolyElementTest, MemoLayout)
{
    struct Case {
        const char* name;
        MV_Poly poly;
        std::vector<API_Coord> coords;  // from 1
        std::vector<UInt32> vertexIds;  // from 0
        std::vector<UInt32> edgeIds;
        Int32 arcs;
    };
    // Entry 0 of vertexIds holds the highest id in use, while entry 0 of edgeIds is 0. The dome's
    // closing copy repeats id 1 of the first vertex; the open half circle has no such copy and
    // ends with id 2.
    const Case cases[] = {
        {"closed dome", Dome(), {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {4, 1, 2, 3, 4, 1},
         {0, 1, 2, 3, 4, 1}, 1},
        {"open half circle", HalfCircle(), {{0, 0}, {2, 0}}, {2, 1, 2}, {0, 1, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        API_Element element = project_builders::Record(API_HatchID);
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        // Per-edge data of an earlier polygon: kept, and grown by copies of entry 1.
        memo.edgeData8 = reinterpret_cast<UInt8**>(BMAllocateHandle(16, 2, 0));
        // Two entries of eight bytes each: entry 0 is "zerozero" and entry 1 is "one one ".
        // Distinct texts show which entry was copied into the new places.
        std::memcpy(*memo.edgeData8, "zerozeroone one ", 16);
        c.poly.ToElementMemo(element, memo);

        // Edges plus one is the coordinate count for both kinds. The closed dome has 4 edges and 5
        // coordinates including the closing copy; the open half circle has 1 edge and 2. The
        // arrays have one more place for the unused index 0, hence e + 2.
        const Int32 e = c.poly.edgeArcs.count;
        EXPECT_EQ(element.hatch.poly.nCoords, e + 1);
        EXPECT_EQ(element.hatch.poly.nSubPolys, 1);
        EXPECT_EQ(element.hatch.poly.nArcs, c.arcs);
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)),
                  Int32((e + 2) * sizeof(API_Coord)));
        EXPECT_EQ((*memo.coords)[0].x, 0.0);
        for (Int32 i = 1; i <= e + 1; ++i) {
            EXPECT_EQ((*memo.coords)[i].x, c.coords[size_t(i - 1)].x) << i;
            EXPECT_EQ((*memo.coords)[i].y, c.coords[size_t(i - 1)].y) << i;
        }
        for (Int32 i = 0; i <= e + 1; ++i) {
            EXPECT_EQ((*memo.vertexIDs)[i], c.vertexIds[size_t(i)]) << i;
            EXPECT_EQ((*memo.edgeIDs)[i], c.edgeIds[size_t(i)]) << i;
        }
        EXPECT_EQ((*memo.pends)[0], 0);
        EXPECT_EQ((*memo.pends)[1], e + 1);
        EXPECT_EQ((*memo.contourIDs)[1], 1u);
        // Unlike the coordinates, the arcs start at index 0, so the handle has no spare entry in
        // front.
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.parcs)),
                  Int32(c.arcs * sizeof(API_PolyArc)));
        const MV_Arc arc = c.poly.arcs[0];
        EXPECT_DOUBLE_EQ((*memo.parcs)[0].arcAngle, arc.endAngle - arc.beginAngle);
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.edgeData8)), (e + 2) * 8);
        EXPECT_EQ(std::memcmp(*memo.edgeData8, "zerozeroone one ", 16), 0);
        for (Int32 i = 2; i < e + 2; ++i)
            EXPECT_EQ(std::memcmp(*memo.edgeData8 + 8 * i, "one one ", 8), 0) << i;
        EXPECT_EQ(memo.edgeData16, nullptr) << "an absent array stays absent";
        ACAPI_DisposeElemMemoHdls(&memo);
    }
}

// A failing allocation gives the whole polygon or none: no counts without their arrays.
TEST_F(PolyElementTest, MemoUnderFailingAllocations)
{
    const MV_Poly dome = Dome();
    bool none = false;
    fault_sweep::Sweep sweep;
    sweep.operation = [&] {
        API_Element element = project_builders::Record(API_MeshID);
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        dome.ToElementMemo(element, memo);
        // Both outcomes are judged before the memo is disposed. A result that is neither whole nor
        // empty fails, because the operation then reports an error while the check for a clean
        // error finds leftovers.
        const bool whole = element.mesh.poly.nCoords == 5 && memo.coords != nullptr &&
                           memo.parcs != nullptr && memo.contourIDs != nullptr;
        none = element.mesh.poly.nCoords == 0 && memo.coords == nullptr;
        ACAPI_DisposeElemMemoHdls(&memo);
        return whole;
    };
    sweep.cleanError = [&] { EXPECT_TRUE(none) << "no counts without their arrays"; };
    fault_sweep::SweepAllocations(sweep);
}

// Writes a polygon into an element, reads it back, and then writes the result into a fresh memo to
// compare with the stored one. The types cover several element records that hold a polygon, and
// the polyline covers the open case.
TEST_F(PolyElementTest, RoundTripThroughAnElement)
{
    struct Case {
        const char* name;
        Int16 type;
        MV_Poly poly;
        Int32 mode;
    };
    MV_Poly clockwiseDome = Dome();
    clockwiseDome.SetOrientation(1);
    const Case cases[] = {
        {"hatch square", API_HatchID, Square(), 0},
        {"mesh dome", API_MeshID, Dome(), 0},
        {"slab dome turned clockwise", API_SlabID, Dome(), 1},
        {"polyline half circle (open)", API_PolyLineID, HalfCircle(), 0},
        {"zone dome", API_ZoneID, Dome(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const API_Elem_Head head = Create(c.type, c.poly);
        MV_Poly back;
        ASSERT_TRUE(back.SetFromElement(head, c.mode));
        // Mode 1 returns the contour clockwise, so that case is compared with the turned dome.
        // Modes 0 and 2 must return the polygon as it was written.
        ExpectSameShape(c.mode == 1 ? clockwiseDome : c.poly, back);
        // A turned contour lists its vertices in another order than the element, so comparing the
        // arrays makes no sense for it.
        if (c.mode == 1)
            continue;

        // Element polygon -> MV_Poly -> element polygon gives the element's arrays again.
        API_ElementMemo stored;
        ASSERT_EQ(ACAPI_Element_GetMemo(head.guid, &stored), NoError);
        API_Element element = project_builders::Record(c.type);
        API_ElementMemo written;
        std::memset(&written, 0, sizeof(written));
        back.ToElementMemo(element, written);
        const auto sameBytes = [](const void* a, const void* b) {
            const GSHandle ha = reinterpret_cast<GSHandle>(const_cast<void*>(a));
            const GSHandle hb = reinterpret_cast<GSHandle>(const_cast<void*>(b));
            const Int32 size = BMGetHandleSize(ha);
            // Sizes are compared first, so memcmp never reads past the shorter block, and two
            // empty handles count as equal without being read.
            return size == BMGetHandleSize(hb) &&
                   (size == 0 || std::memcmp(*ha, *hb, size_t(size)) == 0);
        };
        EXPECT_TRUE(sameBytes(written.coords, stored.coords));
        EXPECT_TRUE(sameBytes(written.pends, stored.pends));
        EXPECT_TRUE(sameBytes(written.vertexIDs, stored.vertexIDs));
        EXPECT_TRUE(sameBytes(written.edgeIDs, stored.edgeIDs));
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(written.parcs)),
                  BMGetHandleSize(reinterpret_cast<GSHandle>(stored.parcs)));
        // Arcs are compared by value and not by bytes. Their angle is worked out again from the
        // centre and the begin and end angles, which can change the last digits; coordinates are
        // copied through unchanged.
        for (Int32 a = 0; a < c.poly.arcs.count; ++a) {
            EXPECT_EQ((*written.parcs)[a].begIndex, (*stored.parcs)[a].begIndex);
            EXPECT_NEAR((*written.parcs)[a].arcAngle, (*stored.parcs)[a].arcAngle, 1e-12);
        }
        ACAPI_DisposeElemMemoHdls(&written);
        ACAPI_DisposeElemMemoHdls(&stored);
    }
}

TEST_F(PolyElementTest, ElementsWithoutAReadablePolygon)
{
    // An object has no polygon; an unknown element and a contour end beyond the coordinates
    // cannot be read.
    API_Element object = project_builders::Record(API_ObjectID);
    API_Elem_Head objectHead = object.header;
    // The header needs the guid of the stored object. Without it this case would test an unknown
    // element, which the next header already does.
    objectHead.guid = StandIn::AddElement(object);
    API_Elem_Head unknown{};
    unknown.guid.time_low = 12345;

    API_Element hatch = project_builders::Record(API_HatchID);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    Square().ToElementMemo(hatch, memo);
    (*memo.pends)[1] = 40;
    ASSERT_TRUE(StandIn::UserAction("create", [&] {
        return ACAPI_Element_Create(&hatch, &memo) == NoError;
    }));
    ACAPI_DisposeElemMemoHdls(&memo);

    for (const API_Elem_Head& head : {objectHead, unknown, hatch.header}) {
        // Starts with a filled polygon, so a failed read must empty it and not merely leave it
        // alone.
        MV_Poly poly = Square();
        EXPECT_FALSE(poly.SetFromElement(head, 0));
        EXPECT_EQ(poly.vertices.count, 0);
    }
    // Starting from 1 shows that the counts are set to zero even when the call reports failure.
    Int32 a = 1, b = 1, s = 1;
    EXPECT_FALSE(GetElemPolygonCounts(object, &a, &b, &s));
    EXPECT_EQ(a + b + s, 0);
    SetElemPolygonCounts(object, 5, 6, 7);
    EXPECT_FALSE(GetElemPolygonCounts(object, &a, &b, &s)) << "nothing written";
}

TEST_F(PolyElementTest, OnlyTheFirstContourIsRead)
{
    // A square with a triangular hole, written as a two-contour memo.
    API_Element hatch = project_builders::Record(API_HatchID);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    // Index 0 is unused. The square takes 1 to 5 and the triangle 6 to 9, each with its closing
    // copy, which gives the ends 5 and 9.
    const API_Coord coords[] = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0},
                                {1, 1}, {2, 1}, {1, 2}, {1, 1}};
    const Int32 ends[] = {0, 5, 9};
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(sizeof(coords), 2, 0));
    std::memcpy(*memo.coords, coords, sizeof(coords));
    memo.pends = reinterpret_cast<Int32**>(BMAllocateHandle(sizeof(ends), 2, 0));
    std::memcpy(*memo.pends, ends, sizeof(ends));
    ASSERT_TRUE(StandIn::UserAction("create", [&] {
        return ACAPI_Element_Create(&hatch, &memo) == NoError;
    }));
    ACAPI_DisposeElemMemoHdls(&memo);
    MV_Poly poly;
    ASSERT_TRUE(poly.SetFromElement(hatch.header, 0));
    // Four vertices are expected: reading stops at the first contour end, and the closing copy at
    // index 5 becomes the closing edge instead of a fifth vertex.
    ExpectSameShape(poly, MakePoly({{{0, 0}, {}}, {{4, 0}, {}}, {{4, 4}, {}}, {{0, 4}, {}}}, true));
}

}  // namespace
