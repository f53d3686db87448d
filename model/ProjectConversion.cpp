// model/ProjectConversion.cpp - project conversion.
//
// Standing in until the element tags and the site objects exist: there is nothing of an earlier
// layout to convert, and no contour-lines object to refresh.
#include "ProjectConversion.h"

GSErrCode ConvertLegacyProject(MV_List<MV_String>& /*names*/, MV_List<MV_String>& /*identities*/,
                               const API_DatabaseInfo& /*database*/)
{
    return NoError;
}

void RefreshAllContourLines() {}
