// earthworks/BuildingCls.cpp - construction of the building-pad tool class.
#include "BuildingCls.h"

BuildingCls::BuildingCls()
{
    settings.Clear();
    settings.SetDefaults();
}
