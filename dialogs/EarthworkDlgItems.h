// dialogs/EarthworkDlgItems.h - the attribute items that the earthwork settings pairs (plateau,
// road) share: the three materials with their link, the 2D view with its pen, the 3D pen and the
// obstacle display, with the rules that tie them together.
#pragma once

#include "common/Constants.h"

// Where the shared items sit in one dialog; 0: not in this dialog.
struct EarthworkDlgItems {
    Int16 topMaterial, cutMaterial, fillMaterial, link;
    Int16 show2D, pen2D, pen2DControl, pen3D, pen3DControl;
    Int16 obstacles, obstaclePen, obstaclePenControl, obstacleLineType;
};

// The material, line-type and pen controls registered with the host (in init, before values).
void RegisterEarthworkControls(Int16 dialId, const EarthworkDlgItems& items);
// The advanced dialogs' values: the 3D pen and the obstacle display (nothing without a 3D pen).
void SetEarthworkAdvancedValues(Int16 dialId, const EarthworkDlgItems& items, Int32 pen3D,
                                bool obstaclesShown, Int32 obstaclePen, Int32 obstacleLineType);
// The 2D pen follows the show-2D check box, the obstacle items the obstacles check box.
void EnableEarthworkPens(Int16 dialId, const EarthworkDlgItems& items);
// The change rules: the material link (switching it on copies the top material, a change of
// one linked material the others), the two check boxes, the pen pairs' edits. True when the
// item is one of them.
bool EarthworkDlgChange(Int16 dialId, const EarthworkDlgItems& items, Int16 item);
// A pen control tracked: its edit follows.
void EarthworkDlgTrack(Int16 dialId, const EarthworkDlgItems& items, Int16 item);
// The check items that report clicks but act as changes.
bool IsEarthworkCheckItem(const EarthworkDlgItems& items, Int16 item);
