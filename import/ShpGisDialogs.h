// import/ShpGisDialogs.h - the GIS object choice of the shapefile object import and the name of
// a new GIS object.
//
// The choice dialog offers three ways: a new object from the marked attribute fields (mode 1),
// an existing object whose parameters are shown coloured by whether a field fits them (mode 2),
// or an existing object with an attribute field chosen for each parameter (mode 3). It reads the
// chosen object's parameters into GisFieldAssociations. A field is only ever offered for, and
// preset on, a parameter its kind fits. The name dialog refuses a name that is empty, loaded
// already, or unusable as a file name in the library folder, telling why.
#pragma once

#include "ShpGisObjects.h"

constexpr Int16 GisObjectSelectDlgId = 32533;
constexpr Int16 NameNewObjectDlgId = 32534;

// Type icons of the lists.
constexpr Int16 GisIconOther = 32697;
constexpr Int16 GisIconText = 32698;
constexpr Int16 GisIconInteger = 32699;
constexpr Int16 GisIconReal = 32700;
constexpr Int16 GisIconLength = 32701;
constexpr Int16 GisIconAngle = 32702;
constexpr Int16 GisIconMarked = 32713;
constexpr Int16 GisIconUnmarked = 32714;

struct GisObjectSelectDlgData {
    Int16 dialogId = 0;
    ShpImportRec* target = nullptr;
};

struct NameNewObjectDlgData {
    Int16 dialogId = 0;
    MV_String name;
};

// The choice dialog on the record's options and fields; true when confirmed. On OK the options
// hold the mode and the object index (0 in mode 1; the pop-up's entry - 1 otherwise, -1 when
// no object exists), and in mode 3 GisFieldAssociations the chosen fields.
bool GisObjectSelectDlg(GisObjectSelectDlgData& data, ShpImportRec& record);
// The name dialog, starting empty; true when confirmed with a usable name (data.name).
bool NameNewObjectDlg(NameNewObjectDlgData& data);

// GisFieldAssociations := the parameters of the named object from GisSubtypeParamCount on
// ("XYZ" left out), with no fields; empty when the object cannot be read.
void ReadGisObjectParams(const MV_String& name);
// The icon of a parameter type and of a field kind.
Int16 GisParamTypeIcon(Int32 type);
Int16 GisFieldKindIcon(Int16 kind);
// The field preset for a parameter: the first field whose name equals its description and
// whose kind fits its type; -1 when none.
Int32 PresetFieldFor(const SHPParamData& param, const MV_List<DBFFieldData>& fields);
// Reorders the fields in place: 1 marked first, 2 by name, 3 text, whole numbers, decimals;
// 1 and 3 keep the order within each group. Every row of values is reordered with them, so a
// field keeps its own values.
void SortDbfFields(ShpImportRec& record, Int16 mode);
