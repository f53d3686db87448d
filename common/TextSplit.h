// common/TextSplit.h - cutting an 8-bit text into the pieces between its separators.
#pragma once

#include "MVList.h"
#include "MVString.h"

// The pieces between separators (empty ones included) of an 8-bit system-code-page text; the
// list is cleared first and stays empty for a null text. An empty text is one empty piece; a
// separator of 0 never matches.
void SplitTextByChar(const char* text, char separator, MV_List<MV_String>& pieces);
