// tests/host/FilesTestFolder.h - a fresh folder per test for tests of files through the host.
//
// The folder is named after the test and the process and removed afterwards, with any injected file error.
// Helpers give a name's host path (backslashes, drive C) and write and read raw bytes.
#pragma once

#include "HostIO.h"
#include "StandIn.h"
#include "StandInFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

class TestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("glebixon-test-" + std::string(::testing::UnitTest::GetInstance()
                                                      ->current_test_info()->test_suite_name()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        StandIn::StopFileErrors();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path File(const std::string& name) const { return folder_ / name; }
    std::u16string HostPath(const std::string& name) const
    {
        return StandIn::ToHostPath(File(name).string());
    }
    IO::Location At(const std::string& name) const
    {
        const std::u16string path = HostPath(name);
        return IO::Location(path.c_str(), Int32(path.size()));
    }
    void Put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Content(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
};
