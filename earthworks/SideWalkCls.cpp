// earthworks/SideWalkCls.cpp - construction of the sidewalk tool class.
#include "SideWalkCls.h"

SideWalkCls::SideWalkCls()
{
    settings.SetDefaults();
}
