// host/src/runtime/Placement.cpp - objects of library parts placed by the user, and shape summaries.
#include "LibraryStore.h"
#include "Project.h"
#include "ShapePrims.h"
#include "StandIn.h"
#include "StandInModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace StandIn {

namespace {

const char* KindName(Int32 kind)
{
    static const std::map<Int32, const char*> names = {
        {APIShapePrim_Point, "point"},          {APIShapePrim_Line, "line"},
        {APIShapePrim_Arc, "arc"},              {APIShapePrim_Text, "text"},
        {APIShapePrim_PolyLine, "polyline"},    {APIShapePrim_Triangle, "triangle"},
        {APIShapePrim_Polygon, "polygon"},      {APIShapePrim_FillBegin, "fill-begin"},
        {APIShapePrim_FillEnd, "fill-end"},     {APIShapePrim_ContourBegin, "contour-begin"},
        {APIShapePrim_ContourEnd, "contour-end"}, {APIShapePrim_SymbolBegin, "symbol-begin"},
        {APIShapePrim_SymbolEnd, "symbol-end"}, {APIShapePrim_MembersBegin, "members-begin"},
        {APIShapePrim_MembersEnd, "members-end"}, {APIShapePrim_Reference, "reference"},
    };
    const auto it = names.find(kind);
    return it == names.end() ? "other" : it->second;
}

}  // namespace

API_Guid PlaceObject(const std::u16string& part, const API_Coord3D& at,
                     const std::vector<std::pair<std::string, std::string>>& values,
                     std::string* error)
{
    const Int32 index = FindPartIndex(part, LibType_Object);
    PartFile::Part file;
    if (index == 0 || LoadPart(index, &file) != NoError) {
        *error = "no object part " + ToUtf8(part);
        return APINULLGuid;
    }
    std::vector<PartFile::Param> params;
    if (const PartFile::Section* pard = PartFile::FindSection(file, PartFile::kParamSection, 0);
        pard != nullptr && !PartFile::ReadParams(pard->data, &params, error))
        return APINULLGuid;
    ProjectState& project = Project();
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    StoredMemo memo;
    if (auto tool = project.defaults.find(API_ObjectID); tool != project.defaults.end())
        element = tool->second.element;
    element.header.typeID = API_ObjectID;
    element.header.floorInd = project.currentStory;
    element.object.libInd = index;
    element.object.pos = {at.x, at.y};
    element.object.level = at.z;
    for (const auto& [name, value] : values) {
        PartFile::Param* p = nullptr;
        for (PartFile::Param& candidate : params)
            if (SameTextNoCase(candidate.name, name))
                p = &candidate;
        if (p == nullptr) {
            *error = ToUtf8(part) + " has no parameter " + name;
            return APINULLGuid;
        }
        if (p->IsText()) {
            p->texts.assign(p->CellCount(), u"");
            p->texts[0] = FromUtf8(value);
            continue;
        }
        // For an array, "R x C: n n ..." gives its dimensions and its cells row by row.
        int rows = 0, columns = 0, used = 0;
        if (p->IsArray() && std::sscanf(value.c_str(), " %d x %d :%n", &rows, &columns, &used) == 2 &&
            used > 0) {
            std::vector<double> cells;
            if (rows > 0 && columns > 0) {
                const char* next = value.c_str() + used;
                for (char* end = nullptr;; next = end) {
                    const double cell = std::strtod(next, &end);
                    if (end == next || !std::isfinite(cell))
                        break;
                    cells.push_back(cell);
                }
                while (*next == ' ')
                    ++next;
                if (*next == '\0' && cells.size() == size_t(rows) * size_t(columns)) {
                    p->dim1 = rows, p->dim2 = columns;
                    p->numbers = std::move(cells);
                    continue;
                }
            }
            *error = "parameter " + name + ": " + value + " is not \"R x C: cells\"";
            return APINULLGuid;
        }
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !std::isfinite(number)) {
            *error = "parameter " + name + ": " + value + " is not a number";
            return APINULLGuid;
        }
        p->numbers.assign(p->CellCount(), 0.0);
        p->numbers[0] = number;
    }
    for (const PartFile::Param& p : params) {
        if (p.IsText() || p.IsArray() || p.numbers.empty())
            continue;
        if (p.name == "A")
            element.object.xRatio = p.numbers[0];
        else if (p.name == "B")
            element.object.yRatio = p.numbers[0];
    }
    API_ElementMemo handles{};
    handles.params = ParamsToRecords(params);
    if (handles.params == nullptr) {
        *error = "out of memory";
        return APINULLGuid;
    }
    const GSErrCode err = CreateStoredElement(&element, &handles);
    DisposeMemoHandles(&handles);
    if (err != NoError) {
        *error = "the host did not make the object";
        return APINULLGuid;
    }
    return element.header.guid;
}

namespace {

std::string StreamError(GSErrCode err)
{
    char text[24];
    std::snprintf(text, sizeof(text), "error 0x%08X", UInt32(err));
    return text;
}

// Runs of equal words as WORD*N.
std::string Runs(const std::vector<std::string>& words)
{
    std::string out;
    for (size_t i = 0; i < words.size();) {
        size_t j = i;
        while (j < words.size() && words[j] == words[i])
            ++j;
        out += (out.empty() ? "" : " ") + words[i] + (j - i > 1 ? "*" + std::to_string(j - i) : "");
        i = j;
    }
    return out;
}

// The element's shape stream through visit; the stream's error text, or empty.
template <typename Visit>
std::string VisitShape(const API_Guid& guid, Visit visit)
{
    const StoredElement* found = FindElement(guid);
    if (found == nullptr)
        return "error no element";
    const StoredElement stored = *found;
    const GSErrCode err = StreamShape(stored, [&](const API_ShapePrim& prim, const void* par1,
                                                  const void* par2, const void*) {
        visit(prim, par1, par2);
        return NoError;
    });
    return err == NoError ? std::string() : StreamError(err);
}

}  // namespace

std::string ShapeSummary(const API_Guid& guid)
{
    std::vector<std::string> kinds;
    const std::string error = VisitShape(guid, [&](const API_ShapePrim& prim, const void*,
                                                   const void*) {
        kinds.push_back(KindName(prim.head.kind));
    });
    return error.empty() ? Runs(kinds) : error;
}

std::string ShapeFillPens(const API_Guid& guid)
{
    std::vector<std::string> pens;
    const std::string error = VisitShape(guid, [&](const API_ShapePrim& prim, const void*,
                                                   const void*) {
        if (prim.head.kind == APIShapePrim_Polygon)
            pens.push_back(std::to_string(prim.polygon.fillPen));
    });
    return error.empty() ? Runs(pens) : error;
}

std::string ShapeTexts(const API_Guid& guid)
{
    std::string out;
    const std::string error = VisitShape(guid, [&](const API_ShapePrim& prim, const void*,
                                                   const void* par2) {
        if (prim.head.kind != APIShapePrim_Text)
            return;
        const std::u16string text = par2 == nullptr ? std::u16string()
                                                    : std::u16string(static_cast<const char16_t*>(par2),
                                                                     size_t(prim.text.nChars));
        out += (out.empty() ? "" : " | ") + ToUtf8(text);
    });
    return error.empty() ? out : error;
}

std::string ShapeLineTypes(const API_Guid& guid)
{
    std::vector<std::string> types;
    const std::string error = VisitShape(guid, [&](const API_ShapePrim& prim, const void*,
                                                   const void*) {
        if (prim.head.kind == APIShapePrim_Line || prim.head.kind == APIShapePrim_PolyLine)
            types.push_back(std::to_string(prim.head.ltypeInd));
    });
    return error.empty() ? Runs(types) : error;
}

std::string ShapePolyline(const API_Guid& guid, size_t k)
{
    std::string out;
    size_t seen = 0;
    const std::string error = VisitShape(guid, [&](const API_ShapePrim& prim, const void* par1,
                                                   const void*) {
        if (prim.head.kind != APIShapePrim_PolyLine || ++seen != k || par1 == nullptr)
            return;
        const auto* coords = static_cast<const API_Coord*>(par1);
        out = "pen " + std::to_string(prim.head.pen) + ":";
        for (Int32 i = 1; i <= prim.polyLine.nCoords; ++i) {
            char text[64];
            std::snprintf(text, sizeof(text), "%s %.10g %.10g", i > 1 ? ";" : "", coords[i].x,
                          coords[i].y);
            out += text;
        }
    });
    if (!error.empty())
        return error;
    return seen >= k && !out.empty() ? out : "no polyline " + std::to_string(k);
}

std::string ShapeFill(const API_Guid& guid, size_t k)
{
    std::string out;
    size_t seen = 0;
    const std::string error = VisitShape(guid, [&](const API_ShapePrim& prim, const void* par1,
                                                   const void* par2) {
        if (prim.head.kind != APIShapePrim_Polygon || ++seen != k || par1 == nullptr ||
            par2 == nullptr)
            return;
        const auto* coords = static_cast<const API_Coord*>(par1);
        const auto* ends = static_cast<const Int32*>(par2);
        const API_ShapePrimPolygon& p = prim.polygon;
        out = "fill " + std::to_string(p.fillInd) + " pens " + std::to_string(p.fillPen) + "/" +
              std::to_string(p.fillBGPen) + ":";
        for (Int32 c = 1; c <= p.nSubPolys; ++c)
            for (Int32 i = ends[c - 1] + 1; i <= ends[c]; ++i) {
                char text[64];
                std::snprintf(text, sizeof(text), "%s %.10g %.10g",
                              i == ends[c - 1] + 1 ? (c > 1 ? " |" : "") : ";", coords[i].x,
                              coords[i].y);
                out += text;
            }
    });
    if (!error.empty())
        return error;
    return seen >= k && !out.empty() ? out : "no fill " + std::to_string(k);
}

}  // namespace StandIn
