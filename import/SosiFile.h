// import/SosiFile.h - the SOSI importer and the records of its lists.
//
// A SOSI file is read into one SOSIFileData: its decoded lines, the header's origin, extent and
// unit, and one SOSIPrim per object line (keyword, number, geometry code, object type, its first
// and last line). The object types met in all chosen files form the importer's type list; the
// assembly turns the objects of the chosen types into SOSIData records (coordinates after unit
// and origin, rings of surfaces, texts, references, radius). The placement of later rounds reads
// the object list, the type list and the extents.
#pragma once

#include "BaseFileCls.h"

#include "common/Constants.h"
#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

// Geometry codes of the object keywords.
enum SosiGeometryCode : UInt16 {
    SosiPunkt = 0,
    SosiSverm = 1,
    SosiLinje = 2,
    SosiKurve = 3,
    SosiBue = 4,
    SosiBueP = 5,
    SosiSirkel = 6,
    SosiSirkelP = 7,
    SosiBezier = 8,
    SosiTekst = 9,
    SosiFlate = 10,
    SosiNoGeometry = 65535,
};

// Coordinate layouts of a file: 0 east-north, 1 north-east, 2 east-north-height,
// 3 north-east-height; -1 before the first coordinate keyword.
enum SosiCoordinateLayout : Int32 {
    SosiLayoutNone = -1,
    SosiLayoutEN = 0,
    SosiLayoutNE = 1,
    SosiLayoutENH = 2,
    SosiLayoutNEH = 3,
};

// The reference numbers of one ring of a surface ("-N": line N walked backwards).
struct SOSIRefs {
    MV_List<MV_String> refs;
};

using SOSICos = MV_List<API_Coord3D>;

// One object line of a file.
struct SOSIPrim {
    MV_String keyword;       // first token, dot included
    MV_String number;        // second token without a final ':'
    UInt16 code = SosiNoGeometry;
    MV_String objectType;
    Int32 firstLine = 0;     // the object line
    Int32 lastLine = -1;     // the line before the next object line (the file's last line for the last)
    UInt8 selected = 0;      // the object's type is in use (set by the assembly)

    SOSIPrim() = default;
    SOSIPrim(const MV_String& keyword_, const MV_String& number_, UInt16 code_,
             const MV_String& objectType_, Int32 firstLine_);
};

// Character sets a file declares ("..TEGNSETT").
enum SosiCharset : Int32 {
    SosiCharsetUndeclared = 0,  // no declaration: the system code page
    SosiCharsetUnknown = 1,     // a name this reader does not know: read as undeclared
    SosiCharsetUtf8 = 2,
    SosiCharsetLatin1 = 3,      // ISO8859-1
    SosiCharsetLatin6 = 4,      // ISO8859-10
    SosiCharsetAnsi = 5,        // Windows-1252
    SosiCharsetDosN8 = 6,       // DOS Norwegian (code page 865)
    SosiCharsetNd7 = 7,         // 7-bit Norwegian: [ \ ] { | } are the letters
};

// One chosen file.
struct SOSIFileData {
    MV_String name;
    MV_List<MV_String> lines;      // the stored lines, decoded and trimmed, in file order
    double origin[2] = {};         // x, y
    double minimum[2] = {};
    double maximum[2] = {};
    double unit = 1.0;             // the header's unit
    double objectUnit = 1.0;       // the last unit met among the objects
    Int32 layout = SosiLayoutNone;
    MV_List<SOSIPrim> objects;
    // What the reading found: the declared character set (its name as written), whether a
    // header and an end line were there, and the lines read as UTF-8 against the declaration.
    SosiCharset charset = SosiCharsetUndeclared;
    MV_String charsetName;
    UInt8 headerSeen = 0;
    UInt8 endSeen = 0;
    Int32 utf8Lines = 0;

    SOSIFileData() = default;
    explicit SOSIFileData(const MV_String& fileName) : name(fileName) {}
};

// One assembled object.
struct SOSIData {
    MV_String keyword;
    MV_String number;
    UInt16 code = SosiNoGeometry;
    MV_String objectType;
    MV_List<API_Coord3D> points;
    MV_List<SOSICos> rings;        // surfaces: the closed rings, outer boundary first
    MV_List<MV_String> texts;      // "..STRENG"
    MV_List<SOSIRefs> refs;        // "..REF" groups
    double radius = 0.0;           // "..RADIUS" (not scaled)
    Int32 fileIndex = -1;

    SOSIData() = default;
    SOSIData(const SOSIPrim& prim, Int32 fileIndex_, const MV_List<API_Coord3D>& points_,
             const MV_List<MV_String>& texts_, const MV_List<SOSIRefs>& refs_, double radius_);
    void Clear();
};

// One layer of the placement.
struct SOSILayer {
    MV_String name;
    Int32 index = 0;
};

// One object type met in the files, with the user's choices for it.
struct SOSIOType {
    MV_String name;
    UInt8 use = 0;
    UInt8 ownPen = 0;
    Int16 pen = 0;
    UInt8 ownTolerance = 0;
    double tolerance = 0.001;
    UInt8 breakLines = 0;
    UInt8 ownLineType = 0;
    Int16 lineType = 0;
    UInt8 terrainType = 0;
    Int32 row = -1;

    SOSIOType() = default;
    SOSIOType(const MV_String& name_, Int16 pen_, Int16 lineType_, bool terrain);
};

// Why a reading stopped; each is shown with message 8 and the reason below it.
enum SosiReadError : Int32 {
    SosiReadOk = 0,
    SosiReadOpenFailed = 1,    // the file cannot be opened or its length read
    SosiReadFailed = 2,        // a read of the file failed
    SosiReadNoMemory = 3,
    SosiReadTooLarge = 4,      // 2 GiB or more
    SosiReadNoHeader = 5,      // no ".HODE" line
    SosiReadBadUnit = 6,       // a header unit that is 0, negative or no number
    SosiReadLongLine = 7,      // a line longer than SosiMaxLineBytes
    SosiReadNotText = 8,       // a zero byte
};

constexpr UInt32 SosiMaxLineBytes = 1u << 20;

// The SOSI importer.
class SOSIFileCls : public BaseFileCls {
public:
    // Set by the entries.
    ConstraintSettings constraintSettings;
    Int32 mode = -1;               // 0 terrain survey data, 1 "SOSI OBJECT" objects, 2 drawing
    Int32 objectPartIndex = -1;    // "SOSI OBJECT"
    Int32 locatorPartIndex = -1;   // "SOSI_COORDINATE_LOCATOR"
    UInt8 addToWorksheet = 0;
    UInt8 worksheetNaming = 0;     // 1: the 2D dialog asks for and remembers the worksheet
    UInt8 elementFailed = 0;       // set by SosiCreateElements
    Int32 refusedCoordinates = 0;  // coordinates beyond any survey, refused by the assembly
    // General settings 12 and 13: the pen and line type of new object types.
    Int16 settingsPen = 10;
    Int16 settingsLineType = 1;
    // The general settings the mode dialogs read and write at OK (the default pen 12 and line
    // type 13, the worksheet's reference id 10 and name 11); not owned, null: none.
    GeneralSettings* general = nullptr;

    // The parser.
    Int32 currentLine = 0;
    Int32 lastLine = 0;
    MV_List<SOSIFileData> files;   // the chosen files, in the order chosen
    UInt8 showAllTypes = 0;
    UInt8 skipLowHeights = 0;      // "Skip HEIGHTS <= 0.0"
    Int32 workCounter = 0;
    SosiReadError readError = SosiReadOk;
    Int32 readErrorFile = -1;      // index in files
    Int32 readErrorLine = 0;       // 1-based line of the error (0: not a line's fault)

    // The data: the box of the contour lines (minimum x, y, z, maximum x, y, z), the options of
    // the contour filter, the filter distance of lines.
    double box[6] = {EmptyBoxMin, EmptyBoxMin, EmptyBoxMin,
                     EmptyBoxMax, EmptyBoxMax, EmptyBoxMax};
    UInt32 contourCount = 0;
    UInt8 contourFilter = 0;       // "KURVE altitude filter"
    double equidistance = 0.0;
    double firstAltitude = 0.0;
    double finalAltitude = 0.0;
    double lineFilterDistance = 0.1;
    UInt8 groupCurves = 0;
    MV_List<SOSIData> objects;
    // What the assembly passed over in the surfaces' references (SosiAssemblyNotes).
    Int32 missingReferences = 0;    // numbers no object of the file has
    Int32 surfaceReferences = 0;    // surfaces named as boundary lines (themselves included)
    Int32 islandsWithoutOuter = 0;  // surfaces whose first ring is an island: taken as outer

    // The object being read.
    MV_List<MV_String> texts;
    MV_List<SOSIRefs> references;
    MV_String workObjectType;
    MV_String workKeyword;
    MV_String workNumber;
    UInt16 workCode = SosiNoGeometry;
    double altitude = 0.0;
    double radius = 0.0;
    MV_List<API_Coord3D> coords;
    UInt8 workIslandFirst = 0;     // the object's first reference group was an island

    MV_List<SOSILayer> layers;
    MV_List<SOSIOType> objectTypes;
    MV_List<API_WindowInfo> locatorDatabases;
    Int16 defaultPen = 0;
    Int16 defaultLineType = 0;
    Int16 currentLayer = 0;
    Int16 currentPen = 0;
    Int16 currentLineType = 0;
    UInt8 makeBreakLines = 0;
    API_Element objectRecord = {};
    UInt8 worksheetNamesFromSettings = 1;
    // The worksheet of the drawing mode (general texts 10 and 11, which the entry copies in).
    MV_String worksheetRef = MV_String("GX-01");
    MV_String worksheetName = MV_String("Kartunderlag");
    // Objects of the last creation that had no coordinates to build from (nothing made for them).
    Int32 objectsWithoutPoints = 0;

    SOSIFileCls();
    ~SOSIFileCls() override;

    // Slot 0: the base reset, then every own field back to its state after construction.
    void Reset() override;
    void Clear() { Reset(); }
    // Empties the objects, the current object's texts, references and coordinates and the
    // layers, sets the box back to empty and the contour count to 0; keeps the files and types.
    void ClearData();
    // Empties the per-object working state.
    void ResetObjectState();
};
