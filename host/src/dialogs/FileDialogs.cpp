// host/src/dialogs/FileDialogs.cpp - the host's file dialogs answered by the scripted user, the grid
// settings ('GGRI'), the zoom request ('ZOOM') and the general preferences ('GPRF').
//
// Answers and records are described in StandInFileDialogs.h. The grid record is a fixed one
// with a 1 m snap and main grid; only its neighbour-snap flag can be set. Zoom requests are
// counted. The preferences report the environment's length decimals at byte 18.
#include "DialogState.h"
#include "Host.h"
#include "HostFileDialogs.h"
#include "StandInFileDialogs.h"

#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace StandIn {

namespace {

// State the host calls below share: the zoom counter that ZoomAutomateCode raises and the two
// switches that a scenario sets before the add-on asks for the grid or the preferences.
struct ViewState {
    Int32 zooms = 0;
    bool neighbourSnap = false;
    bool failPreferences = false;
};

ViewState& View()
{
    // A function-local static is built on first use, so the state is ready even if another static
    // initialiser reaches it first.
    static ViewState state;
    return state;
}

// The order matters: ShownFileDialog uses the value as an index into its table of names, so a new
// kind needs a name at the same position.
enum class FileDialogKind { Open, Save, OpenMultiple };

struct FileDialogCall {
    FileDialogKind kind;
    const GS::UniChar* title;
    const DGFileFilter* filter;
};

std::string ShownFileDialog(const FileDialogCall& call)
{
    static const char* const names[] = {"open-file", "save-file", "open-files"};
    const char* ownTitle = call.kind == FileDialogKind::Save ? "Save" : "Open";
    std::string title = call.title != nullptr ? ToUtf8(TextFromUnits(call.title)) : "";
    // A null title and an empty one end up the same here, and both take the default for the kind.
    if (title.empty())
        title = ownTitle;
    const char* extension = call.filter != nullptr ? call.filter->extension : nullptr;
    // "TXT;XYZ" shows as *.TXT;*.XYZ.
    std::string pattern;
    if (extension != nullptr)
        for (std::istringstream in(extension); !in.eof();) {
            // Empty parts are dropped, so "TXT;;XYZ" and "TXT;" yield no bare "*." entry. An
            // extension with no usable part falls through to "*.*".
            std::string one;
            std::getline(in, one, ';');
            if (!one.empty())
                pattern += (pattern.empty() ? "*." : ";*.") + one;
        }
    if (pattern.empty())
        pattern = "*.*";
    return std::string(names[int(call.kind)]) + " \"" + title + "\" " + pattern;
}

// Why the answered path does not fit the dialog; empty when it does.
std::string UnfitPath(FileDialogKind kind, const std::string& path)
{
    // The error_code overloads keep the file system queries from throwing; a path that cannot be
    // examined simply counts as not being a folder or file.
    std::error_code error;
    if (kind == FileDialogKind::Save) {
        // The file to save need not exist yet, but its folder must. A bare name such as "plan.txt"
        // has an empty parent path, which stands for the current folder.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (std::filesystem::is_directory(path, error) ||
            !std::filesystem::is_directory(folder.empty() ? "." : folder, error))
            return "\"" + path + "\" lies in no folder or is one";
        return {};
    }
    if (!std::filesystem::is_regular_file(path, error))
        return "\"" + path + "\" is no file";
    return {};
}

// The chosen files in the host's form; false (reported, recorded) when cancelled or unfit.
bool RunFileDialog(const FileDialogCall& call, std::vector<std::u16string>* chosen)
{
    const std::string shown = ShownFileDialog(call);
    const bool multiple = call.kind == FileDialogKind::OpenMultiple;
    DialogAnswer answer;
    if (!TakeHostDialogAnswer(multiple ? "files" : "file", shown, &answer))
        return false;
    std::string unfit;
    // The first unfit path decides the outcome and the message; the files after it are not
    // examined.
    for (const std::string& file : answer.files)
        if (unfit.empty())
            unfit = UnfitPath(call.kind, file);
    if (!answer.cancel && !unfit.empty())
        ReportScenarioFailure(shown + ": " + unfit + ": cancelled");
    // A scripted cancel and an unfit answer look the same to the add-on and in the record; only
    // the unfit one is also reported as a failure.
    if (answer.cancel || !unfit.empty()) {
        RecordHostDialog(shown + " cancel");
        return false;
    }
    // Paths are added to chosen only after all of them passed, so a false return leaves the
    // caller's list untouched. Two files P and Q are recorded as the dialog text followed by "P |
    // Q".
    std::string record = shown;
    for (size_t i = 0; i < answer.files.size(); ++i) {
        chosen->push_back(ToHostPath(answer.files[i]));
        record += (i == 0 ? " " : " | ") + ToUtf8(chosen->back());
    }
    RecordHostDialog(record);
    return true;
}

// The next word of a path list: up to a blank, or a text in double quotes.
bool NextPath(std::istringstream& in, std::string* path)
{
    in >> std::ws;
    if (in.peek() == '"') {
        in.get();
        // The closing quote is consumed but not stored, which lets a path hold blanks. Without a
        // closing quote the rest of the line is taken.
        return bool(std::getline(in, *path, '"'));
    }
    return bool(in >> *path);
}

}  // namespace

// The return value tells whether the line is a file answer at all; parsed tells whether it is well
// formed, and error is set only when it is not.
bool ParseFileDialogAnswer(const std::string& line, DialogAnswer* answer, std::string* error,
                           bool* parsed)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb != "file" && verb != "files")
        return false;
    answer->hostDialog = verb;
    for (std::string path; NextPath(in, &path);)
        answer->files.push_back(path);
    // Only a lone word counts as cancelling. Quotes are already stripped here, so a file of that
    // name has to be written with a folder, as in "./cancel".
    answer->cancel = answer->files.size() == 1 && answer->files[0] == "cancel";
    if (answer->cancel)
        answer->files.clear();
    *parsed = answer->cancel || answer->files.size() == 1 ||
              (verb == "files" && !answer->files.empty());
    if (!*parsed)
        *error = verb == "file" ? "answer file takes one PATH or cancel"
                                : "answer files takes PATH... or cancel";
    return true;
}

// Returns whether the code belongs to this function, with the outcome of the call in result. For
// other codes result stays as it was.
bool GridDatabaseCode(Int32 code, void* par1, GSErrCode* result)
{
    if (code != APICode("GGRI"))
        return false;
    auto* grid = static_cast<API_GridType*>(par1);
    if (grid == nullptr) {
        *result = APIERR_BADPARS;
        return true;
    }
    // Clearing the whole record first gives the fields not set below a defined value instead of
    // what the add-on's memory held.
    std::memset(grid, 0, sizeof(*grid));
    grid->snapStepX = grid->snapStepY = 1.0;
    grid->mainStepX = grid->mainStepY = 1.0;
    grid->neighbourSnap = View().neighbourSnap ? 1 : 0;
    *result = NoError;
    return true;
}

bool PreferencesEnvironmentCode(Int32 code, void* par1, GSErrCode* result)
{
    if (code != APICode("GPRF"))
        return false;
    auto* prefs = static_cast<API_GeneralPrefs*>(par1);
    // A null record is reported as bad parameters even while a failure is scripted.
    if (prefs == nullptr || View().failPreferences) {
        *result = prefs == nullptr ? APIERR_BADPARS : APIERR_GENERAL;
        return true;
    }
    std::memset(prefs, 0, sizeof(*prefs));
    prefs->decimals = Int16(Host().environment.lengthDecimals);
    *result = NoError;
    return true;
}

bool ZoomAutomateCode(Int32 code, GSErrCode* result)
{
    if (code != APICode("ZOOM"))
        return false;
    ++View().zooms;
    *result = NoError;
    return true;
}

void ResetFileDialogs()
{
    View().zooms = 0;
    View().failPreferences = false;
}

void FailPreferences(bool fail)
{
    // The switch holds for all later requests until it is set to false here or ResetFileDialogs
    // clears it.
    View().failPreferences = fail;
}

Int32 ZoomRequests()
{
    return View().zooms;
}

void SetGridNeighbourSnap(bool on)
{
    View().neighbourSnap = on;
}

}  // namespace StandIn

using namespace StandIn;

namespace {

// Shared by the open and save dialogs. The location is written only when exactly one file was
// chosen; otherwise it keeps its old value.
bool ChooseOne(const FileDialogCall& call, IO::Location* file)
{
    // Checked before an answer is requested, so a faulty call does not get as far as the script.
    if (file == nullptr) {
        ReportScenarioFailure("file dialog: no location to fill");
        return false;
    }
    std::vector<std::u16string> chosen;
    if (!RunFileDialog(call, &chosen) || chosen.size() != 1) {
        if (chosen.size() > 1)
            ReportScenarioFailure(ShownFileDialog(call) + ": one file wanted");
        return false;
    }
    *file = IO::Location(chosen[0].c_str());
    return true;
}

}  // namespace

extern "C" bool DGOpenFileDialog(const GS::UniChar* title, const DGFileFilter* filter,
                                 const IO::Location* /*startFolder*/, IO::Location* file)
{
    return ChooseOne({FileDialogKind::Open, title, filter}, file);
}

extern "C" bool DGSaveFileDialog(const GS::UniChar* title, const DGFileFilter* filter,
                                 const IO::Location* /*startFolder*/,
                                 const GS::UniChar* /*proposedName*/, IO::Location* file)
{
    return ChooseOne({FileDialogKind::Save, title, filter}, file);
}

extern "C" bool DGOpenFilesDialog(const GS::UniChar* title, const DGFileFilter* filter,
                                  const IO::Location* /*startFolder*/, DGFileReceiver receive,
                                  void* userData)
{
    if (receive == nullptr) {
        ReportScenarioFailure("DGOpenFilesDialog: no receiver");
        return false;
    }
    std::vector<std::u16string> chosen;
    if (!RunFileDialog({FileDialogKind::OpenMultiple, title, filter}, &chosen))
        return false;
    // The receiver runs before this function returns, once per file in the order of the answer.
    // The location it is handed lives only for that one call, so its address must not be kept.
    for (const std::u16string& path : chosen) {
        const IO::Location file(path.c_str());
        receive(userData, &file);
    }
    return true;
}
