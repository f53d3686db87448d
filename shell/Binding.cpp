// shell/Binding.cpp - the module's only two exports: the binding with the host.
#include "BuildInfo.h"
#include "EntryPoints.h"
#include "hostcalls/HostCalls.h"

#include <cstring>

// Exchanges call tables with the host: one function reports the add-on's versions and entry
// points, the other passes the host's function table to HostInterface::BindTable.
#define GLEBIXON_EXPORT extern "C" __attribute__((visibility("default")))

GLEBIXON_EXPORT void GetExportedFuncAddrs(API_ExportedFuncs* funcs)
{
    if (funcs == nullptr)
        return;
    // Fields not assigned below stay zero.
    std::memset(funcs, 0, sizeof(*funcs));
    funcs->interfaceVersion = AddOnInterfaceVersion;
    funcs->checkEnvironment = CheckEnvironment;
    funcs->registerInterface = RegisterInterface;
    funcs->initialize = Initialize;
    funcs->freeData = FreeData;
    funcs->hostVersion = AddOnHostVersion;
}

GLEBIXON_EXPORT void SetImportedFuncAddrs(void* const* table)
{
    HostInterface::BindTable(table);
}
