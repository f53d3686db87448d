// tests/model/ParamClassTesting.h - helpers shared by the parameter-class tests.
//
// One fresh instance of every parameter class in the order SiteObjectParts lists their parts, a
// walk over the parts with their instances, and the write-and-read-back check of one index
// (defined in ParamClassesTest.cpp).
#pragma once

#include "model/ParamNames.h"

#include <gtest/gtest.h>

#include <iterator>

namespace param_class_testing {

struct ClassCase {
    const char* part;
    BaseLP* lp;
};

struct SiteObjectClasses {
    SiteObjectClasses() = default;
    SiteObjectClasses(const SiteObjectClasses&) = delete;  // all points into the instance
    SiteObjectClasses& operator=(const SiteObjectClasses&) = delete;

    BasinBuilderLP basinBuilder;
    BasinLP basin{12};
    BuildingLP building{9};
    ContourLineLP contourLines{5};
    DiggingLP plateau{7, false};
    DiggingLP slopedPlateau{7, true};
    ObstacleLP retainingWall{15};
    PaintLP painter{8};
    RoadLP road{6};
    SideWalkLP sideWalk{11};
    WallLP wall{10};
    LocalizatorLP localizator;
    MarkerLP levelMarker;
    MarkerPtLP pointMarker;
    PrefsLP prefs;
    SlopeRangeLP slopeRange;
    const ClassCase all[16] = {
        {"GX3_BasinBuilder", &basinBuilder}, {"GX3_BASIN", &basin},
        {"GX3_BUILDING", &building},         {"GX3_CONTOURLINES", &contourLines},
        {"GX3_PLATEAU", &plateau},           {"GX3_SLOPED_PLATEAU", &slopedPlateau},
        {"GX3_RETAINING_WALL", &retainingWall}, {"GX3_PAINTER", &painter},
        {"GX3_ROAD", &road},                 {"GX3_SIDEWALK", &sideWalk},
        {"GX3_WALL", &wall},                 {"GX3_Localizator", &localizator},
        {"GX3_LEVEL_MARKER", &levelMarker},  {"GX3_POINT_MARKER", &pointMarker},
        {"GX3_PREFS", &prefs},               {"GX4_SLOPE_RANGE", &slopeRange},
    };
};

// Calls visit(part, instance) for every part of SiteObjectParts with a fresh instance of its class.
template <typename Visit>
void ForEachSiteObjectClass(Visit&& visit)
{
    SiteObjectClasses instances;
    Int32 count = 0;
    const SiteObjectPart* parts = SiteObjectParts(count);
    ASSERT_EQ(count, Int32(std::size(instances.all)));
    for (Int32 k = 0; k < count; ++k) {
        ASSERT_STREQ(parts[k].partName, instances.all[k].part);
        visit(parts[k], *instances.all[k].lp);
    }
}

// Writes a value of the parameter's kind at index, reads it back and compares.
void WriteAndRead(BaseLP& lp, Int32 index, const LPParamDef& def, const char* part);

}  // namespace param_class_testing
