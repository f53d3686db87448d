// terrain/Layers.cpp - the layer service over the host's attribute calls (attribute type 2).
//
// Names go to the host as 8-bit text: UTF-8 when a layer is made, the system code page when one
// is looked up, so a name outside ASCII made here is not found again by name.
#include "terrain/Layers.h"

#include "hostcalls/ElementCalls.h"

#include "GSRoot.h"

#include <cstring>

namespace {

// Reads and changes layer attributes, found by index or by name, and confines flag changes on
// existing layers to four bits of the status word. Both ways of addressing a layer build a record
// that ReadFlags and WriteFlags hand to the host. Unlocking saves a layer's flags in the caller's
// list before clearing them, and RestoreLayerStates writes them back, so the caller must keep that
// list in between.
constexpr Int16 FlagBits = APILay_Hidden | APILay_Locked | APILay_Flag4 | APILay_Flag16;

MV_List<MV_String> MakeOperatorsLayerNames()
{
    MV_List<MV_String> names;
    names.Insert(MV_String("GX_Operators", MV_EncodingSystem), -1);
    return names;
}

// Only the first entry of a name list is used; an empty list gives an empty name.
MV_String FirstName(const MV_List<MV_String>& names)
{
    return names.count > 0 ? names[0] : MV_String("", MV_EncodingSystem);
}

// The name in the encoding, cut to the header's field; a UTF-8 cut never splits a character.
// A name that cannot be converted stays empty, which the host finds nothing for.
void SetName(API_Attr_Head& head, const MV_String& name, MV_Encoding encoding)
{
    // Clearing the whole field first leaves a terminating zero after the copy, which is at most
    // one byte shorter than the field.
    std::memset(head.name, 0, sizeof(head.name));
    MV_TextBuffer text = name.ToText(encoding);
    if (text.bytes == nullptr)
        return;
    size_t n = std::strlen(text.bytes);
    if (n >= sizeof(head.name)) {
        n = sizeof(head.name) - 1;
        // Byte n is the first one dropped. If it is a continuation byte (10xxxxxx), the cut falls
        // inside a character, so n moves back to that character's lead byte. With a two-byte
        // character across the cut, n drops by one and both bytes go.
        while (n > 0 && (UInt8(text.bytes[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(head.name, text.bytes, n);
    GS::MemoryManager::Free(text.bytes);
}

API_Attribute LayerRecord(Int16 index)
{
    API_Attribute layer;
    std::memset(&layer, 0, sizeof(layer));
    layer.header.typeID = API_LayerID;
    layer.header.index = index;
    return layer;
}

API_Attribute NamedLayerRecord(const MV_String& name, MV_Encoding encoding)
{
    // Index 0 leaves the name as the key by which the host finds the layer.
    API_Attribute layer = LayerRecord(0);
    SetName(layer.header, name, encoding);
    return layer;
}

Int16 StatusBits(const LayerFlags& flags)
{
    return Int16((flags.hidden ? APILay_Hidden : 0) | (flags.locked ? APILay_Locked : 0) |
                 (flags.bit4 ? APILay_Flag4 : 0) | (flags.bit16 ? APILay_Flag16 : 0));
}

LayerFlags FlagsOf(Int16 status)
{
    LayerFlags flags;
    flags.hidden = (status & APILay_Hidden) != 0;
    flags.locked = (status & APILay_Locked) != 0;
    flags.bit4 = (status & APILay_Flag4) != 0;
    flags.bit16 = (status & APILay_Flag16) != 0;
    return flags;
}

// The status word with its four flag bits taken from bits; the other bits as they were.
Int16 WithFlagBits(Int16 status, Int16 bits)
{
    // For example, a hidden layer with some fifth bit set, given only the locked bit, ends up
    // locked, no longer hidden, and with the fifth bit still set.
    return Int16((status & ~FlagBits) | (bits & FlagBits));
}

LayerFlags ReadFlags(API_Attribute layer)
{
    // The record is passed by value, so the host fills a local copy. A layer that cannot be read
    // yields default flags.
    if (ACAPI_Attribute_Get(&layer) != NoError)
        return LayerFlags{};
    return FlagsOf(layer.header.flags);
}

void WriteFlags(API_Attribute layer, const LayerFlags& flags)
{
    // The current attribute is read first so that Modify sends back its own data with just the
    // four bits changed. If the read fails, nothing is written.
    if (ACAPI_Attribute_Get(&layer) != NoError)
        return;
    layer.header.flags = WithFlagBits(layer.header.flags, StatusBits(flags));
    ACAPI_Attribute_Modify(&layer, nullptr);
}

// Records a layer only once, however many elements lie on it: layers 4, 4 and 7 give two states.
// Without the check, the second visit to layer 4 would save the flags already cleared here, and a
// restore would lose the real ones. With clearFirst false, layers saved by earlier calls are
// skipped as well.
template <typename LayerOf>
void UnlockLayers(Int32 count, LayerOf layerOf, MV_List<LayerState>& states, bool clearFirst)
{
    if (clearFirst)
        states.Clear();
    for (Int32 i = 0; i < count; ++i) {
        const Int16 layer = layerOf(i);
        bool known = false;
        for (Int32 s = 0; s < states.count && !known; ++s)
            known = states[s].layer == layer;
        if (known)
            continue;
        LayerState state;
        state.layer = layer;
        // The flags must be read before the next line overwrites them.
        state.flags = GetLayerFlags(layer);
        SetLayerStatus(LayerFlags{}, layer);
        states.Insert(state, -1);
    }
}

}  // namespace

MV_List<MV_String> OperatorsLayerNames = MakeOperatorsLayerNames();

GSErrCode CreateOrUpdateLayer(const MV_String& name, Int16 statusFlags, Int32 firstProperty,
                              Int16* index, API_Attribute* attribute)
{
    // Both outputs are reset up front, so after a failure they hold 0 and a zeroed record.
    if (index != nullptr)
        *index = 0;
    if (attribute != nullptr)
        std::memset(attribute, 0, sizeof(*attribute));
    API_Attribute layer = NamedLayerRecord(name, MV_EncodingUTF8);
    layer.header.flags = statusFlags;
    layer.layer.conClassId = firstProperty;
    GSErrCode err = ACAPI_Attribute_Create(&layer, nullptr);
    // When the name is taken, the existing layer is kept and only its four flag bits are set from
    // statusFlags; firstProperty is not applied to it.
    if (err == APIERR_NAMEALREADYUSED) {
        API_Attribute existing = NamedLayerRecord(name, MV_EncodingUTF8);
        err = ACAPI_Attribute_Get(&existing);
        if (err == NoError) {
            existing.header.flags = WithFlagBits(existing.header.flags, statusFlags);
            err = ACAPI_Attribute_Modify(&existing, nullptr);
        }
        // From here on the outputs describe the layer that was found, including its index.
        layer = existing;
    }
    if (err != NoError)
        return err;
    if (index != nullptr)
        *index = layer.header.index;
    if (attribute != nullptr)
        *attribute = layer;
    return NoError;
}

GSErrCode FindAttributeByName(const MV_String& name, Int16 typeID, UInt16& index)
{
    index = MissingAttributeIndex;
    API_Attr_Head head;
    std::memset(&head, 0, sizeof(head));
    head.typeID = typeID;
    SetName(head, name, MV_EncodingSystem);
    const GSErrCode err = ACAPI_Attribute_Search(&head);
    if (err == NoError)
        index = UInt16(head.index);
    return err;
}

Int16 EnsureLayerExists(const MV_List<MV_String>& names, bool skip)
{
    if (skip)
        return FirstLayerIndex;
    const MV_String name = FirstName(names);
    UInt16 found = MissingAttributeIndex;
    // Looking the name up first leaves the flags of an existing layer alone, whereas
    // CreateOperatorsLayer sets them again.
    if (FindAttributeByName(name, API_LayerID, found) == NoError)
        return Int16(found);
    Int16 created = 0;
    // If the layer cannot be made, the caller still gets an index, that of the first layer.
    if (CreateOrUpdateLayer(name, OperatorsLayerStatus, 0, &created, nullptr) != NoError)
        return FirstLayerIndex;
    return created;
}

void CreateOperatorsLayer(const MV_List<MV_String>& names)
{
    CreateOrUpdateLayer(FirstName(names), OperatorsLayerStatus, 0, nullptr, nullptr);
}

LayerFlags GetLayerFlags(Int16 index)
{
    return ReadFlags(LayerRecord(index));
}

LayerFlags GetLayerFlagsByName(const MV_String& name)
{
    return ReadFlags(NamedLayerRecord(name, MV_EncodingSystem));
}

void SetLayerStatus(const LayerFlags& flags, Int16 index)
{
    WriteFlags(LayerRecord(index), flags);
}

void SetLayerFlagsByName(const LayerFlags& flags, const MV_String& name)
{
    WriteFlags(NamedLayerRecord(name, MV_EncodingSystem), flags);
}

LayerFlags SetupLayerFlags(const MV_List<MV_String>& names, Int16 index, const bool* hidden,
                           const bool* locked, const bool* bit4, const bool* bit16)
{
    // Only index 0 stands for the named layer; with another index nothing is changed and default
    // flags come back.
    if (index != 0)
        return LayerFlags{};
    const MV_String name = FirstName(names);
    // Read before the write below, so the caller can later hand these flags to ApplyLayerFlags
    // with index 0 to undo the change.
    const LayerFlags previous = GetLayerFlagsByName(name);
    LayerFlags wanted;
    // A null pointer counts as false, not as unchanged: passing only hidden clears the other three
    // flags.
    wanted.hidden = hidden != nullptr && *hidden;
    wanted.locked = locked != nullptr && *locked;
    wanted.bit4 = bit4 != nullptr && *bit4;
    wanted.bit16 = bit16 != nullptr && *bit16;
    SetLayerFlagsByName(wanted, name);
    return previous;
}

void ApplyLayerFlags(const MV_List<MV_String>& names, Int16 index, const LayerFlags& flags)
{
    if (index == 0)
        SetLayerFlagsByName(flags, FirstName(names));
    else
        SetLayerStatus(flags, index);
}

void UnlockElementLayers(const MV_List<ElemData>& elements, MV_List<LayerState>& states,
                         bool clearFirst)
{
    UnlockLayers(
        elements.count, [&elements](Int32 i) { return elements[i].element.header.layer; },
        states, clearFirst);
}

void UnlockLayersOfElements(const MV_List<API_Element>& elements, MV_List<LayerState>& states,
                            bool clearFirst)
{
    UnlockLayers(
        elements.count, [&elements](Int32 i) { return elements[i].header.layer; }, states,
        clearFirst);
}

void RestoreLayerStates(const MV_List<LayerState>& states)
{
    // The list is left filled, so a caller that reuses it for another round of unlocking should
    // pass clearFirst, or layers already listed are skipped.
    for (Int32 i = 0; i < states.count; ++i)
        SetLayerStatus(states[i].flags, states[i].layer);
}
