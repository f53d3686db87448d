// site/OutlineCls.cpp - the outline tool's three operations, its dialog loop and the build.
#include "site/OutlineCls.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/ProcessWindow.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/DialogServices.h"
#include "dialogs/OutlineDlgs.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SiteObjectHelpers.h"
#include "site/OutlineInput.h"
#include "site/OutlineSearch.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/PolygonHeights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Turns a drawn guide polygon or a selected fill into a tagged fill with its corners on survey
// points, and remakes such a fill with new attributes. The operations share one OutlineCls record:
// the dialog leaves attributes, half width, angle and mode in it, the guide goes into
// outlineVertices, BuildOutline filters the survey points into candidates and has them chained
// into resultVertices, and ReplaceWithOutline creates the fill before it deletes the old ones.
// Dialogs and mouse input run before the undoable command opens, so a cancel there leaves no undo
// step. The two creating operations set the corridor's full width before the dialog, which halves
// it on OK.
constexpr Int32 MessageSearchTooFew = 16;    // "The resulting outline has less than three nodes"
constexpr Int32 MessageBadPolygon = 15;      // "The resulting polygon is not suitable."
constexpr Int32 MessageObjectError = 43;     // "Error while modifying/creating the object."
constexpr Int16 NoTitleEntry = 4;
constexpr Int16 KeepQuestionEntry = 29;
constexpr Int16 KeepEntry = 30;
constexpr Int16 SubstituteEntry = 31;
constexpr Int16 WarningAlert = -2;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr double DefaultCorridor = 2.0;
// Arc edges of a selected fill are followed by this many chords each.
constexpr Int32 ArcChords = 36;

// One undoable command around the body; the body's message. A failed body reports its failure
// to the host, which takes back whatever the step holds.
Int32 RunOutlineCommand(const std::function<Int32()>& body)
{
    // The number leaves through this captured variable because the host takes a GSErrCode: a body
    // answering 16 becomes APIERR_GENERAL for the host and is still 16 for the caller.
    Int32 message = 0;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        message = body();
        return message == 0 ? NoError : APIERR_GENERAL;
    });
    return message;
}

// EditOutline asks for a rebuild with regenerate set, OutlineFromElement without it; InputOutline
// asks for none.
void Rebuild(bool regenerate)
{
    API_RebuildPars pars{};
    pars.regenerate = regenerate;
    ACAPI_Automate(APICode("RBLD"), &pars);
}

void DeselectAll() { ACAPI_Element_Select(nullptr, 0, false); }

// Keep (true) or substitute the existing outlines.
bool KeepExistingOutlines()
{
    // The keep text is on the first button, so an answer other than 1 counts as substitute.
    return ShowAlertButtons(WarningAlert, MV_String(""),
                            LocalString(StringList::ToolTexts, KeepQuestionEntry), MV_String(""),
                            LocalString(StringList::ToolTexts, KeepEntry),
                            LocalString(StringList::ToolTexts, SubstituteEntry),
                            MV_String("")) == 1;
}

// The host call takes a pointer to a head it may write to, hence the copy of the const argument.
GSErrCode DeleteHead(const API_Elem_Head& head)
{
    API_Elem_Head copy = head;
    return ACAPI_Element_Delete(&copy, 1);
}

// The guide from a selected fill: its first contour, closed; arc edges become chords.
bool ReadGuidePolygon(const API_Elem_Head& head, MV_List<API_Coord>& guide)
{
    API_Element element;
    // The plain corner list is read first and is already the answer for a fill without arcs; the
    // element record is needed to find out whether there are any.
    if (!ReadElementPolygon(head, guide) || GetElementByGuid(element, head.guid) != NoError)
        return false;
    if (element.header.typeID != API_HatchID || element.hatch.poly.nArcs <= 0)
        return true;
    // With arcs the fill is read a second time as a polygon that knows them, and the flattened
    // corners take the place of those read above. One arc edge thus adds 36 short sides to the
    // guide.
    MV_Poly poly;
    if (!poly.SetFromElement(head, 0))
        return false;
    MV_Poly flat;
    poly.Flatten(flat, ArcChords, 0.0);
    ClosePolyCoords(flat, guide);
    return true;
}

// The new outline fill and what it replaces: the replaced elements go only once the fill stands,
// and when they cannot go the fill goes too.
Int32 ReplaceWithOutline(OutlineCls& outline, const MV_List<API_Element>& replaced,
                         const API_Elem_Head* toDelete)
{
    // A failure here has deleted nothing yet, so the old outlines still stand.
    if (CreateOutlineHatch(outline) != 0)
        return MessageObjectError;
    // toDelete may point at outline.elementHead. CreateOutlineHatch writes outlineHead and leaves
    // elementHead alone, so the pointer still names the old fill here. All old elements go in one
    // delete call, and an empty list skips it, since there is nothing to replace.
    MV_List<API_Elem_Head> heads;
    for (Int32 i = 0; i < replaced.count; ++i)
        heads.Insert(replaced[i].header, -1);
    if (toDelete != nullptr)
        heads.Insert(*toDelete, -1);
    if (heads.count > 0 && DeleteElementHeads(heads) != NoError) {
        DeleteHead(outline.outlineHead);
        return MessageObjectError;
    }
    return 0;
}

}  // namespace

// --- the dialogs --------------------------------------------------------------------------------

bool OutlineSettingsDialog(OutlineCls& outline, bool inputFlag, bool editFlag)
{
    // The dialog pair edits this copy; it reaches outline.settings on OK, or through takeSwitch
    // when the user changes between the basic and the advanced dialog.
    OutlineSettings record = outline.settings;
    OutlineDlgData basic;
    OutlineDlgData advanced;
    const OutlineDlgData* closed = nullptr;
    // After a switch the record takes what the closing dialog shows: the mode, the full width
    // and the angle back in radians.
    const auto takeSwitch = [&] {
        // Before the first dialog nothing has been closed, so the record keeps the values the
        // operation prepared.
        if (closed == nullptr)
            return;
        outline.searchMode = closed->extras.outlineType;
        outline.corridor = closed->extras.corridorWidth;
        outline.searchAngle = closed->extras.corridorAngle * RadiansPerDegree;
        outline.settings = closed->work;
    };
    // Shows one of the two dialogs. The values of the dialog closed before are taken first,
    // because the next one starts from outline.corridor, outline.searchAngle and
    // outline.searchMode. The width stays the full one through any number of switches; halving it
    // here would shrink it at each change of dialog.
    const auto show = [&](OutlineDlgData& data, OutlineSettings* target, bool advancedDlg) {
        takeSwitch();
        const bool ok =
            (advancedDlg ? OutlineAdvancedDlg : OutlineBasicDlg)(
                data, inputFlag, editFlag, target, &outline.corridor, &outline.searchAngle,
                outline.searchMode != 0, outline.dialogHeaderMode, outline.editedEntityCount);
        // Remembered for the next switch. The dialog that ends the loop is not taken this way; its
        // values are read from confirmed below.
        closed = &data;
        return ok;
    };
    const SettingsPairOutcome outcome = RunSettingsPairLoop(
        record, basic, advanced,
        [&](OutlineDlgData& d, OutlineSettings* r) { return show(d, r, false); },
        [&](OutlineDlgData& d, OutlineSettings* r) { return show(d, r, true); });
    // A cancel after a switch leaves the switched values in outline, so callers must stop on true
    // and not go on with the record.
    if (outcome.result != 0)
        return true;
    const OutlineDlgData& confirmed = outcome.byAdvanced ? advanced : basic;
    outline.settings = record;
    // From here on corridor is the distance to either side of the guide: a typed width of 8.0
    // becomes 4.0, and an angle of 30 degrees becomes about 0.5236.
    outline.corridor = confirmed.extras.corridorWidth * 0.5;
    outline.searchAngle = confirmed.extras.corridorAngle * RadiansPerDegree;
    outline.searchMode = confirmed.extras.outlineType;
    return false;
}

const std::vector<OutlineCls::SurveyPoint>& OutlineSurveyPoints(OutlineCls& outline)
{
    // The flag, not an empty list, tells whether the plan was read, so a plan without survey
    // points is not searched again. The caller gets a reference into the record, valid as long as
    // the record lives.
    if (!outline.surveyPointsRead) {
        outline.surveyPoints.clear();
        for (const API_Guid& guid : ListPlanHotspots()) {
            API_Element hotspot;
            // Ordinary hotspots of the plan are passed over: a survey point is a hotspot that also
            // carries the point tag.
            if (GetElementByGuid(hotspot, guid) == NoError &&
                hotspot.header.typeID == API_HotspotID &&
                HasElemTag(ElemKindPoint, hotspot.header))
                outline.surveyPoints.push_back({hotspot.hotspot.pos, hotspot.header.floorInd});
        }
        outline.surveyPointsRead = true;
    }
    return outline.surveyPoints;
}

void DefaultCorridorWidth(OutlineCls& outline)
{
    // The fallback is set first and stays when there are no points.
    outline.corridor = DefaultCorridor;
    MV_List<API_Coord> points;
    for (const OutlineCls::SurveyPoint& p : OutlineSurveyPoints(outline))
        points.Insert(p.position, -1);
    if (points.count == 0)
        return;
    const MV_Box box = BoxOfPoints(points);
    // Points of all stories count. A box of 300 by 400 has a diagonal of 500 and gives a full
    // width of 20.0, which the dialog turns into an offset of 10.0.
    outline.corridor = std::hypot(box.xMax - box.xMin, box.yMax - box.yMin) / 25.0;
}

// elementHead must name the fill before the call. The values go straight into outline.settings, so
// the dialog that follows opens with the look of the selected fill.
void ReadOutlineAttributes(OutlineCls& outline)
{
    API_Element hatch;
    if (GetElementByGuid(hatch, outline.elementHead.guid) != NoError)
        return;
    OutlineSettings& s = outline.settings;
    s.layer = UInt16(hatch.header.layer);
    s.pen = UInt16(hatch.hatch.contPen);
    s.fillPen = UInt16(hatch.hatch.fillPen);
    s.fillBackPen = UInt16(hatch.hatch.fillBGPen);
    s.fill = UInt16(hatch.hatch.fillInd);
    s.lineType = UInt16(hatch.hatch.contLtype);
    GetElementIdString(s.name, hatch);
}

// --- the build ----------------------------------------------------------------------------------

Int32 CreateOutlineHatch(OutlineCls& outline)
{
    HatchAttributes attributes;
    attributes.story = Int16(GetCurrentStoryIndex());
    attributes.layer = Int16(outline.settings.layer);
    attributes.contourPen = Int16(outline.settings.pen);
    attributes.fillPen = Int16(outline.settings.fillPen);
    attributes.fillBackgroundPen = Int16(outline.settings.fillBackPen);
    attributes.fillIndex = Int16(outline.settings.fill);
    attributes.contourLineType = Int16(outline.settings.lineType);
    attributes.elementId = outline.settings.name;
    API_Element hatch;
    if (CreateHatchFromPolygon(outline.resultVertices, attributes, hatch) != 1)
        return MessageObjectError;
    // Kept before the tag is written, because ReplaceWithOutline needs this head to take the new
    // fill back when the old elements cannot be deleted.
    outline.outlineHead = hatch.header;
    ElemInfo info;
    ResetElemInfo(info);
    if (!WriteElemTag(info, ElemKindOutline, hatch.header)) {
        // An untagged fill is no outline: it goes again.
        DeleteHead(hatch.header);
        return MessageObjectError;
    }
    return 0;
}

// Expects the closed guide in outlineVertices and the halved width in corridor. The first phase
// narrows the survey points to those in the corridor, the second walks the guide's corners and
// chains the candidates into resultVertices. Nothing in the project changes before the last line,
// so the early returns have nothing to take back.
Int32 BuildOutline(OutlineCls& outline, const MV_List<API_Element>& replaced,
                   const API_Elem_Head* toDelete)
{
    const OutlineCorridor corridor(outline);
    const std::vector<OutlineCls::SurveyPoint>& points = OutlineSurveyPoints(outline);
    ProcessWindow window(2);
    window.StartPhase(LocalString(StringList::DialogTexts, NoTitleEntry), Int32(points.size()));
    const Int32 story = GetCurrentStoryIndex();
    outline.candidates.Clear();
    for (const OutlineCls::SurveyPoint& p : points) {
        window.Advance();
        // The shared list holds the points of all stories, while the fill is made on the current
        // one, so the story is compared here.
        if (p.story == story && corridor.Holds(p.position))
            outline.candidates.Insert(p.position, -1);
    }
    // Fewer than three candidates can never give a polygon, so the walk is spared.
    if (outline.candidates.count < 3)
        return MessageSearchTooFew;
    window.StartPhase(LocalString(StringList::DialogTexts, NoTitleEntry),
                      OutlineCornerCount(outline));
    WalkOutlineCorridor(outline, [&](Int32) { window.Advance(); });
    window.Close();
    // A chain of one or two points makes no outline either.
    if (outline.resultVertices.count < 3)
        return MessageSearchTooFew;
    // CreateOutlineHatch gets a closed polygon, so a chain of three points is handed over as four
    // entries.
    outline.resultVertices.Insert(outline.resultVertices[0], -1);
    return ReplaceWithOutline(outline, replaced, toDelete);
}

// --- the three operations -----------------------------------------------------------------------

Int32 InputOutline(OutlineCls& outline)
{
    MV_List<API_Element> outlines;
    // The existing outlines are listed before anything new is made, so the list of fills to
    // replace cannot contain the new one.
    if (!CollectTaggedElements(ElemKindOutline, API_HatchID, false, outlines))
        return MessageObjectError;
    DeselectAll();
    // The default width has to stand before the dialog, which shows it. The stored section then
    // overwrites the settings; corridor, angle and mode are not part of that copy.
    DefaultCorridorWidth(outline);
    outline.dialogHeaderMode = DialogHeader_Creation;
    if (outline.defaults != nullptr)
        CopyOutlineSettings(outline.settings, *outline.defaults);
    if (OutlineSettingsDialog(outline, true, false))
        return 0;
    // The question is asked only when there is something to lose. The accepted settings go back to
    // the section even when the user keeps the old outlines and no guide is drawn.
    const bool keep = outlines.count > 0 && KeepExistingOutlines();
    if (outline.defaults != nullptr)
        CopyOutlineSettings(*outline.defaults, outline.settings);
    if (keep)
        return 0;
    // Set after the dialog, when corridor is already the half width the preview callbacks draw
    // with.
    PreviewHalfWidth = outline.corridor;
    Int32 message = 0;
    if (!InputOutlinePolygon(outline, message))
        return message;
    if (!ValidateOutlinePolygon(outline))
        return MessageBadPolygon;
    // In rectangular mode the drawn box only selects survey points; their own box becomes the
    // guide. Too few points, or points on one line, end the command with no message.
    if (outline.searchMode == OutlineSearchRectangular && !RectangleFromSurveyPoints(outline))
        return 0;
    return RunOutlineCommand([&] { return BuildOutline(outline, outlines, nullptr); });
}

Int32 OutlineFromElement(OutlineCls& outline, const API_Elem_Head& hatch)
{
    MV_List<API_Element> outlines;
    if (!CollectTaggedElements(ElemKindOutline, API_HatchID, false, outlines))
        return MessageObjectError;
    outline.elementHead = hatch;
    // The selected fill is read and checked before any dialog, so an unsuitable polygon is
    // reported before the user has typed anything.
    if (!ReadGuidePolygon(hatch, outline.outlineVertices))
        return MessageObjectError;
    if (!ValidateOutlinePolygon(outline))
        return MessageBadPolygon;
    DefaultCorridorWidth(outline);
    ReadOutlineAttributes(outline);
    outline.dialogHeaderMode = DialogHeader_Creation;
    if (OutlineSettingsDialog(outline, false, false))
        return 0;
    // Keeping the old outlines makes no new one: the selected fill alone is deleted, in an
    // undoable step of its own, and the settings section stays untouched because it is written
    // further down.
    if (outlines.count > 0 && KeepExistingOutlines()) {
        RunOutlineCommand([&] {
            DeleteHead(hatch);
            return Int32(0);
        });
        Rebuild(false);
        return 0;
    }
    if (outline.defaults != nullptr)
        CopyOutlineSettings(*outline.defaults, outline.settings);
    // The mode chosen does not change the guide: the selected fill's polygon serves both.
    const UInt8 mode = outline.searchMode;
    // ValidateOutlinePolygon answers true without looking at the corners in rectangular mode, so
    // the mode is switched to polygonal for this call and put back before the build.
    outline.searchMode = OutlineSearchPolygonal;
    ValidateOutlinePolygon(outline);
    outline.searchMode = mode;
    DeselectAll();
    const Int32 message =
        RunOutlineCommand([&] { return BuildOutline(outline, outlines, &outline.elementHead); });
    Rebuild(false);
    return message;
}

Int32 EditOutline(OutlineCls& outline, const API_Elem_Head& hatch)
{
    outline.elementHead = hatch;
    ReadOutlineAttributes(outline);
    outline.dialogHeaderMode = DialogHeader_Editing;
    if (OutlineSettingsDialog(outline, false, true))
        return 0;
    if (!ReadElementPolygon(hatch, outline.resultVertices))
        return MessageObjectError;
    // No search runs when editing: the corners come from the fill itself, and those not on a
    // survey point drop out here.
    AssignPolygonPointHeights(outline.resultVertices);
    // Three corners and the closing one at least; an outline left with fewer on survey points
    // stays as it is.
    if (outline.resultVertices.count < 4)
        return MessageSearchTooFew;
    MV_List<API_Element> none;
    // With an empty replace list the edited fill is the one element deleted; other outlines stay.
    const Int32 message =
        RunOutlineCommand([&] { return ReplaceWithOutline(outline, none, &outline.elementHead); });
    if (message == 0)
        Rebuild(true);
    return message;
}
