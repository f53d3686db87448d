// host/src/files/ResourceModule.h - resources of a loaded add-on: string lists and embedded files.
//
// An add-on carries its resources as one blob in the ELF section ".gxres" of its module file,
// as a Windows module carries a resource section. Blob layout (little-endian):
//   "GXRS", u32 format version 1, u32 entry count, then per entry:
//   char[4] type, i32 id, u32 name length, name bytes, u32 data length, data bytes.
// Type "STR#": data is u32 entry count, then per entry u32 length and UTF-8 bytes.
// Type "FILE": data is the file's bytes, name its file name.
// Type "DLG ": data is u32 dialog kind, u32 width, u32 height, u32 title length, title UTF-8,
//   u32 item count, then per item: u32 id, u32 kind, i32 left, top, width, height, u32 flags
//   (1 minimum, 2 maximum, 4 integer edit, 8 picture style; bits 16-31 the radio group, 0 none),
//   f64 minimum, maximum and value as IEEE bits (u64), u32 text length, text UTF-8. Kinds are the
//   DG_DIALOG_ and DG_ITEM_ numbers of HostDialogs.h.
// Type "DLGH": the item help texts of the dialog of that id: u32 item count, then per item
//   u32 item id, u32 text count (at most 7, one per language), the texts (u32 length, UTF-8).
// Type "DLGT": the tab pages of the dialog of that id: u32 page count, then per page u32 tab
//   control item id and u32 page dialog id, in page order.
// Type "ICON": no data; the name says what the icon shows.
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

struct DialogItemResource {
    Int16 id = 0;
    Int32 kind = 0;
    Int16 left = 0;
    Int16 top = 0;
    Int16 width = 0;
    Int16 height = 0;
    bool hasMinimum = false;
    bool hasMaximum = false;
    double minimum = 0.0;
    double maximum = 0.0;
    double value = 0.0;
    bool integer = false;
    bool pictureStyle = false;  // a button, check box or radio that shows a picture, not a text
    Int32 radioGroup = 0;
    std::u16string text;
};

struct DialogResource {
    Int16 id = 0;
    Int32 kind = 0;
    Int16 width = 0;
    Int16 height = 0;
    std::u16string title;
    std::vector<DialogItemResource> items;  // in resource order; ids are unique
};

// Resource ids are unique per type only: a dialog, an icon and a string list may share one.
struct ResourceModule {
    std::map<Int16, std::vector<std::u16string>> stringLists;
    std::map<Int16, DialogResource> dialogs;
    std::map<Int16, std::string> icons;  // id to name
    // Item help texts: dialog id, item id, the texts by language (index 0 is help index 1).
    std::map<Int16, std::map<Int16, std::vector<std::u16string>>> itemHelp;
    // Tab pages: dialog id to (tab control item, page dialog id), in page order.
    std::map<Int16, std::vector<std::pair<Int16, Int16>>> tabPages;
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
