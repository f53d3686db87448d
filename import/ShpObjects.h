// import/ShpObjects.h - the shapefile import as GIS objects: every part of every polyline and
// polygon becomes one object whose "XYZ" holds its vertices and whose own parameters hold the
// shape's attribute values; every other parameter takes what the user set once in the host's
// object settings dialog.
//
// The file choice, the reading and every dialog run before the undoable step; the placed
// objects are that one step. A GIS object written for the import is a library part and stays
// when the step is undone. Objects are placed at the origin without rotation or stretch, their
// geometry in plan coordinates with the data offset taken off.
#pragma once

#include "ShpRecords.h"

#include "HostElements.h"

// The import's file choice: false when the user cancelled; the reader's path is set. Defined
// with the shapefile terrain import.
bool ShpSelectFile(ShpReaderRec& reader);
// The option dialog pair of the object import on the record's options: 0 confirmed, 1
// cancelled. Defined with the shapefile import dialogs.
Int32 ShpGisOptionsLoop(ShpImportRec& record);

// What the placement writes besides the geometry and the attribute values.
struct ShpObjectContext {
    Int32 libIndex = -1;                  // the GIS object
    API_AddParType** settings = nullptr;  // the parameters from the object settings dialog
    double baseHeight = 0.0;              // "quiota_base"
    Int32 language = 1;                   // "language": the language index + 1
    Int32* failures = nullptr;            // counts the creations the host refused
};

// The base height of the GIS objects: the lowest height placed by any shapefile terrain
// import, 0 when there was none. The shell that keeps it installs the source; none gives 0.
void SetShpObjectsBaseHeightSource(double (*source)());
double ShpObjectsBaseHeight();

// The whole import; it reports its failures itself.
void ShpImportObjects(ShpImportRec& record);

// Every vertex of every part and every point entity less ImportOffset (unless both of its
// parts are below 1e-7); with a limited import a part with a vertex outside the area (less the
// offset, widened by 1e-7) gets the area mark 3.
void ShpOffsetEntities(ShpImportRec& record);
// Places the parts without area mark 3 that are no holes of every entity not in state 1:
// polygon parts closed, polyline parts open; the number of objects created.
Int32 ShpPlaceAllObjects(ShpImportRec& record, const ShpObjectContext& context);
// One part: false when it is not placed (a closed part of fewer than 2 vertices or one the
// check refuses, parameters that cannot be read, a creation the host refuses).
bool ShpPlaceObjects(ShpImportRec& record, const SHPPolyData& part, const ShpObjectContext& context,
                     Int32 entityIndex, bool closed);
// The host's regularizing of the part as a closed polygon: false when it cannot be made; else
// *changed 1 when the result is not exactly the one input polygon, else 0.
bool ShpCheckPolygonPart(const SHPPolyData& part, Int32* changed);
// The own parameters (GisSubtypeParamCount to count - 1) of params take the entity's attribute
// values: in object mode 3 from the field associated with the parameter, otherwise from the
// field named by its description. A field whose kind does not fit the parameter's type, a value
// holding no number for a numeric parameter, and an entity without a row leave the parameter.
void ShpSetObjectAttributes(const ShpImportRec& record, Int32 count, API_AddParType** params,
                            Int32 entityIndex);
