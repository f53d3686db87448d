// terrain/ChangeDispatcher.h - the change dispatcher's preparation and the hooks it reaches in
// the layers above.
//
// OnTerrainElementsChanged (TerrainServices.h) runs at the end of every element batch: it keeps
// the heads of the add-on's own elements, notes the retaining walls the batch touched, and runs
// the fixed chain of upkeep steps (triples, road sections, contour objects, buildings, basins,
// coloured areas, walls, retaining walls, terrain meshes, survey points, break lines); the
// first step that answers false ends the chain. Whatever the steps change joins the user's
// undo step that is still open.
#pragma once

#include "common/MVList.h"

#include "HostElements.h"

// The upkeep hooks of the earthworks and site tools, installed by the shell. Each gets the
// batch's code and heads and answers whether the chain goes on; a hook left null goes on.
struct SiteObjectHooks {
    using Hook = bool (*)(Int32 code, MV_List<API_Elem_Head>& heads);
    Hook sections = nullptr;
    Hook buildings = nullptr;
    Hook basins = nullptr;
    Hook paints = nullptr;
    Hook walls = nullptr;
    Hook retainingWalls = nullptr;
    // Shows user message n at the end of a batch; null shows nothing.
    void (*showMessage)(Int16 message) = nullptr;
};
void SetSiteObjectHooks(const SiteObjectHooks& hooks);

// User messages of the dispatcher.
constexpr Int16 MessageSkirtMadeVisible = 30;
constexpr Int16 MessageRetainingWallsEdited = 53;
// An edited terrain left without a body: its contour lines and slope ranges cannot follow.
constexpr Int16 MessageTerrainWithoutBody = 43;

// Notes a message of an upkeep step for the end of the running batch, shown after the
// dispatcher's own (30 or 53); the first one noted in a batch is kept.
void NoteBatchMessage(Int16 message);

// Makes the layer "GX_Operators" (status 17) when it is missing; an existing one keeps its
// status. A failure is silent.
void EnsureOperatorsLayer();
// Keeps, in order, the heads of the add-on's own elements: objects tagged 5, 6, 7, 8, 9, 10,
// 11, 12, 15 or 19 (every object while the object tool's default is a road with a section),
// meshes tagged 4, lines tagged 2 and hotspots tagged 1. Left as it is when the 3D window is
// current and the floor plan cannot be made current. When parents pairs with heads (one entry
// per head) it keeps the entries of the kept heads, so that each head keeps its own state.
void KeepOwnElementHeads(MV_List<API_Elem_Head>& heads, MV_List<API_Element>* parents);
