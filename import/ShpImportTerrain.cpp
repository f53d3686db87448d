// import/ShpImportTerrain.cpp - the shapefile import as terrain data, from the file choice to
// the zoom: the reading, the option pair and the placement.
//
// The file dialog, the reading and the option dialogs run outside any undo step; the placement
// is the one undoable step, all or nothing. A step that fails or is cancelled ends the import
// with the project unchanged.
#include "ImportFiles.h"

#include "DbfReader.h"
#include "ImportFrame.h"
#include "ImportServices.h"
#include "ShpEntities.h"
#include "ShpImportDlgs.h"
#include "ShpPlacement.h"
#include "ShpReader.h"
#include "ShpTerrain.h"

#include "hostcalls/HostCalls.h"

#include "common/PathText.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"

namespace {

constexpr Int16 OpenTitleEntry = 2;          // of the dialog texts
constexpr Int16 WrongExtensionEntry = 69;    // of the messages
constexpr Int32 PlacementErrorMessage = 43;  // "Error while creating objects."

void ShowImportMessage(Int32 message)
{
    ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                 LocalString(StringList::Messages, Int16(message)),
                 MV_String("", MV_EncodingSystem));
}

// The shapefile and its table into the record; false after the reader's message.
bool ReadShapefile(ShpImportRec& record)
{
    Int32 message = 0;
    if (DbfRead(record, &message) && ShpReadFile(record.reader, &message))
        return true;
    ShowImportMessage(message != 0 ? message : ShpReadErrorMessage);
    return false;
}

}  // namespace

bool ShpSelectFile(ShpReaderRec& reader)
{
    const MV_String title = LocalString(StringList::DialogTexts, OpenTitleEntry);
    const MV_String shp("shp", MV_EncodingSystem);
    for (;;) {
        MV_String path = reader.path;
        if (!AskOpenFileOfType(&path, "SHAPE Files", "shp", FileTypeText, title, nullptr))
            return false;
        reader.path = path;
        if (CompareTextNoCase(GetFileExtension(path), 0, shp, 0, 0) == 0)
            return true;
        ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                     LocalString(StringList::Messages, WrongExtensionEntry),
                     MV_String("", MV_EncodingSystem));
    }
}

void ShpImportTerrain(ShpImportRec& record, PointSettings& globalPoints,
                      const ConstraintSettings& globalLines, double* shapeHeight)
{
    if (!ShpSelectFile(record.reader) || !ReadShapefile(record))
        return;
    ShpBuildEntities(record, true);
    ShpCheckPolygons(record);
    ShpComputeExtent(record, true);
    ShpPrepareImportDialog(record);
    if (ShpTerrainOptionsLoop(record) != 0)
        return;
    ImportOffset = {record.settings.dataOffset[0], record.settings.dataOffset[1]};
    if (record.settings.heightFromAttribute && record.settings.heightField >= 0)
        ShpApplyAttributeHeights(record);
    ShpThinPolylines(record);
    ShpThinPoints(record);
    CopyPointSettings(record.pointSettings, globalPoints);
    CopyConstraintSettings(record.lineSettings, globalLines);
    if (!ShpPlaceTerrain(record, ImportOffset, shapeHeight))
        ShowImportMessage(PlacementErrorMessage);
    // A rolled-back placement gave its running numbers back.
    globalPoints.number = record.pointSettings.number;
    ACAPI_Automate(APICode("ZOOM"));
}
