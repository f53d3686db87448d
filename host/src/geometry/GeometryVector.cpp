// host/src/geometry/GeometryVector.cpp - the geometry module's vectors in space.
//
// The angle comes from atan2 of the cross product's length and the dot product, which keeps
// its digits for nearly parallel and nearly opposite directions alike.
#include "HostGeometry.h"

#include <cmath>

namespace Geometry {

Vector3D NormVector3D(const Vector3D& v)
{
    // Scaled by the largest component first, so that neither tiny nor huge vectors overflow.
    const double m = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
    if (!(m > 0.0) || !std::isfinite(m))
        return v;
    const double x = v.x / m, y = v.y / m, z = v.z / m;
    const double length = std::sqrt(x * x + y * y + z * z);
    return Vector3D{x / length, y / length, z / length};
}

double GetVectors3DAngle(const Vector3D& a, const Vector3D& b)
{
    const Vector3D u = NormVector3D(a), w = NormVector3D(b);
    const double cx = u.y * w.z - u.z * w.y;
    const double cy = u.z * w.x - u.x * w.z;
    const double cz = u.x * w.y - u.y * w.x;
    const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double dot = u.x * w.x + u.y * w.y + u.z * w.z;
    if (cross == 0.0 && dot == 0.0)
        return 0.0;
    return std::atan2(cross, dot);
}

}  // namespace Geometry
