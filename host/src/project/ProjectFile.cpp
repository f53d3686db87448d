// host/src/project/ProjectFile.cpp - the project as a JSON file, and the project's life (new,
// open, save, close) with its project events.
//
// The stand-in's one translation unit that reads and writes JSON (the compact entries of
// projects of an earlier version are expanded here too). The file holds the elements in their
// order (record, memo parts, user data, database), the attribute tables, the solid links, stories,
// worksheets, tool defaults, module data, the embedded library's part files and the counters that
// keep GUIDs, stamps and link times unique. Records and blocks are hex text, so everything comes back byte for byte;
// records drop their trailing zero bytes. Undo history, selection and observers are not saved.
#include "Project.h"

#include "Host.h"
#include "LibraryStore.h"
#include "StandInLibrary.h"
#include "StandInModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

namespace StandIn {

using nlohmann::json;

namespace {

// Resizes once and writes through a raw pointer, so a large block costs no append per digit. Each
// byte gives two lower-case digits, high half first: 0x2A becomes "2a". FromHex reads just this
// alphabet, so the two must change together.
void AppendHex(std::string& out, const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = static_cast<const UInt8*>(data);
    const size_t at = out.size();
    out.resize(at + size * 2);
    char* to = out.data() + at;
    for (size_t i = 0; i < size; ++i) {
        *to++ = digits[bytes[i] >> 4];
        *to++ = digits[bytes[i] & 15];
    }
}

std::string ToHex(const void* data, size_t size)
{
    std::string text;
    AppendHex(text, data, size);
    return text;
}

std::string ToHex(const Bytes& bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

// Turns two digits into one byte, high half first: "2a" gives 2 * 16 + 10 = 42. Odd lengths,
// upper-case digits and other characters are refused. An empty text succeeds with an empty block.
// After a failure the output may be partly filled, so callers must drop it.
bool FromHex(const std::string& text, Bytes* bytes)
{
    if (text.size() % 2 != 0)
        return false;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    bytes->resize(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        (*bytes)[i / 2] = char(hi * 16 + lo);
    }
    return true;
}

// A fixed-size record without its trailing zeros.
std::string RecordHex(const void* record, size_t size)
{
    // ReadRecord is the counterpart: it clears the whole record before copying, which puts back
    // the zeros cut off here.
    return ToHex(record, TrimmedSize(record, size));
}

// A missing block is written as null and an empty one as "", and ReadOptionalHex keeps the two
// apart.
void AppendQuotedHex(std::string& out, const std::optional<Bytes>& bytes)
{
    if (!bytes) {
        out += "null";
        return;
    }
    out += '"';
    AppendHex(out, bytes->data(), bytes->size());
    out += '"';
}

// Writes by hand the same shape that MemoJson builds as a tree: the elements go through here, the
// tool defaults through MemoJson, and ReadMemo reads both. A new memo member has to be added in
// all three places.
void AppendMemo(std::string& out, const StoredMemo& memo)
{
    out += '{';
    bool first = true;
    // Puts a comma before each key but the first, so that skipped parts leave no stray comma. No
    // escaping is done, so the names must be plain text.
    const auto key = [&](const char* name) {
        out += first ? "\"" : ",\"";
        out += name;
        out += "\":";
        first = false;
    };
    for (size_t part = 0; part < MemoPartCount; ++part)
        if (memo.parts[part]) {
            key(kMemoParts[part].name);
            AppendQuotedHex(out, memo.parts[part]);
        }
    if (!memo.paramArrays.empty()) {
        key("paramArrays");
        for (size_t i = 0; i < memo.paramArrays.size(); ++i) {
            out += i == 0 ? '[' : ',';
            AppendQuotedHex(out, memo.paramArrays[i]);
        }
        out += ']';
    }
    if (!memo.subElementBlocks.empty()) {
        key("subElementBlocks");
        for (size_t i = 0; i < memo.subElementBlocks.size(); ++i) {
            const auto& blocks = memo.subElementBlocks[i];
            // Each sub-element gets its own inner array. Two of them, with three blocks each, come
            // out as [["..",null,null],["..",null,null]].
            out += i == 0 ? "[[" : ",[";
            for (size_t b = 0; b < blocks.size(); ++b) {
                if (b > 0)
                    out += ',';
                AppendQuotedHex(out, blocks[b]);
            }
            out += ']';
        }
        out += ']';
    }
    out += '}';
}

// One element as one line of JSON (keys as the reader takes them, in any order).
void AppendElement(std::string& out, const StoredElement& stored)
{
    // The key order, the absence of spaces and the position of each quote are matched literally by
    // ElementLine::Read. A change here without one there still loads, but sends the lines through
    // the slower JSON parser.
    out += "  {\"guid\":\"";
    out += GuidText(stored.element.header.guid);
    out += "\",\"type\":";
    out += std::to_string(stored.element.header.typeID);
    out += ",\"database\":{\"type\":";
    out += std::to_string(stored.database.typeID);
    out += ",\"id\":\"";
    out += GuidText(stored.database.unId);
    out += "\"},\"editable\":";
    out += stored.editable ? "true" : "false";
    out += ",\"record\":\"";
    out += RecordHex(&stored.element, sizeof(stored.element));
    out += "\",\"memo\":";
    AppendMemo(out, stored.memo);
    // The key is left out when the element has no user data, and both readers take its absence to
    // mean none.
    if (const auto& data = stored.userData) {
        out += ",\"userData\":{\"version\":";
        out += std::to_string(data->dataVersion);
        out += ",\"platform\":";
        out += std::to_string(data->platformSign);
        out += ",\"flags\":";
        out += std::to_string(data->flags);
        out += ",\"data\":\"";
        AppendHex(out, data->data.data(), data->data.size());
        out += '"';
        out += '}';
    }
    out += '}';
}

// Reading fails with a message through this exception, caught at the top of ProjectFromJson.
struct FileError {
    std::string message;
};

// Anything but a well-formed hex string ends the reading of the file with a FileError. The type is
// tested first because get_ref throws the library's own exception on a non-string.
Bytes HexField(const json& j)
{
    Bytes bytes;
    if (!j.is_string() || !FromHex(j.get_ref<const std::string&>(), &bytes))
        throw FileError{"bad hex block"};
    return bytes;
}

// Accepts a shorter record, since trailing zeros are not stored, but never a longer one, which
// would overrun the target. With a 10-byte text and a 100-byte record, the last 90 bytes stay
// zero.
void ReadRecord(const json& j, void* record, size_t size)
{
    const Bytes bytes = HexField(j);
    if (bytes.size() > size)
        throw FileError{"record too long"};
    std::memset(record, 0, size);
    std::memcpy(record, bytes.data(), bytes.size());
}

json OptionalHex(const std::optional<Bytes>& bytes)
{
    return bytes ? json(ToHex(*bytes)) : json(nullptr);
}

std::optional<Bytes> ReadOptionalHex(const json& j)
{
    if (j.is_null())
        return std::nullopt;
    return HexField(j);
}

// The tree form of a memo, used for the tool defaults. Parts that are not set get no key, so
// ReadMemo leaves them unset as well.
json MemoJson(const StoredMemo& memo)
{
    json j = json::object();
    for (size_t part = 0; part < MemoPartCount; ++part)
        if (memo.parts[part])
            j[kMemoParts[part].name] = ToHex(*memo.parts[part]);
    if (!memo.paramArrays.empty()) {
        json arrays = json::array();
        for (const auto& array : memo.paramArrays)
            arrays.push_back(OptionalHex(array));
        j["paramArrays"] = arrays;
    }
    if (!memo.subElementBlocks.empty()) {
        json subs = json::array();
        for (const auto& blocks : memo.subElementBlocks)
            subs.push_back(json::array({OptionalHex(blocks[0]), OptionalHex(blocks[1]),
                                        OptionalHex(blocks[2])}));
        j["subElementBlocks"] = subs;
    }
    return j;
}

// Takes a memo from its JSON object. Missing keys leave the part or list empty, unknown keys are
// ignored, and a bad block throws FileError. Whether the parts fit the element's record is tested
// later, in MemoDisagreement.
StoredMemo ReadMemo(const json& j)
{
    StoredMemo memo;
    for (size_t part = 0; part < MemoPartCount; ++part)
        if (j.contains(kMemoParts[part].name))
            memo.parts[part] = HexField(j.at(kMemoParts[part].name));
    if (j.contains("paramArrays"))
        for (const json& array : j.at("paramArrays"))
            memo.paramArrays.push_back(ReadOptionalHex(array));
    if (j.contains("subElementBlocks"))
        for (const json& blocks : j.at("subElementBlocks")) {
            std::array<std::optional<Bytes>, 3> read;
            // A sub-element has exactly three block slots; at() throws when the file gives fewer.
            for (size_t b = 0; b < 3; ++b)
                read[b] = ReadOptionalHex(blocks.at(b));
            memo.subElementBlocks.push_back(read);
        }
    const auto count = [&](size_t part, size_t size) {
        return memo.parts[part] ? memo.parts[part]->size() / size : 0;
    };
    // The parameter and sub-element records refer to their blocks by position, so each record
    // needs its own slot even if that slot is null. Two parameter records with one array slot are
    // refused. With no records, both lists must be empty.
    if (memo.paramArrays.size() != count(MemoParams, sizeof(API_AddParType)) ||
        memo.subElementBlocks.size() != count(MemoSubElements, sizeof(API_MemoSubElement)))
        throw FileError{"memo records and their blocks disagree"};
    return memo;
}

// What is wrong with an element's memo against its record, or null: typed parts hold whole
// records, and a polygon's memo holds at least the coordinates, contours and arcs its record
// counts.
const char* MemoDisagreement(const StoredElement& stored)
{
    // Parts not listed here are taken as opaque bytes of any length.
    static const std::pair<MemoPartIndex, size_t> kRecordSizes[] = {
        {MemoCoords, sizeof(API_Coord)},         {MemoPends, sizeof(Int32)},
        {MemoArcs, sizeof(API_PolyArc)},         {MemoVertexIDs, sizeof(UInt32)},
        {MemoMeshPolyZ, sizeof(double)},         {MemoParams, sizeof(API_AddParType)},
        {MemoSubElements, sizeof(API_MemoSubElement)},
    };
    const StoredMemo& memo = stored.memo;
    for (const auto& [part, size] : kRecordSizes)
        if (memo.parts[part] && memo.parts[part]->size() % size != 0)
            return "a memo part is cut inside a record";
    // A negative offset means that the element type has no polygon in its record, so there are no
    // counts to compare.
    const Int32 offset = PolygonOffset(stored.element.header.typeID);
    if (offset < 0)
        return nullptr;
    API_Polygon poly;
    // Copied out rather than read through a cast pointer, which keeps alignment and aliasing rules
    // out of the matter.
    std::memcpy(&poly, stored.element.bytes + offset, sizeof(poly));
    const auto count = [&](MemoPartIndex part, size_t size) {
        return memo.parts[part] ? Int64(memo.parts[part]->size() / size) : 0;
    };
    // Coordinates and contour ends carry an unused entry at index 0, hence the + 1: a closed
    // square with nCoords 5 needs 6 coordinates, and its one contour needs 2 ends. Arcs have no
    // such entry. The sums use Int64 because a count of INT32_MAX plus one would overflow Int32.
    if (poly.nCoords < 0 || poly.nSubPolys < 0 || poly.nArcs < 0 ||
        (poly.nCoords > 0 && count(MemoCoords, sizeof(API_Coord)) < Int64(poly.nCoords) + 1) ||
        (poly.nSubPolys > 0 && count(MemoPends, sizeof(Int32)) < Int64(poly.nSubPolys) + 1) ||
        count(MemoArcs, sizeof(API_PolyArc)) < Int64(poly.nArcs))
        return "the memo holds fewer polygon records than the record counts";
    return nullptr;
}

// What reading the elements gathers for the checks that need the whole file.
struct ElementReading {
    // Kept aside because the attribute tables may not have been read yet when an element is
    // stored; CheckReferences goes through the list once both are there.
    std::vector<std::pair<API_Guid, Int16>> layers;  // each element's layer
    UInt32 guidsAbove = 1;                           // see GuidCounterAbove
    bool compact = false;                            // an entry of the compact form was seen
};

// The current story must exist; an element on a layer the project lacks goes to layer 1, as a
// new element does (when there is one).
void CheckReferences(ProjectState& read, const ElementReading& elements)
{
    if (std::none_of(read.stories.begin(), read.stories.end(),
                     [&](const API_StoryType& story) { return story.index == read.currentStory; }))
        throw FileError{"the current story " + std::to_string(read.currentStory) +
                        " does not exist"};
    // Layer indices count from 1 and the table from 0, so layer 1 is layers[0]. Without a first
    // layer there is nothing to fall back on, and the elements keep the layer they were read with.
    const AttributeTable& layers = ModelTable(read.model, API_LayerID);
    if (layers.empty() || !layers[0])
        return;
    for (const auto& [guid, layer] : elements.layers)
        if (layer < 1 || size_t(layer) > layers.size() || !layers[size_t(layer) - 1])
            read.model.elements.Writable(guid)->element.header.layer = 1;
}

// Moves above a GUID of the host's numbered form, so that a new GUID never repeats it.
void SeeGuid(const API_Guid& guid, UInt32* above)
{
    // Blanks the one field that carries the number and compares the rest with the fixed pattern,
    // so GUIDs from elsewhere do not move the counter.
    API_Guid numbered = guid;
    numbered.time_low = 0;
    API_Guid form = APINULLGuid;
    form.time_hi_and_version = 0x4000;
    form.clock_seq_hi_and_reserved = 0x80;
    // A numbered GUID with time_low 7 raises the counter to at least 8. UINT32_MAX is left out
    // because adding one would wrap to 0.
    if (numbered == form && guid.time_low != UINT32_MAX)
        *above = std::max(*above, guid.time_low + 1);
}

// The smallest GUID counter above every GUID of the host's numbered form in the project (those
// of the elements are in above already).
UInt32 GuidCounterAbove(const ProjectState& read, UInt32 above)
{
    // Goes through the GUIDs that do not come from elements. Attribute slots may be empty, so each
    // one is tested before its header is read.
    SeeGuid(read.floorPlanUnId, &above);
    for (const StoredWorksheet& sheet : read.worksheets)
        SeeGuid(sheet.unId, &above);
    for (const auto& [type, table] : read.model.attributes)
        for (const auto& attr : *table)
            if (attr)
                SeeGuid(attr->header.guid, &above);
    return above;
}

API_Guid ReadGuid(const json& j)
{
    API_Guid guid;
    if (!j.is_string() || !ParseGuidText(j.get<std::string>(), &guid))
        throw FileError{"bad GUID"};
    return guid;
}

// The texts stand in the file in place of the numeric codes. An operation has to be listed here
// for ReadSolidLinks to accept it.
const std::pair<const char*, Int32> kLinkOperations[] = {
    {"SSUU", APICode("SSUU")}, {"SSUD", APICode("SSUD")}, {"SADD", APICode("SADD")}};

std::string OperationText(Int32 operation)
{
    for (const auto& [text, code] : kLinkOperations)
        if (code == operation)
            return text;
    return std::to_string(operation);
}

// Shared by the project file and SolidLinksFileText, so both give a link the same keys.
json SolidLinksJson(const SolidLinkTable& table)
{
    json links = json::array();
    for (const StoredSolidLink& link : table.links)
        links.push_back({{"target", GuidText(link.target)},
                         {"operator", GuidText(link.operatorGuid)},
                         {"operation", OperationText(link.operation)},
                         {"flags", link.flags},
                         {"time", link.time},
                         {"subTime", link.subTime}});
    return links;
}

// The links of a project file (none in files written before links were kept). A link whose
// target or operator the file lacks is dropped: without the undo history nothing can bring the
// element back. Refused: an unknown operation, an element linked to itself, a pair linked twice.
// The time counter moves above every link's time.
void ReadSolidLinks(const json& j, ProjectState& read)
{
    // The elements must have been read by now, because the Find calls below decide which links
    // stay.
    SolidLinkTable& table = *read.model.solidLinks;
    table.nextTime = j.value("nextLinkTime", UInt32(1));
    if (!j.contains("solidLinks"))
        return;
    for (const json& l : j.at("solidLinks")) {
        StoredSolidLink link;
        link.target = ReadGuid(l.at("target"));
        link.operatorGuid = ReadGuid(l.at("operator"));
        const std::string operation = l.at("operation").get<std::string>();
        const auto known = std::find_if(std::begin(kLinkOperations), std::end(kLinkOperations),
                                        [&](const auto& op) { return operation == op.first; });
        if (known == std::end(kLinkOperations))
            throw FileError{"solid link of unknown operation " + operation};
        link.operation = known->second;
        link.flags = l.at("flags").get<Int32>();
        link.time = l.at("time").get<UInt32>();
        link.subTime = l.at("subTime").get<UInt32>();
        const std::string pair =
            GuidText(link.target) + " and " + GuidText(link.operatorGuid);
        if (link.target == link.operatorGuid)
            throw FileError{"solid link of " + GuidText(link.target) + " to itself"};
        // Compares with the links kept so far. The pair is ordered: A cut by B and B cut by A are
        // two different links, and both may stand.
        if (std::any_of(table.links.begin(), table.links.end(), [&](const StoredSolidLink& other) {
                return other.target == link.target && other.operatorGuid == link.operatorGuid;
            }))
            throw FileError{"solid link of " + pair + " given twice"};
        // Runs before the test for missing elements, so a dropped link still pushes the counter
        // up. A link with time 9 makes the next time at least 10; UINT32_MAX is skipped because it
        // would wrap to 0.
        if (link.time != UINT32_MAX)
            table.nextTime = std::max(table.nextTime, link.time + 1);
        if (read.model.elements.Find(link.target) != nullptr &&
            read.model.elements.Find(link.operatorGuid) != nullptr)
            table.links.push_back(link);
    }
}

}  // namespace

namespace {

// The keys of an element entry of the compact form, which the file's expansion fills in.
bool CompactEntry(const json& e)
{
    // The same list of keys stands in ExpandProjectEntries, and the two must agree: a key known
    // only here would stop the first reading, yet the expansion would see no reason to rewrite the
    // text.
    for (const char* key : {"number", "libPart", "params", "points", "level", "markerDatabase", "tag"})
        if (e.contains(key))
            return true;
    // A missing record or memo also counts as compact, since ExpandEntry can build both. A value
    // that is no object ends up here too, because contains is false for it.
    return !e.contains("record") || !e.contains("memo");
}

// What an element entry holds, before it is checked and stored.
struct ElementEntry {
    // Holds the type and GUID given beside the record as well as the record itself, so
    // StoreElement can compare the two.
    StoredElement stored;
    API_Guid guid{};
    std::string guidText;
    Int16 type = 0;
};

// The common end of both readers, ElementLine and ReadElement, so that an element meets the same
// checks whichever way it was read. A failed check throws FileError with the element's GUID in the
// message and gives up the whole file.
void StoreElement(ElementEntry& entry, ProjectState& read, ElementReading& reading)
{
    StoredElement& stored = entry.stored;
    const auto fail = [&](const std::string& what) {
        throw FileError{"element " + entry.guidText + ": " + what};
    };
    if (!(stored.element.header.guid == entry.guid))
        fail("GUID and record disagree");
    // Tested before MemoDisagreement, which uses the type to look for a polygon inside the record.
    const Int16 type = stored.element.header.typeID;
    if (type <= API_ZombieElemID || type > API_LastElemTypeID)
        fail("unknown element type " + std::to_string(type));
    if (entry.type != type)
        fail("type field and record disagree");
    if (const char* bad = MemoDisagreement(stored))
        fail(bad);
    const API_Elem_Head& head = stored.element.header;
    // Everything needed from the element has to be gathered before Append, as stored is moved from
    // there.
    reading.layers.emplace_back(head.guid, head.layer);
    SeeGuid(head.guid, &reading.guidsAbove);
    SeeGuid(stored.database.unId, &reading.guidsAbove);
    // The cutPlane view of the record is meaningful for marker types alone; for others those bytes
    // belong to different fields and could look like a numbered GUID.
    if (MarkerDatabaseType(type) != 0)
        SeeGuid(stored.element.cutPlane.databaseUnId, &reading.guidsAbove);
    if (!read.model.elements.Append(std::move(stored)))
        fail("GUID used twice");
}

// Reads an entry from its JSON tree. Missing keys and wrong types surface as exceptions of the
// JSON library, which ReadProject turns into a "bad project file" message. Apart from userData,
// each key is required.
void ReadElement(const json& e, ProjectState& read, ElementReading& reading)
{
    if (!e.is_object())
        throw FileError{"an element entry must be an object"};
    ElementEntry entry;
    StoredElement& stored = entry.stored;
    ReadRecord(e.at("record"), &stored.element, sizeof(stored.element));
    entry.guidText = e.at("guid").get<std::string>();
    entry.guid = ReadGuid(e.at("guid"));
    entry.type = e.at("type").get<Int16>();
    stored.database.typeID = e.at("database").at("type").get<Int32>();
    stored.database.unId = ReadGuid(e.at("database").at("id"));
    stored.editable = e.at("editable").get<bool>();
    stored.memo = ReadMemo(e.at("memo"));
    if (e.contains("userData")) {
        const json& u = e.at("userData");
        StoredUserData data;
        data.dataVersion = u.at("version").get<Int16>();
        data.platformSign = u.at("platform").get<UInt16>();
        data.flags = u.at("flags").get<UInt32>();
        data.data = HexField(u.at("data"));
        stored.userData = std::move(data);
    }
    StoreElement(entry, read, reading);
}

// An element line exactly as AppendElement writes it, memo parts as plain hex texts, read
// without a JSON tree. False (entry untouched for the caller to drop) on anything else: the
// line then goes through the JSON parser, which reads or refuses it as it always did.
class ElementLine {
public:
    // Works directly on the caller's text, without a copy, so that text must outlive the object.
    // The range is one line without its leading spaces and trailing comma.
    ElementLine(const char* at, const char* end) : at_(at), end_(end) {}

    // Steps through the line in writing order, and each Take must match literally. Numbers are
    // range-checked before they are narrowed, so a value such as 40000 for the type is not wrapped
    // into another type but left to the JSON parser.
    bool Read(ElementEntry& entry)
    {
        StoredElement& stored = entry.stored;
        Int64 number = 0;
        if (!Take("{\"guid\":") || !Guid(&entry.guid, &entry.guidText) || !Take(",\"type\":") ||
            !Integer(&number) || number < -32768 || number > 32767)
            return false;
        entry.type = Int16(number);
        if (!Take(",\"database\":{\"type\":") || !Integer(&number) || number < INT32_MIN ||
            number > INT32_MAX)
            return false;
        stored.database.typeID = Int32(number);
        if (!Take(",\"id\":") || !Guid(&stored.database.unId, nullptr) ||
            !Take("},\"editable\":"))
            return false;
        if (Take("true"))
            stored.editable = true;
        else if (Take("false"))
            stored.editable = false;
        else
            return false;
        Bytes record;
        if (!Take(",\"record\":") || !Hex(&record) || record.size() > sizeof(stored.element))
            return false;
        // Same as ReadRecord: the record is cleared first because its trailing zeros are not in
        // the text.
        std::memset(&stored.element, 0, sizeof(stored.element));
        std::memcpy(&stored.element, record.data(), record.size());
        if (!Take(",\"memo\":{") || !Memo(&stored.memo))
            return false;
        if (Take(",\"userData\":{\"version\":")) {
            StoredUserData data;
            if (!Integer(&number) || number < -32768 || number > 32767)
                return false;
            data.dataVersion = Int16(number);
            if (!Take(",\"platform\":") || !Integer(&number) || number < 0 || number > 65535)
                return false;
            data.platformSign = UInt16(number);
            if (!Take(",\"flags\":") || !Integer(&number) || number < 0 || number > UINT32_MAX)
                return false;
            data.flags = UInt32(number);
            if (!Take(",\"data\":") || !Hex(&data.data) || !Take("}"))
                return false;
            stored.userData = std::move(data);
        }
        // The line must be used up exactly; anything after the closing brace makes the fast
        // reading fail.
        return Take("}") && at_ == end_;
    }

private:
    // Moves forward on a match alone, so after a false the caller can try another text at the same
    // place, as with true and false for editable.
    bool Take(std::string_view text)
    {
        if (size_t(end_ - at_) < text.size() || std::memcmp(at_, text.data(), text.size()) != 0)
            return false;
        at_ += text.size();
        return true;
    }

    // A quoted text without escapes.
    bool Quoted(std::string_view* text)
    {
        if (at_ == end_ || *at_ != '"')
            return false;
        // Finds the next quote and then refuses any backslash before it. An escaped quote would
        // end the text too early, so such lines are left to the JSON parser.
        const char* close = static_cast<const char*>(std::memchr(at_ + 1, '"', size_t(end_ - at_ - 1)));
        if (close == nullptr || std::memchr(at_ + 1, '\\', size_t(close - at_ - 1)) != nullptr)
            return false;
        *text = std::string_view(at_ + 1, size_t(close - at_ - 1));
        at_ = close + 1;
        return true;
    }

    bool Guid(API_Guid* guid, std::string* text)
    {
        std::string_view quoted;
        if (!Quoted(&quoted) || !ParseGuidText(std::string(quoted), guid))
            return false;
        if (text != nullptr)
            *text = quoted;
        return true;
    }

    // Digits with an optional minus sign, as the writer puts them.
    bool Integer(Int64* value)
    {
        // Stops after 12 digits, which keeps the sum far inside Int64; a thirteenth digit makes it
        // fail. Leading zeros fail too, as JSON does not allow them: "0" is read, "07" is not. The
        // caller applies the range of the field.
        const bool negative = at_ != end_ && *at_ == '-';
        const char* digits = negative ? at_ + 1 : at_;
        const char* p = digits;
        Int64 v = 0;
        while (p != end_ && *p >= '0' && *p <= '9' && p - digits < 12)
            v = v * 10 + (*p++ - '0');
        if (p == digits || (p != end_ && *p >= '0' && *p <= '9') || (*digits == '0' && p - digits > 1))
            return false;
        *value = negative ? -v : v;
        at_ = p;
        return true;
    }

    bool Hex(Bytes* bytes)
    {
        std::string_view text;
        return Quoted(&text) && FromHex(std::string(text), bytes);
    }

    // The memo's plain parts up to its closing brace; arrays go to the JSON parser.
    bool Memo(StoredMemo* memo)
    {
        // An empty memo "{}" ends at once, as its opening brace was already taken in Read. After
        // the first part a comma is required before each further one.
        bool first = true;
        while (!Take("}")) {
            if (!first && !Take(","))
                return false;
            first = false;
            std::string_view name;
            if (!Quoted(&name) || !Take(":"))
                return false;
            size_t part = 0;
            while (part < MemoPartCount && name != kMemoParts[part].name)
                ++part;
            // An unknown name or one given twice is left to the JSON parser. So are parameter and
            // sub-element records, because they come with arrays of blocks that this reader does
            // not handle and whose number ReadMemo must check.
            if (part == MemoPartCount || memo->parts[part] || part == MemoParams ||
                part == MemoSubElements)
                return false;
            Bytes bytes;
            if (!Hex(&bytes))
                return false;
            memo->parts[part] = std::move(bytes);
        }
        return true;
    }

    const char* at_;
    const char* end_;
};

// Drives the JSON library's callback. Depth 1 is inside the top-level object, so an object that
// ends at depth 2 is an entry of a top-level array, and inElements tells whether that array is
// "elements". Exceptions thrown by ReadElement pass through the parser to ReadProject.
json ParseWithCallback(const std::string& text, ProjectState& read, ElementReading& reading,
                       bool stopAtCompact)
{
    // Ends the parsing from inside the callback, whose return value can only keep or drop a value.
    // It is caught below and becomes a discarded result.
    struct Stop {};
    bool elementsKey = false;  // the last top-level key was "elements"
    bool inElements = false;
    const json::parser_callback_t take = [&](int depth, json::parse_event_t event,
                                             json& parsed) -> bool {
        if (depth == 1 && event == json::parse_event_t::key) {
            elementsKey = parsed == "elements";
            if (parsed == "olderVersion")
                reading.compact = true;
            if (parsed == "olderVersion" && stopAtCompact)
                throw Stop{};
            return true;
        }
        if (depth == 1 && event == json::parse_event_t::array_start)
            inElements = elementsKey;
        if (depth == 1 && event == json::parse_event_t::array_end)
            inElements = false;
        // Objects nested deeper, such as an entry's memo or database, end at a greater depth and
        // are simply kept until their entry is complete.
        if (depth != 2 || event != json::parse_event_t::object_end || !inElements)
            return true;
        if (CompactEntry(parsed)) {
            reading.compact = true;
            if (stopAtCompact)
                throw Stop{};
        }
        ReadElement(parsed, read, reading);
        // False makes the parser drop the object just read, so the array stays empty except for
        // entries that are not objects.
        return false;
    };
    try {
        // The last argument makes a syntax error give a discarded value instead of an exception.
        return json::parse(text, take, false);
    } catch (const Stop&) {
        return json(json::value_t::discarded);
    }
}

// Parses the file's text; each entry of the top-level "elements" array is read as soon as it is
// parsed and then dropped, so the text's tree never holds the elements. With stopAtCompact, an
// entry of the compact form stops the reading (reading.compact tells).
//
// A file as WriteProject lays it out (the elements last, one a line) has its element lines read
// by ElementLine, each line it does not take by the JSON parser, and the rest of the file by the
// JSON parser with an empty element array in their place.
json ParseReadingElements(const std::string& text, ProjectState& read, ElementReading& reading,
                          bool stopAtCompact)
{
    // These must match what WriteProject puts around the elements, down to the spaces. JSON
    // strings cannot hold a raw line break, so the texts cannot turn up inside a name.
    static constexpr std::string_view kOpen = ",\n \"elements\": [\n";
    static constexpr std::string_view kClose = "\n ]\n}";
    const size_t open = text.rfind(kOpen);
    // A project without elements is written with "[]" and so lacks the opening text; it takes the
    // ordinary path. The last test makes sure the opening and closing texts do not overlap.
    if (open == std::string::npos || !text.ends_with(kClose) ||
        open + kOpen.size() > text.size() - kClose.size())
        return ParseWithCallback(text, read, reading, stopAtCompact);
    // The head first: a file of the compact form stops there. A head that does not parse on its
    // own is no file of that layout: the whole text goes to the parser.
    json head = ParseWithCallback(text.substr(0, open) + ",\n \"elements\": []\n}", read, reading,
                                  stopAtCompact);
    if (reading.compact && stopAtCompact)
        return head;
    // Starts again from nothing. The head and earlier lines may already have stored elements, and
    // reading them a second time into the same state would fail as "GUID used twice".
    const auto whole = [&] {
        read = ProjectState();
        reading = ElementReading();
        return ParseWithCallback(text, read, reading, stopAtCompact);
    };
    if (head.is_discarded() || !head.is_object())
        return whole();
    const char* at = text.data() + open + kOpen.size();
    const char* const end = text.data() + text.size() - kClose.size();
    // Handles one line per turn. The last line has no line break before the closing text, so its
    // end is the end of the range and no comma is expected after it.
    while (at < end) {
        const char* newline = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        const char* lineEnd = newline != nullptr ? newline : end;
        const char* body = at;
        while (body < lineEnd && *body == ' ')
            ++body;
        const char* bodyEnd = lineEnd;
        // Entries one a line, parted by a comma at the end of every line but the last; a file
        // laid out otherwise is parsed as a whole.
        if (newline != nullptr) {
            // This is where text from j.dump(1) in ExpandProjectEntries leaves the fast path:
            // there an entry begins with a line holding just "{", which has no comma at its end.
            if (bodyEnd == body || bodyEnd[-1] != ',')
                return whole();
            --bodyEnd;
        }
        ElementEntry entry;
        if (ElementLine(body, bodyEnd).Read(entry)) {
            StoreElement(entry, read, reading);
        } else {
            // A line that is not JSON by itself does not prove the file bad, since an entry may
            // run over several lines; the whole text is parsed to decide.
            const json e = json::parse(body, bodyEnd, nullptr, false);
            if (e.is_discarded())
                return whole();
            if (CompactEntry(e)) {
                reading.compact = true;
                if (stopAtCompact)
                    return json(json::value_t::discarded);
            }
            ReadElement(e, read, reading);
        }
        at = lineEnd + 1;
    }
    return head;
}

// Everything but the elements.
std::string ProjectHeadJson(const ProjectState& project)
{
    // The JSON library sorts the keys, so the order of the assignments does not show in the file.
    // Small parts go through this tree, while the elements are added as text by WriteProject.
    json j;
    j["format"] = "glebixon-host-project";
    j["version"] = 1;
    j["floorPlan"] = GuidText(project.floorPlanUnId);
    j["nextGuid"] = project.nextGuid;
    j["nextStamp"] = project.nextStamp;
    j["currentStory"] = project.currentStory;
    json stories = json::array();
    for (const API_StoryType& story : project.stories)
        stories.push_back({{"index", story.index},
                           {"level", story.level},
                           {"name", ToUtf8(story.uName)}});
    j["stories"] = stories;
    json worksheets = json::array();
    for (const StoredWorksheet& sheet : project.worksheets)
        worksheets.push_back({{"id", GuidText(sheet.unId)},
                              {"ref", ToUtf8(sheet.ref)},
                              {"name", ToUtf8(sheet.name)}});
    j["worksheets"] = worksheets;
    json attributes = json::array();
    for (const auto& [type, table] : project.model.attributes) {
        json records = json::array();
        // Empty slots are written as null and not left out, because an attribute's index is its
        // place in the table.
        for (const auto& attr : *table)
            records.push_back(attr ? json(RecordHex(&*attr, sizeof(*attr))) : json(nullptr));
        attributes.push_back({{"type", type}, {"records", records}});
    }
    j["attributes"] = attributes;
    j["solidLinks"] = SolidLinksJson(*project.model.solidLinks);
    j["nextLinkTime"] = project.model.solidLinks->nextTime;
    json defaults = json::array();
    for (const auto& [type, tool] : project.defaults)
        defaults.push_back({{"type", type},
                            {"record", RecordHex(&tool.element, sizeof(tool.element))},
                            {"memo", MemoJson(tool.memo)}});
    j["defaults"] = defaults;
    // The name is stored as the hex of its UTF-16 units, which brings back any name exactly.
    // nameText shows the same name in readable form and is not read back.
    json modules = json::array();
    for (const auto& [name, data] : project.moduleData)
        modules.push_back({{"name", ToHex(name.data(), name.size() * sizeof(char16_t))},
                           {"nameText", ToUtf8(name)},
                           {"version", data.dataVersion},
                           {"platform", data.platformSign},
                           {"data", ToHex(data.data)}});
    j["moduleData"] = modules;
    json library = json::object();
    for (const auto& [name, data] : EmbeddedLibraryFiles())
        library[name] = ToHex(data.data(), data.size());
    if (!library.empty())
        j["embeddedLibrary"] = library;
    return j.dump(1);
}

// The project file's text into buffer; with a stream, written to it a piece at a time. The
// elements come last, one a line.
void WriteProject(const ProjectState& project, std::string& buffer, std::ostream* out)
{
    // One MiB, or 1048576 bytes. With a stream, the buffer is written out each time it reaches
    // this size, so it grows to about one piece plus one element and not to the whole file.
    constexpr size_t kPiece = size_t(1) << 20;
    buffer = ProjectHeadJson(project);
    // Cuts the last two characters, the line break and brace that dump(1) ends with, so that the
    // "elements" member can follow inside the same object. The brace comes back with the closing
    // text below.
    buffer.resize(buffer.size() - 2);  // the closing "\n}"
    buffer += ",\n \"elements\": [";
    bool first = true;
    for (const StoredElement& stored : project.model.elements) {
        buffer += first ? "\n" : ",\n";
        first = false;
        AppendElement(buffer, stored);
        if (out != nullptr && buffer.size() >= kPiece) {
            out->write(buffer.data(), std::streamsize(buffer.size()));
            buffer.clear();
        }
    }
    // With no elements the array closes on its own line as "[]"; otherwise the closing bracket
    // starts a new line. ParseReadingElements looks for that second form.
    buffer += first ? "]\n}" : "\n ]\n}";
    if (out != nullptr) {
        out->write(buffer.data(), std::streamsize(buffer.size()));
        buffer.clear();
    }
}

}  // namespace

std::string ProjectToJson(const ProjectState& project)
{
    std::string text;
    WriteProject(project, text, nullptr);
    return text;
}


namespace {

// Reads a project file's text into project (the embedded library's files into library); false
// with a message when it is not a sound project file, or (with stopAtCompact) when it holds
// entries of the compact form (*compact tells).
bool ReadProject(const std::string& text, ProjectState* project,
                 std::map<std::string, std::vector<UInt8>>* library, std::string* error,
                 bool stopAtCompact, bool* compact)
{
    try {
        // Everything is read into a local state and moved to the caller at the very end, so a file
        // that fails halfway leaves *project as it was.
        ProjectState read;
        ElementReading reading;
        const json j = ParseReadingElements(text, read, reading, stopAtCompact);
        *compact = reading.compact;
        // The comma operator sets the message and returns false in one statement. An exception
        // thrown earlier skips the line that sets *compact, so the caller then reports the error
        // and does not try to expand the entries.
        if (reading.compact && stopAtCompact)
            return *error = "entries of the compact form", false;
        if (j.is_discarded() || !j.is_object())
            return *error = "not a JSON project file", false;
        if (j.value("format", "") != "glebixon-host-project" || j.value("version", 0) != 1)
            throw FileError{"not a project file of this host"};
        // Objects in this array were read and dropped during parsing, so what remains here can
        // only be other values, and ReadElement refuses those.
        const json& elements = j.at("elements");
        if (!elements.is_array())
            throw FileError{"the elements must be an array"};
        for (const json& e : elements)
            ReadElement(e, read, reading);  // what was not an object: refused there
        read.floorPlanUnId = ReadGuid(j.at("floorPlan"));
        // The current database is not taken from the file: a project opens on its floor plan.
        read.currentDatabase = DatabaseRef{APIDb_FloorPlanID, read.floorPlanUnId};
        read.nextGuid = j.at("nextGuid").get<UInt32>();
        read.nextStamp = j.at("nextStamp").get<UInt64>();
        read.currentStory = j.at("currentStory").get<Int16>();
        for (const json& s : j.at("stories")) {
            API_StoryType story{};
            story.index = s.at("index").get<Int16>();
            story.level = s.at("level").get<double>();
            // The name is cut to 63 UTF-16 units before it is copied into the fixed array; the
            // story was zeroed above, so the units after the name are zero.
            const std::u16string name = FromUtf8(s.at("name").get<std::string>()).substr(0, 63);
            std::copy(name.begin(), name.end(), story.uName);
            read.stories.push_back(story);
        }
        if (read.stories.empty())
            throw FileError{"a project needs a story"};
        // Projects written before worksheets were kept have none.
        if (j.contains("worksheets"))
            for (const json& w : j.at("worksheets")) {
                StoredWorksheet sheet;
                sheet.unId = ReadGuid(w.at("id"));
                sheet.ref = FromUtf8(w.at("ref").get<std::string>());
                sheet.name = FromUtf8(w.at("name").get<std::string>());
                read.worksheets.push_back(sheet);
            }
        for (const json& a : j.at("attributes")) {
            AttributeTable& table = ModelTable(read.model, a.at("type").get<Int16>());
            for (const json& r : a.at("records")) {
                if (r.is_null()) {
                    // Keeps the place of a deleted attribute. For the records [A, null, B], B must
                    // stay at index 3, or elements that refer to it would point at the wrong
                    // attribute.
                    table.push_back(std::nullopt);
                    continue;
                }
                API_Attribute attr;
                ReadRecord(r, &attr, sizeof(attr));
                table.push_back(attr);
            }
        }
        // Order matters from here: the links need the elements, CheckReferences needs stories and
        // layer attributes, and the GUID counter needs worksheets and attributes.
        ReadSolidLinks(j, read);
        CheckReferences(read, reading);
        // The counter in the file is not relied on alone: if it says 5 but a numbered GUID 12 is
        // in use, counting goes on at 13.
        read.nextGuid = std::max(read.nextGuid, GuidCounterAbove(read, reading.guidsAbove));
        for (const json& d : j.at("defaults")) {
            ToolDefault tool;
            ReadRecord(d.at("record"), &tool.element, sizeof(tool.element));
            tool.memo = ReadMemo(d.at("memo"));
            read.defaults[d.at("type").get<Int16>()] = std::move(tool);
        }
        for (const json& m : j.at("moduleData")) {
            const Bytes nameBytes = HexField(m.at("name"));
            // Two bytes make one UTF-16 unit, so an odd number cannot be a name.
            if (nameBytes.size() % 2 != 0)
                throw FileError{"bad module data name"};
            std::u16string name(nameBytes.size() / 2, u'\0');
            if (!nameBytes.empty())
                std::memcpy(name.data(), nameBytes.data(), nameBytes.size());
            StoredModuleData data;
            data.dataVersion = m.at("version").get<Int32>();
            data.platformSign = m.at("platform").get<UInt16>();
            data.data = HexField(m.at("data"));
            read.moduleData[name] = std::move(data);
        }
        library->clear();
        if (j.contains("embeddedLibrary") && j["embeddedLibrary"].is_object())
            for (const auto& [name, hex] : j["embeddedLibrary"].items()) {
                Bytes bytes;
                // An embedded file with unreadable hex is left out, and the project still opens
                // without it.
                if (hex.is_string() && FromHex(hex.get<std::string>(), &bytes))
                    (*library)[name].assign(bytes.begin(), bytes.end());
            }
        *project = std::move(read);
        return true;
    } catch (const FileError& e) {
        *error = e.message;
    } catch (const json::exception& e) {
        *error = std::string("bad project file: ") + e.what();
    }
    return false;
}

}  // namespace

// Accepts just the current form, as it does not expand compact entries. The embedded library files
// are read into a local map and dropped.
bool ProjectFromJson(const std::string& text, ProjectState* project, std::string* error)
{
    std::map<std::string, std::vector<UInt8>> library;
    bool compact = false;
    return ReadProject(text, project, &library, error, false, &compact);
}


// --- the project's life ------------------------------------------------------------------------

namespace {

// Each command starts with an empty event list, so LastProjectEvents gives the events of the
// latest command alone.
void StartCommand()
{
    Project().lastProjectEvents.clear();
}

// The floor plan comes to the front of a new or opened project.
void FrontFloorPlan()
{
    Host().environment.windowType = APIWind_FloorPlanID;
}

}  // namespace

// Close is sent while the old project is still in place, so those who receive it can look at it
// one last time. New is sent once the empty project, its numbers and its library are set up.
void NewProject(bool reset)
{
    StartCommand();
    if (Project().open)
        SendProjectEvent(APINotify_Close);
    InitProject(Project());
    UseElementNumbers({});
    SetEmbeddedLibraryFiles({});
    FrontFloorPlan();
    SendProjectEvent(reset ? APINotify_NewAndReset : APINotify_New);
}

// Reads the whole file before it touches the open project: on any failure that project stays open,
// with its events and its library unchanged.
bool OpenProjectFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return *error = "cannot open " + path, false;
    std::string content;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 when the size cannot be found, and that must not reach resize as a huge
    // unsigned number.
    if (size < 0)
        return *error = "cannot read " + path, false;
    content.resize(size_t(size));
    if (!in.read(content.data(), size))
        return *error = "cannot read " + path, false;
    ElementNumbers numbers;
    bool older = false;
    ProjectState read;
    std::map<std::string, std::vector<UInt8>> library;
    // A file of the current form is read in one pass; one with compact entries is expanded first.
    bool compact = false;
    // The first attempt stops at the first compact entry. Just then is the text expanded, which
    // also fills in the numbers and the older flag, and read again without the stop. A file that
    // fails for another reason leaves compact false and is reported at once.
    if (ReadProject(content, &read, &library, error, true, &compact)) {
        numbers.database = read.floorPlanUnId;
    } else if (!compact || !ExpandProjectEntries(content, &numbers, &older, error) ||
               !ReadProject(content, &read, &library, error, false, &compact)) {
        *error = path + ": " + *error;
        return false;
    }
    StartCommand();
    ProjectState& project = Project();
    if (project.open)
        SendProjectEvent(APINotify_Close);
    // The event list is part of the state replaced below, so it is carried across by hand;
    // otherwise the Close just sent would vanish from it.
    std::vector<Int32> events = std::move(project.lastProjectEvents);
    // The counter never falls when another project is opened, so a GUID handed out in the previous
    // one is not given to something new in this one.
    read.nextGuid = std::max(read.nextGuid, project.nextGuid);
    project = std::move(read);
    project.lastProjectEvents = std::move(events);
    SetEmbeddedLibraryFiles(std::move(library));
    FrontFloorPlan();
    UseElementNumbers(std::move(numbers));
    SendProjectEvent(APINotify_Open);
    // A project of an earlier version is converted once it is open.
    if (older)
        SendProjectEvent(APINotify_ConvertUnId);
    return true;
}

// PreSave goes out before the project is written, so changes made in answer to it get into the
// file. Save follows only after success; a failed save leaves PreSave alone in the event list.
bool SaveProjectFile(const std::string& path, std::string* error)
{
    StartCommand();
    SendProjectEvent(APINotify_PreSave);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string buffer;
    WriteProject(Project(), buffer, &out);
    // Closed before the test because the last buffered bytes are written at this point, and an
    // error such as a full disk may show only now.
    out.close();
    if (!out)
        return *error = "cannot write " + path, false;
    SendProjectEvent(APINotify_Save);
    return true;
}

// Without an open project this just clears the event list and sends nothing.
void CloseProject()
{
    StartCommand();
    ProjectState& project = Project();
    if (!project.open)
        return;
    SendProjectEvent(APINotify_Close);
    // Set aside before InitProject and put back after it, so that LastProjectEvents still reports
    // the Close.
    std::vector<Int32> events = std::move(project.lastProjectEvents);
    InitProject(project);
    UseElementNumbers({});
    SetEmbeddedLibraryFiles({});
    // Comes after InitProject, so the closed state holds whatever InitProject sets.
    project.open = false;
    project.lastProjectEvents = std::move(events);
}

bool ProjectIsOpen()
{
    return Project().open;
}

std::vector<Int32> LastProjectEvents()
{
    return Project().lastProjectEvents;
}

// --- compact entries of projects of an earlier version (see ProjectLegacy.cpp) ------------------

namespace {

// Size in bytes of the user data block that TagHex builds. The block always has this length,
// however few fields are given.
constexpr size_t TagSize = 600;

// The expansion has its own exception, caught in ExpandProjectEntries. A FileError thrown from the
// helpers below would not be caught there, which is why they use GuidOf and not ReadGuid.
struct EntryError {
    std::string message;
};

std::string Hex(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = static_cast<const UInt8*>(data);
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

template <typename T>
std::string HexOf(const std::vector<T>& values)
{
    return Hex(values.data(), values.size() * sizeof(T));
}

API_Guid GuidOf(const json& j)
{
    API_Guid guid = APINULLGuid;
    if (!j.is_string() || !ParseGuidText(j.get<std::string>(), &guid))
        throw EntryError{"bad GUID in an element entry"};
    return guid;
}

// Gives 0 for a type that is no section or elevation marker, and ExpandEntry turns that into an
// error.
Int32 MarkerDatabase(Int16 type)
{
    return type == API_CutPlaneID ? APIDb_SectionID
           : type == API_ElevationID ? APIDb_ElevationID
           : type == API_InteriorElevationID ? APIDb_InteriorElevationID
                                             : 0;
}

// Index of the object part of that name in the active libraries.
Int32 LibPartIndex(const std::string& name)
{
    // The result counts from 1 over all parts of the store, including the ones skipped by the
    // test. The first match wins, and case is ignored. It depends on the libraries active at the
    // time of opening, so a project may expand differently after they change.
    LibraryStore& store = ActiveStore();
    const std::u16string wanted = FromUtf8(name);
    for (size_t i = 0; i < store.parts.size(); ++i) {
        const LibraryPart& part = store.parts[i];
        if (part.isPartFile && PartIsPresent(part) && SameNameNoCase(part.name, wanted))
            return Int32(i + 1);
    }
    throw EntryError{"library part " + name + " is not in the active libraries"};
}

// The parameter records of [[name, value]...], with one empty array slot each.
void ExpandParams(const json& list, json& memo)
{
    if (!list.is_array())
        throw EntryError{"params must be a list of [name, value]"};
    std::vector<API_AddParType> records;
    for (const json& p : list) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_string())
            throw EntryError{"a parameter is [name, value]"};
        API_AddParType record;
        // The record is later written out byte for byte, so padding and unused fields must be zero
        // and not chance values.
        std::memset(&record, 0, sizeof(record));
        const std::string name = p[0].get<std::string>();
        // The name must be shorter than its field, so at least one zero remains after it.
        if (name.empty() || name.size() >= sizeof(record.name))
            throw EntryError{"bad parameter name " + name};
        std::memcpy(record.name, name.data(), name.size());
        record.index = Int32(records.size());
        // Whole numbers count as numbers too and are stored as reals; the compact form has just
        // these two kinds of value.
        if (p[1].is_number()) {
            record.typeID = APIParT_RealNum;
            record.value.real = p[1].get<double>();
        } else if (p[1].is_string()) {
            record.typeID = APIParT_CString;
            const std::u16string text = FromUtf8(p[1].get<std::string>());
            if (text.size() >= size_t(API_ParTextLen))
                throw EntryError{"text of parameter " + name + " is too long"};
            std::copy(text.begin(), text.end(), record.value.uStr);
        } else {
            throw EntryError{"parameter " + name + " needs a number or a text"};
        }
        records.push_back(record);
    }
    memo["params"] = HexOf(records);
    // A null for each parameter satisfies the count test in ReadMemo, which wants as many slots as
    // records.
    memo["paramArrays"] = json::array();
    for (size_t i = 0; i < records.size(); ++i)
        memo["paramArrays"].push_back(nullptr);
}

// The contour's memo lists; the record's polygon counts follow them.
void ExpandPolygon(const json& e, API_Element& record, json& memo)
{
    const Int32 offset = PolygonOffset(record.header.typeID);
    if (offset < 0)
        throw EntryError{"points need an area element"};
    std::vector<API_Coord3D> points;
    for (const json& p : e.at("points")) {
        if (!p.is_array() || p.size() != 3)
            throw EntryError{"a point is [x, y, z]"};
        points.push_back({p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
    }
    if (points.size() < 3)
        throw EntryError{"a contour needs three points"};
    // The first point is repeated to close the contour, so the entry lists each corner once. Four
    // corners give n = 5.
    points.push_back(points.front());
    const Int32 n = Int32(points.size());
    // The lists start with the entry at index 0 that the polygon form requires. For four corners
    // there are 6 coordinates and the ends are {0, 5}. The vertex IDs are 4, 1, 2, 3, 4, 1: first
    // the highest ID, and the closing point shares the ID of the first.
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<double> heights{0};
    std::vector<UInt32> ids{UInt32(n - 1)};
    for (Int32 i = 0; i < n; ++i) {
        coords.push_back({points[size_t(i)].x, points[size_t(i)].y});
        heights.push_back(points[size_t(i)].z);
        ids.push_back(i == n - 1 ? 1u : UInt32(i + 1));
    }
    memo["coords"] = HexOf(coords);
    memo["pends"] = HexOf(std::vector<Int32>{0, n});
    std::vector<API_PolyArc> arcs;
    if (e.contains("arcs"))
        for (const json& a : e.at("arcs")) {
            if (!a.is_array() || a.size() != 3)
                throw EntryError{"an arc is [begin, end, angle]"};
            arcs.push_back({a[0].get<Int32>(), a[1].get<Int32>(), a[2].get<double>()});
        }
    if (!arcs.empty())
        memo["parcs"] = HexOf(arcs);
    if (record.header.typeID == API_MeshID) {
        memo["vertexIDs"] = HexOf(ids);
        memo["meshPolyZ"] = HexOf(heights);
    }
    // The counts must match the lists just built, or MemoDisagreement refuses the element when the
    // text is read again: n coordinates without the entry at index 0, one contour, and the arcs.
    const API_Polygon poly{n, 1, Int32(arcs.size()), 0};
    if (size_t(offset) + sizeof(poly) > sizeof(record))
        throw EntryError{"no room for the polygon counts"};
    std::memcpy(reinterpret_cast<char*>(&record) + size_t(offset), &poly, sizeof(poly));
}

std::string TagHex(const json& tag)
{
    if (!tag.is_object())
        throw EntryError{"tag must map byte offsets to texts"};
    // Starts from zeros, so bytes that no field covers stay zero.
    std::vector<char> bytes(TagSize, 0);
    for (const auto& [at, text] : tag.items()) {
        const std::string value = text.is_string() ? text.get<std::string>() : std::string();
        // At most three digits are taken, so the conversion cannot overflow. Anything else becomes
        // TagSize, which the next test refuses. A text must fit up to the end: at offset 598 two
        // bytes fit and three do not.
        const bool digits = !at.empty() && at.size() < 4 &&
                            at.find_first_not_of("0123456789") == std::string::npos;
        const size_t offset = digits ? std::strtoul(at.c_str(), nullptr, 10) : TagSize;
        if (!text.is_string() || offset >= TagSize || value.size() > TagSize - offset)
            throw EntryError{"bad tag field at " + at};
        std::memcpy(bytes.data() + offset, value.data(), value.size());
    }
    return HexOf(bytes);
}

// Expands one element entry in place; records its number.
void ExpandEntry(json& e, const json& floorPlan, Int32 position, ElementNumbers& numbers)
{
    const API_Guid guid = GuidOf(e.at("guid"));
    // A number given twice ends up with the later entry's GUID.
    if (e.contains("number"))
        numbers.guids[e.at("number").get<Int32>()] = guid;
    // These keys describe parts of the record, so they contradict a record given in full. The keys
    // number, params and tag do not touch it and may stand beside one.
    const bool compact = e.contains("libPart") || e.contains("points") ||
                         e.contains("markerDatabase") || e.contains("level");
    if (compact && e.contains("record"))
        throw EntryError{"an element with \"record\" takes no compact record keys"};
    if (!e.contains("record")) {
        API_Element record;
        std::memset(&record, 0, sizeof(record));
        record.header.typeID = e.at("type").get<Int16>();
        record.header.guid = guid;
        record.header.layer = 1;
        // Stamps follow the order in the file: the first entry gets 1, the second 2.
        record.header.modiStamp = UInt64(position) + 1;
        // Starts from the memo the entry may already have; the polygon lists and parameters are
        // added to it and replace parts of the same name.
        json memo = e.value("memo", json::object());
        if (e.contains("libPart")) {
            if (record.header.typeID != API_ObjectID && record.header.typeID != API_LampID)
                throw EntryError{"libPart needs an object or a lamp"};
            record.object.libInd = LibPartIndex(e.at("libPart").get<std::string>());
        }
        if (e.contains("level") && record.header.typeID == API_MeshID)
            record.mesh.level = e.at("level").get<double>();
        if (e.contains("points"))
            ExpandPolygon(e, record, memo);
        if (e.contains("markerDatabase")) {
            const Int32 type = MarkerDatabase(record.header.typeID);
            if (type == 0)
                throw EntryError{"markerDatabase needs a section or elevation marker"};
            record.cutPlane.databaseType = type;
            record.cutPlane.databaseUnId = GuidOf(e.at("markerDatabase"));
        }
        e["memo"] = memo;
        // Trims the trailing zeros, as RecordHex does for saved records.
        size_t size = sizeof(record);
        while (size > 0 && record.bytes[size - 1] == 0)
            --size;
        e["record"] = Hex(&record, size);
    }
    // Comes after the record is built and works on the memo as it stands by then, so points and
    // params can be used together, also next to a full record.
    if (e.contains("params")) {
        json memo = e.value("memo", json::object());
        ExpandParams(e.at("params"), memo);
        e["memo"] = memo;
    }
    if (!e.contains("memo"))
        e["memo"] = json::object();
    if (e.contains("tag"))
        e["userData"] = {{"version", 2}, {"platform", APIPlatformSign_Win}, {"flags", 0},
                         {"data", TagHex(e.at("tag"))}};
    // Without a database of its own, the element belongs to the floor plan of the project.
    if (!e.contains("database"))
        e["database"] = {{"type", APIDb_FloorPlanID}, {"id", floorPlan}};
    if (!e.contains("editable"))
        e["editable"] = true;
}


// The elements and attributes of a project file's JSON text.
std::string ModelPartOf(const std::string& projectJson)
{
    // Text that is no JSON object gives an empty string. Absent members are filled with defaults,
    // so a file without links gives the same result as one with an empty list and a counter of 1.
    const json j = json::parse(projectJson, nullptr, false);
    if (!j.is_object())
        return std::string();
    json model;
    model["elements"] = j.value("elements", json::array());
    model["attributes"] = j.value("attributes", json::array());
    model["solidLinks"] = j.value("solidLinks", json::array());
    model["nextLinkTime"] = j.value("nextLinkTime", 1);
    return model.dump(1);
}

}  // namespace

bool ExpandProjectEntries(std::string& text, ElementNumbers* numbers, bool* older,
                          std::string* error)
{
    *numbers = ElementNumbers();
    *older = false;
    // Works on a full tree of the text, elements included, unlike ParseReadingElements.
    // OpenProjectFile therefore calls it only for files in which a compact entry was found.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("elements") || !j["elements"].is_array() ||
        !j.contains("floorPlan"))
        return true;  // not ours to judge: the reader reports it
    try {
        numbers->database = GuidOf(j.at("floorPlan"));
        *older = j.value("olderVersion", false);
        Int32 position = 0;
        bool compact = j.contains("olderVersion");
        for (json& e : j["elements"]) {
            if (!e.is_object())
                throw EntryError{"an element entry must be an object"};
            for (const char* key : {"number", "libPart", "params", "points", "level",
                                    "markerDatabase", "tag"})
                compact = compact || e.contains(key);
            compact = compact || !e.contains("record") || !e.contains("memo");
            // Runs on each entry even if all are complete, because it also collects the numbers.
            // The text itself is replaced only at the end, so an error leaves it unchanged.
            ExpandEntry(e, j.at("floorPlan"), position++, *numbers);
        }
        if (!compact)
            return true;  // a file of the current form stays as it was written
    } catch (const EntryError& e) {
        *error = e.message;
        return false;
    } catch (const json::exception& e) {
        *error = std::string("bad element entry: ") + e.what();
        return false;
    }
    // The key marks a file as compact, so it must not stay in the expanded text.
    j.erase("olderVersion");
    text = j.dump(1);
    return true;
}

std::string ProjectModelPart(const std::string& projectJson)
{
    return ModelPartOf(projectJson);
}

std::string SolidLinksFileText()
{
    // Gives the links of the open project under the same two keys as the project file, so the text
    // can be compared with what ProjectModelPart keeps of a saved one.
    const SolidLinkTable& table = SolidLinks();
    return json{{"solidLinks", SolidLinksJson(table)}, {"nextLinkTime", table.nextTime}}.dump(1);
}

}  // namespace StandIn
