// import/SosiTypes.cpp - remembered SOSI type choices, the types' layers and the attributes of
// one object.
#include "SosiTypes.h"

#include "terrain/Layers.h"

#include "hostcalls/ElementCalls.h"

#include "GSRoot.h"

#include <cstring>

MV_List<SOSIOType> SosiRememberedTypes;

namespace {

bool SameName(const MV_String& a, const MV_String& b)
{
    return CompareText(a, 0, b, 0, 0) == 0;
}

// The index of the first entry of that exact name; -1 when none.
Int32 FindType(const MV_List<SOSIOType>& types, const MV_String& name)
{
    for (Int32 i = 0; i < types.count; ++i)
        if (SameName(types[i].name, name))
            return i;
    return -1;
}

// Overwrites the entry of the type's name, or inserts a copy where the name sorts.
void Remember(const SOSIOType& type)
{
    MV_List<SOSIOType>& remembered = SosiRememberedTypes;
    const Int32 found = FindType(remembered, type.name);
    if (found >= 0) {
        remembered[found] = type;
        return;
    }
    Int32 at = 0;
    while (at < remembered.count && !(type.name < remembered[at].name))
        ++at;
    remembered.Insert(type, at);
}

// The layer of that name: as the layer service looks it up, else by the name's UTF-8 form, in
// which the layers of this import are made (so that a type with Norwegian letters finds its
// layer of an earlier import and leaves it as it is).
bool FindTypeLayer(const MV_String& name, UInt16* index)
{
    if (FindAttributeByName(name, API_LayerID, *index) == NoError &&
        *index != MissingAttributeIndex)
        return true;
    API_Attr_Head head;
    std::memset(&head, 0, sizeof(head));
    head.typeID = API_LayerID;
    const MV_TextBuffer text = name.ToText(MV_EncodingUTF8);
    if (text.bytes == nullptr)
        return false;
    const size_t size = std::strlen(text.bytes);
    const bool fits = size < sizeof(head.name);
    if (fits)
        std::memcpy(head.name, text.bytes, size);
    GS::MemoryManager::Free(text.bytes);
    if (!fits || ACAPI_Attribute_Search(&head) != NoError)
        return false;
    *index = UInt16(head.index);
    return true;
}

}  // namespace

void SosiRestoreTypeChoices(MV_List<SOSIOType>& types)
{
    for (Int32 r = 0; r < SosiRememberedTypes.count; ++r) {
        const Int32 i = FindType(types, SosiRememberedTypes[r].name);
        if (i >= 0)
            types[i] = SosiRememberedTypes[r];
    }
}

void SosiStoreTypeChoices(const SOSIFileCls& importer)
{
    const bool terrainOnly = importer.mode == 0 && importer.showAllTypes == 0;
    for (Int32 i = 0; i < importer.objectTypes.count; ++i) {
        const SOSIOType& type = importer.objectTypes[i];
        if (!terrainOnly || type.terrainType != 0)
            Remember(type);
    }
}

void SosiCreateTypeLayers(SOSIFileCls& importer)
{
    importer.layers.Clear();
    for (Int32 i = 0; i < importer.objectTypes.count; ++i) {
        const SOSIOType& type = importer.objectTypes[i];
        if (type.use == 0)
            continue;
        SOSILayer layer;
        layer.name = type.name;
        UInt16 found = MissingAttributeIndex;
        Int16 made = 0;
        if (FindTypeLayer(type.name, &found))
            layer.index = found;
        else if (CreateOrUpdateLayer(type.name, 0, 0, &made, nullptr) == NoError && made > 0)
            layer.index = made;
        else
            layer.index = FirstLayerIndex;
        importer.layers.Insert(layer, -1);
    }
}

Int16 SosiLayerOfType(const SOSIFileCls& importer, const MV_String& typeName)
{
    for (Int32 i = 0; i < importer.layers.count; ++i)
        if (CompareTextNoCase(importer.layers[i].name, 0, typeName, 0, 0) == 0)
            return Int16(importer.layers[i].index);
    return FirstLayerIndex;
}

void SosiResolveAttributes(SOSIFileCls& importer, const SOSIData& object)
{
    importer.currentLayer = SosiLayerOfType(importer, object.objectType);
    importer.currentPen = importer.defaultPen;
    importer.currentLineType = importer.defaultLineType;
    importer.makeBreakLines = 0;
    const Int32 i = FindType(importer.objectTypes, object.objectType);
    if (i < 0 || importer.objectTypes[i].use == 0)
        return;
    const SOSIOType& type = importer.objectTypes[i];
    if (type.ownPen != 0)
        importer.currentPen = type.pen;
    importer.makeBreakLines = type.breakLines;
    if (type.breakLines != 0)
        importer.currentLineType = type.lineType;
}
