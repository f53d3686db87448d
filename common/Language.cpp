// common/Language.cpp - the current language.
//
// The settings store that keeps the user's choice is not read yet: the language stays the
// international one.
#include "Language.h"

Int16 LanguageIndex = 1;

MV_String LanguageCodes[LanguageCount] = {
    MV_String("ita", MV_EncodingSystem), MV_String("int", MV_EncodingSystem),
    MV_String("fra", MV_EncodingSystem), MV_String("ger", MV_EncodingSystem),
    MV_String("spa", MV_EncodingSystem), MV_String("jap", MV_EncodingSystem),
    MV_String("rus", MV_EncodingSystem),
};

bool LoadLanguageSetting(bool /*reread*/)
{
    LanguageIndex = 1;
    return false;
}

void SaveLanguageSetting() {}

void CheckLanguageAvailable() {}

bool ShowLanguageDialog()
{
    return false;
}
