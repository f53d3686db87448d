// fuzz/dxf/DxfFuzz.cpp - the DXF reader on any bytes.
//
// The first byte chooses the options (unit, filter distances, group option, constraints on every
// layer); the rest is the drawing. A scan that fails leaves no layer; a reading gives points and
// constraints of survey values on listed layers, and no more kept points than it read.
#include "FuzzHost.h"

#include "import/DxfReader.h"
#include "import/SurveyValues.h"


namespace {

bool Finite(const DXFFilePoint& p)
{
    return IsSurveyValue(p.x) && IsSurveyValue(p.y) && IsSurveyValue(p.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t options = 0;
    if (!fuzz_host::OptionsAndFile(data, size, "drawing.dxf", &options))
        return 0;
    DXFFileCls importer;
    importer.path = fuzz_host::HostPath("drawing.dxf");
    importer.unitIsMillimetre = options & 1;
    importer.filterDistance = (options & 2) != 0 ? 0.1 : 0.0;
    importer.constraintFilterDistance = (options & 4) != 0 ? 0.1 : 1e-9;
    importer.linkConstraintPoints = (options >> 3) & 1;
    const bool constraints = (options & 16) != 0;
    if (!ScanDxfLayers(importer)) {
        if (importer.readError == DxfReadOk)
            fuzz_host::Fail("a failed scan without its error");
        return 0;
    }
    if (importer.layers.count == 0 || size_t(importer.layers.count) != importer.layerKeys.size())
        fuzz_host::Fail("a scan without layers, or keys out of step");
    for (Int32 i = 0; i < importer.layers.count; ++i) {
        importer.layers[i].selected = 1;
        importer.layers[i].asConstraints = constraints ? 1 : 0;
    }
    if (!ReadDxfEntities(importer)) {
        if (importer.readError == DxfReadOk || importer.points.count != 0 ||
            importer.vertexPoints.count != 0 || importer.constraints.count != 0)
            fuzz_host::Fail("a failed reading without its error, or with points");
        return 0;
    }
    if (importer.pointsKept > importer.pointsRead || importer.pointsKept < 0)
        fuzz_host::Fail("point counts");
    for (const MV_List<DXFFilePoint>* list : {&importer.points, &importer.vertexPoints})
        for (Int32 i = 0; i < list->count; ++i) {
            const DXFFilePoint& p = (*list)[i];
            if (!Finite(p) || p.layer < 0 || p.layer >= importer.layers.count)
                fuzz_host::Fail("a point beyond any survey or on no layer");
        }
    for (Int32 i = 0; i < importer.constraints.count; ++i) {
        const DXFFileConstraint& c = importer.constraints[i];
        if (!(IsSurveyValue(c.x1) && IsSurveyValue(c.y1) && IsSurveyValue(c.z1) &&
              IsSurveyValue(c.x2) && IsSurveyValue(c.y2) && IsSurveyValue(c.z2)) ||
            c.layer < 0 ||
            c.layer >= importer.layers.count || !constraints)
            fuzz_host::Fail("a constraint beyond any survey, on no layer or not asked for");
    }
    return 0;
}
