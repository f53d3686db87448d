// shell/LibraryFolder.h - the add-on's library folder, the font list and legacy clean-up.
//
// FontList holds the project's fonts for the dialogs' font choices; RemoveLegacyHelpers deletes
// what earlier versions left in a project. The library folder functions are still placeholders.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

// The project's fonts (font records of attribute type 10), sorted by name without regard to
// case, each name once. Built at initialisation.
extern MV_List<API_FontType> FontList;

// Rebuilds FontList from the project's font attributes; fonts whose header flags are > 0 are
// not offered. Always true.
bool BuildFontList();

// Makes the library folder beside the add-on an active library (with checkActive, only when it
// is not active yet). True when it is active afterwards.
bool EnsureLibraryFolder(bool checkActive);
// Puts the library folder back among the active libraries after a project conversion.
void ReinstallLibraryFolder();
// Deletes the leftovers of earlier versions, in one undo step: slabs whose element ID is exactly
// "GX30 Slab" and the layer "Glebix Hidden". Failures are silent.
void RemoveLegacyHelpers();
