// terrain/ResultTriples.h - cut, fill and result triples: the three objects of one road,
// plateau or sidewalk kept in step, their link flags, their partners and the selection of their
// result objects.
//
// A triple is three objects of one part tagged with the triple's kind (6 road, 7 plateau, 11
// sidewalk, 19 body) whose tags name each other (result, fill and cut links) and the terrain;
// "operatore" tells each one's role. The user sees and edits the result; the cut and fill bodies
// follow it. The new, changed and deleted steps are the change dispatcher's.
#pragma once

#include "common/MVList.h"
#include "model/Collection.h"

#include "HostElements.h"

// IDresult, IDcut, IDfill := -1 for a null GUID, else 0, applied (kinds 6, 7, 11, 19; other
// kinds apply the parameters as they are). False when the memo cannot be read or changed.
bool SetCutFillResultFlags(const API_Element& element, const API_Guid& result,
                           const API_Guid& cut, const API_Guid& fill, Int32 kind);
// Carries the object's position, sizes, level, angle, element ID text and parameters (all but
// the link markers and the role) to its two partners, when both exist and name it back in the
// slot of its role; true with nothing done otherwise. False when a read or change fails or a
// parameter is missing in a partner (then neither partner changes).
bool SyncCutFillResult(const API_Element& element, Int32 kind, bool switchDatabase);

// The dispatcher's steps for one tag kind (false stops the chain). New and copied: result
// objects are freed of their links, cut and fill bodies deleted. Changed and edited: each object
// with both partners carries its change to them. Deleted: every incomplete triple of the kind is
// deleted, then the plateau levels of the terrains are brought up to date.
bool OnNewTripleObjects(Int32 kind, const MV_List<API_Elem_Head>& heads);
bool OnChangedTripleObjects(Int32 kind, const MV_List<API_Elem_Head>& heads);
bool OnDeletedTripleObjects(Int32 kind);
// For plateau and body kinds: each terrain whose solid-link operators include remaining objects
// takes the lowest of their levels at or below 0 as its level (changed only when it differs by
// 1e-7 or more); a terrain among whose operators none remains keeps its level.
bool UpdateTerrainLevels(Int32 kind, const MV_List<API_Element>& remaining);

// Appends the result, cut and fill objects linked from each element of the list, each at most
// once (by GUID); false when a link's element cannot be read.
bool AddTriplePartners(MV_List<API_Element>& objects, Int32 kind);
// The same over ElemData entries, each under its own kind; appended entries take that kind.
bool CollectCutFillResultTriple(MV_List<ElemData>& objects);
// The selection := the result objects of the triples of the list (added to the selection).
bool SelectResultObjects(MV_List<API_Element>& objects, Int32 kind);
