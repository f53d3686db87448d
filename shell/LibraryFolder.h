// shell/LibraryFolder.h - the add-on's library folder, the font list and legacy clean-up.
//
// The library folder "VEQ_Library" beside the add-on file is kept among the host's active
// libraries; RemoveLegacyHelpers deletes what earlier versions left in a project. The font list
// lives in the toolkit (common/FontList.h) and is reached through this header too.
#pragma once

#include "common/FontList.h"
#include "common/MVString.h"

// The library folder's path: the add-on's folder and "VEQ_Library"; empty when the host does
// not tell the add-on's location.
MV_String LibraryFolderPath();
// Makes the library folder an active library. With checkActive nothing changes when it, or any
// folder named "VEQ_Library" (case ignored), is active already. True when nothing was to be
// done, when the folder does not exist, or when the host accepted it.
bool EnsureLibraryFolder(bool checkActive);
// After a project conversion: every active folder named exactly "VEQ_Library" is dropped and the
// library folder appended last. A failed read of the active libraries changes nothing.
void ReinstallLibraryFolder();
// Whether the path names a folder; false for an empty path.
bool FolderExists(const MV_String& path);
// Deletes the leftovers of earlier versions, in one undo step: slabs whose element ID is exactly
// "GX30 Slab" and the layer "Glebix Hidden". Failures are silent.
void RemoveLegacyHelpers();
