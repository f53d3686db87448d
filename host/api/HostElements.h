// host/api/HostElements.h - the project's elements: records, selection, databases and calls.
//
// Element records keep the byte sizes the add-on does arithmetic on: the 112-byte header
// (HostApi.h), the 52-byte selection reference. Slots of this area are numbered from 100.
#pragma once

#include "HostApi.h"

// Per-type parts of the element record used so far.
struct API_OpeningBaseType {
    Int32 libInd;  // library part of the window or door
    Int32 reserved[7];
};
struct API_WindowType {  // windows (4) and doors (5)
    API_Elem_Head head;
    API_OpeningBaseType openingBase;
};
struct API_ObjectType {  // objects (6) and lamps (7)
    API_Elem_Head head;
    Int32 libInd;
    Int32 reserved;
    API_Coord pos;
    double level;
    double xRatio;  // a
    double yRatio;  // b
};

// Element record: the header, then the fields of the element's type.
union API_Element {
    API_Elem_Head header;
    API_WindowType window;
    API_WindowType door;
    API_ObjectType object;
    API_ObjectType lamp;
    UInt8 bytes[2048];
};
static_assert(sizeof(API_Element) == 2048, "element record size");

// Element type ids.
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
    API_ZoneID = 17,
    API_HatchID = 18,
    API_LineID = 19,
    API_PolyLineID = 20,
    API_HotspotID = 24,
};

// Selection reference (52 bytes).
struct API_Neig {
    Int32 neigID;   // the reference kind, by element type
    Int32 flags;
    API_Guid guid;
    Int32 inIndex;  // index within the element
    UInt8 reserved[52 - 28];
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

constexpr Int32 APIDb_FloorPlanID = 1;
constexpr Int32 APIDb_3DModelID = 4;

// Defined with the element database (memo parts, the 24-byte user-data record, the 152-byte
// transformation of an edit, module data).
struct API_ElementMemo;
struct API_ElementUserData;
struct API_ActTranPars;
struct API_ModulData;

enum HostElementSlot : Int32 {
    Slot_Selection_Get = 100,
    Slot_Element_Get,
    Slot_Element_Select,
    Slot_ElementsEnd
};
static_assert(Slot_ElementsEnd <= 300, "element and project slots are 100 to 299");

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

