// site/OutlineCls.h - the outline tool: the work record of one outline command and its three
// ways to an outline fill.
//
// An outline is a fill on the current story, tagged with kind 3, whose corners all lie on survey
// points: the boundary a terrain is later built from. It is made from a guide polygon that the
// user draws (InputOutline) or selects as a fill (OutlineFromElement): the survey points in a
// corridor around the guide are chained along it (site/OutlineSearch.h). A selected outline is
// made again with new attributes (EditOutline). Each operation answers a message number for
// the command entry (0: nothing to show) and changes the project in one undoable step; a build
// that fails changes nothing.
#pragma once

#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

#include <vector>

// Search modes.
constexpr UInt8 OutlineSearchRectangular = 0;
constexpr UInt8 OutlineSearchPolygonal = 1;
// The opening angle every command starts with: 30 degrees.
constexpr double DefaultOutlineSearchAngle = 0.5235987755982988;

struct OutlineCls {
    OutlineSettings settings;            // the attributes of the outline fill
    API_Elem_Head elementHead{};         // the selected fill (source or edited outline)
    UInt8 searchMode = OutlineSearchPolygonal;
    double corridor = 0.0;               // the full width before the dialog, half of it after
    double searchAngle = DefaultOutlineSearchAngle;  // full opening angle, radians
    MV_List<API_Coord> outlineVertices;  // the guide polygon, closed
    MV_List<API_Coord> outerOffset;      // corridor boundary left of the guide's sides
    MV_List<API_Coord> innerOffset;      // and right of them
    MV_List<Int16> outerCorners;         // guide corner (from 1) of each offset vertex
    MV_List<Int16> innerCorners;
    MV_List<API_Coord> candidates;       // survey points in the corridor, in the host's order
    MV_List<API_Coord> resultVertices;   // the corners of the outline to make
    std::vector<Int32> bandStarts;       // where each band's chain starts in resultVertices (at
                                         // the corner it shares with the chain before)
    API_Elem_Head outlineHead{};         // the outline fill made last

    // The survey points of every story, read once per operation (OutlineSurveyPoints): the
    // dialog's corridor, the rectangle and the search all ask for them, and nothing changes
    // the model in between.
    struct SurveyPoint {
        API_Coord position;
        Int32 story;
    };
    std::vector<SurveyPoint> surveyPoints;
    bool surveyPointsRead = false;

    // What the command entry hands over: the outline section of the settings object (read
    // before the dialogs, written back after an accepted creation) and the number of edited
    // elements the editing dialogs' header shows.
    OutlineSettings* defaults = nullptr;
    Int32 editedEntityCount = 0;
    Int16 dialogHeaderMode = 0;          // set by each operation before its dialogs

    OutlineCls() = default;
    explicit OutlineCls(OutlineSettings& sectionDefaults) : defaults(&sectionDefaults) {}
    OutlineCls(const OutlineCls&) = delete;
    OutlineCls& operator=(const OutlineCls&) = delete;
};

// The three operations of the command entry.
Int32 InputOutline(OutlineCls& outline);
Int32 OutlineFromElement(OutlineCls& outline, const API_Elem_Head& hatch);
Int32 EditOutline(OutlineCls& outline, const API_Elem_Head& hatch);

// The settings pair over the record; inputFlag offers the search mode, editFlag locks the
// corridor. True when the user cancelled. On OK the record holds the settings, half the width
// typed (the offset distance), the angle in radians and the mode.
bool OutlineSettingsDialog(OutlineCls& outline, bool inputFlag, bool editFlag);
// The survey points of the plan (every story), read on the first call of the operation.
const std::vector<OutlineCls::SurveyPoint>& OutlineSurveyPoints(OutlineCls& outline);
// The corridor before the dialog: a 25th of the diagonal of the survey points' box, 2.0
// without survey points.
void DefaultCorridorWidth(OutlineCls& outline);
// The attributes of the fill named by the element head into the settings (unchanged when it
// cannot be read).
void ReadOutlineAttributes(OutlineCls& outline);
// The new outline fill from the result vertices (closed) with the settings, tagged; 0 or 43.
Int32 CreateOutlineHatch(OutlineCls& outline);
// The search and the new outline inside the caller's undoable step; the outlines to replace
// and the element to delete (or none) are deleted only once the new outline exists. 0 or the
// message; a failure leaves the project as it was.
Int32 BuildOutline(OutlineCls& outline, const MV_List<API_Element>& replaced,
                   const API_Elem_Head* toDelete);
