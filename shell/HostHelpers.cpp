// shell/HostHelpers.cpp - window queries, text conversion and splitting.
#include "HostHelpers.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/HostWindows.h"

#include <cstring>

namespace {

// A window already in front returns at once, so its selection stays even with clearSelection set.
bool EnsureWindow(Int32 typeID, bool clearSelection)
{
    if (CurrentWindowType() == typeID)
        return true;
    API_WindowInfo info;
    std::memset(&info, 0, sizeof(info));
    info.typeID = typeID;
    if (ACAPI_Automate(APICode("CHWD"), &info) != NoError)
        return false;
    // A null list with count 0 deselects everything. The result is ignored: the switch has
    // succeeded, and that is what the caller is told.
    if (clearSelection)
        ACAPI_Element_Select(nullptr, 0, false);
    return true;
}

// The text in the system code page, handed to a parser; 0-terminated, released afterwards.
template <typename Result, typename Parse>
Result ParseSystemText(const MV_String& text, Parse parse)
{
    // The buffer belongs to this function. The parse result must be a plain value, not a pointer
    // into the bytes, because they are freed before the return.
    MV_TextBuffer buffer = text.ToText(MV_EncodingSystem);
    const Result value = parse(buffer.bytes);
    if (buffer.bytes != nullptr)
        GS::MemoryManager::Free(buffer.bytes);
    return value;
}

}  // namespace

bool EnsureFloorPlan(bool clearSelection)
{
    return EnsureWindow(APIWind_FloorPlanID, clearSelection);
}

bool Ensure3DWindow(bool clearSelection)
{
    return EnsureWindow(APIWind_3DModelID, clearSelection);
}

ElemListPair& InitElementListPair(ElemListPair& pair)
{
    pair.heads.Clear();
    pair.elements.Clear();
    return pair;
}

std::u16string& ToUniString(const MV_String& text, std::u16string* out)
{
    // The copy goes by length and not up to a terminator, so zero units inside the text are kept.
    if (text.buffer == nullptr)
        out->clear();
    else
        out->assign(text.buffer, text.length);
    return *out;
}

MV_String& StringFromWideText(MV_String* out, const GS::UniChar* text)
{
    *out = MV_String();
    if (text == nullptr)
        return *out;
    UInt32 length = 0;
    while (text[length] != 0)
        ++length;
    // A text that is present but has no characters is assigned explicitly, while a null pointer
    // returned above with the default string.
    if (length == 0)
        *out = MV_String("", MV_EncodingSystem);
    else
        out->AppendChars(text, length);
    return *out;
}

double StringToDouble(const MV_String& text)
{
    return ParseSystemText<double>(text, [](const char* bytes) { return ParseReal(bytes); });
}

Int32 StringToInt(const MV_String& text)
{
    return ParseSystemText<Int32>(text, [](const char* bytes) { return ParseInteger(bytes); });
}

// The three trims differ only in the first two flags of Trim: the first is for the start, the
// second for the end.
MV_String& TrimSpaces(const MV_String& source, MV_String* out, bool tabsToo)
{
    return *out = source.Trim(true, true, tabsToo);
}

MV_String& TrimLeadingSpaces(const MV_String& source, MV_String* out, bool tabsToo)
{
    return *out = source.Trim(true, false, tabsToo);
}

MV_String& TrimTrailingSpaces(const MV_String& source, MV_String* out, bool tabsToo)
{
    return *out = source.Trim(false, true, tabsToo);
}

// Without clear, the new lines are added behind those already in the list. At least one line is
// added for every text.
void SplitIntoLines(const MV_String& text, MV_List<MV_String>& lines, bool strip, bool clear)
{
    if (clear)
        lines.Clear();
    if (text.buffer == nullptr) {
        lines.Insert(MV_String("", MV_EncodingSystem), -1);
        return;
    }
    UInt32 start = 0;
    for (UInt32 i = 0; i < text.length; ++i) {
        const GS::UniChar c = text.buffer[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // CR LF counts as one terminator of two units. The bound check comes before the look
        // ahead, so a CR at the very end counts as one.
        const UInt32 terminator = c == u'\r' && i + 1 < text.length && text.buffer[i + 1] == u'\n'
                                      ? 2
                                      : 1;
        // For "a", CR, LF, "b" the terminator is met at i = 1: one unit is taken when stripping,
        // three otherwise. Then i moves to 2 and start to 3, so the LF does not end a second line.
        lines.Insert(text.Substring(start, i - start + (strip ? 0 : terminator)), -1);
        i += terminator - 1;
        start = i + 1;
    }
    // A text ending in a terminator has start equal to its length here, which gives the empty last
    // line.
    lines.Insert(text.Substring(start, text.length - start), -1);
}
