// earthworks/SideWalkClsFake.cpp - fakes of the operations of earthworks/SideWalkCls.h: each
// records its call (common/FakeCalls.h) and answers the number set for it. The real code of the
// sidewalk tool replaces them and deletes this file.
#include "SideWalkCls.h"

#include "common/FakeCalls.h"

Int32 SideWalkCls::EditSideWalks(const MV_List<API_Element>& sidewalks)
{
    return RecordFake("EditSideWalks", nullptr, sidewalks);
}

Int32 SideWalkCls::SideWalkCreate(const API_Element& hatch, const API_Element& terrain)
{
    return RecordFake("SideWalkCreate", &terrain, hatch);
}

void SideWalkCls::SideWalkDefaults() { RecordFake("SideWalkDefaults", nullptr); }

Int32 SideWalkCls::RecomputeSideWalks(const API_Element& sidewalk)
{
    return RecordFake("RecomputeSideWalks", nullptr, sidewalk);
}
