// import/SurveyValues.h - the range of coordinates and heights a survey can hold.
#pragma once

#include <cmath>

// Whether v can be a coordinate or height of a survey after its unit is applied: finite and
// at most 1e9 m from zero. Points with any other value are refused and counted, as no-data is.
inline bool IsSurveyValue(double v) { return std::isfinite(v) && std::fabs(v) <= 1e9; }
