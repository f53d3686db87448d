// tests/testing/NearBytes.h - two blocks compared as doubles: every 8 bytes of the first that
// read as a finite value of moderate size must be matched by the second up to rounding, so that
// records and memos computed along two routes can be compared whole.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

namespace near_bytes {

inline void ExpectDoublesNear(const void* a, const void* b, size_t size, const std::string& what)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    for (size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
        double x, y;
        std::memcpy(&x, pa + at, sizeof(x));
        std::memcpy(&y, pb + at, sizeof(y));
        if (std::isfinite(x) && std::fabs(x) < 1e12) {
            EXPECT_NEAR(x, y, 1e-6) << what << " offset " << at;
        }
    }
}

}  // namespace near_bytes
