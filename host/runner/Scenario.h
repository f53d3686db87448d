// host/runner/Scenario.h - scenario scripts: a user's actions on the host and expectations.
//
// A script is line-based. Blank lines and lines starting with "#" are skipped; a line may start
// with a step label in brackets ("[2.1] menu 32501 1") that failure messages repeat.
//   host KEY VALUE       what the host reports: app-id N, variant TEXT, window floor-plan|3d|
//                        worksheet|section|N, suite-manager yes|no (before load),
//                        length-unit m|cm|mm|ft|in, decimals N (0 to 9), decimal-separator .|,
//                        (the user's unit settings; metres, 3 and "." unless the command line
//                        set others)
//   file-create PATH     creates an empty file; "prefs/NAME" lies in the preferences folder,
//                        other relative paths in the script's folder
//   load                 binds the add-on and calls its entry points up to Initialize, then opens
//                        the runner's --project file if there is one; the script stops when the
//                        add-on refuses or a step fails
//   try-load             the same, recording the results without stopping
//   menu LIST ITEM       the user chooses item ITEM (from 1) of the add-on's menu list LIST
//   menu "TITLE" "TEXT"  the user chooses the item showing TEXT in the add-on's menu TITLE
//   unload               FreeData, then the module is closed
//   expect KEY OP VALUE  OP is "=" (equal), "!=" (differ), "~" (contains) or "~=" (the same
//                        words, numbers within 1e-6 relative, 1e-6 absolute below 1); see Query
//   quit                 ends the script
// Areas add their verbs in their own files (host/runner/*Actions.cpp, each listing its verbs
// and queries); among them the 3D window's picture, ViewActions.cpp:
//   view-3d FILE.png [azimuth A] [elevation E] [exaggeration X] [size W H]
// Faults for the next user action, the ones the tests' fault sweeps inject (FaultActions.cpp):
//   fail-allocation N    the N-th allocation from now on fails
//   fail-file CALL N     the N-th call of a file operation (open, read, write, ...) fails
// The solid links' time control, for scripts of the add-on's link order (ModelActions.cpp):
//   link-time hold [SUB] the links made from now on get one time and sub-times rising from SUB
//   link-time release    each link gets a time of its own again
// with the queries "links N", "link N K" and "volume N" of the N-th element.
// An answer announced (dialog, alert, file dialog, input) and not used by the end of the script
// fails the script; the next script starts with none.
// "{version}" stands for the host main version the add-on is built for (22 or 21).
#pragma once

#include "StandIn.h"

#include <memory>
#include <string>
#include <vector>

class Scenario;

// Areas of the host add their own actions and query keys from their own files (see
// ScenarioActions below); the core ones are in Scenario.cpp.
using ScenarioAction = bool (*)(Scenario& scenario, const std::string& rest, std::string* error);
// Sets *value and returns true when the query knows key.
using ScenarioQuery = bool (*)(const Scenario& scenario, const std::string& key,
                               std::string* value);

// Registers actions and queries at start-up: a file-level object of this type in a runner file.
struct ScenarioActions {
    ScenarioActions(std::initializer_list<std::pair<const char*, ScenarioAction>> actions,
                    ScenarioQuery query = nullptr);
};

class Scenario {
public:
    Scenario(std::string addOnPath, std::string prefsFolder);

    // A project file that every load opens once the add-on is initialised.
    void SetStartProject(std::string path) { startProject_ = std::move(path); }

    // A file that the floor plan's picture is written to at the end of every script, before
    // the host is reset (so the last script's plan is what it holds).
    void SetPlanFile(std::string path) { planFile_ = std::move(path); }
    // The same for the picture of the model the 3D window shows, with its default view.
    void SetView3DFile(std::string path) { view3DFile_ = std::move(path); }

    // Runs one script; false when the script could not be read or had an error of its own.
    bool RunFile(const std::string& path);

    // Current value of a query key: name, description, interface, host-version, loaded, menu,
    // menu-list, menu-handlers, notifications, builtin-library, result.check-environment,
    // result.register-interface, result.initialize, result.free-data, result.menu,
    // "file PATH" (exists or absent), "file-bytes PATH" (the content, tab, CR and LF shown as \t,
    // \r and \n; "absent"). Sets known false for an unknown key.
    std::string Query(const std::string& key, bool* known) const;

    int Passed() const { return passed_; }
    int Failed() const { return failed_; }

    // For the areas' actions.
    StandIn::AddOn* LoadedAddOn() const { return loaded_ ? addOn_.get() : nullptr; }
    // A path of the script: "prefs/NAME" lies in the preferences folder, other relative paths
    // in the script's own folder.
    std::string HostFile(const std::string& path) const;
    const std::string& PrefsFolder() const { return prefsFolder_; }

private:
    bool Run(const std::string& verb, const std::string& rest, std::string* error);
    bool Load(bool required, std::string* error);
    void Unload();

    std::string addOnPath_;
    std::string version_;
    std::string startProject_;
    std::string planFile_;
    std::string view3DFile_;
    std::string scriptFolder_;
    std::string prefsFolder_;
    std::unique_ptr<StandIn::AddOn> addOn_;
    bool loaded_ = false;
    bool stop_ = false;
    std::string checkEnvironment_ = "-";
    std::string registerInterface_ = "-";
    std::string initialize_ = "-";
    std::string freeData_ = "-";
    std::string menuResult_ = "-";
    int passed_ = 0;
    int failed_ = 0;
};

// Host error code as text: "0" for success, else 0x followed by eight hex digits.
std::string ErrorText(GSErrCode err);

// The words of text, split at white space.
std::vector<std::string> Words(const std::string& text);
