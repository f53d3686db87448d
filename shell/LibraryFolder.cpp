// shell/LibraryFolder.cpp - the library folder, the font list and the legacy clean-up.
//
// The font list reads the font attributes; the clean-up deletes the legacy slabs and layer
// inside one undoable command. Standing in until the host's library store is used: the library
// folder counts as active.
#include "LibraryFolder.h"

#include "common/Language.h"
#include "common/ResString.h"
#include "model/SiteObjectHelpers.h"
#include "shell/api/ElementCalls.h"
#include "shell/api/ProjectCalls.h"

#include "GSRoot.h"

#include <algorithm>
#include <cstring>
#include <vector>

MV_List<API_FontType> FontList;

namespace {

MV_String FontName(const API_FontType& font)
{
    const char* name = font.head.name;
    return MV_String(name, UInt32(strnlen(name, sizeof(font.head.name))), MV_EncodingUTF8);
}

Int32 CompareFontNames(const API_FontType& a, const API_FontType& b)
{
    return CompareTextNoCase(FontName(a), 0, FontName(b), 0, 0);
}

}  // namespace

bool BuildFontList()
{
    Int32 count = 0;
    if (ACAPI_Attribute_GetNum(API_FontID, &count) != NoError)
        count = 0;
    FontList.Clear();
    std::vector<API_FontType> fonts;
    for (Int32 index = 1; index <= count && index <= 0x7FFF; ++index) {
        API_Attribute attribute;
        std::memset(&attribute, 0, sizeof(attribute));
        attribute.header.typeID = API_FontID;
        attribute.header.index = Int16(index);
        if (ACAPI_Attribute_Get(&attribute) != NoError)
            continue;
        // A flagged font is not offered; the fonts after it still are.
        if (attribute.header.flags > 0)
            continue;
        fonts.push_back(attribute.font);
    }
    std::stable_sort(fonts.begin(), fonts.end(), [](const API_FontType& a, const API_FontType& b) {
        return CompareFontNames(a, b) < 0;
    });
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (i > 0 && CompareFontNames(fonts[i], fonts[i - 1]) == 0)
            continue;
        FontList.Insert(fonts[i], -1);
    }
    return true;
}

bool EnsureLibraryFolder(bool /*checkActive*/)
{
    return true;
}

void ReinstallLibraryFolder() {}

void RemoveLegacyHelpers()
{
    const MV_String legacyId("GX30 Slab");
    std::vector<API_Elem_Head> slabs;
    GSHandle guids = nullptr;
    if (ACAPI_Element_GetElemList(API_SlabID, &guids) == NoError && guids != nullptr) {
        const Int32 n = Int32(BMGetHandleSize(guids) / Int64(sizeof(API_Guid)));
        for (Int32 i = 0; i < n; ++i) {
            const API_Guid guid = reinterpret_cast<API_Guid*>(*guids)[i];
            if (!ACAPI_Element_Filter(guid))
                continue;
            API_Element element;
            std::memset(&element, 0, sizeof(element));
            element.header.guid = guid;
            if (ACAPI_Element_Get(&element) != NoError)
                continue;
            MV_String id;
            GetElementIdString(id, element);
            if (CompareText(id, 0, legacyId, 0, 0) == 0)
                slabs.push_back(element.header);
        }
    }
    if (guids != nullptr)
        BMKillHandle(&guids);

    API_Attr_Head layer;
    std::memset(&layer, 0, sizeof(layer));
    layer.typeID = API_LayerID;
    std::strcpy(layer.name, "Glebix Hidden");
    const bool layerFound = ACAPI_Attribute_Search(&layer) == NoError;
    if (slabs.empty() && !layerFound)
        return;

    const MV_String undoText = LoadResString(Int16(32560 + LanguageIndex), 2);
    ACAPI_CallUndoableCommand(TextUnits(undoText), [&]() -> GSErrCode {
        if (!slabs.empty())
            ACAPI_Element_Delete(slabs.data(), Int32(slabs.size()));
        if (layerFound)
            ACAPI_Attribute_Delete(&layer);
        return NoError;
    });
}
