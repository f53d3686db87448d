// host/api/HostIO.h - the host's file-system module: locations, files, folders, deletion.
//
// A location is a path in the host's own form: a drive letter, a colon and backslash-separated
// names ("C:\tmp\prefs\Glebixon_10.prf"). The stand-in maps that form onto POSIX paths at its
// boundary; "/" is accepted as a separator too. A File is the host's file object on a location:
// made once, opened and closed any number of times; every operation answers a host file error
// (IOErr_*) or NoError, and transfers report the bytes actually moved.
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

// --- file errors ------------------------------------------------------------------------------

// The file, or a folder on its path, does not exist.
constexpr GSErrCode IOErr_NotFound = GSErrCode(0x81010100);
// An open mode the host does not know, or an operation that makes no sense in the file's state
// (opening a file that is open, a length that does not fit the 32-bit form).
constexpr GSErrCode IOErr_BadParameter = GSErrCode(0x81010101);
// No permission, a read-only medium, or the name is a folder.
constexpr GSErrCode IOErr_AccessDenied = GSErrCode(0x81010102);
// The file is not open, or not open for that direction (writing a file opened for reading).
constexpr GSErrCode IOErr_NotOpen = GSErrCode(0x81010103);
// A position past the end of the data.
constexpr GSErrCode IOErr_EndOfData = GSErrCode(0x81000100);
// The system failed the operation (input/output error, medium full, too many open files).
constexpr GSErrCode IOErr_System = GSErrCode(0x81010104);

// --- files -------------------------------------------------------------------------------------

class File {
public:
    // What the construction does when no file exists at the location.
    enum OnNotFound : Int32 {
        Fail = 0,    // the status is IOErr_NotFound
        Create = 1,  // an empty file is created (its folder must exist)
    };
    // Open modes: where reading and writing start and whether the content is kept.
    enum OpenMode : UInt32 {
        ReadMode = 0,           // read only, from the start
        ReadWriteMode = 1,      // read and write, from the start, content kept
        WriteEmptyMode = 2,     // write only, the content emptied first
        AppendMode = 3,         // write only, from the end, content kept
        ReadWriteEmptyMode = 4, // read and write, the content emptied first
    };
    // What Open does on a denied access: 0 ask the user, 1 retry once, 2 fail at once. A headless
    // host never asks, so every treatment fails with IOErr_AccessDenied.
    static constexpr UInt32 FailOnAccessDenied = 2;

    File(const Location& location, OnNotFound onNotFound);
    // Closes the file when it is open.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The outcome of the construction: NoError when the file exists (or was created) and is a
    // file. Open answers this error while it is not NoError.
    GSErrCode GetStatus() const { return status_; }

    GSErrCode Open(UInt32 openMode, UInt32 accessDeniedTreatment = FailOnAccessDenied);
    GSErrCode Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Bytes of data in the file; the 32-bit form fails with IOErr_BadParameter from 4 GiB on.
    GSErrCode GetDataLength(UInt32* length) const;
    GSErrCode GetDataLength(UInt64* length) const;
    // Bytes from the position to the end of the data (0 when the position lies beyond it).
    GSErrCode GetAvailable(UInt64* available) const;
    // Absolute position from the start; IOErr_EndOfData past the end of the data.
    GSErrCode SetPosition(UInt64 position);
    GSErrCode GetPosition(UInt64* position) const;

    // Reads up to count bytes at the position; reaching the end is no error, read tells how many
    // came (may be null).
    GSErrCode ReadBin(char* buffer, UInt32 count, UInt32* read = nullptr);
    // Writes count bytes at the position (at the end in AppendMode); written may be null.
    GSErrCode WriteBin(const char* bytes, UInt32 count, UInt32* written = nullptr);
    // Hands written data to the medium.
    GSErrCode Flush();

private:
    std::u16string path_;
    GSErrCode status_ = NoError;
    int fd_ = -1;
    bool canRead_ = false;
    bool canWrite_ = false;
};

// --- folders -----------------------------------------------------------------------------------

enum class NameType : Int32 {
    File = 1,
    Folder = 2,
    Other = 3,  // devices, sockets and the like
};

// The type of a name in a folder (links are followed). IOErr_NotFound when there is none.
GSErrCode GetNameType(const Location& folder, const Location& name, NameType* type);

// The folder of a special location (14: preferences). Non-zero when the host has none.
GSErrCode GetSpecialLocation(Int32 which, Location* folder);

// Deletes the file name in folder: IOErr_NotFound when it is missing, IOErr_AccessDenied when it
// may not be deleted (or is a folder).
GSErrCode DeleteName(const Location& folder, const Location& name);

// Gives the file name in folder the name newName in one step, replacing a file of that name:
// IOErr_NotFound when name is missing, IOErr_AccessDenied when either name is a folder or may
// not be changed.
GSErrCode RenameName(const Location& folder, const Location& name, const Location& newName);

}  // namespace IO
