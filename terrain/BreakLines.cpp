// terrain/BreakLines.cpp - the break-line tool and its upkeep after host edits.
#include "BreakLines.h"

#include "ElementUtils.h"
#include "Geometry.h"
#include "InputServices.h"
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

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Draws break lines from survey point to survey point, edits selected ones, and repairs or deletes
// break lines after host edits. DoConstraint drives the drawing: after the dialog it loops over
// InputConstraint, which returns only a segment with accepted ends, and CreateBreakLine, which
// builds the element and has it tagged. DoConstraintFromElements sends selected lines through the
// same dialog and writes the flagged fields back. The upkeep functions work on tagged lines and
// return early unless the floor plan is in front. CrossingLinesToRemove picks the crossing lines
// to delete from plain coordinates, without touching any element.
constexpr Int16 MessagePointInput = 12;
constexpr Int16 MessageLineInput = 13;
constexpr Int16 MessageSelectPoint = 32;
constexpr Int16 MessageCrossing = 33;
constexpr Int16 MessageDatabase = 42;
constexpr Int16 MessageObject = 43;
constexpr Int16 FirstPromptEntry = 8;
constexpr Int16 EndPromptEntry = 9;
constexpr Int16 CreationHeader = 2;
constexpr Int16 EditingHeader = 3;
constexpr Int32 ConstraintCursors[8] = {28, 29, 30, 31, 32, 33, 34, 35};

const TerrainInputServices& Services() { return InstalledTerrainInputServices(); }

// The readout is cleared where InputConstraint ends with an accepted segment or an input error;
// without an installed palette there is nothing to clear.
void ResetReadout()
{
    if (Services().toolPalette != nullptr)
        ResetToolReadout(*Services().toolPalette);
}

// Guards the pen in both directions: DoConstraintFromElements reads 0 for a type outside this
// range, and ChangeConstraintLines leaves such an element's pen field alone.
bool CarriesPen(Int16 typeID) { return typeID >= 18 && typeID <= 23; }

// The project's survey points on the current story.
bool CollectStoryPoints(MV_List<API_Element>& points)
{
    MV_List<API_Element> all;
    if (!CollectTaggedElements(ElemKindPoint, API_HotspotID, true, all))
        return false;
    // Without a current story (NoStoryIndex) no filter applies and points of every story are
    // accepted. NeighbourIsStoryPoint uses the same rule, so a snapped click and a click near a
    // point are judged alike.
    const Int32 story = GetCurrentStoryIndex();
    for (Int32 i = 0; i < all.count; ++i)
        if (story == NoStoryIndex || all[i].header.floorInd == story)
            points.Insert(all[i], -1);
    return true;
}

// Whether the snapped neighbour is a survey point of the current story.
bool NeighbourIsStoryPoint(const API_Neig& neig)
{
    // Only a snapped hotspot can qualify. It must also be readable and carry the survey-point tag,
    // so an ordinary hotspot is refused here and the caller goes on to search by coordinates.
    if (neig.neigID != APINeig_Hot)
        return false;
    API_Element hotspot;
    ElemInfo info;
    if (GetElementFromNeig(neig, hotspot, nullptr) != NoError ||
        !ReadElemTagOfElement(info, ElemKindPoint, hotspot.header, true))
        return false;
    const Int32 story = GetCurrentStoryIndex();
    return story == NoStoryIndex || hotspot.header.floorInd == story;
}

// Takes over the survey point's own coordinates, so that the line's end lies on it exactly and
// later searches with SurveyPointAt find it again. The height is dropped because a break line
// stores only x and y.
void Snap(API_Coord3D& point, const API_Element& survey)
{
    point.x = survey.hotspot.pos.x;
    point.y = survey.hotspot.pos.y;
    point.z = 0.0;
}

// Runs one input inside an undoable command. The command itself is always answered with NoError,
// so a cancelled input is not a failed command; the real result reaches the caller through the
// captured err.
GSErrCode UndoableInput(const std::function<GSErrCode()>& input)
{
    GSErrCode err = NoError;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        err = input();
        return NoError;
    });
    return err;
}

// The element of a head that passes the filter and carries a break line's tag.
bool ReadEditableBreakLine(const API_Elem_Head& head, API_Element& line)
{
    // The order matters: the element is read only once it is known to be editable, and the tag is
    // looked up in the header just read. On false, line may be unfilled, and both callers skip the
    // head.
    return ACAPI_Element_Filter(head.guid, APIFilt_IsEditable) &&
           GetElementByGuid(line, head.guid) == NoError && HasElemTag(ElemKindBreakLine, line.header);
}

PlaneSegment SegmentOf(const API_Element& line)
{
    return {line.line.begC.x, line.line.begC.y, line.line.endC.x, line.line.endC.y};
}

bool Crosses(const PlaneSegment& i, const PlaneSegment& j)
{
    return BreakLinesCross({i.x1, i.y1}, {i.x2, i.y2}, {j.x1, j.y1}, {j.x2, j.y2});
}

}  // namespace

Int32 DoConstraint(ConstraintSettings& settings)
{
    if (Services().ensureFloorPlan == nullptr || !Services().ensureFloorPlan())
        return MessageDatabase;
    ConstraintSettings* section = Services().constraintSection;
    if (section == nullptr)
        return MessageDatabase;
    // The settings and the installed section are copied one way before the dialog and the other
    // way after it. A cancelled dialog returns before the second copy.
    CopyConstraintSettings(settings, *section);
    if (ConstraintDialogLoop(settings, CreationHeader, 0))
        return 0;
    CopyConstraintSettings(*section, settings);
    // Set before the first line is made, so that the change dispatcher does not treat these lines
    // as new ones drawn by the user.
    CreatingOwnElements = true;
    bool first = true;
    bool created = false;
    API_Coord3D start{};
    API_Coord3D end{};
    Int32 error = 0;
    // Draws a chain: each further segment starts where the last one ended, and only the first asks
    // for a start. With clicks on A, B and C the lines are A-B and B-C. The loop ends only when
    // InputConstraint answers false.
    for (;;) {
        if (!first)
            start = end;
        if (!InputConstraint(settings, start, end, !first, error))
            break;
        bool done = false;
        // Each segment gets a command of its own. If creating or tagging fails, the command is
        // answered with an error, and done tells the loop that no segment was added.
        ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
            done = CreateBreakLine(settings, start, end);
            return done ? NoError : APIERR_GENERAL;
        });
        if (done) {
            first = false;
            created = true;
        }
    }
    // When lines were made the flag stays set, because the dispatcher still has to read it and
    // sets it anew at the end of its batch. Without a line there may be no such batch, so it is
    // cleared here.
    if (!created)
        CreatingOwnElements = false;
    return error;
}

bool InputConstraint(ConstraintSettings& /*settings*/, API_Coord3D& start, API_Coord3D& end,
                     bool continuing, Int32& error)
{
    // Error stays 0 unless an input call fails for a reason other than cancelling, so a false
    // answer with 0 ends the chain without a message.
    error = 0;
    MV_List<API_Element> points;
    if (!CollectStoryPoints(points))
        return false;
    API_CursorSet cursors;
    InitCursorSet(&cursors, ConstraintCursors);
    if (Services().trackSelectedMesh != nullptr)
        Services().trackSelectedMesh();
    bool askStart = !continuing;
    for (;;) {
        while (askStart) {
            // Cleared for every attempt, so that a neighbour left from a refused click cannot pass
            // for the new one.
            API_Neig neig{};
            const GSErrCode err = UndoableInput([&] {
                return InputPoint(&start, &neig, LocalString(StringList::Prompts, FirstPromptEntry),
                                  &cursors, nullptr, nullptr, nullptr, PointFilterNone,
                                  Services().cursorFeedback, nullptr, true);
            });
            if (err != NoError) {
                error = err == APIERR_CANCEL ? 0 : MessagePointInput;
                ResetReadout();
                return false;
            }
            // Three cases: a snapped survey point is taken as clicked, a click that matches a
            // survey point by coordinates is moved onto it, and anything else shows a message and
            // asks again.
            if (NeighbourIsStoryPoint(neig)) {
                askStart = false;
            } else if (const API_Element* survey = SurveyPointAt(points, {start.x, start.y})) {
                Snap(start, *survey);
                askStart = false;
            } else {
                ShowInputMessage(MessageSelectPoint);
            }
        }
        API_GetLineType line;
        PrepareLineInput(&line, start, LocalString(StringList::Prompts, EndPromptEntry), &cursors,
                         0, nullptr, nullptr, LineFilterNone);
        const GSErrCode err = UndoableInput([&] {
            return ACAPI_Interface(APICode("ILIN"), &line,
                                   reinterpret_cast<void*>(Services().cursorFeedback));
        });
        if (err != NoError) {
            error = err == APIERR_CANCEL ? 0 : MessageLineInput;
            ResetReadout();
            return false;
        }
        end = line.pos;
        if (!NeighbourIsStoryPoint(line.neig)) {
            const API_Element* survey = SurveyPointAt(points, {end.x, end.y});
            if (survey == nullptr) {
                ShowInputMessage(MessageSelectPoint);
                // An end on another hotspot starts the line again from a new first point.
                askStart = line.neig.neigID == APINeig_Hot;
                continue;
            }
            Snap(end, *survey);
        }
        if (PointsCoincide({start.x, start.y}, {end.x, end.y}))
            return false;
        // Tested before the line exists, because RemoveCrossingBreakLines does not let a crossing
        // pair stand. After the message askStart is still false, so only the end is asked for
        // again and the start is kept.
        if (SegmentCrossesConstraints({start.x, start.y}, {end.x, end.y}, true)) {
            ShowInputMessage(MessageCrossing);
            continue;
        }
        ResetReadout();
        return true;
    }
}

bool CreateBreakLine(const ConstraintSettings& settings, const API_Coord3D& start,
                     const API_Coord3D& end)
{
    API_Element line;
    std::memset(static_cast<void*>(&line), 0, sizeof(line));
    // The type has to be set before the defaults are fetched, as it selects whose defaults they
    // are. The fields below are assigned afterwards, since the defaults would otherwise overwrite
    // them.
    line.header.typeID = API_LineID;
    if (ACAPI_Element_GetDefaults(&line, nullptr) != NoError)
        return false;
    // A null guid leaves it to the host to give the new line its own identity.
    line.header.guid = APINULLGuid;
    line.header.floorInd = Int16(GetCurrentStoryIndex());
    line.header.layer = Int16(settings.layer);
    line.line.pen = Int16(settings.pen);
    line.line.ltypeInd = Int16(settings.lineType);
    line.line.begC = {start.x, start.y};
    line.line.endC = {end.x, end.y};
    return CreateTaggedBreakLine(line);
}

// The element must exist before it can be observed and tagged, since both steps use the guid in
// its header. If tagging fails the line has already been created; taking it back is left to the
// caller's undoable command.
bool CreateTaggedBreakLine(API_Element& line)
{
    if (CreateElementSafe(&line, nullptr, false) != NoError)
        return false;
    ACAPI_Element_AttachObserver(line.header.guid);
    ElemInfo info;
    ResetElemInfo(info);
    return WriteElemTag(info, ElemKindBreakLine, line.header);
}

// Turns the service's answer round: the service says true for accepted, this function true for
// cancelled. A missing service counts as cancelled, so the callers change nothing.
bool ConstraintDialogLoop(ConstraintSettings& settings, Int16 headerMode, Int32 editedCount)
{
    if (Services().runConstraintPair == nullptr)
        return true;
    return !Services().runConstraintPair(settings, headerMode, editedCount);
}

Int32 DoConstraintFromElements(ConstraintSettings& settings, const MV_List<API_Element>& lines)
{
    if (lines.count == 0)
        return 0;
    const API_Element& first = lines[0];
    // The dialog opens with the values of the first selected line, even when the others differ.
    // Only fields flagged as modified are written later, so differing values survive in the fields
    // the user leaves alone.
    settings.layer = UInt16(first.header.layer);
    settings.lineType = UInt16(first.line.ltypeInd);
    settings.pen = CarriesPen(first.header.typeID) ? UInt16(first.line.pen) : 0;
    if (ConstraintDialogLoop(settings, EditingHeader, lines.count))
        return 0;
    return ChangeConstraintLines(settings, lines) ? 0 : MessageObject;
}

bool ChangeConstraintLines(const ConstraintSettings& settings, const MV_List<API_Element>& lines)
{
    const UInt8* flags = settings.modified;  // pen, line type, layer
    if (flags[0] == 0 && flags[1] == 0 && flags[2] == 0)
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    // The mask decides what changes. All values are copied into each element below, but the host
    // takes over only the marked fields: with just flags[1] set, every line gets the new line type
    // and keeps its pen and layer.
    API_Element mask = EmptyChangeMask();
    if (flags[0] != 0)
        MarkMaskField(mask.line.pen);
    if (flags[1] != 0)
        MarkMaskField(mask.line.ltypeInd);
    if (flags[2] != 0)
        MarkMaskField(mask.header.layer);
    bool done = true;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        // Stops at the first line that fails. The command is answered with NoError either way, so
        // done alone carries the failure to the caller, which turns it into MessageObject.
        for (Int32 i = 0; i < lines.count && done; ++i) {
            API_Element element = lines[i];
            element.header.layer = Int16(settings.layer);
            element.line.ltypeInd = Int16(settings.lineType);
            if (CarriesPen(element.header.typeID))
                element.line.pen = Int16(settings.pen);
            API_Elem_Head head = element.header;
            done = ACAPI_Element_ChangeParameters(&head, 1, &element, nullptr, &mask) == NoError;
        }
        return NoError;
    });
    return done;
}

bool CheckNewBreakLines(const MV_List<API_Elem_Head>& heads)
{
    if (!IsFloorPlanWindow() || heads.count == 0)
        return true;
    MV_List<API_Element> points;
    if (!CollectTaggedElements(ElemKindPoint, API_HotspotID, false, points))
        return false;
    // Heads that are not editable or carry no break-line tag are passed over, so a plain line that
    // happens to end off the survey points is left alone. One loose end is enough to delete a
    // break line.
    for (Int32 i = 0; i < heads.count; ++i) {
        API_Element line;
        if (!ReadEditableBreakLine(heads[i], line))
            continue;
        if (SurveyPointAt(points, line.line.begC) == nullptr || SurveyPointAt(points, line.line.endC) == nullptr)
            ACAPI_Element_Delete(&line.header, 1);
    }
    return true;
}

bool OnBreakLinesEdited(const MV_List<API_Elem_Head>& heads, const MV_List<API_Element>& parents)
{
    if (!IsFloorPlanWindow() || heads.count == 0)
        return true;
    MV_List<API_Element> points;
    if (!CollectTaggedElements(ElemKindPoint, API_HotspotID, false, points))
        return false;
    // Heads and parents belong together by index. When the dispatcher could not pair them, parents
    // is empty and the loop does nothing, as there is no earlier position to go back to.
    for (Int32 i = 0; i < heads.count && i < parents.count; ++i) {
        API_Element line;
        if (!ReadEditableBreakLine(heads[i], line))
            continue;
        API_Element mask = EmptyChangeMask();
        bool back = false;
        // Each end is judged by itself. If only the end point was dragged into empty ground, only
        // endC is restored; an end dropped on another survey point stays there, and if both are
        // off, the whole line returns.
        if (SurveyPointAt(points, line.line.begC) == nullptr) {
            line.line.begC = parents[i].line.begC;
            MarkMaskField(mask.line.begC);
            back = true;
        }
        if (SurveyPointAt(points, line.line.endC) == nullptr) {
            line.line.endC = parents[i].line.endC;
            MarkMaskField(mask.line.endC);
            back = true;
        }
        if (back)
            ACAPI_Element_Change(&line, &mask, nullptr, 0, true);
    }
    return true;
}

std::vector<Int32> CrossingLinesToRemovePlain(const std::vector<PlaneSegment>& lines)
{
    std::vector<bool> removed(lines.size(), false);
    std::vector<Int32> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (removed[i])
            continue;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            if (!removed[j] && Crosses(lines[i], lines[j])) {
                removed[j] = true;
                out.push_back(Int32(j));
            }
        }
    }
    // Indices arrive in the order of the lines that remove them: if 0 crosses 3 and 1 crosses 2,
    // out holds 3, 2 until sorted.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Int32> CrossingLinesToRemove(const std::vector<PlaneSegment>& lines)
{
    const size_t n = lines.size();
    std::vector<Int32> out;
    if (n < 2)
        return out;
    // A uniform grid over the lines' boxes, widened by the end-point tolerance; a line that
    // would cover too many cells is kept aside and tried against every line.
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes(n);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300, extent = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const PlaneSegment& s = lines[i];
        Box& b = boxes[i];
        b = {std::min(s.x1, s.x2) - CoordTolerance, std::min(s.y1, s.y2) - CoordTolerance,
             std::max(s.x1, s.x2) + CoordTolerance, std::max(s.y1, s.y2) + CoordTolerance};
        minX = std::min(minX, b.x0);
        minY = std::min(minY, b.y0);
        maxX = std::max(maxX, b.x1);
        maxY = std::max(maxY, b.y1);
        extent += std::max(b.x1 - b.x0, b.y1 - b.y0);
    }
    // The cell side is the mean of the boxes' longer sides, so a typical line covers few cells.
    // Longer sides of 2, 4 and 6 give a side of 4, and a total width of 10 then gives 3 columns.
    // The lower bound keeps the divisions below away from zero.
    const double side = std::max(extent / double(n), 1e-6);
    const auto cellsAlong = [&](double from, double to) {
        const double count = std::ceil((to - from) / side);
        return size_t(std::clamp(count, 1.0, 4096.0));
    };
    const size_t columns = cellsAlong(minX, maxX);
    const size_t rows = cellsAlong(minY, maxY);
    // Coordinates past the last cell fall into it: with side 1 and a width of 5000 there are 4096
    // columns, and 4999 lands in column 4095. The cell number never falls as the coordinate grows,
    // so overlapping boxes still share a cell.
    const auto cellOf = [&](double v, double from, size_t count) {
        const double c = std::floor((v - from) / side);
        return size_t(std::clamp(c, 0.0, double(count - 1)));
    };
    constexpr size_t MaxCellsPerLine = 64;
    std::vector<std::vector<Int32>> cells(columns * rows);
    std::vector<Int32> wide;
    std::vector<bool> isWide(n, false);
    for (size_t i = 0; i < n; ++i) {
        const Box& b = boxes[i];
        const size_t c0 = cellOf(b.x0, minX, columns), c1 = cellOf(b.x1, minX, columns);
        const size_t r0 = cellOf(b.y0, minY, rows), r1 = cellOf(b.y1, minY, rows);
        // A box of 8 by 8 cells is still entered in the grid, one of 9 by 8 (72 cells) goes to the
        // wide list. This bounds the memory and time a single long line can cost.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > MaxCellsPerLine) {
            wide.push_back(Int32(i));
            isWide[i] = true;
            continue;
        }
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                cells[r * columns + c].push_back(Int32(i));
    }
    std::vector<bool> removed(n, false);
    std::vector<size_t> seen(n, 0);
    std::vector<Int32> candidates;
    for (size_t i = 0; i < n; ++i) {
        if (removed[i])
            continue;
        candidates.clear();
        const auto offer = [&](Int32 j) {
            // Only later lines that still stand are taken. Whether line i survives is therefore
            // settled when the loop reaches it, as in the plain scan.
            if (size_t(j) > i && !removed[size_t(j)] && seen[size_t(j)] != i + 1) {
                seen[size_t(j)] = i + 1;
                candidates.push_back(j);
            }
        };
        const Box& b = boxes[i];
        if (isWide[i]) {
            for (size_t j = i + 1; j < n; ++j)
                offer(Int32(j));
        } else {
            for (size_t r = cellOf(b.y0, minY, rows); r <= cellOf(b.y1, minY, rows); ++r)
                for (size_t c = cellOf(b.x0, minX, columns); c <= cellOf(b.x1, minX, columns); ++c)
                    for (const Int32 j : cells[r * columns + c])
                        offer(j);
            // Wide lines are not in any cell, so they must be offered separately or their
            // crossings with shorter lines would be missed.
            for (const Int32 j : wide)
                offer(j);
        }
        // The order of the candidates does not matter: each is tested against line i alone, and
        // removing one does not affect the test of another.
        for (const Int32 j : candidates) {
            if (Crosses(lines[i], lines[size_t(j)])) {
                removed[size_t(j)] = true;
                out.push_back(j);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool RemoveCrossingBreakLines()
{
    if (!IsFloorPlanWindow())
        return true;
    MV_List<API_Element> lines;
    // Which of two crossing lines counts as the later one follows from the order of this list. If
    // it cannot be collected, nothing is removed and the step still counts as passed.
    if (!CollectTaggedElements(ElemKindBreakLine, API_LineID, false, lines))
        return true;
    std::vector<PlaneSegment> segments;
    segments.reserve(size_t(lines.count));
    for (Int32 i = 0; i < lines.count; ++i)
        segments.push_back(SegmentOf(lines[i]));
    // The indices refer to the collected list, which does not shrink as elements are deleted, so
    // they stay valid through the loop.
    for (const Int32 j : CrossingLinesToRemove(segments))
        ACAPI_Element_Delete(&lines[j].header, 1);
    return true;
}
