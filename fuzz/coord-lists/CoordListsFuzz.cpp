// fuzz/coord-lists/CoordListsFuzz.cpp - coded coordinate lists flattened into reals and back.
//
// Byte 0 picks the layout (interleaved or planar, code before z); the rest is doubles. The
// reals are read as 2D and 3D coded points, written as reals, read and written again: both
// writings must be the same (a code comes back truncated, so the first reading may differ).
#include "FuzzHost.h"

#include "common/CoordLists.h"

namespace {

bool SameReals(const MV_List<double>& a, const MV_List<double>& b)
{
    return a.count == b.count &&
           (a.count == 0 || std::memcmp(&a[0], &b[0], size_t(a.count) * sizeof(double)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz_host::BindOnce();
    const bool interleaved = (data[0] & 1) != 0;
    const bool codeBeforeZ = (data[0] & 2) != 0;
    MV_List<double> reals;
    for (size_t at = 1; at + 8 <= size; at += 8) {
        double value = 0.0;
        std::memcpy(&value, data + at, 8);
        reals.Insert(value, -1);
    }
    MV_List<MV_CoordLong> points;
    RealsToCoordLongs(reals, points, interleaved);
    MV_List<double> first;
    CoordLongsToReals(points, first, interleaved);
    MV_List<MV_CoordLong> backPoints;
    RealsToCoordLongs(first, backPoints, interleaved);
    MV_List<double> second;
    CoordLongsToReals(backPoints, second, interleaved);
    if (!SameReals(first, second))
        fuzz_host::Fail("2D coded points");

    MV_List<MV_Coord3DLong> points3D;
    RealsToCoord3DLongs(reals, points3D, interleaved, codeBeforeZ);
    MV_List<double> first3D;
    Coord3DLongsToReals(points3D, first3D, interleaved, codeBeforeZ);
    MV_List<MV_Coord3DLong> back3D;
    RealsToCoord3DLongs(first3D, back3D, interleaved, codeBeforeZ);
    MV_List<double> second3D;
    Coord3DLongsToReals(back3D, second3D, interleaved, codeBeforeZ);
    if (!SameReals(first3D, second3D))
        fuzz_host::Fail("3D coded points");
    return 0;
}
