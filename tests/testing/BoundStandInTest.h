// tests/testing/BoundStandInTest.h - a fresh stand-in with its function table bound.
//
// BoundStandInTest resets the stand-in (project and environment) and binds its function table
// as the host binds it; tear-down unbinds and resets again. Fixtures derive from it and call
// its SetUp and TearDown around their own steps; a scenario failure no test took fails the test.
#pragma once

#include "hostcalls/HostCalls.h"

#include "tests/testing/ScenarioFailures.h"

#include "StandIn.h"

#include <gtest/gtest.h>

#include <vector>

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
        scenario_failures::FailOnUnreported();
    }
    std::vector<void*> table_;
};
