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

// Rebuilds FontList from the project's font attributes; fonts whose header flags are > 0 are
// not offered. Always true.
bool BuildFontList();

// The font record's name.
MV_String FontName(const API_FontType& font);
