// import/BaseFileCls.cpp - construction, reset and release of the importer base.
#include "BaseFileCls.h"

#include "terrain/ToolBase.h"

// Gives an importer its starting state through ResetBase, which the constructor and the virtual
// Reset share, so a field added there is covered by both; the path is left alone, and a reset
// importer still knows its file.
BaseFileCls::BaseFileCls()
{
    ResetBase();
}

BaseFileCls::~BaseFileCls()
{
    pointsRead = 0;
    pointSettings.Clear();
}

void BaseFileCls::Reset()
{
    ResetBase();
}

void BaseFileCls::ResetBase()
{
    kind = -1;
    channel = nullptr;
    dataLength = 0;
    readPosition = 0;
    pointSettings.Clear();
    filterDistance = 0.1;
    extent[0] = extent[1] = EmptyBoxMin;
    extent[2] = extent[3] = EmptyBoxMax;
    offset[0] = offset[1] = 0.0;
    limitedImport = 0;
    for (double& v : importArea)
        v = 0.0;
    pointsRead = 0;
    pointsKept = 0;
    importAgain = 0;
    resultsNote.clear();
}
