// common/CoordLists.h - coded coordinate lists flattened into lists of reals and back.
//
// Per point: x, y, code (2D) or x, y and then z and code, or code and z (3D, codeBeforeZ). The
// interleaved layout keeps each point's values together; the planar one writes column after
// column (all x, all y, ...). A code becomes a real exactly and comes back truncated towards
// zero. Every function appends to its target; incomplete points at the end are ignored.
#pragma once

#include "common/Poly.h"

void CoordLongsToReals(const MV_List<MV_CoordLong>& source, MV_List<double>& target,
                       bool interleaved);
void Coord3DLongsToReals(const MV_List<MV_Coord3DLong>& source, MV_List<double>& target,
                         bool interleaved, bool codeBeforeZ);
void RealsToCoordLongs(const MV_List<double>& source, MV_List<MV_CoordLong>& target,
                       bool interleaved);
void RealsToCoord3DLongs(const MV_List<double>& source, MV_List<MV_Coord3DLong>& target,
                         bool interleaved, bool codeBeforeZ);
