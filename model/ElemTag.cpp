// model/ElemTag.cpp - building, storing and parsing the 600-byte element tag, current and older
// layout.
#include "ElemTag.h"

#include "SiteObjectHelpers.h"

#include "hostcalls/ElementCalls.h"

#include "GSRoot.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

constexpr char KindChars[20] = {0,   '1', '2', '3', '5', '4', 'C', 'D', '6', '7',
                                '8', 'B', '9', 'E', 'F', 'G', 'H', 0,   'I', 'M'};

// One field of the record: a text or a real of the ElemInfo.
struct Field {
    Int32 offset;
    Int32 width;
    MV_String ElemInfo::*text;
    double ElemInfo::*real;
};

constexpr Field Height = {1, 26, nullptr, &ElemInfo::height};
constexpr Field Code = {27, 26, &ElemInfo::code, nullptr};
constexpr Field Name = {53, 50, &ElemInfo::name, nullptr};
constexpr Field ContourName = {103, 50, &ElemInfo::contourTerrainName, nullptr};
constexpr Field PaintName = {153, 50, &ElemInfo::paintTerrainName, nullptr};
constexpr Field Result = {203, 50, &ElemInfo::resultLink, nullptr};
constexpr Field Fill = {253, 50, &ElemInfo::fillLink, nullptr};
constexpr Field Cut = {303, 50, &ElemInfo::cutLink, nullptr};
constexpr Field Terrain = {353, 50, &ElemInfo::terrainLink, nullptr};
constexpr Field Road = {403, 50, &ElemInfo::roadLink, nullptr};
constexpr Field Comment = {453, 50, &ElemInfo::comment, nullptr};
constexpr Field Value1 = {503, 20, nullptr, &ElemInfo::value1};
constexpr Field Value2 = {523, 20, nullptr, &ElemInfo::value2};
constexpr Field Value3 = {543, 20, nullptr, &ElemInfo::value3};

struct KindFields {
    const Field* fields[6];
    Int32 count;
};

// The fields of each kind in the order of the record.
KindFields FieldsOf(Int32 kind)
{
    switch (kind) {
    case ElemKindPoint: return {{&Height, &Code, &Comment}, 3};
    case ElemKindTerrain: return {{&Name, &Value1, &Value2, &Value3}, 4};
    case ElemKindContourLines: return {{&ContourName, &Terrain}, 2};
    case ElemKindRoad: return {{&Result, &Fill, &Cut, &Terrain, &Road}, 5};
    case ElemKindPlateau:
    case ElemKindSidewalk:
    case ElemKindBody: return {{&Result, &Fill, &Cut, &Terrain}, 4};
    case ElemKindPaint: return {{&PaintName, &Terrain}, 2};
    case ElemKindBuilding:
    case ElemKindWall:
    case ElemKindBasin:
    case ElemKindRetainingWall:
    case ElemKindSlopeRange: return {{&Terrain}, 1};
    case ElemKindRoadSection: return {{&Road}, 1};
    default: return {{}, 0};
    }
}

// Copies up to width - 1 bytes of the terminated text into the field; the rest stays zero.
void PutBytes(char* record, const Field& field, const char* text)
{
    if (text == nullptr)
        return;
    const UInt32 length = CStringLength(text);
    const UInt32 room = UInt32(field.width - 1);
    std::memcpy(record + field.offset, text, length < room ? length : room);
}

// False when the text could not be converted for want of memory (a null text puts nothing).
bool PutText(char* record, const Field& field, const MV_String& text)
{
    if (text.buffer == nullptr)
        return true;
    MV_TextBuffer bytes = text.ToText(MV_EncodingSystem);
    if (bytes.bytes == nullptr)
        return false;
    PutBytes(record, field, bytes.bytes);
    GS::MemoryManager::Free(bytes.bytes);
    return true;
}

// The shortest text that reads back as the same double; where that does not fit the field, the
// most significant digits that do.
void PutReal(char* record, const Field& field, double value)
{
    char text[40];
    const size_t room = size_t(field.width - 1);
    const auto shortest = std::to_chars(text, text + sizeof(text) - 1, value);
    size_t length = shortest.ec == std::errc() ? size_t(shortest.ptr - text) : sizeof(text);
    for (int digits = 17; length > room && digits > 0; --digits) {
        const int written = std::snprintf(text, sizeof(text), "%.*g", digits, value);
        length = written < 0 ? sizeof(text) : size_t(written);
    }
    if (length > room)
        return;
    text[length] = 0;
    PutBytes(record, field, text);
}

bool PutField(char* record, const Field& field, const ElemInfo& info)
{
    if (field.text != nullptr)
        return PutText(record, field, info.*field.text);
    PutReal(record, field, info.*field.real);
    return true;
}

// The point code, with the point number after it when numberInCode is set; false when a piece
// of it could not be made for want of memory.
bool PointCodeText(const ElemInfo& info, MV_String* out)
{
    if (!info.numberInCode) {
        *out = info.code;
        return out->buffer != nullptr || info.code.buffer == nullptr;
    }
    MV_String code = info.code.length >= 21 ? info.code.Substring(0, 20) : info.code;
    MV_String number;
    LongToString(number, info.pointNumber, 8);
    if (number.length >= 6)
        number = number.Substring(0, 5);
    if (number.buffer == nullptr || (code.buffer == nullptr && info.code.buffer != nullptr))
        return false;
    *out = code + number;
    return out->buffer != nullptr;
}

// The terrain identity text: the GUID text, "_" and the last three characters of the number's
// text; positions before a shorter number text stay zero bytes. False without memory.
bool PutIdentity(char* record, const ElemInfo& info)
{
    MV_String guidText;
    GuidToString(guidText, info.guid);
    if (guidText.length > 49)
        guidText = guidText.Substring(0, 49);
    if (guidText.buffer == nullptr || !PutText(record, Name, guidText))
        return false;
    MV_String number;
    LongToString(number, Int32(UInt32(info.number & 0xFFFFFFFFu)), 8);
    if (number.buffer == nullptr)
        return false;
    char* field = record + Name.offset;
    const Int32 last = Name.width - 1;  // the terminator's place
    Int32 at = Int32(CStringLength(field));
    if (at < last)
        field[at] = '_';
    for (Int32 i = 0; i < 3; ++i) {
        const Int32 from = Int32(number.length) - 3 + i;
        const Int32 pos = at + 1 + i;
        if (pos < last && from >= 0)
            field[pos] = number.GetCharAt(UInt32(from));
    }
    return true;
}

// Text of a field: the bytes up to its terminator, at most width - 1 of them.
MV_String GetText(const char* record, Int32 offset, Int32 width)
{
    Int32 length = 0;
    while (length < width - 1 && record[offset + length] != 0)
        ++length;
    return length == 0 ? MV_String("") : MV_String(record + offset, UInt32(length),
                                                    MV_EncodingSystem);
}

// A number's field is plain digits: its bytes are parsed where they lie, so no allocation can
// turn it into 0.
double GetReal(const char* record, Int32 offset, Int32 width)
{
    char text[64] = {};
    const Int32 last = (width < 64 ? width : 64) - 1;
    for (Int32 i = 0; i < last && record[offset + i] != 0; ++i)
        text[i] = record[offset + i];
    return ParseReal(text);
}

// The 600 bytes of a user-data block, or null when it is not a tag record.
const char* RecordOf(const API_ElementUserData& userData)
{
    if (userData.dataHdl == nullptr || *userData.dataHdl == nullptr ||
        userData.dataVersion != ElemTagDataVersion ||
        BMGetHandleSize(userData.dataHdl) < ElemTagSize)
        return nullptr;
    return *userData.dataHdl;
}

bool ValidKind(Int32 kind)
{
    return kind >= 1 && kind <= 19 && KindChars[kind] != 0;
}

// A zero-filled record handle; null when the allocation fails.
GSHandle NewRecord()
{
    GSHandle record = BMAllocateHandle(ElemTagSize, 0, 0);
    if (record != nullptr)
        std::memset(*record, 0, ElemTagSize);
    return record;
}

GSErrCode StoreRecord(const API_Elem_Head& element, GSHandle record)
{
    API_ElementUserData userData;
    std::memset(&userData, 0, sizeof(userData));
    userData.dataVersion = ElemTagDataVersion;
    userData.platformSign = APIPlatformSign_Win;
    userData.flags = 0;
    userData.dataHdl = record;
    return ACAPI_Element_SetUserData(&element, &userData);
}

// Reads the element's block and parses it with parse; the host's handle is released.
template <typename Parse>
bool ReadAndParse(const API_Elem_Head& element, Parse parse)
{
    API_ElementUserData userData;
    std::memset(&userData, 0, sizeof(userData));
    if (ACAPI_Element_GetUserData(&element, &userData) != NoError) {
        BMKillHandle(&userData.dataHdl);
        return false;
    }
    const bool parsed = parse(userData);
    BMKillHandle(&userData.dataHdl);
    return parsed;
}

}  // namespace

void ResetElemInfo(ElemInfo& info)
{
    // Field by field, so that the texts keep their buffers: a tag read resets its record
    // several times. A field added to ElemInfo is added here.
    const MV_String empty("");
    for (MV_String* text : {&info.code, &info.comment, &info.name, &info.contourTerrainName,
                            &info.paintTerrainName, &info.resultLink, &info.fillLink,
                            &info.cutLink, &info.terrainLink, &info.roadLink})
        *text = empty;
    info.pointNumber = 0;
    info.height = 0.0;
    info.numberInCode = false;
    info.guid = API_Guid{};
    info.number = 0;
    info.value1 = info.value2 = info.value3 = 0.0;
}

char ElemTagKindChar(Int32 kind)
{
    return kind >= 1 && kind <= 19 ? KindChars[kind] : 0;
}

bool WriteElemTag(const ElemInfo& info, Int32 kind, const API_Elem_Head& element)
{
    const bool in3D = IsModelWindowCurrent();
    GSHandle record = NewRecord();
    if (record == nullptr)
        return false;
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID)) {
        BMKillHandle(&record);
        return false;
    }
    char* bytes = *record;
    // A text that cannot be made for want of memory stores nothing: no tag with a field missing.
    bool made = true;
    if (ValidKind(kind)) {
        bytes[0] = KindChars[kind];
        const KindFields fields = FieldsOf(kind);
        for (Int32 i = 0; i < fields.count && made; ++i) {
            const Field& field = *fields.fields[i];
            if (&field == &Code) {
                MV_String code;
                made = PointCodeText(info, &code) && PutText(bytes, Code, code);
            } else if (&field == &Name) {
                made = PutIdentity(bytes, info);
            } else {
                made = PutField(bytes, field, info);
            }
        }
    }
    const GSErrCode err = made ? StoreRecord(element, record) : APIERR_GENERAL;
    BMKillHandle(&record);
    if (in3D)
        SwitchDatabase(APIDb_3DModelID);
    return err == NoError;
}

bool ReadElemTag(ElemInfo& info, Int32 kind, const API_ElementUserData& userData)
{
    ResetElemInfo(info);
    if (!ValidKind(kind))
        return false;
    const char* record = RecordOf(userData);
    if (record == nullptr || record[0] != KindChars[kind])
        return false;
    return ParseElemTagFields(info, kind, userData);
}

bool ParseElemTagFields(ElemInfo& info, Int32 kind, const API_ElementUserData& userData)
{
    ResetElemInfo(info);
    const char* record = RecordOf(userData);
    if (record == nullptr)
        return false;
    const KindFields fields = FieldsOf(kind);
    for (Int32 i = 0; i < fields.count; ++i) {
        const Field& field = *fields.fields[i];
        if (field.text != nullptr)
            info.*field.text = GetText(record, field.offset, field.width);
        else
            info.*field.real = GetReal(record, field.offset, field.width);
    }
    return true;
}

bool ReadElemTagOfElement(ElemInfo& info, Int32 kind, const API_Elem_Head& element,
                          bool switchDatabase)
{
    if (!switchDatabase || !IsModelWindowCurrent())
        return ReadElemTagDirect(info, kind, element);
    ResetElemInfo(info);
    if (!SwitchDatabase(APIDb_FloorPlanID))
        return false;
    const bool read = ReadElemTagDirect(info, kind, element);
    SwitchDatabase(APIDb_3DModelID);
    return read;
}

bool ReadElemTagDirect(ElemInfo& info, Int32 kind, const API_Elem_Head& element)
{
    ResetElemInfo(info);
    return ReadAndParse(element, [&](const API_ElementUserData& userData) {
        return ReadElemTag(info, kind, userData);
    });
}

bool HasElemTag(Int32 kind, const API_Elem_Head& element)
{
    if (!ValidKind(kind))
        return false;
    return ReadAndParse(element, [&](const API_ElementUserData& userData) {
        const char* record = RecordOf(userData);
        return record != nullptr && record[0] == KindChars[kind];
    });
}

bool ReadLegacyElemTag(ElemInfo& info, Int32 kind, const API_Elem_Head& element)
{
    ResetElemInfo(info);
    if (!ValidKind(kind) || kind == ElemKindRoadSection)
        return false;
    return ReadAndParse(element, [&](const API_ElementUserData& userData) {
        const char* record = RecordOf(userData);
        if (record == nullptr || record[0] != KindChars[kind])
            return false;
        // The older texts run to their terminator, at most to the record's end.
        constexpr Int32 TextAt = 28;
        switch (kind) {
        case ElemKindPoint:
            info.height = GetReal(record, 2, TextAt - 2);
            info.code = GetText(record, TextAt, ElemTagSize - TextAt);
            break;
        case ElemKindTerrain: info.name = GetText(record, TextAt, ElemTagSize - TextAt); break;
        case ElemKindContourLines:
            info.contourTerrainName = GetText(record, TextAt, ElemTagSize - TextAt);
            break;
        case ElemKindPaint:
            info.paintTerrainName = GetText(record, TextAt, ElemTagSize - TextAt);
            break;
        default: break;
        }
        return true;
    });
}

bool ConvertLegacyElemTag(const ElemInfo& info, Int32 kind, const API_Elem_Head& element)
{
    // The old block is kept so that a failed store can put it back.
    API_ElementUserData old;
    std::memset(&old, 0, sizeof(old));
    const bool hadOld = ACAPI_Element_GetUserData(&element, &old) == NoError;
    API_ElementUserData none;
    std::memset(&none, 0, sizeof(none));
    if (ACAPI_Element_SetUserData(&element, &none) != NoError) {
        BMKillHandle(&old.dataHdl);
        return false;
    }
    bool stored = false;
    if (kind != ElemKindPoint && kind != ElemKindTerrain) {
        stored = WriteElemTag(info, kind, element);
    } else if (GSHandle record = NewRecord(); record != nullptr) {
        char* bytes = *record;
        bytes[0] = KindChars[kind];
        const KindFields fields = FieldsOf(kind);
        bool made = true;
        for (Int32 i = 0; i < fields.count && made; ++i)
            made = PutField(bytes, *fields.fields[i], info);
        stored = made && StoreRecord(element, record) == NoError;
        BMKillHandle(&record);
    }
    if (!stored && hadOld)
        ACAPI_Element_SetUserData(&element, &old);
    BMKillHandle(&old.dataHdl);
    return stored;
}

MV_String& LongToString(MV_String& out, Int32 value, Int16 /*format*/)
{
    out = FormatInteger(value, 0);
    return out;
}
