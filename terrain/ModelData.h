// terrain/ModelData.h - readings of an element's 3D model: bodies, vertices, polygons, slopes
// and heights at points.
//
// The readers go through the host's 3D components one by one (a body, then its vertices,
// edges, polygons and polygon edges, 1-based within the body read last); coordinates are the
// project's, z with the story and element levels. The bottom of a body is what lies at its
// lowest z (the skirt and base of a mesh); the readers drop it: vertices at that level, and
// polygons with any point there. Points count as equal within 1e-7 in x and y.
//
// The long loops show the process window titled "Glebixon" with the phase text of the 3D
// readings; each advances it once per item, none can be cancelled, and each closes its window
// before it returns. A failed component read ends a reader with 0 or false; what it filled so
// far is not to be used. When memory runs out while a list is built, the reader fails too, and
// a step that cannot report (the Drop functions) leaves the list it rebuilds dead (null
// handle), which its callers test.
#pragma once

#include "common/MVList.h"
#include "common/Poly.h"

#include "Host3D.h"

// One body of an element's model: the host's body record and, as read, its vertex and edge
// records (edges hold 1-based vertex indices into the vertices as read).
struct MeshBody {
    API_BodyType body{};
    MV_List<API_VertType> vertices;
    MV_List<API_EdgeType> edges;
};

// The working record of the 3D readings and of the helper-slab height readings.
struct ModelData {
    API_Element element;            // the element whose model is read
    MV_List<MeshBody> bodies;
    MV_List<API_Coord3D> vertices;  // ReadBodyVertices
    MV_List<MV_Poly3D> polygons;    // each closed: its last point repeats its first
    MV_List<Int32> polygonSizes;    // the point count of each polygon
    MV_List<double> slopes;         // radians, one per polygon
    API_Element helperSlab;         // the helper slab record (HelperSlabs.h)

    // Zeroed records and empty lists.
    ModelData();
};

// The element's vertices without the unused and the bottom ones, body by body in vertex order,
// into out (emptied first); the bodies are kept in data. 1 on success, 0 on a failed read.
Int32 CollectModelMeshData(ModelData& data, const API_Element& element,
                           MV_List<API_Coord3D>& out);
// The element's polygons (k edges give k + 1 points) without the bottom ones, with their sizes,
// for every body; the bodies (records only) are kept. 1 on success, 0 on a failed read.
Int32 CollectModelPolygons(ModelData& data, const API_Element& element);
// The slope of each polygon: the angle between the normal of its first three points and the
// normal of the same points flattened to z = 0, 0 for a horizontal polygon and larger the
// steeper it is (a vertical polygon, whose flattened points have no normal, gives 0). The
// slopes list gets one per polygon.
void ComputePolygonSlopes(ModelData& data);

// Keeps the body's vertices whose z lies 1e-7 or more from the lowest vertex z.
void DropLowestVertices(ModelData& data, MeshBody& body);
// Keeps the body's vertices that some edge uses; the edge list is emptied (its indices would
// no longer hold).
void DropUnusedVertices(ModelData& data, MeshBody& body);
// Keeps, with their sizes, the polygons none of whose points lies within 1e-7 of the lowest z
// over all polygons. Nothing happens when there is no polygon.
void DropBottomPolygons(ModelData& data);
// The points of a signed 1-based edge of the body read last: from its first vertex to its
// second, or the other way round for an index below 1. False when a read fails.
bool GetEdgeEndPoints(ModelData& data, Int32 edge, API_Coord3D& start, API_Coord3D& end);
// The lowest z of the points; EmptyValue for none.
double MinZOfPoints(const MV_List<API_Coord3D>& points);

// The vertices of every body of data.element into data.vertices, each body without its last
// vertex (the host's spare one). True with no vertex for an element without a body; false when
// a read fails.
bool ReadBodyVertices(ModelData& data);
// Drops the vertices within 1e-7 of the lowest z of data.vertices and gives the lowest and
// highest z of the rest; both 0 when none is left.
void DropBottomVertices(ModelData& data, double& lowest, double& highest);
// The point's z becomes the highest z of the vertices at its x and y, or defaultHeight when no
// vertex lies there. Always true.
bool TopHeightAtPoint(const ModelData& data, MV_Coord3DLong& point, double defaultHeight);
// TopHeightAtPoint for every point of the closed list but the last, which takes the first's z.
// Always true.
bool AssignTopHeights(const ModelData& data, MV_List<MV_Coord3DLong>& points,
                      double defaultHeight);
