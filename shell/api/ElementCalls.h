// shell/api/ElementCalls.h - host calls on the project's elements and the selection.
#pragma once

#include "HostElements.h"

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable,
                              bool ignorePartialSelection = true, Int32 relativePosition = 0);
GSErrCode ACAPI_Element_Get(API_Element* element, UInt64 mask = 0);
GSErrCode ACAPI_Element_Select(GSHandle neigs, Int32 count, bool add);

// The element as it was before the change or edit event being notified; memo and userData may
// be null.
GSErrCode ACAPI_Notify_GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask,
                                        API_ElementUserData* userData);
// The transformation of the edit being notified.
GSErrCode ACAPI_Notify_GetTranParams(API_ActTranPars* tranPars);
// The tool defaults of element->header.typeID (and variationID); memo may be null.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
