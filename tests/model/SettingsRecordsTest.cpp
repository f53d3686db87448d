// tests/model/SettingsRecordsTest.cpp - settings records: get and set by index, copies, colours.
#include "model/SettingsRecords.h"

#include "tests/testing/StrTesting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The index range runs past both ends of every index set listed below (0 to 26), so indices that
// no record knows are probed too.
constexpr Int16 FirstIndex = -1;
constexpr Int16 LastIndex = 30;

// Everything the accessors can see of a record, index by index.
template <typename R>
std::vector<std::string> Snapshot(const R& r)
{
    std::vector<std::string> all;
    for (Int16 i = FirstIndex; i <= LastIndex; ++i) {
        // std::to_string gives a real six decimals, so a change smaller than that would not show
        // in a snapshot; the 2.5 written by the probes does.
        all.push_back(std::to_string(r.GetShort(i)) + "|" + std::to_string(r.GetReal(i)) + "|" +
                      Str(r.GetText(i)));
    }
    return all;
}

// The indices a record must answer, by kind of accessor. In the braces below the order is shorts,
// reals, texts, and an index left out of a set must read zero, or an empty text, through that
// accessor.
struct IndexSets {
    std::set<Int16> shorts, reals, texts;
};

// Writes one kind at index of a fresh record: an index of the set reads the value back; any
// other index reads the kind's zero and leaves every field as it was.
template <typename R, typename Write, typename Read, typename V>
void Probe(Int16 index, const std::set<Int16>& set, Write write, Read read, V value, V zero)
{
    // A fresh record for each probe, so that a value written at one index cannot hide or imitate
    // the effect of the next write.
    R r;
    const auto before = Snapshot(r);
    write(r, index, value);
    const bool has = set.count(index) != 0;
    EXPECT_EQ(read(r, index), has ? value : zero);
    if (!has) {
        EXPECT_EQ(Snapshot(r), before);
    }
}

template <typename R>
void CheckIndexedRecord(const IndexSets& sets)
{
    for (Int16 i = FirstIndex; i <= LastIndex; ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        // 65535 is the largest UInt16: reading it back as 65535 shows that the value is not
        // sign-extended to -1 on its way to Int32.
        Probe<R>(i, sets.shorts, [](R& r, Int16 n, Int32 v) { r.SetShort(n, UInt16(v)); },
                 [](const R& r, Int16 n) { return r.GetShort(n); }, Int32(65535), Int32(0));
        Probe<R>(i, sets.reals, [](R& r, Int16 n, double v) { r.SetReal(n, v); },
                 [](const R& r, Int16 n) { return r.GetReal(n); }, 2.5, 0.0);
        Probe<R>(i, sets.texts, [](R& r, Int16 n, std::string v) { r.SetText(n, MV_String(v.c_str())); },
                 [](const R& r, Int16 n) { return Str(r.GetText(n)); }, std::string("x"),
                 std::string());
    }
}

// Both ends belong to the range: Range(6, 8) holds 6, 7 and 8. If from is greater than to, the set
// is empty.
std::set<Int16> Range(Int16 from, Int16 to)
{
    std::set<Int16> s;
    for (Int16 i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

// The union of the parts, so an index named twice counts once: {0, 2} with Range(6, 8) gives 0, 2,
// 6, 7, 8.
std::set<Int16> Join(std::initializer_list<std::set<Int16>> parts)
{
    std::set<Int16> s;
    for (const auto& p : parts)
        s.insert(p.begin(), p.end());
    return s;
}

TEST(SettingsRecords, EachIndexReachesOnlyItsOwnField)
{
    {
        SCOPED_TRACE("PlateauSettings");
        CheckIndexedRecord<PlateauSettings>(
            {Join({{0, 2}, Range(6, 8), Range(10, 16)}), {1, 3, 4, 9, 17, 18}, {5}});
    }
    {
        SCOPED_TRACE("TerrainSettings");
        CheckIndexedRecord<TerrainSettings>({Join({Range(0, 11), Range(13, 18)}), {}, {12}});
    }
    {
        SCOPED_TRACE("RetainingWallSettings");
        CheckIndexedRecord<RetainingWallSettings>({Join({Range(3, 9), {11}}), {0, 1, 2}, {10}});
    }
    {
        SCOPED_TRACE("SectionSettings");
        CheckIndexedRecord<SectionSettings>({Join({{0}, Range(2, 8), Range(11, 16)}), {1, 10}, {9}});
    }
    {
        SCOPED_TRACE("BasinSettings");
        CheckIndexedRecord<BasinSettings>({Range(0, 8), {10}, {9}});
    }
    {
        SCOPED_TRACE("MarkerSettings");
        CheckIndexedRecord<MarkerSettings>(
            {{0, 1, 2, 4, 6, 9, 10, 11, 12, 15}, {3, 5, 8, 13, 14}, {7}});
    }
    {
        SCOPED_TRACE("ContourSettings");
        // 11 and 18 to 21 are in none of the three sets, so the probes demand zero there and no
        // effect from a write; the two contour tests below look at these indices in their own way.
        CheckIndexedRecord<ContourSettings>(
            {Join({Range(3, 10), {12, 13}, Range(22, 26)}), Join({Range(0, 2), Range(14, 17)}), {}});
    }
    {
        SCOPED_TRACE("SlopeRangeSettings");
        CheckIndexedRecord<SlopeRangeSettings>(
            {Join({Range(0, 13), Range(20, 24)}), {14, 19}, Range(15, 18)});
    }
    {
        SCOPED_TRACE("SidewalkSettings");
        // Index 6 is missing from the sets on purpose of the check: all three accessors must
        // ignore it.
        CheckIndexedRecord<SidewalkSettings>({Join({{0}, Range(2, 5), Range(7, 10)}), {}, {1}});
    }
}

TEST(SettingsRecords, ContourDepthColourIndicesFollowTheirStorageOrder)
{
    ContourSettings s;
    s.SetDefaults();
    // The four expected defaults differ from each other, so two indices that traded places would
    // fail here.
    EXPECT_EQ(GetContourSettingShort(s, 26), 104);
    EXPECT_EQ(GetContourSettingShort(s, 23), 19);
    EXPECT_EQ(GetContourSettingShort(s, 25), 144);
    EXPECT_EQ(GetContourSettingShort(s, 24), 121);
    EXPECT_EQ(s.mainLineStep, 5);
    EXPECT_EQ(GetContourSettingShort(s, 11), 0);  // the Int32 field has no accessor
}

TEST(SettingsRecords, ContourColoursOnlyAt18To21)
{
    ContourSettings s;
    s.SetColour(19, {0.1, 0.2, 0.3});
    // 17 and 22 lie just outside the colour range. Their writes must be dropped, while 18, 20 and
    // 21 show that the write at 19 did not spill into its neighbours.
    s.SetColour(17, {1.0, 1.0, 1.0});
    s.SetColour(22, {1.0, 1.0, 1.0});
    EXPECT_EQ(GetContourSettingColour(s, 19).green, 0.2);
    for (Int16 i : std::initializer_list<Int16>{17, 18, 20, 21, 22}) {
        const SettingsColour c = GetContourSettingColour(s, i);
        EXPECT_EQ(c.red + c.green + c.blue, 0.0) << i;
    }
}

TEST(SettingsRecords, SidewalkCopyCarriesEveryFieldAndOwnsItsName)
{
    SidewalkSettings src;
    src.SetDefaults();
    src.leftSide = 1;
    src.thickness = 0.2;
    SidewalkSettings dst;
    const SidewalkSettings returned = CopySidewalkSettings(dst, src);
    EXPECT_EQ(Snapshot(dst), Snapshot(src));
    EXPECT_EQ(Snapshot(returned), Snapshot(src));
    // The two fields are compared by name as well, because a snapshot sees only what the indexed
    // accessors reach.
    EXPECT_EQ(dst.leftSide, 1);
    EXPECT_EQ(dst.thickness, 0.2);

    // A new name in the copy must not show in the source, which keeps its default.
    dst.name = MV_String("OTHER");
    EXPECT_EQ(Str(src.name), "SIDEWALK");
}

TEST(SettingsRecords, ConstructedAndClearedRecords)
{
    GeneralSettings general;
    // A constructed record is not all zero: these three shorts have starting values of their own.
    EXPECT_EQ(general.GetShort(12), 1);
    EXPECT_EQ(general.GetShort(13), 1);
    EXPECT_EQ(general.GetShort(14), 2);
    EXPECT_EQ(general.GetReal(4), 0.0);

    RoadSettings road;
    road.SetDefaults();
    // Clear has to undo SetDefaults completely, back to what the constructor gives, as far as the
    // accessors can see.
    road.Clear();
    EXPECT_EQ(Snapshot(road), Snapshot(RoadSettings()));

    SlopeRangeSettings slope;
    slope.SetDefaults(MV_String("Sans"));
    ResetSlopeRangeSettings(slope);
    // The reset does not zero everything either: index 24 goes to 1, while index 0 goes to 0 and
    // the text at 18 is emptied.
    EXPECT_EQ(slope.GetShort(24), 1);
    EXPECT_EQ(slope.GetShort(0), 0);
    EXPECT_EQ(Str(slope.GetText(18)), "");
}

TEST(SettingsRecords, PointCopyTakesTheSixFieldsOnly)
{
    PointSettings src;
    SetDefaultPointSettings(src);
    // 99999 does not fit into 16 bits, so the copy must carry the number in a wider type. The
    // modified flag set next must stay behind: the target keeps its 0.
    src.number = 99999;
    src.modified[0] = 1;
    PointSettings dst;
    CopyPointSettings(dst, src);
    EXPECT_EQ(dst.pen, 4);
    EXPECT_EQ(Str(dst.code), "Point");
    EXPECT_EQ(dst.number, 99999);
    EXPECT_EQ(dst.modified[0], 0);
}

}  // namespace
