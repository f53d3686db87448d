// common/PathText.cpp - file names in the host's path form.
#include "PathText.h"

namespace {

Int32 LastBackslash(const MV_String& path)
{
    return path.FindLastChar('\\');
}

// Index of the extension's dot, -1 when the file name has none.
Int32 ExtensionDot(const MV_String& path)
{
    // The dot counts only behind the last backslash: in "C:\a.b\plan" the dot is at 4 and the
    // backslash at 6, so the answer is -1. With neither present, -1 > -1 is false and gives -1
    // too.
    const Int32 dot = path.FindLastChar('.');
    return dot > LastBackslash(path) ? dot : -1;
}

}  // namespace

MV_String FileNameFromPath(const MV_String& path)
{
    if (path.buffer == nullptr)
        return MV_String("", MV_EncodingSystem);
    const Int32 slash = LastBackslash(path);
    if (slash < 0)
        return path;
    const MV_String name = path.SubstringFrom(UInt32(slash + 1));
    return name.buffer != nullptr ? name : MV_String("", MV_EncodingSystem);
}

MV_String GetFileExtension(const MV_String& path)
{
    const Int32 dot = ExtensionDot(path);
    // A dot that ends the path, as in "plan.", has no text after it.
    if (dot < 0 || UInt32(dot + 1) >= path.length)
        return MV_String("", MV_EncodingSystem);
    return path.SubstringFrom(UInt32(dot + 1));
}

void ReplaceFileExtension(MV_String& path, const MV_String& extension)
{
    if (path.buffer == nullptr)
        return;
    const Int32 dot = ExtensionDot(path);
    // Built apart from path, so extension stays readable until the last assignment even when both
    // name the same string.
    MV_String result = dot < 0 ? path : path.Substring(0, UInt32(dot));
    result += ".";
    result += extension;
    path = result;
}
