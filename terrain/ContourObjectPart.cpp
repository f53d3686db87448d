// terrain/ContourObjectPart.cpp - the terrain's model saved, rewritten and frozen as a library
// part, and the tool's object placed over it.
#include "ContourObjectPart.h"

#include "ContourLineCls.h"

#include "ElementUtils.h"
#include "LibPartFiles.h"

#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/Selection.h"
#include "common/StringLists.h"
#include "model/SiteObjectHelpers.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "Host3D.h"

#include <charconv>
#include <cmath>
#include <cstring>

// Turns the terrain's 3D model into a library part and places the tool's object that uses it.
// ConvertModelToObject drives the work: it builds the part's name, saves the model as a temporary
// part, has that part's scripts rewritten, copies it under the final name and places the object.
// The steps hand the part on through the library itself, each looking it up again by its fixed
// name, so their order can't change. The terrain box gives both the divisors in the script and the
// A and B of the final part, so it must stay the same throughout.
const char* const TempModelFileName = "tmpCL.gsm";
const char* const TempModelPartName = "tmpCL";

namespace {

// Message shown when there is no embedded library to save the model into.
constexpr Int16 MessageNoEmbeddedLibrary = 73;
// Also the starting error of a conversion, so a run that never reaches the placement still counts
// as failed.
constexpr GSErrCode PlacementFailed = -7003;

void Rebuild(bool regenerate)
{
    API_RebuildPars pars;
    std::memset(&pars, 0, sizeof(pars));
    pars.regenerate = regenerate;
    ACAPI_Automate(APICode("RBLD"), &pars);
}

void ClearHostSelection() { ACAPI_Element_Select(nullptr, 0, false); }

MV_String Text(const char* text) { return MV_String(text, MV_EncodingSystem); }

// A match at position 0 counts, hence the test against zero and not for a positive position.
bool Contains(const MV_String& line, const char* what, bool ignoreCase)
{
    const MV_String sub = Text(what);
    return (ignoreCase ? line.FindNoCase(sub, 0) : line.Find(sub, 0)) >= 0;
}

// Index of the first line that contains what, or -1.
Int32 FirstLineWith(const MV_List<MV_String>& lines, const char* what, bool ignoreCase)
{
    for (Int32 i = 0; i < lines.count; ++i)
        if (Contains(lines[i], what, ignoreCase))
            return i;
    return -1;
}

// The whole line is replaced, not just the matched word; when no line matches, the list stays as
// it is.
void ReplaceFirstLine(MV_List<MV_String>& lines, const char* what, const MV_String& by)
{
    const Int32 i = FirstLineWith(lines, what, true);
    if (i >= 0)
        lines[i] = by;
}

// The text split at CR LF, LF or CR, line ends removed; a last line without an end counts.
MV_List<MV_String> SplitLines(const MV_String& text)
{
    MV_List<MV_String> lines;
    UInt32 start = 0;
    // A text with no buffer counts as empty and gives an empty list.
    const UInt32 n = text.buffer != nullptr ? text.length : 0;
    for (UInt32 i = 0; i < n; ++i) {
        const GS::UniChar c = text.GetUniChar(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.Insert(text.Substring(start, i - start), -1);
        // CR LF is taken as one line end. In "a\r\nb" the CR at 1 closes "a", i skips to 2 and the
        // next line starts at 3; without the skip an empty line would appear between the two.
        if (c == u'\r' && i + 1 < n && text.GetUniChar(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // After a final line end start equals n, so no empty line is added.
    if (start < n)
        lines.Insert(text.SubstringFrom(start), -1);
    return lines;
}

// The saving view: parallel, axonometry 3 at 270, 240 and 35 degrees, identity matrices.
API_3DProjectionInfo SavingProjection()
{
    API_3DProjectionInfo p;
    std::memset(&p, 0, sizeof(p));
    p.perspective = false;
    p.axonometricMode = 3;
    p.angles[0] = 270.0;
    p.angles[1] = 240.0;
    p.angles[2] = 35.0;
    for (Int32 i = 0; i < 3; ++i) {
        // The index gives 0, 5 and 10, the diagonal of three rows of four values; the memset has
        // already zeroed the rest.
        p.view.tmx[i * 4 + i] = 1.0;
        p.inverseView.tmx[i * 4 + i] = 1.0;
    }
    return p;
}

// The projection is set, the model saved and the projection put back; true when all three
// host calls succeeded.
bool SaveUnderSavingProjection(const MV_String& path)
{
    API_3DProjectionInfo before;
    std::memset(&before, 0, sizeof(before));
    // The user's projection is read before anything changes, so a failure here needs no undoing.
    if (ACAPI_Database(APICode("GP3D"), &before) != NoError)
        return false;
    API_3DProjectionInfo saving = SavingProjection();
    if (ACAPI_Database(APICode("CP3D"), &saving) != NoError)
        return false;
    // Runs after the projection change and before the save, so the model is regenerated by the
    // time it is written out.
    Rebuild(true);
    // The result is kept rather than returned at once: the old projection has to go back even when
    // the save fails.
    const bool saved = SaveModelAsLibPart(3, APIFType_ObjectPart, path) == NoError;
    const bool restored = ACAPI_Database(APICode("CP3D"), &before) == NoError;
    return saved && restored;
}

// The part is searched by name each time and no index is kept between steps; an index that is not
// positive counts as not found.
bool FindTempPart(API_LibPart& part)
{
    return FindLibPartByName(Text(TempModelPartName), ObjectLibPartType, &part) == NoError &&
           part.index > 0;
}

}  // namespace

MV_String ScriptNumberText(double value)
{
    // The comparison also catches negative zero, which arises when a box minimum of 0 is negated
    // for ADDX or ADDY and would otherwise be written as "-0".
    if (value == 0.0 || !std::isfinite(value))
        return Text("0");
    // Fixed notation of the shortest round trip; a double needs at most 309 integer digits and
    // 1074 decimals.
    char buffer[1100];
    // One byte is held back because to_chars writes no terminator. It also ignores the locale, so
    // the decimal sign is a point on any system.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value,
                                      std::chars_format::fixed);
    if (result.ec != std::errc())
        return Text("0");
    *result.ptr = '\0';
    return Text(buffer);
}

// Pads on the left to a fixed 45 characters: the identifier "12_345" becomes "12345", so the first
// 40 characters of the zero pattern are followed by those 5. An identifier longer than 45 is cut
// at its end.
void MakeObjectName(const BaseCls& tool, MV_String& name)
{
    const UInt32 total = 45;
    MV_String id = tool.terrainInfo.name.buffer != nullptr ? tool.terrainInfo.name : Text("");
    const Int32 underscore = id.FindChar('_', 0);
    // Just the first underscore goes: "1_2_3" becomes "12_3".
    if (underscore >= 0)
        id = id.Substring(0, UInt32(underscore)) + id.SubstringFrom(UInt32(underscore) + 1);
    const UInt32 n = id.length < total ? id.length : total;
    MV_String zeros = Text("CL0000000000000000000000000000000000000000000");
    name = zeros.Substring(0, total - n) + id.Substring(0, n);
}

void RewriteModelScriptLines(MV_List<MV_String>& lines, const MV_String& name,
                             const double (&box)[6])
{
    // The search respects case because the Find below does too; a line matched only without regard
    // to case would give no valid position to cut at.
    const Int32 named = FirstLineWith(lines, TempModelFileName, false);
    if (named >= 0) {
        MV_String& line = lines[named];
        const Int32 at = line.Find(Text(TempModelFileName), 0);
        const UInt32 length = CStringLength(TempModelFileName);
        line = line.Substring(0, UInt32(at)) + name + ".gsm" +
               line.SubstringFrom(UInt32(at) + length);
    }
    // Runs from the end so that a deletion doesn't shift lines still to be checked.
    for (Int32 i = lines.count - 1; i >= 0; --i)
        if (Contains(lines[i], "ADDZ", true))
            lines.Delete(i);
    // Dividing A by the saved extent makes the scale 1 at the original size. For x from 2 to 12
    // the line is "MULX A/10", and CreateFrozenModelPart sets A to 10.
    ReplaceFirstLine(lines, "MULX", Text("MULX A/") + ScriptNumberText(std::fabs(box[3] - box[0])));
    ReplaceFirstLine(lines, "MULY", Text("MULY B/") + ScriptNumberText(std::fabs(box[4] - box[1])));
    // Moves the box minimum to the origin: a minimum of 2 gives "ADDX -2".
    ReplaceFirstLine(lines, "ADDX", Text("ADDX ") + ScriptNumberText(-box[0]));
    ReplaceFirstLine(lines, "ADDY", Text("ADDY ") + ScriptNumberText(-box[1]));
    ReplaceFirstLine(lines, "BINARY", Text("BINARY 0,1"));
}

// The object settings go along for kind 3 alone; for another kind the host gets a null pointer.
// Both structures and the location are locals, passed by address for this one call.
GSErrCode SaveModelAsLibPart(Int32 kind, Int32 fileType, const MV_String& path)
{
    IO::Location location;
    MakeLocation(path, location);
    API_FileSavePars save;
    std::memset(&save, 0, sizeof(save));
    save.fileTypeID = fileType;
    save.file = &location;
    API_SavePars_Object object;
    std::memset(&object, 0, sizeof(object));
    object.kind = kind;
    object.materials = true;
    object.binaryModel = true;
    return ACAPI_Automate(APICode("SAVE"), &save, kind == 3 ? &object : nullptr);
}

// The 2D script becomes this single command, which draws the symbol as a projection of the part's
// own 3D script.
bool WriteTempObject2DScript()
{
    API_LibPart part;
    if (!FindTempPart(part))
        return false;
    MV_List<MV_String> lines;
    lines.Insert(Text("PROJECT2 3, 270, 2\r\n"), -1);
    return WriteLibPartSectionText(part.index, LibSect_2DScript, lines);
}

bool RewriteTempObject3DScript(const BaseCls& tool, const MV_String& name)
{
    API_LibPart part;
    if (!FindTempPart(part))
        return false;
    MV_LibPartSection script;
    if (!ReadLibPartSection(part.index, LibSect_3DScript, script))
        return false;
    MV_List<MV_String> lines = SplitLines(GetLibPartSectionText(script));
    const double box[6] = {tool.terrainBox[0], tool.terrainBox[1], tool.terrainBox[2],
                           tool.terrainBox[3], tool.terrainBox[4], tool.terrainBox[5]};
    RewriteModelScriptLines(lines, name, box);
    // SplitLines dropped the line ends, so each line gets CR LF back, whichever kind it had
    // before.
    for (Int32 i = 0; i < lines.count; ++i)
        lines[i] += "\r\n";
    return WriteLibPartSectionText(part.index, LibSect_3DScript, lines);
}

bool SaveTerrainModelAsTempPart(BaseCls& tool, const MV_String& name, MV_String& path)
{
    // The old selection is cleared first so that the terrain is the only element selected for the
    // 3D window.
    ClearHostSelection();
    SelectElement(tool.terrainElement.header, true);
    MV_String folder = Text("");
    if (GetEmbeddedLibraryFolder(&folder) != NoError || folder.length == 0) {
        ClearHostSelection();
        if (folder.length == 0 && InstalledContourDialogServices().showMessage != nullptr)
            InstalledContourDialogServices().showMessage(MessageNoEmbeddedLibrary);
        return false;
    }
    path = folder + "\\" + TempModelFileName;
    if (ACAPI_Automate(APICode("SS3D")) != NoError) {
        ClearHostSelection();
        return false;
    }
    // The result is held until the window and selection have been put back, so a failed save also
    // leaves them restored.
    const bool saved = SaveUnderSavingProjection(path);
    ACAPI_Automate(APICode("SA3D"));
    SwitchToFloorPlan();
    ClearHostSelection();
    // Stops at the first failure. The re-save comes last because it has to follow both script
    // changes.
    return saved && WriteTempObject2DScript() && RewriteTempObject3DScript(tool, name) &&
           ResaveLibPart(Text(TempModelFileName), 0);
}

// Must run after the scripts are rewritten: it copies the sections as they are at that moment into
// the new part.
bool CreateFrozenModelPart(const BaseCls& tool, const MV_String& name)
{
    API_LibPart part;
    if (!FindTempPart(part))
        return false;
    MV_String path = Text("");
    if (!GetLibPartPath(part.index, path))
        return false;
    const Int32 slash = path.FindLastChar('\\');
    const MV_String folder = slash >= 0 ? path.Substring(0, UInt32(slash)) : Text("");
    MV_List<MV_LibPartSection> sections;
    if (!ReadLibPartSections(part.index, sections))
        return false;
    // The same extents as the divisors in the MULX and MULY lines, so the part has its true size
    // at its default A and B.
    const double a = std::fabs(tool.terrainBox[3] - tool.terrainBox[0]);
    const double b = std::fabs(tool.terrainBox[4] - tool.terrainBox[1]);
    return CreateLibPart(part.index, folder, sections, 0, name, Text(""), false, &a, &b, true);
}

bool ConvertModelToObject(BaseCls& tool, bool hadObjects, Int16 mode, Int16 value,
                          const MV_List<CalculationVolume>* quantities,
                          const API_Element* templateElement)
{
    ClearHostSelection();
    API_Element toolDefaults;
    API_ElementMemo toolMemo;
    // The defaults are read before the work starts because they are written back at the end; on
    // failure the memo is still disposed of.
    if (!GetObjectToolDefaults(toolDefaults, &toolMemo)) {
        ACAPI_DisposeElemMemoHdls(&toolMemo);
        Rebuild(true);
        return false;
    }
    MV_String name;
    MakeObjectName(tool, name);
    MV_String path;
    GSErrCode err = PlacementFailed;
    if (SaveTerrainModelAsTempPart(tool, name, path) && CreateFrozenModelPart(tool, name)) {
        // Creation and update share one undo step. The library part is made before it, outside
        // that step, and a failed save or copy skips the step altogether.
        err = ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
            if (!tool.CreateObject(name, mode, value, quantities, templateElement))
                return PlacementFailed;
            tool.UpdateObject(hadObjects, quantities != nullptr);
            return NoError;
        });
    }
    // Reached on success and failure alike. The memo is passed along here, so it can be released
    // only afterwards.
    ChangeObjectToolDefaults(&toolDefaults, &toolMemo);
    ACAPI_DisposeElemMemoHdls(&toolMemo);
    Rebuild(true);
    return err == NoError;
}
