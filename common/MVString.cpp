// common/MVString.cpp - the wide string, conversion between encodings and number text.
//
// UTF-16 and UTF-32 are converted here; every other encoding goes through the platform's
// code-page conversion, with the code page that EncodingToCodePage gives. A conversion first
// turns the source into UTF-16 and then measures or writes the destination, so string buffers
// are always sized exactly. String buffers receive UTF-16LE bytes straight from
// ConvertEncoding, which needs a little-endian machine.
#include "common/MVString.h"

#include "GSRoot.h"
#include "WinText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

// Holds text as a counted, zero-terminated UTF-16 buffer and moves it to and from encoded bytes
// and numbers. Bytes enter through ConvertIn, which calls ConvertEncoding once to measure and once
// to write, and leave through ToText in the same two steps; ConvertEncoding itself runs
// DecodeSource and then EncodeUnits. The members share buffer, length and capacity, where capacity
// counts the terminator and a null buffer is the null string, distinct from an empty text whose
// buffer holds just a 0. A byte count of 0 means "up to the terminator", so callers with counted
// bytes that may be empty go through AssignCounted. When a string cannot get memory it becomes the
// null string and the call reports false or returns quietly.
static_assert(std::endian::native == std::endian::little,
              "string buffers take UTF-16LE bytes from ConvertEncoding as native units");

namespace {

// ConvertEncoding returns either a byte count of 0 or more or one of these negative codes, so
// callers can tell failure by the sign alone.
constexpr Int32 kConvertFailed = -1;
constexpr Int32 kNoRoom = -2;
constexpr Int32 kNoSource = -3;
constexpr Int32 kBadSource = -4;
constexpr Int32 kBadDestination = -5;

// Longest string: its terminator must still fit a UInt32 capacity.
constexpr UInt64 kMaxUnits = 0xFFFFFFFEu;
// Source and result lengths are cast to Int32 for the system calls and the return value, so
// anything longer has to be refused before the cast would turn it negative.
constexpr UInt64 kMaxBytes = 0x7FFFFFFFu;  // conversion results are Int32 byte counts

// An exponent this large already drives any finite value to 0 or infinity.
constexpr UInt32 kExponentCap = 100000;
// Significant digits a real is converted with; more than any halfway point between doubles has.
constexpr size_t kMaxRealDigits = 800;

constexpr UInt32 kCodePageAnsi = 0;

GS::UniChar* NewUnits(UInt64 count)
{
    // The limit is one above kMaxUnits because count includes the terminator. A count of 0 gives
    // null, which callers treat like a failed allocation.
    if (count == 0 || count > kMaxUnits + 1)
        return nullptr;
    return static_cast<GS::UniChar*>(
        GS::MemoryManager::Allocate(static_cast<size_t>(count) * sizeof(GS::UniChar)));
}

bool IsNoEncoding(MV_Encoding encoding)
{
    return encoding == MV_EncodingNone || encoding == MV_EncodingUnsupported;
}

bool IsUtf16(MV_Encoding encoding)
{
    return encoding == MV_EncodingUTF16LE || encoding == MV_EncodingUTF16BE;
}

bool IsUtf32(MV_Encoding encoding)
{
    return encoding == MV_EncodingUTF32LE || encoding == MV_EncodingUTF32BE;
}

bool IsBigEndian(MV_Encoding encoding)
{
    return encoding == MV_EncodingUTF16BE || encoding == MV_EncodingUTF32BE;
}

// The unit size also serves as the terminator size: 2 zero bytes for UTF-16, 4 for UTF-32 and 1
// for the code-page encodings.
UInt32 UnitSize(MV_Encoding encoding)
{
    if (IsUtf16(encoding))
        return 2;
    if (IsUtf32(encoding))
        return 4;
    return 1;
}

bool IsHighSurrogate(UInt32 unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(UInt32 unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

template <typename Unit>
bool IsDigit(Unit c)
{
    return c >= '0' && c <= '9';
}

// Unit number index of size bytes, read byte by byte (the source need not be aligned).
UInt32 ReadUnit(const unsigned char* bytes, UInt64 index, UInt32 size, bool bigEndian)
{
    // index is 64 bits wide, so the byte offset does not wrap for long sources. With size 2, the
    // bytes 41 00 read little-endian give 0x0041, because the loop takes unit[1] first and unit[0]
    // last; read big-endian they give 0x4100.
    const unsigned char* unit = bytes + index * size;
    UInt32 value = 0;
    for (UInt32 i = 0; i < size; ++i)
        value = (value << 8) | unit[bigEndian ? i : size - 1 - i];
    return value;
}

void WriteUnit(unsigned char* bytes, UInt32 value, UInt32 size, bool bigEndian)
{
    // Mirror of ReadUnit: the value 0x20AC with size 2 is written as AC 20 in little-endian order
    // and as 20 AC in big-endian order.
    for (UInt32 i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * (bigEndian ? size - 1 - i : i)));
}

// UTF-16 scratch space: short texts stay on the stack, longer ones come from the host.
class Utf16Scratch {
public:
    Utf16Scratch() = default;
    // Copying is forbidden because units may point at the object's own local array or at a block
    // that the destructor frees; a bytewise copy would leave a dangling pointer or free the block
    // twice.
    Utf16Scratch(const Utf16Scratch&) = delete;
    Utf16Scratch& operator=(const Utf16Scratch&) = delete;
    ~Utf16Scratch()
    {
        if (units != local)
            GS::MemoryManager::Free(units);
    }

    // Room for count units (called once); false when the allocation fails.
    bool Reserve(UInt64 count)
    {
        // Up to 256 units need no allocation. This also covers a count of 0, for which NewUnits
        // would return null and an empty source would look like a failure.
        if (count <= kLocalUnits)
            return true;
        GS::UniChar* block = NewUnits(count);
        if (block == nullptr)
            return false;
        units = block;
        return true;
    }

    GS::UniChar* units = local;

private:
    static constexpr UInt32 kLocalUnits = 256;
    GS::UniChar local[kLocalUnits];
};

// The source as UTF-16 units in scratch; false when the system conversion or the allocation
// fails. sourceBytes 0 means the text runs up to a 0 unit, which is left out.
bool DecodeSource(MV_Encoding encoding, const unsigned char* source, UInt32 sourceBytes,
                  Utf16Scratch& scratch, UInt32& count)
{
    // A zero byte count selects the terminated mode for each branch below, so a counted empty
    // source cannot be expressed here; AssignCounted works around that by passing a zero unit.
    const bool terminated = sourceBytes == 0;
    const bool bigEndian = IsBigEndian(encoding);
    if (IsUtf16(encoding)) {
        // The division drops an odd last byte, so 5 bytes give 2 units. Surrogates are copied as
        // they stand and are only looked at when the units are encoded.
        UInt64 units = sourceBytes / 2;
        if (terminated) {
            units = 0;
            while (ReadUnit(source, units, 2, bigEndian) != 0)
                ++units;
        }
        if (units > kMaxUnits || !scratch.Reserve(units))
            return false;
        for (UInt64 i = 0; i < units; ++i)
            scratch.units[i] = static_cast<GS::UniChar>(ReadUnit(source, i, 2, bigEndian));
        count = static_cast<UInt32>(units);
        return true;
    }
    if (IsUtf32(encoding)) {
        // A counted source of 1 to 3 bytes holds no whole unit, so it is empty.
        UInt64 values = sourceBytes / 4;
        if (terminated) {
            values = 0;
            while (ReadUnit(source, values, 4, bigEndian) != 0)
                ++values;
        }
        // The first pass counts the units exactly so that one reservation suffices. Its condition
        // must match the writing pass: a value from 0x10000 to 0x10FFFF takes two units, and
        // anything else, including an invalid value that is replaced, takes one.
        UInt64 units = 0;
        for (UInt64 i = 0; i < values; ++i) {
            const UInt32 value = ReadUnit(source, i, 4, bigEndian);
            units += value >= 0x10000 && value <= 0x10FFFF ? 2 : 1;
        }
        if (units > kMaxUnits || !scratch.Reserve(units))
            return false;
        GS::UniChar* out = scratch.units;
        // Splits a large value into a surrogate pair. For 0x1F600, the difference 0xF600 shifted
        // right by 10 is 0x3D, giving 0xD83D; the low ten bits are 0x200, giving 0xDE00.
        // Subtracting 0x10000 is not needed for the low half, since it leaves those ten bits
        // unchanged.
        for (UInt64 i = 0; i < values; ++i) {
            const UInt32 value = ReadUnit(source, i, 4, bigEndian);
            if (value < 0x10000) {
                *out++ = IsHighSurrogate(value) || IsLowSurrogate(value)
                             ? GS::UniChar(0xFFFD)
                             : static_cast<GS::UniChar>(value);
            } else if (value <= 0x10FFFF) {
                *out++ = static_cast<GS::UniChar>(0xD800 + ((value - 0x10000) >> 10));
                *out++ = static_cast<GS::UniChar>(0xDC00 + (value & 0x3FF));
            } else {
                *out++ = GS::UniChar(0xFFFD);
            }
        }
        count = static_cast<UInt32>(units);
        return true;
    }

    if (sourceBytes > kMaxBytes)
        return false;
    const UInt32 codePage = EncodingToCodePage(encoding);
    const char* text = reinterpret_cast<const char*>(source);
    // A count of -1 tells MultiByteToWideChar to read up to and including the terminator, which is
    // why the terminator is taken off the result at the end.
    const Int32 sourceCount = terminated ? -1 : static_cast<Int32>(sourceBytes);
    const Int32 units = MultiByteToWideChar(codePage, 0, text, sourceCount, nullptr, 0);
    if (units <= 0 || !scratch.Reserve(static_cast<UInt64>(units)))
        return false;
    // The second call has to yield exactly the measured number of units; any other result would
    // leave count out of step with what scratch holds.
    if (MultiByteToWideChar(codePage, 0, text, sourceCount, scratch.units, units) != units)
        return false;
    // In terminated mode the system counts the terminator too.
    count = static_cast<UInt32>(terminated ? units - 1 : units);
    return true;
}

// Measures (destination null) or writes UTF-16 units in the destination encoding.
Int32 EncodeUnits(MV_Encoding encoding, const GS::UniChar* units, UInt32 count,
                  unsigned char* destination, UInt32 destinationBytes, bool addTerminator)
{
    // The size is worked out in full before the first byte is written, so a call that fails for
    // lack of room leaves the destination untouched. The sum is kept in 64 bits and then checked
    // against the Int32 limit.
    const UInt32 unitSize = UnitSize(encoding);
    const UInt64 terminatorBytes = addTerminator ? unitSize : 0;
    const bool bigEndian = IsBigEndian(encoding);
    const UInt32 codePage = EncodingToCodePage(encoding);

    UInt64 textBytes = 0;
    if (IsUtf16(encoding)) {
        textBytes = UInt64(count) * 2;
    } else if (IsUtf32(encoding)) {
        // Counts the code points: a valid pair advances i by one extra step and counts once, while
        // a high surrogate followed by something else counts alone. The units D83D DE00 0041 give
        // 2 points, so 8 bytes.
        UInt64 points = 0;
        for (UInt32 i = 0; i < count; ++i, ++points) {
            if (!IsHighSurrogate(units[i]))
                continue;
            // A text that ends in a high surrogate is refused here. The writing loop depends on
            // this, because it reads units[i + 1] after a high surrogate without checking the end.
            if (i + 1 == count)
                return kConvertFailed;
            if (IsLowSurrogate(units[i + 1]))
                ++i;
        }
        textBytes = points * 4;
    } else if (count > 0) {
        if (count > kMaxBytes)
            return kConvertFailed;
        // The last two arguments stay null because WideCharToMultiByte rejects a default character
        // for UTF-7 and UTF-8. A count of 0 does not come here, since the system call treats a
        // zero length as an error.
        const Int32 bytes = WideCharToMultiByte(codePage, 0, units, static_cast<Int32>(count),
                                                nullptr, 0, nullptr, nullptr);
        if (bytes <= 0)
            return kConvertFailed;
        textBytes = UInt64(bytes);
    }
    const UInt64 needed = textBytes + terminatorBytes;
    if (needed > kMaxBytes)
        return kConvertFailed;
    if (destination == nullptr)
        return static_cast<Int32>(needed);
    if (destinationBytes < needed)
        return kNoRoom;

    unsigned char* out = destination;
    if (IsUtf16(encoding)) {
        for (UInt32 i = 0; i < count; ++i, out += 2)
            WriteUnit(out, units[i], 2, bigEndian);
    } else if (IsUtf32(encoding)) {
        // Walks the units in the same steps as the measuring loop, so it fills exactly textBytes.
        // The pair D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
        for (UInt32 i = 0; i < count; ++i, out += 4) {
            UInt32 value = units[i];
            if (IsHighSurrogate(value)) {
                // A high surrogate without its low half becomes the replacement character.
                const UInt32 next = units[i + 1];
                value = IsLowSurrogate(next) ? ((value - 0xD800) << 10) + (next - 0xDC00) + 0x10000
                                             : 0xFFFD;
                if (IsLowSurrogate(next))
                    ++i;
            }
            WriteUnit(out, value, 4, bigEndian);
        }
    } else if (count > 0) {
        const Int32 bytes = static_cast<Int32>(textBytes);
        if (WideCharToMultiByte(codePage, 0, units, static_cast<Int32>(count),
                                reinterpret_cast<char*>(out), bytes, nullptr, nullptr) != bytes)
            return kConvertFailed;
        out += bytes;
    }
    if (addTerminator)
        std::memset(out, 0, unitSize);
    return static_cast<Int32>(needed);
}

// Code page of encoding 2, used by every 8-bit operation that names no encoding.
UInt32 SystemCodePage()
{
    // The system encoding has no case of its own in EncodingToCodePage and falls to the default,
    // code page 0, which Windows takes as the current ANSI code page. Results for characters
    // beyond ASCII therefore depend on the machine's settings.
    return EncodingToCodePage(MV_EncodingSystem);
}

// One byte of encoding 2 as a unit; false when it has no conversion.
bool SystemCharToUnit(char c, GS::UniChar& unit)
{
    return MultiByteToWideChar(SystemCodePage(), 0, &c, 1, &unit, 1) == 1;
}

// Makes the fresh string result a copy of count units (capacity count + 1); the null string
// when the allocation fails.
void CopyUnits(MV_String& result, const GS::UniChar* units, UInt32 count)
{
    // Reserving count + 1 gives even an empty text a buffer of one unit, so copying an empty text
    // yields an empty text and not the null string.
    if (!result.Reserve(count + 1, false))
        return;
    if (count > 0)
        std::memcpy(result.buffer, units, size_t(count) * sizeof(GS::UniChar));
    result.length = count;
    result.buffer[count] = 0;
}

// Makes the fresh string result a followed by b, capacity the sum of lengths plus 1.
void Concatenate(MV_String& result, const MV_String& a, const MV_String& b)
{
    // Two null strings add up to the null string. If just one is null, its length is 0 and the
    // result is a copy of the other.
    if (a.buffer == nullptr && b.buffer == nullptr)
        return;
    const UInt64 total = UInt64(a.length) + b.length;
    if (total > kMaxUnits || !result.Reserve(static_cast<UInt32>(total + 1), false))
        return;
    if (a.length > 0)
        std::memcpy(result.buffer, a.buffer, size_t(a.length) * sizeof(GS::UniChar));
    if (b.length > 0)
        std::memcpy(result.buffer + a.length, b.buffer, size_t(b.length) * sizeof(GS::UniChar));
    result.length = static_cast<UInt32>(total);
    result.buffer[result.length] = 0;
}

// Assigns count bytes; count 0 gives the empty text instead of reading up to a terminator that
// the caller's bytes need not have.
void AssignCounted(MV_String& s, const char* bytes, UInt32 count, MV_Encoding encoding)
{
    // Four zero bytes make a complete terminator for the widest unit, UTF-32, so the terminated
    // mode finds an empty text in whatever encoding is given.
    static const char kZeroUnit[4] = {0, 0, 0, 0};
    if (bytes != nullptr && count == 0)
        bytes = kZeroUnit;
    s.Assign(bytes, count, encoding);
}

GS::UniChar SameUnit(GS::UniChar unit)
{
    return unit;
}

GS::UniChar LowerUnit(GS::UniChar unit)
{
    // Case is mapped one unit at a time, so the text keeps its length and MapUnits can work in
    // place on its copy.
    return CharLowerW(unit);
}

GS::UniChar UpperUnit(GS::UniChar unit)
{
    return CharUpperW(unit);
}

Int32 CompareUnits(const MV_String& a, UInt32 aStart, const MV_String& b, UInt32 bStart,
                   UInt32 count, GS::UniChar (*map)(GS::UniChar))
{
    // The null string sorts before any string with a buffer, including the empty text, and two
    // null strings are equal. operator< orders null strings the same way.
    if (a.buffer == nullptr)
        return b.buffer != nullptr ? -1 : 0;
    if (b.buffer == nullptr)
        return 1;
    // A start beyond the text compares from its terminator.
    const GS::UniChar* pa = a.buffer + (aStart < a.length ? aStart : a.length);
    const GS::UniChar* pb = b.buffer + (bStart < b.length ? bStart : b.length);
    // Neither side is read past its terminator: a terminator on one side alone differs.
    for (UInt32 i = 0; count == 0 || i < count; ++i) {
        // With count 0 the loop runs to the first difference or a common terminator: "ab" against
        // "abc" meets 0 against 'c' at index 2 and gives -1, while count 2 stops before that and
        // gives 0. Since a 0 unit on both sides ends the comparison, text after an embedded 0 is
        // not compared.
        const GS::UniChar ua = map(pa[i]);
        const GS::UniChar ub = map(pb[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
        if (pa[i] == 0 && pb[i] == 0)
            return 0;
    }
    return 0;
}

bool UnitsMatch(const GS::UniChar* text, const GS::UniChar* sub, UInt32 count,
                GS::UniChar (*map)(GS::UniChar))
{
    for (UInt32 i = 0; i < count; ++i)
        if (map(text[i]) != map(sub[i]))
            return false;
    return true;
}

Int32 FindUnits(const MV_String& s, const MV_String& sub, UInt32 start,
                GS::UniChar (*map)(GS::UniChar))
{
    // These checks also protect the unsigned arithmetic below: start < s.length keeps s.length -
    // start from wrapping, and the next test does the same for s.length - sub.length. An empty sub
    // is reported as not found.
    if (s.buffer == nullptr || sub.buffer == nullptr || sub.length == 0 || start >= s.length)
        return -1;
    if (sub.length > s.length - start)
        return -1;
    for (UInt32 i = start; i <= s.length - sub.length; ++i)
        if (UnitsMatch(s.buffer + i, sub.buffer, sub.length, map))
            return static_cast<Int32>(i);
    return -1;
}

MV_String MapUnits(const MV_String& s, GS::UniChar (*map)(GS::UniChar))
{
    MV_String result;
    if (s.buffer == nullptr)
        return result;
    CopyUnits(result, s.buffer, s.length);
    for (UInt32 i = 0; i < result.length; ++i)
        result.buffer[i] = map(result.buffer[i]);
    return result;
}

// Classifies a text as no number (0), whole number (1) or number with a decimal separator (2).
// Blanks may surround the sign but not follow the digits, and a separator needs a digit after it:
// "- 12,5" gives 2, ".5" gives 2, "12." gives 0, and "1.234,5" gives 0 because of its second
// separator.
template <typename Unit>
Int32 NumberKind(const Unit* text, UInt64 count)
{
    UInt64 i = 0;
    while (i < count && text[i] == ' ')
        ++i;
    if (i < count && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < count && text[i] == ' ')
        ++i;
    if (i == count)
        return 0;
    bool separator = false;
    for (; i < count; ++i) {
        if (IsDigit(text[i]))
            continue;
        const bool isSeparator = text[i] == '.' || text[i] == ',';
        if (!isSeparator || separator || i + 1 == count || !IsDigit(text[i + 1]))
            return 0;
        separator = true;
    }
    return separator ? 2 : 1;
}

// Prints value with the pattern "%", widthPart, precisionPart as standard C formatting does.
template <typename Value>
MV_String PrintNumber(const char* widthPart, const char* precisionPart, Value value)
{
    MV_String result;
    char pattern[48];
    // The percent sign is passed as a character so that the pattern can be assembled from its
    // parts: "8" and ".2f" become "%8.2f", which prints 3.14159 as four blanks and 3.14. The type
    // letter in precisionPart must fit the type of Value.
    std::snprintf(pattern, sizeof pattern, "%c%s%s", '%', widthPart, precisionPart);
    char local[128];
    const int printed = std::snprintf(local, sizeof local, pattern, value);
    if (printed < 0)
        return result;
    // snprintf returns the full length even when it had to cut the text. 1e300 with two decimals
    // needs 304 characters, so it does not fit in local and is printed again into a block of
    // exactly that size plus the terminator.
    if (size_t(printed) < sizeof local) {
        result.Assign(local, static_cast<UInt32>(printed), MV_EncodingSystem);
        return result;
    }
    char* text = static_cast<char*>(GS::MemoryManager::Allocate(size_t(printed) + 1));
    if (text == nullptr)
        return result;
    std::snprintf(text, size_t(printed) + 1, pattern, value);
    result.Assign(text, static_cast<UInt32>(printed), MV_EncodingSystem);
    GS::MemoryManager::Free(text);
    return result;
}

}  // namespace

// --- construction and assignment -----------------------------------------------------------

MV_String::MV_String()
{
    InitEmpty();
}

MV_String::MV_String(const char* text, MV_Encoding encoding)
{
    // The members must hold the null state before ConvertIn runs, because it reads capacity and
    // may free buffer. A null text leaves that state as it is.
    InitEmpty();
    if (text != nullptr)
        ConvertIn(text, 0, encoding, false);
}

MV_String::MV_String(const char* text, UInt32 byteLength, MV_Encoding encoding)
{
    InitEmpty();
    if (text != nullptr)
        ConvertIn(text, byteLength, encoding, false);
}

MV_String::MV_String(const MV_String& other)
{
    InitEmpty();
    // The copy gets just the capacity its text needs, whatever spare room the other string has
    // reserved.
    if (other.buffer != nullptr)
        CopyUnits(*this, other.buffer, other.length);
}

MV_String::~MV_String()
{
    Release();
}

MV_String& MV_String::operator=(const MV_String& other)
{
    // Without this test a string assigned to itself would be copied onto its own buffer by memcpy,
    // which does not allow overlapping ranges.
    if (this == &other)
        return *this;
    if (other.buffer == nullptr) {
        Release();
        return *this;
    }
    // A buffer that is large enough is reused and keeps its capacity. A null string has capacity
    // 0, so it takes this branch even for an empty text, and the copy below can count on a buffer.
    if (capacity < UInt64(other.length) + 1) {
        GS::UniChar* units = NewUnits(UInt64(other.length) + 1);
        // The old text goes even if the allocation failed, so after a failure the target is the
        // null string and not its former value.
        Release();
        if (units == nullptr)
            return *this;
        buffer = units;
        capacity = other.length + 1;
    }
    if (other.length > 0)
        std::memcpy(buffer, other.buffer, size_t(other.length) * sizeof(GS::UniChar));
    length = other.length;
    buffer[length] = 0;
    return *this;
}

MV_String& MV_String::operator=(const char* text)
{
    Assign(text, 0, MV_EncodingSystem);
    return *this;
}

void MV_String::InitEmpty()
{
    buffer = nullptr;
    length = 0;
    capacity = 0;
}

void MV_String::Release()
{
    GS::MemoryManager::Free(buffer);
    InitEmpty();
}

// Converts text to UTF-16 into the buffer, after the content when appending. Measures first,
// grows the buffer to exactly the units needed, then converts straight into it.
bool MV_String::ConvertIn(const char* text, UInt32 byteLength, MV_Encoding encoding,
                          bool append)
{
    // The count includes the terminator, so a successful result is at least 2 and one test catches
    // each error code. "abc" from Windows-1252 measures 8 bytes, that is 4 units, and ends with
    // length 3. A failure here leaves the string as it was.
    const Int32 needed =
        ConvertEncoding(encoding, text, byteLength, MV_EncodingUTF16LE, nullptr, 0, true);
    if (needed < Int32(sizeof(GS::UniChar)))
        return false;
    const UInt32 units = UInt32(needed) / 2;  // terminator included
    // New text starts at the old terminator and overwrites it. Appending "cd" to "ab" gives start
    // 2 and units 3, reserves 5 and ends with length 4.
    const UInt32 start = append ? length : 0;
    if (UInt64(start) + units > kMaxUnits + 1)
        return false;
    // If memory runs out, Reserve has already released the buffer, so an append that fails here
    // also loses the text that stood before.
    if (!Reserve(start + units, append))
        return false;
    const UInt64 room = (UInt64(capacity) - start) * sizeof(GS::UniChar);
    // The room is counted from start and capped, since a large capacity in bytes can exceed the
    // UInt32 parameter. It may be larger than needed when the buffer has spare capacity.
    const Int32 written =
        ConvertEncoding(encoding, text, byteLength, MV_EncodingUTF16LE, buffer + start,
                        room > 0xFFFFFFFFu ? 0xFFFFFFFFu : UInt32(room), true);
    if (written != needed) {
        // Measured but not converted: keep what stood before the new text.
        length = start;
        buffer[length] = 0;
        return false;
    }
    length = start + units - 1;
    return true;
}

bool MV_String::Assign(const char* text, UInt32 byteLength, MV_Encoding encoding)
{
    // A null text makes this the null string and counts as success, whereas an empty text gives an
    // empty string with a buffer.
    if (text == nullptr) {
        Release();
        return true;
    }
    return ConvertIn(text, byteLength, encoding, false);
}

bool MV_String::AssignParts(const char* a, UInt32 maxA, const char* b, UInt32 maxB,
                            const char* c, UInt32 maxC)
{
    // Starting from the null string lets each part be appended in turn; if all three are null, the
    // result stays null and the call still succeeds.
    Release();
    const char* parts[3] = {a, b, c};
    const UInt32 limits[3] = {maxA, maxB, maxC};
    for (int i = 0; i < 3; ++i) {
        if (parts[i] == nullptr)
            continue;
        UInt32 bytes = CStringLength(parts[i]);
        // A limit of 0 means the whole part. So bytes becomes 0 only for an empty part, where
        // reading "up to the terminator" gives the same empty text. "Wall" with limit 2 and "-1"
        // with limit 0 give "Wa-1".
        if (limits[i] != 0 && limits[i] < bytes)
            bytes = limits[i];
        if (!ConvertIn(parts[i], bytes, MV_EncodingSystem, true)) {
            Release();
            return false;
        }
    }
    return true;
}

MV_Encoding MV_String::AssignBytes(const void* bytes, UInt32 count, bool guess,
                                   MV_Encoding encoding)
{
    const char* text = static_cast<const char*>(bytes);
    MV_Encoding taken = encoding;
    // A byte order mark outranks both the encoding passed in and guessing. Without a mark, taken
    // still holds the caller's encoding, which is used when guess is false.
    const UInt32 mark = DetectByteOrderMark(bytes, count, taken);
    if (mark == 0 && guess && !GuessEncoding(bytes, count, taken)) {
        // Nothing fitted, so the bytes are read in the system encoding, and returning
        // MV_EncodingNone tells the caller that this was a fallback.
        AssignCounted(*this, text, count, MV_EncodingSystem);
        return MV_EncodingNone;
    }
    // The mark is left out of the text: EF BB BF 41 gives mark 3 and the one-byte text "A". If
    // nothing follows the mark, AssignCounted makes an empty text. For a recognised but
    // unsupported encoding the bytes are read as system text, while the return value still names
    // what was found.
    AssignCounted(*this, text == nullptr ? nullptr : text + mark, count - mark,
                  taken > MV_EncodingUnsupported ? taken : MV_EncodingSystem);
    return taken;
}

// --- appending and concatenation ----------------------------------------------------------

bool MV_String::operator+=(const MV_String& other)
{
    // A null right side has a null buffer, which AppendChars takes as nothing to do, so the string
    // is unchanged and the result is true.
    return AppendChars(other.buffer, other.length);
}

bool MV_String::operator+=(const char* text)
{
    return AppendText(text, 0, MV_EncodingSystem);
}

bool MV_String::AppendText(const char* text, UInt32 byteLength, MV_Encoding encoding)
{
    if (text == nullptr)
        return true;
    return ConvertIn(text, byteLength, encoding, true);
}

bool MV_String::AppendChars(const GS::UniChar* units, UInt32 count)
{
    if (units == nullptr || count == 0)
        return true;
    const UInt64 newLength = UInt64(length) + count;
    // A sum that is too long leaves the string unchanged, unlike a failed allocation below, which
    // releases it.
    if (newLength > kMaxUnits)
        return false;
    // Growth is exact, with no spare room, so each append to a full buffer allocates and copies
    // again. Reserving the final size first avoids that in a loop.
    if (capacity < newLength + 1) {
        GS::UniChar* grown = NewUnits(newLength + 1);
        if (grown == nullptr) {
            Release();
            return false;
        }
        if (length > 0)
            std::memcpy(grown, buffer, size_t(length) * sizeof(GS::UniChar));
        // units may lie in the old buffer (s += s), which is released only afterwards.
        std::memcpy(grown + length, units, size_t(count) * sizeof(GS::UniChar));
        GS::MemoryManager::Free(buffer);
        buffer = grown;
        capacity = static_cast<UInt32>(newLength + 1);
    } else {
        // memmove is used because units may point into this same buffer and overlap the place
        // being written.
        std::memmove(buffer + length, units, size_t(count) * sizeof(GS::UniChar));
    }
    length = static_cast<UInt32>(newLength);
    buffer[length] = 0;
    return true;
}

MV_String MV_String::operator+(const MV_String& other) const
{
    MV_String result;
    Concatenate(result, *this, other);
    return result;
}

MV_String MV_String::operator+(const char* text) const
{
    MV_String result;
    const MV_String other(text);
    // Separates two reasons for a null operand: a null text adds nothing and the result is a copy
    // of this string, but a text that could not be converted makes the whole result null instead
    // of silently dropping that part.
    if (text != nullptr && other.buffer == nullptr)
        return result;
    Concatenate(result, *this, other);
    return result;
}

MV_String operator+(const char* text, const MV_String& s)
{
    MV_String result;
    const MV_String other(text);
    if (text != nullptr && other.buffer == nullptr)
        return result;
    Concatenate(result, other, s);
    return result;
}

// --- single units -------------------------------------------------------------------------

GS::UniChar MV_String::GetUniChar(UInt32 index) const
{
    if (buffer == nullptr || index >= length)
        return 0;
    return buffer[index];
}

char MV_String::GetCharAt(UInt32 index) const
{
    if (buffer == nullptr || index >= length)
        return 0;
    char bytes[8];
    // A unit that needs several bytes, such as one beyond ASCII when the code page is UTF-8, does
    // not fit a char and comes back as '?', as does one that fails to convert. An index outside
    // the text gives 0 instead.
    const Int32 written = WideCharToMultiByte(SystemCodePage(), 0, buffer + index, 1, bytes,
                                              Int32(sizeof bytes), nullptr, nullptr);
    return written == 1 ? bytes[0] : '?';
}

void MV_String::SetCharAt(UInt32 index, char c)
{
    // The index must lie inside the text, so the terminator cannot be overwritten. A character
    // without a conversion leaves the old unit in place.
    if (buffer == nullptr || index >= length)
        return;
    GS::UniChar unit = 0;
    if (SystemCharToUnit(c, unit))
        buffer[index] = unit;
}

GS::UniChar CharToUniChar(char c, MV_Encoding encoding)
{
    GS::UniChar units[2] = {0, 0};
    // The explicit count of 1 keeps the conversion from looking for a terminator after c. One byte
    // holds no whole UTF-16 or UTF-32 unit, so for those encodings nothing is written and the
    // result is 0.
    const Int32 written =
        ConvertEncoding(encoding, &c, 1, MV_EncodingUTF16LE, units, sizeof units, false);
    return written == Int32(sizeof(GS::UniChar)) ? units[0] : GS::UniChar(0);
}

// --- comparison ---------------------------------------------------------------------------

Int32 CompareText(const MV_String& a, UInt32 aStart, const MV_String& b, UInt32 bStart,
                  UInt32 count)
{
    return CompareUnits(a, aStart, b, bStart, count, SameUnit);
}

Int32 CompareTextNoCase(const MV_String& a, UInt32 aStart, const MV_String& b, UInt32 bStart,
                        UInt32 count)
{
    return CompareUnits(a, aStart, b, bStart, count, LowerUnit);
}

bool MV_String::operator<(const MV_String& other) const
{
    if (buffer == nullptr)
        return other.buffer != nullptr;
    if (other.buffer == nullptr)
        return false;
    // Orders by unit value and then by length, so "ab" comes before "abc" and upper-case ASCII
    // before lower-case. It goes by length and not by terminator, so unlike CompareText it looks
    // past an embedded 0 unit.
    const UInt32 common = length < other.length ? length : other.length;
    for (UInt32 i = 0; i < common; ++i)
        if (buffer[i] != other.buffer[i])
            return buffer[i] < other.buffer[i];
    return length < other.length;
}

bool MV_String::EndsWith(const MV_String& other) const
{
    // An empty other does not count as a suffix. The length test must come before the subtraction
    // below, which would otherwise wrap.
    if (buffer == nullptr || other.buffer == nullptr || other.length == 0 ||
        other.length > length)
        return false;
    return UnitsMatch(buffer + (length - other.length), other.buffer, other.length, SameUnit);
}

bool MV_String::MatchesAt(const MV_String& other, UInt32 index) const
{
    if (buffer == nullptr || other.buffer == nullptr || other.length == 0)
        return false;
    if (index != 0 && index >= length)
        return false;
    // The sum is formed in 64 bits, so a huge index cannot wrap round to a small one and pass the
    // test.
    if (UInt64(index) + other.length > length)
        return false;
    return UnitsMatch(buffer + index, other.buffer, other.length, SameUnit);
}

bool EqualCStrings(const char* a, const char* b)
{
    // Null equals nothing here, not even another null; this test also keeps null away from strcmp.
    if (a == nullptr || b == nullptr)
        return false;
    return std::strcmp(a, b) == 0;
}

UInt32 CStringLength(const char* text)
{
    return text == nullptr ? 0 : static_cast<UInt32>(std::strlen(text));
}

// --- search -------------------------------------------------------------------------------

Int32 MV_String::Find(const MV_String& sub, UInt32 start) const
{
    return FindUnits(*this, sub, start, SameUnit);
}

Int32 MV_String::FindNoCase(const MV_String& sub, UInt32 start) const
{
    return FindUnits(*this, sub, start, LowerUnit);
}

Int32 MV_String::FindChar(char c, UInt32 start) const
{
    if (buffer == nullptr || c == 0 || start >= length)
        return -1;
    // The character is converted once and then compared as a unit, so the search works on UTF-16
    // values. A character the code page cannot convert is reported as not found.
    GS::UniChar unit = 0;
    if (!SystemCharToUnit(c, unit))
        return -1;
    for (UInt32 i = start; i < length; ++i)
        if (buffer[i] == unit)
            return static_cast<Int32>(i);
    return -1;
}

Int32 MV_String::FindLast(const MV_String& sub) const
{
    if (buffer == nullptr || sub.buffer == nullptr || sub.length == 0 || sub.length > length)
        return -1;
    // The decrement sits in the condition because i is unsigned and could not go below 0. For "."
    // in "a.b.c", i starts at 5, index 4 is tested first, and index 3 matches.
    for (UInt32 i = length - sub.length + 1; i-- > 0;)
        if (UnitsMatch(buffer + i, sub.buffer, sub.length, SameUnit))
            return static_cast<Int32>(i);
    return -1;
}

Int32 MV_String::FindLastChar(char c) const
{
    if (buffer == nullptr || c == 0)
        return -1;
    GS::UniChar unit = 0;
    if (!SystemCharToUnit(c, unit))
        return -1;
    for (UInt32 i = length; i-- > 0;)
        if (buffer[i] == unit)
            return static_cast<Int32>(i);
    return -1;
}

// --- new strings from parts ---------------------------------------------------------------

MV_String MV_String::Substring(UInt32 start, UInt32 count) const
{
    MV_String result;
    // A start equal to length is allowed and gives the empty text; beyond it the result is the
    // null string. Too large a count is clipped to what remains, which SubstringFrom uses to ask
    // for everything.
    if (buffer == nullptr || start > length)
        return result;
    const UInt32 available = length - start;
    CopyUnits(result, buffer + start, count < available ? count : available);
    return result;
}

MV_String MV_String::SubstringFrom(UInt32 start) const
{
    return Substring(start, 0xFFFFFFFFu);
}

MV_String MV_String::Right(UInt32 count, UInt32 skip) const
{
    MV_String result;
    // Asking for more than there is gives the null string and is not clipped as in Substring. For
    // "Wall_12", Right(2, 0) gives "12" and Right(4, 3) gives "Wall".
    if (buffer == nullptr || skip > length || UInt64(count) + skip > length)
        return result;
    CopyUnits(result, buffer + (length - skip - count), count);
    return result;
}

MV_String MV_String::Replace(const MV_String& find, const MV_String& by) const
{
    MV_String result;
    if (buffer == nullptr || find.buffer == nullptr || by.buffer == nullptr)
        return result;
    // An empty search text would match everywhere without moving i forward, so the counting loop
    // would not end; the result is a plain copy.
    if (find.length == 0) {
        CopyUnits(result, buffer, length);
        return result;
    }
    // Counts matches from left to right without overlap, because i jumps over each match.
    // Replacing "aa" by "b" in "aaa" finds one, so the new length is 3 - 2 + 1 = 2 and the text
    // becomes "ba". The copying loop must scan in the same way, or it would not fill exactly the
    // reserved size.
    UInt64 occurrences = 0;
    for (UInt64 i = 0; i + find.length <= length;) {
        if (UnitsMatch(buffer + i, find.buffer, find.length, SameUnit)) {
            ++occurrences;
            i += find.length;
        } else {
            ++i;
        }
    }
    UInt64 newLength = length - occurrences * find.length;
    // occurrences * by.length fits: both are below 2^32; the sum is checked before adding.
    const UInt64 added = occurrences * by.length;
    if (added > kMaxUnits - newLength)
        return result;
    newLength += added;
    if (!result.Reserve(static_cast<UInt32>(newLength + 1), false))
        return result;
    GS::UniChar* out = result.buffer;
    for (UInt64 i = 0; i < length;) {
        if (i + find.length <= length &&
            UnitsMatch(buffer + i, find.buffer, find.length, SameUnit)) {
            if (by.length > 0)
                std::memcpy(out, by.buffer, size_t(by.length) * sizeof(GS::UniChar));
            out += by.length;
            i += find.length;
        } else {
            *out++ = buffer[i++];
        }
    }
    result.length = static_cast<UInt32>(newLength);
    result.buffer[result.length] = 0;
    return result;
}

MV_String MV_String::ReplaceChar(char from, char to) const
{
    MV_String result;
    if (buffer == nullptr)
        return result;
    GS::UniChar fromUnit = 0;
    GS::UniChar toUnit = 0;
    // Both characters must convert before any unit is changed; otherwise the result is an
    // unchanged copy.
    const bool converted = SystemCharToUnit(from, fromUnit) && SystemCharToUnit(to, toUnit);
    CopyUnits(result, buffer, length);
    if (!converted)
        return result;
    for (UInt32 i = 0; i < result.length; ++i)
        if (result.buffer[i] == fromUnit)
            result.buffer[i] = toUnit;
    return result;
}

MV_String MV_String::ToLower() const
{
    return MapUnits(*this, LowerUnit);
}

MV_String MV_String::ToUpper() const
{
    return MapUnits(*this, UpperUnit);
}

MV_String MV_String::Trim(bool leading, bool trailing, bool tabsToo) const
{
    MV_String result;
    if (buffer == nullptr)
        return result;
    const auto isBlank = [tabsToo](GS::UniChar unit) {
        return unit == ' ' || (tabsToo && unit == '\t');
    };
    UInt32 first = 0;
    UInt32 end = length;
    if (leading)
        while (first < end && isBlank(buffer[first]))
            ++first;
    // Stopping at first keeps end from passing it when the text is all blanks. The result is then
    // the empty text, not the null string.
    if (trailing)
        while (end > first && isBlank(buffer[end - 1]))
            --end;
    CopyUnits(result, buffer + first, end - first);
    return result;
}

MV_String TextOfUnits(const GS::UniChar* units, UInt32 capacity)
{
    UInt32 length = 0;
    // The capacity bounds the search, so a full field of units without a terminator is read just
    // to its end.
    while (length < capacity && units[length] != 0)
        ++length;
    // Starting from "" gives the string a buffer, so an empty field yields an empty text;
    // AppendChars alone would leave it null.
    MV_String text("");
    if (length > 0)
        text.AppendChars(units, length);
    return text;
}

MV_String TextBeforeUnderscore(const MV_String& text)
{
    const Int32 underscore = text.FindChar('_', 0);
    // Text without an underscore comes back whole, here and in TextAfterUnderscore, so a caller
    // cannot tell from the result whether there was one. "Wall_12_a" splits at the first
    // underscore into "Wall" and "12_a".
    if (underscore < 0)
        return text;
    return text.Substring(0, static_cast<UInt32>(underscore));
}

MV_String TextAfterUnderscore(const MV_String& text)
{
    const Int32 underscore = text.FindChar('_', 0);
    if (underscore < 0)
        return text;
    return text.SubstringFrom(static_cast<UInt32>(underscore) + 1);
}

// --- capacity -----------------------------------------------------------------------------

bool MV_String::Reserve(UInt32 newCapacity, bool keep)
{
    // The buffer is not made smaller here. When it is already large enough, nothing changes even
    // with keep false: the old text and length stay, and the caller has to overwrite them.
    if (capacity >= newCapacity)
        return true;
    GS::UniChar* units = NewUnits(newCapacity);
    if (units == nullptr) {
        Release();
        return false;
    }
    // With keep, the old length stays valid in the new block; without it, length drops to 0 so
    // that the terminator written next matches.
    if (keep && length > 0)
        std::memcpy(units, buffer, size_t(length) * sizeof(GS::UniChar));
    else
        length = 0;
    units[length] = 0;
    GS::MemoryManager::Free(buffer);
    buffer = units;
    capacity = newCapacity;
    return true;
}

bool MV_String::SetCapacity(UInt32 newCapacity, bool keep)
{
    if (newCapacity == 0)
        newCapacity = 1;  // room for the terminator at least
    // Unlike Reserve, this allocates a new block of exactly the given size, so it can also shrink
    // the buffer.
    GS::UniChar* units = NewUnits(newCapacity);
    if (units == nullptr) {
        Release();
        return false;
    }
    UInt32 kept = 0;
    if (keep && buffer != nullptr) {
        // One unit is kept back for the terminator: a text of length 10 set to capacity 6 with
        // keep is cut to its first 5 units.
        kept = length < newCapacity - 1 ? length : newCapacity - 1;
        if (kept > 0)
            std::memcpy(units, buffer, size_t(kept) * sizeof(GS::UniChar));
    }
    units[kept] = 0;
    GS::MemoryManager::Free(buffer);
    buffer = units;
    length = kept;
    capacity = newCapacity;
    return true;
}

// --- conversion ---------------------------------------------------------------------------

MV_TextBuffer MV_String::ToText(MV_Encoding encoding) const
{
    MV_TextBuffer text = {nullptr, 0, static_cast<UInt32>(encoding)};
    static const GS::UniChar kEmpty[1] = {0};
    const bool empty = buffer == nullptr || length == 0;
    // A null or empty string is passed as a lone 0 unit with byte count 0, which ConvertEncoding
    // reads as an empty terminated text. The result is then an allocated block holding just a
    // terminator, not null bytes.
    const void* source = empty ? static_cast<const void*>(kEmpty) : buffer;
    const UInt64 sourceBytes = empty ? 0 : UInt64(length) * sizeof(GS::UniChar);
    if (sourceBytes > 0xFFFFFFFFu)
        return text;
    const Int32 needed = ConvertEncoding(MV_EncodingUTF16LE, source, UInt32(sourceBytes),
                                         encoding, nullptr, 0, true);
    if (needed <= 0)
        return text;
    char* bytes = static_cast<char*>(GS::MemoryManager::Allocate(size_t(needed)));
    if (bytes == nullptr)
        return text;
    const Int32 written = ConvertEncoding(MV_EncodingUTF16LE, source, UInt32(sourceBytes),
                                          encoding, bytes, UInt32(needed), true);
    // Only a complete conversion is handed out; on failure bytes stays null and length 0, which is
    // how a caller can tell.
    if (written != needed) {
        GS::MemoryManager::Free(bytes);
        return text;
    }
    text.bytes = bytes;
    // The length includes the terminator, because both conversions were asked to add one. "abc" as
    // UTF-8 has length 4, and an empty text has length 1.
    text.length = UInt32(written);
    return text;
}

UInt32 EncodingToCodePage(MV_Encoding encoding)
{
    switch (encoding) {
    case MV_EncodingUTF7: return 65000;
    case MV_EncodingUTF8: return 65001;
    case MV_EncodingUTF16LE: return 1200;
    case MV_EncodingUTF16BE: return 1201;
    case MV_EncodingUTF32LE: return 12000;
    case MV_EncodingUTF32BE: return 12001;
    case MV_EncodingASCII: return 20127;
    case MV_EncodingMacRoman: return 10000;
    case MV_EncodingWindows1252: return 1252;
    case MV_EncodingLatin1: return 28591;
    // MV_EncodingSystem and any encoding not listed above end up here, so an unknown value is
    // treated as ANSI text and not refused.
    default: return kCodePageAnsi;
    }
}

Int32 ConvertEncoding(MV_Encoding sourceEncoding, const void* source, UInt32 sourceBytes,
                      MV_Encoding destinationEncoding, void* destination,
                      UInt32 destinationBytes, bool addTerminator)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    if (source == nullptr) {
        // Callers that ignore the error code then find an empty single-byte text in the
        // destination instead of old bytes.
        if (out != nullptr && destinationBytes > 0)
            out[0] = 0;
        return kNoSource;
    }
    if (IsNoEncoding(sourceEncoding))
        return kBadSource;
    if (IsNoEncoding(destinationEncoding))
        return kBadDestination;

    const unsigned char* in = static_cast<const unsigned char*>(source);
    // An empty terminated source is answered directly: 0 bytes, or just the terminator if one is
    // wanted. Byte order does not matter for a test against 0, so false is passed whatever the
    // source encoding.
    if (sourceBytes == 0 && ReadUnit(in, 0, UnitSize(sourceEncoding), false) == 0) {
        if (!addTerminator)
            return 0;
        const UInt32 unitSize = UnitSize(destinationEncoding);
        if (out == nullptr)
            return Int32(unitSize);
        if (destinationBytes < unitSize)
            return kNoRoom;
        std::memset(out, 0, unitSize);
        return Int32(unitSize);
    }

    Utf16Scratch scratch;
    UInt32 count = 0;
    if (!DecodeSource(sourceEncoding, in, sourceBytes, scratch, count))
        return kConvertFailed;
    // A null destination makes this a measuring call. The bytes needed do not depend on the
    // destination, so callers can allocate that amount and repeat the call with the same
    // arguments.
    return EncodeUnits(destinationEncoding, scratch.units, count, out, destinationBytes,
                       addTerminator);
}

UInt32 DetectByteOrderMark(const void* bytes, UInt32 count, MV_Encoding& encoding)
{
    if (bytes == nullptr || count < 2)
        return 0;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    const auto found = [&encoding](MV_Encoding which, UInt32 markLength) {
        encoding = which;
        return markLength;
    };
    const auto starts = [b](unsigned char b0, unsigned char b1, unsigned char b2) {
        return b[0] == b0 && b[1] == b1 && b[2] == b2;
    };

    // FF FE also begins the UTF-32LE mark FF FE 00 00, so four bytes of that form are left for the
    // later test. With only two or three bytes it can only be UTF-16LE.
    if (b[0] == 0xFF && b[1] == 0xFE && !(count >= 4 && b[2] == 0 && b[3] == 0))
        return found(MV_EncodingUTF16LE, 2);
    if (b[0] == 0xFE && b[1] == 0xFF)
        return found(MV_EncodingUTF16BE, 2);
    // starts reads three bytes and the tests after it read b[3], so each group may run only once
    // count is known to cover it.
    if (count >= 3) {
        if (starts(0xEF, 0xBB, 0xBF))
            return found(MV_EncodingUTF8, 3);
        if (starts(0xF7, 0x64, 0x4C) || starts(0x0E, 0xFE, 0xFF) || starts(0xFB, 0xEE, 0x28))
            return found(MV_EncodingUnsupported, 3);  // UTF-1, SCSU, BOCU-1
    }
    if (count >= 4) {
        if (starts(0x2B, 0x2F, 0x76) &&
            (b[3] == 0x2B || b[3] == 0x2F || b[3] == 0x38 || b[3] == 0x39))
            return found(MV_EncodingUTF7, b[3] == 0x38 && count >= 5 && b[4] == 0x2D ? 5 : 4);
        if (starts(0xFF, 0xFE, 0x00) && b[3] == 0x00)
            return found(MV_EncodingUTF32LE, 4);
        if (starts(0x00, 0x00, 0xFE) && b[3] == 0xFF)
            return found(MV_EncodingUTF32BE, 4);
        if ((starts(0xDD, 0x73, 0x66) && b[3] == 0x73) || (starts(0x84, 0x31, 0x95) && b[3] == 0x33))
            return found(MV_EncodingUnsupported, 4);  // UTF-EBCDIC, GB 18030
    }
    // Without a mark, encoding keeps the value the caller put in; AssignBytes depends on that.
    return 0;
}

bool GuessEncoding(const void* bytes, UInt32 count, MV_Encoding& encoding)
{
    if (bytes == nullptr)
        return false;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    // UTF-32 is tried first because its rule is strict: each group of four bytes must be a value
    // up to 0x10FFFF. An empty input passes at once as UTF-32LE, so the divisions by count below
    // are not reached with 0.
    if (count % 4 == 0) {
        bool littleEndian = true;
        bool bigEndian = true;
        for (UInt32 i = 0; i < count; i += 4) {
            const UInt32 value = ReadUnit(b, i / 4, 4, false);
            littleEndian = littleEndian && value <= 0x10FFFF;
            bigEndian = bigEndian && b[i] == 0 && b[i + 1] <= 0x10;
        }
        if (littleEndian) {
            encoding = MV_EncodingUTF32LE;
            return true;
        }
        if (bigEndian) {
            encoding = MV_EncodingUTF32BE;
            return true;
        }
    }
    UInt32 evenZeros = 0;
    UInt32 oddZeros = 0;
    for (UInt32 i = 0; i < count; ++i)
        if (b[i] == 0)
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    // Half of the bytes stand at even positions, so doubling gives the share of zeros among them.
    // For "Hi" in UTF-16LE, 48 00 69 00, even is 0.0 and odd is 1.0. Latin text has its zeros in
    // the high bytes, at odd positions in little-endian order and at even ones in big-endian
    // order.
    const double even = 2.0 * evenZeros / count;
    const double odd = 2.0 * oddZeros / count;
    if (even < 0.2 && odd > 0.6) {
        encoding = MV_EncodingUTF16LE;
        return true;
    }
    if (odd < 0.2 && even > 0.6) {
        encoding = MV_EncodingUTF16BE;
        return true;
    }
    // ASCII is valid UTF-8 too, and since multibyte sequences are not required, plain ASCII text
    // is reported as UTF-8.
    if (IsValidUtf8(bytes, count, false)) {
        encoding = MV_EncodingUTF8;
        return true;
    }
    return false;
}

bool IsValidUtf8(const void* bytes, UInt32 count, bool requireMultibyte)
{
    if (bytes == nullptr)
        return false;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    bool multibyte = false;
    for (UInt32 i = 0; i < count;) {
        const unsigned char lead = b[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Sequence length and the range of the second byte, per lead byte.
        UInt32 size = 0;
        // Most lead bytes accept 80 to BF as second byte. The exceptions keep out bad values: A0
        // after E0 and 90 after F0 exclude overlong forms, 9F after ED excludes surrogates, and 8F
        // after F4 excludes values above 0x10FFFF. C0, C1 and F5 upwards cannot begin a sequence.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            size = 2;
        } else if (lead == 0xE0) {
            size = 3;
            low = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            size = 3;
        } else if (lead == 0xED) {
            size = 3;
            high = 0x9F;
        } else if (lead == 0xF0) {
            size = 4;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            size = 4;
        } else if (lead == 0xF4) {
            size = 4;
            high = 0x8F;
        } else {
            return false;
        }
        // The remaining length is tested first, so a sequence cut off at the end of the input is
        // invalid and is not read past. E2 82 AC passes with size 3, while E2 82 alone fails.
        if (count - i < size || b[i + 1] < low || b[i + 1] > high)
            return false;
        for (UInt32 k = 2; k < size; ++k)
            if (b[i + k] < 0x80 || b[i + k] > 0xBF)
                return false;
        multibyte = true;
        i += size;
    }
    // With requireMultibyte, pure ASCII gives false, which lets a caller ask for real evidence of
    // UTF-8.
    return multibyte || !requireMultibyte;
}

// --- numbers ------------------------------------------------------------------------------

MV_String FormatReal(double value, Int32 decimals)
{
    // Negative decimals select "%g", with up to six significant digits and no trailing zeros: 2.5
    // prints as "2.5", and as "3" or "2" only when decimals is 0 and the fraction is rounded away.
    char precision[16] = "g";
    if (decimals >= 0)
        std::snprintf(precision, sizeof precision, ".%uf", static_cast<unsigned>(decimals));
    return PrintNumber("", precision, value);
}

MV_String FormatRealWidth(double value, UInt32 width, UInt32 decimals)
{
    char widthPart[16] = "";
    if (width != 0)
        std::snprintf(widthPart, sizeof widthPart, "%u", static_cast<unsigned>(width));
    char precision[16] = "g";
    // Here 0 decimals means "%g", unlike FormatReal, where 0 prints a rounded whole number. Width
    // 0 means no padding; otherwise the number is padded with blanks on the left.
    if (decimals != 0)
        std::snprintf(precision, sizeof precision, ".%uf", static_cast<unsigned>(decimals));
    return PrintNumber(widthPart, precision, value);
}

MV_String FormatInteger(Int32 value, UInt32 width)
{
    char widthPart[16] = "";
    if (width != 0)
        std::snprintf(widthPart, sizeof widthPart, "%u", static_cast<unsigned>(width));
    // The cast to long matches the "ld" in the pattern; a mismatch between the two would be
    // undefined behaviour in snprintf.
    return PrintNumber(widthPart, "ld", static_cast<long>(value));
}

Int32 MV_String::GetNumberKind() const
{
    if (buffer == nullptr)
        return 0;
    return NumberKind(buffer, length);
}

Int32 GetTextNumberKind(const char* text)
{
    if (text == nullptr)
        return 0;
    return NumberKind(text, std::strlen(text));
}

double ParseReal(const char* text)
{
    // Null and empty text count as 0, while a text with characters but no number gives DBL_MAX, so
    // callers have to test for that value.
    if (text == nullptr || text[0] == 0)
        return 0.0;
    const char* p = text;
    // Leading text is skipped up to the first digit, minus sign or separator, and whatever follows
    // the number is ignored: "R = 2,5 m" gives 2.5.
    while (*p != 0 && !IsDigit(*p) && *p != '-' && *p != ',' && *p != '.')
        ++p;
    if (*p == 0)
        return DBL_MAX;
    double sign = 1.0;
    if (*p == '-') {
        sign = -1.0;
        ++p;
        // A sign without a number after it ("-", "--5") is no number either.
        if (!IsDigit(*p) && *p != ',' && *p != '.')
            return DBL_MAX;
    }
    // The value is 0.digits x 10^scale, converted in one correctly rounded step, so that a value
    // printed in full and read back is the same double. Digits beyond kMaxRealDigits only
    // decide which side of a halfway point the value lies on (halfway points between doubles
    // need at most 767 digits), so a single 1 stands for any non-zero rest.
    char digits[kMaxRealDigits + 1];
    size_t count = 0;
    bool rest = false;
    Int64 scale = 0;
    const auto take = [&](char c) {
        if (count < kMaxRealDigits)
            digits[count++] = c;
        else if (c != '0')
            rest = true;
    };
    // Leading zeros are dropped and each further digit raises scale, even one beyond the digit
    // limit. "012.5" collects the digits 125 with scale 2, that is 0.125 x 10^2.
    for (; IsDigit(*p); ++p) {
        if (count == 0 && *p == '0')
            continue;
        take(*p);
        ++scale;
    }
    if (*p == '.' || *p == ',') {
        ++p;
        if (!IsDigit(*p))
            return DBL_MAX;
        // Zeros straight after the separator only lower the scale as long as no other digit has
        // come. "0.0025" gives the digits 25 with scale -2, that is 0.25 x 10^-2.
        for (; IsDigit(*p); ++p) {
            if (count == 0 && *p == '0')
                --scale;
            else
                take(*p);
        }
    }
    // An exponent is read only as a small e with an explicit sign; "1e5" therefore gives 1, and
    // "1e+5" gives 100000.
    if (p[0] == 'e' && (p[1] == '+' || p[1] == '-')) {
        const bool up = p[1] == '+';
        p += 2;
        // The exponent saturates: far beyond the range of a double either way.
        UInt32 exponent = 0;
        for (; IsDigit(*p); ++p)
            if (exponent < kExponentCap)
                exponent = exponent * 10 + UInt32(*p - '0');
        scale += up ? Int64(exponent) : -Int64(exponent);
    }
    // No digit was kept, so the number consists of zeros alone. Multiplying by sign keeps the
    // minus of "-0".
    if (count == 0)
        return sign * 0.0;
    if (rest)
        digits[count++] = '1';
    // The clamp bounds the written exponent to 7 characters, so the longest number takes 2 + 801 +
    // 1 + 7 = 811 of the 832 characters in the array below.
    scale = std::clamp<Int64>(scale, -4 * Int64(kExponentCap), 4 * Int64(kExponentCap));
    char number[kMaxRealDigits + 32] = "0.";
    std::memcpy(number + 2, digits, count);
    char* end = number + 2 + count;
    *end++ = 'e';
    end = std::to_chars(end, number + sizeof number, scale).ptr;
    double value = 0.0;
    // from_chars expects a point whatever the locale, which is why the text is rebuilt with "0."
    // even if the input used a comma. It leaves value unchanged when the result is out of range,
    // so the sign of scale decides between infinity and 0.
    if (std::from_chars(number, end, value).ec == std::errc::result_out_of_range)
        value = scale > 0 ? HUGE_VAL : 0.0;  // 0.digits x 10^scale is at least 1 when scale > 0
    return sign * value;
}

Int32 ParseInteger(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return 0;
    const char* p = text;
    while (*p != 0 && !IsDigit(*p) && *p != '-')
        ++p;
    // As in ParseReal, a text without a number gives a marker, here the largest Int32, while null,
    // empty text and a lone minus sign give 0. "Nr. -42 mm" gives -42.
    if (*p == 0)
        return 0x7FFFFFFF;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
        if (!IsDigit(*p))
            return 0;
    }
    // Unsigned arithmetic wraps modulo 2^32 where signed overflow would be undefined.
    UInt32 value = 0;
    for (; IsDigit(*p); ++p)
        value = value * 10u + UInt32(*p - '0');
    // Too many digits wrap silently: "4294967297" gives 1. Negating in unsigned arithmetic also
    // handles "-2147483648", whose magnitude does not fit a positive Int32.
    return static_cast<Int32>(negative ? 0u - value : value);
}
