// tests/terrain/ContourLinesTest.cpp - the contour tool's settings without a placed object: the
// record a terrain without contour objects starts from, the defaults' dialog, and the merge of
// the fields a dialog flagged.
#include "terrain/ContourLineCls.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the contour settings record field by field through one table, kFields, which reads each
// of the 27 fields as a double by its index. Filled builds records whose values reveal their
// source, so a field taken from the wrong record shows up as a mismatch. The tests use these to
// follow the merge by flags, the loading of defaults when the tool has no objects, and the
// defaults' dialog. That dialog is replaced by FakeSettingsPair, which reports through g_run, so
// the pointer must be set before the tool runs it.
double Colour(const ContourSettings& s, int k)
{
    return s.colours[k].red + 10 * s.colours[k].green + 100 * s.colours[k].blue;
}

// Every field of the record by its index, read the same way whatever its type.
struct Field {
    // Also the field's position in the array of changed flags, which the merge test relies on.
    Int16 index;
    std::function<double(const ContourSettings&)> value;
};

// The indices follow the flags, not the names: 23 to 26 stand for colourIndex2, 4, 3 and 1 in that
// order. Tidying them into ascending names would pair flags with the wrong fields.
const Field kFields[] = {
    {0, [](const ContourSettings& s) { return s.lowestLevel; }},
    {1, [](const ContourSettings& s) { return s.highestLevel; }},
    {2, [](const ContourSettings& s) { return s.step; }},
    {3, [](const ContourSettings& s) { return double(s.layer); }},
    {4, [](const ContourSettings& s) { return double(s.lineType); }},
    {5, [](const ContourSettings& s) { return double(s.linePen); }},
    {6, [](const ContourSettings& s) { return double(s.shown2D); }},
    {7, [](const ContourSettings& s) { return double(s.shown3D); }},
    {8, [](const ContourSettings& s) { return double(s.shownInSections); }},
    {9, [](const ContourSettings& s) { return double(s.mainLineMode); }},
    {10, [](const ContourSettings& s) { return double(s.mainLinePen); }},
    {11, [](const ContourSettings& s) { return double(s.mainLineStep); }},
    {12, [](const ContourSettings& s) { return double(s.useMeanLevel1); }},
    {13, [](const ContourSettings& s) { return double(s.useMeanLevel2); }},
    {14, [](const ContourSettings& s) { return s.lowestDepth; }},
    {15, [](const ContourSettings& s) { return s.meanLevel1; }},
    {16, [](const ContourSettings& s) { return s.meanLevel2; }},
    {17, [](const ContourSettings& s) { return s.highestDepth; }},
    {18, [](const ContourSettings& s) { return Colour(s, 0); }},
    {19, [](const ContourSettings& s) { return Colour(s, 1); }},
    {20, [](const ContourSettings& s) { return Colour(s, 2); }},
    {21, [](const ContourSettings& s) { return Colour(s, 3); }},
    {22, [](const ContourSettings& s) { return double(s.depthPen); }},
    {23, [](const ContourSettings& s) { return double(s.colourIndex2); }},
    {24, [](const ContourSettings& s) { return double(s.colourIndex4); }},
    {25, [](const ContourSettings& s) { return double(s.colourIndex3); }},
    {26, [](const ContourSettings& s) { return double(s.colourIndex1); }},
};

// A record whose every field holds a value of its own: base plus its index (colours: their
// three parts from base on).
ContourSettings Filled(UInt16 base)
{
    ContourSettings s;
    s.lowestLevel = base;
    s.highestLevel = base + 1;
    s.step = base + 2;
    s.layer = base + 3;
    s.lineType = base + 4;
    s.linePen = base + 5;
    s.shown2D = base + 6;
    s.shown3D = base + 7;
    s.shownInSections = base + 8;
    s.mainLineMode = base + 9;
    s.mainLinePen = base + 10;
    s.mainLineStep = base + 11;
    s.useMeanLevel1 = base + 12;
    s.useMeanLevel2 = base + 13;
    s.lowestDepth = base + 14;
    s.meanLevel1 = base + 15;
    s.meanLevel2 = base + 16;
    s.highestDepth = base + 17;
    // For k = 2 and base 100 the parts are 0.1, 0.3 and 0.1, which Colour folds to 0.1 + 3 + 10 =
    // 13.1; base 200 gives 14.2. Blue does not depend on the base, so red and green tell the two
    // records apart.
    for (int k = 0; k < 4; ++k)
        s.colours[k] = SettingsColour{base / 1000.0, base / 1000.0 + 0.1 * k, 0.05 * k};
    s.depthPen = base + 22;
    s.colourIndex2 = base + 23;
    s.colourIndex4 = base + 24;
    s.colourIndex3 = base + 25;
    s.colourIndex1 = base + 26;
    return s;
}

// Plain fields hold 100 to 126 here and 200 to 226 in Edited, so the ranges never overlap and a
// value names its record.
ContourSettings Placed() { return Filled(100); }
ContourSettings Edited() { return Filled(200); }

// Exact comparison works because the values are copied, not recomputed; the label and index point
// to the failing field.
void ExpectSameFields(const ContourSettings& actual, const ContourSettings& expected,
                      const char* what)
{
    for (const Field& f : kFields)
        EXPECT_EQ(f.value(actual), f.value(expected)) << what << ", field " << f.index;
}

TEST(ContourLinesTest, EachFlaggedFieldAloneIsMergedLayerAndLineTypeNever)
{
    const ContourSettings own = Placed();
    const ContourSettings edited = Edited();
    for (Int16 flagged = 0; flagged < 27; ++flagged) {
        // Flags and merged record start afresh in each round, so no earlier flag can hide a field
        // that is wrongly taken.
        UInt8 changed[27] = {};
        changed[flagged] = 1;
        ContourSettings merged = own;
        MergeChangedContourSettings(changed, merged, edited);
        for (const Field& f : kFields) {
            // Flags 3 and 4, the layer and line type, are raised in their turn but must leave the
            // whole record as it was.
            const bool taken = f.index == flagged && flagged != 3 && flagged != 4;
            EXPECT_EQ(f.value(merged), f.value(taken ? edited : own))
                << "flag " << flagged << ", field " << f.index;
        }
    }
    UInt8 none[27] = {};
    ContourSettings merged = own;
    MergeChangedContourSettings(none, merged, edited);
    ExpectSameFields(merged, own, "no flag");
}

// Without a placed object the tool starts from the contour defaults, or from the built-in ones
// when it has none; it shows no contour lines and its morphology is on when asked for.
TEST(ContourLinesTest, WithoutObjectsTheDefaultsAreLoaded)
{
    ContourSettings builtIn;
    builtIn.SetDefaults();
    ContourSettings kept = Placed();
    // Pairs each source of defaults with both readGradient values; the expected settings depend on
    // the source alone, and value on readGradient alone.
    struct Case {
        ContourSettings* defaults;
        bool readGradient;
        Int16 value;
        const ContourSettings* expected;
    } cases[] = {{nullptr, false, 0, &builtIn},
                 {nullptr, true, 1, &builtIn},
                 {&kept, false, 0, &kept},
                 {&kept, true, 1, &kept}};
    for (const Case& c : cases) {
        ContourLineCls tool;
        // Filled with the 200 range, so any field the load fails to overwrite is noticed.
        tool.settings = Edited();
        tool.defaults = c.defaults;
        tool.showsContourLines = true;
        bool shows = true;
        // Neither expected result is 7, so value has to be written even when the gradient is not
        // asked for.
        Int16 value = 7;
        // The tool's object list is empty, which sends the load to the defaults; it succeeds even
        // when the defaults pointer is null.
        ASSERT_TRUE(tool.LoadContourSettings(shows, c.readGradient, value));
        ExpectSameFields(tool.settings, *c.expected, c.defaults ? "defaults" : "built-in");
        EXPECT_FALSE(shows);
        EXPECT_FALSE(tool.showsContourLines);
        EXPECT_EQ(value, c.value);
    }
}

// The defaults' dialog: what it is shown, and what becomes of the defaults on OK and on Cancel.
struct DialogRun {
    bool confirm = true;
    int runs = 0;
    ContourSettings shown;
    // These and the fields below start at values the test does not expect, so an argument that was
    // never recorded fails the checks.
    double lowest = -1.0, highest = -1.0;
    bool useRange = true;
    Int16 headerMode = 0;
    Int32 editedCount = -1;
};
// The dialog function has no parameter for a recorder and reaches the current run through this
// pointer, which is null between runs.
DialogRun* g_run = nullptr;

bool FakeSettingsPair(ContourSettings& settings, UInt8 (&changed)[27], double lowest,
                      double highest, bool useRange, Int16 headerMode, Int32 editedCount)
{
    ++g_run->runs;
    // Copied before the edit below, so it holds the record exactly as the tool passed it in.
    g_run->shown = settings;
    g_run->lowest = lowest;
    g_run->highest = highest;
    g_run->useRange = useRange;
    g_run->headerMode = headerMode;
    g_run->editedCount = editedCount;
    // The dialog's working record is edited before the user decides.
    settings.step = 7.5;
    // Index 2 is the step's flag, matching the field edited above.
    changed[2] = 1;
    return g_run->confirm;
}

TEST(ContourLinesTest, TheDefaultsDialogShowsTheDefaultsAndKeepsOnlyWhatIsConfirmed)
{
    for (const bool confirm : {true, false}) {
        DialogRun run;
        run.confirm = confirm;
        g_run = &run;
        SetContourDialogServices(ContourDialogServices{FakeSettingsPair, nullptr});
        ContourSettings defaults = Placed();
        ContourLineCls tool;
        // The tool's own settings, count, header mode and height range all differ from what the
        // dialog should receive, so passing any of them through would be caught.
        tool.settings = Edited();
        tool.defaults = &defaults;
        tool.editedEntityCount = 3;
        tool.headerMode = 2;
        tool.lowestZ = 50.0;
        tool.highestZ = 60.0;
        tool.EditDefaultContourSettings();
        // Taken out before run leaves scope, since the fake writes through g_run.
        SetContourDialogServices(ContourDialogServices{});
        g_run = nullptr;
        EXPECT_EQ(run.runs, 1);
        ExpectSameFields(run.shown, Placed(), "shown");
        EXPECT_EQ(run.headerMode, 1);  // the defaults' header
        EXPECT_EQ(run.editedCount, 0);
        EXPECT_FALSE(run.useRange);
        EXPECT_EQ(run.lowest, 0.0);
        EXPECT_EQ(run.highest, 0.0);
        // The fake sets the step to 7.5 in both rounds; on Cancel the defaults must still hold
        // 102.
        ContourSettings expected = Placed();
        if (confirm)
            expected.step = 7.5;
        ExpectSameFields(defaults, expected, confirm ? "confirmed" : "cancelled");
    }
    // Without a dialog the pair counts as cancelled.
    ContourLineCls tool;
    // True means cancelled here, the reverse of the fake's return value. The loop left the dialog
    // services empty.
    EXPECT_TRUE(tool.RunContourSettingsDialogs(true));
}

}  // namespace
