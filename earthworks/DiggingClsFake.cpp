// earthworks/DiggingClsFake.cpp - fakes of the operations of earthworks/DiggingCls.h: each records
// its call (common/FakeCalls.h) and answers the number set for it. The real code of the plateau
// tool replaces them and deletes this file.
#include "DiggingCls.h"

#include "common/FakeCalls.h"

Int32 DiggingCls::EditPlateaus(const MV_List<API_Element>& plateaus)
{
    return RecordFake("EditPlateaus", nullptr, plateaus);
}

Int32 DiggingCls::NewPlateau(const API_Element& hatch, const API_Element& terrain)
{
    return RecordFake("NewPlateau", &terrain, hatch);
}

Int32 DiggingCls::NewPlateaus(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return RecordFake("NewPlateaus", &terrain, hatches);
}

void DiggingCls::PlateauDefaults() { RecordFake("PlateauDefaults", nullptr); }

Int32 DiggingCls::RoadDigging(const API_Element& plateau)
{
    return RecordFake("RoadDigging", nullptr, plateau);
}
