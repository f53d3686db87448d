// tests/earthworks/BasinOutlineTest.cpp - the basin outline read from a drawing's fills: only
// fills count, one fill is taken whole, the seed is the fill whose edge is nearest the point,
// fills touching a gathered one join it, and the recompute's choice by the old outline; the
// record's merge and change mask. Near the origin and at projected coordinates.
#include "earthworks/BasinCls.h"

#include "common/PolyConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Ring = std::vector<API_Coord>;

// Offset that the tests add to small local coordinates, so one table of cases can run at several
// positions.
struct Place {
    const char* name;
    double x0, y0;
};
// At 6.6e6 neighbouring doubles lie about 1e-9 apart, so the second place exposes geometry that
// holds only for small numbers.
const Place kPlaces[] = {{"origin", 0.0, 0.0}, {"projected", 5e5, 6.6e6}};

// Runs counter-clockwise from the lower left corner and is left open, since AddPolygon repeats the
// first point. Later checks recognise a fill by that starting corner.
Ring Square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
// The same square run clockwise, as a hole.
Ring Hole(double x0, double y0, double x1, double y1)
{
    // The reversed order makes the signed area negative, so Hole(4, 4, 6, 6) contributes -4 in
    // Area.
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// A polygon record as the host streams a fill: every contour closed by its first point.
void AddPolygon(MV_Explode& e, const std::vector<Ring>& contours, const Place& at, Int32 group = 1)
{
    MV_Explode_Poly r{};
    r.group = group;
    // Both start indices must be read before anything is inserted, because they point at the
    // placeholder entries added next.
    r.firstCoord = e.polyCoords.count;
    r.firstContourEnd = e.polyContourEnds.count;
    // Each polygon's coordinates and contour ends begin with an unused slot, so its real entries
    // count from 1. A square with one hole gives the ends 0, 5, 10 and nCoords 10.
    e.polyCoords.Insert(API_Coord{0.0, 0.0}, -1);
    e.polyContourEnds.Insert(0, -1);
    Int32 n = 0;
    for (const Ring& ring : contours) {
        // Running to i == size with the modulo repeats the first point. n carries on across
        // contours, which makes the stored ends cumulative.
        for (size_t i = 0; i <= ring.size(); ++i, ++n)
            e.polyCoords.Insert(API_Coord{at.x0 + ring[i % ring.size()].x, at.y0 + ring[i % ring.size()].y}, -1);
        e.polyContourEnds.Insert(n, -1);
    }
    r.prim.nCoords = n;
    r.prim.nSubPolys = Int32(contours.size());
    e.polygons.Insert(r, -1);
}

// Splits an outline into rings after each point coded -1 and shifts it back to local coordinates.
// Rings keep their closing point, and an empty outline yields one empty ring.
std::vector<Ring> Contours(const MV_List<MV_CoordLong>& outline, const Place& at)
{
    std::vector<Ring> out(1);
    for (Int32 i = 0; i < outline.count; ++i) {
        out.back().push_back({outline[i].x - at.x0, outline[i].y - at.y0});
        // The second condition prevents a trailing empty ring after the final end mark, which
        // would spoil the contour counts.
        if (outline[i].code == -1 && i + 1 < outline.count)
            out.emplace_back();
    }
    return out;
}

// Holes run against their outer contour.
double Area(const std::vector<Ring>& contours)
{
    // Sums signed shoelace terms, so a 10 by 10 square with a 2 by 2 hole gives 100 - 4 = 96. A
    // repeated closing point adds zero, and the absolute value is taken only at the end so that
    // holes still subtract.
    double area = 0.0;
    for (const Ring& r : contours)
        for (size_t i = 0; i < r.size(); ++i) {
            const API_Coord& a = r[i];
            const API_Coord& b = r[(i + 1) % r.size()];
            area += 0.5 * (a.x * b.y - b.x * a.y);
        }
    return std::fabs(area);
}

TEST(BasinOutlineTest, OnlyFillsAreKept)
{
    const Place at = kPlaces[0];
    MV_Explode e;
    // Groups 4, 1 and 0 sit at different x positions, so the x of 2 checked below proves that the
    // group 1 polygon survived.
    AddPolygon(e, {Square(0, 0, 1, 1)}, at, 4);
    AddPolygon(e, {Square(2, 0, 3, 1)}, at, 1);
    AddPolygon(e, {Square(4, 0, 5, 1)}, at, 0);
    KeepFillPolygons(e);
    ASSERT_EQ(e.polygons.count, 1);
    MV_List<MV_CoordLong> first, all;
    ExtractOuterContour(0, e, first, all);
    ASSERT_EQ(first.count, 5);
    EXPECT_EQ(first[0].x, 2.0);
    EXPECT_EQ(first[4].x, 2.0);  // the closing point
}

TEST(BasinOutlineTest, OutlineFromTheFillsAroundThePoint)
{
    const struct {
        const char* what;
        std::vector<std::vector<Ring>> fills;
        API_Coord point;
        // The corner-touching case uses 0 and relies on the total area of 200 alone.
        size_t contours;  // of the outline; 0: not checked
        double area;
    } cases[] = {
        {"one fill is taken whole, hole included, wherever the point",
         {{Square(0, 0, 10, 10), Hole(4, 4, 6, 6)}}, {50, 50}, 2, 96},
        {"the nearer fill is the seed", {{Square(0, 0, 10, 10)}, {Square(20, 0, 32, 10)}}, {22, 5}, 1, 120},
        {"equal distances: the fill drawn first", {{Square(0, 0, 10, 10)}, {Square(20, 0, 32, 10)}}, {15, 5}, 1, 100},
        {"a fill touching the seed joins it",
         {{Square(0, 0, 10, 10)}, {Square(10, 0, 20, 10)}, {Square(40, 0, 50, 10)}}, {2, 5}, 1, 200},
        {"touching at a corner only: two outer contours",
         {{Square(0, 0, 10, 10)}, {Square(10, 10, 20, 20)}}, {2, 5}, 0, 200},
        {"a fill inside the seed's hole without touching stays out",
         {{Square(0, 0, 30, 30), Hole(5, 5, 25, 25)}, {Square(10, 10, 20, 20)}}, {1, 15}, 2, 500},
        {"a fill no perpendicular foot reaches joins by touching the seed",
         {{Square(10, 0, 20, 10)}, {Square(0, 0, 10, 10)}}, {5, -50}, 1, 200},
    };
    for (const Place& at : kPlaces)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(at.name) + ": " + c.what);
            MV_Explode e;
            for (const auto& fill : c.fills)
                AddPolygon(e, fill, at);
            MV_List<MV_CoordLong> outline;
            // Asserted, because the last-point check below would index an empty outline at -1.
            ASSERT_TRUE(ComputeBasinOutline(at.x0 + c.point.x, at.y0 + c.point.y, e, outline));
            const std::vector<Ring> contours = Contours(outline, at);
            if (c.contours != 0) {
                EXPECT_EQ(contours.size(), c.contours);
            }
            EXPECT_NEAR(Area(contours), c.area, 1e-6);
            // Contours would also accept an outline without a final end mark, so the mark is
            // checked separately.
            EXPECT_EQ(outline[outline.count - 1].code, -1);
        }
}

TEST(BasinOutlineTest, NoFillOrNoSeedGivesNoOutline)
{
    const Place at = kPlaces[1];
    MV_Explode none;
    MV_List<MV_CoordLong> outline;
    EXPECT_FALSE(ComputeBasinOutline(at.x0, at.y0, none, outline));
    MV_Explode far;
    // Seen from far off a corner, neither square has an edge that a perpendicular meets.
    AddPolygon(far, {Square(0, 0, 10, 10)}, at);
    // The second square matters: a lone fill is taken whole wherever the point lies. With two, a
    // seed is needed, and (50, 50) is beyond both the x range 0 to 30 and the y range 0 to 10.
    AddPolygon(far, {Square(20, 0, 30, 10)}, at);
    EXPECT_FALSE(ComputeBasinOutline(at.x0 + 50, at.y0 + 50, far, outline));
}

// Order decides between matching fills: in the touching case the fill sharing the edge x = 20 wins
// over a later one lying inside. A fill that merely surrounds the old outline does not match.
TEST(BasinOutlineTest, RecomputeTakesTheFirstFillInsideOrCrossingTheOldOutline)
{
    const Ring old = Square(10, 10, 20, 20);
    const struct {
        const char* what;
        std::vector<Ring> fills;  // one contour each
        int taken;                // index of the fill taken, -1 none
    } cases[] = {
        {"inside", {Square(100, 100, 110, 110), Square(12, 12, 18, 18)}, 1},
        {"crossing", {Square(100, 100, 110, 110), Square(15, 15, 25, 25)}, 1},
        {"touching", {Square(20, 10, 30, 20), Square(12, 12, 18, 18)}, 0},
        {"around it without touching", {Square(0, 0, 30, 30), Square(100, 100, 110, 110)}, -1},
        {"apart", {Square(40, 40, 50, 50), Square(60, 60, 70, 70)}, -1},
    };
    for (const Place& at : kPlaces)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(at.name) + ": " + c.what);
            MV_Explode e;
            for (const Ring& fill : c.fills)
                AddPolygon(e, {fill}, at);
            MV_List<MV_CoordLong> outline;
            // Builds the old outline as five points, the last repeating corner 0 and carrying the
            // end code -1.
            for (size_t i = 0; i <= old.size(); ++i)
                outline.Insert({at.x0 + old[i % 4].x, at.y0 + old[i % 4].y, i == old.size() ? -1 : 0}, -1);
            // The same list passes in the old outline and brings back the new one, so it is
            // rebuilt for every case.
            const bool picked = PickRecomputedOutline(e, outline);
            EXPECT_EQ(picked, c.taken >= 0);
            if (c.taken >= 0) {
                const std::vector<Ring> contours = Contours(outline, at);
                ASSERT_EQ(contours.size(), 1u);
                // Starting corners differ within each case, so the first point tells which fill
                // was taken.
                EXPECT_NEAR(contours[0][0].x, c.fills[size_t(c.taken)][0].x, 1e-9);
                EXPECT_NEAR(contours[0][0].y, c.fills[size_t(c.taken)][0].y, 1e-9);
            }
        }
}

TEST(BasinOutlineTest, MergeAndMaskFollowTheFlags)
{
    BasinSettings object;
    object.SetDefaults();
    object.name = MV_String("OWN");
    BasinSettings edited;
    edited.Clear();
    // Gives the shorts 40 to 48, so a merged value reveals its source field.
    for (Int16 i = 0; i <= 8; ++i)
        edited.SetShort(i, UInt16(40 + i));
    edited.name = MV_String("EDITED");
    edited.depth = 7.5;
    UInt8 flags[BasinFieldCount] = {};
    // Of these four flags only 4 changes the merged record: short 4 becomes 44, while shorts 3 and
    // 8 keep the object's values.
    flags[4] = flags[3] = flags[8] = flags[9] = 1;
    BasinSettings merged = object;
    MergeModifiedBasinFields(flags, merged, edited);
    for (Int16 i = 0; i <= 8; ++i)
        EXPECT_EQ(merged.GetShort(i), i == 4 ? 44 : object.GetShort(i)) << i;
    EXPECT_EQ(merged.depth, object.depth);
    EXPECT_EQ(CompareText(merged.name, 0, MV_String("OWN"), 0, 0), 0);
    const API_Element mask = MakeBasinChangeMask(flags);
    // -1 sets every bit of the field, marking it as changed, while an untouched field such as pen
    // stays 0.
    EXPECT_EQ(mask.header.layer, Int16(-1));
    EXPECT_EQ(mask.object.ltypeInd, Int16(-1));
    EXPECT_EQ(mask.object.pen, 0);
    UInt8 none[BasinFieldCount] = {};
    const API_Element empty = MakeBasinChangeMask(none);
    EXPECT_EQ(empty.header.layer, 0);
    EXPECT_EQ(empty.object.ltypeInd, 0);
}

TEST(BasinOutlineTest, SavedDefaultsSurviveTheFixedFields)
{
    BasinSettings saved;
    saved.SetDefaults();
    EXPECT_EQ(saved.material, 28);
    // All three values differ from what is expected after a reset, so the checks show that layer
    // and fillShown are forced back to 1 while material keeps 12.
    saved.material = 12;
    saved.layer = 5;
    saved.fillShown = 0;
    saved.ResetFixedFields();
    EXPECT_EQ(saved.material, 12);
    EXPECT_EQ(saved.layer, 1);
    EXPECT_EQ(saved.fillShown, 1);
}

}  // namespace
