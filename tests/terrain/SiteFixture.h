// tests/terrain/SiteFixture.h - terrains and site objects on the bound stand-in for the tests
// of the change dispatcher and the user's edits: a terrain mesh tagged as a terrain, objects of
// the add-on's parts tagged with their kind and their terrain and body links.
#pragma once

#include "tests/model/SiteObjectFixture.h"
#include "tests/terrain/TerrainMeshes.h"

#include "model/ElemTag.h"
#include "terrain/ElementUtils.h"

#include <initializer_list>

class SiteFixture : public SiteObjectTest {
protected:
    // A 100 m x 80 m terrain with its south-west corner at (x, y).
    static API_Element Terrain(double x, double y)
    {
        terrain_meshes::TerrainMesh mesh;
        mesh.corners = {{x, y, 100.0}, {x + 100.0, y, 101.0}, {x + 100.0, y + 80.0, 102.0},
                        {x, y + 80.0, 101.0}};
        return terrain_meshes::MeshRecord(terrain_meshes::DrawTerrainMesh(mesh));
    }

    // An object of the part at (x, y), tagged with the kind, its terrain link naming terrain
    // (none for a null one) and, for a triple body, the given body links.
    API_Element Site(const char* part, Int32 kind, const API_Element* terrain, double x, double y,
                     std::initializer_list<ParamValue> values = {}, const API_Guid* result = nullptr,
                     const API_Guid* fill = nullptr, const API_Guid* cut = nullptr)
    {
        API_Element object = Place(part, values);
        EXPECT_TRUE(StandIn::UserAction("put", [&] {
            return StandIn::MoveElements({object.header.guid}, x, y) == NoError;
        }));
        ElemInfo info;
        ResetElemInfo(info);
        if (terrain != nullptr) {
            GuidToString(info.terrainLink, terrain->header.guid);
            info.contourTerrainName = info.terrainLink;
        }
        const auto text = [](const API_Guid* guid) {
            MV_String t;
            GuidToString(t, guid != nullptr ? *guid : APINULLGuid);
            return t;
        };
        info.resultLink = text(result);
        info.fillLink = text(fill);
        info.cutLink = text(cut);
        EXPECT_TRUE(StandIn::UserAction("tag", [&] {
            return WriteElemTag(info, kind, object.header);
        }));
        return Reread(object);
    }

    // Writes the body's tag of the kind with the three body links and the terrain link.
    static void LinkBody(Int32 kind, const API_Element& body, const API_Guid& r, const API_Guid& f,
                         const API_Guid& c, const API_Guid& terrain)
    {
        ElemInfo info;
        ResetElemInfo(info);
        GuidToString(info.resultLink, r);
        GuidToString(info.fillLink, f);
        GuidToString(info.cutLink, c);
        GuidToString(info.terrainLink, terrain);
        ASSERT_TRUE(StandIn::UserAction("link", [&] {
            return WriteElemTag(info, kind, body.header);
        }));
    }

    static API_Coord Pos(const API_Element& object) { return Reread(object).object.pos; }
    static bool Gone(const API_Element& element)
    {
        API_Element now{};
        return !StandIn::GetElement(element.header.guid, &now);
    }
};
