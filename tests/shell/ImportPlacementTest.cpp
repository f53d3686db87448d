// tests/shell/ImportPlacementTest.cpp - the placement of read points as survey points: phases of
// the process window, positions, heights, codes and running numbers, the limited import, the
// written-back point settings, one undo step, CreatingOwnElements, and failures that leave the
// project as it was.
//
// In-process against the stand-in with the 22 build's resources (the texts of the process
// window); the element-event handler of the shell receives the batches, the change dispatcher
// behind it clears the own-creation flag.
#include "shell/CommandEntries.h"
#include "shell/GlobalSettings.h"
#include "shell/Handlers.h"
#include "shell/Messages.h"

#include "hostcalls/HostCalls.h"

#include "import/AscGridReader.h"
#include "import/ImportFrame.h"
#include "import/PointPlacement.h"
#include "model/ElemTag.h"
#include "terrain/TerrainServices.h"

#include "tests/testing/FaultSweep.h"
#include "tests/testing/TagReading.h"

#include "InProcessAddOn.h"
#include "StandInFileDialogs.h"
#include "StandInLegacy.h"
#include "StandInProgress.h"
#include "StandInProject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Utf8(const MV_String& text)
{
    return StandIn::ToUtf8(std::u16string(text.buffer, text.length));
}

struct Placed {
    double x, y;
    Int16 pen, layer, story;
    double height;         // of the hotspot
    ElemInfo tag;
};

std::vector<Placed> PlacedPoints()
{
    std::vector<Placed> out;
    for (const API_Guid& guid : StandIn::ElementList(API_HotspotID)) {
        API_Element element{};
        EXPECT_TRUE(StandIn::GetElement(guid, &element));
        Placed p{element.hotspot.pos.x, element.hotspot.pos.y, element.hotspot.pen,
                 element.header.layer, element.header.floorInd, element.hotspot.height, {}};
        p.tag = tag_reading::TagOf(guid, ElemKindPoint);
        out.push_back(p);
    }
    return out;
}

// Whether the own-creation flag was set when the batch of the placement began.
bool flagAtBatch = false;
GSErrCode Handler(const API_NotifyElementType* event)
{
    if (event != nullptr && event->notifID == -1)
        flagAtBatch = CreatingOwnElements;
    return ElementEventHandler(event);
}

class ImportPlacementTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        Prepare();
    }
    void TearDown() override
    {
        ImportOffset = {0.0, 0.0};
        CreatingOwnElements = false;
        InProcessAddOn::TearDown();
    }
    // A fresh host with the handlers installed, the offset and flag cleared.
    void Prepare()
    {
        ServeResources();
        ASSERT_EQ(ACAPI_Notify_CatchNewElement(nullptr, Handler), NoError);
        ASSERT_EQ(ACAPI_Notify_InstallElementObserver(Handler), NoError);
        ImportOffset = {0.0, 0.0};
        CreatingOwnElements = false;
        flagAtBatch = false;
        global_.Clear();
    }
    static void AddPoint(TextFileCls& importer, double x, double y, double z, const char* code,
                         const char* comment = "")
    {
        TextFilePoint p;
        p.x = x;
        p.y = y;
        p.z = z;
        p.code = MV_String(code);
        p.comment = MV_String(comment);
        importer.finalPoints.Insert(p, -1);
    }
    static void FillGrid(ASCFile::ASCFileCls& importer, Int32 count, double base)
    {
        importer.points.SetSize(count, false);
        for (Int32 i = 0; i < count; ++i)
            importer.points.Records()[i] = {base + double(i % 500), base + double(i / 500),
                                            double(i % 100)};
    }
    PointSettings global_;
};

// 100000 points are one phase, 100001 two, the second of one point; 0 points none, and no undo
// step, rebuild or zoom. Each phase is titled with its count, and every point is a step.
TEST_F(ImportPlacementTest, PhasesOfOneHundredThousandPoints)
{
    const struct {
        Int32 points;
        std::vector<Int32> phases;
    } cases[] = {{100000, {100000}}, {100001, {100000, 1}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        Prepare();
        ASCFile::ASCFileCls importer;
        FillGrid(importer, c.points, 0.0);
        const Int32 zooms = StandIn::ZoomRequests();
        const Int32 rebuilds = StandIn::Rebuilds();
        const Int32 steps = StandIn::UndoDepth();
        ASSERT_TRUE(PlaceImportedPoints(importer, global_));
        EXPECT_EQ(PlacementPhases(c.points), Int32(c.phases.size()));
        EXPECT_EQ(StandIn::ElementList(API_HotspotID).size(), size_t(c.points));
        const std::vector<StandIn::ProgressWindow> windows = StandIn::ProgressWindows();
        const Int32 placed = c.points > 0 ? 1 : 0;
        EXPECT_EQ(StandIn::ZoomRequests(), zooms + placed);
        EXPECT_EQ(StandIn::Rebuilds(), rebuilds + placed);
        EXPECT_EQ(StandIn::UndoDepth(), steps + placed);
        EXPECT_FALSE(CreatingOwnElements);
        if (c.points == 0) {
            EXPECT_TRUE(windows.empty()) << "no phase, no window";
            continue;
        }
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0].title, "Glebixon");
        EXPECT_EQ(windows[0].phaseCount, Int32(c.phases.size()));
        ASSERT_EQ(windows[0].phases.size(), c.phases.size());
        for (size_t i = 0; i < c.phases.size(); ++i) {
            EXPECT_EQ(windows[0].phases[i].text,
                      "Creation... " + std::to_string(c.phases[i]) + " Points");
            EXPECT_EQ(windows[0].phases[i].maximum, c.phases[i]);
            EXPECT_EQ(windows[0].phases[i].value, c.phases[i]);
            EXPECT_EQ(windows[0].phases[i].values, c.phases[i]);
        }
        EXPECT_FALSE(windows[0].open);
    }
}

// Hotspots at height 0 on the current story with the importer's pen and layer, shifted by the
// import offset; the heights, codes and comments are in the tags. At projected coordinates.
TEST_F(ImportPlacementTest, PositionsHeightsCodesAndComments)
{
    ImportOffset = {512000.0, 6650000.0};
    TextFileCls importer;
    importer.pointSettings.pen = 5;
    importer.pointSettings.layer = 1;
    importer.pointSettings.number = 17;
    AddPoint(importer, 512034.125, 6650012.5, 1234.5, "TREE", "oak");
    AddPoint(importer, 512000.0, 6650000.0, -3.25, "", "");
    ASSERT_TRUE(PlaceTextFilePoints(importer, global_));
    const std::vector<Placed> placed = PlacedPoints();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].x, 34.125);
    EXPECT_EQ(placed[0].y, 12.5);
    EXPECT_EQ(placed[1].x, 0.0);
    EXPECT_EQ(placed[1].y, 0.0);
    for (const Placed& p : placed) {
        EXPECT_EQ(p.pen, 5);
        EXPECT_EQ(p.layer, 1);
        EXPECT_EQ(p.story, 0);
        EXPECT_EQ(p.height, 0.0);
    }
    EXPECT_EQ(Utf8(placed[0].tag.code), "TREE");
    EXPECT_EQ(Utf8(placed[0].tag.comment), "oak");
    EXPECT_NEAR(placed[0].tag.height, 1234.5, 1e-9);
    EXPECT_EQ(Utf8(placed[1].tag.code), "");
    EXPECT_NEAR(placed[1].tag.height, -3.25, 1e-9);
    // Overwrite code off: the running number stays; pen and layer go back to the settings.
    EXPECT_EQ(importer.pointSettings.number, 17);
    EXPECT_EQ(global_.pen, 5);
    EXPECT_EQ(global_.layer, 1);
    EXPECT_EQ(global_.number, 0);
}

// With overwrite code on every point gets the settings' code and the running number, which goes
// from 99999 to 0; the global settings take the code and the next number.
TEST_F(ImportPlacementTest, OverwriteCodeWrapsTheRunningNumber)
{
    TextFileCls importer;
    importer.overwriteCode = 1;
    importer.pointSettings.code = MV_String("PT");
    importer.pointSettings.number = 99998;
    for (int i = 0; i < 3; ++i)
        AddPoint(importer, 6.0e5 + i, 7.0e6, 10.0 + i, "OWN");
    ASSERT_TRUE(PlaceTextFilePoints(importer, global_));
    const std::vector<Placed> placed = PlacedPoints();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(Utf8(placed[0].tag.code), "PT99998");
    EXPECT_EQ(Utf8(placed[1].tag.code), "PT99999");
    EXPECT_EQ(Utf8(placed[2].tag.code), "PT0");
    EXPECT_EQ(importer.pointSettings.number, 1);
    EXPECT_EQ(global_.number, 1);
    EXPECT_EQ(Utf8(global_.code), "PT");
}

// A limited import places the points inside the area and on its edges, numbering only those.
TEST_F(ImportPlacementTest, LimitedImportKeepsTheEdges)
{
    for (double base : {0.0, 4.5e6}) {
        SCOPED_TRACE(base);
        Prepare();
        TextFileCls importer;
        importer.overwriteCode = 1;
        importer.pointSettings.code = MV_String("E");
        importer.limitedImport = 1;
        const double area[4] = {base + 10.0, base + 20.0, base + 30.0, base + 40.0};
        std::memcpy(importer.importArea, area, sizeof(area));
        AddPoint(importer, base + 10.0, base + 20.0, 1, "");     // lower corner
        AddPoint(importer, base + 9.999, base + 30.0, 2, "");    // left of it
        AddPoint(importer, base + 30.0, base + 40.0, 3, "");     // upper corner
        AddPoint(importer, base + 20.0, base + 40.001, 4, "");   // above it
        AddPoint(importer, base + 20.0, base + 30.0, 5, "");     // inside
        ASSERT_TRUE(PlaceTextFilePoints(importer, global_));
        const std::vector<Placed> placed = PlacedPoints();
        ASSERT_EQ(placed.size(), 3u);
        EXPECT_NEAR(placed[0].tag.height, 1.0, 1e-9);
        EXPECT_NEAR(placed[1].tag.height, 3.0, 1e-9);
        EXPECT_NEAR(placed[2].tag.height, 5.0, 1e-9);
        EXPECT_EQ(Utf8(placed[2].tag.code), "E2");
    }
}

// The whole placement is one undo step; while its batch is handled the own-creation flag is
// set, and the dispatcher clears it at the end of the batch.
TEST_F(ImportPlacementTest, OneUndoStepAndTheOwnCreationFlag)
{
    ASCFile::ASCFileCls importer;
    FillGrid(importer, 1200, 1.0e5);
    const Int32 depth = StandIn::UndoDepth();
    ASSERT_TRUE(PlaceImportedPoints(importer, global_));
    EXPECT_TRUE(flagAtBatch);
    EXPECT_FALSE(CreatingOwnElements);
    const std::vector<Int32> batch = StandIn::LastElementBatch();
    ASSERT_EQ(batch.size(), 1202u);
    EXPECT_EQ(std::count(batch.begin(), batch.end(), 1), 1200) << "only new-element events";
    EXPECT_EQ(StandIn::ElementList(API_HotspotID).size(), 1200u);
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::ElementList().empty());

    // A placement that creates nothing clears the flag itself.
    importer.limitedImport = 1;
    for (double& v : importer.importArea)
        v = -1.0;
    ASSERT_TRUE(PlaceImportedPoints(importer, global_));
    EXPECT_TRUE(StandIn::ElementList().empty());
    EXPECT_FALSE(CreatingOwnElements);
}

// A hotspot that cannot be created or tagged, at any point of the placement, or a failed
// allocation anywhere in it: either every point is placed, or the placement answers false with
// the project as it was (no hotspot, no undo step), the flag cleared and the running number
// not used up.
TEST_F(ImportPlacementTest, AFailurePartWayLeavesTheProjectAsItWas)
{
    TextFileCls importer;
    Int32 depth = 0;
    fault_sweep::Sweep sweep;
    const auto points = [&] {
        importer.finalPoints.Clear();
        importer.overwriteCode = 1;
        importer.pointSettings.code = MV_String("S");
        importer.pointSettings.number = 40;
        global_.number = 40;
        for (int i = 0; i < 5; ++i)
            AddPoint(importer, 2.0e5 + i, 5.0e6 - i, 100.0 + i, "C", "c");
    };
    sweep.setUp = [&] {
        Prepare();
        points();
        depth = StandIn::UndoDepth();
    };
    // A clean failure left the host as it was: only the inputs are put back.
    sweep.again = [&] {
        ImportOffset = {0.0, 0.0};
        flagAtBatch = false;
        global_.Clear();
        points();
    };
    sweep.operation = [&] { return PlaceTextFilePoints(importer, global_); };
    sweep.endedRight = [&] {
        const std::vector<Placed> placed = PlacedPoints();
        ASSERT_EQ(placed.size(), 5u);
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(Utf8(placed[i].tag.code), "S" + std::to_string(40 + i));
            EXPECT_NEAR(placed[i].tag.height, 100.0 + double(i), 1e-9);
        }
        EXPECT_EQ(global_.number, 45);
        EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
        EXPECT_FALSE(CreatingOwnElements);
    };
    sweep.cleanError = [&] {
        EXPECT_TRUE(StandIn::ElementList().empty());
        EXPECT_EQ(StandIn::UndoDepth(), depth);
        EXPECT_EQ(importer.pointSettings.number, 40);
        EXPECT_EQ(global_.number, 40);
        EXPECT_FALSE(CreatingOwnElements);
        for (const StandIn::ProgressWindow& window : StandIn::ProgressWindows())
            EXPECT_FALSE(window.open);
    };
    fault_sweep::SweepElementCalls(sweep, StandIn::ElementOperation::Create, APIERR_GENERAL);
    fault_sweep::SweepElementCalls(sweep, StandIn::ElementOperation::SetUserData, APIERR_GENERAL);
    fault_sweep::SweepAllocations(sweep);
}

// The text import end to end, the placement failing on the third point: message 43 and no
// hotspot.
TEST_F(ImportPlacementTest, TheEntryReportsAFailedPlacement)
{
    const fs::path file = prefs_ / "survey.xyz";
    std::ofstream(file) << "1\t2\t3\tA\n4\t5\t6\tB\n7\t8\t9\tC\n";
    Answer("file " + file.string());
    Answer("dialog 32568: click 1");
    Answer("dialog 32569: click 1");
    Answer("alert");
    StandIn::InjectElementErrorAfter(2, StandIn::ElementOperation::Create, APIERR_GENERAL);
    GlobalSettingsCls settings;
    settings.Reset();
    settings.point.layer = 1;  // the option dialog's OK wants a usable layer
    DoTextImport(settings);
    EXPECT_TRUE(StandIn::ElementList().empty());
    EXPECT_EQ(StandIn::InjectedElementErrors(), 1);
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().alert);
    EXPECT_EQ(shown.back().largeText, "Error while modifying/creating the object.");
    EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
}

// Every grid of the shared survey files through the grid import, its dialogs answered: the
// hotspots are the points the grid reader keeps, at their positions and with their heights, and
// one undo removes them all. Skipped when the files are not there.
TEST_F(ImportPlacementTest, SharedSurveyGrids)
{
    const fs::path dir = fs::path(GLEBIXON_TESTDATA_DIR) / "asc";
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no survey grids at " << dir;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        if (extension == ".ASC")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    Int32 placedAll = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        Prepare();
        // The reader's own reading with the options the import starts from.
        ASCFile::ASCFileCls reference;
        const std::u16string host = StandIn::ToHostPath(file.string());
        reference.path = MV_String("", MV_EncodingSystem);
        reference.path.AppendChars(host.data(), UInt32(host.size()));
        const bool read = ReadAscGridFile(reference, false);
        Answer("file " + file.string());
        Answer("dialog 32577: click 1");
        if (!read)
            Answer("alert");
        Answer("dialog 32569: click 1");
        GlobalSettingsCls settings;
        settings.Reset();
        settings.point.layer = 1;
        DoAscImport(settings);
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        const std::vector<Placed> placed = PlacedPoints();
        ASSERT_EQ(placed.size(), size_t(reference.points.count));
        for (size_t i = 0; i < placed.size(); ++i) {
            const ASCFile::ASCFilePoint& p = reference.points[Int32(i)];
            ASSERT_EQ(placed[i].x, p.x) << i;
            ASSERT_EQ(placed[i].y, p.y) << i;
            // Heights are kept in the tag's text with six significant digits.
            ASSERT_NEAR(placed[i].tag.height, p.z, 1e-5 * std::max(1.0, std::fabs(p.z))) << i;
        }
        placedAll += Int32(placed.size());
        if (!placed.empty()) {
            ASSERT_TRUE(StandIn::Undo());
        }
        EXPECT_TRUE(StandIn::ElementList(API_HotspotID).empty());
    }
    EXPECT_GT(placedAll, 0);
}

}  // namespace
