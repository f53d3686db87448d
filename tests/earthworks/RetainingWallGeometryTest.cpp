// tests/earthworks/RetainingWallGeometryTest.cpp - the retaining wall's path and face geometry
// that needs no terrain: arcs as chords in both senses, points found on face segments (arcs of
// either sense), close points merged as a walk over every pair merges them, crossings inserted
// into a face, and the removal of an obstacle polygon by node index.
#include "earthworks/ObstacleCls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// The second pair matters because doubles near 6.6e6 are about 1e-9 apart, so geometry that is
// exact enough at the origin can lose digits there. Tests that loop over the pairs build their
// coordinates as offsets from x and y.
struct Origin {
    const char* what;
    double x, y;
};
constexpr Origin Origins[] = {{"near the origin", 0.0, 0.0}, {"projected coordinates", 5e5, 6.6e6}};

// The last three members, filled by Arc with the middle point, centre and radius, stay zero for a
// straight segment.
PrimPoly Straight(API_Coord a, API_Coord b) { return {a, b, true, {0, 0}, {0, 0}, 0.0}; }

// The arc about c of radius r from angle a0 to a1 (radians; a1 < a0 runs clockwise).
PrimPoly Arc(API_Coord c, double r, double a0, double a1)
{
    // The record has no field for direction. The middle point taken at half the sweep carries it:
    // from pi / 2 to 0 it lies at pi / 4, on the clockwise side.
    const auto at = [&](double a) { return API_Coord{c.x + r * std::cos(a), c.y + r * std::sin(a)}; };
    return {at(a0), at(a1), false, at((a0 + a1) / 2.0), c, r};
}

TEST(RetainingWallGeometryTest, ArcsBecomeChordsOnTheArcInBothSenses)
{
    for (const Origin& o : Origins) {
        for (const bool clockwise : {false, true}) {
            SCOPED_TRACE(std::string(o.what) + (clockwise ? ", clockwise" : ", counter-clockwise"));
            const API_Coord c{o.x + 10.0, o.y + 5.0};
            // A quarter on one side, three quarters the other way round.
            const double a0 = 0.3;
            // The two sweeps differ by a full turn, so both arcs share their begin and end points
            // and only the middle point tells them apart. Chords built from the ends alone would
            // pass one sense and fail the other.
            const double sweep = clockwise ? -1.5 * Pi : 0.5 * Pi;
            ObstacleCls tool;
            tool.settings.arcResolution = 6;
            const PrimPoly arc = Arc(c, 8.0, a0, a0 + sweep);
            // A leading straight segment shows that chords are put in place after existing edges:
            // 1 straight + 6 chords = 7 edges, joined by 8 vertices.
            tool.edges.Insert(Straight({o.x, o.y}, arc.begin), -1);
            tool.edges.Insert(arc, -1);
            tool.SegmentRetainingWallPath();
            ASSERT_EQ(tool.edges.count, 7);
            ASSERT_EQ(tool.planVertices.count, 8);
            ASSERT_EQ(tool.vertices.count, 8);
            for (Int32 k = 1; k <= 6; ++k) {
                const PrimPoly& chord = tool.edges[k];
                EXPECT_TRUE(chord.straight);
                // The straight segment holds index 0, so chord k ends after k sixths of the sweep:
                // steps of 15 degrees counter-clockwise, or of 45 degrees clockwise.
                const double a = a0 + sweep * k / 6.0;
                EXPECT_NEAR(chord.end.x, c.x + 8.0 * std::cos(a), 1e-8) << k;
                EXPECT_NEAR(chord.end.y, c.y + 8.0 * std::sin(a), 1e-8) << k;
                // Compared exactly, since neighbouring edges must share the same join value and
                // not merely a close one.
                EXPECT_EQ(chord.begin.x, tool.edges[k - 1].end.x);
                EXPECT_EQ(tool.planVertices[k + 1].x, chord.end.x);
                EXPECT_EQ(tool.vertices[k + 1].code, 0);
                EXPECT_EQ(tool.vertices[k + 1].z, 0.0);
            }
            // The last chord ends exactly at the arc's end.
            EXPECT_EQ(tool.edges[6].end.x, arc.end.x);
            EXPECT_EQ(tool.edges[6].end.y, arc.end.y);
        }
    }
}

TEST(RetainingWallGeometryTest, AResolutionBelowOneKeepsTheArcAsOneChord)
{
    ObstacleCls tool;
    // Zero would leave no chords to divide the sweep into; the path must still keep one edge that
    // reaches the arc's end.
    tool.settings.arcResolution = 0;
    tool.edges.Insert(Arc({0, 0}, 5.0, 0.0, 1.0), -1);
    tool.SegmentRetainingWallPath();
    ASSERT_EQ(tool.edges.count, 1);
    EXPECT_NEAR(tool.edges[0].end.x, 5.0 * std::cos(1.0), 1e-12);
}

TEST(RetainingWallGeometryTest, PointsOnArcsOfEitherSenseAreFound)
{
    for (const Origin& o : Origins) {
        SCOPED_TRACE(o.what);
        const API_Coord c{o.x + 3.0, o.y - 2.0};
        // Relative to the origin, the face runs (-10, -2) to (-2, -2), along the first arc to (3,
        // -7), then along the second to (8, -12). The segments have indices 0, 1 and 2.
        MV_List<PrimPoly> face;
        face.Insert(Straight({o.x - 10.0, o.y - 2.0}, {o.x - 2.0, o.y - 2.0}), -1);
        // Counter-clockwise from angle pi to 3 pi / 2 (below the centre), then clockwise back up.
        face.Insert(Arc(c, 5.0, Pi, 1.5 * Pi), -1);
        face.Insert(Arc({c.x, c.y - 10.0}, 5.0, 0.5 * Pi, 0.0), -1);
        const auto on = [&](API_Coord centre, double a) {
            return API_Coord3D{centre.x + 5.0 * std::cos(a), centre.y + 5.0 * std::sin(a), 1.0};
        };
        MV_List<API_Coord3D> points;
        points.Insert(API_Coord3D{o.x - 6.0, o.y - 2.0, 1.0}, -1);   // on the line
        points.Insert(on(c, 1.2 * Pi), -1);                          // inside the first arc
        // Its distance from the centre is right but its angle is not, so a test of radius alone
        // would wrongly give index 1.
        points.Insert(on(c, 0.5 * Pi), -1);                          // on its circle, outside it
        points.Insert(on({c.x, c.y - 10.0}, 0.2 * Pi), -1);          // inside the clockwise arc
        points.Insert(on({c.x, c.y - 10.0}, Pi), -1);                // outside it
        // This point ends segment 0 and begins segment 1; the expected 0 fixes the rule that the
        // lowest index wins.
        points.Insert(API_Coord3D{o.x - 2.0, o.y - 2.0, 1.0}, -1);   // the first join
        MV_List<Int32> index;
        // True needs just one point found. The index list still gets an entry for each point, with
        // -1 for those on no segment, so it stays parallel to the points.
        EXPECT_TRUE(ObstacleCls::FindPointSegments(points, face, index));
        ASSERT_EQ(index.count, 6);
        const Int32 expected[] = {0, 1, -1, 2, -1, 0};
        for (Int32 i = 0; i < 6; ++i)
            EXPECT_EQ(index[i], expected[i]) << i;
    }
}

TEST(RetainingWallGeometryTest, NoPointOnAnySegmentIsFalse)
{
    MV_List<PrimPoly> face;
    face.Insert(Straight({0, 0}, {10, 0}), -1);
    MV_List<API_Coord3D> points;
    MV_List<Int32> index;
    // With no points at all the answer is false as well.
    EXPECT_FALSE(ObstacleCls::FindPointSegments(points, face, index));
    // A point 1e-6 off the line already counts as off, so the lookup's tolerance has to be tighter
    // than that.
    points.Insert(API_Coord3D{5.0, 1e-6, 0.0}, -1);
    EXPECT_FALSE(ObstacleCls::FindPointSegments(points, face, index));
    EXPECT_EQ(index[0], -1);
}

// The merge as a walk over every later point.
void MergePlain(std::vector<API_Coord3D>& p)
{
    // The earlier point survives with its own x and y, so merging does not chain: of points at x
    // 0, 0.008 and 0.016 with equal y, the second joins the first and the third stays.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size();) {
            // Closeness is tested per axis, not by distance: offsets of 0.009 in both x and y
            // merge although the points are about 0.0127 apart.
            if (std::fabs(p[i].x - p[j].x) < 0.01 && std::fabs(p[i].y - p[j].y) < 0.01) {
                p[i].z = std::max(p[i].z, p[j].z);
                p.erase(p.begin() + std::ptrdiff_t(j));
            } else {
                // Advance only when nothing was erased; after an erase the next point has moved
                // into place j and still has to be tested.
                ++j;
            }
        }
}

TEST(RetainingWallGeometryTest, CloseMergeAgreesWithAWalkOverEveryPair)
{
    for (const Origin& o : Origins) {
        SCOPED_TRACE(o.what);
        std::mt19937 random(7);
        // 400 points in a 0.2 square average one per 0.01 by 0.01 cell, so merges are frequent and
        // their order affects the result. The fixed seed keeps runs repeatable.
        std::uniform_real_distribution<double> place(0.0, 0.2);
        std::uniform_real_distribution<double> height(0.0, 50.0);
        std::vector<API_Coord3D> plain;
        MV_List<API_Coord3D> points;
        for (int i = 0; i < 400; ++i) {
            const API_Coord3D p{o.x + place(random), o.y + place(random), height(random)};
            plain.push_back(p);
            points.Insert(p, -1);
        }
        MergePlain(plain);
        ObstacleCls::MergeClosePoints(points);
        ASSERT_EQ(size_t(points.count), plain.size());
        for (Int32 i = 0; i < points.count; ++i) {
            // Exact equality holds because a survivor's x is never averaged or moved, and it also
            // checks that survivors keep their order.
            EXPECT_EQ(points[i].x, plain[size_t(i)].x);
            EXPECT_EQ(points[i].z, plain[size_t(i)].z);
        }
    }
}

TEST(RetainingWallGeometryTest, CrossingsSplitTheFaceInOrderAndCloseOnesAreSkipped)
{
    for (const Origin& o : Origins) {
        SCOPED_TRACE(o.what);
        MV_List<PrimPoly> face;
        face.Insert(Straight({o.x, o.y}, {o.x + 10.0, o.y}), -1);
        face.Insert(Straight({o.x + 10.0, o.y}, {o.x + 10.0, o.y + 4.0}), -1);
        MV_List<MV_Coord3DLong> points;
        points.Insert(MV_Coord3DLong{o.x, o.y, 100.0, 0}, -1);
        points.Insert(MV_Coord3DLong{o.x + 10.0, o.y, 101.0, 0}, -1);
        points.Insert(MV_Coord3DLong{o.x + 10.0, o.y + 4.0, 102.0, 0}, -1);
        MV_List<API_Coord3D> crossings;
        // Given before the crossing at 2, so the insertion has to sort along the segment instead
        // of following list order.
        crossings.Insert(API_Coord3D{o.x + 7.0, o.y, 100.7}, -1);
        crossings.Insert(API_Coord3D{o.x + 2.0, o.y, 100.2}, -1);
        // Only 0.005 from the vertex at 10. That vertex keeps its height of 101.0 and does not
        // take 100.9.
        crossings.Insert(API_Coord3D{o.x + 9.995, o.y, 100.9}, -1);  // at the corner: skipped
        crossings.Insert(API_Coord3D{o.x + 10.0, o.y + 1.0, 101.5}, -1);
        MV_List<Int32> index;
        // The indices refer to the face before it is split, so the lookup has to run before
        // InsertFacePoints changes the segments.
        ASSERT_TRUE(ObstacleCls::FindPointSegments(crossings, face, index));
        ObstacleCls::InsertFacePoints(crossings, points, face, index);
        const double want[][3] = {{0, 0, 100.0}, {2, 0, 100.2}, {7, 0, 100.7},
                                  {10, 0, 101.0}, {10, 1, 101.5}, {10, 4, 102.0}};
        // Three of the four crossings go in: 3 + 3 = 6 points and 2 + 3 = 5 segments, keeping one
        // more point than segments.
        ASSERT_EQ(points.count, 6);
        ASSERT_EQ(face.count, 5);
        for (Int32 i = 0; i < 6; ++i) {
            EXPECT_EQ(points[i].x, o.x + want[i][0]) << i;
            EXPECT_EQ(points[i].y, o.y + want[i][1]) << i;
            EXPECT_EQ(points[i].z, want[i][2]) << i;
            EXPECT_EQ(points[i].code, 0);
        }
        // Segment k must run from point k to point k + 1, so both lists have to be split at the
        // same places.
        for (Int32 k = 0; k < 5; ++k) {
            EXPECT_EQ(face[k].begin.x, points[k].x);
            EXPECT_EQ(face[k].end.y, points[k + 1].y);
        }
    }
}

TEST(RetainingWallGeometryTest, SegmentLookupAgreesWithAWalkOverEverySegment)
{
    for (const Origin& o : Origins) {
        SCOPED_TRACE(o.what);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> place(0.0, 30.0);
        std::uniform_real_distribution<double> along(0.0, 1.0);
        // A zigzag face whose segments overlap in x, and points on them, at their ends or off.
        MV_List<PrimPoly> face;
        API_Coord at{o.x, o.y};
        for (int k = 0; k < 40; ++k) {
            const API_Coord next{o.x + place(random), o.y + place(random)};
            face.Insert(Straight(at, next), -1);
            at = next;
        }
        MV_List<API_Coord3D> points;
        for (int i = 0; i < 300; ++i) {
            const PrimPoly& e = face[i % face.count];
            // Every third point sits at its segment's end, which the next segment shares, so the
            // choice between two holders is exercised as well.
            const double u = i % 3 == 0 ? 1.0 : along(random);
            const double off = i % 5 == 0 ? 1e-3 : 0.0;
            points.Insert(API_Coord3D{e.begin.x + u * (e.end.x - e.begin.x) + off,
                                      e.begin.y + u * (e.end.y - e.begin.y), 0.0},
                          -1);
        }
        MV_List<Int32> index;
        // The return value is not needed here; the index list is compared point by point below.
        ObstacleCls::FindPointSegments(points, face, index);
        ASSERT_EQ(index.count, points.count);
        for (Int32 i = 0; i < points.count; ++i) {
            // The walk: the first segment that alone holds the point.
            Int32 walk = -1;
            for (Int32 k = 0; k < face.count && walk < 0; ++k) {
                MV_List<PrimPoly> one;
                one.Insert(face[k], -1);
                MV_List<API_Coord3D> single;
                single.Insert(points[i], -1);
                MV_List<Int32> found;
                // With a one-segment face the return value says whether that segment holds the
                // point. The reference uses the same point test as the full lookup, so this checks
                // which segment is chosen, not the tolerance.
                if (ObstacleCls::FindPointSegments(single, one, found))
                    walk = k;
            }
            EXPECT_EQ(index[i], walk) << i;
        }
    }
}

// The node's number is stored in x, so the nodes left after a removal can be recognised.
MV_CoordLong Node(double n) { return MV_CoordLong{n, -n, 0}; }

TEST(RetainingWallGeometryTest, ObstacleRemovalByNodeIndex)
{
    // Three polygons of 3, 4 and 2 nodes; nodes numbered 1 to 9 in order.
    const struct {
        // Counted from 1 across all polygons, which hold nodes 1-3, 4-7 and 8-9. The cases take
        // first and last nodes of polygons, where an off-by-one would remove the wrong one; 0 and
        // 10 lie outside and must change nothing.
        Int32 node;
        bool removed;
        std::vector<Int32> counts;
        std::vector<double> nodes;  // the first coordinate of each node left
    } cases[] = {
        {1, true, {4, 2}, {4, 5, 6, 7, 8, 9}},
        {3, true, {4, 2}, {4, 5, 6, 7, 8, 9}},
        {4, true, {3, 2}, {1, 2, 3, 8, 9}},
        {7, true, {3, 2}, {1, 2, 3, 8, 9}},
        {9, true, {3, 4}, {1, 2, 3, 4, 5, 6, 7}},
        {10, false, {3, 4, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, false, {3, 4, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        MV_List<Int32> counts;
        for (const Int32 n : {3, 4, 2})
            counts.Insert(n, -1);
        MV_List<MV_CoordLong> nodes;
        for (int i = 1; i <= 9; ++i)
            nodes.Insert(Node(i), -1);
        EXPECT_EQ(ObstacleCls::RemoveObstacleNodes(counts, nodes, c.node), c.removed);
        ASSERT_EQ(size_t(counts.count), c.counts.size());
        for (Int32 i = 0; i < counts.count; ++i)
            EXPECT_EQ(counts[i], c.counts[size_t(i)]);
        ASSERT_EQ(size_t(nodes.count), c.nodes.size());
        for (Int32 i = 0; i < nodes.count; ++i)
            EXPECT_EQ(nodes[i].x, c.nodes[size_t(i)]);
    }
}

TEST(RetainingWallGeometryTest, ClampedIntersectionKeepsItsDeterminantAway)
{
    // x = 2 and y = 3.
    const API_Coord p = ClampedLineIntersection(1, 0, -2, 0, 1, -3);
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.y, 3.0, 1e-12);
    // Parallel lines give a far point, not a division by zero.
    const API_Coord q = ClampedLineIntersection(1, 0, -2, 1, 0, -3);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

}  // namespace
