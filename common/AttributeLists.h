// common/AttributeLists.h - the add-on's lists of host attributes offered in its dialogs.
//
// Module-level lists, empty at load and released with the module; the font list is FontList
// (FontList.h). The pen and layer lists stay empty; the fill list is filled by the import that
// draws with fills, which empties it first and appends the fills it uses.
#pragma once

#include "FontList.h"
#include "MVList.h"

#include "HostElements.h"

extern MV_List<API_PenType> PenList;
extern MV_List<API_FilltypeType> FillList;
extern MV_List<API_LayerType> LayerList;
