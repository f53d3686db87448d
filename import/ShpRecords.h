// import/ShpRecords.h - the records of the shapefile imports: the shapes as the reader keeps
// them, the reader's state, the attribute table, the entities, survey points and break lines of
// an import, its options and the import record that holds them all.
//
// A new or cleared shape has an empty box (x and y minima EmptyBoxMin, maxima EmptyBoxMax),
// counts and ranges 0 and empty lists; a shape owns its inner lists and copies them with itself.
#pragma once

#include "common/Constants.h"
#include "common/MVList.h"
#include "common/MVString.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

#include <string>

// The x minimum, y minimum, x maximum, y maximum of a shape.
struct ShpBox {
    double xMin = EmptyBoxMin;
    double yMin = EmptyBoxMin;
    double xMax = EmptyBoxMax;
    double yMax = EmptyBoxMax;
};

// Minimum, maximum.
struct ShpRange {
    double min = 0.0;
    double max = 0.0;
};

// The points of the multi-point and poly shapes.
struct GISPoint {
    double x = 0.0;
    double y = 0.0;
};

// Every shape the reader stores knows its place among the file's records (from 0, Null shapes
// counted): the attribute table's row that belongs to it.
struct ShpRecordPlace {
    Int32 recordIndex = -1;
};

// A Point shape.
struct GISPointShape : ShpRecordPlace {
    double x = 0.0;
    double y = 0.0;
};

struct GISPointM : ShpRecordPlace {
    double x = 0.0;
    double y = 0.0;
    double m = 0.0;
};

struct GISPointZ : ShpRecordPlace {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double m = 0.0;
};

struct GISMultiPoint : ShpRecordPlace {
    ShpBox box;
    Int32 pointCount = 0;
    MV_List<GISPoint> points;
};

struct GISMultiPointM : GISMultiPoint {
    ShpRange mRange;
    MV_List<double> mValues;
};

struct GISMultiPointZ : GISMultiPoint {
    ShpRange zRange;
    MV_List<double> zValues;
    ShpRange mRange;
    MV_List<double> mValues;
};

// PolyLine and Polygon.
struct GISPoly : ShpRecordPlace {
    ShpBox box;
    Int32 partCount = 0;
    Int32 pointCount = 0;
    MV_List<int> partStarts;  // index of each part's first point
    MV_List<GISPoint> points;
};

// PolyLineM and PolygonM.
struct GISPolyM : GISPoly {
    ShpRange mRange;
    MV_List<double> mValues;
};

// PolyLineZ and PolygonZ.
struct GISPolyZ : GISPoly {
    ShpRange zRange;
    MV_List<double> zValues;
    ShpRange mRange;
    MV_List<double> mValues;
};

struct GISMultiPatch : GISPolyZ {
    MV_List<int> partTypes;
};

// The .shp reader: the file, where the reading stands, the main header as read and one list per
// shape type, in the order of the types' numbers.
struct ShpReaderRec {
    MV_String path;
    void* channel = nullptr;   // the open file while a reading runs
    UInt32 dataLength = 0;
    UInt32 readPosition = 0;
    UInt8 fileHeader[104] = {};
    UInt32 lastReadCount = 0;
    UInt32 recordCount = 0;
    UInt32 recordNumber = 0;
    UInt32 contentLength = 0;  // in 16-bit words
    UInt8 recordHeader[8] = {};
    MV_List<GISPointShape> points;
    MV_List<GISPoly> polylines;
    MV_List<GISPoly> polygons;
    MV_List<GISMultiPoint> multipoints;
    MV_List<GISPointZ> pointsZ;
    MV_List<GISPolyZ> polylinesZ;
    MV_List<GISPolyZ> polygonsZ;
    MV_List<GISMultiPointZ> multipointsZ;
    MV_List<GISPointM> pointsM;
    MV_List<GISPolyM> polylinesM;
    MV_List<GISPolyM> polygonsM;
    MV_List<GISMultiPointM> multipointsM;
    MV_List<GISMultiPatch> multipatches;
    UInt8 fileCut = 0;  // the file ends before the length its header declares, or in a record
};

// Empties the reader's path, channel, position, headers, counters and every shape list.
void ResetShapeImportData(ShpReaderRec& reader);

// One field of the attribute table.
struct DBFFieldData {
    MV_String name;
    Int16 kind = 1;    // 1 text, 0 whole number, below 0 number with that many decimals negated
    Int16 length = 0;  // bytes, 0 to 255
    UInt8 selected = 0;
};

// One attribute value: zero-terminated 8-bit text of (longest field length + 1) bytes.
using DBFData = MV_List<char>;

// One vertex chain of a polyline or polygon.
struct SHPPolyData {
    MV_List<API_Coord3D> points;
    Int32 areaMark = 0;  // 3 when the part leaves the import area
    UInt8 hole = 0;      // 1: a polygon's hole (a ring wound against its outer rings)
};

// One shape taken from the reader.
struct SHPEntityData {
    MV_List<SHPPolyData> parts;  // empty for a point
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    UInt16 areaMark = 0;   // 3 when a point lies outside the import area
    Int32 shapeType = 0;   // 1, 3, 5, 11, 13 or 15
    UInt16 state = 0;      // 1: a polygon with a part of (almost) zero area
    Int32 recordIndex = -1;  // the attribute record of the shape: its place in the .shp file
};

// One survey point to be placed.
struct SHPMeshCoord {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    UInt16 cellColumn = 0;
    UInt16 cellRow = 0;
    Int32 entityIndex = 0;
    Int32 partIndex = 0;   // the part of the entity the coordinate belongs to
    UInt8 ring = 0;        // 1: the part is a polygon's ring (its closing vertex left out)
};

// One break line between two mesh coordinates.
struct SHPConstraintData {
    Int32 start = 0;
    Int32 end = 0;
    UInt8 keep = 0;
};

// What the shapefile import dialogs show and edit.
struct ShpImportOptions {
    MV_List<MV_String> objectNames;
    MV_List<MV_String> matchingObjectNames;  // "none of these", then the GIS objects that fit
    Int32 chosenObject = 0;
    Int32 entityCount = 0;
    Int32 importableCount = 0;
    Int32 crossingCount = 0;
    double dataExtent[4] = {};  // x min, y min, x max, y max
    bool limitedImport = false;
    double importArea[4] = {};  // in file coordinates
    double minimumNodeDistance = 0.0;
    bool heightFromAttribute = false;
    Int32 heightField = -1;
    Int32 objectMode = 1;  // 1 new GIS object, 2 an existing one, 3 an existing one with fields
    bool withContours = false;
    bool verticalThinning = false;
    double dataOffset[2] = {};
    std::string note;  // what the reading left out, shown on the results page (empty: nothing)

    ShpImportOptions() { Reset(); }
    void Reset();
};

// One shapefile import, from the file choice to the placement.
struct ShpImportRec {
    MV_List<SHPEntityData> entities;
    MV_List<DBFData> values;        // record after record, field count values each
    MV_List<DBFFieldData> fields;
    ShpImportOptions settings;
    ShpReaderRec reader;
    double entityExtent[4] = {EmptyBoxMin, EmptyBoxMin, EmptyBoxMax, EmptyBoxMax};
    Int32 importableCount = 0;
    Int32 zeroAreaCount = 0;
    Int32 crossingCount = 0;
    MV_List<SHPMeshCoord> meshCoords;
    MV_List<SHPConstraintData> breakLines;
    Int32 breakLineCount = -1;
    PointSettings pointSettings;
    ConstraintSettings lineSettings;
    UInt32 dbfRecordCount = 0;  // records of the attribute table
    Int32 refusedPoints = 0;    // points and vertices refused for values beyond any survey
    Int32 holesLeftOut = 0;     // the object import: polygon holes, which no object takes

    ShpImportRec()
    {
        pointSettings.Clear();
        Reset();
    }
    ShpImportRec(const ShpImportRec&) = delete;
    ShpImportRec& operator=(const ShpImportRec&) = delete;
    ~ShpImportRec() { Reset(); }

    void Reset();
};
