// tests/testing/PartFileTesting.h - a library part written to disk, for tests that need one.
//
// SaveObjectPart creates an object part of a given name at a file, adds a parameter section to
// it and saves it; the section handle is released. Call it under ASSERT_NO_FATAL_FAILURE.
#pragma once

#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "StandIn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace part_file_testing {

// Saves the part; index (if given) receives the part's library index.
inline void SaveObjectPart(const std::filesystem::path& file, std::u16string_view name,
                           GSHandle& section, Int32* index = nullptr)
{
    const std::u16string hostFile = StandIn::ToHostPath(file.string());
    IO::Location partFile(hostFile.c_str(), Int32(hostFile.size()));
    API_LibPart part;
    std::memset(&part, 0, sizeof(part));
    ASSERT_LT(name.size(), std::size(part.docu_UName));
    part.typeID = LibType_Object;
    std::memcpy(part.docu_UName, name.data(), name.size() * sizeof(GS::UniChar));
    std::strcpy(part.parentUnID, API_RootObjectUnID);
    part.location = &partFile;
    ASSERT_EQ(ACAPI_LibPart_Create(&part), NoError);
    API_LibPartSection pard;
    std::memset(&pard, 0, sizeof(pard));
    pard.sectType = UInt32(APICode("PARD"));
    EXPECT_EQ(ACAPI_LibPart_AddSection(&pard, section), NoError);
    BMKillHandle(&section);
    ASSERT_EQ(ACAPI_LibPart_Save(&part), NoError);
    if (index != nullptr)
        *index = part.index;
}

}  // namespace part_file_testing
