// terrain/Layers.h - the layer service: the operators layer, the layers of changed
// elements made visible and editable for a change and restored after it.
//
// Fakes until the real code lands (LayersFake.cpp): each logs its call and answers the number set for
// it, as said below.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"
#include "model/Collection.h"

#include "HostElements.h"

// A layer's index and status before a change.
struct LayerState {
    Int16 layer = 0;
    UInt32 status = 0;
};

void UnlockElementLayers(const MV_List<MV_String>& layerNames, const MV_List<ElemData>& objects,
                         MV_List<LayerState>& states, bool clearFirst);
void RestoreLayerStates(const MV_List<MV_String>& layerNames, const MV_List<LayerState>& states);
// The fake answers the number as the layer index (logged: flag as the value); 1 when none is set.
Int16 EnsureLayerExists(const MV_List<MV_String>& names, Int16 flag);
// The fake logs skip as the value; previous := the number. Each flag byte may be null.
UInt32 SetupLayerFlags(const MV_List<MV_String>& names, UInt32& previous, Int16 skip,
                       const UInt8* flag1, const UInt8* flag2, const UInt8* flag4,
                       const UInt8* flag16);
// The fake logs the status as the value.
void ApplyLayerFlags(const MV_List<MV_String>& names, Int16 layerIndex, UInt32 status);
