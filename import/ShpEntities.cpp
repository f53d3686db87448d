// import/ShpEntities.cpp - the shapefile imports' shared steps.
#include "ShpEntities.h"

#include "PointFileReading.h"
#include "SurveyValues.h"

#include "common/Poly.h"
#include "terrain/Geometry.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Turns the shapes held by a shapefile reader into one list of entities and prepares that list for
// import. ShpBuildEntities fills record.entities and has to run first; the hole, area, extent,
// height and thinning passes then work on that list. ShpPrepareImportDialog copies counts, extent
// and notes into the settings, so the passes that compute them must precede it. It also sets the
// node distance that StartThinning reads, overwriting one chosen earlier.
constexpr Int16 NoTitleEntry = 4;  // of the dialog texts

bool IsPoint(Int32 shapeType)
{
    return shapeType == 1 || shapeType == 11;
}

bool IsSurveyCoord(double x, double y, double z)
{
    return IsSurveyValue(x) && IsSurveyValue(y) && IsSurveyValue(z);
}

// The entity of a poly shape, with its z values when it has them. A vertex beyond any survey
// is refused and counted; a polyline's part is cut there, a polygon's ring goes on without it.
void AddPoly(ShpImportRec& record, const GISPoly& shape, Int32 shapeType,
             const MV_List<double>* zValues)
{
    const bool ring = shapeType == 5 || shapeType == 15;
    SHPEntityData entity;
    entity.shapeType = shapeType;
    entity.recordIndex = shape.recordIndex;
    const Int32 points = shape.points.count;
    // Clamps the part starts to the range 0 to points, so the loops stay inside the point list.
    // With starts 0 and 4 and 6 points, the parts hold vertices 0 to 3 and 4 to 5.
    auto held = [points](Int32 i) { return i < 0 ? 0 : (i > points ? points : i); };
    for (Int32 j = 0; j < shape.partStarts.count; ++j) {
        const Int32 from = held(shape.partStarts[j]);
        const Int32 to = held(j + 1 < shape.partStarts.count ? shape.partStarts[j + 1] : points);
        SHPPolyData part;
        bool cut = false;
        for (Int32 i = from; i < to; ++i) {
            const API_Coord3D c{shape.points[i].x, shape.points[i].y,
                                zValues != nullptr && i < zValues->count ? (*zValues)[i] : 0.0};
            if (IsSurveyCoord(c.x, c.y, c.z)) {
                part.points.Insert(c, -1);
                continue;
            }
            ++record.refusedPoints;
            // If the third of five polyline vertices is refused, the two before it are stored as
            // one part and the two after it become another, so no line bridges the gap.
            if (!ring && part.points.count > 0) {
                entity.parts.Insert(part, -1);
                part.points.Clear();
                cut = true;
            }
        }
        // After a cut, an empty rest is dropped; a part that was never cut is stored even when it
        // is empty.
        if (part.points.count > 0 || !cut)
            entity.parts.Insert(part, -1);
    }
    record.entities.Insert(entity, -1);
}

// A point entity, refused and counted when beyond any survey.
void AddPointAt(ShpImportRec& record, double x, double y, double z, Int32 shapeType,
                Int32 recordIndex)
{
    if (!IsSurveyCoord(x, y, z)) {
        ++record.refusedPoints;
        return;
    }
    SHPEntityData entity;
    entity.shapeType = shapeType;
    entity.recordIndex = recordIndex;
    entity.x = x;
    entity.y = y;
    entity.z = z;
    record.entities.Insert(entity, -1);
}

template <typename Point>
void AddPoint(ShpImportRec& record, const Point& shape, Int32 shapeType, double z)
{
    AddPointAt(record, shape.x, shape.y, z, shapeType, shape.recordIndex);
}

// Every point of a multi-point shape as a point entity of the type given.
void AddMultiPoint(ShpImportRec& record, const GISMultiPoint& shape, Int32 shapeType,
                   const MV_List<double>* zValues)
{
    for (Int32 i = 0; i < shape.points.count; ++i)
        AddPointAt(record, shape.points[i].x, shape.points[i].y,
                   zValues != nullptr && i < zValues->count ? (*zValues)[i] : 0.0, shapeType,
                   shape.recordIndex);
}

}  // namespace

// Entities are grouped by kind and not in file order, so recordIndex is the way back to the
// attribute row. The M forms get the plain type numbers, which lets later steps test two numbers
// per kind, such as 3 and 13 for polylines. The list is added to, not cleared.
void ShpBuildEntities(ShpImportRec& record, bool withPoints)
{
    const ShpReaderRec& r = record.reader;
    // The M forms are read as their plain forms, their measures left.
    for (Int32 i = 0; i < r.polylinesZ.count; ++i)
        AddPoly(record, r.polylinesZ[i], 13, &r.polylinesZ[i].zValues);
    for (Int32 i = 0; i < r.polylines.count; ++i)
        AddPoly(record, r.polylines[i], 3, nullptr);
    for (Int32 i = 0; i < r.polylinesM.count; ++i)
        AddPoly(record, r.polylinesM[i], 3, nullptr);
    for (Int32 i = 0; i < r.polygonsZ.count; ++i)
        AddPoly(record, r.polygonsZ[i], 15, &r.polygonsZ[i].zValues);
    for (Int32 i = 0; i < r.polygons.count; ++i)
        AddPoly(record, r.polygons[i], 5, nullptr);
    for (Int32 i = 0; i < r.polygonsM.count; ++i)
        AddPoly(record, r.polygonsM[i], 5, nullptr);
    if (!withPoints)
        return;
    for (Int32 i = 0; i < r.points.count; ++i)
        AddPoint(record, r.points[i], 1, 0.0);
    for (Int32 i = 0; i < r.pointsM.count; ++i)
        AddPoint(record, r.pointsM[i], 1, 0.0);
    for (Int32 i = 0; i < r.pointsZ.count; ++i)
        AddPoint(record, r.pointsZ[i], 11, r.pointsZ[i].z);
    for (Int32 i = 0; i < r.multipoints.count; ++i)
        AddMultiPoint(record, r.multipoints[i], 1, nullptr);
    for (Int32 i = 0; i < r.multipointsM.count; ++i)
        AddMultiPoint(record, r.multipointsM[i], 1, nullptr);
    for (Int32 i = 0; i < r.multipointsZ.count; ++i)
        AddMultiPoint(record, r.multipointsZ[i], 11, &r.multipointsZ[i].zValues);
}

void ShpCheckPolygons(ShpImportRec& record)
{
    record.zeroAreaCount = 0;
    record.crossingCount = 0;
    for (Int32 e = 0; e < record.entities.count; ++e) {
        SHPEntityData& entity = record.entities[e];
        if (entity.shapeType != 5 && entity.shapeType != 15)
            continue;
        for (Int32 j = 0; j < entity.parts.count; ++j) {
            MV_Poly poly;
            poly.SetFromCoords3D(entity.parts[j].points, false);
            // Slivers count as zero too: a ring of 0.02 by 0.04 has an area of 0.0008 and sets the
            // entity's state to 1. The absolute value makes the ring's direction irrelevant.
            if (std::fabs(poly.GetArea()) < 0.001) {
                ++record.zeroAreaCount;
                entity.state = 1;
            }
            // A crossing is counted for the dialog but does not change the entity's state.
            if (CheckPolygonSegments(poly))
                ++record.crossingCount;
        }
    }
    record.importableCount = record.entities.count - record.zeroAreaCount;
}

// The box holds min x, min y, max x, max y, the order the import area uses. If nothing is added,
// it keeps its start values EmptyBoxMin and EmptyBoxMax.
void ShpComputeExtent(ShpImportRec& record, bool withPoints)
{
    double* box = record.entityExtent;
    box[0] = box[1] = EmptyBoxMin;
    box[2] = box[3] = EmptyBoxMax;
    auto add = [box](double x, double y) {
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    };
    for (Int32 e = 0; e < record.entities.count; ++e) {
        const SHPEntityData& entity = record.entities[e];
        if (IsPoint(entity.shapeType)) {
            if (withPoints)
                add(entity.x, entity.y);
            continue;
        }
        for (Int32 j = 0; j < entity.parts.count; ++j)
            for (Int32 i = 0; i < entity.parts[j].points.count; ++i)
                add(entity.parts[j].points[i].x, entity.parts[j].points[i].y);
    }
}

void ShpPrepareImportDialog(ShpImportRec& record)
{
    ShpImportOptions& s = record.settings;
    s.entityCount = record.entities.count;
    s.importableCount = record.importableCount;
    s.crossingCount = record.crossingCount;
    for (int i = 0; i < 4; ++i) {
        s.dataExtent[i] = record.entityExtent[i];
        s.importArea[i] = record.entityExtent[i];
    }
    s.minimumNodeDistance = 25.0;
    // What the reading left out, for the results page.
    s.note.clear();
    const auto add = [&s](const std::string& text) {
        s.note += (s.note.empty() ? "" : "; ") + text;
    };
    if (record.reader.fileCut != 0)
        add("the file ends before its last records");
    if (record.refusedPoints > 0)
        add(std::to_string(record.refusedPoints) +
            (record.refusedPoints == 1 ? " point" : " points") + " beyond any survey refused");
    if (record.holesLeftOut > 0)
        add(std::to_string(record.holesLeftOut) +
            (record.holesLeftOut == 1 ? " polygon hole" : " polygon holes") + " left out");
}

void ShpMarkHoles(ShpImportRec& record)
{
    record.holesLeftOut = 0;
    for (Int32 e = 0; e < record.entities.count; ++e) {
        SHPEntityData& entity = record.entities[e];
        if (entity.shapeType != 5 && entity.shapeType != 15)
            continue;
        // Outer rings run clockwise (negative area), holes the other way.
        std::vector<double> areas;
        bool outer = false;
        for (Int32 j = 0; j < entity.parts.count; ++j) {
            const MV_List<API_Coord3D>& p = entity.parts[j].points;
            // Summing the cross products of neighbouring vertices gives twice the signed area. For
            // the clockwise square (0,0), (0,1), (1,1), (1,0) it comes to -2. Taking coordinates
            // relative to p[0] keeps the products small, so large survey coordinates cost a small
            // ring less precision.
            double twice = 0.0;
            for (Int32 i = 0; i < p.count; ++i) {
                const API_Coord3D& a = p[i];
                // The modulo joins the last vertex to the first. An empty part does not enter the
                // loop, so its area stays 0 and it is neither outer ring nor hole.
                const API_Coord3D& b = p[(i + 1) % p.count];
                twice += (a.x - p[0].x) * (b.y - p[0].y) - (b.x - p[0].x) * (a.y - p[0].y);
            }
            areas.push_back(twice);
            outer = outer || twice < 0.0;
        }
        // Without a clockwise ring in the entity nothing is marked, so a polygon whose rings all
        // run the other way is not lost as holes.
        for (Int32 j = 0; j < entity.parts.count && outer; ++j)
            if (areas[size_t(j)] > 0.0) {
                entity.parts[j].hole = 1;
                ++record.holesLeftOut;
            }
    }
}

void ShpApplyAttributeHeights(ShpImportRec& record)
{
    const Int32 field = record.settings.heightField;
    const Int32 fields = record.fields.count;
    if (field < 0 || field >= fields)
        return;
    for (Int32 e = 0; e < record.entities.count; ++e) {
        SHPEntityData& entity = record.entities[e];
        const Int32 row = entity.recordIndex;
        if (row < 0 || UInt32(row) >= record.dbfRecordCount)
            continue;
        // The values lie row by row: with 5 fields, row 2 and field 3 are at 2 * 5 + 3 = 13.
        const DBFData& value = record.values[row * fields + field];
        const char* text = value.Records();
        double height = 0.0;
        // An empty value leaves height at 0.0, which then replaces the shape's heights, while text
        // that is no number leaves them alone.
        if (text != nullptr && text[0] != '\0') {
            height = ParseReal(text);
            if (height == std::numeric_limits<double>::max())
                continue;  // no number: the shape's own heights stay
        }
        if (IsPoint(entity.shapeType)) {
            entity.z = height;
            continue;
        }
        for (Int32 j = 0; j < entity.parts.count; ++j)
            for (Int32 i = 0; i < entity.parts[j].points.count; ++i)
                entity.parts[j].points[i].z = height;
    }
}

// The result 0.0 means no thinning. The caller can compare with it exactly, because a distance
// below 0.001 is turned into it.
double StartThinning(const ShpImportRec& record, ReadProgress& window, Int16 phases)
{
    const double d = record.settings.minimumNodeDistance;
    if (d < 0.001)
        return 0.0;
    window.Open(phases);
    window.Phase(NoTitleEntry, record.entities.count, false, 0);
    return d;
}

// Thins each polyline part from its start, measuring in x and y from the last vertex kept. With a
// distance of 25 and vertices at x 0, 10, 30 and 40, it keeps 0 and 30 and then adds 40 back as
// the end. Polygons and points are passed over.
void ShpThinPolylines(ShpImportRec& record)
{
    ReadProgress window;
    const double d = StartThinning(record, window, 1);
    if (d == 0.0)
        return;
    for (Int32 e = 0; e < record.entities.count; ++e) {
        window.Step(e + 1);
        SHPEntityData& entity = record.entities[e];
        if (entity.shapeType != 3 && entity.shapeType != 13)
            continue;
        for (Int32 j = 0; j < entity.parts.count; ++j) {
            MV_List<API_Coord3D>& points = entity.parts[j].points;
            if (points.count == 0)
                continue;
            Int32 kept = 0;
            // No vertex is kept yet, so these values must lie farther than d from the first
            // vertex, or it would be dropped.
            double lastX = -EmptyValue;
            double lastY = -EmptyValue;
            auto far = [&](const API_Coord3D& p, double limit) {
                const double dx = p.x - lastX;
                const double dy = p.y - lastY;
                return std::sqrt(dx * dx + dy * dy) > limit;
            };
            // A copy, because the list is cut to the kept vertices before the end may be added
            // back.
            const API_Coord3D last = points[points.count - 1];
            for (Int32 i = 0; i < points.count; ++i) {
                if (!far(points[i], d))
                    continue;
                lastX = points[i].x;
                lastY = points[i].y;
                // kept never exceeds i, so compacting in place does not overwrite a vertex still
                // to be read.
                points[kept++] = points[i];
            }
            // Measured against the last kept vertex, so an end that was itself kept has distance 0
            // and is not added twice.
            const bool keepLast = far(last, 1e-5);
            points.SetSize(kept, true);
            if (keepLast)
                points.Insert(last, -1);
        }
    }
}
