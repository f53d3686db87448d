// common/HostWindows.cpp - window, database and story queries through the host's table.
#include "HostWindows.h"

#include "hostcalls/HostCalls.h"

#include "GSRoot.h"

#include <cstring>

// Asks the host about its front window and current story and switches its current database, each
// time through a zeroed record and a four-letter command code.
Int32 CurrentWindowType()
{
    API_WindowInfo info;
    std::memset(&info, 0, sizeof(info));
    return ACAPI_Database(APICode("GWIN"), &info) == NoError ? info.typeID : 0;
}

GSErrCode SwitchDatabaseTo(Int32 databaseType)
{
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof(info));
    info.typeID = databaseType;
    return ACAPI_Database(APICode("CDAT"), &info);
}

Int32 GetCurrentStoryIndex()
{
    API_StoryInfo info;
    std::memset(&info, 0, sizeof(info));
    if (ACAPI_Environment(APICode("GSTO"), &info) != NoError)
        return NoStoryIndex;
    // The story data is a handle that has to be released here; actStory lies in info itself and
    // stays readable.
    GSHandle stories = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&stories);
    return info.actStory;
}
