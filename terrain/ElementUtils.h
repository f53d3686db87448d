// terrain/ElementUtils.h - small services over the host's element and window calls and over
// MV_String that the tools share.
//
// Each hands the host's error back unchanged (or the fallback it names) and shows nothing. A 3D
// box is x, y, z minimum, then x, y, z maximum; the empty box has minima EmptyBoxMin and
// maxima EmptyBoxMax.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"
#include "common/Poly.h"

#include "HostDialogs.h"
#include "HostElements.h"
#include "hostcalls/ElementCalls.h"

#include <cstring>

// Brings the floor plan to the front ('CHWD').
GSErrCode SwitchToFloorPlan();
// The element's 3D box ('CABO'); the empty box on failure.
GSErrCode GetElementBounds(double box[6], const API_Guid& guid);
// The GUID of its text (8-4-4-4-12 hexadecimal digits, either case); the null GUID when the
// text does not parse.
void ParseGuid(API_Guid& guid, const MV_String& text);
// The text as it fits a buffer of n characters with its terminator: whole when shorter than n,
// else its first n - 1 characters; empty for an empty text.
void TruncateToBuffer(const MV_String& text, MV_String& out, UInt32 n);
// Deletes the elements in one host call; 0 for an empty (or dead) list.
GSErrCode DeleteElementHeads(const MV_List<API_Elem_Head>& heads);
// Applies the host's element tool (tool code, 'GRUP' for example) in one call to the headers of
// the elements, in list order; with no list the tool works on the host's selection. 0 for an
// empty list, -7003 when no header buffer can be had.
GSErrCode ApplyElementTool(const MV_List<API_Element>* elements, Int32 tool);
// Selects the elements: added to the selection with add, else in its place; false when no
// reference could be built or the host refused.
bool SelectElementList(const MV_List<API_Element>& elements, bool add);
// The memo's element ID text becomes text (the old one is released); text is emptied.
void SetMemoElementIdText(API_ElementMemo& memo, MV_String& text);
// Replaces the polygon's arcs by straight segments in place (polygons with vertices only).
void FlattenPolyArcs(MV_Poly& poly, Int32 divisions, double tolerance);
// The object tool's default element (and parameters, with a memo); the toolbox is switched
// to the object tool for the read and back afterwards.
bool GetObjectToolDefaults(API_Element& element, API_ElementMemo* memo);
// The object tool's default element with the default parameters of the library part in the
// memo (zeroed first); false with the memo disposed of when either cannot be read.
bool GetPartObjectDefaults(Int32 libPartIndex, API_Element& element, API_ElementMemo& memo);

// --- reading elements ---------------------------------------------------------------------------

// The element of the GUID (the record zeroed first); the host's error.
GSErrCode GetElementByGuid(API_Element& element, const API_Guid& guid);
// The element's memo with every part but the sub-element list (the memo zeroed first; the
// caller disposes of it, also after a failure); the host's error.
GSErrCode GetElementMemoAll(API_ElementMemo& memo, const API_Element& element);
// The element a clicked neighbour names, and its memo when memo is not null. In a section or
// elevation window the element is read where it is, but a hotlink instance's source is read from
// the floor plan; in any other window (the 3D window too) the element is read from the floor
// plan. The database current before is current again afterwards, also after a failure; the
// first error is returned.
GSErrCode GetElementFromNeig(const API_Neig& neig, API_Element& element, API_ElementMemo* memo);
// Whether the front window is the floor plan; false when the host cannot say.
bool IsFloorPlanWindow();

// --- texts and records --------------------------------------------------------------------------

// out := the host's text of the length value (metres) in the unit with that many decimals
// (a negative count: the unit's own); empty when the host gives none.
void FormatLengthWithUnit(MV_String& out, const DGUnitData& unit, double value, Int32 decimals);
// The records in reverse order, in place.
void ReverseVertexList(MV_List<MV_Coord3DLong>& vertices);

// Runs body(memo) with the element's memo parts of mask read and its parameters attached to lp
// (any parameter class); the memo is freed on every path. False when the memo or its
// parameters cannot be read, or body fails.
template <typename LP, typename Body>
bool WithElementParams(LP& lp, const API_Guid& guid, UInt64 mask, Body body)
{
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    const bool read = ACAPI_Element_GetMemo(guid, &memo, mask) == NoError && memo.params != nullptr;
    lp.params.Attach(read ? memo.params : nullptr);
    const bool done = read && body(memo);
    lp.params.Attach(nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);
    return done;
}
