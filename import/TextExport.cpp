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

// |value| * 10^decimals rounded to the nearest integer, ties to even, from the exact product:
// the rounding printf makes. False when the product is too large for the shortcut.
inline bool ScaledRound(double magnitude, Int32 decimals, UInt64* out)
{
    static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                        1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < 0 || decimals > 15)
        return false;
    const double scale = Powers[decimals];
    const double product = magnitude * scale;
    if (!(product < 4503599627370496.0))  // 2^52: whole part and fraction exact below it
        return false;
    UInt64 n = UInt64(Int64(product));  // the whole part: product is not negative
    const double aboveHalf = (product - double(n)) - 0.5;
    // The product's rounding error is at most half its last place, below product * 2^-53:
    // farther from the half, the rounded product decides.
    if (std::fabs(aboveHalf) > product * 1.2e-16) {
        n += aboveHalf > 0.0 ? 1u : 0u;
    } else {
        // The exact product is product + error.
        const double error = std::fma(magnitude, scale, -product);
        if (aboveHalf > -error || (aboveHalf == -error && (n & 1u) != 0))
            ++n;
    }
    *out = n;
    return true;
}

// "0000" to "9999", four characters each, and room for a read of four past the last.
const char* DigitGroups()
{
    static const std::array<char, 40004> groups = [] {
        std::array<char, 40004> table{};
        for (std::size_t i = 0; i < 10000; ++i)
            for (std::size_t k = 0; k < 4; ++k)
                table[4 * i + 3 - k] = char('0' + (i / std::size_t(std::pow(10, k)) % 10));
        return table;
    }();
    return groups.data();
}

// The digits of n (below 10^4) without leading zeros, at least one; four bytes are written.
char* PutShortNumber(char* q, const char* groups, UInt64 n)
{
    const std::size_t length = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
    std::memcpy(q, groups + 4 * n + 4 - length, 4);
    return q + length;
}

// "%.<Places>f" of a value whose whole part is below 10^8, from groups of four digits; 0 when
// the value is outside that. out has room for 40 bytes, of which it may write all.
template <int Places>
std::size_t FixedFromGroups(char* out, double value)
{
    constexpr UInt64 Scale = [] {
        UInt64 p = 1;
        for (int i = 0; i < Places; ++i)
            p *= 10;
        return p;
    }();
    UInt64 v = 0;
    if (!std::isfinite(value) || !ScaledRound(std::fabs(value), Places, &v))
        return 0;
    const UInt64 whole = v / Scale;
    if (whole >= 100000000u)
        return 0;
    const char* const groups = DigitGroups();
    char* q = out;
    *q = '-';
    q += std::signbit(value) ? 1 : 0;
    if (whole >= 10000) {
        q = PutShortNumber(q, groups, whole / 10000);
        std::memcpy(q, groups + 4 * (whole % 10000), 4);
        q += 4;
    } else {
        q = PutShortNumber(q, groups, whole);
    }
    if constexpr (Places > 0) {
        const UInt64 fraction = v - whole * Scale;
        *q++ = '.';
        if constexpr (Places <= 4) {
            std::memcpy(q, groups + 4 * fraction + 4 - Places, 4);
        } else {
            std::memcpy(q, groups + 4 * (fraction / 10000) + 8 - Places, 4);
            std::memcpy(q + Places - 4, groups + 4 * (fraction % 10000), 4);
        }
        q += Places;
    }
    return std::size_t(q - out);
}

// Writes the value as "%.<decimals>f" into out (room for 40 bytes) and answers its length; 0
// when the shortcut does not apply. Any whole part below 2^52 / 10^decimals, digit by digit.
[[gnu::noinline]] std::size_t FixedDigitByDigit(char* out, double value, Int32 decimals)
{
    UInt64 v = 0;
    if (!std::isfinite(value) || !ScaledRound(std::fabs(value), decimals, &v))
        return 0;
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
    return length;
}

// A writer of "%.<decimals>f" as FixedDigitByDigit answers it, chosen once per export.
using FixedWriter = std::size_t (*)(char* out, double value, Int32 decimals);

template <int Places>
std::size_t FixedWithPlaces(char* out, double value, Int32 decimals)
{
    const std::size_t grouped = FixedFromGroups<Places>(out, value);
    return grouped != 0 ? grouped : FixedDigitByDigit(out, value, decimals);
}

FixedWriter WriterFor(Int32 decimals)
{
    static constexpr FixedWriter Writers[] = {
        FixedWithPlaces<0>, FixedWithPlaces<1>, FixedWithPlaces<2>,
        FixedWithPlaces<3>, FixedWithPlaces<4>, FixedWithPlaces<5>,
        FixedWithPlaces<6>, FixedWithPlaces<7>, FixedWithPlaces<8>};
    return decimals >= 0 && decimals <= 8 ? Writers[decimals] : FixedDigitByDigit;
}

// The text is handed on in pieces of this size when it goes to a file.
constexpr std::size_t FlushSize = 1u << 20;

bool FlushLines(TxtExportLines& lines)
{
    if (lines.write == nullptr || lines.code != FileCodeOk || lines.text.empty())
        return lines.code == FileCodeOk;
    lines.code = (*lines.write)(lines.text.data(), UInt32(lines.text.size()));
    lines.text.clear();
    return lines.code == FileCodeOk;
}

bool AppendLine(TxtExportLines& lines, const TxtExportRec& record, FixedWriter writer, double x,
                double y, double z)
{
    const double values[3] = {record.order != 0 ? x : y, record.order != 0 ? y : x, z};
    char line[3 * 40 + 4];  // each number may write 40 bytes from its start
    std::size_t length = 0;
    for (int i = 0; i < 3 && length != std::string::npos; ++i) {
        const std::size_t one = writer(line + length, values[i], record.decimals);
        length = one == 0 ? std::string::npos : length + one;
        if (length != std::string::npos)
            line[length++] = i < 2 ? '\t' : '\r';
    }
    if (length != std::string::npos) {
        line[length++] = '\n';
        lines.text.append(line, length);
    } else {
        for (int i = 0; i < 3; ++i) {
            AppendFixedReal(lines.text, values[i], record.decimals);
            lines.text += i < 2 ? "\t" : "\r\n";
        }
    }
    ++lines.count;
    return lines.write == nullptr || lines.text.size() < FlushSize || FlushLines(lines);
}

// The outline's contours, each without its closing vertex, then the level points.
bool ComposeMemoText(const TxtExportRec& record, const API_ElementMemo& memo,
                     TxtExportLines& lines)
{
    const Int32 nCoords = record.mesh.mesh.poly.nCoords;
    const Int32 coords = HandleCount(memo.coords);
    const Int32 heights = HandleCount(memo.meshPolyZ);
    const Int32 ends = HandleCount(memo.pends);
    const double level = record.mesh.mesh.level;
    const FixedWriter writer = WriterFor(record.decimals);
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
                if (!AppendLine(lines, record, writer, (*memo.coords)[i].x, (*memo.coords)[i].y,
                                (*memo.meshPolyZ)[i] + level))
                    return false;
            begin = end + 1;
        }
    }
    const Int32 levelPoints = HandleCount(memo.meshLevelCoords);
    for (Int32 i = 0; i < levelPoints; ++i) {
        const API_Coord3D& c = (*memo.meshLevelCoords)[i].c;
        if (!AppendLine(lines, record, writer, c.x, c.y, c.z + level))
            return false;
    }
    return FlushLines(lines);
}

}  // namespace

void AppendFixedReal(std::string& text, double value, Int32 decimals)
{
    char fast[40];
    if (const std::size_t length = WriterFor(decimals)(fast, value, decimals); length > 0) {
        text.append(fast, length);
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
        const bool made = ComposeMemoText(record, memo, lines);
        ACAPI_DisposeElemMemoHdls(&memo);
        return made;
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
    const FixedWriter writer = WriterFor(record.decimals);
    for (Int32 i = 0; i < points.count; ++i)
        if (!AppendLine(lines, record, writer, points[i].x, points[i].y, points[i].z))
            return false;
    return FlushLines(lines);
}

bool WriteMeshTextFile(const TxtExportRec& record)
{
    bool composed = false;
    const UInt32 code = WriteFileReplacingWith(record.path, [&](const FileWriteStep& write) {
        TxtExportLines lines;
        lines.write = &write;
        lines.text.reserve(FlushSize + 4 * 40);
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
