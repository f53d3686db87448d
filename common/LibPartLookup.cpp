// common/LibPartLookup.cpp - library-part lookup.
//
// Standing in until the host's library store and the add-on's library parts exist: every part
// counts as found, with index 1, so that the callers' normal paths run. Nothing is asked.
#include "LibPartLookup.h"

#include "SettingsStore.h"

#include "shell/api/LibraryCalls.h"

#include <cstring>

bool FindLibPartOrAsk(const MV_String& /*name*/, Int32* index, bool /*ask*/,
                      const MV_String& /*message*/, Int32 /*libraryType*/)
{
    if (index != nullptr)
        *index = 1;
    return true;
}

// Index of the part of that name and type among the host's libraries; a part whose file is
// missing counts as not found.
Int32 FindLibPartIndexByName(const MV_String& name, Int32 libraryType)
{
    if (name.buffer == nullptr || name.length == 0 || name.length >= UInt32(API_LibPartNameLen))
        return -1;
    API_LibPart libPart{};
    libPart.typeID = libraryType;
    std::memcpy(libPart.docu_UName, name.buffer, name.length * sizeof(GS::UniChar));
    if (ACAPI_LibPart_Search(&libPart, false, false) != NoError || libPart.missingDef)
        return -1;
    return libPart.index > 0 ? libPart.index : -1;
}

bool GetLibPartFilePath(Int32 index, MV_String* path)
{
    if (path == nullptr || index < 1)
        return false;
    IO::Location location;
    API_LibPart libPart{};
    libPart.index = index;
    libPart.location = &location;
    if (ACAPI_LibPart_Get(&libPart) != NoError || libPart.missingDef || location.IsEmpty())
        return false;
    *path = LocationToString(location);
    return path->buffer != nullptr;
}

// No preview is known until library parts carry sections.
bool ReadLibPartPreviewSection(Int32 /*index*/, GSHandle* data)
{
    *data = nullptr;
    return false;
}
