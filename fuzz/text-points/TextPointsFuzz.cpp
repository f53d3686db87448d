// fuzz/text-points/TextPointsFuzz.cpp - the text point reader on any bytes.
//
// The first byte chooses the options (layout, delimiter kind, x - y reversed, skip first row,
// filter on or off); the rest is the file. A reading either fails with an error code and no
// points, or gives finite points, no more kept than read, inside the extent.
#include "FuzzHost.h"

#include "import/TextPointReader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t options = 0;
    if (!fuzz_host::OptionsAndFile(data, size, "points.txt", &options))
        return 0;
    TextFileCls importer;
    importer.path = fuzz_host::HostPath("points.txt");
    importer.columnLayout = 1 + options % 7;
    importer.delimiterKind = 1 + (options >> 3) % 4;
    importer.delimiterChar = "\t;\t,"[importer.delimiterKind - 1];
    importer.minimumSpaces = 1 + (options >> 5) % 3;
    importer.xyReversed = (options >> 5) & 1;
    importer.skipFirstRow = (options >> 6) & 1;
    importer.filterDistance = (options & 0x80) != 0 ? 0.5 : 0.0;
    const bool read = ReadTextPointFile(importer, false);
    if (!read && importer.readError == PointReadOk)
        fuzz_host::Fail("a failed reading without its error");
    if (read && importer.readError != PointReadOk)
        fuzz_host::Fail("a good reading with an error");
    if (importer.pointsKept > importer.pointsRead || importer.finalPoints.count != importer.pointsKept)
        fuzz_host::Fail("point counts");
    for (Int32 i = 0; i < importer.finalPoints.count; ++i) {
        const TextFilePoint& p = importer.finalPoints[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            fuzz_host::Fail("a coordinate that is not finite");
        if (p.x < importer.extent[0] || p.x > importer.extent[2] || p.y < importer.extent[1] ||
            p.y > importer.extent[3])
            fuzz_host::Fail("a point outside the extent");
    }
    return 0;
}
