// tests/import/ShpImportTerrainTest.cpp - the shapefile import as terrain data from the file
// choice to the placement, in the stand-in with the 22 build's resources: a shared PolyLineZ file
// placed as GDAL reads it, the running number given back and the lowest height kept, and a
// placement failing part way that leaves the project, the number and the height as they were.
#include "ImportDialogTesting.h"
#include "OracleRun.h"

#include "tests/testing/TagReading.h"

#include "import/ImportFiles.h"
#include "import/ImportServices.h"
#include "model/ElemTag.h"
#include "terrain/TerrainServices.h"

#include "StandInFileDialogs.h"
#include "StandInProject.h"

#include <array>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = fs::path(GLEBIXON_TESTS_DIR) / "scenarios" / "data" / "import";

class ShpImportTerrainTest : public ImportDialogTest {
protected:
    void SetUp() override
    {
        ImportDialogTest::SetUp();
        points_.Clear();
        points_.number = 7;
    }
    void TearDown() override
    {
        StandIn::StopElementErrors();
        CreatingOwnElements = false;
        ImportDialogTest::TearDown();
    }
    // One import of the file with the node distance 0 and the steps given on the basic dialog;
    // with alert, the message that follows is answered too.
    void Import(const fs::path& file, const std::string& steps = "", bool alert = false)
    {
        Answer("file " + file.string());
        Answer("dialog 32572: value 7 0; " + steps + "click 1");
        if (alert)
            Answer("alert");
        ShpImportRec record;
        ShpImportTerrain(record, points_, lines_, &lowest_);
    }
    PointSettings points_;
    ConstraintSettings lines_;
    double lowest_ = EmptyValue;
};

// Every vertex of the shared three-part PolyLineZ becomes a survey point where GDAL puts it,
// with its z as height.
TEST_F(ShpImportTerrainTest, SharedPolyLineZAsGdalReadsIt)
{
    const fs::path file = fs::path(GLEBIXON_TESTDATA_DIR) / "shp" / "pyshp_linez.shp";
    if (!fs::exists(file) || !oracle::HasModule("osgeo.gdal"))
        GTEST_SKIP() << "no shapefile test data or no GDAL";
    const nlohmann::json gdal = oracle::RunScript("shp_records.py", "'" + file.string() + "'");
    ASSERT_TRUE(gdal.value("ok", false)) << gdal.dump();
    std::vector<std::array<double, 3>> vertices;
    for (const auto& feature : gdal["features"])
        for (const auto& part : feature["parts"])
            for (const auto& p : part)
                vertices.push_back({p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
    ASSERT_EQ(vertices.size(), 10u);

    const Int32 depth = StandIn::UndoDepth();
    Import(file);
    const std::vector<API_Guid> hotspots = StandIn::ElementList(API_HotspotID);
    ASSERT_EQ(hotspots.size(), vertices.size());
    double lowest = EmptyValue;
    for (size_t i = 0; i < hotspots.size(); ++i) {
        SCOPED_TRACE(i);
        API_Element element{};
        ASSERT_TRUE(StandIn::GetElement(hotspots[i], &element));
        EXPECT_TRUE(oracle::Near(element.hotspot.pos.x, vertices[i][0]));
        EXPECT_TRUE(oracle::Near(element.hotspot.pos.y, vertices[i][1]));
        EXPECT_TRUE(oracle::Near(tag_reading::TagOf(hotspots[i], ElemKindPoint).height,
                                 vertices[i][2]));
        lowest = std::min(lowest, vertices[i][2]);
    }
    EXPECT_TRUE(StandIn::ElementList(API_LineID).empty()) << "without contours";
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    EXPECT_EQ(points_.number, 17) << "ten numbers used";
    EXPECT_DOUBLE_EQ(lowest_, lowest);
    EXPECT_EQ(StandIn::ZoomRequests(), 1);
}

// A creation or a tag that fails part way rolls the whole step back: nothing stays, the running
// number and the lowest height are as before, and the failure is reported.
TEST_F(ShpImportTerrainTest, PlacementFailingPartWayLeavesNothing)
{
    struct Case {
        StandIn::ElementOperation operation;
        Int32 successes;
        const char* steps;
    };
    const Case cases[] = {{StandIn::ElementOperation::Create, 2, ""},
                          {StandIn::ElementOperation::SetUserData, 1, ""},
                          {StandIn::ElementOperation::Create, 5, "click 8; "}};  // the first break line
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.successes) + " " + c.steps);
        const Int32 depth = StandIn::UndoDepth();
        lowest_ = 40.0;
        StandIn::InjectElementErrorAfter(c.successes, c.operation, APIERR_GENERAL);
        Import(Fixtures / (c.steps[0] != '\0' ? "breaks.shp" : "survey-points.shp"), c.steps,
               true);
        EXPECT_EQ(StandIn::InjectedElementErrors(), 1);
        StandIn::StopElementErrors();
        EXPECT_EQ(LastShownDialog().largeText, "Error while modifying/creating the object.");
        EXPECT_TRUE(StandIn::ElementList().empty());
        EXPECT_EQ(StandIn::UndoDepth(), depth);
        EXPECT_EQ(points_.number, 7);
        EXPECT_DOUBLE_EQ(lowest_, 40.0);
        EXPECT_FALSE(CreatingOwnElements);
    }
    Import(Fixtures / "survey-points.shp");
    EXPECT_EQ(StandIn::ElementList(API_HotspotID).size(), 3u);
    EXPECT_EQ(points_.number, 10);
    EXPECT_DOUBLE_EQ(lowest_, 40.0) << "every point above it";
}

}  // namespace
