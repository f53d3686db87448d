// terrain/Layers.h - the layer service: the operators layer, layers created and found by name,
// and the layers of changed elements made visible and editable for a change and restored after.
//
// A layer's status word carries bits the add-on knows (1 hidden, 2 locked, 4 and 16, carried
// through as LayerFlags) and others it does not: reading and writing LayerFlags touches only the
// four, so every other bit stays as the layer had it. Every change here needs the host's open
// undoable step and joins it; outside one the host refuses it and nothing changes. Failures of
// the host are ignored unless a function says it hands them back.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"
#include "model/Collection.h"

#include "HostElements.h"

// The four status bits of a layer that the add-on reads and writes.
struct LayerFlags {
    bool hidden = false;  // bit 1
    bool locked = false;  // bit 2
    bool bit4 = false;    // bit 4
    bool bit16 = false;   // bit 16
};

// A layer's index and its flags before a change.
struct LayerState {
    Int16 layer = 0;
    LayerFlags flags;
};

// The host's first layer, the fallback of EnsureLayerExists.
constexpr Int16 FirstLayerIndex = 1;
// The index FindAttributeByName leaves when it finds nothing.
constexpr UInt16 MissingAttributeIndex = 65535;
// Hidden and bit 16: the status of a newly made operators layer.
constexpr Int16 OperatorsLayerStatus = APILay_Hidden | APILay_Flag16;

// One name, "GX_Operators": the layer of the earthworks' auxiliary bodies. Functions that take
// a name list use its first entry (an empty list names no layer).
extern MV_List<MV_String> OperatorsLayerNames;

// Makes a layer of the name (passed to the host as UTF-8) with the status flags, firstProperty
// as its first own property and every other property zero. When the name is taken, the
// existing layer's four flag bits are set from statusFlags instead (its other bits kept). On
// success index and attribute (each optional) get the layer's index and the host's record; they
// are 0 and cleared before the call. The host's error otherwise.
GSErrCode CreateOrUpdateLayer(const MV_String& name, Int16 statusFlags, Int32 firstProperty,
                              Int16* index, API_Attribute* attribute);
// The index of the attribute of the type and name (passed in the system code page); index is
// MissingAttributeIndex and the host's error comes back when there is none.
GSErrCode FindAttributeByName(const MV_String& name, Int16 typeID, UInt16& index);
// With skip, FirstLayerIndex. Otherwise the index of the layer the list's first name names,
// made with OperatorsLayerStatus when missing; FirstLayerIndex when it cannot be made.
Int16 EnsureLayerExists(const MV_List<MV_String>& names, bool skip);
// Makes the layer the list's first name names with OperatorsLayerStatus, or sets an existing
// one's flags to it (hidden again); the result is not looked at.
void CreateOperatorsLayer(const MV_List<MV_String>& names);

// The layer's flags, all false when the host cannot read it. By name: in the system code page.
LayerFlags GetLayerFlags(Int16 index);
LayerFlags GetLayerFlagsByName(const MV_String& name);
// Sets the layer's four bits from flags, every other status bit kept; a layer that cannot be
// read stays as it is.
void SetLayerStatus(const LayerFlags& flags, Int16 index);
void SetLayerFlagsByName(const LayerFlags& flags, const MV_String& name);

// With index 0: the flags of the layer the list's first name names, which then gets the given
// ones (a null pointer counts as false). With any other index nothing changes and all false
// comes back.
LayerFlags SetupLayerFlags(const MV_List<MV_String>& names, Int16 index, const bool* hidden,
                           const bool* locked, const bool* bit4, const bool* bit16);
// Puts back flags that SetupLayerFlags returned: by the list's first name with index 0, else
// on the layer of that index.
void ApplyLayerFlags(const MV_List<MV_String>& names, Int16 index, const LayerFlags& flags);

// Makes the layers of the elements visible and editable with bits 4 and 16 off (states emptied
// first with clearFirst): each layer not yet in states is appended with its flags before, in
// the order the elements first name it.
void UnlockElementLayers(const MV_List<ElemData>& elements, MV_List<LayerState>& states,
                         bool clearFirst);
void UnlockLayersOfElements(const MV_List<API_Element>& elements, MV_List<LayerState>& states,
                            bool clearFirst);
// Gives each listed layer back its remembered flags, in list order; as the unlocking kept the
// other bits, each layer then has exactly the status it had before.
void RestoreLayerStates(const MV_List<LayerState>& states);
