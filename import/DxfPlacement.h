// import/DxfPlacement.h - what the DXF importer read placed as survey points and break lines.
//
// In one undoable command: the host layers of the selected DXF layers are made (layer "0" is the
// host's layer 1; another name makes a layer of that name, or shows and unlocks the layer of
// that name), so no layer changes before the user confirmed the import; every survey point that
// was not dropped and every vertex point becomes a hotspot with the tag of kind 1 (its height,
// an empty code, the running point number), every constraint a line with the tag of kind 2, on
// the host layer of its DXF layer and shifted by ImportOffset. With a limited import only what
// lies inside the import area (edges included) is placed. With linkConstraintPoints the hotspots
// and lines of each entity are grouped (groups suspended meanwhile). The command is all or
// nothing: when a layer, an element, its tag or a group cannot be made, the host rolls the
// whole step back and the running number is not used up. The point and constraint settings are
// written back into the global settings and the drawing is zoomed. When nothing would be
// placed, nothing happens: no layer, no undo step.
#pragma once

#include "DxfReader.h"

#include "model/SettingsRecords.h"

// True when everything was placed; false when the host gave no defaults or a part failed.
bool PlaceDxfElements(DXFFileCls& importer, PointSettings& globalPoints,
                      ConstraintSettings& globalConstraints);
