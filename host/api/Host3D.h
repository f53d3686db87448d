// host/api/Host3D.h - the host's 3D model: bodies of elements, their components, solid links.
//
// An element's 3D model is a range of bodies (Get3DInfo). A body component is read by its index;
// the vertex, edge, polygon and polygon-edge components that follow are indices (1-based) into
// the body read last. Coordinates are the project's: z above the project zero, the story level
// and the element's own level included. Every body ends with a spare vertex (a copy of a bottom
// vertex that no edge uses), so readers that drop the last vertex of each body lose none.
#pragma once

#include "HostElements.h"

// --- error codes -------------------------------------------------------------------------------

// The element's polygon cannot be modelled: fewer than three distinct corners, repeated
// corners, zero area, crossing or touching contours, level lines crossing the outline or each
// other, a surface at or below the mesh bottom.
constexpr GSErrCode APIERR_BADPOLYGON = GSErrCode(0x81060070);
// The solid operation cannot be evaluated by this host (a combination it does not model).
constexpr GSErrCode APIERR_NOTSUPPORTED = GSErrCode(0x81060071);

// --- records -----------------------------------------------------------------------------------

// Bodies fbody .. lbody (fbody > lbody: the element has no body).
struct API_ElemInfo3D {
    Int32 fbody;
    Int32 lbody;
    Int32 reserved[6];
};

enum API_3DTypeID : Int32 {
    API_UndefinedID = 0,
    API_BodyID = 1,
    API_PgonID = 2,
    API_PedgID = 3,
    API_EdgeID = 4,
    API_VertID = 5,
};

struct API_3D_Head {
    API_3DTypeID typeID;
    Int32 index;  // body: the model's body index; others: 1-based within the current body
    Int32 reserved[2];
};

struct API_BodyType {
    API_3D_Head head;
    Int32 nVert;
    Int32 nEdge;
    Int32 nPgon;
    Int32 reserved0;
    API_Guid elemGuid;  // the element the body belongs to
    double volume;      // of the closed body, >= 0
};

struct API_VertType {
    API_3D_Head head;
    double x;
    double y;
    double z;
};

struct API_EdgeType {
    API_3D_Head head;
    Int32 vert1;  // 1-based vertex indices
    Int32 vert2;
    Int32 reserved[2];
};

struct API_PgonType {
    API_3D_Head head;
    Int32 fpedg;  // first and last polygon-edge index, 1-based
    Int32 lpedg;
    Int32 iumat;  // material attribute index
    Int32 reserved;
};

// A signed 1-based edge index: negative, the polygon runs along the edge from vert2 to vert1.
struct API_PedgType {
    API_3D_Head head;
    Int32 pedg;
    Int32 reserved;
};

union API_Component3D {
    API_3D_Head header;
    API_BodyType body;
    API_VertType vert;
    API_EdgeType edge;
    API_PgonType pgon;
    API_PedgType pedg;
};

// --- solid operations --------------------------------------------------------------------------

// Operation codes: 'SSUU' subtraction with upward extrusion of the operator, 'SSUD' with
// downward extrusion, 'SADD' addition. Links apply to their target in link order (time, then
// sub-time).
struct API_SolidLinkInfo {
    API_Guid operatorGuid;
    Int32 operation;
    Int32 flags;
    UInt32 time;
    UInt32 subTime;
};

// --- the 3D window ------------------------------------------------------------------------------

// A 3D transformation, row by row: x' = tmx[0] x + tmx[1] y + tmx[2] z + tmx[3], then y', z'.
struct API_Tranmat {
    double tmx[12];
};

// 'GP3D' / 'CP3D' (ACAPI_Database): par1 the record, read or set. The view the 3D window shows;
// a new project's is a perspective view with identity transformations. 'CP3D' answers
// APIERR_BADPARS for a null record or a number that is not finite, and leaves the view as it
// was.
struct API_3DProjectionInfo {
    bool perspective;       // false: a parallel projection
    UInt8 reserved0[3];
    Int32 axonometricMode;  // parallel projections: the kind of axonometry
    double angles[3];       // parallel projections: the view's three angles, degrees
    API_Tranmat view;
    API_Tranmat inverseView;
    double cameraZ;         // perspective projections: eye and target heights, view cone
    double targetZ;
    double viewCone;
    UInt8 reserved1[64];
};

// What the 3D window shows (ACAPI_Automate, no parameters): 'SS3D' only the selected elements
// (APIERR_NOSEL when nothing is selected), 'SA3D' every element of the floor plan again. The
// window shows the elements of the floor plan on shown layers that have a body.

// 'SAVE' (ACAPI_Automate): par1 the save record, par2 the record of the file type's saving.
// With file type 17 the model the 3D window shows is saved as an object library part: par2
// an API_SavePars_Object whose kind is 3. The part is named by the file name without its
// extension (".gsm" is added to a name without it), replaces a part file of that name, and is
// indexed at once. Its sections: 'PARD' (A, B, ZZYZX: the model's extents in x, y and z),
// '2DSC' (the model seen from above), '3DSC' (the transformation lines MULX, MULY, ADDX, ADDY
// and ADDZ, a comment line naming the saved file and a BINARY line over the model) and the
// model itself in section '3DBN' 1, in project coordinates. APIERR_BADPARS for a null or
// incomplete record, another file type or kind, APIERR_GENERAL when the 3D window shows no
// body, the element's modelling error when one cannot be modelled, a file error when the
// folder is missing or the file cannot be written.
constexpr Int32 APIFType_ObjectPart = 17;
struct API_FileSavePars {
    Int32 fileTypeID;
    Int32 reserved0;
    IO::Location* file;
    UInt8 reserved1[48];
};
struct API_SavePars_Object {
    Int32 kind;        // 3: the shown model as one object part
    bool materials;    // the polygons keep their materials (else material 0)
    bool binaryModel;  // the model goes into a binary section (the only form this host writes)
    UInt8 reserved[58];
};

// --- quantities ----------------------------------------------------------------------------------

// What ACAPI_Element_GetQuantities measures of an element, with its solid operations applied.
struct API_ElementQuantity {
    double volume;  // m3, of the body (0 for an element without one)
    UInt8 reserved[248];
};
// Where the answers go: one record for the element.
struct API_Quantities {
    API_ElementQuantity* elements;
};
// The fields asked for: a field of `elements` whose bytes are not all 0 is filled; the others
// are left as the caller had them.
struct API_QuantitiesMask {
    API_ElementQuantity elements;
};
// Openings below minOpeningSize (m2) are not subtracted; bodies here have none.
struct API_QuantityPar {
    double minOpeningSize;
    UInt8 reserved[56];
};

// --- slots -------------------------------------------------------------------------------------

enum Host3DSlot : Int32 {
    Slot_Element_Get3DInfo = 250,
    Slot_3D_GetComponent,
    Slot_Element_SolidLink_Create,
    Slot_Element_SolidLink_Remove,
    Slot_Element_SolidLink_GetOperators,
    Slot_Element_GetQuantities,
    Slot_3DEnd
};
static_assert(Slot_3DEnd <= 300, "3D slots are 250 to 299");

// The element's body range. APIERR_BADID for an unknown element, APIERR_BADPOLYGON when its
// model cannot be formed, APIERR_NOTSUPPORTED for a solid operation the host does not evaluate.
using HostProc_Element_Get3DInfo = GSErrCode (*)(API_Token, const API_Elem_Head* head,
                                                 API_ElemInfo3D* info);
// Fills the component that component->header names; APIERR_BADINDEX when the index is out of
// range (or no body was read before a vertex, edge, polygon or polygon edge).
using HostProc_3D_GetComponent = GSErrCode (*)(API_Token, API_Component3D* component);
// APIERR_LINKEXIST when the two are linked already (the link stays as it was); APIERR_BADID
// for an unknown element, APIERR_BADPARS for an unknown operation or an element linked to itself.
using HostProc_Element_SolidLink_Create = GSErrCode (*)(API_Token, const API_Guid* target,
                                                        const API_Guid* operatorGuid,
                                                        Int32 operation, Int32 flags);
// APIERR_GENERAL when there is no such link.
using HostProc_Element_SolidLink_Remove = GSErrCode (*)(API_Token, const API_Guid* target,
                                                        const API_Guid* operatorGuid);
// The target's links in link order: a new handle of API_SolidLinkInfo records owned by the
// caller, and their count; APIERR_GENERAL (no handle) when the target has no link.
using HostProc_Element_SolidLink_GetOperators = GSErrCode (*)(API_Token, const API_Guid* target,
                                                              GSHandle* links, Int32* count);
// The element's quantities that mask asks for, with its solid links applied; APIERR_BADID for an
// unknown element, APIERR_BADPARS for a null record, the model's error (as Get3DInfo answers it)
// when the body cannot be formed.
using HostProc_Element_GetQuantities = GSErrCode (*)(API_Token, const API_Guid* element,
                                                     const API_QuantityPar* params,
                                                     API_Quantities* quantities,
                                                     const API_QuantitiesMask* mask);
