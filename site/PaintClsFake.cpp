// site/PaintClsFake.cpp - fakes of the operations of site/PaintCls.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real code of the coloured-areas tool
// replaces them and deletes this file.
#include "PaintCls.h"

#include "common/FakeCalls.h"

Int32 PaintCls::EditPaints(const MV_List<API_Element>& areas)
{
    return RecordFake("EditPaints", nullptr, areas);
}

Int32 PaintCls::PlacePaintAreas(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return RecordFake("PlacePaintAreas", &terrain, hatches);
}

void PaintCls::PaintDefaults() { RecordFake("PaintDefaults", nullptr); }

Int32 PaintCls::RecomputePaints(const API_Element& area)
{
    return RecordFake("RecomputePaints", nullptr, area);
}

bool OnTerrainEditPaints(Int32 code, MV_List<API_Elem_Head>& heads)
{
    return RecordFakeWithValue("OnTerrainEditPaints", code, heads) == 0;
}
