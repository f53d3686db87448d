// common/LibPartLookup.cpp - library-part lookup.
//
// Standing in until the host's library store and the add-on's library parts exist: every part
// counts as found, with index 1, so that the callers' normal paths run. Nothing is asked.
#include "LibPartLookup.h"

bool FindLibPartOrAsk(const MV_String& /*name*/, Int32* index, bool /*ask*/,
                      const MV_String& /*message*/, Int32 /*libraryType*/)
{
    if (index != nullptr)
        *index = 1;
    return true;
}

// Standing in until the host's library store can be searched: no part of the built-in
// library is found by name, no file path and no preview is known.
Int32 FindLibPartIndexByName(const MV_String& /*name*/, Int32 /*libraryType*/)
{
    return -1;
}

bool GetLibPartFilePath(Int32 /*index*/, MV_String* /*path*/)
{
    return false;
}

bool ReadLibPartPreviewSection(Int32 /*index*/, GSHandle* data)
{
    *data = nullptr;
    return false;
}
