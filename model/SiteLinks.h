// model/SiteLinks.h - the links of site objects to their terrain and to the bodies of their
// triple, and the small operations that read them, cut them and carry values into parameters.
//
// Links live in the element's tag (GUID texts, terrain identities) and in the link markers
// IDresult, IDcut, IDfill and IDterrain of its parameters (-1 absent, 0 present). Operations on
// an existing element lend its parameters to the caller's parameter class: the memo is read,
// its parameter handle attached to lp, the values read or written and, after a write, applied
// to the element; the memo is then disposed of and lp refers to no parameters on return. A
// failed memo read, host call or parameter access returns false; what was already written stays.
#pragma once

#include "ElemTag.h"
#include "ParamNames.h"

#include "common/MVList.h"
#include "common/MVString.h"
#include "common/Poly.h"

#include "HostElements.h"

// The memo parts the site objects read: every part but the sub-element list.
constexpr UInt64 SiteObjectMemoMask = 0x7FFFFFFBFFFFFFFull;

// --- services the links build on -------------------------------------------------------------

// Reads the element's tag and fills the fields the kind carries without testing the kind
// character (with switchDatabase in the floor-plan database when the 3D window is current, the
// 3D database current again afterwards); a point's trailing code digits become pointNumber, the
// text before them code. False when the switch or the user-data read fails or, for a kind of 1
// to 19, the user data holds no tag record; a kind outside 1 to 19 then reads nothing and gives
// true.
bool ReadElemTagFields(ElemInfo& info, Int32 kind, const API_Element& element,
                       bool switchDatabase);
// Removes the element's user data; false on a host error.
bool ClearElementUserData(const API_Elem_Head& element);
// Applies the memo's parameters to the element (the element as the only one and as defaults,
// an all-zero element mask, so that only the parameters change). The host's error code.
GSErrCode ChangeElementMemo(const API_Element& element, const API_ElementMemo& memo);
// The GUID of its 8-4-4-4-12 hexadecimal text (either case); the null GUID when it does not
// parse.
API_Guid GuidFromText(const MV_String& text);
// Whether the element is an object of the road part whose "sezione" is not 0 (a road section);
// the memo is read in the floor-plan database when the 3D window is current. False when the
// switch or the memo read fails.
bool RoadHasSection(const API_Element& element, Int32 roadLibIndex);
// Keeps, in order, the GUIDs of objects of the road part that are road sections (inside a
// switch to the floor plan, followed by a rebuild, when the 3D window is current). False when
// the switch or a memo read fails; true for an empty list.
bool CollectRoadGuids(MV_List<API_Guid>& guids, Int32 roadLibIndex);

// --- reading ---------------------------------------------------------------------------------

// The body links of the element's tag (null outputs are not asked for; asked ones start as the
// null GUID, also when the call fails) and, with role, its text parameter 7 ("cut", "fill",
// "result").
bool ReadSiteObjectLinks(BaseIDLP& lp, const API_Element& element, API_Guid* result,
                         API_Guid* cut, API_Guid* fill, MV_String* role, Int32 kind,
                         bool switchDatabase);
// The terrain link of the element's tag (the null GUID first, also when the call fails).
bool ReadSiteObjectParams(BaseIDLP& lp, Int32 kind, const API_Element& element,
                          API_Guid& terrain, bool switchDatabase);
// The role of a body; empty and true at once when lp.kind is not a body kind (6, 7, 11, 19).
bool ReadOperatorName(BaseIDLP& lp, const API_Element& element, MV_String& role);
// The level (livello) of a plateau body.
bool ReadDiggingLevel(DiggingLP& lp, const API_Element& element, double& level);
// Whether the object tool's default is the road part with a section; false when the part is
// not found, the defaults cannot be read or another part is the default.
bool RoadDefaultHasSection();

// --- cutting links ---------------------------------------------------------------------------

// Writes -1 into IDresult, IDcut, IDfill and IDterrain, applies them, then rewrites the tag
// without links (RewriteTagWithoutLinks).
bool UnlinkSiteObject(BaseIDLP& lp, const API_Element& element, Int32 kind);
// A fresh tag of the kind whose result, fill, cut and terrain links are the null GUID's text;
// every other field of the old tag is lost (info is reset and used for it).
bool RewriteTagWithoutLinks(ElemInfo& info, Int32 kind, const API_Element& element);
// Writes -1 into IDterrain, applies it and sets the tag's terrain link to the null GUID's
// text, keeping the tag's other fields.
bool UnlinkFromTerrain(BaseIDLP& lp, Int32 kind, const API_Element& element);

// --- writing terrain values and flags into an element -----------------------------------------

// The mesh's skirt material into mesh_skirt_material (with writeMaterial), its skirt level into
// mesh_skirt (with writeSkirt), applied; true at once, touching nothing, with neither flag.
bool WriteSkirtParams(BaseIDLP& lp, const API_Element& element, const API_Element& mesh,
                      bool writeMaterial, bool writeSkirt);
// change_level := 0 when flag is set, else 1; applied.
bool SetChangeLevelParam(BaseIDLP& lp, const API_Element& element, bool flag);
// macro_name := the empty text; applied.
bool ClearMacroName(BaseIDLP& lp, const API_Element& element);
// The coloured area's origin point into origine; applied when apply is set.
bool WritePaintOrigin(PaintLP& lp, const API_Element& element, const API_Coord& point, bool apply);

// --- writing terrain values into a new object's parameters -------------------------------------

// What a terrain tool knows of its loaded terrain mesh.
struct TerrainValues {
    const double (&box)[6];                  // 3D box: x, y, z minimum, then maximum
    const MV_List<MV_CoordLong>& cutNodesA;  // the two lists of cut nodes of its outline
    const MV_List<MV_CoordLong>& cutNodesB;
    Int16 skirtMaterial;
    double skirtDepth;
    double lowestZ;
    double highestZ;
};
// Carries the terrain's values into the parameters lp is attached to, by object kind: 5 the
// box (lp must be a ContourLineLP) and the cut nodes; 6, 7, 8, 11, 15, 19 the skirt material
// and the cut nodes, then (not for 8) skirt, lowest and highest level, lp.kind set to the kind;
// 12 the cut nodes; nothing for the other kinds. No element changes. False at the first
// failed write.
bool WriteTerrainParams(const TerrainValues& terrain, BaseIDLP& lp, Int32 kind);
