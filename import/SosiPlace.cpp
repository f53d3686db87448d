// import/SosiPlace.cpp - "SOSI OBJECT" parts of the object mode, and the points of arcs.
#include "SosiPlace.h"

#include "ImportServices.h"
#include "SosiGeometry.h"

#include "hostcalls/ElementCalls.h"

#include "common/CoordLists.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/PolyConvert.h"
#include "model/SiteObjectHelpers.h"

#include <cmath>
#include <cstring>


SosiCurveSettingsRec SosiCurveSettings;

namespace {

constexpr double SamePoint = 1e-7;
constexpr Int32 DrawingArcSteps = 36;

void AddPoint(const MV_Arc& arc, MV_List<API_Coord3D>& points, double t)
{
    API_Coord p{};
    ArcPointAtAngle(arc, p, t);
    points.Insert({p.x, p.y, 0.0}, -1);
}

bool SetReal(LPParamList& params, const char* name, double value)
{
    const MV_String key(name);
    return params.FindParamIndex(key) >= 0 && params.SetRealByName(key, value) >= 0 &&
           params.lastError == LPErr_None;
}

bool SetText(LPParamList& params, const char* name, const MV_String& value)
{
    const MV_String key(name);
    return params.FindParamIndex(key) >= 0 && params.SetStringByName(key, value) >= 0 &&
           params.lastError == LPErr_None;
}

}  // namespace

void ArcPointAtAngle(const MV_Arc& arc, API_Coord& point, double t)
{
    point.x = arc.centerX + arc.semiAxisA * std::cos(t);
    point.y = arc.centerY + arc.semiAxisB * std::sin(t);
    if (std::fabs(arc.rotation) >= SamePoint)
        RotatePoint(point.x, point.y, arc.centerX, arc.centerY, arc.rotation);
}

void SosiTessellateArcEven(const MV_Arc& arc, MV_List<API_Coord3D>& points)
{
    points.Clear();
    MV_List<API_Coord> plane;
    Int32 steps = DrawingArcSteps;
    TessellateArc(arc, plane, steps);
    for (Int32 i = 0; i < plane.count; ++i)
        points.Insert({plane[i].x, plane[i].y, 0.0}, -1);
}

void SosiTessellateArcGrid(const MV_Arc& arc, MV_List<API_Coord3D>& points,
                           const SosiCurveSettingsRec& settings)
{
    points.Clear();
    if (settings.segmentsAlongArc < 1 || settings.segmentsSmallRadius < 1 ||
        !(settings.radiusLimit > 0.0))
        return;
    double a0 = arc.beginAngle;
    double a1 = arc.endAngle;
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return;
    AddPoint(arc, points, a0);
    const Int32 n = arc.semiAxisA > settings.radiusLimit ? settings.segmentsAlongArc
                                                         : settings.segmentsSmallRadius;
    const double sweep = std::fabs(a1 - a0);
    if (sweep > 0.0) {
        const double k = std::floor(std::log2(sweep / (double(n < 3 ? 3 : n) * Pi)));
        const double step = Pi * std::exp2(k);
        if (a0 < 0.0) {
            const double turns = std::ceil(-a0 / (2.0 * Pi));
            a0 += turns * 2.0 * Pi;
            a1 += turns * 2.0 * Pi;
        }
        if (a1 > a0) {
            for (double t = (std::floor(a0 / step) + 1.0) * step; t < a1; t += step)
                AddPoint(arc, points, t);
        } else {
            for (double t = (std::ceil(a0 / step) - 1.0) * step; t > a1; t -= step)
                AddPoint(arc, points, t);
        }
    }
    AddPoint(arc, points, arc.endAngle);
}

void SosiObjectRows(const MV_List<API_Coord3D>& points, MV_List<MV_Coord3DLong>& rows)
{
    rows.Clear();
    for (Int32 i = 0; i < points.count; ++i)
        rows.Insert({points[i].x - ImportOffset.x, points[i].y - ImportOffset.y, points[i].z, 0}, -1);
    if (points.count == 0)
        return;
    const API_Coord3D& a = points[0];
    const API_Coord3D& b = points[points.count - 1];
    if (std::fabs(a.x - b.x) < SamePoint && std::fabs(a.y - b.y) < SamePoint &&
        std::fabs(a.z - b.z) < SamePoint)
        rows[rows.count - 1].code = -1;
}

bool SosiOutlineIsIrregular(const MV_List<MV_Coord3DLong>& rows, bool* irregular)
{
    MV_List<MV_Poly> polys;
    Coord3DLongsToPolys(polys, rows);
    Geometry::Polygon2DData poly;
    InitHostPolygon2DData(poly);
    // An open line, or one too short to enclose anything, is no polygon: the part draws it as
    // it is, marked irregular.
    if (!Polygon2DDataFromPolys(poly, polys)) {
        *irregular = true;
        return true;
    }
    Int32 count = 0;
    Geometry::Polygon2DData* results = nullptr;
    const GSErrCode err = Geometry::RegularizePolygon2DData(
        nullptr, poly, true, Geometry::RegularizeHoles_Keep, &count, &results);
    if (err != NoError) {
        Geometry::FreePolygon2DData(&poly);
        return false;
    }
    *irregular = count != 1 || !EqualPolygon2DData(results[0], poly);
    Geometry::FreePolygonArray(results, count);
    Geometry::FreePolygon2DData(&poly);
    return true;
}

bool ExchangeXYZArray(LPParamList& params, MV_List<MV_Coord3DLong>& rows, Int32 direction)
{
    MV_List<double> reals;
    Int32 dim1 = 0;
    Int32 dim2 = 4;
    if (direction == 0) {
        if (!params.ExchangeRealArray(reals, dim1, dim2, MV_String("XYZ"), 0))
            return false;
        if (dim2 != 4)
            return false;
        RealsToCoord3DLongs(reals, rows, true, false);
        return true;
    }
    if (direction != 1)
        return true;
    Coord3DLongsToReals(rows, reals, true, false);
    dim1 = rows.count;
    return params.ExchangeRealArray(reals, dim1, dim2, MV_String("XYZ"), 1);
}

bool SosiPrepareObjectRecord(SOSIFileCls& importer)
{
    API_Element& record = importer.objectRecord;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.header.typeID = API_ObjectID;
    if (ACAPI_Element_GetDefaults(&record, nullptr) != NoError)
        return false;
    const Int32 story = GetCurrentStoryIndex();
    if (story != NoStoryIndex)
        record.header.floorInd = Int16(story);
    record.object.libInd = importer.objectPartIndex;
    record.object.pos = {0.0, 0.0};
    record.object.xRatio = 1.0;
    record.object.yRatio = 1.0;
    record.object.offset = {0.0, 0.0};
    record.object.useObjPens = true;
    record.object.useObjLtypes = true;
    record.object.useObjMaterials = true;
    return true;
}

bool SosiPlaceObject(SOSIFileCls& importer, const MV_List<API_Coord3D>& points,
                     const MV_String& typeName, bool* created)
{
    // No last row to mark, no outline: nothing can be placed.
    if (points.count == 0)
        return false;
    API_Element defaults;
    std::memset(static_cast<void*>(&defaults), 0, sizeof(defaults));
    defaults.header.typeID = API_ObjectID;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetDefaults(&defaults, &memo) != NoError) {
        DisposeElemMemo(&memo);
        return false;
    }
    MV_List<MV_Coord3DLong> rows;
    SosiObjectRows(points, rows);
    bool irregular = false;
    LPParamList params;
    params.Attach(memo.params);
    const bool ok = SosiOutlineIsIrregular(rows, &irregular) &&
                    SetReal(params, "used_by_Glebix", 1.0) &&
                    SetReal(params, "gs_cont_pen", double(importer.currentPen)) &&
                    SetText(params, "OBJECTTYPE", typeName) &&
                    SetReal(params, "sbagliato", irregular ? 1.0 : 0.0) &&
                    ExchangeXYZArray(params, rows, 1);
    if (!ok) {
        DisposeElemMemo(&memo);
        return false;
    }
    API_Element object = importer.objectRecord;
    object.header.guid = APINULLGuid;
    object.header.layer = importer.currentLayer;
    importer.objectRecord.header.layer = importer.currentLayer;
    API_ElementMemo own;
    std::memset(&own, 0, sizeof(own));
    own.params = memo.params;
    memo.params = nullptr;
    DisposeElemMemo(&memo);
    if (CreateElementSafe(&object, &own, true) != NoError)
        return false;
    *created = true;
    return true;
}
