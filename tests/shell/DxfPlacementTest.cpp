// tests/shell/DxfPlacementTest.cpp - a drawing read and placed: survey points and vertex points
// as tagged hotspots, constraints as tagged lines, on host layers named after the DXF layers
// (made inside the import's one undo step, an existing one shown and unlocked there), the limited
// import, the group option, and failures that leave the project as it was.
//
// In-process against the stand-in; the drawings are read by the reader with the layers chosen
// here in place of the option dialogs.
#include "hostcalls/HostCalls.h"
#include "import/DxfPlacement.h"
#include "import/ImportServices.h"
#include "model/ElemTag.h"
#include "terrain/TerrainServices.h"
#include "tests/testing/LayerBuilders.h"
#include "tests/testing/TagReading.h"

#include "InProcessAddOn.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Utf8(const MV_String& text)
{
    return StandIn::ToUtf8(std::u16string(text.buffer, text.length));
}

// Layer Survey: two POINTs; layer Breaks (constraints): a closed square at projected
// coordinates and a LINE sharing one of its corners.
std::string Drawing()
{
    std::ostringstream s;
    s.precision(17);
    const double e = 4.0e6;
    s << "0\nSECTION\n2\nENTITIES\n";
    s << "0\nPOINT\n8\nSurvey\n10\n" << e + 50 << "\n20\n" << e + 50 << "\n30\n12.5\n";
    s << "0\nPOINT\n8\nSurvey\n10\n" << e + 60 << "\n20\n" << e + 50 << "\n30\n13.5\n";
    s << "0\nLWPOLYLINE\n8\nBreaks\n70\n1\n38\n7\n";
    for (const auto& v : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        s << "10\n" << e + v.first << "\n20\n" << e + v.second << "\n";
    s << "0\nLINE\n8\nbreaks\n10\n" << e + 10 << "\n20\n" << e << "\n30\n7\n11\n" << e + 30
      << "\n21\n" << e << "\n31\n8\n";
    s << "0\nENDSEC\n0\nEOF\n";
    return s.str();
}

class DxfPlacementTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        ServeResources();
        file_ = prefs_ / "drawing.dxf";
        std::ofstream(file_) << Drawing();
    }
    void TearDown() override
    {
        ImportOffset = {0.0, 0.0};
        CreatingOwnElements = false;
        InProcessAddOn::TearDown();
    }

    void Read(DXFFileCls& importer)
    {
        const std::u16string host = StandIn::ToHostPath(file_.string());
        importer.path = MV_String("", MV_EncodingSystem);
        importer.path.AppendChars(host.data(), UInt32(host.size()));
        ASSERT_TRUE(ScanDxfLayers(importer));
        ASSERT_EQ(importer.layers.count, 2);
        importer.layers[0].selected = 1;
        importer.layers[1].selected = 1;
        importer.layers[1].asConstraints = 1;
        ASSERT_TRUE(ReadDxfEntities(importer));
        importer.pointSettings.number = 7;
        importer.pointSettings.code = MV_String("S");
    }

    static ElemInfo Tag(const API_Guid& guid, Int32 kind) { return tag_reading::TagOf(guid, kind); }

    fs::path file_;
    PointSettings points_;
    ConstraintSettings constraints_;
};

TEST_F(DxfPlacementTest, PointsAndBreakLinesOnTheirLayersInOneUndoStep)
{
    // An existing hidden and locked layer of the name is shown and unlocked by the import.
    const Int16 existing = layer_builders::AddLayer("Breaks", 0x5);
    DXFFileCls importer;
    Read(importer);
    const Int32 depth = StandIn::UndoDepth();
    EXPECT_EQ(layer_builders::LayerStatus("Survey"), -1) << "no layer before the placement";
    ImportOffset = {4.0e6, 4.0e6};
    ASSERT_TRUE(PlaceDxfElements(importer, points_, constraints_));
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    EXPECT_EQ(layer_builders::LayerStatus(existing), 0);
    EXPECT_GE(layer_builders::LayerStatus("Survey"), 0);

    const std::vector<API_Guid> hotspots = StandIn::ElementList(API_HotspotID);
    const std::vector<API_Guid> lines = StandIn::ElementList(API_LineID);
    ASSERT_EQ(hotspots.size(), 2u + 5u);
    ASSERT_EQ(lines.size(), 4u + 1u);
    API_Element first{};
    ASSERT_TRUE(StandIn::GetElement(hotspots[0], &first));
    EXPECT_NEAR(first.hotspot.pos.x, 50.0, 1e-9);
    EXPECT_NEAR(first.hotspot.pos.y, 50.0, 1e-9);
    const ElemInfo tag = Tag(hotspots[0], ElemKindPoint);
    EXPECT_NEAR(tag.height, 12.5, 1e-12);
    EXPECT_EQ(Utf8(tag.code), "S7");
    EXPECT_EQ(Utf8(Tag(hotspots[6], ElemKindPoint).code), "S13");
    EXPECT_EQ(points_.number, 14);
    API_Element line{};
    ASSERT_TRUE(StandIn::GetElement(lines[4], &line));
    EXPECT_NEAR(line.line.begC.x, 10.0, 1e-9);
    EXPECT_NEAR(line.line.endC.x, 30.0, 1e-9);
    EXPECT_EQ(line.header.layer, existing);
    Tag(lines[0], ElemKindBreakLine);

    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::ElementList().empty());
}

TEST_F(DxfPlacementTest, TheLimitedImportAndTheGroupOption)
{
    DXFFileCls importer;
    importer.linkConstraintPoints = 1;
    Read(importer);
    importer.limitedImport = 1;
    const double e = 4.0e6;
    const double area[4] = {e - 1, e - 1, e + 20, e + 20};  // the LINE's end lies outside
    std::memcpy(importer.importArea, area, sizeof(area));
    ASSERT_TRUE(PlaceDxfElements(importer, points_, constraints_));
    EXPECT_EQ(StandIn::ElementList(API_HotspotID).size(), 4u);
    EXPECT_EQ(StandIn::ElementList(API_LineID).size(), 4u);
}

TEST_F(DxfPlacementTest, AFailurePartWayLeavesTheProjectAsItWas)
{
    DXFFileCls importer;
    Read(importer);
    const Int32 depth = StandIn::UndoDepth();
    StandIn::InjectElementErrorAfter(5, StandIn::ElementOperation::Create, APIERR_GENERAL);
    EXPECT_FALSE(PlaceDxfElements(importer, points_, constraints_));
    EXPECT_TRUE(StandIn::ElementList().empty());
    EXPECT_EQ(StandIn::UndoDepth(), depth);
    EXPECT_EQ(layer_builders::LayerStatus("Survey"), -1);
    EXPECT_EQ(importer.pointSettings.number, 7);
    EXPECT_FALSE(CreatingOwnElements);
}

}  // namespace
