// fuzz/module-data/ModuleDataFuzz.cpp - the project's module data reader, and read, write, read.
//
// Byte 0 is the block's data version (mostly 1), the rest its bytes, stored under the empty
// name as a project holds it. After loading, the values are stored and loaded again: that
// block must load and storing it give the same block (numbers are written with fixed
// decimals, so the first loading may differ from the second).
#include "FuzzHost.h"

#include "shell/ProjectData.h"
#include "hostcalls/ProjectCalls.h"

namespace {

std::string StoredBlock()
{
    API_ModulData info{};
    if (ACAPI_ModulData_Get(&info, u"") != NoError)
        return "(none)";
    return fuzz_host::TakeBytes(&info.dataHdl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz_host::BindOnce();
    API_ModulData info{};
    info.dataVersion = data[0] < 128 ? 1 : Int32(data[0]);
    info.platformSign = APIPlatformSign_Win;
    info.dataHdl = fuzz_host::NewHandle(data + 1, size - 1);
    if (info.dataHdl == nullptr)
        return 0;
    const GSErrCode stored = ACAPI_ModulData_Store(&info, u"");
    BMKillHandle(&info.dataHdl);
    if (stored != NoError)
        return 0;
    if (LoadProjectData() == 0)
        return 0;
    StoreProjectData();
    const std::string first = StoredBlock();
    LoadProjectData();
    StoreProjectData();
    fuzz_host::ExpectSame("module data block", first, StoredBlock());
    return 0;
}
