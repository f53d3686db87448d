// tests/shell/OutlineToolTest.cpp - the outline tool in-process with the add-on's resources:
// the settings pair's values and flags, the default corridor, and the outline from a selected
// fill (arcs followed, Keep, a failed build leaving the fill).
#include "dialogs/OutlineDlgs.h"
#include "hostcalls/ElementCalls.h"
#include "model/ElemTag.h"
#include "shell/CommandEntries.h"
#include "site/OutlineCls.h"

#include "InProcessAddOn.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include "tests/testing/ProjectBuilders.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class OutlineToolTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        StandIn::NewProject();
    }
    static API_Guid SurveyPoint(API_Coord at)
    {
        const API_Element hotspot = project_builders::AddHotspot(at);
        ElemInfo info;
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
    static size_t Count(Int16 type) { return StandIn::ElementList(type).size(); }
    static std::string Contour(const API_Guid& guid)
    {
        std::vector<API_Coord> contour;
        StandIn::ElementContour(guid, &contour);
        std::string text;
        for (const API_Coord& c : contour)
            text += (text.empty() ? "" : "; ") + std::to_string(std::lround(c.x)) + " " +
                    std::to_string(std::lround(c.y));
        return text;
    }
};

TEST_F(OutlineToolTest, BasicDialogHandsBackHalfTheWidthAndTheAngleInRadians)
{
    OutlineSettings defaults;
    defaults.layer = 1;
    defaults.pen = 13;
    defaults.name = MV_String("OUTLINE");
    OutlineCls outline(defaults);
    outline.settings = defaults;
    outline.corridor = 2.0;
    Answer("dialog 32546: value 12 4; value 14 30; text 24 EDGE; click 25");
    Answer("dialog 32502: click 1");
    EXPECT_FALSE(OutlineSettingsDialog(outline, true, false));
    EXPECT_EQ(outline.corridor, 2.0);
    EXPECT_EQ(outline.searchAngle, 0.5235987755982988);
    EXPECT_EQ(outline.searchMode, OutlineSearchPolygonal);
    EXPECT_EQ(CompareText(outline.settings.name, 0, MV_String("EDGE"), 0, 0), 0);  // typed first

    // Only the contour pen, the layer and the ID text change in the basic dialog.
    OutlineDlgData data;
    OutlineSettings target = defaults;
    target.fill = 65;
    const double width = 3.0;
    const double angle = 0.1;
    Answer("dialog 32546: value 18 20; click 8; click 1");
    ASSERT_TRUE(OutlineBasicDlg(data, true, false, &target, &width, &angle, true, 2, 0));
    EXPECT_EQ(target.pen, 20);
    EXPECT_EQ(std::vector<int>(data.modified, data.modified + 7),
              (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(data.extras.outlineType, 0);
    EXPECT_DOUBLE_EQ(data.extras.corridorWidth, 3.0);
    EXPECT_NEAR(data.extras.corridorAngle, 0.1 * 57.29577951308232, 1e-9);
}

TEST_F(OutlineToolTest, DefaultCorridorFromTheSurveyPointsBox)
{
    OutlineCls outline;
    project_builders::AddHotspot({0, 0});
    DefaultCorridorWidth(outline);
    EXPECT_EQ(outline.corridor, 2.0);  // no survey point
    SurveyPoint({1e6, 2e6});
    SurveyPoint({1e6 + 300, 2e6 + 400});
    // The next command reads the survey points again.
    OutlineCls next;
    DefaultCorridorWidth(next);
    EXPECT_DOUBLE_EQ(next.corridor, 20.0);
}

// A fill with an arc side as the guide: the survey points along the arc, which the chord would
// leave outside the corridor, are found.
TEST_F(OutlineToolTest, ArcSidesOfASelectedFillAreFollowed)
{
    const double cx = 5.2e5, cy = 6.6e6;
    // A half disc of radius 50 over the chord from (cx - 50, cy) to (cx + 50, cy).
    std::vector<API_Guid> points;
    for (int i = 0; i <= 6; ++i) {
        const double a = 3.141592653589793 * i / 6;
        points.push_back(SurveyPoint({cx + 50 * std::cos(a), cy + 50 * std::sin(a)}));
    }
    API_Elem_Head fill = Fill({{cx + 50, cy, 0}, {cx - 50, cy, 0}, {cx, cy - 1, 0}});
    // Make the first side an arc bulging up to the survey points.
    StandIn::UserAction("arc", [&] {
        API_Element element{};
        element.header.guid = fill.guid;
        ACAPI_Element_Get(&element, 0);
        API_ElementMemo memo{};
        ACAPI_Element_GetMemo(fill.guid, &memo, 1);
        memo.parcs = reinterpret_cast<API_PolyArc**>(BMAllocateHandle(sizeof(API_PolyArc), 0, 0));
        (*memo.parcs)[0] = {1, 2, 3.141592653589793};
        element.hatch.poly.nArcs = 1;
        API_Element mask{};
        std::memset(&mask.hatch.poly, 0xFF, sizeof(mask.hatch.poly));
        const bool ok = ACAPI_Element_Change(&element, &mask, &memo, 1, true) == NoError;
        ACAPI_DisposeElemMemoHdls(&memo);
        return ok;
    });
    StandIn::SetSelection({fill.guid});
    Answer("dialog 32546: value 12 4; click 1");
    GlobalSettingsCls settings;
    settings.Reset();
    settings.outline.layer = 1;
    DoOutline(settings);
    EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});
    const std::vector<API_Guid> fills = StandIn::ElementList(API_HatchID);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FALSE(fills[0] == fill.guid);  // the source fill made way for the outline
    const std::string contour = Contour(fills[0]);
    for (const char* corner : {"520050 6600000", "520043 6600025", "520000 6600050",
                                      "519957 6600025", "519950 6600000"})
        EXPECT_NE(contour.find(corner), std::string::npos) << contour;
}

TEST_F(OutlineToolTest, KeepDeletesTheSourceFillAndAFailedBuildKeepsIt)
{
    SurveyPoint({0, 0});
    SurveyPoint({0, 10});
    SurveyPoint({10, 10});
    SurveyPoint({10, 0});
    GlobalSettingsCls settings;
    settings.Reset();
    settings.outline.layer = 1;
    // The first outline from a fill around the points.
    Fill({{-1, -1, 0}, {-1, 11, 0}, {11, 11, 0}, {11, -1, 0}});
    StandIn::SetSelection({StandIn::ElementList(API_HatchID)[0]});
    Answer("dialog 32546: value 12 4; click 1");
    DoOutline(settings);
    ASSERT_EQ(Count(API_HatchID), 1u);
    const API_Guid outline = StandIn::ElementList(API_HatchID)[0];
    EXPECT_EQ(Contour(outline), "0 0; 0 10; 10 10; 10 0; 0 0");

    // A fill whose corridor holds two survey points: message 16, the fill and the outline stay.
    const API_Elem_Head narrow = Fill({{-1, -1, 0}, {-1, 11, 0}, {1, 11, 0}, {1, -1, 0}});
    StandIn::SetSelection({narrow.guid});
    const Int32 depth = StandIn::UndoDepth();
    Answer("dialog 32546: value 12 0.5; click 1");
    Answer("alert 2");
    Answer("alert");
    DoOutline(settings);
    EXPECT_EQ(StandIn::ShownDialogs().back().largeText,
              "The resulting outline has less than three nodes");
    EXPECT_EQ(Count(API_HatchID), 2u);
    EXPECT_EQ(StandIn::UndoDepth(), depth);

    // Keep: the source fill goes, the outline stays.
    StandIn::SetSelection({narrow.guid});
    Answer("dialog 32546: click 1");
    Answer("alert 1");
    DoOutline(settings);
    ASSERT_EQ(Count(API_HatchID), 1u);
    EXPECT_TRUE(StandIn::ElementList(API_HatchID)[0] == outline);
    EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});
}

}  // namespace
