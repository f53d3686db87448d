// hostcalls/ElementCalls.cpp - element, memo, selection and attribute calls through the table.
#include "hostcalls/ElementCalls.h"

#include "hostcalls/HostCalls.h"

namespace {

// Calls the slot's function with the token first, or answers APIERR_MISSINGFUNCTION.
template <typename Proc, typename... Args>
GSErrCode Call(Int32 slot, Args... args)
{
    // The function is looked up afresh on each call and not cached, so binding another table, or
    // none, takes effect at the next call. Proc cannot be deduced from the arguments, so the
    // wrappers name it.
    auto proc = HostInterface::SlotProc<Proc>(slot);
    // Args are deduced by value, so a reference given here would be copied; wrappers that take a
    // reference therefore pass its address. The compiler checks the arguments against Proc, but
    // not that slot and Proc belong together: each wrapper must name a matching pair.
    return proc ? proc(HostInterface::Token(), args...) : APIERR_MISSINGFUNCTION;
}

}  // namespace

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable,
                              bool ignorePartialSelection, Int32 relativePosition)
{
    // neigs is the address of the caller's handle variable, so the host can store a handle in it.
    // The two bools sit side by side, and swapping them would still compile.
    return Call<HostProc_Selection_Get>(Slot_Selection_Get, info, neigs, onlyEditable,
                                        ignorePartialSelection, relativePosition);
}

GSErrCode ACAPI_Element_Get(API_Element* element, UInt64 mask)
{
    return Call<HostProc_Element_Get>(Slot_Element_Get, element, mask);
}

GSErrCode ACAPI_Element_Select(GSHandle neigs, Int32 count, bool add)
{
    // The handle itself goes over here, not its address as in ACAPI_Selection_Get, so the caller's
    // variable keeps its value.
    return Call<HostProc_Element_Select>(Slot_Element_Select, neigs, count, add);
}

GSErrCode ACAPI_Element_GetElemList(Int16 typeID, GSHandle* guids, UInt32 filterBits,
                                    Int16 variationID)
{
    return Call<HostProc_Element_GetElemList>(Slot_Element_GetElemList, typeID, guids,
                                              filterBits, variationID);
}

bool ACAPI_Element_Filter(const API_Guid& guid, UInt32 filterBits, Int16 variationID)
{
    auto proc = HostInterface::SlotProc<HostProc_Element_Filter>(Slot_Element_Filter);
    // The && stops before the call when the slot is null. False therefore means either that the
    // host answered false or that it could not be asked; the caller cannot tell which.
    return proc != nullptr && proc(HostInterface::Token(), &guid, filterBits, variationID);
}

GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask)
{
    return Call<HostProc_Element_GetMemo>(Slot_Element_GetMemo, &guid, memo, mask);
}

GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo)
{
    return Call<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls, memo);
}

GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** params)
{
    // Takes the address of the handle variable, one level of indirection more than the handle, so
    // the host can reach the variable as well as the storage.
    return Call<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl, params);
}

GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo)
{
    return Call<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults, element, memo);
}

GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo,
                                       const API_Element* mask)
{
    return Call<HostProc_Element_ChangeDefaults>(Slot_Element_ChangeDefaults, element, memo,
                                                 mask);
}

GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo)
{
    return Call<HostProc_Element_Create>(Slot_Element_Create, element, memo);
}

GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask,
                               const API_ElementMemo* memo, UInt64 memoMask, bool withDelete)
{
    return Call<HostProc_Element_Change>(Slot_Element_Change, element, mask, memo, memoMask,
                                         withDelete);
}

GSErrCode ACAPI_Element_ChangeParameters(API_Elem_Head* heads, Int32 count,
                                         const API_Element* defaults, const API_ElementMemo* memo,
                                         const API_Element* mask)
{
    // defaults and mask are both const API_Element pointers, so exchanging them compiles without
    // complaint. The memo goes between them here, while ACAPI_Element_Change takes its mask before
    // the memo.
    return Call<HostProc_Element_ChangeParameters>(Slot_Element_ChangeParameters, heads, count,
                                                   defaults, memo, mask);
}

GSErrCode ACAPI_Element_Delete(const API_Elem_Head* heads, Int32 count)
{
    return Call<HostProc_Element_Delete>(Slot_Element_Delete, heads, count);
}

GSErrCode ACAPI_Element_GetUserData(const API_Elem_Head* head, API_ElementUserData* userData,
                                    UInt32 mask)
{
    return Call<HostProc_Element_GetUserData>(Slot_Element_GetUserData, head, userData, mask);
}

GSErrCode ACAPI_Element_SetUserData(const API_Elem_Head* head,
                                    const API_ElementUserData* userData)
{
    return Call<HostProc_Element_SetUserData>(Slot_Element_SetUserData, head, userData);
}

GSErrCode ACAPI_Element_AttachObserver(const API_Guid& guid, UInt32 flags)
{
    return Call<HostProc_Element_AttachObserver>(Slot_Element_AttachObserver, &guid, flags);
}

GSErrCode ACAPI_Notify_GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask,
                                        API_ElementUserData* userData)
{
    return Call<HostProc_Notify_GetParentElement>(Slot_Notify_GetParentElement, element, memo,
                                                  mask, userData);
}

GSErrCode ACAPI_Notify_GetTranParams(API_ActTranPars* tranPars)
{
    return Call<HostProc_Notify_GetTranParams>(Slot_Notify_GetTranParams, tranPars);
}

GSErrCode ACAPI_Element_Edit(API_Neig* neigs, Int32 count, const API_EditPars& pars)
{
    // pars may be bound to a temporary of the caller's; its address is then good only until the
    // calling expression ends, which covers the host's reading it during the call.
    return Call<HostProc_Element_Edit>(Slot_Element_Edit, neigs, count, &pars);
}

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute)
{
    return Call<HostProc_Attribute_Get>(Slot_Attribute_Get, attribute);
}

GSErrCode ACAPI_Attribute_GetNum(Int16 typeID, Int32* count)
{
    return Call<HostProc_Attribute_GetNum>(Slot_Attribute_GetNum, typeID, count);
}

GSErrCode ACAPI_Attribute_Search(API_Attr_Head* head)
{
    return Call<HostProc_Attribute_Search>(Slot_Attribute_Search, head);
}

GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, void* defs)
{
    // defs is untyped: the compiler cannot check that it suits the attribute, so that stays with
    // the caller.
    return Call<HostProc_Attribute_Create>(Slot_Attribute_Create, attribute, defs);
}

GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, void* defs)
{
    return Call<HostProc_Attribute_Modify>(Slot_Attribute_Modify, attribute, defs);
}

GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head* head)
{
    return Call<HostProc_Attribute_Delete>(Slot_Attribute_Delete, head);
}

GSErrCode ACAPI_Attribute_GetDef(Int16 typeID, Int16 index, API_AttributeDef* defs)
{
    return Call<HostProc_Attribute_GetDef>(Slot_Attribute_GetDef, typeID, index, defs);
}

GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs)
{
    return Call<HostProc_DisposeAttrDefsHdls>(Slot_DisposeAttrDefsHdls, defs);
}

GSErrCode ACAPI_Element_ShapePrims(const API_Elem_Head& head, APIShapePrimsProc proc)
{
    // proc is the caller's callback for the primitives, not the slot's function as the same name
    // means in ACAPI_Element_Filter. With the slot null it is never called.
    return Call<HostProc_Element_ShapePrims>(Slot_Element_ShapePrims, &head, proc);
}

GSErrCode ACAPI_Element_Tool(const API_Elem_Head* heads, Int32 count, Int32 command, void* pars)
{
    // pars goes over as a void pointer, so the caller must make sure it points to what command
    // expects.
    return Call<HostProc_Element_Tool>(Slot_Element_Tool, heads, count, command, pars);
}
