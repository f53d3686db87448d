// host/src/dialogs/DialogCodes.h - the coded calls ACAPI_Interface and ACAPI_Goodies, by code.
//
// The dialog manager serves its codes ('SMIT'; 'CMPI', 'CPIC') and answers APIERR_BADPARS for
// codes nobody serves. Other areas of the host add their codes (the library store's 'OPAR',
// 'GPAR', ...) by installing a handler from their own Fill function, before the table is used.
#pragma once

#include "HostApi.h"

#include <vector>

namespace StandIn {

// A handler sets *result and returns true when it serves the code; false passes it on.
using CodeHandler = bool (*)(Int32 code, void* par1, void* par2, GSErrCode* result);
void AddInterfaceHandler(CodeHandler handler);
void AddGoodiesHandler(CodeHandler handler);
// ACAPI_Environment codes other areas serve ('GLIB', 'ALIB', ...); codes no handler serves go
// on to the project's environment.
void AddEnvironmentHandler(CodeHandler handler);
bool DispatchEnvironment(Int32 code, void* par1, void* par2, GSErrCode* result);

// The palette registration slots (Palettes.cpp).
void FillPaletteSlots(std::vector<void*>& table);

}  // namespace StandIn
