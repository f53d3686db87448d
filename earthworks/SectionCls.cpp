// earthworks/SectionCls.cpp - construction of the road cross-section tool class.
#include "SectionCls.h"

#include "model/SettingsHostDefaults.h"

SectionCls::SectionCls()
{
    settings.Clear();
    settings.SetDefaults(GetDefaultTextFontName());
}
