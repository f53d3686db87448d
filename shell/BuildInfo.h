// shell/BuildInfo.h - what distinguishes the two builds: the host interface they declare.
#pragma once

#include "HostApi.h"

#if GLEBIXON_AC == 21
constexpr UInt32 AddOnInterfaceVersion = APIInterfaceVersion21;
constexpr UInt32 AddOnHostVersion = 21000;
constexpr char AddOnName[] = "Glebixon 1.1 (AC210)";
#elif GLEBIXON_AC == 22
constexpr UInt32 AddOnInterfaceVersion = APIInterfaceVersion22;
constexpr UInt32 AddOnHostVersion = 22000;
constexpr char AddOnName[] = "Glebixon 1.1 (AC220)";
#else
#error "GLEBIXON_AC must be 21 or 22"
#endif

constexpr char AddOnDescription[] = "Glebixon";
