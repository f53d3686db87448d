// model/ProjectConversion.h - converting projects of earlier versions of the add-on.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

// Rewrites the legacy tags and objects of the project in the current layout; runs inside the
// caller's undoable command. The host's error code of the first failure, 0 on success.
GSErrCode ConvertLegacyProject(MV_List<MV_String>& names, MV_List<MV_String>& identities,
                               const API_DatabaseInfo& database);
// Recomputes every contour-lines object after a conversion.
void RefreshAllContourLines();
