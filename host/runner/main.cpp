// host/runner/main.cpp - glebixon-host: loads an add-on into the stand-in and runs it.
//
//   glebixon-host --addon PATH [options] --describe
//   glebixon-host --addon PATH [options] SCENARIO...
// Options: --app-id N (the application the host reports), --variant TEXT, --prefs DIR (the
// preferences folder, special location 14; a fresh temporary folder by default, removed at
// exit), --suite-manager (the suite manager add-on answers), --project FILE (a saved project
// that every load in the scripts opens).
// Exit status: 0 success; 1 an expectation failed or a script had an error; 2 bad usage;
// 3 the add-on could not be loaded or refused the host.
#include "Scenario.h"
#include "StandIn.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: glebixon-host --addon PATH [--app-id N] [--variant TEXT] [--prefs DIR]\n"
                 "                     [--suite-manager] [--project FILE] (--describe | SCENARIO...)\n";
    return 2;
}

int Describe(const std::string& addOnPath)
{
    StandIn::AddOn addOn;
    std::string error;
    if (!addOn.Load(addOnPath, &error) || !addOn.Start(&error)) {
        std::cerr << "glebixon-host: " << error << "\n";
        return 3;
    }
    std::printf("name: %s\n", addOn.Name().c_str());
    std::printf("interface: 0x%X\n", addOn.Exported().interfaceVersion);
    const auto menus = StandIn::RegisteredMenus();
    std::string texts;
    for (const auto& menu : menus)
        for (size_t i = 0; i < menu.texts.size(); ++i)
            texts += (texts.empty() ? "" : " | ") + menu.texts[i];
    std::printf("menu: %s\n", texts.c_str());
    const GSErrCode err = addOn.FreeData();
    if (err != NoError) {
        std::cerr << "glebixon-host: FreeData returned " << ErrorText(err) << "\n";
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string addOnPath;
    std::string prefs;
    std::string project;
    bool describe = false;
    std::vector<std::string> scripts;
    StandIn::Environment& env = StandIn::HostEnvironment();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--addon" && hasValue) {
            addOnPath = argv[++i];
        } else if (arg == "--app-id" && hasValue) {
            char* end = nullptr;
            const long id = std::strtol(argv[++i], &end, 10);
            if (*end != '\0')
                return Usage();
            env.applicationId = Int32(id);
        } else if (arg == "--variant" && hasValue) {
            env.variant = argv[++i];
        } else if (arg == "--prefs" && hasValue) {
            prefs = argv[++i];
        } else if (arg == "--project" && hasValue) {
            project = argv[++i];
        } else if (arg == "--suite-manager") {
            env.suiteManagerPresent = true;
        } else if (arg == "--describe") {
            describe = true;
        } else if (!arg.empty() && arg[0] != '-') {
            scripts.push_back(arg);
        } else {
            return Usage();
        }
    }
    if (addOnPath.empty() || describe == !scripts.empty())
        return Usage();

    std::string ownPrefs;
    if (prefs.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "glebixon-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::cerr << "glebixon-host: cannot make a preferences folder\n";
            return 3;
        }
        prefs = ownPrefs = pattern;
    }
    env.prefsFolder = std::filesystem::absolute(prefs).string();

    int status = 0;
    if (describe) {
        status = Describe(addOnPath);
    } else {
        Scenario scenario(addOnPath, env.prefsFolder);
        if (!project.empty())
            scenario.SetStartProject(std::filesystem::absolute(project).string());
        bool ok = true;
        for (const std::string& script : scripts)
            ok = scenario.RunFile(script) && ok;
        std::printf("scenario: %d passed, %d failed\n", scenario.Passed(), scenario.Failed());
        status = ok && scenario.Failed() == 0 ? 0 : 1;
    }
    if (!ownPrefs.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(ownPrefs, ignored);
    }
    return status;
}
