// host/runner/FileActions.cpp - scenario verbs that compare a file with its earlier content.
//
//   keep-file PATH       keeps the file's bytes as they are now (or that it is absent)
// Query: kept-file PATH  "same" when the file holds exactly the kept bytes (or is still
// absent), "differs" otherwise, "not kept" before a keep-file of that path. PATH as for
// file-create. A binary file (the preferences file, say) can be shown unchanged this way where
// file-bytes cannot write its content out.
#include "Scenario.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace {

// The content, or nothing for a missing file.
std::optional<std::string> Content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.good())
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// By the file's path as the host sees it; a later keep of the same file replaces it.
std::map<std::string, std::optional<std::string>>& Kept()
{
    static std::map<std::string, std::optional<std::string>> kept;
    return kept;
}

bool KeepFile(Scenario& scenario, const std::string& rest, std::string* error)
{
    if (rest.empty())
        return *error = "keep-file needs a path", false;
    const std::string path = scenario.HostFile(rest);
    Kept()[path] = Content(path);
    return true;
}

bool KeptFileQuery(const Scenario& scenario, const std::string& key, std::string* value)
{
    if (key.rfind("kept-file ", 0) != 0)
        return false;
    const std::string path = scenario.HostFile(key.substr(10));
    const auto kept = Kept().find(path);
    *value = kept == Kept().end() ? "not kept" : kept->second == Content(path) ? "same" : "differs";
    return true;
}

const ScenarioActions fileActions({{"keep-file", KeepFile}}, KeptFileQuery);

}  // namespace
