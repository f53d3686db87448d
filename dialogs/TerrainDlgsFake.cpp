// dialogs/TerrainDlgsFake.cpp - fakes of dialogs/TerrainDlgs.h: each records its call
// (common/FakeCalls.h) and answers by the number set for it (0: confirmed without a change, or
// convert). The real dialogs replace them and delete this file.
#include "TerrainDlgs.h"

#include "common/FakeCalls.h"

Int32 RunTerrainSettingsPair(TerrainSettings& /*settings*/, UInt8 (&/*modified*/)[19],
                             ContourSettings& /*contour*/, UInt8 (&/*contourModified*/)[27],
                             Int16 mode, Int16 /*headerMode*/, Int32 /*editedCount*/,
                             double /*lowest*/, double /*highest*/, UInt16& /*morphology*/,
                             double& /*verticalOffset*/)
{
    return RecordFakeWithValue("RunTerrainSettingsPair", mode) == 0 ? 0 : 1;
}

bool MeshConversionDlg(bool /*genericText*/)
{
    return RecordFake("MeshConversionDlg", nullptr) == 0;
}
