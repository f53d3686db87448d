// common/TextSplit.cpp - cutting an 8-bit text at its separators.
#include "TextSplit.h"

#include <cstring>

void SplitTextByChar(const char* text, char separator, MV_List<MV_String>& pieces)
{
    pieces.Clear();
    if (text == nullptr)
        return;
    // A piece of length 0 is the empty text (a byte length of 0 would read to the terminator).
    const auto append = [&](const char* start, size_t length) {
        pieces.Insert(length == 0 ? MV_String("", MV_EncodingSystem)
                                  : MV_String(start, UInt32(length), MV_EncodingSystem),
                      -1);
    };
    const char* start = text;
    for (const char* at = text; *at != 0; ++at)
        if (*at == separator) {
            append(start, size_t(at - start));
            start = at + 1;
        }
    append(start, std::strlen(start));
}
