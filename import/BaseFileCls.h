// import/BaseFileCls.h - the base of the importer classes.
//
// Holds what every importer shares: its kind, the file path and open channel, the settings of
// the points it places, the filter distance, the extent of the data read, the import offset,
// the limited import area, the counts and the import-again flag. Reset is the one virtual slot.
#pragma once

#include "model/SettingsRecords.h"

#include <string>

class BaseFileCls {
public:
    Int16 kind = -1;                 // 0 text file, 1 ASCII grid, 2 DXF, 3 SOSI; -1 after a reset
    MV_String path;
    void* channel = nullptr;         // holder of the open file channel; null when none
    Int32 dataLength = 0;
    Int32 readPosition = 0;
    PointSettings pointSettings;
    double filterDistance = 0.1;
    double extent[4] = {};           // minimum x, y, maximum x, y
    double offset[2] = {};           // the import offset x, y
    UInt8 limitedImport = 0;
    double importArea[4] = {};       // minimum x, y, maximum x, y
    Int32 pointsRead = 0;
    Int32 pointsKept = 0;
    UInt8 importAgain = 0;           // set by the result dialogs' "Import again..."
    std::string resultsNote;         // what the reading passed over, for the result dialogs

    BaseFileCls();
    BaseFileCls(const BaseFileCls&) = delete;
    BaseFileCls& operator=(const BaseFileCls&) = delete;
    virtual ~BaseFileCls();

    // Slot 0: everything but the path back to its state after construction.
    virtual void Reset();

protected:
    void ResetBase();
};
