// hostcalls/LibraryCalls.cpp - the library store's calls through the host's table.
#include "hostcalls/LibraryCalls.h"

#include "hostcalls/HostCalls.h"

namespace {

// Works as HostInterface::CallSlot does: the wrapper names Proc, Args are deduced by value, and
// the lookup runs on each call.
template <typename Proc, typename... Args>
GSErrCode CallLibrary(Int32 slot, Args... args)
{
    auto proc = HostInterface::SlotProc<Proc>(slot);
    return proc ? proc(HostInterface::Token(), args...) : APIERR_MISSINGFUNCTION;
}

}  // namespace

GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart, bool createIfMissing, bool onlyPlaceable)
{
    auto proc = HostInterface::SlotProc<HostProc_LibPart_Search>(Slot_LibPart_Search);
    // Spelled out by hand, with the result CallLibrary would give: APIERR_MISSINGFUNCTION for a
    // null slot, otherwise the host's own code unchanged. The two bools would compile in either
    // order.
    return proc ? proc(HostInterface::Token(), libPart, createIfMissing, onlyPlaceable)
                : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart)
{
    auto proc = HostInterface::SlotProc<HostProc_LibPart_Get>(Slot_LibPart_Get);
    return proc ? proc(HostInterface::Token(), libPart) : APIERR_MISSINGFUNCTION;
}

GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* count,
                                  API_AddParType*** params)
{
    // When the slot is null nothing is written through the pointers, so check the returned code
    // before reading what they point to.
    return CallLibrary<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams, libInd, a, b, count,
                                                   params);
}

GSErrCode ACAPI_LibPart_Create(const API_LibPart* libPart)
{
    return CallLibrary<HostProc_LibPart_Create>(Slot_LibPart_Create, libPart);
}

GSErrCode ACAPI_LibPart_AddSection(const API_LibPartSection* section, GSHandle data)
{
    // The section's data is a handle passed by value; ACAPI_LibPart_GetSection takes the address
    // of a handle instead, because there the data comes back.
    return CallLibrary<HostProc_LibPart_AddSection>(Slot_LibPart_AddSection, section, data);
}

GSErrCode ACAPI_LibPart_Save(API_LibPart* libPart)
{
    return CallLibrary<HostProc_LibPart_Save>(Slot_LibPart_Save, libPart);
}

GSErrCode ACAPI_LibPart_GetSectionList(Int32 libInd, Int32* count,
                                       API_LibPartSection*** sections)
{
    // sections has three stars since it is the address of a handle, and the handle is itself a
    // pointer to a pointer to the records.
    return CallLibrary<HostProc_LibPart_GetSectionList>(Slot_LibPart_GetSectionList, libInd,
                                                        count, sections);
}

GSErrCode ACAPI_LibPart_GetSection(Int32 libInd, const API_LibPartSection* section,
                                   GSHandle* data)
{
    return CallLibrary<HostProc_LibPart_GetSection>(Slot_LibPart_GetSection, libInd, section,
                                                    data);
}

GSErrCode ACAPI_LibPart_UpdateSection(Int32 libInd, const API_LibPartSection* section,
                                      GSHandle data)
{
    return CallLibrary<HostProc_LibPart_UpdateSection>(Slot_LibPart_UpdateSection, libInd,
                                                       section, data);
}

GSErrCode ACAPI_LibPart_ParamsToSection(API_AddParType** params, GSHandle* sectionData)
{
    // params is the handle itself and sectionData the address of one.
    // ACAPI_LibPart_ParamsFromSection mirrors this, so the side with the extra level of
    // indirection is the output.
    return CallLibrary<HostProc_LibPart_ParamsToSection>(Slot_LibPart_ParamsToSection, params,
                                                         sectionData);
}

GSErrCode ACAPI_LibPart_ParamsFromSection(GSHandle sectionData, API_AddParType*** params)
{
    return CallLibrary<HostProc_LibPart_ParamsFromSection>(Slot_LibPart_ParamsFromSection,
                                                           sectionData, params);
}

GSErrCode ACAPI_LibPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramSection,
                                            const API_LibPartDetails* details)
{
    // The section goes over as a handle value and both structs as pointers to const, so no handle
    // variable of the caller's is replaced by this call.
    return CallLibrary<HostProc_LibPart_SetDetails_ParamDef>(Slot_LibPart_SetDetails_ParamDef,
                                                             libPart, paramSection, details);
}
