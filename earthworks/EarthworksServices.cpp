// earthworks/EarthworksServices.cpp - state of the earthworks tools.
#include "EarthworksServices.h"

API_Guid RememberedSectionRoad = APINULLGuid;
