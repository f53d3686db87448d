// host/src/dialogs/FolderDialog.cpp - the host's folder chooser, answered by the scripted user.
//
// "folder PATH" chooses that folder (it must be one), "folder cancel" cancels; an unannounced
// chooser is reported and cancelled. Each chooser is recorded with its title and outcome.
#include "DialogState.h"
#include "Host.h"

#include <filesystem>
#include <system_error>

using namespace StandIn;

extern "C" bool DGFolderDialog(const GS::UniChar* title, IO::Location* folder)
{
    const std::string shown = "folder \"" + ToUtf8(TextFromUnits(title)) + "\"";
    DialogAnswer answer;
    if (folder == nullptr) {
        ReportScenarioFailure("DGFolderDialog: no location to fill");
        return false;
    }
    if (!TakeHostDialogAnswer("folder", shown, &answer))
        return false;
    std::error_code error;
    if (answer.cancel || !std::filesystem::is_directory(answer.folder, error)) {
        if (!answer.cancel)
            ReportScenarioFailure(shown + ": \"" + answer.folder + "\" is no folder: cancelled");
        RecordHostDialog(shown + " cancel");
        return false;
    }
    const std::u16string path = ToHostPath(answer.folder);
    *folder = IO::Location(path.c_str());
    RecordHostDialog(shown + " " + ToUtf8(path));
    return true;
}
