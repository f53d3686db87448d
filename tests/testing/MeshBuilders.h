// tests/testing/MeshBuilders.h - terrain meshes made through the host interface.
//
// CreateMesh writes a Terrain (tests/testing/TerrainShapes.h) as the add-on writes a mesh, in
// one undoable command of its own. Heights in the project lie at the story's level plus the
// mesh level plus the surface's height.
#pragma once

#include "hostcalls/ElementCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/TerrainShapes.h"

#include "GSRoot.h"
#include "HostElements.h"

#include <cstring>
#include <vector>

namespace mesh_builders {

using terrain_shapes::Terrain;

// The records in a new handle, typed as the memo's field.
template <typename T>
T** HandleOf(const std::vector<T>& records)
{
    return reinterpret_cast<T**>(project_builders::HandleOf(records));
}

// Creates the mesh in an undoable command of its own; its record comes back in mesh.
inline GSErrCode CreateMesh(const Terrain& t, API_Element* mesh)
{
    const terrain_shapes::MeshLists m = terrain_shapes::ListsOf(t);

    std::memset(mesh, 0, sizeof(*mesh));
    mesh->header.typeID = API_MeshID;
    mesh->header.floorInd = t.story;
    mesh->mesh.level = t.level;
    mesh->mesh.skirtLevel = t.skirt;
    mesh->mesh.topMat = 7;
    mesh->mesh.poly.nCoords = Int32(m.coords.size() - 1);
    mesh->mesh.poly.nSubPolys = Int32(t.contours.size());
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    memo.coords = HandleOf(m.coords);
    memo.pends = HandleOf(m.ends);
    memo.meshPolyZ = HandleOf(m.z);
    memo.meshLevelCoords = HandleOf(m.levels);
    memo.meshLevelEnds = HandleOf(m.levelEnds);
    const GSErrCode err = ACAPI_CallUndoableCommand(
        u"mesh", [&] { return ACAPI_Element_Create(mesh, &memo); });
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

}  // namespace mesh_builders
