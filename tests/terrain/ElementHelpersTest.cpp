// tests/terrain/ElementHelpersTest.cpp - object frames, deleting element lists and coded
// point lists as segments.
#include "terrain/ElementHelpers.h"

#include "hostcalls/ElementCalls.h"

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/ProjectBuilders.h"

#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

API_Element Object(double x, double y, double angle, bool mirrored)
{
    API_Element object = project_builders::Record(API_ObjectID);
    object.object.pos = {x, y};
    object.object.angle = angle;
    object.object.reflected = mirrored;
    return object;
}

TEST(ElementHelpersTest, FramesGoThereAndBack)
{
    // The three frames are a pure shift, a turn at projected coordinates and a mirrored turn.
    for (const API_Element& object : {Object(3, 4, 0, false), Object(5.2e5, 6.6e6, 0.7, false),
                                      Object(-2, 1, 2.1, true)}) {
        MV_List<MV_CoordLong> points;
        points.Insert({1.0, 0.0, 7}, -1);
        // The first point is far from the second object's position, this one is near each
        // object's, so both large and small local coordinates are tried.
        points.Insert({object.object.pos.x + 2.5, object.object.pos.y - 1.5, 0}, -1);
        // Both conversions work in place, so the starting values have to be copied first.
        const MV_List<MV_CoordLong> before = points;
        ToObjectLocalCoords(object, points);
        ToWorldCoords(object, points);
        for (Int32 i = 0; i < points.count; ++i) {
            // The tolerance grows with the coordinate: about 2e-9 at 1 but 0.0066 at 6.6 million,
            // as large values lose digits on the way through the rotation.
            EXPECT_NEAR(points[i].x, before[i].x, 1e-9 * (1 + std::fabs(before[i].x)));
            EXPECT_NEAR(points[i].y, before[i].y, 1e-9 * (1 + std::fabs(before[i].y)));
            EXPECT_EQ(points[i].code, before[i].code);
        }
    }
    // Angle 0, not mirrored: a translation. Mirrored at angle a: local (1, 0) lies at
    // position + (-cos a, -sin a).
    MV_List<MV_Coord3DLong> local;
    local.Insert({1.0, 0.0, 9.0, 2}, -1);
    const API_Element mirrored = Object(10, 20, 0.5, true);
    ToWorldCoords3D(mirrored, local);
    // With cos 0.5 = 0.8776 and sin 0.5 = 0.4794 the point lands at about (9.1224, 19.5206).
    EXPECT_NEAR(local[0].x, 10 - std::cos(0.5), 1e-12);
    EXPECT_NEAR(local[0].y, 20 - std::sin(0.5), 1e-12);
    EXPECT_EQ(local[0].z, 9.0);
    EXPECT_EQ(local[0].code, 2);
    // Goes on with the world point from above, so the shift by -1 turns 10 - cos 0.5 into 9 - cos
    // 0.5. Height and code have passed through unchanged.
    ToObjectLocalCoords3D(Object(1, 1, 0, false), local);
    EXPECT_NEAR(local[0].x, 9 - std::cos(0.5), 1e-12);
}

struct SegmentCase {
    const char* name;
    std::vector<MV_Coord3DLong> points;
    std::vector<bool> straight;  // per segment
};

// The last number of a point is its code; 2 marks a point on the arc between its neighbours, so
// three points make one arc. If they are collinear or the arc's end is absent, straight segments
// come out instead.
const SegmentCase SegmentCases[] = {
    {"none", {}, {}},
    {"one point", {{0, 0, 0, 0}}, {}},
    {"an arc", {{0, 0, 0, 0}, {1, 1, 0, 2}, {2, 0, 0, 0}}, {false}},
    {"two straight", {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}}, {true, true}},
    {"an arc and a straight", {{0, 0, 0, 0}, {1, 1, 0, 2}, {2, 0, 0, 0}, {3, 0, 0, 0}},
     {false, true}},
    {"collinear arc points", {{0, 0, 0, 0}, {1, 0, 0, 2}, {2, 0, 0, 0}}, {true, true}},
    {"an arc without its end", {{0, 0, 0, 0}, {1, 1, 0, 2}}, {true}},
};

TEST(ElementHelpersTest, CodedPointsAsSegments)
{
    for (const SegmentCase& c : SegmentCases) {
        SCOPED_TRACE(c.name);
        MV_List<MV_Coord3DLong> points;
        for (const MV_Coord3DLong& p : c.points)
            points.Insert(p, -1);
        MV_List<PrimPoly> segments;
        SegmentsFromCodedPoints(points, segments);
        ASSERT_EQ(size_t(segments.count), c.straight.size());
        for (Int32 i = 0; i < segments.count; ++i) {
            EXPECT_EQ(segments[i].straight, c.straight[size_t(i)]);
            // Collinear points have no circle of finite radius, so straight segments must not
            // carry the infinity or NaN such a computation yields.
            EXPECT_TRUE(std::isfinite(segments[i].centre.x) && std::isfinite(segments[i].radius));
        }
        // Both rows that begin with an arc use (0,0), (1,1) and (2,0), which lie at distance 1
        // from (1,0).
        if (!c.straight.empty() && !c.straight[0]) {
            EXPECT_NEAR(segments[0].centre.x, 1.0, 1e-12);
            EXPECT_NEAR(segments[0].centre.y, 0.0, 1e-12);
            EXPECT_NEAR(segments[0].radius, 1.0, 1e-12);
            EXPECT_EQ(segments[0].midpoint.y, 1.0);
        }
    }
}

class ElementHelpersHostTest : public BoundStandInTest {};

TEST_F(ElementHelpersHostTest, DeletesAListInOneCall)
{
    MV_List<API_Element> none;
    // Called outside any user action, yet an empty list succeeds.
    EXPECT_EQ(DeleteElements(none), NoError);
    MV_List<API_Element> two;
    two.Insert(project_builders::AddHotspot({1, 1}), -1);
    two.Insert(project_builders::AddHotspot({2, 2}), -1);
    project_builders::AddHotspot({3, 3});
    // Starts as an error, so the check below fails if the action's body does not run.
    GSErrCode err = -1;
    StandIn::UserAction("delete", [&] { return (err = DeleteElements(two)) == NoError; });
    EXPECT_EQ(err, NoError);
    // The third hotspot was not in the list and must be the one element left.
    EXPECT_EQ(StandIn::ElementList().size(), 1u);
}

}  // namespace
