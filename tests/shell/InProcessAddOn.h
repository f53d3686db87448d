// tests/shell/InProcessAddOn.h - a fixture base for add-on code run in-process.
//
// The stand-in serves the resources of the real 22 build as the add-on's own resource module
// and hands the add-on its function table, bound as SetImportedFuncAddrs binds it; the
// preferences folder is a fresh temporary one. Every case starts in the international language.
#pragma once

#include "hostcalls/HostCalls.h"

#include "common/Language.h"

#include "tests/testing/ScenarioFailures.h"

#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class InProcessAddOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs_ = std::filesystem::temp_directory_path() /
                 ("glebixon-inprocess-" + std::to_string(::getpid()));
        std::filesystem::remove_all(prefs_);
        std::filesystem::create_directories(prefs_);
        StandIn::HostEnvironment() = StandIn::Environment();
        StandIn::HostEnvironment().prefsFolder = prefs_.string();
        ServeResources();
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
        LanguageIndex = 1;
    }
    void TearDown() override
    {
        LanguageIndex = 1;
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
        StandIn::HostEnvironment() = StandIn::Environment();
        std::filesystem::remove_all(prefs_);
    }
    // Resets the host (dialog history and answers included) and serves the resources again; a
    // scenario failure the test left so far fails it.
    static void ServeResources()
    {
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
        std::string error;
        ASSERT_TRUE(StandIn::ServeModuleResources(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error))
            << error;
        // The add-on's library folder of the build is active, as after a first lookup.
        StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library");
    }
    static void Answer(const std::string& text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    std::filesystem::path prefs_;
    std::vector<void*> table_;
};
