// shell/LibraryFolder.h - the project's font list.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

// Names of the fonts the add-on offers, built once at initialisation.
extern MV_List<MV_String> FontList;

void BuildFontList();
