// tests/host/PlanPictureTest.cpp - the floor plan's picture: meshes, what is left out, the box.
//
// A mesh at projected coordinates with a level line and its triangles shown, a hotspot on a
// hidden layer and one on another story, a fill with arc edges; the picture's numbers are read
// back by pattern.
// (tests/runner/plan_picture.py reads a whole picture with an XML parser.)
#include "Engine.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInPlan.h"
#include "StandInProject.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/StoredMemos.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>

namespace {

using project_builders::Record;

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The text after the first occurrence of start, up to the next double quote.
std::string After(const std::string& text, const std::string& start)
{
    const size_t at = text.find(start);
    if (at == std::string::npos)
        return "(none)";
    const size_t from = at + start.size();
    return text.substr(from, text.find('"', from) - from);
}

class PlanPictureTest : public ::testing::Test {
protected:
    void SetUp() override { host_table_testing::FreshHost(); }
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }
};

TEST_F(PlanPictureTest, AMeshShowsItsOutlineLevelLinesAndTrianglesInTheDrawingsBox)
{
    const double x0 = 6.6e6, y0 = 4.6e6;
    terrain_shapes::Terrain t;
    t.contours = {{{x0, y0, 1}, {x0 + 40, y0, 2}, {x0 + 40, y0 + 20, 3}, {x0, y0 + 20, 2}}};
    t.lines = {{{x0 + 10, y0 + 5, 2}, {x0 + 20, y0 + 10, 2.5}, {x0 + 30, y0 + 15, 3}}};
    API_Element mesh = Record(API_MeshID);
    mesh.header.layer = 1;
    mesh.mesh.planRidgeDisplay = 1;
    StandIn::BeginStep(u"mesh");
    ASSERT_EQ(StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t)), NoError);
    // Not shown: on another story, on a hidden layer.
    API_Element upstairs = Record(API_HotspotID, 1);
    upstairs.header.layer = 1;
    upstairs.hotspot.pos = {x0 + 1000, y0};
    ASSERT_EQ(StandIn::CreateStoredElement(&upstairs, StandIn::StoredMemo()), NoError);
    StandIn::EndStep();
    const std::string picture = StandIn::PlanPicture();
    EXPECT_EQ(picture.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_EQ(Count(picture, "<g class=\"mesh\""), 2u) << "its area below, its lines above";
    EXPECT_EQ(Count(picture, "class=\"level-lines\""), 1u);
    EXPECT_EQ(Count(picture, "class=\"hotspot\""), 0u) << "the other story's hotspot";
    // The triangles: each edge once, as "M.. L.." pairs of one path.
    StandIn::SharedBody body;
    ASSERT_EQ(StandIn::ElementBody(mesh.header.guid, false, &body), NoError);
    const size_t triangles = size_t(body->topCount);
    const std::string d = After(picture, "class=\"triangles\" d=\"");
    // A triangulated outline of four corners with a level line inside it: (3 t + 4) / 2 edges.
    EXPECT_EQ(Count(d, "M"), (3 * triangles + 4) / 2);
    // The drawing's box: 40 x 20 and a margin of 2, a third margin below for the scale bar.
    EXPECT_EQ(After(picture, "viewBox=\""), "0 0 44 26");
    EXPECT_NE(picture.find("data-origin-x=\"6599998\" data-origin-y=\"4600022\""),
              std::string::npos);
    // Coordinates are small numbers: the outline's corner (x0, y0) is at (2, 22).
    EXPECT_NE(picture.find("M2 22 L42 22 L42 2 L2 2 L2 22 Z"), std::string::npos);
    EXPECT_EQ(picture.find("6600000"), std::string::npos) << "no coordinate at its magnitude";
}

TEST_F(PlanPictureTest, HiddenLayersAndAnEmptyPlanDrawNothing)
{
    const std::string empty = StandIn::PlanPicture();
    EXPECT_NE(empty.find("viewBox=\"0 0 1.1 1.15\""), std::string::npos);
    EXPECT_NE(empty.find("<g class=\"scale-bar\""), std::string::npos);
    API_Attribute layer{};
    layer.header.typeID = API_LayerID;
    std::strcpy(layer.header.name, "Hidden");
    layer.header.flags = APILay_Hidden;
    StandIn::BeginStep(u"hotspot");
    ASSERT_EQ(host_table_testing::Slot<HostProc_Attribute_Create>(Slot_Attribute_Create)(
                  0, &layer, nullptr),
              NoError);
    API_Element hotspot = Record(API_HotspotID);
    hotspot.header.layer = layer.header.index;
    ASSERT_EQ(StandIn::CreateStoredElement(&hotspot, StandIn::StoredMemo()), NoError);
    StandIn::EndStep();
    EXPECT_EQ(Count(StandIn::PlanPicture(), "class=\"hotspot\""), 0u);
    std::string error;
    EXPECT_FALSE(StandIn::WritePlanPicture("/nonexistent-folder/plan.svg", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(PlanPictureTest, ArcsInsideAFillAreDrawnAsArcs)
{
    // At projected coordinates, a fill whose top edge is a half circle bulging north and whose
    // left edge a quarter circle bulging into it.
    const double x0 = 5.0e5, y0 = 6.6e6;
    // From 1: the corners counter-clockwise, the closing repeat; edge 3 (top, east to west)
    // a half circle counter-clockwise (bulging north), edge 4 (west, north to south) a quarter
    // circle clockwise (bulging east, into the fill).
    const std::vector<API_Coord> coords = {
        {0, 0}, {x0, y0}, {x0 + 20, y0}, {x0 + 20, y0 + 10}, {x0, y0 + 10}, {x0, y0}};
    const std::vector<Int32> ends = {0, 5};
    const std::vector<API_PolyArc> arcs = {{3, 4, std::numbers::pi},
                                           {4, 5, -std::numbers::pi / 2}};
    StandIn::StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = stored_memos::BytesOf(coords);
    memo.parts[StandIn::MemoPends] = stored_memos::BytesOf(ends);
    memo.parts[StandIn::MemoArcs] = stored_memos::BytesOf(arcs);
    API_Element fill = Record(API_HatchID);
    fill.header.layer = 1;
    fill.hatch.poly.nCoords = 5;
    fill.hatch.poly.nSubPolys = 1;
    fill.hatch.poly.nArcs = 2;
    fill.hatch.fillPen = 3;
    StandIn::BeginStep(u"fill");
    ASSERT_EQ(StandIn::CreateStoredElement(&fill, std::move(memo)), NoError);
    StandIn::EndStep();
    const std::string picture = StandIn::PlanPicture();
    // The drawing's box: 20 x 20 (the half circle's top at y0 + 20), a margin of 1, a third
    // margin below for the scale bar; the origin at (x0 - 1, y0 + 21).
    EXPECT_EQ(After(picture, "viewBox=\""), "0 0 22 23");
    // The half circle: radius 10, not the larger arc, counter-clockwise (SVG's sweep 0 with y
    // down); the quarter circle: radius 10 / sqrt 2, clockwise.
    const std::string d = After(picture, "<path d=\"");
    EXPECT_EQ(d, "M1 21 L21 21 L21 11 A10 10 0 0 0 1 11 A7.071067812 7.071067812 0 0 1 1 21 Z");
}

}  // namespace
