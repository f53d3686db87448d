// common/Bezier.cpp - Bezier chains divided into points at equal distances, and box helpers.
//
// The chain's length is measured by the geometry module between the curve parameters 0.001
// and count - 1.001, and the module divides it at a step of that length over the segment
// count; the first and last anchors close the point list.
#include "common/Bezier.h"

#include <vector>

namespace {

// Entries the coordinate handle really holds, at most the count the record states.
Int32 UsableCount(Int32 coordCount, API_Coord3D** coords)
{
    if (coords == nullptr || coordCount < 1)
        return 0;
    const Int32 held =
        Int32(size_t(BMGetHandleSize(reinterpret_cast<GSHandle>(coords))) / sizeof(API_Coord3D));
    return coordCount < held ? coordCount : held;
}

}  // namespace

void BuildBezierFromSpline(Int32 coordCount, API_Coord3D** coords, MV_List<API_Coord>& anchors,
                           MV_List<Geometry::DirType>& dirs)
{
    anchors.Clear();
    dirs.Clear();
    const Int32 n = UsableCount(coordCount, coords);
    if (n < 1)
        return;
    const API_Coord3D* c = *coords;
    anchors.Insert({c[0].x, c[0].y}, -1);
    if (n >= 4) {
        const Int32 m = (n - 4) / 3 + 1;
        for (Int32 k = 1; k <= m; ++k)
            anchors.Insert({c[3 * k].x, c[3 * k].y}, -1);
    }
    dirs.SetSize(anchors.count, false);
    if (dirs.count != anchors.count)
        return;
    for (Int32 a = 0, i = 0; a < n && i < dirs.count; a += 3, ++i) {
        const API_Coord3D& prev = c[a == 0 ? 0 : a - 1];
        const API_Coord3D& next = c[a == n - 1 ? a : a + 1];
        Geometry::SetBezierDirType(MakePoint2(c[a].x, c[a].y), &dirs[i],
                                   MakePoint2(prev.x, prev.y), MakePoint2(next.x, next.y));
    }
}

void DivideSplineIntoPoints(Int32 coordCount, API_Coord3D** coords, Int32 segmentCount,
                            MV_List<API_Coord3D>& points)
{
    points.Clear();
    MV_List<API_Coord> anchorList;
    MV_List<Geometry::DirType> dirList;
    BuildBezierFromSpline(coordCount, coords, anchorList, dirList);
    const Int32 k = anchorList.count;
    if (k < 1 || dirList.count != k)
        return;
    const API_Coord first = anchorList[0];
    const API_Coord last = anchorList[k - 1];
    if (k == 1) {
        // One anchor has no length to divide.
        points.Insert({first.x, first.y, 0.0}, -1);
        return;
    }
    std::vector<Geometry::Point2<double>> anchors;
    std::vector<Geometry::DirType> dirs;
    anchors.reserve(size_t(k));
    for (Int32 i = 0; i < k; ++i) {
        anchors.push_back(MakePoint2(anchorList[i].x, anchorList[i].y));
        dirs.push_back(dirList[i]);
    }
    GSHandle params = BMAllocateHandle(0, 2, 0);
    if (params == nullptr)
        return;
    const Geometry::BezierDetails details(k, anchors.data(), dirs.data());
    const double length = Geometry::SplineLen(details, 0.001, k - 1.001);
    const Int32 n = segmentCount < 1 ? 1 : segmentCount;
    Int32 m = 0;
    if (length > 0.0) {
        m = Geometry::DivSplinePart(k, anchors.data(), dirs.data(), false, true, anchors[0],
                                    length / n, params);
    }
    // The module refuses a division only when it runs out of memory: no points then.
    if (m < 0 || BMGetHandleSize(params) < Int32(size_t(m) * sizeof(double))) {
        BMKillHandle(&params);
        return;
    }
    points.SetSize(m + 2, false);
    if (points.count == m + 2) {
        points[0] = {first.x, first.y, 0.0};
        const double* t = reinterpret_cast<const double*>(*params);
        for (Int32 j = 1; j <= m; ++j) {
            const Geometry::Point2<double> p =
                Geometry::GetSplineVal(k, anchors.data(), dirs.data(), t[j - 1]);
            points[j] = {p.x, p.y, 0.0};
        }
        points[m + 1] = {last.x, last.y, 0.0};
    }
    BMKillHandle(&params);
}

void ExtendBox2D(double box[4], const double point[2])
{
    for (int axis = 0; axis < 2; ++axis) {
        if (box[axis] > point[axis])
            box[axis] = point[axis];
        if (point[axis] > box[axis + 2])
            box[axis + 2] = point[axis];
    }
}

Geometry::Point2<double> MakePoint2(double x, double y)
{
    return Geometry::Point2<double>{x, y};
}
