// tests/host/PlanPictureTest.cpp - the floor plan's picture: meshes, what is left out, the box.
//
// A mesh at projected coordinates with a level line and its triangles shown, a hotspot on a
// hidden layer and one on another story; the picture's numbers are read back by pattern.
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

}  // namespace
