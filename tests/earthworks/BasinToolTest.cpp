// tests/earthworks/BasinToolTest.cpp - the basin tool on terrains sampled from paraboloid pits,
// against regions computed here: every triangle of the terrain's surface cut exactly at the
// basin's level, the parts below it united by the geometry library, the connected part that
// holds the click kept. Area, Hausdorff distance and the water volume (the integral of the level
// minus the ground over the outline); the pits joined once the level passes the saddle; an
// island as a hole; clicks on or off the terrain asked again; a fault at any host call leaving
// nothing; the recompute after terrain edits by the old outline. Near the origin and at
// projected coordinates.
#include "tests/earthworks/CalculationFixture.h"

#include "earthworks/BasinCls.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"
#include "terrain/ModelData.h"
#include "terrain/TerrainServices.h"

#include "StandInInput.h"
#include "StandInModel.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <geos_c.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace calculation_fixture;

std::vector<Int32> shownMessages;
void RecordMessage(Int32 message) { shownMessages.push_back(message); }

struct Spot {
    const char* name;
    double x0, y0;
};
const Spot kPlaces[] = {{"origin", 0.0, 0.0}, {"projected", 5e5, 6.6e6}};

// Two pits: A (bottom 10 at (30, 30)) and B (bottom 11 at (75, 30)), the saddle between them
// at about 23.2, on 110 m x 60 m.
double TwoPits(double x, double y)
{
    const double a = ((x - 30) * (x - 30) + (y - 30) * (y - 30)) / 40.0;
    const double b = ((x - 75) * (x - 75) + (y - 30) * (y - 30)) / 40.0 + 1.0;
    return 10.0 + std::min(a, b);
}
// A moat of bottom 10 at radius 15 around an island peak at (40, 30), on 80 m x 60 m.
double Moat(double x, double y)
{
    const double r = std::hypot(x - 40, y - 30) - 15.0;
    return 10.0 + r * r / 20.0;
}

struct Ground {
    std::function<double(double, double)> z;
    double width, depth, cell;
};
// A table hill: flat at 20 within 20 m of (40, 30), falling away outside.
double Table(double x, double y) { return std::min(20.0, 30.0 - std::hypot(x - 40, y - 30) / 2.0); }

const Ground kTwoPits{TwoPits, 110.0, 60.0, 5.0};
const Ground kTable{Table, 80.0, 60.0, 5.0};
const Ground kMoat{Moat, 80.0, 60.0, 2.5};

// GEOS handles, freed by the context at the end.
class Geos {
public:
    Geos() : h_(GEOS_init_r()) {}
    ~Geos()
    {
        for (GEOSGeometry* g : owned_)
            GEOSGeom_destroy_r(h_, g);
        GEOS_finish_r(h_);
    }
    GEOSContextHandle_t h() const { return h_; }
    GEOSGeometry* Keep(GEOSGeometry* g)
    {
        owned_.push_back(g);
        return g;
    }
    // A polygon of one ring (closed here), relative to the place.
    GEOSGeometry* Polygon(const std::vector<API_Coord>& ring, const Spot& at)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h_, unsigned(ring.size() + 1), 2);
        for (size_t i = 0; i <= ring.size(); ++i) {
            const API_Coord& p = ring[i % ring.size()];
            GEOSCoordSeq_setXY_r(h_, seq, unsigned(i), p.x - at.x0, p.y - at.y0);
        }
        return GEOSGeom_createPolygon_r(h_, GEOSGeom_createLinearRing_r(h_, seq), nullptr, 0);
    }
    GEOSGeometry* Point(double x, double y, const Spot& at)
    {
        return Keep(GEOSGeom_createPointFromXY_r(h_, x - at.x0, y - at.y0));
    }

private:
    GEOSContextHandle_t h_;
    std::vector<GEOSGeometry*> owned_;
};

// The part below the level of a triangle whose height is linear, and the integral of the level
// minus the ground over it.
struct Below {
    std::vector<API_Coord> ring;
    double water = 0.0;
    API_Coord centroid{};
};
bool CutBelow(const std::vector<API_Coord3D>& tri, double level, Below* out)
{
    std::vector<API_Coord3D> ring;
    for (size_t i = 0; i < 3; ++i) {
        const API_Coord3D& p = tri[i];
        const API_Coord3D& q = tri[(i + 1) % 3];
        if (p.z < level)
            ring.push_back(p);
        if ((p.z < level) != (q.z < level) && p.z != q.z) {
            // From the lower end, so that both triangles of an edge cut it at one point.
            const API_Coord3D& lo = p.z < q.z ? p : q;
            const API_Coord3D& hi = p.z < q.z ? q : p;
            const double t = (level - lo.z) / (hi.z - lo.z);
            ring.push_back({lo.x + t * (hi.x - lo.x), lo.y + t * (hi.y - lo.y), level});
        }
    }
    if (ring.size() < 3)
        return false;
    double area = 0.0, cx = 0.0, cy = 0.0, cz = 0.0;
    const API_Coord3D& o = ring[0];
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        const API_Coord3D& a = ring[i];
        const API_Coord3D& b = ring[i + 1];
        const double t = 0.5 * ((a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y));
        area += t;
        cx += t * (o.x + a.x + b.x) / 3.0;
        cy += t * (o.y + a.y + b.y) / 3.0;
        cz += t * (o.z + a.z + b.z) / 3.0;
    }
    if (std::fabs(area) < 1e-12)
        return false;
    for (const API_Coord3D& p : ring)
        out->ring.push_back({p.x, p.y});
    out->water = std::fabs(area) * level - (area > 0 ? cz : -cz);
    out->centroid = {cx / area, cy / area};
    return true;
}

class BasinToolTest : public CalculationFixture {
protected:
    void Build(const Ground& s, const Spot& at)
    {
        at_ = at;
        // A fresh site: what earlier cases made goes.
        std::vector<API_Guid> old = StandIn::ElementList(API_ObjectID);
        for (const API_Guid& g : StandIn::ElementList(API_MeshID))
            old.push_back(g);
        if (!old.empty()) {
            ASSERT_TRUE(StandIn::UserAction("clear", [&] { return StandIn::DeleteElements(old) == NoError; }));
        }
        terrain_shapes::Terrain t;
        terrain_shapes::Contour outline;
        const UInt32 nx = UInt32(std::lround(s.width / s.cell));
        const UInt32 ny = UInt32(std::lround(s.depth / s.cell));
        const auto add = [&](UInt32 i, UInt32 j, bool onOutline) {
            const double x = i * s.cell, y = j * s.cell;
            const API_Coord3D p{at.x0 + x, at.y0 + y, s.z(x, y)};
            if (onOutline)
                outline.push_back(p);
            else
                t.points.push_back(p);
        };
        for (UInt32 i = 0; i < nx; ++i)
            add(i, 0, true);
        for (UInt32 j = 0; j < ny; ++j)
            add(nx, j, true);
        for (UInt32 i = nx; i > 0; --i)
            add(i, ny, true);
        for (UInt32 j = ny; j > 0; --j)
            add(0, j, true);
        for (UInt32 j = 1; j < ny; ++j)
            for (UInt32 i = 1; i < nx; ++i)
                add(i, j, false);
        t.contours.push_back(outline);
        t.level = 0.0;
        t.skirt = 20.0;
        terrain_ = MakeTerrain(t);
        shownMessages.clear();
    }
    void Click(double dx, double dy)
    {
        StandIn::InputAnswer a;
        a.points.push_back({at_.x0 + dx, at_.y0 + dy, 0.0});
        StandIn::QueueInputAnswer(a);
    }
    // The basin command with the basic dialog confirmed, the clicks queued before it.
    Int32 Create()
    {
        BasinSettings section;
        section.SetDefaults();
        Basin::BasinCls tool;
        tool.section = &section;
        tool.showMessage = RecordMessage;
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_TRUE(StandIn::ParseDialogAnswer("dialog 32559: click 1", &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
        return tool.DoBasin(Reread(terrain_));
    }
    std::vector<API_Element> Basins() const
    {
        std::vector<API_Element> out;
        for (const API_Guid& g : StandIn::ElementList(API_ObjectID)) {
            API_Element e{};
            EXPECT_TRUE(StandIn::GetElement(g, &e));
            ElemInfo info;
            if (ReadElemTagDirect(info, ElemKindBasin, e.header))
                out.push_back(e);
        }
        return out;
    }
    // The stored level and the perimeter's contours in plan.
    static double Level(const API_Element& basin)
    {
        BasinLP lp(ElemKindBasin);
        BasinSettings s;
        EXPECT_TRUE(WithElementParams(lp, basin.header.guid, SiteObjectMemoMask,
                                      [&](API_ElementMemo&) { return ExchangeBasinParams(lp, s, LPRead); }));
        return s.depth;
    }
    static std::vector<std::vector<API_Coord>> Perimeter(const API_Element& basin)
    {
        BasinLP lp(ElemKindBasin);
        MV_List<MV_CoordLong> points;
        EXPECT_TRUE(WithElementParams(lp, basin.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return ExchangeBasinPerimeter(lp, points, LPRead);
        }));
        std::vector<std::vector<API_Coord>> rings(1);
        for (Int32 i = 0; i < points.count; ++i) {
            rings.back().push_back({points[i].x + basin.object.pos.x, points[i].y + basin.object.pos.y});
            if (points[i].code == -1 && i + 1 < points.count)
                rings.emplace_back();
        }
        return rings;
    }
    // The terrain's top triangles as the host models them.
    std::vector<std::vector<API_Coord3D>> Triangles() const
    {
        ModelData data;
        EXPECT_EQ(CollectModelPolygons(data, Reread(terrain_)), 1);
        std::vector<std::vector<API_Coord3D>> out;
        for (Int32 i = 0; i < data.polygons.count; ++i) {
            const MV_Poly3D& p = data.polygons[i];
            if (p.count == 4)
                out.push_back({p[0], p[1], p[2]});
        }
        return out;
    }

    struct Region {
        GEOSGeometry* shape = nullptr;
        double water = 0.0;
    };
    // The union of the triangles' parts below the level, its part nearest the click, and the
    // water over that part.
    Region Oracle(Geos& g, double level, double clickX, double clickY)
    {
        std::vector<Below> parts;
        std::vector<GEOSGeometry*> polygons;
        for (const auto& tri : Triangles()) {
            Below b;
            if (CutBelow(tri, level, &b)) {
                polygons.push_back(g.Polygon(b.ring, at_));
                parts.push_back(b);
            }
        }
        GEOSGeometry* all = g.Keep(GEOSGeom_createCollection_r(g.h(), GEOS_GEOMETRYCOLLECTION,
                                                               polygons.data(), unsigned(polygons.size())));
        GEOSGeometry* united = g.Keep(GEOSUnaryUnion_r(g.h(), all));
        GEOSGeometry* click = g.Point(at_.x0 + clickX, at_.y0 + clickY, at_);
        Region r;
        double nearest = 1e300;
        for (int i = 0; i < GEOSGetNumGeometries_r(g.h(), united); ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(g.h(), united, i);
            double d = 0.0;
            GEOSDistance_r(g.h(), part, click, &d);
            if (d < nearest) {
                nearest = d;
                r.shape = const_cast<GEOSGeometry*>(part);
            }
        }
        for (const Below& b : parts) {
            double d = 0.0;
            GEOSDistance_r(g.h(), r.shape, g.Point(b.centroid.x, b.centroid.y, at_), &d);
            if (d < 1e-9)
                r.water += b.water;
        }
        return r;
    }
    // The perimeter as one geometry: its contours taken even-odd.
    GEOSGeometry* PerimeterShape(Geos& g, const std::vector<std::vector<API_Coord>>& rings)
    {
        GEOSGeometry* shape = nullptr;
        for (const auto& ring : rings) {
            GEOSGeometry* p = g.Keep(g.Polygon(ring, at_));
            shape = shape == nullptr ? p : g.Keep(GEOSSymDifference_r(g.h(), shape, p));
        }
        return shape;
    }
    // Counts of outer contours and holes of the perimeter.
    static std::pair<int, int> Counts(const std::vector<std::vector<API_Coord>>& rings)
    {
        int outer = 0, holes = 0;
        // A contour inside an odd number of others is a hole.
        for (const auto& ring : rings) {
            bool inside = false;
            for (const auto& other : rings) {
                if (&other == &ring)
                    continue;
                const API_Coord p{0.5 * (ring[0].x + ring[1].x), 0.5 * (ring[0].y + ring[1].y)};
                for (size_t i = 0, j = other.size() - 1; i < other.size(); j = i++)
                    if ((other[i].y > p.y) != (other[j].y > p.y) &&
                        p.x < (other[j].x - other[i].x) * (p.y - other[i].y) / (other[j].y - other[i].y) + other[i].x)
                        inside = !inside;
            }
            (inside ? holes : outer) += 1;
        }
        return {outer, holes};
    }

    Spot at_{};
    API_Element terrain_{};
};

TEST_F(BasinToolTest, OutlineAndWaterAgreeWithTheCutTriangles)
{
    const struct {
        const char* what;
        const Ground* shape;
        double x, y;  // the click
        int outer, holes;
    } cases[] = {
        {"a click in pit A: pit B's water is not taken", &kTwoPits, 38, 33, 1, 0},
        {"a level above the saddle joins the pits", &kTwoPits, 30, 55, 1, 0},
        {"an island inside the moat is a hole", &kMoat, 40 + 18, 30, 1, 1},
    };
    for (const Spot& at : kPlaces)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(at.name) + ": " + c.what);
            Build(*c.shape, at);
            const Int32 depth = StandIn::UndoDepth();
            Click(c.x, c.y);
            ASSERT_EQ(Create(), 0);
            EXPECT_TRUE(shownMessages.empty());
            EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
            const std::vector<API_Element> basins = Basins();
            ASSERT_EQ(basins.size(), 1u);
            const API_Element& basin = basins[0];
            // No builder is left behind.
            EXPECT_EQ(StandIn::ElementList(API_ObjectID).size(), 1u);
            const double level = Level(basin);
            EXPECT_NEAR(level, c.shape->z(c.x, c.y), 0.5);
            const auto rings = Perimeter(basin);
            EXPECT_EQ(Counts(rings), std::make_pair(c.outer, c.holes));
            Geos g;
            const Region oracle = Oracle(g, level, c.x, c.y);
            ASSERT_NE(oracle.shape, nullptr);
            GEOSGeometry* shape = PerimeterShape(g, rings);
            double area = 0.0, expected = 0.0, hausdorff = 0.0;
            GEOSArea_r(g.h(), shape, &area);
            GEOSArea_r(g.h(), oracle.shape, &expected);
            EXPECT_NEAR(area, expected, 1e-9 * expected);
            GEOSHausdorffDistance_r(g.h(), shape, oracle.shape, &hausdorff);
            EXPECT_LT(hausdorff, 1e-6);
            double volume = 0.0;
            ASSERT_EQ(StandIn::ElementVolume(basin.header.guid, &volume), NoError);
            EXPECT_NEAR(volume, oracle.water, 1e-6 * oracle.water);
            EXPECT_GT(oracle.water, 0.0);
            EXPECT_TRUE(StandIn::Undo());
            EXPECT_TRUE(Basins().empty());
        }
}

TEST_F(BasinToolTest, ClicksOnOrOffTheTerrainAreAskedAgain)
{
    Build(kTwoPits, kPlaces[1]);
    Click(0, 30);     // on the outline
    Click(-5, 30);    // outside
    Click(38, 33);
    ASSERT_EQ(Create(), 0);
    EXPECT_EQ(shownMessages, (std::vector<Int32>{47, 47}));
    EXPECT_EQ(Basins().size(), 1u);
    // A cancelled click keeps nothing.
    StandIn::InputAnswer cancel;
    cancel.kind = StandIn::InputAnswer::Cancel;
    StandIn::QueueInputAnswer(cancel);
    const Int32 depth = StandIn::UndoDepth();
    EXPECT_EQ(Create(), 0);
    EXPECT_EQ(StandIn::UndoDepth(), depth);
    EXPECT_EQ(Basins().size(), 1u);
}

// A click on the terrain's top: no ground bounds the water, 43 and nothing made.
TEST_F(BasinToolTest, ALevelAtTheTerrainsTopIsRefused)
{
    for (const Spot& at : kPlaces) {
        SCOPED_TRACE(at.name);
        Build(kTable, at);
        const Int32 depth = StandIn::UndoDepth();
        Click(42, 31);
        EXPECT_EQ(Create(), 43);
        EXPECT_TRUE(StandIn::ElementList(API_ObjectID).empty());
        EXPECT_EQ(StandIn::UndoDepth(), depth);
        // Lower on the slope the ground below the level reaches the boundary: a basin all the same.
        Click(65, 30);
        EXPECT_EQ(Create(), 0);
        EXPECT_EQ(Basins().size(), 1u);
    }
}

// Each element creation, change and tag of the command fails in turn until a run meets no
// fault: every failed run reports 43 and leaves no object and no undo entry behind.
TEST_F(BasinToolTest, AFaultAtAnyHostCallLeavesNothing)
{
    Build(kTwoPits, kPlaces[1]);
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change,
          StandIn::ElementOperation::SetUserData}) {
        SCOPED_TRACE(Int32(operation));
        bool completed = false;
        Int32 faulted = 0;
        for (Int32 k = 0; k < 40 && !completed; ++k) {
            SCOPED_TRACE("fault at call " + std::to_string(k + 1));
            const Int32 depth = StandIn::UndoDepth();
            Click(38, 33);
            StandIn::InjectElementErrorAfter(k, operation, APIERR_GENERAL);
            const Int32 result = Create();
            const bool fired = StandIn::InjectedElementErrors() > 0;
            StandIn::StopElementErrors();
            if (!fired) {
                completed = true;
                EXPECT_EQ(result, 0);
                EXPECT_EQ(Basins().size(), 1u);
                EXPECT_TRUE(StandIn::Undo());
                continue;
            }
            ++faulted;
            EXPECT_EQ(result, 43);
            EXPECT_TRUE(StandIn::ElementList(API_ObjectID).empty());
            EXPECT_EQ(StandIn::UndoDepth(), depth);
            EXPECT_FALSE(CreatingOwnElements);
        }
        EXPECT_TRUE(completed);
        // The probe, the builder and the basin are created, the basin's tag written.
        EXPECT_GE(faulted, operation == StandIn::ElementOperation::Create        ? 3
                           : operation == StandIn::ElementOperation::SetUserData ? 1
                                                                                 : 0);
    }
}

// After the terrain is raised or lowered by dz: the recompute's answer, whether the basin is
// still there and how its area compares with the one created.
TEST_F(BasinToolTest, RecomputeFollowsTheOldOutline)
{
    const struct {
        const char* what;
        double dz;
        Int32 message;
        int kept;  // 1 kept, 0 deleted
        int area;  // -1 smaller, 0 the same, 1 unchanged record (refused)
    } cases[] = {
        {"unchanged terrain: the same region", 0.0, 0, 1, 0},
        {"raised: the smaller region inside the old outline", 0.5, 0, 1, -1},
        {"lowered: the region around the old outline does not qualify", -0.5, 43, 1, 1},
        {"raised above the level: no region, the basin goes", 5.0, 0, 0, 0},
        {"lowered under the level everywhere: refused", -60.0, 43, 1, 1},
    };
    for (const Spot& at : kPlaces)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(at.name) + ": " + c.what);
            Build(kTwoPits, at);
            Click(38, 33);
            ASSERT_EQ(Create(), 0);
            const API_Element basin = Basins().at(0);
            const auto before = Perimeter(basin);
            Geos g;
            double area0 = 0.0;
            GEOSArea_r(g.h(), PerimeterShape(g, before), &area0);
            if (c.dz != 0.0) {
                ASSERT_TRUE(StandIn::UserAction("elevate", [&] {
                    return StandIn::EditElements({terrain_.header.guid}, StandIn::ElevateParams(c.dz),
                                                 nullptr) == NoError;
                }));
            }
            const Int32 depth = StandIn::UndoDepth();
            Basin::BasinCls tool;
            EXPECT_EQ(tool.RecomputeBasin(Reread(basin)), c.message);
            EXPECT_EQ(StandIn::UndoDepth(), depth + (c.message == 0 ? 1 : 0));
            EXPECT_EQ(Basins().size(), size_t(c.kept));
            EXPECT_EQ(StandIn::ElementList(API_ObjectID).size(), size_t(c.kept));
            if (c.kept == 0) {
                EXPECT_TRUE(StandIn::Undo());
                EXPECT_EQ(Basins().size(), 1u);
                continue;
            }
            const API_Element now = Reread(basin);
            EXPECT_EQ(Level(now), Level(basin));
            const auto after = Perimeter(now);
            double area1 = 0.0;
            GEOSArea_r(g.h(), PerimeterShape(g, after), &area1);
            if (c.area < 0) {
                EXPECT_LT(area1, area0 - 1.0);
            } else {
                EXPECT_NEAR(area1, area0, 1e-6 * area0);
            }
            // The terrain still cuts it.
            EXPECT_EQ(StandIn::SolidLinkEntries(now.header.guid).size(), 1u);
        }
}

}  // namespace

namespace {

// A fault at any creation, change or link of the recompute leaves the basin as it was, its
// perimeter and its terrain link included, with no undo entry.
TEST_F(BasinToolTest, AFailedRecomputeLeavesTheBasinLinked)
{
    Build(kTwoPits, kPlaces[1]);
    Click(38, 33);
    ASSERT_EQ(Create(), 0);
    const API_Element basin = Basins().at(0);
    const auto before = Perimeter(basin);
    ASSERT_TRUE(StandIn::UserAction("elevate", [&] {
        return StandIn::EditElements({terrain_.header.guid}, StandIn::ElevateParams(0.5), nullptr) ==
               NoError;
    }));
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change}) {
        SCOPED_TRACE(Int32(operation));
        Int32 faulted = 0;
        bool completed = false;
        for (Int32 k = 0; k < 20 && !completed; ++k) {
            SCOPED_TRACE("fault at call " + std::to_string(k + 1));
            const Int32 depth = StandIn::UndoDepth();
            StandIn::InjectElementErrorAfter(k, operation, APIERR_GENERAL);
            Basin::BasinCls tool;
            const Int32 result = tool.RecomputeBasin(Reread(basin));
            const bool fired = StandIn::InjectedElementErrors() > 0;
            StandIn::StopElementErrors();
            if (!fired) {
                completed = true;
                EXPECT_EQ(result, 0);
                EXPECT_EQ(StandIn::SolidLinkEntries(basin.header.guid).size(), 1u);
                EXPECT_TRUE(StandIn::Undo());
                continue;
            }
            ++faulted;
            EXPECT_EQ(result, 43);
            EXPECT_EQ(StandIn::UndoDepth(), depth);
            EXPECT_EQ(StandIn::ElementList(API_ObjectID).size(), 1u);
            const auto now = Perimeter(Reread(basin));
            ASSERT_EQ(now.size(), before.size());
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ(now[i].size(), before[i].size());
            EXPECT_EQ(StandIn::SolidLinkEntries(basin.header.guid).size(), 1u);
        }
        EXPECT_TRUE(completed);
        EXPECT_GE(faulted, 1);
    }
}

}  // namespace
