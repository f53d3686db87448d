// shell/BuildInfo.h - what distinguishes the two builds: the host interface they declare.
#pragma once

#include "common/ProductVersion.h"

#include "HostApi.h"

#if GLEBIXON_AC == 21
constexpr UInt32 AddOnInterfaceVersion = APIInterfaceVersion21;
constexpr UInt32 AddOnHostVersion = 21000;
#elif GLEBIXON_AC == 22
constexpr UInt32 AddOnInterfaceVersion = APIInterfaceVersion22;
constexpr UInt32 AddOnHostVersion = 22000;
#endif

constexpr const char* AddOnName = ProductReleaseName;
constexpr char AddOnDescription[] = GLEBIXON_PRODUCT;
// The version text the about lines are parsed from.
constexpr char ProductVersionText[] =
    GLEBIXON_PRODUCT " " GLEBIXON_VERSION " " GLEBIXON_HOST_TAG " " GLEBIXON_DATE;
