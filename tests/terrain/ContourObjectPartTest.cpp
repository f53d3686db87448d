// tests/terrain/ContourObjectPartTest.cpp - the rewrite of a saved model's 3D script and the
// numbers it writes, near the origin and at projected coordinates, and the merge of changed
// contour settings.
#include "terrain/ContourLineCls.h"
#include "terrain/ContourObjectPart.h"

#include "StandIn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Passes script lines through RewriteModelScriptLines and compares the text that comes back, then
// checks ScriptNumberText and the settings merge on their own. Utf8 and Rewrite convert between
// standard strings and the tool's string lists, a null buffer reading as an empty string. The box
// given to Rewrite holds the low x, y, z followed by the high x, y, z.
std::string Utf8(const MV_String& text)
{
    return text.buffer == nullptr ? std::string() : StandIn::ToUtf8(std::u16string(text.buffer));
}

std::vector<std::string> Rewrite(const std::vector<std::string>& in, const double (&box)[6])
{
    MV_List<MV_String> lines;
    for (const std::string& l : in)
        lines.Insert(MV_String(l.c_str()), -1);
    // Edits the list in place and may remove lines, so the count is read again afterwards.
    RewriteModelScriptLines(lines, MV_String("CL00NAME"), box);
    std::vector<std::string> out;
    for (Int32 i = 0; i < lines.count; ++i)
        out.push_back(Utf8(lines[i]));
    return out;
}

TEST(ContourObjectPartTest, TheSavedScriptIsRewrittenLineByLine)
{
    const double box[6] = {-12.5, 3.25, 0.0, 7.5, 18.0, 9.0};
    const std::vector<std::string> out =
        Rewrite({"! saved as tmpCL.gsm here", "mulx 1", "MULX 2", "MULY 1", "ADDX 0", "ADDY 0",
                 "ADDZ 0", "addz 5", "BINARY 1, 1", "END"},
                box);
    // The scales divide by the box's extents, 7.5 + 12.5 = 20 and 18 - 3.25 = 14.75, and the
    // shifts negate its low corner. Both ADDZ lines are dropped, so ten lines become eight;
    // keywords match in either case, and MULX 2 stays.
    EXPECT_EQ(out, (std::vector<std::string>{"! saved as CL00NAME.gsm here", "MULX A/20",
                                             "MULX 2", "MULY B/14.75", "ADDX 12.5",
                                             "ADDY -3.25", "BINARY 0,1", "END"}));
}

// Projected coordinates keep every digit: ADDY is not cut, and each number reads back as the
// same double; no exponent, a point for decimals.
TEST(ContourObjectPartTest, NumbersAreExactAtProjectedCoordinates)
{
    const double box[6] = {6612345.678901234, 4598765.4321098765, 0.0,
                           6612645.678901234, 4599065.4321098765, 0.0};
    const std::vector<std::string> out =
        Rewrite({"MULX 1", "MULY 1", "ADDX 0", "ADDY 0", "BINARY 1, 1"}, box);
    ASSERT_EQ(out.size(), 5u);
    // Skips the keyword, 5 characters for "ADDX " and 7 for "MULX A/", and parses the rest.
    const auto number = [](const std::string& line, size_t skip) {
        const std::string text = line.substr(skip);
        EXPECT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
        return std::strtod(text.c_str(), nullptr);
    };
    EXPECT_EQ(number(out[2], 5), -box[0]);
    EXPECT_EQ(number(out[3], 5), -box[1]);
    // More than 14 characters must follow the keyword.
    EXPECT_GT(out[3].size(), 5u + 14u);
    EXPECT_EQ(number(out[0], 7), box[3] - box[0]);
    EXPECT_EQ(number(out[1], 7), box[4] - box[1]);
}

TEST(ContourObjectPartTest, ScriptNumberText)
{
    // Negative zero loses its sign, 1e7 is written out in digits, and 0.1 stays short instead of
    // showing its binary expansion.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {-2.0, "-2"}, {1e7, "10000000"},
                 {0.1, "0.1"}, {1234567.125, "1234567.125"}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ScriptNumberText(c.value)), c.text) << c.value;
}

TEST(ContourObjectPartTest, OnlyChangedSettingsAreMerged)
{
    ContourSettings own;
    own.SetDefaults();
    ContourSettings edited = own;
    edited.step = 2.5;
    edited.linePen = 33;
    edited.mainLineStep = 9;
    edited.layer = 7;
    edited.lowestLevel = -4.0;
    UInt8 changed[27] = {};
    // Raises the flags of step, line pen, main line step and layer; the edited lowest level is
    // left unflagged.
    changed[2] = changed[5] = changed[11] = changed[3] = 1;
    ContourSettings merged = own;
    MergeChangedContourSettings(changed, merged, edited);
    EXPECT_EQ(merged.step, 2.5);
    EXPECT_EQ(merged.linePen, 33);
    EXPECT_EQ(merged.mainLineStep, 9);
    EXPECT_EQ(merged.layer, own.layer);          // the element record's field
    EXPECT_EQ(merged.lowestLevel, own.lowestLevel);  // not flagged
}

}  // namespace
