// common/Selection.h - the host's selection as element lists, and element references.
//
// The element list pair is the selection's headers and whole element records, index by index.
// Failures are reported only through the bool results; what was appended before a failure stays.
#pragma once

#include "MVList.h"

#include "HostElements.h"

struct ElemListPair {
    MV_List<API_Elem_Head> heads;
    MV_List<API_Element> elements;
};

// Zero-fills the reference, copies the head's GUID and sets the reference kind and index from
// the element type (types 1 to 45 but 27, 28 and 36); false for any other type.
bool ElemHeadToNeig(API_Neig* neig, const API_Elem_Head& head);

// Appends the selected elements. typeId 0 takes every type; onlyEditable asks the host for the
// editable ones only; floorPlanIn3D reads the elements from the floor-plan database when the 3D
// window is current; libIndex > 0 keeps only windows, doors, objects and lamps of that part.
// True when nothing is selected.
bool GetSelectedElements(ElemListPair& pair, bool clearFirst, Int16 typeId, bool onlyEditable,
                         bool floorPlanIn3D, Int32 libIndex);

// Adds the element to the selection (add) or removes it. False only when the host refused; a
// head of an unknown type selects nothing and gives true.
bool SelectElement(const API_Elem_Head& head, bool add);

// A new host handle of one reference per element (heads of unknown types left out), owned by
// the caller; null in *neigs when it could not be had. True when the handle was allocated.
bool ElementsToNeigs(const MV_List<API_Element>& elements, GSHandle* neigs);
bool ElemHeadsToNeigs(const MV_List<API_Elem_Head>& heads, GSHandle* neigs);
