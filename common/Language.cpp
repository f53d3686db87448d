// common/Language.cpp - the current language and its setting in the settings store.
//
// "Language_str" holds the language's code; the older "Language" holds the index as a number
// and is only read. Japanese and Russian are offered only when the product lists them among its
// additional languages.
#include "Language.h"

#include "SettingsStore.h"

#include "GSRoot.h"

Int16 LanguageIndex = 1;

MV_String LanguageCodes[LanguageCount] = {
    MV_String("ita", MV_EncodingSystem), MV_String("int", MV_EncodingSystem),
    MV_String("fra", MV_EncodingSystem), MV_String("ger", MV_EncodingSystem),
    MV_String("spa", MV_EncodingSystem), MV_String("jap", MV_EncodingSystem),
    MV_String("rus", MV_EncodingSystem),
};

namespace {

constexpr Int16 InternationalLanguage = 1;
// The first index that needs the product's list of additional languages.
constexpr Int16 FirstAdditionalLanguage = 5;
// The old numeric setting knew the languages below this index only.
constexpr Int32 OldSettingLanguageLimit = 6;

bool IsLanguageIndex(Int32 index)
{
    return index >= 0 && index < LanguageCount;
}

}  // namespace

bool LoadLanguageSetting(bool reread)
{
    if (reread)
        ReadSettingsFile(false);
    LanguageIndex = InternationalLanguage;
    MV_String value;
    if (GetSetting(MV_String("Language_str", MV_EncodingSystem), &value, true)) {
        for (Int16 i = 0; i < LanguageCount; ++i) {
            if (CompareTextNoCase(value, 0, LanguageCodes[i], 0, 0) == 0) {
                LanguageIndex = i;
                break;
            }
        }
    } else if (GetSetting(MV_String("Language", MV_EncodingSystem), &value, true)) {
        if (value.GetNumberKind() > 0) {
            MV_TextBuffer text = value.ToText(MV_EncodingSystem);
            // The integer parser wraps modulo 2^32; the real value tells a number out of range.
            const double real = ParseReal(text.bytes);
            const Int32 index = ParseInteger(text.bytes);
            GS::MemoryManager::Free(text.bytes);
            if (real > -1.0 && real < OldSettingLanguageLimit && index >= 0 &&
                index < OldSettingLanguageLimit)
                LanguageIndex = Int16(index);
        }
    } else {
        return false;
    }
    CheckLanguageAvailable();
    return true;
}

void SaveLanguageSetting()
{
    if (!IsLanguageIndex(LanguageIndex))
        LanguageIndex = InternationalLanguage;
    SetSetting(MV_String("Language_str", MV_EncodingSystem), LanguageCodes[LanguageIndex], true);
    CheckLanguageAvailable();
}

void CheckLanguageAvailable()
{
    if (!IsLanguageIndex(LanguageIndex)) {
        LanguageIndex = InternationalLanguage;
        return;
    }
    if (LanguageIndex >= FirstAdditionalLanguage &&
        AdditionalLanguages.FindNoCase(LanguageCodes[LanguageIndex], 0) < 0)
        LanguageIndex = InternationalLanguage;
}
