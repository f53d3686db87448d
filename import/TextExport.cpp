// import/TextExport.cpp - the save dialog, the text of a mesh's points and its file.
#include "TextExport.h"

#include "ImportFrame.h"

#include "terrain/ModelData.h"

#include "common/MVList.h"
#include "common/PathText.h"
#include "common/ResString.h"
#include "common/SettingsStore.h"
#include "common/StringLists.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "HostFileDialogs.h"
#include "GSRoot.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>

namespace {

constexpr Int16 SaveTitleEntry = 3;  // "Save as..."
constexpr Int16 NoTitleEntry = 4;    // "No Title"
constexpr UInt64 MeshMemoMask = 0x7FFFFFFBFFFFFFFull;

// The records a memo handle holds; 0 for none.
template <typename T>
Int32 HandleCount(T** handle)
{
    if (handle == nullptr)
        return 0;
    return BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / Int32(sizeof(T));
}

constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr double TwoTo52 = 4503599627370496.0;

// |value| * 10^decimals rounded to the nearest integer, ties to even, from the exact product:
// the rounding printf makes. False when the product is too large for the shortcut (or NaN).
inline bool ScaledRound(double magnitude, double scale, UInt64* out)
{
    const double product = magnitude * scale;
    if (!(product < TwoTo52))  // whole part and fraction exact below it
        return false;
    // Adding 2^52 rounds to the nearest integer, ties to even, which is then the mantissa.
    const double shifted = product + TwoTo52;
    // Exact, a multiple of the product's last place, at most a half. The product is off the
    // exact one by at most half that place: unless the product is a half, both round alike.
    const double off = product - (shifted - TwoTo52);
    if (std::fabs(off) != 0.5) [[likely]] {
        *out = std::bit_cast<UInt64>(shifted) - std::bit_cast<UInt64>(TwoTo52);
        return true;
    }
    // The exact product, product + error, decides on which side of the half it lies.
    UInt64 n = UInt64(Int64(product));
    const double error = std::fma(magnitude, scale, -product);
    if (error > 0.0 || (error == 0.0 && (n & 1u) != 0))
        ++n;
    *out = n;
    return true;
}

// "0000" to "9999", four characters each, and room for a read of four past the last.
constexpr std::array<char, 40004> DigitGroups = [] {
    std::array<char, 40004> table{};
    for (std::size_t i = 0; i < 10000; ++i)
        for (std::size_t k = 0, n = i; k < 4; ++k, n /= 10)
            table[4 * i + 3 - k] = char('0' + n % 10);
    return table;
}();

// The digits of n (below 10^4) without leading zeros, at least one; four bytes are written.
inline char* PutShortNumber(char* q, const char* groups, UInt32 n)
{
    const std::size_t length = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
    std::memcpy(q, groups + 4 * n + 4 - length, 4);
    return q + length;
}

// The most a number writer writes from its start.
constexpr std::size_t NumberRoom = 40;

// "%.<Places>f" of a value whose whole part is below 10^8, or null when the value is outside
// that; writes at most NumberRoom bytes from q.
template <int Places>
struct GroupedFixed {
    static constexpr UInt32 Scale = [] {
        UInt32 p = 1;
        for (int i = 0; i < Places; ++i)
            p *= 10;
        return p;
    }();
    char* operator()(char* q, double value) const
    {
        const double magnitude = std::fabs(value);
        if (!(magnitude < 1e8))  // NaN too
            return nullptr;
        UInt64 rounded = 0;
        UInt32 whole = 0;
        UInt32 fraction = 0;
        if constexpr (Places == 0) {
            ScaledRound(magnitude, 1.0, &rounded);
            whole = UInt32(rounded);
        } else {
            // The whole part and the rest below one are exact. The scaled whole part is even,
            // so rounding the scaled rest, ties to even, rounds the scaled value.
            whole = UInt32(magnitude);
            ScaledRound(magnitude - double(whole), double(Scale), &rounded);
            fraction = UInt32(rounded);
            if (fraction >= Scale) [[unlikely]] {  // rounded up into the next whole number
                fraction -= Scale;
                ++whole;
            }
        }
        if (whole >= 100000000u)
            return nullptr;
        const char* const groups = DigitGroups.data();
        *q = '-';
        q += std::signbit(value) ? 1 : 0;
        if (whole >= 10000) {
            const UInt32 high = whole / 10000;
            q = PutShortNumber(q, groups, high);
            std::memcpy(q, groups + 4 * (whole - high * 10000), 4);
            q += 4;
        } else {
            q = PutShortNumber(q, groups, whole);
        }
        if constexpr (Places > 0) {
            *q++ = '.';
            if constexpr (Places <= 4) {
                std::memcpy(q, groups + 4 * fraction + 4 - Places, 4);
            } else {
                std::memcpy(q, groups + 4 * (fraction / 10000) + 8 - Places, 4);
                std::memcpy(q + Places - 4, groups + 4 * (fraction % 10000), 4);
            }
            q += Places;
        }
        return q;
    }
};

// "%.<decimals>f" of any whole part below 2^52 / 10^decimals, digit by digit, or null when the
// value is outside that; writes at most NumberRoom bytes from out.
[[gnu::noinline]] char* FixedDigitByDigit(char* out, double value, Int32 decimals)
{
    UInt64 v = 0;
    if (decimals < 0 || decimals > 15 || !ScaledRound(std::fabs(value), Powers[decimals], &v))
        return nullptr;
    // "00" to "99".
    static const std::array<char, 200> Pairs = [] {
        std::array<char, 200> pairs{};
        for (std::size_t i = 0; i < 100; ++i) {
            pairs[2 * i] = char('0' + i / 10);
            pairs[2 * i + 1] = char('0' + i % 10);
        }
        return pairs;
    }();
    // Digits from the last one backwards: the decimals, the point, then the whole part.
    char text[48];
    char* const end = text + sizeof(text);
    char* q = end;
    std::size_t places = std::size_t(decimals);
    for (; places >= 2; places -= 2) {
        q -= 2;
        std::memcpy(q, &Pairs[2 * (v % 100)], 2);
        v /= 100;
    }
    if (places == 1) {
        *--q = char('0' + v % 10);
        v /= 10;
    }
    if (decimals > 0)
        *--q = '.';
    do {
        if (v >= 10) {
            q -= 2;
            std::memcpy(q, &Pairs[2 * (v % 100)], 2);
            v /= 100;
        } else {
            *--q = char('0' + v);
            v = 0;
        }
    } while (v != 0);
    if (std::signbit(value))
        *--q = '-';
    const std::size_t length = std::size_t(end - q);
    std::memcpy(out, q, length);
    return out + length;
}

// The grouped writer, then digit by digit for larger whole parts.
template <int Places>
struct FixedWithPlaces {
    char* operator()(char* q, double value) const
    {
        char* const end = GroupedFixed<Places>{}(q, value);
        return end != nullptr ? end : FixedDigitByDigit(q, value, Places);
    }
};

// Digit by digit for decimals the grouped writers do not take.
struct FixedAnyPlaces {
    Int32 decimals;
    char* operator()(char* q, double value) const { return FixedDigitByDigit(q, value, decimals); }
};

// Calls act with the number writer for the decimals: a grouped one for 0 to 8 places.
template <typename Act>
auto WithFixedWriter(Int32 decimals, Act act)
{
    switch (decimals) {
    case 0: return act(FixedWithPlaces<0>{});
    case 1: return act(FixedWithPlaces<1>{});
    case 2: return act(FixedWithPlaces<2>{});
    case 3: return act(FixedWithPlaces<3>{});
    case 4: return act(FixedWithPlaces<4>{});
    case 5: return act(FixedWithPlaces<5>{});
    case 6: return act(FixedWithPlaces<6>{});
    case 7: return act(FixedWithPlaces<7>{});
    case 8: return act(FixedWithPlaces<8>{});
    default: return act(FixedAnyPlaces{decimals});
    }
}

// The text is handed on in pieces of this size when it goes to a file.
constexpr std::size_t FlushSize = 1u << 20;
// The most a line of three numbers from the writers takes.
constexpr std::size_t LineRoom = 3 * NumberRoom + 4;

// Lines composed in place at the end of lines.text, which is kept larger than the lines in it;
// with a write step the lines go on in pieces of FlushSize. Finish leaves the lines alone in
// the text (those not yet handed on with a write step).
class LineComposer {
public:
    LineComposer(TxtExportLines& lines, const TxtExportRec& record)
        : lines_(lines), xFirst_(record.order != 0), decimals_(record.decimals)
    {
        lines_.text.clear();
        Reserve(0, FlushSize + LineRoom);
    }

    template <typename Writer>
    bool Add(const Writer& writer, double x, double y, double z)
    {
        // Locals: the stores through q may alias the members.
        const bool xFirst = xFirst_;
        char* q = writer(at_, xFirst ? x : y);
        if (q != nullptr) {
            *q = '\t';
            q = writer(q + 1, xFirst ? y : x);
        }
        if (q != nullptr) {
            *q = '\t';
            q = writer(q + 1, z);
        }
        ++lines_.count;
        if (q == nullptr) [[unlikely]]
            return AddSlowly(x, y, z);
        std::memcpy(q, "\r\n", 2);
        at_ = q + 2;
        return at_ < limit_ || Room();
    }

    // made: every line was added; the last piece is handed on only then.
    bool Finish(bool made)
    {
        const bool written = made && Flush();
        lines_.text.resize(Used());
        return written;
    }

private:
    std::size_t Used() const { return std::size_t(at_ - lines_.text.data()); }

    // The text made size bytes long with used of them kept; room for lines up to the limit.
    void Reserve(std::size_t used, std::size_t size)
    {
        lines_.text.resize(size);
        at_ = lines_.text.data() + used;
        limit_ = lines_.text.data() + (lines_.write != nullptr ? FlushSize : size - LineRoom);
    }

    // Large values, many decimals, infinities and NaN.
    [[gnu::noinline]] bool AddSlowly(double x, double y, double z)
    {
        std::string line;
        const double values[3] = {xFirst_ ? x : y, xFirst_ ? y : x, z};
        for (int i = 0; i < 3; ++i) {
            AppendFixedReal(line, values[i], decimals_);
            line += i < 2 ? "\t" : "\r\n";
        }
        const std::size_t used = Used();
        if (lines_.text.size() < used + line.size() + LineRoom)
            Reserve(used, used + line.size() + LineRoom);
        std::memcpy(at_, line.data(), line.size());
        at_ += line.size();
        return at_ < limit_ || Room();
    }

    // Past the limit: the piece handed on, or more room for the text.
    [[gnu::noinline]] bool Room()
    {
        if (lines_.write != nullptr)
            return Flush();
        Reserve(Used(), 2 * lines_.text.size());
        return true;
    }

    bool Flush()
    {
        const std::size_t used = Used();
        if (lines_.write == nullptr || lines_.code != FileCodeOk || used == 0)
            return lines_.code == FileCodeOk;
        lines_.code = (*lines_.write)(lines_.text.data(), UInt32(used));
        at_ = lines_.text.data();
        return lines_.code == FileCodeOk;
    }

    TxtExportLines& lines_;
    char* at_ = nullptr;     // where the next line goes
    char* limit_ = nullptr;  // a line ending at or past it calls Room
    bool xFirst_;
    Int32 decimals_;
};

// The outline's contours, each without its closing vertex, then the level points.
template <typename Writer>
bool ComposeMemoText(const TxtExportRec& record, const API_ElementMemo& memo,
                     LineComposer& composer, const Writer& writer)
{
    const Int32 nCoords = record.mesh.mesh.poly.nCoords;
    const Int32 coords = HandleCount(memo.coords);
    const Int32 heights = HandleCount(memo.meshPolyZ);
    const Int32 ends = HandleCount(memo.pends);
    const double level = record.mesh.mesh.level;
    if (nCoords >= 2) {
        if (coords < nCoords + 1 || heights < nCoords + 1)
            return false;
        // Without contour ends the polygon is one contour.
        Int32 contours = 1;
        if (ends >= 2)
            contours = std::min(ends - 1, std::max(record.mesh.mesh.poly.nSubPolys, 1));
        Int32 begin = 1;
        for (Int32 k = 1; k <= contours; ++k) {
            const Int32 end = ends >= 2 ? (*memo.pends)[k] : nCoords;
            if (end < begin || end > nCoords)
                return false;
            for (Int32 i = begin; i < end; ++i)
                if (!composer.Add(writer, (*memo.coords)[i].x, (*memo.coords)[i].y,
                                  (*memo.meshPolyZ)[i] + level))
                    return false;
            begin = end + 1;
        }
    }
    const Int32 levelPoints = HandleCount(memo.meshLevelCoords);
    const API_MeshLevelCoord* const points =
        levelPoints > 0 ? *memo.meshLevelCoords : nullptr;
    for (Int32 i = 0; i < levelPoints; ++i)
        if (!composer.Add(writer, points[i].c.x, points[i].c.y, points[i].c.z + level))
            return false;
    return true;
}

}  // namespace

void AppendFixedReal(std::string& text, double value, Int32 decimals)
{
    char fast[NumberRoom];
    if (const char* end = WithFixedWriter(decimals, [&](const auto& writer) {
            return writer(fast, value);
        })) {
        text.append(fast, std::size_t(end - fast));
        return;
    }
    // Large values, many decimals, infinities and NaN: the library's own conversion, which
    // rounds as printf does.
    const std::size_t room = 330 + std::size_t(decimals < 0 ? 0 : decimals);
    std::string buffer(room, '\0');
    const auto result =
        decimals < 0 ? std::to_chars(buffer.data(), buffer.data() + room, value,
                                     std::chars_format::general, 6)
                     : std::to_chars(buffer.data(), buffer.data() + room, value,
                                     std::chars_format::fixed, decimals);
    text.append(buffer.data(), std::size_t(result.ptr - buffer.data()));
}

MV_String FolderFromPath(const MV_String& path, bool withSeparator)
{
    if (path.length == 0)
        return MV_String("");
    for (UInt32 i = path.length; i-- > 0;)
        if (path.GetCharAt(i) == '\\')
            return path.Substring(0, withSeparator ? i + 1 : i);
    return MV_String(withSeparator ? "\\" : "");
}

Int32 AskSaveFileOfType(MV_String* path, const MV_String& description, const MV_String& extension,
                        UInt32 typeCode, const MV_String& title, const MV_String& defaultPath)
{
    FileTypeManager types("Module");
    FileTypeInfo type;
    type.description = description;
    type.extensions = extension;
    type.creator = FileTypeCreator;
    type.typeCode = typeCode;
    type.icon = FileTypeIcon;
    MV_List<UInt32> ids;
    ids.Insert(types.AddType(type), -1);
    MV_String name;
    MV_String folder;
    if (defaultPath.length > 0) {
        name = FileNameFromPath(defaultPath);
        folder = FolderFromPath(defaultPath, false);
    }
    const bool shown = ShowSaveFileDialog(types, path, name.length > 0 ? &name : nullptr,
                                          folder.length > 0 ? &folder : nullptr, title, ids,
                                          nullptr);
    return shown ? 1 : 0;
}

bool AskSaveTextFile(TxtExportRec& record, bool& cancelled)
{
    cancelled = false;
    MV_String path;
    if (AskSaveFileOfType(&path, MV_String("Text Files"), MV_String("TXT"), FileTypeText,
                          LocalString(StringList::DialogTexts, SaveTitleEntry),
                          LocalString(StringList::DialogTexts, NoTitleEntry)) == 0) {
        cancelled = true;
        return true;
    }
    record.path = path;
    const MV_String extension = GetFileExtension(path);
    return extension.length == 3 && CompareTextNoCase(extension, 0, MV_String("TXT"), 0, 3) == 0;
}

bool ComposeMeshText(const TxtExportRec& record, TxtExportLines& lines)
{
    lines.text.clear();
    lines.count = 0;
    lines.code = FileCodeOk;
    if (record.source == 0) {
        API_ElementMemo memo{};
        if (ACAPI_Element_GetMemo(record.mesh.header.guid, &memo, MeshMemoMask) != NoError) {
            ACAPI_DisposeElemMemoHdls(&memo);
            return false;
        }
        LineComposer composer(lines, record);
        const bool made = WithFixedWriter(record.decimals, [&](const auto& writer) {
            return ComposeMemoText(record, memo, composer, writer);
        });
        ACAPI_DisposeElemMemoHdls(&memo);
        return composer.Finish(made);
    }
    MV_List<API_Coord3D> points;
    {
        ModelData data;
        if (CollectModelMeshData(data, record.mesh, points) == 0)
            return false;
    }
    if (points.count == 0)
        return false;
    // The model's heights are project heights: the story and the mesh level are in them.
    LineComposer composer(lines, record);
    const bool made = WithFixedWriter(record.decimals, [&](const auto& writer) {
        for (Int32 i = 0; i < points.count; ++i)
            if (!composer.Add(writer, points[i].x, points[i].y, points[i].z))
                return false;
        return true;
    });
    return composer.Finish(made);
}

namespace {

// Whether the file of the path is missing (it will be made) or may be written: opened for
// appending, which changes nothing in it.
bool MayReplaceFile(const MV_String& path)
{
    if (!FileExists(path))
        return true;
    IO::File file(ToLocation(path), IO::File::Fail);
    if (file.GetStatus() != NoError ||
        file.Open(IO::File::AppendMode, IO::File::FailOnAccessDenied) != NoError)
        return false;
    file.Close();
    return true;
}

}  // namespace

bool WriteMeshTextFile(const TxtExportRec& record)
{
    // A file the user may not write is not replaced through a new one beside it.
    if (!MayReplaceFile(record.path))
        return false;
    bool composed = false;
    const UInt32 code = WriteFileReplacingWith(record.path, [&](const FileWriteStep& write) {
        TxtExportLines lines;
        lines.write = &write;
        composed = ComposeMeshText(record, lines);
        return lines.code != FileCodeOk ? lines.code : (composed ? FileCodeOk : FileCodeOther);
    });
    return composed && code == FileCodeOk;
}

Int32 ExportMeshToText(TxtExportRec& record, const API_Element& mesh, bool& cancelled)
{
    record.mesh = mesh;
    cancelled = false;
    if (ShowTxtExportDialogs(record) != 0) {
        cancelled = true;
        return 1;
    }
    API_GeneralPrefs prefs{};
    if (ACAPI_Environment(APICode("GPRF"), &prefs, nullptr) != NoError)
        return 0;
    record.decimals = prefs.decimals;
    return WriteMeshTextFile(record) ? 1 : 0;
}
