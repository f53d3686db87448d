// tests/terrain/SurveyPointsTest.cpp - the survey points' upkeep after host edits, on the
// stand-in's project at projected coordinates: copies renumbered or dropped, points moved back
// off other points, break lines following moved points, loose break lines removed.
#include "terrain/SurveyPoints.h"
#include "terrain/InputServices.h"
#include "terrain/TerrainServices.h"

#include "model/ElemTag.h"
#include "model/SiteLinks.h"
#include "hostcalls/ElementCalls.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/terrain/TaggedProject.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using project_builders::Record;
using namespace tagged_project;

// At these magnitudes neighbouring doubles lie under 1e-9 m apart, so the offsets of 5e-8 and 2e-7
// m that the tests add to X0 are not lost to rounding.
constexpr double X0 = 512000.0;
constexpr double Y0 = 6600000.0;

// The tests and the upkeep share one settings record: SetUp hands the services a pointer to
// section, so a test can read back from it what renumbering changed. Elements returned by the Add
// helpers are records from creation time; Now and Tag read the project again.
class SurveyPointsTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        SetDefaultPointSettings(section);
        section.code = MV_String("PT", MV_EncodingSystem);
        // The last five-digit number, so a single renumbered copy is enough to make the running
        // number wrap.
        section.number = 99999;
        section.comment = MV_String("copied", MV_EncodingSystem);
        TerrainInputServices services;
        services.pointSection = &section;
        SetTerrainInputServices(services);
    }
    void TearDown() override
    {
        // googletest destroys the fixture after each test, so the services pointing at its section
        // are replaced first.
        SetTerrainInputServices(TerrainInputServices());
        BoundStandInTest::TearDown();
    }
    static API_Element AddPoint(double x, double y, double height, Int32 number)
    {
        API_Element point = Record(API_HotspotID);
        point.hotspot.pos = {x, y};
        ElemInfo info;
        ResetElemInfo(info);
        // Differs from the section's "PT", so a tag that was rewritten can be told from one left
        // alone.
        info.code = MV_String("OLD", MV_EncodingSystem);
        info.pointNumber = number;
        info.numberInCode = true;
        info.height = height;
        return AddTagged(point, ElemKindPoint, &info);
    }
    static API_Element AddBreakLine(API_Coord a, API_Coord b)
    {
        API_Element line = Record(API_LineID);
        line.line.begC = a;
        line.line.endC = b;
        return AddTagged(line, ElemKindBreakLine);
    }
    static ElemInfo Tag(const API_Element& element)
    {
        ElemInfo info;
        ResetElemInfo(info);
        EXPECT_TRUE(ReadElemTagFields(info, ElemKindPoint, Now(element), false));
        return info;
    }
    // The user drags the point to (x, y); its state before comes back.
    static API_Element Drag(const API_Element& point, double x, double y)
    {
        // Read ahead of the change, because OnSurveyPointsEdited needs the old position to put a
        // point back or to find the line ends that were on it.
        const API_Element before = Now(point);
        API_Element moved = before;
        moved.hotspot.pos = {x, y};
        EXPECT_TRUE(StandIn::UserAction("drag", [&] {
            API_Element mask{};
            // Only the position's bytes are set in the mask, so the change leaves the hotspot's
            // other fields as they were.
            std::memset(static_cast<void*>(&mask.hotspot.pos), 0xFF, sizeof(mask.hotspot.pos));
            return ACAPI_Element_Change(&moved, &mask, nullptr, 0, true) == NoError;
        }));
        return before;
    }

    PointSettings section;
};

TEST_F(SurveyPointsTest, CopiesAreRenumberedOrDroppedOnAnOccupiedPosition)
{
    const API_Element original = AddPoint(X0, Y0, 101.5, 7);
    // 5e-8 m beside the original still counts as the same position.
    const API_Element onTop = AddPoint(X0 + 5e-8, Y0, 101.5, 7);
    const API_Element elsewhere = AddPoint(X0 + 10.0, Y0 + 0.25, 99.75, 7);
    const API_Element plain = project_builders::AddHotspot({X0 + 20.0, Y0});
    MV_List<API_Elem_Head> heads;
    // The original is not in the batch and so keeps number 7. The copy to be dropped comes first:
    // had it used up a number, the next one would get 0 instead of 99999.
    for (const API_Element* e : {&onTop, &elsewhere, &plain})
        heads.Insert(e->header, -1);
    ASSERT_TRUE(InStep([&] { return RenumberCopiedPoints(heads); }));

    EXPECT_FALSE(Exists(onTop)) << "a copy on another point's position";
    EXPECT_TRUE(Exists(plain));
    const ElemInfo moved = Tag(elsewhere);
    EXPECT_EQ(CompareText(moved.code, 0, MV_String("PT", MV_EncodingSystem), 0, 0), 0);
    EXPECT_EQ(moved.pointNumber, 99999);
    EXPECT_DOUBLE_EQ(moved.height, 99.75) << "its own height";
    EXPECT_EQ(CompareText(moved.comment, 0, section.comment, 0, 0), 0);
    EXPECT_EQ(section.number, 0) << "the running number wraps";
    EXPECT_EQ(Tag(original).pointNumber, 7);

    // An own creation is left alone; an empty batch does nothing.
    CreatingOwnElements = true;
    const API_Element own = AddPoint(X0, Y0 + 50.0, 1.0, 3);
    heads.Clear();
    heads.Insert(own.header, -1);
    ElementEventRec record;
    MV_List<API_Element> none;
    // With CreatingOwnElements set, the event must not renumber the point, which keeps its 3.
    EXPECT_TRUE(InStep([&] { return OnPointElementEvent(record, 1, heads, none); }));
    EXPECT_EQ(Tag(own).pointNumber, 3);
    // TearDown does not reset this flag, so it is cleared here for the tests that follow.
    CreatingOwnElements = false;
    MV_List<API_Elem_Head> empty;
    EXPECT_TRUE(RenumberCopiedPoints(empty));
}

TEST_F(SurveyPointsTest, MovedPointsGoBackOffOthersAndTheirBreakLinesFollow)
{
    const API_Element a = AddPoint(X0, Y0, 1.0, 1);
    const API_Element b = AddPoint(X0 + 30.0, Y0 + 40.0, 2.0, 2);
    const API_Element c = AddPoint(X0 - 30.0, Y0 + 40.0, 3.0, 3);
    // Both lines meet at b, one ending and one beginning there, so moving b tests both ends of a
    // line.
    const API_Element ab = AddBreakLine(a.hotspot.pos, b.hotspot.pos);
    const API_Element bc = AddBreakLine(b.hotspot.pos, c.hotspot.pos);

    // Onto another point: put back, the lines untouched.
    MV_List<API_Elem_Head> heads;
    MV_List<API_Element> parents;
    // The state before the drag goes into parents and the header of the same point into heads, one
    // entry each.
    parents.Insert(Drag(a, X0 + 30.0, Y0 + 40.0), -1);
    heads.Insert(a.header, -1);
    ASSERT_TRUE(InStep([&] { return OnSurveyPointsEdited(heads, parents); }));
    EXPECT_DOUBLE_EQ(Now(a).hotspot.pos.x, X0);
    EXPECT_DOUBLE_EQ(Now(a).hotspot.pos.y, Y0);
    EXPECT_DOUBLE_EQ(Now(ab).line.begC.x, X0);

    // Elsewhere: the line ending on its old position ends on its new one.
    parents.Clear();
    parents.Insert(Drag(b, X0 + 31.5, Y0 + 42.25), -1);
    ASSERT_TRUE(InStep([&] {
        MV_List<API_Elem_Head> moved;
        moved.Insert(b.header, -1);
        return OnSurveyPointsEdited(moved, parents);
    }));
    EXPECT_DOUBLE_EQ(Now(b).hotspot.pos.x, X0 + 31.5);
    EXPECT_DOUBLE_EQ(Now(ab).line.endC.x, X0 + 31.5);
    EXPECT_DOUBLE_EQ(Now(ab).line.endC.y, Y0 + 42.25);
    EXPECT_DOUBLE_EQ(Now(ab).line.begC.x, X0);
    EXPECT_DOUBLE_EQ(Now(bc).line.begC.x, X0 + 31.5);
    // Only the end on b follows; the end on c stays.
    EXPECT_DOUBLE_EQ(Now(bc).line.endC.x, X0 - 30.0);
}

TEST_F(SurveyPointsTest, LooseBreakLinesAreRemoved)
{
    const API_Element a = AddPoint(X0, Y0, 1.0, 1);
    const API_Element b = AddPoint(X0 + 30.0, Y0 + 40.0, 2.0, 2);
    const API_Element kept = AddBreakLine(a.hotspot.pos, b.hotspot.pos);
    const API_Element loose = AddBreakLine(a.hotspot.pos, {X0 + 1.0, Y0 + 1.0});
    // 2e-7 m off a is too far to count as on it, so this line goes although its other end is
    // exactly on b.
    const API_Element nearly = AddBreakLine({X0 + 2e-7, Y0}, b.hotspot.pos);
    ElementEventRec record;
    MV_List<API_Elem_Head> heads;
    MV_List<API_Element> none;
    // The batch is empty, so the loose lines have to be found in the project itself.
    ASSERT_TRUE(InStep([&] { return OnPointElementEvent(record, 5, heads, none); }));
    EXPECT_TRUE(Exists(kept));
    EXPECT_FALSE(Exists(loose));
    EXPECT_FALSE(Exists(nearly));
    EXPECT_TRUE(Exists(a));
}

TEST(SurveyPointNumbers, WrapAfterTheLastFiveDigitNumber)
{
    EXPECT_EQ(NextPointNumber(1), 2);
    EXPECT_EQ(NextPointNumber(99998), 99999);
    // 99999 + 1 would need a sixth digit, so the number starts over at 0, not 1.
    EXPECT_EQ(NextPointNumber(99999), 0);
    EXPECT_EQ(NextPointNumber(-1), 0);
}

}  // namespace
