// host/src/files/Files.h - what the stand-in's path and file code share.
#pragma once

#include "HostTypes.h"

namespace StandIn {

// The host file error (IOErr_* in HostIO.h) for a POSIX errno value.
GSErrCode ErrorFromErrno(int error);

}  // namespace StandIn
