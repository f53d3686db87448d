// tests/terrain/OutlinePrimsTest.cpp - fills and polylines read into a tool's primitive lists,
// the outline moves and the edge reversal; near the origin and at projected coordinates.
#include "terrain/OutlinePrims.h"

#include "hostcalls/ElementCalls.h"

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using project_builders::HandleOf;
using project_builders::Record;

// The second origin has the size of projected coordinates, where rounding errors show. Its
// fractions .5 and .25 are exact in binary, so adding small whole numbers stays exact and the
// tests can compare many coordinates with EXPECT_EQ.
const API_Coord kOrigins[] = {{0.0, 0.0}, {712345.5, 6123456.25}};

// Tests build a fill or polyline with Make, store the returned header in a tool's inputHead and
// let the load functions read the element back from the project.
class OutlinePrimsTest : public BoundStandInTest {
protected:
    // An element of the type with the polygon: coordinates (entry 0 added), contour ends and
    // arcs; the tool's input header names it.
    static API_Elem_Head Make(Int16 type, const std::vector<API_Coord>& coords,
                              const std::vector<Int32>& ends,
                              const std::vector<API_PolyArc>& arcs = {})
    {
        API_Element e = Record(type);
        // The polygon sits in a different member for each element type, so the type must be known
        // before the counts are written. Types other than a fill are treated as a polyline.
        API_Polygon& poly = type == API_HatchID ? e.hatch.poly : e.polyLine.poly;
        // The counts leave out the extra entry 0: a closed square gives 5 coordinates and 1
        // contour, while the handles hold 6 and 2 entries.
        poly = {Int32(coords.size()), Int32(ends.size()), Int32(arcs.size()), 0};
        // Polygon coordinates are counted from 1, so entry 0 is only a filler. Contour ends and
        // arcs use the same numbering: an arc {2, 3, angle} runs from the second to the third
        // point of coords.
        std::vector<API_Coord> all{{0, 0}};
        all.insert(all.end(), coords.begin(), coords.end());
        std::vector<Int32> pends{0};
        pends.insert(pends.end(), ends.begin(), ends.end());
        API_ElementMemo memo{};
        memo.coords = reinterpret_cast<API_Coord**>(HandleOf(all));
        memo.pends = reinterpret_cast<Int32**>(HandleOf(pends));
        if (!arcs.empty())
            memo.parcs = reinterpret_cast<API_PolyArc**>(HandleOf(arcs));
        StandIn::UserAction("make", [&] { return ACAPI_Element_Create(&e, &memo) == 0; });
        // The memo's handles belong to the caller and may be freed only after the create call has
        // read them.
        ACAPI_DisposeElemMemoHdls(&memo);
        return e.header;
    }
    static std::vector<API_Coord> Square(API_Coord o, bool ccw)
    {
        std::vector<API_Coord> s{{o.x, o.y}, {o.x + 4, o.y}, {o.x + 4, o.y + 3}, {o.x, o.y + 3}};
        // Exchanging the second and fourth corners turns the direction round but keeps the start:
        // (0,0), (0,3), (4,3), (4,0). The closing point is added afterwards, so it matches the
        // start either way.
        if (!ccw)
            std::swap(s[1], s[3]);
        s.push_back(s.front());
        return s;
    }
};

// Signed area of the primitives' chords: positive counter-clockwise.
double PrimArea(const MV_List<Prim>& prims)
{
    // Half the sum of the cross products of each chord's ends. For the 4 by 3 square at the origin
    // the terms are 0, 12, 12 and 0, which gives 12. The prims must form a closed ring, or the
    // result depends on where the origin lies.
    double a = 0.0;
    for (Int32 i = 0; i < prims.count; ++i)
        a += prims[i].begin.x * prims[i].end.y - prims[i].end.x * prims[i].begin.y;
    return a / 2.0;
}

TEST_F(OutlinePrimsTest, SquareFillsGiveFiveVerticesFourSegmentsAndCounterClockwisePrims)
{
    for (API_Coord o : kOrigins)
        for (bool ccw : {true, false}) {
            BaseCls tool;
            tool.inputHead = Make(API_HatchID, Square(o, ccw), {5});
            ASSERT_TRUE(LoadOutlinePrims(tool, false, true, false, true, false));
            ASSERT_EQ(tool.vertices.count, 5);
            EXPECT_EQ(tool.vertices[0].x, tool.vertices[4].x);
            EXPECT_EQ(tool.vertices[0].y, tool.vertices[4].y);
            EXPECT_EQ(tool.segments.count, 4);
            ASSERT_EQ(tool.prims.count, 4);
            // Translated to the origin the chords' area is that of the square, positive.
            MV_List<Prim> local = tool.prims;
            // At the projected origin the products reach about 4.4e12, where neighbouring doubles
            // lie about 5e-4 apart. Without this move the area could not be held to 1e-9.
            for (Int32 i = 0; i < local.count; ++i) {
                local[i].begin.x -= o.x; local[i].begin.y -= o.y;
                local[i].end.x -= o.x; local[i].end.y -= o.y;
            }
            // The area is expected positive for the clockwise square too, so the prims must run
            // counter-clockwise whatever the fill's own direction.
            EXPECT_NEAR(PrimArea(local), 12.0, 1e-9) << ccw;
            for (Int32 i = 1; i < tool.prims.count; ++i)
                EXPECT_EQ(tool.prims[i].begin.x, tool.prims[i - 1].end.x);

            // Without the closing option the first slot keeps (0, 0); with the contour-end
            // option the last vertex is marked.
            ASSERT_TRUE(LoadOutlinePrims(tool, false, false, false, false, true));
            EXPECT_EQ(tool.vertices[0].x, 0.0);
            EXPECT_EQ(tool.vertices[0].y, 0.0);
            EXPECT_EQ(tool.vertices[tool.vertices.count - 1].code, -1);
            // The tool still held four prims from the first load, so a count of 0 shows that
            // loading again clears the old list.
            EXPECT_EQ(tool.prims.count, 0);
        }
}

TEST_F(OutlinePrimsTest, HolesFollowOnlyWithAllContoursAndRepeatsMakeNoEdge)
{
    for (API_Coord o : kOrigins) {
        std::vector<API_Coord> coords = Square(o, true);
        // A repeated coordinate in the outer contour.
        coords.insert(coords.begin() + 2, coords[2]);
        const std::vector<API_Coord> hole{{o.x + 1, o.y + 1}, {o.x + 1, o.y + 2}, {o.x + 2, o.y + 2}, {o.x + 1, o.y + 1}};
        coords.insert(coords.end(), hole.begin(), hole.end());
        BaseCls tool;
        // Contour ends are running totals: 6 entries for the outer contour with its repeat, then 6
        // + 4 = 10 with the hole.
        tool.inputHead = Make(API_HatchID, coords, {6, 10});
        ASSERT_TRUE(LoadOutlinePrims(tool, false, true, true, true, true));
        // The outer contour's six entries lose the repeat and give vertices 0 to 4; the hole gives
        // 5 to 8. Segments stay within a contour, so none joins vertex 4 to vertex 5.
        ASSERT_EQ(tool.vertices.count, 5 + 4);  // two runs, each with its own first slot
        EXPECT_EQ(tool.vertices[4].code, -1);
        EXPECT_EQ(tool.vertices[5].x, o.x + 1);  // the hole's slot holds its closing point
        EXPECT_EQ(tool.vertices[8].code, -1);
        EXPECT_EQ(tool.segments.count, 4 + 3);
        ASSERT_TRUE(LoadOutlinePrims(tool, false, true, false, true, true));
        EXPECT_EQ(tool.vertices.count, 5);
        EXPECT_EQ(tool.segments.count, 4);
    }
}

TEST_F(OutlinePrimsTest, ArcEdgesAddTheirMidpoint)
{
    for (API_Coord o : kOrigins) {
        // A half circle of radius 2 about (o.x + 2, o.y) from (o.x + 4, o.y) to (o.x, o.y).
        const std::vector<API_Coord> coords{{o.x, o.y}, {o.x + 4, o.y}, {o.x, o.y}};
        BaseCls tool;
        // The angle is positive, so the arc turns counter-clockwise from (4, 0) over (2, 2) to (0,
        // 0), relative to the origin. That top point becomes an additional vertex with code 2,
        // making four from three coordinates.
        tool.inputHead = Make(API_HatchID, coords, {3}, {{2, 3, M_PI}});
        ASSERT_TRUE(LoadOutlinePrims(tool, false, true, false, true, false));
        ASSERT_EQ(tool.vertices.count, 4);
        EXPECT_EQ(tool.vertices[2].code, 2);
        EXPECT_NEAR(tool.vertices[2].x - o.x, 2.0, 1e-9);
        EXPECT_NEAR(tool.vertices[2].y - o.y, 2.0, 1e-9);
        ASSERT_EQ(tool.prims.count, 2);
        EXPECT_EQ(tool.prims[1].straight, 0);
        EXPECT_EQ(tool.prims[1].midpoint.code, 2);

        BaseCls path;
        path.inputHead = Make(API_PolyLineID, {{o.x, o.y}, {o.x + 4, o.y}, {o.x + 4, o.y + 4}}, {3},
                              {{2, 3, M_PI / 2}});
        ASSERT_TRUE(LoadPathPrims(path));
        ASSERT_EQ(path.edges.count, 2);
        EXPECT_FALSE(path.edges[1].straight);
        // The chord is 4 long and spans a quarter turn, so the radius is 4 / (2 sin 45°) =
        // sqrt(8), about 2.83. The next check only asks that the midpoint lies on that circle.
        EXPECT_NEAR(path.edges[1].radius, std::sqrt(8.0), 1e-9);
        EXPECT_NEAR(std::hypot(path.edges[1].midpoint.x - path.edges[1].centre.x,
                               path.edges[1].midpoint.y - path.edges[1].centre.y),
                    std::sqrt(8.0), 1e-9);
        EXPECT_FALSE(path.closed);
    }
}

TEST_F(OutlinePrimsTest, ClosedPolylinesSetTheFlagAndMissingElementsFail)
{
    BaseCls path;
    path.inputHead = Make(API_PolyLineID, {{0, 0}, {5, 0}, {5, 5}, {0, 0}}, {4});
    ASSERT_TRUE(LoadPathPrims(path));
    EXPECT_TRUE(path.closed);
    EXPECT_EQ(path.edges.count, 3);
    // A tool whose inputHead was never set names no element, and both load functions must report
    // that by returning false.
    BaseCls none;
    EXPECT_FALSE(LoadPathPrims(none));
    EXPECT_FALSE(LoadOutlinePrims(none, false, true, false, true, false));
}

TEST_F(OutlinePrimsTest, MovesAndReversal)
{
    BaseRSWCls tool;
    tool.vertices.Insert({10, 20, 3, 2}, -1);
    tool.planVertices.Insert({10, 20, 0}, -1);
    tool.firstSidePoints.Insert({1, 2, 5, 0}, -1);
    // The offset is subtracted, not added: x goes from 10 to 9 and planVertices' y from 20 to 18.
    // Only x and y move; z and code stay as they were.
    TranslateRSWOutlines(tool, {1, 2});
    EXPECT_EQ(tool.vertices[0].x, 9.0);
    EXPECT_EQ(tool.vertices[0].z, 3.0);
    EXPECT_EQ(tool.vertices[0].code, 2);
    EXPECT_EQ(tool.planVertices[0].y, 18.0);
    EXPECT_EQ(tool.firstSidePoints[0].x, 0.0);

    MV_List<PrimPoly> edges;
    ReverseEdgeList(edges);
    EXPECT_EQ(edges.count, 0);
    edges.Insert({{0, 0}, {1, 0}, true, {0, 0}, {0, 0}, 0.0}, -1);
    edges.Insert({{1, 0}, {2, 1}, false, {1.5, 0.2}, {1, 1}, 1.0}, -1);
    // Reversing swaps the order of the edges and also each edge's begin and end, so the list
    // remains a connected path. The arc now comes first and starts at x = 2, while its midpoint
    // stays at 1.5.
    ReverseEdgeList(edges);
    EXPECT_EQ(edges[0].begin.x, 2.0);
    EXPECT_EQ(edges[0].midpoint.x, 1.5);
    EXPECT_EQ(edges[1].end.x, 0.0);
}

}  // namespace
