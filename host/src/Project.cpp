// host/src/Project.cpp - the project: elements, selection, windows and databases.
//
// Elements live in the floor-plan database; the 3D model database holds none of its own, so
// reading an element while it is current fails, as the add-on's database switches expect.
#include "Project.h"

#include "GSRoot.h"
#include "Host.h"

#include <algorithm>
#include <cstring>

namespace StandIn {

// Keeps one project in memory and serves the table functions that read and change it. Elements
// enter through AddElement, which gives each a GUID; the selection is a separate list of GUIDs,
// looked up with FindElement when it is read. The slot functions check the token first and their
// arguments next, before they touch the state. What ElementGet may read depends on the database
// last set through the 'CDAT' code. ResetProject overwrites the contents of the single static
// object, so references to that object stay valid.
ProjectState& Project()
{
    static ProjectState project;
    return project;
}

void ResetProject()
{
    Project() = ProjectState();
}

// Searches linearly and returns a pointer into the elements vector. A later AddElement can
// reallocate that vector and leave the pointer dangling, so use it before adding more.
StoredElement* FindElement(const API_Guid& guid)
{
    for (StoredElement& stored : Project().elements)
        if (stored.element.header.guid == guid)
            return &stored;
    return nullptr;
}

// Stores a copy under a new GUID and returns that GUID; the database stays at its default, the
// floor plan. Only time_low tells elements apart: the first one after a reset gets 1, the next 2.
API_Guid AddElement(const API_Element& element, bool editable)
{
    ProjectState& project = Project();
    StoredElement stored;
    stored.element = element;
    stored.editable = editable;
    API_Guid& guid = stored.element.header.guid;
    // Overwrites the GUID that came in with the caller's element, so none of its fields survive
    // into the new one.
    guid = APINULLGuid;
    guid.time_low = project.nextGuid++;
    guid.time_hi_and_version = 0x4000;  // a version-4 form, as the host's GUIDs have
    project.elements.push_back(stored);
    return guid;
}

// Takes the GUIDs as given. SelectionGet later skips those without an element, but counts a GUID
// listed twice as two.
void SetSelection(const std::vector<API_Guid>& guids)
{
    Project().selection = guids;
}

std::vector<API_Guid> Selection()
{
    return Project().selection;
}

Int32 CurrentDatabase()
{
    return Project().currentDatabase;
}

namespace {

// Each code works through typeID alone and leaves the other fields of the record as they were. A
// null par1 is refused before the code is looked at.
GSErrCode Database(API_Token token, Int32 code, void* par1, void* /*par2*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    auto* info = static_cast<API_DatabaseInfo*>(par1);
    if (info == nullptr)
        return APIERR_BADPARS;
    ProjectState& host = Project();
    if (code == APICode("GWIN")) {
        info->typeID = Host().environment.windowType;
        return NoError;
    }
    if (code == APICode("GDAT")) {
        info->typeID = host.currentDatabase;
        return NoError;
    }
    if (code == APICode("CDAT")) {
        // Checked before the assignment, so a refused switch leaves the current database
        // unchanged.
        if (info->typeID != APIDb_FloorPlanID && info->typeID != APIDb_3DModelID)
            return APIERR_BADDATABASE;
        host.currentDatabase = info->typeID;
        return NoError;
    }
    return APIERR_BADPARS;
}

// The counts cover every selected element that exists, while the handle lists only those that pass
// onlyEditable. With three selected, one of them not editable, and onlyEditable set, sel_nElem is
// 3, sel_nElemEdit is 2 and the handle holds two entries. No copy of the handle is kept here, so
// it is the caller's to free.
GSErrCode SelectionGet(API_Token token, API_SelectionInfo* info, GSHandle* neigs,
                       bool onlyEditable, bool /*ignorePartialSelection*/,
                       Int32 /*relativePosition*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (info == nullptr)
        return APIERR_BADPARS;
    // Both outputs are cleared ahead of the selection check, so a caller that gets APIERR_NOSEL
    // sees zero counts and a null handle.
    std::memset(info, 0, sizeof(*info));
    if (neigs != nullptr)
        *neigs = nullptr;
    std::vector<API_Neig> refs;
    Int32 editable = 0;
    for (const API_Guid& guid : Project().selection) {
        const StoredElement* stored = FindElement(guid);
        if (stored == nullptr)
            continue;
        ++info->sel_nElem;
        editable += stored->editable ? 1 : 0;
        if (onlyEditable && !stored->editable)
            continue;
        API_Neig neig{};
        neig.neigID = stored->element.header.typeID;
        neig.guid = guid;
        refs.push_back(neig);
    }
    info->sel_nElemEdit = editable;
    if (info->sel_nElem == 0)
        return APIERR_NOSEL;
    info->typeID = API_SelElems;
    if (neigs != nullptr) {
        *neigs = BMAllocateHandle(Int32(refs.size() * sizeof(API_Neig)), 0, 0);
        if (*neigs == nullptr)
            return APIERR_GENERAL;
        // An empty vector may return a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (!refs.empty())
            std::memcpy(**neigs, refs.data(), refs.size() * sizeof(API_Neig));
    }
    return NoError;
}

// Elements live in the floor-plan database; the 3D model database holds none of its own.
GSErrCode ElementGet(API_Token token, API_Element* element, UInt64 /*mask*/)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr)
        return APIERR_BADPARS;
    const StoredElement* stored = FindElement(element->header.guid);
    if (stored == nullptr)
        return APIERR_BADID;
    if (stored->database != Project().currentDatabase)
        return APIERR_BADDATABASE;
    *element = stored->element;
    return NoError;
}

// Adds to the selection or, with add false, removes from it. A count of 0 without add clears the
// whole selection and needs no handle; adding a selected element or removing an unselected one
// changes nothing.
GSErrCode ElementSelect(API_Token token, GSHandle neigs, Int32 count, bool add)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    ProjectState& host = Project();
    if (count == 0 && !add) {
        host.selection.clear();
        return NoError;
    }
    // The product is taken in 64 bits so that a large count cannot wrap around and pass the size
    // check.
    if (neigs == nullptr || count < 0 ||
        Int64(count) * Int64(sizeof(API_Neig)) > Int64(BMGetHandleSize(neigs)))
        return APIERR_BADPARS;
    const API_Neig* refs = reinterpret_cast<const API_Neig*>(*neigs);
    // All GUIDs are checked before the first change, so one unknown element leaves the selection
    // as it was.
    for (Int32 i = 0; i < count; ++i)
        if (FindElement(refs[i].guid) == nullptr)
            return APIERR_BADID;
    for (Int32 i = 0; i < count; ++i) {
        // Searched anew for each entry, because push_back and erase invalidate iterators and the
        // same GUID may appear twice in the input.
        auto at = std::find(host.selection.begin(), host.selection.end(), refs[i].guid);
        if (add && at == host.selection.end())
            host.selection.push_back(refs[i].guid);
        if (!add && at != host.selection.end())
            host.selection.erase(at);
    }
    return NoError;
}

}  // namespace

// The last stop for environment codes: EnvironmentCall comes here only when no installed handler
// has claimed the code.
GSErrCode ProjectEnvironment(Int32 /*code*/, void* /*par1*/, void* /*par2*/)
{
    return APIERR_BADPARS;
}

void FillProjectSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Database, Database);
    FillSlot(table, Slot_Selection_Get, SelectionGet);
    FillSlot(table, Slot_Element_Get, ElementGet);
    FillSlot(table, Slot_Element_Select, ElementSelect);
}

}  // namespace StandIn
