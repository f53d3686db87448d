// terrain/LayersFake.cpp - fakes of terrain/Layers.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real layer service
// replaces them and deletes this file.
#include "Layers.h"

#include "common/FakeCalls.h"

void UnlockElementLayers(const MV_List<MV_String>& /*layerNames*/,
                         const MV_List<ElemData>& objects, MV_List<LayerState>& states,
                         bool clearFirst)
{
    if (clearFirst)
        states.Clear();
    FakeCall call;
    call.operation = "UnlockElementLayers";
    for (Int32 i = 0; i < objects.count; ++i)
        AddFakeInput(call, objects[i].element.header);
    RecordFakeCall(call);
}

void RestoreLayerStates(const MV_List<MV_String>& /*layerNames*/,
                        const MV_List<LayerState>& /*states*/)
{
    RecordFake("RestoreLayerStates", nullptr);
}

Int16 EnsureLayerExists(const MV_List<MV_String>& /*names*/, Int16 flag)
{
    const Int32 layer = RecordFakeWithValue("EnsureLayerExists", flag);
    return Int16(layer == 0 ? 1 : layer);
}

UInt32 SetupLayerFlags(const MV_List<MV_String>& /*names*/, UInt32& previous, Int16 skip,
                       const UInt8* /*flag1*/, const UInt8* /*flag2*/, const UInt8* /*flag4*/,
                       const UInt8* /*flag16*/)
{
    previous = UInt32(RecordFakeWithValue("SetupLayerFlags", skip));
    return previous;
}

void ApplyLayerFlags(const MV_List<MV_String>& /*names*/, Int16 /*layerIndex*/, UInt32 status)
{
    RecordFakeWithValue("ApplyLayerFlags", Int32(status));
}
