// common/CoordLists.cpp - coded coordinate lists flattened into lists of reals and back.
//
// Both directions go through one column table per point type: column c of point i lies at
// i * columns + c when interleaved and at c * n + i when planar.
#include "common/CoordLists.h"

#include <cmath>
#include <limits>

namespace {

// A real as a code: truncated towards zero, clamped to the code's range (NaN gives 0).
Int32 CodeOf(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= double(std::numeric_limits<Int32>::min()))
        return std::numeric_limits<Int32>::min();
    if (t >= double(std::numeric_limits<Int32>::max()))
        return std::numeric_limits<Int32>::max();
    return Int32(t);
}

Int32 Index(Int32 point, Int32 column, Int32 columns, Int32 n, bool interleaved)
{
    return interleaved ? point * columns + column : column * n + point;
}

// The values of a point in their order; each point type says how it reads and writes them.
void Values(const MV_CoordLong& p, double* v, bool)
{
    v[0] = p.x;
    v[1] = p.y;
    v[2] = double(p.code);
}
void FromValues(MV_CoordLong& p, const double* v, bool)
{
    p = {v[0], v[1], CodeOf(v[2])};
}
void Values(const MV_Coord3DLong& p, double* v, bool codeBeforeZ)
{
    v[0] = p.x;
    v[1] = p.y;
    v[codeBeforeZ ? 3 : 2] = p.z;
    v[codeBeforeZ ? 2 : 3] = double(p.code);
}
void FromValues(MV_Coord3DLong& p, const double* v, bool codeBeforeZ)
{
    p = {v[0], v[1], v[codeBeforeZ ? 3 : 2], CodeOf(v[codeBeforeZ ? 2 : 3])};
}

template <typename T, Int32 columns>
void ToReals(const MV_List<T>& source, MV_List<double>& target, bool interleaved, bool codeBeforeZ)
{
    const Int32 n = source.count;
    if (n < 1)
        return;
    const Int32 base = target.count;
    target.SetSize(base + n * columns, true);
    if (target.count != base + n * columns)
        return;
    double v[columns];
    for (Int32 i = 0; i < n; ++i) {
        Values(source[i], v, codeBeforeZ);
        for (Int32 c = 0; c < columns; ++c)
            target[base + Index(i, c, columns, n, interleaved)] = v[c];
    }
}

template <typename T, Int32 columns>
void FromReals(const MV_List<double>& source, MV_List<T>& target, bool interleaved,
               bool codeBeforeZ)
{
    const Int32 m = source.count / columns;
    if (m < 1)
        return;
    double v[columns];
    for (Int32 i = 0; i < m; ++i) {
        for (Int32 c = 0; c < columns; ++c)
            v[c] = source[Index(i, c, columns, m, interleaved)];
        T point{};
        FromValues(point, v, codeBeforeZ);
        target.Insert(point, -1);
    }
}

}  // namespace

void CoordLongsToReals(const MV_List<MV_CoordLong>& source, MV_List<double>& target,
                       bool interleaved)
{
    ToReals<MV_CoordLong, 3>(source, target, interleaved, false);
}

void Coord3DLongsToReals(const MV_List<MV_Coord3DLong>& source, MV_List<double>& target,
                         bool interleaved, bool codeBeforeZ)
{
    ToReals<MV_Coord3DLong, 4>(source, target, interleaved, codeBeforeZ);
}

void RealsToCoordLongs(const MV_List<double>& source, MV_List<MV_CoordLong>& target,
                       bool interleaved)
{
    FromReals<MV_CoordLong, 3>(source, target, interleaved, false);
}

void RealsToCoord3DLongs(const MV_List<double>& source, MV_List<MV_Coord3DLong>& target,
                         bool interleaved, bool codeBeforeZ)
{
    FromReals<MV_Coord3DLong, 4>(source, target, interleaved, codeBeforeZ);
}
