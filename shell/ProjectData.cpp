// shell/ProjectData.cpp - the import offset and the shape height kept with the project.
#include "ProjectData.h"

#include "hostcalls/ProjectCalls.h"

#include "dialogs/NumberText.h"

#include "GSRoot.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

// Keeps the import offset and the shape height in a block of text stored with the project. Loading
// finds each number by the marks around it and falls back to defaults for what it cannot read;
// storing builds the same text, or deletes the block when all values are at their defaults. A
// block that was not understood in full is remembered together with the values it left, and
// storing leaves it alone until one of these values changes. So the load has to come before the
// store for that protection to work.
double ShapeHeight = ShapeHeightNotSet;

namespace {

constexpr Int32 ModuleDataVersion = 1;
constexpr UInt16 ModuleDataPlatform = 0x5757;  // 'WW'
constexpr UInt16 NumberPrecision = 3;
const GS::UniChar ModuleDataName[] = u"";

// The stored block was not read whole: while the values are those it left, saves keep it.
struct KeptBlock {
    bool kept = false;
    API_Coord offset{0.0, 0.0};
    double shapeHeight = ShapeHeightNotSet;
};
KeptBlock StoredBlock;

void ResetProjectValues()
{
    ImportOffset = {0.0, 0.0};
    ShapeHeight = ShapeHeightNotSet;
}

// The text from begin to end as a number; fallback (and *whole cleared) when it is not a
// finite one.
double NumberBetween(const MV_String& text, Int32 begin, Int32 end, double fallback,
                     bool* whole)
{
    if (begin < 0 || end < begin)
        return fallback;
    const MV_String piece = text.Substring(UInt32(begin), UInt32(end - begin));
    // Only text recognised as a number is converted. The asterisks for an unset height end here
    // and give the fallback.
    if (piece.GetNumberKind() <= 0) {
        *whole = false;
        return fallback;
    }
    MV_TextBuffer bytes = piece.ToText(MV_EncodingSystem);
    const double value = bytes.bytes != nullptr ? ParseReal(bytes.bytes) : fallback;
    GS::MemoryManager::Free(bytes.bytes);
    // Both extremes of double are refused along with infinities and NaN, so none of them gets into
    // the offset or the height.
    if (!std::isfinite(value) || value == DBL_MAX || value == -DBL_MAX) {
        *whole = false;
        return fallback;
    }
    return value;
}

// The shortest text without an exponent that reads back as the same double.
MV_String ExactText(double value)
{
    // Large enough for fixed notation: the largest double takes 309 digits, plus a sign. One byte
    // is held back for the zero written after the text.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof(text) - 1, value,
                                       std::chars_format::fixed);
    if (written.ec != std::errc())
        return DoubleToText(value, NumberPrecision);
    *written.ptr = 0;
    return MV_String(text, MV_EncodingSystem);
}

bool ValuesAsLoaded()
{
    // Compared exactly, without a tolerance, because LoadedBlock copied these very values. Any
    // change since then, however small, makes the values count as new.
    return ImportOffset.x == StoredBlock.offset.x && ImportOffset.y == StoredBlock.offset.y &&
           ShapeHeight == StoredBlock.shapeHeight;
}

// Remembers whether the block just loaded is kept, with the values it left.
Int32 LoadedBlock(Int32 result, bool whole)
{
    // Callers set ImportOffset and ShapeHeight first, since both are copied here as they stand.
    // The result is only passed through.
    StoredBlock.kept = !whole;
    StoredBlock.offset = ImportOffset;
    StoredBlock.shapeHeight = ShapeHeight;
    return result;
}

}  // namespace

bool DeleteModuleText()
{
    const GSErrCode err = ACAPI_ModulData_Delete(ModuleDataName);
    // Finding no block counts as success, so StoreModuleText can call this for a project that
    // never had one.
    return err == NoError || err == APIERR_NOMODULEDATA;
}

bool StoreModuleText(const MV_String& text)
{
    if (text.length == 0)
        return DeleteModuleText();
    // The new block is made before the old one goes, so that a failure loses nothing.
    MV_TextBuffer bytes = text.ToText(MV_EncodingSystem);
    if (bytes.bytes == nullptr)
        return false;
    const Int32 size = Int32(bytes.length);  // the text and its zero byte
    GSHandle handle = BMAllocateHandle(size, 0, 0);
    if (handle != nullptr)
        std::memcpy(*handle, bytes.bytes, size_t(size));
    GS::MemoryManager::Free(bytes.bytes);
    if (handle == nullptr)
        return false;
    bool stored = DeleteModuleText();
    if (stored) {
        API_ModulData info;
        std::memset(&info, 0, sizeof(info));
        info.dataVersion = ModuleDataVersion;
        info.platformSign = ModuleDataPlatform;
        info.dataHdl = handle;
        stored = ACAPI_ModulData_Store(&info, ModuleDataName) == NoError;
    }
    BMKillHandle(&handle);
    return stored;
}

bool ReadModuleText(MV_String* text, bool* foreign)
{
    *text = MV_String("", MV_EncodingSystem);
    if (foreign != nullptr)
        *foreign = false;
    API_ModulData info;
    std::memset(&info, 0, sizeof(info));
    if (ACAPI_ModulData_Get(&info, ModuleDataName) != NoError)
        return false;
    bool ours = info.dataVersion == ModuleDataVersion;
    // Lets the caller tell a block with another data version from no block at all; both return
    // false.
    if (foreign != nullptr)
        *foreign = !ours;
    if (ours && info.dataHdl != nullptr) {
        const Int32 size = BMGetHandleSize(info.dataHdl);
        const char* data = *info.dataHdl;
        // The text ends at the first zero byte, or at the end of the block when there is none, so
        // the length never goes beyond the handle.
        const void* zero = size > 0 ? std::memchr(data, 0, size_t(size)) : nullptr;
        const UInt32 length = zero != nullptr ? UInt32(static_cast<const char*>(zero) - data)
                                              : UInt32(size);
        if (length > 0)
            ours = text->Assign(data, length, MV_EncodingSystem);
    }
    BMKillHandle(&info.dataHdl);
    return ours;
}

void StoreProjectData()
{
    if (StoredBlock.kept && ValuesAsLoaded())
        return;
    if (!std::isfinite(ImportOffset.x) || !std::isfinite(ImportOffset.y) ||
        !std::isfinite(ShapeHeight))
        return;
    StoredBlock.kept = false;
    // All three at their defaults within the tolerance: the block is removed rather than stored,
    // and a later load without a block gives the same defaults.
    if (std::fabs(ImportOffset.x) < CoordTolerance && std::fabs(ImportOffset.y) < CoordTolerance &&
        std::fabs(ShapeHeight - ShapeHeightNotSet) < CoordTolerance) {
        DeleteModuleText();
        return;
    }
    // Offset 12.5 and -3 without a height gives "OFFSET DATA   X: 12.5 Y: -3   SHAPE HEIGHT    H:
    // *****". LoadProjectData searches for these marks, blanks included, so both places must
    // change together.
    MV_String text("OFFSET DATA   ", MV_EncodingSystem);
    text += "X: ";
    text += ExactText(ImportOffset.x);
    text += " Y: ";
    text += ExactText(ImportOffset.y);
    text += "   SHAPE HEIGHT   ";
    text += " H: ";
    if (std::fabs(ShapeHeight - ShapeHeightNotSet) < CoordTolerance)
        text += "*****";
    else
        text += ExactText(ShapeHeight);
    StoreModuleText(text);
}

Int32 LoadProjectData()
{
    MV_String text;
    bool foreign = false;
    if (!ReadModuleText(&text, &foreign)) {
        ResetProjectValues();
        // No block at all leaves nothing to protect, while a foreign one is marked as kept.
        return LoadedBlock(0, !foreign);
    }
    const MV_String xMark("X: ", MV_EncodingSystem);
    const MV_String yMark(" Y: ", MV_EncodingSystem);
    const MV_String shapeMark("   SHAPE HEIGHT   ", MV_EncodingSystem);
    const MV_String hMark(" H: ", MV_EncodingSystem);
    const Int32 x = text.Find(xMark, 0);
    const Int32 y = text.Find(yMark, 0);
    const Int32 shape = text.Find(shapeMark, 0);
    const Int32 h = text.Find(hMark, 0);
    if (x < 0 || y < 0 || shape < 0 || h < 0) {
        ResetProjectValues();
        return LoadedBlock(1, false);
    }
    bool whole = true;
    // Each number runs from the end of its mark to the start of the next. In "OFFSET DATA   X:
    // 12.5 Y: -3" the X mark is at 14 and the Y mark at 21, so characters 17 to 20 are read.
    ImportOffset.x = NumberBetween(text, x + Int32(xMark.length), y, 0.0, &whole);
    ImportOffset.y = NumberBetween(text, y + Int32(yMark.length), shape, 0.0, &whole);
    bool height = true;  // "*****" is the height not set
    ShapeHeight = NumberBetween(text, h + Int32(hMark.length), Int32(text.length),
                                ShapeHeightNotSet, &height);
    const MV_String unset("*****", MV_EncodingSystem);
    // A height that is not a number is accepted only if the asterisks follow the mark directly;
    // anything else there marks the block as not read whole.
    if (!height && text.Find(unset, h) != h + Int32(hMark.length))
        whole = false;
    return LoadedBlock(1, whole);
}
