// terrain/CurveChainsFake.cpp - fake of terrain/CurveChains.h: it records the call
// (common/FakeCalls.h), answers the number set for it and hands out one empty chain per selected
// curve. The real curves to point chains replace it and delete this file.
#include "CurveChains.h"

#include "common/FakeCalls.h"
#include "model/Collection.h"

bool CurvesToPointChains(bool /*withArcs*/, bool /*withSplines*/,
                         MV_List<MV_Segment2D>& segments, MV_List<API_Elem_Head>& heads)
{
    const Int32 result = RecordFake("CurvesToPointChains", nullptr);
    if (result == -1)
        return false;
    for (const Int16 type : {API_LineID, API_PolyLineID, API_ArcID, API_CircleID, API_SplineID}) {
        MV_List<API_Elem_Head> curves;
        if (!CollectSelectedElemHeads(curves, true, type, true, false, -1))
            return false;
        for (Int32 i = 0; i < curves.count; ++i) {
            segments.Insert(MV_Segment2D{}, -1);
            heads.Insert(curves[i], -1);
        }
    }
    return true;
}
