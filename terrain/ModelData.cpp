// terrain/ModelData.cpp - reading bodies, vertices and polygons of a 3D model, and the heights
// and slopes derived from them.
#include "terrain/ModelData.h"

#include "common/Constants.h"
#include "common/ProcessWindow.h"
#include "common/StringLists.h"
#include "hostcalls/ModelCalls.h"

#include "HostGeometry.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Phase text of the 3D readings: entry 4 of the dialog texts ("No Title").
constexpr Int16 kPhaseEntry = 4;

// A count of 0 does not tell failure, since a list that was merely emptied has it too. The null
// handle that Abandon leaves is the only mark of a step that could not finish.
template <typename T>
bool Alive(const MV_List<T>& list)
{
    return list.handle != nullptr;
}

// Appends value; false when the list could not grow (it is dead then).
template <typename T>
bool Append(MV_List<T>& list, const T& value)
{
    // The return of Insert is not used; success is read from the count, which must have grown by
    // exactly one. Position -1 puts the record at the end, and the copy checks below rely on
    // finding it there.
    const Int32 before = list.count;
    list.Insert(value, -1);
    return list.count == before + 1;
}

// Appends a copy of the polygon; false unless the copy holds all its points (copies of lists
// allocate, and a copy that could not have its block is empty).
bool AppendPolygon(MV_List<MV_Poly3D>& list, const MV_Poly3D& points)
{
    return Append(list, points) && list[list.count - 1].count == points.count;
}

// A body carries two lists with blocks of their own, so the body record can be added while one of
// its lists came out empty. Comparing both counts catches that. A dead source list has count 0 and
// would slip through, so CollectModelMeshData tests Alive first.
bool AppendBody(MV_List<MeshBody>& list, const MeshBody& body)
{
    if (!Append(list, body))
        return false;
    const MeshBody& copy = list[list.count - 1];
    return copy.vertices.count == body.vertices.count && copy.edges.count == body.edges.count;
}

// Empties the list, bringing a dead one back.
template <typename T>
void Empty(MV_List<T>& list)
{
    list.SetSize(0, false);
}

// Leaves the list dead: a step that could not finish building it.
template <typename T>
void Abandon(MV_List<T>& list)
{
    // With a null handle and a count of 0, Alive reports false and any loop over the list runs
    // zero times, so later steps can pass over it without harm.
    list.Clear();
    BMKillHandle(&list.handle);
    list.handle = nullptr;
    list.count = 0;
}

// The records of b become a's and a's b's.
template <typename T>
void Exchange(MV_List<T>& a, MV_List<T>& b)
{
    // Only count and handle change places, so no record is copied and nothing is allocated: this
    // step cannot fail. Callers build a new list in a local, swap it in last, and the old records
    // go away with the local.
    std::swap(a.count, b.count);
    std::swap(a.handle, b.handle);
}

// A window of one phase with the 3D readings' text.
class ReadingWindow : public ProcessWindow {
public:
    // The maximum must match the number of Advance calls the owner makes. As a local object, the
    // window ends on every return path, early failures included.
    explicit ReadingWindow(Int32 maximum)
    {
        StartPhase(LocalString(StringList::DialogTexts, kPhaseEntry), maximum);
    }
};

// Type and index choose the record, and the caller must then read the member that fits the type,
// such as c.vert for API_VertID. Vertex, edge, polygon and polygon edge indices count within the
// body read last, so ReadBody has to come first.
GSErrCode ReadComponent(API_3DTypeID type, Int32 index, API_Component3D* component)
{
    std::memset(component, 0, sizeof(*component));
    component->header.typeID = type;
    component->header.index = index;
    return ACAPI_3D_GetComponent(component);
}

// The point is written only after a successful read.
bool ReadVertex(Int32 index, API_Coord3D& point)
{
    API_Component3D c;
    if (ReadComponent(API_VertID, index, &c) != NoError)
        return false;
    point = API_Coord3D{c.vert.x, c.vert.y, c.vert.z};
    return true;
}

GSErrCode Get3DInfo(const API_Element& element, API_ElemInfo3D* info)
{
    std::memset(info, 0, sizeof(*info));
    return ACAPI_Element_Get3DInfo(element.header, info);
}

// The body of that model index, with empty lists; it becomes the body the component reads
// that follow refer to.
bool ReadBody(Int32 index, MeshBody& body)
{
    API_Component3D c;
    if (ReadComponent(API_BodyID, index, &c) != NoError)
        return false;
    body.body = c.body;
    return true;
}

// Reads the body's vertex and edge records under a window of their count.
bool ReadBodyRecords(MeshBody& body)
{
    const Int32 nVert = body.body.nVert, nEdge = body.body.nEdge;
    ReadingWindow window(nVert + nEdge);
    API_Component3D c;
    for (Int32 i = 1; i <= nVert; ++i) {
        window.Advance();
        // Records are appended in index order and the first failure ends the read, so vertex i
        // always sits at position i - 1. DropUnusedVertices needs this to match edge indices to
        // list positions.
        if (ReadComponent(API_VertID, i, &c) != NoError || !Append(body.vertices, c.vert))
            return false;
    }
    for (Int32 i = 1; i <= nEdge; ++i) {
        window.Advance();
        if (ReadComponent(API_EdgeID, i, &c) != NoError || !Append(body.edges, c.edge))
            return false;
    }
    return true;
}

// The polygon's points from its polygon edges: the first edge's start and end, then each
// further edge's end.
bool ReadPolygonPoints(ModelData& data, const API_PgonType& pgon, MV_Poly3D& points)
{
    API_Component3D c;
    // For polygon edges 5 to 8, edge 5 adds two points and edges 6, 7 and 8 one each, which makes
    // five points for four edges.
    for (Int32 k = pgon.fpedg; k <= pgon.lpedg; ++k) {
        API_Coord3D start, end;
        if (ReadComponent(API_PedgID, k, &c) != NoError ||
            !GetEdgeEndPoints(data, c.pedg.pedg, start, end))
            return false;
        if (k == pgon.fpedg && !Append(points, start))
            return false;
        if (!Append(points, end))
            return false;
    }
    return true;
}

// The body's polygons into data.polygons and data.polygonSizes (emptied first).
bool ReadBodyPolygons(ModelData& data, Int32 nPgon)
{
    // These two lists hold one body at a time here; CollectModelPolygons moves each body's share
    // to its own lists before the next call empties them.
    Empty(data.polygons);
    Empty(data.polygonSizes);
    ReadingWindow window(nPgon);
    API_Component3D c;
    for (Int32 i = 1; i <= nPgon; ++i) {
        window.Advance();
        if (ReadComponent(API_PgonID, i, &c) != NoError)
            return false;
        MV_Poly3D points;
        // The size is added only after its polygon, so the entries of both lists stay paired by
        // index.
        if (!ReadPolygonPoints(data, c.pgon, points) || !AppendPolygon(data.polygons, points) ||
            !Append(data.polygonSizes, points.count))
            return false;
    }
    return true;
}

// The cross product of the two sides leaving p0, scaled to length 1. With flat set, both z
// differences are 0 and the result can only point straight up or down.
Geometry::Vector3D Normal(const API_Coord3D& p0, const API_Coord3D& p1, const API_Coord3D& p2,
                          bool flat)
{
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = flat ? 0.0 : p1.z - p0.z;
    const double vx = p2.x - p0.x, vy = p2.y - p0.y, vz = flat ? 0.0 : p2.z - p0.z;
    return Geometry::NormVector3D({uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx});
}

// The comparison is strict: values exactly CoordTolerance apart count as different.
bool Near(double a, double b)
{
    return std::fabs(a - b) < CoordTolerance;
}

}  // namespace

ModelData::ModelData()
{
    std::memset(&element, 0, sizeof(element));
    std::memset(&helperSlab, 0, sizeof(helperSlab));
}

Int32 CollectModelMeshData(ModelData& data, const API_Element& element,
                           MV_List<API_Coord3D>& out)
{
    data.element = element;
    Empty(data.bodies);
    API_ElemInfo3D info;
    if (Get3DInfo(data.element, &info) != NoError)
        return 0;
    // Each body is read completely before the next ReadBody, because that call changes what the
    // component indices refer to.
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        MeshBody body;
        if (!ReadBody(b, body) || !ReadBodyRecords(body))
            return 0;
        // The unused vertices must go first. Edge indices fit only the list as read, and dropping
        // the lowest ones would shift the positions. An unused vertex lying lowest would also set
        // the level and leave the real bottom in place.
        DropUnusedVertices(data, body);
        DropLowestVertices(data, body);
        // The Drop functions return nothing, and DropLowestVertices leaves a dead list dead, so
        // one test after both covers a failure in either.
        if (!Alive(body.vertices) || !AppendBody(data.bodies, body))
            return 0;
    }
    // The output is emptied only once every body has been read, so a failure before this point
    // leaves the caller's list as it was.
    Empty(out);
    for (Int32 b = 0; b < data.bodies.count; ++b) {
        const MV_List<API_VertType>& vertices = data.bodies[b].vertices;
        for (Int32 i = 0; i < vertices.count; ++i) {
            const API_VertType& v = vertices[i];
            if (!Append(out, API_Coord3D{v.x, v.y, v.z}))
                return 0;
        }
    }
    return 1;
}

Int32 CollectModelPolygons(ModelData& data, const API_Element& element)
{
    data.element = element;
    Empty(data.bodies);
    Empty(data.polygons);
    Empty(data.polygonSizes);
    API_ElemInfo3D info;
    if (Get3DInfo(data.element, &info) != NoError)
        return 0;
    MV_List<MV_Poly3D> polygons;
    MV_List<Int32> sizes;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        MeshBody body;
        if (!ReadBody(b, body) || !ReadBodyPolygons(data, body.body.nPgon))
            return 0;
        // At this moment data.polygons holds the current body alone, so the bottom level is found
        // for each body separately and not for the whole element.
        DropBottomPolygons(data);
        if (!Alive(data.polygons) || !Alive(data.polygonSizes) || !AppendBody(data.bodies, body))
            return 0;
        for (Int32 i = 0; i < data.polygons.count; ++i)
            if (!AppendPolygon(polygons, data.polygons[i]) ||
                !Append(sizes, data.polygonSizes[i]))
                return 0;
    }
    // Up to here data held just the last body's polygons; the swap puts the collected ones of all
    // bodies in their place.
    Exchange(data.polygons, polygons);
    Exchange(data.polygonSizes, sizes);
    return Alive(data.polygons) && Alive(data.polygonSizes) ? 1 : 0;
}

void ComputePolygonSlopes(ModelData& data)
{
    const Int32 n = data.polygons.count;
    data.slopes.SetSize(n, false);
    // No slope is written if the list could not be sized; a count that differs from that of the
    // polygons is then the only sign.
    if (data.slopes.count != n)
        return;
    for (Int32 i = 0; i < n; ++i) {
        const MV_Poly3D& points = data.polygons[i];
        const Int32 k = points.count;
        if (k == 0) {
            data.slopes[i] = 0.0;
            continue;
        }
        const API_Coord3D& p0 = points[0];
        // The remainder keeps the index inside lists of fewer than three points: with k = 2 the
        // third point is points[0] again.
        const API_Coord3D& p1 = points[1 % k];
        const API_Coord3D& p2 = points[2 % k];
        // For (0,0,0), (1,0,0), (0,1,1) the normals are (0,-1,1) scaled to length 1 and (0,0,1),
        // an angle of pi/4. Both have the same sign in z whatever the winding, so the direction of
        // the polygon does not matter.
        data.slopes[i] = std::fabs(
            Geometry::GetVectors3DAngle(Normal(p0, p1, p2, false), Normal(p0, p1, p2, true)));
    }
}

void DropLowestVertices(ModelData& /*data*/, MeshBody& body)
{
    if (!Alive(body.vertices))
        return;  // an earlier step failed; the list stays dead
    const Int32 n = body.vertices.count;
    ReadingWindow window(2 * n);
    double lowest = EmptyValue;
    for (Int32 i = 0; i < n; ++i) {
        window.Advance();
        lowest = std::fmin(lowest, body.vertices[i].z);
    }
    MV_List<API_VertType> kept;
    for (Int32 i = 0; i < n; ++i) {
        window.Advance();
        const API_VertType& v = body.vertices[i];
        // With z values 0, 0, 3 and 2.5 the lowest is 0, and the vertices at 3 and 2.5 are kept in
        // their order.
        if (!Near(v.z, lowest) && !Append(kept, v)) {
            Abandon(body.vertices);
            return;
        }
    }
    Exchange(body.vertices, kept);
}

void DropUnusedVertices(ModelData& /*data*/, MeshBody& body)
{
    if (!Alive(body.vertices))
        return;
    const Int32 n = body.vertices.count;
    ReadingWindow window(2 * n);
    // Which vertices the edges use, marked from the edges once.
    MV_List<UInt8> used;
    used.SetSize(n, false);
    if (used.count != n) {
        Abandon(body.vertices);
        return;
    }
    for (Int32 e = 0; e < body.edges.count; ++e)
        for (Int32 v : {body.edges[e].vert1, body.edges[e].vert2})
            if (v >= 1 && v <= n)
                used[v - 1] = 1;
    // Marking goes by edges, not vertices, so its half of the 2 * n steps is advanced here in one
    // go.
    for (Int32 i = 0; i < n; ++i)
        window.Advance();
    MV_List<API_VertType> kept;
    for (Int32 i = 0; i < n; ++i) {
        window.Advance();
        if (used[i] != 0 && !Append(kept, body.vertices[i])) {
            Abandon(body.vertices);
            return;
        }
    }
    Exchange(body.vertices, kept);
    Empty(body.edges);
}

void DropBottomPolygons(ModelData& data)
{
    const Int32 n = data.polygons.count;
    // A dead polygon list has count 0 and leaves here too, still dead for the caller's test.
    if (n == 0 || !Alive(data.polygonSizes))
        return;
    ReadingWindow window(2 * n);
    double lowest = EmptyValue;
    for (Int32 i = 0; i < n; ++i) {
        window.Advance();
        lowest = std::fmin(lowest, MinZOfPoints(data.polygons[i]));
    }
    MV_List<MV_Poly3D> kept;
    MV_List<Int32> keptSizes;
    for (Int32 i = 0; i < n; ++i) {
        window.Advance();
        const MV_Poly3D& points = data.polygons[i];
        bool bottom = false;
        // One point at the lowest level is enough, so side faces that reach down to the base are
        // dropped along with the base itself.
        for (Int32 k = 0; k < points.count && !bottom; ++k)
            bottom = Near(points[k].z, lowest);
        if (bottom)
            continue;
        if (!AppendPolygon(kept, points) ||
            !Append(keptSizes, i < data.polygonSizes.count ? data.polygonSizes[i] : points.count)) {
            // Both lists are given up together, since polygons without matching sizes would break
            // the pairing by index.
            Abandon(data.polygons);
            Abandon(data.polygonSizes);
            return;
        }
    }
    Exchange(data.polygons, kept);
    Exchange(data.polygonSizes, keptSizes);
}

bool GetEdgeEndPoints(ModelData& /*data*/, Int32 edge, API_Coord3D& start, API_Coord3D& end)
{
    API_Component3D c;
    if (ReadComponent(API_EdgeID, edge < 0 ? -edge : edge, &c) != NoError)
        return false;
    // The sign gives the direction of travel: edge -7 reads record 7 and starts at its second
    // vertex, so that consecutive polygon edges join end to start.
    Int32 first = c.edge.vert1, second = c.edge.vert2;
    if (edge < 1)
        std::swap(first, second);
    return ReadVertex(first, start) && ReadVertex(second, end);
}

double MinZOfPoints(const MV_List<API_Coord3D>& points)
{
    double lowest = EmptyValue;
    for (Int32 i = 0; i < points.count; ++i)
        lowest = std::fmin(lowest, points[i].z);
    return lowest;
}

bool ReadBodyVertices(ModelData& data)
{
    Empty(data.vertices);
    API_ElemInfo3D info;
    // Unlike the Collect functions, this one takes no element: data.element must have been set
    // before the call.
    if (Get3DInfo(data.element, &info) != NoError)
        return false;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        MeshBody body;
        if (!ReadBody(b, body))
            return false;
        const Int32 nVert = body.body.nVert;
        for (Int32 i = 1; i <= nVert; ++i) {
            API_Coord3D point;
            if (!ReadVertex(i, point) || !Append(data.vertices, point))
                return false;
        }
        // The host's spare vertex closes every body.
        if (nVert > 0)
            data.vertices.RemoveLast();
    }
    return Alive(data.vertices);
}

void DropBottomVertices(ModelData& data, double& lowest, double& highest)
{
    // Set first, so that the early returns for a dead list or a failed append also give 0 for
    // both.
    lowest = highest = 0.0;
    if (!Alive(data.vertices))
        return;
    // The list spans all bodies, so there is one bottom level for the whole element here, while
    // DropLowestVertices finds one per body.
    const double bottom = MinZOfPoints(data.vertices);
    MV_List<API_Coord3D> kept;
    double low = EmptyValue, high = -EmptyValue;
    for (Int32 i = 0; i < data.vertices.count; ++i) {
        const API_Coord3D& v = data.vertices[i];
        if (Near(v.z, bottom))
            continue;
        if (!Append(kept, v)) {
            Abandon(data.vertices);
            return;
        }
        low = std::fmin(low, v.z);
        high = std::fmax(high, v.z);
    }
    Exchange(data.vertices, kept);
    // Otherwise the starting values EmptyValue and -EmptyValue would be handed out as heights.
    if (data.vertices.count == 0)
        low = high = 0.0;
    lowest = low;
    highest = high;
}

bool TopHeightAtPoint(const ModelData& data, MV_Coord3DLong& point, double defaultHeight)
{
    double top = -EmptyValue;
    bool found = false;
    for (Int32 i = 0; i < data.vertices.count; ++i) {
        const API_Coord3D& v = data.vertices[i];
        // The first match is taken whatever its height, later ones only if higher. All vertices
        // are scanned, as several may lie above each other at the same x and y.
        if (Near(v.x, point.x) && Near(v.y, point.y) && (!found || v.z > top)) {
            top = v.z;
            found = true;
        }
    }
    point.z = found ? top : defaultHeight;
    return true;
}

bool AssignTopHeights(const ModelData& data, MV_List<MV_Coord3DLong>& points,
                      double defaultHeight)
{
    const Int32 n = points.count;
    for (Int32 i = 0; i + 1 < n; ++i)
        TopHeightAtPoint(data, points[i], defaultHeight);
    // Copying the first height keeps the ring closed in z as well.
    if (n > 0)
        points[n - 1].z = points[0].z;
    return true;
}
