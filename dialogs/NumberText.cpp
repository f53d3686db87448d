// dialogs/NumberText.cpp - real numbers as the dialogs show them.
#include "NumberText.h"

#include <cmath>
#include <cstdio>
#include <string>

// Measures the text with one snprintf pass and writes it with a second, then trims it; NaN and the
// infinities return first.
MV_String DoubleToText(double value, UInt16 precision)
{
    if (std::isnan(value))
        return MV_String("nan", MV_EncodingSystem);
    if (std::isinf(value))
        return MV_String(value < 0 ? "-inf" : "inf", MV_EncodingSystem);
    const int decimals = int(precision);
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (size <= 0)
        return MV_String("0", MV_EncodingSystem);
    std::string text(size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.resize(size_t(size));
    // Only digits after a point may go: with precision 0, 1250 has no point and keeps its zero.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // With precision 2, -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0")
        return MV_String("0", MV_EncodingSystem);
    return MV_String(text.c_str(), MV_EncodingSystem);
}
