// site/TreePresets.h - tree presets: library parts of the tree-settings subtype.
//
// A preset is a copy of the tree part whose parameter defaults are the chosen settings, made a
// child of RV_Settings_SubType (its ancestry section dropped, the spare parameters hidden), so
// that the load button's object settings dialog offers it again.
#pragma once

#include "model/SettingsRecords.h"

// The user picks a preset; its defaults fill work except the slider copies and the layer.
// False when cancelled, or after message 66 for a preset that cannot be used (no part, its
// parameters unreadable, counts outside the dialogs' ranges); work is then unchanged.
bool LoadTreeSettings(TreeSettings& work);
// The user names a new preset in an active library, written from work. Messages 60 (no
// subtype part) and 63 (the tree part's sections unreadable, no parameter section, the part
// not created); nothing is saved then.
void SaveTreeSettings(const TreeSettings& work);
