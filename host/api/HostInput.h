// host/api/HostInput.h - the host's interactive input: point, line and polygon records.
//
// The coded interface calls that ask the user to click in the plan ('IPOI' point, 'ILIN' line,
// 'IPOL' polygon), the neighbour filter those inputs snap with ('INFI' initialise, 'SNFI' switch
// a kind on), and the rubber line a feedback callback draws while the user moves the cursor
// ('DRLI'). Records are zeroed by the caller; each optional part has its "change" flag.
#pragma once

#include "HostElements.h"

// 'IPOI', 'ILIN' and 'IPOL' answer this when the user cancels the input.
constexpr GSErrCode APIERR_INPUTCANCEL = APIERR_CANCEL;

// Longest prompt, terminator included, in the system code page.
constexpr Int32 API_InputPromptLen = 256;

// Kinds of neighbour a click snaps to (API_Neig::neigID).
enum API_NeigID : Int32 {
    APINeig_None = 0,
    APINeig_Symb = 10,    // the reference point of an object or lamp
    APINeig_Hot = 20,     // a hotspot
    APINeig_Line = 30,    // an end point of a line: inIndex 1 start, 2 end
    APINeig_LineOn = 31,  // a point on a line
    APINeig_HatchOn = 41, // a point on an edge of a fill: inIndex the edge (its begin's index)
    APINeig_Last = 95,    // highest kind a filter holds
};

// Filter presets for 'INFI'.
constexpr Int32 APIInitNeigFilter_Empty = 0;  // every kind off
constexpr Int32 APIInitNeigFilter_Full = 1;   // every kind on

// Which neighbour kinds an input snaps to: bit n of the words is kind n.
struct API_NeigFilter {
    Int32 preset;  // the preset it was initialised with
    UInt32 bits[3];
};
static_assert(sizeof(API_NeigFilter) == 16, "neighbour filter is 16 bytes");

// The cursor shapes an input shows; the identifiers are the host's cursor resources.
struct API_CursorSet {
    Int32 cursors[8];
    Int32 reserved[6];
};
static_assert(sizeof(API_CursorSet) == 56, "cursor set is 56 bytes");

struct API_GetPointType {
    char prompt[API_InputPromptLen];
    bool changeFilter;
    bool changeCursor;
    bool changePlane;
    bool reserved0;
    API_NeigFilter filter;
    API_CursorSet cursorSet;
    Int32 reserved1;
    API_Coord3D planeVector1;  // the input plane, when changePlane
    API_Coord3D planeVector2;
    API_Coord3D pos;           // result: the clicked point
    API_Neig neig;             // result: what the click snapped to
    UInt8 reserved2[28];
};
static_assert(sizeof(API_GetPointType) == 488, "point input record is 488 bytes");

struct API_GetLineType {
    char prompt[API_InputPromptLen];
    bool changeFilter;
    bool changeCursor;
    bool changePlane;
    UInt8 option;  // the caller's option byte
    API_NeigFilter filter;
    API_CursorSet cursorSet;
    Int32 reserved0;
    API_Coord3D startCoord;  // the line's first point
    API_Coord3D planePoint;  // when changePlane
    API_Coord3D pos;         // result: the line's second point
    API_Neig neig;           // result: what the second click snapped to
    UInt8 reserved1[4];
};
static_assert(sizeof(API_GetLineType) == 464, "line input record is 464 bytes");

struct API_GetPolyType {
    char prompt[API_InputPromptLen];
    bool changeCursor;
    bool changePlane;
    UInt8 option;
    bool reserved0;
    UInt32 method;  // how the polygon is drawn (the host's input method code)
    API_CursorSet cursorSet;
    API_Coord3D refPoint;
    API_Coord3D planePoint;  // when changePlane
    // Result: nCoords points, a new handle of API_Coord3D records owned by the caller; null
    // when the input was cancelled.
    GSHandle coords;
    Int32 nCoords;
    Int32 reserved1;
    UInt8 reserved2[88];
};
static_assert(sizeof(API_GetPolyType) == 472, "polygon input record is 472 bytes");

// What a feedback callback gets while an input runs: the cursor's place.
struct API_RubberLineInfo {
    API_Coord3D cursor;
    Int32 reserved[2];
};

// A rubber line drawn with 'DRLI' (only while an input runs).
struct API_RubberLineType {
    API_Coord3D start;
    API_Coord3D end;
    Int32 drawMode;
    Int32 reserved[3];
};
static_assert(sizeof(API_RubberLineType) == 64, "rubber-line record is 64 bytes");

// A feedback callback; 'IPOI' and 'ILIN' take it as par2 (may be null).
using RubberLineInfoProc = GSErrCode (*)(const API_RubberLineInfo* info);

// The feedback of a polygon input ('IPOL' par2, may be null): cursorMoved while the user moves
// the cursor, nodeAdded after each node the user places (the start point, the input's refPoint,
// is placed before the input begins and is not reported; a click on the start closes the
// polygon and is no node), nodeRemoved after the user takes the last node back. Null slots are
// not called.
struct API_PolyInputCallbacks {
    RubberLineInfoProc cursorMoved;
    void* reserved;
    GSErrCode (*nodeAdded)(const API_Coord3D* node);
    GSErrCode (*nodeRemoved)(const API_Coord3D* node);
};

// Interface codes:
//   'IPOI' par1 API_GetPointType*, par2 RubberLineInfoProc
//   'ILIN' par1 API_GetLineType*,  par2 RubberLineInfoProc
//   'IPOL' par1 API_GetPolyType*, par2 const API_PolyInputCallbacks* (may be null)
//   'INFI' par1 API_NeigFilter*, par2 const Int32* preset
//   'SNFI' par1 API_NeigFilter*, par2 const Int32* neighbour kind (0 to APINeig_Last)
//   'DRLI' par1 const API_RubberLineType*
//   'INCA' no parameters: ends the input that is running, if any; always NoError
// Goodies code:
//   'NTOE' par1 const API_NeigID*, par2 API_ElemTypeID* receives the element type of that
//          kind of neighbour: APINeig_Symb an object (lamps share the kind; read the element
//          for its own type), APINeig_Hot a hotspot, APINeig_Line and APINeig_LineOn a line.
//          APIERR_BADPARS for a null argument or a kind that names no element (APINeig_None,
//          a kind the host does not have); *par2 is then API_ZombieElemID.
