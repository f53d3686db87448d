// tests/site/TreeGrowthTest.cpp - the branch arrays of generated trees.
//
// Row counts by formula; the depth-first layout (each row's chain cells before its own level
// are its parent's); the tips recomputed by a forward kinematics of their own (origin and
// rotation composed member by member) against the written greatest height and box; the fixed
// stream of the first tree after seeding; the downward variants; and the writes into a
// parameter list, refused counts and arrays that cannot be sized writing nothing.
#include "site/TreeGrowth.h"

#include "../common/LPParamListTestRecords.h"

#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Trees are asked for in degrees, while azimuths and elevations are stored in radians; dividing a
// cell by this factor gives degrees back.
constexpr double Deg = Pi / 180.0;

double Cell(const TreeBranchArrays& t, Int32 r, Int32 c)
{
    // Cells lie row after row: with 3 columns, row 2, column 1 is entry 2 * 3 + 1 = 7.
    return 0.0 + t.displacement[size_t(r * t.columns + c)];
}

// The parent of row r: the nearest row before it one level up.
Int32 ParentOf(const TreeBranchArrays& t, Int32 r)
{
    // Scanning backwards finds the parent because the rows are depth first. With levels 0, 1, 2,
    // 2, 2, 1 the scan from row 5 passes the level 2 rows and the sibling at row 1, then stops at
    // row 0. Levels are small whole numbers, so the doubles compare exactly.
    for (Int32 p = r - 1; p >= 0; --p)
        if (t.level[size_t(p)] == t.level[size_t(r)] - 1.0)
            return p;
    // Row 0 has nothing before it and ends here; -1 must not be used as a row index.
    return -1;
}

using Vec = std::array<double, 3>;
using Rot = std::array<double, 9>;

// Row-major 3 by 3 product: the result turns a vector by b first, then by a.
Rot Times(const Rot& a, const Rot& b)
{
    // The cells must start at zero, since the loops add to them.
    Rot m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m[size_t(i * 3 + j)] += a[size_t(i * 3 + k)] * b[size_t(k * 3 + j)];
    return m;
}
Vec Apply(const Rot& r, const Vec& v)
{
    return {r[0] * v[0] + r[1] * v[1] + r[2] * v[2], r[3] * v[0] + r[4] * v[1] + r[5] * v[2],
            r[6] * v[0] + r[7] * v[1] + r[8] * v[2]};
}

// Row r's tip: for each member of its chain, the origin moves d along the current z axis, then
// the axes turn about z by the azimuth and about the new y by pi/2 - elevation.
Vec Tip(const TreeBranchArrays& t, Int32 r)
{
    Vec o{0, 0, 0};
    Rot R{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The level is also the number of chain members. Row 0 has none, so its tip is its own length
    // straight up from the origin.
    const Int32 n = Int32(t.level[size_t(r)]);
    for (Int32 c = 1; c <= n; ++c) {
        const size_t k = size_t(r * t.columns + c);
        // The move uses the axes as the previous member left them, so it runs along the parent
        // branch. Turning first would shift the origin along the child instead.
        const Vec step = Apply(R, {0, 0, t.displacement[k]});
        for (int i = 0; i < 3; ++i)
            o[size_t(i)] += step[size_t(i)];
        // An elevation of pi/2 gives no bend, so the branch carries on along its parent; 0 gives a
        // quarter turn. With displacement 1, azimuth 0, elevation 0 and length 2/3 the tip lands
        // at (2/3, 0, 1).
        const double a = t.azimuth[k], u = Pi / 2 - t.elevation[k];
        const Rot rz{std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
        const Rot ry{std::cos(u), 0, std::sin(u), 0, 1, 0, -std::sin(u), 0, std::cos(u)};
        // Multiplying on the right turns about the branch's own current axes; on the left it would
        // turn about the fixed axes at the origin.
        R = Times(R, Times(rz, ry));
    }
    const Vec along = Apply(R, {0, 0, t.length[size_t(r)]});
    return {o[0] + along[0], o[1] + along[1], o[2] + along[2]};
}

// 41, 18467 and 6334 are the first numbers rand() of the Windows C runtime gives after srand(1).
// The long loop then checks that draws stay within 15 bits.
TEST(TreeGrowthTest, RandomStreamIsThePlatformsFromSeedOne)
{
    SeedTreeRandom(1);
    EXPECT_EQ(NextTreeRandom(), 41);
    EXPECT_EQ(NextTreeRandom(), 18467);
    EXPECT_EQ(NextTreeRandom(), 6334);
    for (int i = 0; i < 100000; ++i) {
        const Int32 r = NextTreeRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

// A tree has 1 + n + ... + n^m rows: n = 3, m = 2 gives 1 + 3 + 9 = 13. Zero rows mark a refused
// pair; the cases step just outside 3 to 9 branches and 1 to 5 levels.
TEST(TreeGrowthTest, RowCountsAndColumns)
{
    struct Case {
        Int32 n, m, rows;
    };
    const Case cases[] = {{3, 1, 4},    {3, 2, 13},    {9, 5, 66430}, {4, 4, 341},
                          {5, 3, 156},  {9, 1, 10},    {2, 1, 0},     {10, 1, 0},
                          {3, 0, 0},    {3, -1, 0},    {3, 6, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(TreeRowCount(c.n, c.m), c.rows) << c.n << " " << c.m;
        TreeBranchArrays t;
        EXPECT_EQ(GrowTree(c.n, c.m, 30.0, t), c.rows != 0) << c.n << " " << c.m;
        if (c.rows == 0)
            continue;
        EXPECT_EQ(t.rows, c.rows);
        // Column 0 belongs to no chain member, and each level adds a column of its own.
        EXPECT_EQ(t.columns, c.m + 1);
        EXPECT_EQ(t.displacement.size(), size_t(c.rows) * size_t(c.m + 1));
        EXPECT_EQ(t.length.size(), size_t(c.rows));
    }
}

TEST(TreeGrowthTest, ChainsFollowTheirParentsAndTipsGiveTheBox)
{
    struct Case {
        Int32 n, m;
        double angle;
    };
    const Case cases[] = {{3, 1, 20.0}, {3, 2, 45.0}, {4, 3, 70.0}, {3, 3, -10.0},
                          {7, 2, -20.0}, {3, 5, 0.0}, {9, 5, 20.0}};
    // Seeded once for the whole loop: the run can be repeated, yet each case draws further along
    // the stream.
    SeedTreeRandom(7);
    for (const Case& c : cases) {
        TreeBranchArrays t;
        ASSERT_TRUE(GrowTree(c.n, c.m, c.angle, t));
        std::vector<Int32> children(size_t(t.rows), 0);
        // Starting at 0 counts the origin as part of the box, so a tree leaning to one side still
        // has a box that reaches the trunk's foot.
        double maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0;
        for (Int32 r = 0; r < t.rows; ++r) {
            const Int32 level = Int32(t.level[size_t(r)]);
            for (Int32 col = level + 1; col < t.columns; ++col)
                ASSERT_EQ(Cell(t, r, col), 0.0) << r;
            ASSERT_EQ(Cell(t, r, 0), 0.0);
            // The trunk has no parent to compare with. Leaving here also keeps its top, at height
            // 1, out of the recomputed greatest height.
            if (r == 0) {
                ASSERT_EQ(t.length[0], 1.0);
                ASSERT_EQ(level, 0);
                continue;
            }
            const Int32 p = ParentOf(t, r);
            ASSERT_GE(p, 0) << r;
            ++children[size_t(p)];
            // Stops short of the row's own level: that last member is where siblings differ, while
            // the ones before it are copies and must match to the last bit.
            for (Int32 col = 1; col < level; ++col) {
                const size_t a = size_t(r * t.columns + col), b = size_t(p * t.columns + col);
                ASSERT_EQ(t.displacement[a], t.displacement[b]) << r << " " << col;
                ASSERT_EQ(t.azimuth[a], t.azimuth[b]) << r << " " << col;
                ASSERT_EQ(t.elevation[a], t.elevation[b]) << r << " " << col;
            }
            const Vec tip = Tip(t, r);
            maxX = std::max(maxX, tip[0]);
            minX = std::min(minX, tip[0]);
            maxY = std::max(maxY, tip[1]);
            minY = std::min(minY, tip[1]);
            maxZ = std::max(maxZ, tip[2]);
        }
        // Counting children proves the layout complete. For n = 3, m = 1 row 0 has 3 and rows 1 to
        // 3 have none.
        for (Int32 r = 0; r < t.rows; ++r)
            ASSERT_EQ(children[size_t(r)], t.level[size_t(r)] < c.m ? c.n : 0) << r;
        // Tip composes its rotations independently, so rounding may differ and a small tolerance
        // is needed.
        EXPECT_NEAR(t.box.maxZ, maxZ, 1e-12);
        EXPECT_NEAR(t.box.maxX, maxX, 1e-12);
        EXPECT_NEAR(t.box.minX, minX, 1e-12);
        EXPECT_NEAR(t.box.maxY, maxY, 1e-12);
        EXPECT_NEAR(t.box.minY, minY, 1e-12);
        EXPECT_LE(t.box.minX, 0.0);
        EXPECT_LE(t.box.minY, 0.0);
        EXPECT_GE(t.box.maxX, 0.0);
        EXPECT_GE(t.box.maxY, 0.0);
    }
}

TEST(TreeGrowthTest, FirstTreeAfterLoadFansAroundTheTrunk)
{
    SeedTreeRandom(1);
    TreeBranchArrays t;
    ASSERT_TRUE(GrowTree(3, 1, 20.0, t));
    ASSERT_EQ(t.rows, 4);
    // The leading branch leaves the trunk at its very top, the trunk being 1 long.
    EXPECT_EQ(Cell(t, 1, 1), 1.0);
    // Centres of the three fans, 360 / 3 = 120 degrees apart. The leading one is written as 360,
    // not 0, so its azimuths are not wrapped back below a full turn.
    const double fans[] = {360.0, 120.0, 240.0};
    for (Int32 r = 1; r <= 3; ++r) {
        const double a = t.azimuth[size_t(r * 2 + 1)] / Deg;
        const double b = t.elevation[size_t(r * 2 + 1)] / Deg;
        EXPECT_GE(a, fans[r - 1] - 10.0) << r;
        EXPECT_LT(a, fans[r - 1] + 10.0) << r;
        // The angle of 20 degrees spreads by 10 either way. The slack at the lower end absorbs the
        // conversion to radians and back.
        EXPECT_GE(b, 10.0 - 1e-12) << r;
        EXPECT_LT(b, 30.0) << r;
        EXPECT_DOUBLE_EQ(t.length[size_t(r)], 2.0 / 3.0);
        EXPECT_EQ(t.level[size_t(r)], 1.0);
        if (r > 1) {
            // The other branches start somewhere on the upper two thirds of the trunk.
            EXPECT_GE(Cell(t, r, 1), 1.0 / 3.0);
            EXPECT_LT(Cell(t, r, 1), 1.0);
        }
    }
    // The leading member's azimuth lies in [350, 370) degrees.
    EXPECT_GE(t.azimuth[3], 6.1086523819801535);
    EXPECT_LT(t.azimuth[3], 6.457718232379019);
    // The next tree continues the stream: other branches, the same layout.
    TreeBranchArrays second;
    // No seeding in between, so equal azimuths would mean that GrowTree restarts the stream.
    ASSERT_TRUE(GrowTree(3, 1, 20.0, second));
    EXPECT_NE(second.azimuth, t.azimuth);
    EXPECT_EQ(second.rows, t.rows);
}

TEST(TreeGrowthTest, DownwardTrees)
{
    // Nothing is seeded here, so the exact values of the single-level tree must hold wherever the
    // stream stands.
    TreeBranchArrays t;
    ASSERT_TRUE(GrowTree(3, 1, -10.0, t));
    EXPECT_EQ(t.length[1], 0.0625);
    EXPECT_EQ(Cell(t, 2, 1), 1.0 / 3.0);
    // Comes to 2/3: 1/3 plus half of 1/3 + 1/3.
    EXPECT_EQ(Cell(t, 3, 1), 1.0 / 3.0 + (1.0 / 3.0 + 1.0 / 3.0) / 2.0);
    EXPECT_EQ(t.length[2], 0.25);
    EXPECT_EQ(t.length[3], 0.15625);

    ASSERT_TRUE(GrowTree(3, 2, -10.0, t));
    for (Int32 r = 1; r < t.rows; ++r) {
        if (t.level[size_t(r)] != 2.0)
            continue;
        const Int32 p = ParentOf(t, r);
        // Two levels make three columns, so column 2 holds the row's own member.
        const double beta = t.elevation[size_t(r * 3 + 2)];
        // In depth-first order the row right after its parent is the first child. It continues the
        // parent straight on at half the length; its siblings bend away by other rules.
        if (r == p + 1) {
            EXPECT_EQ(beta, 1.5707963267948966) << r;
            EXPECT_EQ(t.length[size_t(r)], t.length[size_t(p)] * 0.5) << r;
        } else {
            // From 0 to 20 degrees: 10 either side of the 10 that was passed in with a minus sign.
            EXPECT_GE(beta, -1e-12) << r;
            EXPECT_LE(beta, 20.0 * Deg + 1e-12) << r;
            EXPECT_LT(Cell(t, r, 2), 2.0 / 3.0 * t.length[size_t(p)]) << r;
        }
    }
}

// A list holding the tree part's parameters that the arrays touch.
struct TreeParams {
    TestParams p{10};
    // The starting values let a test recognise an untouched list: 3 branches, angle 0.5, arrays of
    // a single row and a length of 1. Tests address the parameters by these slot numbers.
    TreeParams()
    {
        p.Real(0, "enne_rami", 3);
        p.Real(1, "enne_cicli", 2);
        p.Real(2, "angolo", 0.5);
        p.RealArray(3, "spostamento", 1, 3, {0, 0, 0});
        p.RealArray(4, "alfa", 1, 3, {0, 0, 0});
        p.RealArray(5, "beta", 1, 3, {0, 0, 0});
        p.RealArray(6, "lunghezza", 1, 1, {1});
        p.RealArray(7, "ciclo", 1, 1, {0});
        p.Real(8, "max_height", 0);
        p.RealArray(9, "XY_box", 2, 2, {0, 0, 0, 0});
    }
    // The list works on the handle p holds, so what the builder writes through it can be read back
    // from p.
    LPParamList List()
    {
        LPParamList list;
        list.Attach(p.handle);
        return list;
    }
};

TEST(TreeGrowthTest, BuildWritesTheArraysIntoTheParameters)
{
    TreeParams t;
    LPParamList list = t.List();
    SeedTreeRandom(3);
    ASSERT_EQ(BuildTreeBranchArrays(list, 4, 2, 30.0), TreeBuildResult::Built);
    // The same seed again makes GrowTree draw the very branches the builder wrote, which allows
    // exact comparison.
    SeedTreeRandom(3);
    TreeBranchArrays grown;
    ASSERT_TRUE(GrowTree(4, 2, 30.0, grown));
    EXPECT_EQ(t.p[0].value.real, 4.0);
    EXPECT_EQ(t.p[1].value.real, 2.0);
    EXPECT_DOUBLE_EQ(t.p[2].value.real, 30.0 * 0.017453292519943295);
    // 1 + 4 + 16 = 21 rows, and 2 levels + 1 = 3 columns.
    EXPECT_EQ(t.p[3].dim1, 21);
    EXPECT_EQ(t.p[3].dim2, 3);
    EXPECT_EQ(t.p[6].dim2, 1);
    EXPECT_EQ(t.p.Reals(3), grown.displacement);
    EXPECT_EQ(t.p.Reals(4), grown.azimuth);
    EXPECT_EQ(t.p.Reals(5), grown.elevation);
    EXPECT_EQ(t.p.Reals(6), grown.length);
    EXPECT_EQ(t.p.Reals(7), grown.level);
    EXPECT_EQ(t.p[8].value.real, grown.box.maxZ);
    // The 2 by 2 box holds the minimum corner first, then the maximum corner.
    const std::vector<double> box = {grown.box.minX, grown.box.minY, grown.box.maxX,
                                     grown.box.maxY};
    EXPECT_EQ(t.p.Reals(9), box);
}

TEST(TreeGrowthTest, CountsOutsideTheRangesWriteNothing)
{
    struct Case {
        Int32 n, m;
        double angle;
    };
    // Angles of 70 and -20 still grow in the chain test, so 70.5 and -21 lie just outside. NaN
    // compares false with any bound, so a check that looks for values beyond the limits would let
    // it through.
    const Case cases[] = {{0, 2, 30.0},  {2, 2, 30.0},  {10, 2, 30.0},  {100000, 5, 30.0},
                          {3, 0, 30.0},  {3, -3, 30.0}, {3, 6, 30.0},   {3, 2, 70.5},
                          {3, 2, -21.0}, {3, 2, std::nan("")}};
    for (const Case& c : cases) {
        TreeParams t;
        LPParamList list = t.List();
        SeedTreeRandom(5);
        EXPECT_EQ(BuildTreeBranchArrays(list, c.n, c.m, c.angle), TreeBuildResult::BadCounts);
        // Drawn before reseeding: it equals the first number of seed 5 unless the refused build
        // has advanced the stream.
        const Int32 next = NextTreeRandom();
        SeedTreeRandom(5);
        EXPECT_EQ(next, NextTreeRandom()) << "nothing drawn";
        EXPECT_EQ(t.p[0].value.real, 3.0);
        EXPECT_EQ(t.p[3].dim1, 1);
        EXPECT_EQ(t.p.Reals(6), std::vector<double>{1.0});
    }
}

TEST(TreeGrowthTest, MissingOrMistypedParametersAreSkipped)
{
    TreeParams t;
    // Three kinds of mismatch: text where an array is expected, a single number in place of the
    // box, and beta missing because its slot now bears another name.
    t.p.Text(4, "alfa", u"not an array");
    t.p.Real(9, "XY_box", 0.0);
    t.p.Real(5, "other", 0.0);
    LPParamList list = t.List();
    ASSERT_EQ(BuildTreeBranchArrays(list, 3, 1, 20.0), TreeBuildResult::Built);
    EXPECT_EQ(t.p[3].dim1, 4);
    EXPECT_EQ(t.p[6].dim1, 4);
    EXPECT_EQ(t.p.Reals(6)[0], 1.0);
    EXPECT_EQ(t.p[9].value.real, 0.0);
}

}  // namespace

namespace {

// Each allocation in turn refused: a tree whose arrays cannot all be sized writes no cell and
// draws nothing from the generator; the arrays sized before keep nothing but zeros.
TEST(TreeGrowthTest, AnArrayThatCannotBeSizedWritesNoCell)
{
    bool refused = false;
    // Lets k allocations succeed before one fails, so successive rounds move the failure through
    // the build.
    for (Int32 k = 0; k < 64; ++k) {
        TreeParams t;
        LPParamList list = t.List();
        SeedTreeRandom(9);
        StandIn::FailAllocationAfter(k, false);
        const TreeBuildResult result = BuildTreeBranchArrays(list, 3, 2, 30.0);
        const bool injected = StandIn::InjectedAllocationFailures() > 0;
        StandIn::StopFailingAllocations();
        // No failure was reached, so the build needs no more than k allocations and larger k would
        // add nothing.
        if (!injected)
            break;
        if (result != TreeBuildResult::NotSized)
            continue;
        refused = true;
        EXPECT_EQ(t.p[0].value.real, 3.0) << k;
        EXPECT_EQ(t.p[2].value.real, 0.5) << k;
        EXPECT_EQ(t.p[8].value.real, 0.0) << k;
        // Slot 6 starts with a length of 1, which may remain while the array is still one row;
        // once resized it must hold zeros.
        for (Int32 i : {3, 4, 5, 6, 7})
            for (const double cell : t.p.Reals(i))
                EXPECT_TRUE(cell == 0.0 || (i == 6 && t.p[6].dim1 == 1)) << k << " " << i;
        const Int32 next = NextTreeRandom();
        SeedTreeRandom(9);
        EXPECT_EQ(next, NextTreeRandom()) << "nothing drawn " << k;
    }
    // Without this the test would pass even if no round had ended in NotSized.
    EXPECT_TRUE(refused);
}

}  // namespace
