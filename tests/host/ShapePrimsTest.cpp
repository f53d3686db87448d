// tests/host/ShapePrimsTest.cpp - the stand-in's 2D shape stream of elements.
//
// Elements are made through the table (memos as handles) and streamed to a recorder that
// keeps each primitive with what its parameters pointed at.
#include "GSRoot.h"
#include "Host.h"
#include "HostElements.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "HostTableTesting.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <functional>
#include <string>
#include <vector>

namespace {

using host_table_testing::Slot;

// Which fields are filled depends on the primitive's kind; the rest keep their defaults. textGiven
// and groupGiven tell a null pointer from one to empty content.
struct Seen {
    API_ShapePrim prim;
    std::vector<API_Coord> coords;   // polyline 1..n, polygon 0..n
    std::vector<Int32> pends;        // polygon 0..nSubPolys
    std::vector<API_PolyArc> arcs;   // polygon
    std::u16string text;
    bool textGiven = false;
    API_ShapePrimGroup group{};
    bool groupGiven = false;
    API_ShapePrimRef ref{};
};
// Shared by Recorder, which appends, and the tests, which read it after Stream. Stream empties it
// first, so it holds the primitives of the latest Stream call, in the order they were sent.
std::vector<Seen> seen;
size_t stopAfter = 0;  // answer an error after this many primitives; 0: never

// What par1 to par3 point at depends on prim->head.kind, so each case casts only the pointers its
// kind uses and copies the data out. The primitive is stored before the stop check: with stopAfter
// = 2 the second call answers APIERR_CANCEL and both primitives are in seen.
GSErrCode Recorder(const API_ShapePrim* prim, const void* par1, const void* par2,
                   const void* par3)
{
    Seen s{};
    s.prim = *prim;
    switch (prim->head.kind) {
    case APIShapePrim_PolyLine: {
        // The array counts from 1, so slot 0 is skipped and c[1] lands in coords[0]. A polygon's
        // coordinates below keep slot 0 instead, so their indices stay those of the sender.
        const auto* c = static_cast<const API_Coord*>(par1);
        for (Int32 i = 1; i <= prim->polyLine.nCoords; ++i)
            s.coords.push_back(c[i]);
        break;
    }
    case APIShapePrim_Polygon: {
        const auto* c = static_cast<const API_Coord*>(par1);
        // Slot 0 is copied too, hence nCoords + 1 values: a square of 5 coordinates gives 6
        // entries. The contour ends get the same extra entry.
        s.coords.assign(c, c + prim->polygon.nCoords + 1);
        const auto* e = static_cast<const Int32*>(par2);
        s.pends.assign(e, e + prim->polygon.nSubPolys + 1);
        // par3 is read only when there are arcs. Unlike the other two arrays the arcs start at
        // index 0, so exactly nArcs are copied.
        if (prim->polygon.nArcs > 0) {
            const auto* a = static_cast<const API_PolyArc*>(par3);
            s.arcs.assign(a, a + prim->polygon.nArcs);
        }
        break;
    }
    case APIShapePrim_Text:
        s.textGiven = par2 != nullptr;
        if (par2 != nullptr)
            s.text = static_cast<const char16_t*>(par2);
        break;
    case APIShapePrim_FillBegin:
        s.groupGiven = par1 != nullptr;
        if (par1 != nullptr)
            s.group = *static_cast<const API_ShapePrimGroup*>(par1);
        break;
    case APIShapePrim_Reference: s.ref = *static_cast<const API_ShapePrimRef*>(par1); break;
    default: break;
    }
    seen.push_back(s);
    return stopAfter != 0 && seen.size() >= stopAfter ? APIERR_CANCEL : NoError;
}

// Bridges the command's plain function pointer to a C++ closure. The context must point at a
// std::function<GSErrCode()> of exactly this type that outlives the call.
GSErrCode RunBody(void* context)
{
    return (*static_cast<std::function<GSErrCode()>*>(context))();
}

using project_builders::HandleOf;
using project_builders::Record;

// Creates the element with the memo (its handles are released here).
API_Guid Create(API_Element element, API_ElementMemo memo = {})
{
    // Spelled as std::function and not auto, because RunBody casts the void pointer back to this
    // very type.
    std::function<GSErrCode()> body = [&] {
        return Slot<HostProc_Element_Create>(Slot_Element_Create)(0, &element, &memo);
    };
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If creation
    // fails, the test is marked failed but goes on with whatever guid the header holds.
    EXPECT_EQ(Slot<HostProc_CallUndoableCommand>(Slot_CallUndoableCommand)(0, u"test", RunBody,
                                                                            &body),
              NoError);
    // The by-value memo is a shallow copy that shares its handles with the caller's, so a memo can
    // be handed to Create only once.
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
    return element.header.guid;
}

// Finds the element by guid alone; the rest of the head stays zero. The result is the slot's own,
// so callers can check refusals as well as an error passed back from Recorder.
GSErrCode Stream(const API_Guid& guid)
{
    seen.clear();
    API_Elem_Head head{};
    head.guid = guid;
    return Slot<HostProc_Element_ShapePrims>(Slot_Element_ShapePrims)(0, &head, Recorder);
}

std::vector<Int32> Kinds()
{
    std::vector<Int32> kinds;
    for (const Seen& s : seen)
        kinds.push_back(s.prim.head.kind);
    return kinds;
}

// A polygon memo: coordinates (from 1), contour ends (from 1), arcs.
API_ElementMemo PolygonMemo(const std::vector<API_Coord>& coords, const std::vector<Int32>& ends,
                            const std::vector<API_PolyArc>& arcs)
{
    // Slot 0 of both arrays is a filler, put in here so that callers list only real values: ends
    // {5} are stored as {0, 5}. The arcs get no filler, and parcs stays null when there are none.
    API_ElementMemo memo{};
    std::vector<API_Coord> c{{0.0, 0.0}};
    c.insert(c.end(), coords.begin(), coords.end());
    std::vector<Int32> e{0};
    e.insert(e.end(), ends.begin(), ends.end());
    memo.coords = reinterpret_cast<API_Coord**>(HandleOf(c));
    memo.pends = reinterpret_cast<Int32**>(HandleOf(e));
    if (!arcs.empty())
        memo.parcs = reinterpret_cast<API_PolyArc**>(HandleOf(arcs));
    return memo;
}

// A contour repeats its first point to close, so four corners make 5 coordinates.
const std::vector<API_Coord> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};

// The counts go into the record as given and are not compared with any memo, which lets the
// failure test build hatches whose counts and arrays disagree. A contPen of 0 means no contour is
// drawn.
API_Element Hatch(Int32 nCoords, Int32 nSubPolys, Int32 nArcs, Int16 contPen)
{
    API_Element hatch = Record(API_HatchID);
    hatch.hatch.contPen = contPen;
    hatch.hatch.fillPen = 5;
    hatch.hatch.fillInd = 3;
    hatch.hatch.poly = {nCoords, nSubPolys, nArcs, 0};
    return hatch;
}

class ShapePrimsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_table_testing::FreshHost();
        // The counter is file-level state and would otherwise carry over from a test that sets it.
        stopAfter = 0;
    }
    void TearDown() override { scenario_failures::FailOnUnreported(); }
};

TEST_F(ShapePrimsTest, EachElementTypeStreamsItsPrimitives)
{
    API_Element hotspot = Record(API_HotspotID);
    hotspot.hotspot.pos = {1, 2};
    API_Element line = Record(API_LineID);
    line.line.begC = {0, 0};
    line.line.endC = {3, 4};
    API_Element arc = Record(API_ArcID);
    arc.arc.r = 1;
    arc.arc.endAng = 1;
    API_Element circle = Record(API_CircleID);
    circle.circle.r = 2;
    API_Element object = Record(API_ObjectID);
    object.object.xRatio = 1;
    object.object.yRatio = 1;
    API_Element sizeless = Record(API_ObjectID);
    API_Element mesh = Record(API_MeshID);
    // Kinds are compared as raw numbers in sending order. For objects, 14 and 15 enclose the rest,
    // 1 is the hotspot and the four 2s are the sides of the box. The mesh row expects an empty
    // stream that still answers NoError.
    const struct {
        const char* what;
        API_Element element;
        std::vector<Int32> kinds;
    } cases[] = {
        {"hotspot", hotspot, {1}},
        {"line", line, {2}},
        {"arc", arc, {3}},
        {"circle", circle, {3}},
        {"object with a size: hotspot and box", object, {14, 1, 2, 2, 2, 2, 15}},
        {"object without a size: hotspot only", sizeless, {14, 1, 15}},
        {"element without a plan shape", mesh, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Stream(Create(c.element)), NoError);
        EXPECT_EQ(Kinds(), c.kinds);
    }
}

TEST_F(ShapePrimsTest, GeometryOfPointsLinesAndCircles)
{
    API_Element line = Record(API_LineID);
    line.line.pen = 7;
    line.line.begC = {1, 2};
    line.line.endC = {3, 4};
    const API_Guid lineGuid = Create(line);
    ASSERT_EQ(Stream(lineGuid), NoError);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].prim.head.pen, 7);
    EXPECT_TRUE(seen[0].prim.head.owner == lineGuid);
    EXPECT_EQ(seen[0].prim.line.endC.y, 4.0);

    // A circle comes as an arc primitive with whole set and angles from 0 to a full turn.
    API_Element circle = Record(API_CircleID);
    circle.circle.origC = {5, 5};
    circle.circle.r = 2;
    ASSERT_EQ(Stream(Create(circle)), NoError);
    EXPECT_TRUE(seen[0].prim.arc.whole);
    EXPECT_EQ(seen[0].prim.arc.begAng, 0.0);
    EXPECT_NEAR(seen[0].prim.arc.endAng, 2 * std::numbers::pi, 1e-12);

    // A turned object: its box corners follow the angle.
    API_Element object = Record(API_ObjectID);
    // Index 0 is the opening primitive, 1 the hotspot and 2 the first box side. That side ends at
    // local (2, 0), which a quarter turn takes to (0, 2) and the position to (10, 2). The
    // tolerance is needed because the cosine of a quarter turn is not exactly 0 in floating point.
    object.object.pos = {10, 0};
    object.object.xRatio = 2;
    object.object.yRatio = 1;
    object.object.angle = std::numbers::pi / 2;
    ASSERT_EQ(Stream(Create(object)), NoError);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[1].prim.point.loc.x, 10.0);
    EXPECT_NEAR(seen[2].prim.line.endC.x, 10.0, 1e-12);  // (2, 0) turned to (0, 2)
    EXPECT_NEAR(seen[2].prim.line.endC.y, 2.0, 1e-12);
}

TEST_F(ShapePrimsTest, TextsCarryTheirContent)
{
    API_Element text = Record(API_TextID);
    text.text.loc = {1, 1};
    API_ElementMemo memo{};
    // The memo holds UTF-8 and the primitive UTF-16. The two bytes C3 B8 become one character, so
    // 9 bytes of text count as 8 in nChars. The handle also takes the terminating zero, which
    // sizeof includes.
    const char content[] = "Nord \xC3\xB8st";
    memo.textContent = reinterpret_cast<char**>(BMAllocateHandle(sizeof(content), 0, 0));
    std::memcpy(*memo.textContent, content, sizeof(content));
    ASSERT_EQ(Stream(Create(text, memo)), NoError);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"Nord \u00F8st");
    EXPECT_EQ(seen[0].prim.text.nChars, 8);

    // A text without content still sends its primitive, with a null text pointer.
    ASSERT_EQ(Stream(Create(Record(API_TextID))), NoError);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].textGiven);
}

TEST_F(ShapePrimsTest, PolylineArcsSplitTheStraightRuns)
{
    API_Element polyline = Record(API_PolyLineID);
    polyline.polyLine.poly = {5, 1, 1, 0};
    // 1-2 straight, 2-3 a half circle to the right, 3-4-5 straight.
    const API_Guid guid = Create(polyline, PolygonMemo({{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 3}},
                                                       {5}, {{2, 3, -std::numbers::pi}}));
    ASSERT_EQ(Stream(guid), NoError);
    // The arc's end points belong to both neighbours: the first run has points 1-2 and the last
    // has 3-4-5, which is why 2 and 3 coordinates are expected below.
    ASSERT_EQ(Kinds(), (std::vector<Int32>{5, 3, 5}));
    EXPECT_EQ(seen[0].coords.size(), 2u);
    EXPECT_EQ(seen[2].coords.size(), 3u);
    EXPECT_EQ(seen[2].coords[0].y, 2.0);
    // The chord runs from (1, 0) to (1, 2). A half turn puts the centre at its middle, (1, 1),
    // with radius 1. The negative angle shows as reversed, with endAng lower than begAng by half a
    // turn.
    const API_ShapePrimArc& arc = seen[1].prim.arc;
    EXPECT_NEAR(arc.origC.x, 1.0, 1e-12);
    EXPECT_NEAR(arc.origC.y, 1.0, 1e-12);
    EXPECT_NEAR(arc.r, 1.0, 1e-12);
    EXPECT_TRUE(arc.reversed);
    EXPECT_NEAR(arc.endAng - arc.begAng, -std::numbers::pi, 1e-12);
}

TEST_F(ShapePrimsTest, FillsStreamPolygonGroupAndContour)
{
    // The group opens with 10, the polygon is 7, and 11 follows it. Only a contour pen above 0
    // adds the contour: its line (5) between 12 and 13.
    const struct {
        const char* what;
        Int16 contPen;
        std::vector<Int32> kinds;
    } cases[] = {
        {"with contour", 2, {10, 7, 11, 12, 5, 13}},
        {"without contour", 0, {10, 7, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const API_Guid guid = Create(Hatch(5, 1, 0, c.contPen), PolygonMemo(kSquare, {5}, {}));
        ASSERT_EQ(Stream(guid), NoError);
        ASSERT_EQ(Kinds(), c.kinds);
        ASSERT_TRUE(seen[0].groupGiven);
        EXPECT_EQ(seen[0].group.contourShown, c.contPen > 0);
        EXPECT_EQ(seen[0].group.fillInd, 3);
        const Seen& poly = seen[1];
        EXPECT_EQ(poly.prim.polygon.nCoords, 5);
        EXPECT_EQ(poly.prim.polygon.nSubPolys, 1);
        ASSERT_EQ(poly.coords.size(), 6u);
        EXPECT_EQ(poly.coords[3].x, 2.0);
        EXPECT_EQ(poly.pends, (std::vector<Int32>{0, 5}));
    }

    // A hole and an arc edge: the contour is drawn contour by contour.
    std::vector<API_Coord> coords = kSquare;
    // The hole is a closed triangle of 4 points after the square's 5, which gives 9 coordinates
    // and contour ends 5 and 9.
    for (const API_Coord& c : std::vector<API_Coord>{{0.5, 0.5}, {1, 0.5}, {1, 1}, {0.5, 0.5}})
        coords.push_back(c);
    const API_Guid guid =
        Create(Hatch(9, 2, 1, 1), PolygonMemo(coords, {5, 9}, {{1, 2, std::numbers::pi / 2}}));
    ASSERT_EQ(Stream(guid), NoError);
    // Between 12 and 13, the outer contour gives the arc of edge 1-2 (3) and then its straight
    // rest (5); the hole adds a run of its own (5).
    EXPECT_EQ(Kinds(), (std::vector<Int32>{10, 7, 11, 12, 3, 5, 5, 13}));
    EXPECT_EQ(seen[1].arcs.size(), 1u);
}

TEST_F(ShapePrimsTest, GroupsReferTheirMembers)
{
    API_Element hotspot = Record(API_HotspotID);
    const API_Guid member = Create(hotspot);
    API_ElementMemo memo{};
    std::vector<API_MemoSubElement> subs(1);
    std::memset(subs.data(), 0, sizeof(API_MemoSubElement));
    subs[0].guid = member;
    subs[0].typeID = API_HotspotID;
    memo.subElements = reinterpret_cast<API_MemoSubElement**>(HandleOf(subs));
    ASSERT_EQ(Stream(Create(Record(API_GroupID), memo)), NoError);
    // The member is sent as a reference (18) between 16 and 17, carrying its guid and type. Its
    // own hotspot primitive, kind 1, does not appear.
    ASSERT_EQ(Kinds(), (std::vector<Int32>{16, 18, 17}));
    EXPECT_TRUE(seen[1].ref.guid == member);
    EXPECT_EQ(seen[1].ref.typeID, API_HotspotID);
}

TEST_F(ShapePrimsTest, FailuresAndBadMemos)
{
    // The memo's arrays do not make a polygon: nothing is sent.
    const struct {
        const char* what;
        API_Element hatch;
        std::vector<Int32> ends;
        std::vector<API_PolyArc> arcs;
    } bad[] = {
        {"contour end past the coordinates", Hatch(5, 1, 0, 1), {6}, {}},
        {"contour ends not rising", Hatch(5, 2, 0, 1), {5, 3}, {}},
        {"arc off the edges", Hatch(5, 1, 1, 1), {5}, {{5, 6, 1.0}}},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        // The empty record shows that the arrays are checked before the first primitive goes out,
        // so a receiver is not left with an opened group. In the rows above, end 6 exceeds 5
        // coordinates, 3 follows 5, and edge 5-6 has no sixth point.
        EXPECT_EQ(Stream(Create(c.hatch, PolygonMemo(kSquare, c.ends, c.arcs))), APIERR_BADPARS);
        EXPECT_TRUE(seen.empty());
    }

    // Counts that the memo does not back (an element stored without its memo).
    for (const API_Element& hatch : {Hatch(5, 1, 0, 1), Hatch(-1, 1, 0, 1), Hatch(0, 0, 2, 1)}) {
        // AddElement is given the record alone, so no arrays stand behind the counts; a negative
        // count and arcs without coordinates must be refused in the same way.
        EXPECT_EQ(Stream(StandIn::AddElement(hatch)), APIERR_BADPARS);
        EXPECT_TRUE(seen.empty());
    }

    // A zero guid names no element and gives APIERR_BADID, while a null head is a parameter error.
    API_Elem_Head head{};
    EXPECT_EQ(Slot<HostProc_Element_ShapePrims>(Slot_Element_ShapePrims)(0, &head, Recorder),
              APIERR_BADID);
    EXPECT_EQ(Slot<HostProc_Element_ShapePrims>(Slot_Element_ShapePrims)(0, nullptr, Recorder),
              APIERR_BADPARS);

    // The callback's first error ends the stream and comes back.
    stopAfter = 2;
    // Uninterrupted, this fill would send six primitives, since its contour pen is 1. The error on
    // the second leaves exactly two in seen.
    EXPECT_EQ(Stream(Create(Hatch(5, 1, 0, 1), PolygonMemo(kSquare, {5}, {}))), APIERR_CANCEL);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
