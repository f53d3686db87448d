// tests/model/ElemTagTestFixture.h - the stand-in binding shared by the tag and helper tests.
//
// A fresh stand-in (project and environment) with its function table bound as the host binds
// it, and the 8-bit text of a string for comparisons.
#pragma once

#include "common/MVString.h"
#include "shell/api/HostCalls.h"

#include "StandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string Str(const MV_String& s)
{
    std::string out;
    for (UInt32 i = 0; i < s.length; ++i)
        out.push_back(s.GetCharAt(i));
    return out;
}

class BoundStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
    }
    void TearDown() override
    {
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
    }
    std::vector<void*> table_;
};
