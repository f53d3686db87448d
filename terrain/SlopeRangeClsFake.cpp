// terrain/SlopeRangeClsFake.cpp - fakes of the operations of terrain/SlopeRangeCls.h: each
// records its call (common/FakeCalls.h) and answers the number set for it. The real slope-range
// tool replaces them and deletes this file.
#include "SlopeRangeCls.h"

#include "common/FakeCalls.h"

Int32 SlopeRangeCls::UpdateSlopeRangeObjects(const MV_List<API_Element>& objects)
{
    return RecordFake("UpdateSlopeRangeObjects", nullptr, objects);
}

Int32 SlopeRangeCls::DoSlopeRange(const MV_List<API_Element>& terrains)
{
    return RecordFake("DoSlopeRange", nullptr, terrains);
}

void SlopeRangeCls::EditDefaultSlopeRangeSettings()
{
    RecordFake("EditDefaultSlopeRangeSettings", nullptr);
}
