// host/src/project/ElementBounds.cpp - the 3D bounding box of an element ('CABO' of ACAPI_Database)
// and the floor plan's zoom box ('GZOM': the plan extent of the current database's elements).
//
// The box is what the element's record and memo say, with z above the project zero (the level
// of the element's story added): objects and lamps are their turned a x b rectangle from their
// level up by the part's "ZZYZX" (the memo's value, else the part's default); meshes are their
// polygon and level points at their heights and their bottom (level minus skirt depth); slabs
// their polygon from the top level down by the thickness; hotspots, lines, arcs, circles,
// polylines and fills lie flat at their level. Arc edges count with their bulge. Elements of any database are boxed; other types, and memos
// that do not hold what the record counts, answer an error.
#include "LibraryStore.h"
#include "Project.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace StandIn {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Box {
    double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    double hi[3] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                    -std::numeric_limits<double>::max()};

    void Add(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    bool Empty() const { return lo[0] > hi[0]; }
};

double StoryLevel(Int16 floorInd)
{
    for (const API_StoryType& story : Project().stories)
        if (story.index == floorInd)
            return story.level;
    return 0.0;
}

// Whether angle t lies on the counter-clockwise sweep from begin by span (0 <= span <= 2 pi).
bool OnSweep(double t, double begin, double span)
{
    double d = std::fmod(t - begin, kTwoPi);
    if (d < 0.0)
        d += kTwoPi;
    return d <= span;
}

// The elliptic arc around c with semi-axes a (along the direction dir) and b, swept
// counter-clockwise from the parameter angle begin by span.
void AddEllipseArc(Box& box, API_Coord c, double a, double b, double dir, double begin,
                   double span, double z)
{
    const double cd = std::cos(dir);
    const double sd = std::sin(dir);
    const auto add = [&](double t) {
        const double u = a * std::cos(t);
        const double v = b * std::sin(t);
        box.Add(c.x + u * cd - v * sd, c.y + u * sd + v * cd, z);
    };
    add(begin);
    add(begin + span);
    // Where x and where y are extreme, each with its opposite.
    const double extremes[2] = {std::atan2(-b * sd, a * cd), std::atan2(b * cd, a * sd)};
    for (double t : extremes)
        for (double u : {t, t + kTwoPi / 2.0})
            if (OnSweep(u, begin, span))
                add(u);
}

// The circular edge from p to q that bulges by angle (positive: counter-clockwise).
void AddChordArc(Box& box, API_Coord p, API_Coord q, double angle, double z)
{
    if (std::fabs(angle) < 1e-9 || std::fabs(angle) >= kTwoPi)
        return;
    const double t = std::tan(angle / 2.0);
    const API_Coord c{(p.x + q.x) / 2.0 - (q.y - p.y) / t / 2.0,
                      (p.y + q.y) / 2.0 + (q.x - p.x) / t / 2.0};
    const double r = std::hypot(p.x - c.x, p.y - c.y);
    const API_Coord from = angle > 0.0 ? p : q;
    AddEllipseArc(box, c, r, r, 0.0, std::atan2(from.y - c.y, from.x - c.x), std::fabs(angle), z);
}

// The polygon of a record and memo: vertices 1 .. nCoords, each at z(i), and its arc edges.
// False when the memo does not hold what the counts say or there is no vertex.
template <typename Height>
bool AddPolygon(Box& box, const StoredMemo& memo, const API_Polygon& poly, Height z)
{
    if (poly.nCoords < 1 || poly.nArcs < 0)
        return false;
    std::vector<API_Coord> coords;
    std::vector<API_PolyArc> arcs;
    if (!MemoRecords(memo, MemoCoords, size_t(poly.nCoords) + 1, &coords) ||
        !MemoRecords(memo, MemoArcs, size_t(poly.nArcs), &arcs))
        return false;
    for (Int32 i = 1; i <= poly.nCoords; ++i)
        box.Add(coords[size_t(i)].x, coords[size_t(i)].y, z(i));
    for (const API_PolyArc& arc : arcs) {
        if (arc.begIndex < 1 || arc.begIndex > poly.nCoords || arc.endIndex < 1 ||
            arc.endIndex > poly.nCoords)
            return false;
        AddChordArc(box, coords[size_t(arc.begIndex)], coords[size_t(arc.endIndex)],
                    arc.arcAngle, z(arc.begIndex));
    }
    return true;
}

bool AddFlatPolygon(Box& box, const StoredMemo& memo, const API_Polygon& poly, double z)
{
    return AddPolygon(box, memo, poly, [z](Int32) { return z; });
}

// A numeric parameter of the records, by name.
bool ParamValue(const std::vector<API_AddParType>& params, const char* name, double* value)
{
    for (const API_AddParType& p : params) {
        const std::string pname(p.name, strnlen(p.name, sizeof(p.name)));
        if (pname == name && p.typeID != APIParT_CString && (p.dim1 == 0 || p.dim2 == 0)) {
            *value = p.value.real;
            return true;
        }
    }
    return false;
}

// The object's height: "ZZYZX" of its memo, else of its library part's defaults, else 0.
double ObjectHeight(const StoredElement& stored)
{
    const auto& bytes = stored.memo.parts[MemoParams];
    std::vector<API_AddParType> records;
    double height = 0.0;
    if (bytes && MemoRecords(stored.memo, MemoParams, bytes->size() / sizeof(API_AddParType),
                             &records) &&
        ParamValue(records, "ZZYZX", &height))
        return height;
    const LibraryPart* part = PartAt(stored.element.object.libInd);
    PartFile::Bytes data;
    PartFile::Part file;
    std::vector<PartFile::SectionSpan> spans;
    std::vector<PartFile::Param> params;
    if (part == nullptr || !part->isPartFile || !PartIsPresent(*part) ||
        !ReadWholeFile(part->file, &data) ||
        !PartFile::ReadPartLayout(data, &file, &spans, nullptr))
        return 0.0;
    const PartFile::SectionSpan* pard = PartFile::FindSection(spans, PartFile::kParamSection, 0);
    if (pard == nullptr ||
        !PartFile::ReadParams(PartFile::SectionBytes(data, *pard), &params, nullptr))
        return 0.0;
    for (const PartFile::Param& p : params)
        if (p.name == "ZZYZX" && !p.IsText() && !p.IsArray() && !p.numbers.empty())
            return p.numbers[0];
    return 0.0;
}

void AddObject(Box& box, const StoredElement& stored, double story)
{
    const API_ObjectType& object = stored.element.object;
    const double c = std::cos(object.angle);
    const double s = std::sin(object.angle);
    const double mirror = object.reflected ? -1.0 : 1.0;
    const double base = story + object.level;
    const double top = base + ObjectHeight(stored);
    for (double x : {0.0, object.xRatio})
        for (double y : {0.0, object.yRatio}) {
            const double mx = mirror * x;
            for (double z : {base, top})
                box.Add(object.pos.x + c * mx - s * y, object.pos.y + s * mx + c * y, z);
        }
}

void AddArcElement(Box& box, const API_Element& element, double z)
{
    const API_ArcType& arc = element.arc;
    const double ratio = arc.ratio > 0.0 ? arc.ratio : 1.0;  // zeroed records are circular
    const bool whole = element.header.typeID == API_CircleID || arc.whole;
    double span = kTwoPi;
    if (!whole) {
        span = std::fmod(arc.endAng - arc.begAng, kTwoPi);
        if (span < 0.0)
            span += kTwoPi;
    }
    AddEllipseArc(box, arc.origC, arc.r, arc.r * ratio, arc.mainAxisDir, whole ? 0.0 : arc.begAng,
                  span, z);
}

bool AddMesh(Box& box, const StoredElement& stored, double story)
{
    const API_MeshType& mesh = stored.element.mesh;
    const StoredMemo& memo = stored.memo;
    const double base = story + mesh.level;
    std::vector<double> heights;
    if (memo.parts[MemoMeshPolyZ] &&
        !MemoRecords(memo, MemoMeshPolyZ, size_t(std::max(0, mesh.poly.nCoords)) + 1, &heights))
        return false;
    const bool ok = AddPolygon(box, memo, mesh.poly, [&](Int32 i) {
        return base + (heights.empty() ? 0.0 : heights[size_t(i)]);
    });
    if (!ok)
        return false;
    const auto& levels = memo.parts[MemoLevelCoords];
    std::vector<API_MeshLevelCoord> points;
    if (levels && !MemoRecords(memo, MemoLevelCoords, levels->size() / sizeof(API_MeshLevelCoord),
                               &points))
        return false;
    for (const API_MeshLevelCoord& p : points)
        box.Add(p.c.x, p.c.y, base + p.c.z);
    box.Add(box.lo[0], box.lo[1], base - mesh.skirtLevel);  // the bottom of the skirt
    return true;
}

// The box of a stored element; false for a type the stand-in does not box or a memo that does
// not match its record.
bool ElementBox(const StoredElement& stored, Box* box)
{
    const API_Element& e = stored.element;
    const double story = StoryLevel(e.header.floorInd);
    switch (e.header.typeID) {
    case API_ObjectID:
    case API_LampID: AddObject(*box, stored, story); return true;
    case API_HotspotID:
        box->Add(e.hotspot.pos.x, e.hotspot.pos.y, story + e.hotspot.height);
        return true;
    case API_LineID:
        box->Add(e.line.begC.x, e.line.begC.y, story);
        box->Add(e.line.endC.x, e.line.endC.y, story);
        return true;
    case API_ArcID:
    case API_CircleID: AddArcElement(*box, e, story); return true;
    case API_PolyLineID: return AddFlatPolygon(*box, stored.memo, e.polyLine.poly, story);
    case API_HatchID: return AddFlatPolygon(*box, stored.memo, e.hatch.poly, story);
    case API_SlabID:
        if (!AddFlatPolygon(*box, stored.memo, e.slab.poly, story + e.slab.level))
            return false;
        box->Add(box->lo[0], box->lo[1], story + e.slab.level - e.slab.thickness);
        return true;
    case API_MeshID: return AddMesh(*box, stored, story);
    default: return false;
    }
}

}  // namespace

bool BoundsDatabaseCode(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code == APICode("GZOM")) {
        // The floor plan's zoom box: the plan extent of the current database's elements.
        auto* zoom = static_cast<API_Box*>(par1);
        if (zoom == nullptr) {
            *result = APIERR_BADPARS;
            return true;
        }
        const ProjectState& project = Project();
        Box all;
        for (const StoredElement& stored : project.model.elements) {
            Box box;
            if (stored.database == project.currentDatabase && ElementBox(stored, &box) && !box.Empty())
                for (int k = 0; k < 3; ++k) {
                    all.lo[k] = std::min(all.lo[k], box.lo[k]);
                    all.hi[k] = std::max(all.hi[k], box.hi[k]);
                }
        }
        if (all.Empty()) {
            *result = APIERR_GENERAL;
            return true;
        }
        *zoom = API_Box{all.lo[0], all.lo[1], all.hi[0], all.hi[1]};
        *result = NoError;
        return true;
    }
    if (code != APICode("CABO"))
        return false;
    const auto* guid = static_cast<const API_Guid*>(par1);
    auto* out = static_cast<API_Box3D*>(par2);
    if (guid == nullptr || out == nullptr) {
        *result = APIERR_BADPARS;
        return true;
    }
    const StoredElement* stored = FindElement(*guid);
    if (stored == nullptr) {
        *result = APIERR_BADID;
        return true;
    }
    Box box;
    if (!ElementBox(*stored, &box) || box.Empty()) {
        *result = APIERR_GENERAL;
        return true;
    }
    *out = API_Box3D{box.lo[0], box.lo[1], box.lo[2], box.hi[0], box.hi[1], box.hi[2]};
    *result = NoError;
    return true;
}

}  // namespace StandIn
