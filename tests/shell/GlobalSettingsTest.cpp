// tests/shell/GlobalSettingsTest.cpp - accessors by (section, field), built-in and fixed values.
#include "shell/BuiltInDefaults.h"
#include "shell/GlobalSettings.h"

#include "tests/testing/StrTesting.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

// Every value the accessors can read, over sections 0 to 19 and ids -1 to 30.
std::vector<std::string> Snapshot(const GlobalSettingsCls& g)
{
    std::vector<std::string> all;
    // The ranges run past the real table on purpose: sections 17 and 19 and id -1 have no field,
    // and reading them must be harmless. That makes 20 sections times 32 ids, 640 entries.
    for (UInt32 s = 0; s <= 19; ++s) {
        for (Int16 id = -1; id <= 30; ++id) {
            // All three getters are asked for every pair, so a write that lands in a field of
            // another kind shows up too. std::to_string keeps six decimals, so a smaller change in
            // a real would not be seen.
            all.push_back(std::to_string(g.GetSettingInt(s, id)) + "|" +
                          std::to_string(g.GetSettingReal(s, id)) + "|" +
                          Str(g.GetSettingString(s, id)));
        }
    }
    return all;
}

// Selects which of the three accessor pairs a case uses: the integer, the real or the string one.
enum Kind { Short, Real, Text };

struct AccessCase {
    const char* what;
    Kind kind;
    UInt32 section;
    Int16 id;
    // True when the accessor of this kind leads to a field. When false, the setter must change
    // nothing and the getter must give 0, 0.0 or an empty text.
    bool reached;
};

// Ids are counted within a section and belong to one kind: in section 0, id 4 is a real, so the
// short accessor must miss it. Some fields, such as the point number and the sidewalk thickness,
// exist in the record but have no accessor, and their rows expect a miss.
const AccessCase AccessCases[] = {
    {"section 17 has no record", Short, 17, 0, false},
    {"section 19 is outside the table", Short, 19, 0, false},
    {"a large section number", Real, 0xFFFFFFFF, 4, false},
    {"general real 4 as a short", Short, 0, 4, false},
    {"general short 0 as a real", Real, 0, 0, false},
    {"general short 12", Short, 0, 12, true},
    {"general real 9", Real, 0, 9, true},
    {"general text 11", Text, 0, 11, true},
    {"general id 15 does not exist", Short, 0, 15, false},
    {"negative id", Short, 4, -1, false},
    {"point pen", Short, 1, 0, true},
    {"point number has no accessor", Short, 1, 3, false},
    {"point height", Real, 1, 5, true},
    {"point comment", Text, 1, 4, true},
    {"constraint layer", Short, 2, 2, true},
    {"constraint id 3", Short, 2, 3, false},
    {"outline name", Text, 3, 6, true},
    {"terrain name as a short", Short, 4, 12, false},
    {"contour main-line step", Short, 5, 11, false},
    {"contour colour as a real", Real, 5, 18, false},
    {"contour has no text", Text, 5, 0, false},
    {"contour depth colour 26", Short, 5, 26, true},
    {"road real 17", Real, 6, 17, true},
    {"plateau short 1 is a real", Short, 7, 1, false},
    {"coloured-area real 3", Real, 8, 3, true},
    {"building real 13", Real, 9, 13, true},
    {"wall real 10", Real, 10, 10, true},
    {"wall text 3", Text, 10, 3, true},
    {"sidewalk thickness", Real, 11, 6, false},
    {"sidewalk left side", Short, 11, 10, true},
    {"basin text 9", Text, 12, 9, true},
    {"markers real 14", Real, 13, 14, true},
    {"markers real through 14", Real, 14, 3, true},
    {"markers font", Text, 14, 7, true},
    {"markers id 3 as a short", Short, 13, 3, false},
    {"retaining wall real 2", Real, 15, 2, true},
    {"retaining wall short 0 is a real", Short, 15, 0, false},
    {"cross-section real 10", Real, 16, 10, true},
    {"cross-section text 9", Text, 16, 9, true},
    {"slope ranges text 17", Text, 18, 17, true},
    {"slope ranges short 19 is a real", Short, 18, 19, false},
    {"slope ranges short 0", Short, 18, 0, true},
};

TEST(GlobalSettings, AccessorCases)
{
    for (const AccessCase& c : AccessCases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case keeps one row's write from hiding or causing a difference
        // in the next.
        GlobalSettingsCls g;
        const std::vector<std::string> before = Snapshot(g);
        switch (c.kind) {
            case Short:
                // 65535 is the largest unsigned 16-bit value; a getter that treated the field as
                // signed 16-bit would return -1.
                g.SetSettingInt(c.section, c.id, 65535);
                EXPECT_EQ(g.GetSettingInt(c.section, c.id), c.reached ? 65535 : 0);
                break;
            case Real:
                // 4.25 has an exact binary form, so the exact comparison is sound.
                g.SetSettingReal(c.section, c.id, 4.25);
                EXPECT_EQ(g.GetSettingReal(c.section, c.id), c.reached ? 4.25 : 0.0);
                break;
            case Text:
                g.SetSettingString(c.section, c.id, MV_String("abc"));
                EXPECT_EQ(Str(g.GetSettingString(c.section, c.id)), c.reached ? "abc" : "");
                break;
        }
        // Comparing the whole snapshot catches a missed write that strayed into some other field,
        // which reading back the same id would not reveal.
        if (!c.reached) {
            EXPECT_EQ(Snapshot(g), before);
        }
    }
}

TEST(GlobalSettings, MarkerSectionsShareOneRecord)
{
    GlobalSettingsCls g;
    g.SetSettingInt(13, 0, 5);
    EXPECT_EQ(g.GetSettingInt(14, 0), 5);
    g.SetSettingString(14, 7, MV_String("Sans"));
    // Compares addresses, not contents: the getter returns a reference to the stored field, so
    // sections 13 and 14 must lead to the very same string.
    EXPECT_EQ(&g.GetSettingString(13, 7), &g.markers.font);
}

TEST(GlobalSettings, FieldsReadDirectly)
{
    GlobalSettingsCls g;
    // Sets the members and reads them by id, which ties ids 0, 1 and 2 of section 2 to pen, line
    // type and layer. A test that both writes and reads through the accessors would not notice two
    // ids being swapped.
    g.constraint.pen = 64;
    g.constraint.lineType = 3;
    g.constraint.layer = 7;
    EXPECT_EQ(g.GetSettingInt(2, 0), 64);
    EXPECT_EQ(g.GetSettingInt(2, 1), 3);
    EXPECT_EQ(g.GetSettingInt(2, 2), 7);

    // The thickness is set, yet the accessor still gives 0.0, because id 6 of section 11 is not
    // connected to it.
    g.sidewalk.thickness = 0.15;
    EXPECT_EQ(g.GetSettingReal(11, 6), 0.0);

    g.outline.name = MV_String("OUTLINE");
    EXPECT_EQ(&g.GetSettingString(3, 6), &g.outline.name);
    // Section 5 has no text fields, so the getter answers with an empty string.
    EXPECT_EQ(g.GetSettingString(5, 0).length, 0u);
}

TEST(GlobalSettings, FreshAndResetObjects)
{
    GlobalSettingsCls g;
    // A new object is not all zeros: these four fields start at 1, 1, 2 and 1. The built-in
    // defaults are a separate step and later raise section 0 id 12 from 1 to 10.
    EXPECT_EQ(g.GetSettingInt(0, 12), 1);
    EXPECT_EQ(g.GetSettingInt(0, 13), 1);
    EXPECT_EQ(g.GetSettingInt(0, 14), 2);
    EXPECT_EQ(g.GetSettingInt(18, 24), 1);
    EXPECT_EQ(g.SelectedEntityCount, 0);

    // Taken before the defaults are applied, so Reset has real changes to undo and must bring back
    // the starting values, not the built-in ones.
    const std::vector<std::string> fresh = Snapshot(g);
    ApplyBuiltInDefaults(g, MV_String("Sans"));
    g.EditedEntityCount = 3;
    g.Reset();
    EXPECT_EQ(Snapshot(g), fresh);
    // The entity count is checked by itself because the snapshot covers only what the section
    // accessors reach.
    EXPECT_EQ(g.EditedEntityCount, 0);
}

// One expected value. number serves both Short and Real, and text is used only by Text, so numeric
// rows leave it null and text rows put 0 in number.
struct ValueCase {
    UInt32 section;
    Kind kind;
    Int16 id;
    double number;
    const char* text;
};

constexpr double Pi = std::numbers::pi;

// A selection from each section that has a record, not a full list of the defaults. Section 14
// appears with its own row although it shares the record of section 13.
const ValueCase DefaultCases[] = {
    {0, Short, 2, 10, nullptr},    {0, Real, 5, 6.0, nullptr},     {0, Short, 12, 10, nullptr},
    {1, Short, 0, 4, nullptr},     {1, Text, 2, 0, "Point"},       {2, Short, 0, 64, nullptr},
    {2, Short, 1, 1, nullptr},     {3, Short, 3, 65, nullptr},     {3, Text, 6, 0, "OUTLINE"},
    {4, Short, 2, 73, nullptr},    {4, Short, 15, 1, nullptr},     {5, Real, 1, 30.0, nullptr},
    {5, Short, 10, 54, nullptr},   {5, Short, 26, 104, nullptr},   {6, Real, 1, Pi / 3, nullptr},
    {6, Short, 6, 99, nullptr},    {7, Real, 9, 0.08726646259971647, nullptr},
    {7, Short, 6, 69, nullptr},    {8, Real, 3, 0.01, nullptr},    {8, Text, 2, 0, "COLOURED AREA"},
    {9, Real, 3, 0.4363323129985824, nullptr},                     {9, Short, 4, 50, nullptr},
    {10, Real, 2, 0.45, nullptr},  {10, Text, 3, 0, "left"},       {10, Short, 11, 24, nullptr},
    {11, Text, 1, 0, "SIDEWALK"},  {11, Short, 3, 7, nullptr},     {12, Short, 6, 105, nullptr},
    {12, Real, 10, 1.0, nullptr},  {13, Short, 2, 3, nullptr},     {14, Real, 8, 2.5, nullptr},
    {15, Real, 1, Pi / 2, nullptr}, {15, Text, 10, 0, "RETAINING WALL"},
    {16, Short, 6, 63, nullptr},   {16, Short, 11, 99, nullptr},   {18, Short, 6, 80, nullptr},
    {18, Short, 12, 20, nullptr},  {18, Real, 14, 0.03, nullptr},
};

// Reads the field with the getter for the row's kind. Shorts are converted from the double in the
// table, and reals may differ by a few units in the last place, which rows computed from Pi need.
void ExpectValue(const GlobalSettingsCls& g, const ValueCase& c)
{
    SCOPED_TRACE("section " + std::to_string(c.section) + " id " + std::to_string(c.id));
    switch (c.kind) {
        case Short: EXPECT_EQ(g.GetSettingInt(c.section, c.id), Int32(c.number)); break;
        case Real: EXPECT_DOUBLE_EQ(g.GetSettingReal(c.section, c.id), c.number); break;
        case Text: EXPECT_EQ(Str(g.GetSettingString(c.section, c.id)), c.text); break;
    }
}

TEST(BuiltInDefaults, SectionsHoldTheBuiltInValues)
{
    GlobalSettingsCls g;
    // Set before the defaults are applied, so that the check below can tell an untouched field
    // from one reset to 0.
    g.sidewalk.leftSide = 1;
    ApplyBuiltInDefaults(g, MV_String("Sans"));
    for (const ValueCase& c : DefaultCases)
        ExpectValue(g, c);
    EXPECT_EQ(g.sidewalk.leftSide, 1);  // not among the defaults
    // Thickness, point number and main-line step have no accessor, so they are read from the
    // members and not listed in the table.
    EXPECT_EQ(g.sidewalk.thickness, 0.15);
    EXPECT_EQ(g.point.number, 1);
    EXPECT_EQ(g.contour.mainLineStep, 5);
    EXPECT_DOUBLE_EQ(g.contour.colours[3].green, 240.0 / 255.0);
    // These three text fields take the font name passed in by the caller; the next test passes an
    // empty one and expects them empty.
    for (auto [section, id] : {std::pair{16u, Int16(9)}, {13u, Int16(7)}, {18u, Int16(18)}})
        EXPECT_EQ(Str(g.GetSettingString(section, id)), "Sans") << section;
}

TEST(BuiltInDefaults, WithoutAHostFontTheFontNamesAreEmpty)
{
    GlobalSettingsCls g;
    ApplyBuiltInDefaults(g, MV_String());
    for (auto [section, id] : {std::pair{16u, Int16(9)}, {13u, Int16(7)}, {18u, Int16(18)}})
        EXPECT_EQ(g.GetSettingString(section, id).length, 0u) << section;
}

TEST(BuiltInDefaults, FixedValuesOverrideWhatWasLoaded)
{
    GlobalSettingsCls g;
    ApplyBuiltInDefaults(g, MV_String());
    // Overwrites every numeric field the accessors reach with 321, as loaded settings might. Both
    // setters can be called for each id because the one of the wrong kind has no effect.
    for (UInt32 s = 0; s <= 18; ++s) {
        for (Int16 id = 0; id <= 26; ++id) {
            g.SetSettingInt(s, id, 321);
            g.SetSettingReal(s, id, 321.0);
        }
    }
    // The sweep writes numbers only, so text fields have to be changed by name.
    g.wall.position = MV_String("right");
    g.general.sosiText1 = MV_String("kept?");
    ApplyFixedValues(g);

    // None of these rows expects 321, so each one proves that the fixed value replaced what the
    // sweep wrote.
    const ValueCase fixed[] = {
        {11, Short, 2, 4, nullptr},  {11, Short, 3, 7, nullptr},  {11, Short, 4, 7, nullptr},
        {5, Real, 2, 1.0, nullptr},  {5, Short, 3, 1, nullptr},   {5, Real, 16, 25.0, nullptr},
        {1, Short, 1, 1, nullptr},   {1, Real, 5, 0.0, nullptr},  {7, Short, 15, 3, nullptr},
        {6, Short, 15, 5, nullptr},  {10, Text, 3, 0, "left"},    {9, Real, 11, 9.0, nullptr},
        {12, Short, 7, 1, nullptr},  {13, Real, 14, 10.0, nullptr}, {18, Real, 14, 0.03, nullptr},
        {0, Real, 8, 0.01, nullptr}, {0, Short, 12, 10, nullptr}, {0, Text, 10, 0, ""},
    };
    for (const ValueCase& c : fixed)
        ExpectValue(g, c);
    // The 321 must survive here: fixed values may replace only their own fields and leave the
    // other loaded settings alone.
    EXPECT_EQ(g.GetSettingInt(11, 8), 321);  // not a fixed field
    EXPECT_EQ(g.GetSettingInt(12, 1), 321);  // the saved basin material
    // The sweep could not reach these two, having no accessor, so they must still hold 1 and 5
    // after both steps.
    EXPECT_EQ(g.point.number, 1);
    EXPECT_EQ(g.contour.mainLineStep, 5);
}

TEST(BuiltInDefaults, LayerStepReachesEveryLayerField)
{
    GlobalSettingsCls g;
    SetLayerFields(g, 7);
    // The layer id differs from section to section, so each pair is spelled out. Section 14 is
    // left out because it shares the record of section 13, and section 17 has no record.
    const std::pair<UInt32, Int16> layers[] = {
        {1, 1},  {2, 2},  {3, 5},  {4, 13}, {5, 3},  {7, 2},  {6, 0},  {16, 0},
        {8, 1},  {10, 8}, {9, 9},  {11, 0}, {12, 8}, {13, 1}, {15, 11}, {18, 23}};
    for (auto [section, id] : layers)
        EXPECT_EQ(g.GetSettingInt(section, id), 7) << section;
    // The contour-altitude record is read through its member, as it is not among the section pairs
    // above.
    EXPECT_EQ(g.contourAltitude.layer, 7);

    // Resetting works on this record alone and gives the pens and the line type their starting
    // values: 4, 64 and 1.
    ResetContourAltitude(g.contourAltitude);
    EXPECT_EQ(g.contourAltitude.pointPen, 4);
    EXPECT_EQ(g.contourAltitude.lineType, 64);
    EXPECT_EQ(g.contourAltitude.linePen, 1);
}

}  // namespace
