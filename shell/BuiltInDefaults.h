// shell/BuiltInDefaults.h - the fixed tool defaults of the settings object.
//
// The built-in defaults fill every section when the settings cannot be loaded; the fixed values
// are forced after a successful load; the layer step gives every section's layer field the layer
// of the host's default mesh.
#pragma once

#include "GlobalSettings.h"

// Every section gets its built-in values, in the order the loading applies them; fontName is
// the host's default text font (the empty text when there is none).
void ApplyBuiltInDefaults(GlobalSettingsCls& settings, const MV_String& fontName);
// The same with the font name of the host's text-element defaults.
void ApplyBuiltInDefaults(GlobalSettingsCls& settings);

// The values forced after the sections were read, whatever the preferences held.
void ApplyFixedValues(GlobalSettingsCls& settings);

// The contour-altitude record as loading starts it: altitude 0.0, point pen 4, line pen 64,
// line type 1, layer 1.
void ResetContourAltitude(ContourAltitudeSettings& record);

// Every layer field of every section, the contour-altitude layer included, becomes layer.
void SetLayerFields(GlobalSettingsCls& settings, UInt16 layer);
