// common/SettingsStore.cpp - the suite manager check and the suite marker.
//
// Stand-in until the settings store file is built: the suite manager is asked through the host
// only, and no marker file is written.
#include "SettingsStore.h"

#include "shell/api/HostCalls.h"

bool IsSuitePresent()
{
    const API_ModulID suiteManager = {0x54455353, 1};  // developer 'TESS', local id 1
    return ACAPI_Command_Test(&suiteManager, APICode("SUIT"), 0) == NoError;
}

bool WriteSuiteMarker(bool /*loaded*/)
{
    return true;
}
