// earthworks/BasinCls.cpp - construction of the basin tool class.
#include "BasinCls.h"

namespace Basin {

BasinCls::BasinCls()
{
    settings.Clear();
    settings.SetDefaults();
}

}  // namespace Basin
