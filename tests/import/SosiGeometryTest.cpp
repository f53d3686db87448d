// tests/import/SosiGeometryTest.cpp - SOSI arcs and circles, the extents by mode and the
// contour-line altitude filter.
#include "SosiTesting.h"

#include <cmath>
#include <numbers>

namespace {

// Points go in as x, y and height, and their order counts: the expected centres and angles depend
// on which one comes first. The radius may be left out for the codes defined by three points.
SOSIData Record(UInt16 code, const std::vector<API_Coord3D>& points, double radius = 0.0)
{
    SOSIData record;
    record.code = code;
    for (const API_Coord3D& p : points)
        record.points.Insert(p, -1);
    record.radius = radius;
    return record;
}

// The sign of the radius picks the side of the chord: from (1, 0) to (0, 1), radius 1 puts the
// centre at (0, 0) and radius -1 at (1, 1). It also decides which end the begin angle belongs to:
// pi / 2 is the last point for radius 1, 3 * pi / 2 the first point for radius -1.
TEST(SosiGeometry, ArcsThroughThreePointsAndByRadius)
{
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        SOSIData record;
        double cx, cy, r, begin, end;
    } cases[] = {
        {"three points", Record(SosiBueP, {{1, 0, 0}, {0.7071067811865476, 0.7071067811865476, 0},
                                           {0, 1, 0}}),
         0, 0, 1, 0, pi / 2},
        {"radius 1", Record(SosiBue, {{1, 0, 0}, {0, 1, 0}}, 1.0), 0, 0, 1, pi / 2, 0},
        {"radius -1", Record(SosiBue, {{1, 0, 0}, {0, 1, 0}}, -1.0), 1, 1, 1, 3 * pi / 2, pi},
        {"projected three points",
         Record(SosiBueP, {{500001, 6600000, 0}, {500000 + 0.7071067811865476,
                                                  6600000 + 0.7071067811865476, 0},
                           {500000, 6600001, 0}}),
         500000, 6600000, 1, 0, pi / 2},
    };
    SOSIFileCls importer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MV_Arc arc;
        SosiMakeArc(importer, c.record, arc);
        EXPECT_NEAR(arc.centerX, c.cx, 1e-6);
        EXPECT_NEAR(arc.centerY, c.cy, 1e-6);
        EXPECT_NEAR(arc.semiAxisA, c.r, 1e-6);
        EXPECT_NEAR(arc.beginAngle, c.begin, 1e-6);
        EXPECT_NEAR(arc.endAngle, c.end, 1e-6);
        MV_List<API_Coord> points;
        Int32 steps = 36;
        TessellateArc(arc, points, steps);
        // 36 steps have 37 points, both ends included. The assertion must stop the test here,
        // since index 36 is read next.
        ASSERT_EQ(points.count, 37);
        // Both end points lie on the tessellation's ends, in either order.
        const API_Coord a = points[0], b = points[36];
        const API_Coord3D& p = c.record.points[0];
        const API_Coord3D& q = c.record.points[c.record.points.count - 1];
        // False for the radius 1 case, whose tessellation starts at the record's last point, (0,
        // 1); a and b then swap roles in the two checks.
        const bool forward = std::hypot(a.x - p.x, a.y - p.y) < 1e-6;
        EXPECT_NEAR(std::hypot((forward ? a : b).x - p.x, (forward ? a : b).y - p.y), 0, 1e-6);
        EXPECT_NEAR(std::hypot((forward ? b : a).x - q.x, (forward ? b : a).y - q.y), 0, 1e-6);
    }
}

TEST(SosiGeometry, CirclesAndPointsOnOneLine)
{
    SOSIFileCls importer;
    MV_Arc circle;
    SosiMakeCircle(importer, Record(SosiSirkel, {{5, 5, 0}}, -2.0), circle);
    EXPECT_EQ(circle.semiAxisA, 2.0);
    MV_List<API_Coord> points;
    Int32 steps = 36;
    TessellateArc(circle, points, steps);
    ASSERT_EQ(points.count, 37);
    // The full turn begins at angle 0, so x is 5 + 2 = 7, and the 37th point falls on the first
    // again.
    EXPECT_NEAR(points[0].x, 7, 1e-12);
    EXPECT_NEAR(points[36].x, 7, 1e-12);
    EXPECT_NEAR(points[36].y, 5, 1e-12);
    // The first two points span a diameter and (1, 1) lies 1 from its middle. Passing the earlier
    // circle in again also shows that its old values are replaced.
    SosiMakeCircle(importer, Record(SosiSirkelP, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}), circle);
    EXPECT_NEAR(circle.centerX, 1, 1e-12);
    EXPECT_NEAR(circle.centerY, 0, 1e-12);
    EXPECT_NEAR(circle.semiAxisA, 1, 1e-12);
    // Points on one line have no circle: the degenerate record.
    for (const UInt16 code : {UInt16(SosiSirkelP), UInt16(SosiBueP)}) {
        MV_Arc arc;
        const SOSIData line = Record(code, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
        if (code == SosiSirkelP)
            SosiMakeCircle(importer, line, arc);
        else
            SosiMakeArc(importer, line, arc);
        EXPECT_EQ(arc.semiAxisA, 0.0);
        EXPECT_EQ(arc.centerX, 0.0);
    }
    // A radius shorter than the half chord: the half circle over the chord.
    MV_Arc arc;
    // The chord is 4 long, so no circle of radius 1 reaches both ends; the radius grows to 2
    // around the middle of the chord.
    SosiMakeArc(importer, Record(SosiBue, {{0, 0, 0}, {4, 0, 0}}, 1.0), arc);
    EXPECT_EQ(arc.centerX, 2.0);
    EXPECT_EQ(arc.semiAxisA, 2.0);
}

TEST_F(SosiTest, ExtentsByModeAndTheContourBox)
{
    // The limits come from different records: curve 3 gives the least x and y, curve 2 the
    // greatest x, the circle the greatest y (6600050 + 2). The point lies within them, so both
    // modes give the same extent.
    const std::string body =
        ".PUNKT 1:\n..OBJTYPE A\n..NØH\n6600000 500000 10\n"
        ".KURVE 2:\n..OBJTYPE A\n..HØYDE 100\n..NØ\n6600010 500010\n6600020 500030\n"
        ".KURVE 3:\n..OBJTYPE A\n..NØH\n6600000 499990 5\n6600001 499991 5.5\n"
        ".SIRKEL 4:\n..OBJTYPE A\n..RADIUS 2\n..NØ\n6600050 500000\n";
    struct Case {
        Int32 mode;
        double extent[4];
    } cases[] = {{0, {499990, 6600000, 500030, 6600052}}, {1, {499990, 6600000, 500030, 6600052}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SOSIFileCls importer;
        importer.lineFilterDistance = 0.0;
        ASSERT_TRUE(Assemble(importer, SosiFile(body)));
        importer.mode = c.mode;
        SosiComputeExtents(importer);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(importer.extent[k], c.extent[k], 1e-6) << k;
        // Curve 2 has one height throughout and counts as a contour line; curve 3 climbs from 5 to
        // 5.5 and does not. The altitudes and the box therefore come from curve 2.
        EXPECT_EQ(importer.contourCount, 1u);
        EXPECT_EQ(importer.firstAltitude, 100.0);
        EXPECT_EQ(importer.finalAltitude, 100.0);
        EXPECT_EQ(importer.box[0], 500010.0);
    }
    // Objects mode: a file of points only leaves the extent unset.
    SOSIFileCls points;
    ASSERT_TRUE(Assemble(points, SosiFile(".PUNKT 1:\n..OBJTYPE A\n..NØ\n1 1\n")));
    points.mode = 1;
    SosiComputeExtents(points);
    // The limits keep their starting values when nothing was measured, so code using the extent
    // has to expect them.
    EXPECT_EQ(points.extent[0], EmptyBoxMin);
    EXPECT_EQ(points.extent[2], EmptyBoxMax);
    EXPECT_EQ(points.firstAltitude, EmptyBoxMin);
    EXPECT_EQ(points.finalAltitude, EmptyBoxMax);
}

TEST_F(SosiTest, TheContourFilterKeepsTheWantedAltitudes)
{
    std::string body;
    const double heights[] = {100, 100.5, 101, 102, 103};
    for (int i = 0; i < 5; ++i)
        body += ".KURVE " + std::to_string(i + 1) + ":\n..OBJTYPE H\n..HØYDE " +
                std::to_string(heights[i]) + "\n..NØ\n0 " + std::to_string(i) + "\n1 " +
                std::to_string(i) + "\n";
    body += ".PUNKT 9:\n..OBJTYPE H\n..NØH\n5 5 100.25\n";
    // The altitudes kept stand in file order, the point's 100.25 last: it is no contour line and
    // stays even outside the range 101 to 102. Both ends of the range are included. Equidistance 0
    // leaves the range as the one test, so 100.5 stays; -1 works like 1.
    struct Case {
        const char* name;
        bool on;
        double equidistance, first, final;
        std::vector<double> kept;
    } cases[] = {
        {"off", false, 1, 100, 103, {100, 100.5, 101, 102, 103, 100.25}},
        {"equidistance 1", true, 1, 100, 103, {100, 101, 102, 103, 100.25}},
        {"range 101 to 102", true, 0, 101, 102, {101, 102, 100.25}},
        {"the whole range", true, 0, 100, 103, {100, 100.5, 101, 102, 103, 100.25}},
        {"negative equidistance", true, -1, 100, 103, {100, 101, 102, 103, 100.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        importer.mode = 0;
        importer.lineFilterDistance = 0.0;
        ASSERT_TRUE(Assemble(importer, SosiFile(body)));
        SosiComputeExtents(importer);
        EXPECT_EQ(importer.contourCount, 5u);
        importer.contourFilter = c.on ? 1 : 0;
        importer.equidistance = c.equidistance;
        // Set after SosiComputeExtents, which writes both altitudes from the file and would
        // replace the wanted ones.
        importer.firstAltitude = c.first;
        importer.finalAltitude = c.final;
        SosiFilterContourLines(importer);
        std::vector<double> kept;
        for (Int32 i = 0; i < importer.objects.count; ++i)
            kept.push_back(importer.objects[i].points[0].z);
        EXPECT_EQ(kept, c.kept);
    }
}

}  // namespace
