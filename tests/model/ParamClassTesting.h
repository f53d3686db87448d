// tests/model/ParamClassTesting.h - helpers shared by the parameter-class tests.
//
// One fresh instance of every parameter class in the order SiteObjectParts lists their parts, a
// walk over the parts with their instances, and the write-and-read-back check of one index
// (defined in ParamClassesTest.cpp).
#pragma once

#include "model/ParamNames.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <type_traits>

namespace param_class_testing {

// Lets the parameter-class tests run one check over every site object part. ForEachSiteObjectClass
// creates a fresh set of instances, confirms that their table agrees with SiteObjectParts in
// length and order, and passes each part with its instance to the visitor. WriteAndRead takes one
// parameter definition, chooses the exchange method from its dimensions and kind, and compares
// what was written with what is read back; arrays go through ArrayRoundTrip.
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
    // One class serves two parts: both instances get the number 7, and the flag separates the
    // plateau from the sloped plateau.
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
    // The rows must stand in the order of SiteObjectParts, since the walk pairs them by index and
    // stops at the first name that differs. A new part needs a member, a row at the same position
    // and a larger array size.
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
    // The instances live only for this call, so a visitor must not keep the reference it is given.
    SiteObjectClasses instances;
    Int32 count = 0;
    const SiteObjectPart* parts = SiteObjectParts(count);
    // Has to hold before the loop, which indexes both tables with the same k. A failed ASSERT
    // leaves only this function, and the caller carries on.
    ASSERT_EQ(count, Int32(std::size(instances.all)));
    for (Int32 k = 0; k < count; ++k) {
        ASSERT_STREQ(parts[k].partName, instances.all[k].part);
        visit(parts[k], *instances.all[k].lp);
    }
}

inline std::u16string U(const MV_String& s)
{
    // A string without a buffer becomes a visible marker, so it does not compare equal to an empty
    // string that has one.
    return s.buffer == nullptr ? std::u16string(u"<null>") : std::u16string(s.buffer, s.length);
}

// The shape shared by the array exchange methods: the list, both dimensions by reference, the
// parameter's index and the direction. On a read the dimensions are filled in by the method.
template <typename T>
using ArrayExchange = bool (BaseLP::*)(MV_List<T>&, Int32&, Int32&, Int32, Int16);

// Writes one more row than the class's smallest array, reads it back and compares.
template <typename T>
bool ArrayRoundTrip(BaseLP& lp, ArrayExchange<T> exchange, Int32 index, const LPParamDef& def,
                    MV_List<T>& in)
{
    // A definition of 3 by 2 is written as 4 by 2, so 8 values, which shows that the array can
    // grow beyond its smallest size. The list passed as in has to be empty, because the values are
    // added to it.
    Int32 d1 = def.dim1 + 1, d2 = def.dim2, r1 = 0, r2 = 0;
    // Every entry is different, so a shifted or swapped one is noticed: index 5 gives 5, 6, 7 and
    // so on, and texts are the parameter's name followed by k.
    for (Int32 k = 0; k < d1 * d2; ++k)
        if constexpr (std::is_same_v<T, MV_String>)
            in.Insert(MV_String(def.name) + FormatInteger(k, 0), -1);
        else
            in.Insert(T(index + k), -1);
    MV_List<T> out;
    // The read is tried only if the write succeeded. Its dimensions start at 0, so they match
    // below only if the method sets them.
    if (!(lp.*exchange)(in, d1, d2, index, LPWrite) || !(lp.*exchange)(out, r1, r2, index, LPRead))
        return false;
    if (r1 != d1 || r2 != d2 || out.count != in.count)
        return false;
    for (Int32 k = 0; k < in.count; ++k)
        if constexpr (std::is_same_v<T, MV_String>) {
            if (U(out[k]) != U(in[k]))
                return false;
        } else if (out[k] != in[k]) {
            return false;
        }
    return true;
}

// Writes a value of the parameter's kind at index, reads it back and compares.
inline void WriteAndRead(BaseLP& lp, Int32 index, const LPParamDef& def, const char* part)
{
    const std::string where = std::string(part) + " " + def.name;
    // A product of 0 marks a single value, which is handled by the switch below.
    if (def.dim1 * def.dim2 > 0) {
        // Only the list that suits the kind is filled; a kind other than short, int or real is
        // exchanged as texts.
        MV_List<Int16> shorts;
        MV_List<Int32> ints;
        MV_List<double> reals;
        MV_List<MV_String> texts;
        bool same = false;
        if (def.kind == LPShort)
            same = ArrayRoundTrip(lp, &BaseLP::ExchangeShortArray, index, def, shorts);
        else if (def.kind == LPInt)
            same = ArrayRoundTrip(lp, &BaseLP::ExchangeIntArray, index, def, ints);
        else if (def.kind == LPReal)
            same = ArrayRoundTrip(lp, &BaseLP::ExchangeRealArray, index, def, reals);
        else
            same = ArrayRoundTrip(lp, &BaseLP::ExchangeStringArray, index, def, texts);
        EXPECT_TRUE(same) << where;
        return;
    }
    switch (def.kind) {
    case LPShort: {
        // Adding 1 keeps the value different from the initial 0 of out at index 0, so a read that
        // does nothing is caught.
        Int16 in = Int16(index + 1), out = 0;
        EXPECT_TRUE(lp.ExchangeShort(in, index, LPWrite) && lp.ExchangeShort(out, index, LPRead))
            << where;
        EXPECT_EQ(out, in) << where;
        break;
    }
    case LPInt: {
        // Negative values test the sign as well. At index 0 the value is 0, and out starts at 7 so
        // that an untouched result still differs.
        Int32 in = -index, out = 7;
        EXPECT_TRUE(lp.ExchangeInt(in, index, LPWrite) && lp.ExchangeInt(out, index, LPRead))
            << where;
        EXPECT_EQ(out, in) << where;
        break;
    }
    case LPReal: {
        // The quarter checks that the fraction is kept and is exact in binary: index 3 gives 3.25.
        double in = index + 0.25, out = 0;
        EXPECT_TRUE(lp.ExchangeReal(in, index, LPWrite) && lp.ExchangeReal(out, index, LPRead))
            << where;
        EXPECT_DOUBLE_EQ(out, in) << where;
        break;
    }
    case LPText: {
        MV_String in(def.name), out;
        EXPECT_TRUE(lp.ExchangeString(in, index, LPWrite) && lp.ExchangeString(out, index, LPRead))
            << where;
        EXPECT_EQ(U(out), U(in)) << where;
        break;
    }
    }
}


}  // namespace param_class_testing
