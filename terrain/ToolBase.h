// terrain/ToolBase.h - the base of the tool classes and the records it keeps.
//
// BaseCls holds the terrain a tool works on (the mesh record, its box, tag fields, frame
// polygons and skirt values), the primitives read from the tool's input element, the tool's own
// object and its library-part index. BaseRSWCls adds the band data of roads and sidewalks. Tool
// objects live on the stack of one command; destruction releases every list.
#pragma once

#include "common/Constants.h"
#include "common/MVList.h"
#include "common/MVString.h"
#include "common/Poly.h"
#include "model/ElemTag.h"

#include "HostElements.h"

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

// The empty extent: minima and maxima of a box that holds nothing.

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

// Fills the tool's terrain part from the mesh; switchDatabase: switch to the
// floor-plan database first. A fake until the terrain loading lands (ToolBaseFake.cpp): it
// logs switchDatabase as the value, and the number 0 succeeds.
bool LoadTerrain(BaseCls& tool, const API_Element& terrain, bool switchDatabase);
