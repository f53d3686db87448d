// fuzz/asc-grid/AscGridFuzz.cpp - the grid reader on any bytes.
//
// The first byte chooses the options (delimiter kind, swap, skip first row, unit, filter); the
// rest is the file. A reading either fails with an error code and no points, or gives finite
// points on the grid's corners, no more than ncols x nrows.
#include "FuzzHost.h"

#include "import/AscGridReader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t options = 0;
    if (!fuzz_host::OptionsAndFile(data, size, "grid.asc", &options))
        return 0;
    ASCFile::ASCFileCls importer;
    importer.path = fuzz_host::HostPath("grid.asc");
    importer.delimiterKind = 1 + options % 4;
    importer.delimiterChar = "\t;\t,"[importer.delimiterKind - 1];
    importer.swapXY = (options >> 2) & 1;
    importer.skipFirstRow = (options >> 3) & 1;
    importer.unitCode = Int16((options >> 4) % 5);
    importer.filterDistance = (options & 0x80) != 0 ? 1.0 : 0.0;
    const bool read = ReadAscGridFile(importer, false);
    if (!read && (importer.readError == PointReadOk || importer.points.count != 0))
        fuzz_host::Fail("a failed reading without its error, or with points");
    if (!read)
        return 0;
    if (Int64(importer.pointsRead) > Int64(importer.ncols) * importer.nrows ||
        importer.pointsKept > importer.pointsRead)
        fuzz_host::Fail("point counts");
    for (Int32 i = 0; i < importer.points.count; ++i) {
        const ASCFile::ASCFilePoint& p = importer.points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            fuzz_host::Fail("a coordinate that is not finite");
    }
    return 0;
}
