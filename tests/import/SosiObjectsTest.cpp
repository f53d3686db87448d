// tests/import/SosiObjectsTest.cpp - SOSI objects: coordinates after unit and origin, heights,
// texts and references, the thinning, surfaces from their lines, and the grid of PUNKT points
// against a scan over every record.
#include "SosiTesting.h"

#include <random>
#include <sstream>

namespace {

// Copies the list into a standard vector, so that the tests can use range loops, size() and
// front() or back() on it.
std::vector<API_Coord3D> Points(const MV_List<API_Coord3D>& list)
{
    std::vector<API_Coord3D> out;
    for (Int32 i = 0; i < list.count; ++i)
        out.push_back(list[i]);
    return out;
}

std::vector<std::string> Texts(const MV_List<MV_String>& list)
{
    std::vector<std::string> out;
    for (Int32 i = 0; i < list.count; ++i)
        out.push_back(Utf8Of(list[i]));
    return out;
}

// The tolerance grows with the value, because doubles get coarser: a northing of 6600000 may
// differ by 0.0066, while anything up to 1 in size must agree to 1e-9.
void ExpectPoint(const API_Coord3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9 * std::max(1.0, std::fabs(x)));
    EXPECT_NEAR(p.y, y, 1e-9 * std::max(1.0, std::fabs(y)));
    EXPECT_NEAR(p.z, z, 1e-9 * std::max(1.0, std::fabs(z)));
}

// A file coordinate is north, east, height; the result is x = east, y = north. With unit 0.01,
// "665 250 123.5" becomes (2.5, 6.65, 1.235). The origin, also north first, is added after scaling
// and leaves the height alone. A height from ..HØYDE is not scaled: 45 stays 45 with unit 0.01.
TEST_F(SosiTest, CoordinatesTakeTheUnitTheOriginAndTheHeight)
{
    // The points are x, y, z of all objects in file order. In the case of the line after the
    // keyword, "..HØYDE 7" is used up as a coordinate line, so it gives neither a point nor a
    // height; the surplus numbers of "3 4 5 6" are ignored and "x 5" gives no point.
    struct Case {
        const char* name;
        std::string unit, origin, body;
        bool skipLow;
        std::vector<API_Coord3D> points;
    } cases[] = {
        {"north, east, height", "0.01", "0 0", ".PUNKT 1:\n..OBJTYPE P\n..NØH\n665 250 123.5\n",
         false, {{2.5, 6.65, 1.235}}},
        {"projected, with origin", "0.001", "6748140 538082",
         ".PUNKT 1:\n..OBJTYPE P\n..NØH\n1234 5678 90123\n", false,
         {{538082 + 5.678, 6748140 + 1.234, 90.123}}},
        {"two-dimensional after a height", "0.01", "0 0",
         ".KURVE 1:\n..OBJTYPE K\n..HØYDE 45\n..NØ\n100 200\n300 400\n", false,
         {{2, 1, 45}, {4, 3, 45}}},
        {"two-dimensional without a height", "1", "0 0",
         ".KURVE 1:\n..OBJTYPE K\n..NØ\n100 200\n300 400\n", false, {{200, 100, 0}, {400, 300, 0}}},
        {"skip low heights drops them", "1", "0 0",
         ".KURVE 1:\n..OBJTYPE K\n..NØ\n100 200\n300 400\n.PUNKT 2:\n..OBJTYPE K\n..NØH\n1 2 3\n",
         true, {{2, 1, 3}}},
        {"the line after the keyword is always a coordinate", "1", "0 0",
         ".KURVE 1:\n..OBJTYPE K\n..NØ\n..HØYDE 7\n1 2\n3 4 5 6\nx 5\n", false,
         {{2, 1, 0}, {4, 3, 0}}},
        {"the object's own unit", "1", "0 0",
         ".KURVE 1:\n..OBJTYPE K\n...ENHET 0.1\n..NØ\n10 20\n30 40\n", false,
         {{2, 1, 0}, {4, 3, 0}}},
        {"a coordinate on the keyword's line", "1", "100 1000",
         ".PUNKT 1:\n..OBJTYPE P\n..NØH 2980 11668 995\n", false, {{12668, 3080, 995}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        // Distance 0 turns the line thinning off, so that a missing point can be blamed on the
        // reading.
        importer.lineFilterDistance = 0.0;
        importer.skipLowHeights = c.skipLow ? 1 : 0;
        ASSERT_TRUE(Assemble(importer, SosiFile(c.body, c.unit, c.origin)));
        std::vector<API_Coord3D> all;
        for (Int32 i = 0; i < importer.objects.count; ++i)
            for (const API_Coord3D& p : Points(importer.objects[i].points))
                all.push_back(p);
        ASSERT_EQ(all.size(), c.points.size());
        for (size_t i = 0; i < all.size(); ++i)
            ExpectPoint(all[i], c.points[i].x, c.points[i].y, c.points[i].z);
    }
}

// Quotes and the blanks inside their ends are stripped, an empty ..STRENG still adds an empty
// text, and unquoted words stay together. References lose their colon but keep the minus sign. A
// parenthesis opens a new group, whereas a plain continuation line such as ":6 :7" extends the
// group already begun.
TEST_F(SosiTest, TextsRadiusAndReferenceGroups)
{
    SOSIFileCls importer;
    ASSERT_TRUE(Assemble(importer,
                         SosiFile(".TEKST 1:\n..OBJTYPE T\n..STRENG \"  Storgata 5 \"\n"
                                  "..STRENG\n..STRENG ein to\n..RADIUS -12.5\n..NØ\n1 1\n"
                                  ".FLATE 2:\n..OBJTYPE F\n..REF :1 :-2\n(:3 :4)\n..NØ\n5 5\n"
                                  ".FLATE 3:\n..OBJTYPE F\n..REF :5\n:6 :7\n")));
    ASSERT_EQ(importer.objects.count, 3);
    EXPECT_EQ(Texts(importer.objects[0].texts),
              (std::vector<std::string>{"Storgata 5", "", "ein to"}));
    EXPECT_EQ(importer.objects[0].radius, -12.5);
    const MV_List<SOSIRefs>& a = importer.objects[1].refs;
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(Texts(a[0].refs), (std::vector<std::string>{"1", "-2"}));
    EXPECT_EQ(Texts(a[1].refs), (std::vector<std::string>{"3", "4"}));
    // The reader went on to the coordinate keyword after the references.
    ASSERT_EQ(importer.objects[1].points.count, 1);
    const MV_List<SOSIRefs>& b = importer.objects[2].refs;
    ASSERT_EQ(b.count, 1);
    EXPECT_EQ(Texts(b[0].refs), (std::vector<std::string>{"5", "6", "7"}));
}

// Writes one record in file syntax; the pairs are north, east, the reverse of the x, y order in
// which results are compared. Any keyword followed by a serial number can replace .KURVE.
std::string Kurve(int number, const char* type, const std::vector<std::pair<double, double>>& ne,
                  const char* keyword = ".KURVE")
{
    std::ostringstream s;
    // 17 significant digits bring a double back from text unchanged. With the default of 6, a
    // northing of 6600000.05 would lose its decimals, and the comparisons with a scan over the
    // original numbers would fail.
    s.precision(17);
    s << keyword << " " << number << ":\n..OBJTYPE " << type << "\n..NØ\n";
    for (const auto& p : ne)
        s << p.first << " " << p.second << "\n";
    return s.str();
}

// A PUNKT or cluster point goes when it is nearer than the point distance to one kept before it,
// in its own record or an earlier PUNKT. Lines use the line distance and give up the start of the
// short segment, so an open line can lose its very first point: 0, 0.05, 5, 10 becomes 0.05, 5,
// 10.
TEST_F(SosiTest, PointsAndLinesAreThinnedByTheirDistances)
{
    struct Case {
        const char* name;
        std::string body;
        double pointDistance, lineDistance;
        std::vector<std::vector<std::pair<double, double>>> kept;  // x, y per object
    } cases[] = {
        {"two points 0.05 apart", Kurve(1, "P", {{0, 0}}, ".PUNKT") +
                                      Kurve(2, "P", {{0, 0.05}}, ".PUNKT"),
         0.1, 0.1, {{{0, 0}}}},
        {"two points 0.05 apart, no distance", Kurve(1, "P", {{0, 0}}, ".PUNKT") +
                                                   Kurve(2, "P", {{0, 0.05}}, ".PUNKT"),
         0.0, 0.1, {{{0, 0}}, {{0.05, 0}}}},
        {"a cluster", Kurve(1, "S", {{0, 0}, {0, 0.05}, {0, 1}, {0, 1.02}}, ".SVERM"), 0.1, 0.1,
         {{{0, 0}, {1, 0}}}},
        {"a cluster point on an earlier PUNKT", Kurve(1, "P", {{0, 1}}, ".PUNKT") +
                                                    Kurve(2, "S", {{0, 0}, {0, 1.02}}, ".SVERM"),
         0.1, 0.1, {{{1, 0}}, {{0, 0}}}},
        {"an open line loses the start of its shortest segment",
         Kurve(1, "K", {{0, 0}, {0, 0.05}, {0, 5}, {0, 10}}), 0.1, 0.1,
         {{{0.05, 0}, {5, 0}, {10, 0}}}},
        {"a closed line keeps its first point",
         Kurve(1, "K", {{0, 0}, {0, 0.05}, {0, 5}, {5, 5}, {0, 0}}), 0.1, 0.1,
         {{{0, 0}, {5, 0}, {5, 5}, {0, 0}}}},
        {"a closed line of three points thinned to one is dropped",
         Kurve(1, "K", {{0, 0}, {0, 0.05}, {0, 0}}), 0.1, 0.1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        importer.filterDistance = c.pointDistance;
        importer.lineFilterDistance = c.lineDistance;
        ASSERT_TRUE(Assemble(importer, SosiFile(c.body)));
        ASSERT_EQ(size_t(importer.objects.count), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            const std::vector<API_Coord3D> got = Points(importer.objects[Int32(i)].points);
            ASSERT_EQ(got.size(), c.kept[i].size()) << i;
            for (size_t k = 0; k < got.size(); ++k)
                ExpectPoint(got[k], c.kept[i][k].first, c.kept[i][k].second, 0.0);
        }
    }
}

// The line thinning as a scan: the shortest segment found over every segment each time.
std::vector<API_Coord3D> ThinByScan(std::vector<API_Coord3D> p, double d)
{
    // Squared plan distance, compared with d * d, so no root is needed. Height plays no part in
    // the length of a segment.
    auto dist2 = [](const API_Coord3D& a, const API_Coord3D& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    // Height counts here, unlike in the distances: a line that returns to its start in plan but at
    // another height is treated as open.
    const bool closed = std::fabs(p.front().x - p.back().x) < 1e-7 &&
                        std::fabs(p.front().y - p.back().y) < 1e-7 &&
                        std::fabs(p.front().z - p.back().z) < 1e-7;
    const API_Coord3D last = p.back();
    // The last point of an open line is set aside and put back at the end. It can never be erased,
    // and the segment leading to it is never measured, however short it is.
    if (!closed)
        p.pop_back();
    while (p.size() >= 3) {
        size_t best = 0;
        // The strict comparison gives a tie to the earliest segment. The queue in the importer has
        // to break ties the same way, or the two results differ on lines with equal steps.
        for (size_t i = 1; i + 1 < p.size(); ++i)
            if (dist2(p[i], p[i + 1]) < dist2(p[best], p[best + 1]))
                best = i;
        if (!(dist2(p[best], p[best + 1]) < d * d))
            break;
        // Erases the start of the segment, except for the first segment of a closed line, where
        // its end goes instead; otherwise the first point would no longer match the last.
        p.erase(p.begin() + long(closed && best == 0 ? 1 : best));
    }
    // What is left of a collapsed ring is its first point and the copy closing it. For 0, 0.05, 0
    // with d = 0.1, the middle point goes, the remaining pair is 0 apart, and one point remains.
    if (closed && p.size() == 2 && dist2(p[0], p[1]) < d * d)
        p.pop_back();
    if (!closed)
        p.push_back(last);
    return p;
}

TEST_F(SosiTest, TheQueueOfSegmentsThinsAsAScanDoes)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(0.0, 0.3);
    std::uniform_int_distribution<int> grid(0, 3);
    // Odd rounds are closed lines, every third round uses the coarse grid, and the distance runs
    // through 0.1, 0.15, 0.2 and 0.25. The pattern repeats after 12 rounds, so 60 rounds go
    // through it five times with new random lines.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const bool closed = round % 2 == 1;
        std::vector<API_Coord3D> line;
        double x = 500000.0, y = 6600000.0;
        for (int i = 0; i < 200; ++i) {
            // Steps on a coarse grid make equal lengths, and so ties, common.
            x += round % 3 == 0 ? grid(random) * 0.05 : step(random);
            // Subtracting 0.15 centres the random step on 0, so the line wanders up and down; the
            // grid steps never go down and may be 0, which gives repeated points.
            y += round % 3 == 0 ? grid(random) * 0.05 : step(random) - 0.15;
            line.push_back({x, y, 0.0});
        }
        if (closed)
            line.push_back(line.front());
        SOSIFileCls importer;
        for (const API_Coord3D& p : line)
            importer.coords.Insert(p, -1);
        const double d = 0.1 + 0.05 * (round % 4);
        // Thins importer.coords in place. The distance goes in by pointer, in the way a type's own
        // distance can replace the importer's.
        SosiThinLine(importer, &d);
        const std::vector<API_Coord3D> want = ThinByScan(line, d);
        ASSERT_EQ(size_t(importer.coords.count), want.size());
        // Makes sure something was thinned; two untouched lines would also agree.
        EXPECT_LT(want.size(), line.size());
        for (size_t i = 0; i < want.size(); ++i) {
            // Exact equality is right here: thinning drops points but must not alter those it
            // keeps.
            EXPECT_EQ(importer.coords[Int32(i)].x, want[i].x) << i;
            EXPECT_EQ(importer.coords[Int32(i)].y, want[i].y) << i;
        }
    }
}

// The points lie 0.5 apart, beyond the importer's 0.1 but within the type's 1.0. The tolerance is
// 1.0 in both rounds, so the ownTolerance mark alone decides whether the second point goes.
// pointsRead counts both points either way, pointsKept what remains.
TEST_F(SosiTest, ATypesOwnDistanceReplacesTheImportersOnlyWhenInUse)
{
    const std::string body = Kurve(1, "P", {{0, 0}}, ".PUNKT") + Kurve(2, "P", {{0, 0.5}}, ".PUNKT");
    for (const bool own : {false, true}) {
        SOSIFileCls importer;
        importer.filterDistance = 0.1;
        // Read stops before the assembly, since the object types exist only after reading and
        // their marks must be set before SosiAssembleObjects uses them.
        ASSERT_TRUE(Read(importer, SosiFile(body)));
        importer.objectTypes[0].use = 1;
        importer.objectTypes[0].ownTolerance = own ? 1 : 0;
        importer.objectTypes[0].tolerance = 1.0;
        SosiAssembleObjects(importer);
        EXPECT_EQ(importer.objects.count, own ? 1 : 2);
        EXPECT_EQ(importer.pointsRead, 2);
        EXPECT_EQ(importer.pointsKept, own ? 1 : 2);
    }
}

TEST_F(SosiTest, OnlyTypesInUseAreAssembled)
{
    SOSIFileCls importer;
    ASSERT_TRUE(Read(importer, SosiFile(Kurve(1, "A", {{0, 0}, {1, 1}}) +
                                        Kurve(2, "B", {{0, 0}, {2, 2}}))));
    // Reading puts no type in use, so the first assembly yields nothing. The same importer can be
    // assembled again after a type is switched on, without reading the file anew.
    SosiAssembleObjects(importer);
    EXPECT_EQ(importer.objects.count, 0);
    importer.objectTypes[1].use = 1;
    SosiAssembleObjects(importer);
    ASSERT_EQ(importer.objects.count, 1);
    EXPECT_EQ(Utf8Of(importer.objects[0].objectType), "B");
    EXPECT_EQ(importer.files[0].objects[0].selected, 0);
    EXPECT_EQ(importer.files[0].objects[1].selected, 1);
}

// A square of four lines 1-4 around (x, y) of side s (north, east order in the file).
std::string Square(double x, double y, double s)
{
    return Kurve(1, "G", {{y, x}, {y, x + s}}) + Kurve(2, "G", {{y, x + s}, {y + s, x + s}}) +
           Kurve(3, "G", {{y + s, x + s}, {y + s, x}}) + Kurve(4, "G", {{y, x}, {y + s, x}});
}

TEST_F(SosiTest, SurfacesAreClosedFromTheirLines)
{
    // A ring has 5 points: four corners and the first one again. An empty list of sizes means that
    // the surface stays as an object but has no boundary. In notes, "+" and "@" are marks expanded
    // further down, because surface 10 adds its own count to the text.
    struct Case {
        const char* name;
        std::string refs;
        std::vector<size_t> ringSizes;
        const char* notes;  // the assembly's notes, besides surface 10 naming surface 9
    } cases[] = {
        {"forwards and one backwards", "..REF :1 :2 :3 :-4\n", {5}, ""},
        {"an unknown line is skipped", "..REF :1 :2 :99 :3 :-4\n", {5},
         "1 references to objects that do not exist were skipped.\n"},
        {"a ring that does not close is dropped", "..REF :1 :2 :3\n", {}, ""},
        {"an island ring", "..REF :1 :2 :3 :-4 (:1 :2 :3 :-4)\n", {5, 5}, ""},
        {"an island without an outer ring", "..REF (:1 :2 :3 :-4)\n", {5},
         "@ surfaces begin with an island: it was taken as the outer boundary."},
        {"the surface names itself", "..REF :9\n", {}, "+"},
        {"two surfaces name each other", "..REF :10\n", {}, "+"},
    };
    // Run near zero and at projected coordinates, since matching the ends of lines must work at
    // both magnitudes. The comparison x > 0 acts as 0 or 1, so the northing is 0 or 6600000.
    for (const double x : {0.0, 500000.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (x > 0 ? " (projected)" : ""));
            SOSIFileCls importer;
            importer.lineFilterDistance = 0.0;
            const std::string body = Square(x, 6600000.0 * (x > 0), 10) +
                                     ".FLATE 9:\n..OBJTYPE F\n" + c.refs + "..NØ\n5 5\n" +
                                     ".FLATE 10:\n..OBJTYPE F\n..REF :9\n..NØ\n5 5\n";
            ASSERT_TRUE(Assemble(importer, SosiFile(body)));
            // Four lines and two surfaces. Surface 9 is therefore object 4, after the lines, even
            // in the cases where it gets no ring.
            ASSERT_EQ(importer.objects.count, 6);
            const SOSIData& surface = importer.objects[4];
            ASSERT_EQ(size_t(surface.rings.count), c.ringSizes.size());
            for (size_t g = 0; g < c.ringSizes.size(); ++g) {
                const std::vector<API_Coord3D> ring = Points(surface.rings[Int32(g)]);
                ASSERT_EQ(ring.size(), c.ringSizes[g]);
                ExpectPoint(ring.front(), x, 6600000.0 * (x > 0), 0);
                ExpectPoint(ring[2], x + 10, 6600000.0 * (x > 0) + 10, 0);
                ExpectPoint(ring.back(), x, 6600000.0 * (x > 0), 0);
            }
            std::string notes = c.notes;
            const std::string surfaces =
                " references name a surface instead of a line; they add no boundary.";
            // Surface 10 names surface 9 in every case, which gives the count 1. In the "+" cases
            // surface 9 names a surface as well, so the count is 2. The "@" text follows the
            // surface note on a line of its own, while the note on unknown lines comes before it.
            if (notes == "+")
                notes = "2" + surfaces;
            else if (notes.rfind("@", 0) == 0)
                notes = "1" + surfaces + "\n1" + notes.substr(1);
            else
                notes += "1" + surfaces;
            EXPECT_EQ(Utf8Of(SosiAssemblyNotes(importer)), notes);
        }
    }
}

TEST_F(SosiTest, TheOriginMovesPointsAndRingsNotHeights)
{
    SOSIFileCls importer;
    importer.lineFilterDistance = 0.0;
    ASSERT_TRUE(Assemble(importer, SosiFile(Square(0, 0, 10) + ".FLATE 9:\n..OBJTYPE F\n"
                                            "..REF :1 :2 :3 :-4\n..HØYDE 3\n..NØ\n5 5\n",
                                            "1", "700 500")));
    const SOSIData& surface = importer.objects[4];
    ExpectPoint(surface.points[0], 505, 705, 3);
    ASSERT_EQ(surface.rings.count, 1);
    ExpectPoint(surface.rings[0][0], 500, 700, 3);  // the lines read after the height
    ExpectPoint(importer.objects[0].points[1], 510, 700, 0);
}

TEST_F(SosiTest, TheGridOfPunktPointsKeepsWhatAScanKeeps)
{
    // Random points, many closer than the distance, at projected coordinates; the records kept
    // must be those that a scan over every earlier record keeps.
    std::mt19937 random(7);
    // 3000 points in a square of 3 by 3 metres lie roughly 0.05 apart, so even the smallest of the
    // three distances finds close neighbours.
    std::uniform_real_distribution<double> offset(0.0, 3.0);
    std::vector<std::pair<double, double>> ne;
    std::string body;
    for (int i = 0; i < 3000; ++i) {
        ne.push_back({6600000.0 + offset(random), 500000.0 + offset(random)});
        body += Kurve(i + 1, "P", {ne.back()}, ".PUNKT");
    }
    for (const double d : {0.05, 0.1, 0.5}) {
        SCOPED_TRACE(d);
        SOSIFileCls importer;
        importer.filterDistance = d;
        ASSERT_TRUE(Assemble(importer, SosiFile(body)));
        SOSIFileCls scan;
        scan.filterDistance = d;
        for (const auto& p : ne) {
            const API_Coord3D point = {p.second, p.first, 0.0};
            // Each point is tested against those kept so far, so the outcome depends on the order:
            // the scan must take the points in file order. The null pointer means that no type's
            // own distance applies and filterDistance is used.
            if (SosiIsDuplicatePoint(scan, point, nullptr))
                continue;
            SOSIData record;
            record.code = SosiPunkt;
            record.points.Insert(point, -1);
            scan.objects.Insert(record, -1);
        }
        ASSERT_EQ(importer.objects.count, scan.objects.count);
        // Guards against a test that passes because nothing was dropped on either side.
        EXPECT_LT(scan.objects.count, 3000);
        for (Int32 i = 0; i < scan.objects.count; ++i) {
            EXPECT_EQ(importer.objects[i].points[0].x, scan.objects[i].points[0].x);
            EXPECT_EQ(importer.objects[i].points[0].y, scan.objects[i].points[0].y);
        }
    }
}

// Two points are too few for a BUEP and three for a BEZIER, so both go. The KURVE stays with three
// points although it returns to its start, and two are enough for a LINJE. The PUNKT goes for its
// height of -1.
TEST_F(SosiTest, TooFewPointsAreDroppedWhenLowHeightsAreSkipped)
{
    SOSIFileCls importer;
    importer.skipLowHeights = 1;
    importer.lineFilterDistance = 0.0;
    ASSERT_TRUE(Assemble(importer,
                         SosiFile(".BUEP 1:\n..OBJTYPE A\n..NØH\n0 0 1\n1 1 1\n"
                                  ".BEZIER 2:\n..OBJTYPE A\n..NØH\n0 0 1\n1 1 1\n2 2 1\n"
                                  ".KURVE 3:\n..OBJTYPE A\n..NØH\n0 0 1\n1 1 1\n0 0 1\n"
                                  ".LINJE 4:\n..OBJTYPE A\n..NØH\n0 0 1\n1 1 1\n"
                                  ".PUNKT 5:\n..OBJTYPE A\n..NØH\n0 0 -1\n")));
    ASSERT_EQ(importer.objects.count, 2);
    EXPECT_EQ(importer.objects[0].code, SosiKurve);
    EXPECT_EQ(importer.objects[1].code, SosiLinje);
}

}  // namespace

namespace {

// Coordinates beyond any survey (over 1e9 m once the unit and origin apply, not finite) are
// refused and counted; the objects keep the others (one left with none is noted at its
// creation). A file without its end line may be cut:
// the notes (shown in the results) say both.
TEST_F(SosiTest, CoordinatesBeyondAnySurveyAreRefusedAndCutFilesNoted)
{
    struct Case {
        const char* name;
        std::string unit, origin, body;
        Int32 points, refused;  // the points the objects keep
    };
    const std::string point = ".PUNKT 1:\n..OBJTYPE P\n..NØH\n100 200 5\n";
    // The unit 1e308 overflows once multiplied by 100, and 999999950 + 100 passes 1e9 only after
    // the origin is added, so the limit must be tested on the finished coordinate. A bad height
    // refuses the whole point. In the line, 2e9 is dropped and its three neighbours stay.
    const Case cases[] = {
        {"a plain file", "1", "6600000 500000", point, 1, 0},
        {"a unit of 1e308", "1e308", "0 0", point, 0, 1},
        {"an exponent beyond any double", "1", "0 0",
         ".PUNKT 1:\n..OBJTYPE P\n..NØH\n1e400 200 5\n", 0, 1},
        {"a height that is no number", "1", "0 0",
         ".PUNKT 1:\n..OBJTYPE P\n..HØYDE nan\n..NØ\n100 200\n", 0, 1},
        {"beyond 1e9 with the origin", "1", "999999950 0", point, 0, 1},
        {"one point of a line", "1", "0 0",
         ".KURVE 1:\n..OBJTYPE K\n..NØH\n0 0 1\n10 10 1\n2e9 0 1\n20 0 1\n", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        importer.filterDistance = 0.0;
        importer.lineFilterDistance = 0.0;
        ASSERT_TRUE(Assemble(importer, SosiFile(c.body, c.unit, c.origin)));
        // Points are summed instead of objects, because an object may remain with no points at
        // all.
        Int32 points = 0;
        for (Int32 i = 0; i < importer.objects.count; ++i)
            points += importer.objects[i].points.count;
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(importer.refusedCoordinates, c.refused);
        const std::string notes = Utf8Of(SosiAssemblyNotes(importer));
        // The note must appear exactly when something was refused, so a plain file must not show
        // it either.
        EXPECT_EQ(notes.find("coordinates beyond any survey") != std::string::npos,
                  c.refused > 0)
            << notes;
        EXPECT_EQ(importer.resultsNote, notes);
    }
    SOSIFileCls cut;
    // Cutting 20 characters off the end removes the end line. The exact comparison below also
    // shows that no other note is added.
    std::string whole = SosiFile(point + point);
    ASSERT_TRUE(Assemble(cut, whole.substr(0, whole.size() - 20)));
    EXPECT_EQ(Utf8Of(SosiAssemblyNotes(cut)),
              "1 files end without .SLUTT: they may be cut short.");
}

}  // namespace
