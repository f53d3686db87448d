// tests/model/CollectionTest.cpp - the element collectors and the project scan on the stand-in.
//
// A small project of tagged and untagged elements of several host types; the cases collect by
// kind and type, from the selection, through the 3D window, and check which elements the scan
// makes observed by editing them.
#include "ElemTagTestFixture.h"

#include "model/Collection.h"
#include "model/ElemTag.h"
#include "tests/testing/ObservedElements.h"

#include "StandInProject.h"

#include <algorithm>
#include <cstring>

namespace {


bool SameGuid(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

class CollectionTest : public BoundStandInTest {
protected:
    // A new element of the type, tagged with the kind (0: untagged).
    static API_Guid Add(Int16 typeID, Int32 kind, bool editable = true)
    {
        API_Element element{};
        element.header.typeID = typeID;
        API_Elem_Head head{};
        head.typeID = typeID;
        head.guid = StandIn::AddElement(element, editable);
        // Kind 0 skips the write, so the element has no user data at all rather than a tag of kind
        // 0.
        if (kind != 0) {
            ElemInfo info;
            // The tag has to be written inside an undoable step. EXPECT is used because ASSERT
            // returns without a value, which a function returning a guid cannot do.
            EXPECT_TRUE(StandIn::UserAction("tag", [&] { return WriteElemTag(info, kind, head); }));
        }
        return head.guid;
    }
    static std::vector<API_Guid> Guids(const MV_List<API_Element>& list)
    {
        std::vector<API_Guid> out;
        for (Int32 i = 0; i < list.count; ++i)
            out.push_back(list[i].header.guid);
        return out;
    }
    static bool Same(const std::vector<API_Guid>& a, const std::vector<API_Guid>& b)
    {
        // The size test must come first: this form of std::equal reads as many guids from b as a
        // holds and would run past the end of a shorter b.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameGuid);
    }
};

TEST_F(CollectionTest, TaggedCollectorsKeepTypeAndKindInHostOrder)
{
    const API_Guid mesh1 = Add(API_MeshID, ElemKindTerrain);
    const API_Guid meshPlain = Add(API_MeshID, 0);
    const API_Guid road = Add(API_ObjectID, ElemKindRoad);
    const API_Guid mesh2 = Add(API_MeshID, ElemKindTerrain);
    const API_Guid point = Add(API_HotspotID, ElemKindPoint);
    Add(API_ObjectID, ElemKindTerrain);  // kind 4 on an object: not a terrain mesh
    (void)meshPlain;
    struct Case {
        Int32 kind;
        Int16 type;
        std::vector<API_Guid> expected;
    };
    // The last two rows are empty for different reasons: a road exists but is an object and not a
    // mesh, while no element of the project carries the break line kind.
    const Case cases[] = {
        {ElemKindTerrain, API_MeshID, {mesh1, mesh2}},
        {ElemKindRoad, API_ObjectID, {road}},
        {ElemKindPoint, API_HotspotID, {point}},
        {ElemKindRoad, API_MeshID, {}},
        {ElemKindBreakLine, API_LineID, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MV_List<API_Element> elements;
        // The third argument is the database switch. This test changes no window, so the same
        // elements are expected with the switch on here and off in the two calls below.
        ASSERT_TRUE(CollectTaggedElements(c.kind, c.type, true, elements));
        EXPECT_TRUE(Same(Guids(elements), c.expected));
        MV_List<API_Elem_Head> heads;
        ASSERT_TRUE(CollectTaggedElemHeads(c.kind, c.type, false, heads));
        ASSERT_EQ(size_t(heads.count), c.expected.size());
        MV_List<ElemData> data;
        ASSERT_TRUE(CollectTaggedElemData(c.kind, c.type, false, data));
        // Both counts are asserted before the loop, because it runs to data.count but also indexes
        // heads and the expected guids.
        ASSERT_EQ(size_t(data.count), c.expected.size());
        for (Int32 i = 0; i < data.count; ++i) {
            EXPECT_TRUE(SameGuid(heads[i].guid, c.expected[i]));
            EXPECT_EQ(data[i].kind, c.kind);
            EXPECT_TRUE(SameGuid(data[i].element.header.guid, c.expected[i]));
        }
    }
    // The list is not emptied first.
    MV_List<API_Element> twice;
    ASSERT_TRUE(CollectTaggedElements(ElemKindTerrain, API_MeshID, true, twice));
    ASSERT_TRUE(CollectTaggedElements(ElemKindTerrain, API_MeshID, true, twice));
    EXPECT_TRUE(Same(Guids(twice), {mesh1, mesh2, mesh1, mesh2}));
}

TEST_F(CollectionTest, ThreeDWindowReadsFloorPlanOnlyWithSwitch)
{
    const API_Guid mesh = Add(API_MeshID, ElemKindTerrain);
    // The mesh is added before the window changes. With the 3D window in front, a collector that
    // does not switch looks in the 3D database, finds no mesh there and still returns true with an
    // empty list.
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    struct Case {
        bool switchDatabase;
        std::vector<API_Guid> expected;
    };
    const Case cases[] = {{true, {mesh}}, {false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchDatabase);
        MV_List<API_Element> elements;
        ASSERT_TRUE(CollectTaggedElements(ElemKindTerrain, API_MeshID, c.switchDatabase, elements));
        EXPECT_TRUE(Same(Guids(elements), c.expected));
        // The collector has to restore the database it found. If the first row left the floor plan
        // current, the second row would find the mesh without switching.
        EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID);
    }
}

TEST_F(CollectionTest, FilteredGuidsPassEveryCode)
{
    const API_Guid editable = Add(API_ObjectID, 0);
    const API_Guid locked = Add(API_ObjectID, 0, false);
    // An element of another type, which must be missing from every row.
    Add(API_MeshID, 0);
    MV_List<Int32> none;
    MV_List<Int32> editableOnly;
    editableOnly.Insert(Int32(APIFilt_IsEditable), -1);
    struct Case {
        const MV_List<Int32>* codes;
        std::vector<API_Guid> expected;
    };
    // A null pointer and an empty list both mean that nothing is filtered, so the locked object is
    // returned too; only the editable code drops it.
    const Case cases[] = {
        {nullptr, {editable, locked}}, {&none, {editable, locked}}, {&editableOnly, {editable}}};
    for (const Case& c : cases) {
        // The handle starts with room for one guid. If the collector appended instead of emptying
        // it, the first row would give three records and not two.
        GSHandle guids = BMAllocateHandle(Int32(sizeof(API_Guid)), 0, 0);  // emptied first
        CollectFilteredGuids(&guids, API_ObjectID, c.codes);
        ASSERT_NE(guids, nullptr);
        const auto* records = reinterpret_cast<const API_Guid*>(*guids);
        // The number of records comes from the handle's size: two guids of 16 bytes make 32 bytes,
        // and 32 / 16 = 2.
        EXPECT_TRUE(Same(std::vector<API_Guid>(
                             records, records + BMGetHandleSize(guids) / Int32(sizeof(API_Guid))),
                         c.expected));
        // The records pointer leads into this handle, so it is freed only after the guids have
        // been copied and compared.
        BMKillHandle(&guids);
    }
}

TEST_F(CollectionTest, SelectionCollectorsFilterTypeAndEditable)
{
    const API_Guid object = Add(API_ObjectID, 0);
    const API_Guid locked = Add(API_ObjectID, 0, false);
    const API_Guid mesh = Add(API_MeshID, 0);
    struct Case {
        std::vector<API_Guid> selection;
        Int16 type;
        bool onlyEditable;
        std::vector<API_Guid> expected;
    };
    // Type 0 accepts every type, so the mesh stays beside the objects in the second row. An empty
    // selection is not a failure: the collector returns true and the list is empty.
    const Case cases[] = {
        {{}, 0, false, {}},
        {{object, locked, mesh}, 0, false, {object, locked, mesh}},
        {{object, locked, mesh}, API_ObjectID, false, {object, locked}},
        {{object, locked, mesh}, API_ObjectID, true, {object}},
    };
    for (const Case& c : cases) {
        StandIn::SetSelection(c.selection);
        MV_List<API_Element> elements;
        elements.Insert(API_Element{}, -1);  // dropped by clear first
        ASSERT_TRUE(CollectElements(elements, true, c.type, c.onlyEditable, true, -1));
        EXPECT_TRUE(Same(Guids(elements), c.expected));
        MV_List<API_Elem_Head> heads;
        heads.Insert(API_Elem_Head{}, -1);  // kept without clear first
        ASSERT_TRUE(CollectSelectedElemHeads(heads, false, c.type, c.onlyEditable, true, -1));
        // The blank head inserted above stays at index 0, so the list is one longer than expected
        // and the collected heads start at index 1.
        ASSERT_EQ(size_t(heads.count), c.expected.size() + 1);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(SameGuid(heads[Int32(i) + 1].guid, c.expected[i]));
    }
}

TEST_F(CollectionTest, ScanObservesTaggedElementsButHatchesAndRoadSections)
{
    struct Case {
        Int16 type;
        Int32 kind;
        bool observed;
    };
    // The last four rows must stay unobserved: the outline hatch, the road section, the untagged
    // object, and a mesh whose point kind does not belong to its type.
    const Case cases[] = {
        {API_HotspotID, ElemKindPoint, true},       {API_LineID, ElemKindBreakLine, true},
        {API_MeshID, ElemKindTerrain, true},        {API_ObjectID, ElemKindContourLines, true},
        {API_ObjectID, ElemKindRoad, true},         {API_ObjectID, ElemKindPlateau, true},
        {API_ObjectID, ElemKindPaint, true},        {API_ObjectID, ElemKindBuilding, true},
        {API_ObjectID, ElemKindWall, true},         {API_ObjectID, ElemKindSidewalk, true},
        {API_ObjectID, ElemKindBasin, true},        {API_ObjectID, ElemKindLevelMarker, true},
        {API_ObjectID, ElemKindPointMarker, true},  {API_ObjectID, ElemKindRetainingWall, true},
        {API_ObjectID, ElemKindSlopeRange, true},   {API_ObjectID, ElemKindBody, true},
        {API_HatchID, ElemKindOutline, false},      {API_ObjectID, ElemKindRoadSection, false},
        {API_ObjectID, 0, false},                   {API_MeshID, ElemKindPoint, false},
    };
    // Filled in the order of the table, so guids[i] is the element of cases[i]; the final loop
    // depends on that.
    std::vector<API_Guid> guids;
    for (const Case& c : cases)
        guids.push_back(Add(c.type, c.kind));
    ScanProjectElements();
    const std::vector<API_Guid> observedGuids = observed_elements::ObservedMoving(guids);
    for (size_t i = 0; i < guids.size(); ++i) {
        SCOPED_TRACE(i);
        // The observed list holds only the elements that reacted, so its positions do not match
        // the table and each guid has to be searched for.
        const bool reached = std::any_of(observedGuids.begin(), observedGuids.end(),
                                         [&](const API_Guid& g) { return SameGuid(g, guids[i]); });
        EXPECT_EQ(reached, cases[i].observed);
    }
}

}  // namespace
