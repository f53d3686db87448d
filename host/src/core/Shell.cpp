// host/src/core/Shell.cpp - the system's shell: opening documents, recorded instead of done.
//
// A request is answered as the system answers it: 33 (a handle value above 32) when the file
// exists, 2 (file not found) otherwise. The file text is read in the system code page.
#include "DialogState.h"
#include "Host.h"
#include "WinShell.h"
#include "WinText.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr intptr_t ShellOpened = 33;
constexpr intptr_t ShellFileNotFound = 2;

std::u16string FromSystemText(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return {};
    const Int32 units = MultiByteToWideChar(0, 0, text, -1, nullptr, 0);
    if (units <= 0)
        return {};
    std::u16string out(size_t(units), u'\0');
    MultiByteToWideChar(0, 0, text, -1, out.data(), units);
    out.resize(size_t(units - 1));
    return out;
}

}  // namespace

namespace StandIn {

std::vector<ShellRequest> ShellRequests()
{
    return Dialogs().shellRequests;
}

}  // namespace StandIn

extern "C" intptr_t ShellExecuteA(void* /*hwnd*/, const char* verb, const char* file,
                                  const char* parameters, const char* directory,
                                  Int32 showCommand)
{
    using namespace StandIn;
    ShellRequest request;
    request.verb = ToUtf8(FromSystemText(verb));
    const std::u16string path = FromSystemText(file);
    request.file = ToUtf8(path);
    request.parameters = ToUtf8(FromSystemText(parameters));
    request.directory = ToUtf8(FromSystemText(directory));
    request.showCommand = showCommand;
    std::error_code error;
    const bool exists = !path.empty() && std::filesystem::exists(ToPosixPath(path), error);
    request.result = exists ? ShellOpened : ShellFileNotFound;
    Dialogs().shellRequests.push_back(request);
    return request.result;
}
