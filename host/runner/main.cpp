// host/runner/main.cpp - glebixon-host: loads an add-on into the stand-in and runs it.
//
//   glebixon-host --addon PATH [options] --describe
//   glebixon-host --addon PATH [options] SCENARIO...
// Options: --app-id N (the application the host reports), --variant TEXT, --prefs DIR (the
// preferences folder, special location 14; a fresh temporary folder by default, removed at
// exit), --suite-manager (the suite manager add-on answers), --project FILE (a saved project
// that every load in the scripts opens), --progress (the process window is printed as progress
// lines also when the output is not a terminal; on a terminal it always is), --length-unit
// m|cm|mm|ft|in and --decimals N (the length unit and decimals of the dialog manager's unit
// data; metres and 3 by default), --plan FILE.svg (the floor plan's picture as each script
// leaves it, so the last script's remains), --view-3d FILE.png (the same for the picture of
// the model the 3D window shows, in the default view).
// Exit status: 0 success; 1 an expectation failed or a script had an error; 2 bad usage;
// 3 the add-on could not be loaded or refused the host.
#include "Scenario.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInProgress.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The process window as one line: "TITLE: PHASE VALUE/MAXIMUM". On a terminal the line is
// redrawn in place and ended when the window closes; otherwise each phase prints its line
// once, and once more with its last value when the next phase starts or the window closes.
void PrintProgress(const StandIn::ProgressWindow& window, bool terminal)
{
    static size_t printedPhases = 0;
    const auto line = [&](size_t phase) {
        const StandIn::ProgressPhase& p = window.phases[phase];
        return window.title + ": " + p.text + " " + std::to_string(p.value) + "/" +
               std::to_string(p.maximum);
    };
    if (window.phases.empty()) {
        printedPhases = 0;
        return;
    }
    const size_t last = window.phases.size() - 1;
    if (terminal) {
        std::printf("\r\033[K%s%s", line(last).c_str(), window.open ? "" : "\n");
    } else if (!window.open) {
        std::printf("%s\n", line(last).c_str());
        printedPhases = 0;
    } else if (window.phases.size() > printedPhases) {
        if (last > 0)
            std::printf("%s\n", line(last - 1).c_str());
        std::printf("%s\n", line(last).c_str());
        printedPhases = window.phases.size();
    }
    std::fflush(stdout);
}

int Usage()
{
    std::cerr << "usage: glebixon-host --addon PATH [--app-id N] [--variant TEXT] [--prefs DIR]\n"
                 "                     [--suite-manager] [--project FILE] [--progress]\n"
                 "                     [--length-unit m|cm|mm|ft|in] [--decimals N]\n"
                 "                     [--plan FILE.svg] [--view-3d FILE.png]\n"
                 "                     (--describe | SCENARIO...)\n";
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
    std::string plan;
    std::string view3D;
    bool describe = false;
    bool progress = false;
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
        } else if (arg == "--plan" && hasValue) {
            plan = argv[++i];
        } else if (arg == "--view-3d" && hasValue) {
            view3D = argv[++i];
        } else if (arg == "--progress") {
            progress = true;
        } else if (arg == "--length-unit" && hasValue) {
            if (!StandIn::ParseLengthUnit(argv[++i], &env.lengthUnit))
                return Usage();
        } else if (arg == "--decimals" && hasValue) {
            char* end = nullptr;
            const long decimals = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || decimals < 0 || decimals > StandIn::MaxUnitDecimals)
                return Usage();
            env.lengthDecimals = Int32(decimals);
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
        const bool terminal = isatty(STDOUT_FILENO) != 0;
        if (progress || terminal)
            StandIn::SetProgressListener([terminal](const StandIn::ProgressWindow& window) {
                PrintProgress(window, terminal);
            });
        Scenario scenario(addOnPath, env.prefsFolder);
        if (!project.empty())
            scenario.SetStartProject(std::filesystem::absolute(project).string());
        bool ok = true;
        if (!plan.empty())
            scenario.SetPlanFile(plan);
        if (!view3D.empty())
            scenario.SetView3DFile(view3D);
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
