// common/SettingsStore.h - the shared settings store and the suite marker.
#pragma once

// Whether the suite manager add-on runs beside this one.
bool IsSuitePresent();

// Writes the suite marker file with its "Tessaron Loaded" setting.
bool WriteSuiteMarker(bool loaded);
