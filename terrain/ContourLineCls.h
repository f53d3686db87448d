// terrain/ContourLineCls.h - the contour-lines tool class.
//
// A terrain's contour lines are drawn by one object of GX3_CONTOURLINES beside the terrain
// mesh, tagged kind 5 with the terrain's identifier; its "macro_name" names the terrain's
// frozen model part (ContourObjectPart.h). The tool holds its contour settings (all zero at
// construction: the command fills them from the terrain's object or from defaults), the
// contour-altitude record with its change flags, and the terrain's contour-lines objects in
// the host's order. defaults points at the contour tool's defaults (the settings' contour
// section), which an accepted dialog replaces; without it the built-in defaults are read and
// nothing is kept. Results are message numbers: 0 done or cancelled, 43 a host call failed.
#pragma once

#include "ToolBase.h"

#include "model/SettingsRecords.h"

struct MV_Segment2D;
struct CalculationVolume;

// The modes of a placed contour object: which of "contour_line", "gradiente" and "scarpate"
// its placement sets.
constexpr Int16 ContourModeLines = 0;
constexpr Int16 ContourModeGradient = 1;
constexpr Int16 ContourModeSlopes = 2;

// What the tool needs of the layers above it, installed by the shell: the settings dialog pair
// over a record (true when confirmed; changed then holds the confirming dialog's flags) and
// the user messages. Left null: the pair counts as cancelled and messages are not shown.
struct ContourDialogServices {
    bool (*runSettingsPair)(ContourSettings& settings, UInt8 (&changed)[27], double lowest,
                            double highest, bool useRange, Int16 headerMode,
                            Int32 editedEntityCount) = nullptr;
    void (*showMessage)(Int16 message) = nullptr;
};
void SetContourDialogServices(const ContourDialogServices& services);
const ContourDialogServices& InstalledContourDialogServices();

// The contour object's element ID text.
extern const char* const ContourObjectIdText;  // "Glebix"

class ContourLineCls : public BaseCls {
public:
    ContourSettings settings;
    UInt8 changed[27] = {};                 // one per settings index 0 to 26
    ContourAltitudeSettings altitude;
    UInt8 altitudeChanged[5] = {};
    MV_List<API_Element> objects;           // the terrain's contour-lines objects
    Int16 gradient = 0;
    Int16 loadedGradient = 0;
    bool showsContourLines = false;
    API_Guid placedGuid = {};
    ContourSettings* defaults = nullptr;    // the contour tool's defaults; not owned
    Int16 headerMode = 0;                   // the basic dialog's header (SettingsDialog.h)
    Int32 editedEntityCount = 0;

    // Places the contour object of the loaded terrain (the library part index must be that of
    // GX3_CONTOURLINES) calling the part name; mode and value as the constants above. With a
    // template its record is copied. Sets placedGuid; false when nothing was created.
    bool CreateObject(const MV_String& name, Int16 mode, Int16 value,
                      const MV_List<CalculationVolume>* quantities,
                      const API_Element* templateElement) override;
    // With hadObjects the first old object's parameters, all but the size, box, model name,
    // settings and (with quantitiesGiven) quantities, go over to the placed one, and every old
    // object is deleted.
    void UpdateObject(bool hadObjects, bool quantitiesGiven) override;

    // Tool operations (message numbers).
    Int32 DoContourLinesForTerrain(const API_Element& terrain);
    // The altitude and attributes of the selected survey points and break lines, proposed from
    // the first of each; the flagged fields change in one undoable step. Nothing changes on
    // cancel; the accepted values do not become defaults.
    Int32 DoContourAltitudeEdit(const MV_List<API_Element>& points,
                                const MV_List<API_Element>& lines);
    // The curves' segments become break lines and survey points at the altitude the pair
    // confirms (the defaults then take its values), and the curves are deleted, in one undoable
    // step; the curves stay when anything failed.
    Int32 DoContourAltitudeFromCurves(const MV_List<MV_Segment2D>& chains,
                                      const MV_List<API_Elem_Head>& heads);
    // The contour-altitude pair over altitude; true when cancelled, else altitudeChanged holds
    // its flags.
    bool RunContourAltitudeDialogs();
    // The break lines and survey points of the chains' segments at altitude.altitude, in one group:
    // a line per segment, a point at each segment's begin, then at each one's end, unless a
    // point of this run lies there (x and y within 1e-7); codes, comments and running numbers
    // from the installed point section. Inside the caller's undoable step; 0 or 43 (the
    // elements made before a failure stay).
    Int32 CreateAltitudePointsAndLines(const MV_List<MV_Segment2D>& chains);
    // The flagged fields of altitude (altitudeChanged: altitude, point pen, line pen, line
    // type, layer) into the points (height in the tag, pen, layer) and the lines (pen, line
    // type, layer). Inside the caller's undoable step; false on the first failure.
    bool ChangeAltitudeElements(MV_List<API_Element>& points, MV_List<API_Element>& lines);
    void EditDefaultContourSettings();
    // The dialog pair over settings; true when cancelled. With altitudesFromTerrain the
    // terrain's lowest and highest altitudes are proposed. On OK changed holds its flags.
    bool RunContourSettingsDialogs(bool altitudesFromTerrain);

    // Appends the terrain's contour objects (tag kind 5 naming the terrain) to objects;
    // found (may be null) := objects is not empty.
    void FindContourObjects(bool* found);
    // settings := the first object's (layer and line type from its record) or the defaults;
    // shows := its "contour_line" is 1; with readGradient, value := its "gradiente" (1 when
    // there is no object), else 0. False when the object's parameters cannot be read.
    bool LoadContourSettings(bool& shows, bool readGradient, Int16& value);
    // The flagged fields of settings into every object, "contour_line" and "language" with
    // them; inside the caller's undoable step.
    Int32 ApplyContourSettingsToObjects(bool shows, bool fromTerrainEdit, Int16 value,
                                        bool gradientChanged);
    // The steps around a terrain edit, in this order; and the object of a new terrain.
    Int32 LoadTerrainForContours(const API_Element& terrain);
    Int32 AddGradientContourObject();
    Int32 UpdateContourObjectsAfterTerrainEdit();
    Int32 AddContourLinesToNewTerrain(const API_Element& terrain);
    // "language" of the placed object := the current language; failures are ignored.
    void SetContourObjectLanguage();
};

// Each field 0-2 and 5-26 whose flag is set takes the value from source; the others keep
// target's. Layer and line type (3, 4) live in the element record and are left alone.
void MergeChangedContourSettings(const UInt8 (&changed)[27], ContourSettings& target,
                                 const ContourSettings& source);

// The steps above for the terrain of a GUID, as the terrain commands call them: 43 when the
// terrain cannot be read.
Int32 LoadTerrainForContours(ContourLineCls& tool, const API_Guid& terrain);
Int32 AddGradientContourObject(ContourLineCls& tool);
Int32 UpdateContourObjectsAfterTerrainEdit(ContourLineCls& tool);
Int32 AddContourLinesToNewTerrain(ContourLineCls& tool, const API_Guid& terrain);

// The change dispatcher's step for new and copied elements: every editable contour object among
// the heads has its "macro_name" emptied and is deleted, so that a contour object is never
// duplicated. False (nothing deleted) when a "macro_name" cannot be cleared.
bool DeleteCopiedContourObjects(const MV_List<API_Elem_Head>& heads);
