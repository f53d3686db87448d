// common/LibPartLookup.h - finding library parts by name, asking the user when one is missing.
#pragma once

#include "MVString.h"

// Looks up the usable library part of that name and type (4 objects) among the active
// libraries; index receives its index (may be null). With ask set, a part that stays missing is
// reported to the user (message, or "Attention: Library not loaded." when empty). True when
// found.
bool FindLibPartOrAsk(const MV_String& name, Int32* index, bool ask, const MV_String& message,
                      Int32 libraryType);

// Index (from 1) of the library part of that name and library type (4 objects, 11 pictures:
// a picture's file name, with or without its extension) among the loaded libraries; -1 when
// there is none.
Int32 FindLibPartIndexByName(const MV_String& name, Int32 libraryType);
// The path of library part index's file; false when the library cannot say.
bool GetLibPartFilePath(Int32 index, MV_String* path);
// A copy of the preview section ('GIFF') of library part index in *data, owned by the caller;
// false when the part has none.
bool ReadLibPartPreviewSection(Int32 index, GSHandle* data);
