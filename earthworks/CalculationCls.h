// earthworks/CalculationCls.h - the volume-calculation tool class and its list records.
#pragma once

#include "model/ArrayParams.h"
#include "terrain/ToolBase.h"

// One element whose volumes are computed.
struct CalculationData {
    API_Element element = {};
    double values[4] = {};
    MV_String name;
};

// The result rows are CalculationVolume records (model/ArrayParams.h).
class CalculationCls : public BaseCls {
public:
    GSHandle handle = nullptr;            // none until the calculation makes one
    Int32 count = 0;
    MV_List<CalculationData> elements;
    MV_List<CalculationVolume> volumes;
    API_Element element;

    CalculationCls();
    ~CalculationCls() override;

    // Tool operation (message number).
    Int32 DoCalculation(const API_Element& terrain);
};
