// earthworks/DiggingCls.cpp - construction of the plateau tool class.
#include "DiggingCls.h"

DiggingCls::DiggingCls()
{
    settings.Clear();
    SetDefaultPlateauSettings(settings);
}
