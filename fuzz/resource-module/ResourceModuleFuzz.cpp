// fuzz/resource-module/ResourceModuleFuzz.cpp - the resource blob of an add-on module.
//
// The input is the blob of the module's resource section, and a module file of its own (the
// ELF section table is read there). The stand-in has no writer of either (the build tool makes
// the blob), so only the reading is checked.
#include "ResourceModule.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StandIn::ResourceModule module;
    std::string error;
    StandIn::ParseResourceBlob(data, size, &module, &error);
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("glebixon-fuzz-module-" + std::to_string(::getpid())))
                                        .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    StandIn::ResourceModule fromFile;
    StandIn::ReadModuleResources(path, &fromFile, &error);
    std::filesystem::remove(path);
    return 0;
}
