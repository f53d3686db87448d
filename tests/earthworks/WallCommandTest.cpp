// tests/earthworks/WallCommandTest.cpp - the wall tool on terrains with known surfaces: the body
// left after the terrain's cut against closed forms (a plane along its gradient: length x
// thickness x height; a ridge crossed by a straight wall: its triangular profile), every vertex
// of it on the ground or on the wall's top, at the three positions, near the origin and at
// projected coordinates, on story 0 and on a story at level 3; arcs as chords on the ground;
// the update after the terrain was raised (its own thickness and resolution, not today's
// settings); copies unlinked, the tool's own creation not; and refused input and a fault at any
// host call leaving no object and no undo entry.
#include "tests/earthworks/CalculationFixture.h"
#include "tests/testing/FaultSweep.h"

#include "earthworks/WallCls.h"
#include "model/ArrayParams.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"
#include "terrain/HelperSlabs.h"
#include "terrain/ModelData.h"
#include "terrain/TerrainServices.h"

#include "Host3D.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInLegacy.h"
#include "StandInModel.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace calculation_fixture;

constexpr double kHeight = 3.0;
constexpr double kThickness = 0.45;

struct Where {
    const char* name;
    double x0, y0;
};
constexpr Where kPlaces[] = {{"origin", 0.0, 0.0}, {"projected", 5e5, 6.6e6}};

struct Position {
    const char* text;
    double left;  // the band's reach left of the line, in thicknesses
};
constexpr Position kPositions[] = {{"left", 1.0}, {"right", 0.0}, {"middle", 0.5}};

// The host's link call, refused for links whose target is an object while refuseObjectLinks is
// set (the draping probes link helper slabs to the terrain, the wall is the target of its own).
bool refuseObjectLinks = false;
HostProc_Element_SolidLink_Create hostLink = nullptr;

GSErrCode WatchedLink(API_Token token, const API_Guid* target, const API_Guid* op,
                      Int32 operation, Int32 flags)
{
    API_Element element{};
    if (refuseObjectLinks && target != nullptr && StandIn::GetElement(*target, &element) &&
        element.header.typeID == API_ObjectID)
        return APIERR_GENERAL;
    return hostLink(token, target, op, operation, flags);
}

class WallCommandTest : public CalculationFixture {
protected:
    // A terrain on the story with its corner at (x0, y0), the given local surface heights at
    // the contour's points and along its level lines.
    API_Element Ground(terrain_shapes::Terrain t, Int16 story)
    {
        t.story = story;
        API_Element mesh;
        EXPECT_EQ(mesh_builders::CreateMesh(t, &mesh), NoError);
        ElemInfo info;
        info.guid = mesh.header.guid;
        EXPECT_TRUE(StandIn::UserAction("tag", [&] {
            return WriteElemTag(info, ElemKindTerrain, mesh.header);
        }));
        terrain_ = Reread(mesh);
        base_ = story == 0 ? t.level : terrain_shapes::kStoryLevel + t.level;
        return terrain_;
    }
    // The plane z = 50 + 0.03 dx + 0.015 dy (local) over 120 m x 90 m.
    void Plane(const Where& p, Int16 story)
    {
        x0_ = p.x0;
        y0_ = p.y0;
        terrain_shapes::Terrain t;
        terrain_shapes::Contour outline;
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {120.0, 0.0}, {120.0, 90.0}, {0.0, 90.0}})
            outline.push_back({p.x0 + dx, p.y0 + dy, 50.0 + 0.03 * dx + 0.015 * dy});
        t.contours.push_back(outline);
        t.level = 0.5;
        t.skirt = 20.0;
        Ground(t, story);
        ground_ = [this](double x, double y) {
            return base_ + 50.0 + 0.03 * (x - x0_) + 0.015 * (y - y0_);
        };
    }
    // A ridge along x = 50 at 60, falling 0.2 per metre to 50 at x = 0 and x = 100 (local),
    // over 100 m x 80 m; the ridge is a level line, so the triangles' edges keep to it.
    void Ridge(const Where& p, Int16 story)
    {
        x0_ = p.x0;
        y0_ = p.y0;
        terrain_shapes::Terrain t;
        t.contours.push_back({{p.x0, p.y0, 50.0}, {p.x0 + 50, p.y0, 60.0}, {p.x0 + 100, p.y0, 50.0},
                              {p.x0 + 100, p.y0 + 80, 50.0}, {p.x0 + 50, p.y0 + 80, 60.0},
                              {p.x0, p.y0 + 80, 50.0}});
        t.lines.push_back({{p.x0 + 50, p.y0, 60.0}, {p.x0 + 50, p.y0 + 80, 60.0}});
        t.level = 0.5;
        t.skirt = 20.0;
        Ground(t, story);
        ground_ = [this](double x, double) { return base_ + 60.0 - 0.2 * std::fabs(x - x0_ - 50.0); };
    }
    API_Element Polyline(const std::vector<API_Coord>& points, std::vector<double> arcs = {})
    {
        std::vector<API_Coord3D> at;
        for (const API_Coord& c : points)
            at.push_back({x0_ + c.x, y0_ + c.y, 0.0});
        StandIn::DrawnContour contour;
        contour.arcAngles = std::move(arcs);
        API_Guid guid = APINULLGuid;
        EXPECT_TRUE(StandIn::UserAction("polyline", [&] {
            guid = StandIn::DrawElement(API_PolyLineID, at, contour);
            return guid != APINULLGuid;
        }));
        API_Element e{};
        EXPECT_TRUE(StandIn::GetElement(guid, &e));
        return e;
    }
    // The command with the basic dialog confirmed (when one is to open).
    Int32 Place(const API_Element& polyline, WallSettings& section, bool dialog = true)
    {
        WallCls tool;
        tool.section = &section;
        if (dialog) {
            StandIn::DialogAnswer answer;
            std::string error;
            EXPECT_TRUE(StandIn::ParseDialogAnswer("dialog 32550: click 1", &answer, &error)) << error;
            StandIn::QueueDialogAnswer(answer);
        }
        return tool.PlaceWall(polyline, Reread(terrain_));
    }
    static WallSettings Settings(const char* position, double height = kHeight,
                                 double thickness = kThickness)
    {
        WallSettings s;
        s.SetDefaults();
        s.position = MV_String(position);
        s.height = height;
        s.thickness = thickness;
        return s;
    }
    // The walls on the current terrain, and their copies.
    std::vector<API_Element> Walls() const
    {
        std::vector<API_Element> out;
        for (const API_Guid& g : StandIn::ElementList(API_ObjectID)) {
            API_Element e{};
            EXPECT_TRUE(StandIn::GetElement(g, &e));
            ElemInfo info;
            if (ReadElemTagDirect(info, ElemKindWall, e.header) &&
                (Str(info.terrainLink) == GuidText(terrain_.header.guid) ||
                 Str(info.terrainLink) == GuidText(APINULLGuid)))
                out.push_back(e);
        }
        return out;
    }
    // The stored line in plan (x, y moved by the position; z as stored).
    static std::vector<MV_Coord3DLong> Line(const API_Element& wall)
    {
        WallLP lp(ElemKindWall);
        MV_List<MV_Coord3DLong> stored;
        EXPECT_TRUE(WithElementParams(lp, wall.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
            return ExchangePerimeterBase(lp, stored, LPRead);
        }));
        std::vector<MV_Coord3DLong> out;
        for (Int32 i = 0; i < stored.count; ++i)
            out.push_back({stored[i].x + wall.object.pos.x, stored[i].y + wall.object.pos.y,
                           stored[i].z, stored[i].code});
        return out;
    }
    // The vertices of the wall's body with the terrain's cut applied.
    static std::vector<API_Coord3D> CutVertices(const API_Element& wall)
    {
        ModelData data;
        data.element = Reread(wall);
        EXPECT_TRUE(ReadBodyVertices(data));
        std::vector<API_Coord3D> out;
        for (Int32 i = 0; i < data.vertices.count; ++i)
            out.push_back(data.vertices[i]);
        return out;
    }
    static bool Linked(const API_Element& wall, const API_Element& terrain)
    {
        for (const StandIn::SolidLinkEntry& l : StandIn::SolidLinkEntries(wall.header.guid))
            if (l.operatorGuid == terrain.header.guid && l.operation == APICode("SSUD"))
                return true;
        return false;
    }
    static std::string TagTerrain(const API_Element& wall)
    {
        ElemInfo info;
        EXPECT_TRUE(ReadElemTagDirect(info, ElemKindWall, wall.header));
        return Str(info.terrainLink);
    }

    double x0_ = 0.0, y0_ = 0.0, base_ = 0.0;
    std::function<double(double, double)> ground_;
    API_Element terrain_{};
};

// Every vertex of the cut body lies on the ground or at the wall's top over it.
void ExpectOnGroundOrTop(const std::vector<API_Coord3D>& vertices,
                         const std::function<double(double, double)>& ground,
                         const std::function<double(double, double)>& top, double tolerance)
{
    ASSERT_FALSE(vertices.empty());
    size_t onGround = 0;
    for (const API_Coord3D& v : vertices) {
        const bool bottom = std::fabs(v.z - ground(v.x, v.y)) < tolerance;
        onGround += bottom ? 1 : 0;
        EXPECT_TRUE(bottom || std::fabs(v.z - top(v.x, v.y)) < tolerance)
            << v.x << " " << v.y << " " << v.z;
    }
    EXPECT_GE(onGround, 4u);
}

TEST_F(WallCommandTest, OnAPlaneTheBodyIsLengthTimesThicknessTimesHeight)
{
    for (const auto& place : kPlaces)
        for (const Int16 story : {Int16(0), Int16(1)})
            for (const auto& position : kPositions) {
                SCOPED_TRACE(std::string(place.name) + ", story " + std::to_string(story) + ", " +
                             position.text);
                Plane(place, story);
                // Along the plane's gradient (2, 1): across the band the ground is level.
                const API_Element line = Polyline({{20, 20}, {80, 50}});
                WallSettings section = Settings(position.text);
                const Int32 depth = StandIn::UndoDepth();
                ASSERT_EQ(Place(line, section), 0);
                EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
                const std::vector<API_Element> walls = Walls();
                ASSERT_EQ(walls.size(), 1u);
                const API_Element& wall = walls[0];
                const double tol = place.x0 == 0.0 ? 1e-7 : 1e-5;
                // The object on the terrain's story at the mesh's level, at the first vertex;
                // the line's heights absolute on the ground.
                EXPECT_EQ(wall.header.floorInd, story);
                EXPECT_NEAR(wall.object.level, 0.5, 1e-12);
                EXPECT_NEAR(wall.object.pos.x, x0_ + 20, 1e-9);
                EXPECT_NEAR(wall.object.pos.y, y0_ + 20, 1e-9);
                EXPECT_EQ(Param(wall, "original_mesh_level"), story == 0 ? "0.5" : "3.5");
                const std::vector<MV_Coord3DLong> stored = Line(wall);
                ASSERT_EQ(stored.size(), 2u);
                for (const MV_Coord3DLong& p : stored)
                    EXPECT_NEAR(p.z, ground_(p.x, p.y), tol);
                const double length = std::hypot(60.0, 30.0);
                EXPECT_NEAR(Volume(wall), length * kThickness * kHeight, 1e-6 * length);
                ExpectOnGroundOrTop(CutVertices(wall), ground_,
                                    [&](double x, double y) { return ground_(x, y) + kHeight; }, tol);
                // Linked to the terrain as its target; the tag names the terrain.
                EXPECT_TRUE(Linked(wall, terrain_));
                EXPECT_EQ(TagTerrain(wall), GuidText(terrain_.header.guid));
                EXPECT_EQ(Param(wall, "IDterrain"), "0");
                EXPECT_EQ(Param(wall, "posizione"), position.text);
                // The band lies where the position says: its middle at (left - 1/2) t left
                // of the line.
                const double shift = (position.left - 0.5) * kThickness;
                const API_Coord left{-30.0 / length, 60.0 / length};
                const double mx = x0_ + 50 + left.x * shift, my = y0_ + 35 + left.y * shift;
                double inside = 0.0;
                for (const API_Coord3D& v : CutVertices(wall)) {
                    const double across = (v.x - mx) * left.x + (v.y - my) * left.y;
                    inside = std::max(inside, std::fabs(across));
                }
                EXPECT_NEAR(inside, kThickness / 2.0, 1e-6);
                EXPECT_TRUE(StandIn::Undo());
                EXPECT_TRUE(Walls().empty());
            }
}

TEST_F(WallCommandTest, AcrossARidgeTheBodyFollowsItsProfile)
{
    const double h = 6.0;
    for (const auto& place : kPlaces)
        for (const auto& position : kPositions) {
            SCOPED_TRACE(std::string(place.name) + ", " + position.text);
            Ridge(place, 1);
            // Straight from x = 30 to x = 70 (ground 56 at both ends, 60 on the ridge): the top
            // runs level at 56 + h; the body holds t x (40 h - 80).
            const API_Element straight = Polyline({{30, 40}, {70, 40}});
            WallSettings section = Settings(position.text, h);
            ASSERT_EQ(Place(straight, section), 0);
            ASSERT_EQ(Walls().size(), 1u);
            const API_Element wall = Walls()[0];
            const double tol = place.x0 == 0.0 ? 1e-7 : 1e-5;
            EXPECT_NEAR(Volume(wall), kThickness * (40.0 * h - 80.0), 1e-6);
            const double top = base_ + 56.0 + h;
            ExpectOnGroundOrTop(CutVertices(wall), ground_, [&](double, double) { return top; }, tol);
            // With a vertex on the ridge the top follows the ground: t x 40 x h.
            const API_Element bent = Polyline({{30, 60}, {50, 60}, {70, 60}});
            ASSERT_EQ(Place(bent, section), 0);
            ASSERT_EQ(Walls().size(), 2u);
            const API_Element second = Walls()[1];
            EXPECT_NEAR(Volume(second), kThickness * 40.0 * h, 1e-6);
            ExpectOnGroundOrTop(CutVertices(second), ground_,
                                [&](double x, double y) { return ground_(x, y) + h; }, tol);
        }
}

TEST_F(WallCommandTest, ArcsAreChordsWithTheirPointsOnTheGround)
{
    for (const auto& place : kPlaces)
        for (const double angle : {std::numbers::pi / 2.0, -std::numbers::pi / 2.0}) {
            SCOPED_TRACE(std::string(place.name) + (angle > 0 ? ", counter-clockwise" : ", clockwise"));
            Plane(place, 0);
            // A straight edge, then a quarter circle of radius 20 from (60, 45).
            const API_Element line = Polyline({{30, 45}, {60, 45}, {80, angle > 0 ? 65.0 : 25.0}},
                                              {0.0, angle});
            WallSettings section = Settings("middle");
            section.arcResolution = 6;
            ASSERT_EQ(Place(line, section), 0);
            const std::vector<API_Element> walls = Walls();
            ASSERT_EQ(walls.size(), 1u);
            const std::vector<MV_Coord3DLong> stored = Line(walls[0]);
            ASSERT_EQ(stored.size(), 2u + 6u);
            const API_Coord c{x0_ + 60, y0_ + (angle > 0 ? 65.0 : 25.0)};
            for (size_t k = 2; k < 7; ++k) {
                EXPECT_NEAR(std::hypot(stored[k].x - c.x, stored[k].y - c.y), 20.0, 1e-6) << k;
                // Inside the quarter's box, on the side the arc bulges to.
                EXPECT_GT(stored[k].x, x0_ + 60);
                EXPECT_LT(stored[k].x, x0_ + 80);
                EXPECT_NEAR(stored[k].z, ground_(stored[k].x, stored[k].y), 1e-5) << k;
            }
            EXPECT_NEAR(stored[7].x, x0_ + 80, 1e-9);
            EXPECT_EQ(Param(walls[0], "resol_arco"), "6");
            EXPECT_TRUE(StandIn::Undo());
        }
}

TEST_F(WallCommandTest, TheUpdateFollowsTheRaisedTerrainWithTheWallsOwnValues)
{
    Plane(kPlaces[1], 1);
    const API_Element line = Polyline({{20, 20}, {80, 50}});
    WallSettings section = Settings("left");
    ASSERT_EQ(Place(line, section), 0);
    const API_Element wall = Walls()[0];
    const std::vector<MV_Coord3DLong> created = Line(wall);
    // Recomputed at once: nothing moves, the link is made again.
    {
        WallCls tool;
        bool done = false;
        ASSERT_TRUE(StandIn::UserAction("update", [&] { return done = tool.RecomputeWalls(Reread(wall)); }));
        EXPECT_TRUE(done);
    }
    EXPECT_TRUE(Linked(wall, terrain_));
    EXPECT_EQ(StandIn::SolidLinkEntries(wall.header.guid).size(), 1u);
    // Today's settings differ; the terrain rises 1.5 m; the update keeps the wall's thickness.
    section.thickness = 1.0;
    section.height = 9.0;
    ASSERT_TRUE(StandIn::UserAction("elevate", [&] {
        return StandIn::EditElements({terrain_.header.guid}, StandIn::ElevateParams(1.5), nullptr) ==
               NoError;
    }));
    WallCls tool;
    bool done = false;
    ASSERT_TRUE(StandIn::UserAction("update", [&] { return done = tool.RecomputeWalls(Reread(wall)); }));
    EXPECT_TRUE(done);
    const API_Element now = Reread(wall);
    const std::vector<MV_Coord3DLong> raised = Line(now);
    ASSERT_EQ(raised.size(), created.size());
    for (size_t i = 0; i < raised.size(); ++i) {
        EXPECT_NEAR(raised[i].z, created[i].z + 1.5, 1e-6) << i;
        EXPECT_NEAR(raised[i].x, created[i].x, 1e-9) << i;
    }
    EXPECT_NEAR(now.object.level, 2.0, 1e-12);
    EXPECT_EQ(Param(now, "original_mesh_level"), "5");
    EXPECT_EQ(Param(now, "spessore"), "0.45");
    EXPECT_TRUE(Linked(now, terrain_));
    EXPECT_NEAR(Volume(now), std::hypot(60.0, 30.0) * kThickness * kHeight, 1e-4);
    // A wall whose link had gone is linked again.
    ASSERT_TRUE(StandIn::UserAction("unlink", [&] { return UnlinkElement(Reread(wall)); }));
    EXPECT_FALSE(Linked(wall, terrain_));
    ASSERT_TRUE(StandIn::UserAction("update", [&] { return tool.RecomputeWalls(Reread(wall)); }));
    EXPECT_TRUE(Linked(wall, terrain_));
}

// A stored line whose middle row a user coded as an arc's midpoint: the update segments the arc
// with the wall's own resolution; on three points in a line there is no arc, and the rows stay.
TEST_F(WallCommandTest, TheUpdateSegmentsRowsCodedAsArcsWithTheWallsResolution)
{
    Plane(kPlaces[1], 0);
    const struct {
        const char* what;
        std::vector<API_Coord> points;
        size_t rows;
    } cases[] = {{"through three points", {{20, 20}, {40, 35}, {60, 40}}, 5},
                 {"three points in a line", {{20, 20}, {40, 30}, {60, 40}}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WallSettings section = Settings("middle");
        section.arcResolution = 4;
        ASSERT_EQ(Place(Polyline(c.points), section), 0);
        const API_Element wall = Walls().back();
        ASSERT_TRUE(StandIn::UserAction("code", [&] {
            return StandIn::SetElementParamCell(wall.header.guid, "perimetro_base", 2, 3, 2.0);
        }));
        // Today's resolution differs; the wall's own (4) counts.
        section.arcResolution = 24;
        WallCls tool;
        ASSERT_TRUE(StandIn::UserAction("update", [&] { return tool.RecomputeWalls(Reread(wall)); }));
        const std::vector<MV_Coord3DLong> line = Line(Reread(wall));
        ASSERT_EQ(line.size(), c.rows);
        for (const MV_Coord3DLong& p : line) {
            EXPECT_EQ(p.code, 0);
            EXPECT_NEAR(p.z, ground_(p.x, p.y), 1e-5);
        }
        EXPECT_NEAR(line.back().x, x0_ + 60, 1e-9);
        EXPECT_GT(Volume(Reread(wall)), 0.0);
        EXPECT_TRUE(StandIn::Undo());
        EXPECT_TRUE(StandIn::Undo());
        EXPECT_TRUE(StandIn::Undo());
    }
}

TEST_F(WallCommandTest, CopiesLoseTheirTerrainAndTheToolsOwnWallsKeepIt)
{
    Plane(kPlaces[1], 0);
    WallSettings section = Settings("right");
    ASSERT_EQ(Place(Polyline({{20, 20}, {80, 50}}), section), 0);
    const API_Element wall = Walls()[0];
    // The creation's own new-element event unlinked nothing.
    EXPECT_TRUE(Linked(wall, terrain_));
    std::vector<API_Guid> copies;
    ASSERT_TRUE(StandIn::UserAction("copy", [&] {
        return StandIn::CopyPasteElements({wall.header.guid}, 0.0, 10.0, &copies) == NoError;
    }));
    ASSERT_EQ(copies.size(), 1u);
    API_Element copy{};
    ASSERT_TRUE(StandIn::GetElement(copies[0], &copy));
    // Whether the dispatcher saw the copy or not, the hook detaches it.
    MV_List<API_Elem_Head> heads;
    heads.Insert(copy.header, -1);
    ASSERT_TRUE(StandIn::UserAction("detach", [&] { return OnTerrainEditWalls(2, heads); }));
    EXPECT_EQ(Param(copy, "IDterrain"), "-1");
    EXPECT_EQ(TagTerrain(copy), GuidText(APINULLGuid));
    EXPECT_TRUE(StandIn::SolidLinkEntries(copy.header.guid).empty());
    EXPECT_TRUE(Linked(wall, terrain_));
    EXPECT_EQ(Param(wall, "IDterrain"), "0");
    // New elements while the add-on makes its own, and other codes, are left alone.
    CreatingOwnElements = true;
    MV_List<API_Elem_Head> original;
    original.Insert(wall.header, -1);
    EXPECT_TRUE(OnTerrainEditWalls(1, original));
    CreatingOwnElements = false;
    EXPECT_TRUE(OnTerrainEditWalls(4, original));
    EXPECT_TRUE(Linked(wall, terrain_));
}

TEST_F(WallCommandTest, RefusedInputMakesNothing)
{
    Plane(kPlaces[1], 0);
    const struct {
        const char* what;
        std::vector<API_Coord> points;
        WallSettings settings;
        bool dialog;
        Int32 message;
    } cases[] = {
        {"a closed polyline", {{20, 20}, {60, 20}, {60, 50}, {20, 20}}, Settings("left"), false, 45},
        {"one point twice", {{20, 20}, {20, 20}}, Settings("left"), false, 43},
        {"leaving the terrain", {{20, 20}, {150, 20}}, Settings("left"), true, 43},
        {"a vertex off the terrain", {{20, 20}, {60, -5}, {80, 20}}, Settings("middle"), true, 43},
        {"a turn too sharp for the band", {{20, 20}, {60, 20}, {20, 20.5}}, Settings("middle"), true, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const API_Element line = Polyline(c.points);
        WallSettings section = c.settings;
        const Int32 depth = StandIn::UndoDepth();
        EXPECT_EQ(Place(line, section, c.dialog), c.message);
        EXPECT_TRUE(Walls().empty());
        EXPECT_EQ(StandIn::UndoDepth(), depth);
        EXPECT_TRUE(StandIn::SolidLinkEntries(terrain_.header.guid).empty());
    }
    // A cancelled dialog: nothing, and the section as it was.
    WallSettings section = Settings("left");
    StandIn::DialogAnswer cancel;
    std::string error;
    ASSERT_TRUE(StandIn::ParseDialogAnswer("dialog 32550: value 8 7; click 2", &cancel, &error)) << error;
    StandIn::QueueDialogAnswer(cancel);
    WallCls tool;
    tool.section = &section;
    EXPECT_EQ(tool.PlaceWall(Polyline({{20, 20}, {60, 20}}), Reread(terrain_)), 0);
    EXPECT_TRUE(Walls().empty());
    EXPECT_EQ(section.height, kHeight);
}

// A height or thickness of 0 never reaches a wall: the dialogs take their least values (0.1),
// and a wall whose own values are 0 has no body (its routine refuses it).
TEST_F(WallCommandTest, NoHeightOrThicknessReachesAWall)
{
    Plane(kPlaces[1], 0);
    const struct {
        const char* what;
        double height, thickness;
        const char* parameter;
    } cases[] = {{"no height", 0.0, kThickness, "ZZYZX"}, {"no thickness", kHeight, 0.0, "spessore"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WallSettings section = Settings("left", c.height, c.thickness);
        ASSERT_EQ(Place(Polyline({{20, 20}, {60, 40}}), section), 0);
        ASSERT_EQ(Walls().size(), 1u);
        const API_Element wall = Walls()[0];
        EXPECT_EQ(Param(wall, c.parameter), "0.1");
        EXPECT_GT(Volume(wall), 0.0);
        // Typed into the object's own parameter, the value leaves it without a body.
        ASSERT_TRUE(StandIn::UserAction("zero", [&] {
            return StandIn::SetElementParamCell(wall.header.guid, c.parameter, 0, 0, 0.0);
        }));
        EXPECT_EQ(Volume(wall), 0.0);
        const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(failures[0].find("is not above 0"), std::string::npos) << failures[0];
        EXPECT_TRUE(StandIn::Undo());
        EXPECT_TRUE(StandIn::Undo());
    }
}

// An edit whose thickness the wall's line cannot carry (the band would turn over inside an arc
// of radius 2) is refused with 43 and changes nothing; one it can carry is taken.
TEST_F(WallCommandTest, AnEditTheLineCannotCarryIsRefused)
{
    Plane(kPlaces[1], 0);
    WallSettings section = Settings("left");
    section.arcResolution = 8;
    ASSERT_EQ(Place(Polyline({{20, 20}, {40, 20}, {42, 22}}, {0.0, std::numbers::pi / 2.0}), section), 0);
    const API_Element wall = Walls()[0];
    MV_List<API_Element> walls;
    walls.Insert(Reread(wall), -1);
    const struct {
        const char* answer;
        Int32 message;
        const char* thickness;
    } cases[] = {{"dialog 32550: value 10 3; click 1", 43, "0.45"},
                 {"dialog 32550: value 10 1.5; click 1", 0, "1.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const Int32 depth = StandIn::UndoDepth();
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(c.answer, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
        WallCls tool;
        EXPECT_EQ(tool.EditWalls(walls), c.message);
        EXPECT_EQ(Param(wall, "spessore"), c.thickness);
        EXPECT_EQ(StandIn::UndoDepth(), depth + (c.message == 0 ? 1 : 0));
    }
    EXPECT_GT(Volume(Reread(wall)), 0.0);
}

// A refused link: the placement reports 43 and leaves nothing; the update reports its failure
// and a later update links the wall again.
TEST_F(WallCommandTest, ARefusedLinkLeavesNoWall)
{
    hostLink = reinterpret_cast<HostProc_Element_SolidLink_Create>(
        table_[Slot_Element_SolidLink_Create]);
    table_[Slot_Element_SolidLink_Create] = reinterpret_cast<void*>(WatchedLink);
    HostInterface::BindTable(table_.data());
    Plane(kPlaces[1], 0);
    const API_Element line = Polyline({{20, 20}, {80, 50}});
    WallSettings section = Settings("left");
    const Int32 depth = StandIn::UndoDepth();
    refuseObjectLinks = true;
    EXPECT_EQ(Place(line, section), 43);
    refuseObjectLinks = false;
    EXPECT_TRUE(Walls().empty());
    EXPECT_EQ(StandIn::UndoDepth(), depth);
    EXPECT_FALSE(CreatingOwnElements);

    ASSERT_EQ(Place(line, section), 0);
    const API_Element wall = Walls()[0];
    refuseObjectLinks = true;
    WallCls tool;
    bool done = true;
    StandIn::UserAction("update", [&] { return done = tool.RecomputeWalls(Reread(wall)); });
    refuseObjectLinks = false;
    EXPECT_FALSE(done);
    ASSERT_TRUE(StandIn::UserAction("update", [&] { return tool.RecomputeWalls(Reread(wall)); }));
    EXPECT_TRUE(Linked(wall, terrain_));
}

// Each element creation, change and tag of the placement, the edit and the update fails in
// turn until a run meets no fault: every failed run reports failure and leaves the walls, their
// links and the undo history as they were.
TEST_F(WallCommandTest, AFaultAtAnyHostCallLeavesNothing)
{
    Plane(kPlaces[1], 0);
    const API_Element line = Polyline({{20, 20}, {60, 45}, {80, 50}}, {0.0, 0.4});
    Int32 depth = 0;
    const auto placement = [&] {
        fault_sweep::Sweep sweep;
        sweep.setUp = [&] { depth = StandIn::UndoDepth(); };
        sweep.operation = [&] {
            WallSettings section = Settings("middle");
            section.arcResolution = 4;
            return Place(line, section) == 0;
        };
        sweep.endedRight = [&] {
            EXPECT_EQ(Walls().size(), 1u);
            EXPECT_TRUE(Linked(Walls()[0], terrain_));
            EXPECT_TRUE(StandIn::Undo());
        };
        sweep.cleanError = [&] {
            EXPECT_TRUE(Walls().empty());
            EXPECT_EQ(StandIn::UndoDepth(), depth);
            EXPECT_TRUE(StandIn::SolidLinkEntries(terrain_.header.guid).empty());
            EXPECT_FALSE(CreatingOwnElements);
        };
        return sweep;
    };
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change,
          StandIn::ElementOperation::SetUserData})
        fault_sweep::SweepElementCalls(placement(), operation, APIERR_GENERAL);

    // The update of a placed wall after the terrain was raised: a failure keeps the old line
    // and the link.
    WallSettings section = Settings("middle");
    ASSERT_EQ(Place(line, section), 0);
    const API_Element wall = Walls()[0];
    const std::vector<MV_Coord3DLong> before = Line(wall);
    ASSERT_TRUE(StandIn::UserAction("elevate", [&] {
        return StandIn::EditElements({terrain_.header.guid}, StandIn::ElevateParams(2.0), nullptr) ==
               NoError;
    }));
    fault_sweep::Sweep update;
    update.operation = [&] {
        WallCls tool;
        bool done = false;
        StandIn::UserAction("update", [&] { return done = tool.RecomputeWalls(Reread(wall)); });
        return done;
    };
    update.endedRight = [&] {
        EXPECT_NEAR(Line(Reread(wall))[0].z, before[0].z + 2.0, 1e-6);
        EXPECT_TRUE(Linked(wall, terrain_));
        EXPECT_TRUE(StandIn::Undo());
    };
    update.cleanError = [&] {
        EXPECT_EQ(Line(Reread(wall))[0].z, before[0].z);
        EXPECT_TRUE(Linked(wall, terrain_));
    };
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change})
        fault_sweep::SweepElementCalls(update, operation, APIERR_GENERAL);
}

}  // namespace
