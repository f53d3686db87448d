// import/ImportServices.h - what the shell uses of the survey data importers at load time.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

// The SOSI object types the user chose in this run, offered again by the next import.
extern MV_List<MV_String> RememberedSosiTypes;
