// shell/PendingComputeAll.h - recording stand-ins for what Data update and the road refresh
// call before the tools and services themselves exist.
//
// The recompute operations of the tool classes (declared in their headers in earthworks/ and
// site/), the contour-lines rebuild (terrain/ContourLineCls.h), the terrain refresh, the operators layer's status and the update question are defined
// in PendingComputeAll.cpp. Each logs one call in PendingToolCalls() (PendingTools.h) and answers
// the result number set for it there: 0 unless a test sets one. Delete a stand-in here when the
// real operation lands.
#pragma once

#include "PendingTools.h"

#include "common/MVList.h"
#include "common/MVString.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"

// --- terrain model ---------------------------------------------------------------------------

// Message number: 0 refreshed, 42 or 43 on failure.
Int32 RefreshTerrains(TerrainWorkRec& work, const MV_List<API_Element>& terrains);
// Fills the tool's terrain part from the mesh; the result 0 succeeds.
bool LoadTerrain(BaseCls& tool, const API_Element& terrain, bool switchDatabase);
// The result is the layer index answered (logged as the value); 1 when none is set.
Int16 EnsureLayerExists(const MV_List<MV_String>& names, Int16 flag);
// Logs skip as the value; previous := the result number. Each flag byte may be null.
UInt32 SetupLayerFlags(const MV_List<MV_String>& names, UInt32& previous, Int16 skip,
                       const UInt8* flag1, const UInt8* flag2, const UInt8* flag4,
                       const UInt8* flag16);
// Logs the status as the value.
void ApplyLayerFlags(const MV_List<MV_String>& names, Int16 layerIndex, UInt32 status);

// --- settings dialogs ------------------------------------------------------------------------

// The record of the update question: the check box "Don't show this dialog again".
struct UpdateProjectDlgRec {
    UInt8 dontShowAgain = 0;
};
// Result 0: confirmed; 1: confirmed with the box ticked; any other: declined.
bool UpdateProjectDlg(UpdateProjectDlgRec& record);
