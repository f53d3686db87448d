// shell/api/ElementCalls.h - host calls on the project's elements and the selection.
#pragma once

#include "HostElements.h"

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable,
                              bool ignorePartialSelection = true, Int32 relativePosition = 0);
GSErrCode ACAPI_Element_Get(API_Element* element, UInt64 mask = 0);
GSErrCode ACAPI_Element_Select(GSHandle neigs, Int32 count, bool add);
