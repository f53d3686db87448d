// host/src/Project.h - the stand-in's project: elements, selection and the current database.
#pragma once

#include "HostElements.h"
#include "StandInProject.h"

#include <vector>

namespace StandIn {

// An element of the project and the database it belongs to.
struct StoredElement {
    API_Element element;
    Int32 database = APIDb_FloorPlanID;
    bool editable = true;
};

struct ProjectState {
    std::vector<StoredElement> elements;  // in the host's element order (creation order)
    std::vector<API_Guid> selection;
    Int32 currentDatabase = APIDb_FloorPlanID;
    UInt32 nextGuid = 1;
};

ProjectState& Project();

// The stored element of a GUID, or null.
StoredElement* FindElement(const API_Guid& guid);

}  // namespace StandIn
