// earthworks/CalculationClsFake.cpp - fakes of the operations of earthworks/CalculationCls.h: each
// records its call (common/FakeCalls.h) and answers the number set for it. The real code of the
// volume calculation replaces them and deletes this file.
#include "CalculationCls.h"

#include "common/FakeCalls.h"

Int32 CalculationCls::DoCalculation(const API_Element& terrain)
{
    return RecordFake("DoCalculation", &terrain);
}
