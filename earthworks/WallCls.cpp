// earthworks/WallCls.cpp - construction of the wall tool class.
#include "WallCls.h"

WallCls::WallCls()
{
    settings.Clear();
    settings.SetDefaults();
}
