// shell/LibraryFolder.h - the add-on's library folder, the font list and legacy clean-up.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

// Names of the fonts the add-on offers, built once at initialisation.
extern MV_List<MV_String> FontList;

void BuildFontList();

// Makes the library folder beside the add-on an active library (with checkActive, only when it
// is not active yet). True when it is active afterwards.
bool EnsureLibraryFolder(bool checkActive);
// Puts the library folder back among the active libraries after a project conversion.
void ReinstallLibraryFolder();
// Deletes the leftovers of earlier versions: slabs with the ID "GX30 Slab" and the layer
// "Glebix Hidden".
void RemoveLegacyHelpers();
