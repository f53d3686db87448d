// common/ProductVersion.h - the product's name, version and date, written once for every layer.
//
// The macros let shell/BuildInfo.h join them with the host tag of the build into the add-on's
// name and its version text ("Glebixon 1.1.3.1001 (AC220) 13/05/2019").
#pragma once

#define GLEBIXON_PRODUCT "Glebixon"
#define GLEBIXON_RELEASE "1.1"
#define GLEBIXON_VERSION "1.1.3.1001"
#define GLEBIXON_DATE "13/05/2019"

// The host a build is for, as the product's name shows it.
#if GLEBIXON_AC == 21
#define GLEBIXON_HOST_TAG "(AC210)"
#elif GLEBIXON_AC == 22
#define GLEBIXON_HOST_TAG "(AC220)"
#else
#error "GLEBIXON_AC must be 21 or 22"
#endif
constexpr char ProductName[] = GLEBIXON_PRODUCT;
// The name with the release and the host tag: "Glebixon 1.1 (AC220)".
constexpr char ProductReleaseName[] = GLEBIXON_PRODUCT " " GLEBIXON_RELEASE " " GLEBIXON_HOST_TAG;
constexpr char ProductVersionNumber[] = GLEBIXON_VERSION;
constexpr char ProductDate[] = GLEBIXON_DATE;
