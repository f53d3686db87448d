// tests/site/OutlineSearchTest.cpp - the outline corridor and the chaining of survey points.
//
// The offsets are checked on shapes whose corridor is known; the search on random point clouds
// around random guides (convex and concave, near the origin and at projected coordinates) by
// its invariants: every corner is one of the points and lies in the corridor, no point twice,
// consecutive corners of one band within the search angle of the band's direction, and the
// outline simple. The indexed search is compared with the plain scans over every point and every
// band. Hand-made cases: points on the corridor's edge and on the line between two bands,
// clusters, no points, and directions on both sides of 0.
#include "site/OutlineSearch.h"

#include "common/Constants.h"
#include "terrain/EdgeTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<API_Coord>;

MV_List<API_Coord> ListOf(const Points& points)
{
    MV_List<API_Coord> list;
    for (const API_Coord& p : points)
        list.Insert(p, -1);
    return list;
}

Points VectorOf(const MV_List<API_Coord>& list)
{
    Points out;
    for (Int32 i = 0; i < list.count; ++i)
        out.push_back(list[i]);
    return out;
}

// A closed guide, clockwise (positive signed area) as the tool hands it to the search.
void SetGuide(OutlineCls& outline, Points corners)
{
    corners.push_back(corners.front());
    MV_Poly poly;
    poly.SetFromCoords(ListOf(corners), true);
    poly.SetOrientation(1);
    ClosePolyCoords(poly, outline.outlineVertices);
}

Points Shifted(Points points, API_Coord by)
{
    for (API_Coord& p : points)
        p = {p.x + by.x, p.y + by.y};
    return points;
}

void ExpectNear(API_Coord actual, API_Coord expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// Whether two segments that are not neighbours meet: cross, touch or overlap.
bool SegmentsMeet(API_Coord a, API_Coord b, API_Coord c, API_Coord d)
{
    const auto cross = [](API_Coord o, API_Coord p, API_Coord q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    // p on the segment o-q, for p on its line.
    const auto within = [](API_Coord o, API_Coord q, API_Coord p) {
        return std::min(o.x, q.x) <= p.x && p.x <= std::max(o.x, q.x) &&
               std::min(o.y, q.y) <= p.y && p.y <= std::max(o.y, q.y);
    };
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) ||
           (d3 == 0 && within(a, b, c)) || (d4 == 0 && within(a, b, d));
}

bool IsSimple(const Points& ring)
{
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (SegmentsMeet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n]))
                return false;
        }
    return true;
}

// --- the plain scans the index must agree with ---------------------------------------------------

// Every point against both offset polygons' whole edge lists.
Points PlainCandidates(const OutlineCls& outline, const Points& points)
{
    MV_Poly outer;
    MV_Poly inner;
    outer.SetFromCoords(outline.outerOffset, true);
    inner.SetFromCoords(outline.innerOffset, true);
    const double tol = CoordTolerance;
    Points out;
    for (const API_Coord& p : points) {
        const bool onEdge = FindPolyEdgeAtPoint(outer, p, &tol) >= 1 ||
                            FindPolyEdgeAtPoint(inner, p, &tol) >= 1;
        if (onEdge || (outer.TestPoint(p, nullptr, &tol) != -1 &&
                       inner.TestPoint(p, nullptr, &tol) != 1))
            out.push_back(p);
    }
    return out;
}

// Every band over every candidate not taken yet, in list order.
Points PlainWalk(OutlineCls& outline)
{
    outline.outerOffset.RemoveLast();
    outline.innerOffset.RemoveLast();
    outline.resultVertices.Clear();
    outline.bandStarts.clear();
    Points remaining = VectorOf(outline.candidates);
    std::vector<Int32> index(remaining.size());
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = Int32(i);
    for (Int32 k = 0; k < outline.outerOffset.count; ++k) {
        const MV_Poly band = OutlineBandPolygon(outline, k);
        const double theta = OutlineBandDirection(outline, k);
        const API_Coord start = outline.innerOffset[outline.innerCorners[k] - 1];
        std::vector<OutlineSash> sashes;
        for (size_t i = 0; i < remaining.size();) {
            const API_Coord p = remaining[i];
            if (!InOutlineBand(band, p)) {
                ++i;
                continue;
            }
            const double c = std::cos(-theta), s = std::sin(-theta);
            const double dx = p.x - start.x, dy = p.y - start.y;
            sashes.push_back({p.x, p.y, c * dx - s * dy, s * dx + c * dy, index[i]});
            remaining.erase(remaining.begin() + long(i));
            index.erase(index.begin() + long(i));
        }
        ChainOutlineBand(outline, sashes, theta);
    }
    outline.outerOffset.Insert(outline.outerOffset[0], -1);
    outline.innerOffset.Insert(outline.innerOffset[0], -1);
    return VectorOf(outline.resultVertices);
}

// --- random guides and clouds --------------------------------------------------------------------

// A star-shaped guide of n corners around the centre with radii from r0 to r1 (concave when
// they differ enough).
Points RandomGuide(std::mt19937& rng, int n, double r0, double r1)
{
    std::uniform_real_distribution<double> radius(r0, r1);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    Points corners;
    for (int i = 0; i < n; ++i) {
        const double a = TwoPi * (i + 0.5 + jitter(rng)) / n;
        const double r = radius(rng);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return corners;
}

Points RandomCloud(std::mt19937& rng, int n, double extent)
{
    std::uniform_real_distribution<double> at(-extent, extent);
    Points points;
    for (int i = 0; i < n; ++i)
        points.push_back({at(rng), at(rng)});
    return points;
}

struct SearchCase {
    const char* name;
    int corners;
    double r0, r1;   // guide radii
    double half;     // half corridor width
    double degrees;  // search angle
    API_Coord at;    // where the plan lies
};

const SearchCase Cases[] = {
    {"convex near the origin", 7, 95, 105, 8, 30, {0, 0}},
    {"concave near the origin", 12, 60, 110, 6, 30, {0, 0}},
    {"many corners, wide angle", 40, 85, 110, 4, 60, {0, 0}},
    {"convex at 1e5", 7, 95, 105, 8, 30, {1e5, 2e5}},
    {"concave at 1e6", 12, 60, 110, 6, 30, {3.4e6, 6.6e6}},
    {"many corners at 1e7", 40, 85, 110, 4, 45, {9.1e6, 1.0e7}},
};

TEST(OutlineSearchTest, RandomCloudsKeepTheInvariantsAndTheIndexAgreesWithThePlainScans)
{
    for (const SearchCase& c : Cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            const Points guide = Shifted(RandomGuide(rng, c.corners, c.r0, c.r1), c.at);
            const Points cloud = Shifted(RandomCloud(rng, 3000, 130), c.at);
            OutlineCls outline;
            SetGuide(outline, guide);
            outline.corridor = c.half;
            outline.searchAngle = c.degrees * Pi / 180.0;
            ASSERT_TRUE(SearchOutlineCorridor(outline, ListOf(cloud), nullptr));
            const Points result = VectorOf(outline.resultVertices);

            // The index finds what the scans over every point and every band find.
            EXPECT_EQ(VectorOf(outline.candidates).size(), PlainCandidates(outline, cloud).size());
            const Points plainCandidates = PlainCandidates(outline, cloud);
            ASSERT_EQ(outline.candidates.count, Int32(plainCandidates.size()));
            for (size_t i = 0; i < plainCandidates.size(); ++i)
                ASSERT_TRUE(plainCandidates[i].x == outline.candidates[Int32(i)].x &&
                            plainCandidates[i].y == outline.candidates[Int32(i)].y);
            const std::vector<Int32> starts = outline.bandStarts;
            const Points plain = PlainWalk(outline);
            ASSERT_EQ(plain.size(), result.size());
            for (size_t i = 0; i < plain.size(); ++i)
                ASSERT_TRUE(plain[i].x == result[i].x && plain[i].y == result[i].y);
            EXPECT_EQ(outline.bandStarts, starts);

            // Every corner is one of the points, in the corridor, and no point comes twice.
            ASSERT_GE(result.size(), 3u);
            const OutlineCorridor corridor(outline);
            std::set<std::pair<double, double>> seen;
            const std::set<std::pair<double, double>> all = [&] {
                std::set<std::pair<double, double>> s;
                for (const API_Coord& p : cloud)
                    s.insert({p.x, p.y});
                return s;
            }();
            for (const API_Coord& p : result) {
                EXPECT_TRUE(all.count({p.x, p.y}) == 1);
                EXPECT_TRUE(corridor.Holds(p));
                EXPECT_TRUE(seen.insert({p.x, p.y}).second);
            }
            // Within a band each step stays within the search angle of the band's direction.
            outline.outerOffset.RemoveLast();
            outline.innerOffset.RemoveLast();
            for (size_t b = 0; b < starts.size(); ++b) {
                const size_t end = b + 1 < starts.size() ? size_t(starts[b + 1]) : result.size();
                // The band of this chain: the one its first corner lies in.
                Int32 band = -1;
                for (Int32 k = 0; k < outline.outerOffset.count && band < 0; ++k)
                    if (InOutlineBand(OutlineBandPolygon(outline, k), result[size_t(starts[b])]))
                        band = k;
                ASSERT_GE(band, 0);
                const double theta = OutlineBandDirection(outline, band);
                for (size_t i = size_t(starts[b]) + 1; i < end; ++i)
                    EXPECT_TRUE(WithinSearchAngle(DirectionAngle(result[i - 1], result[i]), theta,
                                                  outline.searchAngle));
            }
            EXPECT_TRUE(IsSimple(result));
        }
    }
}

TEST(OutlineSearchTest, SquareGuideOffsetsMitreEachCorner)
{
    for (const API_Coord at : {API_Coord{0, 0}, API_Coord{2.5e6, 7.1e6}}) {
        OutlineCls outline;
        SetGuide(outline, Shifted({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, at));
        outline.corridor = 1.0;
        BuildOffsetPolygon(outline, 0);
        BuildOffsetPolygon(outline, 1);
        ASSERT_EQ(outline.outerOffset.count, 5);
        ASSERT_EQ(outline.innerOffset.count, 5);
        const Points outer = Shifted({{-1, -1}, {-1, 11}, {11, 11}, {11, -1}, {-1, -1}}, at);
        const Points inner = Shifted({{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}}, at);
        for (Int32 i = 0; i < 5; ++i) {
            ExpectNear(outline.outerOffset[i], outer[size_t(i)], 1e-9 * (1 + std::fabs(at.x)));
            ExpectNear(outline.innerOffset[i], inner[size_t(i)], 1e-9 * (1 + std::fabs(at.x)));
        }
        for (Int32 i = 0; i < 4; ++i)
            EXPECT_EQ(outline.outerCorners[i], i + 1);
        EXPECT_EQ(outline.outlineVertices.count, 5);
    }
}

TEST(OutlineSearchTest, CollinearCornerOffsetsAlongThePerpendicular)
{
    OutlineCls outline;
    outline.corridor = 2.0;
    AddOffsetCorner(outline, {0, 0}, {5, 0}, {10, 0}, 2, 0, {0, 0});
    AddOffsetCorner(outline, {0, 0}, {5, 0}, {10, 0}, 2, 1, {0, 0});
    ExpectNear(outline.outerOffset[0], {5, 2}, 1e-12);
    ExpectNear(outline.innerOffset[0], {5, -2}, 1e-12);
}

TEST(OutlineSearchTest, NarrowWedgeCutsTheOuterOffsetBackToASimpleRing)
{
    // A wedge 1 wide and 10 deep cut into a 20 x 20 square, corridor half width 1: the outer
    // offset of the wedge's sides crosses itself and is cut back to a simple ring.
    for (const API_Coord at : {API_Coord{0, 0}, API_Coord{4e6, 5e6}}) {
        OutlineCls outline;
        SetGuide(outline, Shifted({{0, 0}, {0, 20}, {9.5, 20}, {10, 10}, {10.5, 20}, {20, 20}, {20, 0}},
                                  at));
        outline.corridor = 1.0;
        BuildOffsetPolygon(outline, 0);
        Points before = VectorOf(outline.outerOffset);
        before.pop_back();
        EXPECT_FALSE(IsSimple(before));
        RemoveOffsetLoops(outline, 0);
        Points after = VectorOf(outline.outerOffset);
        ASSERT_EQ(after.size(), before.size() + 1);
        after.pop_back();
        Points distinct;
        for (const API_Coord& p : after)
            if (distinct.empty() || !SamePoint(distinct.back(), p))
                distinct.push_back(p);
        EXPECT_TRUE(IsSimple(distinct));
        EXPECT_LT(distinct.size(), after.size());
    }
}

TEST(OutlineSearchTest, SegmentCrossings)
{
    API_Coord x{};
    EXPECT_TRUE(IntersectSegments2D({0, 0}, {2, 2}, {0, 2}, {2, 0}, x));
    ExpectNear(x, {1, 1}, 1e-12);
    EXPECT_FALSE(IntersectSegments2D({0, 0}, {2, 0}, {0, 1}, {2, 1}, x));  // parallel
    EXPECT_FALSE(IntersectSegments2D({0, 0}, {1, 0}, {2, -1}, {2, 1}, x));  // apart
    EXPECT_TRUE(IntersectSegments2D({0, 0}, {1, 0}, {1, -1}, {1, 1}, x));   // an end on the other
    EXPECT_TRUE(PointOnSegment({0, 0}, {10, 0}, {5, 5e-8}, 1e-7));
    EXPECT_FALSE(PointOnSegment({0, 0}, {10, 0}, {5, 2e-7}, 1e-7));
    EXPECT_FALSE(PointOnSegment({0, 0}, {10, 0}, {10.1, 0}, 1e-7));
    EXPECT_FALSE(PointOnSegment({1, 1}, {1, 1}, {1, 1}, 1e-7));
}

TEST(OutlineSearchTest, DirectionsOnBothSidesOfZeroAreWithinTheAngle)
{
    const double alpha = 30.0 * Pi / 180.0;
    const double degree = Pi / 180.0;
    EXPECT_TRUE(WithinSearchAngle(DirectionAngle({0, 0}, {std::cos(degree), std::sin(degree)}),
                                  0.0, alpha));
    EXPECT_TRUE(WithinSearchAngle(DirectionAngle({0, 0}, {std::cos(degree), -std::sin(degree)}),
                                  0.0, alpha));
    EXPECT_FALSE(WithinSearchAngle(DirectionAngle({0, 0}, {std::cos(20 * degree),
                                                           -std::sin(20 * degree)}),
                                   0.0, alpha));
    // A band running just below a whole turn takes a step just above 0.
    EXPECT_TRUE(WithinSearchAngle(2 * degree, TwoPi - 5 * degree, alpha));
    EXPECT_FALSE(WithinSearchAngle(Pi, 0.0, alpha));
    // A point on the current one has direction 0.
    EXPECT_EQ(DirectionAngle({5, 5}, {5 + 1e-6, 5 - 1e-6}), 0.0);
}

// One band along +x: a chain crossing the axis both ways keeps every point.
TEST(OutlineSearchTest, ChainAlongTheAxisKeepsPointsOnBothSides)
{
    OutlineCls outline;
    outline.searchAngle = 30.0 * Pi / 180.0;
    std::vector<OutlineSash> sashes;
    const Points chain = {{0, 0}, {10, -0.2}, {20, 0.3}, {30, 0.0}, {31, 5}};
    for (size_t i = 0; i < chain.size(); ++i)
        sashes.push_back({chain[i].x, chain[i].y, chain[i].x, chain[i].y, Int32(i)});
    ChainOutlineBand(outline, sashes, 0.0);
    const Points result = VectorOf(outline.resultVertices);
    ASSERT_EQ(result.size(), 4u);  // the last one turns off at 79 degrees
    EXPECT_EQ(result[1].y, -0.2);
    EXPECT_EQ(result[3].x, 30.0);
}

struct HandCase {
    const char* name;
    Points points;      // relative to the square guide (0,0)-(100,100), corridor half width 5
    size_t candidates;  // found in the corridor
    Points outline;     // expected corners in order (empty: fewer than 3 candidates)
};

const HandCase HandCases[] = {
    {"no points", {}, 0, {}},
    {"two points only", {{0, 50}, {50, 100}}, 2, {}},
    {"one per side",
     {{0, 50}, {50, 100}, {100, 50}, {50, 0}},
     4,
     {{0, 50}, {50, 100}, {100, 50}, {50, 0}}},
    {"on the corridor's edges and outside",
     {{-5, 40}, {50, 105}, {105, 50}, {50, -5}, {50, 50}, {50, 106}, {-6, 60}},
     4,
     {{-5, 40}, {50, 105}, {105, 50}, {50, -5}}},
    {"on the line between two bands: the first band's",
     {{0, 50}, {102.5, 102.5}, {100, 50}, {50, 0}},
     4,
     {{0, 50}, {102.5, 102.5}, {100, 50}, {50, 0}}},
    // Points within 1e-5 of the one taken last have direction 0: dropped in a band running up,
    // taken in one running along +x.
    {"clusters",
     {{0, 40}, {0, 40 + 1e-6}, {1e-6, 40}, {0, 60}, {60, 100}, {60 + 1e-6, 100}, {100, 60},
      {60, 0}},
     8,
     {{0, 40}, {0, 60}, {60, 100}, {60 + 1e-6, 100}, {100, 60}, {60, 0}}},
};

TEST(OutlineSearchTest, HandMadeCases)
{
    for (const HandCase& c : HandCases) {
        for (const API_Coord at : {API_Coord{0, 0}, API_Coord{6.2e5, 5.9e6}}) {
            SCOPED_TRACE(std::string(c.name) + (at.x == 0 ? "" : " (projected)"));
            OutlineCls outline;
            SetGuide(outline, Shifted({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, at));
            outline.corridor = 5.0;
            outline.searchAngle = 30.0 * Pi / 180.0;
            ASSERT_TRUE(SearchOutlineCorridor(outline, ListOf(Shifted(c.points, at)), nullptr));
            EXPECT_EQ(size_t(outline.candidates.count), c.candidates);
            const Points expected = Shifted(c.outline, at);
            const Points result = VectorOf(outline.resultVertices);
            ASSERT_EQ(result.size(), expected.size());
            for (size_t i = 0; i < result.size(); ++i)
                EXPECT_TRUE(result[i].x == expected[i].x && result[i].y == expected[i].y)
                    << i << ": " << result[i].x - at.x << " " << result[i].y - at.y;
        }
    }
}

TEST(OutlineSearchTest, GuideOfTwoCornersIsRefused)
{
    OutlineCls outline;
    SetGuide(outline, {{0, 0}, {10, 0}});
    outline.corridor = 1.0;
    EXPECT_FALSE(SearchOutlineCorridor(outline, ListOf({{0, 0}, {5, 0}, {10, 0}}), nullptr));
    EXPECT_EQ(outline.resultVertices.count, 0);
}

}  // namespace
