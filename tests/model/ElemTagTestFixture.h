// tests/model/ElemTagTestFixture.h - the stand-in binding shared by the tag and helper tests.
//
// The bound stand-in fixture (BoundStandInTest.h) and the 8-bit text of a string for
// comparisons.
#pragma once

#include "common/MVString.h"
#include "tests/testing/BoundStandInTest.h"

#include <gtest/gtest.h>

#include <string>

inline std::string Str(const MV_String& s)
{
    std::string out;
    for (UInt32 i = 0; i < s.length; ++i)
        out.push_back(s.GetCharAt(i));
    return out;
}
