// import/ImportFiles.h - the importer classes of point, grid, DXF and SOSI files, the shapefile
// records, and the importers' operations that the import entries call.
//
// Each importer derives from BaseFileCls and adds what its entry reads or sets; the text point
// and grid importers have headers of their own. The readers and placers of the other importers
// are the operations below, fakes until their importers land (ImportFilesFake.cpp).
#pragma once

#include "AscGridReader.h"
#include "BaseFileCls.h"
#include "DxfPlacement.h"
#include "DxfReader.h"
#include "ImportFrame.h"
#include "LocatorRec.h"
#include "ShpRecords.h"
#include "TextPointReader.h"

#include "common/Constants.h"
#include "common/MVList.h"

#include "HostElements.h"


// SOSI files.
class SOSIFileCls : public BaseFileCls {
public:
    ConstraintSettings constraintSettings;
    Int32 mode = 0;                // 0 terrain survey data, 1 "SOSI OBJECT" objects, 2 drawing
    Int32 objectPartIndex = -1;    // "SOSI OBJECT"
    Int32 locatorPartIndex = -1;   // "SOSI_COORDINATE_LOCATOR"
    UInt8 addToWorksheet = 0;
    UInt8 worksheetNaming = 0;     // 1: the 2D dialog asks for and remembers the worksheet
    UInt8 elementFailed = 0;       // set by SosiCreateElements
    MV_List<MV_String> files;      // the chosen files
    // The read data: objects, texts, references, handles and layers, the box (minimum x, y, z,
    // maximum x, y, z) and the count before the box.
    MV_List<MV_String> objects;
    MV_List<MV_String> texts;
    MV_List<MV_String> references;
    MV_List<MV_String> handles;
    MV_List<MV_String> layers;
    double box[6] = {EmptyBoxMin, EmptyBoxMin, EmptyBoxMin,
                     EmptyBoxMax, EmptyBoxMax, EmptyBoxMax};
    Int32 countBeforeBox = 0;

    // Empties the read data and resets the box.
    void ClearData()
    {
        objects.Clear();
        texts.Clear();
        references.Clear();
        handles.Clear();
        layers.Clear();
        for (int i = 0; i < 3; ++i) {
            box[i] = EmptyBoxMin;
            box[i + 3] = EmptyBoxMax;
        }
        countBeforeBox = 0;
    }
};

// The shapefile records: ShpRecords.h.

// --- operations ------------------------------------------------------------------------------

// The file dialog of every importer kind (AskImportFile): ImportFrame.h. The readers of text
// point files and grids: TextPointReader.h, AscGridReader.h; their placement: PointPlacement.h.
// The DXF reading and placement: DxfReader.h, DxfPlacement.h.
// The shapefile imports, with their own file choice, dialogs and messages.
void ShpImportTerrain(ShpImportRec& record);
void ShpImportObjects(ShpImportRec& record);
// SOSI: file choice (true in every case), reading, assembly and creation.
bool AskSosiFiles(SOSIFileCls& importer, bool* cancelled);
bool SosiRead(SOSIFileCls& importer, bool* cancelled);
void SosiAssembleObjects(SOSIFileCls& importer);
void SosiComputeExtents(SOSIFileCls& importer);
void SosiFindLocatorDatabases(SOSIFileCls& importer);
void SosiFilterContourLines(SOSIFileCls& importer);
bool AskCurveSegmentation(SOSIFileCls& importer);
bool SosiAskObjectSettings(SOSIFileCls& importer);
void SosiCreateElements(SOSIFileCls& importer, bool* created);
// The coordinate locator's parameters 0-2 and 4-9 and the record (direction 0 read, 1 write);
// false at the first parameter that fails.
bool ExchangeLocatorParams(API_AddParType** params, LocatorRec& record, Int32 direction);
