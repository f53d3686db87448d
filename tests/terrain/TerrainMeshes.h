// tests/terrain/TerrainMeshes.h - terrain meshes the stand-in draws, for the tests of the tools.
//
// DrawTerrainMesh sets the mesh tool's skirt depth and side material, draws a mesh through the
// corners (z the polygon heights) in one user action and tags it as a terrain (kind 4, its
// identity from the mesh's GUID and the number) unless told not to. PlanArea measures a closed
// coded point list of straight edges about its first point, so that projected coordinates keep
// their digits.
#pragma once

#include "common/MVList.h"
#include "model/ElemTag.h"
#include "hostcalls/ElementCalls.h"

#include "StandInProject.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace terrain_meshes {

struct TerrainMesh {
    std::vector<API_Coord3D> corners;
    double skirt = 1.0;
    Int16 sideMaterial = 0;
    bool tagged = true;
    UInt64 number = 0;
};

inline API_Guid DrawTerrainMesh(const TerrainMesh& mesh)
{
    API_Element defaults;
    std::memset(&defaults, 0, sizeof(defaults));
    defaults.header.typeID = API_MeshID;
    defaults.mesh.skirtLevel = mesh.skirt;
    defaults.mesh.sideMat = mesh.sideMaterial;
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    std::memset(&mask.mesh.skirtLevel, 0xFF, sizeof(mask.mesh.skirtLevel));
    std::memset(&mask.mesh.sideMat, 0xFF, sizeof(mask.mesh.sideMat));
    if (ACAPI_Element_ChangeDefaults(&defaults, nullptr, &mask) != NoError)
        return APINULLGuid;
    API_Guid guid = APINULLGuid;
    const bool drawn = StandIn::UserAction("terrain", [&] {
        guid = StandIn::DrawElement(API_MeshID, mesh.corners);
        if (guid == APINULLGuid || !mesh.tagged)
            return guid != APINULLGuid;
        API_Elem_Head head{};
        head.typeID = API_MeshID;
        head.guid = guid;
        ElemInfo info;
        info.guid = guid;
        info.number = mesh.number;
        return WriteElemTag(info, ElemKindTerrain, head);
    });
    return drawn ? guid : APINULLGuid;
}

inline API_Element MeshRecord(const API_Guid& guid)
{
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    StandIn::GetElement(guid, &element);
    return element;
}

template <typename Coord>
double PlanArea(const MV_List<Coord>& points)
{
    if (points.count < 3)
        return 0.0;
    double twice = 0.0;
    for (Int32 i = 0; i + 1 < points.count; ++i) {
        const double x1 = points[i].x - points[0].x;
        const double y1 = points[i].y - points[0].y;
        const double x2 = points[i + 1].x - points[0].x;
        const double y2 = points[i + 1].y - points[0].y;
        twice += x1 * y2 - x2 * y1;
    }
    return std::fabs(twice) / 2.0;
}

}  // namespace terrain_meshes
