// terrain/SurveyPointsFake.cpp - fakes of terrain/SurveyPoints.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real survey-point tool
// replaces them and deletes this file.
#include "SurveyPoints.h"

#include "common/FakeCalls.h"

Int32 InputSurveyPoints(PointSettings& /*settings*/)
{
    return RecordFake("InputSurveyPoints", nullptr);
}

Int32 EditSurveyPoints(PointSettings& /*settings*/, const MV_List<API_Element>& points)
{
    return RecordFake("EditSurveyPoints", nullptr, points);
}
