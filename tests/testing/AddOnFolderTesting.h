// tests/testing/AddOnFolderTesting.h - a stand-in folder for the add-on file and its manuals.
//
// Folder names a folder of this process in the temporary folder; AddOnPath is the add-on file
// in it (or the folder itself) as the host path the add-on's data-folder service answers. The
// manuals lie in the folder's Documentation: ManualPath is one as the shell is asked to open
// it; UseAddOnFolder empties the folder, leaves Documentation empty and installs the lookup's
// services.
#pragma once

#include "common/LibPartLookup.h"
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

inline std::string ManualPath(const std::filesystem::path& folder, const std::string& name)
{
    return StandIn::ToUtf8(StandIn::ToHostPath((folder / "Documentation" / name).string()));
}

inline void UseAddOnFolder(const std::filesystem::path& folder,
                           decltype(LibPartLookupServices::dataFolderPath) dataFolderPath,
                           decltype(LibPartLookupServices::showAlertBox) showAlertBox)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Documentation");
    LibPartLookupServices services;
    services.dataFolderPath = dataFolderPath;
    services.showAlertBox = showAlertBox;
    SetLibPartLookupServices(services);
}

}  // namespace addon_folder_testing
