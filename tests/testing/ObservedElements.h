// tests/testing/ObservedElements.h - which elements reach the add-on's element observer when the
// user moves them.
#pragma once

#include "hostcalls/HostCalls.h"

#include "StandInProject.h"

#include <gtest/gtest.h>

#include <vector>

namespace observed_elements {

inline std::vector<API_Guid>& Recorded()
{
    static std::vector<API_Guid> guids;
    return guids;
}

inline GSErrCode Record(const API_NotifyElementType* event)
{
    if (event->notifID > 0)
        Recorded().push_back(event->elemHead.guid);
    return NoError;
}

// The GUIDs the element observer hears of while the elements are moved by 1 m in one user
// action (the observer installed for the move alone).
inline std::vector<API_Guid> ObservedMoving(const std::vector<API_Guid>& guids)
{
    EXPECT_EQ(ACAPI_Notify_InstallElementObserver(Record), NoError);
    Recorded().clear();
    EXPECT_TRUE(StandIn::UserAction("move", [&] {
        return StandIn::MoveElements(guids, 1.0, 0.0) == NoError;
    }));
    ACAPI_Notify_InstallElementObserver(nullptr);
    return Recorded();
}

}  // namespace observed_elements
