// host/testing/StandInProject.h - the stand-in's project, for the runner and tests.
#pragma once

#include "HostElements.h"

#include <vector>

namespace StandIn {

// Project content for tests, until the user's own drawing actions exist: adds an element with a
// new GUID to the floor-plan database (its header's guid is ignored) and returns the GUID.
API_Guid AddElement(const API_Element& element, bool editable = true);
void SetSelection(const std::vector<API_Guid>& guids);
std::vector<API_Guid> Selection();
Int32 CurrentDatabase();

}  // namespace StandIn
