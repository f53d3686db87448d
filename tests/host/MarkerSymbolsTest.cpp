// tests/host/MarkerSymbolsTest.cpp - the stand-in's plan symbols of the level and point markers,
// placed at projected coordinates: a grid marker's nodes at their steps in the object's frame
// (nodes without a height left out), each marker type's symbol, the texts the show flags ask for,
// an inactive marker's texts alone, the markers in the plan picture, and arrays that do not
// agree with their sizes failing the symbol.
#include "StandIn.h"
#include "StandInLibrary.h"
#include "StandInModel.h"
#include "StandInPlan.h"
#include "StandInProject.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#ifndef GLEBIXON_LIBRARY_DIR
#error "GLEBIXON_LIBRARY_DIR names the compiled library folder"
#endif

namespace {

constexpr double kX0 = 5e5, kY0 = 6.6e6;
using Values = std::vector<std::pair<std::string, std::string>>;

class MarkerSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_table_testing::FreshHost();
        ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_LIBRARY_DIR));
    }
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }
    static API_Guid Place(const char16_t* part, const Values& values, double x = kX0,
                          double y = kY0)
    {
        std::string error;
        API_Guid guid = APINULLGuid;
        EXPECT_TRUE(StandIn::UserAction("marker", [&] {
            guid = StandIn::PlaceObject(part, {x, y, 0.0}, values, &error);
            return guid != APINULLGuid;
        })) << error;
        return guid;
    }
};

TEST_F(MarkerSymbolsTest, GridNodesStandAtTheirStepsAndCellsWithoutHeightDrawNothing)
{
    // 2 rows x 3 columns, steps 5 and 4; the middle of the first row has no height.
    const API_Guid grid =
        Place(u"GX3_LEVEL_MARKER", {{"matrice", "1"}, {"passo_X", "5"}, {"passo_Y", "4"},
                                    {"tipo", "4"}, {"marker_size", "2"},
                                    {"livello", "2 x 3: 100.25 -9999999999 101 102.5 103 104.2"}});
    EXPECT_EQ(StandIn::ShapeTexts(grid), "100.25 | 101.00 | 102.50 | 103.00 | 104.20");
    EXPECT_EQ(StandIn::ShapeSummary(grid),
              "symbol-begin polyline text polyline text polyline text polyline text polyline text "
              "symbol-end");
    // The square of type 4 at each node, 2 mm at 1:100 across: the node (c, r) = (2, 1) is the
    // fifth drawn, at (10, 4) from the object's position.
    EXPECT_EQ(StandIn::ShapePolyline(grid, 5),
              "pen 1: 500010.1 6600004.1; 500009.9 6600004.1; 500009.9 6600003.9; "
              "500010.1 6600003.9; 500010.1 6600004.1");
    const std::string text = StandIn::PlanPicture();
    EXPECT_NE(text.find("data-part=\"GX3_LEVEL_MARKER\""), std::string::npos);
    EXPECT_NE(text.find("104.20"), std::string::npos);
}

TEST_F(MarkerSymbolsTest, EachTypeDrawsItsSymbolAndAnInactiveMarkerItsTextsAlone)
{
    const struct {
        const char* type;
        const char* summary;
    } cases[] = {
        {"1", "symbol-begin line*2 text symbol-end"},
        {"2", "symbol-begin line*2 text symbol-end"},
        {"3", "symbol-begin polyline text symbol-end"},
        {"4", "symbol-begin polyline text symbol-end"},
        {"5", "symbol-begin polyline text symbol-end"},
        {"6", "symbol-begin polyline text symbol-end"},
        {"7", "symbol-begin polyline line*2 text symbol-end"},
        {"8", "symbol-begin polyline line*2 text symbol-end"},
        {"0", "symbol-begin polyline line*2 text symbol-end"},
    };
    for (const auto& c : cases) {
        const API_Guid marker =
            Place(u"GX3_LEVEL_MARKER", {{"tipo", c.type}, {"livello_singolo", "99.5"}});
        EXPECT_EQ(StandIn::ShapeSummary(marker), c.summary) << "type " << c.type;
    }
    // Type 4, 3 mm at 1:100: a square of 0.3 m around the position.
    const API_Guid square = Place(u"GX3_LEVEL_MARKER", {{"tipo", "4"}, {"livello_singolo", "1"}});
    EXPECT_EQ(StandIn::ShapePolyline(square, 1),
              "pen 1: 500000.15 6600000.15; 499999.85 6600000.15; 499999.85 6599999.85; "
              "500000.15 6599999.85; 500000.15 6600000.15");
    const API_Guid off = Place(u"GX3_LEVEL_MARKER",
                               {{"Marker_Active", "0"}, {"livello_singolo", "7"},
                                {"show_code", "1"}, {"codice", "K1"}});
    EXPECT_EQ(StandIn::ShapeSummary(off), "symbol-begin text*2 symbol-end");
    EXPECT_EQ(StandIn::ShapeTexts(off), "7.00 | K1");
}

TEST_F(MarkerSymbolsTest, PointMarkersLabelTheirRowsAsTheShowFlagsSay)
{
    const Values row = {{"coordinates", "1 x 3: 500001 6600002 100.5"},
                        {"codice", "P 00007"},
                        {"commenti", "well"}};
    const struct {
        const char* level;
        const char* code;
        const char* comment;
        const char* texts;
    } cases[] = {
        {"1", "0", "0", "100.50"},
        {"0", "1", "0", "P 00007"},
        {"0", "0", "1", "well"},
        {"1", "1", "1", "P 00007 | 100.50 | well"},
    };
    for (const auto& c : cases) {
        Values values = row;
        values.insert(values.end(), {{"show_level", c.level}, {"show_code", c.code},
                                     {"show_comment", c.comment}, {"tipo", "1"}});
        const API_Guid marker = Place(u"GX3_POINT_MARKER", values, 0.0, 0.0);
        EXPECT_EQ(StandIn::ShapeTexts(marker), c.texts);
    }
    // The row's plus, 3 mm at 1:100, at its plan position.
    const API_Guid marker = Place(u"GX3_POINT_MARKER", row, 0.0, 0.0);
    const std::string text = StandIn::PlanPicture();
    EXPECT_NE(text.find("data-part=\"GX3_POINT_MARKER\""), std::string::npos);
    EXPECT_EQ(StandIn::ShapeSummary(marker), "symbol-begin polyline text symbol-end");
}

TEST_F(MarkerSymbolsTest, ArraysThatDoNotAgreeFailTheSymbol)
{
    const API_Guid narrow = Place(u"GX3_POINT_MARKER", {{"coordinates", "2 x 2: 1 2 3 4"}}, 0, 0);
    StandIn::ShapeSummary(narrow);
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures[0].find("\"coordinates\" is not an n x 3 number array"), std::string::npos)
        << failures[0];
}

}  // namespace
