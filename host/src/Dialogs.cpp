// host/src/Dialogs.cpp - the headless dialog manager.
#include "Host.h"

namespace StandIn {

void FillDialogSlots(std::vector<void*>& /*table*/) {}

void ResetDialogs() {}

}  // namespace StandIn
