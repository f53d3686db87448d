// host/src/files/Paths.cpp - host paths, locations, special folders, file deletion and renaming
// over POSIX.
//
// Host paths have the form "C:\dir\name". A POSIX path maps to drive C with its separators
// turned round; any drive letter maps back to the POSIX root.
#include "Files.h"
#include "Host.h"
#include "HostIO.h"
#include "StandIn.h"
#include "WinText.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace StandIn {

namespace {

// Both kinds count, so a path that mixes them, such as "C:\dir/name", still splits before "name".
bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// Index of the last separator, or npos.
size_t LastSeparator(const std::u16string& path)
{
    // The index runs one ahead of the character it tests, because an unsigned i could not go below
    // zero to end the loop. An empty path skips the loop and gives npos.
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1]))
            return i - 1;
    return std::u16string::npos;
}

}  // namespace

// Converts in two passes: the first call measures, the second fills a string of that size. The
// length is passed explicitly, so no terminator is counted into the result.
std::string ToUtf8(const std::u16string& text)
{
    if (text.empty())
        return {};
    const Int32 n = WideCharToMultiByte(65001, 0, text.data(), Int32(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(size_t(n), '\0');
    if (n > 0)
        WideCharToMultiByte(65001, 0, text.data(), Int32(text.size()), out.data(), n, nullptr,
                            nullptr);
    return out;
}

std::u16string FromUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    const Int32 n = MultiByteToWideChar(65001, 0, text.data(), Int32(text.size()), nullptr, 0);
    std::u16string out(size_t(n), u'\0');
    if (n > 0)
        MultiByteToWideChar(65001, 0, text.data(), Int32(text.size()), out.data(), n);
    return out;
}

// "/a/b" becomes "C:\a\b", while a relative "a/b" becomes "a\b" with no drive, so ToPosixPath can
// turn both back.
std::u16string ToHostPath(const std::string& posixPath)
{
    std::u16string path = FromUtf8(posixPath);
    for (char16_t& c : path)
        if (c == u'/')
            c = u'\\';
    // This test has to follow the loop, which has already turned a leading slash into a backslash.
    if (!path.empty() && path[0] == u'\\')
        path = u"C:" + path;
    return path;
}

std::string ToPosixPath(const std::u16string& hostPath)
{
    std::u16string path = hostPath;
    // Only the colon is looked at, so "C:\a" and "D:\a" both end up as "/a".
    if (path.size() >= 2 && path[1] == u':')
        path.erase(0, 2);
    for (char16_t& c : path)
        if (c == u'\\')
            c = u'/';
    return ToUtf8(path);
}

}  // namespace StandIn

namespace IO {

// "C:\dir\name" gives "name". An empty path, one ending in a separator and a bare drive such as
// "C:" have no last name and fail. A null name just asks whether there is one.
GSErrCode Location::GetLastLocalName(Location* name) const
{
    const size_t sep = StandIn::LastSeparator(path_);
    const size_t start = sep == std::u16string::npos ? 0 : sep + 1;
    if (start >= path_.size() || (sep == std::u16string::npos && path_.find(u':') != path_.npos))
        return APIERR_BADPARS;
    if (name != nullptr)
        *name = Location(path_.c_str() + start, Int32(path_.size() - start));
    return NoError;
}

// The separator goes with the name: "C:\dir\name" becomes "C:\dir". "C:\name" becomes "C:", on
// which a further call fails and changes nothing.
GSErrCode Location::DeleteLastLocalName()
{
    const size_t sep = StandIn::LastSeparator(path_);
    if (sep == std::u16string::npos || sep + 1 >= path_.size())
        return APIERR_BADPARS;
    path_.erase(sep);
    return NoError;
}

void Location::AppendToLocal(const Location& name)
{
    if (!path_.empty() && !StandIn::IsSeparator(path_.back()))
        path_ += u'\\';
    path_ += name.path_;
}

GSErrCode GetSpecialLocation(Int32 which, Location* folder)
{
    const std::string& prefs = StandIn::Host().environment.prefsFolder;
    if (which != SpecialLocation_Preferences || prefs.empty() || folder == nullptr)
        return APIERR_BADPARS;
    const std::u16string path = StandIn::ToHostPath(prefs);
    *folder = Location(path.c_str(), Int32(path.size()));
    return NoError;
}

GSErrCode DeleteName(const Location& folder, const Location& name)
{
    // Works on a copy, so the caller's folder keeps its path.
    Location file = folder;
    file.AppendToLocal(name);
    const std::string posix = StandIn::ToPosixPath(std::u16string(file.GetPath()));
    // Folders are not deleted through this call.
    struct stat info {};
    // A failed stat is not reported here; unlink then fails for the same path and its errno gives
    // the error.
    if (::stat(posix.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return IOErr_AccessDenied;
    return ::unlink(posix.c_str()) == 0 ? NoError : StandIn::ErrorFromErrno(errno);
}

GSErrCode RenameName(const Location& folder, const Location& name, const Location& newName)
{
    // Taken before any path is touched, so an injected failure leaves both names as they were.
    if (GSErrCode injected = NoError;
        StandIn::TakeInjectedError(StandIn::FileOperation::Rename, &injected))
        return injected;
    const auto posixOf = [&folder](const Location& n) {
        Location file = folder;
        file.AppendToLocal(n);
        return StandIn::ToPosixPath(std::u16string(file.GetPath()));
    };
    const std::string from = posixOf(name);
    const std::string to = posixOf(newName);
    // Folders are not renamed through this call, nor replaced by it.
    struct stat info {};
    // A missing target is the usual case and passes. A missing source passes too and is reported
    // by rename. An existing file under the new name is replaced, as POSIX rename does.
    if ((::stat(from.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) ||
        (::stat(to.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return IOErr_AccessDenied;
    return ::rename(from.c_str(), to.c_str()) == 0 ? NoError : StandIn::ErrorFromErrno(errno);
}

}  // namespace IO
