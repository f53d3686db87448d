// terrain/ContourLineClsFake.cpp - fakes of the contour-altitude operations of
// terrain/ContourLineCls.h: each records its call (common/FakeCalls.h) and answers the number
// set for it. The real contour-altitude tool replaces them and deletes this file.
#include "ContourLineCls.h"

#include "CurveChains.h"

#include "common/FakeCalls.h"

// A chain counts as one input, without a GUID (found by the list overload of FakeCalls.h).
static void AddFakeInput(FakeCall& call, const MV_Segment2D& /*segment*/)
{
    ++call.count;
}

Int32 ContourLineCls::DoContourAltitudeEdit(const MV_List<API_Element>& points,
                                            const MV_List<API_Element>& lines)
{
    return RecordFake("DoContourAltitudeEdit", nullptr, points, lines);
}

Int32 ContourLineCls::DoContourAltitudeFromCurves(const MV_List<MV_Segment2D>& chains,
                                                  const MV_List<API_Elem_Head>& /*heads*/)
{
    return RecordFake("DoContourAltitudeFromCurves", nullptr, chains);
}
