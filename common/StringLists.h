// common/StringLists.h - the base ids of the add-on's string lists and the local-text lookup.
//
// Each purpose has seven lists with consecutive ids, base id + LanguageIndex. Code names the
// base id and reads an entry through LocalString; LoadResString (common/ResString.h) takes the
// full id for the few callers that pick the language themselves.
#pragma once

#include "MVString.h"

namespace StringList {
constexpr Int16 Menu = 32500;          // the add-on's menu (title and items)
constexpr Int16 MenuTexts = 32510;     // menu item texts the palette sets
constexpr Int16 Messages = 32520;      // user messages 1 to 68; entry 54 "Error"
constexpr Int16 Prompts = 32530;       // prompts of interactive input
constexpr Int16 DialogTexts = 32540;   // dialog item texts
constexpr Int16 DialogTitles = 32550;  // dialog titles
constexpr Int16 UndoTexts = 32560;     // undo texts; entry 2 "External command"
constexpr Int16 SosiTexts = 32570;     // SOSI import texts; entries 14 and 16 are messages 69, 70
constexpr Int16 ToolTexts = 32580;     // further texts of tools and dialogs
constexpr Int16 AscTitle = 32590;      // the ASCII grid import title (entry 1)
constexpr Int16 CommonTexts = 32710;   // the toolkit's shared texts; entry 64 "OK"

constexpr Int16 MessageTitleEntry = 54;  // "Error", the title of every message
}  // namespace StringList

// Entry (from 1) of the list of that base id in the current language, with LoadResString's
// fallbacks: the international list, then "_ERR_NO_".
MV_String LocalString(Int16 baseList, Int16 entry);
// Entry of the common texts (StringList::CommonTexts) in the current language.
MV_String CommonText(Int16 entry);
// The undo text of every undoable command: entry 2 of the undo texts ("External command").
MV_String UndoText();
