// terrain/SurveyPoints.cpp - the survey-point tool and its upkeep after host edits.
#include "SurveyPoints.h"

#include "ElementUtils.h"
#include "InputServices.h"
#include "PlanPointIndex.h"
#include "TerrainServices.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/PointInput.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Places survey points as tagged hotspots, edits selected ones, and repairs points and break lines
// after the host reports edits. Input runs a loop of click, hotspot, tag and next number, passing
// the current values through the shared point section. The host-event half dispatches on an event
// code: new or copied points are renumbered, moved points are checked for collisions and pull
// their break lines along, and lines left without a point at either end are deleted. A shared flag
// tells the event half that the tool itself is creating elements.
constexpr Int32 PointNumberWrap = 100000;
constexpr Int16 MessagePointInput = 12;
constexpr Int16 MessagePointTaken = 31;
constexpr Int16 MessageDatabase = 42;
constexpr Int16 MessageObject = 43;
constexpr Int16 PointPromptEntry = 7;
constexpr Int32 WindowType3D = 4;
constexpr Int16 EditingHeader = 3;  // the dialogs' header "Editing n entities"
constexpr Int32 FloorPlanDatabase = 1;
constexpr Int32 ModelDatabase3D = 4;

const TerrainInputServices& Services() { return InstalledTerrainInputServices(); }

// Runs body in the floor-plan database while the 3D window is current; false when the switch
// is refused.
template <typename Body>
bool InFloorPlanDatabase(Body&& body)
{
    // Remembered before the switch, so the way back depends on the window found at the start and a
    // call from the floor plan switches nothing.
    const bool in3D = CurrentWindowType() == WindowType3D;
    if (in3D && SwitchDatabaseTo(FloorPlanDatabase) != NoError)
        return false;
    // Held until after the switch back, so a failed body also returns to the 3D database.
    const bool result = body();
    if (in3D)
        SwitchDatabaseTo(ModelDatabase3D);
    return result;
}

bool RunUndoable(const std::function<bool()>& body)
{
    // Carries the body's result out of the callback. It starts false, so a step whose body never
    // ran counts as failed.
    bool done = false;
    // A failed body's step is rolled back: no hotspot without its tag stays.
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        done = body();
        return done ? NoError : APIERR_GENERAL;
    });
    return done;
}

// The element of a head and whether it carries a tag of the kind (its fields into info).
bool ReadTagged(const API_Elem_Head& head, Int32 kind, API_Element& element, ElemInfo& info)
{
    if (GetElementByGuid(element, head.guid) != NoError)
        return false;
    ResetElemInfo(info);
    return ReadElemTagFields(info, kind, element, false);
}

// Builds the whole tag afresh: everything but the values passed in and numberInCode gets its reset
// value. A caller that changes one value must therefore read the old tag and pass the others back
// in.
bool WritePointTag(const API_Elem_Head& head, const MV_String& code, Int32 number,
                   double height, const MV_String& comment)
{
    ElemInfo info;
    ResetElemInfo(info);
    info.code = code;
    info.pointNumber = number;
    info.height = height;
    info.numberInCode = true;
    info.comment = comment;
    return WriteElemTag(info, ElemKindPoint, head);
}

}  // namespace

// 99999 gives 100000 % 100000 = 0. The remainder keeps the sign in C++, so a negative number is
// lifted back into range: -5 gives -4, then 99996.
Int32 NextPointNumber(Int32 number)
{
    const Int32 next = (number + 1) % PointNumberWrap;
    return next < 0 ? next + PointNumberWrap : next;
}

// Takes points until the input ends. A missing floor-plan service or point section ends the call
// with 42 before the palette opens.
Int32 InputSurveyPoints(PointSettings& settings)
{
    if (Services().ensureFloorPlan == nullptr || !Services().ensureFloorPlan())
        return MessageDatabase;
    PointSettings* section = Services().pointSection;
    if (section == nullptr)
        return MessageDatabase;
    CopyPointSettings(settings, *section);
    if (Services().openPointPalette != nullptr)
        Services().openPointPalette(*section);
    // While this is set, OnPointElementEvent leaves event code 1 alone, so the tool's own points
    // are not renumbered.
    CreatingOwnElements = true;
    bool created = false;
    Int32 error = 0;
    while (AskNextSurveyPoint(settings, error)) {
        // The palette is asked to accept before the section is copied, so whatever it stores there
        // applies to the point just clicked.
        if (Services().pointPaletteAccept != nullptr)
            Services().pointPaletteAccept();
        CopyPointSettings(settings, *section);
        // On an unusable layer the click is dropped and the next one asked for; the input does not
        // end. A missing check service counts as unusable.
        if (Services().checkLayerUsable == nullptr ||
            !Services().checkLayerUsable(Int16(settings.layer)))
            continue;
        // Each point is its own undo step. A failure shows message 43 and the loop goes on, so one
        // bad point does not end the input.
        if (RunUndoable([&] { return CreateSurveyPoint(settings); })) {
            created = true;
            if (Services().pointPaletteInit != nullptr)
                Services().pointPaletteInit();
        } else {
            ShowInputMessage(MessageObject);
        }
    }
    if (Services().closePointPalette != nullptr)
        Services().closePointPalette();
    // Cleared here only when no point was made. After a successful creation the flag is still set
    // on return, so a creation event that arrives later still finds it.
    if (!created)
        CreatingOwnElements = false;
    // Points already placed do not alter the result: three good clicks followed by a failed input
    // still return 12.
    return error != 0 ? MessagePointInput : 0;
}

bool AskNextSurveyPoint(PointSettings& settings, Int32& error)
{
    error = 0;
    for (;;) {
        if (Services().trackSelectedMesh != nullptr)
            Services().trackSelectedMesh();
        API_Coord3D point{};
        API_Neig neig{};
        GSErrCode err = NoError;
        // The callback reports NoError whatever happens; the outcome of the input travels in err,
        // so a cancel is told apart from a failure below.
        ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
            err = InputPoint(&point, &neig, LocalString(StringList::Prompts, PointPromptEntry),
                             nullptr, nullptr, nullptr, nullptr, PointFilterNone,
                             Services().cursorFeedback, nullptr, true);
            return NoError;
        });
        if (Services().toolPalette != nullptr)
            ResetToolReadout(*Services().toolPalette);
        if (err != NoError) {
            error = err == APIERR_CANCEL ? 0 : MessagePointInput;
            return false;
        }
        settings.position[0] = point.x;
        settings.position[1] = point.y;
        settings.position[2] = point.z;
        // A click that did not land on a hotspot cannot have hit a survey point, so it is accepted
        // without reading an element.
        if (neig.neigID != APINeig_Hot)
            return true;
        API_Element hotspot;
        ElemInfo info;
        ResetElemInfo(info);
        // A plain hotspot is a valid place for a point: one that cannot be read or carries no
        // point tag is accepted. Only a tagged one falls through to the message and another round.
        if (GetElementFromNeig(neig, hotspot, nullptr) != NoError ||
            !ReadElemTagFields(info, ElemKindPoint, hotspot, true))
            return true;
        ShowInputMessage(MessagePointTaken);
    }
}

// Expects to run inside an undoable step, as InputSurveyPoints does, because a failed tag returns
// with the hotspot already created.
bool CreateSurveyPoint(PointSettings& settings)
{
    API_Element hotspot;
    std::memset(static_cast<void*>(&hotspot), 0, sizeof(hotspot));
    // The type must be set before the defaults are asked for, since the host chooses them by type.
    hotspot.header.typeID = API_HotspotID;
    if (ACAPI_Element_GetDefaults(&hotspot, nullptr) != NoError)
        return false;
    hotspot.header.guid = APINULLGuid;
    hotspot.header.layer = Int16(settings.layer);
    hotspot.header.floorInd = Int16(GetCurrentStoryIndex());
    hotspot.hotspot.pen = Int16(settings.pen);
    // The hotspot itself stays at height 0; the surveyed height goes into the tag, where editing
    // and renumbering read it.
    hotspot.hotspot.height = 0.0;
    hotspot.hotspot.pos = {settings.position[0], settings.position[1]};
    if (CreateElementSafe(&hotspot, nullptr, false) != NoError)
        return false;
    ACAPI_Element_AttachObserver(hotspot.header.guid);
    if (!WritePointTag(hotspot.header, settings.code, settings.number, settings.height,
                       settings.comment))
        return false;
    // Advances only after hotspot and tag both succeeded, so a failed try uses up no number. The
    // section gets the advanced number, and the input loop copies it back for the next click.
    settings.number = NextPointNumber(settings.number);
    if (Services().pointSection != nullptr)
        CopyPointSettings(*Services().pointSection, settings);
    return true;
}

// Loads the first point, runs the dialogs, then changes all points in one undo step. The rebuild
// follows only a successful change; a cancel leaves before any step is opened.
Int32 EditSurveyPoints(PointSettings& settings, const MV_List<API_Element>& points)
{
    if (!PrepareSurveyPointEdit(settings, points))
        return MessageObject;
    if (PointSettingsDialogLoop(settings, points.count))
        return 0;
    if (!RunUndoable([&] { return ChangeSurveyPoints(settings, points); }))
        return MessageObject;
    API_RebuildPars rebuild{};
    rebuild.regenerate = true;
    ACAPI_Automate(APICode("RBLD"), &rebuild);
    return 0;
}

// The first point stands for the whole selection; the others are not compared with it. An empty
// selection is refused.
bool PrepareSurveyPointEdit(PointSettings& settings, const MV_List<API_Element>& selection)
{
    if (selection.count == 0)
        return false;
    const API_Element& first = selection[0];
    ElemInfo info;
    ResetElemInfo(info);
    if (!ReadElemTagFields(info, ElemKindPoint, first, true))
        return false;
    settings.layer = UInt16(first.header.layer);
    settings.pen = UInt16(first.hotspot.pen);
    settings.height = info.height;
    settings.number = info.pointNumber;
    settings.code = info.code;
    settings.comment = info.comment;
    return true;
}

// Turns the service's answer round, so true means stop. Without a dialog service the edit counts
// as cancelled.
bool PointSettingsDialogLoop(PointSettings& settings, Int32 editedCount)
{
    if (Services().runPointPair == nullptr)
        return true;
    return !Services().runPointPair(settings, EditingHeader, editedCount);
}

bool ChangeSurveyPoints(PointSettings& settings, const MV_List<API_Element>& selection)
{
    const UInt8* flags = settings.modified;  // pen, layer, code, number, comment, height
    bool any = false;
    for (Int32 i = 0; i < 6; ++i)
        any = any || flags[i] != 0;
    // With no flag set there is nothing to do, and this counts as success without a host call.
    if (!any)
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    // Pen and layer are set on every element copy below, but the host takes them only where this
    // mask is marked.
    API_Element mask = EmptyChangeMask();
    if (flags[0] != 0)
        MarkMaskField(mask.hotspot.pen);
    if (flags[1] != 0)
        MarkMaskField(mask.header.layer);
    // The tag is read and rewritten only when one of its four fields is flagged; a pen or layer
    // change leaves it untouched.
    const bool tagFields = flags[2] != 0 || flags[3] != 0 || flags[4] != 0 || flags[5] != 0;
    for (Int32 i = 0; i < selection.count; ++i) {
        API_Element element = selection[i];
        element.header.layer = Int16(settings.layer);
        element.hotspot.pen = Int16(settings.pen);
        if (tagFields) {
            // Starting from the point's own tag keeps the unflagged values. With only the height
            // flagged, each point gets the new height and keeps its own code, number and comment.
            ElemInfo info;
            ResetElemInfo(info);
            if (!ReadElemTagFields(info, ElemKindPoint, element, true))
                return false;
            if (flags[5] != 0)
                info.height = settings.height;
            if (flags[3] != 0)
                info.pointNumber = settings.number;
            if (flags[2] != 0)
                info.code = settings.code;
            if (flags[4] != 0)
                info.comment = settings.comment;
            if (!WritePointTag(element.header, info.code, info.pointNumber, info.height,
                               info.comment))
                return false;
        }
        API_Elem_Head head = element.header;
        if (ACAPI_Element_ChangeParameters(&head, 1, &element, nullptr, &mask) != NoError)
            return false;
    }
    return true;
}

bool RenumberCopiedPoints(const MV_List<API_Elem_Head>& heads)
{
    if (heads.count == 0)
        return true;
    return InFloorPlanDatabase([&] {
        MV_List<API_Element> points;
        // The list also holds the points being handled, which is why the lookup below leaves out
        // the point's own GUID; otherwise every point would count as standing on itself.
        if (!CollectTaggedElements(ElemKindPoint, API_HotspotID, false, points))
            return false;
        PointSettings* section = Services().pointSection;
        for (Int32 i = 0; i < heads.count; ++i) {
            // Elements that cannot be edited are skipped, as are those without a point tag;
            // neither counts as a failure.
            if (!ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable))
                continue;
            API_Element element;
            ElemInfo info;
            if (!ReadTagged(heads[i], ElemKindPoint, element, info))
                continue;
            if (SurveyPointAt(points, element.hotspot.pos, &element.header.guid) != nullptr) {
                ACAPI_Element_Delete(&element.header, 1);
                continue;
            }
            ACAPI_Element_AttachObserver(element.header.guid);
            // Without a section there are no values to hand out: the point is observed but keeps
            // the tag it was copied with.
            if (section == nullptr)
                continue;
            if (!WritePointTag(element.header, section->code, section->number, info.height,
                               section->comment))
                return false;
            // Counts on in the section itself, shared with the input tool. With the section at 12,
            // three copies get 12, 13 and 14 and the next click gets 15.
            section->number = NextPointNumber(section->number);
        }
        return true;
    });
}

// Works in two passes: first undo moves that collide, then let break lines follow the moves that
// remain. heads and parents run in parallel, with parents[i] holding the state of heads[i] before
// the edit.
bool OnSurveyPointsEdited(const MV_List<API_Elem_Head>& heads, const MV_List<API_Element>& parents)
{
    if (heads.count == 0)
        return true;
    return InFloorPlanDatabase([&] {
        MV_List<API_Element> points;
        MV_List<API_Element> lines;
        if (!CollectTaggedElements(ElemKindPoint, API_HotspotID, false, points) ||
            !CollectTaggedElements(ElemKindBreakLine, API_LineID, false, lines))
            return false;
        MV_List<API_Element> moved;
        MV_List<API_Element> before;
        for (Int32 i = 0; i < heads.count && i < parents.count; ++i) {
            API_Element element;
            ElemInfo info;
            if (!ReadTagged(heads[i], ElemKindPoint, element, info))
                continue;
            // moved and before must keep matching indexes: entry k of one is the new state and
            // entry k of the other the old state of the same point. Any removal has to hit both.
            moved.Insert(element, -1);
            before.Insert(parents[i], -1);
        }
        // A point moved onto another goes back; the check starts again after each.
        for (Int32 i = 0; i < moved.count;) {
            API_Element& n = moved[i];
            if (SurveyPointAt(points, n.hotspot.pos, &n.header.guid) == nullptr) {
                ++i;
                continue;
            }
            // Going back can land on a point that passed earlier. Say B moved to (0,0), which A
            // had left for P's place at (5,0). B passes, A collides and returns to (0,0), and only
            // a new start finds B on A. Each restart shortens the list by one, so the loop ends.
            n.hotspot.pos = before[i].hotspot.pos;
            API_Element mask = EmptyChangeMask();
            MarkMaskField(mask.hotspot.pos);
            ACAPI_Element_Change(&n, &mask, nullptr, 0, true);
            // The collected list must show the restored position, or later lookups would still
            // find the point where it no longer is. n refers into moved, so this comes before the
            // deletion.
            for (Int32 j = 0; j < points.count; ++j)
                if (points[j].header.guid == n.header.guid)
                    points[j] = n;
            moved.Delete(i);
            before.Delete(i);
            i = 0;
        }
        if (moved.count == 0)
            return true;
        // Lines are matched by the old positions, since their ends still lie there. A line from
        // (0,0) to (3,0) whose first point moved to (0,1) gets its begin at (0,1); its other end
        // follows only if that point moved too.
        for (Int32 l = 0; l < lines.count; ++l) {
            API_Element& line = lines[l];
            bool matched = false;
            for (Int32 k = 0; k < before.count; ++k) {
                if (before[k].header.typeID != API_HotspotID)
                    continue;
                if (PointsCoincide(line.line.begC, before[k].hotspot.pos)) {
                    line.line.begC = moved[k].hotspot.pos;
                    matched = true;
                } else if (PointsCoincide(line.line.endC, before[k].hotspot.pos)) {
                    line.line.endC = moved[k].hotspot.pos;
                    matched = true;
                }
            }
            if (!matched)
                continue;
            API_Element mask = EmptyChangeMask();
            // Both ends are marked even if one moved, which is harmless to the other because line
            // still holds its current value.
            MarkMaskField(mask.line.begC);
            MarkMaskField(mask.line.endC);
            ACAPI_Element_Change(&line, &mask, nullptr, 0, true);
        }
        return true;
    });
}

// Failing to collect either list returns false before anything is deleted, so an unread point list
// cannot make every line look loose.
bool DropLooseBreakLines()
{
    if (CurrentWindowType() == WindowType3D)
        return true;
    MV_List<API_Element> points;
    MV_List<API_Element> lines;
    if (!CollectTaggedElements(ElemKindPoint, API_HotspotID, false, points) ||
        !CollectTaggedElements(ElemKindBreakLine, API_LineID, false, lines))
        return false;
    // Every line end against every point would be lines x points: the ends are looked up
    // through an index of the points' positions (the same answers as SurveyPointAt).
    std::vector<API_Coord> positions;
    positions.reserve(size_t(points.count));
    for (Int32 i = 0; i < points.count; ++i)
        positions.push_back(points[i].hotspot.pos);
    const PlanPointIndex index(positions, CoordTolerance);
    for (Int32 l = 0; l < lines.count; ++l) {
        const API_Element& line = lines[l];
        // A negative index means no point lies within the tolerance. One loose end is enough to
        // delete the line.
        if (index.FirstWithin(line.line.begC) < 0 || index.FirstWithin(line.line.endC) < 0)
            ACAPI_Element_Delete(&line.header, 1);
    }
    return true;
}

// Chooses the step by event code and passes its result on; codes without a step succeed. For code
// 4, elements holds the states before the edit.
bool OnPointElementEvent(ElementEventRec& /*record*/, Int32 code, MV_List<API_Elem_Head>& heads,
                         MV_List<API_Element>& elements)
{
    switch (code) {
    case 1:
        // Points from the input tool already got their tag and number in CreateSurveyPoint;
        // renumbering them would use up a second number. Code 2 has no such exception.
        if (CreatingOwnElements)
            return true;
        return RenumberCopiedPoints(heads);
    case 2:
        return RenumberCopiedPoints(heads);
    case 4:
        return OnSurveyPointsEdited(heads, elements);
    case 5:
        return DropLooseBreakLines();
    default:
        return true;
    }
}
