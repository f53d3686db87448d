// hostcalls/ProjectCalls.h - host calls on the project as a whole: undo steps, module data,
// element numbers of earlier versions.
#pragma once

#include "HostElements.h"

#include <functional>

// Runs body as one undo step named undoText; body's error code is the call's result. A call made
// while a step is open runs inside that step.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniChar* undoText,
                                    const std::function<GSErrCode()>& body);

// The add-on's data stored with the project under a name (the empty name is allowed).
// Get hands over a new handle in info->dataHdl, owned by the caller; APIERR_NOMODULEDATA when
// nothing is stored under the name (Delete too).
GSErrCode ACAPI_ModulData_Store(const API_ModulData* info, const GS::UniChar* name);
GSErrCode ACAPI_ModulData_Get(API_ModulData* info, const GS::UniChar* name);
GSErrCode ACAPI_ModulData_Delete(const GS::UniChar* name);

// The GUID of the element that had the running number index in the database whose identifier
// ('GDAT') is reference; the null GUID when the host knows no such element.
API_Guid HostGuidFromIndex(const API_Guid& reference, Int32 index);
