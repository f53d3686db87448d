// terrain/ContourLineCls.h - the contour-lines tool class.
//
// Holds the tool's contour settings (all zero at construction: the command fills them from the
// terrain's object or the contour section), the contour-altitude record with its change flags,
// and the terrain's contour-lines objects.
#pragma once

#include "ToolBase.h"

#include "model/SettingsRecords.h"

struct MV_Segment2D;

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

    // Tool operations (message numbers).
    Int32 DoContourLinesForTerrain(const API_Element& terrain);
    Int32 DoContourAltitudeEdit(const MV_List<API_Element>& points,
                                const MV_List<API_Element>& lines);
    Int32 DoContourAltitudeFromCurves(const MV_List<MV_Segment2D>& chains,
                                      const MV_List<API_Elem_Head>& heads);
    void EditDefaultContourSettings();

    // The rebuild of the terrain's contour-lines object. exists (may be null) := some object was
    // found; fromObject := the settings came from the terrain's object.
    void FindContourObjects(bool* exists);
    bool LoadContourSettings(bool& fromObject, bool fromSettings, Int16& value);
    // Message number; extra (may be null) is a record of the calling tool, handed on unread.
    Int32 ConvertModelToObject(Int32 mode, bool exists, Int16 value1, Int32 value2,
                               const void* extra, const API_Element* existing);
    void SetContourObjectLanguage();
};

// Around a terrain's edit and after its creation (0 or a message number): the terrain's
// contour objects and settings loaded before the dialog; a gradient object added when the
// terrain has none and the gradient is not 0; the dialog's settings applied to the existing
// objects; the objects of a new terrain.
Int32 LoadTerrainForContours(ContourLineCls& tool, const API_Guid& terrain);
Int32 AddGradientContourObject(ContourLineCls& tool);
Int32 UpdateContourObjectsAfterTerrainEdit(ContourLineCls& tool);
Int32 AddContourLinesToNewTerrain(ContourLineCls& tool, const API_Guid& terrain);
