// tests/import/PointFilterTest.cpp - the distance filter of the grid and text importers over
// their buckets: the square window and its bounds, the filter switched off below 1e-7, and the
// indexed filter against a plain writing of the sweep that compares each point with every later
// point within d in x, on random, clustered and grid data, near the origin and at projected
// coordinates.
#include "import/ImportFrame.h"

#include "tests/testing/BoundStandInTest.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

struct P {
    double x, y, z;
    std::string code;
};

using Buckets = std::vector<std::vector<P>>;

void LoadGrid(ASCFile::ASCFileCls& importer, const Buckets& buckets)
{
    importer.buckets.Clear();
    importer.points.Clear();
    for (const std::vector<P>& source : buckets) {
        ASCFile::ASCFilePtsCls bucket;
        for (const P& p : source) {
            bucket.points.Insert(ASCFile::ASCFilePoint{p.x, p.y, p.z}, -1);
            bucket.marks.Insert(true, -1);
        }
        importer.buckets.Insert(bucket, -1);
    }
}

void LoadText(TextFileCls& importer, const Buckets& buckets)
{
    importer.buckets.Clear();
    importer.finalPoints.Clear();
    for (const std::vector<P>& source : buckets) {
        TextFilePtsCls bucket;
        for (const P& p : source) {
            TextFilePoint point;
            point.x = p.x;
            point.y = p.y;
            point.z = p.z;
            point.code = MV_String(p.code.c_str());
            bucket.points.Insert(point, -1);
            bucket.marks.Insert(true, -1);
        }
        importer.buckets.Insert(bucket, -1);
    }
}

std::vector<P> Kept(const ASCFile::ASCFileCls& importer)
{
    std::vector<P> out;
    for (Int32 i = 0; i < importer.points.count; ++i)
        out.push_back({importer.points[i].x, importer.points[i].y, importer.points[i].z, ""});
    return out;
}

std::vector<P> Kept(const TextFileCls& importer)
{
    std::vector<P> out;
    for (Int32 i = 0; i < importer.finalPoints.count; ++i) {
        const TextFilePoint& p = importer.finalPoints[i];
        std::string code;
        for (UInt32 k = 0; k < p.code.length; ++k)
            code += char(p.code.buffer[k]);
        out.push_back({p.x, p.y, p.z, code});
    }
    return out;
}

// --- the plain filter: sort, then every later point until the first beyond d in x ------------

bool Before(const P& a, const P& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.code != b.code)
        return a.code < b.code;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// Sorts the list and drops, for each kept point in order, the later kept points within its
// square window; the number dropped.
size_t PlainSweep(std::vector<P>& list, double d)
{
    std::sort(list.begin(), list.end(), Before);
    std::vector<bool> kept(list.size(), true);
    size_t dropped = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!kept[i])
            continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (!kept[j])
                continue;
            if (list[j].x - list[i].x > d)
                break;
            if (std::fabs(list[i].x - list[j].x) <= d && std::fabs(list[i].y - list[j].y) <= d) {
                kept[j] = false;
                ++dropped;
            }
        }
    }
    std::vector<P> rest;
    for (size_t i = 0; i < list.size(); ++i)
        if (kept[i])
            rest.push_back(list[i]);
    list = rest;
    return dropped;
}

std::vector<P> PlainFilter(Buckets buckets, double d)
{
    std::vector<P> all;
    for (std::vector<P>& bucket : buckets) {
        if (std::fabs(d) >= 1e-7)
            PlainSweep(bucket, d);
        all.insert(all.end(), bucket.begin(), bucket.end());
    }
    if (std::fabs(d) >= 1e-7 && buckets.size() > 1)
        PlainSweep(all, d);
    return all;
}

void ExpectSame(const std::vector<P>& got, const std::vector<P>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].x, want[i].x) << i;
        ASSERT_EQ(got[i].y, want[i].y) << i;
        ASSERT_EQ(got[i].z, want[i].z) << i;
        ASSERT_EQ(got[i].code, want[i].code) << i;
    }
}

// --- data ------------------------------------------------------------------------------------

std::vector<P> Random(std::mt19937& rng, size_t n, double base, double side)
{
    std::uniform_real_distribution<double> u(0.0, side);
    std::vector<P> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back({base + u(rng), base + u(rng), double(i), "P" + std::to_string(i % 7)});
    return out;
}

// Tight clusters around a few centres, many points closer than d, some duplicates.
std::vector<P> Clustered(std::mt19937& rng, size_t n, double base, double spread)
{
    std::uniform_real_distribution<double> centre(0.0, 50.0);
    std::normal_distribution<double> around(0.0, spread);
    std::vector<P> out;
    double cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i % 60 == 0) {
            cx = base + centre(rng);
            cy = base + centre(rng);
        }
        const bool duplicate = i % 13 == 5 && !out.empty();
        out.push_back(duplicate ? out.back()
                                : P{cx + around(rng), cy + around(rng), double(i),
                                    std::string(1, char('A' + i % 3))});
    }
    return out;
}

// Cells step apart, columns sharing one x, in the file's order (north row first).
std::vector<P> Grid(Int32 columns, Int32 rows, double base, double step)
{
    std::vector<P> out;
    for (Int32 r = rows - 1; r >= 0; --r)
        for (Int32 c = 0; c < columns; ++c)
            out.push_back({base + c * step, base + r * step, double(r * columns + c), ""});
    return out;
}

// Splits the points into buckets of size points in their order.
Buckets InBuckets(const std::vector<P>& points, size_t size)
{
    Buckets buckets;
    for (size_t at = 0; at < points.size(); at += size)
        buckets.emplace_back(points.begin() + std::ptrdiff_t(at),
                             points.begin() + std::ptrdiff_t(std::min(points.size(), at + size)));
    return buckets;
}

class PointFilterTest : public BoundStandInTest {};

// Two points 1.0 apart in x and in y with distance 1.0: the second in x order is dropped; 1.0
// and 1.5 apart: both stay. The same at projected coordinates.
TEST_F(PointFilterTest, SquareWindowWithItsBounds)
{
    for (double base : {0.0, 6.6e6}) {
        SCOPED_TRACE(base);
        const struct {
            double dx, dy;
            size_t kept;
        } cases[] = {{1.0, 1.0, 1}, {1.0, 1.5, 2}, {1.5, 1.0, 2}, {0.7, -0.9, 1}};
        for (const auto& c : cases) {
            ASCFile::ASCFileCls importer;
            importer.filterDistance = 1.0;
            // The second point comes first in the file.
            LoadGrid(importer, {{{base + c.dx, base + c.dy, 2, ""}, {base, base, 1, ""}}});
            ASSERT_TRUE(FilterAscPoints(importer, nullptr));
            const std::vector<P> kept = Kept(importer);
            ASSERT_EQ(kept.size(), c.kept) << c.dx << " " << c.dy;
            EXPECT_EQ(kept[0].x, base + std::min(0.0, c.dx));
            EXPECT_EQ(importer.pointsKept, Int32(c.kept));
        }
    }
}

// A distance below 1e-7 in size keeps every point, duplicates too, in the buckets' order, with
// the extent as read.
TEST_F(PointFilterTest, TinyDistanceKeepsEveryPoint)
{
    const std::vector<P> points = {{5, 5, 1, ""}, {1, 1, 2, ""}, {1, 1, 3, ""}, {3, 0, 4, ""}};
    for (double d : {0.0, 9e-8, -9e-8}) {
        ASCFile::ASCFileCls importer;
        importer.filterDistance = d;
        importer.extent[0] = -7.0;  // as the reading left it
        LoadGrid(importer, InBuckets(points, 3));
        ASSERT_TRUE(FilterAscPoints(importer, nullptr));
        ExpectSame(Kept(importer), points);
        EXPECT_EQ(importer.pointsKept, 4);
        EXPECT_EQ(importer.extent[0], -7.0);
        EXPECT_EQ(importer.buckets.count, 0);
    }
}

// Equal x orders by code, so which of two near points stays is the one with the smaller code;
// the extent is computed anew from what stays.
TEST_F(PointFilterTest, EqualXByCodeAndTheExtent)
{
    TextFileCls importer;
    importer.filterDistance = 0.5;
    LoadText(importer, {{{2, 7.2, 1, "B"}, {2, 7, 2, "A"}, {9, 1, 3, "C"}}});
    ASSERT_TRUE(FilterTextFilePoints(importer, nullptr));
    ExpectSame(Kept(importer), {{2, 7, 2, "A"}, {9, 1, 3, "C"}});
    EXPECT_EQ(importer.extent[0], 2.0);
    EXPECT_EQ(importer.extent[1], 1.0);
    EXPECT_EQ(importer.extent[2], 9.0);
    EXPECT_EQ(importer.extent[3], 7.0);
}

// The filter keeps exactly the points the plain sweep keeps, in the same order, bucket by
// bucket and in the pass over all of them.
TEST_F(PointFilterTest, SameAsThePlainSweep)
{
    std::mt19937 rng(20240611);
    struct Case {
        std::string name;
        std::vector<P> points;
        double d;
        size_t bucket;
    };
    std::vector<Case> cases;
    for (double base : {0.0, 1.0e5, 6.6e6}) {
        const std::string at = " at " + std::to_string(base);
        cases.push_back({"random" + at, Random(rng, 3000, base, 80.0), 1.0, 3000});
        cases.push_back({"random, three buckets" + at, Random(rng, 3000, base, 80.0), 1.5, 1000});
        cases.push_back({"clustered" + at, Clustered(rng, 2400, base, 0.4), 0.5, 700});
        cases.push_back({"clustered, wide d" + at, Clustered(rng, 2400, base, 2.0), 3.0, 2400});
        // Cells exactly d apart: every other column and row stays.
        cases.push_back({"grid, d = cell" + at, Grid(60, 50, base, 1.0), 1.0, 3000});
        cases.push_back({"grid, d = cell, buckets of rows" + at, Grid(60, 50, base, 0.25), 0.25,
                         600});
        cases.push_back({"grid, d between cells" + at, Grid(40, 40, base, 1.0), 1.7, 1600});
        cases.push_back({"grid, d below the cell" + at, Grid(40, 40, base, 1.0), 0.99, 500});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Buckets buckets = InBuckets(c.points, c.bucket);
        const std::vector<P> want = PlainFilter(buckets, c.d);
        // Grid points carry no code.
        Buckets uncoded = buckets;
        for (std::vector<P>& bucket : uncoded)
            for (P& p : bucket)
                p.code.clear();
        ASCFile::ASCFileCls grid;
        grid.filterDistance = c.d;
        LoadGrid(grid, uncoded);
        ASSERT_TRUE(FilterAscPoints(grid, nullptr));
        ExpectSame(Kept(grid), PlainFilter(uncoded, c.d));
        TextFileCls text;
        text.filterDistance = c.d;
        LoadText(text, buckets);
        ASSERT_TRUE(FilterTextFilePoints(text, nullptr));
        ExpectSame(Kept(text), want);
        EXPECT_EQ(text.pointsKept, Int32(want.size()));
        if (c.name.rfind("grid, d = cell", 0) == 0 && c.bucket >= c.points.size()) {
            EXPECT_EQ(want.size(), c.points.size() / 4);
        }
    }
}

}  // namespace
