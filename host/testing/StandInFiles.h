// host/testing/StandInFiles.h - fault injection for the stand-in's file objects.
//
// Tests make one file operation fail the way a disk or a network share would: the next call of
// the operation answers the given error (NoError too) and moves only the given bytes (reads and
// writes), once. Other calls run on the real files. InjectFileErrorAfter(n, ...) lets n more
// calls of the operation run first.
#pragma once

#include "HostTypes.h"

namespace StandIn {

enum class FileOperation : Int32 {
    Construct,  // the status of a new file object
    Open,
    Close,
    DataLength,
    Available,
    SetPosition,
    Read,
    Write,
    Flush,
    Rename,  // RenameName
    Count
};

void InjectFileError(FileOperation operation, GSErrCode error, UInt32 transferred = 0);
void InjectFileErrorAfter(Int32 successes, FileOperation operation, GSErrCode error,
                          UInt32 transferred = 0);
void StopFileErrors();
// Calls answered by an injection since the last StopFileErrors.
Int32 InjectedFileErrors();
void ResetFiles();

}  // namespace StandIn
