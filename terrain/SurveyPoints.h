// terrain/SurveyPoints.h - the survey-point tool: points placed by input and edited.
//
// Fakes until the tool lands (SurveyPointsFake.cpp): each logs its call and answers the number
// set for it.
#pragma once

#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

// Message numbers.
Int32 InputSurveyPoints(PointSettings& settings);
Int32 EditSurveyPoints(PointSettings& settings, const MV_List<API_Element>& points);
