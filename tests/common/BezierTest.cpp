// tests/common/BezierTest.cpp - Bezier chains divided into points, and the box helpers.
#include "common/Bezier.h"

#include "StandInTesting.h"

#include "tests/testing/FaultSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// A coordinate handle as imported curve records hold them.
class Coords {
public:
    explicit Coords(const std::vector<API_Coord3D>& points)
    {
        handle_ = reinterpret_cast<API_Coord3D**>(
            BMAllocateHandle(Int32(points.size() * sizeof(API_Coord3D)), 2, 0));
        if (!points.empty())
            std::memcpy(*handle_, points.data(), points.size() * sizeof(API_Coord3D));
    }
    ~Coords()
    {
        GSHandle h = reinterpret_cast<GSHandle>(handle_);
        BMKillHandle(&h);
    }
    Coords(const Coords&) = delete;
    Coords& operator=(const Coords&) = delete;
    API_Coord3D** handle() const { return handle_; }

private:
    API_Coord3D** handle_;
};

// One segment along the x axis from 0 to 9 with its controls at thirds, then whatever follows.
const std::vector<API_Coord3D> kLine = {{0, 0, 5}, {3, 0, 5}, {6, 0, 5}, {9, 0, 5},
                                        {12, 0, 5}, {40, 40, 5}, {50, 50, 5}};

TEST(Bezier, AnchorsAndDirections)
{
    struct Case {
        const char* name;
        Int32 count;
        std::vector<double> anchorX;
        double lastLenNext;
    };
    const Case cases[] = {
        {"one segment", 4, {0, 9}, 0.0},
        {"an extra entry: the last anchor's next point", 5, {0, 9}, 3.0},
        {"two extra entries: the second is not read", 6, {0, 9}, 3.0},
        {"two entries: one anchor", 2, {0}, 3.0},
        {"a count beyond the coordinates is cut", 99, {0, 9, 50}, 0.0},
    };
    Coords coords(kLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MV_List<API_Coord> anchors;
        MV_List<Geometry::DirType> dirs;
        anchors.Insert({7, 7}, -1);  // both lists are emptied first
        BuildBezierFromSpline(c.count, coords.handle(), anchors, dirs);
        ASSERT_EQ(anchors.count, Int32(c.anchorX.size()));
        ASSERT_EQ(dirs.count, anchors.count);
        for (Int32 i = 0; i < anchors.count; ++i)
            EXPECT_EQ(anchors[i].x, c.anchorX[size_t(i)]);
        EXPECT_EQ(dirs[0].lenPrev, 0.0) << "the first anchor is its own previous point";
        EXPECT_EQ(dirs[0].lenNext, 3.0);
        EXPECT_EQ(dirs[dirs.count - 1].lenNext, c.lastLenNext);
    }
}

TEST(Bezier, DivisionIntoEqualSteps)
{
    // The quarter of a circle of radius 10 (the usual control distance 4/3 tan(pi/8) r) and the
    // straight segment.
    const double k = 10.0 * 4.0 / 3.0 * std::tan(std::numbers::pi / 8);
    const std::vector<API_Coord3D> quarter = {{10, 0, 1}, {10, k, 1}, {k, 10, 1}, {0, 10, 1}};
    struct Case {
        const char* name;
        std::vector<API_Coord3D> points;
        Int32 count;
        Int32 segments;
        Int32 expected;  // points including both ends
    };
    const Case cases[] = {
        {"line in 36", kLine, 4, 36, 37},
        {"line in 3", kLine, 4, 3, 4},
        {"quarter circle in 36", quarter, 4, 36, 37},
        {"segment count 0 counts as 1", kLine, 4, 0, 2},
        {"one anchor", kLine, 3, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Coords coords(c.points);
        MV_List<API_Coord3D> points;
        points.Insert({1, 1, 1}, -1);
        DivideSplineIntoPoints(c.count, coords.handle(), c.segments, points);
        ASSERT_EQ(points.count, c.expected);
        EXPECT_EQ(points[0].x, c.points[0].x);
        EXPECT_EQ(points[0].y, c.points[0].y);
        const size_t lastAnchor = size_t((c.count - 1) / 3 * 3);
        EXPECT_EQ(points[points.count - 1].x, c.points[lastAnchor].x);
        EXPECT_EQ(points[points.count - 1].y, c.points[lastAnchor].y);
        for (Int32 i = 0; i < points.count; ++i)
            EXPECT_EQ(points[i].z, 0.0);
        // Inner steps are equal along the curve; the chords of these curves follow them to
        // within what the slight changes of the quarter's curvature make of them.
        std::vector<double> chords;
        for (Int32 i = 1; i + 1 < points.count; ++i)
            chords.push_back(
                std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
        for (double chord : chords)
            EXPECT_NEAR(chord, chords.front(), 1e-5 * chords.front());
    }
}

// Every failing allocation along the way gives the whole point list or none, and leaks nothing.
TEST(Bezier, DivisionUnderFailingAllocations)
{
    Coords coords(kLine);
    Int32 count = -1;
    fault_sweep::Sweep sweep;
    sweep.operation = [&] {
        MV_List<API_Coord3D> points;
        DivideSplineIntoPoints(4, coords.handle(), 36, points);
        count = points.count;
        return count != 0;
    };
    sweep.endedRight = [&] { EXPECT_EQ(count, 37); };
    sweep.leakFree = true;
    fault_sweep::SweepAllocations(sweep);
}

TEST(Bezier, BoxHelpers)
{
    struct Case {
        const char* name;
        double start[4];
        double point[2];
        double box[4];
    };
    const double big = 1.79769313486231e308;
    const Case cases[] = {
        {"first point of an empty box", {big, big, -big, -big}, {3, -4}, {3, -4, 3, -4}},
        {"inside: unchanged", {0, 0, 10, 10}, {5, 5}, {0, 0, 10, 10}},
        {"below and left", {0, 0, 10, 10}, {-1, -2}, {-1, -2, 10, 10}},
        {"above and right", {0, 0, 10, 10}, {11, 12}, {0, 0, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double box[4];
        std::memcpy(box, c.start, sizeof(box));
        ExtendBox2D(box, c.point);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box[i], c.box[i]) << i;
    }
    const Geometry::Point2<double> p = MakePoint2(1.5, -2.5);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2.5);
}

}  // namespace
