// shell/Preferences.cpp - the preferences file's reader and writer and the settings' three moves.
//
// File: the tag "MVPF", a UInt32 element count, then per element a type byte, the counted name
// and the value of its type; little-endian, texts in the system code page without terminator.
#include "Preferences.h"

#include "BuiltInDefaults.h"
#include "FileChannels.h"
#include "Messages.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "common/Constants.h"
#include "common/LibPartLookup.h"
#include "common/SettingsStore.h"
#include "import/ShpGisObjects.h"
#include "model/SettingsHostDefaults.h"
#include "model/SiteObjectHelpers.h"

#include "HostDialogs.h"

#include <cstring>
#include <string>
#include <type_traits>

// Keeps the settings between sessions by moving them through three forms: the binary file, a list
// of typed, named elements, and the parameter records of a library part. Loading runs from file to
// list to parameters to settings; saving runs the same path backwards; resetting sends the part's
// untouched parameters both to the file and to the settings. The parameters start from the part's
// own defaults, so the part must be found and read before either direction can work. One table of
// sections drives the step between parameters and settings both ways. The GIS parameter count
// stands apart from all this.
Int32 GisParamCount;  // zero-initialised: 0 until refreshed

namespace {

// Four separate characters without a terminating zero, so the loops over the array read and write
// exactly four bytes.
constexpr char PrefsTag[4] = {'M', 'V', 'P', 'F'};

using Elem = MV_Preferences::MV_Pref_Elem;

// The column that makes a matrix cell's row its flat index.
constexpr Int32 FlatCell = -1;

MV_String SystemText(const char* text) { return MV_String(text, MV_EncodingSystem); }

// A record holds a matrix when both its dimensions are set.
bool IsMatrix(const API_AddParType& r) { return r.dim1 != 0 && r.dim2 != 0; }

// Each use makes a lambda without captures, which converts to the plain function pointer held in
// PrefsSection. It ties a section's exchange function to the one settings field that function
// works on.
#define GX_SECTION(Member, field)                                                   \
    [](PrefsLP& lp, GlobalSettingsCls& s, Int16 direction) {                        \
        return Member(lp, s.field, direction);                                      \
    }
// The order matters when an exchange stops at a failure: the rows before it are done, the rows
// after it are not touched. If "outline", the third row, fails during a reset, points and
// constraints already hold the defaults and the fourteen later sections keep what they had.
const PrefsSection prefsSections[] = {
    {"points", SettingsSection_Points, GX_SECTION(ExchangePointPrefs, point)},
    {"constraints", SettingsSection_Constraints, GX_SECTION(ExchangeConstraintPrefs, constraint)},
    {"outline", SettingsSection_Outline, GX_SECTION(ExchangeOutlinePrefs, outline)},
    {"contour lines", SettingsSection_ContourLines, GX_SECTION(ExchangeContourPrefs, contour)},
    {"terrain", SettingsSection_Terrain, GX_SECTION(ExchangeTerrainPrefs, terrain)},
    {"plateau", SettingsSection_Plateau, GX_SECTION(ExchangePlateauPrefs, plateau)},
    {"road", SettingsSection_Road, GX_SECTION(ExchangeRoadPrefs, road)},
    {"cross section", SettingsSection_CrossSection,
     GX_SECTION(ExchangeRoadSectionPrefs, crossSection)},
    {"sidewalk", SettingsSection_Sidewalk, GX_SECTION(ExchangeSidewalkPrefs, sidewalk)},
    {"basin", SettingsSection_Basin, GX_SECTION(ExchangeBasinPrefs, basin)},
    {"building", SettingsSection_Building, GX_SECTION(ExchangeBuildingPrefs, building)},
    {"coloured area", SettingsSection_ColouredArea, GX_SECTION(ExchangePaintPrefs, colouredArea)},
    {"wall", SettingsSection_Wall, GX_SECTION(ExchangeWallPrefs, wall)},
    {"retaining wall", SettingsSection_RetainingWall,
     GX_SECTION(ExchangeRetainingWallPrefs, retainingWall)},
    {"markers", SettingsSection_LevelMarkers, GX_SECTION(ExchangeLevelMarkerPrefs, markers)},
    {"slope ranges", SettingsSection_SlopeRanges, GX_SECTION(ExchangeSlopeRangePrefs, slopeRange)},
    {"general", SettingsSection_General, GX_SECTION(ExchangeGeneralPrefs, general)},
};
#undef GX_SECTION

// --- reading ----------------------------------------------------------------------------------

UInt32 ReadByte(FileChannel* channel, char* byte)
{
    // A call that reports success but delivers no byte, as at the end of the file, is turned into
    // a failure, so callers need to test the code alone.
    UInt32 read = 0;
    const UInt32 code = FileRead(channel, byte, 1, &read);
    return code != FileCodeOk ? code : read == 1 ? FileCodeOk : FileCodeOther;
}

// Whether count values of at least unitBytes each can still follow in the file (divided, so
// that no count overflows).
UInt32 CheckAvailable(FileChannel* channel, Int64 count, Int64 unitBytes)
{
    // With 20 bytes left and 8 per value, 20 / 8 gives 2, so a count of 3 is refused. Multiplying
    // instead could overflow: two dimensions near 2^31 give a count of about 4.6e18, which still
    // fits 64 bits, but eight times that does not.
    UInt32 available = 0;
    if (const UInt32 code = FileGetAvailable(channel, &available); code != FileCodeOk)
        return code;
    return count <= Int64(available) / unitBytes ? FileCodeOk : FileCodeOther;
}

// Matrix dimensions: both at least 1 (no parameter takes an empty matrix) and no more cells
// than the file can still give.
UInt32 ReadMatrixSize(FileChannel* channel, Elem& e, Int64 unitBytes, Int32& cells)
{
    UInt32 code = ReadInt32(channel, &e.dim1);
    if (code == FileCodeOk)
        code = ReadInt32(channel, &e.dim2);
    if (code != FileCodeOk)
        return code;
    if (e.dim1 < 1 || e.dim2 < 1)
        return FileCodeOther;
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits and slip through the
    // check against the file's size.
    const Int64 n = Int64(e.dim1) * Int64(e.dim2);
    cells = Int32(n);  // used only when the file holds n values, which 32 bits then count
    return CheckAvailable(channel, n, unitBytes);
}

// Expects an empty list, because the count after each append must be exactly i + 1; that
// comparison is how a failed insertion is noticed before values[i] is used. On failure the values
// read so far stay in the list, and ReadPrefsFile drops the whole element.
template <typename T, typename ReadOne>
UInt32 ReadMatrixValues(FileChannel* channel, MV_List<T>& values, Int32 cells, ReadOne readOne)
{
    for (Int32 i = 0; i < cells; ++i) {
        values.Insert(T{}, -1);
        if (values.count != i + 1)
            return FileCodeOther;
        if (const UInt32 code = readOne(channel, values[i]); code != FileCodeOk)
            return code;
    }
    return FileCodeOk;
}

UInt32 ReadText(FileChannel* channel, MV_String& text)
{
    return ReadCountedString(channel, &text, MV_EncodingSystem);
}

UInt32 ReadElementValue(FileChannel* channel, Elem& e)
{
    // Not set when ReadMatrixSize fails early, so each matrix case tests the code before it uses
    // the number of cells.
    Int32 cells;
    UInt32 code = FileCodeOk;
    switch (e.type) {
    case MV_Preferences::Integer: return ReadInt32(channel, &e.intValue);
    case MV_Preferences::Real: return ReadInt64(channel, &e.realValue);
    case MV_Preferences::Text: return ReadText(channel, e.textValue);
    case MV_Preferences::IntegerMatrix:
        code = ReadMatrixSize(channel, e, 4, cells);
        return code != FileCodeOk ? code
                                  : ReadMatrixValues(channel, e.intValues, cells,
                                                     [](FileChannel* c, Int32& v) {
                                                         return ReadInt32(c, &v);
                                                     });
    case MV_Preferences::RealMatrix:
        code = ReadMatrixSize(channel, e, 8, cells);
        return code != FileCodeOk ? code
                                  : ReadMatrixValues(channel, e.realValues, cells,
                                                     [](FileChannel* c, double& v) {
                                                         return ReadInt64(c, &v);
                                                     });
    case MV_Preferences::TextMatrix:
        // Four bytes is the least a text can take, its length alone. The check therefore limits
        // how many cells are appended, while the length of each text is dealt with as that text is
        // read.
        code = ReadMatrixSize(channel, e, 4, cells);
        if (code == FileCodeOk)
            for (Int32 i = 0; i < cells && code == FileCodeOk; ++i) {
                e.textValues.Insert(SystemText(""), -1);
                code = e.textValues.count == i + 1 ? ReadText(channel, e.textValues[i])
                                                   : FileCodeOther;
            }
        return code;
    default:
        // The size of an unknown type's value is unknown: what follows cannot be read.
        return FileCodeOther;
    }
}

// Relies on the type codes running without a gap from Integer to TextMatrix. A type added after
// TextMatrix needs the upper bound moved here, and a case in ReadElementValue, WriteElement and
// PrefsToParams.
bool KnownType(Int32 type)
{
    return type >= MV_Preferences::Integer && type <= MV_Preferences::TextMatrix;
}

UInt32 ReadElement(FileChannel* channel, Elem& e)
{
    char type;
    UInt32 code = ReadByte(channel, &type);
    if (code != FileCodeOk)
        return code;
    // Going through signed char gives the same number whether plain char is signed or not: byte
    // 0xFF becomes -1 everywhere and ends in the default case of ReadElementValue.
    e.type = Int32(static_cast<signed char>(type));
    // Type, name, value is the fixed order, matched by WriteElement. The value comes last because
    // its size follows from the type; the file holds no separate size that would allow skipping
    // it.
    code = ReadText(channel, e.name);
    return code != FileCodeOk ? code : ReadElementValue(channel, e);
}

// --- writing ----------------------------------------------------------------------------------

UInt32 WriteBytes(FileChannel* channel, const char* bytes, UInt32 count)
{
    // A short write counts as a failure even when the call itself reports success, so a truncated
    // file is not taken for a whole one.
    UInt32 written = 0;
    const UInt32 code = FileWrite(channel, bytes, count, &written);
    return code != FileCodeOk ? code : written == count ? FileCodeOk : FileCodeOther;
}

UInt32 WriteText(FileChannel* channel, const MV_String& text)
{
    // A null text is written as the empty one.
    return WriteCountedString(channel, text.buffer != nullptr ? text : SystemText(""),
                              MV_EncodingSystem);
}

// Writes both dimensions and then the values, but no count of values. The reader expects dim1 *
// dim2 of them, so the list must hold exactly that many; one too few and the reader would take the
// next element's first bytes as a value.
template <typename T, typename WriteOne>
UInt32 WriteMatrix(FileChannel* channel, const Elem& e, const MV_List<T>& values, WriteOne writeOne)
{
    UInt32 code = WriteUInt32(channel, UInt32(e.dim1));
    if (code == FileCodeOk)
        code = WriteUInt32(channel, UInt32(e.dim2));
    for (Int32 i = 0; i < values.count && code == FileCodeOk; ++i)
        code = writeOne(channel, values[i]);
    return code;
}

UInt32 WriteElement(FileChannel* channel, const Elem& e)
{
    const char type = char(e.type);
    UInt32 code = WriteBytes(channel, &type, 1);
    if (code == FileCodeOk)
        code = WriteText(channel, e.name);
    if (code != FileCodeOk)
        return code;
    switch (e.type) {
    case MV_Preferences::Integer: return WriteUInt32(channel, UInt32(e.intValue));
    case MV_Preferences::Real: return WriteDouble(channel, e.realValue);
    case MV_Preferences::Text: return WriteText(channel, e.textValue);
    case MV_Preferences::IntegerMatrix:
        return WriteMatrix(channel, e, e.intValues,
                           [](FileChannel* c, Int32 v) { return WriteUInt32(c, UInt32(v)); });
    case MV_Preferences::RealMatrix: return WriteMatrix(channel, e, e.realValues, WriteDouble);
    case MV_Preferences::TextMatrix: return WriteMatrix(channel, e, e.textValues, WriteText);
    // Not reached through WritePrefsFile, which refuses a list with unknown types before it opens
    // anything.
    default: return FileCodeOk;
    }
}

// --- the settings part --------------------------------------------------------------------------

// The part's default parameters, released with the object.
struct PrefsParams {
    // Owned by this object and freed in its destructor. Copying is deleted because two objects
    // with the same handle would both dispose of it.
    API_AddParType** handle = nullptr;
    PrefsLP lp;

    PrefsParams() = default;
    PrefsParams(const PrefsParams&) = delete;
    PrefsParams& operator=(const PrefsParams&) = delete;
    ~PrefsParams()
    {
        if (handle != nullptr)
            ACAPI_DisposeAddParHdl(&handle);
    }
    // lp works on the records behind handle, so it may be used only after this has returned true
    // and only while the object lives. A part that yields no handle counts as a failure.
    bool Read(Int32 index)
    {
        if (!GetLibPartDefaultParams(index, &handle, nullptr, nullptr, nullptr))
            return false;
        lp.params.Attach(handle);
        return handle != nullptr;
    }
};

MV_String PrefsPartName() { return SystemText("GX3_PREFS"); }

// Whether the part is found as saving and resetting look for it (the user may be asked for a
// folder, no alert); the lookup sets index either way.
bool LocatePrefsPart(Int32* index)
{
    return FindLibPartOrAsk(PrefsPartName(), index, false, SystemText(""), ObjectLibPartType);
}

// The section's record of target becomes that of source.
void CopySection(GlobalSettingsCls& target, GlobalSettingsCls& source, UInt32 section)
{
    // The visitors are generic, so the compiler builds them for each pairing of section types. The
    // type test keeps the assignment out of pairings that do not match; at run time both visits
    // get the same section number, so the two records are of one type.
    target.VisitSection(section, [&](auto& to) {
        source.VisitSection(section, [&](auto& from) {
            if constexpr (std::is_same_v<std::decay_t<decltype(to)>, std::decay_t<decltype(from)>>)
                to = from;
        });
    });
}

}  // namespace

MV_String PrefsFilePath()
{
    MV_String path("", MV_EncodingSystem);
    // On failure a fresh empty text is returned, whatever the call left in path, because the
    // reader and the writer recognise a missing folder by length 0.
    if (PreferencesFilePath(SystemText("Glebixon_10.prf"), &path) != NoError)
        return MV_String("", MV_EncodingSystem);
    return path;
}

bool ReadPrefsFile(MV_PrefList& list, const MV_String& path, bool clearFirst)
{
    if (path.length == 0)
        return false;
    FileChannel channel;
    if (OpenFileChannel(&channel, path, 0) != FileCodeOk)
        return false;
    // Cleared only once the file is open, so a file that cannot be opened leaves the list as it
    // was even with clearFirst.
    if (clearFirst)
        list.Clear();
    bool ok = true;
    // Once ok is false the && skips each later read, here and below, so neither byte nor count is
    // looked at without having been read.
    for (char expected : PrefsTag) {
        char byte;
        ok = ok && ReadByte(&channel, &byte) == FileCodeOk && byte == expected;
    }
    Int32 count;
    ok = ok && ReadInt32(&channel, &count) == FileCodeOk;
    // Every element takes at least nine bytes: its type, its name's length and four of value.
    ok = ok && CheckAvailable(&channel, Int64(UInt32(count)), 9) == FileCodeOk;
    // The stored count is unsigned though it is read through an Int32, hence the casts. The check
    // above has already tied it to the file's size, so a damaged count cannot make this loop
    // append elements without end.
    for (UInt32 i = 0; ok && i < UInt32(count); ++i) {
        const Int32 before = list.count;
        list.Insert(Elem(), -1);
        ok = list.count == before + 1 && ReadElement(&channel, list[before]) == FileCodeOk;
        if (!ok)
            list.Delete(before);  // only whole elements stay (a failed insertion added none)
    }
    FileClose(&channel);
    return ok;
}

bool WritePrefsFile(const MV_PrefList& list, const MV_String& path)
{
    if (path.length == 0)
        return false;
    // A type the reader refuses is not written; the file stays as it was.
    for (Int32 i = 0; i < list.count; ++i)
        if (!KnownType(list[i].type))
            return false;
    // The new file is made beside the old one and replaces it only when whole, so a failed
    // write leaves the previous file as it was.
    return ReplaceFileThrough(path, [&list](const MV_String& temporary) {
               FileChannel channel;
               UInt32 code = OpenFileChannel(&channel, temporary, 2);
               // Returns without closing, as no channel was opened. Every later failure runs on to
               // FileClose below instead, so the temporary file is not left open.
               if (code != FileCodeOk)
                   return code;
               for (char byte : PrefsTag)
                   if (code == FileCodeOk)
                       code = WriteBytes(&channel, &byte, 1);
               if (code == FileCodeOk)
                   code = WriteUInt32(&channel, UInt32(list.count));
               for (Int32 i = 0; i < list.count && code == FileCodeOk; ++i)
                   code = WriteElement(&channel, list[i]);
               // Closed after a failed write too. The first error is the one returned, but a
               // failed close alone also fails the whole write, so the old file is then not
               // replaced.
               const UInt32 closed = FileClose(&channel);
               return code != FileCodeOk ? code : closed;
           }) == FileCodeOk;
}

// Stops at the first element that does not fit, with the earlier ones already copied, so after
// false the parameters are a mixture and should be dropped. LoadSettings does so by going over to
// the built-in defaults.
bool PrefsToParams(const MV_PrefList& list, LPParamList& params)
{
    for (Int32 i = 0; i < list.count; ++i) {
        const Elem& e = list[i];
        const API_AddParType* r = params.Record(params.FindParamIndex(e.name));
        if (r == nullptr)
            return false;
        const bool text = r->typeID == APIParT_CString;
        const bool matrix = IsMatrix(*r);
        switch (e.type) {
        // Both number types go through the one setter for reals. A 32-bit integer converts to
        // double without loss.
        case MV_Preferences::Integer:
        case MV_Preferences::Real:
            if (matrix || text)
                return false;
            params.SetRealByName(e.name, e.type == MV_Preferences::Integer ? double(e.intValue)
                                                                            : e.realValue);
            break;
        case MV_Preferences::Text:
            if (matrix || !text || params.SetStringByName(e.name, e.textValue) < 0)
                return false;
            break;
        // The parameter is resized to the element's dimensions before any cell is set. Cells are
        // then addressed by flat index: a 2 by 3 matrix uses k from 0 to 5 with FlatCell as the
        // column, the same numbering ParamsToPrefs reads with.
        case MV_Preferences::IntegerMatrix:
        case MV_Preferences::RealMatrix: {
            if (!matrix || text || params.SetArraySize(e.name, e.dim1, e.dim2, true) < 0)
                return false;
            const bool ints = e.type == MV_Preferences::IntegerMatrix;
            const Int32 n = ints ? e.intValues.count : e.realValues.count;
            for (Int32 k = 0; k < n; ++k)
                params.SetArrayParamCell(e.name, k, FlatCell, ints ? double(e.intValues[k])
                                                             : e.realValues[k]);
            break;
        }
        case MV_Preferences::TextMatrix:
            if (!matrix || !text || params.SetArraySize(e.name, e.dim1, e.dim2, true) < 0)
                return false;
            for (Int32 k = 0; k < e.textValues.count; ++k)
                params.SetStringCell(e.name, k, FlatCell, e.textValues[k]);
            break;
        default:
            break;
        }
    }
    return true;
}

void ParamsToPrefs(MV_PrefList& list, LPParamList& params, bool clearFirst)
{
    if (clearFirst)
        list.Clear();
    for (Int32 i = 0; i < params.count; ++i) {
        const API_AddParType* r = params.Record(i);
        // Bounded by the size of the field, so a name that fills it completely and has no
        // terminating zero is not read past its end.
        const std::string name(r->name, ::strnlen(r->name, sizeof(r->name)));
        Elem e;
        e.name = SystemText(name.c_str());
        const bool text = r->typeID == APIParT_CString;
        if (IsMatrix(*r)) {
            e.type = text ? MV_Preferences::TextMatrix : MV_Preferences::RealMatrix;
            e.dim1 = r->dim1;
            e.dim2 = r->dim2;
            // Dimensions are multiplied in 64 bits, as in ReadMatrixSize. Exactly one value is
            // appended per cell, which is what WriteMatrix relies on.
            const Int64 cells = Int64(e.dim1) * e.dim2;
            for (Int64 k = 0; k < cells; ++k) {
                if (text)
                    e.textValues.Insert(
                        GetArrayParamText(params, name.c_str(), Int32(k), FlatCell), -1);
                else
                    e.realValues.Insert(params.GetRealCell(e.name, Int32(k), FlatCell), -1);
            }
        } else if (text) {
            e.type = MV_Preferences::Text;
            params.GetString(e.textValue, e.name);
        } else {
            // Every parameter that is not a text becomes a Real, whole numbers and switches
            // included, so the integer types do not occur in lists made here.
            e.type = MV_Preferences::Real;
            e.realValue = params.GetRealByName(e.name);
        }
        list.Insert(e, -1);
    }
}

const PrefsSection* PrefsSections(Int32& count)
{
    count = Int32(sizeof(prefsSections) / sizeof(prefsSections[0]));
    return prefsSections;
}

bool ExchangeAllSections(GlobalSettingsCls& settings, PrefsLP& lp, Int16 direction,
                         bool stopAtFirstFailure, bool builtInOnFailure)
{
    const bool writing = direction == LPWrite;
    bool all = true;
    GlobalSettingsCls* builtIn = nullptr;
    for (const PrefsSection& s : prefsSections) {
        if (s.exchange(lp, settings, direction))
            continue;
        all = false;
        // Both ways out leave before the copy below is made, so builtIn is still null for them.
        if (writing || stopAtFirstFailure)
            break;
        if (!builtInOnFailure)
            continue;
        // Made at the first section that fails and reused for later ones, so a load without
        // failures does not pay for a copy of all settings. Only the failed section is copied
        // back; sections already read keep their values.
        if (builtIn == nullptr) {
            // Built-in values over a copy, so that fields they do not set keep theirs.
            builtIn = new GlobalSettingsCls(settings);
            ApplyBuiltInDefaults(*builtIn);
        }
        CopySection(settings, *builtIn, s.section);
    }
    delete builtIn;
    return all;
}

void LoadSettings(GlobalSettingsCls& settings)
{
    ResetContourAltitude(settings.contourAltitude);
    API_LibPart part;
    PrefsParams params;
    MV_PrefList list;
    // The order of the tests matters: the part supplies the index, the index the parameters, and
    // the file is laid over those. The settings are not touched until all of them succeed, so a
    // half-read file has no effect on them.
    const bool loaded = FindLibPartByName(PrefsPartName(), &part) && !part.missingDef &&
                        params.Read(part.index) &&
                        ReadPrefsFile(list, PrefsFilePath(), true) &&
                        PrefsToParams(list, params.lp.params);
    if (loaded) {
        ExchangeAllSections(settings, params.lp, LPRead, false, true);
        ApplyFixedValues(settings);
    } else {
        ApplyBuiltInDefaults(settings);
    }
    // Done last on both branches, so the layer of the default mesh replaces whatever the file or
    // the built-in defaults put into the layer fields.
    SetLayerFields(settings, UInt16(GetDefaultMeshLayer()));
}

void SaveSettings(GlobalSettingsCls& settings)
{
    Int32 index;
    if (!LocatePrefsPart(&index))
        return;
    PrefsParams params;
    MV_PrefList list;
    // Every section must reach the parameters before the file is written. If one fails, the
    // existing file is left alone and the user gets the message.
    bool ok = params.Read(index) && ExchangeAllSections(settings, params.lp, LPWrite, true, false);
    if (ok) {
        ParamsToPrefs(list, params.lp.params, true);
        ok = WritePrefsFile(list, PrefsFilePath());
    }
    if (!ok)
        ShowMessage(MessageSettingsError, DG_ERROR);
}

void ResetSettingsToDefaults(GlobalSettingsCls& settings)
{
    Int32 index;
    if (!LocatePrefsPart(&index))
        return;
    PrefsParams params;
    MV_PrefList list;
    bool ok = params.Read(index);
    if (ok) {
        // The list is taken before any exchange, while the parameters still hold the part's own
        // defaults.
        ParamsToPrefs(list, params.lp.params, true);
        // A file that could not be written is reported too: the next load would not reset.
        const bool written = WritePrefsFile(list, PrefsFilePath());
        // The exchange comes first in the condition so that it runs even when the file was not
        // written: the settings in memory are reset either way, and the failure is still reported.
        ok = ExchangeAllSections(settings, params.lp, LPRead, true, false) && written;
    }
    if (!ok)
        ShowMessage(MessageSettingsError, DG_ERROR);
}

void RefreshGisParamCount()
{
    GisParamCount = RefreshGisSubtypeParamCount();
}
