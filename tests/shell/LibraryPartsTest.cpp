// tests/shell/LibraryPartsTest.cpp - the compiled library parts against the parameter classes.
//
// The add-on's library folder (built beside the add-on) is made active through the host; every
// part the model addresses is found by name, its default parameters are read and its class is
// attached to them: each name must be there with its kind and array size, and each index is
// written and read back. The settings part's defaults must be the built-in tool defaults, and
// the tree and survey-object parts carry the names their tools exchange.
#include "tests/model/ParamClassTesting.h"

#include "common/LibPartLookup.h"
#include "shell/BuiltInDefaults.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "tests/model/ElemTagTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#ifndef GLEBIXON_LIBRARY_DIR
#error "the library folder of the build is needed"
#endif

namespace {

// The bound stand-in with the build's library folder among the active libraries.
class LibraryParts : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        ASSERT_TRUE(Activate(GLEBIXON_LIBRARY_DIR)) << GLEBIXON_LIBRARY_DIR;
    }
    void TearDown() override
    {
        Release();
        BoundStandInTest::TearDown();
    }

    bool Activate(const std::string& posixFolder)
    {
        const IO::Location folder(StandIn::ToHostPath(posixFolder).c_str());
        return ACAPI_Environment(APICode("ALIB"), const_cast<IO::Location*>(&folder)) == NoError;
    }
    // The default parameters of the part of that name; null when it cannot be read.
    API_AddParType** Defaults(const char* partName, double* a = nullptr, double* b = nullptr)
    {
        Release();
        const Int32 index = FindLibPartIndexByName(MV_String(partName, MV_EncodingSystem),
                                                   LibType_Object);
        Int32 count = 0;
        if (index < 1 || ACAPI_LibPart_GetParams(index, a, b, &count, &params_) != NoError)
            return nullptr;
        return params_;
    }
    void Release()
    {
        if (params_ != nullptr)
            ACAPI_DisposeAddParHdl(&params_);
        params_ = nullptr;
    }

    API_AddParType** params_ = nullptr;
};

bool IsArrayRecord(const API_AddParType& r) { return r.dim1 != 0 && r.dim2 != 0; }

// The compiled parts of the built-in library: the library folder's sibling "library/builtin".
std::string BuiltInPartsFolder()
{
    std::string folder = GLEBIXON_LIBRARY_DIR;
    return folder.substr(0, folder.rfind('/')) + "/library/builtin";
}

TEST_F(LibraryParts, EveryClassFindsItsNamesInItsPartAndReadsAndWritesEachIndex)
{
    param_class_testing::ForEachSiteObjectClass([this](const SiteObjectPart& part, BaseLP& lp) {
        ASSERT_STREQ(lp.GetParamName(part.lastIndex), part.names->GetParamName(part.lastIndex))
            << "class table out of step at " << part.partName;
        double a = -1.0, b = -1.0;
        API_AddParType** params = Defaults(part.partName, &a, &b);
        ASSERT_NE(params, nullptr) << part.partName << " not in " << GLEBIXON_LIBRARY_DIR;
        lp.params.Attach(params);
        EXPECT_DOUBLE_EQ(a, lp.params.GetRealByName("A")) << part.partName;
        EXPECT_DOUBLE_EQ(b, lp.params.GetRealByName("B")) << part.partName;

        std::set<std::string> names;
        Int32 previous = -1;
        for (Int32 i = 0; i <= part.lastIndex; ++i) {
            const LPParamDef* def = lp.GetParamDef(i);
            if (def == nullptr)
                continue;
            const std::string where = std::string(part.partName) + " " + def->name;
            const Int32 at = lp.params.FindParamIndex(def->name);
            if (names.insert(def->name).second) {
                EXPECT_GT(at, previous) << where << " out of index order";
                previous = at;
            }
            const API_AddParType* r = lp.params.Record(at);
            ASSERT_NE(r, nullptr) << where;
            EXPECT_EQ(r->typeID == APIParT_CString, def->kind == LPText) << where;
            if (def->dim1 * def->dim2 > 0) {
                EXPECT_TRUE(IsArrayRecord(*r)) << where;
                EXPECT_GE(r->dim1, def->dim1) << where;
                EXPECT_GE(r->dim2, def->dim2) << where;
            } else {
                EXPECT_FALSE(IsArrayRecord(*r)) << where;
            }
            EXPECT_NE(r->uDescname[0], 0) << where << " has no description";
            param_class_testing::WriteAndRead(lp, i, *def, part.partName);
        }
        // Indices the class leaves out may hold a parameter too, at most one per index.
        EXPECT_GE(lp.params.count, Int32(names.size())) << part.partName;
        EXPECT_LE(lp.params.count, part.lastIndex + 1) << part.partName;
        lp.params.Attach(nullptr);
    });
}

// Settings fields by section and field index, and the settings part's name for each; the two
// triangle flags are stored inverted (field value 1 is parameter 0).
TEST_F(LibraryParts, SettingsPartDefaultsAreTheBuiltInToolDefaults)
{
    enum Kind { Short, Real, Text, Inverted };
    const struct {
        const char* name;
        UInt32 section;
        Int16 field;
        Kind kind;
    } cases[] = {
        {"Glebo30_delete", 0, 0, Short},          {"obstacle_2d_pen", 0, 2, Short},
        {"obstacle_line_type", 0, 3, Short},      {"sidewalk_width", 0, 4, Real},
        {"road_width", 0, 5, Real},               {"retaining_thickness", 0, 6, Real},
        {"Glebo30_camera", 0, 9, Real},           {"punti_2D_pen", 1, 0, Short},
        {"punti_code", 1, 2, Text},               {"constraint_2D_pen", 2, 0, Short},
        {"outline_fill", 3, 3, Short},            {"outline_ID", 3, 6, Text},
        {"terrain_show_2d_triangle", 4, 3, Inverted}, {"terrain_show_3d_triangle", 4, 11, Inverted},
        {"terrain_fill_contour_pen", 4, 7, Short}, {"terrain_BM", 4, 14, Short},
        {"terrain_ID", 4, 12, Text},              {"contour_line_main_pen", 5, 10, Short},
        {"show_depth_colour_1", 5, 26, Short},    {"show_depth_colour_4", 5, 24, Short},
        {"road_rigth_cut_angle", 6, 2, Real},     {"road_fill_extension", 6, 17, Real},
        {"road_ID", 6, 5, Text},                  {"plateau_level", 7, 1, Real},
        {"plateau_slope", 7, 9, Real},            {"plateau_fill_mat", 7, 7, Short},
        {"paint_distance", 8, 3, Real},           {"building_roof_angle", 9, 3, Real},
        {"building_resolution", 9, 12, Short},    {"GXwall_heigth", 10, 10, Real},
        {"GXwall_ID", 10, 9, Text},               {"sidewalk_fill_mat", 11, 3, Short},
        {"basin_2d_pen", 12, 2, Short},           {"level_type", 13, 2, Short},
        {"level_text_size", 13, 8, Real},         {"retaining_rigth_angle", 15, 2, Real},
        {"retaining_ID", 15, 10, Text},           {"road_sect_straigth_pen", 16, 2, Short},
        {"road_sect_flip_rigth", 16, 16, Short},  {"slopeRange_P_range_6", 18, 5, Short},
        {"slopeRange_color_7", 18, 12, Short},    {"slopeRange_size", 18, 19, Real},
        {"slopeRange_penna_frame", 18, 21, Short},
    };
    GlobalSettingsCls s;
    s.Reset();
    ApplyBuiltInDefaults(s, MV_String("Arial", MV_EncodingSystem));
    ASSERT_NE(Defaults("GX3_PREFS"), nullptr);
    PrefsLP prefs;
    prefs.params.Attach(params_);
    for (const auto& c : cases) {
        double v = -12345.0;
        if (c.kind == Text) {
            MV_String text;
            ASSERT_TRUE(prefs.ExchangeStringByName(text, c.name, LPRead)) << c.name;
            EXPECT_EQ(Str(text), Str(s.GetSettingString(c.section, c.field))) << c.name;
            continue;
        }
        ASSERT_TRUE(prefs.ExchangeRealByName(v, c.name, LPRead)) << c.name;
        if (c.kind == Real)
            EXPECT_DOUBLE_EQ(v, s.GetSettingReal(c.section, c.field)) << c.name;
        else if (c.kind == Short)
            EXPECT_EQ(Int32(v), s.GetSettingInt(c.section, c.field)) << c.name;
        else
            EXPECT_EQ(Int32(v), s.GetSettingInt(c.section, c.field) == 1 ? 0 : 1) << c.name;
    }
    // The sidewalk thickness has no indexed accessor; the colours are one 4 x 3 array.
    EXPECT_DOUBLE_EQ(prefs.params.GetRealByName("sidewalk_thickness"), s.sidewalk.thickness);
    for (Int32 colour = 0; colour < 4; ++colour) {
        const SettingsColour& expected = s.contour.colours[colour];
        const double rgb[] = {expected.red, expected.green, expected.blue};
        for (Int32 c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(prefs.params.GetRealCell("show_depth_RGB", colour, c), rgb[c])
                << colour << " " << c;
    }
}

// Parts that no parameter class covers: the names their tools exchange, text or number, with
// the smallest arrays the tools write into.
TEST_F(LibraryParts, TreeAndSurveyPartsCarryTheNamesTheirToolsExchange)
{
    const struct {
        const char* part;
        const char* name;
        bool text;
        Int32 dim1, dim2;
    } cases[] = {
        {"RV_TREE", "ZZYZX", false, 0, 0},         {"RV_TREE", "angolo", false, 0, 0},
        {"RV_TREE", "enne_rami", false, 0, 0},     {"RV_TREE", "penna_ombra_2", false, 0, 0},
        {"RV_TREE", "nome", true, 0, 0},           {"RV_TREE", "E", true, 0, 0},
        {"RV_TREE", "foglia_custom", true, 0, 0},  {"RV_TREE", "stile", false, 0, 0},
        {"RV_TREE", "spostamento", false, 1, 1},   {"RV_TREE", "alfa", false, 1, 1},
        {"RV_TREE", "beta", false, 1, 1},          {"RV_TREE", "lunghezza", false, 1, 1},
        {"RV_TREE", "ciclo", false, 1, 1},         {"RV_TREE", "XY_box", false, 2, 2},
        {"RV_TREE", "max_height", false, 0, 0},    {"SOSI OBJECT", "stile", true, 0, 0},
        {"SOSI OBJECT", "OBJECTTYPE", true, 0, 0}, {"SOSI OBJECT", "gs_fill_type", false, 0, 0},
        {"SOSI OBJECT", "offset_inferiore", false, 0, 0}, {"SOSI OBJECT", "use_1_material", false, 0, 0},
        {"SOSI_COORDINATE_LOCATOR", "Z_origo_mondo", false, 0, 0},
        {"SOSI_COORDINATE_LOCATOR", "used_by_Glebix", false, 0, 0},
        {"SOSI_COORDINATE_LOCATOR", "font", true, 0, 0},
        {"SOSI_COORDINATE_LOCATOR", "stile", true, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.part) + " " + c.name;
        ASSERT_NE(Defaults(c.part), nullptr) << c.part;
        LPParamList list;
        list.Attach(params_);
        const API_AddParType* r = list.Record(list.FindParamIndex(c.name));
        ASSERT_NE(r, nullptr) << where;
        EXPECT_EQ(r->typeID == APIParT_CString, c.text) << where;
        EXPECT_EQ(IsArrayRecord(*r), c.dim1 > 0) << where;
        EXPECT_GE(r->dim1, c.dim1) << where;
        EXPECT_GE(r->dim2, c.dim2) << where;
    }
    ASSERT_NE(Defaults("SOSI OBJECT"), nullptr);
    LPParamList sosi;
    sosi.Attach(params_);
    MV_String style;
    sosi.GetStringByName(style, "top_surface_style");
    EXPECT_EQ(Str(style), "All Ridges Sharp");
    EXPECT_DOUBLE_EQ(sosi.GetRealByName("gs_back_pen"), 19.0);
}

// Every part descends from the root object and has an identifier of its own; the built-in
// library's parts (here made active as a folder) with them.
TEST_F(LibraryParts, EveryPartDescendsFromTheRootWithAnIdentifierOfItsOwn)
{
    ASSERT_TRUE(Activate(BuiltInPartsFolder())) << BuiltInPartsFolder();
    std::vector<std::string> names = {"RV_TREE", "SOSI OBJECT", "SOSI_COORDINATE_LOCATOR",
                                      "GIS_SUBTYPE", "RV_Leaves_SubType", "RV_Settings_SubType",
                                      "RV_Trunk_SubType"};
    Int32 count = 0;
    const SiteObjectPart* parts = SiteObjectParts(count);
    for (Int32 k = 0; k < count; ++k)
        names.push_back(parts[k].partName);
    std::set<std::string> own;
    for (const std::string& name : names) {
        API_LibPart part{};
        const Int32 index = FindLibPartIndexByName(MV_String(name.c_str(), MV_EncodingSystem),
                                                   LibType_Object);
        part.index = index;
        ASSERT_EQ(ACAPI_LibPart_Get(&part), NoError) << name;
        EXPECT_STREQ(part.parentUnID, API_RootObjectUnID) << name;
        EXPECT_EQ(std::strlen(part.ownUnID), std::strlen(API_RootObjectUnID)) << name;
        EXPECT_TRUE(own.insert(part.ownUnID).second) << name << " shares its identifier";
    }
    ASSERT_NE(Defaults("GIS_SUBTYPE"), nullptr);
    LPParamList gis;
    gis.Attach(params_);
    Int32 d1 = 0, d2 = 0;
    EXPECT_GE(gis.GetArrayDims("XYZ", d1, d2), 0);
    EXPECT_EQ(d2, 4);
    for (const char* name : {"quiota_base", "language", "sbagliato"})
        EXPECT_GE(gis.FindParamIndex(name), 0) << name;
}

}  // namespace
