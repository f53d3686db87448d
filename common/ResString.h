// common/ResString.h - texts from the add-on's string lists, with the language fallback.
//
// Lists come in seven consecutive ids per purpose: base id + LanguageIndex. Callers pass the
// full id. Lives in the toolkit because the toolkit's own dialogs need their texts; the shell's
// messages (shell/Messages.h) build on it.
#pragma once

#include "MVString.h"

// Entry index (from 1) of list listId; when the list or the entry is missing, the same entry of
// the international list of the same purpose (listId - LanguageIndex + 1); then "_ERR_NO_".
// An empty entry is found and gives the empty text. Never fails; the null string only when
// memory runs out.
MV_String LoadResString(Int16 listId, Int16 index);

// The units of a text for the host's terminated-text calls: "" for the null string.
const GS::UniChar* TextUnits(const MV_String& text);
