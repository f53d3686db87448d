// common/FontList.cpp - the project's fonts from the host's font attributes.
#include "FontList.h"

#include "hostcalls/ElementCalls.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Holds the font list and rebuilds it from the host's attributes: the records are read in index
// order, sorted by name, and inserted without repeated names. If the host cannot give the number
// of fonts, the list ends up empty.
MV_List<API_FontType> FontList;

namespace {

Int32 CompareFontNames(const API_FontType& a, const API_FontType& b)
{
    return CompareTextNoCase(FontName(a), 0, FontName(b), 0, 0);
}

}  // namespace

MV_String FontName(const API_FontType& font)
{
    // The length is bounded by the field, so a name that fills it without a terminating zero is
    // still read correctly.
    const char* name = font.head.name;
    return MV_String(name, UInt32(strnlen(name, sizeof(font.head.name))), MV_EncodingUTF8);
}

bool BuildFontList()
{
    Int32 count = 0;
    if (ACAPI_Attribute_GetNum(API_FontID, &count) != NoError)
        count = 0;
    FontList.Clear();
    std::vector<API_FontType> fonts;
    // The second limit keeps the index within the Int16 of the header.
    for (Int32 index = 1; index <= count && index <= 0x7FFF; ++index) {
        API_Attribute attribute;
        std::memset(&attribute, 0, sizeof(attribute));
        attribute.header.typeID = API_FontID;
        attribute.header.index = Int16(index);
        if (ACAPI_Attribute_Get(&attribute) != NoError)
            continue;
        // Flags above 0 end the fonts the project offers.
        if (attribute.header.flags > 0)
            break;
        fonts.push_back(attribute.font);
    }
    // Stability matters for duplicates: with "Arial" at index 3 and "ARIAL" at index 7, the record
    // from index 3 comes first and is kept.
    std::stable_sort(fonts.begin(), fonts.end(), [](const API_FontType& a, const API_FontType& b) {
        return CompareFontNames(a, b) < 0;
    });
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (i > 0 && CompareFontNames(fonts[i], fonts[i - 1]) == 0)
            continue;
        FontList.Insert(fonts[i], -1);
    }
    return true;
}
