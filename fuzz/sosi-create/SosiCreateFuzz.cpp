// fuzz/sosi-create/SosiCreateFuzz.cpp - the elements of a SOSI file made on any bytes.
//
// The first byte chooses the mode (terrain data, objects, drawing), break lines and the
// limited import; the rest is the file, read and assembled with every type in use. The creation
// must end without a crash, make everything in one undo step (or nothing), and count no more
// objects without coordinates than there are objects.
#include "FuzzHost.h"

#include "import/SosiCreate.h"
#include "import/SosiObjects.h"
#include "import/SosiReader.h"

#include "StandInProject.h"

namespace {

// The file of the bytes read into the importer; false when the reading failed.
bool ReadFile(SOSIFileCls& importer, const uint8_t* bytes, size_t count)
{
    fuzz_host::WriteFile("file.sos", bytes, count);
    importer.files.Insert(SOSIFileData(fuzz_host::HostPath("file.sos")), -1);
    return SosiReadFile(importer, importer.files[0], nullptr) == SosiReadOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_host::BindOnce();
    SOSIFileCls importer;
    if (size == 0 || !ReadFile(importer, data + 1, size - 1))
        return 0;
    const uint8_t options = data[0];
    SosiSortTypes(importer);
    for (Int32 i = 0; i < importer.objectTypes.count; ++i) {
        importer.objectTypes[i].use = 1;
        importer.objectTypes[i].breakLines = (options >> 2) & 1;
    }
    SosiAssembleObjects(importer);
    importer.mode = (options & 3) == 3 ? 2 : options & 3;
    importer.limitedImport = (options >> 3) & 1;
    const double area[4] = {-1e3, -1e3, 1e3, 1e3};
    for (int i = 0; i < 4; ++i)
        importer.importArea[i] = area[i];
    importer.groupCurves = (options >> 4) & 1;
    StandIn::NewProject();
    const Int32 undoBefore = StandIn::UndoDepth();
    bool created = false;
    SosiCreateElements(importer, &created);
    if (importer.objectsWithoutPoints > importer.objects.count)
        fuzz_host::Fail("more objects without coordinates than objects");
    const Int32 steps = StandIn::UndoDepth() - undoBefore;
    if (steps > 1 || (created && steps != 1))
        fuzz_host::Fail("the creation is not one undo step");
    return 0;
}
