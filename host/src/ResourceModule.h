// host/src/ResourceModule.h - resources of a loaded add-on: string lists and embedded files.
//
// An add-on carries its resources as one blob in the ELF section ".gxres" of its module file,
// as a Windows module carries a resource section. Blob layout (little-endian):
//   "GXRS", u32 format version 1, u32 entry count, then per entry:
//   char[4] type, i32 id, u32 name length, name bytes, u32 data length, data bytes.
// Type "STR#": data is u32 entry count, then per entry u32 length and UTF-8 bytes.
// Type "FILE": data is the file's bytes, name its file name.
#pragma once

#include "HostTypes.h"

#include <map>
#include <string>
#include <vector>

namespace StandIn {

struct EmbeddedFile {
    std::string name;
    std::vector<UInt8> data;
};

struct ResourceModule {
    std::map<Int16, std::vector<std::u16string>> stringLists;
    std::vector<EmbeddedFile> files;
};

// Reads the resource section of a module file. False with a message when the file cannot be
// read or its section is malformed; a module without the section has no resources.
bool ReadModuleResources(const std::string& path, ResourceModule* module, std::string* error);

// Parses a resource blob; false with a message naming the entry and the sizes that disagree.
bool ParseResourceBlob(const UInt8* data, size_t size, ResourceModule* module, std::string* error);

// Registry of the modules of loaded add-ons.
GSResModule RegisterResourceModule(ResourceModule module);
void UnregisterResourceModule(GSResModule id);
const ResourceModule* FindResourceModule(GSResModule id);

}  // namespace StandIn
