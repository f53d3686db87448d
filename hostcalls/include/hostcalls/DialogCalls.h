// hostcalls/DialogCalls.h - palettes registered with the host, through the host's table.
//
// The dialog manager itself (HostDialogs.h) is a host module the add-on calls directly; only
// the palette registration goes through the table. Menu item texts ('SMIT') go through
// ACAPI_Interface and picture conversions ('CMPI', 'CPIC') through ACAPI_Goodies (HostCalls.h),
// with the records of HostDialogs.h.
#pragma once

#include "HostDialogs.h"

// Registers the palette of that reference (its dialog id) for the host's palette messages;
// flags name the windows it is offered in (PaletteFlag_ of HostDialogs.h).
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceId, HostPaletteCallback callback,
                                       Int32 flags, const API_Guid* paletteGuid = nullptr);
GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceId);
