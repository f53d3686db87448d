// terrain/SlopeRangeCls.cpp - construction of the slope-range tool class.
#include "SlopeRangeCls.h"

#include "model/SettingsHostDefaults.h"

SlopeRangeCls::SlopeRangeCls()
{
    ResetSlopeRangeSettings(settings);
    settings.SetDefaults(GetDefaultTextFontName());
}
