// earthworks/CalculationCls.cpp - construction and release of the volume-calculation tool.
#include "CalculationCls.h"

#include <cstring>

CalculationCls::CalculationCls()
{
    elements.Clear();
    volumes.Clear();
    std::memset(&element, 0, sizeof(element));
}

CalculationCls::~CalculationCls()
{
    if (handle != nullptr)
        BMKillHandle(&handle);
    elements.Clear();
    volumes.Clear();
    std::memset(&element, 0, sizeof(element));
}
