// host/src/project/ElementEdit.h - the edits of elements: drag, rotate, mirror, elevate,
// stretch, vertical stretch and resize, in place or on copies, and copy with paste.
#pragma once

#include "Project.h"

#include <vector>

namespace StandIn {

// Applies the edit to the elements, all or none: each result names the edited element (its own
// GUID, or the copy's without withDelete). Drag, rotation, mirror and resize edit every element;
// a stretch, an elevation or a vertical stretch that leaves an element as it was gives it no
// event. A stretch moves the points inside the fence (every point without one).
// Edited elements get an edit event (4) with their parent and the transformation, copies a
// new-element event (1) and the original's user data.
GSErrCode EditStoredElements(const std::vector<API_Guid>& guids, const API_EditPars& pars,
                             const EditFence* fence, std::vector<API_Guid>* results);

// The element table's edit function (ACAPI_Element_Edit).
void FillEditSlots(std::vector<void*>& table);

}  // namespace StandIn
