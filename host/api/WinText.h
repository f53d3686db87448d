// host/api/WinText.h - the operating system's code-page conversion and case mapping.
//
// The host platform's text services, as the add-on calls them: conversions between 8-bit code
// pages and UTF-16 and single-unit case mapping. Supported code pages: 0 (the current ANSI code
// page, Windows-1252 here), 65000 (UTF-7), 65001 (UTF-8), 20127 (US-ASCII), 10000 (Mac Roman),
// 1252 (Windows-1252) and 28591 (ISO-8859-1). Any other code page fails.
#pragma once

#include "HostTypes.h"

extern "C" {

// Converts count bytes of src (count -1: up to and including the 0 terminator) to UTF-16.
// With dstUnits 0 only the needed unit count is returned; otherwise the units are written and
// their count returned. 0 on failure: unknown code page, null source, count 0, or a destination
// too small (which is then left untouched). Bytes without a mapping become U+FFFD; ill-formed
// UTF-8 gives one U+FFFD per maximal subpart. flags must be 0.
Int32 MultiByteToWideChar(UInt32 codePage, UInt32 flags, const char* src, Int32 count,
                          GS::UniChar* dst, Int32 dstUnits);

// Converts count UTF-16 units of src (count -1: up to and including the terminator) to the code
// page. With dstBytes 0 only the needed byte count is returned; otherwise the bytes are written
// and their count returned. 0 on failure, as above. Units without a mapping become "?", one per
// unit (lone surrogates too; in UTF-8 and UTF-7 they become U+FFFD). flags must be 0,
// defaultChar and usedDefaultChar must be null.
Int32 WideCharToMultiByte(UInt32 codePage, UInt32 flags, const GS::UniChar* src, Int32 count,
                          char* dst, Int32 dstBytes, const char* defaultChar,
                          Int32* usedDefaultChar);

// Single-unit case mapping; units without a lower or upper form come back unchanged.
GS::UniChar CharLowerW(GS::UniChar unit);
GS::UniChar CharUpperW(GS::UniChar unit);

}  // extern "C"
