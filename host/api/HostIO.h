// host/api/HostIO.h - the host's file-system module: locations, special folders, deletion.
//
// A location is a path in the host's own form: a drive letter, a colon and backslash-separated
// names ("C:\tmp\prefs\Glebixon_10.prf"). The stand-in maps that form onto POSIX paths at its
// boundary; "/" is accepted as a separator too.
#pragma once

#include "HostTypes.h"

#include <string>

namespace IO {

class Location {
public:
    Location() = default;
    explicit Location(const GS::UniChar* path) : path_(path ? path : u"") {}
    Location(const GS::UniChar* path, Int32 length) : path_(path, size_t(length)) {}

    // The path text (terminated) and its length in units.
    const GS::UniChar* GetPath() const { return path_.c_str(); }
    Int32 GetPathLength() const { return Int32(path_.size()); }
    bool IsEmpty() const { return path_.empty(); }

    // The name after the last separator; APIERR_BADPARS style error (non-zero) when the
    // location has no name after its last separator.
    GSErrCode GetLastLocalName(Location* name) const;
    // Removes the last name and its separator; non-zero when there is none.
    GSErrCode DeleteLastLocalName();
    // Appends a separator and the name.
    void AppendToLocal(const Location& name);

private:
    std::u16string path_;
};

// The folder of a special location (14: preferences). Non-zero when the host has none.
GSErrCode GetSpecialLocation(Int32 which, Location* folder);

// Deletes the file name in folder. Non-zero when it could not be deleted (also when missing).
GSErrCode DeleteName(const Location& folder, const Location& name);

}  // namespace IO
