// tests/import/ShpObjectsTest.cpp - the shapefile import as GIS objects at projected
// coordinates: new GIS objects written beside the add-on and found at once, the matching of
// objects to a table, the new object's name checks, the "XYZ" rows, the regularizing check, the
// attribute values by kind, and the whole import through the dialogs in one undo step.
#include "OracleRun.h"
#include "PointFileTesting.h"

#include "import/ImportServices.h"
#include "import/ShpGisDialogs.h"
#include "import/ShpGisObjects.h"
#include "import/ShpObjects.h"
#include "common/FakeCalls.h"
#include "common/LibPartLookup.h"
#include "common/LPParamList.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "GSRoot.h"
#include "StandInFileDialogs.h"
#include "StandInLibrary.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include <cstring>

namespace {

namespace fs = std::filesystem;

constexpr double E = 4.0e6;
constexpr double N = 5.0e6;

MV_String Text(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

fs::path DataFolder;

MV_String DataFolderOf(bool /*folderOnly*/)
{
    const std::u16string host = StandIn::ToHostPath(DataFolder.string());
    MV_String text("", MV_EncodingSystem);
    text.AppendChars(host.data(), UInt32(host.size()));
    return text;
}

// Little- and big-endian writers of a .shp file's fields.
struct ShpBytes {
    std::string b;
    ShpBytes& Le(Int32 v)
    {
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    ShpBytes& Be(Int32 v)
    {
        const UInt32 u = UInt32(v);
        for (int s = 24; s >= 0; s -= 8)
            b += char((u >> s) & 0xFF);
        return *this;
    }
    ShpBytes& D(double v)
    {
        b.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
};

using Ring = std::vector<std::pair<double, double>>;

// A Polygon file of one shape of one part per ring.
std::string PolygonFile(const std::vector<Ring>& shapes)
{
    std::string records;
    for (size_t r = 0; r < shapes.size(); ++r) {
        ShpBytes c;
        c.Le(5).D(E).D(N).D(E + 100).D(N + 100).Le(1).Le(Int32(shapes[r].size())).Le(0);
        for (const auto& [x, y] : shapes[r])
            c.D(x).D(y);
        ShpBytes h;
        h.Be(Int32(r + 1)).Be(Int32(c.b.size() / 2));
        records += h.b + c.b;
    }
    ShpBytes f;
    f.Be(9994);
    for (int i = 0; i < 5; ++i)
        f.Be(0);
    f.Be(Int32((100 + records.size()) / 2)).Le(1000).Le(5);
    f.D(E).D(N).D(E + 100).D(N + 100).D(0).D(0).D(0).D(0);
    return f.b + records;
}

// A table of NAME (text, 10), AREA (2 decimals, 8) and ID (whole number, 4).
std::string ParcelTable(const std::vector<std::string>& rows)
{
    const char* names[] = {"NAME", "AREA", "ID"};
    const char types[] = {'C', 'N', 'N'};
    const int lengths[] = {10, 8, 4};
    const int decimals[] = {0, 2, 0};
    std::string b(32, '\0');
    b[0] = 3;
    const UInt32 count = UInt32(rows.size());
    std::memcpy(&b[4], &count, 4);
    const int header = 32 + 32 * 3 + 1;
    b[8] = char(header);
    b[10] = char(1 + 10 + 8 + 4);
    for (int f = 0; f < 3; ++f) {
        std::string d(32, '\0');
        std::memcpy(&d[0], names[f], std::strlen(names[f]));
        d[11] = types[f];
        d[16] = char(lengths[f]);
        d[17] = char(decimals[f]);
        b += d;
    }
    b += '\x0D';
    for (const std::string& r : rows)
        b += " " + r;
    return b + '\x1A';
}

DBFFieldData Field(const char* name, Int16 kind)
{
    DBFFieldData f;
    f.name = Text(name);
    f.kind = kind;
    f.selected = 1;
    return f;
}

DBFData Value(const char* text)
{
    DBFData v;
    for (const char* c = text; *c != '\0'; ++c)
        v.Insert(*c, -1);
    v.Insert('\0', -1);
    return v;
}

class ShpObjectsTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        ServeAddOnResources();
        ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/library/builtin"));
        DataFolder = folder_ / "addon";
        fs::create_directories(DataFolder / "VEQ_Library");
        LibPartLookupServices services;
        services.dataFolderPath = DataFolderOf;
        SetLibPartLookupServices(services);
        ASSERT_GT(RefreshGisSubtypeParamCount(), 0);
        prototype_ = FindLibPartIndexByName(Text("GIS_PROTOTYPE"), LibType_Object);
        ASSERT_GT(prototype_, 0);
        ResetFakes();
    }
    void TearDown() override
    {
        SetLibPartLookupServices(LibPartLookupServices());
        GisFieldAssociations.Clear();
        ImportOffset = API_Coord{0.0, 0.0};
        ResetFakes();
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        PointFileTest::TearDown();
    }

    // A new object for the record's selected fields, written from the template.
    Int32 NewObject(const ShpImportRec& record, const char* name)
    {
        BuildNewObjectAssociations(record);
        EXPECT_TRUE(ShpWriteGisObject(Text(name), prototype_, true));
        return FindLibPartIndexByName(Text(name), LibType_Object);
    }

    static ShpImportRec* ParcelRecord(ShpImportRec& record)
    {
        record.fields.Insert(Field("NAME", 1), -1);
        record.fields.Insert(Field("AREA", -2), -1);
        record.fields.Insert(Field("ID", 0), -1);
        return &record;
    }

    // The parameters of the element's memo, with the cells of the number arrays copied.
    struct Params {
        std::vector<API_AddParType> records;
        std::vector<std::vector<double>> cells;
    };
    static Params ParamsOf(const API_Guid& guid)
    {
        API_ElementMemo memo{};
        EXPECT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars), NoError);
        Params out;
        const Int32 n = ParamRecordCount(memo.params);
        for (Int32 i = 0; i < n; ++i) {
            API_AddParType p = (*memo.params)[i];
            std::vector<double> cells;
            if (p.dim1 > 0 && p.dim2 > 0 && p.typeID != APIParT_CString) {
                const auto* first = reinterpret_cast<const double*>(*p.value.array);
                cells.assign(first, first + p.dim1 * p.dim2);
                p.value.array = nullptr;
            }
            out.records.push_back(p);
            out.cells.push_back(cells);
        }
        ACAPI_DisposeElemMemoHdls(&memo);
        return out;
    }
    static const API_AddParType* Named(const Params& params, const char* name)
    {
        for (const API_AddParType& p : params.records)
            if (std::strncmp(p.name, name, sizeof(p.name)) == 0)
                return &p;
        ADD_FAILURE() << "no parameter " << name;
        static API_AddParType none{};
        return &none;
    }
    static std::vector<double> Cells(const Params& params, const char* name)
    {
        for (size_t i = 0; i < params.records.size(); ++i)
            if (std::strncmp(params.records[i].name, name, sizeof(params.records[i].name)) == 0)
                return params.cells[i];
        return {};
    }

    Int32 prototype_ = -1;
};

// A new object's own parameters follow the subtype's: the title, then one per selected field in
// field order, named by type with a running number, described by the field's name; the part
// lies in the library folder, derives from GIS_SUBTYPE and is listed and matched at once.
TEST_F(ShpObjectsTest, NewObjectIsWrittenFoundListedAndMatchedByFieldKinds)
{
    ShpImportRec record;
    const Int32 index = NewObject(*ParcelRecord(record), "Parcels");
    ASSERT_GT(index, 0);
    EXPECT_TRUE(fs::exists(DataFolder / "VEQ_Library" / "Parcels.gsm"));
    API_LibPart part{};
    part.index = index;
    ASSERT_EQ(ACAPI_LibPart_Get(&part), NoError);
    EXPECT_EQ(Utf8(Text(part.parentUnID)), Utf8(LibPartUniqueIDByName(Text("GIS_SUBTYPE"), 4)));

    API_AddParType** params = nullptr;
    ASSERT_TRUE(GetLibPartDefaultParams(index, &params, nullptr, nullptr, nullptr));
    ASSERT_EQ(ParamRecordCount(params), GisSubtypeParamCount + 4);
    const struct {
        const char* name;
        Int32 type;
        const char* description;
    } own[] = {{"C_1", 15, "Data imported from shapefile"},
               {"T_1", 12, "NAME"},
               {"R_1", 4, "AREA"},
               {"I_1", 1, "ID"}};
    for (Int32 i = 0; i < 4; ++i) {
        const API_AddParType& p = (*params)[GisSubtypeParamCount + i];
        EXPECT_STREQ(p.name, own[i].name);
        EXPECT_EQ(p.typeID, own[i].type) << own[i].name;
        EXPECT_EQ(Utf8(ParamDescription(p)), own[i].description);
    }
    ACAPI_DisposeAddParHdl(&params);

    ShpListGisObjects(record.settings);
    ASSERT_EQ(record.settings.objectNames.count, 1);  // never the template
    EXPECT_EQ(Utf8(record.settings.objectNames[0]), "Parcels");
    const struct {
        const char* name;
        std::vector<std::pair<const char*, Int16>> fields;
        std::vector<std::string> matching;
    } cases[] = {
        {"every field served", {{"NAME", 1}, {"AREA", -3}, {"ID", 0}}, {"none of these", "Parcels"}},
        {"a subset of the fields", {{"AREA", -1}}, {"none of these", "Parcels"}},
        {"no fields", {}, {"none of these", "Parcels"}},
        {"a text parameter for a number", {{"NAME", 0}}, {"none of these"}},
        {"a field without a parameter", {{"NAME", 1}, {"OWNER", 1}}, {"none of these"}},
        {"names compared with case", {{"name", 1}}, {"none of these"}},
    };
    for (const auto& c : cases) {
        ShpImportRec table;
        for (const auto& [name, kind] : c.fields)
            table.fields.Insert(Field(name, kind), -1);
        ShpFindMatchingGisObjects(table);
        std::vector<std::string> names;
        for (Int32 i = 0; i < table.settings.matchingObjectNames.count; ++i)
            names.push_back(Utf8(table.settings.matchingObjectNames[i]));
        EXPECT_EQ(names, c.matching) << c.name;
    }
}

// A new object's name becomes a file in the library folder: separators, device names, dots and
// blanks at the ends and loaded names are refused, with the message telling why.
TEST_F(ShpObjectsTest, NewObjectNamesThatCouldLeaveTheFolderAreRefused)
{
    const struct {
        const char* name;
        GisNameProblem problem;
    } cases[] = {
        {"Parcels 2024", GisName_Ok},
        {"Grundst\xc3\xbc""cke", GisName_Ok},
        {"", GisName_Empty},
        {"   ", GisName_Empty},
        {"..\\..\\evil", GisName_BadCharacter},
        {"sub/part", GisName_BadCharacter},
        {"C:part", GisName_BadCharacter},
        {"Parcels\\", GisName_BadCharacter},
        {"a?b", GisName_BadCharacter},
        {"tab\there", GisName_BadCharacter},
        {"..", GisName_Dots},
        {".hidden", GisName_Dots},
        {"name.", GisName_Dots},
        {" lead", GisName_Dots},
        {"CON", GisName_Reserved},
        {"com1.txt", GisName_Reserved},
        {"Lpt9", GisName_Reserved},
        {"COM10", GisName_Ok},
        {"GIS_PROTOTYPE", GisName_Exists},
        {"gis_subtype", GisName_Exists},
        {"GIS_PROTOTYPE.gsm", GisName_Exists},
        {"v1.2 survey", GisName_Ok},
    };
    for (const auto& c : cases) {
        MV_String name("", MV_EncodingSystem);
        name.AppendText(c.name, 0, MV_EncodingUTF8);
        EXPECT_EQ(CheckNewGisObjectName(name), c.problem) << c.name;
    }
    EXPECT_EQ(CheckNewGisObjectName(Text(std::string(300, 'x').c_str())), GisName_TooLong);
    EXPECT_EQ(GisNameProblemMessage(GisName_Exists), 70);
    EXPECT_EQ(GisNameProblemMessage(GisName_BadCharacter), 77);

    // The dialog stays open on a refused name and takes the next one as typed.
    Answer("dialog 32534: text 3 ..\\outside; click 1; text 3 Parcels; click 1");
    Answer("alert");
    NameNewObjectDlgData dialog;
    ASSERT_TRUE(NameNewObjectDlg(dialog));
    EXPECT_EQ(Utf8(dialog.name), "Parcels");
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_FALSE(shown.empty());
    bool alerted = false;
    for (const StandIn::ShownDialog& d : shown)
        alerted = alerted || (d.alert && d.largeText.find("must not be empty") != std::string::npos);
    EXPECT_TRUE(alerted);
}

// The regularizing check: a simple ring, turned either way, is unchanged; a ring whose edges
// cross is split, and so is a ring folding back on itself.
TEST_F(ShpObjectsTest, PolygonCheckTellsRingsTheHostChangesOrSplits)
{
    const struct {
        const char* name;
        Ring ring;
        Int32 changed;
    } cases[] = {
        {"square", {{E, N}, {E + 10, N}, {E + 10, N + 10}, {E, N + 10}}, 0},
        {"square clockwise, closed", {{E, N}, {E, N + 10}, {E + 10, N + 10}, {E + 10, N}, {E, N}}, 0},
        {"bow tie", {{E, N}, {E + 10, N + 10}, {E + 10, N}, {E, N + 10}}, 1},
        {"figure eight", {{E, N}, {E + 10, N}, {E + 10, N + 10}, {E + 20, N + 10}, {E + 20, N + 20},
                          {E + 10, N + 20}, {E + 10, N + 10}, {E, N + 10}}, 1},
    };
    for (const auto& c : cases) {
        SHPPolyData part;
        for (const auto& [x, y] : c.ring)
            part.points.Insert(API_Coord3D{x, y, 3.0}, -1);
        Int32 changed = -1;
        ASSERT_TRUE(ShpCheckPolygonPart(part, &changed)) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

// Own parameters take the values of their fields by the fields' kinds; a field whose kind does
// not fit, a value holding no number and an entity without a row leave the defaults.
TEST_F(ShpObjectsTest, OwnParametersTakeFieldValuesByKind)
{
    ShpImportRec record;
    const Int32 index = NewObject(*ParcelRecord(record), "Parcels");
    record.dbfRecordCount = 2;
    for (const char* v : {"Pine", "12.75", ""})
        record.values.Insert(Value(v), -1);
    for (const char* v : {"Oak", "n/a", "7"})
        record.values.Insert(Value(v), -1);
    for (Int32 row : {1, 0, 5}) {
        SHPEntityData entity;
        entity.recordIndex = row;
        record.entities.Insert(entity, -1);
    }
    const auto run = [&](Int32 entity) {
        API_AddParType** params = nullptr;
        EXPECT_TRUE(GetLibPartDefaultParams(index, &params, nullptr, nullptr, nullptr));
        LPParamList list;
        list.Attach(params);
        list.SetRealByName(Text("R_1"), 99.0);
        ShpSetObjectAttributes(record, ParamRecordCount(params), params, entity);
        MV_String text;
        list.GetString(text, Text("T_1"));
        const std::string values = Utf8(text) + " " + std::to_string(list.GetRealByName(Text("R_1"))) +
                                   " " + std::to_string(list.GetRealByName(Text("I_1")));
        ACAPI_DisposeAddParHdl(&params);
        return values;
    };
    EXPECT_EQ(run(0), "Oak 99.000000 7.000000");   // its own row; "n/a" leaves the number
    EXPECT_EQ(run(1), "Pine 12.750000 0.000000");  // an empty whole number counts as 0
    EXPECT_EQ(run(2), " 99.000000 0.000000");      // no row: the defaults stay

    // Chosen per parameter: a text field bound to the real parameter is not taken.
    record.settings.objectMode = 3;
    ReadGisObjectParams(Text("Parcels"));
    ASSERT_EQ(GisFieldAssociations.count, 4);
    for (Int32 i = 0; i < GisFieldAssociations.count; ++i) {
        const std::string name = Utf8(GisFieldAssociations[i].name);
        GisFieldAssociations[i].field = Text(name == "R_1" ? "NAME" : name == "T_1" ? "NAME" : "ID");
    }
    EXPECT_EQ(run(1), "Pine 99.000000 0.000000");
}

// Each part is one object at the origin: "XYZ" holds its vertices less the offset, a polygon
// part one more row repeating the first vertex with -1 in column 4 (also when it is closed
// already), a polyline part its rows only; the base height, the language and the regularizing
// mark are written; a part outside the limited area and a zero-area polygon give none.
TEST_F(ShpObjectsTest, PartsBecomeObjectsWithTheirVertexRows)
{
    ShpImportRec record;
    const Int32 index = NewObject(*ParcelRecord(record), "Parcels");
    const auto entity = [&](Int32 type, const Ring& ring, UInt16 state = 0) {
        SHPEntityData e;
        e.shapeType = type;
        e.state = state;
        SHPPolyData part;
        for (size_t i = 0; i < ring.size(); ++i)
            part.points.Insert(API_Coord3D{ring[i].first, ring[i].second, 100.0 + double(i)}, -1);
        e.parts.Insert(part, -1);
        record.entities.Insert(e, -1);
    };
    entity(15, {{E, N}, {E + 10, N}, {E + 10, N + 10}, {E, N}});     // closed already
    entity(5, {{E, N}, {E + 10, N + 10}, {E + 10, N}, {E, N + 10}});  // crossing
    entity(13, {{E, N}, {E + 5, N + 1}, {E + 9, N + 3}});
    entity(5, {{E, N}, {E + 1, N}, {E + 2, N}}, 1);                    // zero area
    entity(3, {{E + 500, N}, {E + 600, N}});                           // leaves the area
    ImportOffset = API_Coord{E, N};
    record.settings.limitedImport = true;
    const double area[4] = {E - 1, N - 1, E + 100, N + 100};
    std::memcpy(record.settings.importArea, area, sizeof(area));
    ShpOffsetEntities(record);

    ShpObjectContext context;
    context.libIndex = index;
    context.baseHeight = 12.5;
    context.language = 3;
    Int32 placed = 0;
    ACAPI_CallUndoableCommand(u"place", [&]() -> GSErrCode {
        placed = ShpPlaceAllObjects(record, context);
        return NoError;
    });
    EXPECT_EQ(placed, 3);
    const std::vector<API_Guid> objects = StandIn::ElementList(API_ObjectID);
    ASSERT_EQ(objects.size(), 3u);
    const struct {
        std::vector<double> xyz;
        double sbagliato;
    } expected[] = {
        {{0, 0, 100, 0, 10, 0, 101, 0, 10, 10, 102, 0, 0, 0, 103, 0, 0, 0, 100, -1}, 0},
        {{0, 0, 100, 0, 10, 10, 101, 0, 10, 0, 102, 0, 0, 10, 103, 0, 0, 0, 100, -1}, 1},
        {{0, 0, 100, 0, 5, 1, 101, 0, 9, 3, 102, 0}, 0},
    };
    for (size_t k = 0; k < objects.size(); ++k) {
        API_Element element{};
        ASSERT_TRUE(StandIn::GetElement(objects[k], &element));
        EXPECT_EQ(element.object.libInd, index);
        EXPECT_EQ(element.object.pos.x, 0.0);
        EXPECT_EQ(element.object.xRatio, 1.0);
        const Params params = ParamsOf(objects[k]);
        EXPECT_EQ(Named(params, "XYZ")->dim2, 4);
        const std::vector<double> cells = Cells(params, "XYZ");
        ASSERT_EQ(cells.size(), expected[k].xyz.size()) << k;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_NEAR(cells[i], expected[k].xyz[i], 1e-6) << k << " cell " << i;
        EXPECT_EQ(Named(params, "quiota_base")->value.real, 12.5);
        EXPECT_EQ(Named(params, "language")->value.real, 3.0);
        EXPECT_EQ(Named(params, "sbagliato")->value.real, expected[k].sbagliato) << k;
    }
}

// The whole import through its dialogs: a new object for the marked fields, named in the name
// dialog, set once in the object settings dialog; the objects are one undo step and the new
// part stays after the undo.
TEST_F(ShpObjectsTest, ImportThroughTheDialogsIsOneUndoStepAndThePartStays)
{
    const Ring square = {{E, N}, {E + 10, N}, {E + 10, N + 10}, {E, N + 10}, {E, N}};
    // Crossing edges, not of zero area (a symmetric bow tie would be).
    const Ring tie = {{E + 20, N}, {E + 40, N + 10}, {E + 40, N}, {E + 20, N + 5}, {E + 20, N}};
    ShpImportRec record;
    record.reader.path = Write("parcels.shp", PolygonFile({square, tie}));
    Write("parcels.dbf", ParcelTable({"Pine         12.75   3", "Oak           1.50  12"}));
    Answer("file " + (folder_ / "parcels.shp").string());
    Answer("dialog 32571: click 1");                   // "none of these"
    Answer("dialog 32533: click 8; click 1");          // every field, a new object
    Answer("dialog 32534: text 3 Parcels; click 1");
    Answer("object-settings: set penna 5; ok");
    const Int32 depth = StandIn::UndoDepth();
    ShpImportObjects(record);

    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    const std::vector<API_Guid> objects = StandIn::ElementList(API_ObjectID);
    ASSERT_EQ(objects.size(), 2u);
    const char* names[] = {"Pine", "Oak"};
    const double areas[] = {12.75, 1.5}, ids[] = {3, 12}, wrong[] = {0, 1};
    for (size_t k = 0; k < 2; ++k) {
        const Params params = ParamsOf(objects[k]);
        EXPECT_EQ(Named(params, "penna")->value.real, 5.0);  // from the settings dialog
        EXPECT_EQ(Named(params, "quiota_base")->value.real, 0.0);
        EXPECT_EQ(Named(params, "language")->value.real, 2.0);
        EXPECT_EQ(Named(params, "sbagliato")->value.real, wrong[k]);
        EXPECT_EQ(Named(params, "XYZ")->dim1, 6);
        EXPECT_EQ(StandIn::ToUtf8(std::u16string(Named(params, "T_1")->value.uStr)), names[k]);
        EXPECT_EQ(Named(params, "R_1")->value.real, areas[k]);
        EXPECT_EQ(Named(params, "I_1")->value.real, ids[k]);
    }
    EXPECT_EQ(StandIn::ZoomRequests(), 1);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::ElementList(API_ObjectID).empty());
    EXPECT_GT(FindLibPartIndexByName(Text("Parcels"), LibType_Object), 0);
}

// Cancels and an object index that names nothing end the import without objects.
TEST_F(ShpObjectsTest, CancelsAndAnEmptyChoiceEndWithoutObjects)
{
    const Ring square = {{E, N}, {E + 10, N}, {E + 10, N + 10}, {E, N + 10}};
    const struct {
        const char* name;
        std::vector<std::string> answers;
        bool choose;
        std::vector<std::string> alerts;
    } cases[] = {
        {"choice cancelled", {"dialog 32533: click 2"}, true, {}},
        {"existing object with none there", {"dialog 32533: click 9; click 1", "alert"}, true,
         {"Error while managing settings."}},
        {"name cancelled", {"dialog 32533: click 1", "dialog 32534: click 2"}, true, {}},
        {"settings cancelled",
         {"dialog 32533: click 1", "dialog 32534: text 3 Fresh; click 1", "object-settings: cancel"},
         true, {}},
        {"options cancelled", {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShpImportRec record;
        record.reader.path = Write("one.shp", PolygonFile({square}));
        Write("one.dbf", ParcelTable({"Pine         12.75   3"}));
        Answer("file " + (folder_ / "one.shp").string());
        Answer(c.choose ? "dialog 32571: click 1" : "dialog 32571: click 2");
        for (const std::string& a : c.answers)
            Answer(a);
        const size_t before = StandIn::ShownDialogs().size();
        ShpImportObjects(record);
        EXPECT_TRUE(StandIn::ElementList(API_ObjectID).empty());
        std::vector<std::string> alerts;
        const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
        for (size_t i = before; i < shown.size(); ++i)
            if (shown[i].alert)
                alerts.push_back(shown[i].largeText);
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    }
}

}  // namespace

namespace {

// The choice dialog as it closed.
const StandIn::ShownItem* ItemOf(const StandIn::ShownDialog& d, Int16 id)
{
    for (const StandIn::ShownItem& item : d.items)
        if (item.id == id)
            return &item;
    return nullptr;
}

StandIn::ShownDialog LastDialog()
{
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    return shown.empty() ? StandIn::ShownDialog() : shown.back();
}

// Fields A (text), B (whole number), C (two decimals): their icons and pop-ups; marking all and
// sorting keep each field's own values; an existing object's rows are coloured by whether a
// field fits; in the association mode each row is offered only the fields of its kind, length
// rows the decimal fields too, and a field of another kind is never preset.
TEST_F(ShpObjectsTest, ChoiceDialogListsFieldsAndOffersOnlyFieldsOfTheRightKind)
{
    ShpImportRec record;
    record.fields.Insert(Field("C", -2), -1);
    record.fields.Insert(Field("A", 1), -1);
    record.fields.Insert(Field("B", 0), -1);
    for (Int32 f = 0; f < 3; ++f)
        record.fields[f].selected = 0;
    record.dbfRecordCount = 1;
    for (const char* v : {"2.50", "text", "4"})
        record.values.Insert(Value(v), -1);
    // An existing object: "A" as text, "C" as a length, "B" as text (does not fit), "A" as an
    // angle (does not fit).
    GisFieldAssociations.Clear();
    const struct {
        const char* description;
        Int32 type;
    } own[] = {{"A", APIParT_CString}, {"C", APIParT_Length}, {"B", APIParT_CString},
                 {"A", APIParT_Angle}};
    for (const auto& o : own) {
        SHPParamData p;
        p.description = Text(o.description);
        p.type = o.type;
        GisFieldAssociations.Insert(p, -1);
    }
    ASSERT_TRUE(ShpWriteGisObject(Text("Existing"), prototype_, true));
    ShpListGisObjects(record.settings);

    // Mode 1: mark the last field by its box, sort by marks, then by type; all marked.
    Answer("dialog 32533: click 7 3 10; click 4; click 6; click 8; click 1");
    GisObjectSelectDlgData dialog;
    ASSERT_TRUE(GisObjectSelectDlg(dialog, record));
    EXPECT_EQ(record.settings.objectMode, 1);
    EXPECT_EQ(record.settings.chosenObject, 0);
    std::vector<std::string> order;
    for (Int32 f = 0; f < 3; ++f) {
        order.push_back(Utf8(record.fields[f].name) + "=" + record.values[f].Records());
        EXPECT_EQ(record.fields[f].selected, 1);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A=text", "B=4", "C=2.50"}));
    StandIn::ShownDialog d = LastDialog();
    ASSERT_EQ(d.id, 32533);
    const StandIn::ShownItem* fields = ItemOf(d, 7);
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->rows.size(), 3u);
    EXPECT_EQ(fields->rows[0].icons, (std::vector<Int16>{32713, 0, 32698}));
    EXPECT_EQ(fields->rows[1].icons[2], 32699);
    EXPECT_EQ(fields->rows[2].icons[2], 32700);
    EXPECT_EQ(ItemOf(d, 8)->value, 0.0);  // Select All shows unticked again
    EXPECT_EQ(ItemOf(d, 15)->entries, (std::vector<std::string>{"----", "A"}));
    EXPECT_EQ(ItemOf(d, 14)->entries, (std::vector<std::string>{"----", "B"}));
    EXPECT_EQ(ItemOf(d, 13)->entries, (std::vector<std::string>{"----", "C"}));
    const StandIn::ShownItem* params = ItemOf(d, 11);
    ASSERT_EQ(params->rows.size(), 4u);
    EXPECT_EQ(params->rows[0].icons[1], 32698);
    EXPECT_EQ(params->rows[1].icons[1], 32701);
    EXPECT_EQ(params->rows[3].icons[1], 32702);
    // Mode 3: the text field is preset on its text row only; the length row takes the decimal
    // field, the text row of a whole-number field's name gets none.
    const StandIn::ShownItem* associations = ItemOf(d, 17);
    ASSERT_EQ(associations->rows.size(), 4u);
    const std::vector<std::string> preset = {"A", "C", "----", "----"};
    for (size_t r = 0; r < 4; ++r)
        EXPECT_EQ(associations->rows[r].texts[2], preset[r]) << r;

    // Mode 3: the length row takes the decimal fields' pop-up (a step on a hidden pop-up would
    // fail), the text row the text fields'; confirmed associations.
    Answer("dialog 32533: click 12; select 17 2; select 13 1; select 17 1; click 1");
    ASSERT_TRUE(GisObjectSelectDlg(dialog, record));
    d = LastDialog();
    EXPECT_TRUE(ItemOf(d, 15)->visible);
    EXPECT_FALSE(ItemOf(d, 13)->visible);
    EXPECT_EQ(record.settings.objectMode, 3);
    EXPECT_EQ(record.settings.chosenObject, 0);
    std::vector<std::string> bound;
    for (Int32 i = 0; i < GisFieldAssociations.count; ++i)
        bound.push_back(Utf8(GisFieldAssociations[i].field));
    EXPECT_EQ(bound, (std::vector<std::string>{"A", "", "", ""}));
}

}  // namespace

namespace {

// GDAL's reading as the oracle of the whole import: every part of every polygon and polyline
// of the survey files becomes one object, in record order, whose "XYZ" rows are the part's
// points as GDAL reads them (a polygon's with the closing row), and whose whole-number
// parameters hold the fields' values.
TEST_F(ShpObjectsTest, ObjectsOfSurveyFilesAgreeWithGdal)
{
    const fs::path dir = fs::path(GLEBIXON_TESTDATA_DIR) / "shp";
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no shapefiles at " << dir;
    if (!oracle::HasModule("osgeo.gdal"))
        GTEST_SKIP() << "GDAL's Python bindings are missing (python3-gdal)";
    for (const char* base : {"polygons", "polylines", "pyshp_MyPolyZ", "pline"}) {
        SCOPED_TRACE(base);
        const nlohmann::json gdal =
            oracle::RunScript("shp_records.py", "'" + (dir / base).string() + ".shp'");
        ASSERT_TRUE(gdal.is_object() && gdal.value("ok", false));
        for (const char* ext : {".shp", ".dbf"})
            fs::copy_file(dir / (std::string(base) + ext), folder_ / (std::string(base) + ext),
                          fs::copy_options::overwrite_existing);
        ShpImportRec record;
        record.reader.path = HostPath(folder_ / (std::string(base) + ".shp"));
        Answer("file " + (folder_ / (std::string(base) + ".shp")).string());
        Answer("dialog 32571: click 1");
        Answer("dialog 32533: click 8; click 1");
        Answer(std::string("dialog 32534: text 3 Oracle_") + base + "; click 1");
        Answer("object-settings: ok");
        const std::vector<API_Guid> before = StandIn::ElementList(API_ObjectID);
        ShpImportObjects(record);
        const std::vector<API_Guid> all = StandIn::ElementList(API_ObjectID);
        const std::vector<API_Guid> objects(all.begin() + std::ptrdiff_t(before.size()), all.end());

        size_t k = 0;
        size_t compared = 0;
        Int32 holes = 0;
        for (const nlohmann::json& feature : gdal["features"])
            for (const nlohmann::json& hole : feature["holes"])
                holes += hole.get<bool>() ? 1 : 0;
        EXPECT_EQ(record.holesLeftOut, holes);  // the holes GDAL finds are those left out
        for (const nlohmann::json& feature : gdal["features"]) {
            if (feature["type"].is_null())
                continue;
            const bool polygon = feature["type"]["name"].get<std::string>().find("Polygon") !=
                                 std::string::npos;
            for (size_t j = 0; j < feature["parts"].size(); ++j) {
                const nlohmann::json& part = feature["parts"][j];
                // A polygon's hole makes no object of its own.
                if (feature["holes"][j].get<bool>())
                    continue;
                ASSERT_LT(k, objects.size()) << "fewer objects than parts";
                const Params params = ParamsOf(objects[k]);
                const std::vector<double> cells = Cells(params, "XYZ");
                // Polygon parts: every point and the closing row. Polyline parts are thinned by
                // the preset node distance: their rows are points of the part in order, the
                // first and the last among them.
                const auto same = [&](size_t row, const nlohmann::json& p) {
                    const double z = p[2].is_null() ? 0.0 : p[2].get<double>();
                    return oracle::Near(cells[row * 4], p[0].get<double>()) &&
                           oracle::Near(cells[row * 4 + 1], p[1].get<double>()) &&
                           oracle::Near(cells[row * 4 + 2], z);
                };
                const size_t rows = cells.size() / 4;
                if (polygon) {
                    ASSERT_EQ(rows, part.size() + 1) << "object " << k;
                    for (size_t r = 0; r < rows; ++r)
                        EXPECT_TRUE(same(r, part[r < part.size() ? r : 0])) << k << "/" << r;
                    EXPECT_EQ(cells[rows * 4 - 1], -1.0);
                } else {
                    ASSERT_GE(rows, 2u) << "object " << k;
                    EXPECT_TRUE(same(0, part[0])) << k;
                    EXPECT_TRUE(same(rows - 1, part[part.size() - 1])) << k;
                    size_t at = 0;
                    for (size_t r = 0; r < rows; ++r) {
                        while (at < part.size() && !same(r, part[at]))
                            ++at;
                        EXPECT_LT(at, part.size()) << k << "/" << r << " not a point in order";
                    }
                }
                for (const auto& [field, type] : gdal["types"].items()) {
                    const nlohmann::json& value = feature["values"][field];
                    if ((type != "Integer" && type != "Integer64") || value.is_null())
                        continue;
                    bool found = false;
                    for (const API_AddParType& own : params.records)
                        if (Utf8(ParamDescription(own)) == field && own.typeID == APIParT_Integer) {
                            found = true;
                            EXPECT_EQ(own.value.real, std::stod(value.get<std::string>())) << field;
                        }
                    EXPECT_TRUE(found) << field;
                    ++compared;
                }
                ++k;
            }
        }
        EXPECT_EQ(k, objects.size());
        EXPECT_GT(k, 0u);
        EXPECT_EQ(compared > 0, std::string(base) != "pyshp_MyPolyZ");  // it has a text only
    }
}

}  // namespace

namespace {

// An object chosen in the options among those matching the table takes the values by its
// parameters' descriptions, without the choice dialog; the object settings dialog may switch
// to another GIS object, which is then placed.
TEST_F(ShpObjectsTest, MatchingObjectChosenInTheOptionsSkipsTheChoice)
{
    ShpImportRec fields;
    NewObject(*ParcelRecord(fields), "Parcels");
    NewObject(fields, "Plots");
    const Ring square = {{E, N}, {E + 10, N}, {E + 10, N + 10}, {E, N + 10}, {E, N}};
    for (const char* settings : {"object-settings: ok", "object-settings: part Plots; ok"}) {
        SCOPED_TRACE(settings);
        ShpImportRec record;
        record.reader.path = Write("one.shp", PolygonFile({square}));
        Write("one.dbf", ParcelTable({"Pine         12.75   3"}));
        Answer("file " + (folder_ / "one.shp").string());
        Answer("dialog 32571: select 7 2; click 1");  // "Parcels"
        Answer(settings);
        const size_t before = StandIn::ElementList(API_ObjectID).size();
        ShpImportObjects(record);
        EXPECT_EQ(Utf8(MatchingObjectNameAt(record, 1)), "Parcels");
        const std::vector<API_Guid> objects = StandIn::ElementList(API_ObjectID);
        ASSERT_EQ(objects.size(), before + 1);
        API_Element element{};
        ASSERT_TRUE(StandIn::GetElement(objects.back(), &element));
        const bool switched = std::string(settings).find("Plots") != std::string::npos;
        EXPECT_EQ(Utf8(GetLibPartNameByIndex(element.object.libInd)), switched ? "Plots" : "Parcels");
        const Params params = ParamsOf(objects.back());
        EXPECT_EQ(Named(params, "R_1")->value.real, 12.75);
        EXPECT_EQ(Named(params, "I_1")->value.real, 3.0);
    }
}

}  // namespace
