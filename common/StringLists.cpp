// common/StringLists.cpp - the local-text lookup over the current language.
#include "StringLists.h"

#include "Language.h"
#include "ResString.h"

MV_String LocalString(Int16 baseList, Int16 entry)
{
    return LoadResString(Int16(baseList + LanguageIndex), entry);
}

MV_String CommonText(Int16 entry)
{
    return LocalString(StringList::CommonTexts, entry);
}

MV_String UndoText()
{
    return LocalString(StringList::UndoTexts, 2);
}
