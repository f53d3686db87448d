// host/src/project/ProjectAttributes.cpp - attributes, stories, tool defaults and module data.
//
// A new project has the attribute tables the add-on's defaults point into (pens 1-255, line
// types 1-64: 1 solid, 4 and 5 dashed, 64 a symbol type, the others solid without a
// definition; fills 1-80, materials 1-100, building materials 1-20, a few fonts, one layer),
// stories 0 and 1, and tool defaults per element type. Attributes are part of the undoable model:
// creating, modifying and deleting one needs an open step. Module data is kept per name and is
// not undone.
#include "Project.h"

#include "GSRoot.h"
#include "Host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace StandIn {

namespace {

// The record is zeroed first, so fields no caller sets read as 0 and two fresh records with the
// same values match in the byte comparison of SameTables. Names longer than the field are cut.
API_Attribute NewAttribute(Int16 type, Int16 index, const std::string& name)
{
    API_Attribute attr;
    std::memset(&attr, 0, sizeof(attr));
    attr.header.typeID = type;
    attr.header.index = index;
    // Copying one byte less than the field leaves the zeroed last byte in place, so the name stays
    // terminated even when it is cut.
    std::strncpy(attr.header.name, name.c_str(), sizeof(attr.header.name) - 1);
    return attr;
}

// Appends, so it relies on the table being empty: only then does record i land in place i - 1,
// where FindAttribute looks for it. InitAttributes clears the tables beforehand for this reason.
void FillTable(ProjectModel& model, Int16 type, Int16 count, const char* stem)
{
    AttributeTable& table = ModelTable(model, type);
    for (Int16 i = 1; i <= count; ++i)
        table.push_back(NewAttribute(type, i, std::string(stem) + " " + std::to_string(i)));
}

// A new project's material i: hues a golden angle apart, soft enough for shaded surfaces.
void MaterialColour(Int16 index, API_MaterialType* material)
{
    // The hue is scaled to [0, 6), one unit per sextant of the colour circle. Index 1 gives
    // 137.508 / 60 = 2.29, so sextant 2 with f = 0.29, and the colour is {p, v, t}, about (0.47,
    // 0.85, 0.58), a green.
    const double hue = std::fmod(double(index) * 137.508, 360.0) / 60.0;
    const double s = 0.45, v = 0.85;
    const double f = hue - std::floor(hue);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* c = rgb[int(hue) % 6];
    material->surfaceRed = c[0], material->surfaceGreen = c[1], material->surfaceBlue = c[2];
}

// The order fixes the font indices: InitAttributes numbers them from 1, and the text tool's
// default font 1 is therefore Arial. Reordering changes what stored indices mean.
const char* const kFonts[] = {"Arial", "Courier New", "Times New Roman", "Verdana"};

// Looks up by index, or by name when the index is 0 and a name is given; a nonzero index wins and
// the name is then ignored. The name search is case-sensitive and takes the first match in index
// order. Deleted places, indices out of range and types without a table give null. The pointer
// leads into the project's table, which the undo history may share, so changes go through
// WritableSlot instead.
const API_Attribute* FindAttribute(Int16 type, Int16 index, const char* name)
{
    const AttributeTable* table = FindAttributeTable(type);
    if (table == nullptr)
        return nullptr;
    if (index == 0 && name != nullptr && name[0] != 0) {
        for (const auto& attr : *table)
            if (attr && std::strncmp(attr->header.name, name, sizeof(attr->header.name)) == 0)
                return &*attr;
        return nullptr;
    }
    if (index < 1 || size_t(index) > table->size() || !(*table)[size_t(index) - 1])
        return nullptr;
    return &*(*table)[size_t(index) - 1];
}

// The slot of an attribute found by FindAttribute, to change in the open step.
std::optional<API_Attribute>& WritableSlot(const API_Attribute& found)
{
    // Reading found after the table was copied still works: a copy is made only when something
    // else also holds the old table, and that holder keeps found alive. The place is the same in
    // the copy, index - 1.
    return (*WritableAttributeTable(found.header.typeID))[size_t(found.header.index) - 1];
}

// Callers' records are checked with this before their names are searched for or stored, so a name
// filling the whole field without a closing zero is refused.
bool NameIsTerminated(const API_Attr_Head& head)
{
    return std::memchr(head.name, 0, sizeof(head.name)) != nullptr;
}

// The record is both question and answer: its header's type, index and name select the attribute,
// then the whole record is overwritten. On an error it is left as the caller filled it. Like the
// other table functions here, it checks the token before looking at its parameters.
GSErrCode AttributeGet(API_Token token, API_Attribute* attribute)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (attribute == nullptr || !NameIsTerminated(attribute->header))
        return APIERR_BADPARS;
    const API_Attribute* found = FindAttribute(attribute->header.typeID, attribute->header.index,
                                               attribute->header.name);
    if (found == nullptr)
        return APIERR_BADINDEX;
    *attribute = *found;
    return NoError;
}

// Counts places, not living attributes: deleted ones are included, so the result is the highest
// index given out. With three layers of which the second was deleted it answers 3, and a caller
// walking 1 to 3 gets APIERR_BADINDEX for 2.
GSErrCode AttributeGetNum(API_Token token, Int16 typeID, Int32* count)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (count == nullptr)
        return APIERR_BADPARS;
    const AttributeTable* table = FindAttributeTable(typeID);
    if (table == nullptr)
        return APIERR_BADPARS;
    *count = Int32(table->size());
    return NoError;
}

GSErrCode AttributeSearch(API_Token token, API_Attr_Head* head)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (head == nullptr || !NameIsTerminated(*head))
        return APIERR_BADPARS;
    // Passing index 0 forces the search by name, whatever index the caller left in the head. An
    // empty name finds nothing and ends in APIERR_BADINDEX.
    const API_Attribute* found = FindAttribute(head->typeID, 0, head->name);
    if (found == nullptr)
        return APIERR_BADINDEX;
    head->index = found->header.index;
    return NoError;
}

// Everything that can refuse the request is checked before the table is made writable, so a
// refused creation changes neither the table nor the caller's record. On success the caller's
// header receives the new index and GUID.
GSErrCode AttributeCreate(API_Token token, API_Attribute* attribute, void* /*defs*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (attribute == nullptr || !NameIsTerminated(attribute->header) ||
        attribute->header.name[0] == 0)
        return APIERR_BADPARS;
    const AttributeTable* table = FindAttributeTable(attribute->header.typeID);
    // The index is an Int16: a table of 32766 places can still give out 32767, the largest value,
    // and a full one must refuse.
    if (table == nullptr || table->size() >= 32767)
        return APIERR_BADPARS;
    if (FindAttribute(attribute->header.typeID, 0, attribute->header.name) != nullptr)
        return APIERR_NAMEALREADYUSED;
    if (const GSErrCode err = RequireStep("attribute creation"); err != NoError)
        return err;
    // Fetched anew rather than reusing the table found above, because this call may replace the
    // project's table with a private copy for the step.
    AttributeTable& writable = *WritableAttributeTable(attribute->header.typeID);
    // New attributes go at the end and places of deleted ones are not filled again, so an index
    // held elsewhere does not come to mean a different attribute.
    attribute->header.index = Int16(writable.size() + 1);
    attribute->header.guid = NewGuid();
    writable.push_back(*attribute);
    return NoError;
}

// Replaces the whole record except its identity: type, index and GUID stay as they were. A changed
// name renames the attribute, provided no other attribute of the type bears it; an empty name
// keeps the old one.
GSErrCode AttributeModify(API_Token token, API_Attribute* attribute, void* /*defs*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (attribute == nullptr || !NameIsTerminated(attribute->header))
        return APIERR_BADPARS;
    const API_Attribute* found = FindAttribute(attribute->header.typeID, attribute->header.index,
                                               attribute->header.name);
    if (found == nullptr)
        return APIERR_BADINDEX;
    const API_Attribute* named = attribute->header.name[0] != 0
                                     ? FindAttribute(attribute->header.typeID, 0,
                                                     attribute->header.name)
                                     : nullptr;
    // Comparing pointers is enough to tell the attribute from another with its name, since both
    // lookups ran on the same table and nothing has copied it in between.
    if (named != nullptr && named != found)
        return APIERR_NAMEALREADYUSED;
    if (const GSErrCode err = RequireStep("attribute change"); err != NoError)
        return err;
    API_Attribute& target = *WritableSlot(*found);
    // Saved before the assignment below overwrites the header with whatever the caller put there.
    const API_Attr_Head keep = target.header;
    target = *attribute;
    target.header.typeID = keep.typeID;
    target.header.index = keep.index;
    target.header.guid = keep.guid;
    if (target.header.name[0] == 0)
        std::memcpy(target.header.name, keep.name, sizeof(keep.name));
    *attribute = target;
    return NoError;
}

// Deleting a layer deletes the elements on it; layer 1 stays.
GSErrCode AttributeDelete(API_Token token, const API_Attr_Head* head)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (head == nullptr || !NameIsTerminated(*head))
        return APIERR_BADPARS;
    const API_Attribute* found = FindAttribute(head->typeID, head->index, head->name);
    // Index 1 is refused for every attribute type, not just layers. The tool defaults rely on this
    // for layer 1, pen 1 and line type 1.
    if (found == nullptr || found->header.index == 1)
        return APIERR_BADINDEX;
    if (const GSErrCode err = RequireStep("attribute deletion"); err != NoError)
        return err;
    // Copied out now, because the reset at the end may empty the very record found points to.
    const Int16 type = found->header.typeID;
    const Int16 index = found->header.index;
    if (type == API_LayerID) {
        // The GUIDs are gathered first and deleted afterwards, so the element store is not changed
        // while it is being walked. Elements count whatever database they belong to.
        std::vector<API_Guid> onLayer;
        for (const StoredElement& stored : Project().model.elements)
            if (stored.element.header.layer == index)
                onLayer.push_back(stored.element.header.guid);
        DeleteStoredElements(onLayer);
    }
    (*WritableAttributeTable(type))[size_t(index) - 1].reset();
    return NoError;
}

// --- line-type definitions --------------------------------------------------------------------

// The line types that have a definition of their own; every other one is solid.
struct LineTypeDefinition {
    Int16 index;
    const char* name;
    // Decides which list describes the line: 0 is solid with neither, 1 uses dashes, 2 uses items.
    // ApplyLineTypeDefinitions and AttributeGetDef both choose by it.
    Int32 kind;
    // For dashed types this is the sum of all dashes and gaps: "Dash Dot" has 2.0 + 0.5 + 0.0 +
    // 0.5 = 3.0. Keep the two in step when changing a definition.
    double period;
    double height;
    std::vector<API_LineDash> dashes;
    std::vector<API_LineItem> items;
};

// Spares the table below from spelling out every field; the arguments go into API_LineItem in
// field order, with its second field set to 0.
API_LineItem Item(Int32 kind, double position, double length, API_Coord begin, API_Coord end,
                  double radius = 0.0, double beginAngle = 0.0, double endAngle = 0.0)
{
    return API_LineItem{kind, 0, position, length, begin, end, radius, beginAngle, endAngle};
}

// Built on the first call and kept for the life of the program, so references to its entries stay
// valid. An index here must lie within the line types InitAttributes makes, 1 to 64, since
// ApplyLineTypeDefinitions goes straight to that place.
const std::vector<LineTypeDefinition>& LineTypeDefinitions()
{
    static const std::vector<LineTypeDefinition> definitions = {
        {1, "Solid Line", 0, 0.0, 0.0, {}, {}},
        {4, "Dashed", 1, 1.5, 0.0, {{1.0, 0.5}}, {}},
        {5, "Dash Dot", 1, 3.0, 0.0, {{2.0, 0.5}, {0.0, 0.5}}, {}},
        {64, "Fence", 2, 4.0, 1.0,
         {},
         {Item(7, 0.0, 0.0, {0.0, 0.0}, {3.0, 0.0}), Item(1, 3.0, 0.0, {0, 0}, {0, 0}),
          Item(9, 0.0, 0.0, {3.5, 0.0}, {0, 0}, 0.5, 0.0, 3.14159265358979)}},
    };
    return definitions;
}

// Writes over the plain records FillTable made, so the line types must already be filled and none
// deleted. The dashes and items themselves are not stored in the attribute, just their count;
// AttributeGetDef supplies them.
void ApplyLineTypeDefinitions(ProjectModel& model)
{
    for (const LineTypeDefinition& def : LineTypeDefinitions()) {
        API_LinetypeType& type = ModelTable(model, API_LinetypeID)[size_t(def.index) - 1]->linetype;
        // strncpy fills the rest of its range with zeros, so nothing of the longer "Line Type 4"
        // remains behind "Dashed", and the last byte is still zero from NewAttribute.
        std::strncpy(type.head.name, def.name, sizeof(type.head.name) - 1);
        type.kind = def.kind;
        type.period = def.period;
        type.height = def.height;
        // "Dash Dot" gets 2 from its dashes and "Fence" 3 from its items; the solid line takes the
        // second branch and gets 0 from an empty list.
        type.itemCount = Int32(def.kind == 1 ? def.dashes.size() : def.items.size());
    }
}

// Copies the records into a new handle that passes to the caller; null means the allocation
// failed. An empty list skips the copy, as there is nothing to read from.
template <typename Record>
GSHandle RecordsHandle(const std::vector<Record>& records)
{
    GSHandle handle = BMAllocateHandle(Int32(records.size() * sizeof(Record)), 0, 0);
    if (handle != nullptr && !records.empty())
        std::memcpy(*handle, records.data(), records.size() * sizeof(Record));
    return handle;
}

// Serves line types alone. The caller owns the returned handles and gives them back through
// DisposeAttrDefsHdls.
GSErrCode AttributeGetDef(API_Token token, Int16 typeID, Int16 index, API_AttributeDef* defs)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (defs == nullptr || typeID != API_LinetypeID)
        return APIERR_BADPARS;
    *defs = API_AttributeDef{};
    // The result was cleared before this check, so the caller finds null handles after a bad index
    // rather than leftovers. A null name means index 0 finds nothing.
    if (FindAttribute(typeID, index, nullptr) == nullptr)
        return APIERR_BADINDEX;
    for (const LineTypeDefinition& def : LineTypeDefinitions()) {
        if (def.index != index)
            continue;
        if (def.kind == 1)
            defs->dashes = RecordsHandle(def.dashes);
        else if (def.kind == 2)
            defs->items = RecordsHandle(def.items);
        // A solid line rightly has no handle; for the other kinds two null handles mean that
        // memory ran out.
        if (def.kind != 0 && defs->dashes == nullptr && defs->items == nullptr)
            return APIERR_GENERAL;
    }
    // Also reached for line types without an entry in the definitions: both handles are null and
    // the answer is still NoError, which stands for a solid line.
    return NoError;
}

GSErrCode DisposeAttrDefsHdls(API_Token token, API_AttributeDef* defs)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (defs == nullptr)
        return APIERR_BADPARS;
    BMKillHandle(&defs->dashes);
    BMKillHandle(&defs->items);
    return NoError;
}

// --- module data -------------------------------------------------------------------------------

std::u16string Name(const GS::UniChar* name)
{
    return std::u16string(name);
}

// Replaces what was stored under the name before. The bytes are copied, so the handle remains the
// caller's to release. No undo step is needed, since module data lies outside the model.
GSErrCode ModulDataStore(API_Token token, const API_ModulData* info, const GS::UniChar* name)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (info == nullptr || name == nullptr || info->dataHdl == nullptr)
        return APIERR_BADPARS;
    StoredModuleData data;
    data.dataVersion = info->dataVersion;
    data.platformSign = info->platformSign;
    const Int32 size = BMGetHandleSize(info->dataHdl);
    // A handle without content is still stored, as an entry with empty data; ModulDataGet then
    // succeeds with an empty handle, unlike for an unknown name.
    if (size > 0)
        data.data.assign(*info->dataHdl, *info->dataHdl + size);
    Project().moduleData[Name(name)] = std::move(data);
    return NoError;
}

GSErrCode ModulDataGet(API_Token token, API_ModulData* info, const GS::UniChar* name)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (info == nullptr || name == nullptr)
        return APIERR_BADPARS;
    const auto& stored = Project().moduleData;
    auto at = stored.find(Name(name));
    if (at == stored.end())
        return APIERR_NOMODULEDATA;
    // The handle is made and filled before info is touched, so a failure leaves the caller's
    // record unchanged. On success the new handle belongs to the caller and the stored bytes stay
    // independent of it.
    GSHandle handle = BMAllocateHandle(Int32(at->second.data.size()), 0, 0);
    if (handle == nullptr)
        return APIERR_GENERAL;
    if (!at->second.data.empty())
        std::memcpy(*handle, at->second.data.data(), at->second.data.size());
    std::memset(info, 0, sizeof(*info));
    info->dataVersion = at->second.dataVersion;
    info->platformSign = at->second.platformSign;
    info->dataHdl = handle;
    return NoError;
}

GSErrCode ModulDataDelete(API_Token token, const GS::UniChar* name)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (name == nullptr)
        return APIERR_BADPARS;
    // erase tells how many entries it removed, 0 or 1 for a map, so a missing name is reported
    // without a separate lookup.
    return Project().moduleData.erase(Name(name)) != 0 ? NoError : APIERR_NOMODULEDATA;
}

}  // namespace

// Hands out the table as it is, without asking whether the undo history shares it; a change during
// a step must use WritableAttributeTable, or the recorded earlier state would change too. The
// reference stays valid when tables of other types are added, as each table has its own
// allocation.
AttributeTable& ModelTable(ProjectModel& model, Int16 type)
{
    auto& table = model.attributes[type];
    if (!table)
        table = std::make_shared<AttributeTable>();
    return *table;
}

const AttributeTable* FindAttributeTable(Int16 type)
{
    const auto& attributes = Project().model.attributes;
    const auto at = attributes.find(type);
    return at == attributes.end() ? nullptr : at->second.get();
}

AttributeTable* WritableAttributeTable(Int16 type)
{
    ProjectState& project = Project();
    auto at = project.model.attributes.find(type);
    if (at == project.model.attributes.end())
        return nullptr;
    // Must come before the copy below. The snapshot copies just the map of shared pointers, which
    // raises every table's use count above 1; the next check then copies the one table about to
    // change and leaves the old one to the snapshot. In the other order the change would show up
    // in the snapshot as well.
    if (project.step.depth > 0 && !project.step.attributesBefore)
        project.step.attributesBefore = project.model.attributes;
    // A second change of the same table in the step normally finds a count of 1 and works in
    // place, so the copy is paid once. Pointers taken before a copy still lead to the old table.
    if (at->second.use_count() > 1)
        at->second = std::make_shared<AttributeTable>(*at->second);
    return at->second.get();
}

// Maps iterate in key order, so equal sets line up pair by pair. Tables that are the same object
// are equal at once, which makes the check cheap for those a step did not touch; others are
// compared byte by byte. A deleted place matches just another deleted place, and an extra empty
// place at the end counts as a difference.
bool SameTables(const AttributeTables& a, const AttributeTables& b)
{
    const auto sameAttribute = [](const std::optional<API_Attribute>& x,
                                  const std::optional<API_Attribute>& y) {
        return x.has_value() == y.has_value() &&
               (!x || std::memcmp(&*x, &*y, sizeof(API_Attribute)) == 0);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return x.first == y.first &&
               (x.second == y.second ||
                std::equal(x.second->begin(), x.second->end(), y.second->begin(),
                           y.second->end(), sameAttribute));
    });
}

void InitAttributes(ProjectModel& model)
{
    model.attributes.clear();
    FillTable(model, API_PenID, 255, "Pen");
    FillTable(model, API_LinetypeID, 64, "Line Type");
    FillTable(model, API_FilltypeID, 80, "Fill");
    FillTable(model, API_MaterialID, 100, "Material");
    for (auto& material : ModelTable(model, API_MaterialID))
        MaterialColour(material->header.index, &material->material);
    FillTable(model, API_BuildingMaterialID, 20, "Building Material");
    ModelTable(model, API_LayerID).push_back(NewAttribute(API_LayerID, 1, "Default Layer"));
    // The loops here dereference the places without a check, which holds because the tables were
    // just filled and nothing is deleted yet.
    for (auto& fill : ModelTable(model, API_FilltypeID))
        fill->filltype.subType = fill->header.index == 65 ? 3 : 1;  // 65: the one of subtype 3
    // Building material i cuts with the solid fill 65, pen i on pen 20 + i.
    for (auto& material : ModelTable(model, API_BuildingMaterialID)) {
        material->buildingMaterial.cutFill = 65;
        material->buildingMaterial.cutFillPen = material->header.index;
        material->buildingMaterial.cutFillBGPen = Int16(20 + material->header.index);
    }
    Int16 index = 1;
    for (const char* font : kFonts)
        ModelTable(model, API_FontID).push_back(NewAttribute(API_FontID, index++, font));
    ApplyLineTypeDefinitions(model);
}

// StoryEnvironment takes the first and last entries as the range of stories, so the list must stay
// in rising index order and must not be empty.
void InitStories(ProjectState& project)
{
    project.stories.clear();
    for (Int16 i = 0; i < 2; ++i) {
        // Zeroed, because the name is copied in below without a terminator and relies on the zeros
        // that follow it.
        API_StoryType story{};
        story.index = i;
        story.level = 3.0 * i;
        const std::u16string name = u"Story " + FromUtf8(std::to_string(i));
        std::copy(name.begin(), name.end(), story.uName);
        project.stories.push_back(story);
    }
    project.currentStory = 0;
}

// The indices set here point into the tables InitAttributes makes, so changing those tables means
// checking these too. Types not listed get no entry in the map.
void InitDefaults(ProjectState& project)
{
    project.defaults.clear();
    // Returns a reference into the map, which stays valid while further types are added because
    // std::map does not move its entries. Each default starts zeroed and on layer 1, which cannot
    // be deleted.
    const auto make = [&](Int16 type) -> API_Element& {
        ToolDefault& tool = project.defaults[type];
        std::memset(&tool.element, 0, sizeof(tool.element));
        tool.element.header.typeID = type;
        tool.element.header.layer = 1;
        return tool.element;
    };
    make(API_HotspotID).hotspot.pen = 1;
    API_PerspPars& camera = make(API_CameraID).camera.perspCam;
    camera.cameraZ = 1.7;  // eye height
    camera.targetZ = 1.7;
    camera.viewCone = 1.0471975511965976;  // 60 degrees
    camera.pathWeight = 1.0;
    camera.pathSpeed = 1.0;
    API_Element& line = make(API_LineID);
    line.line.pen = 1;
    line.line.ltypeInd = 1;
    API_Element& polyLine = make(API_PolyLineID);
    polyLine.polyLine.pen = 1;
    polyLine.polyLine.ltypeInd = 1;
    // Arcs and circles share the arc record; whole alone tells them apart here, true for the
    // circle.
    for (Int16 type : {API_ArcID, API_CircleID}) {
        API_Element& arc = make(type);
        arc.arc.pen = 1;
        arc.arc.ltypeInd = 1;
        arc.arc.ratio = 1.0;
        arc.arc.whole = type == API_CircleID;
    }
    make(API_SplineID).spline.pen = 1;
    API_Element& hatch = make(API_HatchID);
    hatch.hatch.contPen = 1;
    hatch.hatch.contLtype = 1;
    hatch.hatch.fillPen = 1;
    // The one fill InitAttributes gives subtype 3, also used as the cut fill of the building
    // materials.
    hatch.hatch.fillInd = 65;
    API_Element& mesh = make(API_MeshID);
    mesh.mesh.contPen = 1;
    mesh.mesh.contLtype = 1;
    mesh.mesh.topMat = 4;
    mesh.mesh.sideMat = 4;
    mesh.mesh.botMat = 4;
    mesh.mesh.buildingMaterial = 1;
    mesh.mesh.skirtDisplay = 1;
    mesh.mesh.skirtLevel = 1.0;
    API_Element& slab = make(API_SlabID);
    slab.slab.pen = 1;
    slab.slab.thickness = 0.3;
    for (Int16 type : {API_ObjectID, API_LampID}) {
        API_Element& object = make(type);
        object.object.pen = 1;
        object.object.ltypeInd = 1;
        object.object.xRatio = 1.0;
        object.object.yRatio = 1.0;
    }
    API_Element& text = make(API_TextID);
    text.text.pen = 1;
    text.text.font = 1;
    text.text.size = 2.5;
    text.text.nLine = 1;
    project.toolbox = API_ToolBoxItem{};
}

// Serves two pairs of codes: 'GSTO' and 'CSTO' read and switch the story, 'GTBX' and 'STBX' read
// and set the toolbox. None of them needs an undo step. Any other code is answered with
// APIERR_BADPARS.
GSErrCode StoryEnvironment(Int32 code, void* par1, void* /*par2*/)
{
    ProjectState& project = Project();
    if (code == APICode("GSTO")) {
        auto* info = static_cast<API_StoryInfo*>(par1);
        if (info == nullptr)
            return APIERR_BADPARS;
        // Cleared before the allocation, so a failure leaves the caller with a null data handle.
        // On success the handle holds a copy of the stories and is the caller's to release.
        std::memset(info, 0, sizeof(*info));
        const size_t bytes = project.stories.size() * sizeof(API_StoryType);
        GSHandle data = BMAllocateHandle(Int32(bytes), 0, 0);
        if (data == nullptr)
            return APIERR_GENERAL;
        std::memcpy(*data, project.stories.data(), bytes);
        info->firstStory = project.stories.front().index;
        info->lastStory = project.stories.back().index;
        info->actStory = project.currentStory;
        info->data = reinterpret_cast<API_StoryType**>(data);
        return NoError;
    }
    if (code == APICode("CSTO")) {
        const auto* cmd = static_cast<const API_StoryCmdType*>(par1);
        // Going to a story is the one action served; it changes the current story and never the
        // list.
        if (cmd == nullptr || cmd->action != APIStory_GoTo)
            return APIERR_BADPARS;
        for (const API_StoryType& story : project.stories)
            if (story.index == cmd->index) {
                project.currentStory = cmd->index;
                return NoError;
            }
        return APIERR_BADINDEX;
    }
    if (code == APICode("GTBX") || code == APICode("STBX")) {
        auto* item = static_cast<API_ToolBoxItem*>(par1);
        if (item == nullptr)
            return APIERR_BADPARS;
        if (code == APICode("GTBX")) {
            *item = project.toolbox;
            return NoError;
        }
        // Checked before the assignment, so a type out of range leaves the toolbox as it was.
        if (item->typeID < 0 || item->typeID > API_LastElemTypeID)
            return APIERR_BADPARS;
        project.toolbox = *item;
        return NoError;
    }
    return APIERR_BADPARS;
}

// The functions above have no linkage outside this source, so this table is how callers reach
// them; a new one stays unreachable until it gets a slot here.
void FillAttributeSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Attribute_Get, AttributeGet);
    FillSlot(table, Slot_Attribute_GetNum, AttributeGetNum);
    FillSlot(table, Slot_Attribute_Search, AttributeSearch);
    FillSlot(table, Slot_Attribute_Create, AttributeCreate);
    FillSlot(table, Slot_Attribute_Modify, AttributeModify);
    FillSlot(table, Slot_Attribute_Delete, AttributeDelete);
    FillSlot(table, Slot_Attribute_GetDef, AttributeGetDef);
    FillSlot(table, Slot_DisposeAttrDefsHdls, DisposeAttrDefsHdls);
    FillSlot(table, Slot_ModulData_Store, ModulDataStore);
    FillSlot(table, Slot_ModulData_Get, ModulDataGet);
    FillSlot(table, Slot_ModulData_Delete, ModulDataDelete);
}

// Gives a copy of the bytes without version or platform sign, and needs no token. For an unknown
// name *data is left alone; an entry with empty data gives true and an empty vector.
bool ModuleData(const std::u16string& name, std::vector<char>* data)
{
    auto at = Project().moduleData.find(name);
    if (at == Project().moduleData.end())
        return false;
    *data = at->second.data;
    return true;
}

bool LayerName(Int16 index, std::string* name)
{
    // The null name limits the lookup to the index, so 0 and deleted layers answer false and leave
    // *name unchanged.
    const API_Attribute* layer = FindAttribute(API_LayerID, index, nullptr);
    if (layer == nullptr)
        return false;
    const char* text = layer->header.name;
    // The search is bounded by the field, so a name that fills it without a closing zero is taken
    // at full length instead of being read past its end.
    const void* end = std::memchr(text, 0, sizeof(layer->header.name));
    *name = std::string(text, end == nullptr ? sizeof(layer->header.name)
                                             : size_t(static_cast<const char*>(end) - text));
    return true;
}

}  // namespace StandIn
