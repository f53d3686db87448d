// tests/model/SiteLinksTest.cpp - site-object links on the stand-in: reading the role and the
// links, cutting them, carrying terrain values and flags into parameters, road sections.
#include "SiteObjectFixture.h"

#include "model/ElemTag.h"
#include "model/SiteLinks.h"

#include <functional>

namespace {

// The three GUIDs differ in their first field and in their last byte, so a link that lands in the
// wrong output is noticed.
const API_Guid G1 = {0x11, 0, 0x4000, 0x80, 0, {0, 0, 0, 0, 0, 1}};
const API_Guid G2 = {0x22, 0, 0x4000, 0x80, 0, {0, 0, 0, 0, 0, 2}};
const API_Guid G3 = {0x33, 0, 0x4000, 0x80, 0, {0, 0, 0, 0, 0, 3}};

// Compares the bytes of the whole structure; its fields fill 16 bytes without padding, so equal
// fields mean equal bytes.
bool Same(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

class SiteLinks : public SiteObjectTest {
protected:
    // A road body of the role with every link marker 0 and a tag linking G1 (result), G2 (fill),
    // the null GUID (cut), G3 (terrain) and G1 (road).
    API_Element Body(const char* role)
    {
        // The markers start at 0 so that a test can tell an untouched marker (0) from one that
        // unlinking has set to -1.
        const API_Element body =
            Place("GX3_ROAD", {{"operatore", 0, role}, {"IDresult", 0}, {"IDcut", 0},
                               {"IDfill", 0}, {"IDterrain", 0}});
        ElemInfo info;
        ResetElemInfo(info);
        info.resultLink = MV_String(GuidText(G1).c_str());
        info.fillLink = MV_String(GuidText(G2).c_str());
        // The cut link is the written null GUID, not an empty text, so reading it goes through the
        // parser like the other links.
        info.cutLink = MV_String(GuidText(APINULLGuid).c_str());
        info.terrainLink = MV_String(GuidText(G3).c_str());
        // The road link repeats the result link, which is why G1 is expected at both places after
        // unlinking from the terrain.
        info.roadLink = info.resultLink;
        EXPECT_TRUE(StandIn::UserAction("tag", [&] {
            return WriteElemTag(info, ElemKindRoad, body.header);
        }));
        return body;
    }
    static API_Element Missing()
    {
        API_Element element{};
        element.header.typeID = API_ObjectID;
        // G3 is also the terrain link in the tag that Body writes. The links are handled as texts
        // there, so the element they name need not exist.
        element.header.guid = G3;  // no such element
        return element;
    }
};

TEST_F(SiteLinks, RoleIsReadForBodyKindsOnly)
{
    const API_Element body = Body("cut");
    const struct {
        Int32 kind;
        bool onBody;
        bool result;
        const char* role;
    } cases[] = {
        {ElemKindContourLines, false, true, ""},  // not read at all: the element is missing
        {ElemKindBuilding, false, true, ""},
        {ElemKindRoad, true, true, "cut"},
        {ElemKindBody, true, true, "cut"},
        {ElemKindSidewalk, false, false, ""},  // a body kind must read: a missing element fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RoadLP lp(c.kind);
        // The role starts with a stale text: the empty results below show that it is cleared both
        // when the kind is not read and when the read fails.
        MV_String role("old");
        EXPECT_EQ(ReadOperatorName(lp, c.onBody ? body : Missing(), role), c.result);
        EXPECT_EQ(Str(role), c.role);
        // After the call the LP must hold no parameter list, on success and on failure alike, so
        // nothing points to a list that belonged to the call.
        EXPECT_EQ(lp.params.params, nullptr);
    }
}

TEST_F(SiteLinks, LinksAreParsedFromTheTagAndANullCutStaysNull)
{
    const API_Element body = Body("fill");
    const API_Element marker = Place("GX3_LEVEL_MARKER");  // no "operatore"
    // All three outputs start as G3, which is none of the expected values (G1, null, G2), so an
    // output that was never written would fail.
    API_Guid result = G3, cut = G3, fill = G3;
    MV_String role;
    RoadLP lp(ElemKindRoad);
    ASSERT_TRUE(ReadSiteObjectLinks(lp, body, &result, &cut, &fill, &role, ElemKindRoad, false));
    EXPECT_TRUE(Same(result, G1));
    EXPECT_TRUE(Same(fill, G2));
    EXPECT_TRUE(Same(cut, APINULLGuid));
    EXPECT_EQ(Str(role), "fill");
    // Outputs not asked for are left alone; a role that cannot be read fails.
    EXPECT_TRUE(ReadSiteObjectLinks(lp, body, nullptr, &cut, nullptr, nullptr, ElemKindRoad, true));
    EXPECT_FALSE(
        ReadSiteObjectLinks(lp, marker, &result, nullptr, nullptr, &role, ElemKindRoad, false));
    // Terrain goes from G1 to G3 with the successful read, then to the null GUID when the element
    // is missing: a failed read must not leave the previous link in place.
    API_Guid terrain = G1;
    EXPECT_TRUE(ReadSiteObjectParams(lp, ElemKindRoad, body, terrain, false));
    EXPECT_TRUE(Same(terrain, G3));
    EXPECT_FALSE(ReadSiteObjectParams(lp, ElemKindRoad, Missing(), terrain, false));
    EXPECT_TRUE(Same(terrain, APINULLGuid));
}

TEST_F(SiteLinks, UnlinkingFromTheTerrainKeepsTheTripleUnlinkingClearsEverything)
{
    const std::string none = GuidText(APINULLGuid);
    // Unlinking from the terrain touches one marker and one link: IDterrain goes to -1 and the
    // terrain link to the null GUID, while result, fill and road stay. Unlinking wholly sets all
    // four markers to -1 and nulls the links, except that the road link becomes an empty text
    // instead of the null GUID.
    const struct {
        bool wholly;
        const char* markers[4];  // IDresult, IDcut, IDfill, IDterrain afterwards
        std::string result, fill, terrain, road;
    } cases[] = {
        {false, {"0", "0", "0", "-1"}, GuidText(G1), GuidText(G2), none, GuidText(G1)},
        {true, {"-1", "-1", "-1", "-1"}, none, none, none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wholly);
        // Each case needs a new body, since the first unlinking already changes the markers and
        // the tag.
        const API_Element body = Body("result");
        RoadLP lp(ElemKindRoad);
        ASSERT_TRUE(StandIn::UserAction("unlink", [&] {
            return c.wholly ? UnlinkSiteObject(lp, body, ElemKindRoad)
                            : UnlinkFromTerrain(lp, ElemKindRoad, body);
        }));
        const char* names[4] = {"IDresult", "IDcut", "IDfill", "IDterrain"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Param(body, names[i]), c.markers[i]) << names[i];
        // The kind character must survive, so the body still counts as a tagged road after
        // unlinking. The link texts follow at 203 (result), 253 (fill), 303 (cut), 353 (terrain)
        // and 403 (road); the cut link was null from the start and so reads the same in both
        // cases.
        EXPECT_EQ(TagText(body, 0), "C");
        EXPECT_EQ(TagText(body, 203), c.result);
        EXPECT_EQ(TagText(body, 253), c.fill);
        EXPECT_EQ(TagText(body, 303), none);
        EXPECT_EQ(TagText(body, 353), c.terrain);
        EXPECT_EQ(TagText(body, 403), c.road);
        EXPECT_EQ(lp.params.params, nullptr);
    }
}

TEST_F(SiteLinks, FlagsAndSkirtValuesAreWrittenAndApplied)
{
    // The mesh is only a source of values and is never placed in the project; WriteSkirtParams
    // takes the material and the level from this structure.
    API_Element mesh{};
    mesh.header.typeID = API_MeshID;
    mesh.mesh.sideMat = 42;
    mesh.mesh.skirtLevel = 3.5;
    // Builds the call for one pair of flags. The flags are captured by value because they are gone
    // when the outer lambda returns; the mesh is captured by reference and lives until the end of
    // the test.
    const auto skirt = [&mesh](bool material, bool level) {
        return [&mesh, material, level](RoadLP& lp, const API_Element& e) {
            return WriteSkirtParams(lp, e, mesh, material, level);
        };
    };
    // The change_level parameter is the reverse of the argument: false writes 1 and true writes 0.
    // It starts at 7, so both cases prove that a write took place.
    const struct {
        const char* what;
        std::function<bool(RoadLP&, const API_Element&)> run;
        const char* name;
        const char* expected;
    } cases[] = {
        {"skirt material only", skirt(true, false), "mesh_skirt_material", "42"},
        {"skirt material only leaves the skirt", skirt(true, false), "mesh_skirt", "0.25"},
        {"skirt only", skirt(false, true), "mesh_skirt", "3.5"},
        {"change level off",
         [](RoadLP& lp, const API_Element& e) { return SetChangeLevelParam(lp, e, false); },
         "change_level", "1"},
        {"change level on",
         [](RoadLP& lp, const API_Element& e) { return SetChangeLevelParam(lp, e, true); },
         "change_level", "0"},
        {"macro name",
         [](RoadLP& lp, const API_Element& e) { return ClearMacroName(lp, e); }, "macro_name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, with start values that differ from the expected ones; only
        // mesh_skirt must keep its 0.25 when the material alone is asked for.
        const API_Element body = Place("GX3_ROAD", {{"mesh_skirt", 0.25},
                                                    {"change_level", 7},
                                                    {"macro_name", 0, "CL_old"}});
        RoadLP lp(ElemKindRoad);
        EXPECT_TRUE(StandIn::UserAction("write", [&] { return c.run(lp, body); }));
        EXPECT_EQ(Param(body, c.name), c.expected);
    }
    // Neither flag: true without reading the element; a failed read fails.
    RoadLP lp(ElemKindRoad);
    EXPECT_TRUE(WriteSkirtParams(lp, Missing(), mesh, false, false));
    EXPECT_FALSE(WriteSkirtParams(lp, Missing(), mesh, true, false));
    EXPECT_FALSE(ClearMacroName(lp, Missing()));
}

TEST_F(SiteLinks, TerrainValuesGoIntoANewObjectByKind)
{
    // Six different values, so a box written in another order shows: box[4], which is 12, is
    // expected in row 1, column 1 of BB_coor, counted from 0.
    const double box[6] = {1, 2, 3, 11, 12, 13};
    MV_List<MV_CoordLong> a;
    MV_List<MV_CoordLong> b;
    // The lists differ in length so that the node count has one possible source: cuts_enne must
    // become 3, the size of the first list, not 2.
    a.SetSize(3, false);
    b.SetSize(2, false);
    const TerrainValues terrain{box, a, b, 42, 3.5, -2.0, 9.0};
    // Each part starts with material 7 and 0.5 in the three levels.
    struct Written {
        const char* name;
        double value;
    };
    // The kind decides what is written. A road takes material, skirt and both levels; paint takes
    // only the material; a basin takes only the nodes; contour lines take nodes and box; for a
    // building, an outline or kind 20 the checked values stay as they were. The nodes flag says
    // whether cuts_enne becomes 3 or stays 0.
    const struct {
        Int32 kind;
        const char* part;
        bool nodes;
        std::vector<Written> expected;
    } cases[] = {
        {ElemKindRoad, "GX3_ROAD", true,
         {{"mesh_skirt_material", 42}, {"mesh_skirt", 3.5}, {"mesh_min_level", -2},
          {"mesh_max_level", 9}}},
        {ElemKindPaint, "GX3_PAINTER", true,
         {{"mesh_skirt_material", 42}, {"mesh_skirt", 0.5}, {"mesh_min_level", 0.5},
          {"mesh_max_level", 0.5}}},
        {ElemKindBasin, "GX3_BASIN", true, {{"mesh_skirt_material", 7}}},
        {ElemKindBuilding, "GX3_BUILDING", false,
         {{"mesh_skirt_material", 7}, {"mesh_skirt", 0.5}}},
        {ElemKindContourLines, "GX3_CONTOURLINES", true, {}},
        {ElemKindOutline, "GX3_ROAD", false, {{"mesh_skirt_material", 7}}},
        {20, "GX3_ROAD", false, {{"mesh_skirt", 0.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const bool skirted = c.kind != ElemKindContourLines;
        API_AddParType** params =
            skirted ? Params(c.part, {{"mesh_skirt_material", 7},
                                      {"mesh_skirt", 0.5},
                                      {"mesh_min_level", 0.5},
                                      {"mesh_max_level", 0.5}})
                    : Params(c.part, {});
        ASSERT_NE(params, nullptr);
        // One class serves all kinds here, because only the contour-lines kind depends on it. The
        // kind that counts is the one given to WriteTerrainParams, not the 0 given to the
        // constructor.
        ContourLineLP lp(0);
        lp.params.Attach(params);
        EXPECT_TRUE(WriteTerrainParams(terrain, lp, c.kind));
        for (const Written& w : c.expected)
            EXPECT_DOUBLE_EQ(lp.params.GetRealByName(MV_String(w.name)), w.value) << w.name;
        EXPECT_EQ(lp.params.GetRealCell(MV_String("cuts_enne"), 0, 0), c.nodes ? 3.0 : 0.0);
        if (c.kind == ElemKindContourLines) {
            EXPECT_DOUBLE_EQ(lp.params.GetRealCell(MV_String("BB_coor"), 1, 1), 12.0);
        }
        // The LP lives on until the end of the loop body, so it must let go of the list before the
        // list is freed; the test owns the handle it got from Params.
        lp.params.Attach(nullptr);
        ACAPI_DisposeAddParHdl(&params);
    }
    // The box needs the contour-lines class.
    API_AddParType** params = Params("GX3_CONTOURLINES", {});
    RoadLP road(0);
    road.params.Attach(params);
    // The same call succeeded above with a ContourLineLP; with a RoadLP the contour-lines kind
    // must be refused, not written in part as a success.
    EXPECT_FALSE(WriteTerrainParams(terrain, road, ElemKindContourLines));
    road.params.Attach(nullptr);
    ACAPI_DisposeAddParHdl(&params);
}

TEST_F(SiteLinks, RoadSectionsAreRoadsWithANonZeroSection)
{
    const Int32 road = PartIndex("GX3_ROAD");
    const API_Element withSection = Place("GX3_ROAD", {{"sezione", 1}});
    const API_Element plain = Place("GX3_ROAD", {{"sezione", 0}});
    const API_Element building = Place("GX3_BUILDING");
    const API_Element second = Place("GX3_ROAD", {{"sezione", 2}});
    // The two rejected elements stand next to each other between the two accepted ones, so a
    // filter that skips an entry after removing one would keep the building.
    const struct {
        const API_Element* element;
        bool section;
    } cases[] = {{&withSection, true}, {&plain, false}, {&building, false}, {&second, true}};
    for (const auto& c : cases)
        EXPECT_EQ(RoadHasSection(*c.element, road), c.section);
    MV_List<API_Guid> guids;
    // Position -1 appends, so the list has the order of the cases; the checks below expect the
    // filter to keep that order.
    for (const auto& c : cases)
        guids.Insert(c.element->header.guid, -1);
    ASSERT_TRUE(CollectRoadGuids(guids, road));
    ASSERT_EQ(guids.count, 2);
    EXPECT_TRUE(Same(guids[0], withSection.header.guid));
    EXPECT_TRUE(Same(guids[1], second.header.guid));
    // Nothing to collect is a success, not an error.
    MV_List<API_Guid> empty;
    EXPECT_TRUE(CollectRoadGuids(empty, road));
}

TEST_F(SiteLinks, TagFieldsAreReadWhateverTheKindCharacterAndPointNumbersSplitOff)
{
    const API_Element element = Place(nullptr);
    // A point's stored code is split into its letters and its trailing number: "A12" gives "A" and
    // 12, "A" alone gives number 0, and "12" gives an empty code. Kinds 0 and 20 succeed as well
    // but leave code and number empty.
    const struct {
        Int32 kind;
        const char* code;  // stored at the point code's offset
        bool result;
        const char* readCode;
        Int32 number;
    } cases[] = {
        {ElemKindPoint, "A12", true, "A", 12},
        {ElemKindPoint, "A", true, "A", 0},
        {ElemKindPoint, "12", true, "", 12},
        {0, "A12", true, "", 0},
        {20, "A12", true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The tag carries a road's character although a point is asked for: the kind passed in
        // chooses the fields, not the character stored at offset 0.
        SetTagBytes(element, {{0, "C"}, {1, "2.5"}, {27, c.code}});  // a road character
        ElemInfo info;
        EXPECT_EQ(ReadElemTagFields(info, c.kind, element, true), c.result);
        EXPECT_EQ(Str(info.code), c.readCode);
        EXPECT_EQ(info.pointNumber, c.number);
    }
    ElemInfo info;
    EXPECT_FALSE(ReadElemTagFields(info, ElemKindPoint, Missing(), false));
}

// Every kind reads only its own fields; a kind without fields (17 among them) still needs the
// record, one outside 1 to 19 only the user data.
TEST_F(SiteLinks, TagFieldsByKindAndWhatEachKindNeeds)
{
    const API_Element tagged = Place(nullptr);
    // Every field has its own text, so a kind that reads a field of another kind is caught. The
    // code at 27 is bait: none of the kinds below may pick it up.
    SetTagBytes(tagged, {{0, "Z"}, {27, "P7"}, {53, "name"}, {353, "terrain"}, {403, "road"},
                         {503, "1.5"}, {523, "-2"}, {543, "300"}});
    const API_Element untagged = Place(nullptr);
    const API_Element shortBlock = Place(nullptr);
    // 599 bytes are too few for a tag, so the terrain kind must fail on this block, while kind 20
    // succeeds because it needs only some user data to be there.
    GSHandle data = BMAllocateHandle(599, 0, 0);
    std::memset(*data, 0, 599);
    API_ElementUserData userData{};
    userData.dataVersion = 2;
    userData.dataHdl = data;
    ASSERT_TRUE(StandIn::UserAction("tag", [&] {
        return ACAPI_Element_SetUserData(&shortBlock.header, &userData) == NoError;
    }));
    BMKillHandle(&data);
    const struct {
        const char* what;
        const API_Element& element;
        Int32 kind;
        bool result;
        const char* name;
        const char* terrain;
        const char* road;
        double value3;
    } cases[] = {
        {"terrain", tagged, ElemKindTerrain, true, "name", "", "", 300},
        {"wall", tagged, ElemKindWall, true, "", "terrain", "", 0},
        {"road section", tagged, ElemKindRoadSection, true, "", "", "road", 0},
        {"kind 17", tagged, 17, true, "", "", "", 0},
        {"kind 17 without user data", untagged, 17, false, "", "", "", 0},
        {"kind 0 without user data", untagged, 0, false, "", "", "", 0},
        {"a block shorter than a tag", shortBlock, ElemKindTerrain, false, "", "", "", 0},
        {"kind 20 on a short block", shortBlock, 20, true, "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ElemInfo info;
        // The stale name must be gone after every call, also after a failed one: the fields are
        // reset before anything is read.
        info.name = MV_String("stale");
        EXPECT_EQ(ReadElemTagFields(info, c.kind, c.element, false), c.result);
        EXPECT_EQ(Str(info.name), c.name);
        EXPECT_EQ(Str(info.terrainLink), c.terrain);
        EXPECT_EQ(Str(info.roadLink), c.road);
        EXPECT_EQ(Str(info.code), "");
        EXPECT_EQ(info.value3, c.value3);
    }
}

// With the switch the tag is read from the floor plan when the 3D window is in front; the 3D
// database is current again afterwards, whether the read succeeded or not.
TEST_F(SiteLinks, TagFieldsFromThe3DWindow)
{
    const API_Element tagged = Place(nullptr);
    SetTagBytes(tagged, {{0, "1"}, {1, "4.25"}, {27, "K12"}});
    const API_Element untagged = Place(nullptr);
    const API_Element missing = Missing();
    // The elements are placed and tagged before the window changes, so they belong to the floor
    // plan and can be reached from the 3D window only through the switch.
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    const struct {
        const char* what;
        const API_Element& element;
        bool switchDatabase;
        bool result;
    } cases[] = {
        {"switched", tagged, true, true},
        {"switched, no user data", untagged, true, false},
        {"switched, no element", missing, true, false},
        {"not switched: the floor plan's element is out of reach", tagged, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ElemInfo info;
        EXPECT_EQ(ReadElemTagFields(info, ElemKindPoint, c.element, c.switchDatabase), c.result);
        // Checked for each case, since a return on failure that skipped the restore would leave
        // the caller working in the floor plan.
        EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_3DModelID);
        // "K12" at offset 27 is read as code "K" and number 12, and "4.25" at offset 1 as the
        // height. After a failed read all three are back at empty or zero.
        EXPECT_EQ(Str(info.code), c.result ? "K" : "");
        EXPECT_EQ(info.pointNumber, c.result ? 12 : 0);
        EXPECT_EQ(info.height, c.result ? 4.25 : 0.0);
    }
}

}  // namespace

namespace {

class SiteLinkValues : public SiteObjectTest {};

TEST_F(SiteLinkValues, PaintOriginIsAppliedOnlyWhenAskedAndThePlateauLevelIsRead)
{
    // Reads the origin back from the stored element, not from the LP. Both coordinates are copied
    // out before the memo is freed, because the list refers to the memo's parameters.
    const auto origin = [](const API_Element& element) {
        API_ElementMemo memo{};
        EXPECT_EQ(ACAPI_Element_GetMemo(element.header.guid, &memo, SiteObjectMemoMask), NoError);
        LPParamList list;
        list.Attach(memo.params);
        const double x = list.GetRealCell(MV_String("origine"), 0, 0);
        const double y = list.GetRealCell(MV_String("origine"), 0, 1);
        ACAPI_DisposeElemMemoHdls(&memo);
        return std::make_pair(x, y);
    };
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply);
        const API_Element paint = Place("GX3_PAINTER");
        // The origin a new object starts with is not assumed; it is measured here and must be
        // unchanged when apply is false, although the call still returns true.
        const auto before = origin(paint);
        PaintLP lp(ElemKindPaint);
        EXPECT_TRUE(StandIn::UserAction("origin", [&] {
            return WritePaintOrigin(lp, paint, API_Coord{3.0, 4.0}, apply);
        }));
        EXPECT_EQ(origin(paint), apply ? std::make_pair(3.0, 4.0) : before);
    }
    const API_Element plateau = Place("GX3_PLATEAU", {{"livello", 2.5}});
    DiggingLP digging(ElemKindPlateau, false);
    // Starts at 0, so the 2.5 can only come from the plateau's livello parameter.
    double level = 0;
    EXPECT_TRUE(ReadDiggingLevel(digging, plateau, level));
    EXPECT_DOUBLE_EQ(level, 2.5);
}

TEST_F(SiteLinkValues, TheObjectToolsDefaultIsARoadSectionOnlyWithTheRoadPartAndASection)
{
    const struct {
        const char* part;
        double section;
        bool expected;
    } cases[] = {{"GX3_ROAD", 1, true}, {"GX3_ROAD", 0, false}, {"GX3_BUILDING", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        API_Element defaults{};
        defaults.header.typeID = API_ObjectID;
        defaults.object.libInd = PartIndex(c.part);
        API_ElementMemo memo{};
        // Only the road part is given a value for sezione; the building's list is left at the
        // part's own values.
        memo.params = std::string(c.part) == "GX3_ROAD" ? Params(c.part, {{"sezione", c.section}})
                                                        : Params(c.part, {});
        // RoadDefaultHasSection takes no argument and looks at the Object tool's default, so each
        // case has to install its part and parameters there first.
        ASSERT_EQ(ACAPI_Element_ChangeDefaults(&defaults, &memo, nullptr), NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
        EXPECT_EQ(RoadDefaultHasSection(), c.expected);
    }
}

TEST(SiteLinkTexts, GuidTextsParseOnlyInTheirExactForm)
{
    // The fourth group of the text holds two one-byte fields: 00 and 7F are written together as
    // 007F. The zeros in front of 01A2B3C4 and 9A check that leading zeros count as digits.
    const API_Guid guid = {0x01A2B3C4, 0xD5E6, 0x0000, 0x00, 0x7F, {0, 0, 0, 0, 0, 0x9A}};
    const struct {
        // The last three texts have the right length and their dashes in place, so only a strict
        // check of each digit rejects them; the usual C number parsers accept a leading space, a
        // 0x prefix or a plus sign.
        std::u16string text;
        bool parses;
    } cases[] = {
        {u"01A2B3C4-D5E6-0000-007F-00000000009A", true},
        {u"01a2b3c4-d5e6-0000-007f-00000000009a", true},  // lower case
        {u"", false},
        {u"01A2B3C4-D5E6-0000-007F-00000000009", false},    // one digit short
        {u"01A2B3C4-D5E6-0000-007F-00000000009AB", false},  // one too many
        {u"01A2B3C4+D5E6-0000-007F-00000000009A", false},
        {u"01A2B3C4-D5E6-0000-007G-00000000009A", false},
        {u" 1A2B3C4-D5E6-0000-007F-00000000009A", false},   // no space for a digit
        {u"0x A2B3C-D5E6-0000-007F-00000000009A", false},   // no prefix
        {u"01A2B3C4-D5E6-0000-+07F-00000000009A", false},   // no sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        MV_String text("");
        text.AppendChars(c.text.data(), UInt32(c.text.size()));
        // A text that does not parse gives the null GUID, with no other sign of failure, so a
        // caller cannot tell it from the written null GUID.
        EXPECT_TRUE(Same(GuidFromText(text), c.parses ? guid : APINULLGuid));
    }
    MV_String written;
    // Writing a GUID and parsing the result must give the same GUID again, which ties the accepted
    // form to the one GuidToString produces.
    EXPECT_TRUE(Same(GuidFromText(GuidToString(written, G2)), G2)) << "the written form";
}

}  // namespace
