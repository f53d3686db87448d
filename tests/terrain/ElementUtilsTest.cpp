// tests/terrain/ElementUtilsTest.cpp - element, window and text helpers against the stand-in.
#include "terrain/ElementUtils.h"

#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "terrain/ToolBase.h"

#include "GSRoot.h"
#include "HostDialogs.h"
#include "HostInput.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"
#include "tests/model/ElemTagTestFixture.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

MV_String Wide(const std::u16string& text)
{
    MV_String s("");
    s.AppendChars(text.data(), UInt32(text.size()));
    return s;
}

// An empty string may have no buffer at all, which must not reach the u16string constructor.
std::u16string Text(const MV_String& s)
{
    return s.buffer == nullptr ? std::u16string() : std::u16string(s.buffer, s.length);
}

// Tests that need the host use this fixture. The host-free ones have a suite name of their own,
// because googletest does not allow TEST and TEST_F under one suite name.
class ElementUtilsTest : public BoundStandInTest {
protected:
};

// The size n includes the terminating zero, so at most n - 1 characters remain: 14 for n = 15 and
// none for n = 1.
TEST(ElementUtilsTextTest, TruncateToBuffer)
{
    const struct {
        std::u16string text;
        UInt32 n;
        std::u16string out;
    } cases[] = {
        {u"", 15, u""},
        {u"abcdefghijklmn", 15, u"abcdefghijklmn"},   // 14 characters stay whole
        {u"abcdefghijklmno", 15, u"abcdefghijklmn"},  // 15 lose the last
        {u"\u00E6\u00F8\u00E5xyz", 4, u"\u00E6\u00F8\u00E5"},  // characters, not bytes
        {u"abc", 1, u""},
    };
    for (const auto& c : cases) {
        MV_String out("stale");
        TruncateToBuffer(Wide(c.text), out, c.n);
        EXPECT_EQ(Text(out), c.out) << c.n;
    }
}

TEST(ElementUtilsTextTest, ParseGuid)
{
    // Fields not set here stay zero, so the text form is 01A2B3C4-D5E6-0000-007F-00000000009A. The
    // small values 7F and 9A need their leading zeros kept to land in the right place.
    API_Guid guid{};
    guid.time_low = 0x01A2B3C4;
    guid.time_mid = 0xD5E6;
    guid.clock_seq_low = 0x7F;
    guid.node[5] = 0x9A;
    MV_String text;
    GuidToString(text, guid);
    API_Guid parsed{};
    ParseGuid(parsed, text);
    EXPECT_TRUE(parsed == guid);
    ParseGuid(parsed, Wide(u"01a2b3c4-d5e6-0000-007f-00000000009a"));
    EXPECT_TRUE(parsed == guid) << "lower case";

    // Besides plain nonsense, the entries differ from the good text in one respect each: the
    // length by one either way, a wrong separator, or a letter that is no hex digit.
    const std::u16string bad[] = {
        u"",
        u"not a guid",
        u"01A2B3C4-D5E6-0000-007F-00000000009",    // one digit short
        u"01A2B3C4-D5E6-0000-007F-00000000009AB",  // one too many
        u"01A2B3C4+D5E6-0000-007F-00000000009A",
        u"01A2B3C4-D5E6-0000-007G-00000000009A",
    };
    for (const auto& t : bad) {
        // Starting from a valid guid shows that a failed parse writes the null guid and does not
        // leave the old value standing.
        parsed = guid;
        ParseGuid(parsed, Wide(t));
        EXPECT_TRUE(parsed == APINULLGuid) << std::string(t.begin(), t.end());
    }
}

TEST(ElementUtilsTextTest, FlattenPolyArcs)
{
    MV_Poly poly;
    const double tol = 1e-9;
    poly.AddCoord({0, 0}, false, &tol);
    poly.AddCoord({2, 0}, false, &tol);
    // The third call repeats the first corner with the flag set, which closes the contour.
    poly.AddCoord({0, 0}, true, &tol);
    MV_Arc arc;
    // Radius 1 about x = 1, from angle pi to 2 pi, runs from x = 0 to x = 2, the ends of the first
    // edge.
    arc.centerX = 1;
    arc.semiAxisA = arc.semiAxisB = 1;
    arc.beginAngle = 3.141592653589793;
    arc.endAngle = 2 * 3.141592653589793;
    poly.arcs.Insert(arc, -1);
    // The edge refers to its arc by index in the arcs list. Edge and arc have to be linked, or
    // there would be no curved edge to divide.
    poly.edgeArcs[0] = 0;
    FlattenPolyArcs(poly, 36, 0.001);
    // Flattening removes the arc and puts points in its place, so the vertex count must rise above
    // the three added.
    EXPECT_EQ(poly.arcs.count, 0);
    EXPECT_GT(poly.vertices.count, 3);

    MV_Poly empty;
    // An empty polygon has to pass through unchanged, without an access to a first vertex.
    FlattenPolyArcs(empty, 36, 0.001);
    EXPECT_EQ(empty.vertices.count, 0);
}

TEST_F(ElementUtilsTest, BoundsComeFromTheHostOrAreEmpty)
{
    API_Element hotspot = project_builders::Record(API_HotspotID, 1);  // story 1 lies at 3
    hotspot.hotspot.pos = {4, -2};
    hotspot.hotspot.height = 1.5;
    API_Element line = project_builders::Record(API_LineID);
    line.line.begC = {1, 5};
    line.line.endC = {-1, 2};
    API_Element text = project_builders::Record(API_TextID);
    API_Guid missing{};
    missing.time_low = 0xDEAD;
    const struct {
        const char* what;
        API_Guid guid;
        bool found;
        // Three minima, then three maxima, each in the order x, y, z. The hotspot's height is the
        // story level 3 plus 1.5, and the line's ends are given out of order, so they must be
        // sorted per axis.
        double box[6];
    } cases[] = {
        {"hotspot", StandIn::AddElement(hotspot), true, {4, -2, 4.5, 4, -2, 4.5}},
        {"line", StandIn::AddElement(line), true, {-1, 2, 0, 1, 5, 0}},
        {"a text has no box", StandIn::AddElement(text), false, {}},
        {"missing", missing, false, {}},
    };
    for (const auto& c : cases) {
        // Filled with values that fit no row, so a box left unwritten on failure would show.
        double box[6] = {1, 2, 3, 4, 5, 6};
        const GSErrCode err = GetElementBounds(box, c.guid);
        EXPECT_EQ(err == NoError, c.found) << c.what;
        for (int i = 0; i < 3; ++i) {
            // On failure the box is set to the empty bounds, not left as it was, so a caller that
            // ignores the error does not work with old numbers.
            EXPECT_EQ(box[i], c.found ? c.box[i] : EmptyBoxMin) << c.what << " " << i;
            EXPECT_EQ(box[i + 3], c.found ? c.box[i + 3] : EmptyBoxMax) << c.what << " " << i;
        }
    }
}

// The members the host's group element names, in order.
std::vector<API_Guid> GroupMembers(const API_Guid& group)
{
    API_ElementMemo memo{};
    std::vector<API_Guid> members;
    if (ACAPI_Element_GetMemo(group, &memo, APIMemoMask_SubElements) == NoError &&
        memo.subElements != nullptr) {
        // The handle carries no element count; it follows from the byte size divided by the size
        // of one record.
        const Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.subElements)) /
                        Int32(sizeof(API_MemoSubElement));
        for (Int32 i = 0; i < n; ++i)
            members.push_back((*memo.subElements)[i].guid);
    }
    // Reached on the failure path as well. The memo starts zeroed, so no stray handle can be
    // released then.
    ACAPI_DisposeElemMemoHdls(&memo);
    return members;
}

TEST_F(ElementUtilsTest, ApplyElementToolGroupsTheListOrTheSelection)
{
    const API_Element a = project_builders::AddHotspot();
    const API_Element b = project_builders::AddHotspot();
    const API_Element c = project_builders::AddHotspot();
    MV_List<API_Element> list;
    // The list is filled as b, a, against the order of creation, so the check on members can tell
    // list order from project order.
    list.Insert(b, -1);
    list.Insert(a, -1);
    MV_List<API_Element> empty;
    const struct {
        const char* what;
        const MV_List<API_Element>* elements;
        // In the first row the selection names c, which is not in the list. A group of b and a
        // proves that a given list takes precedence over the selection.
        std::vector<API_Guid> selection;
        bool inCommand;
        GSErrCode err;
        std::vector<API_Guid> members;  // of the new group; none: no group made
    } cases[] = {
        {"the list, in its order", &list, {c.header.guid}, true, NoError,
         {b.header.guid, a.header.guid}},
        {"no list: the selection", nullptr, {c.header.guid, a.header.guid}, true, NoError,
         {c.header.guid, a.header.guid}},
        {"an empty list makes no call", &empty, {c.header.guid}, false, NoError, {}},
        {"the host's refusal comes back", &list, {}, false, APIERR_NOTINUNDOSTEP, {}},
    };
    for (const auto& row : cases) {
        StandIn::SetSelection(row.selection);
        // Groups from earlier rows stay in the project, so each row compares with the count just
        // before its own call.
        const size_t groups = StandIn::ElementList(API_GroupID).size();
        GSErrCode err = -1;
        if (row.inCommand)
            StandIn::UserAction("group", [&] {
                err = ApplyElementTool(row.elements, APICode("GRUP"));
                return err == NoError;
            });
        else
            err = ApplyElementTool(row.elements, APICode("GRUP"));
        // The last row provokes a refusal by calling outside a command. The failures recorded for
        // it are taken out here, so they do not mix with later ones.
        StandIn::TakeScenarioFailures();
        EXPECT_EQ(err, row.err) << row.what;
        const std::vector<API_Guid> after = StandIn::ElementList(API_GroupID);
        // Stops the test on a mismatch, because after.back() below needs a group to exist.
        ASSERT_EQ(after.size(), groups + (row.members.empty() ? 0 : 1)) << row.what;
        if (!row.members.empty()) {
            EXPECT_EQ(GroupMembers(after.back()), row.members) << row.what;
        }
    }

    // No buffer for the headers: nothing reaches the host.
    StandIn::FailAllocationAfter(0);
    GSErrCode err = -1;
    StandIn::UserAction("group", [&] {
        err = ApplyElementTool(&list, APICode("GRUP"));
        return false;
    });
    // Switched off before the checks, whose own list queries may allocate memory.
    StandIn::StopFailingAllocations();
    EXPECT_EQ(err, -7003);
    // The first two rows made one group each; neither the later rows nor the failed allocation
    // added any.
    EXPECT_EQ(StandIn::ElementList(API_GroupID).size(), 2u);
}

TEST_F(ElementUtilsTest, DeleteAndSelectLists)
{
    const API_Element a = project_builders::AddHotspot();
    const API_Element b = project_builders::AddHotspot();
    const API_Element c = project_builders::AddHotspot();

    MV_List<API_Element> elements;
    elements.Insert(a, -1);
    elements.Insert(b, -1);
    // The second argument chooses between replacing the selection (false) and adding to it (true).
    // The sizes go 2, then 3, then back to the one hotspot c.
    ASSERT_TRUE(SelectElementList(elements, false));
    EXPECT_EQ(StandIn::Selection().size(), 2u);
    MV_List<API_Element> more;
    more.Insert(c, -1);
    ASSERT_TRUE(SelectElementList(more, true));
    EXPECT_EQ(StandIn::Selection().size(), 3u);
    ASSERT_TRUE(SelectElementList(more, false));
    EXPECT_EQ(StandIn::Selection(), (std::vector<API_Guid>{c.header.guid})) << "in its place";

    MV_List<API_Elem_Head> heads;
    // No command is open here, so a call to the host would be refused; success shows that the
    // empty list returns early.
    EXPECT_EQ(DeleteElementHeads(heads), NoError) << "empty: no call";
    heads.Insert(a.header, -1);
    heads.Insert(c.header, -1);
    GSErrCode err = -1;
    StandIn::UserAction("delete", [&] {
        err = DeleteElementHeads(heads);
        return err == NoError;
    });
    EXPECT_EQ(err, NoError);
    // The headers of a and c were enough to delete them, and b, which was not listed, must stay.
    EXPECT_EQ(StandIn::ElementList(API_HotspotID), (std::vector<API_Guid>{b.header.guid}));
    // Outside an undoable command the host refuses, and the error comes back.
    heads.Clear();
    heads.Insert(b.header, -1);
    EXPECT_NE(DeleteElementHeads(heads), NoError);
    EXPECT_EQ(StandIn::TakeScenarioFailures(),
              std::vector<std::string>{"element deletion outside an undoable command"});
}

TEST_F(ElementUtilsTest, MemoElementIdText)
{
    API_ElementMemo memo{};
    MV_String first = Wide(u"BL-1");
    // The call changes both sides: the text moves into the memo and the caller's string is left
    // empty. Code that still needs the text has to keep a copy.
    SetMemoElementIdText(memo, first);
    EXPECT_EQ(first.length, 0u) << "the text is emptied";
    ASSERT_NE(memo.elemInfoString, nullptr);
    // The comparison reads up to a terminating zero, so the text in the memo must have one.
    EXPECT_EQ(std::u16string(*memo.elemInfoString), u"BL-1");
    MV_String second = Wide(u"Kant");
    SetMemoElementIdText(memo, second);  // the old text is released
    EXPECT_EQ(std::u16string(*memo.elemInfoString), u"Kant");
    // Releases the second text, which the memo still owns.
    ACAPI_DisposeElemMemoHdls(&memo);
}

TEST_F(ElementUtilsTest, ObjectToolDefaultsRestoreTheToolbox)
{
    // One tool differs from the object tool and one is the object tool itself, so both a changed
    // and an unchanged toolbox are covered.
    const Int16 tools[] = {API_HotspotID, API_ObjectID};
    for (Int16 tool : tools) {
        API_ToolBoxItem item{};
        item.typeID = tool;
        ASSERT_EQ(ACAPI_Environment(APICode("STBX"), &item), NoError);
        API_Element element;
        // A wrong type set beforehand: the helper must ask for object defaults whatever the record
        // says.
        element.header.typeID = API_LineID;
        EXPECT_TRUE(GetObjectToolDefaults(element, nullptr)) << tool;
        EXPECT_EQ(element.header.typeID, API_ObjectID);
        API_ToolBoxItem now{};
        // Read back from the host after the call, since the user's chosen tool must not change as
        // a side effect.
        ASSERT_EQ(ACAPI_Environment(APICode("GTBX"), &now), NoError);
        EXPECT_EQ(now.typeID, tool);
    }
}

TEST_F(ElementUtilsTest, SwitchToFloorPlan)
{
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    EXPECT_EQ(SwitchToFloorPlan(), NoError);
    EXPECT_EQ(StandIn::CurrentWindow(), APIWind_FloorPlanID);
}

// --- reading elements ---------------------------------------------------------------------------

TEST_F(ElementUtilsTest, ElementAndMemoByGuid)
{
    const API_Element hotspot = project_builders::AddHotspot({3, 4});
    API_Element element;
    // Garbage in every byte, so a field the helper neither clears nor fills would be noticed.
    std::memset(&element, 0x5A, sizeof(element));
    ASSERT_EQ(GetElementByGuid(element, hotspot.header.guid), NoError);
    EXPECT_EQ(element.header.typeID, API_HotspotID);
    EXPECT_EQ(element.hotspot.pos.x, 3.0);

    API_Guid missing{};
    missing.time_low = 0xDEAD;
    std::memset(&element, 0x5A, sizeof(element));
    EXPECT_NE(GetElementByGuid(element, missing), NoError);
    EXPECT_EQ(element.header.typeID, 0) << "the record was zeroed first";
    // The guid asked for stays in the header after a failed read, while the type is 0. A caller
    // must therefore judge by the error code, not by the guid.
    EXPECT_TRUE(element.header.guid == missing);

    // The memo holds the drawn mesh's polygon heights.
    API_Guid mesh = APINULLGuid;
    ASSERT_TRUE(StandIn::UserAction("mesh", [&] {
        mesh = StandIn::DrawElement(API_MeshID, {{0, 0, 1}, {5, 0, 2}, {5, 5, 3}});
        return true;
    }));
    ASSERT_EQ(GetElementByGuid(element, mesh), NoError);
    API_ElementMemo memo;
    // The memo holds pointers, so garbage here makes the test depend on the helper clearing it
    // before the host fills it in.
    std::memset(&memo, 0x5A, sizeof(memo));
    ASSERT_EQ(GetElementMemoAll(memo, element), NoError);
    ASSERT_NE(memo.meshPolyZ, nullptr);
    // The heights are counted from 1: index 3 belongs to the third drawn point, whose z is 3.
    EXPECT_EQ((*memo.meshPolyZ)[3], 3.0);
    ACAPI_DisposeElemMemoHdls(&memo);
}

// The element of a clicked neighbour, by front window; the database current before is current
// afterwards in every case.
TEST_F(ElementUtilsTest, ElementFromANeighbour)
{
    const API_Element floorPlanSpot = project_builders::AddHotspot({1, 2});
    API_Guid marker = APINULLGuid;
    ASSERT_TRUE(StandIn::UserAction("section", [&] {
        marker = StandIn::DrawElement(API_CutPlaneID, {{0, -10, 0}, {0, 10, 0}});
        return true;
    }));
    API_Element markerRecord;
    ASSERT_TRUE(StandIn::GetElement(marker, &markerRecord));
    // The marker on the floor plan names the database of its section, and that id is needed to
    // open the section's window.
    const API_Guid section = markerRecord.cutPlane.databaseUnId;
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_SectionID, section));
    API_Guid sectionSpot = APINULLGuid;
    ASSERT_TRUE(StandIn::UserAction("spot", [&] {
        // Drawn while the section window is in front, so the hotspot belongs to the section's
        // database and not to the floor plan. Its x of 7 tells it from the floor-plan spot at 1.
        sectionSpot = StandIn::DrawElement(API_HotspotID, {{7, 8, 0}});
        return true;
    }));
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_FloorPlanID));
    API_Guid missing{};
    missing.time_low = 0xDEAD;
    const struct {
        const char* what;
        Int32 window;
        API_Guid guid;
        bool found;
        double x;
        Int32 database;  // current before and after
    } cases[] = {
        {"floor plan", APIWind_FloorPlanID, floorPlanSpot.header.guid, true, 1, APIDb_FloorPlanID},
        {"3D window: read from the floor plan", APIWind_3DModelID, floorPlanSpot.header.guid, true,
         1, APIDb_3DModelID},
        {"3D window, no such element", APIWind_3DModelID, missing, false, 0, APIDb_3DModelID},
        {"section: read where it is", APIWind_SectionID, sectionSpot, true, 7, APIDb_SectionID},
        {"section: a floor-plan element is not there", APIWind_SectionID,
         floorPlanSpot.header.guid, false, 0, APIDb_SectionID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A section window is found by its database id; the other windows are opened with the null
        // guid.
        ASSERT_TRUE(StandIn::ChangeWindow(c.window, c.window == APIWind_SectionID ? section
                                                                                  : APINULLGuid));
        // Makes sure that the window change also moved the current database, otherwise the check
        // after the call would compare with a wrong start.
        ASSERT_EQ(StandIn::CurrentDatabase(), c.database);
        API_Neig neig{};
        neig.neigID = APINeig_Hot;
        neig.guid = c.guid;
        API_Element element{};
        API_ElementMemo memo{};
        const GSErrCode err = GetElementFromNeig(neig, element, &memo);
        EXPECT_EQ(err == NoError, c.found) << err;
        // Checked for failed reads too: a helper that changes the database for the 3D window has
        // to restore it on the error path as well.
        EXPECT_EQ(StandIn::CurrentDatabase(), c.database);
        if (c.found) {
            EXPECT_TRUE(element.header.guid == c.guid);
            EXPECT_EQ(element.hotspot.pos.x, c.x);
        }
        // Each row reads into a fresh memo, so each must release its own handles.
        ACAPI_DisposeElemMemoHdls(&memo);
        // Without a memo only the record is read.
        EXPECT_EQ(GetElementFromNeig(neig, element, nullptr) == NoError, c.found);
    }
}

TEST_F(ElementUtilsTest, FloorPlanWindow)
{
    EXPECT_TRUE(IsFloorPlanWindow());
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    EXPECT_FALSE(IsFloorPlanWindow());
}

// --- texts and records --------------------------------------------------------------------------

TEST_F(ElementUtilsTest, LengthInTheHostsUnit)
{
    // Values are in metres and are converted before rounding: 1.5 becomes 150,0 in centimetres and
    // 0.3048 is exactly one foot. A negative value that rounds to zero loses its sign, so -0.0001
    // with 3 decimals reads 0.000.
    const struct {
        Int32 unit;
        char separator;
        double value;
        Int32 decimals;
        std::u16string text;
    } cases[] = {
        {DG_UNIT_METER, '.', 0.0, 6, u"0.000000"},
        {DG_UNIT_METER, '.', 12.3456, 2, u"12.35"},
        {DG_UNIT_METER, '.', -0.0001, 3, u"0.000"},
        {DG_UNIT_METER, '.', 2.5, -1, u"2.500"},  // the user's own 3 decimals
        {DG_UNIT_CENTIMETER, ',', 1.5, 1, u"150,0"},
        {DG_UNIT_FOOT_DECIMAL, '.', 0.3048, 4, u"1.0000"},
    };
    for (const auto& c : cases) {
        DGUnitData unit{};
        unit.lengthUnit = c.unit;
        // Used when a row passes -1 decimals; the other rows override it.
        unit.lengthDecimals = 3;
        unit.decimalSeparator = GS::UniChar(c.separator);
        MV_String out("stale");
        FormatLengthWithUnit(out, unit, c.value, c.decimals);
        EXPECT_EQ(Text(out), c.text) << c.value;
    }
    // A text longer than any buffer on the stack: 301 digits, the point and 6 decimals.
    DGUnitData unit{};
    unit.decimalSeparator = u'.';
    MV_String out;
    FormatLengthWithUnit(out, unit, 1e300, 6);
    // 301 digits, one point and six decimals make 308 characters, none of which may be cut off.
    EXPECT_EQ(out.length, 308u);
    EXPECT_EQ(Text(out).substr(0, 1), u"1");
    EXPECT_EQ(Text(out).substr(301), u".000000");
    // An unknown unit gives the empty text.
    unit.lengthUnit = 99;
    // The string still holds the 308 characters from above, so length 0 shows that an unknown unit
    // clears it.
    FormatLengthWithUnit(out, unit, 1.0, 2);
    EXPECT_EQ(out.length, 0u);
}

TEST(ElementUtilsTextTest, ReverseVertexList)
{
    // Covers the empty list, a single entry, an even count and an odd one, whose middle entry
    // stays in place.
    for (const Int32 n : {0, 1, 2, 5}) {
        MV_List<MV_Coord3DLong> list;
        for (Int32 i = 0; i < n; ++i)
            list.Insert({double(i), 6.6e6 + i, -double(i), 15 + i}, -1);
        ReverseVertexList(list);
        ASSERT_EQ(list.count, n);
        for (Int32 i = 0; i < n; ++i) {
            // With n = 5, place 0 must now hold former entry 4, that is (4, 6600004, -4) with code
            // 19. Each field is checked separately, so a code left behind when its coordinates
            // move would be found.
            const Int32 was = n - 1 - i;
            EXPECT_EQ(list[i].x, double(was)) << n;
            EXPECT_EQ(list[i].y, 6.6e6 + was) << n;
            EXPECT_EQ(list[i].z, -double(was)) << n;
            EXPECT_EQ(list[i].code, 15 + was) << n;
        }
    }
}

}  // namespace
