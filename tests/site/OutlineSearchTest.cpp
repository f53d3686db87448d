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
#include "site/OutlineInput.h"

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
    for (Int32 k = 0; k < OutlineCornerCount(outline); ++k) {
        const MV_Poly band = OutlineBandPolygon(outline, k);
        const double theta = OutlineBandDirection(outline, k);
        const API_Coord start = OutlineBandStart(outline, k);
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
        ChainOutlineBand(outline, band, sashes, theta);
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
                // The band of this chain: the first one its last corner lies in (its first one
                // may be the corner it shares with the chain before).
                Int32 band = -1;
                for (Int32 k = 0; k < OutlineCornerCount(outline) && band < 0; ++k)
                    if (InOutlineBand(OutlineBandPolygon(outline, k), result[end - 1]))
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
    MV_Poly band;
    band.SetFromCoords(ListOf({{-1, -10}, {40, -10}, {40, 10}, {-1, 10}, {-1, -10}}), true);
    ChainOutlineBand(outline, band, sashes, 0.0);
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



// --- a dense survey of a rectangular site -------------------------------------------------------

// A survey grid over w x d with its shots jittered off the nodes by up to 0.3 of a cell and the
// border shots exactly on the rectangle, row after row from the south-west corner.
Points DenseSurvey(API_Coord at, double w, double d, int across, unsigned seed)
{
    const int down = across * 3 / 4;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    Points points;
    for (int j = 0; j <= down; ++j)
        for (int i = 0; i <= across; ++i) {
            const bool border = i == 0 || j == 0 || i == across || j == down;
            const double u = w * i / across + (border ? 0.0 : jitter(rng) * w / across);
            const double v = d * j / down + (border ? 0.0 : jitter(rng) * d / down);
            points.push_back({at.x + u, at.y + v});
        }
    return points;
}

double RingArea(const Points& ring)
{
    double twice = 0.0;
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        twice += (ring[i].x - ring[0].x) * (ring[i + 1].y - ring[0].y) -
                 (ring[i + 1].x - ring[0].x) * (ring[i].y - ring[0].y);
    return std::fabs(twice) / 2.0;
}

// The rectangular search around a dense survey (half a metre between shots, a 10 m corridor)
// runs along the border shots all round: a band whose side begins at a corner the band before
// took goes on from that corner instead of starting at a shot inside it.
TEST(OutlineSearchTest, DenseSurveyKeepsEveryBorderShot)
{
    for (const API_Coord at : {API_Coord{0, 0}, API_Coord{5.12e5, 6.6e6}})
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (at.x == 0 ? "" : " (projected)"));
            const double w = 60.0, d = 45.0;
            const Points survey = DenseSurvey(at, w, d, 115, seed);
            OutlineCls outline;
            SetGuide(outline, {at, {at.x, at.y + d}, {at.x + w, at.y + d}, {at.x + w, at.y}});
            outline.corridor = 5.0;
            ASSERT_TRUE(SearchOutlineCorridor(outline, ListOf(survey), nullptr));
            const Points result = VectorOf(outline.resultVertices);
            size_t border = 0;
            for (const API_Coord& p : survey)
                border += p.x == at.x || p.y == at.y || p.x == at.x + w || p.y == at.y + d;
            size_t onBorder = 0;
            for (const API_Coord& p : result)
                onBorder += p.x == at.x || p.y == at.y || p.x == at.x + w || p.y == at.y + d;
            EXPECT_EQ(onBorder, border);
            EXPECT_EQ(result.size(), border);
            EXPECT_NEAR(RingArea(result), w * d, 1e-6);
        }
}
// --- sharp corners -------------------------------------------------------------------------------

// The distance from p to the closed guide's sides.
double DistanceToGuide(const Points& ring, API_Coord p)
{
    double best = 1e300;
    for (size_t i = 0; i < ring.size(); ++i) {
        const API_Coord a = ring[i], b = ring[(i + 1) % ring.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy),
                                    0.0, 1.0);
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

Points OpenGuide(const OutlineCls& outline)
{
    Points ring = VectorOf(outline.outlineVertices);
    ring.pop_back();
    return ring;
}

// A spike 20 wide and 190 long (a tip of 6 degrees) and, beside it, a notch of 6 degrees cut
// into a block: the tip's outer offset and the notch's inner one are bevelled at h past the
// corner, the other side keeps its mitre.
struct SharpCase {
    const char* name;
    Points guide;  // clockwise
    Int32 corner;  // the sharp corner (from 1)
    Int32 bevelled;  // its bevelled side
};

const SharpCase SharpCases[] = {
    {"tip", {{0, -10}, {0, 10}, {190, 0}}, 3, 0},
    {"notch", {{0, -100}, {0, 100}, {250, 100}, {250, 10}, {60, 0}, {250, -10}, {250, -100}}, 5, 1},
};

TEST(OutlineSearchTest, SharpCornerIsBevelledOnItsConvexSide)
{
    const double h = 5.0;
    for (const SharpCase& c : SharpCases)
        for (const API_Coord at : {API_Coord{0, 0}, API_Coord{5.12e5, 6.6e6}}) {
            SCOPED_TRACE(std::string(c.name) + (at.x == 0 ? "" : " (projected)"));
            OutlineCls outline;
            outline.outlineVertices = ListOf(Shifted(c.guide, at));
            outline.outlineVertices.Insert(outline.outlineVertices[0], -1);
            outline.corridor = h;
            BuildOffsetPolygon(outline, 0);
            BuildOffsetPolygon(outline, 1);
            const Int32 n = Int32(c.guide.size());
            for (const Int32 side : {0, 1}) {
                const MV_List<API_Coord>& offsets =
                    side == 0 ? outline.outerOffset : outline.innerOffset;
                const MV_List<Int16>& corners =
                    side == 0 ? outline.outerCorners : outline.innerCorners;
                ASSERT_EQ(offsets.count, n + (side == c.bevelled ? 2 : 1));
                Points atCorner;
                for (Int32 i = 0; i < corners.count; ++i)
                    if (corners[i] == c.corner)
                        atCorner.push_back(offsets[i]);
                const API_Coord p = c.guide[size_t(c.corner - 2)];
                const API_Coord v = c.guide[size_t(c.corner - 1)];
                const API_Coord q = c.guide[size_t(c.corner % n)];
                // The bisector's direction towards the corner's convex side.
                const double lp = std::hypot(p.x - v.x, p.y - v.y);
                const double lq = std::hypot(q.x - v.x, q.y - v.y);
                API_Coord out{-((p.x - v.x) / lp + (q.x - v.x) / lq),
                              -((p.y - v.y) / lp + (q.y - v.y) / lq)};
                const double lo = std::hypot(out.x, out.y);
                out = {out.x / lo, out.y / lo};
                if (side != c.bevelled) {
                    // The mitre lies on the bisector, h / sin(3 degrees) from the corner.
                    ASSERT_EQ(atCorner.size(), 1u);
                    const API_Coord m = Minus(atCorner[0], at);
                    const double along = (m.x - v.x) * out.x + (m.y - v.y) * out.y;
                    EXPECT_GT(std::fabs(along), 80.0);
                    continue;
                }
                // Two vertices, each h from its side and h past the corner along the bisector.
                ASSERT_EQ(atCorner.size(), 2u);
                for (size_t i = 0; i < 2; ++i) {
                    const API_Coord b = Minus(atCorner[i], at);
                    const API_Coord s0 = i == 0 ? p : v, s1 = i == 0 ? v : q;
                    const double len = std::hypot(s1.x - s0.x, s1.y - s0.y);
                    const double cross = (s1.x - s0.x) * (b.y - s0.y) - (s1.y - s0.y) * (b.x - s0.x);
                    const double dist = std::fabs(cross) / len;
                    EXPECT_NEAR(dist, h, 1e-6);
                    EXPECT_NEAR((b.x - v.x) * out.x + (b.y - v.y) * out.y, h, 1e-6);
                }
            }
        }
}

// A stray survey point 50 m past a 6 degree tip lies inside the tip's mitre, but 45 m outside
// the corridor the preview draws: the outline keeps to the spike.
TEST(OutlineSearchTest, StrayPointPastASharpTipStaysOut)
{
    for (const API_Coord at : {API_Coord{0, 0}, API_Coord{5.12e5, 6.6e6}}) {
        SCOPED_TRACE(at.x == 0 ? "origin" : "projected");
        OutlineCls outline;
        SetGuide(outline, Shifted({{0, -10}, {0, 10}, {190, 0}}, at));
        outline.corridor = 5.0;
        const Points spike = Shifted({{0, -10}, {0, 10}, {95, 5}, {190, 0}, {95, -5}}, at);
        Points survey = spike;
        survey.push_back({at.x + 240, at.y + 1});
        ASSERT_TRUE(SearchOutlineCorridor(outline, ListOf(survey), nullptr));
        EXPECT_EQ(outline.candidates.count, 5);
        const Points result = VectorOf(outline.resultVertices);
        ASSERT_EQ(result.size(), spike.size());
        // The same ring, from whichever corner it starts.
        const auto first = std::find_if(spike.begin(), spike.end(), [&](API_Coord p) {
            return p.x == result[0].x && p.y == result[0].y;
        });
        ASSERT_NE(first, spike.end());
        for (size_t i = 0; i < result.size(); ++i) {
            const API_Coord e = spike[(size_t(first - spike.begin()) + i) % spike.size()];
            EXPECT_TRUE(result[i].x == e.x && result[i].y == e.y) << i;
        }
    }
}

// Guides with sharp tips and notches: the corridor holds every point within the half width of
// the guide and none farther than twice it (a mitre of 60 degrees, the sharpest one kept).
TEST(OutlineSearchTest, CorridorHoldsTheHalfWidthAndNothingBeyondTwice)
{
    for (const API_Coord at : {API_Coord{0, 0}, API_Coord{5.12e5, 6.6e6}})
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (at.x == 0 ? "" : " (projected)"));
            std::mt19937 rng(seed);
            // A star whose corners alternate between far and near: sharp tips between notches.
            std::uniform_real_distribution<double> jitter(-0.15, 0.15);
            Points guide;
            const int n = 10;
            for (int i = 0; i < n; ++i) {
                const double a = TwoPi * (i + jitter(rng)) / n;
                const double r = i % 2 == 0 ? 400.0 : 90.0;
                guide.push_back({r * std::cos(a), r * std::sin(a)});
            }
            OutlineCls outline;
            SetGuide(outline, Shifted(guide, at));
            const double h = 4.0;
            outline.corridor = h;
            const OutlineCorridor corridor(outline);
            const Points ring = OpenGuide(outline);
            int sharp = 0;
            for (size_t i = 0; i < ring.size(); ++i) {
                const double angle = VertexAngle(ring[(i + ring.size() - 1) % ring.size()], ring[i],
                                                 ring[(i + 1) % ring.size()]);
                sharp += angle < Pi / 3 || angle > 5 * Pi / 3;
            }
            EXPECT_GE(sharp, 5);
            int near = 0, far = 0;
            for (int k = 0; k < 60000; ++k) {
                // Points near the guide: a corner or a side's point moved by up to 3 h.
                const size_t i = size_t(k) % ring.size();
                const API_Coord a = ring[i], b = ring[(i + 1) % ring.size()];
                std::uniform_real_distribution<double> unit(0, 1);
                const double t = k % 3 == 0 ? 0.0 : unit(rng);
                const double r = 3.0 * h * std::sqrt(unit(rng));
                const double phi = std::uniform_real_distribution<double>(0, TwoPi)(rng);
                const API_Coord p{a.x + t * (b.x - a.x) + r * std::cos(phi),
                                  a.y + t * (b.y - a.y) + r * std::sin(phi)};
                const double d = DistanceToGuide(ring, p);
                if (d < h * (1 - 1e-9)) {
                    ++near;
                    EXPECT_TRUE(corridor.Holds(p)) << d;
                } else if (d > 2 * h * (1 + 1e-9)) {
                    ++far;
                    EXPECT_FALSE(corridor.Holds(p)) << d;
                }
            }
            EXPECT_GT(near, 1000);
            EXPECT_GT(far, 1000);
        }
}

// The preview draws the corridor the search uses: over the guide's closed walk its lines pass
// the offset vertices of every corner, bevels included, in either drawing direction.
TEST(OutlineSearchTest, PreviewDrawsTheSearchCorridor)
{
    for (const SharpCase& c : SharpCases)
        for (const bool reversed : {false, true})
            for (const API_Coord at : {API_Coord{0, 0}, API_Coord{5.12e5, 6.6e6}}) {
                SCOPED_TRACE(std::string(c.name) + (reversed ? " drawn anticlockwise" : "") +
                             (at.x == 0 ? "" : " (projected)"));
                OutlineCls outline;
                outline.outlineVertices = ListOf(Shifted(c.guide, at));
                outline.outlineVertices.Insert(outline.outlineVertices[0], -1);
                outline.corridor = 5.0;
                BuildOffsetPolygon(outline, 0);
                BuildOffsetPolygon(outline, 1);
                // The walk the user draws: every corner between its neighbours.
                Points walk = Shifted(c.guide, at);
                if (reversed)
                    std::reverse(walk.begin(), walk.end());
                const size_t n = walk.size();
                PreviewNodes.Clear();
                for (size_t i = 0; i <= n + 1; ++i)
                    PreviewNodes.Insert(walk[(i + n - 1) % n], -1);
                FirstOutlineNode = walk[0];
                PreviewHalfWidth = 5.0;
                for (const Int32 side : {0, 1}) {
                    BuildOffsetPolyline(side);
                    Points line = VectorOf(side == 0 ? LeftPreviewLine : RightPreviewLine);
                    // Without the two ends, the corners from the walk's first one.
                    line.erase(line.begin());
                    line.pop_back();
                    // Drawn anticlockwise, the left line is the inner one, run backwards.
                    const Int32 corridorSide = reversed ? 1 - side : side;
                    Points expected = VectorOf(corridorSide == 0 ? outline.outerOffset
                                                                 : outline.innerOffset);
                    expected.pop_back();
                    if (reversed)
                        std::reverse(expected.begin(), expected.end());
                    ASSERT_EQ(line.size(), expected.size());
                    const double tol = 1e-9 * (1 + std::fabs(at.y));
                    for (size_t i = 0; i < line.size(); ++i)
                        ExpectNear(line[i], expected[i], tol);
                }
            }
}

}  // namespace
