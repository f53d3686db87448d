// tests/import/ShpEntitiesTest.cpp - the shapefile imports' shared steps on shapes set up here,
// at projected coordinates: entities and their parts, the polygon check, the extent and the
// dialogs' values, heights from the table, and the thinning of polylines.
#include "tests/testing/BoundStandInTest.h"

#include "import/ShpEntities.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double X0 = 3500000.0;
constexpr double Y0 = 6600000.0;

GISPolyZ PolyZ(Int32 recordIndex, const std::vector<Int32>& starts,
               const std::vector<std::pair<double, double>>& xy)
{
    GISPolyZ s;
    s.recordIndex = recordIndex;
    s.partCount = Int32(starts.size());
    s.pointCount = Int32(xy.size());
    for (Int32 v : starts)
        s.partStarts.Insert(v, -1);
    for (size_t i = 0; i < xy.size(); ++i) {
        s.points.Insert(GISPoint{xy[i].first, xy[i].second}, -1);
        s.zValues.Insert(200.0 + double(i), -1);
    }
    return s;
}

GISPointZ PointZ(Int32 recordIndex, double x, double y, double z)
{
    GISPointZ p;
    p.recordIndex = recordIndex;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// A table of one text field "H" whose values are the texts, one record each.
void Table(ShpImportRec& record, const std::vector<const char*>& texts)
{
    DBFFieldData field;
    field.name = MV_String("H");
    field.length = 8;
    record.fields.Insert(field, -1);
    for (const char* t : texts) {
        DBFData value;
        value.SetSize(9, false);
        std::memcpy(value.Records(), t, std::strlen(t));
        record.values.Insert(value, -1);
    }
    record.dbfRecordCount = UInt32(texts.size());
}

class ShpEntitiesTest : public BoundStandInTest {};

TEST_F(ShpEntitiesTest, EntitiesComeInTypeOrderWithTheirPartsHeightsAndRecords)
{
    ShpImportRec record;
    record.reader.pointsZ.Insert(PointZ(0, X0 + 1, Y0 + 2, 55.5), -1);
    // Parts: [0, 2), an empty part (start equal to the next), [2, 4), a start past the points.
    record.reader.polylinesZ.Insert(
        PolyZ(2, {0, 2, 2, 9}, {{X0, Y0}, {X0 + 1, Y0}, {X0 + 2, Y0 + 1}, {X0 + 3, Y0 + 3}}), -1);
    record.reader.polygonsZ.Insert(PolyZ(1, {0}, {{X0, Y0}, {X0 + 5, Y0}, {X0 + 5, Y0 + 5}}),
                                   -1);
    ShpBuildEntities(record, true);
    ASSERT_EQ(record.entities.count, 3);
    const SHPEntityData& line = record.entities[0];
    EXPECT_EQ(line.shapeType, 13);
    EXPECT_EQ(line.recordIndex, 2);
    ASSERT_EQ(line.parts.count, 4);
    const Int32 sizes[4] = {2, 0, 2, 0};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(line.parts[j].points.count, sizes[j]) << j;
    EXPECT_DOUBLE_EQ(line.parts[2].points[1].x, X0 + 3);
    EXPECT_DOUBLE_EQ(line.parts[2].points[1].z, 203.0);  // the z of the same point index
    EXPECT_EQ(record.entities[1].shapeType, 15);
    EXPECT_EQ(record.entities[2].shapeType, 11);
    EXPECT_DOUBLE_EQ(record.entities[2].z, 55.5);
    EXPECT_EQ(record.entities[2].parts.count, 0);

    ShpImportRec noPoints;
    noPoints.reader.pointsZ.Insert(PointZ(0, X0, Y0, 1.0), -1);
    ShpBuildEntities(noPoints, false);
    EXPECT_EQ(noPoints.entities.count, 0);

    ShpCheckPolygons(record);
    ShpComputeExtent(record, true);
    ShpPrepareImportDialog(record);
    EXPECT_EQ(record.settings.entityCount, 3);
    EXPECT_EQ(record.settings.importableCount, 3);
    EXPECT_DOUBLE_EQ(record.settings.dataExtent[0], X0);
    EXPECT_DOUBLE_EQ(record.settings.importArea[2], X0 + 5);
    EXPECT_DOUBLE_EQ(record.settings.dataExtent[3], Y0 + 5);
    EXPECT_DOUBLE_EQ(record.settings.minimumNodeDistance, 25.0);
}

TEST_F(ShpEntitiesTest, ZeroAreaPartsMarkTheirPolygonAndCountOneEach)
{
    ShpImportRec record;
    // A square, a flat part and a folded part in one polygon; a bow-tie in another.
    record.reader.polygonsZ.Insert(
        PolyZ(0, {0, 4, 7},
              {{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, Y0 + 10}, {X0, Y0 + 10},
               {X0, Y0}, {X0 + 5, Y0}, {X0, Y0},
               {X0, Y0 + 1}, {X0, Y0 + 2}, {X0, Y0 + 1}}),
        -1);
    record.reader.polygonsZ.Insert(
        PolyZ(1, {0}, {{X0, Y0}, {X0 + 20, Y0 + 10}, {X0 + 20, Y0}, {X0, Y0 + 4}, {X0, Y0}}),
        -1);
    ShpBuildEntities(record, true);
    ShpCheckPolygons(record);
    EXPECT_EQ(record.zeroAreaCount, 2);
    EXPECT_EQ(record.importableCount, 0);  // entity count 2 minus 2 parts
    EXPECT_EQ(record.entities[0].state, 1);
    EXPECT_EQ(record.entities[1].state, 0);
    EXPECT_GE(record.crossingCount, 1);
}

TEST_F(ShpEntitiesTest, HeightsComeFromTheRowOfTheShapesOwnRecord)
{
    ShpImportRec record;
    // Record 0 is a Null shape: the first point is record 1, the line record 3.
    record.reader.pointsZ.Insert(PointZ(1, X0, Y0, 9.0), -1);
    record.reader.pointsZ.Insert(PointZ(2, X0 + 1, Y0, 9.0), -1);
    record.reader.pointsZ.Insert(PointZ(4, X0 + 2, Y0, 9.0), -1);
    record.reader.pointsZ.Insert(PointZ(7, X0 + 3, Y0, 9.0), -1);  // no row in the table
    record.reader.polylinesZ.Insert(PolyZ(3, {0}, {{X0, Y0}, {X0 + 1, Y0 + 1}}), -1);
    Table(record, {"1.0", "12.5", "", "-3.25", "abc"});  // trimmed, as the reader keeps them
    ShpBuildEntities(record, true);
    record.settings.heightFromAttribute = true;
    record.settings.heightField = 0;
    ShpApplyAttributeHeights(record);
    ASSERT_EQ(record.entities.count, 5);
    EXPECT_DOUBLE_EQ(record.entities[0].parts[0].points[0].z, -3.25);
    EXPECT_DOUBLE_EQ(record.entities[0].parts[0].points[1].z, -3.25);
    EXPECT_DOUBLE_EQ(record.entities[1].z, 12.5);
    EXPECT_DOUBLE_EQ(record.entities[2].z, 0.0) << "an empty value counts as 0";
    EXPECT_DOUBLE_EQ(record.entities[3].z, 9.0) << "no number: the shape's own height";
    EXPECT_DOUBLE_EQ(record.entities[4].z, 9.0) << "no row: the shape's own height";
}

TEST_F(ShpEntitiesTest, ThinningKeepsVerticesBeyondTheDistanceAndTheLastOne)
{
    ShpImportRec record;
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i <= 10; ++i)
        xy.push_back({X0 + 10.0 * i, Y0});
    record.reader.polylinesZ.Insert(PolyZ(0, {0}, xy), -1);
    record.reader.polygonsZ.Insert(PolyZ(1, {0}, xy), -1);
    ShpBuildEntities(record, true);
    record.settings.minimumNodeDistance = 25.0;
    ShpThinPolylines(record);
    const MV_List<API_Coord3D>& kept = record.entities[0].parts[0].points;
    std::vector<double> xs;
    for (Int32 i = 0; i < kept.count; ++i)
        xs.push_back(kept[i].x - X0);
    EXPECT_EQ(xs, (std::vector<double>{0, 30, 60, 90, 100}));
    EXPECT_DOUBLE_EQ(kept[1].z, 203.0);
    EXPECT_EQ(record.entities[1].parts[0].points.count, 11);  // polygons are not thinned
}

}  // namespace

namespace {

template <typename Shape>
Shape Poly(Int32 recordIndex, const std::vector<Int32>& starts,
           const std::vector<std::pair<double, double>>& xy)
{
    Shape s;
    s.recordIndex = recordIndex;
    s.partCount = Int32(starts.size());
    s.pointCount = Int32(xy.size());
    for (Int32 v : starts)
        s.partStarts.Insert(v, -1);
    for (const auto& p : xy)
        s.points.Insert(GISPoint{p.first, p.second}, -1);
    return s;
}

}  // namespace

// The M forms read as their plain forms (the measures left), the multi-point forms as points;
// a value beyond any survey (not finite, over 1e9 m) is refused and counted: a point goes, a
// polyline's part is cut, a ring goes on without the vertex; the results page says so.
TEST_F(ShpEntitiesTest, MeasuredAndMultiPointShapesReadAndValuesBeyondAnySurveyAreRefused)
{
    const double nan = std::nan("");
    ShpImportRec record;
    GISPointM pm;
    pm.recordIndex = 0;
    pm.x = X0;
    pm.y = Y0;
    pm.m = 7.0;
    record.reader.pointsM.Insert(pm, -1);
    record.reader.polylinesM.Insert(
        Poly<GISPolyM>(1, {0}, {{X0, Y0}, {X0 + 10, Y0}, {nan, Y0}, {X0 + 30, Y0}}), -1);
    record.reader.polygonsM.Insert(
        Poly<GISPolyM>(2, {0}, {{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, 2e9}, {X0, Y0 + 10},
                                {X0, Y0}}),
        -1);
    GISMultiPointZ mz;
    mz.recordIndex = 3;
    mz.pointCount = 3;
    for (const double x : {X0 + 1, X0 + 2, 1e300}) {
        mz.points.Insert(GISPoint{x, Y0}, -1);
        mz.zValues.Insert(100.0 + x - X0, -1);
    }
    record.reader.multipointsZ.Insert(mz, -1);
    GISMultiPoint mp;
    mp.recordIndex = 4;
    mp.points.Insert(GISPoint{X0 + 5, Y0 + 5}, -1);
    record.reader.multipoints.Insert(mp, -1);
    ShpBuildEntities(record, true);
    // PolyLineM (cut in two), PolygonM, PointM, MultiPoint, MultiPointZ (two of three).
    ASSERT_EQ(record.entities.count, 6);
    const SHPEntityData& line = record.entities[0];
    EXPECT_EQ(line.shapeType, 3);
    ASSERT_EQ(line.parts.count, 2);
    EXPECT_EQ(line.parts[0].points.count, 2);
    EXPECT_EQ(line.parts[1].points.count, 1);
    const SHPEntityData& ring = record.entities[1];
    EXPECT_EQ(ring.shapeType, 5);
    ASSERT_EQ(ring.parts.count, 1);
    EXPECT_EQ(ring.parts[0].points.count, 4);
    EXPECT_EQ(record.entities[2].shapeType, 1);
    EXPECT_EQ(record.entities[2].recordIndex, 0);
    EXPECT_EQ(record.entities[3].shapeType, 1);
    EXPECT_EQ(record.entities[3].recordIndex, 4);
    EXPECT_EQ(record.entities[4].shapeType, 11);
    EXPECT_DOUBLE_EQ(record.entities[4].z, 101.0);
    EXPECT_EQ(record.entities[5].recordIndex, 3);
    EXPECT_EQ(record.refusedPoints, 3);
    ShpPrepareImportDialog(record);
    EXPECT_EQ(record.settings.note, "3 points beyond any survey refused");
    record.reader.fileCut = 1;
    ShpPrepareImportDialog(record);
    EXPECT_EQ(record.settings.note,
              "the file ends before its last records; 3 points beyond any survey refused");
}

// A polygon's holes run against its outer ring: the object import leaves them out and counts
// them; a lone ring of either sense is an outer one.
TEST_F(ShpEntitiesTest, HolesOfPolygonsAreMarkedAndCounted)
{
    ShpImportRec record;
    // Outer ring clockwise, its hole counter-clockwise; then a lone counter-clockwise ring.
    record.reader.polygons.Insert(
        Poly<GISPoly>(0, {0, 5}, {{X0, Y0}, {X0, Y0 + 10}, {X0 + 10, Y0 + 10}, {X0 + 10, Y0},
                                  {X0, Y0}, {X0 + 2, Y0 + 2}, {X0 + 4, Y0 + 2},
                                  {X0 + 4, Y0 + 4}, {X0 + 2, Y0 + 2}}),
        -1);
    record.reader.polygons.Insert(
        Poly<GISPoly>(1, {0}, {{X0, Y0}, {X0 + 4, Y0}, {X0 + 4, Y0 + 4}, {X0, Y0}}), -1);
    ShpBuildEntities(record, false);
    ShpMarkHoles(record);
    ASSERT_EQ(record.entities.count, 2);
    EXPECT_EQ(record.entities[0].parts[0].hole, 0);
    EXPECT_EQ(record.entities[0].parts[1].hole, 1);
    EXPECT_EQ(record.entities[1].parts[0].hole, 0);
    EXPECT_EQ(record.holesLeftOut, 1);
    ShpPrepareImportDialog(record);
    EXPECT_EQ(record.settings.note, "1 polygon hole left out");
}
