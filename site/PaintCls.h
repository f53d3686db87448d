// site/PaintCls.h - the coloured-area tool class.
//
// A coloured area is one GX3_PAINTER object per terrain, placed over the terrain's box and tagged
// kind 8 with the terrain's identifier and GUID. It holds polygons made from selected fills (each
// with its fill, pens, material and level difference) in the object's own frame, relative to the
// box's lower-left corner, and calls the terrain's frozen model part ("macro_name") to drape them
// on the terrain in 3D. A second placement on a terrain adds to its object; each fill goes to the
// terrain whose outline holds its first vertex. Results are message numbers: 0 done or
// cancelled, 10 a part or selection missing, 42 the floor plan or story not current, 43 the
// object not read, made or changed, 52 a fill over no terrain. Every failure leaves the project
// as it was.
#pragma once

#include "model/ColouredAreaParams.h"
#include "model/SettingsRecords.h"
#include "terrain/ToolBase.h"

constexpr size_t PaintFlagCount = 6;  // one per ColouredAreaSettings field

class PaintCls : public BaseCls {
public:
    ColouredAreaSettings settings;
    UInt8 modified[PaintFlagCount] = {};
    MV_List<API_Element> sourceElements;     // the fills to turn into polygons
    MV_List<PaintInfo> polygons;             // what is written into the object
    MV_List<PaintInfo> existingPolygons;     // those of the terrain's object
    MV_List<API_Element> existingObjects;    // the terrain's object (at most one is used)

    // What the command entry hands over: the tool's defaults (section 8), the general section
    // (field 7 the new polygons' material, field 8 their level difference), and the contour
    // lines' rebuild, which also saves the terrain's model part again (null: nothing rebuilt).
    ColouredAreaSettings* defaults = nullptr;
    GeneralSettings* general = nullptr;
    void (*refreshContourLines)(const API_Element& terrain) = nullptr;
    Int16 dialogHeaderMode = 0;
    Int32 editedEntityCount = 0;

    // Places the object of the loaded terrain over its box with the polygons, calling the part
    // name; tags it. False when nothing was made (or the tag was not written).
    bool CreateObject(const MV_String& name, Int16 mode, Int16 value,
                      const MV_List<CalculationVolume>* quantities,
                      const API_Element* templateElement) override;
    void UpdateObject(bool hadObjects, bool quantitiesGiven) override;

    // Tool operations (message numbers); libPartIndex is set first.
    Int32 EditPaints(const MV_List<API_Element>& areas);
    // The fills go each to the terrain under its first vertex (terrain is the one the selection
    // found, used when it is the only terrain); one dialog and one step per terrain, in the
    // project's terrain order. A cancel stops before the next terrain.
    Int32 PlacePaintAreas(const MV_List<API_Element>& hatches, const API_Element& terrain);
    void PaintDefaults();
    Int32 RecomputePaints(const API_Element& area);

    // The steps of a placement, for the loaded terrain.
    bool PolygonsFromElements();
    void FindPaintObjectOfTerrain();
    bool MergeExistingPaintPolygons();
    bool UpdatePaintObject();
    bool ReadPaintFromObject(const MV_List<API_Element>& objects);
    bool ChangePaintObjects(MV_List<API_Element>& objects, const MV_List<UInt8>* rowMarks);
    // Subtracts origin from every polygon vertex; withBase also from the base's outline lists.
    void TranslatePaintPolygons(API_Coord origin, bool withBase);

private:
    Int32 PlaceOnLoadedTerrain(const API_Element& terrain);
};

// The settings pair (basic first) over the tool's settings. With polygons (null: no list) their
// rows are edited; existingCount rows come first as the object's own. On OK the tool's modified
// flags, the polygons and the outputs given are set; true when cancelled.
bool PaintSettingsDialog(PaintCls& paint, MV_List<PaintInfo>* polygons, const Int32* existingCount,
                         bool editable, Int16* material, double* levelDifference,
                         MV_List<UInt8>* rowMarks);

// The change dispatcher's hook of the coloured areas: new elements (not the add-on's own) and
// copies that are coloured-area objects lose their terrain link and "macro_name"; every other
// code answers true.
bool OnTerrainEditPaints(Int32 code, MV_List<API_Elem_Head>& heads);
bool UnlinkCopiedPaints(const MV_List<API_Elem_Head>& heads);
