// tests/terrain/TaggedProject.h - helpers of the terrain tests that build tagged elements on
// the stand-in's project and run the dispatcher's steps inside one user action.
#pragma once

#include "model/ElemTag.h"

#include "StandInProject.h"

#include <gtest/gtest.h>

namespace tagged_project {

// The element added to the project and tagged with an empty record of the kind.
inline API_Element AddTagged(API_Element element, Int32 kind, const ElemInfo* info = nullptr)
{
    element.header.guid = StandIn::AddElement(element);
    ElemInfo empty;
    ResetElemInfo(empty);
    const ElemInfo& tag = info != nullptr ? *info : empty;
    EXPECT_TRUE(StandIn::UserAction(
        "tag", [&] { return WriteElemTag(tag, kind, element.header); }));
    return element;
}

inline bool Exists(const API_Element& element)
{
    API_Element now{};
    return StandIn::GetElement(element.header.guid, &now);
}

inline API_Element Now(const API_Element& element)
{
    API_Element now{};
    EXPECT_TRUE(StandIn::GetElement(element.header.guid, &now));
    return now;
}

// body's answer, run as one user action (as the dispatcher runs at the end of a batch).
template <typename Body>
bool InStep(Body&& body)
{
    bool result = false;
    EXPECT_TRUE(StandIn::UserAction("dispatch", [&] {
        result = body();
        return true;
    }));
    return result;
}

}  // namespace tagged_project
