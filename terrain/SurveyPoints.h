// terrain/SurveyPoints.h - the survey-point tool: points placed one click at a time with the
// point palette, selected points edited, and the points kept in step after host edits.
//
// A survey point is a hotspot tagged kind 1 (code, running number, height, comment). Running
// numbers wrap after 99999 to 0. Two points never share a position (x and y within 1e-7). The
// tool reads the point section and its dialogs through InstalledTerrainInputServices().
#pragma once

#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

// Message numbers: 0 done or cancelled, 42 not the floor plan, 12 the point input failed.
Int32 InputSurveyPoints(PointSettings& settings);
// 0 done or cancelled, 43 a host call failed.
Int32 EditSurveyPoints(PointSettings& settings, const MV_List<API_Element>& points);

// One point asked for: true with the click in settings.position; false when the input ends
// (error 0 the user's cancel, 12 a failed input). A click on a survey point shows message 31
// and asks again.
bool AskNextSurveyPoint(PointSettings& settings, Int32& error);
// Creates the hotspot at settings.position on the current story and tags it; the number then
// advances (wrapping) and the settings go back into the point section.
bool CreateSurveyPoint(PointSettings& settings);
// settings := layer and pen of the first selected point, height, number, code and comment of
// its tag; false when the tag cannot be read.
bool PrepareSurveyPointEdit(PointSettings& settings, const MV_List<API_Element>& selection);
// The flagged fields (settings.modified) into every selected point; false on a host failure.
bool ChangeSurveyPoints(PointSettings& settings, const MV_List<API_Element>& selection);
// The settings pair over settings (editing header); true when cancelled.
bool PointSettingsDialogLoop(PointSettings& settings, Int32 editedCount);

// The next running number after n.
Int32 NextPointNumber(Int32 number);

// The steps of the change dispatcher (see OnPointElementEvent in TerrainServices.h). New and
// copied points: a copy on another point's position is deleted, the others take the section's
// code, comment and running number and keep their own height. Edited points: one moved onto
// another point goes back, and break lines follow the moved ones. Loose break lines (an end on
// no survey point) are deleted; nothing is done while the 3D window is current.
bool RenumberCopiedPoints(const MV_List<API_Elem_Head>& heads);
bool OnSurveyPointsEdited(const MV_List<API_Elem_Head>& heads, const MV_List<API_Element>& parents);
bool DropLooseBreakLines();
