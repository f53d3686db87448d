// host/src/files/WinText.cpp - code-page conversion and case mapping in place of the platform's.
//
// Each conversion runs twice over the source: once counting the output, once writing it when it
// fits, so a destination that is too small is left untouched. Decoders and encoders write
// through a Sink that only counts when it has no buffer. Case mapping goes through the C.UTF-8
// locale's wide-character tables, with an ASCII mapping when that locale is missing.
#include "WinText.h"

#include "WinTextTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale.h>
#include <wctype.h>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kDefaultChar = '?';

enum class Page { Unknown, Windows1252, Utf7, Utf8, Ascii, MacRoman, Latin1 };

Page PageOf(UInt32 codePage)
{
    switch (codePage) {
        case 0:  // the current ANSI code page
        case 1252: return Page::Windows1252;
        case 65000: return Page::Utf7;
        case 65001: return Page::Utf8;
        case 20127: return Page::Ascii;
        case 10000: return Page::MacRoman;
        case 28591: return Page::Latin1;
        default: return Page::Unknown;
    }
}

// Counts output units and, given a buffer, stores them. Only used for writing once the count
// is known to fit.
template <typename T>
class Sink {
public:
    explicit Sink(T* dst) : dst_(dst) {}
    void Put(T value)
    {
        if (dst_ != nullptr)
            dst_[count_] = value;
        ++count_;
    }
    int64_t Count() const { return count_; }

private:
    T* dst_;
    int64_t count_ = 0;
};

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool IsSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// --- single-byte pages ---

struct ReverseEntry {
    char16_t unit;
    UInt8 byte;
};
using ReverseTable = std::array<ReverseEntry, 128>;

// Upper-half table sorted by unit, for encoding by binary search.
constexpr ReverseTable MakeReverse(const char16_t (&high)[128])
{
    ReverseTable table{};
    for (size_t i = 0; i < 128; ++i)
        table[i] = {high[i], static_cast<UInt8>(0x80 + i)};
    std::sort(table.begin(), table.end(),
              [](const ReverseEntry& a, const ReverseEntry& b) { return a.unit < b.unit; });
    return table;
}

constexpr ReverseTable kWindows1252Reverse = MakeReverse(WinTextTables::kWindows1252High);
constexpr ReverseTable kMacRomanReverse = MakeReverse(WinTextTables::kMacRomanHigh);

char16_t DecodeSingleByte(Page page, UInt8 byte)
{
    if (byte < 0x80)
        return byte;
    switch (page) {
        case Page::Windows1252: return WinTextTables::kWindows1252High[byte - 0x80];
        case Page::MacRoman: return WinTextTables::kMacRomanHigh[byte - 0x80];
        case Page::Latin1: return byte;
        default: return kReplacement;  // US-ASCII
    }
}

char EncodeSingleByte(Page page, char16_t unit)
{
    if (unit < 0x80)
        return static_cast<char>(unit);
    const ReverseTable* table = nullptr;
    switch (page) {
        case Page::Windows1252: table = &kWindows1252Reverse; break;
        case Page::MacRoman: table = &kMacRomanReverse; break;
        case Page::Latin1: return unit <= 0xFF ? static_cast<char>(unit) : kDefaultChar;
        default: return kDefaultChar;  // US-ASCII
    }
    const auto it = std::lower_bound(table->begin(), table->end(), unit,
                                     [](const ReverseEntry& e, char16_t u) { return e.unit < u; });
    return it != table->end() && it->unit == unit ? static_cast<char>(it->byte) : kDefaultChar;
}

// --- UTF-8 ---

void PutCodePoint(Sink<char16_t>& out, uint32_t cp)
{
    if (cp < 0x10000) {
        out.Put(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.Put(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.Put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Ill-formed input becomes one U+FFFD per maximal subpart: a lead byte and as many following
// bytes as could still begin a well-formed sequence; a byte that cannot start one is a subpart
// of its own.
void DecodeUtf8(const UInt8* src, size_t n, Sink<char16_t>& out)
{
    size_t i = 0;
    while (i < n) {
        const UInt8 lead = src[i++];
        if (lead < 0x80) {
            out.Put(lead);
            continue;
        }
        int trail;
        uint32_t cp;
        UInt8 lo = 0x80;
        UInt8 hi = 0xBF;  // allowed range of the first trail byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                lo = 0xA0;  // overlong
            else if (lead == 0xED)
                hi = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            cp = lead & 0x07;
            if (lead == 0xF0)
                lo = 0x90;  // overlong
            else if (lead == 0xF4)
                hi = 0x8F;  // beyond U+10FFFF
        } else {
            out.Put(kReplacement);
            continue;
        }
        bool complete = true;
        for (int k = 0; k < trail; ++k) {
            if (i >= n || src[i] < lo || src[i] > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (src[i++] & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        if (complete)
            PutCodePoint(out, cp);
        else
            out.Put(kReplacement);
    }
}

void EncodeUtf8(const char16_t* src, size_t n, Sink<char>& out)
{
    auto put = [&out](uint32_t b) { out.Put(static_cast<char>(static_cast<UInt8>(b))); };
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = src[i];
        if (IsHighSurrogate(src[i]) && i + 1 < n && IsLowSurrogate(src[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00u);
            ++i;
        } else if (IsSurrogate(src[i])) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
}

// --- UTF-7 ---

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a modified-base64 digit, -1 for any other byte.
int Base64Value(UInt8 b)
{
    if (b >= 'A' && b <= 'Z')
        return b - 'A';
    if (b >= 'a' && b <= 'z')
        return b - 'a' + 26;
    if (b >= '0' && b <= '9')
        return b - '0' + 52;
    if (b == '+')
        return 62;
    if (b == '/')
        return 63;
    return -1;
}

// Characters written as themselves: the directly encoded and the optional direct characters,
// blank, tab, CR and LF, and 0 so that a terminator stays one 0 byte. Not "+", "\" or "~".
bool IsDirect(char16_t u)
{
    if (u >= 0x80)
        return false;
    if (u == 0 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    return std::strchr("'(),-./:? \t\r\n!\"#$%&*;<=>@[]^_`{|}", static_cast<int>(u)) != nullptr;
}

// "+" opens a base64 run of UTF-16 units, any other byte stands for itself. The run ends at
// the first byte that is no base64 digit; a "-" there is absorbed, "+-" is "+". Leftover bits
// shorter than a unit are dropped. An empty run not closed by "-" and bytes from 0x80 are
// ill-formed and give U+FFFD.
void DecodeUtf7(const UInt8* src, size_t n, Sink<char16_t>& out)
{
    bool inRun = false;
    bool runEmpty = false;
    uint32_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const UInt8 b = src[i];
        if (inRun) {
            const int value = Base64Value(b);
            if (value >= 0) {
                runEmpty = false;
                bits = (bits << 6) | static_cast<uint32_t>(value);
                bitCount += 6;
                if (bitCount >= 16) {
                    bitCount -= 16;
                    out.Put(static_cast<char16_t>(bits >> bitCount));
                }
                bits &= (1u << bitCount) - 1;
                continue;
            }
            inRun = false;
            if (b == '-') {
                if (runEmpty)
                    out.Put(u'+');
                continue;
            }
            if (runEmpty)
                out.Put(kReplacement);
        }
        if (b == '+') {
            inRun = true;
            runEmpty = true;
            bits = 0;
            bitCount = 0;
        } else {
            out.Put(b < 0x80 ? static_cast<char16_t>(b) : kReplacement);
        }
    }
    if (inRun && runEmpty)
        out.Put(kReplacement);
}

// Units that are not direct characters go into base64 runs ("+" ... "-"); a run is closed
// with "-" when the next character would otherwise be read as part of it (a base64 digit or
// "-") and at the end of the text (the end of the input or a 0 unit). "+" itself is "+-".
// Surrogate pairs are carried as their two units; lone surrogates as U+FFFD.
void EncodeUtf7(const char16_t* src, size_t n, Sink<char>& out)
{
    bool inRun = false;
    uint32_t bits = 0;
    int bitCount = 0;
    auto closeRun = [&](bool withDash) {
        if (bitCount > 0)
            out.Put(kBase64Digits[(bits << (6 - bitCount)) & 0x3F]);
        if (withDash)
            out.Put('-');
        inRun = false;
        bits = 0;
        bitCount = 0;
    };
    auto putRunUnit = [&](char16_t u) {
        if (!inRun) {
            out.Put('+');
            inRun = true;
        }
        bits = (bits << 16) | u;
        bitCount += 16;
        while (bitCount >= 6) {
            bitCount -= 6;
            out.Put(kBase64Digits[(bits >> bitCount) & 0x3F]);
        }
        bits &= (1u << bitCount) - 1;
    };
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = src[i];
        if (IsDirect(u) || u == u'+') {
            if (inRun)
                closeRun(u == 0 || u == u'-' || Base64Value(static_cast<UInt8>(u)) >= 0);
            out.Put(static_cast<char>(u));
            if (u == u'+')
                out.Put('-');
        } else if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(src[i + 1])) {
            putRunUnit(u);
            putRunUnit(src[++i]);
        } else {
            putRunUnit(IsSurrogate(u) ? kReplacement : u);
        }
    }
    if (inRun)
        closeRun(true);
}

// --- dispatch ---

void Decode(Page page, const UInt8* src, size_t n, Sink<char16_t>& out)
{
    switch (page) {
        case Page::Utf8: DecodeUtf8(src, n, out); break;
        case Page::Utf7: DecodeUtf7(src, n, out); break;
        default:
            for (size_t i = 0; i < n; ++i)
                out.Put(DecodeSingleByte(page, src[i]));
            break;
    }
}

void Encode(Page page, const char16_t* src, size_t n, Sink<char>& out)
{
    switch (page) {
        case Page::Utf8: EncodeUtf8(src, n, out); break;
        case Page::Utf7: EncodeUtf7(src, n, out); break;
        default:
            for (size_t i = 0; i < n; ++i)
                out.Put(EncodeSingleByte(page, src[i]));
            break;
    }
}

size_t UnitLength(const char16_t* s)
{
    size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// Measures, then writes when the destination holds the whole output. Returns the count; 0 when
// it does not fit or the output is empty (input such as the UTF-7 "+A-" that yields nothing).
template <typename In, typename Out, typename Convert>
Int32 Run(Convert convert, const In* src, size_t n, Out* dst, Int32 dstSize)
{
    Sink<Out> measure(nullptr);
    convert(src, n, measure);
    const int64_t needed = measure.Count();
    if (needed == 0 || needed > std::numeric_limits<Int32>::max())
        return 0;
    if (dstSize == 0)
        return static_cast<Int32>(needed);
    if (needed > dstSize)
        return 0;
    Sink<Out> write(dst);
    convert(src, n, write);
    return static_cast<Int32>(needed);
}

// --- case mapping ---

// The C.UTF-8 locale, created on first use and kept for the process; null when missing.
locale_t CaseLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// Maps one unit with the locale's mapping; surrogates, and results that are no BMP character,
// leave the unit unchanged.
GS::UniChar MapCase(GS::UniChar unit, bool upper)
{
    if (IsSurrogate(unit))
        return unit;
    const locale_t locale = CaseLocale();
    if (locale == static_cast<locale_t>(0)) {
        if (upper && unit >= u'a' && unit <= u'z')
            return static_cast<GS::UniChar>(unit - 0x20);
        if (!upper && unit >= u'A' && unit <= u'Z')
            return static_cast<GS::UniChar>(unit + 0x20);
        return unit;
    }
    const wint_t mapped = upper ? towupper_l(static_cast<wint_t>(unit), locale)
                                : towlower_l(static_cast<wint_t>(unit), locale);
    if (mapped > 0xFFFF || IsSurrogate(static_cast<char16_t>(mapped)))
        return unit;
    return static_cast<GS::UniChar>(mapped);
}

}  // namespace

extern "C" {

Int32 MultiByteToWideChar(UInt32 codePage, UInt32 flags, const char* src, Int32 count,
                          GS::UniChar* dst, Int32 dstUnits)
{
    const Page page = PageOf(codePage);
    if (page == Page::Unknown || flags != 0 || src == nullptr || count == 0 || count < -1 ||
        dstUnits < 0 || (dstUnits > 0 && dst == nullptr))
        return 0;
    const size_t n = count == -1 ? std::strlen(src) + 1 : static_cast<size_t>(count);
    auto convert = [page](const UInt8* s, size_t len, Sink<char16_t>& out) {
        Decode(page, s, len, out);
    };
    return Run(convert, reinterpret_cast<const UInt8*>(src), n, dst, dstUnits);
}

Int32 WideCharToMultiByte(UInt32 codePage, UInt32 flags, const GS::UniChar* src, Int32 count,
                          char* dst, Int32 dstBytes, const char* defaultChar,
                          Int32* usedDefaultChar)
{
    const Page page = PageOf(codePage);
    if (page == Page::Unknown || flags != 0 || src == nullptr || count == 0 || count < -1 ||
        dstBytes < 0 || (dstBytes > 0 && dst == nullptr) || defaultChar != nullptr ||
        usedDefaultChar != nullptr)
        return 0;
    const size_t n = count == -1 ? UnitLength(src) + 1 : static_cast<size_t>(count);
    auto convert = [page](const char16_t* s, size_t len, Sink<char>& out) {
        Encode(page, s, len, out);
    };
    return Run(convert, src, n, dst, dstBytes);
}

GS::UniChar CharLowerW(GS::UniChar unit) { return MapCase(unit, false); }

GS::UniChar CharUpperW(GS::UniChar unit) { return MapCase(unit, true); }

}  // extern "C"
