// import/ShpPlacement.h - the shapefile terrain import's placement: the entities' survey points
// as hotspots with the tag of kind 1 and their break lines as lines with the tag of kind 2, in
// one undoable command.
//
// The body forms the mesh coordinates (thinned, shifted by the offset, limited to the area) and
// the break lines first. Each hotspot's tag holds its height and the running point number of the
// point settings, as with the other importers; every element is observed. The command is all or
// nothing: when an element or its tag cannot be made the host rolls the whole step back and the
// running number is not used up.
#pragma once

#include "ShpRecords.h"

#include "HostTypes.h"

// True when everything was placed; false when the host gave no defaults or a part failed.
// *lowestHeight is lowered to the lowest height placed.
bool ShpPlaceTerrain(ShpImportRec& record, const API_Coord& offset, double* lowestHeight);
