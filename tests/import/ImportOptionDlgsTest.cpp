// tests/import/ImportOptionDlgsTest.cpp - the option dialogs of the text point and grid imports
// opened in the stand-in with the 22 build's resources and answered item by item as a user
// would: what they show of the guess and the importer, the previews' text and fields, what
// every item writes into the importer, the switch with every option, the pen pair, the code
// items, the list that only shows, the layer check, and bad files.
#include "PointFileTesting.h"

#include "import/ImportOptionDlgs.h"

namespace {

using StandIn::DialogStep;
using StandIn::ShownDialog;
using StandIn::ShownItem;

using Rows = std::vector<std::vector<std::string>>;

constexpr Int16 TextBasic = 32568;
constexpr Int16 TextAdvanced = 32500;
constexpr Int16 AscBasic = 32577;
constexpr Int16 AscAdvanced = 32576;

// Five rows of a grid at projected coordinates; cells 10 m.
const std::string Grid =
    "ncols 3\nnrows 2\nxllcorner 612000\nyllcorner 6543000\ncellsize 10\nNODATA_value -9999\n"
    "101.5 102 103\n104 -9999 106\n";

class ImportOptionDlgsTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        ServeAddOnResources();
    }
    void TearDown() override
    {
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        PointFileTest::TearDown();
    }
    // An importer as the import entry hands it over: the points' pen, layer, code and number.
    template <typename Importer>
    void Prepare(Importer& importer, const std::string& bytes)
    {
        importer.pointSettings.pen = 4;
        importer.pointSettings.layer = UsableLayer;
        importer.pointSettings.code = MV_String("Pt");
        importer.pointSettings.number = 7;
        OpenChannel(importer, bytes);
    }
    // An answer with steps that hold characters the answer syntax reserves.
    static void AnswerSteps(Int16 dialog, const std::vector<DialogStep>& steps)
    {
        StandIn::DialogAnswer answer;
        answer.dialogId = dialog;
        answer.steps = steps;
        StandIn::QueueDialogAnswer(answer);
    }
    static ShownDialog Last() { return LastShownDialog(); }
    static const ShownItem& ItemOf(const ShownDialog& dialog, Int16 item)
    {
        return ShownItemOf(dialog, item);
    }
    static Rows RowsOf(const ShownDialog& dialog, Int16 list)
    {
        Rows rows;
        for (const StandIn::ShownRow& row : ItemOf(dialog, list).rows)
            rows.push_back(row.texts);
        return rows;
    }
};

DialogStep Step(DialogStep::Kind kind, Int16 item, double value = 0.0, std::u16string text = {})
{
    DialogStep step;
    step.kind = kind;
    step.item = item;
    step.row = Int32(value);
    step.value = value;
    step.text = std::move(text);
    return step;
}

const std::vector<std::pair<Int16, Int16>> FiveFields = {
    {1, 80}, {81, 160}, {161, 240}, {241, 320}, {321, 400}};

// The basic dialog opens with the guess from the file, the importer's other options and the
// two previews.
TEST_F(ImportOptionDlgsTest, TextBasicShowsTheGuessAndThePreviews)
{
    TextFileCls importer;
    Prepare(importer, "Pt  X  Y\nP1  1200.50  830.25  12.0\nP2  1201  831  12.5\n");
    Answer("dialog 32568: click 1");
    ImportOptionsRecord record;
    ASSERT_TRUE(TextImportBasicDlg(record, importer));

    const ShownDialog shown = Last();
    EXPECT_EQ(shown.id, TextBasic);
    EXPECT_EQ(shown.title, "Text File import");
    EXPECT_EQ(shown.width, 480);
    EXPECT_EQ(shown.height, 612);
    EXPECT_EQ(ItemOf(shown, 1).text, "OK");
    EXPECT_EQ(ItemOf(shown, 9).text, "Skip the first row");
    EXPECT_EQ(ItemOf(shown, 14).value, 3) << "layout 2, Code x y z";
    EXPECT_EQ(ItemOf(shown, 14).entries,
              (std::vector<std::string>{"x y z", "x y z Code", "Code x y z", "x y Code Comment",
                                        "x y Comment Code", "Code x y z Comment",
                                        "x y z Code Comment"}));
    EXPECT_EQ(ItemOf(shown, 12).entries,
              (std::vector<std::string>{"meter", "centimeter", "millimeter", "-", "decimal feet",
                                        "decimal inches"}));
    EXPECT_EQ(ItemOf(shown, 16).value, 1) << "dot";
    EXPECT_EQ(ItemOf(shown, 18).value, 3) << "N or more spaces";
    EXPECT_TRUE(ItemOf(shown, 19).visible);
    EXPECT_EQ(ItemOf(shown, 19).value, 2);
    EXPECT_FALSE(ItemOf(shown, 20).visible);
    EXPECT_DOUBLE_EQ(ItemOf(shown, 22).value, 0.1);
    EXPECT_EQ(ItemOf(shown, 29).text, "00007");
    EXPECT_EQ(ItemOf(shown, 28).text, "Pt");
    for (const Int16 item : std::vector<Int16>{27, 28, 29})
        EXPECT_FALSE(ItemOf(shown, item).enabled) << item << " without overwriting";
    EXPECT_EQ(ItemOf(shown, 31).value, 4);
    EXPECT_EQ(ItemOf(shown, 32).value, 4);
    EXPECT_EQ(ItemOf(shown, 34).value, UsableLayer);
    EXPECT_EQ(ItemOf(shown, 25).image, 32542);
    EXPECT_EQ(ItemOf(shown, 35).image, 32515);

    EXPECT_EQ(ItemOf(shown, 4).fontName, "Courier New");
    EXPECT_EQ(ItemOf(shown, 4).fontSize, 12);
    const std::string dot = "\xE2\x80\xA2";
    EXPECT_EQ(ItemOf(shown, 4).text, "Pt" + dot + dot + "X" + dot + dot + "Y\r\nP1" + dot + dot +
                                         "1200.50" + dot + dot + "830.25" + dot + dot +
                                         "12.0\r\nP2" + dot + dot + "1201" + dot + dot + "831" +
                                         dot + dot + "12.5\r\n");
    EXPECT_EQ(ItemOf(shown, 6).rowHeight, 15);
    EXPECT_EQ(ItemOf(shown, 6).tabFields, FiveFields);
    EXPECT_EQ(RowsOf(shown, 6),
              (Rows{{"Pt", "1.79769e+308", "1.79769e+308", "0"},
                    {"P1", "1200.5", "830.25", "12"},
                    {"P2", "1201", "831", "12.5"}}));

    EXPECT_EQ(importer.detectFormat, 0);
    EXPECT_EQ(importer.columnLayout, 2);
    EXPECT_EQ(importer.delimiterKind, 3);
    EXPECT_EQ(importer.delimiterChar, '\t');
    EXPECT_EQ(importer.minimumSpaces, 2);
    EXPECT_EQ(importer.decimalSeparator, 1);
    EXPECT_EQ(importer.unitCode, 0);
    EXPECT_EQ(importer.overwriteCode, 0);
    EXPECT_EQ(Utf8(importer.pointSettings.code), "Pt");
    EXPECT_EQ(importer.pointSettings.number, 7);
}

// Every item as a user sets it, and what OK writes.
TEST_F(ImportOptionDlgsTest, TextBasicItemsWriteTheImporter)
{
    TextFileCls importer;
    Prepare(importer, "h\n1\t2\t3\n4\t5\t6\n");
    AnswerSteps(TextBasic, {Step(DialogStep::Select, 12, 5), Step(DialogStep::Select, 14, 7),
                            Step(DialogStep::Click, 9), Step(DialogStep::Click, 10),
                            Step(DialogStep::Select, 16, 2), Step(DialogStep::Select, 18, 4),
                            Step(DialogStep::Text, 20, 0, u";"), Step(DialogStep::Value, 22, 2.5),
                            Step(DialogStep::Click, 26), Step(DialogStep::Text, 28, 0, u"Tree"),
                            Step(DialogStep::Text, 29, 0, u"12a4"),
                            Step(DialogStep::Value, 31, 7), Step(DialogStep::Click, 1)});
    ImportOptionsRecord record;
    ASSERT_TRUE(TextImportBasicDlg(record, importer));
    const ShownDialog shown = Last();
    EXPECT_EQ(ItemOf(shown, 29).text, "1204") << "every character but a digit becomes 0";
    EXPECT_EQ(ItemOf(shown, 32).value, 7) << "the pen control follows the pen number";
    EXPECT_EQ(importer.unitCode, 3);
    EXPECT_EQ(importer.columnLayout, 7);
    EXPECT_EQ(importer.skipFirstRow, 1);
    EXPECT_EQ(importer.xyReversed, 1);
    EXPECT_EQ(importer.decimalSeparator, 2);
    EXPECT_EQ(importer.delimiterKind, 4);
    EXPECT_EQ(importer.delimiterChar, ';');
    EXPECT_DOUBLE_EQ(importer.filterDistance, 2.5);
    EXPECT_EQ(importer.overwriteCode, 1);
    EXPECT_EQ(Utf8(importer.pointSettings.code), "Tree");
    EXPECT_EQ(importer.pointSettings.number, 1204);
    EXPECT_EQ(importer.pointSettings.pen, 7);
    EXPECT_EQ(importer.pointSettings.layer, UsableLayer);
}

// The unit pop-up writes the unit at its change; its separator can not be chosen.
TEST_F(ImportOptionDlgsTest, UnitEntriesAndTheirCodes)
{
    const std::pair<Int16, Int16> entries[] = {{1, 0}, {2, 1}, {3, 2}, {5, 3}, {6, 4}};
    for (const auto& [entry, code] : entries) {
        TextFileCls importer;
        Prepare(importer, "1\t2\t3\n");
        AnswerSteps(TextBasic, {Step(DialogStep::Select, 12, entry), Step(DialogStep::Click, 2)});
        ImportOptionsRecord record;
        EXPECT_FALSE(TextImportBasicDlg(record, importer));
        EXPECT_EQ(importer.unitCode, code) << "entry " << entry << ", even after Cancel";
    }
    TextFileCls importer;
    Prepare(importer, "1\t2\t3\n");
    Answer("dialog 32568: select 12 4; click 1");
    ImportOptionsRecord record;
    EXPECT_TRUE(TextImportBasicDlg(record, importer));
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("entry 4 is not selectable"), std::string::npos) << failures[0];
    EXPECT_EQ(importer.unitCode, 0);
}

// The delimiter pop-up shows the N item or the other character's, and what OK stores.
TEST_F(ImportOptionDlgsTest, DelimiterEntriesShowTheirItem)
{
    struct Case {
        Int16 entry;
        bool spaces;
        bool other;
        Int32 kind;
        char character;
    };
    const Case cases[] = {{1, false, false, 1, '\t'}, {2, false, false, 2, ';'},
                          {3, true, false, 3, '\t'}, {4, false, true, 4, 0}};
    for (const Case& c : cases) {
        TextFileCls importer;
        Prepare(importer, "h\n1 2 3\n");
        AnswerSteps(TextBasic, {Step(DialogStep::Select, 18, c.entry), Step(DialogStep::Click, 1)});
        ImportOptionsRecord record;
        ASSERT_TRUE(TextImportBasicDlg(record, importer));
        const ShownDialog shown = Last();
        EXPECT_EQ(ItemOf(shown, 19).visible, c.spaces) << c.entry;
        EXPECT_EQ(ItemOf(shown, 20).visible, c.other) << c.entry;
        EXPECT_EQ(importer.delimiterKind, c.kind) << c.entry;
        EXPECT_EQ(importer.delimiterChar, c.character) << c.entry << ": an empty other item is 0";
    }
}

// With "Overwrite original code" off the code items are greyed and OK keeps code and number.
TEST_F(ImportOptionDlgsTest, OverwriteOffKeepsCodeAndNumber)
{
    TextFileCls importer;
    Prepare(importer, "1\t2\t3\n");
    importer.overwriteCode = 1;
    importer.pointSettings.code = MV_String("Old");
    importer.pointSettings.number = 42;
    Answer("dialog 32568: text 28 New; text 29 00099; click 26; click 1");
    ImportOptionsRecord record;
    ASSERT_TRUE(TextImportBasicDlg(record, importer));
    const ShownDialog shown = Last();
    for (const Int16 item : std::vector<Int16>{27, 28, 29})
        EXPECT_FALSE(ItemOf(shown, item).enabled) << item;
    EXPECT_EQ(importer.overwriteCode, 0);
    EXPECT_EQ(Utf8(importer.pointSettings.code), "Old");
    EXPECT_EQ(importer.pointSettings.number, 42);
}

// The pen control's track sets the pen number, the pen number sets the control.
TEST_F(ImportOptionDlgsTest, PenPairFollowsBothWays)
{
    TextFileCls importer;
    Prepare(importer, "1\t2\t3\n");
    Answer("dialog 32568: track 32 9; click 1");
    ImportOptionsRecord record;
    ASSERT_TRUE(TextImportBasicDlg(record, importer));
    EXPECT_EQ(ItemOf(Last(), 31).value, 9);
    EXPECT_EQ(importer.pointSettings.pen, 9);

    Answer("dialog 32500: value 35 12; click 1");
    EXPECT_TRUE(TextImportAdvancedDlg(record, importer));
    EXPECT_EQ(ItemOf(Last(), 36).value, 12);
    Answer("dialog 32500: track 36 3; click 1");
    EXPECT_TRUE(TextImportAdvancedDlg(record, importer));
    EXPECT_EQ(ItemOf(Last(), 35).value, 3);
    EXPECT_EQ(importer.pointSettings.pen, 3);
}

// The switch carries every option, the unit included; the guess runs only in the first dialog.
TEST_F(ImportOptionDlgsTest, SwitchCarriesEveryOption)
{
    TextFileCls importer;
    Prepare(importer, "h\n1\t2\t3\tA\tB\n");
    Answer("dialog 32568: select 12 6; select 14 4; click 10; select 16 2; value 22 0.5; click 35");
    Answer("dialog 32500: click 21; value 22 5; click 48");
    Answer("dialog 32568: click 1");
    const Int32 result = RunImportDialogPair<ImportOptionsRecord>(
        [&](ImportOptionsRecord& r) { return TextImportBasicDlg(r, importer); },
        [&](ImportOptionsRecord& r) { return TextImportAdvancedDlg(r, importer); });
    EXPECT_EQ(result, 0);
    const std::vector<ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 3u);
    const ShownDialog& advanced = shown[1];
    EXPECT_EQ(advanced.id, TextAdvanced);
    EXPECT_EQ(ItemOf(advanced, 43).value, 6) << "decimal inches";
    EXPECT_EQ(ItemOf(advanced, 44).value, 1) << "x y Code Comment";
    EXPECT_EQ(ItemOf(advanced, 13).value, 1);
    EXPECT_EQ(ItemOf(advanced, 16).value, 1) << "comma";
    EXPECT_DOUBLE_EQ(ItemOf(advanced, 27).value, 0.5);
    EXPECT_EQ(ItemOf(advanced, 40).fontName, "Courier New");
    EXPECT_EQ(ItemOf(advanced, 7).rowHeight, 15);
    EXPECT_EQ(ItemOf(advanced, 5).image, 32501);
    const ShownDialog& back = shown[2];
    EXPECT_EQ(ItemOf(back, 18).value, 3) << "N or more spaces";
    EXPECT_TRUE(ItemOf(back, 19).visible);
    EXPECT_EQ(ItemOf(back, 19).value, 5);
    EXPECT_EQ(importer.unitCode, 4);
    EXPECT_EQ(importer.columnLayout, 4);
    EXPECT_EQ(importer.xyReversed, 1);
    EXPECT_EQ(importer.decimalSeparator, 2);
    EXPECT_EQ(importer.delimiterKind, 3);
    EXPECT_EQ(importer.minimumSpaces, 5);
    EXPECT_DOUBLE_EQ(importer.filterDistance, 0.5);
}

// The advanced dialog's radios, edits enabled by their radio, and what OK stores.
TEST_F(ImportOptionDlgsTest, TextAdvancedRadiosWriteTheImporter)
{
    TextFileCls importer;
    Prepare(importer, "h\n1;2;3\n");
    AnswerSteps(TextAdvanced, {Step(DialogStep::Click, 47), Step(DialogStep::Click, 16),
                               Step(DialogStep::Click, 23), Step(DialogStep::Text, 24, 0, u";"),
                               Step(DialogStep::Click, 25), Step(DialogStep::Click, 30),
                               Step(DialogStep::Text, 32, 0, u"Edge"),
                               Step(DialogStep::Text, 33, 0, u"00311"),
                               Step(DialogStep::Select, 43, 2), Step(DialogStep::Click, 1)});
    ImportOptionsRecord record;
    ASSERT_TRUE(TextImportAdvancedDlg(record, importer));
    const ShownDialog shown = Last();
    EXPECT_EQ(shown.title, "Text File import");
    EXPECT_EQ(shown.width, 590);
    EXPECT_EQ(shown.height, 744);
    EXPECT_FALSE(ItemOf(shown, 22).enabled);
    EXPECT_TRUE(ItemOf(shown, 24).enabled);
    EXPECT_EQ(importer.columnLayout, 7);
    EXPECT_EQ(importer.decimalSeparator, 2);
    EXPECT_EQ(importer.delimiterKind, 4) << "the other character, even a semicolon";
    EXPECT_EQ(importer.delimiterChar, ';');
    EXPECT_EQ(importer.skipFirstRow, 1);
    EXPECT_EQ(importer.overwriteCode, 1);
    EXPECT_EQ(Utf8(importer.pointSettings.code), "Edge");
    EXPECT_EQ(importer.pointSettings.number, 311);
    EXPECT_EQ(importer.unitCode, 1);

    // The guess opens the advanced dialog too: semicolons, and N only with its radio.
    TextFileCls fresh;
    Prepare(fresh, "h\n1;2;3\n");
    Answer("dialog 32500: click 1");
    ASSERT_TRUE(TextImportAdvancedDlg(record, fresh));
    const ShownDialog guessed = Last();
    EXPECT_EQ(ItemOf(guessed, 20).value, 1);
    EXPECT_EQ(ItemOf(guessed, 10).value, 1) << "x y z";
    EXPECT_EQ(ItemOf(guessed, 15).value, 1) << "dot";
    EXPECT_FALSE(ItemOf(guessed, 22).enabled);
    EXPECT_FALSE(ItemOf(guessed, 24).enabled);
    EXPECT_EQ(RowsOf(guessed, 7), (Rows{{"1.79769e+308", "0", "0"}, {"1", "2", "3"}}));
    EXPECT_EQ(ItemOf(guessed, 40).text, "h\r\n1;2;3\r\n");
}

// The previews follow the options: skip first row, layout, swap, unit; the text stays as at
// the opening, and a click in the list selects nothing.
TEST_F(ImportOptionDlgsTest, PreviewFollowsTheOptions)
{
    struct Case {
        const char* steps;
        Rows rows;
    };
    const std::string none = "1.79769e+308";  // "h" holds no number
    const Case cases[] = {
        {"click 1", {{none, "0", "0"}, {"1", "2", "3"}, {"4", "5", "6"}}},
        {"click 9; click 1", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"select 14 2; click 1",
         {{none, "0", "0", " "}, {"1", "2", "3", " "}, {"4", "5", "6", " "}}},
        {"click 10; click 1", {{"0", none, "0"}, {"2", "1", "3"}, {"5", "4", "6"}}},
        {"select 12 2; click 1",
         {{"1.79769e+306", "0", "0"}, {"0.01", "0.02", "0.03"}, {"0.04", "0.05", "0.06"}}},
        {"select 18 2; click 1", {{"h"}, {"1\t2\t3"}, {"4\t5\t6"}}},  // no ';': one column
        {"click 6 2; click 1", {{none, "0", "0"}, {"1", "2", "3"}, {"4", "5", "6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        TextFileCls importer;
        Prepare(importer, "h\n1\t2\t3\n4\t5\t6\n");
        Answer(std::string("dialog 32568: ") + c.steps);
        ImportOptionsRecord record;
        ASSERT_TRUE(TextImportBasicDlg(record, importer));
        const ShownDialog shown = Last();
        EXPECT_EQ(RowsOf(shown, 6), c.rows);
        EXPECT_EQ(ItemOf(shown, 4).text, "h\r\n1\xC2\xBB   2\xC2\xBB   3\r\n4\xC2\xBB   5\xC2\xBB   6\r\n");
        for (const StandIn::ShownRow& row : ItemOf(shown, 6).rows)
            EXPECT_FALSE(row.selected);
        if (c.rows[1].size() == 1) {
            EXPECT_EQ(ItemOf(shown, 6).tabFields,
                      (std::vector<std::pair<Int16, Int16>>{{0, 460 - 30}}));
        }
    }
}

// OK with a layer that does not exist: the alert, and the dialog stays open.
TEST_F(ImportOptionDlgsTest, OkChecksTheLayer)
{
    TextFileCls importer;
    Prepare(importer, "1\t2\t3\n");
    importer.pointSettings.layer = 99;
    Answer("dialog 32568: click 1; click 2");
    Answer("alert");
    ImportOptionsRecord record;
    EXPECT_FALSE(TextImportBasicDlg(record, importer));
    const std::vector<ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].alert);
    EXPECT_EQ(shown[1].largeText,
              "The former layer of this tool has been deleted. Please choose another layer.");
    EXPECT_EQ(shown[0].result, 2);
    EXPECT_EQ(record.switchRequested, 0);
}

// A fresh grid importer on rows of single blanks: N or more spaces with N 1, the grid points
// of the rows at projected coordinates; the unit and the other character as the user sets them.
TEST_F(ImportOptionDlgsTest, GridBasicGuessPreviewAndItems)
{
    ASCFile::ASCFileCls importer;
    Prepare(importer, Grid);
    AnswerSteps(AscBasic, {Step(DialogStep::Select, 11, 6), Step(DialogStep::Click, 9),
                           Step(DialogStep::Value, 19, 3), Step(DialogStep::Click, 23),
                           Step(DialogStep::Text, 25, 0, u"Grid"), Step(DialogStep::Click, 1)});
    ImportOptionsRecord record;
    ASSERT_TRUE(AscImportBasicDlg(record, importer));
    const ShownDialog shown = Last();
    EXPECT_EQ(shown.title, "ASC File Import");
    EXPECT_EQ(shown.width, 480);
    EXPECT_EQ(shown.height, 582);
    EXPECT_EQ(ItemOf(shown, 15).value, 3);
    EXPECT_TRUE(ItemOf(shown, 16).visible);
    EXPECT_EQ(ItemOf(shown, 16).value, 1);
    EXPECT_FALSE(ItemOf(shown, 17).visible);
    EXPECT_EQ(ItemOf(shown, 4).text,
              "101.5\xE2\x80\xA2" "102\xE2\x80\xA2" "103\r\n104\xE2\x80\xA2-9999\xE2\x80\xA2" "106\r\n");
    EXPECT_EQ(ItemOf(shown, 6).tabFields,
              (std::vector<std::pair<Int16, Int16>>{{1, 130}, {131, 260}, {261, 400}}));
    // Decimal inches and x - y reversed, as the last refresh shows them.
    EXPECT_EQ(RowsOf(shown, 6), (Rows{{"166192", "15544.8", "2.5781"},
                                      {"166192", "15544.8", "2.6416"}}));
    EXPECT_EQ(importer.unitCode, 4);
    EXPECT_EQ(importer.swapXY, 1);
    EXPECT_DOUBLE_EQ(importer.filterDistance, 3.0);
    EXPECT_EQ(importer.delimiterKind, 3);
    EXPECT_EQ(importer.minimumSpaces, 1);
    EXPECT_EQ(importer.overwriteCode, 1);
    EXPECT_EQ(Utf8(importer.pointSettings.code), "Grid");

    // "other:" with a semicolon is the other character, not the semicolon kind.
    ASCFile::ASCFileCls other;
    Prepare(other, Grid);
    AnswerSteps(AscBasic, {Step(DialogStep::Select, 15, 4), Step(DialogStep::Text, 17, 0, u";"),
                           Step(DialogStep::Click, 1)});
    ASSERT_TRUE(AscImportBasicDlg(record, other));
    EXPECT_EQ(other.delimiterKind, 4);
    EXPECT_EQ(other.delimiterChar, ';');
    EXPECT_FALSE(ItemOf(Last(), 16).visible);
    EXPECT_TRUE(ItemOf(Last(), 17).visible);
}

// One option, one preview: a run of blanks splits the rows whether the importer's character is
// the guess's or the tab an accept stores for that kind, at the opening and after a refresh.
TEST_F(ImportOptionDlgsTest, GridPreviewOfBlankRunsDoesNotDependOnTheStoredCharacter)
{
    const Rows points = {{"612000", "6.54301e+06", "101.5"}, {"612000", "6.543e+06", "104"}};
    for (const char stored : {' ', '\t'}) {
        for (const char* steps : {"click 1", "select 15 3; click 1"}) {
            SCOPED_TRACE(std::string(steps) + (stored == ' ' ? " blank" : " tab"));
            ASCFile::ASCFileCls importer;
            Prepare(importer, Grid);
            importer.detect = 0;
            importer.delimiterKind = 3;
            importer.delimiterChar = stored;
            Answer(std::string("dialog 32577: ") + steps);
            ImportOptionsRecord record;
            ASSERT_TRUE(AscImportBasicDlg(record, importer));
            EXPECT_EQ(RowsOf(Last(), 6), points);
        }
        ASCFile::ASCFileCls importer;
        Prepare(importer, Grid);
        importer.detect = 0;
        importer.delimiterKind = 3;
        importer.delimiterChar = stored;
        Answer("dialog 32576: click 1");
        ImportOptionsRecord record;
        ASSERT_TRUE(AscImportAdvancedDlg(record, importer));
        EXPECT_EQ(RowsOf(Last(), 7), (Rows{{"101.5", "102", "103"}, {"104", "-9999", "106"}}));
    }
}

// The grid's advanced dialog: the layout radios carry their texts and no selection; "Skip the
// first row" is written; the delimiter as in the text dialog.
TEST_F(ImportOptionDlgsTest, GridAdvancedDialog)
{
    ASCFile::ASCFileCls importer;
    Prepare(importer, Grid);
    Answer("dialog 32576: click 11; click 25; click 19; click 48");
    ImportOptionsRecord record;
    EXPECT_FALSE(AscImportAdvancedDlg(record, importer));
    EXPECT_EQ(record.switchRequested, 1);
    const ShownDialog shown = Last();
    EXPECT_EQ(shown.title, "ASC File Import");
    EXPECT_EQ(ItemOf(shown, 47).text, "x y z Code Comment");
    EXPECT_EQ(importer.skipFirstRow, 1);
    EXPECT_EQ(importer.delimiterKind, 1);
    EXPECT_EQ(importer.delimiterChar, '\t');
    // The radios' opening state: none of the seven checked.
    ASCFile::ASCFileCls fresh;
    Prepare(fresh, Grid);
    Answer("dialog 32576: click 1");
    ASSERT_TRUE(AscImportAdvancedDlg(record, fresh));
    for (const Int16 item : std::vector<Int16>{10, 11, 12, 44, 45, 46, 47})
        EXPECT_EQ(ItemOf(Last(), item).value, 0) << item;
    EXPECT_EQ(ItemOf(Last(), 21).value, 1) << "N or more spaces";
    EXPECT_TRUE(ItemOf(Last(), 22).enabled);
}

// Empty, binary and very long files open both text and grid dialogs, and OK closes them.
TEST_F(ImportOptionDlgsTest, BadFilesOpenTheDialogs)
{
    std::string binary;
    for (int i = 0; i < 5000; ++i)
        binary.push_back(char((i * 131 + 7) & 0xFF));
    const std::string longLines =
        std::string(300000, '5') + "\n" + std::string(200000, ' ') + "1 2\n" + std::string(100000, ';');
    for (const std::string& bytes : {std::string(), binary, longLines, std::string(9000, '\n')}) {
        TextFileCls text;
        Prepare(text, bytes);
        Answer("dialog 32568: select 18 3; click 1");
        ImportOptionsRecord record;
        EXPECT_TRUE(TextImportBasicDlg(record, text));
        EXPECT_LE(ItemOf(Last(), 6).rows.size(), 5u);

        Answer("dialog 32500: click 21; click 1");
        EXPECT_TRUE(TextImportAdvancedDlg(record, text));

        ASCFile::ASCFileCls grid;
        Prepare(grid, bytes);
        Answer("dialog 32577: select 15 3; click 1");
        EXPECT_TRUE(AscImportBasicDlg(record, grid));
        EXPECT_LE(ItemOf(Last(), 6).rows.size(), 5u);
    }
}

}  // namespace
