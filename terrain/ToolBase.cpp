// terrain/ToolBase.cpp - construction and release of the tool base classes, the terrain
// loading and the small conversions beside them.
#include "ToolBase.h"

#include "ElementUtils.h"
#include "Geometry.h"

#include "common/SettingsStore.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"

#include <cstring>
#include <utility>

BaseCls::BaseCls()
    : skirtMaterial(0), skirtDepth(0.0), lowestZ(0.0), highestZ(0.0), closed(false),
      libPartIndex(-1)
{
    std::memset(&terrainElement, 0, sizeof(terrainElement));
    std::memset(&inputHead, 0, sizeof(inputHead));
    std::memset(&ownElement, 0, sizeof(ownElement));
    SetEmptyBox(terrainBox);
    ResetElemInfo(terrainInfo);
}

BaseCls::~BaseCls()
{
    ResetBaseCls();
}

bool BaseCls::CreateObject(const MV_String&, Int16, Int16, const MV_List<CalculationVolume>*,
                           const API_Element*)
{
    return true;
}

void BaseCls::UpdateObject(bool, bool)
{
}

void BaseCls::ResetBaseCls()
{
    std::memset(&terrainElement, 0, sizeof(terrainElement));
    ResetElemInfo(terrainInfo);
    frameA.Clear();
    frameB.Clear();
    vertices.Clear();
    planVertices.Clear();
    edges.Clear();
    segments.Clear();
    prims.Clear();
    std::memset(&inputHead, 0, sizeof(inputHead));
}

BaseRSWCls::~BaseRSWCls()
{
    ResetBaseRSWCls();
}

void BaseRSWCls::ResetBaseRSWCls()
{
    firstSideEdges.Clear();
    secondSideEdges.Clear();
    firstSidePoints.Clear();
    secondSidePoints.Clear();
}

bool LoadTerrain(BaseCls& tool, const API_Element& terrain, bool switchDatabase)
{
    tool.terrainElement = terrain;
    SetEmptyBox(tool.terrainBox);
    if (GetElementBounds(tool.terrainBox, terrain.header.guid) != NoError)
        return false;
    // The host reads elements only in their own database: in the 3D window the outline needs
    // the floor plan as much as the tag does, so one switch serves both.
    const bool in3D = switchDatabase && IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    // The frame walks the outline from the cut vertex near the upper corner back to the one
    // near the lower corner along the outline's upper-left side, which holds for a clockwise
    // outline only; a counter-clockwise one would give two frames that both cover the terrain.
    MV_Poly outline;
    const bool read =
        ReadElemTagFields(tool.terrainInfo, ElemKindTerrain, tool.terrainElement, false) &&
        outline.SetFromElement(tool.terrainElement.header, 1);
    if (in3D)
        SwitchDatabase(APIDb_3DModelID);
    if (!read)
        return false;
    OutlineFrame frame;
    if (!BuildOutlineFrame(frame, tool.terrainBox, outline, TerrainFrameMargin))
        return false;
    tool.frameA = frame.frameA;
    tool.frameB = frame.frameB;
    tool.skirtMaterial = terrain.mesh.sideMat;
    tool.skirtDepth = terrain.mesh.skirtLevel;
    tool.lowestZ = tool.terrainBox[2];
    tool.highestZ = tool.terrainBox[5];
    return true;
}

bool LowerTerrainBottom(const BaseCls& tool, double level)
{
    // The skirt field is a depth: the bottom lies at the story's level plus the mesh level minus
    // it. A design surface at or below the bottom gets ground under it, 1 m deep.
    const double base = GetStoryLevel(tool.terrainElement.header.floorInd) +
                        tool.terrainElement.mesh.level;
    const double bottom = base - tool.terrainElement.mesh.skirtLevel;
    if (!(level < bottom + CoordTolerance))
        return true;
    API_Element values = tool.terrainElement;
    values.mesh.skirtLevel = base - (level - 1.0);
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    reinterpret_cast<UInt8*>(&mask.mesh.skirtLevel)[0] = 0xFF;
    API_Elem_Head head = tool.terrainElement.header;
    return ACAPI_Element_ChangeParameters(&head, 1, &values, nullptr, &mask) == NoError;
}

Int32 CountOutlineVertices(const BaseCls& tool)
{
    Int32 arcs = 0;
    for (Int32 i = 0; i < tool.edges.count; ++i)
        if (!tool.edges[i].straight)
            ++arcs;
    return arcs;
}

bool FromUniString(MV_String& out, const std::u16string& text)
{
    // Filled apart and handed over whole, so that a failed reservation leaves out untouched.
    if (text.size() >= size_t(UInt32(-1)))
        return false;
    const UInt32 length = UInt32(text.size());
    MV_String fresh;
    if (!fresh.Reserve(length + 1, false))
        return false;
    if (length > 0)
        std::memcpy(fresh.buffer, text.data(), size_t(length) * sizeof(GS::UniChar));
    fresh.buffer[length] = 0;
    fresh.length = length;
    std::swap(out.buffer, fresh.buffer);
    std::swap(out.length, fresh.length);
    std::swap(out.capacity, fresh.capacity);
    return true;
}

IO::Location& MakeLocation(const MV_String& path, IO::Location& location)
{
    location = PathLocation(path);
    return location;
}

MV_Coord3DLong CopyCoord3DLong(MV_Coord3DLong& target, const MV_Coord3DLong& source)
{
    target.x = source.x;
    target.y = source.y;
    target.z = source.z;
    target.code = source.code;
    return target;
}

MV_CoordLong CopyCoordLong(MV_CoordLong& target, const MV_CoordLong& source)
{
    target.x = source.x;
    target.y = source.y;
    target.code = source.code;
    return target;
}
