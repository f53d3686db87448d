// tests/testing/AddOnFolderTesting.h - a stand-in folder for the add-on file and its manuals.
//
// Folder names a folder of this process in the temporary folder; AddOnPath is the add-on file
// in it (or the folder itself) as the host path the add-on's data-folder service answers. The
// manuals lie in the folder's Documentation.
#pragma once

#include "common/MVString.h"

#include "StandIn.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace addon_folder_testing {

inline std::filesystem::path Folder(const std::string& name)
{
    return std::filesystem::temp_directory_path() /
           ("glebixon-" + name + "-" + std::to_string(::getpid()));
}

inline MV_String AddOnPath(const std::filesystem::path& folder, bool folderOnly)
{
    const std::filesystem::path path = folderOnly ? folder : folder / "libglebixon22.so";
    return MV_String(StandIn::ToUtf8(StandIn::ToHostPath(path.string())).c_str(), MV_EncodingUTF8);
}

}  // namespace addon_folder_testing
