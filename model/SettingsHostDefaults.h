// model/SettingsHostDefaults.h - the host's tool defaults that the built-in settings take over.
//
// The default text font names the font of the cross-section, marker and slope-range defaults;
// the default mesh's layer becomes every section's layer when the settings are loaded.
#pragma once

#include "common/MVString.h"

// The font name of the host's text-element defaults; the empty text when there is none.
MV_String GetDefaultTextFontName();

// The layer of the host's default mesh element; 1 when the host cannot give it.
Int16 GetDefaultMeshLayer();
