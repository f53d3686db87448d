// host/api/HostElements.h - the project's elements: records, memos, attributes, stories, calls.
//
// Element records keep the byte sizes the add-on does arithmetic on: the 112-byte header
// (HostApi.h), the 52-byte selection reference, the 1600-byte parameter record, the 24-byte
// user-data record, the 152-byte transformation of an edit. An element mask is an API_Element
// whose bytes are 0xFF for the fields to change and 0 for the fields to keep. Records hold no
// pointers (memos and user data carry the handles), so they can be copied bytewise. Slots of
// this area are numbered from 100.
#pragma once

#include "HostApi.h"

#include <cstddef>

// --- error codes of this area ------------------------------------------------------------------

// A change of elements or attributes was asked for outside any undoable command.
constexpr GSErrCode APIERR_NOTINUNDOSTEP = GSErrCode(0x81060110);
// The element has no user data.
constexpr GSErrCode APIERR_NOUSERDATA = GSErrCode(0x81060111);
// No attribute of that type and index or name.
constexpr GSErrCode APIERR_BADINDEX = GSErrCode(0x81060007);
// No event is being notified (parent element, transformation).
constexpr GSErrCode APIERR_NOTNOTIFYING = GSErrCode(0x81060112);

// --- element types -----------------------------------------------------------------------------

enum API_ElemTypeID : Int16 {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8,
    API_RoofID = 9,
    API_MeshID = 10,
    API_DimensionID = 11,
    API_RadialDimensionID = 12,
    API_LevelDimensionID = 13,
    API_AngleDimensionID = 14,
    API_TextID = 15,
    API_LabelID = 16,
    API_ZoneID = 17,
    API_HatchID = 18,
    API_LineID = 19,
    API_PolyLineID = 20,
    API_ArcID = 21,
    API_CircleID = 22,
    API_SplineID = 23,
    API_HotspotID = 24,
    API_CutPlaneID = 25,   // section marker
    API_CameraID = 26,
    API_CamSetID = 27,
    API_GroupID = 28,
    API_HotlinkID = 29,
    API_ElevationID = 33,          // elevation marker
    API_InteriorElevationID = 34,  // interior elevation marker
    API_LastElemTypeID = 69,
};

// --- geometry parts ----------------------------------------------------------------------------

struct API_Coord3D {
    double x;
    double y;
    double z;
};

// 'CABO': par1 the element's GUID, par2 its 3D box.
struct API_Box3D {
    double xMin;
    double yMin;
    double zMin;
    double xMax;
    double yMax;
    double zMax;
};

// 'GZOM' (ACAPI_Database): par1 the floor plan's zoom box.
struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

// Counts of an element's polygon; the lists themselves are in the memo.
struct API_Polygon {
    Int32 nCoords;    // coordinates, the closing repeat of each contour's first included
    Int32 nSubPolys;  // contours
    Int32 nArcs;      // arc records
    Int32 reserved;
};

// An arc of a polygon: the edge from vertex begIndex to endIndex bulges by arcAngle (radians).
struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};
static_assert(sizeof(API_PolyArc) == 16, "arc record is 16 bytes");

// A Bezier direction of a spline point.
struct API_SplineDir {
    double lenPrev;
    double lenNext;
    double dirAng;
};

// A mesh level point; level lines (ridges) are runs of these, ended by the memo's level ends.
struct API_MeshLevelCoord {
    API_Coord3D c;
    Int32 vertexID;
    Int32 reserved;
};

// --- per-type records --------------------------------------------------------------------------

struct API_OpeningBaseType {
    Int32 libInd;  // library part of the window or door
    Int32 reserved[7];
};
struct API_WindowType {  // windows (4) and doors (5)
    API_Elem_Head head;
    API_OpeningBaseType openingBase;
};

// Objects (6) and lamps (7).
struct API_ObjectType {
    API_Elem_Head head;
    Int16 pen;  // first attribute field
    Int16 ltypeInd;
    Int16 mat;
    Int16 sectFillPen;
    bool useObjPens;      // the four switches after the attribute fields
    bool useObjLtypes;
    bool useObjMaterials;
    bool reflected;       // mirrored
    bool fixedSize;       // fifth switch
    bool useObjSectAttrs; // sixth switch
    UInt8 reserved0[2];
    UInt64 ownerStamp;    // the 64-bit value after the switches
    Int32 libInd;
    Int32 reserved1;
    double xRatio;   // a
    double yRatio;   // b
    API_Coord offset;     // the two reals after the sizes
    double bottomOffset;  // the 64-bit value before the level
    double level;         // elevation above the story
    API_Coord pos;
    double angle;         // radians
};

struct API_HotspotType {  // 24
    API_Elem_Head head;
    Int16 pen;
    Int16 reserved0;
    Int32 reserved1;
    API_Coord pos;
    double height;
    UInt64 reserved2;
};

// A hotlink instance shown in a section or elevation: it stands for an element of the floor
// plan.
struct API_HotlinkType {  // 29
    API_Elem_Head head;
    API_Guid sourceGuid;  // the floor-plan element it shows
};

// Pen and line type lead every 2D drawing element (18 to 23).
struct API_LineType {  // 19
    API_Elem_Head head;
    Int16 pen;
    Int16 ltypeInd;
    Int32 reserved0;
    API_Coord begC;
    API_Coord endC;
};

struct API_PolyLineType {  // 20
    API_Elem_Head head;
    Int16 pen;  // the first 16-bit field after the header
    Int16 ltypeInd;
    Int32 reserved0;
    API_Polygon poly;
    bool closed;
    UInt8 reserved1[7];
};

struct API_ArcType {  // arcs (21) and circles (22)
    API_Elem_Head head;
    Int16 pen;
    Int16 ltypeInd;
    Int32 reserved0;
    API_Coord origC;
    double r;
    double mainAxisDir;
    double ratio;  // 1 for circular arcs
    double begAng;
    double endAng;
    bool whole;
    UInt8 reserved1[7];
};

struct API_SplineType {  // 23
    API_Elem_Head head;
    Int16 pen;
    Int16 ltypeInd;
    Int32 reserved0;
    bool closed;
    bool autoSmooth;
    Int16 reserved1;
    Int32 nPoints;  // points in the memo, one direction each
};

struct API_HatchType {  // 18
    API_Elem_Head head;
    Int16 contPen;
    Int16 contLtype;
    Int16 fillPen;
    Int16 fillBGPen;
    Int16 fillInd;
    Int16 hatchFlags;
    Int32 reserved0;
    API_Polygon poly;
};

struct API_MeshType {  // 10
    API_Elem_Head head;
    Int16 contPen;  // first pen field
    Int16 contLtype;
    Int16 levelLinePen;
    Int16 fillInd;
    Int16 cutFillPen;
    Int16 cutFillBGPen;
    Int16 sectContPen;
    Int16 topMat;
    Int16 sideMat;   // skirt
    Int16 botMat;
    Int16 buildingMaterial;
    Int16 ridgeMode;
    bool overrideTopMat;
    bool overrideSideMat;
    bool overrideBotMat;
    UInt8 cutFillPenOverride[2];
    UInt8 planRidgeDisplay;  // 1: the floor plan shows every triangle edge of the surface
    UInt8 skirtDisplay;  // 1: shown
    UInt8 builderFlag;
    double level;
    double skirtLevel;   // how far the bottom lies below the level
    API_Polygon poly;
};

struct API_SlabType {  // 8
    API_Elem_Head head;
    Int16 pen;
    Int16 sectPen;
    Int32 modelStructure;
    Int16 buildingMaterial;
    Int16 reserved0;
    Int32 composite;
    double thickness;
    double level;  // top, above the story
    API_Polygon poly;
};

struct API_ZoneType {  // 17
    API_Elem_Head head;
    Int32 libInd;
    Int32 reserved0;
    API_Polygon poly;
};

struct API_TextType {  // 15
    API_Elem_Head head;
    Int16 pen;
    Int16 font;        // font attribute index
    Int32 fontKind;    // the font's kind property
    API_Coord loc;
    double angle;
    double width;
    double size;       // mm
    bool fixedSize;
    UInt8 reserved0[3];
    Int32 nLine;
};

// Section (25), elevation (33) and interior elevation (34) markers: each opens its own database.
struct API_MarkerType {
    API_Elem_Head head;
    Int32 databaseType;   // 2, 10 or 11
    Int32 reserved0;
    API_Guid databaseUnId;
    API_Coord begC;
    API_Coord endC;
};

// A perspective view: where the eye stands and what it looks at. Heights are above the
// project's zero.
struct API_PerspPars {
    API_Coord pos;
    API_Coord target;
    double cameraZ;     // eye height
    double targetZ;
    double azimuth;     // radians, from pos toward target
    double viewCone;    // radians
    double rollAngle;   // radians
    double distance;    // to the next camera of its set
    double pathWeight;  // how strongly the walk bends through the camera
    double pathSpeed;   // walking speed factor at the camera
};

// A camera of a camera set (26): its view and its neighbours along the set's path.
struct API_CameraType {
    API_Elem_Head head;
    API_Guid camSetGuid;
    API_Guid prevCam;   // null for the first
    API_Guid nextCam;   // null: the set's order follows prevCam
    API_PerspPars perspCam;
};

// A camera set (27): a named walk through its cameras in their order.
struct API_CamSetType {
    API_Elem_Head head;
    GS::UniChar name[64];
    Int32 openedPath;   // 1: the walk does not return to its first camera
    Int32 inFrames;     // frames between two cameras
    Int32 showCams;     // 1: the plan shows the cameras
    Int32 reserved0;
};

// Element record: the header, then the fields of the element's type.
union API_Element {
    API_Elem_Head header;
    API_WindowType window;
    API_WindowType door;
    API_ObjectType object;
    API_ObjectType lamp;
    API_SlabType slab;
    API_MeshType mesh;
    API_TextType text;
    API_ZoneType zone;
    API_HatchType hatch;
    API_LineType line;
    API_PolyLineType polyLine;
    API_ArcType arc;
    API_ArcType circle;
    API_SplineType spline;
    API_HotspotType hotspot;
    API_HotlinkType hotlink;
    API_MarkerType cutPlane;
    API_MarkerType elevation;
    API_MarkerType interiorElevation;
    API_CameraType camera;
    API_CamSetType camset;
    UInt8 bytes[2048];
};
static_assert(sizeof(API_Element) == 2048, "element record size");

// --- library-part parameters -------------------------------------------------------------------

enum API_AddParID : Int32 {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_LightSw = 5,
    APIParT_ColRGB = 6,
    APIParT_Intens = 7,
    APIParT_LineTyp = 8,
    APIParT_Mater = 9,
    APIParT_FillPat = 10,
    APIParT_PenCol = 11,
    APIParT_CString = 12,  // text; every other type is a number held as a double
    APIParT_Boolean = 13,
};
constexpr UInt32 APIParFlg_Hidden = 128;
constexpr Int32 API_ParTextLen = 256;  // units of a text value, terminator included

// One parameter (1600 bytes). Arrays (dim1 and dim2 both non-zero) keep their cells in
// value.array: dim1 x dim2 doubles, or the texts' units one after the other, each with its
// terminator, row by row.
struct API_AddParType {
    Int32 typeID;
    Int32 index;
    char name[32];  // 8-bit, the system code page
    Int32 dim1;
    Int32 dim2;
    UInt32 flags;
    Int32 reserved0;
    union {
        double real;
        GS::UniChar uStr[API_ParTextLen];
        GSHandle array;
    } value;
    GS::UniChar uDescname[256];
    UInt8 reserved1[1600 - 56 - 512 - 512];
};
static_assert(sizeof(API_AddParType) == 1600, "parameter record is 1600 bytes");
static_assert(offsetof(API_AddParType, value) == 56, "parameter record layout");

// --- memo --------------------------------------------------------------------------------------

// A part record of the memo's sub-element list: the host's disposal frees its three blocks.
struct API_MemoSubElement {
    API_Guid guid;
    Int32 typeID;
    Int32 reserved0;
    GSHandle blocks[3];
    UInt8 reserved1[112 - 48];
};
static_assert(sizeof(API_MemoSubElement) == 112, "sub-element record is 112 bytes");

// The variable parts of an element. Every field is a host handle owned by the receiver (null
// when absent); the memo is released with ACAPI_DisposeElemMemoHdls. Coordinates, contour ends,
// vertex ids and polygon heights are indexed from 1 (entry 0: (0, 0), 0, the highest vertex id,
// unused); arcs, level points and level ends from 0.
struct API_ElementMemo {
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    UInt32** vertexIDs;
    UInt32** edgeIDs;
    UInt32** contourIDs;
    UInt8** edgeData16;  // 16 bytes per edge
    UInt8** edgeData8;   // 8 bytes per edge
    double** meshPolyZ;
    API_MeshLevelCoord** meshLevelCoords;
    Int32** meshLevelEnds;
    API_AddParType** params;             // count = handle size / 1600
    GS::UniChar** elemInfoString;        // element ID text, terminated
    API_SplineDir** bezierDirs;
    char** textContent;                  // UTF-8, terminated
    Int16** textLineStarts;
    API_MemoSubElement** subElements;
};

// Memo parts by mask bit. The everyday mask 0x7FFFFFFBFFFFFFF asks for every part but the
// sub-element list.
constexpr UInt64 APIMemoMask_Polygon = 0x1;        // coords to edge data
constexpr UInt64 APIMemoMask_MeshPolyZ = 0x2;      // polygon heights, level points and ends
constexpr UInt64 APIMemoMask_AddPars = 0x4;
constexpr UInt64 APIMemoMask_ElemInfoString = 0x8;
constexpr UInt64 APIMemoMask_BezierDirs = 0x10;
constexpr UInt64 APIMemoMask_TextContent = 0x20;   // content and line starts
constexpr UInt64 APIMemoMask_SubElements = 0x40000000;
constexpr UInt64 APIMemoMask_All = ~UInt64(0);

// --- user data, edits, module data -------------------------------------------------------------

// The add-on's data block on an element (24 bytes); dataHdl belongs to the reader.
struct API_ElementUserData {
    Int16 dataVersion;
    UInt16 platformSign;  // 'WW' 0x5757
    UInt32 flags;
    GSHandle dataHdl;
    UInt64 reserved;
};
static_assert(sizeof(API_ElementUserData) == 24, "user-data record is 24 bytes");
constexpr UInt16 APIPlatformSign_Win = 0x5757;

// Transformation kinds of an edit.
enum API_EditCmdID : Int32 {
    APIEdit_General = 0,
    APIEdit_Drag = 1,
    APIEdit_Rotate = 2,
    APIEdit_Mirror = 3,
    APIEdit_Elevate = 4,
    APIEdit_Stretch = 5,
    APIEdit_VertStretch = 6,
    APIEdit_Resize = 7,
};

// The transformation of the edit being notified (152 bytes).
struct API_ActTranPars {
    Int32 typeID;  // API_EditCmdID
    Int32 reserved0;
    double theDispX;  // displacement
    double theDispY;
    double theDispZ;  // vertical displacement
    double theAxeX;   // mirror axis
    double theAxeY;
    double theOrigoX;  // origin of rotation, mirror, stretch and resize
    double theOrigoY;
    double theCosA;
    double theSinA;
    double theRatio;  // resize
    UInt8 reserved1[152 - 88];
};
static_assert(sizeof(API_ActTranPars) == 152, "transformation record is 152 bytes");

// The parameters of an element edit (160 bytes, ACAPI_Element_Edit): the kind as a
// four-character code and its reference points. 'DRAG' moves by endC - begC (z included);
// 'ROTZ' turns around origC by the angle from begC to endC as seen from origC; 'MIRR' mirrors in
// the axis through begC and endC; 'ELEV' lifts by endC.z - begC.z; 'STRE' moves the stretched
// points by endC - begC in the plan; 'VSTR' raises the top of an element's body by
// endC.z - begC.z while its bottom stays; 'RSIZ' scales the plan around origC by ratio. With
// withDelete false the edit makes edited copies and leaves the originals.
struct API_EditPars {
    Int32 typeID;
    bool withDelete;
    UInt8 reserved0[3];
    API_Coord3D origC;
    API_Coord3D begC;
    API_Coord3D endC;
    double ratio;
    UInt8 reserved1[160 - 88];
};
static_assert(sizeof(API_EditPars) == 160, "edit parameter record is 160 bytes");
static_assert(offsetof(API_EditPars, origC) == 8 && offsetof(API_EditPars, ratio) == 80,
              "edit parameter record layout");

// Project data of an add-on under a name; dataHdl belongs to the caller.
struct API_ModulData {
    Int32 dataVersion;
    UInt16 platformSign;
    UInt16 reserved0;
    GSHandle dataHdl;
    Int64 reserved1[2];
};

// --- filters -----------------------------------------------------------------------------------

constexpr UInt32 APIFilt_None = 0;          // the element exists
constexpr UInt32 APIFilt_IsEditable = 1;    // on an unlocked layer and editable
constexpr UInt32 APIFilt_OnVisLayer = 2;    // on a shown layer
constexpr UInt32 APIFilt_OnActFloor = 4;    // on the current story
constexpr UInt32 APIFilt_InMyDatabase = 8;  // in the current database

// --- selection ---------------------------------------------------------------------------------

// Selection reference (52 bytes).
struct API_Neig {
    Int32 neigID;   // the reference kind, by element type
    Int32 flags;
    API_Guid guid;
    Int32 inIndex;  // index within the element
    Int32 inPart;   // a fill's edge: 0 on its outer contour, 1 on a hole
    UInt8 reserved[52 - 32];
};
static_assert(sizeof(API_Neig) == 52, "selection reference is 52 bytes");

enum API_SelTypeID : Int32 {
    API_SelEmpty = 0,
    API_SelElems = 1,
};
struct API_SelectionInfo {
    Int32 typeID;          // API_SelEmpty when nothing is selected
    Int32 sel_nElem;       // selected elements
    Int32 sel_nElemEdit;   // selected elements that can be edited
    Int32 reserved;
    GSHandle marquee;      // marquee coordinates, owned by the caller; may be null
};

// --- databases, windows, stories ---------------------------------------------------------------

constexpr Int32 APIDb_FloorPlanID = 1;
constexpr Int32 APIDb_SectionID = 2;
constexpr Int32 APIDb_3DModelID = 4;
constexpr Int32 APIDb_ElevationID = 10;
constexpr Int32 APIDb_InteriorElevationID = 11;
constexpr Int32 APIDb_WorksheetID = 12;

// Longest element ID text 'GEIS' hands out, terminator included.
constexpr Int32 API_ElemInfoStringLen = 256;

struct API_StoryType {
    Int16 index;
    Int16 reserved0;
    Int32 reserved1;
    double level;
    GS::UniChar uName[64];
};

// 'GSTO' (152 bytes): data is a new handle of the stories (firstStory to lastStory), owned by
// the caller.
struct API_StoryInfo {
    Int16 firstStory;
    Int16 lastStory;
    Int16 actStory;
    Int16 reserved0;
    API_StoryType** data;
    UInt8 reserved1[152 - 16];
};
static_assert(sizeof(API_StoryInfo) == 152, "story record is 152 bytes");

enum API_StoryCmdID : Int32 {
    APIStory_GoTo = 1,
};
// 'CSTO'.
struct API_StoryCmdType {
    Int32 action;
    Int16 index;
    Int16 reserved0;
    UInt8 reserved1[24];
};

// The project's display options, 'GDOP' and 'CDOP' of ACAPI_Environment (par1 the record):
// kept with the project, outside undo.
struct API_DisplayOptions {
    Int32 cameraDisplay;  // 0 no cameras, 1 the current set's, 2 every set's path and cameras
    Int32 hotspotDisplay; // 1: hotspots shown
    Int32 reserved[6];
};

// 'RDRW' (ACAPI_Automate, no parameters): redraw the plan window.
// 'RBLD': rebuild the views; regenerate false rebuilds without regeneration.
struct API_RebuildPars {
    bool regenerate;
    UInt8 reserved[7];
};

// --- attributes --------------------------------------------------------------------------------

enum API_AttrTypeID : Int16 {
    API_PenID = 1,
    API_LayerID = 2,
    API_LinetypeID = 3,
    API_FilltypeID = 4,
    API_MaterialID = 6,
    API_FontID = 10,
    API_BuildingMaterialID = 17,
};

// Layer status bits, in the header's flags.
constexpr Int16 APILay_Hidden = 0x0001;
constexpr Int16 APILay_Locked = 0x0002;
constexpr Int16 APILay_Flag4 = 0x0004;
constexpr Int16 APILay_Flag16 = 0x0010;

struct API_Attr_Head {
    Int16 typeID;
    Int16 index;   // from 1
    Int16 flags;   // layers: status bits; fonts: > 0 for fonts that are not offered
    Int16 reserved0;
    char name[256];  // 8-bit, UTF-8
    API_Guid guid;
    UInt32 modiTime;
    Int32 reserved1;
};
static_assert(sizeof(API_Attr_Head) == 288, "attribute header is 288 bytes");

struct API_LayerType {
    API_Attr_Head head;
    Int32 conClassId;  // the layer's first own property
    Int32 reserved[3];
};
struct API_FontType {
    API_Attr_Head head;
    Int32 fontKind;
    UInt8 reserved[312 - 292];
};
static_assert(sizeof(API_FontType) == 312, "font record is 312 bytes");
struct API_FilltypeType {
    API_Attr_Head head;
    Int32 subType;
    UInt8 pattern[8];
    Int32 reserved;
};
struct API_PenType {
    API_Attr_Head head;
    double red;
    double green;
    double blue;
    double width;
};
// Flag 2 of a line type's header flags: its sizes are given at its defining scale.
constexpr Int16 APILine_ScaledFlag = 0x0002;
struct API_LinetypeType {
    API_Attr_Head head;
    Int32 kind;  // 0 solid, 1 dashed, 2 symbol
    Int32 itemCount;  // dash pairs (kind 1) or line items (kind 2) of the definition
    double period;
    double height;
    double defineScale;  // the plan scale the sizes are given at (with APILine_ScaledFlag)
};
struct API_MaterialType {
    API_Attr_Head head;
    Int32 kind;
    Int32 reserved;
    double surfaceRed;  // the surface colour, components 0 to 1
    double surfaceGreen;
    double surfaceBlue;
};

// What a cut through the building material shows: its fill and the fill's two pens.
struct API_BuildingMaterialType {
    API_Attr_Head head;
    Int16 cutFill;         // fill attribute index
    Int16 cutFillPen;      // the fill's foreground pen
    Int16 cutFillBGPen;    // the fill's background pen
    Int16 reserved0;
    Int32 reserved1[3];
};

union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_FontType font;
    API_FilltypeType filltype;
    API_PenType pen;
    API_LinetypeType linetype;
    API_MaterialType material;
    API_BuildingMaterialType buildingMaterial;
    UInt8 bytes[1376];
};
static_assert(sizeof(API_Attribute) == 1376, "attribute record is 1376 bytes");

// A line type's definition, as ACAPI_Attribute_GetDef hands it out: a handle of API_LineDash
// records for a dashed type, of API_LineItem records for a symbol type, null otherwise. The
// attribute's itemCount says how many records the handle holds.
struct API_LineDash {  // one dash and the gap after it
    double dash;
    double gap;
};
// Item kinds of a symbol line type: 1 a tick across the axis at the position, 2 a dot on the
// axis at the position, 3 a stretch of the axis from the position, 4 a dot at begin, 5 and 6 a
// stretch from begin along the axis, 7 a segment from begin to end, 8 a full circle around
// begin, 9 an arc around begin from the begin to the end angle (radians).
struct API_LineItem {
    Int32 kind;
    Int32 reserved;
    double position;
    double length;
    API_Coord begin;
    API_Coord end;
    double radius;
    double beginAngle;
    double endAngle;
};
static_assert(sizeof(API_LineItem) == 80, "line item is 80 bytes");
struct API_AttributeDef {
    GSHandle dashes;
    GSHandle items;
};

// --- 2D shape primitives ----------------------------------------------------------------------

// What ACAPI_Element_ShapePrims streams: drawing primitives (1 to 7), control primitives that
// bracket groups of them (10 to 17) and references to other elements to be drawn (18).
enum API_ShapePrimKind : Int32 {
    APIShapePrim_Point = 1,       // a hotspot
    APIShapePrim_Line = 2,
    APIShapePrim_Arc = 3,         // arcs and circles
    APIShapePrim_Text = 4,        // par2: the text, UTF-16, terminated
    APIShapePrim_PolyLine = 5,    // par1: API_Coord[1 .. nCoords] (entry 0 unused)
    APIShapePrim_Triangle = 6,
    APIShapePrim_Polygon = 7,     // par1: coords [0 .. nCoords], par2: contour ends
                                  // [0 .. nSubPolys], par3: arcs [0 .. nArcs - 1]
    APIShapePrim_FillBegin = 10,  // par1: the fill's API_ShapePrimGroup
    APIShapePrim_FillEnd = 11,
    APIShapePrim_ContourBegin = 12,  // the contour lines of the fill just drawn
    APIShapePrim_ContourEnd = 13,
    APIShapePrim_SymbolBegin = 14,   // what stands for an object's library-part symbol
    APIShapePrim_SymbolEnd = 15,
    APIShapePrim_MembersBegin = 16,  // the references to a group's members
    APIShapePrim_MembersEnd = 17,
    APIShapePrim_Reference = 18,     // par1: API_ShapePrimRef
};

// Leads every primitive: its kind and the drawing attributes of the element it comes from.
struct API_ShapePrimHead {
    Int32 kind;  // API_ShapePrimKind
    Int16 pen;
    Int16 ltypeInd;
    Int16 layer;
    Int16 reserved0;
    Int32 reserved1;
    API_Guid owner;  // the element drawn
};
static_assert(sizeof(API_ShapePrimHead) == 32, "primitive header is 32 bytes");

struct API_ShapePrimPoint {
    API_ShapePrimHead head;
    API_Coord loc;
};
struct API_ShapePrimLine {
    API_ShapePrimHead head;
    API_Coord begC;
    API_Coord endC;
};
// Runs from begAng to endAng: counter-clockwise, or clockwise when reversed is set.
struct API_ShapePrimArc {
    API_ShapePrimHead head;
    API_Coord origC;
    double r;
    double begAng;
    double endAng;
    double mainAxisDir;
    double ratio;  // 1 for circular arcs
    bool whole;    // a full circle
    bool reversed;
    UInt8 reserved[6];
};
struct API_ShapePrimText {
    API_ShapePrimHead head;
    API_Coord loc;
    double angle;
    double size;   // mm
    Int16 font;
    Int16 reserved0;
    Int32 nChars;  // UTF-16 units of the text, terminator excluded
};
struct API_ShapePrimPolyLine {
    API_ShapePrimHead head;
    Int32 nCoords;
    Int32 reserved;
};
struct API_ShapePrimTriangle {
    API_ShapePrimHead head;
    API_Coord c[3];
};
struct API_ShapePrimPolygon {
    API_ShapePrimHead head;
    Int32 nCoords;     // coordinates, each contour's closing repeat included
    Int32 nSubPolys;   // contours
    Int32 nArcs;
    Int16 fillInd;
    Int16 fillPen;
    Int16 fillBGPen;
    Int16 reserved0;
    Int32 reserved1;
};
union API_ShapePrim {
    API_ShapePrimHead head;
    API_ShapePrimPoint point;
    API_ShapePrimLine line;
    API_ShapePrimArc arc;
    API_ShapePrimText text;
    API_ShapePrimPolyLine polyLine;
    API_ShapePrimTriangle triangle;
    API_ShapePrimPolygon polygon;
};

// The record of a fill group (152 bytes); its first byte tells whether the fill's contour is
// drawn.
struct API_ShapePrimGroup {
    bool contourShown;
    UInt8 reserved0;
    Int16 fillInd;
    Int16 fillPen;
    Int16 fillBGPen;
    Int16 contPen;
    Int16 contLtype;
    Int32 reserved1;
    API_Guid owner;
    UInt8 reserved2[152 - 32];
};
static_assert(sizeof(API_ShapePrimGroup) == 152, "group record is 152 bytes");

// An element to be drawn in place of the reference.
struct API_ShapePrimRef {
    API_Guid guid;
    Int16 typeID;
    Int16 reserved0;
    Int32 reserved1;
};

// Called for each primitive; an answer other than NoError stops the stream.
using APIShapePrimsProc = GSErrCode (*)(const API_ShapePrim* prim, const void* par1,
                                        const void* par2, const void* par3);

// --- slots -------------------------------------------------------------------------------------

// Handed to the undoable-command slot: runs the command's body.
using APIUndoableBodyProc = GSErrCode (*)(void* context);

enum HostElementSlot : Int32 {
    Slot_Selection_Get = 100,
    Slot_Element_Get,
    Slot_Element_Select,
    Slot_Element_GetElemList,
    Slot_Element_Filter,
    Slot_Element_GetMemo,
    Slot_DisposeElemMemoHdls,
    Slot_DisposeAddParHdl,
    Slot_Element_GetDefaults,
    Slot_Element_ChangeDefaults,
    Slot_Element_Create,
    Slot_Element_Change,
    Slot_Element_ChangeParameters,
    Slot_Element_Delete,
    Slot_Element_GetUserData,
    Slot_Element_SetUserData,
    Slot_Element_AttachObserver,
    Slot_Notify_GetParentElement,
    Slot_Notify_GetTranParams,
    Slot_CallUndoableCommand,
    Slot_ModulData_Store,
    Slot_ModulData_Get,
    Slot_ModulData_Delete,
    Slot_Attribute_Get,
    Slot_Attribute_GetNum,
    Slot_Attribute_Search,
    Slot_Attribute_Create,
    Slot_Attribute_Modify,
    Slot_Attribute_Delete,
    Slot_Element_ShapePrims,
    Slot_Attribute_GetDef,
    Slot_DisposeAttrDefsHdls,
    Slot_Element_Tool,
    Slot_Element_Edit,
    Slot_ElementsEnd
};
static_assert(Slot_ElementsEnd <= 300, "element and project slots are 100 to 299");
// Element numbers of projects written by earlier versions: a slot apart from the list above.
constexpr Int32 Slot_HostGuidFromIndex = 200;
static_assert(Slot_ElementsEnd <= Slot_HostGuidFromIndex, "the element list stays below 200");

// The selection; the reference handle (API_Neig records, one per counted element: editable ones
// only with onlyEditable) belongs to the caller. APIERR_NOSEL when nothing is selected.
using HostProc_Selection_Get = GSErrCode (*)(API_Token, API_SelectionInfo* info, GSHandle* neigs,
                                             bool onlyEditable, bool ignorePartialSelection,
                                             Int32 relativePosition);
// The element whose GUID element->header.guid names, from the current database.
using HostProc_Element_Get = GSErrCode (*)(API_Token, API_Element* element, UInt64 mask);
// Adds the referenced elements to the selection (add) or removes them; no references, count 0
// and add false deselects everything.
using HostProc_Element_Select = GSErrCode (*)(API_Token, GSHandle neigs, Int32 count, bool add);
// GUIDs of the current database's elements of a type (0: every type) that pass the filter, in
// the host's element order: a new handle of API_Guid records owned by the caller.
using HostProc_Element_GetElemList = GSErrCode (*)(API_Token, Int16 typeID, GSHandle* guids,
                                                   UInt32 filterBits, Int16 variationID);
// True when the element exists and passes every filter bit.
using HostProc_Element_Filter = bool (*)(API_Token, const API_Guid* guid, UInt32 filterBits,
                                         Int16 variationID);
// The memo parts that mask asks for, as new handles; the memo is zeroed first.
using HostProc_Element_GetMemo = GSErrCode (*)(API_Token, const API_Guid* guid,
                                               API_ElementMemo* memo, UInt64 mask);
// Releases every handle of the memo (the parameters' arrays and the sub-elements' blocks too)
// and nulls the fields.
using HostProc_DisposeElemMemoHdls = GSErrCode (*)(API_Token, API_ElementMemo* memo);
// Releases a parameter handle and the arrays of its records; nulls *params.
using HostProc_DisposeAddParHdl = GSErrCode (*)(API_Token, API_AddParType*** params);
// The tool defaults of element->header.typeID; memo (may be null) gets the default memo.
using HostProc_Element_GetDefaults = GSErrCode (*)(API_Token, API_Element* element,
                                                   API_ElementMemo* memo);
// The masked fields (null mask: every field) and, with a memo, its parameters become defaults.
using HostProc_Element_ChangeDefaults = GSErrCode (*)(API_Token, API_Element* element,
                                                      API_ElementMemo* memo,
                                                      const API_Element* mask);
// A new element in the current database; its header (GUID) comes back in element.
using HostProc_Element_Create = GSErrCode (*)(API_Token, API_Element* element,
                                              API_ElementMemo* memo);
// Changes the masked fields and the memo parts of memoMask; the GUID stays.
using HostProc_Element_Change = GSErrCode (*)(API_Token, API_Element* element,
                                              const API_Element* mask,
                                              const API_ElementMemo* memo, UInt64 memoMask,
                                              bool withDelete);
// For each head: the masked fields of defaults, the memo's parameters and element ID text; the
// heads come back as the host keeps them.
using HostProc_Element_ChangeParameters = GSErrCode (*)(API_Token, API_Elem_Head* heads,
                                                        Int32 count,
                                                        const API_Element* defaults,
                                                        const API_ElementMemo* memo,
                                                        const API_Element* mask);
using HostProc_Element_Delete = GSErrCode (*)(API_Token, const API_Elem_Head* heads, Int32 count);
// The element's user data: a new data handle owned by the caller; APIERR_NOUSERDATA when none.
using HostProc_Element_GetUserData = GSErrCode (*)(API_Token, const API_Elem_Head* head,
                                                   API_ElementUserData* userData, UInt32 mask);
// Stores a copy of the user data; a null data handle removes it.
using HostProc_Element_SetUserData = GSErrCode (*)(API_Token, const API_Elem_Head* head,
                                                   const API_ElementUserData* userData);
// Later copies, changes, edits and deletions of the element reach the element observer.
using HostProc_Element_AttachObserver = GSErrCode (*)(API_Token, const API_Guid* guid,
                                                      UInt32 flags);
// During a change (3) or edit (4) event: the element as it was before.
using HostProc_Notify_GetParentElement = GSErrCode (*)(API_Token, API_Element* element,
                                                       API_ElementMemo* memo, UInt64 mask,
                                                       API_ElementUserData* userData);
using HostProc_Notify_GetTranParams = GSErrCode (*)(API_Token, API_ActTranPars* tranPars);
// Runs body(context) as one undo step; inside an open step it runs in that step.
using HostProc_CallUndoableCommand = GSErrCode (*)(API_Token, const GS::UniChar* undoText,
                                                   APIUndoableBodyProc body, void* context);
using HostProc_ModulData_Store = GSErrCode (*)(API_Token, const API_ModulData* info,
                                               const GS::UniChar* name);
using HostProc_ModulData_Get = GSErrCode (*)(API_Token, API_ModulData* info,
                                             const GS::UniChar* name);
using HostProc_ModulData_Delete = GSErrCode (*)(API_Token, const GS::UniChar* name);
// By header.typeID and header.index (index 0 and a name: by name).
using HostProc_Attribute_Get = GSErrCode (*)(API_Token, API_Attribute* attribute);
using HostProc_Attribute_GetNum = GSErrCode (*)(API_Token, Int16 typeID, Int32* count);
// Sets head->index from head->typeID and head->name; APIERR_BADINDEX when no attribute of the
// type has that name.
using HostProc_Attribute_Search = GSErrCode (*)(API_Token, API_Attr_Head* head);
// A new attribute (index comes back); APIERR_NAMEALREADYUSED when the name is taken.
using HostProc_Attribute_Create = GSErrCode (*)(API_Token, API_Attribute* attribute, void* defs);
using HostProc_Attribute_Modify = GSErrCode (*)(API_Token, API_Attribute* attribute, void* defs);
using HostProc_Attribute_Delete = GSErrCode (*)(API_Token, const API_Attr_Head* head);
// The definition of the attribute (line types only) as new handles owned by the caller; the
// definition is zeroed first.
using HostProc_Attribute_GetDef = GSErrCode (*)(API_Token, Int16 typeID, Int16 index,
                                                API_AttributeDef* defs);
// Releases the definition's handles and nulls them.
using HostProc_DisposeAttrDefsHdls = GSErrCode (*)(API_Token, API_AttributeDef* defs);
// Streams the 2D shape of the element head->guid to proc, in drawing order; the callback's
// first answer other than NoError ends the stream and is returned.
using HostProc_Element_ShapePrims = GSErrCode (*)(API_Token, const API_Elem_Head* head,
                                                  APIShapePrimsProc proc);
// A tool command on the elements. 'SUSP' with no elements switches the suspension of groups,
// which ACAPI_Environment 'ISSG' reports (par1 a bool); 'GRUP' groups the given elements (the
// selection when count is 0) into a new group element; other commands: APIERR_BADPARS.
using HostProc_Element_Tool = GSErrCode (*)(API_Token, const API_Elem_Head* heads, Int32 count,
                                            Int32 command, void* pars);
// Applies the edit to the referenced elements of the current database, all or none (a copy
// that cannot be made ends the call with the copies made before it); each reference then names
// the edited element (its own GUID, or its copy's without withDelete).
// A stretch, elevation or vertical stretch gives no event to elements it leaves as they were.
// APIERR_BADPARS for an unknown kind, a mirror axis of no length, a ratio that is not above 0
// or a body the edit would turn inside out.
using HostProc_Element_Edit = GSErrCode (*)(API_Token, API_Neig* neigs, Int32 count,
                                            const API_EditPars* pars);
// The GUID of the element that had the running number index in the database whose identifier
// ('GDAT') is reference; APIERR_BADID (null GUID) when that database knows no such number.
using HostProc_HostGuidFromIndex = GSErrCode (*)(API_Token, const API_Guid* reference,
                                                 Int32 index, API_Guid* guid);

// --- the host's own settings dialogs (ACAPI_Interface) -----------------------------------------

// 'SETD': par1 the API_ToolBoxItem of the tool. Shows the tool's settings dialog on the tool's
// defaults; on OK the defaults are what the user set (NoError), on cancel APIERR_CANCEL and the
// defaults stay.
// 'OBJS': par1 the record. Shows the object settings dialog for the element type and
// variation of elemDef (elemMask marks them with 0xFF bytes), offering the object parts that
// descend from subtypeID (all object parts when it is empty). On OK elemDef holds the tool's
// new defaults (the chosen part's index at its type's place) and params a new handle of the
// chosen parameters (the caller frees it); on cancel APIERR_CANCEL and nothing changes.
struct API_ObjectSettingsPars {
    API_Element elemDef;
    API_Element elemMask;
    API_AddParType** params;
    char subtypeID[128];
};
