// tests/shell/PreferencesTest.cpp - the preferences file: saving, loading, resetting, bad input.
//
// Runs in-process with a fresh preferences folder and the build's library folder. The settings
// saved come back through the file; a damaged file, one the part cannot take, or a settings
// part that lacks a parameter or holds it in another form make loading fall back without a word
// and leave the file byte for byte as it was; saving and resetting report their failures.
#include "InProcessAddOn.h"

#include "PrefsTesting.h"
#include "tests/common/LPParamListTestRecords.h"
#include "tests/testing/ByteWriter.h"
#include "tests/testing/FaultSweep.h"
#include "tests/testing/HostLeaks.h"
#include "tests/testing/PartFileTesting.h"
#include "tests/testing/ProjectBuilders.h"

#include "common/FontList.h"
#include "common/LibPartLookup.h"
#include "model/SettingsHostDefaults.h"
#include "shell/BuiltInDefaults.h"
#include "shell/Preferences.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "StandInFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace prefs_testing;

// --- file bytes -------------------------------------------------------------------------------

using byte_writer::Counted;
using byte_writer::F64;
using byte_writer::U32;
std::string Element(char type, const std::string& name, const std::string& value)
{
    return std::string(1, type) + Counted(name) + value;
}
std::string File(UInt32 count, const std::string& elements) { return "MVPF" + U32(count) + elements; }

constexpr char kMessage49[] = "Error while managing settings.";

class PreferencesTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        AddFont("Bodoni");
        BuildFontList();
    }
    void TearDown() override
    {
        FontList.Clear();
        StandIn::StopFileErrors();
        InProcessAddOn::TearDown();
    }
    std::filesystem::path FilePath() const { return prefs_ / "Glebixon_10.prf"; }
    void Put(const std::string& bytes) const
    {
        std::ofstream(FilePath(), std::ios::binary) << bytes;
    }
    std::string Content() const
    {
        std::ifstream in(FilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What loading gives when it falls back: the built-in defaults over what the settings held.
    static GlobalSettingsCls Fallback(const GlobalSettingsCls& before)
    {
        GlobalSettingsCls expected = before;
        ApplyBuiltInDefaults(expected);
        ResetContourAltitude(expected.contourAltitude);
        SetLayerFields(expected, UInt16(GetDefaultMeshLayer()));
        return expected;
    }
    // What loading a file of the part's own defaults gives: the part's values (the built-in
    // ones) over what the settings held, the fixed values, the layers; failed copies the
    // section that cannot be read, which gets its built-in values whole.
    using Section = void (*)(GlobalSettingsCls& to, const GlobalSettingsCls& from);
    static GlobalSettingsCls PartDefaultsLoaded(const GlobalSettingsCls& before,
                                                Section failed = nullptr)
    {
        GlobalSettingsCls builtIn = before;
        ApplyBuiltInDefaults(builtIn);
        GlobalSettingsCls expected = ExpectedRestore(builtIn, before);
        if (failed != nullptr)
            failed(expected, builtIn);
        ApplyFixedValues(expected);
        ResetContourAltitude(expected.contourAltitude);
        SetLayerFields(expected, UInt16(GetDefaultMeshLayer()));
        return expected;
    }
    // The alerts shown since the start, by their large text.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const StandIn::ShownDialog& d : StandIn::ShownDialogs())
            if (d.alert)
                texts.push_back(d.largeText);
        return texts;
    }
    // The settings part as a copy of the build's with one parameter damaged, in a folder of its
    // own; the build's folder is no longer active.
    enum Damage { Renamed, MadeNumber, MadeText };
    void UseDamagedPart(const char* name, Damage damage)
    {
        const Int32 index = FindLibPartIndexByName(Text("GX3_PREFS"), LibType_Object);
        API_AddParType** params = nullptr;
        Int32 count = 0;
        ASSERT_EQ(ACAPI_LibPart_GetParams(index, nullptr, nullptr, &count, &params), NoError);
        LPParamList list;
        list.Attach(params);
        API_AddParType* r = list.Record(list.FindParamIndex(Text(name)));
        ASSERT_NE(r, nullptr) << name;
        if (damage == Renamed)
            r->name[0] = 'X';
        else if (damage == MadeNumber) {
            r->typeID = APIParT_RealNum;
            r->value.real = 2;
        } else {
            r->typeID = APIParT_CString;
            std::memset(r->value.uStr, 0, sizeof(r->value.uStr));
        }
        GSHandle section = nullptr;
        ASSERT_EQ(ACAPI_LibPart_ParamsToSection(params, &section), NoError);
        ACAPI_DisposeAddParHdl(&params);

        const std::filesystem::path folder = prefs_ / (std::string("damaged-") + name);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(StandIn::AddLibraryFolder(folder.string()));
        ASSERT_TRUE(StandIn::RemoveLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library"));
        ASSERT_NO_FATAL_FAILURE(
            part_file_testing::SaveObjectPart(folder / "GX3_PREFS.gsm", u"GX3_PREFS", section));
    }
};

// --- the file format ----------------------------------------------------------------------------

TEST_F(PreferencesTest, ReadingChecksEveryCountAgainstWhatFollows)
{
    const std::string point = Element(2, "punti_2D_pen", F64(4));
    const struct {
        const char* what;
        std::string bytes;
        bool result;
        Int32 elements;
        // A read-only file whose close fails still gave every byte it holds.
        StandIn::FileOperation failing = StandIn::FileOperation::Count;
    } cases[] = {
        {"no file", "", false, 1},  // removed below; the list is not cleared
        {"empty", "", false, 0},
        {"cut in the tag", "MVP", false, 0},
        {"wrong tag", "MVPG" + U32(0), false, 0},
        {"no count", "MVPF", false, 0},
        {"count 0", File(0, ""), true, 0},
        {"one element", File(1, point), true, 1},
        {"count larger than what follows", File(2, point + point.substr(0, 6)), false, 1},
        {"count far beyond the file", File(0xFFFFFFFFu, point), false, 0},
        {"name length beyond the file", File(1, std::string(1, 2) + U32(0x7FFFFFFF) + "ab"), false, 0},
        {"text length beyond the file",
         File(1, Element(3, "punti_code", U32(0xFFFFFFF0u) + "Pt")), false, 0},
        {"cut in a value", File(1, Element(2, "punti_2D_pen", "\x01\x02")), false, 0},
        {"matrix larger than the file",
         File(1, Element(5, "show_depth_RGB", U32(1000000) + U32(1000000) + F64(1))), false, 0},
        {"matrix whose cells overflow",
         File(1, Element(4, "show_depth_RGB", U32(0x7FFFFFFF) + U32(0x7FFFFFFF))), false, 0},
        {"negative dimension",
         File(1, Element(6, "show_depth_RGB", U32(0xFFFFFFFFu) + U32(0xFFFFFFFFu))), false, 0},
        {"one negative dimension",
         File(1, Element(5, "show_depth_RGB", U32(0xFFFFFFFEu) + U32(3))), false, 0},
        {"65536 by 0 matrix", File(1, Element(5, "show_depth_RGB", U32(65536) + U32(0))), false, 0},
        {"0 by 3 matrix", File(1, Element(4, "show_depth_RGB", U32(0) + U32(3))), false, 0},
        {"text cell longer than the file, then a valid cell",
         File(1, Element(6, "names", U32(1) + U32(2) + U32(0x00FFFFFFu) + Counted("ab"))), false,
         0},
        // A type without a known value cannot be stepped over: what follows would be misread.
        {"type 0", File(2, point + Element(0, "whatever", "")), false, 1},
        {"type 7", File(2, Element(7, "whatever", "") + point), false, 0},
        {"type 127", File(1, Element(127, "whatever", "")), false, 0},
        {"type -1", File(1, Element(char(-1), "whatever", "")), false, 0},
        {"type -128", File(1, Element(char(-128), "whatever", "")), false, 0},
        // A file written over a longer one may keep the older bytes after its last element.
        {"bytes after the last element", File(1, point + "MVPF" + U32(7)), true, 1},
        {"a failing close", File(1, point), true, 1, StandIn::FileOperation::Close},
        {"hand-written types 1 and 4",
         File(2, Element(1, "punti_2D_pen", U32(9)) +
                     Element(4, "show_depth_RGB", U32(1) + U32(2) + U32(7) + U32(0xFFFFFFFEu))),
         true, 2},
        // The smallest element: a type, an empty name and four bytes of value.
        {"an element of nine bytes", File(1, Element(1, "", U32(5))), true, 1},
        {"two elements claimed in seventeen bytes",
         File(2, Element(1, "", U32(5)) + U32(0) + U32(0)), false, 0},
        // Matrices that end the file exactly.
        {"a real matrix ending the file",
         File(1, Element(5, "heights", U32(3) + U32(1) + F64(1) + F64(2) + F64(3))), true, 1},
        {"a text matrix of empty cells ending the file",
         File(1, Element(6, "names", U32(1) + U32(2) + U32(0) + U32(0))), true, 1},
        {"hand-written, every type",
         File(6, Element(1, "punti_2D_pen", U32(9)) + Element(2, "pen", F64(2.5)) +
                     Element(3, "code", Counted("xy")) +
                     Element(5, "heights", U32(3) + U32(1) + F64(1.5) + F64(-2.5) + F64(3.25)) +
                     Element(6, "names", U32(2) + U32(1) + Counted("a") + Counted("bc")) +
                     Element(4, "show_depth_RGB", U32(1) + U32(2) + U32(7) + U32(0xFFFFFFFEu))),
         true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.bytes);
        if (std::string(c.what) == "no file")
            std::filesystem::remove(FilePath());
        MV_PrefList list;
        list.Insert(MV_Preferences::MV_Pref_Elem(), -1);  // cleared first
        if (c.failing != StandIn::FileOperation::Count)
            StandIn::InjectFileError(c.failing, IO::IOErr_AccessDenied);
        EXPECT_EQ(ReadPrefsFile(list, PrefsFilePath(), true), c.result);
        EXPECT_EQ(list.count, c.elements);
        EXPECT_EQ(StandIn::InjectedFileErrors(), c.failing != StandIn::FileOperation::Count);
        StandIn::StopFileErrors();
    }
    MV_PrefList list;
    ASSERT_TRUE(ReadPrefsFile(list, PrefsFilePath(), false));
    ASSERT_EQ(list.count, 6);
    const std::vector<std::string> names = {"punti_2D_pen", "pen",   "code",
                                            "heights",      "names", "show_depth_RGB"};
    for (Int32 i = 0; i < list.count; ++i)
        EXPECT_EQ(Bytes(list[i].name), names[size_t(i)]) << i;
    EXPECT_EQ(list[0].type, 1);
    EXPECT_EQ(list[0].intValue, 9);
    EXPECT_EQ(list[1].realValue, 2.5);
    EXPECT_EQ(Bytes(list[2].textValue), "xy");
    EXPECT_EQ(list[3].dim1, 3);
    EXPECT_EQ(list[3].dim2, 1);
    ASSERT_EQ(list[3].realValues.count, 3);
    EXPECT_EQ(list[3].realValues[0], 1.5);
    EXPECT_EQ(list[3].realValues[2], 3.25);
    EXPECT_EQ(list[4].dim1, 2);
    ASSERT_EQ(list[4].textValues.count, 2);
    EXPECT_EQ(Bytes(list[4].textValues[0]), "a");
    EXPECT_EQ(Bytes(list[4].textValues[1]), "bc");
    EXPECT_EQ(list[5].type, 4);
    EXPECT_EQ(list[5].dim1, 1);
    EXPECT_EQ(list[5].dim2, 2);
    ASSERT_EQ(list[5].intValues.count, 2);
    EXPECT_EQ(list[5].intValues[0], 7);
    EXPECT_EQ(list[5].intValues[1], -2);
    // Written back, every type gives the bytes it was read from.
    const std::string read = Content();
    ASSERT_TRUE(WritePrefsFile(list, PrefsFilePath()));
    EXPECT_EQ(Content(), read);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(PreferencesTest, SavedFileHoldsOneElementPerParameterOfTypes2356)
{
    GlobalSettingsCls s;
    Fill(s, 1, "Bodoni");
    s.point.code = Text("AB");
    SaveSettings(s);
    EXPECT_TRUE(Alerts().empty());

    MV_PrefList list;
    ASSERT_TRUE(ReadPrefsFile(list, PrefsFilePath(), true));
    const Int32 index = FindLibPartIndexByName(Text("GX3_PREFS"), LibType_Object);
    Int32 count = 0;
    API_AddParType** params = nullptr;
    ASSERT_EQ(ACAPI_LibPart_GetParams(index, nullptr, nullptr, &count, &params), NoError);
    ACAPI_DisposeAddParHdl(&params);
    EXPECT_EQ(list.count, count);
    for (Int32 i = 0; i < list.count; ++i) {
        const Int32 t = list[i].type;
        EXPECT_TRUE(t == 2 || t == 3 || t == 5 || t == 6) << Bytes(list[i].name) << " " << t;
    }
    // A text of two characters: its length 2 and its two bytes.
    EXPECT_NE(Content().find(Element(3, "punti_code", U32(2) + "AB")), std::string::npos);
    EXPECT_NE(Content().find(Element(5, "show_depth_RGB", U32(4) + U32(3) + F64(0.1))),
              std::string::npos);
}

// Integers and integer matrices are never saved from the part, yet written as read; a type the
// reader would refuse is not written, and the file stays as it was.
TEST_F(PreferencesTest, IntegerElementsAreWrittenAsReadAndUnknownTypesNotAtAll)
{
    using Elem = MV_Preferences::MV_Pref_Elem;
    MV_PrefList list;
    Elem single;
    single.type = MV_Preferences::Integer;
    single.name = Text("punti_2D_pen");
    single.intValue = -7;
    Elem matrix;
    matrix.type = MV_Preferences::IntegerMatrix;
    matrix.name = Text("show_depth_RGB");
    matrix.dim1 = 1;
    matrix.dim2 = 2;
    matrix.intValues.Insert(0x7FFFFFFF, -1);
    matrix.intValues.Insert(-2, -1);
    list.Insert(single, -1);
    list.Insert(matrix, -1);
    ASSERT_TRUE(WritePrefsFile(list, PrefsFilePath()));
    const std::string file =
        File(2, Element(1, "punti_2D_pen", U32(0xFFFFFFF9u)) +
                    Element(4, "show_depth_RGB", U32(1) + U32(2) + U32(0x7FFFFFFF) + U32(0xFFFFFFFEu)));
    EXPECT_EQ(Content(), file);
    MV_PrefList back;
    ASSERT_TRUE(ReadPrefsFile(back, PrefsFilePath(), true));
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back[0].intValue, -7);
    ASSERT_EQ(back[1].intValues.count, 2);
    EXPECT_EQ(back[1].intValues[0], 0x7FFFFFFF);
    EXPECT_EQ(back[1].intValues[1], -2);

    for (Int32 type : {0, 7, -1})
        for (const bool first : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (first ? " first" : " last"));
            Elem unknown;
            unknown.type = type;
            unknown.name = Text("whatever");
            const Int32 at = first ? 0 : list.count;
            list.Insert(unknown, at);
            EXPECT_FALSE(WritePrefsFile(list, PrefsFilePath()));
            EXPECT_EQ(Content(), file);
            list.Delete(at);
        }
}

// --- the round trips ----------------------------------------------------------------------------

TEST_F(PreferencesTest, EverySectionSurvivesSaveAndLoad)
{
    const host_leaks::Balanced balanced;
    GlobalSettingsCls saved, loaded;
    Fill(saved, 1, "Bodoni");
    SetLayerFields(saved, 5);  // the default mesh's layer replaces the saved and the held ones
    SaveSettings(saved);
    Fill(loaded, 2, "Arial");
    SetLayerFields(loaded, 7);
    GlobalSettingsCls expected = ExpectedRestore(saved, loaded);
    ApplyFixedValues(expected);
    ResetContourAltitude(expected.contourAltitude);
    SetLayerFields(expected, UInt16(GetDefaultMeshLayer()));
    // The mesh tool's default layer is another than the fixed one.
    API_Attribute layer{};
    layer.header.typeID = API_LayerID;
    std::strcpy(layer.header.name, "Site");
    static const GS::UniChar step[] = {u'L', 0};
    ASSERT_EQ(ACAPI_CallUndoableCommand(step, [&] { return ACAPI_Attribute_Create(&layer); }),
              NoError);
    API_Element mesh = project_builders::Record(API_MeshID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&mesh, nullptr), NoError);
    mesh.header.layer = layer.header.index;
    ASSERT_EQ(ACAPI_Element_ChangeDefaults(&mesh, nullptr, nullptr), NoError);
    SetLayerFields(expected, UInt16(GetDefaultMeshLayer()));
    ASSERT_NE(GetDefaultMeshLayer(), 1);
    ASSERT_NE(GetDefaultMeshLayer(), 7);

    const std::string file = Content();
    LoadSettings(loaded);
    ExpectSame(expected, loaded);
    EXPECT_EQ(loaded.point.layer, expected.point.layer);
    EXPECT_EQ(loaded.slopeRange.layer, expected.slopeRange.layer);
    EXPECT_EQ(Content(), file);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(PreferencesTest, ResetWritesThePartsDefaultsAndReadsThemBack)
{
    const host_leaks::Balanced balanced;
    GlobalSettingsCls s, fresh;
    Fill(s, 1, "Bodoni");
    SaveSettings(s);
    ResetSettingsToDefaults(s);
    EXPECT_TRUE(Alerts().empty());
    // The part's defaults are the built-in ones, and so is what the next load gives.
    EXPECT_EQ(s.point.pen, 4);
    EXPECT_EQ(Bytes(s.outline.name), "OUTLINE");
    Fill(fresh, 2, "Arial");
    GlobalSettingsCls viaFile = fresh;
    LoadSettings(viaFile);
    EXPECT_EQ(viaFile.point.pen, 4);
    EXPECT_EQ(Bytes(viaFile.terrain.name), "TERRAIN");
    EXPECT_EQ(viaFile.sidewalk.thickness, 0.15);
}

// --- bad input ----------------------------------------------------------------------------------

// Loading never reports and never writes the file. A file that cannot be read, or holds what
// the part cannot take, makes it fall back to the built-in defaults; an empty list and the
// types only hand-written files hold load over the part's defaults.
TEST_F(PreferencesTest, LoadingFallsBackOnABadFileAndLeavesTheFileAsItWas)
{
    const std::string pen = Element(2, "punti_2D_pen", F64(9));
    const struct {
        const char* what;
        std::string bytes;
        bool absent = false;  // no file at all
        bool loads = false;   // over the part's defaults, with this survey point pen
        UInt16 pen = 0;
    } cases[] = {
        {"no file", "", true},
        {"empty", ""},
        {"cut in the tag", "MV"},
        {"wrong tag", "MVPf" + U32(1) + pen},
        {"count larger than what follows", File(3, pen + pen)},
        {"cut in an element", File(2, pen + pen.substr(0, pen.size() - 3))},
        {"matrix larger than the file",
         File(1, Element(5, "show_depth_RGB", U32(40000) + U32(40000) + F64(0.5)))},
        {"name the part lacks", File(1, Element(2, "no_such_parameter", F64(1)))},
        {"name differing in case", File(1, Element(2, "PUNTI_2D_pen", F64(1)))},
        {"text for a number", File(1, Element(3, "punti_2D_pen", Counted("x")))},
        {"number for a text", File(1, Element(2, "punti_code", F64(1)))},
        {"matrix for a single value",
         File(1, Element(5, "punti_2D_pen", U32(1) + U32(1) + F64(1)))},
        {"single value for a matrix", File(1, Element(2, "show_depth_RGB", F64(1)))},
        {"text matrix for a number matrix",
         File(1, Element(6, "show_depth_RGB", U32(1) + U32(1) + Counted("x")))},
        {"matrix without cells", File(1, Element(5, "show_depth_RGB", U32(0) + U32(3)))},
        {"count 0: the part's defaults", File(0, ""), false, true, 4},
        {"types 1 and 4 read as 2 and 5",
         File(2, Element(1, "punti_2D_pen", U32(9)) +
                     Element(4, "show_depth_RGB", U32(4) + U32(3) + U32(1) + std::string(44, '\0'))),
         false, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const host_leaks::Balanced balanced;
        Put(c.bytes);
        if (c.absent)
            std::filesystem::remove(FilePath());
        GlobalSettingsCls s;
        Fill(s, 2, "Arial");
        GlobalSettingsCls expected = c.loads ? PartDefaultsLoaded(s) : Fallback(s);
        if (c.loads)
            expected.point.pen = c.pen;  // the depth colours are among the fixed values
        LoadSettings(s);
        ExpectSame(expected, s);
        EXPECT_EQ(std::filesystem::exists(FilePath()), !c.absent);
        EXPECT_EQ(Content(), c.bytes);
    }
    EXPECT_TRUE(Alerts().empty());
}

// A colour table too small for the contour section: that section alone gets its built-in
// defaults, the others what the file holds.
TEST_F(PreferencesTest, ASectionThatCannotBeReadGetsItsBuiltInDefaults)
{
    GlobalSettingsCls saved;
    Fill(saved, 1, "Bodoni");
    SaveSettings(saved);
    const std::string file = Content();
    const std::string colours = Element(5, "show_depth_RGB", U32(4) + U32(3));
    const size_t at = file.find(colours);
    ASSERT_NE(at, std::string::npos);
    std::string damaged = file.substr(0, at) + Element(5, "show_depth_RGB", U32(2) + U32(3));
    for (int i = 0; i < 6; ++i)
        damaged += F64(0.5);
    damaged += file.substr(at + colours.size() + 12 * 8);
    Put(damaged);

    GlobalSettingsCls s;
    Fill(s, 2, "Arial");
    GlobalSettingsCls builtIn = Fallback(s);
    LoadSettings(s);
    EXPECT_EQ(s.contour.colours[0].red, builtIn.contour.colours[0].red);
    EXPECT_EQ(s.contour.linePen, builtIn.contour.linePen);
    EXPECT_EQ(s.point.pen, saved.point.pen);
    EXPECT_EQ(s.terrain.lineType, saved.terrain.lineType);
    EXPECT_EQ(Content(), damaged);
}

// A settings part that lacks a parameter or holds it in another form.
TEST_F(PreferencesTest, ADamagedSettingsPartFailsTheSectionsThatNeedIt)
{
    const struct {
        const char* name;
        Damage damage;
        Section failed;  // copies the section that cannot be read
    } cases[] = {
        {"terrain_fill", Renamed,
         [](GlobalSettingsCls& to, const GlobalSettingsCls& from) { to.terrain = from.terrain; }},
        {"road_ID", MadeNumber,
         [](GlobalSettingsCls& to, const GlobalSettingsCls& from) { to.road = from.road; }},
        {"sidewalk_thickness", MadeText,
         [](GlobalSettingsCls& to, const GlobalSettingsCls& from) { to.sidewalk = from.sidewalk; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServeResources();
        AddFont("Bodoni");
        BuildFontList();
        GlobalSettingsCls saved;
        Fill(saved, 1, "Bodoni");
        SaveSettings(saved);
        const std::string goodFile = Content();
        UseDamagedPart(c.name, c.damage);

        // Loading the file of the whole part: a name or a type the part cannot take.
        GlobalSettingsCls s;
        Fill(s, 2, "Arial");
        GlobalSettingsCls expected = Fallback(s);
        LoadSettings(s);
        ExpectSame(expected, s);
        EXPECT_TRUE(Alerts().empty());

        // Saving stops at the section and leaves the file alone.
        Answer("alert");
        SaveSettings(saved);
        EXPECT_EQ(Alerts(), std::vector<std::string>{kMessage49});
        EXPECT_EQ(Content(), goodFile);

        // Resetting writes the part's defaults but cannot read the section back, and reads no
        // section after it: the last one keeps what it held.
        Fill(s, 2, "Arial");
        GlobalSettingsCls before = s;
        Answer("alert");
        ResetSettingsToDefaults(s);
        EXPECT_EQ(Alerts().size(), 2u);
        EXPECT_NE(Content(), goodFile);
        for (Int16 f = 0; f <= kLastField; ++f) {
            EXPECT_EQ(s.general.GetShort(f), before.general.GetShort(f)) << f;
            EXPECT_EQ(s.general.GetReal(f), before.general.GetReal(f)) << f;
            EXPECT_EQ(Bytes(s.general.GetText(f)), Bytes(before.general.GetText(f))) << f;
        }

        // Loading that file: the part's values, and the built-in values for the section it
        // cannot serve.
        Fill(s, 2, "Arial");
        expected = PartDefaultsLoaded(s, c.failed);
        LoadSettings(s);
        ExpectSame(expected, s);
        EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});
    }
}

// Without the settings part loading falls back; saving and resetting, once the user has not
// found the library, do nothing and say nothing.
TEST_F(PreferencesTest, WithoutTheSettingsPartNothingIsSavedOrReset)
{
    GlobalSettingsCls s;
    Fill(s, 1, "Bodoni");
    SaveSettings(s);
    const std::string file = Content();
    ASSERT_TRUE(StandIn::RemoveLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library"));

    Fill(s, 2, "Arial");
    GlobalSettingsCls expected = Fallback(s);
    LoadSettings(s);
    ExpectSame(expected, s);
    Answer("folder cancel");
    SaveSettings(s);
    Answer("folder cancel");
    ResetSettingsToDefaults(s);
    EXPECT_EQ(Content(), file);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
}

TEST_F(PreferencesTest, FailedWritesAreReported)
{
    const struct {
        const char* what;
        bool reset;
        StandIn::FileOperation operation;
    } cases[] = {
        {"save, open", false, StandIn::FileOperation::Open},
        {"save, write", false, StandIn::FileOperation::Write},
        {"reset, open", true, StandIn::FileOperation::Open},
        {"reset, write", true, StandIn::FileOperation::Write},
        {"save, close", false, StandIn::FileOperation::Close},
        {"reset, close", true, StandIn::FileOperation::Close},
    };
    size_t shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const host_leaks::Balanced balanced;
        GlobalSettingsCls s;
        Fill(s, 1, "Bodoni");
        Answer("alert");
        StandIn::InjectFileError(c.operation, IO::IOErr_AccessDenied);
        if (c.reset)
            ResetSettingsToDefaults(s);
        else
            SaveSettings(s);
        StandIn::StopFileErrors();
        ASSERT_EQ(Alerts().size(), ++shown);
        EXPECT_EQ(Alerts().back(), kMessage49);
    }
}

// A write that fails at any file call, the last rename included, leaves the previous file byte
// for byte and no partial file beside it, and is reported; one that succeeds leaves exactly the
// new file.
TEST_F(PreferencesTest, AFailedWriteLeavesThePreviousFileWhole)
{
    GlobalSettingsCls first;
    Fill(first, 1, "Bodoni");
    SaveSettings(first);
    const std::string previous = Content();
    ASSERT_FALSE(previous.empty());
    const std::filesystem::path partial = prefs_ / "Glebixon_10.prf.writing";

    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "save");
        GlobalSettingsCls s;
        const auto run = [&] {
            Fill(s, 2, "Arial");
            const size_t alerts = Alerts().size();
            if (reset)
                ResetSettingsToDefaults(s);
            else
                SaveSettings(s);
            StandIn::TakeScenarioFailures();  // the unannounced alert of a failure
            return Alerts().size() == alerts;
        };
        ASSERT_TRUE(run());
        const std::string written = Content();
        ASSERT_NE(written, previous);

        fault_sweep::Sweep sweep;
        sweep.setUp = [&] { Put(previous); };
        sweep.operation = run;
        sweep.endedRight = [&] {
            EXPECT_EQ(Content(), written);
            EXPECT_FALSE(std::filesystem::exists(partial));
        };
        sweep.cleanError = [&] {
            EXPECT_EQ(Content(), previous);
            EXPECT_FALSE(std::filesystem::exists(partial));
            EXPECT_EQ(Alerts().back(), kMessage49);
        };
        fault_sweep::SweepFileCalls(
            sweep,
            {StandIn::FileOperation::Construct, StandIn::FileOperation::Open,
             StandIn::FileOperation::Close, StandIn::FileOperation::Rename},
            IO::IOErr_System);
        // A thousand writes or so: the first, one amid the elements, and short ones without an
        // error (the tag's first byte, a value).
        const struct {
            Int32 n;
            GSErrCode error;
            UInt32 moved;
        } writes[] = {{1, IO::IOErr_System, 0}, {300, IO::IOErr_System, 0}, {301, NoError, 1},
                      {1, NoError, 0}};
        for (const auto& [n, error, moved] : writes) {
            SCOPED_TRACE("write " + std::to_string(n));
            Put(previous);
            StandIn::InjectFileErrorAfter(n - 1, StandIn::FileOperation::Write, error, moved);
            EXPECT_FALSE(run());
            EXPECT_EQ(StandIn::InjectedFileErrors(), 1);
            StandIn::StopFileErrors();
            sweep.cleanError();
        }
        // A partial file left by an interrupted write is replaced, not continued.
        Put(previous);
        std::ofstream(partial, std::ios::binary) << previous;
        ASSERT_TRUE(run());
        EXPECT_EQ(Content(), written);
        EXPECT_FALSE(std::filesystem::exists(partial));
    }
}

// Without a preferences folder there is no file: loading falls back, saving and resetting
// report, and no file is even made. With a settings part found but no longer readable, the same,
// and the file stays as it was.
TEST_F(PreferencesTest, WithoutAFolderOrAReadablePartNoFileIsMadeOrChanged)
{
    const auto loadSaveReset = [&] {
        GlobalSettingsCls s;
        Fill(s, 2, "Arial");
        GlobalSettingsCls expected = Fallback(s);
        LoadSettings(s);
        ExpectSame(expected, s);
        for (const bool reset : {false, true}) {
            Answer("alert");
            if (reset)
                ResetSettingsToDefaults(s);
            else
                SaveSettings(s);
        }
        StandIn::TakeScenarioFailures();
    };
    StandIn::HostEnvironment().prefsFolder.clear();
    ASSERT_EQ(PrefsFilePath().length, 0u);
    MV_PrefList list;
    list.Insert(MV_Preferences::MV_Pref_Elem(), -1);
    list[0].type = MV_Preferences::Integer;
    StandIn::InjectFileError(StandIn::FileOperation::Construct, IO::IOErr_System);
    EXPECT_FALSE(ReadPrefsFile(list, PrefsFilePath(), true));
    EXPECT_EQ(list.count, 1);
    EXPECT_FALSE(WritePrefsFile(list, PrefsFilePath()));
    EXPECT_EQ(StandIn::InjectedFileErrors(), 0);
    StandIn::StopFileErrors();
    loadSaveReset();
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kMessage49, kMessage49}));

    StandIn::HostEnvironment().prefsFolder = prefs_.string();
    GlobalSettingsCls saved;
    Fill(saved, 1, "Bodoni");
    SaveSettings(saved);
    const std::string file = Content();
    UseDamagedPart("terrain_fill", Renamed);
    std::ofstream(prefs_ / "damaged-terrain_fill" / "GX3_PREFS.gsm", std::ios::binary) << "damaged";
    loadSaveReset();
    EXPECT_EQ(Alerts().size(), 4u);
    EXPECT_EQ(Content(), file);
}

// --- elements and parameters --------------------------------------------------------------------

// Every kind of parameter becomes its element and back, values, dimensions and cell order kept;
// a parameter takes an element's matrix whole (cells it does not give are empty).
TEST_F(PreferencesTest, ElementsAndParametersOfEveryKindCarryTheirValues)
{
    using Elem = MV_Preferences::MV_Pref_Elem;
    const host_leaks::Balanced balanced;
    {
        TestParams p(5);
        p.TextArray(0, "names", 1, 2, {u"a", u"bc"});
        p.RealArray(1, "heights", 3, 1, {1.5, -2.5, 3.25});
        p.Text(2, "code", u"xy");
        p.Real(3, "pen", 4.5);
        p.Real(4, "flat", 7);
        p[4].dim1 = 3;  // one dimension 0: a single value
        LPParamList params;
        params.Attach(p.handle);
        MV_PrefList list;
        list.Insert(Elem(), -1);  // cleared first
        ParamsToPrefs(list, params, true);
        ASSERT_EQ(list.count, 5);
        const struct {
            const char* name;
            Int32 type, dim1, dim2;
        } expected[] = {{"names", 6, 1, 2}, {"heights", 5, 3, 1}, {"code", 3, 0, 0},
                        {"pen", 2, 0, 0},   {"flat", 2, 0, 0}};
        for (Int32 i = 0; i < list.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Bytes(list[i].name), expected[i].name);
            EXPECT_EQ(list[i].type, expected[i].type);
            EXPECT_EQ(list[i].dim1, expected[i].dim1);
            EXPECT_EQ(list[i].dim2, expected[i].dim2);
        }
        ASSERT_EQ(list[0].textValues.count, 2);
        EXPECT_EQ(Bytes(list[0].textValues[0]), "a");
        EXPECT_EQ(Bytes(list[0].textValues[1]), "bc");
        ASSERT_EQ(list[1].realValues.count, 3);
        EXPECT_EQ(list[1].realValues[0], 1.5);
        EXPECT_EQ(list[1].realValues[1], -2.5);
        EXPECT_EQ(list[1].realValues[2], 3.25);
        EXPECT_EQ(Bytes(list[2].textValue), "xy");
        EXPECT_EQ(list[3].realValue, 4.5);
        EXPECT_EQ(list[4].realValue, 7);
        ParamsToPrefs(list, params, false);
        EXPECT_EQ(list.count, 10);
    }

    // Onto a list of one parameter each, so that every kind is also the first.
    const auto matrix = [](Int32 type, Int32 dim1, Int32 dim2, std::vector<double> values) {
        Elem e;
        e.type = type;
        e.dim1 = dim1;
        e.dim2 = dim2;
        for (double v : values) {
            if (type == MV_Preferences::IntegerMatrix)
                e.intValues.Insert(Int32(v), -1);
            else
                e.realValues.Insert(v, -1);
        }
        return e;
    };
    const auto texts = [](Int32 dim1, Int32 dim2, std::vector<std::string> values) {
        Elem e;
        e.type = MV_Preferences::TextMatrix;
        e.dim1 = dim1;
        e.dim2 = dim2;
        for (const std::string& v : values)
            e.textValues.Insert(Text(v), -1);
        return e;
    };
    const auto single = [](Int32 type, double value, const char* text) {
        Elem e;
        e.type = type;
        e.intValue = Int32(value);
        e.realValue = value;
        e.textValue = Text(text);
        return e;
    };
    enum Kind { Number, Word, Numbers, Words };  // of the list's one parameter
    const struct {
        Kind kind;
        const char* what;
        Elem element;
        bool result;
        Int32 dim1 = 0, dim2 = 0;
        std::vector<double> reals = {};
        std::u16string units = u"";
    } cases[] = {
        {Number, "integer", single(1, 7, ""), true, 0, 0, {7}},
        {Number, "real", single(2, 2.5, ""), true, 0, 0, {2.5}},
        {Word, "text", single(3, 0, "new"), true, 0, 0, {}, u"new"},
        {Numbers, "real matrix", matrix(5, 3, 1, {1.5, -2.5, 3.25}), true, 3, 1, {1.5, -2.5, 3.25}},
        {Numbers, "integer matrix", matrix(4, 1, 2, {5, -6}), true, 1, 2, {5, -6}},
        {Numbers, "matrix short of cells", matrix(5, 2, 2, {1, 2, 3}), true, 2, 2, {1, 2, 3, 0}},
        {Words, "text matrix", texts(2, 1, {"a", "bc"}), true, 2, 1, {},
         std::u16string(u"a\0bc\0", 5)},
        {Words, "text matrix short of cells", texts(1, 2, {"a"}), true, 1, 2, {},
         std::u16string(u"a\0\0", 3)},
        {Number, "text for a number", single(3, 0, "x"), false},
        {Word, "number for a text", single(2, 1, ""), false},
        {Words, "matrix for a text matrix", matrix(5, 1, 1, {1}), false},
        {Numbers, "text matrix for a matrix", texts(1, 1, {"x"}), false},
        {Numbers, "number for a matrix", single(2, 1, ""), false},
        {Words, "text for a text matrix", single(3, 0, "x"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestParams p(1);
        if (c.kind == Number)
            p.Real(0, "value", 9);
        else if (c.kind == Word)
            p.Text(0, "value", u"old");
        else if (c.kind == Numbers)
            p.RealArray(0, "value", 2, 2, {9, 9, 9, 9});
        else
            p.TextArray(0, "value", 1, 2, {u"z", u"y"});
        LPParamList params;
        params.Attach(p.handle);
        MV_PrefList list;
        list.Insert(c.element, -1);
        list[0].name = Text("value");
        EXPECT_EQ(PrefsToParams(list, params), c.result);
        if (!c.result)
            continue;
        EXPECT_EQ(p[0].dim1, c.dim1);
        EXPECT_EQ(p[0].dim2, c.dim2);
        switch (c.kind) {
        case Number: EXPECT_EQ(p[0].value.real, c.reals[0]); break;
        case Word:
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(p[0].value.uStr)), c.units);
            break;
        case Numbers: EXPECT_EQ(p.Reals(0), c.reals); break;
        case Words: EXPECT_EQ(p.Units(0), c.units); break;
        }
    }
}

TEST_F(PreferencesTest, TheGisPartsParameterCountIsRefreshed)
{
    GisParamCount = 99;
    RefreshGisParamCount();
    EXPECT_EQ(GisParamCount, 0);  // the part's library is not active

    ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/library/builtin"));
    const Int32 index = FindLibPartIndexByName(Text("GIS_SUBTYPE"), LibType_Object);
    Int32 count = 0;
    API_AddParType** params = nullptr;
    ASSERT_EQ(ACAPI_LibPart_GetParams(index, nullptr, nullptr, &count, &params), NoError);
    ACAPI_DisposeAddParHdl(&params);
    RefreshGisParamCount();
    EXPECT_GT(count, 3);
    EXPECT_EQ(GisParamCount, count);
}

}  // namespace
