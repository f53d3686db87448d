// shell/LibraryFolder.cpp - the font list.
//
// The host's font attributes are not read yet: the list stays empty.
#include "LibraryFolder.h"

MV_List<MV_String> FontList;

void BuildFontList()
{
    FontList.Clear();
}
