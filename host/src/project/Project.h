// host/src/project/Project.h - the stand-in's project: elements, memos, attributes, undo, notifications.
//
// The model (elements with their memos and user data, attributes) is what an undo step
// snapshots; selection, databases, stories, tool defaults, observers and module data live
// beside it and are not undone. Every change of the model goes through an open step
// (ProjectUndo.cpp); the step gathers the element events that Notify.cpp delivers before the
// step closes.
#pragma once

#include "ElementStore.h"
#include "Host3D.h"
#include "HostElements.h"
#include "StandInProject.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace StandIn {

using Bytes = std::vector<char>;

// The memo parts, in API_ElementMemo's field order.
enum MemoPartIndex : size_t {
    MemoCoords,
    MemoPends,
    MemoArcs,
    MemoVertexIDs,
    MemoEdgeIDs,
    MemoContourIDs,
    MemoEdgeData16,
    MemoEdgeData8,
    MemoMeshPolyZ,
    MemoLevelCoords,
    MemoLevelEnds,
    MemoParams,
    MemoElemInfo,
    MemoBezierDirs,
    MemoTextContent,
    MemoTextLineStarts,
    MemoSubElements,
    MemoPartCount
};
struct MemoPart {
    const char* name;   // in the project file
    size_t offset;      // of the handle field in API_ElementMemo
    UInt64 maskBit;
};
extern const std::array<MemoPart, MemoPartCount> kMemoParts;

// A memo as the host keeps it: the bytes of each present part. The parameter records and the
// sub-element records are kept with their handles nulled; what those handles held is kept
// beside them, record by record.
struct StoredMemo {
    std::array<std::optional<Bytes>, MemoPartCount> parts;
    std::vector<std::optional<Bytes>> paramArrays;                    // one per parameter
    std::vector<std::array<std::optional<Bytes>, 3>> subElementBlocks;  // one per sub-element

    bool operator==(const StoredMemo&) const = default;
};

// Records [0, count) of a stored memo part as T; false when the part holds fewer.
template <typename T>
bool MemoRecords(const StoredMemo& memo, MemoPartIndex part, size_t count, std::vector<T>* out)
{
    out->assign(count, T{});
    if (count == 0)
        return true;
    const auto& bytes = memo.parts[part];
    if (!bytes || bytes->size() < count * sizeof(T))
        return false;
    std::memcpy(out->data(), bytes->data(), count * sizeof(T));
    return true;
}

// Copies the parts of memo that mask selects; absent handles give absent parts.
StoredMemo MemoFromHandles(const API_ElementMemo& memo, UInt64 mask);
// Replaces the parts that mask selects by those of memo (absent handles remove the part).
void ReplaceMemoParts(StoredMemo& stored, const API_ElementMemo& memo, UInt64 mask);
// Fills memo (zeroed first) with new handles of the parts mask selects; false when memory ran
// out (memo is then empty again).
bool MemoToHandles(const StoredMemo& stored, API_ElementMemo* memo, UInt64 mask);
// Releases every handle of the memo and what its parameter and sub-element records hold.
void DisposeMemoHandles(API_ElementMemo* memo);
// The element ID text of the memo (empty when none).
std::u16string ElemInfoText(const StoredMemo& memo);

struct StoredUserData {
    Int16 dataVersion = 0;
    UInt16 platformSign = 0;
    UInt32 flags = 0;
    Bytes data;

    bool operator==(const StoredUserData&) const = default;
};

struct DatabaseRef {
    Int32 typeID = APIDb_FloorPlanID;
    API_Guid unId = APINULLGuid;  // the database's identifier; null for the 3D model
};
inline bool operator==(const DatabaseRef& a, const DatabaseRef& b)
{
    return a.typeID == b.typeID && a.unId == b.unId;
}

// An element of the project and the database it belongs to.
struct StoredElement {
    API_Element element;
    StoredMemo memo;
    std::optional<StoredUserData> userData;
    DatabaseRef database;
    bool editable = true;
};

// An attribute table, [index - 1]; a deleted attribute leaves its place empty.
using AttributeTable = std::vector<std::optional<API_Attribute>>;
// The tables by attribute type, shared with the undo history: a step copies the tables it
// changes, not the others.
using AttributeTables = std::map<Int16, std::shared_ptr<AttributeTable>>;

// A solid link: the operator's body changes the target's (operation 'SSUU', 'SSUD' or 'SADD');
// links apply in the order of time, then sub-time.
struct StoredSolidLink {
    API_Guid target;
    API_Guid operatorGuid;
    Int32 operation = 0;
    Int32 flags = 0;
    UInt32 time = 0;
    UInt32 subTime = 0;

    bool operator==(const StoredSolidLink&) const = default;
};
// The model's solid links in creation order and the time the next one gets. A link outlives a
// deleted element, since undoing the deletion brings the element back with its link.
struct SolidLinkTable {
    std::vector<StoredSolidLink> links;
    UInt32 nextTime = 1;

    bool operator==(const SolidLinkTable&) const = default;
};
// Shared with the undo history, like the attribute tables: a step copies them when it first
// changes them.
using SharedSolidLinks = std::shared_ptr<SolidLinkTable>;

// What undo and redo restore.
struct ProjectModel {
    ElementStore elements;  // in the host's element order (creation order)
    AttributeTables attributes;
    SharedSolidLinks solidLinks = std::make_shared<SolidLinkTable>();
};

// The project's solid links.
const SolidLinkTable& SolidLinks();
// The project's solid links to change in the open step (ask RequireStep first): copied when the
// history shares them; the step keeps them as they were.
SolidLinkTable& WritableSolidLinks();

// The table of a type in the model, made when missing; for building a model outside any step.
AttributeTable& ModelTable(ProjectModel& model, Int16 type);
// Whether two sets of tables hold the same attributes.
bool SameTables(const AttributeTables& a, const AttributeTables& b);
// The project's table of a type, or null.
const AttributeTable* FindAttributeTable(Int16 type);
// The project's table of a type to change in the open step: copied first when the history
// shares it; the step keeps the tables as they were. Null when there is no such table.
AttributeTable* WritableAttributeTable(Int16 type);

struct StoredModuleData {
    Int32 dataVersion = 0;
    UInt16 platformSign = 0;
    Bytes data;
};

struct ToolDefault {
    API_Element element;
    StoredMemo memo;
};

// One element event of a step, with what the handler may ask about it.
struct ElementEvent {
    Int32 code = 0;
    API_Elem_Head head{};
    bool observed = false;
    SharedElement parent;                        // change and edit
    std::shared_ptr<API_ActTranPars> tranPars;  // edit
};

// An undo entry: the elements the step changed, with their records before and after, and the
// attribute tables and the solid links before and after when the step changed them.
struct UndoStep {
    std::u16string name;
    std::vector<RecordChange> elements;
    std::optional<AttributeTables> attributesBefore;
    std::optional<AttributeTables> attributesAfter;
    SharedSolidLinks linksBefore;  // null when the step left the links as they were
    SharedSolidLinks linksAfter;
    size_t bytes = 0;  // what the entry holds that the model does not
};

struct OpenStep {
    int depth = 0;
    std::u16string name;
    std::optional<AttributeTables> attributesBefore;  // set when the step changes a table
    SharedSolidLinks linksBefore;                     // set when the step changes a link
    bool changed = false;
    std::vector<ElementEvent> events;
    bool delivering = false;                  // the batch is with the handlers
    const ElementEvent* notifying = nullptr;  // the event a handler is being told about
};


// The 3D window: the elements it shows (all of the floor plan unless only the selection is
// shown) and its view.
struct View3D {
    std::optional<std::vector<API_Guid>> onlyShown;
    API_3DProjectionInfo projection = DefaultProjection();

    static API_3DProjectionInfo DefaultProjection();
};

// A worksheet database: its identifier, reference id and name (not undone, like the windows).
struct StoredWorksheet {
    API_Guid unId = APINULLGuid;
    std::u16string ref;
    std::u16string name;
};

struct ProjectState {
    bool open = true;
    ProjectModel model;
    std::vector<API_Guid> selection;
    GuidIndex observed;
    DatabaseRef currentDatabase;
    API_Guid floorPlanUnId = APINULLGuid;
    std::vector<StoredWorksheet> worksheets;
    UInt32 nextGuid = 1;
    UInt64 nextStamp = 1;
    std::map<Int16, ToolDefault> defaults;
    API_ToolBoxItem toolbox{};
    bool groupsSuspended = false;
    std::vector<API_StoryType> stories;
    Int16 currentStory = 0;
    std::map<std::u16string, StoredModuleData> moduleData;
    // A test's control of link times (not undone): while held, the links made get one time and
    // rising sub-times (StandIn::HoldLinkTime).
    struct LinkTimeHold {
        bool held = false;
        std::optional<UInt32> time;  // taken by the first link made while held
        UInt32 nextSubTime = 0;
    } linkTimeHold;
    View3D view3D;
    API_DisplayOptions displayOptions{1, 1, {}};  // 'GDOP'/'CDOP', outside undo

    std::vector<UndoStep> undo;
    std::vector<UndoStep> redo;
    OpenStep step;
    UndoLimits undoLimits;

    Int32 rebuilds = 0;
    Int32 regenerations = 0;  // rebuilds that asked to regenerate
    Int32 redraws = 0;  // 'RDRW' requests
    std::vector<Int32> lastBatch;          // codes of the last delivered batch, -1 and -2 too
    std::vector<Int32> lastProjectEvents;  // project events of the last project command
};

ProjectState& Project();

// The worksheet databases' codes of ACAPI_Database ('GWDI', 'GDBI', 'NDAT', 'MDAT', and 'GDAT'
// and 'CDAT' for a worksheet; Worksheets.cpp); true when the code was served.
bool WorksheetDatabaseCode(Int32 code, void* par1, GSErrCode* result);
const StoredWorksheet* FindWorksheet(const API_Guid& unId);

// The suspension of groups (Groups.cpp): the element tool's slot and 'ISSG'.
void FillGroupSlots(std::vector<void*>& table);
bool GroupEnvironment(Int32 code, void* par1, GSErrCode* result);

// A fresh project: floor plan with its identifier, stories, attribute tables, tool defaults.
void InitProject(ProjectState& project);
// The attribute tables and the stories of a new project.
void InitAttributes(ProjectModel& model);
void InitStories(ProjectState& project);
void InitDefaults(ProjectState& project);

// Whether the element passes the filter bits (and has the variation, when it is not 0).
bool PassesFilter(const StoredElement& stored, UInt32 filterBits, Int16 variationID);

// The stored element of a GUID, or null.
const StoredElement* FindElement(const API_Guid& guid);
// The element to change in the open step (the step keeps its record as it was), or null.
StoredElement* WritableElement(const API_Guid& guid);
API_Guid NewGuid();
std::string GuidText(const API_Guid& guid);
bool ParseGuidText(const std::string& text, API_Guid* guid);
// The written form alone (36 characters, hex digits, dashes in their places), without the C
// library: the common case of ParseGuidText; false for anything else.
bool ParsePlainGuidText(const std::string& text, API_Guid* guid);

// The database an element made now would belong to: the current one; false for the 3D model,
// which holds no elements of its own.
bool CurrentDatabaseHoldsElements();
// When the current database belongs to a marker the project no longer has, the floor plan
// becomes current and comes to the front.
void LeaveDatabaseWithoutMarker();
bool IsObserved(const API_Guid& guid);

// Undo steps. A model change outside an open step is refused: RequireStep reports it to the
// scenario and answers APIERR_NOTINUNDOSTEP; what passes marks the step changed.
GSErrCode RequireStep(const char* what);
// The error a test injected for this call of the operation (StandIn::InjectElementErrorAfter);
// NoError when none is due.
GSErrCode TakeElementFault(ElementOperation operation);
void BeginStep(const std::u16string& name);
// Delivers the step's element batch (outermost step only), then closes the step.
void EndStep();
bool StepIsOpen();
// The element as it is now, as the parent of a change or edit event; null for an element made in
// the open step, which gets no such event.
SharedElement EventParent(const API_Guid& guid);
// Records an element event of the open step (ignored while its batch is being delivered; a copy,
// change or edit of an element made in the step is not recorded).
void RecordEvent(Int32 code, const API_Elem_Head& head, SharedElement parent,
                 const API_ActTranPars* tranPars = nullptr);
// Sends the step's events to the installed handlers as batches.
void DeliverElementBatch(OpenStep& step);
void SendProjectEvent(Int32 code, Int32 param = 0);

// The element operations behind the table and the user's actions; each asks for an open step.
GSErrCode CreateStoredElement(API_Element* element, const API_ElementMemo* memo);
GSErrCode CreateStoredElement(API_Element* element, StoredMemo memo);
GSErrCode DeleteStoredElements(const std::vector<API_Guid>& guids);

// The table functions of the attribute, story and module-data part (ProjectAttributes.cpp).
void FillAttributeSlots(std::vector<void*>& table);
GSErrCode StoryEnvironment(Int32 code, void* par1, void* par2);
// The table functions of undo and notification (ProjectUndo.cpp, Notify.cpp).
void FillUndoSlots(std::vector<void*>& table);
void FillNotifySlots(std::vector<void*>& table);

// Element masks: a field changes when any byte of the mask inside it is set, so both a field
// full of 0xFF and a field whose first byte alone is 0xFF select it; bytes outside the named
// fields go byte by byte. The header's type, GUID and stamp never change.
void ApplyElementMask(API_Element& target, const API_Element& source, const API_Element* mask);
// The type of the database a marker of the type opens, or 0 for other types.
Int32 MarkerDatabaseType(Int16 typeID);
// Offsets of the polygon counts in a type's record, or -1 for types without a polygon.
Int32 PolygonOffset(Int16 typeID);

// Running element numbers of a project of an earlier version: number -> GUID, valid with the
// floor plan's identifier as reference (ProjectLegacy.cpp).
struct ElementNumbers {
    API_Guid database = APINULLGuid;
    std::map<Int32, API_Guid> guids;
};
// Expands the compact element entries of a project file's text in place and gathers the
// elements' numbers; older tells whether the file announces an earlier version. False with a
// message when an entry is bad.
bool ExpandProjectEntries(std::string& text, ElementNumbers* numbers, bool* older,
                          std::string* error);
// The elements and attributes of a project file's JSON text, as JSON text (empty when it is not
// an object).
std::string ProjectModelPart(const std::string& projectJson);
// What HostGuidFromIndex answers from now on.
void UseElementNumbers(ElementNumbers numbers);
void FillLegacySlots(std::vector<void*>& table);

// The project as JSON text, and back (ProjectFile.cpp).
std::string ProjectToJson(const ProjectState& project);
bool ProjectFromJson(const std::string& text, ProjectState* project, std::string* error);

}  // namespace StandIn
