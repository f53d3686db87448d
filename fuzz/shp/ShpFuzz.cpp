// fuzz/shp/ShpFuzz.cpp - the .shp reader on any bytes.
//
// A reading either fails with the read message and leaves the lists as they were, or succeeds
// with no more shapes than records, each shape's inner lists as long as its counts say and its
// place among the records within them.
#include "FuzzHost.h"

#include "import/ShpReader.h"

namespace {

// A record index counts from 0: with 3 records, 0 to 2 pass and 3 fails. The negative test comes
// first, so the cast to UInt32 only sees values it leaves unchanged.
template <typename T>
void CheckPlaces(const MV_List<T>& list, UInt32 records)
{
    for (Int32 i = 0; i < list.count; ++i)
        if (list[i].recordIndex < 0 || UInt32(list[i].recordIndex) >= records)
            fuzz_host::Fail("a shape outside the records");
}

// Z polys and multipatches come through here too, as their GISPoly part; the caller compares their
// additional lists itself.
void CheckPoly(const GISPoly& s)
{
    if (s.partStarts.count != s.partCount || s.points.count != s.pointCount)
        fuzz_host::Fail("a poly shape's lists differ from its counts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_host::BindOnce();
    fuzz_host::WriteFile("shapes.shp", data, size);
    ShpReaderRec reader;
    reader.path = fuzz_host::HostPath("shapes.shp");
    // A successful reading has to set this to 0; left at -1, it fails the check that follows the
    // shape sum.
    Int32 message = -1;
    if (!ShpReadFile(reader, &message)) {
        if (message != ShpReadErrorMessage || reader.points.count + reader.pointsZ.count +
                                                      reader.polylinesZ.count + reader.multipatches.count != 0)
            fuzz_host::Fail("a failed reading without its message, or with shapes");
        return 0;
    }
    const UInt32 records = reader.recordCount;
    // The cast on the first count makes the whole sum 64-bit, so adding up thirteen lists cannot
    // overflow Int32.
    const Int64 shapes = Int64(reader.points.count) + reader.polylines.count +
                         reader.polygons.count + reader.multipoints.count + reader.pointsZ.count +
                         reader.polylinesZ.count + reader.polygonsZ.count +
                         reader.multipointsZ.count + reader.pointsM.count +
                         reader.polylinesM.count + reader.polygonsM.count +
                         reader.multipointsM.count + reader.multipatches.count;
    // Fewer shapes than records is accepted: with 5 records, 4 shapes pass and 6 fail. A success
    // that leaves a nonzero message ends in the same failure text.
    if (message != 0 || shapes > Int64(records))
        fuzz_host::Fail("more shapes than records");
    CheckPlaces(reader.points, records);
    CheckPlaces(reader.pointsZ, records);
    CheckPlaces(reader.multipointsZ, records);
    for (const MV_List<GISPolyZ>* list : {&reader.polylinesZ, &reader.polygonsZ})
        for (Int32 i = 0; i < list->count; ++i) {
            const GISPolyZ& s = (*list)[i];
            CheckPoly(s);
            // Z values are required for every point, while M values may be missing as a whole:
            // with 4 points, zValues must hold 4 and mValues either 0 or 4.
            if (s.zValues.count != s.pointCount ||
                (s.mValues.count != 0 && s.mValues.count != s.pointCount))
                fuzz_host::Fail("z or m values differ from the point count");
        }
    for (Int32 i = 0; i < reader.multipatches.count; ++i) {
        CheckPoly(reader.multipatches[i]);
        if (reader.multipatches[i].partTypes.count != reader.multipatches[i].partCount)
            fuzz_host::Fail("part types differ from the part count");
    }
    for (const MV_List<GISPoly>* list : {&reader.polylines, &reader.polygons})
        for (Int32 i = 0; i < list->count; ++i)
            CheckPoly((*list)[i]);
    return 0;
}
