// fuzz/sosi/SosiFuzz.cpp - the SOSI reader and assembly on any bytes.
//
// The first byte chooses the options (mode, filter distances, skip low heights, the contour
// filter); the rest is the file. A reading either fails with its reason or gives objects whose
// lines lie inside the file; the assembly gives records of the file with closed rings and no
// more kept objects than read.
#include "FuzzHost.h"

#include "import/SosiGeometry.h"
#include "import/SosiObjects.h"
#include "import/SosiReader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t options = 0;
    if (!fuzz_host::OptionsAndFile(data, size, "file.sos", &options))
        return 0;
    SOSIFileCls importer;
    importer.mode = options & 3;
    importer.filterDistance = (options & 4) != 0 ? 0.1 : 0.0;
    importer.lineFilterDistance = (options & 8) != 0 ? 0.5 : 0.0;
    importer.skipLowHeights = (options >> 4) & 1;
    importer.files.Insert(SOSIFileData(fuzz_host::HostPath("file.sos")), -1);
    const SosiReadError error = SosiReadFile(importer, importer.files[0], nullptr);
    SosiSortTypes(importer);
    const SOSIFileData& file = importer.files[0];
    if (error != SosiReadOk) {
        if (importer.readError != error || SosiReadErrorText(importer).length == 0)
            fuzz_host::Fail("a failed reading without its reason");
        return 0;
    }
    if (file.headerSeen == 0 || !(file.unit > 0.0))
        fuzz_host::Fail("a reading without header or with a unit not above 0");
    for (Int32 i = 0; i < file.objects.count; ++i) {
        const SOSIPrim& prim = file.objects[i];
        if (prim.firstLine < 0 || prim.firstLine >= file.lines.count ||
            prim.lastLine < prim.firstLine || prim.lastLine >= file.lines.count)
            fuzz_host::Fail("an object's lines outside the file");
    }
    for (Int32 i = 0; i < importer.objectTypes.count; ++i) {
        importer.objectTypes[i].use = 1;
        importer.objectTypes[i].ownTolerance = (options >> 5) & 1;
    }
    SosiAssembleObjects(importer);
    if (importer.pointsKept > importer.pointsRead || importer.objects.count != importer.pointsKept)
        fuzz_host::Fail("object counts");
    for (Int32 i = 0; i < importer.objects.count; ++i) {
        const SOSIData& record = importer.objects[i];
        if (record.fileIndex != 0 || (record.code > SosiFlate && record.code != SosiNoGeometry))
            fuzz_host::Fail("a record of no file or of no code");
        for (Int32 g = 0; g < record.rings.count; ++g) {
            const SOSICos& ring = record.rings[g];
            if (ring.count < 4 || !(std::fabs(ring[0].x - ring[ring.count - 1].x) < 1e-7) ||
                !(std::fabs(ring[0].y - ring[ring.count - 1].y) < 1e-7))
                fuzz_host::Fail("a ring that is not closed");
        }
    }
    SosiComputeExtents(importer);
    importer.contourFilter = (options >> 6) & 1;
    importer.equidistance = (options & 128) != 0 ? 1.0 : 0.0;
    const Int32 before = importer.objects.count;
    SosiFilterContourLines(importer);
    if (importer.objects.count > before)
        fuzz_host::Fail("the contour filter added objects");
    return 0;
}
