// host/runner/LibraryActions.cpp - scenario verbs and queries of the library store.
//
// Verbs:
//   library-folder add PATH | library-folder remove PATH
//                         a local library folder joins or leaves the active libraries; PATH is
//                         relative to the script's folder, or starts with "{addon-folder}" (the
//                         folder of the add-on's file, where its VEQ_Library lies)
// Queries: library-folders (the active libraries' folders in order, " | " between them, the
// built-in and embedded ones as "(built-in)" and "(embedded)"), library-part NAME (found,
// missing or unknown; "%20" in NAME is a blank), library-parts-created (the file names of the
// parts saved since load, " | " between them, each with " (owner-writing)" when the mode was on
// when it was started), owner-writing (on or off).
#include "Scenario.h"
#include "StandInLibrary.h"

#include "HostLibrary.h"

namespace {

const std::string kAddOnFolder = "{addon-folder}";

std::string FolderPath(const Scenario& scenario, const std::string& path)
{
    if (path.rfind(kAddOnFolder, 0) == 0)
        return StandIn::AddOnFolder() + path.substr(kAddOnFolder.size());
    return scenario.HostFile(path);
}

bool LibraryFolder(Scenario& scenario, const std::string& rest, std::string* error)
{
    const size_t space = rest.find(' ');
    const std::string how = rest.substr(0, space);
    const std::string path = space == std::string::npos ? "" : rest.substr(space + 1);
    if ((how != "add" && how != "remove") || path.empty())
        return *error = "library-folder needs add|remove PATH", false;
    const std::string folder = FolderPath(scenario, path);
    if (how == "add" ? StandIn::AddLibraryFolder(folder) : StandIn::RemoveLibraryFolder(folder))
        return true;
    return *error = (how == "add" ? "no folder " : "not an active library: ") + folder, false;
}

std::string Decode(std::string text)
{
    for (size_t at; (at = text.find("%20")) != std::string::npos;)
        text.replace(at, 3, " ");
    return text;
}

bool LibraryQuery(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    if (key == "library-folders") {
        value->clear();
        for (const StandIn::ActiveLibrary& library : StandIn::ActiveLibraries()) {
            const std::string shown = library.libraryType == API_BuiltInLibrary  ? "(built-in)"
                                      : library.libraryType == API_EmbeddedLibrary? "(embedded)"
                                                                 : library.path;
            *value += (value->empty() ? "" : " | ") + shown;
        }
        return true;
    }
    if (key.rfind("library-part ", 0) == 0) {
        switch (StandIn::FindLibraryPartState(StandIn::FromUtf8(Decode(key.substr(13))))) {
        case StandIn::LibraryPartState::Found: *value = "found"; break;
        case StandIn::LibraryPartState::Missing: *value = "missing"; break;
        case StandIn::LibraryPartState::Unknown: *value = "unknown"; break;
        }
        return true;
    }
    if (key == "library-parts-created") {
        value->clear();
        for (const StandIn::CreatedLibraryPart& part : StandIn::CreatedLibraryParts()) {
            const size_t slash = part.file.find_last_of('/');
            *value += (value->empty() ? "" : " | ") + part.file.substr(slash + 1) +
                      (part.ownerWriting ? " (owner-writing)" : "");
        }
        return true;
    }
    if (key == "owner-writing") {
        *value = StandIn::OwnerWritingMode() ? "on" : "off";
        return true;
    }
    return false;
}

const ScenarioActions libraryActions({{"library-folder", LibraryFolder}}, LibraryQuery);

}  // namespace
