// tests/model/ProjectConversionTest.cpp - the conversion of an earlier version's project on the
// stand-in: its macro names, the tags it must leave alone, the terrain outlines it must keep,
// its result, and the stop of the relink step when a site-object part is missing.
//
// The project is the scenario fixture (tests/scenarios/data/legacy-project.json), opened with
// the build's library active; elements by their place in the host's order (0: the terrain).
#include "SiteObjectFixture.h"

#include "model/ElemTag.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"

#include "StandInDialogs.h"
#include "StandInLibrary.h"

#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string FixtureFile =
    (fs::path(GLEBIXON_TESTS_DIR) / "scenarios/data/legacy-project.json").string();

constexpr const char* TerrainGuid = "00000012-0000-4000-8000-0000000000AA";
enum FixtureElement { Terrain = 0, ContourLines = 1, RoadResult = 2, PointObject = 6 };

class ProjectConversion : public SiteObjectTest {
protected:
    void SetUp() override
    {
        SiteObjectTest::SetUp();
        std::string error;
        ASSERT_TRUE(StandIn::OpenProjectFile(FixtureFile, &error)) << error;
    }
    static API_Element At(size_t place)
    {
        API_Element element{};
        element.header.guid = StandIn::ElementList().at(place);
        return Reread(element);
    }
    static API_DatabaseInfo FloorPlan()
    {
        API_DatabaseInfo database{};
        EXPECT_EQ(ACAPI_Database(APICode("GDAT"), &database), NoError);
        return database;
    }
    static GSErrCode Convert()
    {
        const API_DatabaseInfo database = FloorPlan();
        GSErrCode err = APIERR_GENERAL;
        StandIn::UserAction("convert", [&] {
            MV_List<MV_String> names;
            MV_List<MV_String> identities;
            err = ConvertLegacyProject(names, identities, database);
            return true;
        });
        return err;
    }
    static std::vector<char> UserData(const API_Element& element)
    {
        std::vector<char> data;
        StandIn::ElementUserData(element.header.guid, &data);
        return data;
    }
};

TEST_F(ProjectConversion, MacroNamesAre45CharactersUnlessTheTailIsLonger)
{
    const API_Guid g = At(Terrain).header.guid;
    const std::string guid = GuidText(g);
    const struct {
        const char* oldIdentity;
        std::string expected;
    } cases[] = {
        {"12_345", "CL0000" + guid + "345"},
        {"12_", "CL0000000" + guid},
        {"12", "CL00000" + guid + "12"},  // no underscore: the whole text is the suffix
        {"12_12345678", "C" + guid + "12345678"},
        {"12_123456789", guid + "123456789"},
        {"12_1234567890", guid + "1234567890"},  // a longer tail stands alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldIdentity);
        EXPECT_EQ(Str(ConvertedMacroName(g, MV_String(c.oldIdentity))), c.expected);
    }
}

TEST_F(ProjectConversion, TagsOfTheCurrentLayoutAreLeftAsTheyAre)
{
    // Current tags of the kinds the conversion visits, on fresh elements of the project.
    const API_Element mesh = At(Terrain);
    const API_Element body = Place("GX3_ROAD", {{"IDterrain", 0}, {"IDresult", 0}, {"IDfill", 0},
                                                {"IDcut", 0}, {"IDoriginal", 0}});
    const API_Element contour = Place("GX3_CONTOURLINES", {{"IDterrain", 0}});
    const API_Element slopes = Place("GX4_SLOPE_RANGE");
    const API_Element point = Place(nullptr);
    API_Element line{};
    line.header.typeID = API_LineID;
    line.header.guid = StandIn::AddElement(line);
    const struct {
        const API_Element* element;
        Int32 kind;
        void (*fill)(ElemInfo&);
    } cases[] = {
        {&body, ElemKindRoad,
         [](ElemInfo& i) { i.resultLink = i.terrainLink = i.roadLink = MV_String(TerrainGuid); }},
        {&contour, ElemKindContourLines,
         [](ElemInfo& i) {
             i.contourTerrainName = MV_String("12_345");  // looks like an old identity
             i.terrainLink = MV_String(TerrainGuid);
         }},
        {&slopes, ElemKindSlopeRange, [](ElemInfo& i) { i.terrainLink = MV_String(TerrainGuid); }},
        {&point, ElemKindPoint,
         [](ElemInfo& i) {
             i.height = 2.5;
             i.code = MV_String("P9");
             i.comment = MV_String("kept");
         }},
    };
    std::vector<std::vector<char>> before;
    for (const auto& c : cases) {
        ElemInfo info;
        ResetElemInfo(info);
        c.fill(info);
        ASSERT_TRUE(StandIn::UserAction("tag", [&] {
            return WriteElemTag(info, c.kind, c.element->header);
        }));
        before.push_back(UserData(*c.element));
    }
    ElemInfo terrainInfo;
    ResetElemInfo(terrainInfo);
    terrainInfo.guid = mesh.header.guid;
    terrainInfo.number = 345;
    ASSERT_TRUE(StandIn::UserAction("tag", [&] {
        return WriteElemTag(terrainInfo, ElemKindTerrain, mesh.header);
    }));
    const std::vector<char> terrainBefore = UserData(mesh);

    EXPECT_EQ(Convert(), NoError);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(UserData(*cases[i].element), before[i]) << "kind " << cases[i].kind;
    EXPECT_EQ(UserData(mesh), terrainBefore);
    EXPECT_EQ(TagText(mesh, 53), std::string(TerrainGuid) + "_345");
    EXPECT_EQ(Param(body, "IDresult"), "0");  // the markers are no element numbers
    EXPECT_EQ(TagText(line, 0), "none");
}

TEST_F(ProjectConversion, LegacyTerrainsKeepTheirArcs)
{
    const auto arcs = [] {
        API_ElementMemo memo{};
        EXPECT_EQ(ACAPI_Element_GetMemo(At(Terrain).header.guid, &memo, SiteObjectMemoMask),
                  NoError);
        const Int32 size =
            memo.parcs != nullptr ? BMGetHandleSize(reinterpret_cast<GSHandle>(memo.parcs)) : 0;
        ACAPI_DisposeElemMemoHdls(&memo);
        return size / Int32(sizeof(API_PolyArc));
    };
    ASSERT_EQ(arcs(), 1);
    EXPECT_EQ(Convert(), NoError);
    EXPECT_EQ(TagText(At(Terrain), 53), std::string(TerrainGuid) + "_345");
    EXPECT_EQ(arcs(), 1);
    EXPECT_EQ(At(Terrain).mesh.poly.nArcs, 1);
}

TEST_F(ProjectConversion, AFailedStoreIsReported)
{
    const API_DatabaseInfo database = FloorPlan();
    MV_List<MV_String> names;
    MV_List<MV_String> identities;
    // Outside an undo step the host refuses every store.
    EXPECT_NE(ConvertLegacyProject(names, identities, database), NoError);
    EXPECT_EQ(TagText(At(Terrain), 28), "12_345");
    StandIn::TakeScenarioFailures();
    EXPECT_EQ(Convert(), NoError);
    EXPECT_EQ(TagText(At(Terrain), 28), "");
}

TEST_F(ProjectConversion, WithoutOneSitePartNothingIsRelinkedButTheSimpleTagsAreConverted)
{
    // The same library without the slope-range part, in place of the build's folder, and the
    // project opened again over it.
    const fs::path folder = fs::temp_directory_path() / ("h13-library-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(GLEBIXON_LIBRARY_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder / "GX4_SLOPE_RANGE.gsm");
    ASSERT_TRUE(StandIn::RemoveLibraryFolder(GLEBIXON_LIBRARY_DIR));
    ASSERT_TRUE(StandIn::AddLibraryFolder(folder.string()));
    std::string error;
    ASSERT_TRUE(StandIn::OpenProjectFile(FixtureFile, &error)) << error;
    ASSERT_EQ(PartIndex("GX3_CONTOURLINES"), At(ContourLines).object.libInd);
    ASSERT_EQ(PartIndex("GX4_SLOPE_RANGE"), -1);

    // The lookup of the missing part asks for the library; the user cancels.
    StandIn::DialogAnswer cancel;
    ASSERT_TRUE(StandIn::ParseDialogAnswer("folder cancel", &cancel, &error)) << error;
    StandIn::QueueDialogAnswer(cancel);
    EXPECT_EQ(Convert(), NoError);
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    EXPECT_EQ(TagText(At(Terrain), 53), std::string(TerrainGuid) + "_345");
    EXPECT_EQ(TagText(At(PointObject), 27), "P7");
    EXPECT_EQ(TagText(At(ContourLines), 28), "12_345");  // still the older layout
    EXPECT_EQ(TagText(At(RoadResult), 203), "");
    EXPECT_EQ(Param(At(ContourLines), "macro_name"), "CL_12_345");
    fs::remove_all(folder);
}

}  // namespace
