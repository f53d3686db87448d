// import/SosiFile.cpp - construction and reset of the SOSI importer and its records.
#include "SosiFile.h"

#include <cstring>

// lastLine keeps its default of -1 here, since an object's end is known once the next object line
// or the end of the file is met.
SOSIPrim::SOSIPrim(const MV_String& keyword_, const MV_String& number_, UInt16 code_,
                   const MV_String& objectType_, Int32 firstLine_)
    : keyword(keyword_), number(number_), code(code_), objectType(objectType_),
      firstLine(firstLine_)
{
}

// Joins the identity from the object line with the geometry gathered for it. The rings are not a
// parameter and start empty, so a surface gets them after construction.
SOSIData::SOSIData(const SOSIPrim& prim, Int32 fileIndex_, const MV_List<API_Coord3D>& points_,
                   const MV_List<MV_String>& texts_, const MV_List<SOSIRefs>& refs_,
                   double radius_)
{
    Clear();
    keyword = prim.keyword;
    number = prim.number;
    code = prim.code;
    objectType = prim.objectType;
    points = points_;
    texts = texts_;
    refs = refs_;
    radius = radius_;
    fileIndex = fileIndex_;
}

void SOSIData::Clear()
{
    keyword = MV_String("");
    number = MV_String("");
    objectType = MV_String("");
    code = SosiNoGeometry;
    points.Clear();
    rings.Clear();
    texts.Clear();
    refs.Clear();
    radius = 0.0;
    fileIndex = -1;
}

// The pen and line type are stored while ownPen, ownLineType and use stay 0, so giving a type its
// starting values does not yet switch it on.
SOSIOType::SOSIOType(const MV_String& name_, Int16 pen_, Int16 lineType_, bool terrain)
    : name(name_), pen(pen_), lineType(lineType_), terrainType(terrain ? 1 : 0)
{
}

SOSIFileCls::SOSIFileCls()
{
    Reset();
}

SOSIFileCls::~SOSIFileCls()
{
    Reset();
}

// Called from the constructor and the destructor, where a virtual call runs this class's version
// and not an override. Settings such as settingsPen, settingsLineType and general are not assigned
// here and outlive a reset.
void SOSIFileCls::Reset()
{
    BaseFileCls::Reset();
    mode = -1;
    objectPartIndex = -1;
    locatorPartIndex = -1;
    currentLine = 0;
    lastLine = 0;
    showAllTypes = 0;
    skipLowHeights = 0;
    workCounter = 0;
    readError = SosiReadOk;
    readErrorFile = -1;
    readErrorLine = 0;
    filterDistance = 0.0;
    files.Clear();
    contourFilter = 0;
    equidistance = 0.0;
    firstAltitude = 0.0;
    finalAltitude = 0.0;
    lineFilterDistance = 0.1;
    groupCurves = 0;
    objectTypes.Clear();
    locatorDatabases.Clear();
    defaultPen = 0;
    defaultLineType = 0;
    currentLayer = 0;
    currentPen = 0;
    currentLineType = 0;
    makeBreakLines = 0;
    elementFailed = 0;
    std::memset(static_cast<void*>(&objectRecord), 0, sizeof(objectRecord));
    worksheetNamesFromSettings = 1;
    worksheetRef = MV_String("GX-01");
    worksheetName = MV_String("Kartunderlag");
    objectsWithoutPoints = 0;
    refusedCoordinates = 0;
    workObjectType = MV_String("");
    workKeyword = MV_String("");
    workNumber = MV_String("");
    workCode = SosiNoGeometry;
    ClearData();
}

void SOSIFileCls::ClearData()
{
    objects.Clear();
    layers.Clear();
    for (int i = 0; i < 3; ++i) {
        box[i] = EmptyBoxMin;
        box[i + 3] = EmptyBoxMax;
    }
    contourCount = 0;
    missingReferences = 0;
    surfaceReferences = 0;
    islandsWithoutOuter = 0;
    ResetObjectState();
}

// Setting altitude and radius to 0 keeps a value of one object from passing to the next; the work
// keyword, number, type and code are left as they are.
void SOSIFileCls::ResetObjectState()
{
    altitude = 0.0;
    radius = 0.0;
    coords.SetSize(0, false);
    texts.Clear();
    references.Clear();
    workIslandFirst = 0;
}
