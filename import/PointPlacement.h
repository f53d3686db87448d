// import/PointPlacement.h - the read points of a text point file or a grid placed as survey
// points: host hotspots with the add-on's tag of kind 1, in one undoable command.
//
// Every point is shifted by ImportOffset and created at height 0 on the current story with the
// importer's pen and layer; its height, code and comment go into its tag. With a limited import
// only the points inside the import area (edges included) are placed. The process window counts
// the points in phases of 100000. With "Overwrite original code" every point gets the point
// settings' code and the running point number, which wraps at 100000. The command is all or
// nothing: when a hotspot cannot be created or tagged, it reports the error to the host, which
// rolls the whole step back, so the project stays as it was and the running number is not used
// up. The importer's pen and layer (with overwrite code also its code and running number) are
// then written back into the global point settings, and the drawing is rebuilt and zoomed.
#pragma once

#include "AscGridReader.h"
#include "TextPointReader.h"

#include "model/SettingsRecords.h"

#include "HostElements.h"

#include <functional>

// Points per phase of the process window.
constexpr Int32 PlacementPhaseSize = 100000;
// Running point numbers wrap at this value.
constexpr Int32 PointNumberModulo = 100000;

// True when every point could be placed; false when the host gave no hotspot defaults (nothing
// changed, nothing rebuilt) or a point could not be created or tagged (the step rolled back).
// globalPoints: the point section of the global settings.
bool PlaceImportedPoints(ASCFile::ASCFileCls& importer, PointSettings& globalPoints);
bool PlaceTextFilePoints(TextFileCls& importer, PointSettings& globalPoints);

// Runs body as the import's one undoable step with CreatingOwnElements set (cleared again when
// created stayed false): when body answers false or the host refuses the step, the step is
// rolled back, the flag cleared and the settings' running number restored; false then.
bool RunPlacementStep(PointSettings& settings, const bool& created,
                      const std::function<bool()>& body);

// The host's defaults of a hotspot (height 0) and of a line, with no group, on the current
// story, with the pens and line type of the settings; false when the host gives none.
bool GetPlacementTemplates(API_Element* hotspot, const PointSettings& points, API_Element* line,
                           const ConstraintSettings& lines);
// A survey point from the hotspot template at (x, y), observed, with the tag of kind 1: its
// height, the settings' code when withCode, and the running number (advanced). A line from the
// template from a to b, observed, with the tag of kind 2. *created is set once the element
// exists; false when it or its tag could not be made.
bool CreateSurveyPoint(API_Element& hotspot, double x, double y, double height,
                       PointSettings& settings, bool withCode, bool* created);
bool CreateTemplateBreakLine(API_Element& line, const API_Coord& a, const API_Coord& b,
                             bool* created);
// The number of process-window phases for a count of points.
Int32 PlacementPhases(Int32 points);
