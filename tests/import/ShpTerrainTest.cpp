// tests/import/ShpTerrainTest.cpp - the preparing steps of the shapefile terrain import at
// projected coordinates: the crossing test, break lines, offset and import area, and the grid
// indexes of both thinnings and of the crossing check against a comparison of every pair.
#include "tests/testing/BoundStandInTest.h"

#include "import/ShpEntities.h"
#include "import/ShpTerrain.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

// Coordinates of this size make rounding matter: a product of two of them is about 1.7e13, where
// neighbouring doubles lie about 0.002 apart, while the shapes in these tests are only a few units
// wide.
constexpr double X0 = 2500000.0;
constexpr double Y0 = 6700000.0;

// Each inner list becomes one part of a single entity, in the given order, since inserting at -1
// appends. The ring test passes type 15 instead of the default.
SHPEntityData Line(const std::vector<std::vector<API_Coord3D>>& parts, Int32 type = 13)
{
    SHPEntityData e;
    e.shapeType = type;
    for (const auto& part : parts) {
        SHPPolyData p;
        for (const API_Coord3D& v : part)
            p.points.Insert(v, -1);
        e.parts.Insert(p, -1);
    }
    return e;
}

// The coordinates go into the entity's own x, y and z and no part is added, unlike in Line.
SHPEntityData Point(double x, double y, double z)
{
    SHPEntityData e;
    e.shapeType = 11;
    e.x = x;
    e.y = y;
    e.z = z;
    return e;
}

class ShpTerrainTest : public BoundStandInTest {};

TEST_F(ShpTerrainTest, SegmentsCrossOnlyInsideBothAndNotAtSharedEnds)
{
    struct Case {
        const char* what;
        API_Coord p1, p2, q1, q2;
        bool cross;
    };
    // The shared end must not count as a crossing, because successive break lines of a chain meet
    // at a vertex and would otherwise knock each other out. In "short of the other" the second
    // segment begins one unit above the first. The vertical case has no finite slope, yet must be
    // found to cross at (X0, Y0 + 5.5).
    const std::vector<Case> cases = {
        {"an X", {X0, Y0}, {X0 + 10, Y0 + 10}, {X0, Y0 + 10}, {X0 + 10, Y0}, true},
        {"a shared end", {X0, Y0}, {X0 + 10, Y0 + 10}, {X0 + 10, Y0 + 10}, {X0 + 20, Y0}, false},
        {"parallel", {X0, Y0}, {X0 + 10, Y0}, {X0, Y0 + 1}, {X0 + 10, Y0 + 1}, false},
        {"short of the other", {X0, Y0}, {X0 + 10, Y0}, {X0 + 5, Y0 + 1}, {X0 + 5, Y0 + 3},
         false},
        {"a vertical one crossed", {X0, Y0}, {X0, Y0 + 10}, {X0 - 5, Y0 + 5}, {X0 + 5, Y0 + 6},
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentsCross(c.p1, c.p2, c.q1, c.q2), c.cross) << c.what;
}

TEST_F(ShpTerrainTest, BreakLinesJoinEachShapesVerticesAndTheLaterOfTwoCrossingOnesGoes)
{
    ShpImportRec record;
    // A two-part polyline (no line across the gap between its parts), a polyline crossing its
    // first edge, a lone point.
    record.entities.Insert(Line({{{X0, Y0, 1}, {X0 + 10, Y0, 2}}, {{X0 + 20, Y0, 3}}}), -1);
    record.entities.Insert(Line({{{X0 + 5, Y0 - 5, 4}, {X0 + 5, Y0 + 5, 5}, {X0 + 8, Y0 + 9, 6}}}),
                           -1);
    record.entities.Insert(Point(X0 + 50, Y0 + 50, 7), -1);
    record.settings.withContours = true;
    ShpBuildMeshCoords(record);
    // The vertices are numbered through all shapes: 0 and 1 for the first part, 2 for the second,
    // 3 to 5 for the other polyline, 6 for the point.
    ASSERT_EQ(record.meshCoords.count, 7);
    ShpBuildBreakLines(record);
    ASSERT_EQ(record.breakLineCount, 2);
    // 1-2 would bridge two parts and 2-3 two shapes, so neither is formed. 4-5 stays although 3-4,
    // the line before it in the same shape, goes.
    const Int32 expected[2][2] = {{0, 1}, {4, 5}};  // 3-4 crosses 0-1
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(record.breakLines[i].start, expected[i][0]);
        EXPECT_EQ(record.breakLines[i].end, expected[i][1]);
    }

    // The settings are left as constructed here, without withContours: the vertices are still
    // collected, but no break line is formed.
    ShpImportRec without;
    without.entities.Insert(Line({{{X0, Y0, 1}, {X0 + 10, Y0, 2}}}), -1);
    ShpBuildMeshCoords(without);
    ShpBuildBreakLines(without);
    EXPECT_EQ(without.breakLines.count, 0);
    EXPECT_EQ(without.meshCoords.count, 2);
}

TEST_F(ShpTerrainTest, TheOffsetShiftsAndTheAreaLimitsBeforeBreakLinesForm)
{
    ShpImportRec record;
    record.entities.Insert(Line({{{X0, Y0, 1}, {X0 + 10, Y0, 2}, {X0 + 30, Y0, 3}}}), -1);
    record.settings.withContours = true;
    record.settings.limitedImport = true;
    // The order is least x, least y, greatest x, greatest y, in the file's coordinates rather than
    // the shifted ones.
    const double area[4] = {X0 - 1, Y0 - 1, X0 + 10, Y0 + 1};
    std::copy(area, area + 4, record.settings.importArea);
    ShpBuildMeshCoords(record);
    ShpOffsetMeshCoords(record, API_Coord{X0, Y0});
    // The vertex at X0 + 30 is outside the area and goes, while the one at X0 + 10, exactly on its
    // edge, stays. One break line is left, as the second has lost its end.
    ASSERT_EQ(record.meshCoords.count, 2);
    EXPECT_DOUBLE_EQ(record.meshCoords[1].x, 10.0);
    ShpBuildBreakLines(record);
    EXPECT_EQ(record.breakLineCount, 1);
}

// The thinnings and the crossing check through their grids, against every pair compared in
// order, on random data of survey size.
TEST_F(ShpTerrainTest, TheIndexesGiveThePairScansResults)
{
    // The fixed seed makes a failure repeatable with the same library. Another library may draw
    // other values, so the expected results are computed from the data and not written down.
    std::mt19937 random(25);
    std::uniform_real_distribution<double> u(0.0, 400.0);
    ShpImportRec record;
    for (int i = 0; i < 1500; ++i)
        record.entities.Insert(Point(X0 + u(random), Y0 + u(random), u(random) / 40.0), -1);
    // Chains of four vertices, each step at most 20 units in x and in y. Their heights of 100 to
    // 103 keep them at least 90 above the points.
    for (int i = 0; i < 300; ++i) {
        std::vector<API_Coord3D> chain;
        double x = X0 + u(random), y = Y0 + u(random);
        for (int k = 0; k < 4; ++k) {
            chain.push_back({x, y, 100.0 + k});
            x += u(random) / 10.0 - 20.0;
            y += u(random) / 10.0 - 20.0;
        }
        // Inserting at 0 puts the lines ahead of all points, so the kept points are expected from
        // index 300 on.
        record.entities.Insert(Line({chain}), 0);
    }
    record.settings.minimumNodeDistance = 6.0;

    // Plan thinning of the point shapes: each kept unless an earlier kept one is closer than d.
    std::vector<API_Coord> scanKept;
    for (Int32 e = 0; e < record.entities.count; ++e) {
        const SHPEntityData& p = record.entities[e];
        if (p.shapeType != 11)
            continue;
        bool near = false;
        // 36 is the square of the distance 6 set above. The comparison is strict, so a point at
        // exactly that distance is kept.
        for (const API_Coord& k : scanKept)
            near = near || (k.x - p.x) * (k.x - p.x) + (k.y - p.y) * (k.y - p.y) < 36.0;
        if (!near)
            scanKept.push_back({p.x, p.y});
    }
    ShpThinPoints(record);
    ASSERT_EQ(record.entities.count, Int32(300 + scanKept.size()));
    for (size_t i = 0; i < scanKept.size(); ++i) {
        EXPECT_EQ(record.entities[Int32(300 + i)].x, scanKept[i].x);
        EXPECT_EQ(record.entities[Int32(300 + i)].y, scanKept[i].y);
    }
    // Makes sure that the thinning had something to remove; otherwise the comparison would also
    // pass for a function that does nothing.
    ASSERT_LT(scanKept.size(), 1500u);

    // Thinning in space: every later candidate in a neighbouring cell, closer than d, goes.
    record.settings.minimumNodeDistance = 3.0;
    record.settings.verticalThinning = true;
    ShpBuildMeshCoords(record);
    // Copied before the thinning changes the record, because scanCoords holds indexes into this
    // unthinned list.
    const MV_List<SHPMeshCoord> all = record.meshCoords;
    std::vector<bool> dropped(size_t(all.count), false);
    for (Int32 i = 0; i < all.count; ++i) {
        // A dropped vertex drops no others. With three vertices in a row 2 units apart, the first
        // removes the second, but the third is 4 from the first and stays.
        if (dropped[size_t(i)])
            continue;
        for (Int32 j = i + 1; j < all.count; ++j) {
            const double dx = all[j].x - all[i].x, dy = all[j].y - all[i].y,
                         dz = all[j].z - all[i].z;
            if (!dropped[size_t(j)] && std::sqrt(dx * dx + dy * dy + dz * dz) < 3.0)
                dropped[size_t(j)] = true;  // closer than d is always a neighbouring cell
        }
    }
    std::vector<Int32> scanCoords;
    for (Int32 i = 0; i < all.count; ++i)
        if (!dropped[size_t(i)])
            scanCoords.push_back(i);
    ShpThinMeshCoords(record);
    ASSERT_EQ(record.meshCoords.count, Int32(scanCoords.size()));
    // Only chain vertices can be dropped here: the kept points are already 6 or more apart in
    // plan, and the chains lie far above them.
    ASSERT_LT(scanCoords.size(), size_t(all.count));
    for (size_t k = 0; k < scanCoords.size(); ++k)
        EXPECT_EQ(record.meshCoords[Int32(k)].x, all[scanCoords[k]].x);

    // Crossings: each kept line against every later kept one, with the extent pretest.
    record.settings.withContours = true;
    const MV_List<SHPMeshCoord>& c = record.meshCoords;
    std::vector<std::pair<Int32, Int32>> lines;
    // Every chain has one part, so an equal entity index is enough to pair neighbours. Where
    // thinning took a middle vertex, the line joins the ones left on either side of it.
    for (Int32 k = 0; k + 1 < c.count; ++k)
        if (c[k].entityIndex == c[k + 1].entityIndex)
            lines.push_back({k, k + 1});
    std::vector<bool> keep(lines.size(), true);
    auto at = [&](Int32 i) { return API_Coord{c[i].x, c[i].y}; };
    for (size_t a = 0; a < lines.size(); ++a) {
        // A line already removed removes no others, so the result depends on the order of the
        // lines.
        if (!keep[a])
            continue;
        for (size_t b = a + 1; b < lines.size(); ++b) {
            if (!keep[b])
                continue;
            const API_Coord a1 = at(lines[a].first), a2 = at(lines[a].second);
            const API_Coord b1 = at(lines[b].first), b2 = at(lines[b].second);
            // Extents that only touch count as apart, but a pair is skipped only when apart in
            // both x and y; apart in one direction, it still goes to SegmentsCross.
            const bool xApart = std::max(a1.x, a2.x) <= std::min(b1.x, b2.x) ||
                                std::max(b1.x, b2.x) <= std::min(a1.x, a2.x);
            const bool yApart = std::max(a1.y, a2.y) <= std::min(b1.y, b2.y) ||
                                std::max(b1.y, b2.y) <= std::min(a1.y, a2.y);
            if (!(xApart && yApart) && SegmentsCross(a1, a2, b1, b2))
                keep[b] = false;
        }
    }
    std::vector<std::pair<Int32, Int32>> scanLines;
    for (size_t i = 0; i < lines.size(); ++i)
        if (keep[i])
            scanLines.push_back(lines[i]);
    ShpBuildBreakLines(record);
    ASSERT_EQ(record.breakLineCount, Int32(scanLines.size()));
    ASSERT_LT(scanLines.size(), lines.size());
    // Both the choice of lines and their order must match the scan.
    for (size_t i = 0; i < scanLines.size(); ++i) {
        EXPECT_EQ(record.breakLines[Int32(i)].start, scanLines[i].first);
        EXPECT_EQ(record.breakLines[Int32(i)].end, scanLines[i].second);
    }
}

}  // namespace

// Each ring gives its vertices once, without the closing one, and its break lines close back
// to its first vertex; a polygon's rings (the outer one and its hole) are not chained together.
TEST_F(ShpTerrainTest, RingsGiveEachVertexOnceAndCloseWithinThemselves)
{
    ShpImportRec record;
    record.entities.Insert(Line({{{X0, Y0, 1}, {X0, Y0 + 10, 2}, {X0 + 10, Y0 + 10, 3},
                                  {X0 + 10, Y0, 4}, {X0, Y0, 1}},
                                 {{X0 + 2, Y0 + 2, 5}, {X0 + 4, Y0 + 2, 6}, {X0 + 4, Y0 + 4, 7},
                                  {X0 + 2, Y0 + 2, 5}}},
                                15),
                           -1);
    record.settings.withContours = true;
    ShpBuildMeshCoords(record);
    // The outer ring gives four of its five points and the hole three of its four.
    ASSERT_EQ(record.meshCoords.count, 7);
    ShpBuildBreakLines(record);
    ASSERT_EQ(record.breakLineCount, 7);
    // 3-0 and 6-4 are the closing lines, each placed after the other lines of its ring. There is
    // no 3-4, which would tie the outer ring to the hole.
    const Int32 expected[7][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 4}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(record.breakLines[i].start, expected[i][0]) << i;
        EXPECT_EQ(record.breakLines[i].end, expected[i][1]) << i;
    }
}
