// terrain/HelperSlabs.h - solid links of the add-on's objects, and heights read through
// helper slabs.
//
// Links: the terrain loses the volume of a cut object ('SSUU') and gains that of a fill object
// ('SADD'); a placed object is cut by its owner ('SSUD'). Links are made with flags 1, and a
// link that exists already counts as made. They stay in the project.
//
// Heights: a helper slab covers the owner's 3D box enlarged by 200 in x and y, from 1 below
// its bottom to 101 above its top, except a hole; subtracted from the owner with downward
// extrusion it leaves the owner's part inside the hole, whose vertices (ModelData.h) give the
// surface's heights at the hole's corners. The slab is deleted again before the call returns,
// also after a failure.
//
// All of it runs inside the caller's undoable command (element creation is refused outside
// one): a slab created and deleted within that step leaves nothing in the project or its undo
// history, and the host forgets links to deleted elements.
//
// Two things to keep in mind when calling:
// - The lowest and highest heights that CreateLinkedHelperSlab and
//   CreateLinkedHelperSlabForPoints write are those of the last cut read (the last point's
//   square for CreateLinkedHelperSlab), not of the whole terrain: a caller that passes the
//   tool's own terrain range finds it overwritten.
// - The names are the other way round from what they suggest: CreateLinkedHelperSlab reads
//   heights at single points (one small square hole per point), CreateLinkedHelperSlabForPoints
//   the corners of one polygon hole.
#pragma once

#include "common/MVList.h"
#include "common/Poly.h"
#include "terrain/ModelData.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"

// The terrain mesh (the tool's terrain element) minus the cut object and plus the fill object;
// true when both links are made or present. A failed cut link leaves the fill unlinked.
bool LinkTerrainObjects(const BaseCls& terrain, const API_Guid& cutObject,
                        const API_Guid& fillObject);
// The target element cut by the operator element with downward extrusion; true when linked.
bool LinkToOwner(const API_Elem_Head& operatorHead, const API_Elem_Head& targetHead);
// The target's solid links in link order (empty and true when it has none); false when they
// cannot be read.
bool ReadSolidLinks(const API_Guid& target, MV_List<API_SolidLinkInfo>& links);
// Removes every solid link whose target is the element. True when it had none or all went;
// false when its links cannot be read or one cannot be removed.
bool UnlinkElement(const API_Element& element);

// Whether an element of a type from 1 to 69 with that GUID is in the current database (the
// null GUID never is).
bool ElementGuidExists(const API_Guid& guid);

// The fields that the cut, fill and result objects of one triple share: in the header the
// story (not the layer), in the object record the mirroring, the sizes A and B, the offset,
// the bottom offset, the level, the position and the angle. MarkSharedObjectFields makes the
// record the change mask of exactly those fields; CopySharedObjectFields copies them from the
// source into both destinations.
void MarkSharedObjectFields(API_Element& mask);
void CopySharedObjectFields(const API_Element& source, API_Element& first, API_Element& second);

// Creates data.helperSlab (from the slab defaults) around data.element's 3D box with the closed
// hole polygon (x and y of its points); created tells whether a slab now exists.
bool CreateHelperSlabElement(ModelData& data, const MV_List<MV_Coord3DLong>& hole, bool& created);
// The same for a box its caller read and enlarged (x, y, z minima, then maxima), on the
// owner's story, from the slab record given, which holds the slab defaults; the created slab's
// header comes back in it.
bool CreateHelperSlabInBox(const API_Elem_Head& owner, API_Element& slab,
                           const MV_List<MV_Coord3DLong>& hole, const double box[6]);

// The owner's vertices inside the hole polygon into data.vertices (bottom ones included).
// 1 when they were read, 0 otherwise.
Int32 CreateLinkedHelperSlabSimple(ModelData& data, const API_Element& owner,
                                   const MV_List<MV_Coord3DLong>& hole);
// The owner's surface height at each point, one helper slab per point with the square hole
// (x, y) to (x + 0.5, y - 0.5) whose first corner is the point: z of each point, and lowest
// and highest of the last square's cut. A point without a vertex takes that cut's lowest
// height (0 when nothing of the owner lies in its square). True when every point got its
// height; an empty list creates nothing and is true.
bool CreateLinkedHelperSlab(ModelData& data, const API_Element& owner,
                            MV_List<MV_Coord3DLong>& points, double& lowest, double& highest);
// The owner's surface height at every corner of the closed hole polygon (the last point takes
// the first's), and the lowest and highest height of the cut; a corner without a vertex takes
// the lowest one. 1 when the heights were assigned, 0 otherwise.
Int32 CreateLinkedHelperSlabForPoints(ModelData& data, const API_Element& owner,
                                      MV_List<MV_Coord3DLong>& hole, double& lowest,
                                      double& highest);
