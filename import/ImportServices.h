// import/ImportServices.h - what the shell uses of the survey data importers at load time.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostApi.h"

// The offset of the last confirmed import of any importer, kept with the project: the placement
// subtracts it from every point, and "Use previous offset" of the result dialogs takes it.
// (0, 0) means none.
extern API_Coord ImportOffset;

// The SOSI object types the user chose in this run, offered again by the next import.
extern MV_List<MV_String> RememberedSosiTypes;
