// import/SosiReader.cpp - SOSI files into lines, header values, objects and object types.
#include "SosiReader.h"

#include "PointFileReading.h"
#include "SosiDialogs.h"

#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Reads SOSI text files into decoded lines, then interprets the lines as header values, objects
// and a list of object types shared by all files. SosiRead drives the work: SosiReadFile decodes
// each line as it arrives and hands the finished list to SosiParseLines, and the types are sorted
// once reading ends. Tokens are views into the line texts, so they hold only while those lines
// stay unchanged. Errors travel through importer.readError and its file and line fields, from
// which SosiReadErrorText builds the message. The character set has to be known early, because
// each line is decoded only once.
constexpr GS::UniChar Blank = 0x20;
constexpr Int16 ProgressInterpretationEntry = 167;

// The upper halves of the one-byte sets that the system's own conversions lack.
constexpr GS::UniChar Latin6High[128] = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0104, 0x0112, 0x0122, 0x012A, 0x0128, 0x0136, 0x00A7,
    0x013B, 0x0110, 0x0160, 0x0166, 0x017D, 0x00AD, 0x016A, 0x014A,
    0x00B0, 0x0105, 0x0113, 0x0123, 0x012B, 0x0129, 0x0137, 0x00B7,
    0x013C, 0x0111, 0x0161, 0x0167, 0x017E, 0x2015, 0x016B, 0x014B,
    0x0100, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x012E,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x0116, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x0145, 0x014C, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x0168,
    0x00D8, 0x0172, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x0101, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x012F,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x0117, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x0146, 0x014D, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x0169,
    0x00F8, 0x0173, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x0138,
};

// SosiDecodeLine indexes both tables with the byte less 0x80, so entry 0 belongs to byte 0x80.
// Each table needs all 128 entries in byte order.
constexpr GS::UniChar DosN8High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00A4,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// 7-bit Norwegian: the six ASCII brackets are the letters.
GS::UniChar Nd7Unit(unsigned char c)
{
    switch (c) {
    case '[': return 0x00C6;
    case '\\': return 0x00D8;
    case ']': return 0x00C5;
    case '{': return 0x00E6;
    case '|': return 0x00F8;
    case '}': return 0x00E5;
    // A byte of 0x80 or more has no meaning in a 7-bit set and becomes the Unicode replacement
    // character, U+FFFD.
    default: return c < 0x80 ? GS::UniChar(c) : GS::UniChar(0xFFFD);
    }
}

// An empty line counts as ASCII, so SosiDecodeLine sends it down the direct copying path.
bool AsciiOnly(const char* bytes, UInt32 size)
{
    for (UInt32 i = 0; i < size; ++i)
        if ((unsigned char)bytes[i] >= 0x80)
            return false;
    return true;
}

bool TokenAt(const std::vector<SosiToken>& tokens, size_t index, const char* ascii)
{
    return tokens.size() > index && tokens[index].Is(ascii);
}

// An object line: a first token with exactly one leading dot and something after it.
bool IsObjectToken(const SosiToken& first)
{
    // ".KURVE" passes, "..OBJTYPE" fails at its second dot, and a lone "." fails on its length.
    return first.length >= 2 && first.units[0] == '.' && first.units[1] != '.';
}

// Besides the answer, the caller gets the split line in tokens. The header loop of SosiParseLines
// relies on this and does not split again.
bool IsObjectLineText(const MV_String& line, std::vector<SosiToken>& tokens)
{
    SosiSplitTokens(line, tokens);
    return !tokens.empty() && IsObjectToken(tokens[0]);
}

// The three prefixed point readers: origin, minimum, maximum.
bool ReadHeaderPoint(const std::vector<SosiToken>& tokens, const char* prefix, double point[2])
{
    // Nothing is written to point unless the prefix fits and two values follow, so a default
    // already stored there survives other lines.
    if (tokens.size() < 3 || !tokens[0].StartsWith(prefix))
        return false;
    const UInt32 after = UInt32(std::char_traits<char>::length(prefix));
    // The letter after the prefix gives the order of the two values, and the northing always ends
    // up second. "...MIN-N 10 20" therefore gives {20, 10}, while another letter there keeps the
    // order as written.
    const bool northFirst = tokens[0].length > after && tokens[0].units[after] == 'N';
    const double a = tokens[1].Value();
    const double b = tokens[2].Value();
    point[0] = northFirst ? b : a;
    point[1] = northFirst ? a : b;
    return true;
}

// Two token lists, because FindObjectType looks ahead while the tokens of the current object line
// are still held. Keeping them for the whole parse also reuses their memory from line to line.
struct ParseState {
    std::vector<SosiToken> tokens;
    std::vector<SosiToken> scan;
};

// The first "..OBJTYPE" line of exactly two tokens among the object's own lines.
MV_String FindObjectType(const SOSIFileData& file, Int32 objectLine, ParseState& state)
{
    for (Int32 i = objectLine + 1; i < file.lines.count; ++i) {
        // Coordinate lines are passed over without being split. Reading the first character relies
        // on SosiReadFile having trimmed the lines and dropped those shorter than two characters.
        if (file.lines[i].buffer[0] != '.')
            continue;
        // The next object line ends the search, so an object never takes the type of the one after
        // it.
        if (IsObjectLineText(file.lines[i], state.scan))
            break;
        if (state.scan.size() == 2 && state.scan[0].Is("..OBJTYPE"))
            return state.scan[1].Text();
    }
    return MV_String("");
}

std::u16string NameKey(const MV_String& name)
{
    // The key holds the exact UTF-16 units, so names differing only in case are different types. A
    // name without a buffer gives an empty key.
    return std::u16string(reinterpret_cast<const char16_t*>(name.buffer != nullptr ? name.buffer
                                                                                   : u""),
                          name.length);
}

void DeclareCharset(SOSIFileData& file, const SosiToken& name)
{
    file.charsetName = name.Text();
    std::string ascii;
    // Letters outside ASCII become "?", which occurs in none of the known names, so such a name
    // ends as SosiCharsetUnknown. The name as written stays in charsetName.
    for (UInt32 i = 0; i < name.length; ++i)
        ascii += name.units[i] < 0x80 ? char(name.units[i]) : '?';
    file.charset = SosiCharsetOfName(ascii.data(), UInt32(ascii.size()));
}

MV_String AsciiText(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

}  // namespace

// --- tokens ------------------------------------------------------------------------------------

bool SosiToken::Is(const char* ascii) const
{
    // The match is exact and respects case. The closing length test refuses a longer token:
    // "..OBJTYPER" agrees with "..OBJTYPE" in every letter but has one left over.
    UInt32 i = 0;
    for (; ascii[i] != 0; ++i)
        if (i >= length || units[i] != GS::UniChar((unsigned char)ascii[i]))
            return false;
    return i == length;
}

bool SosiToken::StartsWith(const char* ascii) const
{
    for (UInt32 i = 0; ascii[i] != 0; ++i)
        if (i >= length || units[i] != GS::UniChar((unsigned char)ascii[i]))
            return false;
    return true;
}

bool SosiToken::EndsWith(const char* ascii) const
{
    const UInt32 n = UInt32(std::char_traits<char>::length(ascii));
    // Without this test the unsigned subtraction below would wrap around for a token shorter than
    // the ending.
    if (n > length)
        return false;
    for (UInt32 i = 0; i < n; ++i)
        if (units[length - n + i] != GS::UniChar((unsigned char)ascii[i]))
            return false;
    return true;
}

MV_String SosiToken::Text() const
{
    // Builds a string of its own, which stays valid after the line behind the token has gone.
    MV_String text("");
    text.AppendChars(units, length);
    return text;
}

// Accepts a token only when all of it is a number, and leaves *value alone otherwise. The result
// can be infinite, so callers needing a finite number test for that themselves, as Value and the
// unit checks do.
bool SosiToken::Number(double* value) const
{
    // Whole numbers of up to 15 digits, the common case, exactly and at once.
    {
        const bool negative = length > 0 && units[0] == '-';
        UInt32 i = negative ? 1 : 0;
        Int64 whole = 0;
        // The limit on i keeps the sum far below the Int64 maximum of about 9.2e18. A longer token
        // leaves i short of length and goes on to the general path, as does a lone "-", which has
        // no digit.
        for (; i < length && i < 16 && units[i] >= '0' && units[i] <= '9'; ++i)
            whole = whole * 10 + (units[i] - '0');
        if (i == length && length > (negative ? 1u : 0u)) {
            *value = double(negative ? -whole : whole);
            return true;
        }
    }
    // Each character of the token adds at most one to the buffer, so the length test is enough to
    // keep n within it.
    char buffer[64];
    if (length == 0 || length >= sizeof(buffer))
        return false;
    UInt32 i = 0;
    UInt32 n = 0;
    // std::from_chars takes no leading plus sign, so only a minus is copied.
    if (units[0] == '+' || units[0] == '-') {
        if (units[0] == '-')
            buffer[n++] = '-';
        ++i;
    }
    UInt32 digits = 0;
    bool point = false;
    bool exponent = false;
    for (; i < length; ++i) {
        const GS::UniChar u = units[i];
        if (u >= '0' && u <= '9') {
            ++digits;
        } else if (u == '.' && !point && !exponent) {
            point = true;
        } else if ((u == 'e' || u == 'E') && !exponent && digits > 0) {
            // The exponent is stored as a small "e" whichever way it was written, because the
            // search in the out-of-range case looks for that letter only.
            exponent = true;
            buffer[n++] = 'e';
            if (i + 1 < length && (units[i + 1] == '+' || units[i + 1] == '-'))
                buffer[n++] = char(units[++i]);
            // Refuses an exponent without digits, such as "1e" or "1e+".
            if (i + 1 >= length)
                return false;
            continue;
        } else {
            return false;
        }
        buffer[n++] = char(u);
    }
    if (digits == 0)
        return false;
    double v = 0.0;
    // std::from_chars ignores the system's locale, so the decimal sign is a point on every
    // machine.
    const auto result = std::from_chars(buffer, buffer + n, v);
    if (result.ec == std::errc::result_out_of_range && result.ptr == buffer + n) {
        // A number too large (a positive exponent) is infinite, for the points to refuse it;
        // one too small is 0.
        const char* e = static_cast<const char*>(std::memchr(buffer, 'e', n));
        // The sign of the exponent tells the two cases apart: "1e999" becomes infinity, "-1e999"
        // negative infinity and "1e-999" 0.
        const bool large = e != nullptr && !(e + 1 < buffer + n && e[1] == '-');
        *value = large ? (buffer[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
        return true;
    }
    if (result.ec != std::errc() || result.ptr != buffer + n || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

double SosiToken::Value() const
{
    // Always gives a number. What Number refuses or finds infinite goes to ParseReal as
    // system-encoded text, whose buffer belongs to this function and is freed here.
    double v = 0.0;
    if (Number(&v) && std::isfinite(v))
        return v;
    const MV_String text = Text();
    MV_TextBuffer bytes = text.ToText(MV_EncodingSystem);
    v = ParseReal(bytes.bytes != nullptr ? bytes.bytes : "");
    if (bytes.bytes != nullptr)
        GS::MemoryManager::Free(bytes.bytes);
    return v;
}

void SosiSplitTokens(const MV_String& line, std::vector<SosiToken>& tokens)
{
    // Only the blank 0x20 separates; a tab stays inside its token. Runs of blanks give no empty
    // tokens, so "..OBJTYPE  Veg" yields two, of 9 and 3 characters. They point into line.buffer
    // and are void once the line changes.
    tokens.clear();
    const GS::UniChar* u = line.buffer;
    const UInt32 n = line.length;
    UInt32 i = 0;
    while (i < n) {
        while (i < n && u[i] == Blank)
            ++i;
        const UInt32 start = i;
        while (i < n && u[i] != Blank)
            ++i;
        if (i > start)
            tokens.push_back({u + start, i - start});
    }
}

// --- character sets ----------------------------------------------------------------------------

SosiCharset SosiCharsetOfName(const char* name, UInt32 size)
{
    // Case, hyphens and underscores are removed first, so "utf-8" and "UTF_8" are the same name.
    // The comparison is with the whole name, which keeps "ISO8859-10" apart from "ISO8859-1".
    std::string upper(name, size);
    for (char& c : upper)
        c = char(std::toupper((unsigned char)c));
    upper.erase(std::remove(upper.begin(), upper.end(), '-'), upper.end());
    upper.erase(std::remove(upper.begin(), upper.end(), '_'), upper.end());
    if (upper == "UTF8")
        return SosiCharsetUtf8;
    if (upper == "ISO88591")
        return SosiCharsetLatin1;
    if (upper == "ISO885910")
        return SosiCharsetLatin6;
    if (upper == "ANSI")
        return SosiCharsetAnsi;
    if (upper == "DOSN8")
        return SosiCharsetDosN8;
    if (upper == "ND7" || upper == "DECN7")
        return SosiCharsetNd7;
    return SosiCharsetUnknown;
}

bool SosiDecodeLine(const char* bytes, UInt32 size, SosiCharset charset, bool* utf8,
                    MV_String& out)
{
    *utf8 = false;
    // Blanks are byte 0x20 in every set read here.
    while (size > 0 && bytes[0] == ' ') {
        ++bytes;
        --size;
    }
    while (size > 0 && bytes[size - 1] == ' ')
        --size;
    const GS::UniChar* high = charset == SosiCharsetLatin6   ? Latin6High
                              : charset == SosiCharsetDosN8 ? DosN8High
                                                            : nullptr;
    const bool ascii = AsciiOnly(bytes, size);
    // A line with bytes above 0x7F that form valid UTF-8 is read as UTF-8 even if the file
    // declares another set, and *utf8 then reports the difference. The 7-bit set is left out, so
    // its lines are converted byte by byte.
    if (!ascii && charset != SosiCharsetNd7 && IsValidUtf8(bytes, size, true)) {
        *utf8 = charset != SosiCharsetUtf8;
        return out.Assign(bytes, size, MV_EncodingUTF8) && out.buffer != nullptr;
    }
    if (ascii || high != nullptr || charset == SosiCharsetNd7) {
        // One unit more than the text, for the closing zero.
        if (!out.Reserve(size + 1, false))
            return false;
        for (UInt32 i = 0; i < size; ++i) {
            const unsigned char c = (unsigned char)bytes[i];
            // The table is used only for bytes from 0x80 on. A line holding one gets here only
            // with a table or with the 7-bit set, so high is not null at that point.
            out.buffer[i] = charset == SosiCharsetNd7 ? Nd7Unit(c)
                            : c < 0x80               ? GS::UniChar(c)
                                                     : high[c - 0x80];
        }
        out.buffer[size] = 0;
        out.length = size;
        return true;
    }
    // What remains are lines with high bytes that are not valid UTF-8. If the file declared UTF-8,
    // an unknown set or none, they are read in the system's encoding.
    const MV_Encoding encoding = charset == SosiCharsetLatin1 ? MV_EncodingLatin1
                                 : charset == SosiCharsetAnsi ? MV_EncodingWindows1252
                                                              : MV_EncodingSystem;
    return out.Assign(bytes, size, encoding) && out.buffer != nullptr;
}

// --- types -------------------------------------------------------------------------------------

UInt16 SosiGeometryOfKeyword(const SosiToken& keyword)
{
    // The position in the table is the geometry code, so the order is fixed: ".KURVE" gives 3.
    // Matching the end of the keyword disregards its leading dots. No word here ends in another,
    // so at most one fits.
    static const char* const words[] = {"PUNKT",  "SVERM",   "LINJE",  "KURVE",
                                        "BUE",    "BUEP",    "SIRKEL", "SIRKELP",
                                        "BEZIER", "TEKST",   "FLATE"};
    for (UInt16 code = 0; code < 11; ++code)
        if (keyword.EndsWith(words[code]))
            return code;
    return SosiNoGeometry;
}

bool SosiIsTerrainTypeName(const MV_String& type)
{
    std::vector<SosiToken> whole{{type.buffer, type.length}};
    const SosiToken& t = whole[0];
    if (t.units == nullptr)
        return false;
    // Matches a name by its ASCII beginning and end and accepts anything between, so the result
    // does not depend on how a letter in the middle was decoded. The length test keeps the two
    // parts from overlapping.
    auto between = [&t](const char* begin, const char* end) {
        return t.StartsWith(begin) && t.EndsWith(end) &&
               t.length >= std::char_traits<char>::length(begin) +
                               std::char_traits<char>::length(end);
    };
    static const char* const equal[] = {
        "VegkantFiktiv",     "Vegdekkekant", "Vegrekkverk",
        "TerrenglinjeVeg",   "Forsenkningskurve", "Kystkontur",
        "KystkonturTekniskeAnlegg", "Forsenkningspunkt", "Toppunkt",
        "Gangveikant",       "GangSykkelvegkant", "Terrenglinje",
        "ElvBekk"};
    for (const char* name : equal)
        if (t.Is(name))
            return true;
    return between("H", "ydekurve") || between("Veggr", "pen") ||
           between("VegkantAvkj", "rsel") || between("Innsj", "kant");
}

// --- parsing -----------------------------------------------------------------------------------

void SosiParseLines(SOSIFileCls& importer, SOSIFileData& file)
{
    ParseState state;
    std::vector<SosiToken>& tokens = state.tokens;
    // Filled with the types already in the importer, so a type found in several files is listed
    // once, with the settings of its first appearance.
    std::unordered_set<std::u16string> known;
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        known.insert(NameKey(importer.objectTypes[i].name));
    // Each header value is taken from its first valid line; later ones are ignored.
    bool origin = false, unit = false, minimum = false, maximum = false;
    importer.currentLine = 0;
    const Int32 count = file.lines.count;
    while (importer.currentLine < count) {
        // A reference, so each step moves importer.currentLine itself, and an early return leaves
        // it on the line that failed.
        Int32& line = importer.currentLine;
        const MV_String& text = file.lines[line];
        if (file.headerSeen != 0 && text.buffer[0] != '.') {
            ++line;  // no object line
            continue;
        }
        SosiSplitTokens(text, tokens);
        // Only the first ".HODE" opens the header, and it is not stored as an object. A later one
        // would be treated like any other object line.
        if (file.headerSeen == 0 && TokenAt(tokens, 0, ".HODE")) {
            file.headerSeen = 1;
            ++line;
            // The loop stops on the next object line without stepping past it, so the outer loop
            // reads that line as the first object.
            while (line < count && !IsObjectLineText(file.lines[line], tokens)) {
                double value = 0.0;
                if (!origin && ReadHeaderPoint(tokens, "...ORIGO-", file.origin)) {
                    origin = true;
                } else if (!unit && tokens.size() >= 2 && tokens[0].Is("...ENHET")) {
                    unit = true;
                    if (!tokens[1].Number(&value) || !(value > 0.0) || !std::isfinite(value)) {
                        importer.readError = SosiReadBadUnit;
                        importer.readErrorLine = line + 1;
                        return;
                    }
                    file.unit = value;
                } else if (!minimum && ReadHeaderPoint(tokens, "...MIN-", file.minimum)) {
                    minimum = true;
                } else if (!maximum && ReadHeaderPoint(tokens, "...MAX-", file.maximum)) {
                    maximum = true;
                }
                ++line;
            }
            continue;
        }
        if (tokens.empty() || !IsObjectToken(tokens[0])) {
            ++line;
            continue;
        }
        importer.workKeyword = tokens[0].Text();
        importer.workNumber = MV_String("");
        if (tokens.size() > 1) {
            // A copy of the token, so cutting the colon shortens only this view and not the line:
            // "123:" gives the number "123".
            SosiToken number = tokens[1];
            if (number.length > 0 && number.units[number.length - 1] == ':')
                --number.length;
            importer.workNumber = number.Text();
        }
        importer.workCode = SosiGeometryOfKeyword(tokens[0]);
        // The end line sets the flag but is still stored as an object, one without geometry.
        if (tokens[0].Is(".SLUTT"))
            file.endSeen = 1;
        importer.workObjectType = FindObjectType(file, line, state);
        const bool terrain = SosiIsTerrainTypeName(importer.workObjectType);
        // The end line and other lines of no geometry add no untyped entry.
        const bool listed = importer.workObjectType.length > 0 ||
                            importer.workCode != SosiNoGeometry;
        // The insertion into known does two jobs: it remembers the name and tells whether it is
        // new. Names that are not to be listed never reach it.
        if (listed && known.insert(NameKey(importer.workObjectType)).second)
            importer.objectTypes.Insert(SOSIOType(importer.workObjectType, importer.settingsPen,
                                                  importer.settingsLineType, terrain),
                                        -1);
        if (file.objects.count > 0)
            file.objects[file.objects.count - 1].lastLine = line - 1;
        file.objects.Insert(SOSIPrim(importer.workKeyword, importer.workNumber,
                                     importer.workCode, importer.workObjectType, line),
                            -1);
        ++line;
    }
    // The last object has no successor to close it, so it runs to the end of the file.
    if (file.objects.count > 0 && file.objects[file.objects.count - 1].lastLine < 0)
        file.objects[file.objects.count - 1].lastLine = count - 1;
    if (file.headerSeen == 0) {
        importer.readError = SosiReadNoHeader;
        importer.readErrorLine = 0;
    }
}

void SosiSortTypes(SOSIFileCls& importer)
{
    MV_List<SOSIOType>& types = importer.objectTypes;
    // Sorts positions and then copies the entries in that order. Names that compare equal keep
    // their reading order. An index into objectTypes taken before this call no longer fits after
    // it.
    std::vector<Int32> order(size_t(types.count));
    for (Int32 i = 0; i < types.count; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&types](Int32 a, Int32 b) {
        return types[a].name < types[b].name;
    });
    MV_List<SOSIOType> sorted;
    for (Int32 i : order)
        sorted.Insert(types[i], -1);
    types = sorted;
}

// --- reading -----------------------------------------------------------------------------------

SosiReadError SosiReadFile(SOSIFileCls& importer, SOSIFileData& file, ReadProgress* progress)
{
    // Old lines and objects go first, so a file read again does not keep them twice.
    file.lines.Clear();
    file.objects.Clear();
    UInt32 length = 0;
    PointReadError error = PointReadOk;
    importer.readError = SosiReadOk;
    IO::File* channel = OpenPointFile(file.name, &length, &error);
    if (channel == nullptr)
        return importer.readError =
                   error == PointReadTooLarge ? SosiReadTooLarge : SosiReadOpenFailed;
    SosiReadError result = SosiReadOk;
    {
        // The reader has its own block so that it is gone before the channel it reads from is
        // deleted below.
        FileLineReader reader;
        if (progress != nullptr)
            progress->Phase(ProgressReadingEntry, Int32(length), false, 0);
        Int32 lineNumber = 0;
        bool inHeader = true;
        bool hodeSeen = false;
        bool unitSeen = false;
        std::vector<SosiToken> tokens;
        if (reader.Start(channel, length, &error)) {
            auto onLine = [&](const char* bytes, UInt32 size) {
                ++lineNumber;
                // Tested before decoding, so an overlong line is never converted. Returning false
                // stops the reading, and result keeps the cause.
                if (size > SosiMaxLineBytes) {
                    result = SosiReadLongLine;
                    importer.readErrorLine = lineNumber;
                    return false;
                }
                // A byte order mark outweighs the declared set. The set is chosen before the line
                // is examined, so a "..TEGNSETT" line takes effect from the following line on.
                const SosiCharset charset = reader.Bom() ? SosiCharsetUtf8 : file.charset;
                bool utf8 = false;
                // Decoded straight into a new last line, dropped again when it is too short.
                const Int32 before = file.lines.count;
                file.lines.SetSize(before + 1, true);
                // The count shows whether the list could grow; if not, there is no element to
                // decode into.
                if (file.lines.count != before + 1 ||
                    !SosiDecodeLine(bytes, size, charset, &utf8, file.lines[before])) {
                    result = SosiReadNoMemory;
                    return false;
                }
                const MV_String& line = file.lines[before];
                if (utf8)
                    ++file.utf8Lines;
                if (inHeader) {
                    // Lines are split here only up to the first object line other than ".HODE",
                    // which spares the coordinate lines this work. Only the first "..TEGNSETT" is
                    // followed, as it replaces SosiCharsetUndeclared.
                    SosiSplitTokens(line, tokens);
                    if (!tokens.empty() && IsObjectToken(tokens[0]) && !tokens[0].Is(".HODE"))
                        inHeader = false;
                    else if (file.charset == SosiCharsetUndeclared && tokens.size() >= 2 &&
                             tokens[0].Is("..TEGNSETT"))
                        DeclareCharset(file, tokens[1]);
                    else if (!tokens.empty() && tokens[0].Is(".HODE"))
                        hodeSeen = true;
                    else if (hodeSeen && !unitSeen && tokens.size() >= 2 &&
                             tokens[0].Is("...ENHET")) {
                        // Checked here too, to name the line as the file counts it.
                        unitSeen = true;
                        double unit = 0.0;
                        if (!tokens[1].Number(&unit) || !(unit > 0.0) || !std::isfinite(unit)) {
                            result = SosiReadBadUnit;
                            importer.readErrorLine = lineNumber;
                            return false;
                        }
                    }
                }
                // Lines of no or one character are dropped, though lineNumber has counted them.
                // The parser depends on this when it reads the first character without testing the
                // length. The reference line is void after the removal.
                if (line.length <= 1)
                    file.lines.RemoveLast();
                return true;
            };
            while (reader.Next(onLine, &error)) {
                // The product is formed in 64 bits, since the length times the chunk number can
                // exceed 32 bits in a large file.
                if (progress != nullptr)
                    progress->Step(Int32(UInt64(length) * reader.Chunk() /
                                         FileLineReader::ChunkCount));
            }
        }
        // A cause already set by the line handler is kept; the reader's own error is translated
        // only when there is none.
        if (result == SosiReadOk && error != PointReadOk)
            result = error == PointReadNoMemory ? SosiReadNoMemory
                     : error == PointReadNotText ? SosiReadNotText
                                                 : SosiReadFailed;
    }
    delete channel;
    if (result != SosiReadOk)
        return importer.readError = result;
    if (progress != nullptr)
        progress->Phase(ProgressInterpretationEntry, file.lines.count, false, 0);
    // Reports through importer.readError, which was set to SosiReadOk above, so an untouched value
    // means success.
    SosiParseLines(importer, file);
    return importer.readError;
}

bool SosiRead(SOSIFileCls& importer, bool* cancelled)
{
    *cancelled = false;
    // The result is false only when a file could not be read. A cancelled dialog gives true with
    // *cancelled set, so callers have to look at both.
    importer.pointsRead = 0;
    importer.pointsKept = 0;
    importer.extent[0] = importer.extent[1] = EmptyBoxMin;
    importer.extent[2] = importer.extent[3] = EmptyBoxMax;
    importer.workCounter = 0;
    // On a repeated import the files, objects and types already in memory are used again, and only
    // the dialog below is run.
    if (importer.importAgain == 0) {
        importer.readError = SosiReadOk;
        importer.readErrorFile = -1;
        importer.readErrorLine = 0;
        ReadProgress progress;
        // SosiReadFile announces two phases per file, reading and interpreting, so 3 files make 6.
        // The cap keeps the number within Int16: 20000 files would give 40000, above its maximum
        // of 32767.
        if (importer.files.count > 0)
            progress.Open(Int16(std::min(2 * importer.files.count, 32000)));
        for (Int32 i = 0; i < importer.files.count; ++i) {
            const SosiReadError error = SosiReadFile(importer, importer.files[i], &progress);
            if (error != SosiReadOk) {
                progress.Close();
                // The error, its file and its line must be in place before SosiReadErrorText is
                // called for the alert.
                importer.readError = error;
                importer.readErrorFile = i;
                ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                             LocalString(StringList::Messages, ReadErrorMessageNumber),
                             SosiReadErrorText(importer));
                *cancelled = true;
                // The types of the files read so far are sorted here too, so the list is in order
                // on either way out.
                SosiSortTypes(importer);
                return false;
            }
        }
        SosiSortTypes(importer);
    }
    // A mode other than 0, 1 or 2 shows no dialog and counts as confirmed.
    bool ok = true;
    if (importer.mode == 0) {
        ok = SosiObjectTypeDlg(importer);
    } else if (importer.mode == 1 || importer.mode == 2) {
        SOSIDlg dialog(importer, importer.mode);
        ok = dialog.Run();
    }
    if (!ok)
        *cancelled = true;
    return true;
}

MV_String SosiReadErrorText(const SOSIFileCls& importer)
{
    const char* reason = "";
    switch (importer.readError) {
    case SosiReadOk: return MV_String("");
    case SosiReadOpenFailed: reason = "the file cannot be opened"; break;
    case SosiReadFailed: reason = "the file cannot be read"; break;
    case SosiReadNoMemory: reason = "not enough memory"; break;
    case SosiReadTooLarge: reason = "the file is 2 GB or larger"; break;
    case SosiReadNoHeader: reason = "no .HODE header: not a SOSI file"; break;
    case SosiReadBadUnit: reason = "the unit (...ENHET) must be a number above 0"; break;
    case SosiReadLongLine: reason = "a line longer than 1 MB: not a SOSI file"; break;
    case SosiReadNotText: reason = "a zero byte: not a text file"; break;
    }
    MV_String text("");
    // The index is -1 while no file has failed, and the name is then left out.
    if (importer.readErrorFile >= 0 && importer.readErrorFile < importer.files.count) {
        text += importer.files[importer.readErrorFile].name;
        text += ": ";
    }
    if (importer.readErrorLine > 0) {
        text += "line ";
        text += FormatInteger(importer.readErrorLine, 0);
        text += ": ";
    }
    text += AsciiText(reason);
    return text;
}
