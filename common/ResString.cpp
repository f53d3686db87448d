// common/ResString.cpp - string-list lookup through the host's resource module.
#include "ResString.h"

#include "Language.h"

#include "hostcalls/HostCalls.h"

#include "HostResources.h"

#include <string>

namespace {

// Reads one entry; false when the module has no such list or entry.
bool ReadEntry(GSResModule module, Int32 listId, Int16 index, MV_String* text)
{
    // The id comes in as Int32 because the fallback arithmetic can leave the 16-bit range; without
    // this check the cast would wrap to another list.
    if (listId < -32768 || listId > 32767)
        return false;
    const Int32 length = GetIndStringU(Int16(listId), index, module, nullptr, 0);
    // The first call, without a buffer, asks for the length. Negative means not found, while 0 is
    // an empty entry and goes on.
    if (length < 0)
        return false;
    std::u16string units(size_t(length) + 1, u'\0');
    GetIndStringU(Int16(listId), index, module, units.data(), length + 1);
    MV_String result("", MV_EncodingSystem);
    result.AppendChars(units.data(), UInt32(length));
    *text = result;
    return true;
}

}  // namespace

MV_String LoadResString(Int16 listId, Int16 index)
{
    const GSResModule module = ACAPI_GetOwnResModule();
    MV_String text;
    if (ReadEntry(module, listId, index, &text))
        return text;
    // With LanguageIndex 3, list 103 falls back to 103 - 3 + 1 = 101.
    if (ReadEntry(module, Int32(listId) - LanguageIndex + 1, index, &text))
        return text;
    return MV_String("_ERR_NO_", MV_EncodingSystem);
}

const GS::UniChar* TextUnits(const MV_String& text)
{
    return text.buffer != nullptr ? text.buffer : u"";
}
