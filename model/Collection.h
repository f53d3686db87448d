// model/Collection.h - collecting the add-on's elements of a project.
//
// Tagged collectors find the elements of one host type whose tag has a given kind; the selection
// collectors wrap the host's selection; the project scan attaches the element observer. Every
// collector appends to the caller's list (the selection ones empty it when asked).
#pragma once

#include "common/MVList.h"

#include "HostElements.h"

// One collected element with the tag kind under which it was found.
struct ElemData {
    API_Element element;
    Int32 kind;
};

// With switchDatabase and the 3D window current the collection runs in the floor-plan database;
// false (nothing appended) only when that switch is refused. Elements that cannot be read, or
// whose user data cannot be read, are skipped.
bool CollectTaggedElements(Int32 kind, Int16 typeID, bool switchDatabase,
                           MV_List<API_Element>& out);
bool CollectTaggedElemHeads(Int32 kind, Int16 typeID, bool switchDatabase,
                            MV_List<API_Elem_Head>& out);
bool CollectTaggedElemData(Int32 kind, Int16 typeID, bool switchDatabase,
                           MV_List<ElemData>& out);

// Empties guids, then fills it with the GUIDs of the type's elements that pass the host's filter
// with code 0 and with every code of filterCodes (null: none); the
// result is a new handle of API_Guid records owned by the caller (null on a host error or when a
// list could not be allocated).
void CollectFilteredGuids(GSHandle* guids, Int16 typeID, const MV_List<Int32>* filterCodes);

// The current selection under the filters of GetSelectedElements (type 0 every type, libIndex -1
// every object); the result of GetSelectedElements, true also when nothing is selected.
bool CollectElements(MV_List<API_Element>& out, bool clearFirst, Int16 typeID, bool onlyEditable,
                     bool switchDatabase, Int32 libIndex);
bool CollectSelectedElemHeads(MV_List<API_Elem_Head>& out, bool clearFirst, Int16 typeID,
                              bool onlyEditable, bool switchDatabase, Int32 libIndex);

// Attaches the host's element observer to every element of the project that carries a tag of
// the add-on (hatches and road sections excepted), so that the host reports its later changes to
// the element notification. Runs in the current database.
void ScanProjectElements();
