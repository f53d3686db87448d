// tests/host/EngineLocalBooleanTest.cpp - the local boolean of earthworks on a terrain against
// the corefinement of the whole terrain.
//
// A terrain of random survey points is carved by a chain of cuts ('SSUU') and fills ('SADD'):
// overlapping ones (the later ones meet the walls the earlier ones left), one beside the
// terrain's outline (the whole terrain then takes part) and one reaching below the terrain's
// bottom. After each link the body formed locally and the plain one must have the same volume,
// the same vertices (on the bottom, the plain body's may have more), the same top (its polygon count, plan area and materials' areas) and
// the same steps. Near the origin and at projected coordinates.
#include "Engine.h"
#include "HostApi.h"

#include "tests/testing/CutSolids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace {

using StandIn::Body;

double Ground(double x, double y) { return 20.0 + 3.0 * std::sin(x / 23.0) + 2.0 * std::cos(y / 31.0); }

constexpr double kBottom = 5.0;

Body Terrain(double x0, double y0, size_t points)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0.5, 199.5);
    StandIn::SurfaceInput input;
    input.contours.push_back({});
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {200.0, 0.0}, {200.0, 200.0}, {0.0, 200.0}})
        input.contours[0].push_back({x0 + dx, y0 + dy, Ground(dx, dy)});
    for (size_t i = 0; i < points; ++i) {
        const double dx = u(rng), dy = u(rng);
        input.points.push_back({x0 + dx, y0 + dy, Ground(dx, dy)});
    }
    StandIn::Surface surface;
    EXPECT_EQ(StandIn::TriangulateSurface(input, &surface), NoError);
    return StandIn::PrismBody(std::move(surface), kBottom, {1, 2, 3});
}

// A block from z0 to z1 over the square of half-size h about (cx, cy).
Body Block(double cx, double cy, double h, double z0, double z1, Int16 material)
{
    return cut_solids::CutSolid(cx, cy, h, h, z0, 0.0, 0.0, z1, material);
}

struct Summary {
    double volume = 0.0;
    std::vector<std::array<double, 3>> vertices;
    Int32 topCount = 0;
    double topArea = 0.0;
    std::map<Int16, double> topByMaterial;
    std::vector<std::array<double, 4>> steps;
};

Summary Summarise(const Body& body)
{
    Summary s;
    s.volume = body.Volume();
    std::vector<bool> used(body.vertices.size(), false);
    for (const auto& e : body.edges)
        used[size_t(e[0] - 1)] = used[size_t(e[1] - 1)] = true;
    for (size_t i = 0; i < body.vertices.size(); ++i)
        if (used[i])
            s.vertices.push_back({body.vertices[i].x, body.vertices[i].y, body.vertices[i].z});
    std::sort(s.vertices.begin(), s.vertices.end());
    s.topCount = body.topCount;
    const API_Coord3D o = body.vertices.front();
    for (Int32 k = 0; k < body.topCount; ++k) {
        double twice = 0.0;
        for (Int32 i = body.pgonFirst[size_t(k)]; i < body.pgonFirst[size_t(k) + 1]; ++i) {
            const Int32 next = i + 1 < body.pgonFirst[size_t(k) + 1] ? i + 1 : body.pgonFirst[size_t(k)];
            const API_Coord3D& a = body.vertices[size_t(body.StartOf(body.pedges[size_t(i)]))];
            const API_Coord3D& b = body.vertices[size_t(body.StartOf(body.pedges[size_t(next)]))];
            twice += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
        }
        s.topArea += twice / 2.0;
        s.topByMaterial[body.pgonMaterial[size_t(k)]] += twice / 2.0;
    }
    for (const auto& step : body.steps) {
        std::array<double, 4> key{step[0].x, step[0].y, step[1].x, step[1].y};
        if (std::tie(key[2], key[3]) < std::tie(key[0], key[1]))
            key = {key[2], key[3], key[0], key[1]};
        s.steps.push_back(key);
    }
    std::sort(s.steps.begin(), s.steps.end());
    return s;
}

void ExpectSame(const Summary& local, const Summary& plain)
{
    EXPECT_NEAR(local.volume, plain.volume, 1e-9 * std::fabs(plain.volume));
    // Above the bottom the same vertices; on it the local body keeps the target's bottom, where
    // the plain one also has the corners a fill's bottom or a cut through the bottom imprints.
    const auto above = [](const std::vector<std::array<double, 3>>& all, bool up) {
        std::vector<std::array<double, 3>> out;
        for (const auto& v : all)
            if ((v[2] > kBottom) == up)
                out.push_back(v);
        return out;
    };
    EXPECT_EQ(above(local.vertices, true), above(plain.vertices, true));
    const auto localBottom = above(local.vertices, false), plainBottom = above(plain.vertices, false);
    EXPECT_TRUE(std::includes(plainBottom.begin(), plainBottom.end(), localBottom.begin(),
                              localBottom.end()));
    EXPECT_EQ(local.topCount, plain.topCount);
    EXPECT_NEAR(local.topArea, plain.topArea, 1e-9 * plain.topArea);
    ASSERT_EQ(local.topByMaterial.size(), plain.topByMaterial.size());
    for (const auto& [material, area] : plain.topByMaterial)
        EXPECT_NEAR(local.topByMaterial.at(material), area, 1e-9 * plain.topArea) << material;
    EXPECT_EQ(local.steps, plain.steps);
}

Int32 Operation(bool add) { return add ? APICode("SADD") : APICode("SSUU"); }

TEST(EngineLocalBoolean, EarthworksOnATerrainGiveTheBodyOfThePlainCorefinement)
{
    for (const auto& [x0, y0] : {std::pair{0.0, 0.0}, {5e5, 6.6e6}}) {
        SCOPED_TRACE(x0);
        Body local = Terrain(x0, y0, 1500), plain = local;
        struct Link {
            Body op;
            bool add;  // 'SADD', else 'SSUU'
        };
        const double cx = x0 + 80.0, cy = y0 + 90.0;
        const std::vector<Link> links = {
            // A cut with a sloped underside and sides leaning out, a fill beside it from the
            // bottom, a second cut across both, a fill on the cut's floor, a fill at the
            // outline, a cut through the bottom.
            {cut_solids::CutSolid(cx, cy, 12, 20, Ground(80, 90) - 2.0, 0.05, -0.03, 40.0, 7), false},
            {Block(cx + 22.0, cy + 5.0, 9.0, 5.0, Ground(102, 95) + 3.0, 8), true},
            {cut_solids::CutSolid(cx + 15.0, cy + 6.0, 10, 14, Ground(95, 96) - 1.0, -0.02, 0.04, 42.0, 9), false},
            {Block(cx - 2.0, cy + 1.0, 4.0, 5.0, Ground(78, 91) + 1.0, 10), true},
            {Block(x0 + 195.0, y0 + 100.0, 10.0, 5.0, 30.0, 11), true},
            {Block(x0 + 150.0, y0 + 40.0, 6.0, 2.0, 40.0, 12), false},
        };
        for (size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(i);
            Body nextLocal, nextPlain;
            StandIn::UseLocalBooleans(true);
            ASSERT_EQ(StandIn::LinkBoolean(local, links[i].op, Operation(links[i].add), &nextLocal), NoError);
            StandIn::UseLocalBooleans(false);
            ASSERT_EQ(StandIn::LinkBoolean(plain, links[i].op, Operation(links[i].add), &nextPlain), NoError);
            StandIn::UseLocalBooleans(true);
            ExpectSame(Summarise(nextLocal), Summarise(nextPlain));
            local = std::move(nextLocal);
            plain = std::move(nextPlain);
        }
    }
}

}  // namespace
