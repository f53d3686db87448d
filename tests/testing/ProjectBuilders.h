// tests/testing/ProjectBuilders.h - element records and handles that tests build by hand.
//
// Record gives a zeroed element record of a type on a story; AddHotspot puts a hotspot straight
// into the stand-in's project (no undo step) and answers the record with its guid; HandleOf
// copies records or bytes into a new handle (the caller kills it).
#pragma once

#include "GSRoot.h"
#include "HostElements.h"
#include "StandInProject.h"

#include <cstring>
#include <string>
#include <vector>

namespace project_builders {

inline API_Element Record(Int16 type, Int16 floorInd = 0)
{
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.typeID = type;
    element.header.floorInd = floorInd;
    return element;
}

inline API_Element AddHotspot(API_Coord pos = {0, 0})
{
    API_Element hotspot = Record(API_HotspotID);
    hotspot.hotspot.pos = pos;
    hotspot.header.guid = StandIn::AddElement(hotspot);
    return hotspot;
}

template <typename T>
GSHandle HandleOf(const std::vector<T>& records)
{
    GSHandle h = BMAllocateHandle(Int32(records.size() * sizeof(T)), 0, 0);
    if (h != nullptr && !records.empty())
        std::memcpy(*h, records.data(), records.size() * sizeof(T));
    return h;
}

inline GSHandle HandleOf(const std::string& bytes)
{
    return HandleOf(std::vector<char>(bytes.begin(), bytes.end()));
}

}  // namespace project_builders
