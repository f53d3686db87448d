// common/ProductVersion.h - the product's name, version and date, written once for every layer.
//
// The macros let shell/BuildInfo.h join them with the host tag of the build into the add-on's
// name and its version text ("Glebixon 1.1.3.1001 (AC220) 13/05/2019").
#pragma once

#define GLEBIXON_PRODUCT "Glebixon"
#define GLEBIXON_RELEASE "1.1"
#define GLEBIXON_VERSION "1.1.3.1001"
#define GLEBIXON_DATE "13/05/2019"

constexpr char ProductName[] = GLEBIXON_PRODUCT;
constexpr char ProductVersionNumber[] = GLEBIXON_VERSION;
constexpr char ProductDate[] = GLEBIXON_DATE;
