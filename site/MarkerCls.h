// site/MarkerCls.h - the level and point marker tool class.
//
// Point markers label every survey point of a story (one object per story, replaced at every
// placement); level markers show terrain heights, one object per clicked point or one object
// holding a grid of heights over the whole terrain. Selected markers are edited field by field.
// Every change is one undoable step that reports its failure to the host, so a failed step
// leaves nothing half made and no undo entry.
#pragma once

#include "terrain/ToolBase.h"

#include "model/ParamNames.h"
#include "model/SettingsRecords.h"

constexpr size_t MarkerFieldCount = 16;
// A grid node where no height was found.
constexpr double MarkerNoHeight = -9999999999.0;

// The grid laid over a terrain box through an anchor: node (c, r) at (x0 + c sx, y0 + r sy).
struct MarkerGrid {
    double x0 = 0.0, y0 = 0.0;
    Int32 columns = 0, rows = 0;
};
enum class MarkerGridLayout { Laid, BadStep, TooManyNodes };
// The origin one step or less below and left of the box on the lattice through the anchor (an
// anchor on the box's minimum moves one full step out), the nodes reaching one step or less
// beyond its maximum. Steps must be finite and above 0, and columns x rows at most 2^31 - 1.
MarkerGridLayout LayOutMarkerGrid(const double box[6], API_Coord anchor, double stepX,
                                  double stepY, MarkerGrid& grid);

// The question with the node count; false when the user answers "No".
bool AskToLayOutMarkerGrid(const MarkerGrid& grid);

// A survey point's label: the code, a blank and the number with at least five digits.
MV_String PointMarkerLabel(const MV_String& code, Int32 number);
// Fields 0 and 2 to 15 whose flag is set, from source into target (the layer travels through
// the element record).
void CopyChangedMarkerFields(const UInt8 (&changed)[MarkerFieldCount], MarkerSettings& target,
                             const MarkerSettings& source);
// Every field 0 but the marker type; the font empty.
void ClearMarkerSettings(MarkerSettings& settings);

class MarkerCls : public BaseCls {
public:
    MarkerSettings settings;                  // the built-in defaults
    UInt8 changed[MarkerFieldCount] = {};     // set by the dialogs
    API_Coord3D point{};                      // the clicked point and the terrain height there
    MV_List<API_Coord3D> markerCoords;        // per survey point of the story
    MV_List<MV_String> markerLabels;
    MV_List<MV_String> markerComments;
    MarkerGrid grid;
    MV_List<double> gridHeights;              // row by row

    // Handed over by the command entry: the markers' section of the global settings (copied in
    // before the dialogs, back after an accepted placement), the edited count of the dialogs,
    // the import offset and how messages inside an input loop are shown.
    MarkerSettings* section = nullptr;
    Int32 editedCount = 0;
    API_Coord importOffset{};
    void (*showMessage)(Int32 message) = nullptr;
    Int32 markerPartIndex = -1;

    MarkerCls();

    // Tool operations (message numbers).
    Int32 PlacePointMarkers();
    Int32 EditMarkers(const MV_List<API_Element>& levelMarkers,
                      const MV_List<API_Element>& pointMarkers);
    Int32 PlaceLevelMarkers(const API_Element& terrain);
    Int32 RecomputeMarkers(const API_Element& terrain, const API_Element& levelMarker);

    // The dialog pair over the settings: 0 accepted (settings and flags taken), 1 cancelled.
    Int32 MarkerDialogLoop(bool levelMarkers, bool multiEdit, bool pointOnly, Int16 headerMode);

private:
    Int32 PlaceSingleLevelMarkers(const MV_Poly& outline);
    Int32 PlaceLevelMarkerGrid(const MV_Poly& outline);
    // True with the accepted click in point (clicks off the terrain show 47 and ask again);
    // false with the message in *message (0 on cancel, 12 for another input error).
    bool AskPointOnTerrain(const MV_Poly& outline, Int32* message);
    bool CreatePointMarkerObject();
    bool CreateSingleLevelMarker();
    bool CreateLevelMarkerGrid(const MV_Poly& outline);
    void ComputeLevelMarkerGrid(const MV_Poly& outline);
    bool ReadSelectedMarkerSettings(const MV_List<API_Element>& levelMarkers,
                                    const MV_List<API_Element>& pointMarkers);
    bool ApplyMarkerEdits(const MV_List<API_Element>& levelMarkers,
                          const MV_List<API_Element>& pointMarkers);
    // The marker object record on the story at the position, its memo the part's defaults.
    bool PrepareMarkerRecord(Int32 partIndex, Int16 story, API_Coord position,
                             API_Element& element, API_ElementMemo& memo);
    bool CreateMarker(API_Element& element, API_ElementMemo& memo, Int32 kind);
    bool WriteTerrainOffsets(MarkerLP& lp);
};
