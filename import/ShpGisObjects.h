// import/ShpGisObjects.h - the GIS objects: library parts that derive directly from GIS_SUBTYPE
// and carry a shapefile's attribute values in their own parameters (those after GIS_SUBTYPE's).
//
// A parameter belongs to the attribute field whose name equals its description. The objects of
// the loaded libraries are listed (GIS_PROTOTYPE, the template, never), those able to take every
// field of a table are found, and a new object for chosen fields is written from GIS_PROTOTYPE
// into the library folder of the add-on's data folder, findable at once. A new object's name is
// checked first: it becomes a file name in that folder and must not leave it.
#pragma once

#include "ShpRecords.h"

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

// One parameter of a GIS object, or one own parameter of an object being created: the name,
// the description (the attribute field it belongs to), the host's parameter type (1 whole
// number, 2 length, 3 angle, 4 real, 12 text, 15 title), the value (an angle in degrees), the
// text value and, in the association mode, the attribute field chosen for it (empty: none).
struct SHPParamData {
    MV_String name;
    MV_String description;
    Int32 type = 0;
    double value = 0.0;
    MV_String text;
    MV_String field;
};

// The parameters of GIS_SUBTYPE (0 until counted); GIS objects' own parameters start there.
extern Int32 GisSubtypeParamCount;
// The own parameters of the object being created, or those of the chosen existing object with
// the fields the user associated with them.
extern MV_List<SHPParamData> GisFieldAssociations;

constexpr const char* GisSubtypeName = "GIS_SUBTYPE";
constexpr const char* GisPrototypeName = "GIS_PROTOTYPE";
constexpr const char* GisLibraryFolderName = "VEQ_Library";

// Helpers the GIS object code shares: equal texts (case counts); a parameter's description and
// its 8-bit name as texts; the records of a parameter handle (0 for null); message n of the
// message list in an error alert.
bool SameGisText(const MV_String& a, const MV_String& b);
MV_String ParamDescription(const API_AddParType& param);
MV_String ParamShortName(const API_AddParType& param);
Int32 ParamRecordCount(API_AddParType** params);
void ShowShpMessage(Int16 message);

// GisSubtypeParamCount from GIS_SUBTYPE's default parameters (0 when it is not loaded).
Int32 RefreshGisSubtypeParamCount();

// Whether an attribute field of that kind can fill a parameter of that type: text fields text
// parameters, whole numbers whole-number parameters, numbers with decimals real, length and
// angle parameters.
bool FieldKindFitsParamType(Int16 kind, Int32 type);

// The unique identifier of part index, or of the part of that name and type (empty when none).
MV_String LibPartUniqueIDAt(Int32 index);
MV_String LibPartUniqueIDByName(const MV_String& name, Int32 libraryType);
// The name of part index; false when it cannot be read or is missing.
bool GetLibPartName(Int32 index, MV_String& name);

// The object names: every GIS object but GIS_PROTOTYPE, sorted by their UTF-16 units.
bool ShpListGisObjects(ShpImportOptions& settings);
// The matching names: "none of these", then every GIS object whose own parameters serve every
// field of the table (the description equal to the field's name, the type fitting its kind).
void ShpFindMatchingGisObjects(ShpImportRec& record);
// Entries of the two lists; the empty text for an index outside them.
MV_String GisObjectNameAt(const ShpImportRec& record, Int32 index);
MV_String MatchingObjectNameAt(const ShpImportRec& record, Int32 index);

// Why a name cannot become a new GIS object: 0 it can; 1 empty or blank; 2 it holds a path
// separator, a drive colon or a character no file name may hold; 3 it is "." or "..", starts or
// ends with a dot or a blank; 4 a reserved device name; 5 longer than a part name may be; 6 a
// library part of that name, or of the name before its last dot, is loaded already.
enum GisNameProblem : Int32 {
    GisName_Ok = 0,
    GisName_Empty = 1,
    GisName_BadCharacter = 2,
    GisName_Dots = 3,
    GisName_Reserved = 4,
    GisName_TooLong = 5,
    GisName_Exists = 6,
};
GisNameProblem CheckNewGisObjectName(const MV_String& name);
// The message telling the user what is wrong with the name (entry of the message list).
Int16 GisNameProblemMessage(GisNameProblem problem);

// The own parameters of a new object for the selected fields, in field order, after a title:
// GisFieldAssociations is rebuilt.
void BuildNewObjectAssociations(const ShpImportRec& record);
// GisFieldAssociations made into the parameters of the section list's 'PARD' section at
// GisSubtypeParamCount and later ("C_", "T_", "I_", "R_", "L_", "A_" and a running number per
// type; descriptions the records' descriptions). False without a parameter section.
struct MV_LibPartSection;
bool ShpBuildGisObjectParams(const MV_String& name, MV_List<MV_LibPartSection>& sections);
// Writes a GIS object named name from the sections of part sourceIndex (with parameters: its
// own parameters from GisFieldAssociations) into the library folder; true when saved.
bool ShpWriteGisObject(const MV_String& name, Int32 sourceIndex, bool withParameters);
// Asks the new object's name (the name dialog), builds its own parameters from the selected
// fields and writes it from GIS_PROTOTYPE (prototypeIndex). False when cancelled, or, with
// message 63 shown, when it could not be written.
bool ShpCreateGisObject(ShpImportRec& record, MV_String& name, Int32 prototypeIndex);
