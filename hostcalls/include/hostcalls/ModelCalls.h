// hostcalls/ModelCalls.h - host calls on elements' 3D models and their solid links.
//
// Thin wrappers over the host's table (Host3D.h describes each call); a slot the host left
// empty answers APIERR_MISSINGFUNCTION.
#pragma once

#include "Host3D.h"

// The element's body range: info->fbody .. info->lbody (fbody above lbody: no body).
GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D* info);
// Fills the component that component->header names (a body by its model index; vertices,
// edges, polygons and polygon edges 1-based within the body read last).
GSErrCode ACAPI_3D_GetComponent(API_Component3D* component);

// Links the operator to the target with the operation ('SSUU', 'SSUD', 'SADD') and flags;
// APIERR_LINKEXIST when the two are linked already.
GSErrCode ACAPI_Element_SolidLink_Create(const API_Guid& target, const API_Guid& operatorGuid,
                                         Int32 operation, Int32 flags);
GSErrCode ACAPI_Element_SolidLink_Remove(const API_Guid& target, const API_Guid& operatorGuid);
// The target's links in link order as a new handle of API_SolidLinkInfo records owned by the
// caller, and their count (count may be null); APIERR_GENERAL and no handle when it has none.
GSErrCode ACAPI_Element_SolidLink_GetOperators(const API_Guid& target, GSHandle* links,
                                               Int32* count);
// The link's time and sub-time, operation and flags, looked up in the target's list;
// APIERR_GENERAL when the two are not linked.
GSErrCode ACAPI_Element_SolidLink_GetTime(const API_Guid& target, const API_Guid& operatorGuid,
                                          UInt32* time, UInt32* subTime);
GSErrCode ACAPI_Element_SolidLink_GetOperation(const API_Guid& target,
                                               const API_Guid& operatorGuid, Int32* operation);
GSErrCode ACAPI_Element_SolidLink_GetFlags(const API_Guid& target, const API_Guid& operatorGuid,
                                           Int32* flags);

// The element's quantities (Host3D.h); the volume of its body with its solid links applied.
GSErrCode ACAPI_Element_GetQuantities(const API_Guid& element, const API_QuantityPar* params,
                                      API_Quantities* quantities, const API_QuantitiesMask* mask);
