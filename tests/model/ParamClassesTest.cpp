// tests/model/ParamClassesTest.cpp - the parameter classes: every class finds, reads and writes
// each of its parameters in a part built from its table; names, typed exchanges, damaged input.
#include "ParamClassTesting.h"

#include "../common/LPParamListTestRecords.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <string>
#include <vector>

namespace param_class_testing {

// A part's parameter records as the library part would carry them: every index the class names,
// in index order, with the kind and the smallest array the class expects. A name that two
// indices share is one parameter, made for its first index.
std::vector<const LPParamDef*> PartParams(const BaseLP& lp, Int32 lastIndex)
{
    // A null from GetParamDef is an index without a parameter and is passed over. The set refuses
    // a name it already holds, so a second index with the same name adds no record and the result
    // keeps the order of the first indices.
    std::vector<const LPParamDef*> defs;
    std::set<std::string> names;
    for (Int32 i = 0; i <= lastIndex; ++i) {
        const LPParamDef* def = lp.GetParamDef(i);
        if (def != nullptr && names.insert(def->name).second)
            defs.push_back(def);
    }
    return defs;
}

// The records go to positions 0, 1, 2 and so on, so p must have been made with room for every
// entry of defs. A record becomes an array when both dimensions are above 0: 1 x 2 gives two
// cells. With a 0 in either one the product is 0 and a single value is made.
void FillPart(TestParams& p, const std::vector<const LPParamDef*>& defs)
{
    Int32 r = 0;
    for (const LPParamDef* def : defs) {
        const Int32 cells = def->dim1 * def->dim2;
        if (def->kind == LPText && cells > 0)
            p.TextArray(r, def->name, def->dim1, def->dim2,
                        std::vector<std::u16string>(size_t(cells), u""));
        else if (def->kind == LPText)
            p.Text(r, def->name, u"");
        else if (cells > 0)
            p.RealArray(r, def->name, def->dim1, def->dim2, std::vector<double>(size_t(cells)));
        else
            p.Real(r, def->name, 0.0);
        ++r;
    }
}

// The values count up from seed, each appended through position -1: ListOf<double>(2, 0) holds 0
// and 1.
template <typename T>
MV_List<T> ListOf(Int32 n, Int32 seed)
{
    MV_List<T> list;
    for (Int32 k = 0; k < n; ++k)
        list.Insert(T(seed + k), -1);
    return list;
}

}  // namespace param_class_testing

namespace {

using namespace param_class_testing;

TEST(ParamClasses, EveryClassFindsReadsAndWritesEachOfItsParametersInItsPart)
{
    ForEachSiteObjectClass([](const SiteObjectPart& part, BaseLP& lp) {
        const std::vector<const LPParamDef*> defs = PartParams(*part.names, part.lastIndex);
        TestParams p(defs.size());
        FillPart(p, defs);
        lp.params.Attach(p.handle);

        std::set<std::string> seen;
        // The loop goes one index past the last on purpose, so that the end of the class's table
        // is tested as well as the gaps inside it.
        for (Int32 i = 0; i <= part.lastIndex + 1; ++i) {
            EXPECT_STREQ(lp.GetParamName(i), part.names->GetParamName(i)) << part.partName << i;
            const LPParamDef* def = lp.GetParamDef(i);
            if (def == nullptr) {
                // The 3.0 is a marker: an exchange for an index without a parameter must fail
                // before it touches the caller's variable.
                double v = 3.0;
                EXPECT_STREQ(lp.GetParamName(i), "???");
                EXPECT_FALSE(lp.ExchangeReal(v, i, LPRead)) << part.partName << " " << i;
                EXPECT_EQ(lp.params.lastError, LPErr_NoSuchName);
                EXPECT_DOUBLE_EQ(v, 3.0);
                continue;
            }
            seen.insert(def->name);
            // Strictly less, because the record's name field must also hold the closing zero.
            EXPECT_LT(std::string(def->name).size(), sizeof(API_AddParType::name));
            WriteAndRead(lp, i, *def, part.partName);
            EXPECT_STREQ((*p.handle)[lp.params.currentIndex].name, def->name);
        }
        // Both sides count distinct names: indices that share a name were given one record by
        // PartParams and are one entry in the set.
        EXPECT_EQ(Int32(seen.size()), p.Count()) << part.partName;
        // The records belong to p, which ends with this lambda, while lp is the caller's and lives
        // on. Detaching keeps lp from pointing at them.
        lp.params.Attach(nullptr);
    });
}

TEST(ParamClasses, NamesFollowTheChainOfClasses)
{
    // The two DiggingLP objects differ in their second argument alone, and that decides whether
    // index 43 is "slope" or no parameter. Index 46 gives "language" in both, so the gap does not
    // shift the names after it.
    BasinLP basin;
    RoadLP road;
    DiggingLP flat(7, false), sloped(7, true);
    MarkerLP marker;
    MarkerPtLP pointMarker;
    PrefsLP prefs;
    SlopeRangeLP slopeRange;
    BaseIDLP baseID;
    struct Case {
        const BaseLP* lp;
        Int32 index;
        const char* name;
    } cases[] = {
        {&road, 30, "macro_name"},    {&road, 68, "???"},          {&road, 2, "ZZYZX"},
        {&flat, 43, "???"},           {&sloped, 43, "slope"},      {&flat, 46, "language"},
        {&sloped, 46, "language"},    {&flat, 41, "livello"},      {&pointMarker, 20, "???"},
        {&marker, 20, "angolo_testo"}, {&prefs, 181, "Glebo30_camera"}, {&prefs, 182, "???"},
        {&prefs, 2, "ZZYZX"},         {&slopeRange, 2, "ZZYZX"},   {&slopeRange, 32, "???"},
        {&baseID, 38, "original_mesh_level"}, {&baseID, 39, "???"}, {&basin, -1, "???"},
        {&basin, 0, "A"},             {&prefs, 71, "road_rigth_cut_angle"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.lp->GetParamName(c.index), c.name) << c.index;
    EXPECT_EQ(basin.kind, 0);
    EXPECT_EQ(sloped.kind, 7);
}

struct LPFixture : ::testing::Test {
    // Record 3 is spelled "Retino" while the class asks for "retino", and record 4 is an array of
    // one cell: the first serves the letter case check, the second the check of an array read as a
    // single value.
    TestParams p{5};
    WallLP lp;  // 39 mat, 40 spessore, 41 posizione, 42 retino
    void SetUp() override
    {
        p.Real(0, "mat", 2.9);
        p.Real(1, "spessore", -2.9);
        p.Text(2, "posizione", u"left");
        p.Real(3, "Retino", 70000.0);
        p.RealArray(4, "ZZYZX", 1, 1, {1.0});
    }
};

TEST_F(LPFixture, ABuiltClassHasNoParametersUntilAttached)
{
    EXPECT_EQ(lp.params.count, 0);
    EXPECT_EQ(lp.params.currentIndex, -1);
    EXPECT_EQ(lp.params.caseSensitive, 0);
    EXPECT_EQ(lp.params.clearErrorOnSuccess, 1);
    Int16 v = 5;
    EXPECT_FALSE(lp.ExchangeShort(v, 39, LPRead));
    EXPECT_EQ(lp.params.lastError, LPErr_Empty);
    EXPECT_EQ(v, 5);
}

// Conversion drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. The two failures
// differ in what they leave: a wrong kind clears the caller's value to 0 or to empty text, while
// in the tests above a name that is not found leaves it alone.
TEST_F(LPFixture, ReadsTruncateAndCheckTheKind)
{
    lp.params.Attach(p.handle);
    Int32 i = 0;
    Int16 s = 0;
    EXPECT_TRUE(lp.ExchangeInt(i, 39, LPRead));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(lp.ExchangeInt(i, 40, 2)) << "any direction but 1 reads";
    EXPECT_EQ(i, -2);

    EXPECT_FALSE(lp.ExchangeShort(s, 42, LPRead)) << "names are matched exactly once attached";
    EXPECT_EQ(lp.params.lastError, LPErr_NoSuchName);
    // With the case check off, "retino" finds "Retino". The stored 70000 does not fit 16 bits and
    // arrives as 4464.
    lp.params.caseSensitive = 0;
    EXPECT_TRUE(lp.ExchangeShort(s, 42, LPRead));
    EXPECT_EQ(s, Int16(70000 - 65536)) << "low 16 bits";

    double d = 9.0;
    EXPECT_FALSE(lp.ExchangeReal(d, 41, LPRead));
    EXPECT_DOUBLE_EQ(d, 0.0);
    EXPECT_EQ(lp.params.lastError, LPErr_WrongKind);
    EXPECT_FALSE(lp.ExchangeReal(d, 2, LPRead)) << "an array read as a single value";
    MV_String text("kept");
    EXPECT_FALSE(lp.ExchangeString(text, 39, LPRead));
    EXPECT_EQ(U(text), u"");

    EXPECT_EQ(lp.params.FindParamIndex("posizione"), 2);
    // A null name answers with the record found last, so this line depends on the search just
    // before it.
    EXPECT_EQ(lp.params.FindParamIndex(MV_String()), 2);
}

TEST_F(LPFixture, WritesStoreAndRefuseWhatDoesNotFit)
{
    lp.params.Attach(p.handle);
    // A default-built string is null and is refused, whereas one built from "" is a real, empty
    // text and is stored.
    MV_String none;
    EXPECT_FALSE(lp.ExchangeString(none, 41, LPWrite));
    EXPECT_EQ(lp.params.lastError, LPErr_NullText);
    MV_String empty("");
    EXPECT_TRUE(lp.ExchangeString(empty, 41, LPWrite));
    EXPECT_EQ(p[2].value.uStr[0], 0);

    std::u16string longText(400, u'w');
    MV_String big("");
    big.AppendChars(longText.data(), UInt32(longText.size()));
    EXPECT_TRUE(lp.ExchangeStringByName(big, "posizione", LPWrite));
    MV_String back;
    EXPECT_TRUE(lp.ExchangeString(back, 41, LPRead));
    EXPECT_EQ(back.length, LPParamTextMax) << "cut to the record's text field";
    // The description must still be empty: a 400-character text that ran beyond its field could
    // show up here.
    EXPECT_EQ(p[2].uDescname[0], 0);

    Int16 s = 12;
    EXPECT_TRUE(lp.ExchangeShort(s, 39, LPWrite));
    EXPECT_DOUBLE_EQ(p[0].value.real, 12.0);
    double d = 1.0;
    EXPECT_FALSE(lp.ExchangeReal(d, 41, LPWrite));
    EXPECT_EQ(lp.params.lastError, LPErr_WrongKind);
}

// Without memory for the name, an exchange by index must not fall back on the current record.
TEST_F(LPFixture, ANameThatCannotBeMadeNamesNoRecord)
{
    lp.params.Attach(p.handle);
    // This makes record 0 the current one, so a fallback would overwrite "mat" with 5 or 4 and the
    // last check would see it.
    EXPECT_EQ(lp.params.FindParamIndex("mat"), 0);
    double d = 5.0;
    Int16 s = 4;
    StandIn::FailAllocationAfter(0, true);
    const bool real = lp.ExchangeReal(d, 40, LPWrite);
    const bool shortOk = lp.ExchangeShort(s, 40, LPWrite);
    Int32 d1 = 0, d2 = 0;
    const Int32 dims = lp.params.GetArrayDims("ZZYZX", d1, d2);
    // The results are held in locals and checked after allocation works again, so the checks do
    // not run under the simulated shortage.
    StandIn::StopFailingAllocations();
    EXPECT_FALSE(real);
    EXPECT_FALSE(shortOk);
    EXPECT_EQ(dims, -1);
    EXPECT_EQ(lp.params.lastError, LPErr_Memory);
    EXPECT_DOUBLE_EQ(p[0].value.real, 2.9);
}

// A part edited by a user may carry an array smaller than the class expects, or one whose block
// is shorter than its dimensions: the exchange gives what is there and never reads past it.
TEST(ParamClassesDamaged, SmallOrShortArraysAreNotReadPastTheirEnd)
{
    PaintLP lp(8);
    TestParams p(2);
    p.RealArray(0, "origine", 1, 1, {4.0});
    p.RealArray(1, "coordinates", 2, 3, {1, 2, 3});  // block holds 3 of 6 cells
    lp.params.Attach(p.handle);
    MV_List<double> list;
    Int32 d1 = 0, d2 = 0;
    EXPECT_TRUE(lp.ExchangeRealArray(list, d1, d2, 47, LPRead));
    EXPECT_EQ(list.count, 1) << "the caller sees a 1 x 1 array, not the 1 x 2 it expects";
    EXPECT_EQ(d2, 1);
    MV_List<double> coords;
    EXPECT_FALSE(lp.ExchangeRealArray(coords, d1, d2, 40, LPRead));
    EXPECT_EQ(lp.params.lastError, LPErr_CellRange);
    EXPECT_EQ(coords.count, 3);
    // The write asks for 1 x 3 cells but brings two values. The first dimension staying 2 shows
    // that the refusal comes before the stored array is resized.
    d1 = 1;
    d2 = 3;
    MV_List<double> two = ListOf<double>(2, 0);
    EXPECT_FALSE(lp.ExchangeRealArray(two, d1, d2, 40, LPWrite)) << "fewer values than cells";
    EXPECT_EQ(p[1].dim1, 2);
}

}  // namespace
