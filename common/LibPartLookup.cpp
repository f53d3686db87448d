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
