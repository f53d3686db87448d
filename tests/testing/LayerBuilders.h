// tests/testing/LayerBuilders.h - layers that tests make and read through the bound host.
//
// AddLayer makes a layer as the user would (its own undo step) from the name's bytes as they
// stand; LayerStatus reads a layer's whole status word, by index or by the name's bytes, and
// answers -1 (with no test failure) when there is no such layer.
#pragma once

#include "hostcalls/ElementCalls.h"

#include "HostElements.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace layer_builders {

inline Int16 AddLayer(const std::string& name, Int16 flags)
{
    API_Attribute layer;
    std::memset(&layer, 0, sizeof(layer));
    layer.header.typeID = API_LayerID;
    std::strncpy(layer.header.name, name.c_str(), sizeof(layer.header.name) - 1);
    layer.header.flags = flags;
    EXPECT_TRUE(StandIn::UserAction("layer", [&] {
        return ACAPI_Attribute_Create(&layer) == NoError;
    })) << name;
    return layer.header.index;
}

inline Int32 LayerStatus(Int16 index, const std::string& name = "")
{
    API_Attribute layer;
    std::memset(&layer, 0, sizeof(layer));
    layer.header.typeID = API_LayerID;
    layer.header.index = index;
    std::strncpy(layer.header.name, name.c_str(), sizeof(layer.header.name) - 1);
    if (ACAPI_Attribute_Get(&layer) != NoError)
        return -1;
    return layer.header.flags;
}

inline Int32 LayerStatus(const std::string& name)
{
    return LayerStatus(0, name);
}

}  // namespace layer_builders
