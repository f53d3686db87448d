// terrain/BreakLines.h - the break-line (constraint) tool: lines drawn from survey point to
// survey point, selected lines edited, and the lines kept consistent after host edits.
//
// A break line is a line tagged kind 2 whose two ends lie on survey points of its story (x and
// y within 1e-7). Two break lines may meet at an end but never cross. The tool reads the
// constraint section and its dialogs through InstalledTerrainInputServices().
#pragma once

#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

#include <vector>

struct PlaneSegment;

// Message numbers: 0 done or cancelled, 42 not the floor plan, 12 / 13 the point or the line
// input failed.
Int32 DoConstraint(ConstraintSettings& settings);
// 0 done or cancelled, 43 a host call failed.
Int32 DoConstraintFromElements(ConstraintSettings& settings, const MV_List<API_Element>& lines);

// Creates the line element as it stands (begC, endC and the rest set), observes it and gives it
// the tag of kind 2; false when either fails.
bool CreateTaggedBreakLine(API_Element& line);
// One segment asked for (continuing: from start, without asking for it); true when a segment
// from start to end is to be created. False ends the chain: error 0 (cancelled, or the end
// clicked on the start), 12 or 13.
bool InputConstraint(ConstraintSettings& settings, API_Coord3D& start, API_Coord3D& end,
                     bool continuing, Int32& error);
bool CreateBreakLine(const ConstraintSettings& settings, const API_Coord3D& start,
                     const API_Coord3D& end);
// The settings pair (header mode 2 creation, 3 editing); true when cancelled.
bool ConstraintDialogLoop(ConstraintSettings& settings, Int16 headerMode, Int32 editedCount);
// The flagged fields (settings.modified) into every line, in one undoable step.
bool ChangeConstraintLines(const ConstraintSettings& settings, const MV_List<API_Element>& lines);

// The steps of the change dispatcher: new or copied break lines with an end off the survey
// points are deleted; an edited line's end dragged off its point goes back; of two crossing
// break lines the later is deleted. Nothing is done unless the floor plan is in front.
bool CheckNewBreakLines(const MV_List<API_Elem_Head>& heads);
bool OnBreakLinesEdited(const MV_List<API_Elem_Head>& heads, const MV_List<API_Element>& parents);
bool RemoveCrossingBreakLines();

// Which lines (indices, ascending) the crossing check removes: each surviving line, in order,
// removes every later surviving line it crosses (BreakLinesCross of Geometry.h). The plain scan
// over every pair and the indexed one give the same answer.
std::vector<Int32> CrossingLinesToRemovePlain(const std::vector<PlaneSegment>& lines);
std::vector<Int32> CrossingLinesToRemove(const std::vector<PlaneSegment>& lines);
