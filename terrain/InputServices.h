// terrain/InputServices.h - what the survey-point and break-line tools need of the layers
// above them, installed by the shell at start-up.
//
// The settings sections the tools read and write back, the floor-plan step, the layer check,
// the user messages (list 32520), the read-out that follows the selected terrain mesh, the
// cursor feedback of point input, the modeless point palette and the settings pairs. A null
// service counts as failed (the floor-plan step, the layer check), cancelled (a pair) or does
// nothing; a null section makes the tools fail before they change anything.
#pragma once

#include "common/ToolsPlt.h"
#include "model/SettingsRecords.h"

#include "common/MVList.h"

#include "HostElements.h"
#include "HostInput.h"

#include <cstring>

struct TerrainInputServices {
    PointSettings* pointSection = nullptr;
    ConstraintSettings* constraintSection = nullptr;
    MV_ToolsPlt* toolPalette = nullptr;
    RubberLineInfoProc cursorFeedback = nullptr;
    bool (*ensureFloorPlan)() = nullptr;
    bool (*checkLayerUsable)(Int16 layer) = nullptr;
    void (*showMessage)(Int16 message) = nullptr;
    void (*trackSelectedMesh)() = nullptr;
    // The point palette over the point section: opened (its state reset first), filled from
    // the section, read into the section, closed.
    void (*openPointPalette)(PointSettings& section) = nullptr;
    void (*pointPaletteInit)() = nullptr;
    void (*pointPaletteAccept)() = nullptr;
    void (*closePointPalette)() = nullptr;
    // The pairs over a record with the header; true when confirmed, the record's modified
    // flags then mark what the pair changed.
    bool (*runPointPair)(PointSettings& settings, Int16 headerMode, Int32 editedCount) = nullptr;
    bool (*runConstraintPair)(ConstraintSettings& settings, Int16 headerMode,
                              Int32 editedCount) = nullptr;
    // How curves become chords, and its dialog for curves of that smallest diameter (true
    // when confirmed).
    CurveSegmentationRec* curveSegmentation = nullptr;
    bool (*runCurveSegmentation)(CurveSegmentationRec& settings,
                                 double smallestDiameter) = nullptr;
    // The contour-altitude defaults and their pair (true when confirmed; changed then marks
    // what the pair changed: altitude, point pen, line pen, line type, layer).
    ContourAltitudeSettings* contourAltitudeSection = nullptr;
    bool (*runContourAltitudePair)(ContourAltitudeSettings& settings, UInt8 (&changed)[5],
                                   Int16 headerMode, Int32 editedCount) = nullptr;
};
void SetTerrainInputServices(const TerrainInputServices& services);
const TerrainInputServices& InstalledTerrainInputServices();

// What both tools share: message n through the installed services (nothing without them); x and
// y each within 1e-7; the first survey point at a position (skipping the one of other); a change
// mask with nothing marked and a field of it marked.
void ShowInputMessage(Int16 message);
bool PointsCoincide(const API_Coord& a, const API_Coord& b);
const API_Element* SurveyPointAt(const MV_List<API_Element>& points, const API_Coord& at,
                                 const API_Guid* other = nullptr);
API_Element EmptyChangeMask();
template <typename Field>
void MarkMaskField(Field& field)
{
    std::memset(static_cast<void*>(&field), 0xFF, sizeof(field));
}
