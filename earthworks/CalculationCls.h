// earthworks/CalculationCls.h - the volume-calculation tool class and its list records.
#pragma once

#include "terrain/ToolBase.h"

// One element whose volumes are computed.
struct CalculationData {
    API_Element element = {};
    double values[4] = {};
    MV_String name;
};

// One result row: cut, fill and result volume with the object's identifier and name.
struct CalculationVolume {
    double cut = 0.0;
    double fill = 0.0;
    double result = 0.0;
    char identifier[16] = {};  // 8-bit text
    MV_String name;
};

class CalculationCls : public BaseCls {
public:
    GSHandle handle = nullptr;            // none until the calculation makes one
    Int32 count = 0;
    MV_List<CalculationData> elements;
    MV_List<CalculationVolume> volumes;
    API_Element element;

    CalculationCls();
    ~CalculationCls() override;
};
