// common/MVString.h - the toolkit's wide string and its text encodings.
//
// MV_String holds UTF-16 units in a buffer from the host's memory manager and converts from and
// to the encodings that MV_Encoding numbers. Beside the string: conversion between encodings on
// raw buffers, byte-order-mark detection and encoding guessing for text files, and the number
// formatting and parsing used by dialogs, element tags and file readers.
//
// The null string (null buffer, length 0, capacity 0) differs from the empty text (a buffer of
// capacity 1 holding only the terminator). Nothing throws: a failed allocation leaves the null
// string. MV_String is moved bytewise inside list blocks, so it holds no pointer to itself.
#pragma once

#include "HostTypes.h"

using MV_Encoding = Int32;

constexpr MV_Encoding MV_EncodingNone = 0;         // no encoding; rejected by conversions
constexpr MV_Encoding MV_EncodingUnsupported = 1;  // a recognised mark of an unsupported form
constexpr MV_Encoding MV_EncodingSystem = 2;       // the system's 8-bit code page
constexpr MV_Encoding MV_EncodingUTF7 = 10;
constexpr MV_Encoding MV_EncodingUTF8 = 11;
constexpr MV_Encoding MV_EncodingUTF16LE = 12;
constexpr MV_Encoding MV_EncodingUTF16BE = 13;
constexpr MV_Encoding MV_EncodingUTF32LE = 14;
constexpr MV_Encoding MV_EncodingUTF32BE = 15;
constexpr MV_Encoding MV_EncodingASCII = 100;
constexpr MV_Encoding MV_EncodingMacRoman = 101;
constexpr MV_Encoding MV_EncodingWindows1252 = 102;
constexpr MV_Encoding MV_EncodingLatin1 = 103;

// Converted text, owned by the receiver, who releases bytes with GS::MemoryManager::Free.
struct MV_TextBuffer {
    char* bytes;      // text and terminator; null when the conversion or allocation failed
    UInt32 length;    // bytes written, terminator included; 0 on failure
    UInt32 encoding;  // the encoding asked for
};

class MV_String {
public:
    GS::UniChar* buffer;  // null for the null string
    UInt32 length;        // units before the terminator
    UInt32 capacity;      // units the buffer holds, terminator included

    MV_String();
    // Terminated text in the given encoding; a null text gives the null string.
    MV_String(const char* text, MV_Encoding encoding = MV_EncodingSystem);
    // Text of byteLength bytes (0: up to the terminator) in the given encoding.
    MV_String(const char* text, UInt32 byteLength, MV_Encoding encoding);
    MV_String(const MV_String& other);
    ~MV_String();

    // Copies reuse the buffer when it is large enough and never shrink it.
    MV_String& operator=(const MV_String& other);
    // Terminated text in encoding 2; a null text leaves the null string.
    MV_String& operator=(const char* text);

    // Sets the fields to null and 0 without releasing anything.
    void InitEmpty();

    // As the constructor. A null text leaves the null string; a failed conversion leaves the
    // string unchanged and returns false, a failed allocation leaves the null string.
    bool Assign(const char* text, UInt32 byteLength, MV_Encoding encoding);
    // Concatenation of up to three terminated 8-bit texts (encoding 2), each cut to its maximum
    // byte count (0: whole text). Null parts are skipped; three null parts leave the null string.
    bool AssignParts(const char* a, UInt32 maxA, const char* b, UInt32 maxB, const char* c,
                     UInt32 maxC);
    // A line of a text file: a byte-order mark is skipped and names the encoding; otherwise the
    // guess decides (when guess is set) or the given encoding is taken. Returns the encoding
    // taken; 0 when the guess failed. Bytes of encoding 0 or 1 are read in encoding 2.
    MV_Encoding AssignBytes(const void* bytes, UInt32 count, bool guess, MV_Encoding encoding);

    // Appending: true on success. Growth is to exactly the new length plus 1.
    bool operator+=(const MV_String& other);
    bool operator+=(const char* text);
    // A null text appends nothing and succeeds; a failed conversion changes nothing.
    bool AppendText(const char* text, UInt32 byteLength, MV_Encoding encoding);
    // A null pointer or count 0 appends nothing and succeeds.
    bool AppendChars(const GS::UniChar* units, UInt32 count);

    // Two null strings give the null string; otherwise capacity is the sum of lengths plus 1.
    MV_String operator+(const MV_String& other) const;
    MV_String operator+(const char* text) const;

    // The unit at index; 0 when null or out of range.
    GS::UniChar GetUniChar(UInt32 index) const;
    // The unit in encoding 2; '?' without a single-byte form, 0 when null or out of range.
    char GetCharAt(UInt32 index) const;
    // Stores the encoding-2 character as one unit; ignored when null or out of range.
    void SetCharAt(UInt32 index, char c);

    // A null left side is less than any string with a buffer; nothing is less than a null one.
    bool operator<(const MV_String& other) const;
    // False when either is null, other is empty or longer.
    bool EndsWith(const MV_String& other) const;
    // Whether other's units stand at index; false when either is null, other is empty, or
    // index is neither 0 nor below length.
    bool MatchesAt(const MV_String& other, UInt32 index) const;

    // Searches return the index or -1. -1 when this string or sub is null, sub is empty,
    // start is not below length, or the character is 0.
    Int32 Find(const MV_String& sub, UInt32 start) const;
    Int32 FindNoCase(const MV_String& sub, UInt32 start) const;
    Int32 FindChar(char c, UInt32 start) const;
    Int32 FindLast(const MV_String& sub) const;
    Int32 FindLastChar(char c) const;

    // New strings; the null string from the null string and on failure.
    // Null when start is beyond length; start equal to length gives the empty text.
    MV_String Substring(UInt32 start, UInt32 count) const;
    MV_String SubstringFrom(UInt32 start) const;
    // The count units ending skip units before the end; null when they do not fit.
    MV_String Right(UInt32 count, UInt32 skip) const;
    // Non-overlapping occurrences, left to right; null when find or by is null; an empty find
    // gives a copy.
    MV_String Replace(const MV_String& find, const MV_String& by) const;
    MV_String ReplaceChar(char from, char to) const;
    MV_String ToLower() const;
    MV_String ToUpper() const;
    // Blanks (and tabs with tabsToo) dropped at the start and/or the end.
    MV_String Trim(bool leading, bool trailing, bool tabsToo) const;

    // Grows to exactly newCapacity units when smaller; keep copies the content, otherwise
    // length becomes 0. A failed allocation leaves the null string and returns false.
    bool Reserve(UInt32 newCapacity, bool keep);
    // Always a new buffer of exactly newCapacity units (at least 1); keep cuts the content to
    // fit. A failed allocation leaves the null string and returns false.
    bool SetCapacity(UInt32 newCapacity, bool keep);

    // The text in the encoding with its terminator; the null string converts as the empty text.
    MV_TextBuffer ToText(MV_Encoding encoding) const;

    // 0 not a number, 1 integer, 2 real.
    Int32 GetNumberKind() const;

private:
    void Release();
    bool ConvertIn(const char* text, UInt32 byteLength, MV_Encoding encoding, bool append);
};

MV_String operator+(const char* text, const MV_String& s);

// Code page of an encoding id; ids outside the table give the current ANSI code page (0).
UInt32 EncodingToCodePage(MV_Encoding encoding);

// One 8-bit character of the encoding as a UTF-16 unit; 0 when it cannot be converted.
GS::UniChar CharToUniChar(char c, MV_Encoding encoding);

// -1, 0 or 1; units compared unsigned from the start indices, for count units (0: no limit)
// or up to a common terminator. A null a is less than b with a buffer, equal to a null b.
Int32 CompareText(const MV_String& a, UInt32 aStart, const MV_String& b, UInt32 bStart,
                  UInt32 count);
// The same on the lower-case form of each unit.
Int32 CompareTextNoCase(const MV_String& a, UInt32 aStart, const MV_String& b, UInt32 bStart,
                        UInt32 count);

// Equality of terminated 8-bit texts; false when either is null.
bool EqualCStrings(const char* a, const char* b);
// Bytes before the terminator; 0 for a null text.
UInt32 CStringLength(const char* text);

// The units of a fixed-size host text field up to its first zero, at most capacity of them.
MV_String TextOfUnits(const GS::UniChar* units, UInt32 capacity);

// A terrain identity text (identifier, "_", suffix): the text before the first "_", or after
// it; the whole text when there is no "_".
MV_String TextBeforeUnderscore(const MV_String& text);
MV_String TextAfterUnderscore(const MV_String& text);

// Converts sourceBytes of source (0: up to a terminator unit) between encodings. Without a
// destination returns the bytes needed; otherwise writes and returns the bytes written, the
// terminator included when addTerminator is set. Errors: -1 the conversion failed (also a high
// surrogate ending the input to UTF-32), -2 destination too small, -3 no source, -4 source
// encoding 0 or 1, -5 destination encoding 0 or 1.
Int32 ConvertEncoding(MV_Encoding sourceEncoding, const void* source, UInt32 sourceBytes,
                      MV_Encoding destinationEncoding, void* destination,
                      UInt32 destinationBytes, bool addTerminator);

// Length of the byte-order mark at the start (0 when none; encoding untouched then).
UInt32 DetectByteOrderMark(const void* bytes, UInt32 count, MV_Encoding& encoding);
// Guesses UTF-32, UTF-16 or UTF-8 for bytes without a mark; false leaves encoding untouched.
bool GuessEncoding(const void* bytes, UInt32 count, MV_Encoding& encoding);
// Well-formed UTF-8; with requireMultibyte at least one multi-byte sequence is needed.
bool IsValidUtf8(const void* bytes, UInt32 count, bool requireMultibyte);

// Numbers as text in encoding 2: as with %.<decimals>f, or %g for negative decimals.
MV_String FormatReal(double value, Int32 decimals);
// As with %<width>.<decimals>f; width 0 leaves the width out, decimals 0 gives %g.
MV_String FormatRealWidth(double value, UInt32 width, UInt32 decimals);
// As with %<width>ld (right-aligned), or %ld for width 0.
MV_String FormatInteger(Int32 value, UInt32 width);

// 0 not a number, 1 integer, 2 real; terminated 8-bit text, 0 for a null text.
Int32 GetTextNumberKind(const char* text);
// First number in the text; 1.7976931348623157e308 when there is none, 0 for null or empty.
double ParseReal(const char* text);
// First integer in the text, wrapping modulo 2^32; 0x7FFFFFFF when there is none, 0 for null
// or empty text and for a "-" not followed by a digit.
Int32 ParseInteger(const char* text);
