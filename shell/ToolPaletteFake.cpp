// shell/ToolPaletteFake.cpp - fakes of the tool read-out of shell/ToolPalette.h: the terrain
// tracking records its call (common/FakeCalls.h); the cursor feedback answers 0. The real
// read-out replaces them and deletes this file.
#include "ToolPalette.h"

#include "common/FakeCalls.h"

void TrackTerrainMesh(CToolsPlt& /*palette*/)
{
    RecordFake("TrackTerrainMesh", nullptr);
}

GSErrCode ShowCursorCoordinates(const API_RubberLineInfo* /*info*/)
{
    return NoError;
}
