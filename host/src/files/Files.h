// host/src/files/Files.h - what the stand-in's path and file code share.
#pragma once

#include "HostTypes.h"
#include "StandInFiles.h"

namespace StandIn {

// The host file error (IOErr_* in HostIO.h) for a POSIX errno value.
GSErrCode ErrorFromErrno(int error);

// The error injected for this call of an operation that moves no bytes (the injection is
// taken); false when none is due.
bool TakeInjectedError(FileOperation operation, GSErrCode* error);

}  // namespace StandIn
