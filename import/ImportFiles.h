// import/ImportFiles.h - the importer classes of point, grid, DXF and SOSI files, the shapefile
// records, and the importers' operations that the import entries call.
//
// Each importer derives from BaseFileCls and adds what its entry reads or sets; the text point
// and grid importers have headers of their own. The readers and placers of the other importers
// are the operations below, fakes until their importers land (ImportFilesFake.cpp). The
// shapefile reader record holds one list per shape kind.
#pragma once

#include "AscGridReader.h"
#include "BaseFileCls.h"
#include "DxfPlacement.h"
#include "DxfReader.h"
#include "ImportFrame.h"
#include "LocatorRec.h"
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

// One shape of a shapefile as the reader keeps it.
struct ShpShape {
    Int32 recordNumber = 0;
    MV_List<API_Coord3D> points;
    MV_List<Int32> partStarts;
};

// The shapefile reader's state.
struct ShpReaderRec {
    MV_String path;
    void* channel = nullptr;
    Int32 readPosition = 0;
    UInt8 fileHeader[104] = {};
    UInt8 recordHeader[8] = {};
    MV_List<ShpShape> points, polylines, polygons, multipoints;
    MV_List<ShpShape> pointsZ, polylinesZ, polygonsZ, multipointsZ;
    MV_List<ShpShape> pointsM, polylinesM, polygonsM, multipointsM;
    MV_List<ShpShape> multipatches;
};

// Empties the reader's path, channel, position, headers and every shape list.
void ResetShapeImportData(ShpReaderRec& reader);

// One shapefile import.
struct ShpImportRec {
    ShpReaderRec reader;
};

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
