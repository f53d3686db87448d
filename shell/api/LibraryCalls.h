// shell/api/LibraryCalls.h - the host's library store through the host's table.
//
// Library parts are searched by document name and type and read back by index (HostLibrary.h
// describes the record and the answers).
#pragma once

#include "HostLibrary.h"

// Finds the part named by libPart->docu_UName of type libPart->typeID; its index and the rest
// of the record are filled on success.
GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart, bool createIfMissing, bool onlyPlaceable);
// Fills the record of part libPart->index (its file location when libPart->location is set).
GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart);
