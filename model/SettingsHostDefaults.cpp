// model/SettingsHostDefaults.cpp - reading the text and mesh tool defaults from the host.
#include "SettingsHostDefaults.h"

#include "hostcalls/ElementCalls.h"

#include <cstring>

namespace {

// The host picks the tool by the type set in the zeroed element. The null argument means that no
// memo is wanted.
bool ReadToolDefaults(API_ElemTypeID type, API_Element& element)
{
    std::memset(&element, 0, sizeof(element));
    element.header.typeID = type;
    return ACAPI_Element_GetDefaults(&element, nullptr) == NoError;
}

}  // namespace

MV_String GetDefaultTextFontName()
{
    API_Element text;
    if (!ReadToolDefaults(API_TextID, text))
        return MV_String("", MV_EncodingSystem);
    API_Attribute font;
    std::memset(&font, 0, sizeof(font));
    font.header.typeID = API_FontID;
    // The text defaults name their font by attribute index, so a second lookup is needed to get
    // its name.
    font.header.index = text.text.font;
    if (ACAPI_Attribute_Get(&font) != NoError)
        return MV_String("", MV_EncodingSystem);
    // Ends the name inside the buffer even if it fills it completely.
    font.header.name[sizeof(font.header.name) - 1] = 0;
    return MV_String(font.header.name, MV_EncodingUTF8);
}

Int16 GetDefaultMeshLayer()
{
    API_Element mesh;
    if (!ReadToolDefaults(API_MeshID, mesh))
        return 1;
    return mesh.header.layer;
}
