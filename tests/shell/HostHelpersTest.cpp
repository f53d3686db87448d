// tests/shell/HostHelpersTest.cpp - the shared host helpers: element creation from any window,
// window and story queries, memo release, text conversion and splitting.
//
// In-process against the stand-in's function table, bound as SetImportedFuncAddrs binds it.
#include "shell/HostHelpers.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::u16string Units(const MV_String& s)
{
    return s.buffer == nullptr ? u"<null>" : std::u16string(s.buffer, s.length);
}

// An empty list gives an empty vector, which differs from a list holding one empty string. The
// null and empty cases of the split tests depend on that difference.
std::vector<std::u16string> Units(MV_List<MV_String>& list)
{
    std::vector<std::u16string> units;
    for (Int32 i = 0; i < list.count; ++i)
        units.push_back(Units(list[i]));
    return units;
}

class HostHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        Bind();
    }
    void TearDown() override
    {
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        scenario_failures::FailOnUnreported();
    }
    void Bind()
    {
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
    }
    // Owns the storage behind the pointer given to BindTable, so it has to live as long as the
    // binding. It is unbound in TearDown, before the fixture and this member are destroyed.
    std::vector<void*> table_;
};

TEST_F(HostHelpersTest, CreateElementSafeFromEveryWindow)
{
    struct Case {
        const char* name;
        Int32 window;
        bool selectFirst;
        Int32 databaseAfter;
        Int32 rebuilds;
        // On the floor plan the one selected element stays alone, giving 1. In 3D the new element
        // is added to it, giving 2.
        size_t selectedAfter;
    } cases[] = {
        {"floor plan, nothing selected", APIWind_FloorPlanID, false, APIDb_FloorPlanID, 0, 0},
        {"floor plan, selection kept", APIWind_FloorPlanID, true, APIDb_FloorPlanID, 0, 1},
        {"3D, nothing selected", APIWind_3DModelID, false, APIDb_3DModelID, 1, 0},
        // Mended: the 3D model comes back and is rebuilt on this path too.
        {"3D, the new element joins the selection", APIWind_3DModelID, true, APIDb_3DModelID, 1, 2},
    };
    for (const Case& c : cases) {
        // Called by hand so that each case starts from a fresh host; rebuilds and elements would
        // otherwise add up over the cases.
        SetUp();
        const API_Guid old = project_builders::AddHotspot().header.guid;
        if (c.selectFirst)
            StandIn::SetSelection({old});
        ASSERT_TRUE(StandIn::ChangeWindow(c.window));
        API_Element element{};
        element.header.typeID = API_HotspotID;
        // Starts as an error so that a command body that never ran cannot pass for a success.
        GSErrCode result = APIERR_GENERAL;
        // The host accepts changes to the project just inside an undoable command, so the helper
        // is called within one.
        ASSERT_EQ(ACAPI_CallUndoableCommand(u"External command", [&] {
                      result = CreateElementSafe(&element, nullptr, false);
                      return result;
                  }),
                  NoError)
            << c.name;
        EXPECT_EQ(result, NoError) << c.name;
        API_Element made{};
        ASSERT_TRUE(StandIn::GetElement(element.header.guid, &made)) << c.name;
        EXPECT_EQ(StandIn::CurrentDatabase(), c.databaseAfter) << c.name;
        EXPECT_EQ(StandIn::Rebuilds(), c.rebuilds) << c.name;
        EXPECT_EQ(StandIn::Selection().size(), c.selectedAfter) << c.name;
    }
}

TEST_F(HostHelpersTest, CreateElementSafeDisposesTheMemoWhenAsked)
{
    // With true the helper frees the memo and coords becomes null. With false the handle still
    // belongs to the caller, which is why the loop disposes of the memo itself.
    for (bool dispose : {true, false}) {
        API_ElementMemo memo{};
        memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(3 * sizeof(API_Coord), 0, 0));
        std::memset(*memo.coords, 0, 3 * sizeof(API_Coord));
        API_Element element{};
        element.header.typeID = API_PolyLineID;
        ASSERT_EQ(ACAPI_CallUndoableCommand(u"", [&] {
                      return CreateElementSafe(&element, &memo, dispose);
                  }),
                  NoError);
        EXPECT_EQ(memo.coords == nullptr, dispose);
        DisposeElemMemo(&memo);
    }
}

TEST_F(HostHelpersTest, EnsureWindowSwitchesAndClearsOnlyAfterASwitch)
{
    StandIn::SetSelection({StandIn::AddElement(API_Element{})});
    EXPECT_TRUE(EnsureFloorPlan(true));
    EXPECT_EQ(StandIn::Selection().size(), 1u) << "already in front: the selection stays";
    EXPECT_TRUE(Ensure3DWindow(true));
    EXPECT_TRUE(Is3DWindowCurrent());
    EXPECT_TRUE(StandIn::Selection().empty());
    StandIn::SetSelection(StandIn::ElementList());
    EXPECT_TRUE(EnsureFloorPlan(false));
    EXPECT_EQ(StandIn::CurrentWindow(), APIWind_FloorPlanID);
    EXPECT_EQ(StandIn::Selection().size(), 1u);
    // Without this host call the window cannot be changed, and the helper has to answer false
    // instead of claiming that the 3D window is in front.
    StandIn::BlankSlot(Slot_Automate);
    Bind();
    EXPECT_FALSE(Ensure3DWindow(false)) << "a refused switch";
}

TEST_F(HostHelpersTest, CurrentStoryIndexAndTheHostsRefusal)
{
    const StandIn::MemoryStats before = StandIn::GetMemoryStats();
    EXPECT_EQ(GetCurrentStoryIndex(), 0);
    EXPECT_EQ(StandIn::GetMemoryStats().liveHandles, before.liveHandles) << "story list freed";
    // A refused query has to give NoStoryIndex and not 0, because 0 is a real story, as the first
    // check shows.
    StandIn::BlankSlot(Slot_Environment);
    Bind();
    EXPECT_EQ(GetCurrentStoryIndex(), NoStoryIndex);
}

// The sub-element list is freed as a whole: what its records point to is left alone (the host's
// own disposal would free it). Everyday reads never ask for that part, so nothing is left then.
TEST_F(HostHelpersTest, DisposeElemMemoFreesTheSubElementListWhole)
{
    API_Element element{};
    element.header.typeID = API_MeshID;
    API_ElementMemo memo{};
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(2 * sizeof(API_Coord), 0, 0));
    memo.subElements = reinterpret_cast<API_MemoSubElement**>(
        BMAllocateHandle(sizeof(API_MemoSubElement), 0, 0));
    std::memset(*memo.subElements, 0, sizeof(API_MemoSubElement));
    (*memo.subElements)[0].blocks[0] = BMAllocateHandle(8, 0, 0);
    ASSERT_EQ(ACAPI_CallUndoableCommand(u"", [&] { return ACAPI_Element_Create(&element, &memo); }),
              NoError);
    // The source memo goes through the host's disposal, which also frees the inner block, so
    // nothing from the set-up distorts the counts below.
    ASSERT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);

    struct Case {
        UInt64 mask;
        Int64 leftBehind;
    } cases[] = {{0x7FFFFFFBFFFFFFF, 0}, {APIMemoMask_All, 1}};
    for (const Case& c : cases) {
        // Counted before the read, so the difference after disposal is what this read left behind:
        // 0 without the sub-elements, 1 with them, namely the block inside the record.
        const Int64 live = StandIn::GetMemoryStats().liveHandles;
        API_ElementMemo read{};
        ASSERT_EQ(ACAPI_Element_GetMemo(element.header.guid, &read, c.mask), NoError);
        // Kept before disposal, because the list that holds this pointer is gone afterwards. The
        // kill at the end of the loop then frees the block.
        GSHandle block = read.subElements ? (*read.subElements)[0].blocks[0] : nullptr;
        EXPECT_EQ(DisposeElemMemo(&read), NoError);
        EXPECT_EQ(read.subElements, nullptr);
        EXPECT_EQ(read.coords, nullptr);
        EXPECT_EQ(StandIn::GetMemoryStats().liveHandles - live, c.leftBehind);
        BMKillHandle(&block);
    }
}

TEST_F(HostHelpersTest, TextConversions)
{
    MV_String s;
    EXPECT_EQ(Units(StringFromWideText(&s, u"Høyde")), u"Høyde");
    // The same string is reused, so null text has to drop the earlier content. It leaves a null
    // buffer, whereas empty text leaves an empty one.
    EXPECT_EQ(Units(StringFromWideText(&s, nullptr)), u"<null>");
    EXPECT_EQ(Units(StringFromWideText(&s, u"")), u"");
    // Filled beforehand so that converting a null string has to overwrite the output and not just
    // leave it alone.
    std::u16string host = u"stale";
    EXPECT_EQ(ToUniString(MV_String(), &host), u"");
    EXPECT_EQ(ToUniString(MV_String("a b"), &host), u"a b");
    // Parsing skips leading spaces and stops at the first character that does not belong to the
    // number, here the m and below the semicolon.
    EXPECT_EQ(StringToDouble(MV_String("  12.5m")), 12.5);
    EXPECT_EQ(StringToInt(MV_String("-42;")), -42);
    MV_String out;
    const MV_String padded("\t a b \t");
    EXPECT_EQ(Units(TrimSpaces(padded, &out, true)), u"a b");
    EXPECT_EQ(Units(TrimLeadingSpaces(padded, &out, true)), u"a b \t");
    // With true, tabs are trimmed along with spaces. With false, the tab at the end stays, and so
    // does the space before it.
    EXPECT_EQ(Units(TrimTrailingSpaces(padded, &out, false)), u"\t a b \t");
}

// Each separator adds a piece, so n of them give n + 1: a lone ";" yields two empty pieces and an
// empty text yields one. Null text yields none. The piece inserted before each call shows that the
// list is emptied first.
TEST_F(HostHelpersTest, SplitTextByChar)
{
    struct Case {
        const char* text;
        std::vector<std::u16string> pieces;
    } cases[] = {
        {"a;b;c", {u"a", u"b", u"c"}},
        {"a;;b", {u"a", u"", u"b"}},
        {"", {u""}},
        {";", {u"", u""}},
        {nullptr, {}},
    };
    MV_List<MV_String> pieces;
    for (const Case& c : cases) {
        pieces.Insert(MV_String("old"), -1);
        SplitTextByChar(c.text, ';', pieces);
        EXPECT_EQ(Units(pieces), c.pieces) << (c.text ? c.text : "null");
    }
}

// "\r\n" counts as one break, and a single "\r" or "\n" as one too. Stripping removes the break
// but keeps the empty line after a final one. Unlike the split by character, a null text gives one
// empty line.
TEST_F(HostHelpersTest, SplitIntoLines)
{
    struct Case {
        const char16_t* text;  // null: the null string
        bool strip;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"a\r\nb\r\n", false, {u"a\r\n", u"b\r\n", u""}},
        {u"a\r\nb\r\n", true, {u"a", u"b", u""}},
        {u"one\rtwo", false, {u"one\r", u"two"}},
        {u"x\n\ny", true, {u"x", u"", u"y"}},
        {nullptr, true, {u""}},
    };
    for (const Case& c : cases) {
        MV_String text;
        StringFromWideText(&text, c.text);
        MV_List<MV_String> lines;
        SplitIntoLines(text, lines, c.strip, true);
        EXPECT_EQ(Units(lines), c.lines);
    }
    // The last argument decides whether the list is emptied first; with false the new line is
    // added after the old one.
    MV_List<MV_String> kept;
    kept.Insert(MV_String("first"), -1);
    SplitIntoLines(MV_String("second"), kept, true, false);
    EXPECT_EQ(Units(kept), (std::vector<std::u16string>{u"first", u"second"}));
}

TEST_F(HostHelpersTest, InitElementListPairEmptiesBoth)
{
    ElemListPair pair;
    pair.heads.Insert(API_Elem_Head{}, -1);
    pair.elements.Insert(API_Element{}, -1);
    InitElementListPair(pair);
    EXPECT_EQ(pair.heads.count, 0);
    EXPECT_EQ(pair.elements.count, 0);
}

}  // namespace
