// tests/common/SelectionTest.cpp - reading and changing the host's selection through lists.
#include "common/Selection.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a record of the given type. A door takes its library index through the window member and
// a lamp through the object member; for other types libIndex is ignored.
API_Element MakeElement(Int16 typeId, Int32 libIndex = 0)
{
    API_Element element = project_builders::Record(typeId);
    if (typeId == API_WindowID || typeId == API_DoorID)
        element.window.openingBase.libInd = libIndex;
    if (typeId == API_ObjectID || typeId == API_LampID)
        element.object.libInd = libIndex;
    return element;
}

// Puts five elements into the project and leaves the selection to each test. Two are hotspots, one
// of them locked, and the object and the door share library index 7, so each filter has a count of
// its own.
class SelectionTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        hotspot_ = StandIn::AddElement(MakeElement(API_HotspotID));
        object_ = StandIn::AddElement(MakeElement(API_ObjectID, 7));
        door_ = StandIn::AddElement(MakeElement(API_DoorID, 7));
        slab_ = StandIn::AddElement(MakeElement(API_SlabID));
        locked_ = StandIn::AddElement(MakeElement(API_HotspotID), /*editable=*/false);
    }
    API_Guid hotspot_{}, object_{}, door_{}, slab_{}, locked_{};
};

// An empty selection is a success, not an error. The second argument decides whether earlier
// contents of the pair are dropped or kept.
TEST_F(SelectionTest, NothingSelected)
{
    ElemListPair pair;
    // A head already in the list makes appending and clearing tell apart: 1 stays without
    // clearing, 0 remains with it.
    pair.heads.Insert(API_Elem_Head{}, -1);
    EXPECT_TRUE(GetSelectedElements(pair, false, 0, false, false, 0));
    EXPECT_EQ(pair.heads.count, 1) << "nothing appended";
    EXPECT_TRUE(GetSelectedElements(pair, true, 0, false, false, 0));
    EXPECT_EQ(pair.heads.count, 0) << "clear first empties the pair";
}

TEST_F(SelectionTest, Filters)
{
    StandIn::SetSelection({hotspot_, object_, door_, slab_, locked_});
    struct Case {
        Int16 typeId;
        // The filters combine, and 0 for the type or the library index means no filter on it.
        bool onlyEditable;
        Int32 libIndex;
        Int32 expectedCount;
        const char* what;
    };
    const Case cases[] = {
        {0, false, 0, 5, "every type"},
        {0, true, 0, 4, "only editable leaves the locked hotspot out"},
        {API_HotspotID, false, 0, 2, "type filter"},
        {0, false, 7, 2, "library index: the object and the door"},
        {API_SlabID, false, 7, 0, "a slab never passes a library filter"},
        {0, false, 8, 0, "another library part"},
    };
    for (const Case& c : cases) {
        ElemListPair pair;
        EXPECT_TRUE(GetSelectedElements(pair, true, c.typeId, c.onlyEditable, false, c.libIndex));
        EXPECT_EQ(pair.heads.count, c.expectedCount) << c.what;
        // Heads and elements are parallel lists: entry i of both is the same element. The loop
        // below indexes elements by the head count, hence the ASSERT.
        ASSERT_EQ(pair.elements.count, pair.heads.count) << c.what;
        for (Int32 i = 0; i < pair.heads.count; ++i)
            EXPECT_TRUE(pair.elements[i].header.guid == pair.heads[i].guid) << c.what;
    }
}

// In the 3D window the elements are read from the floor-plan database, and the current database
// is the 3D model again afterwards.
TEST_F(SelectionTest, FloorPlanSwitchIn3D)
{
    StandIn::SetSelection({hotspot_, object_});
    StandIn::HostEnvironment().windowType = APIWind_3DModelID;
    API_DatabaseInfo db;
    std::memset(&db, 0, sizeof(db));
    db.typeID = APIDb_3DModelID;
    ASSERT_EQ(ACAPI_Database(APICode("CDAT"), &db), NoError);

    ElemListPair pair;
    // Selected elements that the current database does not hold are skipped, and the call still
    // returns true.
    EXPECT_TRUE(GetSelectedElements(pair, true, 0, false, false, 0));
    EXPECT_EQ(pair.heads.count, 0) << "without the switch the 3D database holds none of them";
    EXPECT_TRUE(GetSelectedElements(pair, true, 0, false, true, 0));
    EXPECT_EQ(pair.heads.count, 2);
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID);
}

TEST_F(SelectionTest, FailuresAreReported)
{
    StandIn::SetSelection({hotspot_});
    // The selection is not empty, so the false below can only come from the missing host call.
    HostInterface::BindTable(nullptr);
    ElemListPair pair;
    EXPECT_FALSE(GetSelectedElements(pair, true, 0, false, false, 0)) << "no selection call";
}

TEST_F(SelectionTest, SelectElement)
{
    API_Elem_Head head{};
    head.typeID = API_HotspotID;
    head.guid = hotspot_;
    EXPECT_TRUE(SelectElement(head, true));
    EXPECT_EQ(StandIn::Selection().size(), 1u);

    // Type 27 has no neig kind, so the list handed on is empty and the earlier selection of one
    // element stays.
    API_Elem_Head unknown = head;
    unknown.typeID = 27;
    EXPECT_TRUE(SelectElement(unknown, true)) << "an unknown type selects nothing, and says true";
    EXPECT_EQ(StandIn::Selection().size(), 1u);

    // A known type with an unknown identifier does reach the host, whose refusal must come back as
    // false.
    head.guid.time_low = 999;  // not in the project: the host refuses
    EXPECT_FALSE(SelectElement(head, true));
}

// Covers known types, gaps inside the table (27, 28, 36) and values outside it (0, 46, -3), where
// a lookup without bounds on both sides would read past the table.
TEST_F(SelectionTest, ElemHeadToNeigTable)
{
    struct Case {
        Int16 typeId;
        bool known;
        Int32 kind;
        // The expected inIndex, which is 0 for some known types too, so it cannot tell known from
        // unknown.
        Int32 index;
    };
    const Case cases[] = {{1, true, 1, 1},    {2, true, 5, 0},    {6, true, 13, 1},
                          {24, true, 50, 1},  {44, true, 117, 0}, {45, true, 122, 1},
                          {27, false, 0, 0},  {28, false, 0, 0},  {36, false, 0, 0},
                          {0, false, 0, 0},   {46, false, 0, 0},  {-3, false, 0, 0}};
    for (const Case& c : cases) {
        API_Elem_Head head{};
        head.typeID = c.typeId;
        head.guid = hotspot_;
        API_Neig neig;
        // Filled with a non-zero pattern, so that the zeros expected below must have been written
        // by the call, for unknown types as well.
        std::memset(&neig, 0x5A, sizeof(neig));
        EXPECT_EQ(ElemHeadToNeig(&neig, head), c.known) << "type " << c.typeId;
        EXPECT_EQ(neig.neigID, c.kind) << "type " << c.typeId;
        EXPECT_EQ(neig.inIndex, c.index) << "type " << c.typeId;
        EXPECT_TRUE(neig.guid == hotspot_) << "the identifier is copied in every case";
        EXPECT_EQ(neig.reserved[0], 0) << "the rest is zero";
    }
}

TEST_F(SelectionTest, HeadsToNeigs)
{
    MV_List<API_Elem_Head> heads;
    // The unknown type stands in the middle: when it is dropped, type 6 moves up to index 1 with
    // kind 13 and no gap is left.
    for (Int16 type : {Int16(1), Int16(27), Int16(6)}) {
        API_Elem_Head head{};
        head.typeID = type;
        heads.Insert(head, -1);
    }
    // The caller owns the handle it gets back and must kill it, even when its size is 0.
    GSHandle neigs = nullptr;
    ASSERT_TRUE(ElemHeadsToNeigs(heads, &neigs));
    ASSERT_EQ(BMGetHandleSize(neigs), 2 * Int32(sizeof(API_Neig))) << "type 27 is left out";
    EXPECT_EQ(reinterpret_cast<API_Neig*>(*neigs)[1].neigID, 13);
    BMKillHandle(&neigs);

    MV_List<API_Element> none;
    ASSERT_TRUE(ElementsToNeigs(none, &neigs)) << "an empty result still gets a handle";
    EXPECT_EQ(BMGetHandleSize(neigs), 0);
    BMKillHandle(&neigs);

    MV_List<API_Elem_Head> empty;
    StandIn::FailAllocationAfter(1);  // the working list gets its block, the result does not
    EXPECT_FALSE(ElemHeadsToNeigs(empty, &neigs));
    // Ended before the last check, so that no later allocation in the test is refused.
    StandIn::StopFailingAllocations();
    EXPECT_EQ(neigs, nullptr);
}

}  // namespace
