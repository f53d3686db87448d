// tests/testing/StrTesting.h - the 8-bit text of a string, for comparisons in tests.
//
// Str takes each character of an MV_String as it stands (GetCharAt), so that expectations can
// be written as plain literals.
#pragma once

#include "common/MVString.h"

#include <string>

inline std::string Str(const MV_String& s)
{
    std::string out;
    for (UInt32 i = 0; i < s.length; ++i)
        out.push_back(s.GetCharAt(i));
    return out;
}
