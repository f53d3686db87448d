// tests/testing/TagReading.h - the add-on's tag of an element of the stand-in's project, read
// back through the add-on's own tag reader.
#pragma once

#include "model/ElemTag.h"

#include "StandInLegacy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tag_reading {

// The tag of the kind on the element; a test failure when it has none or it does not read.
inline ElemInfo TagOf(const API_Guid& guid, Int32 kind)
{
    ElemInfo info;
    ResetElemInfo(info);
    std::vector<char> data;
    EXPECT_TRUE(StandIn::ElementUserData(guid, &data));
    API_ElementUserData user{};
    user.dataVersion = ElemTagDataVersion;
    GSHandle handle = BMAllocateHandle(Int32(data.size()), 0, 0);
    std::memcpy(*handle, data.data(), data.size());
    user.dataHdl = handle;
    EXPECT_TRUE(ReadElemTag(info, kind, user));
    BMKillHandle(&handle);
    return info;
}

}  // namespace tag_reading
