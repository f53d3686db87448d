// host/src/project/ProjectLegacy.cpp - projects written by an earlier version of an add-on: element
// numbers, the conversion event and the compact element entries of such project files.
//
// A project file with "olderVersion": true announces a project of an earlier version: once it
// is open the host sends the conversion event (0x100). Its elements may carry "number", the
// running element number that HostGuidFromIndex maps to the element's GUID (reference: the
// floor plan's identifier). Element entries may also be written compactly; these keys are
// expanded into the usual entries before the file is read:
//   "libPart": NAME           the object's library part, looked up in the active libraries
//   "params": [[NAME, VALUE]] the memo's parameters: numbers (real) or texts
//   "points": [[x, y, z]...]  the one contour of an area element (closed here), "arcs":
//                             [[begin, end, angle]...] its arcs, "level": a mesh's level
//   "markerDatabase": GUID    the database a section or elevation marker opens
//   "tag": {"OFFSET": TEXT}   the add-on's 600-byte user-data tag, texts at byte offsets
// Without "record" the record is made from "type" and "guid"; "database" defaults to the floor
// plan and "editable" to true. The testing surface (StandInLegacy.h) is here too.
#include "GSRoot.h"
#include "Host.h"
#include "LibraryStore.h"
#include "Project.h"
#include "StandInLegacy.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace StandIn {

using nlohmann::json;

namespace {

constexpr size_t TagSize = 600;

// The numbers of the project opened last, valid while its floor plan is the project's.
ElementNumbers& Numbers()
{
    static ElementNumbers numbers;
    return numbers;
}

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
        std::memset(&record, 0, sizeof(record));
        const std::string name = p[0].get<std::string>();
        if (name.empty() || name.size() >= sizeof(record.name))
            throw EntryError{"bad parameter name " + name};
        std::memcpy(record.name, name.data(), name.size());
        record.index = Int32(records.size());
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
    points.push_back(points.front());
    const Int32 n = Int32(points.size());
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
    const API_Polygon poly{n, 1, Int32(arcs.size()), 0};
    if (size_t(offset) + sizeof(poly) > sizeof(record))
        throw EntryError{"no room for the polygon counts"};
    std::memcpy(reinterpret_cast<char*>(&record) + size_t(offset), &poly, sizeof(poly));
}

std::string TagHex(const json& tag)
{
    if (!tag.is_object())
        throw EntryError{"tag must map byte offsets to texts"};
    std::vector<char> bytes(TagSize, 0);
    for (const auto& [at, text] : tag.items()) {
        const std::string value = text.is_string() ? text.get<std::string>() : std::string();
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
    if (e.contains("number"))
        numbers.guids[e.at("number").get<Int32>()] = guid;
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
        record.header.modiStamp = UInt64(position) + 1;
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
        size_t size = sizeof(record);
        while (size > 0 && record.bytes[size - 1] == 0)
            --size;
        e["record"] = Hex(&record, size);
    }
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
    if (!e.contains("database"))
        e["database"] = {{"type", APIDb_FloorPlanID}, {"id", floorPlan}};
    if (!e.contains("editable"))
        e["editable"] = true;
}

GSErrCode GuidFromIndex(API_Token token, const API_Guid* reference, Int32 index, API_Guid* guid)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (reference == nullptr || guid == nullptr)
        return APIERR_BADPARS;
    *guid = APINULLGuid;
    const ElementNumbers& numbers = Numbers();
    if (!(*reference == numbers.database) || !(numbers.database == Project().floorPlanUnId))
        return APIERR_BADID;
    const auto at = numbers.guids.find(index);
    if (at == numbers.guids.end())
        return APIERR_BADID;
    *guid = at->second;
    return NoError;
}

// The elements and attributes of a project file's JSON text.
std::string ModelPart(const std::string& projectJson)
{
    const json j = json::parse(projectJson, nullptr, false);
    if (!j.is_object())
        return std::string();
    json model;
    model["elements"] = j.value("elements", json::array());
    model["attributes"] = j.value("attributes", json::array());
    return model.dump(1);
}

}  // namespace

bool ExpandProjectEntries(std::string& text, ElementNumbers* numbers, bool* older,
                          std::string* error)
{
    *numbers = ElementNumbers();
    *older = false;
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
    j.erase("olderVersion");
    text = j.dump(1);
    return true;
}

void UseElementNumbers(ElementNumbers numbers)
{
    Numbers() = std::move(numbers);
}

void FillLegacySlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_HostGuidFromIndex, GuidFromIndex);
}

// --- testing surface ---------------------------------------------------------------------------

std::string ModelText()
{
    return ModelPart(ProjectToJson(Project()));
}

bool ModelTextOfFile(const std::string& path, std::string* text, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return *error = "cannot open " + path, false;
    std::stringstream content;
    content << in.rdbuf();
    std::string expanded = content.str();
    ElementNumbers numbers;
    bool older = false;
    ProjectState read;
    if (!ExpandProjectEntries(expanded, &numbers, &older, error) ||
        !ProjectFromJson(expanded, &read, error))
        return false;
    *text = ModelPart(ProjectToJson(read));
    return true;
}

bool ElementUserData(const API_Guid& guid, std::vector<char>* data)
{
    const StoredElement* stored = FindElement(guid);
    if (stored == nullptr || !stored->userData)
        return false;
    *data = stored->userData->data;
    return true;
}

bool ElementParamText(const API_Guid& guid, const std::string& name, std::string* text)
{
    const StoredElement* stored = FindElement(guid);
    if (stored == nullptr || !stored->memo.parts[MemoParams])
        return false;
    const Bytes& records = *stored->memo.parts[MemoParams];
    for (size_t at = 0; at + sizeof(API_AddParType) <= records.size();
         at += sizeof(API_AddParType)) {
        API_AddParType param;
        std::memcpy(&param, records.data() + at, sizeof(param));
        param.name[sizeof(param.name) - 1] = 0;
        if (name != param.name)
            continue;
        if (param.dim1 != 0 && param.dim2 != 0)
            return *text = "(array)", true;
        if (param.typeID == APIParT_CString) {
            param.value.uStr[API_ParTextLen - 1] = 0;
            *text = ToUtf8(std::u16string(param.value.uStr));
            return true;
        }
        char number[40];
        std::snprintf(number, sizeof(number), "%g", param.value.real);
        *text = number;
        return true;
    }
    return false;
}

}  // namespace StandIn
