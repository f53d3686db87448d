// common/Language.h - the current language and the language codes.
//
// Every text lookup adds LanguageIndex to a string list's base id: 0 Italian, 1 international,
// 2 French, 3 German, 4 Spanish, 5 Japanese, 6 Russian.
#pragma once

#include "MVString.h"

constexpr Int16 LanguageCount = 7;

extern Int16 LanguageIndex;
// "ita", "int", "fra", "ger", "spa", "jap", "rus", in LanguageIndex order.
extern MV_String LanguageCodes[LanguageCount];

// Reads the language setting into LanguageIndex, 1 when there is none.
void LoadLanguageSetting();
