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
#include "SosiCreate.h"
#include "SosiLocator.h"
#include "SosiPlace.h"
#include "SosiFile.h"
#include "SosiGeometry.h"
#include "SosiObjects.h"
#include "SosiReader.h"
#include "TextPointReader.h"

#include "common/Constants.h"
#include "common/MVList.h"

#include "HostElements.h"


// The shapefile records: ShpRecords.h; the SOSI importer: SosiFile.h.

// --- operations ------------------------------------------------------------------------------

// The file dialog of every importer kind (AskImportFile): ImportFrame.h. The readers of text
// point files and grids: TextPointReader.h, AscGridReader.h; their placement: PointPlacement.h.
// The DXF reading and placement: DxfReader.h, DxfPlacement.h.
// The shapefile imports, with their own file choice, dialogs and messages.
// The .shp file chosen into the reader's path, asked again after a name without the extension
// "shp"; false when the user cancelled.
bool ShpSelectFile(ShpReaderRec& reader);
// The import as terrain data: file, reading (message 8 when the .shp or its .dbf cannot be
// read), the option pair, then the survey points and break lines with the point and line
// settings given, in one undo step (message 43 when it fails and leaves nothing). The running
// number used is written back into globalPoints, *shapeHeight lowered to the lowest height
// placed, and the view zoomed.
void ShpImportTerrain(ShpImportRec& record, PointSettings& globalPoints,
                      const ConstraintSettings& globalLines, double* shapeHeight);
void ShpImportObjects(ShpImportRec& record);
// SOSI: the file choice is one file appended to the importer's files, or in mode 2 several
// that make up the list; false when a chosen name does not end in ".SOS" (any case; nothing
// taken), true with *cancelled set when none was chosen. The locator: SosiLocator.h. The
// reading, the assembly, the extents and the contour filter: SosiReader.h, SosiObjects.h,
// SosiGeometry.h; the creation and the object settings: SosiCreate.h, SosiPlace.h.
bool AskSosiFiles(SOSIFileCls& importer, bool* cancelled);
