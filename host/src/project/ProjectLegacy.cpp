// host/src/project/ProjectLegacy.cpp - projects written by an earlier version of an add-on:
// element numbers, the conversion event and the compact element entries of such files.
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
// plan and "editable" to true; the expansion is ProjectFile.cpp's, with the rest of the JSON.
// The testing surface (StandInLegacy.h) is here too.
#include "GSRoot.h"
#include "Host.h"
#include "Project.h"
#include "StandInLegacy.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace StandIn {

namespace {


// The numbers of the project opened last, valid while its floor plan is the project's.
ElementNumbers& Numbers()
{
    static ElementNumbers numbers;
    return numbers;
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


}  // namespace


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
    return ProjectModelPart(ProjectToJson(Project()));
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
    *text = ProjectModelPart(ProjectToJson(read));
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

bool ElementContour(const API_Guid& guid, std::vector<API_Coord>* contour)
{
    const StoredElement* stored = FindElement(guid);
    contour->clear();
    if (stored == nullptr || !stored->memo.parts[MemoCoords])
        return false;
    const Bytes& coords = *stored->memo.parts[MemoCoords];
    size_t end = coords.size() / sizeof(API_Coord);
    if (stored->memo.parts[MemoPends] && stored->memo.parts[MemoPends]->size() >= 2 * sizeof(Int32)) {
        Int32 last = 0;
        std::memcpy(&last, stored->memo.parts[MemoPends]->data() + sizeof(Int32), sizeof(last));
        end = std::min(end, size_t(std::max(last, 0)) + 1);
    }
    for (size_t i = 1; i < end; ++i) {
        API_Coord c;
        std::memcpy(&c, coords.data() + i * sizeof(API_Coord), sizeof(c));
        contour->push_back(c);
    }
    return !contour->empty();
}

bool MeshHeightsText(const API_Guid& guid, std::string* text)
{
    const StoredElement* stored = FindElement(guid);
    if (stored == nullptr || stored->element.header.typeID != API_MeshID)
        return false;
    text->clear();
    char number[96];
    if (const auto& z = stored->memo.parts[MemoMeshPolyZ]; z) {
        for (size_t i = 1; i < z->size() / sizeof(double); ++i) {
            double v = 0;
            std::memcpy(&v, z->data() + i * sizeof(double), sizeof(v));
            std::snprintf(number, sizeof(number), "%s%.10g", text->empty() ? "" : " ", v);
            *text += number;
        }
    }
    *text += " |";
    if (const auto& levels = stored->memo.parts[MemoLevelCoords]; levels) {
        for (size_t i = 0; i < levels->size() / sizeof(API_MeshLevelCoord); ++i) {
            API_MeshLevelCoord c;
            std::memcpy(&c, levels->data() + i * sizeof(c), sizeof(c));
            std::snprintf(number, sizeof(number), "%s %.10g %.10g %.10g", i == 0 ? "" : ";", c.c.x,
                          c.c.y, c.c.z);
            *text += number;
        }
    }
    return true;
}

bool FillAttributesText(const API_Guid& guid, std::string* text)
{
    const StoredElement* stored = FindElement(guid);
    if (stored == nullptr || stored->element.header.typeID != API_HatchID)
        return false;
    const API_HatchType& h = stored->element.hatch;
    std::ostringstream out;
    out << "layer " << h.head.layer << " contour-pen " << h.contPen << " line-type "
        << h.contLtype << " fill " << h.fillInd << " fill-pen " << h.fillPen
        << " background-pen " << h.fillBGPen << " id " << ToUtf8(ElemInfoText(stored->memo));
    *text = out.str();
    return true;
}

bool ObjectAttributesText(const API_Guid& guid, std::string* text)
{
    const StoredElement* stored = FindElement(guid);
    if (stored == nullptr || stored->element.header.typeID != API_ObjectID)
        return false;
    const API_ObjectType& o = stored->element.object;
    std::ostringstream out;
    out << "layer " << o.head.layer << " pen " << o.pen << " line-type " << o.ltypeInd
        << " object-pens " << o.useObjPens << " object-line-types " << o.useObjLtypes
        << " object-materials " << o.useObjMaterials << " owner " << o.ownerStamp
        << (IsObserved(guid) ? " observed" : "") << " id " << ToUtf8(ElemInfoText(stored->memo));
    *text = out.str();
    return true;
}

bool SetElementUserData(const API_Guid& guid, const std::vector<char>& data)
{
    if (FindElement(guid) == nullptr || RequireStep("user data change") != NoError)
        return false;
    SharedElement parent = Project().model.elements.Shared(guid);
    StoredElement* changed = WritableElement(guid);
    StoredUserData userData;
    userData.dataVersion = 2;
    userData.platformSign = APIPlatformSign_Win;
    userData.data.assign(data.begin(), data.end());
    changed->userData = std::move(userData);
    RecordEvent(3, changed->element.header, std::move(parent));
    return true;
}

// The stored element's parameter record of that name: its byte offset in the parameter part
// and its index; false when it has none.
static bool FindParamRecord(const StoredElement& stored, const std::string& name, API_AddParType* param,
                            size_t* at, size_t* index)
{
    if (!stored.memo.parts[MemoParams])
        return false;
    const Bytes& records = *stored.memo.parts[MemoParams];
    for (*at = 0, *index = 0; *at + sizeof(API_AddParType) <= records.size();
         *at += sizeof(API_AddParType), ++*index) {
        std::memcpy(param, records.data() + *at, sizeof(*param));
        param->name[sizeof(param->name) - 1] = 0;
        if (name == param->name)
            return true;
    }
    return false;
}

bool ElementParamText(const API_Guid& guid, const std::string& name, std::string* text,
                      size_t row)
{
    const StoredElement* stored = FindElement(guid);
    API_AddParType param;
    size_t at = 0, index = 0;
    if (stored == nullptr || !FindParamRecord(*stored, name, &param, &at, &index))
        return false;
    {
        if (param.dim1 != 0 && param.dim2 != 0) {
            // Its size and, for numbers, its first six cells.
            *text = "(array " + std::to_string(param.dim1) + " x " + std::to_string(param.dim2) + ")";
            const auto& cells = index < stored->memo.paramArrays.size()
                                    ? stored->memo.paramArrays[index]
                                    : std::optional<Bytes>();
            if (row != 0) {
                const size_t columns = size_t(param.dim2);
                if (param.typeID == APIParT_CString || !cells || row > size_t(param.dim1) ||
                    row * columns * sizeof(double) > cells->size())
                    return false;
                text->clear();
                for (size_t k = (row - 1) * columns; k < row * columns; ++k) {
                    double cell = 0.0;
                    std::memcpy(&cell, cells->data() + k * sizeof(double), sizeof(cell));
                    char number[40];
                    std::snprintf(number, sizeof(number), "%s%.15g", text->empty() ? "" : " ", cell);
                    *text += number;
                }
                return true;
            }
            if (param.typeID == APIParT_CString || !cells)
                return true;
            for (size_t k = 0; k < 6 && (k + 1) * sizeof(double) <= cells->size(); ++k) {
                double cell = 0.0;
                std::memcpy(&cell, cells->data() + k * sizeof(double), sizeof(cell));
                char number[40];
                std::snprintf(number, sizeof(number), " %.15g", cell);
                *text += number;
            }
            return true;
        }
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

bool SetElementParamCell(const API_Guid& guid, const std::string& name, size_t row,
                         size_t column, double value)
{
    const StoredElement* stored = FindElement(guid);
    API_AddParType param;
    size_t at = 0, index = 0;
    if (stored == nullptr || !std::isfinite(value) || RequireStep("parameter edit") != NoError ||
        !FindParamRecord(*stored, name, &param, &at, &index) || param.typeID == APIParT_CString)
        return false;
    const bool array = param.dim1 != 0 && param.dim2 != 0;
    if (array != (row != 0 && column != 0) || (!array && (row != 0 || column != 0)))
        return false;
    const size_t cell = array ? (row - 1) * size_t(param.dim2) + (column - 1) : 0;
    if (array) {
        const auto& cells = index < stored->memo.paramArrays.size()
                                ? stored->memo.paramArrays[index]
                                : std::optional<Bytes>();
        if (row > size_t(param.dim1) || column > size_t(param.dim2) || !cells ||
            (cell + 1) * sizeof(double) > cells->size())
            return false;
    }
    SharedElement parent = Project().model.elements.Shared(guid);
    StoredElement* changed = WritableElement(guid);
    if (array) {
        std::memcpy(changed->memo.paramArrays[index]->data() + cell * sizeof(double), &value,
                    sizeof(value));
    } else {
        param.value.real = value;
        std::memcpy(changed->memo.parts[MemoParams]->data() + at, &param, sizeof(param));
    }
    RecordEvent(3, changed->element.header, std::move(parent));
    return true;
}

}  // namespace StandIn