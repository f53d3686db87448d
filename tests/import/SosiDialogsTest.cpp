// tests/import/SosiDialogsTest.cpp - the SOSI object-type dialogs opened in the stand-in with the
// 22 build's resources: the two views of the terrain selection and their twins, the check cells
// and header icons, the editors on the selected row, the default pen, what OK and Cancel hand
// the importer and the settings, the choices remembered for the next import, and the worksheet
// ids.
#include "SosiTesting.h"

#include "import/SosiDialogs.h"
#include "import/SosiTypes.h"

namespace {

using StandIn::ShownDialog;
using StandIn::ShownItem;

constexpr Int16 Terrain = 32543;
constexpr Int16 Objects = 32539;
constexpr Int16 Drawing = 32542;

// Horizontal positions inside the check columns.
constexpr int TerrainUse = 10, TerrainBreak = 40, TerrainOwnPen = 225, TerrainOwnLineType = 340,
              TerrainOwnSpacing = 420;
constexpr int ObjectsUse = 10, ObjectsOwnPen = 195, ObjectsOwnSpacing = 300;

MV_String Name(const char* utf8)
{
    return MV_String(utf8, MV_EncodingUTF8);
}

class SosiDialogsTest : public SosiTest {
protected:
    void SetUp() override
    {
        SosiTest::SetUp();
        ServeAddOnResources();
        SosiRememberedTypes.Clear();
        general.SetDefaults();
    }
    void TearDown() override
    {
        SosiRememberedTypes.Clear();
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        SosiTest::TearDown();
    }
    // An importer of these types (true: a terrain type), pens and line types from the settings.
    void Prepare(SOSIFileCls& importer, Int32 mode,
                 std::vector<std::pair<const char*, bool>> types)
    {
        importer.mode = mode;
        importer.general = &general;
        for (const auto& [name, terrain] : types)
            importer.objectTypes.Insert(SOSIOType(Name(name), 10, 1, terrain), -1);
    }
    static std::vector<std::string> Names(const ShownItem& list)
    {
        std::vector<std::string> names;
        for (const StandIn::ShownRow& row : list.rows)
            names.push_back(row.texts.size() > 2 ? row.texts[2] : "");
        return names;
    }
    static std::vector<Int16> Icons(const ShownItem& list, size_t row)
    {
        return list.rows[row].icons;
    }
    GeneralSettings general;
};

// The short view lists the terrain types, the long one all; a choice made in either shows in
// the other, and a non-terrain type chosen in the long view counts only while it is shown.
TEST_F(SosiDialogsTest, TerrainViewsShareTheirChoices)
{
    SOSIFileCls importer;
    Prepare(importer, 0, {{"Bygning", false}, {"Høydekurve", true}, {"Terrenglinje", true}});
    // Short view: use and break lines for the contour lines; long view: the building and the
    // line's use; back to the short view.
    Answer("dialog 32543: click 17 1 " + std::to_string(TerrainUse) + "; click 17 1 " +
           std::to_string(TerrainBreak) + "; click 34; click 17 1 " +
           std::to_string(TerrainUse) + "; click 17 3 " + std::to_string(TerrainUse) +
           "; click 34; click 1");
    ASSERT_TRUE(SosiObjectTypeDlg(importer));
    const ShownDialog shown = LastShownDialog();
    EXPECT_EQ(shown.title, "SOSI File Import");
    EXPECT_EQ(shown.width, 675);
    EXPECT_EQ(shown.height, 595);
    EXPECT_EQ(ShownItemOf(shown, 10).text, "Import terrain data from SOSI file:");
    const ShownItem& list = ShownItemOf(shown, 17);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Høydekurve", "Terrenglinje"}));
    // Used with break lines, no own line type yet; unused: greyed.
    EXPECT_EQ(Icons(list, 0), (std::vector<Int16>{32713, 32713, 0, 32714, 0, 0, 0, 32714, 0, 0,
                                                  32714}));
    EXPECT_EQ(Icons(list, 1), (std::vector<Int16>{32713, 32714, 0, 32714, 0, 0, 0, 32715, 0, 0,
                                                  32714}));
    ASSERT_EQ(importer.objectTypes.count, 3);
    EXPECT_EQ(importer.objectTypes[0].use, 0) << "not shown at OK";
    EXPECT_EQ(importer.objectTypes[1].use, 1);
    EXPECT_EQ(importer.objectTypes[1].breakLines, 1);
    EXPECT_EQ(importer.objectTypes[2].use, 1) << "chosen in the long view";
    EXPECT_EQ(importer.showAllTypes, 0);
}

TEST_F(SosiDialogsTest, LongViewShowsEveryTypeAndOkHandsOverTheOptions)
{
    SOSIFileCls importer;
    Prepare(importer, 0, {{"Bygning", false}, {"DekTeig", false}, {"Høydekurve", true}});
    importer.showAllTypes = 1;
    Answer("dialog 32543: click 17 1 " + std::to_string(TerrainUse) +
           "; value 20 2.5; value 22 0.75; value 24 7; track 32 4; click 31; click 35; click 1");
    ASSERT_TRUE(SosiObjectTypeDlg(importer));
    const ShownDialog shown = LastShownDialog();
    EXPECT_EQ(Names(ShownItemOf(shown, 17)),
              (std::vector<std::string>{"Bygning", "DekTeig", "Høydekurve"}));
    EXPECT_EQ(importer.filterDistance, 2.5);
    EXPECT_EQ(importer.lineFilterDistance, 0.75);
    EXPECT_EQ(importer.groupCurves, 1) << "the icon flips the check box";
    EXPECT_EQ(importer.skipLowHeights, 1);
    EXPECT_EQ(importer.showAllTypes, 1);
    EXPECT_EQ(general.sosiOption1, 7);
    EXPECT_EQ(general.sosiOption2, 4);
    EXPECT_EQ(importer.objectTypes[0].use, 1) << "shown, so imported";
    for (Int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(importer.objectTypes[i].pen, 7) << "the default pen for every type";
        EXPECT_EQ(importer.objectTypes[i].lineType, 4);
    }
    EXPECT_EQ(SosiRememberedTypes.count, 3);
}

TEST_F(SosiDialogsTest, FileWithoutTerrainTypesListsNothingAndImportsNothing)
{
    SOSIFileCls importer;
    Prepare(importer, 0, {{"Bygning", false}, {"Veg", false}});
    Answer("dialog 32543: click 11; click 1");
    ASSERT_TRUE(SosiObjectTypeDlg(importer));
    EXPECT_TRUE(ShownItemOf(LastShownDialog(), 17).rows.empty());
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        EXPECT_EQ(importer.objectTypes[i].use, 0);
    EXPECT_EQ(SosiRememberedTypes.count, 0) << "only terrain types are remembered";
}

// Cancel leaves the importer, the settings and the remembered choices, but the two options that
// take effect at once stay.
TEST_F(SosiDialogsTest, CancelKeepsEverythingButTheImmediateOptions)
{
    const UInt16 pen = general.sosiOption1;
    SOSIFileCls importer;
    Prepare(importer, 0, {{"Høydekurve", true}});
    importer.filterDistance = 0.1;
    Answer("dialog 32543: click 11; value 20 9; value 24 99; click 34; click 35; click 2");
    EXPECT_FALSE(SosiObjectTypeDlg(importer));
    EXPECT_EQ(importer.objectTypes[0].use, 0);
    EXPECT_EQ(importer.filterDistance, 0.1);
    EXPECT_EQ(general.sosiOption1, pen);
    EXPECT_EQ(SosiRememberedTypes.count, 0);
    EXPECT_EQ(importer.showAllTypes, 1);
    EXPECT_EQ(importer.skipLowHeights, 1);

    SOSIFileCls objects;
    Prepare(objects, 1, {{"Veg", false}});
    Answer("dialog 32539: click 11; value 24 99; click 2");
    SOSIDlg dialog(objects, 1);
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(objects.objectTypes[0].use, 0);
    EXPECT_EQ(objects.objectTypes[0].pen, 10);
    EXPECT_EQ(general.sosiOption1, pen);
}

// Header icons set every (used) type's mark, then clear them; cells of an unused type other
// than its use do nothing; the own-pen and own-spacing editors follow the selected row.
TEST_F(SosiDialogsTest, CellsHeadersAndEditorsOfTheObjectTypes)
{
    SOSIFileCls importer;
    Prepare(importer, 1, {{"Bygning", false}, {"Veg", false}, {"Vann", false}});
    const std::string row3Pen = "click 17 3 " + std::to_string(ObjectsOwnPen);
    Answer("dialog 32539: " + row3Pen + "; click 17 1 " + std::to_string(ObjectsUse) +
           "; click 17 2 " + std::to_string(ObjectsUse) + "; click 13; click 17 2 " +
           std::to_string(ObjectsOwnPen) + "; click 17 1 " + std::to_string(ObjectsOwnSpacing) +
           "; value 9 0.5; select 17 1; value 7 33; value 24 44; click 1");
    SOSIDlg dialog(importer, 1);
    ASSERT_TRUE(dialog.Run());
    const ShownDialog shown = LastShownDialog();
    EXPECT_EQ(shown.width, 555);
    EXPECT_EQ(shown.height, 535);
    EXPECT_EQ(ShownItemOf(shown, 10).text, "Select only the OBJEKTTYPE you want to import:");
    const ShownItem& list = ShownItemOf(shown, 17);
    EXPECT_EQ(Icons(list, 0), (std::vector<Int16>{32713, 0, 32713, 0, 0, 0, 32713}));
    EXPECT_EQ(Icons(list, 1), (std::vector<Int16>{32713, 0, 32714, 0, 0, 0, 32714}));
    EXPECT_EQ(Icons(list, 2), (std::vector<Int16>{32716, 0, 32716, 0, 0, 0, 32716}));
    EXPECT_EQ(list.rows[0].texts[4], "33");
    EXPECT_EQ(list.rows[1].texts[4], "44");
    const MV_List<SOSIOType>& t = importer.objectTypes;
    EXPECT_EQ(t[0].use, 1);
    EXPECT_EQ(t[0].ownPen, 1) << "the header set it";
    EXPECT_EQ(t[0].pen, 33);
    EXPECT_EQ(t[0].ownTolerance, 1);
    EXPECT_EQ(t[0].tolerance, 0.5);
    EXPECT_EQ(t[1].ownPen, 0) << "set by the header, cleared by its cell";
    EXPECT_EQ(t[1].pen, 44) << "the default pen";
    EXPECT_EQ(t[2].use, 0);
    EXPECT_EQ(t[2].ownPen, 0) << "unused: the cell does nothing, the header passes it over";
    EXPECT_EQ(t[2].pen, 44);
    EXPECT_EQ(general.sosiOption1, 44);
    EXPECT_TRUE(ShownItemOf(shown, 7).visible) << "on the selected row with its own pen";
    EXPECT_TRUE(ShownItemOf(shown, 9).visible);
    EXPECT_FALSE(ShownItemOf(shown, 8).visible) << "no line types in this dialog";
}

// The choices of one import come back in the next for the types of the same name.
TEST_F(SosiDialogsTest, TheNextImportShowsTheRememberedChoices)
{
    SOSIFileCls first;
    Prepare(first, 1, {{"Veg", false}});
    Answer("dialog 32539: click 17 1 " + std::to_string(ObjectsUse) + "; click 17 1 " +
           std::to_string(ObjectsOwnPen) + "; value 7 5; click 1");
    SOSIGDLDlg one(first);
    ASSERT_TRUE(one.Run());

    general.sosiOption1 = 12;
    SOSIFileCls second;
    Prepare(second, 2, {{"Bygning", false}, {"Veg", false}});
    second.worksheetNaming = 1;
    Answer("dialog 32542: click 1");
    SOSI2DDlg two(second);
    ASSERT_TRUE(two.Run());
    const ShownDialog shown = LastShownDialog();
    EXPECT_EQ(shown.height, 540);
    const ShownItem& list = ShownItemOf(shown, 17);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[1].texts[4], "5");
    EXPECT_EQ(Icons(list, 1)[0], 32713);
    EXPECT_EQ(second.objectTypes[1].use, 1);
    EXPECT_EQ(second.objectTypes[1].pen, 5);
    EXPECT_EQ(second.objectTypes[0].use, 0);
    // The worksheet proposed from the empty settings, and kept in them.
    EXPECT_EQ(ShownItemOf(shown, 27).text, "GX-01");
    EXPECT_EQ(ShownItemOf(shown, 29).text, "Kartunderlag");
    EXPECT_EQ(Utf8Of(general.sosiText1), "GX-01");
    EXPECT_EQ(Utf8Of(general.sosiText2), "Kartunderlag");
    EXPECT_EQ(second.addToWorksheet, 1);
}

// Break lines with their own line type: the line-type editor sits on the row only then; the
// default line type changes every type without its own.
TEST_F(SosiDialogsTest, BreakLinesAndTheirLineTypes)
{
    SOSIFileCls importer;
    Prepare(importer, 0, {{"Høydekurve", true}, {"Terrenglinje", true}});
    const std::string row1 = "click 17 1 ";
    Answer("dialog 32543: " + row1 + std::to_string(TerrainUse) + "; " + row1 +
           std::to_string(TerrainOwnLineType) + "; " + row1 + std::to_string(TerrainBreak) +
           "; " + row1 + std::to_string(TerrainOwnLineType) + "; track 8 6; click 26; track 32 3;" +
           " click 1");
    ASSERT_TRUE(SosiObjectTypeDlg(importer));
    const ShownDialog shown = LastShownDialog();
    EXPECT_TRUE(ShownItemOf(shown, 8).visible) << "on the row with its own line type";
    const MV_List<SOSIOType>& t = importer.objectTypes;
    EXPECT_EQ(t[0].breakLines, 1) << "the header leaves a used type's mark set again";
    EXPECT_EQ(t[0].ownLineType, 1) << "no own line type before the break lines";
    EXPECT_EQ(t[0].lineType, 6);
    EXPECT_EQ(t[1].use, 0);
    EXPECT_EQ(t[1].breakLines, 0) << "the header passes unused types over";
    EXPECT_EQ(t[1].lineType, 3) << "the default line type";
    EXPECT_EQ(general.sosiOption2, 3);
}

TEST(SosiWorksheetIdTest, NextIdCountsUpTheTrailingDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "-01"},
        {"GX-01", "GX-02"},
        {"GX-09", "GX-10"},
        {"GX-99", "GX-100"},
        {"A-099", "A-100"},
        {"Kart", "Kart-01"},
        {"7", "8"},
        {"12345678901234567899", "12345678901234567900"},  // longer than any integer
    };
    for (const auto& [id, next] : cases)
        EXPECT_EQ(Utf8Of(NextWorksheetId(Name(id))), next) << id;
}

}  // namespace

namespace {

// A worksheet of the proposed id and name makes the dialog propose the next id; one typed over
// an existing worksheet asks whether to add to it or overwrite it.
TEST_F(SosiDialogsTest, AnExistingWorksheetGetsTheNextIdOrTheAddOverwriteQuestion)
{
    for (const char* ref : {"GX-01", "GX-02"}) {
        API_DatabaseInfo sheet{};
        sheet.typeID = APIDb_WorksheetID;
        const std::u16string r = StandIn::FromUtf8(ref), n = u"Kartunderlag";
        std::copy(r.begin(), r.end(), sheet.ref);
        std::copy(n.begin(), n.end(), sheet.name);
        ASSERT_EQ(ACAPI_Database(APICode("NDAT"), &sheet), NoError);
    }
    const struct {
        const char* name;
        std::string steps;
        const char* ref;
        UInt8 add;
    } cases[] = {
        {"the next free id", "click 1", "GX-03", 1},
        {"an existing one typed, added to", "text 27 GX-01; click 1", "GX-01", 1},
        {"an existing one typed, overwritten", "text 27 GX-02; click 1", "GX-02", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SOSIFileCls importer;
        Prepare(importer, 2, {{"Veg", false}});
        importer.worksheetNaming = 1;
        Answer(std::string("dialog 32542: ") + c.steps);
        if (c.ref != std::string("GX-03"))
            Answer(c.add == 1 ? "alert 1" : "alert 2");
        SOSI2DDlg dialog(importer);
        ASSERT_TRUE(dialog.Run());
        EXPECT_EQ(Utf8Of(general.sosiText1), c.ref);
        EXPECT_EQ(importer.addToWorksheet, c.add);
        general.sosiText1 = MV_String("");
    }
}

}  // namespace
