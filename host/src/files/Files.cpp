// host/src/files/Files.cpp - the host's file objects and folder queries over POSIX files.
//
// A file object keeps its host path and opens a POSIX descriptor per Open. System errors map to
// the host's file errors (IOErr_* in HostIO.h). Fault injection (StandInFiles.h) replaces the
// outcome of one call of an operation.
#include "Files.h"
#include "Host.h"
#include "HostIO.h"
#include "StandInFiles.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StandIn {

namespace {

// One slot per operation, counted down by TakeInjection. Arming an operation again overwrites its
// slot, so injections do not queue up.
struct Injected {
    bool armed = false;
    Int32 remaining = 0;  // calls of the operation still let through
    GSErrCode error = NoError;
    UInt32 transferred = 0;
};
std::array<Injected, size_t(FileOperation::Count)> injections;
Int32 injectedCalls = 0;

// The injection due at this call of the operation, taken (disarmed); null when there is none.
const Injected* TakeInjection(FileOperation operation)
{
    Injected& slot = injections[size_t(operation)];
    if (!slot.armed)
        return nullptr;
    // With remaining = 2, the first two calls go through and lower it to 0; the third takes the
    // injection.
    if (slot.remaining > 0) {
        --slot.remaining;
        return nullptr;
    }
    // Only the flag is cleared. The returned pointer refers to the slot itself, so its error and
    // transferred count stay readable until the operation is armed again or StopFileErrors clears
    // the slots.
    slot.armed = false;
    ++injectedCalls;
    return &slot;
}

}  // namespace

// Writes to error only when an injection was due, and uses that injection up.
bool TakeInjectedError(FileOperation operation, GSErrCode* error)
{
    const Injected* injected = TakeInjection(operation);
    if (injected != nullptr)
        *error = injected->error;
    return injected != nullptr;
}

void InjectFileError(FileOperation operation, GSErrCode error, UInt32 transferred)
{
    InjectFileErrorAfter(0, operation, error, transferred);
}

void InjectFileErrorAfter(Int32 successes, FileOperation operation, GSErrCode error,
                          UInt32 transferred)
{
    // Count is the size of the array, not an operation, so it and anything above it would index
    // past the end.
    if (operation >= FileOperation::Count)
        return;
    // A negative number of successes counts as 0: the very next call fails.
    injections[size_t(operation)] = {true, successes < 0 ? 0 : successes, error, transferred};
}

void StopFileErrors()
{
    injections.fill({});
    injectedCalls = 0;
}

Int32 InjectedFileErrors()
{
    return injectedCalls;
}

void ResetFiles()
{
    StopFileErrors();
}

// The File constructor relies on this grouping, since it creates a file only after IOErr_NotFound.
// Codes not listed, such as a full disk or too many open descriptors, become IOErr_System.
GSErrCode ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return IO::IOErr_NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return IO::IOErr_AccessDenied;
    case EINVAL:
        return IO::IOErr_BadParameter;
    default:
        return IO::IOErr_System;
    }
}

}  // namespace StandIn

namespace IO {

namespace {

std::string PosixPathOf(const std::u16string& hostPath)
{
    return StandIn::ToPosixPath(hostPath);
}

// Whether the status of a stat call names a regular file; the error otherwise.
GSErrCode FileStatus(const std::string& posix)
{
    struct stat info {};
    if (::stat(posix.c_str(), &info) != 0)
        return StandIn::ErrorFromErrno(errno);
    // Only folders are turned away, with the same error that EISDIR maps to; a device or a pipe
    // passes. As stat follows symbolic links, a link to a folder counts as a folder.
    return S_ISDIR(info.st_mode) ? IOErr_AccessDenied : NoError;
}

}  // namespace

// A constructor cannot return an error, so the outcome is kept in status_ and Open reports it. An
// injected error also skips the creation of the file.
File::File(const Location& location, OnNotFound onNotFound)
    : path_(location.GetPath(), size_t(location.GetPathLength()))
{
    if (const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::Construct)) {
        status_ = injected->error;
        return;
    }
    const std::string posix = PosixPathOf(path_);
    if (path_.empty()) {
        status_ = IOErr_NotFound;
        return;
    }
    status_ = FileStatus(posix);
    if (status_ == IOErr_NotFound && onNotFound == Create) {
        // Without O_TRUNC, a file that appears between the status check and this call keeps its
        // contents. The descriptor is closed at once; Open gets its own.
        const int fd = ::open(posix.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        status_ = fd < 0 ? StandIn::ErrorFromErrno(errno) : NoError;
        if (fd >= 0)
            ::close(fd);
    }
}

// An error from this close is lost; callers that need to know must call Close themselves.
File::~File()
{
    if (fd_ >= 0)
        ::close(fd_);
}

GSErrCode File::Open(UInt32 openMode, UInt32 /*accessDeniedTreatment*/)
{
    if (const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::Open))
        return injected->error;
    if (status_ != NoError)
        return status_;
    // An object holds one descriptor at a time, and opening it again would lose the first. The
    // upper bound leaves ReadWriteEmptyMode to the default branch below.
    if (fd_ >= 0 || openMode > ReadWriteEmptyMode)
        return IOErr_BadParameter;
    int flags = O_CLOEXEC;
    switch (openMode) {
    case ReadMode: flags |= O_RDONLY; break;
    case ReadWriteMode: flags |= O_RDWR; break;
    case WriteEmptyMode: flags |= O_WRONLY | O_TRUNC; break;
    // With O_APPEND the system puts each write at the end of the file, wherever SetPosition has
    // moved to.
    case AppendMode: flags |= O_WRONLY | O_APPEND; break;
    default: flags |= O_RDWR | O_TRUNC; break;
    }
    // The file may have gone since the object was made: opening never creates it.
    const std::string posix = PosixPathOf(path_);
    // POSIX lets a folder be opened for reading, so open alone would not refuse one.
    if (const GSErrCode err = FileStatus(posix); err != NoError)
        return err;
    const int fd = ::open(posix.c_str(), flags);
    if (fd < 0)
        return StandIn::ErrorFromErrno(errno);
    // The members change only after a successful open, so a failed attempt leaves the object
    // closed and it can be tried again.
    fd_ = fd;
    canRead_ = openMode == ReadMode || openMode == ReadWriteMode || openMode == ReadWriteEmptyMode;
    canWrite_ = openMode != ReadMode;
    return NoError;
}

GSErrCode File::Close()
{
    // An injected error leaves the descriptor open, so a second Close or the destructor still
    // releases it.
    if (const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::Close))
        return injected->error;
    if (fd_ < 0)
        return IOErr_NotOpen;
    const int result = ::close(fd_);
    // Cleared even when close fails: the number may already belong to another file, and closing it
    // again would hit that one.
    fd_ = -1;
    canRead_ = canWrite_ = false;
    return result == 0 ? NoError : StandIn::ErrorFromErrno(errno);
}

GSErrCode File::GetDataLength(UInt64* length) const
{
    if (const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::DataLength))
        return injected->error;
    if (fd_ < 0)
        return IOErr_NotOpen;
    // Asks the descriptor and not the path, so the answer holds even if the file was renamed or
    // deleted after Open.
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return StandIn::ErrorFromErrno(errno);
    if (length != nullptr)
        *length = UInt64(info.st_size);
    return NoError;
}

GSErrCode File::GetDataLength(UInt32* length) const
{
    UInt64 full = 0;
    if (const GSErrCode err = GetDataLength(&full); err != NoError)
        return err;
    // A length of 0xFFFFFFFF still fits; one byte more is refused and length is left unwritten.
    if (full > 0xFFFFFFFFu)
        return IOErr_BadParameter;
    if (length != nullptr)
        *length = UInt32(full);
    return NoError;
}

GSErrCode File::GetPosition(UInt64* position) const
{
    if (fd_ < 0)
        return IOErr_NotOpen;
    // Moving by 0 from the current place returns the offset without changing it.
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0)
        return StandIn::ErrorFromErrno(errno);
    if (position != nullptr)
        *position = UInt64(at);
    return NoError;
}

GSErrCode File::GetAvailable(UInt64* available) const
{
    if (const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::Available))
        return injected->error;
    UInt64 length = 0;
    UInt64 at = 0;
    // This call can also use up an injection armed for DataLength, as can the ones in SetPosition
    // and the 32-bit GetDataLength.
    if (const GSErrCode err = GetDataLength(&length); err != NoError)
        return err;
    if (const GSErrCode err = GetPosition(&at); err != NoError)
        return err;
    // At 30 of 100 bytes, 70 are available. The position can lie past the end if the file was
    // shortened meanwhile, and the unsigned difference would then wrap to a huge number.
    if (available != nullptr)
        *available = at < length ? length - at : 0;
    return NoError;
}

GSErrCode File::SetPosition(UInt64 position)
{
    if (const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::SetPosition))
        return injected->error;
    UInt64 length = 0;
    if (const GSErrCode err = GetDataLength(&length); err != NoError)
        return err;
    // The end itself is allowed, so writing can go on from there; anything beyond is refused and
    // the position stays put.
    if (position > length)
        return IOErr_EndOfData;
    if (::lseek(fd_, off_t(position), SEEK_SET) < 0)
        return StandIn::ErrorFromErrno(errno);
    return NoError;
}

namespace {

// Moves want bytes through the system call step (read or write), retrying interrupted and
// partial calls; a call that moves nothing ends the transfer (the end of the data, for reads).
template <typename Buffer, typename Step>
GSErrCode Transfer(Buffer bytes, UInt32 want, UInt32* done, Step step)
{
    *done = 0;
    // For want = 10, steps returning 4, an interruption and 6 end with done = 10. After an error,
    // done still tells how much had moved. With want = 0 the loop does not run, so a null buffer
    // is never touched.
    while (*done < want) {
        const ssize_t n = step(bytes + *done, want - *done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return StandIn::ErrorFromErrno(errno);
        if (n == 0)
            break;
        *done += UInt32(n);
    }
    return NoError;
}

}  // namespace

GSErrCode File::ReadBin(char* buffer, UInt32 count, UInt32* read)
{
    if (read != nullptr)
        *read = 0;
    // Taken before the checks, so a call on a closed file uses the injection up too.
    const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::Read);
    if (fd_ < 0 || !canRead_)
        return injected != nullptr ? injected->error : IOErr_NotOpen;
    if (buffer == nullptr && count > 0)
        return IOErr_BadParameter;
    // An injection with transferred = 3 on a read of 10 really reads 3 bytes and then reports its
    // error. If transferred is 10 or more, all 10 are read and the error still follows.
    const UInt32 want = injected != nullptr && injected->transferred < count
                            ? injected->transferred : count;
    UInt32 done = 0;
    const GSErrCode err = Transfer(buffer, want, &done,
                                   [this](char* at, UInt32 n) { return ::read(fd_, at, n); });
    if (read != nullptr)
        *read = done;
    // A real error wins over the injected one. Reaching the end of the data is no error here, so
    // callers must compare read with count.
    return err != NoError ? err : injected != nullptr ? injected->error : NoError;
}

GSErrCode File::WriteBin(const char* bytes, UInt32 count, UInt32* written)
{
    if (written != nullptr)
        *written = 0;
    const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::Write);
    if (fd_ < 0 || !canWrite_)
        return injected != nullptr ? injected->error : IOErr_NotOpen;
    if (bytes == nullptr && count > 0)
        return IOErr_BadParameter;
    const UInt32 want = injected != nullptr && injected->transferred < count
                            ? injected->transferred : count;
    UInt32 done = 0;
    GSErrCode err = Transfer(bytes, want, &done,
                             [this](const char* at, UInt32 n) { return ::write(fd_, at, n); });
    // Compared with want and not count, so a write cut short by an injection keeps the injected
    // error. Unlike a read, a short write is always an error.
    if (err == NoError && done < want)
        err = IOErr_System;  // the system took nothing more
    if (written != nullptr)
        *written = done;
    return err != NoError ? err : injected != nullptr ? injected->error : NoError;
}

GSErrCode File::Flush()
{
    if (const auto* injected = StandIn::TakeInjection(StandIn::FileOperation::Flush))
        return injected->error;
    if (fd_ < 0)
        return IOErr_NotOpen;
    // Writes go straight to the system; flushing asks nothing more of a headless host.
    return NoError;
}

GSErrCode GetNameType(const Location& folder, const Location& name, NameType* type)
{
    // AppendToLocal changes the location it is called on, so it works on a copy of the caller's
    // folder.
    Location full = folder;
    full.AppendToLocal(name);
    struct stat info {};
    // Links are followed, so the type is that of their target. When nothing is there, the error is
    // returned and type is left unwritten.
    if (::stat(PosixPathOf(std::u16string(full.GetPath())).c_str(), &info) != 0)
        return StandIn::ErrorFromErrno(errno);
    if (type != nullptr)
        *type = S_ISDIR(info.st_mode) ? NameType::Folder
                : S_ISREG(info.st_mode) ? NameType::File
                                        : NameType::Other;
    return NoError;
}

}  // namespace IO
