// tests/host/TerrainHostTest.cpp - the host calls the add-on's terrain makes beside its 3D model.
//
// The story list with levels and the current story ('GSTO'), the mesh tool's defaults with
// their memo, a mesh's element ID text written through its memo and read back ('GEIS'), and
// building materials (attribute type 17) with the two pens of their cut fill.
#include "GSRoot.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInProject.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/StoredMemos.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using host_table_testing::Slot;
using project_builders::Record;

class TerrainHostTest : public ::testing::Test {
protected:
    void SetUp() override { host_table_testing::FreshHost(); }
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }
};

TEST_F(TerrainHostTest, TheStoryListGivesEachStorysLevelAndTheCurrentOne)
{
    API_StoryInfo info{};
    ASSERT_EQ(Slot<HostProc_Environment>(Slot_Environment)(0, APICode("GSTO"), &info, nullptr),
              NoError);
    ASSERT_NE(info.data, nullptr);
    // The number of stories is worked out from the handle's byte size, then checked against the
    // index range: stories -1 to 2 would need 2 - (-1) + 1 = 4 records.
    const Int32 count = BMGetHandleSize(GSHandle(info.data)) / Int32(sizeof(API_StoryType));
    EXPECT_EQ(count, info.lastStory - info.firstStory + 1);
    for (Int32 i = 0; i < count; ++i) {
        EXPECT_EQ((*info.data)[i].index, info.firstStory + i);
        // Levels rise by 3.0 a story from 0 at story 0, so story 2 lies at 6.0 and story -1 at
        // -3.0. Such small whole numbers are exact in a double, hence the plain equality.
        EXPECT_EQ((*info.data)[i].level, 3.0 * (info.firstStory + i));
    }
    EXPECT_EQ(info.actStory, 0);
    // The caller frees the list. The kill works on this untyped copy of the handle, so info.data
    // keeps its old value and must not be read afterwards.
    GSHandle data = GSHandle(info.data);
    BMKillHandle(&data);
    EXPECT_EQ(Slot<HostProc_Environment>(Slot_Environment)(0, APICode("GSTO"), nullptr, nullptr),
              APIERR_BADPARS);
}

TEST_F(TerrainHostTest, TheMeshToolsDefaultsComeWithAnEmptyMemoOnTheCurrentStory)
{
    // A fresh host stands on story 0, so moving to story 1 first shows that the defaults follow
    // the current story.
    API_StoryCmdType go{};
    go.action = APIStory_GoTo;
    go.index = 1;
    ASSERT_EQ(Slot<HostProc_Environment>(Slot_Environment)(0, APICode("CSTO"), &go, nullptr),
              NoError);
    API_Element mesh = Record(API_MeshID);
    API_ElementMemo memo{};
    ASSERT_EQ(Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults)(0, &mesh, &memo),
              NoError);
    EXPECT_EQ(mesh.header.typeID, API_MeshID);
    EXPECT_EQ(mesh.header.floorInd, 1) << "the current story";
    EXPECT_EQ(mesh.header.layer, 1);
    EXPECT_EQ(mesh.mesh.skirtDisplay, 1);
    EXPECT_GT(mesh.mesh.skirtLevel, 0.0);
    EXPECT_GT(mesh.mesh.contPen, 0);
    EXPECT_EQ(mesh.mesh.buildingMaterial, 1);
    EXPECT_EQ(memo.coords, nullptr) << "no polygon yet";
    EXPECT_EQ(memo.meshPolyZ, nullptr);
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
    // Changed defaults are what the tool gives next.
    mesh.mesh.skirtLevel = 4.5;
    API_Element mask{};
    // Setting one byte of the double is enough to mark the field as changed; the rest of the mask
    // stays zero.
    std::memset(&mask.mesh.skirtLevel, 0xFF, 1);
    ASSERT_EQ(Slot<HostProc_Element_ChangeDefaults>(Slot_Element_ChangeDefaults)(0, &mesh,
                                                                                  nullptr, &mask),
              NoError);
    API_Element again = Record(API_MeshID);
    ASSERT_EQ(Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults)(0, &again, nullptr),
              NoError);
    EXPECT_EQ(again.mesh.skirtLevel, 4.5);
}

TEST_F(TerrainHostTest, AMeshsIdTextGoesInWithItsMemoAndComesBackByGuid)
{
    terrain_shapes::Terrain terrain;
    // The four corners lie on one plane, 1 + 0.1x + 0.1y: the corner (10, 10) gets height 3.
    terrain.contours = {{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 2}}};
    API_Element mesh = Record(API_MeshID);
    StandIn::StoredMemo memo = stored_memos::MemoOf(terrain);
    const std::u16string id = u"TERRAIN";
    std::vector<GS::UniChar> units(id.begin(), id.end());
    // The range copied from the string leaves out its terminator, so it is added here: 7 letters
    // and a zero make 8 units.
    units.push_back(0);
    memo.parts[StandIn::MemoElemInfo] = stored_memos::BytesOf(units);
    StandIn::BeginStep(u"mesh");
    ASSERT_EQ(StandIn::CreateStoredElement(&mesh, memo), NoError);
    StandIn::EndStep();
    // The buffer starts zeroed, so the string built from it ends properly even if the call fails
    // and writes nothing. EXPECT is used because ASSERT cannot return from a lambda that yields a
    // value.
    const auto idOf = [&] {
        GS::UniChar text[API_ElemInfoStringLen] = {};
        API_Guid guid = mesh.header.guid;
        EXPECT_EQ(Slot<HostProc_Database>(Slot_Database)(0, APICode("GEIS"), &guid, text), NoError);
        return std::u16string(text);
    };
    EXPECT_EQ(idOf(), u"TERRAIN");
    // The terrain editor writes a new text with the settings it changes (an empty mask here).
    API_ElementMemo handles{};
    const std::u16string renamed = u"Hill top";
    handles.elemInfoString = reinterpret_cast<GS::UniChar**>(
        BMAllocateHandle(Int32((renamed.size() + 1) * sizeof(GS::UniChar)), 0, 0));
    // The copy below writes the 8 characters without a terminator; zeroing all 9 units first
    // supplies it.
    std::memset(*handles.elemInfoString, 0, (renamed.size() + 1) * sizeof(GS::UniChar));
    renamed.copy(*handles.elemInfoString, renamed.size());
    API_Element values = mesh;
    API_Element mask{};
    API_Elem_Head head = mesh.header;
    StandIn::BeginStep(u"rename");
    ASSERT_EQ(Slot<HostProc_Element_ChangeParameters>(Slot_Element_ChangeParameters)(
                  0, &head, 1, &values, &handles, &mask),
              NoError);
    StandIn::EndStep();
    // Freed before the text is read back, so the next check passes only if the host kept its own
    // copy.
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &handles);
    EXPECT_EQ(idOf(), u"Hill top");
    API_Guid unknown = APINULLGuid;
    GS::UniChar text[API_ElemInfoStringLen];
    EXPECT_EQ(Slot<HostProc_Database>(Slot_Database)(0, APICode("GEIS"), &unknown, text),
              APIERR_BADID);
}

TEST_F(TerrainHostTest, BuildingMaterialsAreAttributesOfType17WithTheirCutFillsPens)
{
    Int32 count = 0;
    ASSERT_EQ(Slot<HostProc_Attribute_GetNum>(Slot_Attribute_GetNum)(0, API_BuildingMaterialID,
                                                                      &count),
              NoError);
    EXPECT_EQ(count, 20);
    // The first index, one in between and the last of the 20.
    for (Int16 index : {Int16(1), Int16(7), Int16(20)}) {
        API_Attribute material{};
        material.header.typeID = API_BuildingMaterialID;
        material.header.index = index;
        ASSERT_EQ(Slot<HostProc_Attribute_Get>(Slot_Attribute_Get)(0, &material), NoError);
        EXPECT_EQ(material.buildingMaterial.cutFillPen, index);
        // The two pens differ for every index, 7 and 27 for material 7, so swapping them would
        // fail the test.
        EXPECT_EQ(material.buildingMaterial.cutFillBGPen, 20 + index);
        EXPECT_EQ(material.buildingMaterial.cutFill, 65);
        EXPECT_EQ(std::string(material.header.name), "Building Material " + std::to_string(index));
    }
    API_Attribute missing{};
    missing.header.typeID = API_BuildingMaterialID;
    // Indices start at 1, so 21 is the first one past the end.
    missing.header.index = 21;
    EXPECT_EQ(Slot<HostProc_Attribute_Get>(Slot_Attribute_Get)(0, &missing), APIERR_BADINDEX);
}

}  // namespace
