// tests/shell/PrefsExchangeTest.cpp - the settings sections through the settings part's parameters.
//
// The settings part's defaults are read from the build's library folder; every field of every
// section is set to a value of its own, captured into the parameters, and restored into settings
// holding other values: exchanged fields come back, the others keep what they held. Then the
// conversions, the shared obstacle parameters, the font check and parameters that are missing,
// of the wrong kind or too small.
#include "tests/model/ParamClassTesting.h"
#include "PrefsTesting.h"

#include "common/FontList.h"
#include "common/LibPartLookup.h"
#include "model/PrefsExchange.h"
#include "model/SettingsHostDefaults.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "tests/model/ElemTagTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef GLEBIXON_LIBRARY_DIR
#error "the library folder of the build is needed"
#endif

namespace {

using namespace prefs_testing;

// The bound stand-in with the build's library folder active and the settings part's defaults
// attached to lp.
class PrefsExchangeTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        const IO::Location folder(StandIn::ToHostPath(GLEBIXON_LIBRARY_DIR).c_str());
        ASSERT_EQ(ACAPI_Environment(APICode("ALIB"), const_cast<IO::Location*>(&folder)),
                  NoError);
        const Int32 index = FindLibPartIndexByName(Text("GX3_PREFS"), LibType_Object);
        Int32 count = 0;
        ASSERT_EQ(ACAPI_LibPart_GetParams(index, nullptr, nullptr, &count, &params_), NoError);
        lp_.params.Attach(params_);
        // The font goes in before the list is built, so that the font check finds Bodoni; the
        // tests rely on that name coming back unchanged.
        AddFont("Bodoni");
        BuildFontList();
    }
    void TearDown() override
    {
        // Detached before the handle is disposed, so that lp_ does not keep pointing at freed
        // memory.
        lp_.params.Attach(nullptr);
        if (params_ != nullptr)
            ACAPI_DisposeAddParHdl(&params_);
        // The font list is shared state outside the fixture, so it is emptied here rather than
        // carried into the next set-up.
        FontList.Clear();
        BoundStandInTest::TearDown();
    }
    // Gives the record itself, so that a test can damage it in place. The lookup goes by name:
    // fetch the pointer before renaming a parameter.
    API_AddParType* Param(const char* name) { return lp_.params.Record(lp_.params.FindParamIndex(name)); }
    double Real(const char* name) { return lp_.params.GetRealByName(Text(name)); }
    // A negative result means the value was not set. The assertion leaves only this helper, so the
    // calling test carries on after recording the failure.
    void SetReal(const char* name, double v) { ASSERT_GE(lp_.params.SetRealByName(Text(name), v), 0) << name; }

    // Owned by the fixture and disposed in TearDown; lp_ is only attached to it.
    API_AddParType** params_ = nullptr;
    PrefsLP lp_;
};

TEST_F(PrefsExchangeTest, EverySectionSurvivesCaptureAndRestore)
{
    GlobalSettingsCls source, restored;
    Fill(source, 1, "Bodoni");
    EXPECT_TRUE(FailingSections(lp_, source, LPWrite).empty());

    Fill(restored, 2, "Arial");
    // Worked out before the read, because the read overwrites restored, whose old values are what
    // the fields that are not exchanged must keep.
    GlobalSettingsCls expected = ExpectedRestore(source, restored);
    EXPECT_TRUE(FailingSections(lp_, restored, LPRead).empty());
    ExpectSame(expected, restored);
}

// Exactly 1 is stored as 0 and the other tried values as 1, so this is no bit test: 7 and 3
// contain the lowest bit and still give 1. Reading turns 0 into 1, and a nonzero parameter into 2
// for the 2D field but 0 for the 3D one. A round trip therefore does not keep every number: a 2D
// value of 7 comes back as 2, a 3D value of 3 as 0.
TEST_F(PrefsExchangeTest, TriangleFlagsAreStoredInverted)
{
    const struct {
        UInt16 field3, field11;
        double param2D, param3D;
    } writes[] = {{1, 1, 0, 0}, {2, 0, 1, 1}, {7, 3, 1, 1}};
    for (const auto& c : writes) {
        TerrainSettings t;
        t.triangles2D = c.field3;
        t.triangles3D = c.field11;
        ASSERT_TRUE(ExchangeTerrainPrefs(lp_, t, LPWrite));
        EXPECT_EQ(Real("terrain_show_2d_triangle"), c.param2D) << c.field3;
        EXPECT_EQ(Real("terrain_show_3d_triangle"), c.param3D) << c.field11;
    }
    const struct {
        double param2D, param3D;
        UInt16 field3, field11;
    } reads[] = {{0, 0, 1, 1}, {5, 5, 2, 0}, {1, 0, 2, 1}};
    for (const auto& c : reads) {
        SetReal("terrain_show_2d_triangle", c.param2D);
        SetReal("terrain_show_3d_triangle", c.param3D);
        TerrainSettings t;
        ASSERT_TRUE(ExchangeTerrainPrefs(lp_, t, LPRead));
        EXPECT_EQ(t.triangles2D, c.field3) << c.param2D;
        EXPECT_EQ(t.triangles3D, c.field11) << c.param3D;
    }
}

TEST_F(PrefsExchangeTest, ObstacleValuesAreWrittenByTheGeneralSectionAndReadByThree)
{
    SetReal("obstacle_2d_pen", 7);
    GlobalSettingsCls s;
    s.Reset();
    ASSERT_TRUE(ExchangeGeneralPrefs(lp_, s.general, LPRead));
    ASSERT_TRUE(ExchangePlateauPrefs(lp_, s.plateau, LPRead));
    ASSERT_TRUE(ExchangeRoadPrefs(lp_, s.road, LPRead));
    EXPECT_EQ(s.general.obstaclePen, 7);
    EXPECT_EQ(s.plateau.obstaclePen, 7);
    EXPECT_EQ(s.road.obstaclePen, 7);

    // Three different pens show whose value ends up in the shared parameter: 21 is the general
    // section's.
    s.general.obstaclePen = 21;
    s.plateau.obstaclePen = 22;
    s.road.obstaclePen = 23;
    EXPECT_TRUE(FailingSections(lp_, s, LPWrite).empty());
    EXPECT_EQ(Real("obstacle_2d_pen"), 21);
}

TEST_F(PrefsExchangeTest, AFontTheProjectLacksBecomesTheDefaultTextFont)
{
    const MV_String fallback = GetDefaultTextFontName();
    // With an empty fallback, the empty-name case below would compare empty with empty and prove
    // nothing.
    ASSERT_GT(fallback.length, 0u);
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"Bodoni", "Bodoni"}, {"BODONI", "BODONI"}, {"No Such Font", Str(fallback)}, {"", Str(fallback)},
    };
    // The match ignores case but keeps the spelling given: BODONI comes back as BODONI, not as the
    // listed Bodoni.
    for (const auto& c : cases) {
        MarkerSettings m;
        m.font = Text(c.name);
        SectionSettings section;
        section.font = Text(c.name);
        SlopeRangeSettings slopes;
        slopes.font = Text(c.name);
        ASSERT_TRUE(ExchangeLevelMarkerPrefs(lp_, m, LPWrite));
        ASSERT_TRUE(ExchangeRoadSectionPrefs(lp_, section, LPWrite));
        ASSERT_TRUE(ExchangeSlopeRangePrefs(lp_, slopes, LPWrite));
        // Overwritten between write and read, so that a read that leaves the font alone cannot
        // pass.
        m.font = section.font = slopes.font = Text("changed");
        ASSERT_TRUE(ExchangeLevelMarkerPrefs(lp_, m, LPRead));
        ASSERT_TRUE(ExchangeRoadSectionPrefs(lp_, section, LPRead));
        ASSERT_TRUE(ExchangeSlopeRangePrefs(lp_, slopes, LPRead));
        EXPECT_EQ(Str(m.font), c.expected) << c.name;
        EXPECT_EQ(Str(section.font), c.expected) << c.name;
        EXPECT_EQ(Str(slopes.font), c.expected) << c.name;
    }
    // A name longer than 255 bytes is cut before the check.
    EXPECT_EQ(Str(CheckedFontName(Text(std::string(300, 'x')))), Str(fallback));
}

// A parameter the part lacks or holds in another form fails the sections that need it; a
// failed read leaves the section as it was.
TEST_F(PrefsExchangeTest, MissingMistypedOrShortParametersFailTheirSections)
{
    enum Damage { Renamed, MadeText, MadeNumber, ColoursTwoRows };
    // The lists are compared as vectors, so their order counts too. Renaming the obstacle pen
    // fails only the general section on writing, since it alone writes that value, but all three
    // sections that read it.
    const struct {
        const char* name;
        Damage damage;
        std::vector<std::string> failedWriting;
        std::vector<std::string> failedReading;
    } cases[] = {
        {"obstacle_2d_pen", Renamed, {"general"}, {"plateau", "road", "general"}},
        {"terrain_fill", MadeText, {"terrain"}, {"terrain"}},
        {"road_ID", MadeNumber, {"road"}, {"road"}},
        {"sidewalk_thickness", Renamed, {"sidewalk"}, {"sidewalk"}},
        {"show_depth_RGB", ColoursTwoRows, {}, {"contour lines"}},
        {"slopeRange_penna_frame", Renamed, {"slope ranges"}, {"slope ranges"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages the attached parameters, so the fixture is rebuilt to start from the
        // part's defaults again.
        TearDown();
        SetUp();
        API_AddParType* p = Param(c.name);
        ASSERT_NE(p, nullptr);
        switch (c.damage) {
        case Renamed: p->name[0] = 'X'; break;
        case MadeText:
            p->typeID = APIParT_CString;
            // The value is a union, so without clearing, the bytes of the former number would be
            // taken as characters.
            std::memset(p->value.uStr, 0, sizeof(p->value.uStr));
            break;
        case MadeNumber:
            p->typeID = APIParT_RealNum;
            p->value.real = 3;
            break;
        case ColoursTwoRows:
            ASSERT_GE(lp_.params.SetArraySize(Text(c.name), 2, 3, true), 0);
            break;
        }
        GlobalSettingsCls s;
        Fill(s, 1, "Bodoni");
        EXPECT_EQ(FailingSections(lp_, s, LPWrite), c.failedWriting);
        // Writing gave the colours their four rows again.
        if (c.damage == ColoursTwoRows) {
            ASSERT_GE(lp_.params.SetArraySize(Text(c.name), 2, 3, true), 0);
        }

        GlobalSettingsCls before;
        Fill(before, 2, "Arial");
        // The read works on a copy, while before stays untouched as the reference for the sections
        // that fail.
        GlobalSettingsCls after = before;
        EXPECT_EQ(FailingSections(lp_, after, LPRead), c.failedReading);
        // Each failed section is exactly as it was.
        for (const std::string& name : c.failedReading) {
            // Starts from the result and puts back only the failed section, so a difference can
            // come only from that section. For road, the comparison fails if the read changed
            // anything compared in after.road. A new section name in the table needs its own line
            // here, otherwise after is compared with itself.
            GlobalSettingsCls expected = after;
            if (name == "general") expected.general = before.general;
            if (name == "plateau") expected.plateau = before.plateau;
            if (name == "road") expected.road = before.road;
            if (name == "terrain") expected.terrain = before.terrain;
            if (name == "sidewalk") expected.sidewalk = before.sidewalk;
            if (name == "contour lines") expected.contour = before.contour;
            if (name == "slope ranges") expected.slopeRange = before.slopeRange;
            ExpectSame(expected, after);
        }
    }
}

}  // namespace
