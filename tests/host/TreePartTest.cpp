// tests/host/TreePartTest.cpp - the tree part's bodies and plan symbol from its branch arrays.
//
// A hand-made tree of a trunk and three branches whose tips are known in closed form: one
// leaving the trunk's tip horizontally along x, one from its middle along y, one going on
// straight up. The "Cylinders" style gives one cylinder per row (its sides and two caps), each
// ending at its branch's tip scaled to the tree's height; the "Lines" style one line per row;
// leaf style 1+2 two leaves per tip of the last level; the plan crown passes through the
// farthest tip. Arrays that disagree fail the script.
#include "PartRuntime.h"
#include "StandIn.h"
#include "StandInLibrary.h"
#include "TreeScripts.h"
#include "tests/host/HostTableTesting.h"
#include "tests/testing/PartSolids.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLength = 0.6;
// The tips: (0.6, 0, 1), (0, 0.6, 0.5), (0, 0, 1.6); the trunk's (0, 0, 1).
const API_Coord3D kTips[] = {{0, 0, 1}, {kLength, 0, 1}, {0, kLength, 0.5}, {0, 0, 1 + kLength}};
constexpr double kTop = 1 + kLength;

using part_solids::Array;

class TreePartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_table_testing::FreshHost();
        ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_LIBRARY_DIR));
        std::string error;
        ASSERT_TRUE(StandIn::PartDefaults(u"RV_TREE", &defaults, &error)) << error;
    }
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }

    // The tree's parameters: the part's defaults with the arrays and the values given.
    StandIn::PartContext Tree(double stile, double leaves, double height,
                              Int32 rows = 4) const
    {
        std::vector<PartFile::Param> params;
        const std::vector<PartFile::Param> arrays = {
            Array("spostamento", rows, 2, {0, 0, 0, 1, 0, 0.5, 0, 1}),
            Array("alfa", rows, 2, {0, 0, 0, 0, 0, kPi / 2, 0, 0}),
            Array("beta", rows, 2, {0, 0, 0, 0, 0, 0, 0, kPi / 2}),
            Array("lunghezza", 4, 1, {1, kLength, kLength, kLength}),
            Array("ciclo", 4, 1, {0, 1, 1, 1})};
        for (const PartFile::Param& p : defaults.All()) {
            const auto replaced = std::find_if(arrays.begin(), arrays.end(),
                                               [&](const PartFile::Param& a) { return a.name == p.name; });
            params.push_back(replaced != arrays.end() ? *replaced : p);
        }
        StandIn::PartContext context;
        context.params = StandIn::ScriptParams(std::move(params));
        context.params.SetNumber("stile", stile);
        context.params.SetNumber("tipo_foglia", leaves);
        context.params.SetNumber("ZZYZX", height);
        context.params.SetNumber("risoluzione", 6);
        context.params.SetNumber("tipo_simbolo", 3);
        return context;
    }

    StandIn::ScriptParams defaults;
};

API_Coord3D Mean(const StandIn::ModelBody& body, size_t from, size_t count)
{
    API_Coord3D m{0, 0, 0};
    for (size_t i = from; i < from + count; ++i) {
        m.x += body.vertices[i].x / double(count);
        m.y += body.vertices[i].y / double(count);
        m.z += body.vertices[i].z / double(count);
    }
    return m;
}

TEST_F(TreePartTest, CylindersAreOnePerRowEndingAtTheTips)
{
    const double height = 8.0;
    const double s = height / kTop;
    StandIn::PartModel model;
    std::string error;
    ASSERT_TRUE(StandIn::Tree3D(Tree(2, 0, height), &model, &error)) << error;
    ASSERT_EQ(model.bodies.size(), 4u);
    for (size_t r = 0; r < 4; ++r) {
        const StandIn::ModelBody& body = model.bodies[r];
        ASSERT_EQ(body.vertices.size(), 12u) << r;
        EXPECT_EQ(body.PolygonCount(), 8u) << r;
        const API_Coord3D tip = Mean(body, 6, 6);
        EXPECT_NEAR(tip.x, kTips[r].x * s, 1e-12) << r;
        EXPECT_NEAR(tip.y, kTips[r].y * s, 1e-12) << r;
        EXPECT_NEAR(tip.z, kTips[r].z * s, 1e-12) << r;
    }
    double top = 0.0;
    for (const StandIn::ModelBody& body : model.bodies)
        for (const API_Coord3D& v : body.vertices)
            top = std::max(top, v.z);
    EXPECT_NEAR(top, height, 1e-9);
}

TEST_F(TreePartTest, LinesAndLeaves)
{
    StandIn::PartModel model;
    std::string error;
    ASSERT_TRUE(StandIn::Tree3D(Tree(1, 3, kTop), &model, &error)) << error;
    // Four lines, then two leaves at each of the three tips of the last level.
    ASSERT_EQ(model.bodies.size(), 4u + 3u * 2u);
    size_t lines = 0;
    for (size_t r = 0, b = 0; r < 4; ++r, ++b) {
        while (model.bodies[b].edges.empty())
            ++b;
        const StandIn::ModelBody& line = model.bodies[b];
        ASSERT_EQ(line.edges.size(), 1u);
        const API_Coord3D end = line.vertices[line.edges[0][1]];
        EXPECT_NEAR(end.x, kTips[r].x, 1e-12);
        EXPECT_NEAR(end.y, kTips[r].y, 1e-12);
        EXPECT_NEAR(end.z, kTips[r].z, 1e-12);
        ++lines;
    }
    EXPECT_EQ(lines, 4u);
}

TEST_F(TreePartTest, TheCrownPassesThroughTheFarthestTip)
{
    StandIn::Drawing2D drawing;
    std::string error;
    ASSERT_TRUE(StandIn::Tree2D(Tree(2, 0, kTop), &drawing, &error)) << error;
    size_t circles = 0, branches = 0;
    for (const StandIn::Prim2D& p : drawing.prims) {
        if (p.kind == StandIn::Prim2D::Kind::PolyLine) {
            ++circles;
            for (const API_Coord& c : p.points)
                EXPECT_NEAR(std::hypot(c.x, c.y), kLength, 1e-12);
        } else if (p.kind == StandIn::Prim2D::Kind::Line) {
            ++branches;
        }
    }
    EXPECT_EQ(circles, 1u);
    EXPECT_EQ(branches, 3u);  // style 3: the branches of the first level
}

TEST_F(TreePartTest, ArraysThatDisagreeFailTheScript)
{
    StandIn::PartModel model;
    std::string error;
    EXPECT_FALSE(StandIn::Tree3D(Tree(2, 0, kTop, 3), &model, &error));
    EXPECT_NE(error.find("sizes do not agree"), std::string::npos) << error;
    StandIn::PartContext levelOutside = Tree(2, 0, kTop);
    levelOutside.params = [&] {
        std::vector<PartFile::Param> params = levelOutside.params.All();
        for (PartFile::Param& p : params)
            if (p.name == "ciclo")
                p.numbers[3] = 2;
        return StandIn::ScriptParams(params);
    }();
    EXPECT_FALSE(StandIn::Tree3D(levelOutside, &model, &error));
    EXPECT_NE(error.find("row 3"), std::string::npos) << error;
    EXPECT_FALSE(StandIn::Tree3D(Tree(2, 0, 0.0), &model, &error));
}

}  // namespace
