// host/src/runtime/TreeScripts.h - the routines of the tree part and its style parts (TreeScripts.cpp).
#pragma once

#include "PartRuntime.h"

namespace StandIn {

// RV_TREE ("tree"): the crown symbol in plan; in 3D a branch per row of its arrays drawn by the
// trunk style part and leaves at the tips of the last level by the leaf style part.
bool Tree2D(const PartContext& context, Drawing2D* out, std::string* error);
bool Tree3D(const PartContext& context, PartModel* out, std::string* error);
// The style parts: a unit branch along z from 0 to 1 (radius 1) and a unit leaf at the origin.
bool TrunkLines3D(const PartContext& context, PartModel* out, std::string* error);
bool TrunkCylinders3D(const PartContext& context, PartModel* out, std::string* error);
bool TrunkTapered3D(const PartContext& context, PartModel* out, std::string* error);
bool LeavesCrown3D(const PartContext& context, PartModel* out, std::string* error);
bool LeavesCluster3D(const PartContext& context, PartModel* out, std::string* error);

}  // namespace StandIn
