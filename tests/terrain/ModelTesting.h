// tests/terrain/ModelTesting.h - the fixture of the 3D-reading and helper-slab tests.
//
// A fresh stand-in with the 22 build's resources (the process window's phase text comes from
// them), meshes made through the host interface, an element's model read component by
// component as an independent oracle, and the project's slabs, links and undo entries.
#pragma once

#include "hostcalls/ModelCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/MeshBuilders.h"

#include "GSRoot.h"
#include "StandInDialogs.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace model_testing {

// An element's body as read straight from the components: vertices, edges (1-based vertex
// indices) and polygons (signed 1-based edges).
struct ReadBody {
    API_BodyType head{};
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<Int32, 2>> edges;
    std::vector<std::vector<Int32>> polygons;

    API_Coord3D StartOf(Int32 pedg) const
    {
        const auto& e = edges[size_t(std::abs(pedg) - 1)];
        return vertices[size_t((pedg > 0 ? e[0] : e[1]) - 1)];
    }
    double LowestZ() const
    {
        double lowest = vertices.front().z;
        for (const API_Coord3D& v : vertices)
            lowest = std::min(lowest, v.z);
        return lowest;
    }
};

inline API_Component3D Component(API_3DTypeID type, Int32 index)
{
    API_Component3D c{};
    c.header.typeID = type;
    c.header.index = index;
    EXPECT_EQ(ACAPI_3D_GetComponent(&c), NoError) << type << " " << index;
    return c;
}

inline std::vector<ReadBody> ReadModel(const API_Element& element)
{
    API_ElemInfo3D info{};
    EXPECT_EQ(ACAPI_Element_Get3DInfo(element.header, &info), NoError);
    std::vector<ReadBody> bodies;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        ReadBody body;
        body.head = Component(API_BodyID, b).body;
        for (Int32 i = 1; i <= body.head.nVert; ++i) {
            const API_VertType v = Component(API_VertID, i).vert;
            body.vertices.push_back({v.x, v.y, v.z});
        }
        for (Int32 i = 1; i <= body.head.nEdge; ++i) {
            const API_EdgeType e = Component(API_EdgeID, i).edge;
            body.edges.push_back({e.vert1, e.vert2});
        }
        for (Int32 i = 1; i <= body.head.nPgon; ++i) {
            const API_PgonType p = Component(API_PgonID, i).pgon;
            std::vector<Int32> pedges;
            for (Int32 k = p.fpedg; k <= p.lpedg; ++k)
                pedges.push_back(Component(API_PedgID, k).pedg.pedg);
            body.polygons.push_back(pedges);
        }
        bodies.push_back(std::move(body));
    }
    return bodies;
}

// The top of a body: its polygons none of whose corners lies at the body's lowest z.
inline std::vector<std::vector<API_Coord3D>> TopPolygons(const ReadBody& b)
{
    const double lowest = b.LowestZ();
    std::vector<std::vector<API_Coord3D>> top;
    for (const auto& poly : b.polygons) {
        std::vector<API_Coord3D> corners;
        bool low = false;
        for (Int32 s : poly) {
            corners.push_back(b.StartOf(s));
            low = low || std::fabs(corners.back().z - lowest) < 1e-7;
        }
        if (!low)
            top.push_back(corners);
    }
    return top;
}

inline std::vector<terrain_shapes::Triangle> TopTriangles(const ReadBody& b)
{
    std::vector<terrain_shapes::Triangle> triangles;
    for (const auto& corners : TopPolygons(b)) {
        EXPECT_EQ(corners.size(), 3u);
        if (corners.size() == 3)
            triangles.push_back({corners[0], corners[1], corners[2]});
    }
    return triangles;
}

class ModelTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        std::string error;
        ASSERT_TRUE(StandIn::ServeModuleResources(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error))
            << error;
    }

    static API_Element Mesh(const terrain_shapes::Terrain& terrain)
    {
        API_Element mesh;
        EXPECT_EQ(mesh_builders::CreateMesh(terrain, &mesh), NoError);
        return mesh;
    }

    // Runs body inside one undoable command; its result.
    static bool InStep(const std::function<bool()>& body)
    {
        bool result = false;
        ACAPI_CallUndoableCommand(u"probe", [&] {
            result = body();
            return NoError;
        });
        return result;
    }

    static size_t Count(Int16 type) { return StandIn::ElementList(type).size(); }

    // The operators linked to the target, in link order.
    static std::vector<API_SolidLinkInfo> Links(const API_Guid& target)
    {
        GSHandle h = nullptr;
        Int32 count = 0;
        std::vector<API_SolidLinkInfo> links;
        if (ACAPI_Element_SolidLink_GetOperators(target, &h, &count) == NoError) {
            const auto* records = reinterpret_cast<const API_SolidLinkInfo*>(*h);
            links.assign(records, records + count);
        }
        BMKillHandle(&h);
        return links;
    }
};

}  // namespace model_testing
