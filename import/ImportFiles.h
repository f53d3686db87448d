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
#include "SosiFile.h"
#include "SosiGeometry.h"
#include "SosiObjects.h"
#include "SosiReader.h"
#include "TextPointReader.h"

#include "common/Constants.h"
#include "common/MVList.h"

#include "HostElements.h"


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
// SOSI: file choice (true in every case), locator databases and creation. The reading, the
// assembly, the extents and the contour filter: SosiReader.h, SosiObjects.h, SosiGeometry.h.
bool AskSosiFiles(SOSIFileCls& importer, bool* cancelled);
void SosiFindLocatorDatabases(SOSIFileCls& importer);
bool AskCurveSegmentation(SOSIFileCls& importer);
bool SosiAskObjectSettings(SOSIFileCls& importer);
void SosiCreateElements(SOSIFileCls& importer, bool* created);
// The coordinate locator's parameters 0-2 and 4-9 and the record (direction 0 read, 1 write);
// false at the first parameter that fails.
bool ExchangeLocatorParams(API_AddParType** params, LocatorRec& record, Int32 direction);
