// earthworks/BasinClsFake.cpp - fakes of the operations of earthworks/BasinCls.h: each records its
// call (common/FakeCalls.h) and answers the number set for it. The real code of the basin tool
// replaces them and deletes this file.
#include "BasinCls.h"

#include "common/FakeCalls.h"

namespace Basin {

Int32 BasinCls::EditBasins(const MV_List<API_Element>& basins)
{
    return RecordFake("EditBasins", nullptr, basins);
}

Int32 BasinCls::DoBasin(const API_Element& terrain) { return RecordFake("DoBasin", &terrain); }

void BasinCls::BasinDefaults() { RecordFake("BasinDefaults", nullptr); }

Int32 BasinCls::DoBasinBuilder(const API_Element& basin)
{
    return RecordFake("DoBasinBuilder", nullptr, basin);
}

}  // namespace Basin

bool OnTerrainEditBasins(Int32 code, MV_List<API_Elem_Head>& heads)
{
    return RecordFakeWithValue("OnTerrainEditBasins", code, heads) == 0;
}
