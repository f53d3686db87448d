// earthworks/WallCls.h - the wall tool class: one GX3_WALL object along an open polyline draped
// on a terrain, cut by the terrain ('SSUD', the wall the target) so that it stands on the
// ground; its defaults, the editing of placed walls, their update after a terrain edit and the
// unlinking of walls the user copies.
//
// The wall's frame: x, y of its line relative to the object's position (the line's first
// vertex), z absolute; the object stands on the terrain's story at the mesh's level, and
// "original_mesh_level" (story level + mesh level) is what the part subtracts from the line's
// heights. Arcs of the polyline become chords (the wall's own arc resolution, at least one per
// arc) before the line is draped.
#pragma once

#include "terrain/ToolBase.h"

#include "model/SettingsRecords.h"

constexpr size_t WallFieldCount = 12;

class WallCls : public BaseCls {
public:
    WallSettings settings;                 // cleared, then the built-in defaults
    UInt8 modified[WallFieldCount] = {};   // one per settings field, set by an edit's dialogs

    // Handed over by the command entry: the wall section of the global settings (copied in
    // before the dialogs, back after an accepted creation or defaults dialog).
    WallSettings* section = nullptr;
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    Int32 wallPartIndex = -1;              // GX3_WALL, found at the start of a placement
    MV_List<MV_Coord3DLong> line;          // the wall's line in plan, draped by DrapeWallLine

    WallCls();

    // Tool operations (message numbers).
    Int32 EditWalls(const MV_List<API_Element>& walls);
    Int32 PlaceWall(const API_Element& polyline, const API_Element& terrain);
    void WallDefaults();
    // Inside the caller's undoable command; false on failure (the wall then as it was, or
    // linked again when only the link could not be remade).
    bool RecomputeWalls(const API_Element& wall);

    // The dialog pair over the settings: 0 accepted (settings and modified flags taken), 1
    // cancelled.
    Int32 WallSettingsLoop();
    bool ReadWallSettings(const MV_List<API_Element>& objects);
    bool ApplyWallChanges(const MV_List<API_Element>& objects);
    // Every point of the line gets the terrain's height below it (inside the caller's step);
    // false when a point lies off the terrain or a probe fails.
    bool DrapeWallLine();
    // Creates, tags and links the object along the draped line (inside the caller's step).
    bool CreateWallObject();
};

// The line of an input path: its vertices, each arc replaced by resolution chords (below 1
// taken as 1) whose inner points lie on the arc, in the arc's own sense. Heights 0, codes 0.
void SegmentWallPath(const MV_List<PrimPoly>& edges, Int32 resolution,
                     MV_List<MV_Coord3DLong>& line);
// The edited value of every field whose flag is set into the object's settings (fields 8 and 9
// go through the element record's layer and the ID text).
void MergeModifiedWallFields(const UInt8 (&modified)[WallFieldCount], WallSettings& object,
                             const WallSettings& edited);
// Walls copied by the user lose their terrain: "IDterrain" -1, the tag's terrain the null GUID,
// no solid links. True when every wall among the heads was handled.
bool DetachCopiedWalls(const MV_List<API_Elem_Head>& heads);

// The change dispatcher's hook of the walls: code 1 while the add-on creates its own elements
// answers true; codes 1 and 2 detach the copied walls and answer the verdict; every other code
// answers true.
bool OnTerrainEditWalls(Int32 code, MV_List<API_Elem_Head>& heads);
