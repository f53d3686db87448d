// tests/import/SosiCreateTest.cpp - the elements a SOSI import makes in each mode, the
// worksheet of the drawing, the "SOSI OBJECT" parts, the points of arcs and the locator.
#include "SosiTesting.h"

#include "import/ImportResultsDlgs.h"
#include "import/ImportServices.h"
#include "import/SosiBuild.h"
#include "import/SosiCreate.h"
#include "import/SosiLocator.h"
#include "import/SosiPlace.h"
#include "import/SosiTypes.h"

#include "tests/testing/TagReading.h"

#include "common/LibPartLookup.h"
#include "common/LPParamList.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "model/ElemTag.h"

#include "StandInLibrary.h"
#include "StandInProgress.h"
#include "StandInProject.h"

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

namespace {

using tag_reading::TagOf;

// Projected coordinates: the origin (north, east) 6600000, 500000 and a unit of 1 cm; the
// import offset brings the drawing near the project's origin.
const std::string Origin = "6600000 500000";
const API_Coord Offset{500000.0, 6600000.0};

// One object of each kind, the two boundary lines of a surface with an island, and two objects
// that have nothing to build from.
const std::string Fixture =
    ".PUNKT 1:\n..OBJTYPE Fastmerke\n..NØH\n1000 2000 1234\n"
    ".KURVE 2:\n..OBJTYPE Vegkant\n..NØH\n0 0 100\n0 1000 110\n1000 1000 120\n"
    ".KURVE 3:\n..OBJTYPE Høydekurve\n..HØYDE 45\n..NØ\n0 0\n0 500\n500 500\n500 0\n0 0\n"
    ".BUE 4:\n..OBJTYPE Bue\n..RADIUS 5\n..NØ\n0 0\n0 1000\n"
    ".SIRKEL 5:\n..OBJTYPE Sirkel\n..RADIUS 3\n..NØ\n2000 2000\n"
    ".BEZIER 6:\n..OBJTYPE Kurve\n..NØ\n0 0\n300 100\n600 100\n900 0\n"
    ".TEKST 7:\n..OBJTYPE Navn\n..STRENG \"Storgata\"\n..STRENG \"Bjørnøya\"\n..NØ\n100 100\n"
    ".LINJE 20:\n..OBJTYPE Grense\n..NØ\n0 0\n0 3000\n3000 3000\n3000 0\n0 0\n"
    ".LINJE 21:\n..OBJTYPE Grense\n..NØ\n1000 1000\n1000 2000\n2000 2000\n2000 1000\n1000 1000\n"
    ".FLATE 30:\n..OBJTYPE Bygning\n..REF :20 (:21)\n..NØ\n500 500\n"
    ".PUNKT 40:\n..OBJTYPE Fastmerke\n"
    ".FLATE 41:\n..OBJTYPE Bygning\n..REF :99\n..NØ\n5 5\n";

std::map<Int16, size_t> CountByType(const std::vector<API_Guid>& guids)
{
    std::map<Int16, size_t> counts;
    for (const API_Guid& guid : guids) {
        API_Element element{};
        EXPECT_TRUE(StandIn::GetElement(guid, &element));
        ++counts[element.header.typeID];
    }
    return counts;
}

API_Element Element(const API_Guid& guid)
{
    API_Element element{};
    EXPECT_TRUE(StandIn::GetElement(guid, &element));
    return element;
}

// The elements of one type, in creation order.
std::vector<API_Element> OfType(Int16 type)
{
    std::vector<API_Element> out;
    for (const API_Guid& guid : StandIn::ElementList(type))
        out.push_back(Element(guid));
    return out;
}

std::string LayerName(Int16 index)
{
    API_Attribute layer;
    std::memset(&layer, 0, sizeof(layer));
    layer.header.typeID = API_LayerID;
    layer.header.index = index;
    if (ACAPI_Attribute_Get(&layer) != NoError)
        return "?";
    return std::string(layer.header.name);
}

class SosiCreateTest : public SosiTest {
protected:
    void SetUp() override
    {
        SosiTest::SetUp();
        SosiRememberedTypes.Clear();
        ImportOffset = Offset;
        ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library"));
    }
    void TearDown() override
    {
        ImportOffset = {0.0, 0.0};
        SosiCurveSettings = SosiCurveSettingsRec{};
        StandIn::ResetProgress();
        SosiTest::TearDown();
    }

    // Reads and assembles the fixture with every type in use, in the mode.
    void Prepare(SOSIFileCls& importer, Int32 mode)
    {
        ASSERT_TRUE(Assemble(importer, SosiFile(Fixture, "0.01", Origin)));
        importer.mode = mode;
        importer.settingsPen = 7;
        importer.settingsLineType = 2;
    }
};

}  // namespace

// The drawing goes into the worksheet of the settings' reference id, made for it and brought
// to the front: one element of each geometry (a hatch per ring of the surface), on the layers of
// their types, at the file's coordinates after unit, origin and offset, in one undo step.
TEST_F(SosiCreateTest, DrawingModeMakesEveryGeometryInItsWorksheet)
{
    SOSIFileCls importer;
    Prepare(importer, 2);
    bool created = false;
    const Int32 undoBefore = StandIn::UndoDepth();
    ASSERT_TRUE(SosiCreateElements(importer, &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(importer.elementFailed, 0);
    EXPECT_EQ(importer.objectsWithoutPoints, 2);
    EXPECT_EQ(Utf8Of(SosiCreationNotes(importer)),
              "2 objects have no coordinates; nothing was made of them.");

    const std::vector<StandIn::WorksheetInfo> sheets = StandIn::Worksheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].ref, u"GX-01");
    EXPECT_EQ(sheets[0].name, u"Kartunderlag");
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_WorksheetID);
    const std::vector<API_Guid> all = StandIn::ElementList();
    for (const API_Guid& guid : all) {
        Int32 type = 0;
        API_Guid unId{};
        ASSERT_TRUE(StandIn::ElementDatabase(guid, &type, &unId));
        EXPECT_EQ(type, APIDb_WorksheetID);
        EXPECT_TRUE(unId == sheets[0].unId);
    }
    EXPECT_EQ(CountByType(all), (std::map<Int16, size_t>{{API_HotspotID, 1},
                                                          {API_PolyLineID, 4},
                                                          {API_ArcID, 1},
                                                          {API_CircleID, 1},
                                                          {API_SplineID, 1},
                                                          {API_TextID, 1},
                                                          {API_HatchID, 2}}));
    EXPECT_EQ(StandIn::UndoDepth(), undoBefore + 1);

    const API_Element point = OfType(API_HotspotID)[0];
    EXPECT_NEAR(point.hotspot.pos.x, 20.0, 1e-9);
    EXPECT_NEAR(point.hotspot.pos.y, 10.0, 1e-9);
    EXPECT_EQ(point.hotspot.pen, 7);
    EXPECT_EQ(LayerName(point.header.layer), "Fastmerke");
    const API_Element circle = OfType(API_CircleID)[0];
    EXPECT_NEAR(circle.arc.origC.x, 20.0, 1e-9);
    EXPECT_NEAR(circle.arc.origC.y, 20.0, 1e-9);
    EXPECT_NEAR(circle.arc.r, 3.0, 1e-9);
    const API_Element text = OfType(API_TextID)[0];
    EXPECT_EQ(text.text.nLine, 2);
    EXPECT_NEAR(text.text.loc.x, 1.0, 1e-9);
    EXPECT_EQ(LayerName(OfType(API_HatchID)[1].header.layer), "Bygning");

    // The text's lines start where they start in its content.
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(text.header.guid, &memo, APIMemoMask_TextContent), NoError);
    const std::string content(*memo.textContent);
    EXPECT_EQ(content, "Storgata\r\nBjørnøya");
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.textLineStarts)), 4);
    EXPECT_EQ((*memo.textLineStarts)[1], 10);
    ACAPI_DisposeElemMemoHdls(&memo);

    // One undo takes the whole drawing.
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::ElementList().empty());
}

// A worksheet of the wanted reference id is reused (renamed when its name differs); without
// "add to worksheet" its content is replaced, with it kept.
TEST_F(SosiCreateTest, AnExistingWorksheetIsRenamedAndReplacedOrAddedTo)
{
    for (const UInt8 add : {UInt8(0), UInt8(1)}) {
        SCOPED_TRACE(int(add));
        StandIn::ResetHost();
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
        SOSIFileCls first;
        Prepare(first, 2);
        first.worksheetName = MV_String("Old name");
        bool created = false;
        ASSERT_TRUE(SosiCreateElements(first, &created));
        const size_t firstCount = StandIn::ElementList().size();
        ASSERT_GT(firstCount, 0u);

        SOSIFileCls second;
        Prepare(second, 2);
        second.addToWorksheet = add;
        ASSERT_TRUE(SosiCreateElements(second, &created));
        const std::vector<StandIn::WorksheetInfo> sheets = StandIn::Worksheets();
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].name, u"Kartunderlag");
        EXPECT_EQ(StandIn::ElementList().size(), add != 0 ? 2 * firstCount : firstCount);
    }
}

// With a limited import only what lies inside the area (bounds included) is drawn: the point on
// its corner; every other object has a point outside.
TEST_F(SosiCreateTest, ALimitedImportDrawsOnlyWhatLiesInside)
{
    SOSIFileCls importer;
    Prepare(importer, 2);
    importer.limitedImport = 1;
    const double area[4] = {500020.0, 6600009.0, 500021.0, 6600010.0};
    std::memcpy(importer.importArea, area, sizeof(area));
    bool created = false;
    ASSERT_TRUE(SosiCreateElements(importer, &created));
    EXPECT_EQ(CountByType(StandIn::ElementList()), (std::map<Int16, size_t>{{API_HotspotID, 1}}));
}

// Terrain mode: points and curve points are survey points carrying their heights; a closed
// contour gives one point per corner and, as its type asks, break lines all round.
TEST_F(SosiCreateTest, TerrainModeMakesSurveyPointsAndBreakLines)
{
    SOSIFileCls importer;
    Prepare(importer, 0);
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        if (Utf8Of(importer.objectTypes[i].name) == "Høydekurve")
            importer.objectTypes[i].breakLines = 1;
    bool created = false;
    ASSERT_TRUE(SosiCreateElements(importer, &created));
    ASSERT_TRUE(created);
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_FloorPlanID);

    const std::vector<API_Element> points = OfType(API_HotspotID);
    ASSERT_EQ(points.size(), 1u + 3u + 4u);
    std::vector<double> heights;
    for (const API_Element& p : points)
        heights.push_back(TagOf(p.header.guid, ElemKindPoint).height);
    EXPECT_NEAR(heights[0], 12.34, 1e-9);
    EXPECT_NEAR(heights[2], 1.10, 1e-9);
    for (size_t i = 4; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i], 45.0, 1e-9);
    EXPECT_NEAR(points[5].hotspot.pos.x, 5.0, 1e-9);
    EXPECT_NEAR(points[5].hotspot.pos.y, 0.0, 1e-9);

    const std::vector<API_Element> lines = OfType(API_LineID);
    ASSERT_EQ(lines.size(), 4u);
    for (const API_Element& line : lines) {
        TagOf(line.header.guid, ElemKindBreakLine);
        EXPECT_EQ(LayerName(line.header.layer), "Høydekurve");
    }
    EXPECT_NEAR(lines[3].line.endC.x, lines[0].line.begC.x, 1e-9) << "the last ends on the first";
    EXPECT_NEAR(lines[3].line.endC.y, lines[0].line.begC.y, 1e-9);
}

// Object mode: every line, curve, arc, circle, Bezier curve and ring is one "SOSI OBJECT" with
// its type, the current pen and its points; a closed outline marks its last row; points and
// texts make nothing.
TEST_F(SosiCreateTest, ObjectModePlacesOneSosiObjectPerOutline)
{
    SOSIFileCls importer;
    Prepare(importer, 1);
    importer.objectPartIndex = FindLibPartIndexByName(MV_String("SOSI OBJECT"), LibType_Object);
    ASSERT_GT(importer.objectPartIndex, 0);
    // The object settings made "SOSI OBJECT" the object tool's default.
    API_Element defaults{};
    defaults.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    defaults.object.libInd = importer.objectPartIndex;
    API_ElementMemo memo{};
    memo.params = GetLibPartDefaultParams(importer.objectPartIndex);
    ASSERT_NE(memo.params, nullptr);
    ASSERT_EQ(ACAPI_Element_ChangeDefaults(&defaults, &memo, nullptr), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);

    bool created = false;
    ASSERT_TRUE(SosiCreateElements(importer, &created));
    ASSERT_TRUE(created);
    EXPECT_EQ(importer.elementFailed, 0);
    const std::vector<API_Element> objects = OfType(API_ObjectID);
    ASSERT_EQ(objects.size(), 9u);
    struct Seen {
        std::string type;
        Int32 rows;
        double lastMark;
        double irregular;
        std::vector<double> second;  // the second row
    };
    std::vector<Seen> seen;
    for (const API_Element& object : objects) {
        EXPECT_EQ(object.object.libInd, importer.objectPartIndex);
        EXPECT_EQ(object.object.pos.x, 0.0);
        API_ElementMemo own{};
        ASSERT_EQ(ACAPI_Element_GetMemo(object.header.guid, &own, APIMemoMask_AddPars), NoError);
        LPParamList params;
        params.Attach(own.params);
        MV_String type;
        params.GetStringByName(type, "OBJECTTYPE");
        EXPECT_EQ(params.GetRealByName(MV_String("used_by_Glebix")), 1.0);
        EXPECT_EQ(params.GetRealByName(MV_String("gs_cont_pen")), 7.0);
        Int32 rows = 0;
        Int32 columns = 0;
        params.GetArrayDims("XYZ", rows, columns);
        EXPECT_EQ(columns, 4);
        seen.push_back({Utf8Of(type), rows, params.GetRealCell(MV_String("XYZ"), rows - 1, 3),
                        params.GetRealByName(MV_String("sbagliato")),
                        {}});
        for (Int32 column = 0; column < 4 && rows > 1; ++column)
            seen.back().second.push_back(params.GetRealCell(MV_String("XYZ"), 1, column));
        ACAPI_DisposeElemMemoHdls(&own);
    }
    EXPECT_EQ(seen[0].type, "Vegkant");
    EXPECT_EQ(seen[0].rows, 3);
    EXPECT_EQ(seen[0].lastMark, 0.0);
    EXPECT_EQ(seen[1].type, "Høydekurve");
    EXPECT_EQ(seen[1].rows, 5);
    EXPECT_EQ(seen[1].lastMark, -1.0);
    EXPECT_EQ(seen[1].second, (std::vector<double>{5.0, 0.0, 45.0, 0.0}));
    EXPECT_EQ(seen[7].type, "Bygning");
    EXPECT_EQ(seen[7].lastMark, -1.0);
    EXPECT_EQ(seen[0].irregular, 1.0) << "an open line is no polygon";
    EXPECT_EQ(seen[1].irregular, 0.0) << "a square stays as it is";
}

// The grid of angles: a full circle above the radius limit in steps of pi/8 with 12 segments,
// below it in steps of pi/2 with 3; an arc running backwards counts down; a limit of 0 gives
// nothing.
TEST(SosiArcPoints, GridStepsFollowTheSettings)
{
    struct Case {
        const char* name;
        double radius;
        double begin;
        double end;
        SosiCurveSettingsRec settings;
        Int32 points;
    } cases[] = {
        {"large circle", 1.0, 0.0, 2 * std::numbers::pi, {12, 3, 0.1}, 17},
        {"small circle", 0.05, 0.0, 2 * std::numbers::pi, {12, 3, 0.1}, 5},
        {"half circle backwards", 1.0, std::numbers::pi, 0.0, {12, 3, 0.1}, 17},
        {"no limit", 1.0, 0.0, 2 * std::numbers::pi, {12, 3, 0.0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double at : {0.0, 6.6e6}) {
            MV_Arc arc;
            arc.centerX = at;
            arc.centerY = at;
            arc.semiAxisA = arc.semiAxisB = c.radius;
            arc.beginAngle = c.begin;
            arc.endAngle = c.end;
            MV_List<API_Coord3D> points;
            SosiTessellateArcGrid(arc, points, c.settings);
            ASSERT_EQ(points.count, c.points);
            for (Int32 i = 0; i < points.count; ++i)
                EXPECT_NEAR(std::hypot(points[i].x - at, points[i].y - at), c.radius, 1e-6);
        }
    }
    // Half a circle has the grid of a full one halved (pi/16); backwards it counts down from the
    // begin angle.
    MV_Arc arc;
    arc.semiAxisA = arc.semiAxisB = 1.0;
    arc.beginAngle = std::numbers::pi;
    MV_List<API_Coord3D> points;
    SosiTessellateArcGrid(arc, points, {12, 3, 0.1});
    ASSERT_EQ(points.count, 17);
    EXPECT_NEAR(points[1].x, std::cos(15 * std::numbers::pi / 16), 1e-12);
    EXPECT_NEAR(points[16].x, 1.0, 1e-12);
}

// The locator's offset is its world coordinates less its position, so that a surveyed point at
// those world coordinates lands on it; a worksheet without one gives (0, 0); a worksheet with two
// is listed once; the current database stays.
TEST_F(SosiCreateTest, TheLocatorGivesWorldLessPosition)
{
    const Int32 locatorIndex =
        FindLibPartIndexByName(MV_String("SOSI_COORDINATE_LOCATOR"), LibType_Object);
    ASSERT_GT(locatorIndex, 0);
    const auto makeSheet = [](const char* ref) {
        API_DatabaseInfo info{};
        info.typeID = APIDb_WorksheetID;
        for (size_t i = 0; ref[i] != 0; ++i)
            info.ref[i] = GS::UniChar(ref[i]);
        EXPECT_EQ(ACAPI_Database(APICode("NDAT"), &info), NoError);
        return info;
    };
    const auto placeLocator = [&](const API_DatabaseInfo& sheet, double x, double y, double wx,
                                  double wy) {
        API_DatabaseInfo copy = sheet;
        ASSERT_EQ(ACAPI_Database(APICode("CDAT"), &copy), NoError);
        API_Element object{};
        object.header.typeID = API_ObjectID;
        ASSERT_EQ(ACAPI_Element_GetDefaults(&object, nullptr), NoError);
        object.object.libInd = locatorIndex;
        object.object.pos = {x, y};
        API_ElementMemo memo{};
        memo.params = GetLibPartDefaultParams(locatorIndex);
        LocatorRec record;
        ASSERT_TRUE(ExchangeLocatorParams(memo.params, record, 0));
        record.originX = wx;
        record.originY = wy;
        ASSERT_TRUE(ExchangeLocatorParams(memo.params, record, 1));
        ASSERT_EQ(ACAPI_CallUndoableCommand(u"locator",
                                            [&] { return ACAPI_Element_Create(&object, &memo); }),
                  NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
        API_DatabaseInfo plan{};
        plan.typeID = APIDb_FloorPlanID;
        ASSERT_EQ(ACAPI_Database(APICode("CDAT"), &plan), NoError);
    };
    const API_DatabaseInfo empty = makeSheet("A");
    const API_DatabaseInfo two = makeSheet("B");
    placeLocator(two, 10, 20, 100, 200);
    placeLocator(two, 0, 0, 5, 5);
    (void)empty;

    SOSIFileCls importer;
    importer.mode = 0;
    importer.locatorPartIndex = locatorIndex;
    SosiFindLocatorDatabases(importer);
    ASSERT_EQ(importer.locatorDatabases.count, 1);
    EXPECT_TRUE(importer.locatorDatabases[0].databaseUnId == two.databaseUnId);
    API_Coord offset{};
    ReadLocatorOrigin(importer, 0, offset);
    EXPECT_EQ(offset.x, 90.0);
    EXPECT_EQ(offset.y, 180.0);
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_FloorPlanID);

    // A point surveyed at the locator's world coordinates lands on the locator.
    EXPECT_EQ(100.0 - offset.x, 10.0);

    importer.locatorDatabases.Insert(empty, -1);
    ReadLocatorOrigin(importer, 1, offset);
    EXPECT_EQ(offset.x, 0.0);
    EXPECT_EQ(offset.y, 0.0);

    // The results dialog offers the databases and takes the first one's locator at once;
    // unchecked, the offset the dialog opened with; another entry, that database's locator.
    ServeAddOnResources();
    importer.offset[0] = 1.0;
    importer.offset[1] = 2.0;
    Answer("dialog 32540: click 1");
    ImportResultsRecord first;
    ASSERT_TRUE(SosiResultsDlg(first, importer));
    const StandIn::ShownDialog shown = StandIn::ShownDialogs().back();
    EXPECT_EQ(importer.offset[0], 90.0);
    EXPECT_EQ(importer.offset[1], 180.0);
    EXPECT_EQ(ShownItemOf(shown, 38).value, 1.0);
    EXPECT_TRUE(ShownItemOf(shown, 39).enabled);
    EXPECT_EQ(ShownItemOf(shown, 39).entries, (std::vector<std::string>{"B - ", "A - "}));
    for (const Int16 item : {Int16(17), Int16(20), Int16(21)})
        EXPECT_FALSE(ShownItemOf(shown, item).enabled) << item;
    Answer("dialog 32540: click 38; click 1");
    ImportResultsRecord unchecked;
    ASSERT_TRUE(SosiResultsDlg(unchecked, importer));
    EXPECT_EQ(importer.offset[0], 90.0) << "the offset the dialog opened with";
    EXPECT_TRUE(ShownItemOf(StandIn::ShownDialogs().back(), 20).enabled);
    importer.offset[0] = 1.0;
    importer.offset[1] = 2.0;
    Answer("dialog 32540: select 39 2; click 1");
    ImportResultsRecord second;
    ASSERT_TRUE(SosiResultsDlg(second, importer));
    EXPECT_EQ(importer.offset[0], 0.0);
    EXPECT_EQ(importer.offset[1], 0.0);
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_FloorPlanID);
    importer.mode = 2;
    SosiFindLocatorDatabases(importer);
    EXPECT_EQ(importer.locatorDatabases.count, 0) << "the drawing mode looks for none";
}

// A locator part that lacks "stile": reading resets the record, exchanges what comes before and
// answers false.
TEST_F(SosiCreateTest, ALocatorWithoutItsStyleReadsWhatComesBefore)
{
    const Int32 locatorIndex =
        FindLibPartIndexByName(MV_String("SOSI_COORDINATE_LOCATOR"), LibType_Object);
    API_AddParType** params = GetLibPartDefaultParams(locatorIndex);
    ASSERT_NE(params, nullptr);
    LPParamList list;
    list.Attach(params);
    const Int32 style = list.FindParamIndex(MV_String("stile"));
    ASSERT_GE(style, 0);
    std::strcpy((*params)[style].name, "other");
    LocatorRec record;
    record.style = MV_String("old");
    record.fontSize = 9.0;
    EXPECT_FALSE(ExchangeLocatorParams(params, record, 0));
    EXPECT_EQ(record.style.length, 0u);
    EXPECT_EQ(record.fontSize, 2.5);
    EXPECT_EQ(record.contourPen, 1);
    ACAPI_DisposeAddParHdl(&params);
}

// The object settings open on "SOSI OBJECT" with the remembered settings; what the user sets
// comes back into them and the part becomes the object tool's default. Another part gives
// message 70 and the dialog again; cancel ends silently; a part without gs_shadow is message 10
// before any dialog.
TEST_F(SosiCreateTest, ObjectSettingsComeBackFromTheToolDialog)
{
    ServeAddOnResources();
    SOSIFileCls importer;
    importer.mode = 1;
    importer.objectPartIndex = FindLibPartIndexByName(MV_String("SOSI OBJECT"), LibType_Object);
    ASSERT_GT(importer.objectPartIndex, 0);
    SosiObjectSettings = SosiObjectSettingsRec{};
    SosiObjectSettings.gs_back_pen = 33;

    Answer("tool-settings: part GX3_PREFS; ok");
    Answer("alert");
    Answer("tool-settings: set gs_cont_pen 9; set gs_shadow 1; set offset_inferiore -0.5; ok");
    ASSERT_TRUE(SosiAskObjectSettings(importer));
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].largeText, "The selected object isn't the needed one!");
    EXPECT_EQ(SosiObjectSettings.gs_cont_pen, 9);
    EXPECT_TRUE(SosiObjectSettings.gs_shadow);
    EXPECT_EQ(SosiObjectSettings.offset_inferiore, -0.5);
    EXPECT_EQ(SosiObjectSettings.gs_back_pen, 33) << "the dialog started on the settings";
    EXPECT_EQ(Utf8Of(SosiObjectSettings.stile), "POLYLINE");
    API_Element defaults{};
    defaults.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    EXPECT_EQ(defaults.object.libInd, importer.objectPartIndex);

    Answer("tool-settings: set gs_cont_pen 2; cancel");
    EXPECT_FALSE(SosiAskObjectSettings(importer));
    EXPECT_EQ(SosiObjectSettings.gs_cont_pen, 9);
    EXPECT_EQ(StandIn::ShownDialogs().size(), 1u) << "no message on cancel";
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    SosiObjectSettings = SosiObjectSettingsRec{};
}

// The project file keeps the worksheets with their elements; a worksheet made after opening gets
// an identifier of its own.
TEST_F(SosiCreateTest, WorksheetsComeBackWithTheProjectFile)
{
    SOSIFileCls importer;
    Prepare(importer, 2);
    bool created = false;
    ASSERT_TRUE(SosiCreateElements(importer, &created));
    const std::vector<StandIn::WorksheetInfo> before = StandIn::Worksheets();
    ASSERT_EQ(before.size(), 1u);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("glebixon-sheets-" + std::to_string(::getpid()) + ".json"))
                                 .string();
    std::string error;
    ASSERT_TRUE(StandIn::SaveProjectFile(path, &error)) << error;
    StandIn::NewProject();
    EXPECT_TRUE(StandIn::Worksheets().empty());
    ASSERT_TRUE(StandIn::OpenProjectFile(path, &error)) << error;
    std::filesystem::remove(path);
    const std::vector<StandIn::WorksheetInfo> after = StandIn::Worksheets();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(after[0].unId == before[0].unId);
    EXPECT_EQ(after[0].ref, u"GX-01");
    EXPECT_EQ(after[0].name, u"Kartunderlag");
    Int32 type = 0;
    API_Guid unId{};
    ASSERT_TRUE(StandIn::ElementDatabase(StandIn::ElementList()[0], &type, &unId));
    EXPECT_TRUE(unId == before[0].unId);

    API_DatabaseInfo info{};
    info.typeID = APIDb_WorksheetID;
    ASSERT_EQ(ACAPI_Database(APICode("NDAT"), &info), NoError);
    EXPECT_FALSE(info.databaseUnId == before[0].unId);
}

// The curve segmentation is asked only when arcs, circles or Bezier curves are among the
// objects; OK keeps the values for the next import, Cancel ends with false and keeps the old.
TEST_F(SosiCreateTest, CurveSegmentationIsAskedOnlyForCurves)
{
    ServeAddOnResources();
    SOSIFileCls lines;
    ASSERT_TRUE(Assemble(lines, SosiFile(".LINJE 1:\n..OBJTYPE A\n..NØ\n0 0\n1 1\n")));
    EXPECT_TRUE(AskCurveSegmentation(lines));
    EXPECT_TRUE(StandIn::ShownDialogs().empty());

    SOSIFileCls importer;
    Prepare(importer, 1);
    Answer("dialog 32744: value 6 24; value 12 4; value 10 0.5; click 1");
    ASSERT_TRUE(AskCurveSegmentation(importer));
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Curve segmentation settings");
    EXPECT_EQ(SosiCurveSettings.segmentsAlongArc, 24);
    EXPECT_EQ(SosiCurveSettings.segmentsSmallRadius, 4);
    EXPECT_EQ(SosiCurveSettings.radiusLimit, 0.5);

    Answer("dialog 32744: value 6 99; click 2");
    EXPECT_FALSE(AskCurveSegmentation(importer));
    EXPECT_EQ(SosiCurveSettings.segmentsAlongArc, 24);
}

// A plain two-point line keeps the line type of plain lines whatever was built before it: break
// segments of a contour take their type's own line type, the line after them does not.
TEST_F(SosiCreateTest, APlainLineAfterBreakLinesKeepsItsOwnLineType)
{
    SOSIFileCls importer;
    ASSERT_TRUE(Assemble(importer, SosiFile(".KURVE 1:\n..OBJTYPE K\n..HØYDE 3\n..NØ\n0 0\n0 10\n"
                                            ".LINJE 2:\n..OBJTYPE L\n..NØ\n5 5\n6 6\n")));
    importer.mode = 0;
    importer.constraintSettings.lineType = 3;
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        if (Utf8Of(importer.objectTypes[i].name) == "K") {
            importer.objectTypes[i].breakLines = 1;
            importer.objectTypes[i].lineType = 9;
        }
    ImportOffset = {0.0, 0.0};
    bool created = false;
    ASSERT_TRUE(SosiCreateElements(importer, &created));
    const std::vector<API_Element> lines = OfType(API_LineID);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line.ltypeInd, 9) << "the break segment";
    EXPECT_EQ(lines[1].line.ltypeInd, 3) << "the plain line";
}
