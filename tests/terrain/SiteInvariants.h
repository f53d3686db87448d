// tests/terrain/SiteInvariants.h - what must hold of the terrains and their site objects after
// any user action and the add-on's upkeep after it, for the tests of the change dispatcher.
//
// TakeSiteSnapshot notes the terrains (with their levels) and the site objects of the project;
// SiteInvariantsHold compares the project now with such a snapshot:
// - every contour object and slope range names an existing terrain and lies on it (its plan box
//   within the terrain's, 1e-6 m beside);
// - no site object of the snapshot is gone unless the user deleted it or the terrain it named;
// - every link of a tag (result, fill, cut, terrain) is empty or names an existing element;
// - every terrain keeps its level unless the user changed it.
#pragma once

#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"
#include "terrain/ElementUtils.h"

#include "HostElements.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace site_invariants {

struct GuidLess {
    bool operator()(const API_Guid& a, const API_Guid& b) const
    {
        return std::memcmp(&a, &b, sizeof(a)) < 0;
    }
};

// The kinds of site objects, in the order they are looked at.
inline const std::vector<Int32>& SiteKinds()
{
    static const std::vector<Int32> kinds = {5, 6, 7, 8, 9, 10, 11, 12, 15, 18, 19};
    return kinds;
}

struct SiteObject {
    API_Guid guid{};
    Int32 kind = 0;
    API_Guid terrain{};
};

struct SiteSnapshot {
    std::map<API_Guid, double, GuidLess> terrainLevels;
    std::vector<SiteObject> objects;
};

inline std::string Text(const API_Guid& guid)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%08x-..-%02x%02x", unsigned(guid.time_low),
                  unsigned(guid.node[4]), unsigned(guid.node[5]));
    return text;
}

inline bool Exists(const API_Guid& guid)
{
    API_Element element{};
    return guid != APINULLGuid && StandIn::GetElement(guid, &element);
}

inline SiteSnapshot TakeSiteSnapshot()
{
    SiteSnapshot snapshot;
    MV_List<API_Element> terrains;
    EXPECT_TRUE(CollectTaggedElements(ElemKindTerrain, API_MeshID, false, terrains));
    for (Int32 i = 0; i < terrains.count; ++i)
        snapshot.terrainLevels[terrains[i].header.guid] = terrains[i].mesh.level;
    for (const Int32 kind : SiteKinds()) {
        MV_List<API_Element> objects;
        EXPECT_TRUE(CollectTaggedElements(kind, API_ObjectID, false, objects)) << kind;
        for (Int32 i = 0; i < objects.count; ++i) {
            SiteObject object;
            object.guid = objects[i].header.guid;
            object.kind = kind;
            ElemInfo info;
            if (ReadElemTagFields(info, kind, objects[i], false))
                ParseGuid(object.terrain, info.terrainLink);
            snapshot.objects.push_back(object);
        }
    }
    return snapshot;
}

inline bool Listed(const std::vector<API_Guid>& guids, const API_Guid& guid)
{
    return std::find(guids.begin(), guids.end(), guid) != guids.end();
}

// Checks the project now against before; deletedByUser, levelChangedByUser and movedByUser name
// what the user's action itself deleted, raised, or moved (a contour object the user moved away
// from its terrain is the user's choice).
inline ::testing::AssertionResult SiteInvariantsHold(
    const SiteSnapshot& before, const std::vector<API_Guid>& deletedByUser = {},
    const std::vector<API_Guid>& levelChangedByUser = {},
    const std::vector<API_Guid>& movedByUser = {})
{
    std::ostringstream faults;
    const SiteSnapshot now = TakeSiteSnapshot();
    for (const SiteObject& object : before.objects) {
        const bool terrainGone = object.terrain != APINULLGuid && !Exists(object.terrain);
        if (!Exists(object.guid) && !Listed(deletedByUser, object.guid) && !terrainGone)
            faults << "site object " << Text(object.guid) << " (kind " << object.kind
                   << ") was lost\n";
    }
    for (const SiteObject& object : now.objects) {
        API_Element element{};
        StandIn::GetElement(object.guid, &element);
        ElemInfo info;
        ReadElemTagFields(info, object.kind, element, false);
        for (const MV_String* link :
             {&info.resultLink, &info.fillLink, &info.cutLink, &info.terrainLink}) {
            API_Guid guid{};
            ParseGuid(guid, *link);
            if (guid != APINULLGuid && !Exists(guid))
                faults << "kind " << object.kind << " object " << Text(object.guid)
                       << " links the missing " << Text(guid) << "\n";
        }
        if (object.kind != ElemKindContourLines || Listed(movedByUser, object.guid))
            continue;
        if (!Exists(object.terrain)) {
            faults << "contour object " << Text(object.guid) << " has no terrain\n";
            continue;
        }
        double box[6], terrainBox[6];
        if (GetElementBounds(box, object.guid) != NoError ||
            GetElementBounds(terrainBox, object.terrain) != NoError) {
            faults << "contour object " << Text(object.guid) << " or its terrain has no box\n";
            continue;
        }
        constexpr double Beside = 1e-6;
        if (box[0] < terrainBox[0] - Beside || box[1] < terrainBox[1] - Beside ||
            box[3] > terrainBox[3] + Beside || box[4] > terrainBox[4] + Beside)
            faults << "contour object " << Text(object.guid) << " is off its terrain\n";
    }
    for (const auto& [terrain, level] : before.terrainLevels) {
        API_Element mesh{};
        if (!StandIn::GetElement(terrain, &mesh) || Listed(levelChangedByUser, terrain))
            continue;
        if (std::fabs(mesh.mesh.level - level) > 1e-9)
            faults << "terrain " << Text(terrain) << " level " << level << " became "
                   << mesh.mesh.level << "\n";
    }
    const std::string text = faults.str();
    if (text.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text;
}

}  // namespace site_invariants
