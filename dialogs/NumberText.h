// dialogs/NumberText.h - real numbers as the dialogs show them.
#pragma once

#include "common/MVString.h"

// The value with precision decimals, rounded, then without trailing zeros and without a
// trailing point ("1250", "380.5", "-0.125"); never an exponent, so ParseReal reads it back.
// A value that rounds to zero is "0". Infinite and undefined values give "inf", "-inf", "nan".
MV_String DoubleToText(double value, UInt16 precision);
