// tests/site/CameraPathTest.cpp - the camera path's division and its stations.
//
// The stations of paths whose division is known by hand (a straight path of 10 in thirds,
// segments 3 and 5 in spacings of 4, a station on an inner vertex), near the origin and at
// projected coordinates; on longer paths every station lies on the path at a whole number of
// spacings from the start, measured along the path, so that the gaps add up to its length. The
// division refuses what has no sound answer.
#include "site/CameraCls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <random>
#include <vector>

namespace {

struct Point {
    double x, y;
};

constexpr Point kOrigins[] = {{0.0, 0.0}, {5e5, 6.6e6}};

// The tool's path from the points moved by origin, divided as the tool divides it.
void LayPath(CameraCls& tool, const std::vector<Point>& path, Point origin, double asked)
{
    tool.planVertices.Clear();
    for (const Point& p : path)
        tool.planVertices.Insert({origin.x + p.x, origin.y + p.y, 0}, -1);
    tool.ComputePathLength();
    ASSERT_EQ(DivideCameraPath(tool.pathLength, asked, &tool.cameraCount, &tool.spacing), 0);
    tool.ComputeCameraPath();
}

struct Case {
    const char* name;
    std::vector<Point> path;
    double asked;
    Int16 count;
    std::vector<Point> stations;  // after the vertices that are no stations are dropped
    Int32 vertices;               // those vertices
};

const double kThird = 10.0 / 3.0;
const Case kCases[] = {
    {"straight path in thirds", {{0, 0}, {10, 0}}, 3.0, 3,
     {{0, 0}, {kThird, 0}, {2 * kThird, 0}, {10, 0}}, 0},
    {"across a vertex", {{0, 0}, {3, 0}, {3, 5}}, 4.0, 2, {{0, 0}, {3, 1}, {3, 5}}, 1},
    {"a station on the vertex", {{0, 0}, {5, 0}, {5, 5}}, 5.0, 2, {{0, 0}, {5, 0}, {5, 5}}, 0},
    {"a diagonal", {{0, 0}, {6, 8}}, 4.0, 2, {{0, 0}, {3, 4}, {6, 8}}, 0},
    {"spacing equal to the length", {{0, 0}, {0, -7}}, 7.0, 1, {{0, 0}, {0, -7}}, 0},
    {"spacing longer than the length", {{0, 0}, {-2, 0}}, 9.0, 1, {{0, 0}, {-2, 0}}, 0},
    {"two short segments in one spacing", {{0, 0}, {1, 0}, {1, 1}, {2, 1}}, 3.0, 1,
     {{0, 0}, {2, 1}}, 2},
};

TEST(CameraPath, StationsOfKnownPaths)
{
    for (const Case& c : kCases)
        for (const Point origin : kOrigins) {
            SCOPED_TRACE(std::string(c.name) + (origin.x == 0.0 ? "" : " at projected coordinates"));
            CameraCls tool;
            LayPath(tool, c.path, origin, c.asked);
            EXPECT_EQ(tool.cameraCount, c.count);
            Int32 vertices = 0;
            for (Int32 i = 0; i < tool.positionFlags.count; ++i)
                vertices += tool.positionFlags[i] ? 1 : 0;
            EXPECT_EQ(vertices, c.vertices);
            tool.DropVertexStations();
            ASSERT_EQ(tool.positions.count, Int32(c.stations.size()));
            for (size_t i = 0; i < c.stations.size(); ++i) {
                EXPECT_NEAR(tool.positions[Int32(i)].x, origin.x + c.stations[i].x, 1e-8) << i;
                EXPECT_NEAR(tool.positions[Int32(i)].y, origin.y + c.stations[i].y, 1e-8) << i;
            }
        }
}

// How far along the path the point lies, from the segment at or after from (which moves on).
double AlongPath(const CameraCls& tool, const API_Coord3D& p, Int32& from)
{
    double before = 0.0;
    for (Int32 i = 0; i + 1 < tool.planVertices.count; ++i) {
        const MV_CoordLong& a = tool.planVertices[i];
        const MV_CoordLong& b = tool.planVertices[i + 1];
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (d * d);
        const double off = std::fabs((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / d;
        if (i >= from && t >= -1e-9 && t <= 1.0 + 1e-9 && off < 1e-6) {
            from = i;
            return before + t * d;
        }
        before += d;
    }
    ADD_FAILURE() << "station " << p.x << " " << p.y << " lies on no segment";
    return -1.0;
}

TEST(CameraPath, StationsAtWholeSpacingsAlongRandomPaths)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-20.0, 20.0);
    std::uniform_int_distribution<int> corners(2, 9);
    std::uniform_real_distribution<double> asked(0.5, 15.0);
    for (int run = 0; run < 40; ++run)
        for (const Point origin : kOrigins) {
            std::vector<Point> path{{0, 0}};
            for (int n = corners(random); n > 1; --n)
                path.push_back({path.back().x + step(random), path.back().y + step(random)});
            CameraCls tool;
            const double wanted = asked(random);
            LayPath(tool, path, origin, wanted);
            // Equal parts no shorter than asked for (the whole path when it is shorter).
            EXPECT_GE(tool.spacing, std::min(wanted, tool.pathLength) - 1e-9);
            tool.DropVertexStations();
            ASSERT_EQ(tool.positions.count, tool.cameraCount + 1);
            Int32 from = 0;
            double last = 0.0;
            double gaps = 0.0;
            for (Int32 i = 0; i < tool.positions.count; ++i) {
                const double along = AlongPath(tool, tool.positions[i], from);
                EXPECT_NEAR(along, i * tool.spacing, 1e-6) << run << " station " << i;
                gaps += along - last;
                last = along;
            }
            EXPECT_NEAR(gaps, tool.pathLength, 1e-6) << run;
        }
}

TEST(CameraPath, DivisionRefusesWhatHasNoAnswer)
{
    struct Refusal {
        double length, asked;
        Int32 message;
    };
    const Refusal refusals[] = {
        {0.0, 3.0, MessagePathWithoutLength},
        {-1.0, 3.0, MessagePathWithoutLength},
        {NAN, 3.0, MessagePathWithoutLength},
        {10.0, 0.0, MessageCameraDistanceNotPositive},
        {10.0, -2.0, MessageCameraDistanceNotPositive},
        {10.0, INFINITY, MessageCameraDistanceNotPositive},
        {32768.0, 1.0, MessageTooManyCameras},
        {10.0, 1e-9, MessageTooManyCameras},
    };
    for (const Refusal& r : refusals) {
        Int16 count = 5;
        double spacing = 2.0;
        EXPECT_EQ(DivideCameraPath(r.length, r.asked, &count, &spacing), r.message)
            << r.length << " " << r.asked;
        EXPECT_EQ(count, 5);
        EXPECT_EQ(spacing, 2.0);
    }
    Int16 count = 0;
    double spacing = 0.0;
    EXPECT_EQ(DivideCameraPath(32767.0, 1.0, &count, &spacing), 0);
    EXPECT_EQ(count, 32767);
    EXPECT_EQ(spacing, 1.0);
}

}  // namespace
