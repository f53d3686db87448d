// common/Language.h - the current language, its setting and the language dialog.
//
// Every text lookup adds LanguageIndex to a string list's base id: 0 Italian, 1 international,
// 2 French, 3 German, 4 Spanish, 5 Japanese, 6 Russian.
#pragma once

#include "MVString.h"

constexpr Int16 LanguageCount = 7;

extern Int16 LanguageIndex;
// "ita", "int", "fra", "ger", "spa", "jap", "rus", in LanguageIndex order.
extern MV_String LanguageCodes[LanguageCount];

// Reads the language setting into LanguageIndex (1 when there is none or it is not offered);
// with reread the settings file is read again first. False when neither setting exists.
bool LoadLanguageSetting(bool reread);
// Stores the current language's code under "Language_str".
void SaveLanguageSetting();
// Falls back to the international language when the current one is not offered.
void CheckLanguageAvailable();
// The language dialog; true when it was closed with OK.
bool ShowLanguageDialog();
