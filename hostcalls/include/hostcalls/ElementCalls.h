// hostcalls/ElementCalls.h - host calls on the project's elements, their memos and the selection.
//
// Thin wrappers over the host's table (HostElements.h describes each call); a slot the host left
// empty answers APIERR_MISSINGFUNCTION (false for the filter).
#pragma once

#include "HostElements.h"

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable,
                              bool ignorePartialSelection = true, Int32 relativePosition = 0);
GSErrCode ACAPI_Element_Get(API_Element* element, UInt64 mask = 0);
GSErrCode ACAPI_Element_Select(GSHandle neigs, Int32 count, bool add);

// GUIDs of the current database's elements of a type (0: every type), in the host's order, as a
// new handle of API_Guid records owned by the caller.
GSErrCode ACAPI_Element_GetElemList(Int16 typeID, GSHandle* guids, UInt32 filterBits = 0,
                                    Int16 variationID = 0);
bool ACAPI_Element_Filter(const API_Guid& guid, UInt32 filterBits = APIFilt_None,
                          Int16 variationID = 0);
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo,
                                UInt64 mask = APIMemoMask_All);
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** params);

// The tool defaults of element->header.typeID (and variationID); memo may be null.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo,
                                       const API_Element* mask);
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask,
                               const API_ElementMemo* memo, UInt64 memoMask, bool withDelete);
GSErrCode ACAPI_Element_ChangeParameters(API_Elem_Head* heads, Int32 count,
                                         const API_Element* defaults, const API_ElementMemo* memo,
                                         const API_Element* mask);
GSErrCode ACAPI_Element_Delete(const API_Elem_Head* heads, Int32 count);

GSErrCode ACAPI_Element_GetUserData(const API_Elem_Head* head, API_ElementUserData* userData,
                                    UInt32 mask = 0);
GSErrCode ACAPI_Element_SetUserData(const API_Elem_Head* head,
                                    const API_ElementUserData* userData);
GSErrCode ACAPI_Element_AttachObserver(const API_Guid& guid, UInt32 flags = 0);

// The element as it was before the change or edit event being notified; memo and userData may
// be null.
GSErrCode ACAPI_Notify_GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask,
                                        API_ElementUserData* userData);
// The transformation of the edit being notified.
GSErrCode ACAPI_Notify_GetTranParams(API_ActTranPars* tranPars);
// Applies one edit (move, rotate, mirror, elevate, stretch, resize) to the count elements the
// references name; each reference then names its element after the edit.
GSErrCode ACAPI_Element_Edit(API_Neig* neigs, Int32 count, const API_EditPars& pars);

// Attributes by type and index (index 0 with a name: by name).
GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
GSErrCode ACAPI_Attribute_GetNum(Int16 typeID, Int32* count);
GSErrCode ACAPI_Attribute_Search(API_Attr_Head* head);
GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, void* defs = nullptr);
GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, void* defs = nullptr);
GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head* head);
// A line type's definition as new handles; release them with ACAPI_DisposeAttrDefsHdls.
GSErrCode ACAPI_Attribute_GetDef(Int16 typeID, Int16 index, API_AttributeDef* defs);
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs);

// Streams the element's 2D shape to proc (HostElements.h: the primitives and their parameters).
GSErrCode ACAPI_Element_ShapePrims(const API_Elem_Head& head, APIShapePrimsProc proc);
// A tool command on the elements ('SUSP' on none: groups suspended or in effect again).
GSErrCode ACAPI_Element_Tool(const API_Elem_Head* heads, Int32 count, Int32 command,
                             void* pars);
