// host/testing/StandInProject.h - the stand-in's project, for the runner and tests.
//
// The user's side of the project: new, open, save and close (with their project events), undo
// and redo, the front window, and the user's drawing and editing actions. Each user action is
// one undo step whose element batch reaches the add-on before the step closes.
#pragma once

#include "HostElements.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace StandIn {

// Project content for tests: adds an element with a new GUID to the floor-plan database (its
// header's guid is ignored) and returns the GUID. Not a user action: no step, no events.
API_Guid AddElement(const API_Element& element, bool editable = true);
void SetSelection(const std::vector<API_Guid>& guids);
std::vector<API_Guid> Selection();
Int32 CurrentDatabase();

// The project's life. NewProject sends close (32, when a project was open) and then new (1) or
// new-and-reset (2); OpenProjectFile reads the file first and, when it is good, sends close,
// replaces the project and sends open (4), then the conversion event (0x100) for a project of
// an earlier version (host/src/project/ProjectLegacy.cpp); SaveProjectFile sends pre-save (8), writes, then save
// (16). False with a message when the file cannot be read, parsed or written.
void NewProject(bool reset = false);
bool OpenProjectFile(const std::string& path, std::string* error);
bool SaveProjectFile(const std::string& path, std::string* error);
void CloseProject();
bool ProjectIsOpen();
// Project events sent by the last of the calls above, in order.
std::vector<Int32> LastProjectEvents();

// Undo and redo restore the model (elements, memos, user data, attributes) exactly as it was
// before or after the step; they are refused (false) while a step is open or none is left.
bool Undo();
bool Redo();
Int32 UndoDepth();
Int32 RedoDepth();

// The bound of the undo history, a host setting: at most steps entries and about bytes of
// records that only the history holds. Past it the oldest entries are dropped; the newest one
// always stays.
struct UndoLimits {
    size_t steps = 100;
    size_t bytes = size_t(2) << 30;
};
void SetUndoLimits(const UndoLimits& limits);
UndoLimits CurrentUndoLimits();
// Bytes the undo and redo entries hold that the model does not (records replaced or deleted,
// change lists, attribute tables).
size_t UndoHistoryBytes();

// Brings a window of the type to the front (section windows need the database of a marker);
// its database becomes current and the window-change event (0x80000) is sent.
bool ChangeWindow(Int32 windowType, const API_Guid& databaseUnId = APINULLGuid);
Int32 CurrentWindow();
// The user makes the story of that index current; false when the project has none.
bool ChangeStory(Int16 index);
Int32 Rebuilds();
// Of those, the ones that asked to regenerate.
Int32 Regenerations();
// Redraws of the plan the add-on asked for ('RDRW').
Int32 Redraws();

// Runs action as one user action: an undo step named undoName; the element batch of what the
// action changed reaches the handlers before the step closes. The action's result is returned.
bool UserAction(const std::string& undoName, const std::function<bool()>& action);
// Inside a user action: an element of the type from its tool defaults, placed at the points
// (hotspot, object, lamp, text: one; line, arc, circle: two; polyline, hatch, mesh, slab,
// zone: the contour, which is closed for the area types; spline: its anchors, one or more).
// APINULLGuid on failure.
API_Guid DrawElement(Int16 typeID, const std::vector<API_Coord3D>& points);

// What a contour element is drawn with beside its points, one entry per point (shorter lists
// mean 0 or none for the rest). arcAngles: the edge that starts at the point bulges by the
// angle (radians, counter-clockwise positive; 0 straight), written as the memo's arc records
// (polylines and the area types; an area's last point starts its closing edge). directions:
// a spline anchor's Bezier direction; an anchor without one gets the smooth direction (the
// tangent from its previous to its next anchor, control points a third of each chord away).
// closed: a spline whose last anchor joins the first by a Bezier segment (its record says
// closed; the first and last anchors are neighbours for the smooth directions).
struct DrawnContour {
    std::vector<double> arcAngles;
    std::vector<bool> hasDirection;
    std::vector<API_SplineDir> directions;
    bool closed = false;
    std::vector<size_t> holeStarts = {};  // fills, slabs, zones: points from here on form a hole
};
// The same with arcs or directions; APINULLGuid also when an arc is not finite, not below a
// whole turn, or starts at an open polyline's last point.
API_Guid DrawElement(Int16 typeID, const std::vector<API_Coord3D>& points,
                     const DrawnContour& contour);
GSErrCode DeleteElements(const std::vector<API_Guid>& guids);
// An edit ('DRAG'): the elements move by (dx, dy); each gets an edit event with its parent.
GSErrCode MoveElements(const std::vector<API_Guid>& guids, double dx, double dy);

// The user's edits with the host's tools, inside a user action. Each element the edit changes
// keeps its GUID and gets an edit event (4) with its parent and the transformation
// (ACAPI_Notify_GetTranParams); a stretch, elevation or vertical stretch that leaves an element
// as it was gives it none. All or none: APIERR_BADID for an unknown element, APIERR_BADPARS for
// parameters ACAPI_Element_Edit refuses. results (may be null) gets one GUID per element.
// A stretch's fence: the points inside it (edges included) move, the others stay.
struct EditFence {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};
API_EditPars DragParams(double dx, double dy, double dz = 0.0);
API_EditPars RotateParams(double cx, double cy, double angle);  // radians, counter-clockwise
API_EditPars MirrorParams(double x1, double y1, double x2, double y2);
API_EditPars ElevateParams(double dz);
API_EditPars StretchParams(double dx, double dy);
API_EditPars VerticalStretchParams(double dz);
API_EditPars ResizeParams(double cx, double cy, double ratio);
GSErrCode EditElements(const std::vector<API_Guid>& guids, const API_EditPars& pars,
                       const EditFence* fence = nullptr, std::vector<API_Guid>* results = nullptr);
// Copy and paste with an offset: new elements with new GUIDs in the current database, moved by
// (dx, dy), with the originals' memos and user data (no observers); each gets a new-element
// event, and the copies become the selection. copies (may be null) gets their GUIDs in order.
GSErrCode CopyPasteElements(const std::vector<API_Guid>& guids, double dx, double dy,
                            std::vector<API_Guid>* copies = nullptr);
// As an add-on's ACAPI_Element_AttachObserver: the element's copies, changes, edits and
// deletions reach the observer handler. False for an unknown element.
bool ObserveElement(const API_Guid& guid);

// The elements of a type (0: every type) in the host's element order, in every database.
std::vector<API_Guid> ElementList(Int16 typeID = 0);
// The project's worksheets in the order they were made, and the database an element belongs to
// (false for an unknown element).
struct WorksheetInfo {
    API_Guid unId;
    std::u16string ref;
    std::u16string name;
};
std::vector<WorksheetInfo> Worksheets();
bool ElementDatabase(const API_Guid& guid, Int32* typeID, API_Guid* unId);
// The element's record; false when there is none.
bool GetElement(const API_Guid& guid, API_Element* element);
// Codes of the last element batch delivered (-1 first, -2 last; empty when none yet).
std::vector<Int32> LastElementBatch();
// Module data under a name; false when none.
bool ModuleData(const std::u16string& name, std::vector<char>* data);
// The name of the layer of that index (UTF-8); false when there is none.
bool LayerName(Int16 index, std::string* name);
// The project's display options, as 'GDOP' reads and 'CDOP' writes them.
API_DisplayOptions DisplayOptions();
void SetDisplayOptions(const API_DisplayOptions& options);

// Faults of the element database, for tests: the next call of the operation (after successes
// more calls have run) answers error and changes nothing, once.
enum class ElementOperation : Int32 {
    Create,       // ACAPI_Element_Create
    SetUserData,  // ACAPI_Element_SetUserData
    Change,       // ACAPI_Element_Change and ACAPI_Element_ChangeParameters
    DisplayOptions,  // 'GDOP' and 'CDOP' of ACAPI_Environment
    Count
};
void InjectElementErrorAfter(Int32 successes, ElementOperation operation, GSErrCode error);
void StopElementErrors();
// Calls answered by an injection since the last StopElementErrors.
Int32 InjectedElementErrors();

}  // namespace StandIn
