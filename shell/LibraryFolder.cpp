// shell/LibraryFolder.cpp - the library folder, the font list and the legacy clean-up.
//
// Standing in until the host's library store and attributes are used: the font list stays
// empty, the library folder counts as active, and there is nothing of earlier versions to
// delete.
#include "LibraryFolder.h"

MV_List<MV_String> FontList;

void BuildFontList()
{
    FontList.Clear();
}

bool EnsureLibraryFolder(bool /*checkActive*/)
{
    return true;
}

void ReinstallLibraryFolder() {}

void RemoveLegacyHelpers() {}
