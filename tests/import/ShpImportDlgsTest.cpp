// tests/import/ShpImportDlgsTest.cpp - the shapefile import's choice dialog, its option pairs and
// their results page, opened in the stand-in with the 22 build's resources: the offset typed as
// the data's lower-left corner and taken from the previous import, the import area kept in order
// and inside the data, the choices that survive a switch, the height field of real kind, and the
// counts in full; at projected coordinates too.
#include "ImportDialogTesting.h"

#include "dialogs/ImportChoiceDlgs.h"
#include "import/ImportServices.h"
#include "import/ShpImportDlgs.h"

namespace {

using StandIn::ShownDialog;
using StandIn::ShownItem;

constexpr Int16 TerrainBasic = 32572;
constexpr Int16 TerrainAdvanced = 32535;
constexpr Int16 GisBasic = 32571;
constexpr Int16 GisAdvanced = 32532;
constexpr Int16 BasicPage = 32573;
constexpr Int16 AdvancedPage = 32531;

const double SurveyBox[4] = {1000.0, 2000.0, 1100.0, 2050.0};
const double ProjectedBox[4] = {612345.5, 6543210.25, 613345.5, 6544210.25};

DBFFieldData Field(const char* name, Int16 kind)
{
    DBFFieldData field;
    field.name = MV_String(name, MV_EncodingSystem);
    field.kind = kind;
    return field;
}

class ShpImportDlgsTest : public ImportDialogTest {
protected:
    // The options as the import prepares them for a reading inside the box.
    static void Prepare(ShpImportRec& record, const double box[4])
    {
        for (int i = 0; i < 4; ++i)
            record.settings.dataExtent[i] = record.settings.importArea[i] = box[i];
        record.settings.minimumNodeDistance = 25.0;
    }
    // The last showing of that dialog or page.
    static ShownDialog Shown(Int16 id)
    {
        ShownDialog found;
        for (const ShownDialog& d : StandIn::ShownDialogs())
            if (!d.alert && d.id == id)
                found = d;
        EXPECT_EQ(found.id, id) << "not shown";
        return found;
    }
    static std::vector<double> Values(Int16 id, const std::vector<Int16>& items)
    {
        return ImportDialogTest::Values(Shown(id), items);
    }
    static std::vector<double> Area(const ShpImportRec& record)
    {
        return ImportDialogTest::Area(record.settings.importArea);
    }
};

TEST_F(ShpImportDlgsTest, ChoiceHasNoOkAndEitherBigButtonConfirms)
{
    struct Case {
        const char* answer;
        bool confirmed;
        Int16 choice;
    };
    const Case cases[] = {{"click 4", true, 1}, {"click 5", true, 2}, {"click 2", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Answer(std::string("dialog 32530: ") + c.answer);
        Int16 choice = 1;
        EXPECT_EQ(ShapeImportChoiceDlg(&choice), c.confirmed);
        EXPECT_EQ(choice, c.choice);
        const ShownDialog shown = Shown(32530);
        EXPECT_EQ(shown.title, "Import shapefiles...");
        EXPECT_FALSE(ShownItemOf(shown, 1).visible);
        EXPECT_EQ(ShownItemOf(shown, 4).text, "Import terrain surveys from shapefiles...");
        EXPECT_EQ(ShownItemOf(shown, 5).text, "Convert shapefile data to GDL objects...");
    }
}

// Typing the data's lower-left corner moves the offset; a bound of the import area typed puts
// its axis in order and inside the data, as both forms of the page show it.
TEST_F(ShpImportDlgsTest, OffsetFollowsTheCornerAndTheAreaStaysInsideTheData)
{
    struct Form {
        Int16 dialog, page, limited, data[4], area[4];
    };
    const Form forms[] = {{TerrainBasic, BasicPage, 12, {16, 19, 22, 25}, {17, 20, 23, 26}},
                          {TerrainAdvanced, AdvancedPage, 21, {13, 15, 17, 19}, {23, 25, 27, 29}}};
    struct Case {
        const double* box;
        // steps on the data's (d0..d3) and the area's (a0..a3) items
        std::vector<std::pair<char, std::pair<int, double>>> steps;
        std::vector<double> offset;
        std::vector<double> area;  // the area items, relative
    };
    const Case cases[] = {
        {SurveyBox, {{'d', {0, 0.0}}}, {1000, 0}, {0, 2000, 100, 2050}},
        {SurveyBox, {{'d', {0, 0.0}}, {'d', {1, 0.0}}, {'a', {2, 20.0}}, {'a', {0, 120.0}}},
         {1000, 2000}, {20, 0, 100, 50}},  // exchanged, then pulled back
        {SurveyBox, {{'d', {0, 0.0}}, {'d', {1, 0.0}}, {'a', {3, 10.0}}, {'a', {1, 60.0}}},
         {1000, 2000}, {0, 10, 100, 50}},
        // both bounds above the data: both held at its maximum, never min above max
        {SurveyBox, {{'d', {0, 0.0}}, {'a', {2, 130.0}}, {'a', {0, 120.0}}}, {1000, 0},
         {100, 2000, 100, 2050}},
        {ProjectedBox, {{'d', {0, 0.0}}, {'d', {1, 0.0}}, {'a', {0, 400.0}}, {'a', {3, 900.5}}},
         {612345.5, 6543210.25}, {400, 0, 1000, 900.5}},
    };
    for (const Form& form : forms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(form.dialog) + " " + std::to_string(c.steps.size()) +
                         " steps at " + std::to_string(c.box[0]));
            ShpImportRec record;
            Prepare(record, c.box);
            const std::string p = std::to_string(form.page) + "/";
            // The corner is typed before the area is ticked: the basic page then hides it.
            std::string steps;
            bool ticked = false;
            for (const auto& [kind, step] : c.steps) {
                if (kind == 'a' && !ticked) {
                    steps += "click " + p + std::to_string(form.limited) + "; ";
                    ticked = true;
                }
                steps += "value " + p +
                         std::to_string((kind == 'd' ? form.data : form.area)[step.first]) + " " +
                         std::to_string(step.second) + "; ";
            }
            if (!ticked)
                steps += "click " + p + std::to_string(form.limited) + "; ";
            Answer("dialog " + std::to_string(form.dialog) + ": " + steps + "click 1");
            ShapeImportDlgData data;
            ASSERT_TRUE(form.dialog == TerrainBasic ? ShapeTerrainImportBasicDlg(data, record)
                                                    : ShapeTerrainImportAdvancedDlg(data, record));
            EXPECT_EQ(data.pageId, 0);
            EXPECT_EQ(std::vector<double>(record.settings.dataOffset,
                                          record.settings.dataOffset + 2),
                      c.offset);
            const std::vector<double> items =
                Values(form.page, {form.area[0], form.area[1], form.area[2], form.area[3]});
            EXPECT_EQ(items, c.area);
            std::vector<double> stored = c.area;
            for (size_t i = 0; i < 4; ++i)
                stored[i] += c.offset[i % 2];
            EXPECT_EQ(Area(record), stored);
            EXPECT_TRUE(record.settings.limitedImport);
            EXPECT_DOUBLE_EQ(Values(form.page, {form.data[2]})[0], c.box[2] - c.offset[0]);
        }
    }
}

// "Use previous offset" shows the data relative to the last import's offset; the area keeps
// its place.
TEST_F(ShpImportDlgsTest, PreviousOffsetKeepsTheAreaInPlace)
{
    ImportOffset = {612000.0, 6543000.0};
    ShpImportRec record;
    Prepare(record, ProjectedBox);
    record.settings.limitedImport = true;
    record.settings.importArea[0] = 612400.0;
    Answer("dialog 32572: click 32573/11; click 1");
    ShapeImportDlgData data;
    ASSERT_TRUE(ShapeTerrainImportBasicDlg(data, record));
    EXPECT_EQ(Values(BasicPage, {16, 19, 22, 25, 17}),
              (std::vector<double>{345.5, 210.25, 1345.5, 1210.25, 400.0}));
    EXPECT_EQ(Area(record), (std::vector<double>{612400.0, 6543210.25, 613345.5, 6544210.25}));
    EXPECT_DOUBLE_EQ(record.settings.dataOffset[0], 612000.0);
    EXPECT_DOUBLE_EQ(record.settings.dataOffset[1], 6543000.0);
}

// The chosen height field and GIS object show again in the other dialog after a switch, so that
// confirming there keeps them; the field named is one of real kind.
TEST_F(ShpImportDlgsTest, ChoicesSurviveTheSwitch)
{
    ShpImportRec record;
    Prepare(record, SurveyBox);
    record.fields.Insert(Field("H", 1), -1);   // a text field of the same name comes first
    record.fields.Insert(Field("Z", -2), -1);
    record.fields.Insert(Field("H", -3), -1);
    record.fields.Insert(Field("NR", 0), -1);
    for (const char* name : {"none of these", "GIS_A", "GIS_B"})
        record.settings.matchingObjectNames.Insert(MV_String(name, MV_EncodingSystem), -1);
    Answer("dialog 32571: select 7 3; value 9 12.5; click 10; select 11 2; click 12");
    Answer("dialog 32532: click 1");
    EXPECT_EQ(ShpGisOptionsLoop(record), 0);
    EXPECT_EQ(record.settings.chosenObject, 2);
    EXPECT_TRUE(record.settings.heightFromAttribute);
    EXPECT_EQ(record.settings.heightField, 2);
    EXPECT_DOUBLE_EQ(record.settings.minimumNodeDistance, 12.5);
    const ShownDialog advanced = Shown(GisAdvanced);
    EXPECT_EQ(ShownItemOf(advanced, 9).value, 3.0);
    EXPECT_EQ(ShownItemOf(advanced, 13).entries, (std::vector<std::string>{"Z", "H"}));
    EXPECT_EQ(ShownItemOf(advanced, 13).value, 2.0);
    EXPECT_TRUE(ShownItemOf(advanced, 13).visible);
    EXPECT_EQ(ShownItemOf(advanced, 11).value, 12.5);

    // The height check box off hides the pop-up and keeps the stored field.
    Answer("dialog 32572: click 10; click 1");
    EXPECT_EQ(ShpTerrainOptionsLoop(record), 0);
    EXPECT_FALSE(record.settings.heightFromAttribute);
    EXPECT_EQ(record.settings.heightField, 2);
    EXPECT_FALSE(ShownItemOf(Shown(TerrainBasic), 11).visible);

    Answer("dialog 32572: click 12");
    Answer("dialog 32535: click 2");
    EXPECT_EQ(ShpTerrainOptionsLoop(record), 1);
}

// Without a field of real kind the pop-up offers "----", which names no field; with no object
// choices at all the object index stays "none of these".
TEST_F(ShpImportDlgsTest, NoRealFieldAndNoObjectChoice)
{
    ShpImportRec record;
    Prepare(record, SurveyBox);
    record.fields.Insert(Field("CODE", 1), -1);
    record.fields.Insert(Field("NR", 0), -1);
    record.settings.heightField = 1;
    Answer("dialog 32571: click 10; click 1");
    ShapeImportDlgData data;
    ASSERT_TRUE(ShapeGisImportBasicDlg(data, record));
    EXPECT_EQ(ShownItemOf(Shown(GisBasic), 11).entries, (std::vector<std::string>{"----"}));
    EXPECT_EQ(data.realFieldNames.count, 1);
    EXPECT_TRUE(record.settings.heightFromAttribute);
    EXPECT_EQ(record.settings.heightField, -1);
    EXPECT_EQ(record.settings.chosenObject, 0);
}

// The import area ticked in the basic dialog shows the area's edits and maps there and comes
// ticked, with its edits enabled, into the advanced dialog; the counts in full.
TEST_F(ShpImportDlgsTest, ImportAreaAcrossTheSwitchAndCountsInFull)
{
    ShpImportRec record;
    Prepare(record, SurveyBox);
    record.settings.entityCount = 1234567;
    record.settings.importableCount = 1234565;
    record.settings.crossingCount = 3;
    Answer("dialog 32572: click 32573/12; click 12");
    Answer("dialog 32535: click 1");
    EXPECT_EQ(ShpTerrainOptionsLoop(record), 0);
    const ShownDialog basic = Shown(BasicPage);
    for (Int16 item : {Int16(16), Int16(19), Int16(22), Int16(25)})
        EXPECT_FALSE(ShownItemOf(basic, item).visible) << item;
    for (Int16 item : {Int16(17), Int16(20), Int16(23), Int16(26)})
        EXPECT_TRUE(ShownItemOf(basic, item).visible) << item;
    EXPECT_EQ(ShownItemOf(basic, 13).image, 32537);
    EXPECT_EQ(ShownItemOf(basic, 4).text, "1234567");
    const ShownDialog advanced = Shown(AdvancedPage);
    EXPECT_EQ(ShownItemOf(advanced, 21).value, 1.0);
    for (Int16 item : {Int16(23), Int16(25), Int16(27), Int16(29)})
        EXPECT_TRUE(ShownItemOf(advanced, item).enabled) << item;
    EXPECT_FALSE(ShownItemOf(advanced, 17).enabled);
    EXPECT_EQ(ShownItemOf(advanced, 3).text, "1234567");
    EXPECT_EQ(ShownItemOf(advanced, 5).text, "1234565");
    EXPECT_EQ(ShownItemOf(advanced, 7).text, "3");
    EXPECT_TRUE(record.settings.limitedImport);
}

}  // namespace
