// tests/model/ParamExchangeTest.cpp - settings records and lists through the parameters of the
// library parts.
//
// Every tool's record is written into its part's default parameters (read through the host
// from the build's library folder) and read back into a fresh record, field by field: each
// field either travels in the named parameter or is left alone. Further tables cover the depth
// split, the font check, failed reads and writes, the array layouts with short and empty arrays,
// the coloured-area polygons and the take-over of parameters between objects.
#include "ParamClassTesting.h"

#include "model/ArrayParams.h"
#include "model/ColouredAreaParams.h"
#include "model/ObjectParamExchange.h"
#include "model/ParamExchange.h"
#include "model/SettingsHostDefaults.h"
#include "model/SiteObjectHelpers.h"

#include "common/FontList.h"
#include "common/LibPartLookup.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "ElemTagTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifndef GLEBIXON_LIBRARY_DIR
#error "the library folder of the build is needed"
#endif

namespace {

// The bound stand-in with the build's library folder active and the project's fonts listed.
class ParamExchange : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        const IO::Location folder(StandIn::ToHostPath(GLEBIXON_LIBRARY_DIR).c_str());
        ASSERT_EQ(ACAPI_Environment(APICode("ALIB"), const_cast<IO::Location*>(&folder)), NoError);
        BuildFontList();
    }
    void TearDown() override
    {
        // The handles are given back through a host call, so this happens before the base class's
        // TearDown. The objects attached to them are locals of the tests and are already gone by
        // now.
        for (API_AddParType**& h : handles_)
            ACAPI_DisposeAddParHdl(&h);
        FontList.Clear();
        BoundStandInTest::TearDown();
    }
public:
    // A fresh copy of the part's default parameters, attached to lp (disposed of at the end).
    void Attach(BaseLP& lp, const char* part)
    {
        // The object merely refers to the records; the handle stays with the fixture. A failing
        // ASSERT leaves this helper but not the test that called it, so the test goes on with an
        // object that has no parameters.
        lp.params.Attach(Defaults(part));
        ASSERT_GT(lp.params.count, 0) << part;
    }
    API_AddParType** Defaults(const char* part)
    {
        // The part is found by name, and its index then fetches the parameters; the three null
        // arguments are results not wanted here. As the function returns a value it cannot use
        // ASSERT, so a failure is recorded and the count check in Attach reports the part again.
        const Int32 index = FindLibPartIndexByName(MV_String(part), LibType_Object);
        API_AddParType** params = nullptr;
        EXPECT_TRUE(GetLibPartDefaultParams(index, &params, nullptr, nullptr, nullptr)) << part;
        handles_.push_back(params);
        return params;
    }

private:
    // One handle for each call of Defaults, kept until TearDown. A test may attach several objects
    // to the same part and change each one's records without affecting the others.
    std::vector<API_AddParType**> handles_;
};

// Renames a parameter so that the object no longer has it.
void Drop(LPParamList& params, const char* name)
{
    // Overwriting the first letter turns "slope" into "#lope". The record stays in its place, so
    // the count and the positions of all other parameters are unchanged and the lookup by name is
    // the one thing that fails.
    API_AddParType* r = params.Record(params.FindParamIndex(name));
    ASSERT_NE(r, nullptr) << name;
    r->name[0] = '#';
}

double Real(LPParamList& params, const char* name) { return params.GetRealByName(name); }
std::string Text(LPParamList& params, const char* name)
{
    MV_String s;
    params.GetString(s, MV_String(name));
    return Str(s);
}
void SetText(LPParamList& params, const char* name, const char* text)
{
    ASSERT_GE(params.SetStringByName(MV_String(name), MV_String(text)), 0) << name;
}

// --- every field of every record --------------------------------------------------------------

// Where a field is held, whatever its accessors.
struct FieldPtr {
    // At most one pointer is expected to be set, and it says both where the field is and what type
    // it has. The pointers lead into the record itself, so Fill changes the record through them
    // and they must not outlive it.
    UInt16* s = nullptr;
    double* d = nullptr;
    MV_String* t = nullptr;
    Int32* i = nullptr;
    SettingsColour* c = nullptr;
    bool Found() const { return s || d || t || i || c; }
};
// Works for records whose fields are all shorts, reals or texts, where an accessor gives null for
// a field that is not of its type. The integer and colour pointers are left out of the braces and
// stay null. The overloads below win over this template for the records that need more.
template <typename Rec>
FieldPtr Locate(Rec& r, Int16 f)
{
    return {r.ShortField(f), r.RealField(f), r.TextField(f)};
}
// Field 6, the thickness, is reached directly because this record's reals do not go through an
// accessor here.
FieldPtr Locate(SidewalkSettings& r, Int16 f)
{
    FieldPtr p{r.ShortField(f), nullptr, r.TextField(f)};
    p.d = f == 6 ? &r.thickness : nullptr;
    return p;
}
// Adds the integer step, field 11, and the four colours, fields 18 to 21, which are elements 0 to
// 3 of the colour array. CheckParam uses the same subtraction of 18 to find a colour's row in the
// parameter.
FieldPtr Locate(ContourSettings& r, Int16 f)
{
    FieldPtr p{r.ShortField(f), r.RealField(f), nullptr};
    p.i = f == 11 ? &r.mainLineStep : nullptr;
    p.c = f >= 18 && f <= 21 ? &r.colours[f - 18] : nullptr;
    return p;
}

// Decides what the read must give back. Travels and Font expect the written value; Font differs in
// being filled with a font the project knows, as an unknown one would be read as the default.
// Untouched expects the value of a fresh record. SlopedFlag expects what the kind of plateau
// dictates, whatever was written.
enum class Expect { Travels, Font, Untouched, SlopedFlag };
struct FieldCase {
    Int16 field;
    const char* param;  // "a+b": the sum of two; null when not exchanged
    Expect expect;
    const char* note;
};
FieldCase Via(Int16 field, const char* param) { return {field, param, Expect::Travels, ""}; }
FieldCase Font(Int16 field, const char* param) { return {field, param, Expect::Font, ""}; }
// Skip and Flag leave the parameter name null, which makes the check after the write pass over the
// field; the reason given appears in the trace of the read check instead.
FieldCase Skip(Int16 field, const char* why) { return {field, nullptr, Expect::Untouched, why}; }
FieldCase Flag(Int16 field, const char* why) { return {field, nullptr, Expect::SlopedFlag, why}; }

const char* const KnownFont = "Arial";

// The distinct value every field gets: shorts 20 + index, integers 30 + index, reals of
// alternating sign, texts naming the field, colours by their row.
void Fill(const FieldPtr& p, const FieldCase& c)
{
    // Different values within a record let a field stored in its neighbour's parameter show up.
    // For reals, field 10 gives 0.5 + 12.5 = 13.0 and field 11 gives -(0.5 + 13.75) = -14.25. The
    // basin's depth is field 10 and the building pad's height is field 11, so between them both
    // signs of the depth split are used. Colour field 18 becomes 0.28, 0.58, 0.88.
    const Int16 f = c.field;
    if (p.s) *p.s = UInt16(20 + f);
    if (p.i) *p.i = 30 + f;
    if (p.d) *p.d = (f % 2 ? -1.0 : 1.0) * (0.5 + 1.25 * f);
    const std::string text = c.expect == Expect::Font ? KnownFont : "text " + std::to_string(f);
    if (p.t) *p.t = MV_String(text.c_str());
    if (p.c) *p.c = {0.1 + 0.01 * f, 0.4 + 0.01 * f, 0.7 + 0.01 * f};
}

// The written value must be in its parameter.
void CheckParam(LPParamList& params, const FieldPtr& p, const FieldCase& c)
{
    // The check reads the parameter by name, not through the exchange under test, so a wrong name
    // in the exchange cannot cancel itself out between writing and reading.
    const std::string param = c.param;
    const size_t plus = param.find('+');
    if (plus != std::string::npos) {
        // A split value is checked as a sum, for example 13.0 in "ZZYZX" plus 0 in
        // "negative_level". Which of the two parameters receives it is the subject of the depth
        // test further down.
        EXPECT_DOUBLE_EQ(Real(params, param.substr(0, plus).c_str()) +
                             Real(params, param.substr(plus + 1).c_str()), *p.d);
    } else if (p.s) {
        EXPECT_EQ(Real(params, c.param), double(*p.s));
    } else if (p.i) {
        EXPECT_EQ(Real(params, c.param), double(*p.i));
    } else if (p.d) {
        EXPECT_DOUBLE_EQ(Real(params, c.param), *p.d);
    } else if (p.t) {
        EXPECT_EQ(Text(params, c.param), Str(*p.t));
    } else if (p.c) {
        const double rgb[] = {p.c->red, p.c->green, p.c->blue};
        // The colours share one array parameter: the row comes from the field number, 18 being row
        // 0, and the columns are red, green and blue.
        for (Int32 k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(params.GetRealCell(MV_String(c.param), c.field - 18, k), rgb[k]);
    }
}

void CheckRead(const FieldPtr& got, const FieldPtr& written, const FieldPtr& fresh,
               const FieldCase& c, bool sloped)
{
    // A field that is left alone must equal the fresh record's, so an exchange that wrongly reads
    // it is noticed as well as one that forgets a field it should read.
    const FieldPtr& want = c.expect == Expect::Untouched ? fresh : written;
    // The flag must follow the plateau's kind and not the value that was written, which is 20 for
    // field 0. The slope of a plain plateau must come back as 0 although Fill gave it a value. The
    // ordinary comparisons would fail for both, hence the early return.
    if (c.expect == Expect::SlopedFlag) {
        if (got.s) {
            EXPECT_EQ(*got.s, sloped ? 1 : 0);
        }
        if (got.d) {
            EXPECT_EQ(*got.d, sloped ? *written.d : 0.0);
        }
        return;
    }
    if (got.s) {
        EXPECT_EQ(*got.s, *want.s);
    }
    if (got.i) {
        EXPECT_EQ(*got.i, *want.i);
    }
    if (got.d) {
        EXPECT_EQ(*got.d, *want.d);
    }
    if (got.t) {
        EXPECT_EQ(Str(*got.t), Str(*want.t));
    }
    if (got.c) {
        EXPECT_EQ(got.c->red, want.c->red);
        EXPECT_EQ(got.c->green, want.c->green);
        EXPECT_EQ(got.c->blue, want.c->blue);
    }
}

// The run function hides the record and object types, so that cases of quite different types can
// stand in one vector. It is handed its own RecordCase when called, which gives it the part name
// and the field table without holding a copy of them.
struct RecordCase {
    const char* record;
    const char* part;
    std::function<void(ParamExchange&, const RecordCase&)> run;
    std::vector<FieldCase> fields;
    bool sloped = false;
};

// Every field of Rec set, written into the part's defaults, checked there and read back.
template <typename Rec, typename LP>
RecordCase Record(const char* record, const char* part, std::function<LP()> make,
                  std::function<bool(LP&, Rec&, Int16)> exchange, std::vector<FieldCase> fields,
                  bool sloped = false)
{
    // The sequence is: fill a record, write it to a part's defaults, look at the parameters
    // directly, read into a second record and compare. A failing ASSERT leaves this lambda alone,
    // so the remaining record cases still run.
    auto run = [make, exchange](ParamExchange& fixture, const RecordCase& rc) {
        Rec written, got;
        const Rec fresh;
        std::set<Int16> listed;
        for (const FieldCase& c : rc.fields) {
            ASSERT_TRUE(Locate(written, c.field).Found()) << "no field " << c.field;
            listed.insert(c.field);
            Fill(Locate(written, c.field), c);
        }
        // Keeps the tables complete: a field that a record offers between 0 and 39 but that its
        // table does not list is a failure. Someone adding a field must therefore add a row saying
        // where it travels or why it does not.
        for (Int16 f = 0; f < 40; ++f)
            EXPECT_TRUE(!Locate(written, f).Found() || listed.count(f)) << "field " << f;
        LP lp = make();
        fixture.Attach(lp, rc.part);
        ASSERT_TRUE(exchange(lp, written, LPWrite));
        for (const FieldCase& c : rc.fields) {
            SCOPED_TRACE("field " + std::to_string(c.field));
            if (c.param != nullptr)
                CheckParam(lp.params, Locate(written, c.field), c);
        }
        // The read goes into a record that was never filled, so no value in it can be left over
        // from the write.
        ASSERT_TRUE(exchange(lp, got, LPRead));
        // Despite its name this is the same object and not a copy. Locate takes a non-const
        // reference, and the cast is harmless as long as CheckRead merely compares through the
        // pointers; writing through them would change a const object.
        Rec& freshCopy = const_cast<Rec&>(fresh);
        for (const FieldCase& c : rc.fields) {
            SCOPED_TRACE("field " + std::to_string(c.field) + " " + (c.param ? c.param : c.note));
            CheckRead(Locate(got, c.field), Locate(written, c.field), Locate(freshCopy, c.field), c,
                      rc.sloped);
        }
    };
    return {record, part, run, std::move(fields), sloped};
}

}  // namespace


namespace {

// For the point marker's exchange, which asks for an import offset even where the test has none to
// give.
const API_Coord NoOffset{0.0, 0.0};

// Each record with the object it travels in; fields not listed in a member's table are left
// alone, with the reason.
std::vector<RecordCase> RecordCases()
{
    const char* layer = "layer: set from the host's defaults";
    const char* name = "name: the tool's own";
    const char* pen3D = "3D pen: not in the object";
    std::vector<RecordCase> cases;
    // The first number of each row is the field index that the record's accessors understand. The
    // depth, field 10, is spread over two parameters, which the plus sign tells CheckParam.
    cases.push_back(Record<BasinSettings, BasinLP>(
        "basin", "GX3_BASIN", [] { return BasinLP(12); }, ExchangeBasinParams,
        {Via(0, "penna3D"), Via(1, "level_material"), Via(2, "penna_2D"),
         Skip(3, "line type: not in the object"), Via(4, "retino"), Via(5, "penna_fill"),
         Via(6, "penna_bkg_fill"), Via(7, "show_fill"), Skip(8, layer), Skip(9, name),
         Via(10, "ZZYZX+negative_level")}));
    cases.push_back(Record<BuildingSettings, BuildingLP>(
        "building pad", "GX3_BUILDING", [] { return BuildingLP(9); }, ExchangeBuildingParams,
        {Via(0, "penna3D"), Via(1, "mat_oggetto"), Via(2, "mostra_falda"), Via(3, "angolo_falda"),
         Via(4, "mat_falda"), Via(5, "retino"), Via(6, "penna_fill"), Via(7, "penna_bkg_fill"),
         Via(8, "penna_2D"), Skip(9, layer), Skip(10, name), Via(11, "ZZYZX+negative_level"),
         Via(12, "resol_arco"), Via(13, "acca_palazzo")}));
    // One table serves both kinds of plateau. They differ in field 9: the sloped one stores its
    // slope in a parameter, and the plain one must read back 0.
    for (const bool sloped : {false, true}) {
        std::vector<FieldCase> fields = {
            Flag(0, "sloped: from the object's kind"), Via(1, "livello"), Skip(2, layer),
            Via(3, "slope_angle_cut"), Via(4, "slope_angle_fill"), Skip(5, name),
            Via(6, "level_material"), Via(7, "fill_material"), Via(8, "cut_material"),
            sloped ? Via(9, "slope") : Flag(9, "slope: 0 for a plain plateau"),
            Via(10, "resol_arco"), Via(11, "show_2d"), Via(12, "penna_2D"), Skip(13, pen3D),
            Via(14, "show_2D_obs"), Via(15, "penna_obs"), Via(16, "tlinea_obs"),
            Via(17, "slope_inc_cut"), Via(18, "slope_inc_fill")};
        cases.push_back(Record<PlateauSettings, DiggingLP>(
            sloped ? "sloped plateau" : "plateau", sloped ? "GX3_SLOPED_PLATEAU" : "GX3_PLATEAU",
            [sloped] { return DiggingLP(7, sloped); },
            [sloped](DiggingLP& lp, PlateauSettings& s, Int16 d) {
                // The exchange takes the kind as an argument of its own, so the lambda brings it
                // to the three-argument form that Record expects. The value must agree with the
                // one given to the constructor, since the exchange sets the object's flag from it.
                return ExchangeDiggingParams(lp, s, sloped, d);
            },
            fields, sloped));
    }
    // The extensions, fields 16 and 17, are expected in the depth parameters. The read finds them
    // there because writing a road also sets "use_new_slope" to 1, which selects that pair.
    cases.push_back(Record<RoadSettings, RoadLP>(
        "road", "GX3_ROAD", [] { return RoadLP(6); }, ExchangeRoadParams,
        {Skip(0, layer), Via(1, "slope_SX_cut"), Via(2, "slope_DX_cut"), Via(3, "slope_SX_fill"),
         Via(4, "slope_DX_fill"), Skip(5, name), Via(6, "level_material"),
         Via(7, "fill_material"), Via(8, "cut_material"), Via(9, "resol_arco"),
         Via(10, "show_2d"), Via(11, "penna_2D"), Skip(12, pen3D), Via(13, "show_2D_obs"),
         Via(14, "penna_obs"), Via(15, "tlinea_obs"), Via(16, "slope_depth_cut"),
         Via(17, "slope_depth_fill")}));
    // The section record travels in the same part and the same class as the road, with parameters
    // of its own. The case gets a new copy of the defaults, so nothing the road case wrote is
    // present.
    cases.push_back(Record<SectionSettings, RoadLP>(
        "road section", "GX3_ROAD", [] { return RoadLP(6); }, ExchangeSectionParams,
        {Skip(0, layer), Via(1, "livello_minimo"), Via(2, "penna_rette"), Via(3, "penna_curve"),
         Via(4, "penna_terreno"), Via(5, "tlinea_divisore"), Via(6, "penna_divisori"),
         Via(7, "tlinea_rette"), Via(8, "penna_linee"), Font(9, "font"), Via(10, "size"),
         Via(11, "font_pen"), Via(12, "mostra_strada"), Via(13, "left_section"),
         Via(14, "right_section"), Via(15, "flip_left"), Via(16, "flip_right")}));
    cases.push_back(Record<SidewalkSettings, SideWalkLP>(
        "sidewalk", "GX3_SIDEWALK", [] { return SideWalkLP(11); }, ExchangeSideWalkParams,
        {Skip(0, layer), Skip(1, name), Via(2, "level_material"), Via(3, "fill_material"),
         Via(4, "cut_material"), Via(5, "resol_arco"), Via(6, "thck"), Via(7, "show_2d"),
         Via(8, "penna_2D"), Skip(9, pen3D), Via(10, "latosinistro")}));
    cases.push_back(Record<RetainingWallSettings, ObstacleLP>(
        "retaining wall", "GX3_RETAINING_WALL", [] { return ObstacleLP(15); },
        ExchangeObstacleParams,
        {Via(0, "ZZYZX"), Via(1, "slope_SX_fill"), Via(2, "slope_DX_fill"), Skip(3, pen3D),
         Via(4, "resol_arco"), Via(5, "mat_oggetto"), Via(6, "penna_2D"), Via(7, "retino"),
         Via(8, "penna_fill"), Via(9, "penna_bkg_fill"), Skip(10, name), Skip(11, layer)}));
    cases.push_back(Record<WallSettings, WallLP>(
        "wall", "GX3_WALL", [] { return WallLP(10); }, ExchangeWallParams,
        {Via(0, "penna3D"), Via(1, "mat"), Via(2, "spessore"), Via(3, "posizione"),
         Via(4, "retino"), Via(5, "penna_fill"), Via(6, "penna_bkg_fill"), Via(7, "penna_2D"),
         Skip(8, layer), Skip(9, name), Via(10, "ZZYZX"), Via(11, "resol_arco")}));
    // The last four rows are deliberately not in step: fields 26, 23, 25 and 24 go to "colore_1"
    // to "colore_4" and hold 46, 43, 45 and 44. Sorting them would break the mapping. Fields 18 to
    // 21 name one parameter because each is a row of it.
    cases.push_back(Record<ContourSettings, ContourLineLP>(
        "contour lines", "GX3_CONTOURLINES", [] { return ContourLineLP(5); },
        ExchangeContourLineParams,
        {Via(0, "quota_minima"), Via(1, "quota_massima"), Via(2, "passo"), Skip(3, layer),
         Skip(4, "line type: drawn by the object itself"), Via(5, "penna_2"), Via(6, "flag_2d"),
         Via(7, "flag_3d"), Via(8, "show_section"), Via(9, "main_secondary"), Via(10, "penna_1"),
         Via(11, "passo_main"), Via(12, "usa_quota_media"), Via(13, "usa_quota_media_2"),
         Via(14, "quota_min_depth"), Via(15, "quota_media"), Via(16, "quota_media_2"),
         Via(17, "quota_max_depth"), Via(18, "rgb_colore"), Via(19, "rgb_colore"),
         Via(20, "rgb_colore"), Via(21, "rgb_colore"), Via(22, "penna_depth"),
         Via(26, "colore_1"), Via(23, "colore_2"), Via(25, "colore_3"), Via(24, "colore_4")}));
    // This exchange takes its direction as an unsigned byte, unlike the others, so a lambda does
    // the conversion.
    cases.push_back(Record<SlopeRangeSettings, SlopeRangeLP>(
        "slope ranges", "GX4_SLOPE_RANGE", [] { return SlopeRangeLP(); },
        [](SlopeRangeLP& lp, SlopeRangeSettings& s, Int16 d) {
            return ExchangeSlopeRangeParams(lp, s, UInt8(d));
        },
        {Via(0, "P_range_1"), Via(1, "P_range_2"), Via(2, "P_range_3"), Via(3, "P_range_4"),
         Via(4, "P_range_5"), Via(5, "P_range_6"), Via(6, "color_1"), Via(7, "color_2"),
         Via(8, "color_3"), Via(9, "color_4"), Via(10, "color_5"), Via(11, "color_6"),
         Via(12, "color_7"), Via(13, "mostra_3D"), Via(14, "alzatore"), Via(15, "text_A"),
         Via(16, "text_B"), Via(17, "text_C"), Font(18, "font_family"), Via(19, "size"),
         Via(20, "penna_testo"), Via(21, "penna_frame"), Via(22, "mostra_zeri"),
         Skip(23, layer), Via(24, "mostra_2D")}));
    const char* pointOnly = "point marker only";
    const char* distances = "distance pair: the tool's own";
    // Both marker cases use the same MarkerSettings. Here fields 10 to 12 must stay as in a fresh
    // record, whereas in the point marker below they have parameters.
    cases.push_back(Record<MarkerSettings, MarkerLP>(
        "level marker", "GX3_LEVEL_MARKER", [] { return MarkerLP(); }, ExchangeMarkerParams,
        {Skip(0, distances), Skip(1, layer), Via(2, "tipo"), Via(3, "marker_size"),
         Via(4, "penna_marker"), Via(5, "angolo_testo"), Via(6, "penna_testo"), Font(7, "font"),
         Via(8, "size"), Via(9, "corsivo"), Skip(10, pointOnly), Skip(11, pointOnly),
         Skip(12, pointOnly), Skip(13, distances), Skip(14, distances),
         Via(15, "Marker_Active")}));
    // The import offset is no field of the record and cannot appear in the table; it is passed as
    // zero here and tested separately.
    cases.push_back(Record<MarkerSettings, MarkerPtLP>(
        "point marker", "GX3_POINT_MARKER", [] { return MarkerPtLP(); },
        [](MarkerPtLP& lp, MarkerSettings& s, Int16 d) {
            return ExchangeMarkerPtParams(lp, s, d, NoOffset);
        },
        {Skip(0, distances), Skip(1, layer), Via(2, "tipo"), Via(3, "marker_size"),
         Via(4, "penna_marker"), Via(5, "angolo_testo"), Via(6, "penna_testo"), Font(7, "font"),
         Via(8, "size"), Via(9, "corsivo"), Via(10, "show_level"), Via(11, "show_code"),
         Via(12, "show_comment"), Skip(13, distances), Skip(14, distances),
         Via(15, "Marker_Active")}));
    cases.push_back(Record<ColouredAreaSettings, PaintLP>(
        "coloured area", "GX3_PAINTER", [] { return PaintLP(8); }, ExchangePaintParams,
        {Via(0, "show_2d"), Skip(1, layer), Skip(2, name), Via(3, "offset_Z"),
         Via(4, "resol_arco"), Via(5, "show_ID")}));
    return cases;
}

// The trace names the record and the part, since the same helper lines report failures for every
// case.
TEST_F(ParamExchange, EveryFieldOfEveryRecordTravelsInItsParameterOrIsLeftAlone)
{
    for (const RecordCase& c : RecordCases()) {
        SCOPED_TRACE(std::string(c.record) + " in " + c.part);
        c.run(*this, c);
    }
}

}  // namespace

namespace {

// --- conversions and failures -----------------------------------------------------------------

TEST_F(ParamExchange, DepthIsSplitAtMinusOneTenMillionthAndReadAsTheSum)
{
    // A depth of -1e-7 or lower goes to "negative_level" and anything above it to "ZZYZX". So
    // -5e-8, though negative, is stored in the positive parameter, and -1e-7 itself is already on
    // the negative side. The other parameter is set to 0, so the sum gives the depth back exactly.
    const struct {
        double depth, positive, negative;
    } cases[] = {
        {-2.5, 0.0, -2.5},   {3.0, 3.0, 0.0}, {-5e-8, -5e-8, 0.0},
        {-1e-7, 0.0, -1e-7}, {0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        BasinLP lp(12);
        Attach(lp, "GX3_BASIN");
        BasinSettings basin;
        basin.depth = c.depth;
        ASSERT_TRUE(ExchangeBasinParams(lp, basin, LPWrite));
        EXPECT_EQ(Real(lp.params, "ZZYZX"), c.positive);
        EXPECT_EQ(Real(lp.params, "negative_level"), c.negative);
        BasinSettings back;
        ASSERT_TRUE(ExchangeBasinParams(lp, back, LPRead));
        EXPECT_EQ(back.depth, c.depth);
    }
    BuildingLP lp(9);
    Attach(lp, "GX3_BUILDING");
    // Both parameters hold a value here, a state the split does not produce itself. Reading must
    // add them, 4 + (-1) = 3, and not pick the one that is not zero.
    lp.params.SetRealByName("ZZYZX", 4.0);
    lp.params.SetRealByName("negative_level", -1.0);
    BuildingSettings building;
    ASSERT_TRUE(ExchangeBuildingParams(lp, building, LPRead));
    EXPECT_EQ(building.height, 3.0);
}

// A font the project does not know is read as the host's default text font; known names (in
// any letter case) come back as stored.
TEST_F(ParamExchange, FontNamesTheProjectLacksAreReadAsTheDefaultTextFont)
{
    const std::string standard = Str(GetDefaultTextFontName());
    // If the default name were empty, the cases expecting it would pass for an exchange that
    // simply lost the font, so the test stops here.
    ASSERT_FALSE(standard.empty());
    // "arial" differs from the project's "Arial" in case alone and must be returned as the object
    // holds it, not corrected to the project's spelling. An empty name counts as unknown and gives
    // the default.
    const struct {
        const char* object;
        const char* stored;
        std::string expected;
    } cases[] = {
        {"road section", KnownFont, KnownFont}, {"road section", "No Such Font", standard},
        {"road section", "arial", "arial"},     {"level marker", "Missing", standard},
        {"point marker", "Missing", standard},  {"slope ranges", "", standard},
        {"slope ranges", KnownFont, KnownFont},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.stored);
        const std::string object = c.object;
        std::string got;
        if (object == "road section") {
            RoadLP lp(6);
            Attach(lp, "GX3_ROAD");
            SetText(lp.params, "font", c.stored);
            SectionSettings s;
            ASSERT_TRUE(ExchangeSectionParams(lp, s, LPRead));
            got = Str(s.font);
        } else if (object == "slope ranges") {
            SlopeRangeLP lp;
            Attach(lp, "GX4_SLOPE_RANGE");
            SetText(lp.params, "font_family", c.stored);
            SlopeRangeSettings s;
            // The direction is given as a plain 0, which is the value for reading.
            ASSERT_TRUE(ExchangeSlopeRangeParams(lp, s, 0));
            got = Str(s.font);
        } else {
            const bool level = object == "level marker";
            MarkerLP levelLP;
            MarkerPtLP pointLP;
            // The cast on one branch gives the conditional the type BaseLP&, to which the other
            // branch converts; without it the two branches are unrelated siblings with no common
            // type. The typed objects are still needed below, because each marker class has its
            // own exchange function.
            BaseLP& lp = level ? static_cast<BaseLP&>(levelLP) : pointLP;
            Attach(lp, level ? "GX3_LEVEL_MARKER" : "GX3_POINT_MARKER");
            SetText(lp.params, "font", c.stored);
            MarkerSettings s;
            ASSERT_TRUE(level ? ExchangeMarkerParams(levelLP, s, LPRead)
                              : ExchangeMarkerPtParams(pointLP, s, LPRead, NoOffset));
            got = Str(s.font);
            // The size must be the one in the object even when the font was replaced, so an
            // unknown font does not cost the marker its other settings.
            EXPECT_EQ(s.markerSize, Real(lp.params, "marker_size"));
        }
        EXPECT_EQ(got, c.expected);
    }
}

// lp attached to the part's defaults without the parameter drop.
template <typename LP>
LP Without(ParamExchange& f, LP lp, const char* part, const char* drop)
{
    // The object is taken by value, attached, damaged and returned. That works because the records
    // belong to the fixture and not to the object, so they are still there after this function has
    // ended.
    f.Attach(lp, part);
    Drop(lp.params, drop);
    return lp;
}

// A parameter the object lacks: a read fails and leaves the whole record as it was, a write
// fails and leaves the parameters before it written and those after it untouched.
TEST_F(ParamExchange, AMissingParameterFailsAndChangesNoField)
{
    // Each lambda does one exchange in the direction given, checks the record and the parameters
    // itself and returns the exchange's result. The loop at the end runs it for both directions
    // and expects a failure each time.
    const struct {
        const char* part;
        const char* dropped;
        std::function<bool(ParamExchange&, const char*, const char*, Int16)> exchange;
    } cases[] = {
        {"GX3_BASIN", "show_fill",
         [](ParamExchange& f, const char* part, const char* drop, Int16 d) {
             BasinLP lp = Without(f, BasinLP(12), part, drop);
             BasinSettings s;
             s.SetDefaults();
             // A depth of -4 goes to "negative_level", which comes before the dropped parameter in
             // the exchange, so its presence after a failed write shows how far the write got.
             // After a failed read the record must equal the copy taken before, which means values
             // already fetched were not put into it.
             s.depth = -4.0;
             const BasinSettings before = s;
             const bool ok = ExchangeBasinParams(lp, s, d);
             EXPECT_EQ(s.depth, before.depth);
             for (Int16 i = 0; i < 9; ++i)
                 EXPECT_EQ(s.GetShort(i), before.GetShort(i)) << i;
             if (d == LPWrite) {
                 EXPECT_EQ(Real(lp.params, "negative_level"), -4.0);  // row 2, written
                 EXPECT_EQ(Real(lp.params, "penna_2D"), double(s.pen2D));
             }
             return ok;
         }},
        {"GX3_SLOPED_PLATEAU", "slope",
         [](ParamExchange& f, const char* part, const char* drop, Int16 d) {
             DiggingLP lp = Without(f, DiggingLP(7, true), part, drop);
             PlateauSettings s;
             SetDefaultPlateauSettings(s);
             s.level = 123.0;
             // The slope is exchanged before the level. With it missing, a write must stop before
             // reaching "livello", so the parameter keeps its default and does not become 123.
             const double levelBefore = Real(lp.params, "livello");
             const bool ok = ExchangeDiggingParams(lp, s, true, d);
             EXPECT_EQ(s.level, 123.0);
             EXPECT_EQ(Real(lp.params, "livello"), levelBefore);  // slope first: nothing written
             return ok;
         }},
        {"GX4_SLOPE_RANGE", "mostra_2D",
         [](ParamExchange& f, const char* part, const char* drop, Int16 d) {
             SlopeRangeLP lp = Without(f, SlopeRangeLP(), part, drop);
             SlopeRangeSettings s;
             // The texts are given recognisable contents because the dropped parameter is
             // "mostra_2D", another field altogether: a read that fails there must not have
             // replaced the texts.
             for (Int16 i = 15; i <= 18; ++i)
                 s.SetText(i, MV_String(("kept " + std::to_string(i)).c_str()));
             const bool ok = ExchangeSlopeRangeParams(lp, s, UInt8(d));
             for (Int16 i = 15; i <= 18; ++i)
                 EXPECT_EQ(Str(s.GetText(i)), "kept " + std::to_string(i));
             return ok;
         }},
        {"GX3_ROAD", "use_new_slope",
         [](ParamExchange& f, const char* part, const char* drop, Int16 d) {
             RoadLP lp = Without(f, RoadLP(6), part, drop);
             RoadSettings s;
             // The flag that selects the pair of extensions is itself a needed parameter: without
             // it the exchange fails in both directions and the extension stays at 9.
             s.cutExtension = 9.0;
             const bool ok = ExchangeRoadParams(lp, s, d);
             EXPECT_EQ(s.cutExtension, 9.0);
             return ok;
         }},
        {"GX3_CONTOURLINES", "rgb_colore",
         [](ParamExchange& f, const char* part, const char* drop, Int16 d) {
             ContourLineLP lp = Without(f, ContourLineLP(5), part, drop);
             ContourSettings s;
             // The step is written before the colours are reached, so "passo" holds 2.5 even
             // though the write as a whole reports failure. A caller must not take a failed write
             // as one that left the object unchanged.
             s.step = 2.5;
             const bool ok = ExchangeContourLineParams(lp, s, d);
             EXPECT_EQ(s.step, 2.5);
             if (d == LPWrite) {
                 EXPECT_EQ(Real(lp.params, "passo"), 2.5);
             }
             return ok;
         }},
    };
    // LPRead is 0, which is why the direction can be used as a condition in the trace.
    for (const auto& c : cases)
        for (const Int16 d : {LPRead, LPWrite}) {
            SCOPED_TRACE(std::string(c.part) + " without " + c.dropped + (d ? ", writing" : ""));
            EXPECT_FALSE(c.exchange(*this, c.part, c.dropped, d));
        }
}

// A road placed before the depth parameters ("use_new_slope" 0) keeps its extensions in the
// slope increments; writing a road marks it as one that uses the depths.
TEST_F(ParamExchange, RoadExtensionsComeFromThePairItsFlagSelects)
{
    // The four stored numbers are all different, so the result tells which pair was read. A flag
    // of 0 selects 7 and 8; 1 and also 2 select 3 and 4, so the flag is tested for being non-zero
    // and not for being 1.
    const struct {
        double flag;
        double expectedCut, expectedFill;
    } cases[] = {{0.0, 7.0, 8.0}, {1.0, 3.0, 4.0}, {2.0, 3.0, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        RoadLP lp(6);
        Attach(lp, "GX3_ROAD");
        lp.params.SetRealByName("use_new_slope", c.flag);
        lp.params.SetRealByName("slope_inc_cut", 7.0);
        lp.params.SetRealByName("slope_inc_fill", 8.0);
        lp.params.SetRealByName("slope_depth_cut", 3.0);
        lp.params.SetRealByName("slope_depth_fill", 4.0);
        RoadSettings road;
        ASSERT_TRUE(ExchangeRoadParams(lp, road, LPRead));
        EXPECT_EQ(road.cutExtension, c.expectedCut);
        EXPECT_EQ(road.fillExtension, c.expectedFill);
        // The write puts 5.5 in the depth parameter, sets the flag to 1 and leaves the old
        // increment at 7. In the case that began with flag 0, the last read would give 7 again if
        // the flag had not been updated.
        road.cutExtension = 5.5;
        ASSERT_TRUE(ExchangeRoadParams(lp, road, LPWrite));
        EXPECT_EQ(Real(lp.params, "use_new_slope"), 1.0);
        EXPECT_EQ(Real(lp.params, "slope_inc_cut"), 7.0);
        RoadSettings back;
        ASSERT_TRUE(ExchangeRoadParams(lp, back, LPRead));
        EXPECT_EQ(back.cutExtension, 5.5);
    }
}

TEST_F(ParamExchange, PlainPlateauReadsAsUnslopedWhateverTheRecordHeld)
{
    // The object is built as sloped and the record also claims a slope, yet the argument false
    // must win over both: the exchange corrects the object's flag and clears the two fields.
    DiggingLP lp(7, true);  // the member sets the flag itself
    Attach(lp, "GX3_PLATEAU");
    PlateauSettings s;
    s.sloped = 1;
    s.slope = 0.3;
    ASSERT_TRUE(ExchangeDiggingParams(lp, s, false, LPRead));
    EXPECT_FALSE(lp.sloped);
    EXPECT_EQ(s.sloped, 0);
    EXPECT_EQ(s.slope, 0.0);
}

TEST_F(ParamExchange, PointMarkerWritesTheNegatedImportOffsetAndReadsWithoutIt)
{
    MarkerPtLP lp;
    Attach(lp, "GX3_POINT_MARKER");
    MarkerSettings s;
    s.font = MV_String(KnownFont);
    // The offset is stored with its sign turned, 1000 becoming -1000, and both coordinates are
    // treated alike.
    ASSERT_TRUE(ExchangeMarkerPtParams(lp, s, LPWrite, API_Coord{1000.0, 2000.0}));
    EXPECT_EQ(Real(lp.params, "icsy_offset"), -1000.0);
    EXPECT_EQ(Real(lp.params, "ipsy_offset"), -2000.0);
    // With "icsy_offset" gone the read still succeeds, which shows that reading does not ask for
    // it. The other offset keeps -2000 although 5 and 6 were passed, so reading does not store the
    // argument either.
    Drop(lp.params, "icsy_offset");
    EXPECT_TRUE(ExchangeMarkerPtParams(lp, s, LPRead, API_Coord{5.0, 6.0}));
    EXPECT_EQ(Real(lp.params, "ipsy_offset"), -2000.0);
}

TEST_F(ParamExchange, BoundingBoxAndCoordinateLists)
{
    ContourLineLP lp(5);
    Attach(lp, "GX3_CONTOURLINES");
    // The box is stored flat: row 0 is the lower corner (10, 20) and row 1 the upper one (110,
    // 220). The heights 0 and 5 have no cell in the 2 x 2 array.
    ASSERT_TRUE(WriteBBoxParam(lp, {10.0, 20.0, 0.0, 110.0, 220.0, 5.0}));
    Int32 rows = 0, columns = 0;
    lp.params.GetArrayDims("BB_coor", rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    const double cells[] = {10.0, 20.0, 110.0, 220.0};
    for (Int32 i = 0; i < 4; ++i)
        EXPECT_EQ(lp.params.GetRealCell(MV_String("BB_coor"), i / 2, i % 2), cells[i]) << i;

    const struct {
        // Interleaved values are taken as x, y, z triples, and a remainder too short for a point
        // is dropped, so seven values give two points. Otherwise the list holds all x, then all y,
        // then all z: six values are split into thirds of two, giving (1, 3, 5) and (2, 4, 6).
        std::vector<double> values;
        bool interleaved;
        std::vector<API_Coord3D> points;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, true, {{1, 2, 3}, {4, 5, 6}}},
        {{1, 2, 3, 4, 5, 6}, false, {{1, 3, 5}, {2, 4, 6}}},
        {{1, 2}, true, {}},
        {{}, false, {}},
    };
    for (const auto& c : cases) {
        MV_List<double> values;
        for (const double v : c.values)
            values.Insert(v, -1);
        MV_List<API_Coord3D> points;
        // Because this point stays at position 0, the converted points start at 1, which explains
        // the + 1 in the count and in the indices below.
        points.Insert(API_Coord3D{9, 9, 9}, -1);  // appended after what is there
        DoublesToCoordList(values, points, c.interleaved);
        ASSERT_EQ(points.count, Int32(c.points.size()) + 1) << c.values.size();
        for (Int32 i = 0; i < Int32(c.points.size()); ++i) {
            EXPECT_EQ(points[i + 1].x, c.points[i].x);
            EXPECT_EQ(points[i + 1].y, c.points[i].y);
            EXPECT_EQ(points[i + 1].z, c.points[i].z);
        }
    }
}

}  // namespace

namespace {

// --- array parameters -------------------------------------------------------------------------

// One object of every parameter class, each attached to its part's defaults.
struct Objects : param_class_testing::SiteObjectClasses {
    // Building one of these fetches new default parameters for each class, so a test case that
    // makes its own Objects cannot see arrays stored by an earlier case. The handles remain with
    // the fixture until the test ends.
    explicit Objects(ParamExchange& f)
    {
        for (const param_class_testing::ClassCase& c : all)
            f.Attach(*c.lp, c.part);
    }
};

template <typename T>
MV_List<T> ListOf(std::initializer_list<T> values)
{
    MV_List<T> list;
    for (const T& v : values)
        list.Insert(v, -1);
    return list;
}
MV_List<MV_String> TextsOf(std::initializer_list<const char*> texts)
{
    MV_List<MV_String> list;
    for (const char* t : texts)
        list.Insert(MV_String(t), -1);
    return list;
}

// What an array holds: its dimensions and its cells row by row (numbers or texts).
struct Stored {
    // If texts is filled the array is one of texts and cells is ignored; otherwise it is an array
    // of numbers. The list in use must have rows times columns entries, because Store and
    // ExpectStored index it without a further bound.
    const char* param;
    Int32 rows, columns;
    std::vector<double> cells;
    std::vector<std::string> texts = {};
    bool inPointMarker = false;  // "coordinates" of the point marker, not of the coloured area
};

void ExpectStored(LPParamList& params, const Stored& s)
{
    SCOPED_TRACE(s.param);
    const MV_String name(s.param);
    // The dimensions start at -1, which no real array has, so values that GetArrayDims did not
    // fill in cannot match by chance.
    Int32 rows = -1, columns = -1;
    ASSERT_GE(params.GetArrayDims(name, rows, columns), 0);
    EXPECT_EQ(rows, s.rows);
    EXPECT_EQ(columns, s.columns);
    // The number of expected values is compared with the real dimensions before the loop. A
    // wrongly sized array or a mistyped table row then ends the check and does not lead to reading
    // past the vector.
    const size_t cells = s.texts.empty() ? s.cells.size() : s.texts.size();
    ASSERT_EQ(cells, size_t(rows * columns));
    // The running index is split row by row: in a 2 x 3 array, i = 4 is row 1, column 1.
    for (Int32 i = 0; i < rows * columns; ++i) {
        if (s.texts.empty())
            EXPECT_EQ(params.GetRealCell(name, i / columns, i % columns), s.cells[i]) << i;
        else
            EXPECT_EQ(Str(params.GetStringCell(name, i / columns, i % columns)), s.texts[i]) << i;
    }
}

// Stores an array as given (rows x columns of numbers or texts), as a user might have left it.
void Store(LPParamList& params, const Stored& s)
{
    // The array is resized first, so its shape may differ from the one the exchange functions
    // write; the tests of short arrays are built on this. Each cell is then set one at a time, and
    // a failure ends the storing.
    ASSERT_GE(params.SetArraySize(s.param, s.rows, s.columns, true), 0) << s.param;
    for (Int32 i = 0; i < s.rows * s.columns; ++i) {
        if (s.texts.empty())
            ASSERT_GE(params.SetArrayParamCell(s.param, i / s.columns, i % s.columns, s.cells[i]),
                      0);
        else
            ASSERT_GE(params.SetStringCell(MV_String(s.param), i / s.columns, i % s.columns,
                                           MV_String(s.texts[i].c_str())), 0);
    }
}

// The parameters of the first object that has the array (the point marker's "coordinates"
// when asked, the coloured area's otherwise).
LPParamList& Holder(Objects& o, const Stored& s)
{
    // The order matters when several objects have a parameter of the same name, as the first match
    // is used and the road comes first. The preferences object is not searched, so an array of its
    // own must be checked by naming it directly.
    const std::initializer_list<BaseLP*> holders = {
        &o.road, &o.painter, &o.pointMarker, &o.levelMarker, &o.slopeRange, &o.contourLines};
    for (BaseLP* lp : holders) {
        if (lp == &o.painter && s.inPointMarker)
            continue;
        if (lp->params.FindParamIndex(MV_String(s.param)) >= 0)
            return lp->params;
    }
    // The function must return a reference, so after recording the failure it hands back a list
    // that exists; the caller's lookup of the name then reports the problem in its turn.
    ADD_FAILURE() << "no object has " << s.param;
    return o.prefs.params;
}

CalculationVolume Volume(double cut, double fill, const char* identifier, const char* name)
{
    CalculationVolume v;
    v.cut = cut;
    v.fill = fill;
    // The copy is limited to 15 characters. The identifiers passed in this document are shorter,
    // and strncpy then fills the rest of the 15 with zeros, which ends the text.
    std::strncpy(v.identifier, identifier, 15);
    v.name = MV_String(name);
    return v;
}

// Each writer's layout, and an empty list stored as a 1 x 1 array holding 0 or one empty text.
TEST_F(ParamExchange, ArraysAreWrittenInTheirLayouts)
{
    const struct {
        const char* what;
        std::function<bool(Objects&)> write;
        std::vector<Stored> stored;
    } cases[] = {
        {"cut nodes 3 and 1",
         [](Objects& o) {
             // The two lists stand side by side, three columns each, and there are as many rows as
             // the longer one has points. The second list has one point, so its columns in rows 1
             // and 2 are filled with zeros. "cuts_enne" keeps the real lengths 3 and 1, without
             // which a zero row could not be told from a point at the origin.
             const auto a = ListOf<MV_CoordLong>({{1, 2, 15}, {3, 4, 15}, {5, 6, -1}});
             return WriteCutNodes(o.road, a, ListOf<MV_CoordLong>({{7, 8, -1}}));
         },
         {{"cuts_enne", 1, 2, {3, 1}},
          {"cuts_node", 3, 6, {1, 2, 15, 7, 8, -1, 3, 4, 15, 0, 0, 0, 5, 6, -1, 0, 0, 0}}}},
        {"cut nodes empty",
         [](Objects& o) { return WriteCutNodes(o.road, {}, {}); },
         {{"cuts_enne", 1, 2, {0, 0}}, {"cuts_node", 1, 1, {0}}}},
        {"obstacles of 2 and 4 points",
         [](Objects& o) {
             // Each obstacle takes a group of three columns, and its points run downwards. With 2
             // and 4 points the array is 4 x 6, and the first group is zero in rows 2 and 3. The
             // points arrive as one flat list that the counts divide: the first two belong to
             // obstacle 0, the next four to obstacle 1.
             auto counts = ListOf<Int32>({2, 4});
             auto points = ListOf<MV_CoordLong>(
                 {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}});
             return ExchangeObstacleNodes(o.road, counts, points, LPWrite);
         },
         {{"nodi_ostacoli", 2, 1, {2, 4}},
          {"ostacolo", 4, 6,
           {1, 1, 1, 3, 3, 3, 2, 2, 2, 4, 4, 4, 0, 0, 0, 5, 5, 5, 0, 0, 0, 6, 6, 6}}}},
        {"no obstacles",
         [](Objects& o) {
             MV_List<Int32> counts;
             MV_List<MV_CoordLong> points;
             return ExchangeObstacleNodes(o.road, counts, points, LPWrite);
         },
         {{"nodi_ostacoli", 1, 1, {0}}, {"ostacolo", 1, 1, {0}}}},
        {"polygons of 2 and 1 points",
         [](Objects& o) {
             // Polygons are laid out the other way round from obstacles: one row for each polygon,
             // with its points running to the right. The longest has two points, so there are 6
             // columns, and the second polygon's row ends in three zeros.
             auto counts = ListOf<Int32>({2, 1});
             auto points = ListOf<MV_CoordLong>({{1, 2, 0}, {3, 4, 0}, {5, 6, 0}});
             return ExchangePaintNodes(o.painter, counts, points, LPWrite);
         },
         {{"nodes", 2, 1, {2, 1}}, {"coordinates", 2, 6, {1, 2, 0, 3, 4, 0, 5, 6, 0, 0, 0, 0}}}},
        {"perimeters with codes",
         [](Objects& o) {
             // The record and the array order their last two values differently: the record is x,
             // y, z, code and the array is x, y, code, z. So {1, 2, 5, 3} is stored as 1, 2, 3, 5.
             // Swapping them in just one direction of the exchange would exchange heights and
             // codes.
             auto base = ListOf<MV_Coord3DLong>({{1, 2, 5, 3}});
             auto left = ListOf<MV_Coord3DLong>({{6, 7, 8, 9}, {1, 1, 1, -1}});
             MV_List<MV_Coord3DLong> right;
             auto basin = ListOf<MV_CoordLong>({{1, 2, 3}});
             auto original = ListOf<MV_CoordLong>({{4, 5, 6}});
             return ExchangePerimeterBase(o.road, base, LPWrite) &&
                    ExchangePerimeterLeft(o.road, left, LPWrite) &&
                    ExchangePerimeterRight(o.road, right, LPWrite) &&
                    ExchangeBasinPerimeter(o.basin, basin, LPWrite) &&
                    ExchangeObstacleOriginal(o.retainingWall, original, LPWrite);
         },
         {{"perimetro_base", 1, 4, {1, 2, 3, 5}},
          {"perimetro_base_SX", 2, 4, {6, 7, 9, 8, 1, 1, -1, 1}},
          {"perimetro_base_DX", 1, 1, {0}}}},
        {"road edges and marker points",
         [](Objects& o) {
             // Points without a code take one row each with x, y, z in that order. The point
             // marker's array shares the name "coordinates" with the coloured area's, hence the
             // flag at the end of the expected entry.
             auto left = ListOf<API_Coord3D>({{1, 2, 3}, {4, 5, 6}});
             MV_List<API_Coord3D> right;
             auto points = ListOf<API_Coord3D>({{7, 8, 9}});
             return ExchangeRoadLeft(o.road, left, LPWrite) &&
                    ExchangeRoadRight(o.road, right, LPWrite) &&
                    ExchangeMarkerCoordinates(o.pointMarker, points, LPWrite);
         },
         {{"road_SX", 2, 3, {1, 2, 3, 4, 5, 6}}, {"road_DX", 1, 1, {0}},
          {"coordinates", 1, 3, {7, 8, 9}, {}, true}}},
        {"marker texts",
         [](Objects& o) {
             auto codes = TextsOf({"K1", "K2"});
             MV_List<MV_String> comments;
             return ExchangeMarkerCodes(o.pointMarker, codes, LPWrite) &&
                    ExchangeMarkerComments(o.pointMarker, comments, LPWrite);
         },
         {{"codice", 2, 1, {}, {"K1", "K2"}}, {"commenti", 1, 1, {}, {""}}}},
        {"single points",
         [](Objects& o) {
             // A single point is one row of two cells, and negative and fractional coordinates are
             // kept as they are.
             API_Coord ref{4, 5}, origin{-1, 0.5};
             return ExchangeMarkerPointRef(o.levelMarker, ref, LPWrite) &&
                    ExchangePaintOrigin(o.painter, origin, LPWrite);
         },
         {{"point_ref", 1, 2, {4, 5}}, {"origine", 1, 2, {-1, 0.5}}}},
        {"slope-range mask of 2 and 1 points, indices, no slopes",
         [](Objects& o) {
             // The mask uses the layout of the cut nodes, each list in its own three columns and
             // the shorter one padded with zeros. The indices are one column, as the slopes would
             // be if there were any.
             MV_List<MV_List<API_Coord3D>> lists;
             lists.Insert(ListOf<API_Coord3D>({{1, 2, 3}, {4, 5, 6}}), -1);
             lists.Insert(ListOf<API_Coord3D>({{7, 8, 9}}), -1);
             auto indices = ListOf<Int32>({3, 4, 5});
             MV_List<double> slopes;
             return WriteSlopeRangeMask(o.slopeRange, lists) &&
                    WriteSlopeRangeIndices(o.slopeRange, indices) &&
                    WriteSlopeRangeSlopes(o.slopeRange, slopes);
         },
         {{"XYZ_mask", 2, 6, {1, 2, 3, 7, 8, 9, 4, 5, 6, 0, 0, 0}},
          {"indici", 3, 1, {3, 4, 5}},
          {"slopes", 1, 1, {0}}}},
        {"colour tables",
         [](Objects& o) {
             // Each colour is a row of red, green and blue. The preference colours go to another
             // object at the same time, and their different values would show in "rgb_colore" if
             // the two writes shared a target.
             SettingsColour c[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5, 0.25, 0.125}};
             SettingsColour p[4] = {{0.1, 0.2, 0.3}, {}, {}, {1, 1, 1}};
             return ExchangeContourColours(o.contourLines, c[0], c[1], c[2], c[3], LPWrite) &&
                    ExchangeDepthColoursPref(o.prefs, p[0], p[1], p[2], p[3], LPWrite);
         },
         {{"rgb_colore", 4, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.25, 0.125}}}},
        {"quantities",
         [](Objects& o) {
             // Row by row the numbers are cut and fill, and the texts are the name first and the
             // identifier second, the reverse of the order in which Volume takes them.
             auto volumes = ListOf<CalculationVolume>(
                 {Volume(1.5, 2.5, "ID1", "first"), Volume(3, 4, "", "")});
             return ExchangeQuantityArrays(o.contourLines, volumes, LPWrite);
         },
         {{"quantita", 2, 2, {1.5, 2.5, 3, 4}},
          {"identificatori", 2, 2, {}, {"first", "ID1", "", ""}}}},
        {"no quantities",
         [](Objects& o) {
             // An empty list keeps its two columns here: one row of zeros and one of empty texts,
             // where the other writers fall back to a single cell.
             MV_List<CalculationVolume> none;
             return ExchangeQuantityArrays(o.contourLines, none, LPWrite);
         },
         {{"quantita", 1, 2, {0, 0}}, {"identificatori", 1, 2, {}, {"", ""}}}},
        {"marker levels with the caller's counts",
         [](Objects& o) {
             // The list does not tell how its six values are arranged, so the caller's 2 rows and
             // 3 columns set the shape.
             auto levels = ListOf<double>({1, 2, 3, 4, 5, 6});
             Int32 rows = 2, columns = 3;
             return ExchangeMarkerLevels(o.levelMarker, levels, rows, columns, LPWrite);
         },
         {{"livello", 2, 3, {1, 2, 3, 4, 5, 6}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Objects o(*this);
        ASSERT_TRUE(c.write(o));
        for (const Stored& s : c.stored)
            ExpectStored(Holder(o, s), s);
    }
    // The preferences are outside the objects that Holder searches, so this array is written again
    // and checked on its own object. Colours left at their default must be stored as zeros and not
    // skipped.
    Objects o(*this);
    SettingsColour p[4] = {{0.1, 0.2, 0.3}, {}, {}, {1, 1, 1}};
    ASSERT_TRUE(ExchangeDepthColoursPref(o.prefs, p[0], p[1], p[2], p[3], LPWrite));
    ExpectStored(o.prefs.params,
                 {"show_depth_RGB", 4, 3, {0.1, 0.2, 0.3, 0, 0, 0, 0, 0, 0, 1, 1, 1}});
}

}  // namespace

namespace {

bool SamePoint(const MV_CoordLong& a, const MV_CoordLong& b)
{
    // Exact comparison is right here: the values go through the parameters as doubles without any
    // arithmetic, and the code must match too.
    return a.x == b.x && a.y == b.y && a.code == b.code;
}

TEST_F(ParamExchange, ArraysReadBackAsWritten)
{
    Objects o(*this);
    // The unequal counts force zero padding in the stored array, so getting exactly six points
    // back shows that the padding was skipped with the help of the counts.
    auto counts = ListOf<Int32>({2, 4});
    auto points = ListOf<MV_CoordLong>(
        {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}});
    ASSERT_TRUE(ExchangeObstacleNodes(o.road, counts, points, LPWrite));
    MV_List<Int32> readCounts;
    MV_List<MV_CoordLong> readPoints;
    ASSERT_TRUE(ExchangeObstacleNodes(o.road, readCounts, readPoints, LPRead));
    ASSERT_EQ(readCounts.count, 2);
    EXPECT_EQ(readCounts[1], 4);
    ASSERT_EQ(readPoints.count, 6);
    for (Int32 i = 0; i < 6; ++i)
        EXPECT_TRUE(SamePoint(readPoints[i], points[i])) << i;

    // A perimeter's code comes back truncated toward zero.
    Store(o.road.params, {"perimetro_base", 2, 4, {1, 2, 3, 4, 5, 6, 2.9, 8}});
    MV_List<MV_Coord3DLong> perimeter;
    ASSERT_TRUE(ExchangePerimeterBase(o.road, perimeter, LPRead));
    ASSERT_EQ(perimeter.count, 2);
    // The third cell is the code and the fourth the height. The 2.9 in the second row gives the
    // code 2; rounding would have given 3.
    EXPECT_EQ(perimeter[0].code, 3);
    EXPECT_EQ(perimeter[0].z, 4);
    EXPECT_EQ(perimeter[1].code, 2);

    // Quantities: the identifier cut to 15 characters, the third real 0.
    Store(o.contourLines.params, {"quantita", 1, 2, {7, 8}});
    Store(o.contourLines.params, {"identificatori", 1, 2, {}, {"hill", "ABCDEFGHIJKLMNOPQRST"}});
    // The list already holds a record before the read. A count of 1 with the new values shows that
    // the read replaces the contents and does not append to them.
    auto volumes = ListOf<CalculationVolume>({Volume(1, 1, "old", "old")});
    ASSERT_TRUE(ExchangeQuantityArrays(o.contourLines, volumes, LPRead));
    ASSERT_EQ(volumes.count, 1);
    EXPECT_EQ(volumes[0].cut, 7);
    EXPECT_EQ(volumes[0].fill, 8);
    EXPECT_EQ(volumes[0].result, 0);
    EXPECT_STREQ(volumes[0].identifier, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Str(volumes[0].name), "hill");

    // The empty quantity list reads back as one record of zeros and empty texts.
    MV_List<CalculationVolume> none;
    // The write and the read use the same list, so one that went in with no records comes out with
    // one. Code that counts quantities after a read must allow for this.
    ASSERT_TRUE(ExchangeQuantityArrays(o.contourLines, none, LPWrite));
    ASSERT_TRUE(ExchangeQuantityArrays(o.contourLines, none, LPRead));
    ASSERT_EQ(none.count, 1);
    EXPECT_EQ(none[0].cut, 0);
    EXPECT_STREQ(none[0].identifier, "");
    EXPECT_EQ(Str(none[0].name), "");

    // The colours checked are in the last two rows and in different columns, so mixing up rows and
    // columns would be seen.
    SettingsColour c[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5, 0.25, 0.125}};
    ASSERT_TRUE(ExchangeContourColours(o.contourLines, c[0], c[1], c[2], c[3], LPWrite));
    SettingsColour r[4];
    ASSERT_TRUE(ExchangeContourColours(o.contourLines, r[0], r[1], r[2], r[3], LPRead));
    EXPECT_EQ(r[3].green, 0.25);
    EXPECT_EQ(r[2].blue, 1);
}

// Arrays that are smaller than their layout, as a user may leave them: fixed-size readers
// fail and change nothing; padded readers take only the points that are stored and say so in
// the counts they return.
TEST_F(ParamExchange, ShortArraysAreNeverReadPastTheirEnd)
{
    const struct {
        const char* what;
        std::vector<Stored> stored;
        std::function<void(Objects&)> check;
    } cases[] = {
        {"point_ref of one cell", {{"point_ref", 1, 1, {4}}},
         [](Objects& o) {
             // The 9s are markers: if the reader put in the one cell that exists before noticing
             // that the second is missing, x would be 4.
             API_Coord p{9, 9};
             EXPECT_FALSE(ExchangeMarkerPointRef(o.levelMarker, p, LPRead));
             EXPECT_EQ(p.x, 9);
         }},
        {"origine of one cell", {{"origine", 1, 1, {4}}},
         [](Objects& o) {
             API_Coord p{9, 9};
             EXPECT_FALSE(ExchangePaintOrigin(o.painter, p, LPRead));
             EXPECT_EQ(p.y, 9);
         }},
        {"colours of three rows", {{"rgb_colore", 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}}},
         [](Objects& o) {
             SettingsColour c[4];
             // The stored cells are all 1, so a reader that accepted the three rows present would
             // change this red from 0.5 to 1. The fourth colour has no row, and that fails the
             // whole read.
             c[0].red = 0.5;
             EXPECT_FALSE(ExchangeContourColours(o.contourLines, c[0], c[1], c[2], c[3], LPRead));
             EXPECT_EQ(c[0].red, 0.5);
         }},
        {"obstacle counts beyond the rows",
         {{"nodi_ostacoli", 2, 1, {2, 4}},
          {"ostacolo", 2, 6, {1, 1, 1, 3, 3, 3, 2, 2, 2, 4, 4, 4}}},
         [](Objects& o) {
             // The second count claims four points, but the array has two rows, so it is cut to 2.
             // The caller gets counts that match the list: 2 + 2 = 4 points, the last being (4, 4,
             // 4).
             MV_List<Int32> counts;
             MV_List<MV_CoordLong> points;
             ASSERT_TRUE(ExchangeObstacleNodes(o.road, counts, points, LPRead));
             ASSERT_EQ(counts.count, 2);
             EXPECT_EQ(counts[0], 2);
             EXPECT_EQ(counts[1], 2);
             ASSERT_EQ(points.count, 4);
             EXPECT_EQ(points[3].x, 4);
         }},
        {"obstacles beyond the columns",
         {{"nodi_ostacoli", 2, 1, {2, -3}}, {"ostacolo", 2, 3, {1, 1, 1, 2, 2, 2}}},
         [](Objects& o) {
             // With three columns there is room for one obstacle. The second obstacle has neither
             // columns nor a usable count, as -3 shows, and becomes 0, but it keeps its place in
             // the counts so that the list still has two entries.
             MV_List<Int32> counts;
             MV_List<MV_CoordLong> points;
             ASSERT_TRUE(ExchangeObstacleNodes(o.road, counts, points, LPRead));
             ASSERT_EQ(counts.count, 2);
             EXPECT_EQ(counts[1], 0);
             EXPECT_EQ(points.count, 2);
         }},
        {"a lone count 0 is no obstacles", {{"nodi_ostacoli", 1, 1, {0}}, {"ostacolo", 1, 1, {0}}},
         [](Objects& o) {
             // A 1 x 1 array holding 0 is what the writer leaves for an empty list, so it is read
             // as no obstacles and not as one obstacle without points. The 7 already in the list
             // must go as well.
             auto counts = ListOf<Int32>({7});
             MV_List<MV_CoordLong> points;
             ASSERT_TRUE(ExchangeObstacleNodes(o.road, counts, points, LPRead));
             EXPECT_EQ(counts.count, 0);
             EXPECT_EQ(points.count, 0);
         }},
        {"polygon rows fewer than counts, counts beyond the columns",
         {{"nodes", 3, 1, {5, 1, 1}}, {"coordinates", 2, 6, {1, 1, 0, 2, 2, 0, 3, 3, 0, 0, 0, 0}}},
         [](Objects& o) {
             // Six columns hold two points, so the count 5 becomes 2. The second polygon keeps its
             // 1, and the third has no row and gets 0. The flat list therefore has three points,
             // and the one at position 2 is the second polygon's first.
             MV_List<Int32> counts;
             MV_List<MV_CoordLong> points;
             ASSERT_TRUE(ExchangePaintNodes(o.painter, counts, points, LPRead));
             ASSERT_EQ(counts.count, 3);
             EXPECT_EQ(counts[0], 2);
             EXPECT_EQ(counts[1], 1);
             EXPECT_EQ(counts[2], 0);
             ASSERT_EQ(points.count, 3);
             EXPECT_EQ(points[2].x, 3);
         }},
        {"polygon values shorter than the polygons",
         {{"nodes", 2, 1, {1, 1}}, {"coordinates", 2, 3, {1, 1, 0, 2, 2, 0}}, {"mat", 1, 1, {6}},
          {"dislivello", 1, 1, {0.5}}},
         [](Objects& o) {
             // "mat" and "dislivello" have a value for the first polygon only. The second still
             // appears, with its point, and takes 0 for what is missing; the read does not fail.
             MV_List<PaintInfo> polygons;
             ASSERT_TRUE(ExchangePaintPolygons(o.painter, polygons, LPRead));
             ASSERT_EQ(polygons.count, 2);
             EXPECT_EQ(polygons[0].material, 6);
             EXPECT_EQ(polygons[1].material, 0);
             EXPECT_EQ(polygons[1].levelDifference, 0.0);
             EXPECT_EQ(polygons[1].points.count, 1);
         }},
        {"identifiers shorter than the quantities",
         {{"quantita", 2, 2, {1, 2, 3, 4}}, {"identificatori", 1, 2, {}, {"a", "b"}}},
         [](Objects& o) {
             // The quantities decide how many records there are. A record without a row of texts
             // keeps its numbers and gets an empty name.
             MV_List<CalculationVolume> volumes;
             ASSERT_TRUE(ExchangeQuantityArrays(o.contourLines, volumes, LPRead));
             ASSERT_EQ(volumes.count, 2);
             EXPECT_EQ(volumes[1].fill, 4);
             EXPECT_EQ(Str(volumes[1].name), "");
         }},
        {"perimeter wider and narrower than its rows",
         {{"perimetro_base", 1, 5, {1, 2, 3, 4, 99}},
          {"perimetro_base_SX", 2, 3, {1, 2, 3, 4, 5, 6}}},
         [](Objects& o) {
             // Columns beyond the fourth are ignored, so the 99 is not read. With just three
             // columns no row is a complete point, and the result is an empty list with success,
             // so a caller cannot tell this from the result alone.
             MV_List<MV_Coord3DLong> wide, narrow;
             ASSERT_TRUE(ExchangePerimeterBase(o.road, wide, LPRead));
             ASSERT_EQ(wide.count, 1);
             EXPECT_EQ(wide[0].z, 4);
             ASSERT_TRUE(ExchangePerimeterLeft(o.road, narrow, LPRead));
             EXPECT_EQ(narrow.count, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects are made anew for each case, then the case's arrays are stored over the
        // defaults, and the check runs on what is left.
        Objects o(*this);
        for (const Stored& s : c.stored)
            Store(Holder(o, s), s);
        c.check(o);
    }
}

// --- coloured-area polygons and the take-over ---------------------------------------------------

PaintInfo Polygon(Int32 first, Int32 count, Int16 base)
{
    // Builds a polygon whose numbers show where they came from. Polygon(5, 3, 20) has the points
    // (5, -5), (6, -6) and (7, -7), with code -1 on the last and 0 on the others, fill 20, pens 21
    // to 23, material 24 and level difference 5.0.
    PaintInfo p;
    for (Int32 i = 0; i < count; ++i)
        p.points.Insert(MV_CoordLong{double(first + i), double(-first - i), i + 1 < count ? 0 : -1},
                        -1);
    p.fill = base;
    p.pen = Int16(base + 1);
    p.fillPen = Int16(base + 2);
    p.fillBackgroundPen = Int16(base + 3);
    p.material = Int16(base + 4);
    p.levelDifference = base / 4.0;
    return p;
}

TEST_F(ParamExchange, ColouredAreaPolygonsRoundTrip)
{
    PaintLP lp(8);
    Attach(lp, "GX3_PAINTER");
    MV_List<PaintInfo> polygons;
    polygons.Insert(Polygon(1, 4, 10), -1);
    polygons.Insert(Polygon(5, 3, 20), -1);
    polygons.Insert(Polygon(8, 5, 30), -1);
    // Three polygons of different lengths, with bases ten apart, make it visible if a value lands
    // in the wrong polygon or the wrong parameter.
    ASSERT_TRUE(ExchangePaintPolygons(lp, polygons, LPWrite));
    ExpectStored(lp.params, {"nodes", 3, 1, {4, 3, 5}});
    for (const char* name :
         {"retino", "penna", "penna_retino", "sfondo_retino", "mat", "dislivello"}) {
        Int32 rows = 0, columns = 0;
        lp.params.GetArrayDims(name, rows, columns);
        // Both dimensions are tested in one comparison: 31 stands for 3 rows and 1 column, one
        // value for each polygon.
        EXPECT_EQ(rows * 10 + columns, 31) << name;
    }
    ExpectStored(lp.params, {"mat", 3, 1, {14, 24, 34}});
    MV_List<PaintInfo> back;
    back.Insert(Polygon(0, 1, 0), -1);  // replaced by the read
    ASSERT_TRUE(ExchangePaintPolygons(lp, back, LPRead));
    ASSERT_EQ(back.count, 3);
    for (Int32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PaintInfo& w = polygons[i];
        const PaintInfo& r = back[i];
        EXPECT_EQ(r.fill, w.fill);
        EXPECT_EQ(r.pen, w.pen);
        EXPECT_EQ(r.fillPen, w.fillPen);
        EXPECT_EQ(r.fillBackgroundPen, w.fillBackgroundPen);
        EXPECT_EQ(r.material, w.material);
        EXPECT_EQ(r.levelDifference, w.levelDifference);
        ASSERT_EQ(r.points.count, w.points.count);
        for (Int32 k = 0; k < w.points.count; ++k)
            EXPECT_TRUE(SamePoint(r.points[k], w.points[k])) << k;
    }
    EXPECT_EQ(back[1].points[0].x, 5);  // points 5 to 7 of the twelve

    // No polygons: stored as single zero cells, read back as none.
    MV_List<PaintInfo> none;
    ASSERT_TRUE(ExchangePaintPolygons(lp, none, LPWrite));
    ExpectStored(lp.params, {"nodes", 1, 1, {0}});
    ASSERT_TRUE(ExchangePaintPolygons(lp, back, LPRead));
    EXPECT_EQ(back.count, 0);

    ASSERT_TRUE(ExchangePaintPolygons(lp, polygons, LPWrite));
    // A missing parameter makes the polygon read fail and leaves an empty list, not the polygon
    // that was put in before. This differs from the settings records, which keep their old values
    // when a read fails.
    Drop(lp.params, "mat");
    back.Insert(Polygon(0, 1, 0), -1);
    EXPECT_FALSE(ExchangePaintPolygons(lp, back, LPRead));
    EXPECT_EQ(back.count, 0);
}

// Gives every parameter of the list a value of its own: numbers 1000 + position, texts naming
// it, arrays 2 x 3 of such values.
void MarkEveryParam(LPParamList& params)
{
    for (Int32 i = 0; i < params.count; ++i) {
        // A copy of the record is taken because the calls below change the stored one; the kind,
        // the dimensions and the name must be those from before the change.
        const API_AddParType r = *params.Record(i);
        const MV_String name(r.name);
        const bool array = r.dim1 != 0 && r.dim2 != 0;
        const bool text = r.typeID == APIParT_CString;
        const std::string mark = "mark " + std::to_string(i);
        if (array) {
            // Arrays are given a 2 x 3 shape as well as new contents, so that a take-over must
            // carry over the dimensions too. For the parameter at position 12, the cell in row 1,
            // column 1 is k = 4 and holds 1012.4.
            params.SetArraySize(name, 2, 3, true);
            for (Int32 k = 0; k < 6; ++k) {
                if (text)
                    params.SetStringCell(name, k / 3, k % 3,
                                         MV_String((mark + "." + std::to_string(k)).c_str()));
                else
                    params.SetArrayParamCell(r.name, k / 3, k % 3, 1000.0 + i + k / 10.0);
            }
        } else if (text) {
            params.SetStringByName(name, MV_String(mark.c_str()));
        } else {
            params.SetRealByName(name, 1000.0 + i);
        }
    }
}

// The value of a parameter as text, arrays with their dimensions.
std::string ValueOf(LPParamList& params, const char* name)
{
    // The text includes the dimensions, as in "2x3 1012.000000 1012.100000" and so on, so two
    // arrays with equal cells but different shapes do not compare as equal. A dimension of 0 means
    // a single value. The six decimals are plenty for the marks, which have one.
    const API_AddParType* r = params.Record(params.FindParamIndex(MV_String(name)));
    if (r == nullptr)
        return "missing";
    const bool text = r->typeID == APIParT_CString;
    if (r->dim1 == 0 || r->dim2 == 0)
        return text ? Text(params, name) : std::to_string(r->value.real);
    std::string out = std::to_string(r->dim1) + "x" + std::to_string(r->dim2);
    const Int32 rows = r->dim1, columns = r->dim2;
    const MV_String n(name);
    for (Int32 k = 0; k < rows * columns; ++k)
        out += " " + (text ? Str(params.GetStringCell(n, k / columns, k % columns))
                           : std::to_string(params.GetRealCell(n, k / columns, k % columns)));
    return out;
}

// Every parameter of the old object reaches the new one except the fixed ones.
TEST_F(ParamExchange, TakeOverCopiesEveryParameterButTheFixedOnes)
{
    // These are the parameters that must keep the new object's own value. They are listed by name,
    // so a parameter added to the part counts as taken over until it is entered here; the two
    // lists differ and must be kept apart.
    const std::set<std::string> contourFixed = {
        "A", "B", "IDterrain", "cuts_enne", "cuts_node", "quota_minima", "quota_massima",
        "macro_name", "passo", "quota_min_depth", "quota_max_depth", "main_secondary", "penna_1",
        "penna_2", "passo_main", "usa_quota_media", "usa_quota_media_2", "rgb_colore",
        "quota_media", "quota_media_2", "penna_depth", "colore_1", "colore_2", "colore_3",
        "colore_4", "show_section", "BB_coor", "flag_2d", "flag_3d", "quantita", "identificatori"};
    const std::set<std::string> paintFixed = {
        "A", "B", "IDterrain", "mesh_skirt_material", "cuts_enne", "cuts_node", "show_2d",
        "quota_minima", "quota_massima", "macro_name", "resol_arco", "nodes", "coordinates",
        "mat", "retino", "penna_retino", "sfondo_retino", "penna", "origine", "show_ID",
        "dislivello"};
    // The entries refer to the two sets above and do not copy them, so the sets must stay alive as
    // long as the table is used.
    const struct {
        const char* part;
        const std::set<std::string>& fixed;
        std::function<bool(BaseLP&, BaseLP&)> copy;
        std::vector<std::string> mustCopy;
    } cases[] = {
        {"GX3_CONTOURLINES", contourFixed,
         [](BaseLP& s, BaseLP& t) {
             return CopyContourLineParams(static_cast<ContourLineLP&>(s),
                                          static_cast<ContourLineLP&>(t), true);
         },
         {"ZZYZX", "scarpate", "contour_line", "gradiente", "auto_update", "language"}},
        {"GX3_PAINTER", paintFixed,
         [](BaseLP& s, BaseLP& t) {
             return CopyPaintParams(static_cast<PaintLP&>(s), static_cast<PaintLP&>(t));
         },
         {"offset_Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        // Three objects of a kind are needed: the marked source, the target of the copy, and one
        // that is left at the defaults to show what a fixed parameter should still hold. Both
        // kinds are built each time, but just the kind of the case at hand is attached.
        ContourLineLP contourSource(5), contourTarget(5), contourFresh(5);
        PaintLP paintSource(8), paintTarget(8), paintFresh(8);
        const bool contour = std::string(c.part) == "GX3_CONTOURLINES";
        BaseLP& source = contour ? static_cast<BaseLP&>(contourSource) : paintSource;
        BaseLP& target = contour ? static_cast<BaseLP&>(contourTarget) : paintTarget;
        BaseLP& fresh = contour ? static_cast<BaseLP&>(contourFresh) : paintFresh;
        Attach(source, c.part);
        Attach(target, c.part);
        Attach(fresh, c.part);
        // Marking the source alone makes each of its values recognisable, so a fixed parameter
        // that was copied by mistake differs from the default in the fresh object.
        MarkEveryParam(source.params);
        ASSERT_TRUE(c.copy(source, target));
        std::set<std::string> seen;
        // The walk goes over what the target really has, so parameters of the part that are named
        // nowhere in this test are checked too.
        for (Int32 i = 0; i < target.params.count; ++i) {
            const std::string name = target.params.Record(i)->name;
            seen.insert(name);
            const bool fixed = c.fixed.count(name) > 0;
            EXPECT_EQ(ValueOf(target.params, name.c_str()),
                      ValueOf(fixed ? fresh.params : source.params, name.c_str()))
                << name << (fixed ? " is fixed" : " is taken over");
        }
        // Guards the test itself: the named parameters must exist in the part and must not be on
        // the fixed list. Otherwise a list grown too long, or a part that lost a parameter, could
        // leave the copying untested.
        for (const std::string& name : c.mustCopy)
            EXPECT_TRUE(seen.count(name) && !c.fixed.count(name)) << name;
    }
}

TEST_F(ParamExchange, TakeOverOfQuantitiesAndOfNamesDifferingInCase)
{
    ContourLineLP source(5), target(5);
    Attach(source, "GX3_CONTOURLINES");
    Attach(target, "GX3_CONTOURLINES");
    auto volumes = ListOf<CalculationVolume>({Volume(5, 6, "Q", "quarry")});
    ASSERT_TRUE(ExchangeQuantityArrays(source, volumes, LPWrite));
    const std::string before = ValueOf(target.params, "quantita");
    // The last argument decides about the quantities. With true the target keeps its own two
    // arrays; with false both the numbers and the texts are taken from the source.
    ASSERT_TRUE(CopyContourLineParams(source, target, true));
    EXPECT_EQ(ValueOf(target.params, "quantita"), before);
    ASSERT_TRUE(CopyContourLineParams(source, target, false));
    EXPECT_EQ(ValueOf(target.params, "quantita"), ValueOf(source.params, "quantita"));
    EXPECT_EQ(ValueOf(target.params, "identificatori"), ValueOf(source.params, "identificatori"));

    // "Passo" is not the fixed "passo": it travels like any other parameter.
    for (LPParamList* params : {&source.params, &target.params})
        params->Record(params->FindParamIndex(MV_String("passo")))->name[0] = 'P';
    source.params.SetRealByName("Passo", 42.0);
    ASSERT_TRUE(CopyContourLineParams(source, target, true));
    EXPECT_EQ(Real(target.params, "Passo"), 42.0);

    // A parameter the new object lacks ends the take-over.
    Drop(target.params, "language");
    EXPECT_FALSE(CopyContourLineParams(source, target, true));
}

}  // namespace
