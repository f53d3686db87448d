// tests/import/DxfReaderTest.cpp - the DXF reader on small drawings: the layer scan, every
// entity kind, the unit factor, the filters, merges and crossings, bad input, and the grid
// index of the point filter and the vertex merge against a scan over every stored point.
#include "PointFileTesting.h"

#include "import/DxfReader.h"
#include "terrain/InputServices.h"

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

namespace {

// A drawing of the entities' groups: "0\nPOINT\n8\nA\n..." with the section around them.
std::string Drawing(const std::string& entities)
{
    // The entities go straight in front of the closing ENDSEC, so the argument must be whole code
    // and value pairs, ending in a line break. An argument may also close ENTITIES itself and open
    // another section, as the BLOCKS case below does.
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The extra groups stand between the layer and the coordinates, as in "60\n1\n" for an invisible
// point. They must be complete pairs ending in a line break, or the codes and values after them
// change places.
std::string Point(const std::string& layer, double x, double y, double z,
                  const std::string& extra = "")
{
    std::ostringstream s;
    // Seventeen significant digits bring a double back from its text unchanged. The stream's
    // default of six would write 1000000.05 as 1e+06, and the tests that compare coordinates
    // exactly or work near the filter distance would lose their meaning.
    s.precision(17);
    s << "0\nPOINT\n8\n" << layer << "\n" << extra << "10\n" << x << "\n20\n" << y << "\n30\n"
      << z << "\n";
    return s.str();
}

// Both ends lie at z 0, so tests built on this helper look at plan positions, merges and
// crossings, not at heights.
std::string Line(const std::string& layer, double x1, double y1, double x2, double y2)
{
    std::ostringstream s;
    s.precision(17);
    s << "0\nLINE\n8\n" << layer << "\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2
      << "\n21\n" << y2 << "\n31\n0\n";
    return s.str();
}

// The four corners run counter-clockwise from the lower left one and the first is not repeated:
// flag 70 = 1 makes the fourth side. Group 38 gives the elevation for all corners. The extra
// groups come before the corners, which is where the extrusion cases put their normal.
std::string Square(const std::string& layer, double x, double y, double side,
                   const std::string& extra = "")
{
    std::ostringstream s;
    s.precision(17);
    s << "0\nLWPOLYLINE\n8\n" << layer << "\n90\n4\n70\n1\n38\n2.5\n" << extra;
    const double c[4][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    for (const auto& v : c)
        s << "10\n" << v[0] << "\n20\n" << v[1] << "\n";
    return s.str();
}

// A test sets the options on its own importer first and then calls Read, which sets only the path
// and the layer choices. Tests that need a failing scan, or a layer left unselected, call the scan
// and the reading themselves.
class DxfReaderTest : public PointFileTest {
protected:
    // Scans the drawing, selects every layer (constraints on the layers named), reads it.
    bool Read(DXFFileCls& importer, const std::string& bytes,
              const std::vector<std::string>& constraintLayers = {"C"})
    {
        // A false result can come from the scan or from the reading; the importer's readError
        // tells the cause in both cases.
        importer.path = Write("drawing.dxf", bytes);
        if (!ScanDxfLayers(importer))
            return false;
        // The choices can only be made between the two calls, since the scan fills the layer list
        // that the reading goes by. The arrays layers and layerKeys run in parallel: index i means
        // the same layer in both.
        for (Int32 i = 0; i < importer.layers.count; ++i) {
            importer.layers[i].selected = 1;
            // The name is taken by value because it is lowered in place before being matched with
            // the keys, which are lower case. The caller's list stays as it was.
            for (std::string name : constraintLayers) {
                // The cast to unsigned char matters for layer names with bytes above 127: tolower
                // on a negative char is undefined.
                for (char& ch : name)
                    ch = char(std::tolower(static_cast<unsigned char>(ch)));
                if (importer.layerKeys[size_t(i)] == name)
                    importer.layers[i].asConstraints = 1;
            }
        }
        return ReadDxfEntities(importer);
    }
};

// Two values here spell entity names, the TEXT's content POINT and the CIRCLE's layer LINE. Only a
// group of code 0 may start an entity, so neither adds a layer. The layers of the TEXT and the
// CIRCLE themselves stay out of the list, as neither kind is read.
TEST_F(DxfReaderTest, TheLayerScanListsLayersOfReadEntitiesOnceWhateverTheirCase)
{
    DXFFileCls importer;
    importer.path = Write("d.dxf", Drawing(Point("Survey", 1, 2, 3) + Point("SURVEY", 4, 5, 6) +
                                           "0\nTEXT\n8\nText\n1\nPOINT\n" +
                                           Line("Lines", 0, 0, 5, 5) +
                                           // a layer spelling an entity name starts nothing
                                           "0\nCIRCLE\n8\nLINE\n10\n0\n20\n0\n40\n1\n"));
    ASSERT_TRUE(ScanDxfLayers(importer));
    ASSERT_EQ(importer.layers.count, 2);
    // The keys come in the order in which the layers first appear in the file, not sorted.
    EXPECT_EQ(importer.layerKeys, (std::vector<std::string>{"survey", "lines"}));
    // The scan selects nothing by itself; a caller that goes on to the reading has to choose
    // layers first.
    EXPECT_EQ(importer.layers[0].selected, 0);
    EXPECT_EQ(importer.layers[0].asConstraints, 0);
}

TEST_F(DxfReaderTest, PointsTakeTheUnitFactorAndTheFilterDistance)
{
    struct Case {
        const char* name;
        double scale;
        UInt8 millimetre;
        double filter;
        std::vector<std::array<double, 3>> input;
        std::vector<std::array<double, 3>> kept;
    };
    const double e = 1e6;  // projected coordinates
    // The scale is in thousandths of a metre or of an inch. With 1000 and millimetres the factor
    // is 1; with 1000 and inches it is 25.4, so (1000, 2000, 5) becomes (25400, 50800, 127). A
    // point is dropped only when it lies strictly closer than the filter distance to one kept
    // earlier. The case of exactly 0.1 sits at the origin because at 1e6 the sum would be rounded
    // and the distance no longer exactly 0.1.
    const Case cases[] = {
        {"defaults: units are metres", 1000, 1, 0.1, {{1000, 2000, 5}}, {{1000, 2000, 5}}},
        {"inches", 1000, 0, 0.1, {{1000, 2000, 5}}, {{25400, 50800, 127}}},
        {"0.05 apart: the second dropped", 1000, 1, 0.1, {{e, e, 1}, {e + 0.05, e, 2}},
         {{e, e, 1}}},
        {"0.1 apart exactly: both stay", 1000, 1, 0.1, {{0, 0, 1}, {0.1, 0, 2}},
         {{0, 0, 1}, {0.1, 0, 2}}},
        {"filter 0 keeps twins", 1000, 1, 0.0, {{e, e, 1}, {e, e, 2}}, {{e, e, 1}, {e, e, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DXFFileCls importer;
        importer.unitScale = c.scale;
        importer.unitIsMillimetre = c.millimetre;
        importer.filterDistance = c.filter;
        std::string entities;
        for (const auto& p : c.input)
            entities += Point("P", p[0], p[1], p[2]);
        ASSERT_TRUE(Read(importer, Drawing(entities)));
        ASSERT_EQ(importer.points.count, Int32(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_NEAR(importer.points[Int32(i)].x, c.kept[i][0], 1e-9);
            EXPECT_NEAR(importer.points[Int32(i)].y, c.kept[i][1], 1e-9);
            EXPECT_NEAR(importer.points[Int32(i)].z, c.kept[i][2], 1e-9);
        }
        // The read count includes the points that the filter dropped, so the difference of the two
        // counters is what was left out.
        EXPECT_EQ(importer.pointsRead, Int32(c.input.size()));
        EXPECT_EQ(importer.pointsKept, Int32(c.kept.size()));
    }
}

TEST_F(DxfReaderTest, EntitiesGiveTheirPointsAndConstraints)
{
    struct Case {
        const char* name;
        std::string entities;
        Int32 points, vertices, constraints;
    };
    const double e = 5e6;
    // Merging and constraints are counted apart. Two crossing LINEs keep all 4 vertices but only
    // the first constraint; two that meet share a vertex, giving 3 vertices and 2 constraints. A
    // LINE of 0.05 shrinks to one vertex without a constraint. The triangle's fourth corner
    // repeats its third, so 3 vertices and 3 edges remain. In the polyface mesh the VERTEX with
    // flag 128 alone is a face record and adds no vertex, while those with 192 do.
    const Case cases[] = {
        {"invisible POINT", Point("P", 1, 1, 1, "60\n1\n"), 0, 0, 0},
        {"visible POINT", Point("P", 1, 1, 1, "60\n0\n"), 1, 0, 0},
        {"LINE shorter than the minimum", Line("C", e, e, e + 0.05, e), 0, 1, 0},
        {"LINE on a constraints layer", Line("C", e, e, e + 10, e), 0, 2, 1},
        {"LINE on a plain layer", Line("P", e, e, e + 10, e), 0, 2, 0},
        {"two LINEs crossing in their middles", Line("C", 0, 0, 10, 10) + Line("C", 0, 10, 10, 0),
         0, 4, 1},
        {"two LINEs meeting at an end", Line("C", 0, 0, 10, 10) + Line("C", 10, 10, 20, 0), 0, 3,
         2},
        {"closed LWPOLYLINE square", Square("C", e, e, 10), 0, 4, 4},
        {"the square with the default extrusion", Square("C", e, e, 10, "210\n0\n220\n0\n230\n1\n"),
         0, 4, 4},
        {"the square with another extrusion", Square("C", e, e, 10, "210\n0\n220\n0\n230\n-1\n"),
         0, 4, 4},
        {"an extrusion of no length passes the square over",
         Square("C", e, e, 10, "210\n0\n220\n0\n230\n0\n"), 0, 0, 0},
        {"a POINT on a LINE's end gives way", Line("P", 0, 0, 10, 0) + Point("P", 10, 0, 0), 0, 2,
         0},
        {"3DFACE triangle",
         "0\n3DFACE\n8\nC\n10\n0\n20\n0\n30\n1\n11\n10\n21\n0\n31\n2\n12\n0\n22\n10\n32\n3\n"
         "13\n0\n23\n10\n33\n3\n", 0, 3, 3},
        {"3DFACE missing a corner's z",
         "0\n3DFACE\n8\nC\n10\n0\n20\n0\n30\n1\n11\n10\n21\n0\n31\n2\n12\n0\n22\n10\n32\n3\n"
         "13\n0\n23\n10\n", 0, 0, 0},
        {"POLYLINE 3D with VERTEX and SEQEND",
         "0\nPOLYLINE\n8\nC\n66\n1\n70\n8\n0\nVERTEX\n8\nC\n10\n0\n20\n0\n30\n1\n0\nVERTEX\n8\nC\n"
         "10\n10\n20\n0\n30\n2\n0\nVERTEX\n8\nC\n10\n10\n20\n10\n30\n3\n0\nSEQEND\n8\nC\n",
         0, 3, 2},
        {"polyface mesh: vertices without face records, no constraints",
         "0\nPOLYLINE\n8\nC\n66\n1\n70\n64\n0\nVERTEX\n8\nC\n10\n0\n20\n0\n30\n1\n70\n192\n"
         "0\nVERTEX\n8\nC\n10\n10\n20\n0\n30\n2\n70\n192\n0\nVERTEX\n8\nC\n10\n10\n20\n10\n30\n3\n"
         "70\n192\n0\nVERTEX\n8\nC\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n"
         "0\nSEQEND\n8\nC\n",
         0, 3, 0},
        {"entities outside ENTITIES are not read",
         "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + Point("P", 1, 1, 1), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DXFFileCls importer;
        // A drawing without a readable entity fails in the scan with message 34, so cases that
        // expect nothing, such as the BLOCKS one, need this additional POINT. It lies more than a
        // kilometre from the origin, beyond the reach of filters and merges with the tested
        // entities.
        ASSERT_TRUE(Read(importer, Drawing(Point("Z", -1e3, -1e3, 0) + c.entities)));
        // the first POINT keeps layer Z in the list
        Int32 kept = 0;
        // A point that gave way to a vertex stays in the array, marked by its entity value, so
        // points.count alone would be too high. The 1 taken off below is the POINT on layer Z.
        for (Int32 i = 0; i < importer.points.count; ++i)
            kept += importer.points[i].entity == DxfDroppedPoint ? 0 : 1;
        EXPECT_EQ(kept - 1, c.points);
        EXPECT_EQ(importer.vertexPoints.count, c.vertices);
        EXPECT_EQ(importer.constraints.count, c.constraints);
    }
}

// Flag 70 is 1 here, closed but without the 3D bit 8, so the height comes from group 30 of the
// POLYLINE. The first VERTEX's own 99 is ignored, and the other two need no z. The VERTEX records
// carry no layer and still belong to their polyline.
TEST_F(DxfReaderTest, APolylineVertexGivesTheElevationWithoutThe3DFlag)
{
    DXFFileCls importer;
    ASSERT_TRUE(Read(importer, Drawing("0\nPOLYLINE\n8\nP\n30\n7.5\n70\n1\n"
                                       "0\nVERTEX\n10\n0\n20\n0\n30\n99\n0\nVERTEX\n10\n10\n20\n0\n"
                                       "0\nVERTEX\n10\n10\n20\n10\n0\nSEQEND\n")));
    ASSERT_EQ(importer.vertexPoints.count, 3);
    for (Int32 i = 0; i < 3; ++i)
        EXPECT_EQ(importer.vertexPoints[i].z, 7.5);
}

TEST_F(DxfReaderTest, ASplineGivesPointsOnItsCurve)
{
    // A quadratic Bezier arc: (0,0), (10,20), (20,0); its middle lies at (10,10).
    DXFFileCls importer;
    // Neighbouring points on this curve are 2.5 apart in x, so a distance of 0.001 thins none of
    // them out and all nine can be checked.
    importer.constraintFilterDistance = 1e-3;
    // Degree 2 with the knots 0 0 0 1 1 1 and three control points is a single Bezier arc. Its x
    // is 2t(1-t)*10 + t*t*20 = 20t and its y is 2t(1-t)*20 = 40t(1-t), which the loop below
    // checks.
    ASSERT_TRUE(Read(importer, Drawing("0\nSPLINE\n8\nP\n70\n8\n71\n2\n72\n6\n73\n3\n"
                                       "40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
                                       "10\n0\n20\n0\n30\n0\n10\n10\n20\n20\n30\n0\n"
                                       "10\n20\n20\n0\n30\n0\n")));
    ASSERT_EQ(importer.vertexPoints.count, 9);
    EXPECT_NEAR(importer.vertexPoints[4].x, 10.0, 1e-12);
    EXPECT_NEAR(importer.vertexPoints[4].y, 10.0, 1e-12);
    // Nine points at equal parameter steps of 1/8, both ends included; index 4 is t = 0.5.
    for (Int32 i = 0; i < 9; ++i) {
        const double t = i / 8.0;
        EXPECT_NEAR(importer.vertexPoints[i].x, 20 * t, 1e-12);
        EXPECT_NEAR(importer.vertexPoints[i].y, 40 * t * (1 - t), 1e-12);
    }
}

TEST_F(DxfReaderTest, VerticesMergeAndTheGroupOptionJoinsEntitiesThatMeet)
{
    DXFFileCls importer;
    importer.linkConstraintPoints = 1;
    // The second LINE starts 0.00001 beside the first one's end and merges into it, so 6 ends give
    // 5 vertices. Index 2 is therefore the second LINE's far end (10, 10). The first two LINEs
    // become one entity through the shared vertex, and the third, which touches neither, keeps its
    // own.
    ASSERT_TRUE(Read(importer, Drawing(Line("C", 0, 0, 10, 0) + Line("C", 10.00001, 0, 10, 10) +
                                       Line("C", 50, 50, 60, 60))));
    ASSERT_EQ(importer.vertexPoints.count, 5);
    ASSERT_EQ(importer.constraints.count, 3);
    // The constraint takes the position of the stored vertex, not the 10.00001 of the file, so
    // that both constraints end in the very same point.
    EXPECT_EQ(importer.constraints[1].x1, 10.0);  // the merged start
    EXPECT_EQ(importer.vertexPoints[0].entity, importer.vertexPoints[2].entity);
    EXPECT_EQ(importer.constraints[0].entity, importer.constraints[1].entity);
    EXPECT_NE(importer.constraints[2].entity, importer.constraints[0].entity);
}

// The filter distance thins a closed polyline's sides shorter than it, never one of exactly its
// length: at projected coordinates, a closed pair of vertices and a closed triangle.
TEST_F(DxfReaderTest, SidesOfExactlyTheFilterDistanceAreKept)
{
    // 0.0625 is 2 to the power of -4, and 512000.0625 is exact in binary too, so the computed side
    // length equals the filter distance to the last bit. With 0.1 the rounding at these
    // coordinates would decide the case instead of the comparison.
    const double x = 512000.0, y = 6600000.0, m = 0.0625;  // a side length exact in binary
    const auto closed = [&](const std::vector<std::pair<double, double>>& corners) {
        std::string entity = "0\nLWPOLYLINE\n8\nP\n90\n" + std::to_string(corners.size()) +
                             "\n70\n1\n";
        // A number in this format takes at most 24 characters, so the two with their codes and
        // line breaks need 57 bytes with the terminator.
        char number[64];
        for (const auto& [cx, cy] : corners) {
            std::snprintf(number, sizeof(number), "10\n%.17g\n20\n%.17g\n", cx, cy);
            entity += number;
        }
        return entity;
    };
    // The closing side counts as well. The pair at 0.75 of the distance falls to a single vertex,
    // and the triangle with one such side loses one corner, while its third corner is about 1 away
    // and stays.
    const struct Case {
        const char* name;
        std::vector<std::pair<double, double>> corners;
        Int32 vertices;
    } cases[] = {
        {"a pair exactly the distance apart", {{x, y}, {x + m, y}}, 2},
        {"a pair closer", {{x, y}, {x + m * 0.75, y}}, 1},
        {"a triangle with a side of exactly the distance", {{x, y}, {x + m, y}, {x, y + 1}}, 3},
        {"a triangle with a shorter side", {{x, y}, {x + m * 0.75, y}, {x, y + 1}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DXFFileCls importer;
        importer.constraintFilterDistance = m;
        ASSERT_TRUE(Read(importer, Drawing(closed(c.corners))));
        EXPECT_EQ(importer.vertexPoints.count, c.vertices);
    }
}

// Message 8 stands for a file that cannot be read as a drawing, 34 for a readable one with nothing
// to import. Each case of the table already fails in the scan, before any layer could be chosen.
TEST_F(DxfReaderTest, BadInputGivesItsMessageAndNothingElse)
{
    struct Case {
        const char* name;
        std::string bytes;
        Int32 message;
    };
    std::string everyByte = "0\nSECTION\n2\nENTITIES\n";
    // Line feed and carriage return are left out because they would end the layer name. That
    // leaves 253 POINTs, one unit apart in x.
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r')
            everyByte += Point(std::string("L") + char(b), b, 0, 0);
    // Group 90 claims two thousand million vertices where two follow. The vertices present decide
    // the result, not the count.
    const std::string many = "0\nLWPOLYLINE\n8\nP\n90\n2000000000\n10\n1\n20\n2\n10\n3\n20\n4\n";
    // The binary case gives its length of 20 because a plain literal would end at the first zero
    // byte. The cut at 40 bytes falls in the header: 39 bytes reach the end of the AC1009 line,
    // and the fortieth is the code 0 of ENDSEC, whose value is then missing.
    const Case cases[] = {
        {"a binary file", std::string("AutoDXF Binary\r\n\x1a\0\0\0", 20), 8},
        {"no ENTITIES section", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", 34},
        {"an empty file", "", 34},
        {"no entity on any layer", Drawing("0\nCIRCLE\n8\nA\n"), 34},
        {"cut between a code and its value", Drawing(Point("P", 1, 2, 3)).substr(0, 40), 8},
        {"a group code that is no number", Drawing("0\nPOINT\nx8\nP\n"), 8},
        {"an entity name as a value is no entity", "0\nSECTION\n2\nENTITIES\n1\nPOINT\n8\nP\n", 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DXFFileCls importer;
        importer.path = Write("bad.dxf", c.bytes);
        ASSERT_FALSE(ScanDxfLayers(importer));
        EXPECT_EQ(DxfReadMessage(importer.readError), c.message);
    }
    // Readable, but with odd parts: a vertex count beyond the file, huge coordinates (refused
    // and counted), layer names of every byte value.
    DXFFileCls importer;
    ASSERT_TRUE(Read(importer, Drawing(many + Point("P", 1e308, 0, 0) + Point("P", 1e300, 0, 0))));
    EXPECT_EQ(importer.vertexPoints.count, 2);
    EXPECT_EQ(importer.points.count, 0);
    // The four are the polyline's two vertices and the two POINTs: refused points count as read.
    EXPECT_EQ(importer.pointsRead, 4);
    EXPECT_EQ(importer.pointsRefused, 2);
    DXFFileCls bytes;
    bytes.unitScale = 1e6;  // 1e308 x 1000 is no finite length
    // The factor here is 1000. The second POINT, at 1000 m after it, shows that a refused point
    // does not stop the reading.
    ASSERT_TRUE(Read(bytes, Drawing(Point("P", 1e308, 0, 0) + Point("P", 1, 0, 0))));
    EXPECT_EQ(bytes.points.count, 1);
    EXPECT_EQ(bytes.pointsRefused, 1);
    DXFFileCls names;
    names.filterDistance = 0.0;
    ASSERT_TRUE(Read(names, everyByte + "0\nENDSEC\n"));
    // Letters that differ only in case share a layer, which takes 26 off the 253 names. The points
    // are counted exactly, the layers only by a lower bound.
    EXPECT_GT(names.layers.count, 200);
    EXPECT_EQ(names.points.count, 253);
    DXFFileCls zero;
    zero.unitScale = 0.0;
    zero.path = Write("zero.dxf", Drawing(Point("P", 1, 2, 3)));
    // The scan succeeds with a unit scale of 0, since listing layers needs no lengths; the reading
    // is what fails.
    ASSERT_TRUE(ScanDxfLayers(zero));
    EXPECT_FALSE(ReadDxfEntities(zero));
    EXPECT_EQ(DxfReadMessage(zero.readError), 8);
}

// The point filter and the vertex merge as scans over every stored point.
struct ScanResult {
    std::vector<std::array<double, 2>> points, vertices;
};

// The plain quadratic reference for the grid index. Both parts compare with kept entries only, so
// the order of the input decides: with d = 0.1 and points at 0, 0.08 and 0.16, the second is
// dropped and the third stays, as only the first is left to compare with.
ScanResult Scanned(const std::vector<std::array<double, 2>>& points,
                   const std::vector<std::array<double, 2>>& corners, double d)
{
    ScanResult r;
    for (const auto& p : points) {
        bool near = false;
        for (const auto& q : r.points)
            near = near || std::hypot(q[0] - p[0], q[1] - p[1]) < d;
        if (!near)
            r.points.push_back(p);
    }
    // The merge tests each axis on its own instead of the distance: corners 4e-5 apart in both x
    // and y merge although they are 5.7e-5 apart. The first corner read keeps its position.
    for (const auto& p : corners) {
        bool merged = false;
        for (const auto& q : r.vertices)
            merged = merged || (std::fabs(q[0] - p[0]) < 5e-5 && std::fabs(q[1] - p[1]) < 5e-5);
        if (!merged)
            r.vertices.push_back(p);
    }
    return r;
}

TEST_F(DxfReaderTest, TheGridIndexGivesTheScansResults)
{
    // The same comparison near the origin and at large coordinates, where doubles are coarser and
    // an error in choosing a cell would show. The generator starts anew from a fixed seed for each
    // origin.
    for (const double origin : {0.0, 1e5, 1e7}) {
        SCOPED_TRACE(origin);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> spread(0.0, 2.0);
        std::uniform_real_distribution<double> jitter(-1e-4, 1e-4);
        std::vector<std::array<double, 2>> points, corners;
        std::string entities;
        std::ostringstream s;
        s.precision(17);
        // Six hundred points in a square of 2 by 2 lie close enough for the 0.1 filter to drop
        // some, so both outcomes are exercised.
        for (int i = 0; i < 600; ++i) {
            const std::array<double, 2> p{origin + spread(random), origin + spread(random)};
            points.push_back(p);
            s << "0\nPOINT\n8\nP\n10\n" << p[0] << "\n20\n" << p[1] << "\n";
        }
        for (int i = 0; i < 400; ++i) {
            // corners on a coarse lattice with jitter around the merge distance
            const double x = origin + 0.5 * double(random() % 8) + jitter(random);
            const double y = origin + 0.5 * double(random() % 8) + jitter(random);
            // The far end falls midway between lattice places, so it never merges with a start.
            // The LINE is about 0.35 long, well over the constraint filter distance, so both its
            // ends are stored.
            const double x2 = x + 0.25, y2 = y + 0.25;
            // Start before end, as the reader stores them: the results are compared index by
            // index, so another order here would fail.
            corners.push_back({x, y});
            corners.push_back({x2, y2});
            s << "0\nLINE\n8\nL\n10\n" << x << "\n20\n" << y << "\n11\n" << x2 << "\n21\n" << y2
              << "\n";
        }
        DXFFileCls importer;
        importer.filterDistance = 0.1;
        importer.constraintFilterDistance = 0.01;
        // The empty list leaves every layer without constraints; only points and vertices are
        // under test.
        ASSERT_TRUE(Read(importer, Drawing(s.str()), {}));
        const ScanResult expected = Scanned(points, corners, 0.1);
        ASSERT_EQ(importer.points.count, Int32(expected.points.size()));
        // Exact equality holds because the default unit factor is 1 and the text carries 17
        // digits. It also shows which of several close points was kept, not just how many.
        for (size_t i = 0; i < expected.points.size(); ++i)
            EXPECT_EQ(importer.points[Int32(i)].x, expected.points[i][0]);
        ASSERT_EQ(importer.vertexPoints.count, Int32(expected.vertices.size()));
        for (size_t i = 0; i < expected.vertices.size(); ++i) {
            EXPECT_EQ(importer.vertexPoints[Int32(i)].x, expected.vertices[i][0]);
            EXPECT_EQ(importer.vertexPoints[Int32(i)].y, expected.vertices[i][1]);
        }
    }
}

// The line ends are changed in the whole text, codes as well as values, so a carriage return left
// on either would spoil a number or a name.
TEST_F(DxfReaderTest, TheFileIsReadWithCrLfAndBlanksAroundTheValues)
{
    DXFFileCls importer;
    std::string text = Drawing(Point("  Survey ", 1, 2, 3));
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(Read(importer, crlf));
    ASSERT_EQ(importer.layerKeys, std::vector<std::string>{"survey"});
    EXPECT_EQ(importer.points.count, 1);
}

}  // namespace

namespace {

// The crossing rule of the constraints as a scan over every accepted segment.
bool ScanCrosses(const std::array<double, 4>& n, const std::vector<std::array<double, 4>>& kept)
{
    // Ends count as shared within 1e-7 on each axis.
    const auto same = [](double ax, double ay, double bx, double by) {
        return std::fabs(ax - bx) < 1e-7 && std::fabs(ay - by) < 1e-7;
    };
    for (const auto& s : kept) {
        // Segments that share an end do not cross, otherwise each side of a polyline would rule
        // out the next one.
        if (same(n[0], n[1], s[0], s[1]) || same(n[0], n[1], s[2], s[3]) ||
            same(n[2], n[3], s[0], s[1]) || same(n[2], n[3], s[2], s[3]))
            continue;
        // Solves n0 + t*dn = s0 + u*ds by cross products, where t runs along the new segment and u
        // along the kept one. For (0,0)-(10,10) against (0,10)-(10,0), det is -200 and both t and
        // u are -100 / -200 = 0.5, a crossing in the middles.
        const double dnx = n[2] - n[0], dny = n[3] - n[1];
        const double dsx = s[2] - s[0], dsy = s[3] - s[1];
        const double det = dnx * dsy - dny * dsx;
        // Parallel segments count as not crossing, even when they overlap on one line. The value
        // grows with both lengths, so it is not a pure limit on the angle.
        if (std::fabs(det) < 1e-5)
            continue;
        const double ox = s[0] - n[0], oy = s[1] - n[1];
        const double u = (ox * dny - oy * dnx) / det;
        double t = (ox * dsy - oy * dsx) / det;
        // For a nearly vertical new segment t is taken again from the y of the crossing point,
        // found along the kept segment.
        if (std::fabs(dnx) < 1e-5 && std::fabs(dny) > 0.0)
            t = (s[1] + u * dsy - n[1]) / dny;
        // The limits are included, so a segment that ends on the middle of another counts as
        // crossing it.
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
            return true;
    }
    return false;
}

TEST_F(DxfReaderTest, TheSegmentGridGivesTheScansConstraints)
{
    for (const double origin : {0.0, 1e5, 1e7}) {
        SCOPED_TRACE(origin);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> spread(0.0, 60.0);
        std::uniform_real_distribution<double> length(-6.0, 6.0);
        std::ostringstream s;
        s.precision(17);
        std::vector<std::array<double, 4>> kept;
        // Segments are up to 6 long on each axis in a field of 60, and every fiftieth up to 240,
        // so the grid meets both short ones and ones that span many cells.
        for (int i = 0; i < 500; ++i) {
            const double x = origin + spread(random), y = origin + spread(random);
            // a few long ones, kept apart by the grid
            const double k = i % 50 == 0 ? 40.0 : 1.0;
            const std::array<double, 4> seg{x, y, x + k * length(random), y + k * length(random)};
            s << "0\nLINE\n8\nC\n10\n" << seg[0] << "\n20\n" << seg[1] << "\n11\n" << seg[2]
              << "\n21\n" << seg[3] << "\n";
            // The LINE is already written to the file but gives no constraint there, as it is
            // below the constraint filter distance on both axes. The reference must pass it over
            // too.
            if (std::fabs(seg[0] - seg[2]) < 0.01 && std::fabs(seg[1] - seg[3]) < 0.01)
                continue;
            // Only accepted segments can block later ones, so the result depends on file order,
            // and a segment refused here leaves room for others.
            if (!ScanCrosses(seg, kept))
                kept.push_back(seg);
        }
        DXFFileCls importer;
        importer.constraintFilterDistance = 0.01;
        ASSERT_TRUE(Read(importer, Drawing(s.str())));
        ASSERT_EQ(importer.constraints.count, Int32(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(importer.constraints[Int32(i)].x1, kept[i][0]);
            EXPECT_EQ(importer.constraints[Int32(i)].y2, kept[i][3]);
        }
    }
}

}  // namespace

namespace {

// Carries no vertex count, flag or elevation of its own: what the caller's groups leave out is
// absent from the entity.
std::string Lw(const std::string& layer, const std::string& groups)
{
    return "0\nLWPOLYLINE\n8\n" + layer + "\n" + groups;
}

std::vector<std::array<double, 3>> Vertices(const DXFFileCls& importer)
{
    std::vector<std::array<double, 3>> out;
    for (Int32 i = 0; i < importer.vertexPoints.count; ++i)
        out.push_back({importer.vertexPoints[i].x, importer.vertexPoints[i].y,
                       importer.vertexPoints[i].z});
    return out;
}

}  // namespace

// Object coordinates by the arbitrary axis rule: a flipped normal mirrors x and z, a normal
// along the world x takes (x, y, elevation) to (elevation, x, y); a POINT's location is a world
// position whatever its extrusion.
TEST_F(DxfReaderTest, ObjectCoordinatesBecomeWorldCoordinates)
{
    struct Case {
        const char* name;
        std::string entity;
        std::vector<std::array<double, 3>> world;
    };
    const double e = 5e5, n = 6.6e6;
    std::ostringstream flipped, alongX, polyline;
    flipped.precision(17);
    alongX.precision(17);
    polyline.precision(17);
    // For the normal (0, 0, -1) the axis rule gives the x axis (-1, 0, 0) and the y axis (0, 1,
    // 0), so (e, n) at elevation 2.5 becomes (-e, n, -2.5). The normal follows the vertices in the
    // file, so they can be turned only once the whole entity is known.
    flipped << "38\n2.5\n10\n" << e << "\n20\n" << n << "\n10\n" << e + 10 << "\n20\n" << n
            << "\n210\n0\n220\n0\n230\n-1\n";
    // For the normal (1, 0, 0) the x axis becomes the world y and the y axis the world z: (n, 3)
    // at elevation 7 gives (7, n, 3).
    alongX << "38\n7\n10\n" << n << "\n20\n3\n10\n" << n + 10 << "\n20\n4\n210\n1\n220\n0\n230\n0\n";
    // Elevation and normal stand on the POLYLINE and hold for each VERTEX after it. Without flag 8
    // it is a 2D polyline; the last case sets that flag, and there the same normal changes
    // nothing.
    polyline << "0\nPOLYLINE\n8\nP\n30\n2.5\n210\n0\n220\n0\n230\n-1\n0\nVERTEX\n10\n" << e
             << "\n20\n" << n << "\n0\nVERTEX\n10\n" << e + 10 << "\n20\n" << n << "\n0\nSEQEND\n";
    const Case cases[] = {
        {"LWPOLYLINE, normal (0, 0, -1)", Lw("P", flipped.str()),
         {{-e, n, -2.5}, {-e - 10, n, -2.5}}},
        {"LWPOLYLINE, normal (1, 0, 0)", Lw("P", alongX.str()), {{7, n, 3}, {7, n + 10, 4}}},
        {"2D POLYLINE, normal (0, 0, -1)", polyline.str(), {{-e, n, -2.5}, {-e - 10, n, -2.5}}},
        {"3D POLYLINE: world coordinates",
         "0\nPOLYLINE\n8\nP\n70\n8\n210\n0\n220\n0\n230\n-1\n0\nVERTEX\n10\n1\n20\n2\n30\n3\n"
         "0\nVERTEX\n10\n11\n20\n2\n30\n4\n0\nSEQEND\n",
         {{1, 2, 3}, {11, 2, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DXFFileCls importer;
        ASSERT_TRUE(Read(importer, Drawing(c.entity)));
        const auto got = Vertices(importer);
        ASSERT_EQ(got.size(), c.world.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(got[i][k], c.world[i][k], 1e-9) << i << " " << k;
    }
    DXFFileCls point;
    // The tilted normal (0, 0.6, 0.8) would move the point visibly if it were applied, so the
    // comparisons below are exact.
    ASSERT_TRUE(Read(point, Drawing(Point("P", e, n, 5, "210\n0\n220\n0.6\n230\n0.8\n"))));
    ASSERT_EQ(point.points.count, 1);
    EXPECT_EQ(point.points[0].x, e);
    EXPECT_EQ(point.points[0].y, n);
    EXPECT_EQ(point.points[0].z, 5.0);
}

// A bulge divides its side as the segmentation divides arcs: every point on the arc's circle,
// on the side the sign gives, the ends kept; by count (36, the default) and by length.
TEST_F(DxfReaderTest, BulgesDivideTheirSidesAsTheSegmentationDividesArcs)
{
    struct Case {
        const char* name;
        double bulge;
        bool byLength;
        size_t vertices;  // both ends included
    };
    // By count, each arc gets 36 steps whatever its angle, hence 37 vertices. By length, the half
    // circle of radius 5 measures about 15.7 m, which takes 16 steps of at most 1 m and gives 17
    // vertices. A bulge of 0 leaves the straight side with its two ends.
    const Case cases[] = {
        {"half circle, counter-clockwise", 1.0, false, 37},
        {"half circle, clockwise", -1.0, false, 37},
        {"less than a half circle", 0.4, false, 37},
        {"more than a half circle, clockwise", -2.5, false, 37},
        {"half circle by a length of 1 m", 1.0, true, 17},
        {"no bulge", 0.0, false, 2},
    };
    const double e = 5e5, n = 6.6e6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveSegmentationRec segmentation{!c.byLength, 1.0, 36};
        // The reader is given the segmentation through the terrain input services rather than
        // through the importer, so they have to be set before the reading.
        TerrainInputServices services;
        services.curveSegmentation = &segmentation;
        SetTerrainInputServices(services);
        std::ostringstream s;
        s.precision(17);
        s << "10\n" << e << "\n20\n" << n << "\n42\n" << c.bulge << "\n10\n" << e + 10 << "\n20\n"
          << n << "\n";
        DXFFileCls importer;
        std::vector<DxfEntityRecord> log;
        importer.entityLog = &log;
        ASSERT_TRUE(Read(importer, Drawing(Lw("C", s.str()))));
        // The services held a pointer to this round's local segmentation, so the defaults are put
        // back once the reading is done.
        SetTerrainInputServices(TerrainInputServices());
        ASSERT_EQ(log.size(), 1u);
        const std::vector<double>& xyz = log[0].xyz;
        ASSERT_EQ(xyz.size(), 3 * c.vertices);
        // The ends are compared exactly: they must be the file's own vertices, not points computed
        // on the circle.
        EXPECT_EQ(xyz[0], e);
        EXPECT_EQ(xyz[xyz.size() - 3], e + 10);
        // No vertex was merged or thinned out, and each step became one constraint.
        EXPECT_EQ(Int32(c.vertices), importer.vertexPoints.count);
        EXPECT_EQ(Int32(c.vertices - 1), importer.constraints.count);
        if (c.bulge == 0.0)
            continue;
        // Centre and radius of the arc, from its sagitta.
        const double half = 5.0, sagitta = c.bulge * half;
        // The bulge is the sagitta over half the chord. For 0.4 the sagitta is 2 and the radius
        // (25 + 4) / 4 = 7.25, with the centre 5.25 north of the chord. For -2.5 the sagitta is
        // -12.5 and the radius again 7.25; the rise is then negative, -5.25, which puts the centre
        // north once more, as an arc over a half circle needs.
        const double radius = (half * half + sagitta * sagitta) / (2.0 * std::fabs(sagitta));
        const double rise = radius - std::fabs(sagitta);
        const double cy = n + (sagitta > 0 ? rise : -rise);
        for (size_t k = 3; k + 3 < xyz.size(); k += 3) {
            EXPECT_NEAR(std::hypot(xyz[k] - (e + 5), xyz[k + 1] - cy), radius, 1e-7);
            // Counter-clockwise from west to east runs south of the chord.
            if (std::fabs(c.bulge) <= 1.0) {
                EXPECT_EQ(xyz[k + 1] < n, c.bulge > 0) << k;
            }
        }
    }
}

// What the reading passes over is counted by name; entities on a layer not read are not, nor
// the attributes and end of a block insert.
TEST_F(DxfReaderTest, EntitiesPassedOverAreCountedByName)
{
    DXFFileCls importer;
    // The INSERT brings an ATTRIB and a SEQEND that must not be counted beside it. The TEXT's
    // layer holds nothing readable and so is not in the list, yet the TEXT counts; the CIRCLE on Q
    // does not, because Q is listed and left unselected.
    importer.path = Write("d.dxf", Drawing(Point("P", 1, 2, 3) + Point("Q", 4, 5, 6) +
                                           "0\nINSERT\n8\nP\n2\nTREE\n66\n1\n0\nATTRIB\n8\nP\n"
                                           "0\nSEQEND\n8\nP\n0\nTEXT\n8\nNotes\n1\nKerb\n"
                                           "0\nCIRCLE\n8\nP\n0\nCIRCLE\n8\nQ\n0\nARC\n8\nP\n"));
    ASSERT_TRUE(ScanDxfLayers(importer));
    ASSERT_EQ(importer.layers.count, 2);
    importer.layers[0].selected = 1;  // P; Q is not read
    ASSERT_TRUE(ReadDxfEntities(importer));
    // The map orders by name, which gives the note its alphabetical order.
    const std::map<std::string, Int32> expected = {{"ARC", 1}, {"CIRCLE", 1}, {"INSERT", 1},
                                                   {"TEXT", 1}};
    EXPECT_EQ(importer.passedOver, expected);
    EXPECT_EQ(DxfPassedOverNote(importer), "Not imported: 1 ARC, 1 CIRCLE, 1 INSERT, 1 TEXT");
    DXFFileCls clean;
    ASSERT_TRUE(Read(clean, Drawing(Point("P", 1, 2, 3))));
    EXPECT_EQ(DxfPassedOverNote(clean), "");
    // A drawing that ends inside its ENTITIES section is read and said to be cut.
    DXFFileCls cut;
    // Put together without the Drawing helper, so that no ENDSEC follows the points.
    ASSERT_TRUE(Read(cut, "0\nSECTION\n2\nENTITIES\n" + Point("P", 1, 2, 3) + Point("P", 4, 5, 6)));
    EXPECT_EQ(cut.points.count, 2);
    EXPECT_EQ(DxfPassedOverNote(cut),
              "The drawing ends before its ENTITIES section does: it may be cut short");
}

// Values beyond any survey (over 1e9 m after the unit, not finite) are refused and counted;
// a polyline is cut at a refused vertex; a LINE keeps its other end without its edge.
TEST_F(DxfReaderTest, PointsBeyondAnySurveyAreRefusedAndCounted)
{
    struct Case {
        const char* name;
        std::string entities;
        Int32 points, vertices, constraints, refused;
    };
    // The limit itself is allowed and applies to heights as well. In the open polyline the third
    // of five vertices is refused: the sides 0-10 and 30-40 remain and no side bridges the gap.
    // The closed one loses its third of four corners and keeps the first side and the closing
    // side, a chain through three vertices. Text such as nan or 1e400 costs only its point, not
    // the file.
    const Case cases[] = {
        {"1e9 is a survey's", Point("P", 1e9, -1e9, 0), 1, 0, 0, 0},
        {"beyond 1e9", Point("P", 1e9 + 1, 0, 0), 0, 0, 0, 1},
        {"a height beyond 1e9", Point("P", 0, 0, -2e9), 0, 0, 0, 1},
        {"nan", "0\nPOINT\n8\nP\n10\nnan\n20\n0\n", 0, 0, 0, 1},
        {"an exponent beyond any double", "0\nPOINT\n8\nP\n10\n1e400\n20\n0\n", 0, 0, 0, 1},
        {"a LINE to a far end", Line("C", 0, 0, 17179834821.0, 17179834821.0), 0, 1, 0, 1},
        {"an open polyline cut at its refused vertex",
         Lw("C", "10\n0\n20\n0\n10\n10\n20\n0\n10\n1e12\n20\n0\n10\n30\n20\n0\n10\n40\n20\n0\n"),
         0, 4, 2, 1},
        {"a closed polyline opened at its refused vertex",
         Lw("C", "70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n1e12\n10\n0\n20\n10\n"), 0, 3,
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DXFFileCls importer;
        ASSERT_TRUE(Read(importer, Drawing(c.entities)));
        EXPECT_EQ(importer.points.count, c.points);
        EXPECT_EQ(importer.vertexPoints.count, c.vertices);
        EXPECT_EQ(importer.constraints.count, c.constraints);
        EXPECT_EQ(importer.pointsRefused, c.refused);
        // Refused points are read but not kept. The comparison is not an equality because filters
        // and merges may take out further ones.
        EXPECT_EQ(importer.pointsRead - importer.pointsKept >= c.refused, true);
        if (c.refused > 0) {
            EXPECT_NE(DxfPassedOverNote(importer).find("beyond any survey refused"),
                      std::string::npos);
        }
    }
}

// Two far boxes in the break-line index: their cell spans, multiplied, would overflow; the
// index takes them as long segments and the reading ends.
TEST_F(DxfReaderTest, FarBreakLinesEndTheReading)
{
    DXFFileCls importer;
    importer.unitScale = 1.0;  // a drawing unit of 1 mm: 1.7e10 units are 1.7e7 m
    // The first two LINEs reach 1.7e7 m, within the 1e9 m limit, so they do get to the index. The
    // third runs to 1e13 units, which is 1e10 m, and loses both ends before that.
    ASSERT_TRUE(Read(importer, Drawing(Line("C", 0, 0, 17179834821.0, 17179834821.0) +
                                       Line("C", 0, 17179834821.0, 17179834821.0, 0) +
                                       Line("C", -1e13, 5, 1e13, 5))));
    // The second crosses the first; the third's ends are refused.
    EXPECT_EQ(importer.constraints.count, 1);
    EXPECT_EQ(importer.pointsRefused, 2);
}
