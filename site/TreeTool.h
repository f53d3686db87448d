// site/TreeTool.h - the tree tool: trees placed at clicked points and regenerated.
// Both run inside the caller's undoable command.
//
// Fakes until the tool lands (TreeToolFake.cpp): each logs its call.
#pragma once

#include "common/MVList.h"

#include "HostElements.h"

// terrain: the terrain mesh, or null for none.
void PlaceTree(const API_Element* terrain);
void RegenerateTrees(const MV_List<API_Element>& trees);
