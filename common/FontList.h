// common/FontList.h - the project's fonts, as the dialogs and the font check offer them.
//
// Built from the host's font attributes at initialisation; the toolkit holds it so that every
// layer above can read it.
#pragma once

#include "MVList.h"
#include "MVString.h"

#include "HostElements.h"

// The project's fonts (font records of attribute type 10), sorted by name without regard to
// case, each name once. Built at initialisation.
extern MV_List<API_FontType> FontList;

// Rebuilds FontList from the project's font attributes in index order, up to the first one
// whose header flags are above 0: that font and every later one are not offered. A failed read
// skips that font. Always true.
bool BuildFontList();

// The font record's name.
MV_String FontName(const API_FontType& font);
