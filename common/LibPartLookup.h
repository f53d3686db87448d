// common/LibPartLookup.h - finding library parts by name, asking the user when one is missing.
#pragma once

#include "MVString.h"

// Looks up the usable library part of that name and type (4 objects) among the active
// libraries; index receives its index (may be null). With ask set, a part that stays missing is
// reported to the user (message, or "Attention: Library not loaded." when empty). True when
// found.
bool FindLibPartOrAsk(const MV_String& name, Int32* index, bool ask, const MV_String& message,
                      Int32 libraryType);
