// common/ToolsPlt.cpp - the palette base.
#include "ToolsPlt.h"

void MV_ToolsPlt::Reset()
{
    dialogId = 0;
    open = false;
}
