// shell/LibraryFolder.cpp - the library folder, the font list and the legacy clean-up.
//
// The library folder goes through the host's active libraries ('GLIB', 'ALIB', 'SLIB'); the
// clean-up deletes the legacy slabs and layer inside one undoable command.
#include "LibraryFolder.h"

#include "EntryPoints.h"

#include "common/Language.h"
#include "common/PathText.h"
#include "common/ResString.h"
#include "common/SaveOnActiveLibraries.h"
#include "common/StringLists.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "GSRoot.h"
#include "HostIO.h"
#include "HostLibrary.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Shared by the path builder and by the two functions that compare it with the last part of each
// active library's path, so a folder of this name in another place is recognised too. After a
// change here, folders active under the former name would no longer be matched.
constexpr const char* LibraryFolderName = "VEQ_Library";

}  // namespace

MV_String LibraryFolderPath()
{
    const MV_String own = DataFolderPath(true);
    // Without this test the result would be "\VEQ_Library", a path from the drive's root. Callers
    // rely on the empty string to tell that there is no folder.
    if (own.length == 0)
        return MV_String("", MV_EncodingSystem);
    return own + "\\" + LibraryFolderName;
}

bool FolderExists(const MV_String& path)
{
    if (path.length == 0)
        return false;
    MV_String parent("", MV_EncodingSystem);
    MV_String name = path;
    // Splits at the last backslash, as the host asks for parent and name apart:
    // "C:\Tools\VEQ_Library" gives "C:\Tools" and "VEQ_Library". Without a backslash the parent
    // stays empty and the whole path is the name.
    const Int32 slash = path.FindLastChar('\\');
    if (slash >= 0) {
        parent = path.Substring(0, UInt32(slash));
        name = path.SubstringFrom(UInt32(slash + 1));
    }
    IO::NameType type = IO::NameType::Other;
    return IO::GetNameType(PathLocation(parent), PathLocation(name), &type) == NoError &&
           type == IO::NameType::Folder;
}

bool EnsureLibraryFolder(bool checkActive)
{
    const MV_String folder = LibraryFolderPath();
    if (checkActive) {
        MV_List<MV_String> active;
        const MV_String name(LibraryFolderName, MV_EncodingSystem);
        // When the list cannot be read, the search is skipped and the folder is added as if it
        // were not active.
        if (GetActiveLibraries(active))
            for (Int32 i = 0; i < active.count; ++i)
                if (CompareTextNoCase(active[i], 0, folder, 0, 0) == 0 ||
                    CompareTextNoCase(FileNameFromPath(active[i]), 0, name, 0, 0) == 0)
                    return true;
    }
    // An empty path ends here as well, so true does not prove that the library is active.
    if (!FolderExists(folder))
        return true;
    IO::Location location = PathLocation(folder);
    return ACAPI_Environment(APICode("ALIB"), &location) == NoError;
}

void ReinstallLibraryFolder()
{
    const MV_String folder = LibraryFolderPath();
    API_LibraryInfo** libraries = nullptr;
    if (ACAPI_Environment(APICode("GLIB"), &libraries) != NoError) {
        GSHandle failed = reinterpret_cast<GSHandle>(libraries);
        BMKillHandle(&failed);
        return;
    }
    GSHandle active = reinterpret_cast<GSHandle>(libraries);
    // The handle carries no count, so its byte size divided by the record size gives it. A null
    // handle gives 0, which keeps the loop from dereferencing it.
    const Int32 count =
        active == nullptr ? 0 : BMGetHandleSize(active) / Int32(sizeof(API_LibraryInfo));
    const MV_String name(LibraryFolderName, MV_EncodingSystem);
    std::vector<MV_String> paths;
    for (Int32 i = 0; i < count; ++i) {
        const API_LibraryInfo& library = (*libraries)[i];
        // The built-in and embedded libraries stay active whatever the new list holds.
        if (library.libraryType != API_LocalLibrary)
            continue;
        const MV_String path = LibraryInfoPath(library);
        if (CompareText(FileNameFromPath(path), 0, name, 0, 0) != 0)
            paths.push_back(path);
    }
    // Released only after the loop, because each library reference points into this handle.
    BMKillHandle(&active);
    if (folder.length > 0)
        paths.push_back(folder);

    GSHandle list = BMAllocateHandle(Int32(paths.size() * sizeof(API_LibraryInfo)), 0, 0);
    if (list == nullptr)
        return;
    API_LibraryInfo* records = reinterpret_cast<API_LibraryInfo*>(*list);
    // The zeros also terminate the paths: at most API_LibraryPathLen - 1 characters are copied
    // below, so the last one stays 0. Longer paths are cut.
    std::memset(records, 0, paths.size() * sizeof(API_LibraryInfo));
    for (size_t i = 0; i < paths.size(); ++i) {
        const UInt32 length = std::min<UInt32>(paths[i].length, API_LibraryPathLen - 1);
        if (length > 0)
            std::memcpy(records[i].path, paths[i].buffer, length * sizeof(GS::UniChar));
    }
    // The call hands over the whole list, so the paths to keep must be in it beside the new one.
    ACAPI_Environment(APICode("SLIB"), list);
    BMKillHandle(&list);
}

// Collects the slabs and looks up the layer first and deletes afterwards, so a project without
// leftovers gets no undo step.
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
    // Outside the success branch, so that a handle left by a failed call is released too.
    if (guids != nullptr)
        BMKillHandle(&guids);

    API_Attr_Head layer;
    std::memset(&layer, 0, sizeof(layer));
    layer.typeID = API_LayerID;
    std::strcpy(layer.name, "Glebix Hidden");
    // A successful search completes the header, which the deletion below then uses to identify the
    // layer.
    const bool layerFound = ACAPI_Attribute_Search(&layer) == NoError;
    if (slabs.empty() && !layerFound)
        return;

    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        if (!slabs.empty())
            ACAPI_Element_Delete(slabs.data(), Int32(slabs.size()));
        if (layerFound)
            ACAPI_Attribute_Delete(&layer);
        // The results of both deletions are ignored, so a failed slab deletion does not keep the
        // layer from being tried.
        return NoError;
    });
}
