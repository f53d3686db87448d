// terrain/ToolBase.h - the base of the tool classes and the records it keeps.
//
// BaseCls holds the terrain a tool works on (the mesh record, its box, tag fields, frame
// polygons and skirt values), the primitives read from the tool's input element, the tool's own
// object and its library-part index. BaseRSWCls adds the band data of roads and sidewalks. Tool
// objects live on the stack of one command; destruction releases every list. LoadTerrain is the
// only way the terrain part is filled; a few small conversions the whole add-on uses follow.
#pragma once

#include "common/Constants.h"
#include "common/MVList.h"
#include "common/MVString.h"
#include "common/Poly.h"
#include "model/ElemTag.h"

#include "HostElements.h"
#include "HostIO.h"

#include <string>

// Edge of a path: straight, or an arc with its midpoint, centre and radius.
struct PrimPoly {
    API_Coord begin;
    API_Coord end;
    bool straight;
    API_Coord midpoint;
    API_Coord centre;
    double radius;
};
// Edge of an outline in plan.
struct PrimSeg {
    API_Coord begin;
    API_Coord end;
    Int64 straight;  // a flag in an 8-byte slot
};
// Edge of an outline in 3D; the midpoint carries code 2 for an arc.
struct Prim {
    MV_Coord3DLong begin;
    MV_Coord3DLong end;
    MV_Coord3DLong midpoint;
    Int64 straight;
};

struct CalculationVolume;

class BaseCls {
public:
    API_Element terrainElement;           // the terrain mesh, copied in by LoadTerrain
    double terrainBox[6];                 // x, y, z minimum, then x, y, z maximum
    ElemInfo terrainInfo;                 // the terrain's tag fields
    MV_List<MV_CoordLong> frameA;         // frame polygons around the terrain's outline
    MV_List<MV_CoordLong> frameB;
    Int16 skirtMaterial;
    double skirtDepth;
    double lowestZ;
    double highestZ;
    API_Elem_Head inputHead;              // the element the tool was started on
    MV_List<MV_Coord3DLong> vertices;
    MV_List<MV_CoordLong> planVertices;
    MV_List<PrimPoly> edges;
    MV_List<PrimSeg> segments;
    MV_List<Prim> prims;
    bool closed;
    API_Element ownElement;               // the tool's own object
    Int32 libPartIndex;                   // -1 while unknown

    BaseCls();
    BaseCls(const BaseCls&) = delete;
    BaseCls& operator=(const BaseCls&) = delete;
    virtual ~BaseCls();

    // Slot 0: creates the tool's object; the base creates nothing and succeeds.
    virtual bool CreateObject(const MV_String& name, Int16 mode, Int16 value,
                              const MV_List<CalculationVolume>* quantities,
                              const API_Element* templateElement);
    // Slot 1: writes the tool's values into the object it created; the base does nothing.
    virtual void UpdateObject(bool hadObjects, bool quantitiesGiven);

protected:
    // Zeroes the terrain element and the input header, resets the tag fields, empties the lists.
    void ResetBaseCls();
};

// Base of the road and sidewalk tools: the band laid along a path.
class BaseRSWCls : public BaseCls {
public:
    MV_List<PrimPoly> firstSideEdges;
    MV_List<PrimPoly> secondSideEdges;
    Int32 firstSide = 0;
    Int32 lastSide = 0;
    MV_List<MV_Coord3DLong> firstSidePoints;
    MV_List<MV_Coord3DLong> secondSidePoints;

    BaseRSWCls() = default;
    ~BaseRSWCls() override;

protected:
    // Empties the four band lists; the base part is released after it.
    void ResetBaseRSWCls();
};

// The margin by which the frame polygons reach beyond the terrain's box.
constexpr double TerrainFrameMargin = 100.0;

// Fills the tool's terrain part from the mesh: the record, its 3D box, its tag (kind 4, read
// whatever the kind character), the frame polygons around its outline and margin, skirt
// material and depth, and the lowest and highest heights (the box's z extent). With
// switchDatabase, in the 3D window the tag and the outline are read in the
// floor-plan database, which is left again before returning. False when the box, the tag, the
// outline or the frame cannot be had (an untagged mesh has no tag); the fields written by then
// keep what was written. Shows nothing.
bool LoadTerrain(BaseCls& tool, const API_Element& terrain, bool switchDatabase);
// Gives a design surface whose lowest point is level (absolute) ground under it: when level is
// not above the terrain mesh's bottom (story level + mesh level - skirt depth), the skirt field
// := the depth that puts the bottom 1 below level (that field alone, one host parameter change;
// to be run inside the caller's undoable step). True when there is nothing to do or the host
// took the change; the tool's own fields are not touched.
bool LowerTerrainBottom(const BaseCls& tool, double level);
// The number of arc edges in the tool's edge list.
Int32 CountOutlineVertices(const BaseCls& tool);

// The host text's UTF-16 units into out, with its terminator. False only when no buffer can be
// had; out is then left as it was.
bool FromUniString(MV_String& out, const std::u16string& text);
// The host location of a path text (the null string gives the empty location); returns location.
IO::Location& MakeLocation(const MV_String& path, IO::Location& location);
// Copies x, y, z and the code into target and returns a copy of it.
MV_Coord3DLong CopyCoord3DLong(MV_Coord3DLong& target, const MV_Coord3DLong& source);
MV_CoordLong CopyCoordLong(MV_CoordLong& target, const MV_CoordLong& source);
