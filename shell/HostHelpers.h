// shell/HostHelpers.h - small helpers over the host interface that the whole add-on shares.
//
// Window queries, and conversions and splitting of texts; element creation from any window and
// the release of a memo (common/ElementCreation.h) and the current story (common/HostWindows.h)
// come from the toolkit. They hold no state and show no message; failures are returned.
#pragma once

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/MVList.h"
#include "common/MVString.h"
#include "common/Selection.h"
#include "common/TextSplit.h"

#include "HostElements.h"

#include <string>

// Brings the floor plan (the 3D window) to the front unless it is there; with clearSelection the
// selection is emptied after a switch. False when the host refused the switch.
bool EnsureFloorPlan(bool clearSelection);
bool Ensure3DWindow(bool clearSelection);
ElemListPair& InitElementListPair(ElemListPair& pair);

// The host text (UTF-16) of a string; the null string gives the empty text.
std::u16string& ToUniString(const MV_String& text, std::u16string* out);
// The string of a terminated UTF-16 text; a null text leaves the null string.
MV_String& StringFromWideText(MV_String* out, const GS::UniChar* text);
// The first number of the string's system-code-page text (as ParseReal and ParseInteger read it).
double StringToDouble(const MV_String& text);
Int32 StringToInt(const MV_String& text);
MV_String& TrimSpaces(const MV_String& source, MV_String* out, bool tabsToo);
MV_String& TrimLeadingSpaces(const MV_String& source, MV_String* out, bool tabsToo);
MV_String& TrimTrailingSpaces(const MV_String& source, MV_String* out, bool tabsToo);

// SplitTextByChar: common/TextSplit.h.
// The lines of a text: CR LF, a lone CR or a lone LF ends a line, which keeps its terminator
// unless strip is set; the rest after the last terminator is the last line (possibly empty).
// A null text gives one empty line.
void SplitIntoLines(const MV_String& text, MV_List<MV_String>& lines, bool strip, bool clear);
