// fuzz/FuzzHost.h - what the harnesses share: the stand-in bound once, a scratch folder, helpers.
//
// The add-on's readers run with the stand-in underneath, bound as the host binds an add-on
// (interface 22, no Initialize, so token 0 is accepted). The preferences folder is a temporary
// folder of the process, removed at exit; inputs that readers take from files are written there.
#pragma once

#include "FuzzFail.h"

#include "common/MVString.h"
#include "hostcalls/HostCalls.h"

#include "GSRoot.h"
#include "StandIn.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz_host {

inline std::filesystem::path& Folder()
{
    static std::filesystem::path folder;
    return folder;
}

// Binds the stand-in's function table on the first call; later calls do nothing.
inline void BindOnce()
{
    static std::vector<void*> table;
    if (!table.empty())
        return;
    Folder() = std::filesystem::temp_directory_path() /
               ("glebixon-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    StandIn::ResetHost();
    StandIn::HostEnvironment() = StandIn::Environment();
    StandIn::HostEnvironment().prefsFolder = Folder().string();
    table = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table.data());
}

inline std::string WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = Folder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path.string();
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The start of a harness whose first byte is its options and the rest a file: binds the
// stand-in, writes the rest to the folder's file NAME and gives the options byte; false for
// empty input.
inline bool OptionsAndFile(const uint8_t* data, size_t size, const std::string& name,
                           uint8_t* options)
{
    BindOnce();
    if (size == 0)
        return false;
    *options = data[0];
    WriteFile(name, data + 1, size - 1);
    return true;
}

// The host path of a file of the folder, as the add-on names files.
inline MV_String HostPath(const std::string& name)
{
    const std::u16string host = StandIn::ToHostPath((Folder() / name).string());
    MV_String path("", MV_EncodingSystem);
    path.AppendChars(host.data(), UInt32(host.size()));
    return path;
}

// The handle's bytes (none for a null handle); TakeBytes frees the handle too.
inline std::string HandleBytes(GSHandle handle)
{
    return handle == nullptr ? std::string()
                             : std::string(*handle, size_t(BMGetHandleSize(handle)));
}
inline std::string TakeBytes(GSHandle* handle)
{
    std::string bytes = HandleBytes(*handle);
    BMKillHandle(handle);
    return bytes;
}

// A new handle holding the bytes; null when the allocation fails.
inline GSHandle NewHandle(const void* data, size_t size)
{
    GSHandle handle = BMAllocateHandle(Int32(size), 0, 0);
    if (handle != nullptr && size > 0)
        std::memcpy(*handle, data, size);
    return handle;
}

}  // namespace fuzz_host
