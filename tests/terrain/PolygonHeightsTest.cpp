// tests/terrain/PolygonHeightsTest.cpp - a fill's first contour, its corners on survey points
// and new fills from point lists.
#include "terrain/PolygonHeights.h"

#include "model/ElemTag.h"

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/ProjectBuilders.h"

#include "StandInLegacy.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The helpers place hotspots and fills in the project and convert between vectors and MV_List, so
// that expected contours can be written as plain point lists.
class PolygonHeightsTest : public BoundStandInTest {
protected:
    // A hotspot tagged as a survey point.
    static API_Guid SurveyPoint(API_Coord at)
    {
        const API_Element hotspot = project_builders::AddHotspot(at);
        ElemInfo info;
        // EXPECT is used because gtest's ASSERT macros return without a value, which does not
        // compile in a function that returns a guid.
        EXPECT_TRUE(StandIn::UserAction(
            "tag", [&] { return WriteElemTag(info, ElemKindPoint, hotspot.header); }));
        return hotspot.header.guid;
    }
    static API_Elem_Head Fill(const std::vector<API_Coord3D>& corners)
    {
        API_Elem_Head head{};
        head.typeID = API_HatchID;
        StandIn::UserAction("draw", [&] {
            head.guid = StandIn::DrawElement(API_HatchID, corners);
            return true;
        });
        return head;
    }
    static std::vector<API_Coord> Vector(const MV_List<API_Coord>& list)
    {
        std::vector<API_Coord> out;
        for (Int32 i = 0; i < list.count; ++i)
            out.push_back(list[i]);
        return out;
    }
    static MV_List<API_Coord> List(const std::vector<API_Coord>& points)
    {
        MV_List<API_Coord> list;
        for (const API_Coord& p : points)
            list.Insert(p, -1);
        return list;
    }
};

// Compares without a tolerance, so a corner that is merely close to its survey point, rather than
// moved onto it, counts as different.
bool Same(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

TEST_F(PolygonHeightsTest, FirstContourIsClosedOnce)
{
    // Three corners are drawn without a closing point, and reading must give four, with the first
    // repeated at the end.
    const API_Elem_Head fill = Fill({{5e5, 6e6, 0}, {5e5 + 10, 6e6, 0}, {5e5 + 10, 6e6 + 10, 0}});
    MV_List<API_Coord> polygon;
    ASSERT_TRUE(ReadElementPolygon(fill, polygon));
    EXPECT_TRUE(Same(Vector(polygon),
                     {{5e5, 6e6}, {5e5 + 10, 6e6}, {5e5 + 10, 6e6 + 10}, {5e5, 6e6}}));
    // The copied header keeps the guid of the deleted fill. The failed read must also empty the
    // list, which still holds the four points from before.
    API_Elem_Head missing = fill;
    StandIn::UserAction("delete", [&] { return StandIn::DeleteElements({fill.guid}) == NoError; });
    EXPECT_FALSE(ReadElementPolygon(missing, polygon));
    EXPECT_EQ(polygon.count, 0);
}

TEST_F(PolygonHeightsTest, CornersKeepTheirSurveyPoints)
{
    MV_List<API_Coord> polygon;
    polygon = List({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    AssignPolygonPointHeights(polygon);
    EXPECT_EQ(polygon.count, 0);  // no survey point in the plan

    SurveyPoint({0, 0});
    // At 2e-7 from the corner (0, 10) this point lies beyond the 1e-7 limit. The plain hotspot
    // added below is exactly on that corner but has no tag, so the corner is dropped from the
    // contour.
    SurveyPoint({0, 10 + 2e-7});  // not on its corner
    SurveyPoint({10, 10});
    SurveyPoint({10, 0});
    project_builders::AddHotspot({0, 10});  // no survey point
    polygon = List({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    AssignPolygonPointHeights(polygon);
    EXPECT_TRUE(Same(Vector(polygon), {{0, 0}, {10, 10}, {10, 0}, {0, 0}}));

    // A point within 1e-7 moves the corner onto it.
    polygon = List({{0, 5e-8}, {10, 10}, {10, 0}, {0, 5e-8}});
    // The first and closing corners both lie 5e-8 from the survey point at (0, 0). Both must take
    // its exact position, or the contour would no longer close.
    AssignPolygonPointHeights(polygon);
    EXPECT_TRUE(Same(Vector(polygon), {{0, 0}, {10, 10}, {10, 0}, {0, 0}}));
}

TEST_F(PolygonHeightsTest, NewFillWithoutTheDuplicateAndWithItsAttributes)
{
    // The pens, fill index and line type all get different numbers, so two attributes exchanged on
    // the way to the fill would show in the text compared below.
    HatchAttributes attributes;
    attributes.layer = 1;
    attributes.contourPen = 5;
    attributes.fillPen = 6;
    attributes.fillBackgroundPen = 7;
    attributes.fillIndex = 8;
    attributes.contourLineType = 2;
    attributes.elementId = MV_String("EDGE");
    API_Element made{};
    Int32 result = 0;
    StandIn::UserAction("fill", [&] {
        // The second and third points are equal. Only one of them may reach the fill, so the
        // contour read back has three corners and the closing point.
        result = CreateHatchFromPolygon(
            List({{1e6, 1e6}, {1e6, 1e6 + 5}, {1e6, 1e6 + 5}, {1e6 + 5, 1e6 + 5}, {1e6, 1e6}}),
            attributes, made);
        return result == 1;
    });
    ASSERT_EQ(result, 1);
    MV_List<API_Coord> polygon;
    ASSERT_TRUE(ReadElementPolygon(made.header, polygon));
    EXPECT_TRUE(Same(Vector(polygon), {{1e6, 1e6}, {1e6, 1e6 + 5}, {1e6 + 5, 1e6 + 5}, {1e6, 1e6}}));
    std::string text;
    ASSERT_TRUE(StandIn::FillAttributesText(made.header.guid, &text));
    EXPECT_EQ(text, "layer 1 contour-pen 5 line-type 2 fill 8 fill-pen 6 background-pen 7 id EDGE");
    // Outside an undoable step nothing can be made, and nothing is left.
    const size_t before = StandIn::ElementList().size();
    // No UserAction surrounds this call, so it must return 0. The element count taken just before
    // shows whether a partly made fill stayed behind.
    EXPECT_EQ(CreateHatchFromPolygon(List({{0, 0}, {0, 1}, {1, 1}}), attributes, made), 0);
    EXPECT_EQ(StandIn::ElementList().size(), before);
    StandIn::TakeScenarioFailures();
}

}  // namespace
