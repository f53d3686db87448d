// tests/common/ExplodeTest.cpp - an element's 2D shape filed into records.
//
// Primitives are fed to the callback directly for the filing rules and streamed by the
// stand-in for whole elements (fills, groups of members).
#include "common/Explode.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "GSRoot.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "tests/model/ElemTagTestFixture.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using project_builders::HandleOf;
using project_builders::Record;

constexpr double kPi = std::numbers::pi;

// The braces zero the whole primitive, so a test sets only the fields it cares about and the rest
// have known values.
API_ShapePrim Prim(Int32 kind)
{
    API_ShapePrim prim{};
    prim.head.kind = kind;
    return prim;
}

// The callback is given no container. It files into the MV_Explode constructed last, so a test
// must create one before it sends anything. The expected NoError also holds for kinds that file
// nothing.
void Send(Int32 kind, const void* par1 = nullptr)
{
    const API_ShapePrim prim = Prim(kind);
    EXPECT_EQ(ExplodeShapePrimitive(&prim, par1, nullptr, nullptr), NoError);
}

// The start stays at the zeroed origin, so the line runs from (0, 0) to (1, 0).
void SendLine()
{
    API_ShapePrim prim = Prim(APIShapePrim_Line);
    prim.line.endC = {1, 0};
    ExplodeShapePrimitive(&prim, nullptr, nullptr, nullptr);
}

// A polygon of one contour given as its closed corner list, with arcs.
void SendPolygon(const std::vector<API_Coord>& corners, const std::vector<API_PolyArc>& arcs = {})
{
    // Corners count from 1, as the host passes them, so entry 0 is a filler. The list of contour
    // ends also starts with a filler: the square gives six coordinates and the ends 0 and 5, while
    // nCoords stays 5.
    std::vector<API_Coord> coords{{0, 0}};
    coords.insert(coords.end(), corners.begin(), corners.end());
    const std::vector<Int32> ends{0, Int32(corners.size())};
    API_ShapePrim prim = Prim(APIShapePrim_Polygon);
    prim.polygon.nCoords = Int32(corners.size());
    prim.polygon.nSubPolys = 1;
    prim.polygon.nArcs = Int32(arcs.size());
    EXPECT_EQ(ExplodeShapePrimitive(&prim, coords.data(), ends.data(),
                                    arcs.empty() ? nullptr : arcs.data()),
              NoError);
}

// The first corner is repeated at the end, so five corners describe four edges.
const std::vector<API_Coord> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};

// A string without a buffer reads as empty. The length is passed on, so the comparison does not
// depend on a terminator.
std::u16string Text(const MV_String& s)
{
    return s.buffer == nullptr ? std::u16string() : std::u16string(s.buffer, s.length);
}

TEST(ExplodeTest, TextsTrianglesAndPolylines)
{
    MV_Explode e;
    API_ShapePrim text = Prim(APIShapePrim_Text);
    const char16_t empty[] = u"";
    const char16_t word[] = u"Kote";
    // A missing text and an empty one are both filed, with the word ERROR in place of the content,
    // so the record count still matches the number of primitives sent.
    ExplodeShapePrimitive(&text, nullptr, nullptr, nullptr);
    ExplodeShapePrimitive(&text, nullptr, empty, nullptr);
    ExplodeShapePrimitive(&text, nullptr, word, nullptr);
    ASSERT_EQ(e.texts.count, 3);
    EXPECT_EQ(Text(e.texts[0].text), u"ERROR");
    EXPECT_EQ(Text(e.texts[1].text), u"ERROR");
    EXPECT_EQ(Text(e.texts[2].text), u"Kote");
    EXPECT_EQ(e.texts[2].kind, 5);

    API_ShapePrim tri = Prim(APIShapePrim_Triangle);
    tri.triangle.c[0] = {0, 0};
    tri.triangle.c[1] = {1, 0};
    tri.triangle.c[2] = {0, 1};
    ExplodeShapePrimitive(&tri, nullptr, nullptr, nullptr);
    ASSERT_EQ(e.lines.count, 3);
    // Each line must end where the next begins. The modulo takes the third line back to the first,
    // which proves the outline closed.
    for (Int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(e.lines[i].kind, 7);
        EXPECT_EQ(e.lines[i].prim.endC.x, e.lines[(i + 1) % 3].prim.begC.x);
        EXPECT_EQ(e.lines[i].prim.endC.y, e.lines[(i + 1) % 3].prim.begC.y);
    }

    // Two polylines share the coordinate list; points come from index 1.
    const API_Coord pts[] = {{-9, -9}, {1, 1}, {2, 2}, {3, 3}};
    API_ShapePrim pl = Prim(APIShapePrim_PolyLine);
    pl.polyLine.nCoords = 3;
    ExplodeShapePrimitive(&pl, pts, nullptr, nullptr);
    pl.polyLine.nCoords = 2;
    ExplodeShapePrimitive(&pl, pts, nullptr, nullptr);
    ASSERT_EQ(e.polylines.count, 2);
    // The first polyline filed three points, so the second starts at 3. The filler at index 0 is
    // not filed, unlike with polygons, which makes 3 + 2 = 5 coordinates.
    EXPECT_EQ(e.polylines[1].firstCoord, 3);
    EXPECT_EQ(e.polylines[1].kind, 6);
    ASSERT_EQ(e.polylineCoords.count, 5);
    EXPECT_EQ(e.polylineCoords[0].x, 1.0);
    EXPECT_EQ(e.polylineCoords[4].x, 2.0);
    EXPECT_EQ(e.hotspots.count, 0);
}

// A reversed arc has its angles exchanged and its flag set: 1.0 to 0.5 becomes 0.5 to 1.0. An arc
// that is not reversed keeps its angles even when the beginning is the larger one, since it then
// runs through zero.
TEST(ExplodeTest, ArcsRunCounterClockwise)
{
    MV_Explode e;
    API_ShapePrim arc = Prim(APIShapePrim_Arc);
    arc.arc.begAng = 1.0;
    arc.arc.endAng = 0.5;
    arc.arc.reversed = true;
    ExplodeShapePrimitive(&arc, nullptr, nullptr, nullptr);
    arc.arc.reversed = false;
    ExplodeShapePrimitive(&arc, nullptr, nullptr, nullptr);
    ASSERT_EQ(e.arcs.count, 2);
    EXPECT_EQ(e.arcs[0].prim.begAng, 0.5);
    EXPECT_EQ(e.arcs[0].prim.endAng, 1.0);
    EXPECT_EQ(e.arcs[1].prim.begAng, 1.0);
    EXPECT_EQ(e.arcs[0].flag, 1);
}

TEST(ExplodeTest, PolygonsAndTheirEdges)
{
    MV_Explode e;
    e.explodePolygonEdges = true;
    SendPolygon(kSquare);
    ASSERT_EQ(e.polygons.count, 1);
    EXPECT_EQ(e.polygons[0].kind, 8);
    // Five corners and the filler make six entries, and the ends keep their filler too. The filed
    // lists thus use the same counting from 1 as the host's.
    EXPECT_EQ(e.polyCoords.count, 6);
    EXPECT_EQ(e.polyContourEnds.count, 2);
    // The edges are filed as lines besides the polygon itself. They carry the polygon's kind 8,
    // where the sides of a triangle carry 7.
    EXPECT_EQ(e.lines.count, 4);
    for (Int32 i = 0; i < e.lines.count; ++i)
        EXPECT_EQ(e.lines[i].kind, 8);

    // A half circle below the edge (0,0)-(2,0) runs clockwise; its record is turned round.
    SendPolygon(kSquare, {{1, 2, -kPi}});
    ASSERT_EQ(e.polygons.count, 2);
    // The start indices are the list lengths left by the first polygon: six coordinates and two
    // contour ends. It had no arcs, so the first arc is still 0.
    EXPECT_EQ(e.polygons[1].firstCoord, 6);
    EXPECT_EQ(e.polygons[1].firstContourEnd, 2);
    EXPECT_EQ(e.polygons[1].firstArc, 0);
    // The edge from corner 1 to corner 2 is now an arc, so this polygon adds three lines to the
    // earlier four.
    EXPECT_EQ(e.lines.count, 7);
    ASSERT_EQ(e.arcs.count, 1);
    // A half turn over a chord of length 2 has its centre in the middle of the chord, (1, 0), and
    // radius 1. Turned round, the record starts at (2, 0), which is angle 0, and ends at (0, 0),
    // which is pi.
    const API_ShapePrimArc& arc = e.arcs[0].prim;
    EXPECT_EQ(e.arcs[0].kind, 8);
    EXPECT_NEAR(arc.origC.x, 1.0, 1e-12);
    EXPECT_NEAR(arc.origC.y, 0.0, 1e-12);
    EXPECT_NEAR(arc.r, 1.0, 1e-12);
    EXPECT_NEAR(arc.begAng, 0.0, 1e-12);  // towards (2, 0), the arc's end
    EXPECT_NEAR(arc.endAng, kPi, 1e-12);
    EXPECT_EQ(arc.ratio, 1.0);
}

// When several groups are open, the lowest code wins, not the latest control: 12, 16, 14 gives 2
// although 14 came last. An end control takes its code away again.
TEST(ExplodeTest, GroupCodesFollowTheControlPrimitives)
{
    // Control kinds sent before a line, and the group code the line gets.
    const struct {
        std::vector<Int32> controls;
        Int32 group;
    } cases[] = {
        {{}, 0},
        {{10}, 1},
        {{10, 11}, 0},
        {{12}, 2},
        {{12, 13}, 0},
        {{14}, 4},
        {{16}, 3},
        {{14, 16}, 3},
        {{12, 16, 14}, 2},
        {{12, 10}, 1},
    };
    for (const auto& c : cases) {
        // A new container for each case keeps groups left open by one case out of the next.
        MV_Explode e;
        for (Int32 kind : c.controls)
            Send(kind);
        SendLine();
        ASSERT_EQ(e.lines.count, 1);
        EXPECT_EQ(e.lines[0].group, c.group) << c.controls.size();
    }
}

// The record sent with the start of the fill is attached to the polygons up to its end. Polygons
// outside, or in a fill started without a record, get zeros, so readers need no separate check for
// a missing record.
TEST(ExplodeTest, FillGroupRecordGoesWithItsPolygons)
{
    MV_Explode e;
    e.explodePolygonEdges = true;
    API_ShapePrimGroup group{};
    group.contourShown = true;
    group.fillInd = 9;
    Send(APIShapePrim_FillBegin, &group);
    SendPolygon(kSquare);
    Send(APIShapePrim_FillEnd);
    SendPolygon(kSquare);
    ASSERT_EQ(e.polygons.count, 2);
    EXPECT_EQ(e.polygons[0].group, 1);
    EXPECT_EQ(std::memcmp(e.polygons[0].groupRecord, &group, sizeof(group)), 0);
    EXPECT_EQ(e.lines[0].flag, 1);  // the record's first byte
    const UInt8 zeros[152] = {};
    EXPECT_EQ(e.polygons[1].group, 0);
    EXPECT_EQ(std::memcmp(e.polygons[1].groupRecord, zeros, sizeof(zeros)), 0);
    EXPECT_EQ(e.lines[4].flag, 0);

    Send(APIShapePrim_FillBegin);  // no record: zeros
    SendPolygon(kSquare);
    EXPECT_EQ(std::memcmp(e.polygons[2].groupRecord, zeros, sizeof(zeros)), 0);
}

// Arcs are not switched off here, yet the polygon's arc edge must not appear either: a disabled
// polygon files no edges, even when exploding them is asked for.
TEST(ExplodeTest, DisabledKindsAndUnknownKindsFileNothing)
{
    MV_Explode e;
    e.enablePolygons = false;
    e.enableLines = false;
    e.enableTexts = false;
    e.explodePolygonEdges = true;
    SendPolygon(kSquare, {{1, 2, 1.0}});
    SendLine();
    Send(APIShapePrim_Text);
    for (Int32 kind : {0, 8, 9, 19, -1})
        Send(kind);
    // Counts cannot be negative, so a sum of zero means that each list is empty.
    EXPECT_EQ(e.polygons.count + e.polyCoords.count + e.polyContourEnds.count + e.polyArcs.count,
              0);
    EXPECT_EQ(e.lines.count + e.arcs.count + e.texts.count + e.hotspots.count, 0);

    // Clearing also puts the switches back to their defaults, so a caller who reuses a container
    // has to set them again.
    e.Clear();
    EXPECT_TRUE(e.enablePolygons && e.enableLines && e.enableTexts);
    EXPECT_FALSE(e.explodePolygonEdges);
}

// Constructing a container makes it the target. The end of the inner one does not hand the role
// back to the outer one, although that still exists, so later primitives are dropped.
TEST(ExplodeTest, TheLatestContainerIsTheTarget)
{
    MV_Explode first;
    {
        MV_Explode second;
        SendLine();
        EXPECT_EQ(first.lines.count, 0);
        EXPECT_EQ(second.lines.count, 1);
    }
    SendLine();  // destroying any container leaves no target
    EXPECT_EQ(first.lines.count, 0);
}

// --- whole elements through the stand-in --------------------------------------------------------

class ExplodeElementTest : public BoundStandInTest {
protected:
    // Creates the element in a step; the memo's handles are released here.
    static API_Elem_Head Create(API_Element element, API_ElementMemo memo = {})
    {
        // The element is a copy that the host call completes, and its header then identifies the
        // new element. The memo's handles are released whether or not the creation succeeds, so a
        // caller must not use or release them afterwards.
        StandIn::UserAction("make", [&] { return ACAPI_Element_Create(&element, &memo) == 0; });
        ACAPI_DisposeElemMemoHdls(&memo);
        return element.header;
    }
    static API_ElementMemo Members(const std::vector<API_Elem_Head>& heads)
    {
        // A member is referred to by guid and type alone, so it must have been created before. The
        // handle passes to the returned memo, which Create or an explicit disposal has to release.
        std::vector<API_MemoSubElement> subs(heads.size());
        std::memset(subs.data(), 0, subs.size() * sizeof(API_MemoSubElement));
        for (size_t i = 0; i < heads.size(); ++i) {
            subs[i].guid = heads[i].guid;
            subs[i].typeID = heads[i].typeID;
        }
        API_ElementMemo memo{};
        memo.subElements = reinterpret_cast<API_MemoSubElement**>(HandleOf(subs));
        return memo;
    }
};

TEST_F(ExplodeElementTest, FillPolygonInGroupOneAndContourInGroupTwo)
{
    API_Element hatch = Record(API_HatchID);
    hatch.hatch.contPen = 3;
    // Five corners, one contour, one arc. The filler at index 0 is not counted.
    hatch.hatch.poly = {5, 1, 1, 0};
    std::vector<API_Coord> coords{{0, 0}};
    coords.insert(coords.end(), kSquare.begin(), kSquare.end());
    API_ElementMemo memo{};
    memo.coords = reinterpret_cast<API_Coord**>(HandleOf(coords));
    memo.pends = reinterpret_cast<Int32**>(HandleOf(std::vector<Int32>{0, 5}));
    // The arc replaces the edge from corner 2 to corner 3, (2, 0) to (2, 2).
    memo.parcs = reinterpret_cast<API_PolyArc**>(HandleOf(std::vector<API_PolyArc>{{2, 3, 1.0}}));
    const API_Elem_Head head = Create(hatch, memo);

    MV_Explode e;
    e.ExplodeElement(head);
    // The container's element type is back at 0 after the run, while the records keep the type
    // they were filed under.
    EXPECT_EQ(e.elementType, 0);
    ASSERT_EQ(e.polygons.count, 1);
    EXPECT_EQ(e.polygons[0].group, 1);
    EXPECT_EQ(e.polygons[0].elementType, API_HatchID);
    EXPECT_EQ(e.polygons[0].groupRecord[0], 1);  // the contour is drawn
    EXPECT_EQ(e.polyArcs.count, 1);
    // The contour: a polyline, the arc edge, a polyline; all in group 2.
    ASSERT_EQ(e.polylines.count, 2);
    // Polygon edges are not asked for here, so the single arc can only come from the contour. It
    // splits the outline into corners 1 to 2 and 3 to 5, hence 2 + 3 = 5 polyline coordinates.
    ASSERT_EQ(e.arcs.count, 1);
    EXPECT_EQ(e.polylines[0].group, 2);
    EXPECT_EQ(e.arcs[0].group, 2);
    EXPECT_EQ(e.polylineCoords.count, 5);
}

TEST_F(ExplodeElementTest, GroupMembersAreExplodedWithTheirOwnType)
{
    API_Element hotspot = Record(API_HotspotID);
    hotspot.hotspot.pos = {4, 5};
    const API_Elem_Head member = Create(hotspot);
    API_Element line = Record(API_LineID);
    const API_Elem_Head lineHead = Create(line);
    const API_Elem_Head group = Create(Record(API_GroupID), Members({member, lineHead}));

    MV_Explode e;
    e.ExplodeElement(group);
    ASSERT_EQ(e.points.count, 1);
    // The record names the member's type, not that of the group it was reached through.
    EXPECT_EQ(e.points[0].elementType, API_HotspotID);
    EXPECT_EQ(e.points[0].group, 3);
    EXPECT_EQ(e.points[0].prim.loc.y, 5.0);
    ASSERT_EQ(e.lines.count, 1);
    EXPECT_EQ(e.lines[0].elementType, API_LineID);
    EXPECT_EQ(e.elementType, 0);

    // A group that holds itself stops at a fixed depth instead of recursing for ever.
    API_Elem_Head self = Create(Record(API_GroupID), Members({member}));
    // The group's guid exists only once it has been created, so the reference to itself has to be
    // added by a later change.
    API_ElementMemo memo = Members({member, self});
    API_Element element = Record(API_GroupID);
    element.header = self;
    StandIn::UserAction("change", [&] {
        return ACAPI_Element_Change(&element, nullptr, &memo, APIMemoMask_SubElements, true) == 0;
    });
    // This memo did not go through Create, so its handles are released here.
    ACAPI_DisposeElemMemoHdls(&memo);
    // Without clearing, the hotspot filed from the first group would be counted as well.
    e.Clear();
    e.ExplodeElement(self);
    // Each level files the hotspot once and then enters the group again, so the number of points
    // equals the number of levels visited.
    EXPECT_EQ(e.points.count, 16);  // references reach sixteen levels deep
}

}  // namespace
