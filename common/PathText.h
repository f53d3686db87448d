// common/PathText.h - file names in the host's path form.
//
// Only the backslash separates folders; an extension is the text after the last "." that
// follows the last backslash.
#pragma once

#include "MVString.h"

// The text after the last backslash (the whole path without one); empty for a null path.
MV_String FileNameFromPath(const MV_String& path);
// The text after the last "." that follows the last backslash; empty when nothing follows.
MV_String GetFileExtension(const MV_String& path);
// Everything before the extension's dot (the whole path without one), "." and extension;
// a null path stays as it is.
void ReplaceFileExtension(MV_String& path, const MV_String& extension);
