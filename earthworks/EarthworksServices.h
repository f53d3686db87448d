// earthworks/EarthworksServices.h - state of the earthworks tools that lives as long as the add-on.
#pragma once

#include "HostTypes.h"

// The road element the road section tool worked on last; the null GUID at load.
extern API_Guid RememberedSectionRoad;
