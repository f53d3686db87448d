// terrain/ToolBaseFake.cpp - fake of the terrain loading of terrain/ToolBase.h: it records the
// call (common/FakeCalls.h) and answers the number set for it. The real LoadTerrain
// replaces it and deletes this file.
#include "ToolBase.h"

#include "common/FakeCalls.h"

bool LoadTerrain(BaseCls& /*tool*/, const API_Element& terrain, bool switchDatabase)
{
    const Int32 result = RecordFake("LoadTerrain", &terrain);
    FakeCalls().back().value = switchDatabase ? 1 : 0;
    return result == 0;
}
