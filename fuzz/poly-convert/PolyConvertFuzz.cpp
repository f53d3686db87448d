// fuzz/poly-convert/PolyConvertFuzz.cpp - coded coordinate lists read into polygons and back.
//
// Byte 0 picks the mode (0 to 2); then 17-byte points: x and y as doubles and one byte that
// picks the point's code; coordinates are taken modulo 1e9 on a millimetre grid, non-finite
// ones as 0. The list is read into polygons (and, as 3D records, into straight polygons, and
// as one host polygon); each polygon is written as a coded list, read and written again: both
// writings must be the same.
#include "FuzzHost.h"

#include "common/PolyConvert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Int32 kCodes[] = {-1, 0, 1, 2, 15, 79, 900, 3015};

// The same codes and points within 1e-9 of the list's extent (arc centres and arc points are
// computed again from the arc).
bool SameRecords(const MV_List<MV_CoordLong>& a, const MV_List<MV_CoordLong>& b)
{
    if (a.count != b.count)
        return false;
    double extent = 1.0;
    for (Int32 i = 0; i < a.count; ++i)
        extent = std::max({extent, std::fabs(a[i].x), std::fabs(a[i].y)});
    for (Int32 i = 0; i < a.count; ++i)
        if (!(std::fabs(a[i].x - b[i].x) <= 1e-9 * extent) ||
            !(std::fabs(a[i].y - b[i].y) <= 1e-9 * extent) || a[i].code != b[i].code)
            return false;
    return true;
}

// Site coordinates: finite, within 1e9 (projected coordinates reach 1e7), on a millimetre grid.
double Survey(double v)
{
    return std::isfinite(v) ? std::round(std::fmod(v, 1e9) * 1e3) / 1e3 : 0.0;
}

void Print(const char* title, const MV_List<MV_CoordLong>& list)
{
    std::fprintf(stderr, "%s:", title);
    for (Int32 i = 0; i < list.count; ++i)
        std::fprintf(stderr, " (%.17g %.17g %d)", list[i].x, list[i].y, int(list[i].code));
    std::fprintf(stderr, "\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz_host::BindOnce();
    const Int32 mode = data[0] % 3;
    MV_List<MV_CoordLong> coords;
    MV_List<MV_Coord3DLong> coords3D;
    for (size_t at = 1; at + 17 <= size; at += 17) {
        MV_CoordLong c{};
        std::memcpy(&c.x, data + at, 8);
        std::memcpy(&c.y, data + at + 8, 8);
        c.code = kCodes[data[at + 16] % 8];
        c.x = Survey(c.x);
        c.y = Survey(c.y);
        coords.Insert(c, -1);
        coords3D.Insert(MV_Coord3DLong{c.x, c.y, c.y - c.x, c.code}, -1);
    }
    MV_List<MV_Poly> polys;
    Coord3DLongsToPolys(polys, coords3D);
    Geometry::Polygon2DData host;
    InitHostPolygon2DData(host);
    Polygon2DDataFromCoordLongs(host, coords);
    Geometry::FreePolygon2DData(&host);
    CoordLongsToPolys(polys, coords, mode);
    for (Int32 i = 0; i < polys.count; ++i) {
        MV_List<MV_CoordLong> first;
        polys[i].ToCoordLongs(first, mode);
        MV_Poly back;
        back.SetFromCoordLongs(first, mode);
        MV_List<MV_CoordLong> second;
        back.ToCoordLongs(second, mode);
        if (!SameRecords(first, second)) {
            Print("written", first);
            Print("written again", second);
            fuzz_host::Fail("coded list of a polygon");
        }
    }
    return 0;
}
