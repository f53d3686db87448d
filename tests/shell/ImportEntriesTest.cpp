// tests/shell/ImportEntriesTest.cpp - the import entries: file choice with its reminders,
// cancels, the result dialogs with "Import again..." and the switch, the points placed, the DXF,
// SOSI and shapefile flows over their importers' stand-ins, and the library parts the SOSI
// imports need.
//
// In-process against the stand-in with the 22 build's resources: the file dialogs, the option
// dialogs and the result dialogs are answered by the scripted user; the point readers read the
// sample files and the placement places them, while the other importers and the other import
// dialogs are the recording stand-ins, which log their calls in common/FakeCalls.h. Failed
// placements: ImportPlacementTest.cpp.
#include "shell/CommandEntries.h"
#include "shell/GlobalSettings.h"
#include "shell/Messages.h"

#include "common/FakeCalls.h"
#include "common/LibPartLookup.h"
#include "dialogs/Alerts.h"
#include "import/ImportFiles.h"

#include "InProcessAddOn.h"
#include "StandInFileDialogs.h"
#include "StandInInput.h"
#include "StandInProject.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Runs the import commands from start to finish with a scripted user and checks what they show,
// place and zoom. Most flows are rows of a table: the answers are queued in order, the command
// runs, and the alerts, leftover answers, zooms, survey points and CommandMessage are compared
// with the row. One fixture writes small sample files, a second builds on it with a library folder
// holding chosen parts, and a third feeds point inputs to the locator command. Answers are used up
// in order, so a dialog that fails to appear shows up as a leftover answer.
struct Queued {
    const char* operation;
    FakeOutcome outcome;
};

// One run of one command. The answers have to name each file choice, dialog and alert in the order
// in which the command opens them. Fields left out at the end of a row are zero, so a row for a
// cancelled import expects no zoom and no points without saying so.
struct Case {
    const char* name;
    // A plain function pointer, which also lets the test compare it with the entry functions and
    // pick the right CommandMessage check.
    void (*entry)(GlobalSettingsCls& settings);
    std::vector<std::string> answers;  // "{data}" stands for the folder of the sample files
    std::vector<Queued> outcomes;
    std::vector<std::string> calls;    // the stand-ins' call log
    // Numbers in string list 32521. The test turns them into texts before comparing, because a
    // shown alert is recorded with its text and not its number.
    std::vector<Int32> messages;       // the user messages shown, in order
    Int32 zooms = 0;
    Int32 hotspots = 0;                // survey points placed
};

const FakeOutcome Cancelled{true, true, 0};
const FakeOutcome Failed{false, false, 0};

// In the result dialog 32569, item 1 accepts, 2 cancels, 14 imports again and 33 switches to the
// advanced dialog 32501, whose item 39 switches back.
const std::string Results = "dialog 32569: click 1";
const std::string ResultsAgain = "dialog 32569: click 14";
const std::string TextOptions = "dialog 32568: click 1";
const std::string GridOptions = "dialog 32577: click 1";
// The layer of the points, one of a new project.
constexpr UInt16 UsableLayer = 1;

// In the first row the text import refuses grid.asc with message 2, takes points.txt, and after
// options and results expects one zoom and one point, as the sample holds one line. "Import again
// twice" also expects one point after three readings, because points are placed when the results
// are accepted and not when the file is read. Rows that end in a cancel expect neither zoom nor
// points. A new row needs its answers in the exact order of the dialogs, alerts included.
const Case Cases[] = {
    {"text: wrong extension, reminder, then placed",
     DoTextImport,
     {"file {data}/grid.asc", "alert", "file {data}/points.txt", TextOptions, Results},
     {},
     {},
     {2},
     1,
     1},
    {"text: the common point-list extensions in any case",
     DoTextImport,
     {"file {data}/survey.XYZ", TextOptions, Results},
     {},
     {},
     {},
     1,
     1},
    {"text: file dialog cancelled", DoTextImport, {"file cancel"}, {}, {}, {}},
    {"text: reading cancelled",
     DoTextImport,
     {"file {data}/points.txt", "dialog 32568: click 2"},
     {},
     {},
     {}},
    {"text: import again twice, then OK",
     DoTextImport,
     {"file {data}/POINTS.TXT", TextOptions, ResultsAgain, TextOptions, ResultsAgain, TextOptions,
      Results},
     {},
     {},
     {},
     1,
     1},
    {"text: import again, then the second reading cancelled",
     DoTextImport,
     {"file {data}/points.txt", TextOptions, ResultsAgain, "dialog 32568: click 2"},
     {},
     {},
     {}},
    {"text: import again, then the results cancelled",
     DoTextImport,
     {"file {data}/points.txt", TextOptions, ResultsAgain, TextOptions, "dialog 32569: click 2"},
     {},
     {},
     {}},
    {"text: switch to the advanced dialog and back, OK there",
     DoTextImport,
     {"file {data}/points.txt", TextOptions, "dialog 32569: click 33", "dialog 32501: click 39",
      "dialog 32569: click 33", "dialog 32501: click 1"},
     {},
     {},
     {},
     1,
     1},
    {"text: results cancelled",
     DoTextImport,
     {"file {data}/points.txt", TextOptions, "dialog 32569: click 2"},
     {},
     {},
     {}},
    {"text: an empty file is reported and the import ends there",
     DoTextImport,
     {"file {data}/empty.txt", TextOptions, "alert"},
     {},
     {},
     {8},
     0},
    {"grid: options confirmed, placed",
     DoAscImport,
     {"file {data}/grid.asc", GridOptions, Results},
     {},
     {},
     {},
     1,
     3},
    {"grid: options cancelled", DoAscImport, {"file {data}/grid.asc", "dialog 32577: click 2"},
     {}, {}, {}},
    {"grid: a .txt file is refused with the grid reminder, .Asc is taken",
     DoAscImport,
     {"file {data}/points.txt", "alert", "file {data}/grid.Asc", GridOptions, Results},
     {},
     {},
     {72},
     1,
     3},
    {"DXF: wrong extension, then read with no layer chosen, nothing placed",
     DoDxfImport,
     {"file {data}/points.txt", "alert", "file {data}/drawing.dxf", "dialog 32570: click 1",
      Results},
     {},
     {},
     {3},
     1,
     0},
    {"DXF: no entity on any layer",
     DoDxfImport,
     {"file {data}/nolayers.dxf", "alert"},
     {},
     {},
     {34}},
    {"DXF: a binary file",
     DoDxfImport,
     {"file {data}/binary.dxf", "alert"},
     {},
     {},
     {8}},
    {"DXF: options cancelled", DoDxfImport, {"file {data}/drawing.dxf", "dialog 32570: click 2"},
     {}, {}, {}},
    {"DXF: results cancelled", DoDxfImport,
     {"file {data}/drawing.dxf", "dialog 32570: click 1", "dialog 32569: click 2"}, {}, {}, {}},
    {"shapefile: terrain, a wrong extension reminded, then the file dialog cancelled",
     DoShapefileImport,
     {"dialog 32530: click 4", "file {data}/points.txt", "alert", "file cancel"},
     {},
     {},
     {69}},
    {"shapefile: terrain, a .shp without its table", DoShapefileImport,
     {"dialog 32530: click 4", "file {data}/lonely.SHP", "alert"}, {}, {}, {8}},
    {"shapefile: choice cancelled", DoShapefileImport, {"dialog 32530: click 2"}, {}, {}, {}},
    {"SOSI 2D: wrong extension among several files, reminder, both read, created and zoomed",
     DoSOSIImport2D,
     {"files {data}/map.sos {data}/points.txt", "alert", "files {data}/map.sos {data}/MAP2.SOS",
      "dialog 32542: click 1", "dialog 32540: click 1"},
     {},
     {},
     {67},
     1},
    {"SOSI 2D: import again, then nothing to create: no message, zoomed",
     DoSOSIImport2D,
     {"files {data}/map.sos", "dialog 32542: click 1", "dialog 32540: click 15",
      "dialog 32542: click 1", "dialog 32540: click 1"},
     {},
     {},
     {}, 1},
    {"SOSI 2D: type dialog cancelled", DoSOSIImport2D,
     {"files {data}/map.sos", "dialog 32542: click 2"}, {}, {}, {}},
    {"SOSI terrain: filter dialog first, contour filter before creation",
     DoSOSIImport,
     {"dialog 32538: click 8", "file {data}/map.sos", "dialog 32543: click 1",
      "dialog 32544: click 1", "dialog 32540: click 1"},
     {},
     {},
     {},
     1},
    {"SOSI terrain: import again in the filter dialog reads again at once",
     DoSOSIImport,
     {"dialog 32538: click 8", "file {data}/map.sos", "dialog 32543: click 1",
      "dialog 32544: click 15", "dialog 32543: click 1", "dialog 32544: click 1",
      "dialog 32540: click 1"},
     {},
     {},
     {},
     1},
    {"SOSI terrain: filter dialog cancelled stops",
     DoSOSIImport,
     {"dialog 32538: click 8", "file {data}/map.sos", "dialog 32543: click 1",
      "dialog 32544: click 2"},
     {},
     {},
     {}},
    {"SOSI objects: results cancelled stops",
     DoSOSIImport,
     {"dialog 32538: click 9", "file {data}/map.sos", "dialog 32539: click 1",
      "dialog 32540: click 2"},
     {},
     {},
     {}},
    {"SOSI objects: object settings cancelled",
     DoSOSIImport,
     {"dialog 32538: click 9", "file {data}/map.sos", "dialog 32539: click 1",
      "dialog 32540: click 1", "tool-settings: cancel"},
     {},
     {},
     {}},
    {"SOSI worksheet by its step", DoSOSIImport,
     {"dialog 32538: click 7", "files {data}/map.sos", "dialog 32542: click 1",
      "dialog 32540: click 1"},
     {}, {}, {}, 1},
    {"SOSI: one file only outside the worksheet, its extension checked", DoSOSIImport,
     {"dialog 32538: click 8", "file {data}/points.txt", "alert", "file cancel"}, {}, {}, {67}},
    {"SOSI: file choice cancelled", DoSOSIImport, {"dialog 32538: click 8", "file cancel"}, {},
     {}, {}},
    {"SOSI: steps dialog cancelled", DoSOSIImport, {"dialog 32538: click 2"}, {}, {}, {}},
};

class ImportEntriesTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        data_ = prefs_ / "data";
        fs::create_directories(data_);
        // One tab-separated point, hence one hotspot per accepted text import. The same content
        // under three names lets a row vary just the spelling of the extension. Where file names
        // ignore case, the first two are one file, which changes nothing because the content is
        // equal.
        for (const char* name : {"points.txt", "POINTS.TXT", "survey.XYZ"})
            std::ofstream(data_ / name) << "1\t2\t3\tA\n";
        // One POINT on the layer Survey (group 8) at 1, 2, 3 (groups 10, 20 and 30). The row that
        // reads it confirms the options with no layer chosen, so it expects a zoom but no points.
        std::ofstream(data_ / "drawing.dxf")
            << "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nSurvey\n10\n1\n20\n2\n30\n3\n0\nENDSEC\n0\nEOF\n";
        // The ENTITIES section is there but empty. The file can be read and yet offers no layer,
        // which leads to message 34 instead of the 8 for an unreadable file.
        std::ofstream(data_ / "nolayers.dxf") << "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
        // The length is given because the text contains zero bytes, and a string made from the
        // literal alone would end at the first. The 14 covers the 13 written bytes and the
        // literal's closing zero.
        std::ofstream(data_ / "binary.dxf") << std::string("0\nSECTION\n\0\x1a\0", 14);
        // Opening and closing the stream at once leaves a file of length zero.
        std::ofstream(data_ / "empty.txt");
        // A hundred zero bytes, the size of a shapefile's main header, with no table file beside
        // it. The row that chooses it expects message 8.
        std::ofstream(data_ / "lonely.SHP") << std::string(100, '\0');
        // A head, one curve of the type Terrenglinje with two points, and the end mark. With
        // origin 0 0 and unit 1 the coordinates count as written, northing first. Two names with
        // the same content serve the rows that choose several files or an upper-case extension.
        for (const char* name : {"map.sos", "MAP2.SOS"})
            std::ofstream(data_ / name)
                << ".HODE\n..TEGNSETT ISO8859-1\n..TRANSPAR\n...ORIGO-NØ 0 0\n...ENHET 1\n"
                   ".KURVE 1:\n..OBJTYPE Terrenglinje\n..NØ\n6650000 250000\n6650010 250010\n"
                   ".SLUTT\n";
        // Three columns and one row of values, so an accepted grid import places three points.
        for (const char* name : {"grid.asc", "grid.Asc"})
            std::ofstream(data_ / name)
                << "ncols 3\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 10\n1 2 3\n";
        ResetFakes();
    }
    void TearDown() override
    {
        ResetFakes();
        InProcessAddOn::TearDown();
    }
    // Replaces each mark, as an answer may name two files. The search begins again at the start
    // after each replacement, and it ends because the folder's path does not contain the mark
    // itself.
    std::string Resolved(std::string answer) const
    {
        const std::string mark = "{data}";
        for (size_t at = answer.find(mark); at != std::string::npos; at = answer.find(mark))
            answer.replace(at, mark.size(), data_.string());
        return answer;
    }
    // Takes the expected text from the resources being served, so the checks do not depend on a
    // wording written into the test. The string is built from its length and not up to a
    // terminator.
    static std::string MessageText(Int32 message)
    {
        const MV_String text = LoadResString(32521, Int16(message));
        return StandIn::ToUtf8(std::u16string(text.buffer, text.length));
    }
    // The texts of the alerts shown since the last reset.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        // Option and result dialogs are in the same record and are skipped, so that just the
        // alerts count as messages.
        for (const StandIn::ShownDialog& shown : StandIn::ShownDialogs())
            if (shown.alert)
                texts.push_back(shown.largeText);
        return texts;
    }
    fs::path data_;
};

TEST_F(ImportEntriesTest, EveryPathReachesItsOperationsAndMessages)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        // Served again in each round, because the alerts, zooms and points below are compared as
        // totals of a single case.
        ServeResources();
        ResetFakes();
        // The whole script is queued before the command starts, since the command does not return
        // until its last dialog has been answered.
        for (const std::string& answer : c.answers)
            Answer(Resolved(answer));
        for (const Queued& q : c.outcomes)
            QueueFakeOutcome(q.operation, q.outcome);
        GlobalSettingsCls settings;
        settings.Reset();
        settings.point.layer = UsableLayer;  // the option dialogs' OK checks it
        // A marker that no row expects from an import: 0 afterwards means the command set the
        // message itself, 99 that it left it alone.
        CommandMessage = 99;
        c.entry(settings);

        EXPECT_EQ(FakeCallNames(), c.calls);
        std::vector<std::string> expected;
        for (Int32 message : c.messages)
            expected.push_back(MessageText(message));
        EXPECT_EQ(Alerts(), expected);
        // Nothing left over means that the script was followed to its end. An import that stops
        // early leaves the rest of its answers here.
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        EXPECT_EQ(StandIn::ZoomRequests(), c.zooms);
        EXPECT_EQ(StandIn::ElementList(API_HotspotID).size(), size_t(c.hotspots));
        EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>());
        // The point imports start with CommandMessage 0; the SOSI and shapefile ones leave it.
        if (c.entry == DoTextImport || c.entry == DoAscImport) {
            EXPECT_EQ(CommandMessage, 0);
        } else if (c.entry != DoDxfImport) {
            // The DXF import matches neither branch, so nothing is claimed about its message.
            EXPECT_EQ(CommandMessage, 99);
        }
    }
}

TEST_F(ImportEntriesTest, FileDialogShowsTheKindsFilterAndRecordsTheChoice)
{
    Answer("file " + (data_ / "grid.asc").string());
    Answer(GridOptions);
    Answer(Results);
    GlobalSettingsCls settings;
    settings.Reset();
    settings.point.layer = UsableLayer;
    DoAscImport(settings);
    const std::vector<std::string> hostDialogs = StandIn::ShownHostDialogs();
    ASSERT_EQ(hostDialogs.size(), 1u);
    EXPECT_NE(hostDialogs[0].find("open-file \""), std::string::npos) << hostDialogs[0];
    // Filter and path are searched as one text, which also checks that the choice is recorded
    // directly behind the filter. The path is first converted to the host's form, the form used in
    // the record.
    EXPECT_NE(hostDialogs[0].find("*.ASC " + StandIn::ToUtf8(StandIn::ToHostPath(
                                                  (data_ / "grid.asc").string()))),
              std::string::npos)
        << hostDialogs[0];
}

TEST_F(ImportEntriesTest, LocatorDoesNothingOutsideAWorksheet)
{
    GlobalSettingsCls settings;
    settings.Reset();
    DoSOSILocator(settings);
    EXPECT_TRUE(FakeCallNames().empty());
    EXPECT_TRUE(StandIn::ShownDialogs().empty());
    EXPECT_TRUE(StandIn::ShownHostDialogs().empty());
}

TEST_F(ImportEntriesTest, ShapeReaderResetEmptiesEveryList)
{
    ShpReaderRec reader;
    reader.path = MV_String("C:\\data\\roads.shp");
    reader.readPosition = 100;
    // Marks deep inside both headers, so that a reset which clears just the path and the position
    // would be noticed.
    reader.fileHeader[103] = 7;
    reader.recordHeader[7] = 7;
    reader.points.Insert(GISPointShape(), -1);
    reader.polygonsZ.Insert(GISPolyZ(), -1);
    reader.multipatches.Insert(GISMultiPatch(), -1);
    ResetShapeImportData(reader);
    EXPECT_EQ(reader.path.length, 0u);
    EXPECT_EQ(reader.readPosition, 0);
    EXPECT_EQ(reader.fileHeader[103], 0);
    EXPECT_EQ(reader.recordHeader[7], 0);
    // Counts cannot be negative, so a sum of zero means that each of the three lists is empty.
    EXPECT_EQ(reader.points.count + reader.polygonsZ.count + reader.multipatches.count, 0);
}

// The library folder service of the part cases: re-adds the case's library folder and counts
// the lookups that missed.
struct LibraryFolderService {
    std::string folder;
    int calls = 0;
};
// The service is a plain function without access to the fixture, so the folder and the count of
// the current case reach it through this global.
LibraryFolderService libraryFolder;

// The folder added back still lacks the part that was looked for. The lookup therefore goes on to
// the chooser, which is the path the cases with a missing part want to see.
bool ReAddLibraryFolder(bool /*checkActive*/)
{
    ++libraryFolder.calls;
    return StandIn::AddLibraryFolder(libraryFolder.folder);
}

class ImportEntriesPartsTest : public ImportEntriesTest {
protected:
    void TearDown() override
    {
        // Taken out before the base tear-down, so that lookups in later tests no longer reach the
        // counter in this file.
        SetLibPartLookupServices({});
        ImportEntriesTest::TearDown();
    }
    // Only the named parts of the build's library folder are active, in a folder of the case's
    // own that the service re-adds; lookups alert through the add-on's alert.
    void UseLibraryWith(const std::vector<const char*>& parts)
    {
        const fs::path folder = prefs_ / "library";
        // The test calls this once per case, and a part copied for the previous case must not
        // remain in the folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path build = GLEBIXON_BUILD_DIR "/VEQ_Library";
        for (const char* part : parts) {
            const std::string file = std::string(part) + ".gsm";
            fs::copy_file(build / file, folder / file);
        }
        // The build's folder holds the parts that a case leaves out. As long as it is active they
        // would be found there and nothing would be missing.
        ASSERT_TRUE(StandIn::RemoveLibraryFolder(build.string()));
        ASSERT_TRUE(StandIn::AddLibraryFolder(folder.string()));
        // Checks the set-up itself: each part has to be found exactly when the case lists it. A
        // wrong library then fails here and not later as a puzzling import result.
        for (const char* part : {"SOSI OBJECT", "SOSI_COORDINATE_LOCATOR"}) {
            // Compared as strings, because comparing two character pointers would compare
            // addresses.
            const bool held = std::find_if(parts.begin(), parts.end(), [&](const char* p) {
                                  return std::string(p) == part;
                              }) != parts.end();
            ASSERT_EQ(FindLibPartIndexByName(MV_String(part), 4) > 0, held) << part;
        }
        // Set after the lookups above, so the count covers the command alone.
        libraryFolder = {folder.string(), 0};
        LibPartLookupServices services;
        services.ensureLibraryFolder = ReAddLibraryFolder;
        services.showAlertBox = ShowAlertBox;
        SetLibPartLookupServices(services);
    }
};

// The 2D import needs neither part and stays in its window; the terrain and object imports look
// theirs up first, and a part still missing after the folder is re-added and the chooser is
// cancelled ends the import before the file choice.
TEST_F(ImportEntriesPartsTest, MissingPartsEndOnlyTheImportsThatNeedThem)
{
    struct PartCase {
        const char* name;
        void (*entry)(GlobalSettingsCls& settings);
        std::vector<const char*> parts;  // the parts the library holds
        std::vector<std::string> answers;
        std::vector<Queued> outcomes;
        std::vector<std::string> calls;
        int missed;       // lookups that missed: each re-adds the folder and shows the chooser
        bool floorPlan;   // the import switched from the worksheet to the floor plan
        Int32 zooms;
    };
    const char* const Object = "SOSI OBJECT";
    const char* const Locator = "SOSI_COORDINATE_LOCATOR";
    const std::string Objects = "dialog 32538: click 9";
    const std::string TerrainStep = "dialog 32538: click 8";
    const std::string NoFiles = "file cancel";
    // With both parts missing the import ends at the first, so one miss is expected and not two.
    // The switch to the floor plan comes after the lookups and before the file choice, which is
    // why the rows that cancel the file choice still end on the floor plan.
    const PartCase cases[] = {
        {"2D: created without either part, in the worksheet",
         DoSOSIImport2D,
         {},
         {"files " + data_.string() + "/map.sos", "dialog 32542: click 1",
          "dialog 32540: click 1"},
         {},
         {},
         0, false, 1},
        {"terrain: locator missing", DoSOSIImport, {Object}, {TerrainStep}, {}, {}, 1, false, 0},
        {"terrain: the object part is not needed", DoSOSIImport, {Locator},
         {TerrainStep, NoFiles}, {}, {}, 0, true, 0},
        {"objects: locator missing", DoSOSIImport, {Object}, {Objects}, {}, {}, 1, false, 0},
        {"objects: object part missing", DoSOSIImport, {Locator}, {Objects}, {}, {}, 1, false,
         0},
        {"objects: both missing, ends at the first", DoSOSIImport, {}, {Objects}, {}, {}, 1,
         false, 0},
        {"objects: both there", DoSOSIImport, {Object, Locator}, {Objects, NoFiles}, {}, {}, 0,
         true, 0},
        {"shapefile objects: the template part missing", DoShapefileImport, {},
         {"dialog 32530: click 5"}, {}, {}, 1, false, 0},
    };
    const std::string chooser = "folder \"Glebixon: Library Selection\" cancel";
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServeResources();
        ResetFakes();
        // The ASSERTs inside the helper leave just the helper. This wrapper ends the test as well
        // when one of them has failed.
        ASSERT_NO_FATAL_FAILURE(UseLibraryWith(c.parts));
        // Each case starts in a worksheet, so that a switch to the floor plan, or its absence, can
        // be seen at the end.
        StandIn::HostEnvironment().windowType = APIWind_WorksheetID;
        // The steps or choice dialog comes before the parts are looked up, the file choice after.
        if (!c.answers.empty())
            Answer(c.answers[0]);
        // Each miss needs two answers, the cancelled folder chooser and the alert. They have to
        // stand between the first dialog and the file choice, in the order in which the command
        // asks.
        for (int i = 0; i < c.missed; ++i) {
            Answer("folder cancel");
            Answer("alert");
        }
        for (size_t i = 1; i < c.answers.size(); ++i)
            Answer(c.answers[i]);
        for (const Queued& q : c.outcomes)
            QueueFakeOutcome(q.operation, q.outcome);
        GlobalSettingsCls settings;
        settings.Reset();
        c.entry(settings);

        EXPECT_EQ(FakeCallNames(), c.calls);
        EXPECT_EQ(libraryFolder.calls, c.missed);
        std::vector<std::string> folders;  // the file dialogs aside
        // A search backwards from position 0 matches at the start of the text or not at all, so
        // this asks whether the entry begins with "open-file".
        for (const std::string& shown : StandIn::ShownHostDialogs())
            if (shown.rfind("open-file", 0) != 0)
                folders.push_back(shown);
        EXPECT_EQ(folders, std::vector<std::string>(size_t(c.missed), chooser));
        EXPECT_EQ(Alerts(),
                  std::vector<std::string>(size_t(c.missed), "Attention: Library not loaded."));
        EXPECT_EQ(StandIn::CurrentWindow(),
                  c.floorPlan ? APIWind_FloorPlanID : APIWind_WorksheetID);
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        EXPECT_EQ(StandIn::ZoomRequests(), c.zooms);
        EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>());
    }
    // The host environment outlives the loop, so the window is put back to the floor plan after
    // the last case.
    StandIn::HostEnvironment().windowType = APIWind_FloorPlanID;
}

}  // namespace

namespace {

class LocatorTest : public ImportEntriesTest {
protected:
    // Point inputs have a queue of their own beside the dialog answers. A text that cannot be
    // parsed fails the test and queues nothing.
    static void Input(const std::string& text)
    {
        StandIn::InputAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseInputAnswer(text, &answer, &error)) << error;
        StandIn::QueueInputAnswer(answer);
    }
};

// The four runs build on each other. A cancelled input leaves no locator, the second run places
// one, the third is refused because one exists, and the fourth edits it because it is selected.
// Changing their order changes what each run meets.
TEST_F(LocatorTest, PlacedOnceInAWorksheetThenRefusedAndEditedWhenSelected)
{
    StandIn::HostEnvironment().windowType = APIWind_WorksheetID;
    GlobalSettingsCls settings;
    settings.Reset();
    // A cancelled point input places nothing; without the grid's snap no filter is set.
    Answer("tool-settings: ok");
    Input("cancel");
    DoSOSILocator(settings);
    EXPECT_TRUE(StandIn::ElementList(API_ObjectID).empty());
    // The record of inputs grows over the test, so the first run is entry 0 here and the second is
    // entry 1 below.
    ASSERT_EQ(StandIn::ShownInputs().size(), 1u);
    EXPECT_FALSE(StandIn::ShownInputs()[0].changeFilter);

    // With the grid's neighbour snap the input's filter is switched on; the locator lands at the
    // clicked point.
    StandIn::SetGridNeighbourSnap(true);
    Answer("tool-settings: ok");
    Input("point 5 7");
    DoSOSILocator(settings);
    // The snap is a setting of the host and not of the command, so it is switched off again as
    // soon as the run that needs it is over.
    StandIn::SetGridNeighbourSnap(false);
    ASSERT_EQ(StandIn::ShownInputs().size(), 2u);
    EXPECT_TRUE(StandIn::ShownInputs()[1].changeFilter);
    EXPECT_EQ(StandIn::ShownInputs()[1].prompt,
              "Define the position of the Coordinate Locator object");
    const std::vector<API_Guid> objects = StandIn::ElementList(API_ObjectID);
    ASSERT_EQ(objects.size(), 1u);
    API_Element placed{};
    ASSERT_TRUE(StandIn::GetElement(objects[0], &placed));
    EXPECT_DOUBLE_EQ(placed.object.pos.x, 5.0);
    EXPECT_DOUBLE_EQ(placed.object.pos.y, 7.0);
    EXPECT_TRUE(placed.object.useObjPens);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>());

    // None selected and one placed: message 69.
    Answer("alert");
    DoSOSILocator(settings);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Just insert the Coordinate Locator object!"});
    EXPECT_EQ(StandIn::ElementList(API_ObjectID).size(), 1u);

    // Selected: read, the locator dialog, written back in one undoable change.
    StandIn::SetSelection(objects);
    Answer("dialog 32541: click 1");
    DoSOSILocator(settings);
    EXPECT_EQ(FakeCallNames(),
              std::vector<std::string>());
    EXPECT_EQ(StandIn::ShownDialogs().back().id, 32541);
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    // Still the one alert from the refused run, as the record is not cleared between the runs.
    EXPECT_EQ(Alerts().size(), 1u) << "no message after the edit";
}

// The edit writes the memo back with the model's ChangeElementMemo, which asks the host to change
// the locator's parameters: without that host function the change fails and the edit shows
// message 43.
TEST_F(LocatorTest, EditWritesTheMemoThroughTheHost)
{
    StandIn::HostEnvironment().windowType = APIWind_WorksheetID;
    GlobalSettingsCls settings;
    settings.Reset();
    Answer("tool-settings: ok");
    Input("point 5 7");
    DoSOSILocator(settings);
    const std::vector<API_Guid> objects = StandIn::ElementList(API_ObjectID);
    ASSERT_EQ(objects.size(), 1u);

    // Blanked after the locator has been placed, and followed by a new table, because the gap
    // takes effect when a table is built. Placing therefore still works and the later write-back
    // is what fails.
    StandIn::BlankSlot(Slot_Element_ChangeParameters);
    table_ = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table_.data());
    StandIn::SetSelection(objects);
    Answer("dialog 32541: click 1");
    // The alert is queued behind the dialog's OK: the locator can still be read and shown, and the
    // failure appears when its values are written back.
    Answer("alert");
    DoSOSILocator(settings);
    EXPECT_EQ(FakeCallNames(),
              std::vector<std::string>());
    EXPECT_EQ(Alerts(), std::vector<std::string>{MessageText(43)});
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
}

}  // namespace
