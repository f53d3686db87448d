// import/ShpRecords.cpp - the resets of the shapefile import's records.
#include "ShpRecords.h"

// Puts the import options and the whole import record back to their starting values; the record's
// reset also resets its options and its reader, so one call readies it for another file.
void ShpImportOptions::Reset()
{
    objectNames.Clear();
    matchingObjectNames.Clear();
    chosenObject = 0;
    entityCount = 0;
    importableCount = 0;
    crossingCount = 0;
    for (int i = 0; i < 4; ++i) {
        dataExtent[i] = 0.0;
        importArea[i] = 0.0;
    }
    limitedImport = false;
    minimumNodeDistance = 0.0;
    heightFromAttribute = false;
    heightField = -1;
    objectMode = 1;
    withContours = false;
    verticalThinning = false;
    dataOffset[0] = 0.0;
    dataOffset[1] = 0.0;
    note.clear();
}

// Leaves pointSettings and lineSettings as they stand.
void ShpImportRec::Reset()
{
    entities.Clear();
    values.Clear();
    fields.Clear();
    settings.Reset();
    meshCoords.Clear();
    breakLines.Clear();
    // Stays -1 until ShpBuildBreakLines stores its result, so 0 means built but none left.
    breakLineCount = -1;
    entityExtent[0] = EmptyBoxMin;
    entityExtent[1] = EmptyBoxMin;
    entityExtent[2] = EmptyBoxMax;
    entityExtent[3] = EmptyBoxMax;
    ResetShapeImportData(reader);
    importableCount = 0;
    zeroAreaCount = 0;
    crossingCount = 0;
    dbfRecordCount = 0;
    refusedPoints = 0;
    holesLeftOut = 0;
}
