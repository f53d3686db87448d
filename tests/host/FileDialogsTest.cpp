// tests/host/FileDialogsTest.cpp - the open, save and multiple-open dialogs answered by the
// scripted user, their records, and the grid settings and zoom requests.
#include "HostFileDialogs.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInFileDialogs.h"
#include "StandInTesting.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the open, save and multiple-open dialogs with answers queued beforehand, and compares the
// result, the chosen paths, the dialog's record and the scenario failures with a table. A case
// resets the host and drains the failures, parses and queues one answer, makes one call and resets
// again, because an answer still in the queue is reported only by that reset. A second test
// reaches the grid settings and the zoom requests through the host's function table. Both depend
// on the host's global state, so the fixture resets it before and after.
enum class Call { Open, Save, Many };

struct Case {
    const char* name;
    Call call;
    std::string answer;                  // "{d}" stands for the test's folder
    bool result;
    std::vector<std::string> chosen;     // names in the test's folder
    std::string record;                  // after the dialog's "KIND \"TITLE\" *.EXT"
    bool reported;                       // a scenario failure is reported
    bool leftover = false;               // the answer is left, reported when the host resets
};

// The folder carries the process id, so test processes running side by side do not share it. The
// cases rely on none.txt, new.txt and the folder nowhere not being created here.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        // Taken after the reset, which can itself report a leftover answer; the other order would
        // carry that report into the test.
        StandIn::TakeScenarioFailures();
        folder_ = fs::temp_directory_path() / ("standin-files-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "sub");
        for (const char* name : {"a.txt", "b.sos", "c.sos"})
            std::ofstream(folder_ / name) << "x";
    }
    void TearDown() override
    {
        // Comes before the check, so that a failure reported by the reset is already there when
        // the check runs.
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
        fs::remove_all(folder_);
    }
    std::string Host(const std::string& name) const
    {
        return StandIn::ToUtf8(StandIn::ToHostPath((folder_ / name).string()));
    }
    // Each round searches from the start, so the loop ends only as long as the folder's own path
    // contains no "{d}". An answer for two files takes two rounds.
    std::string Resolved(std::string text) const
    {
        for (size_t at; (at = text.find("{d}")) != std::string::npos;)
            text.replace(at, 3, folder_.string());
        return text;
    }
    fs::path folder_;
};

// Callback of the multiple-open dialog: userData must point to the caller's vector, which grows by
// one path per call and so keeps the order of the calls.
void Receive(void* userData, const IO::Location* file)
{
    static_cast<std::vector<std::u16string>*>(userData)->push_back(file->GetPath());
}

TEST_F(FileDialogsTest, AnswersChooseCancelOrAreRefused)
{
    // A refused path looks like a cancelled dialog to the caller and in the record; only the
    // reported failure tells them apart. In the last case the dialog finds no answer of its own
    // kind, so there are two reports: one from the dialog and one from the reset that finds the
    // answer still queued.
    const Case cases[] = {
        {"open a file", Call::Open, "file {d}/a.txt", true, {"a.txt"}, " a.txt", false},
        {"open cancelled", Call::Open, "file cancel", false, {}, " cancel", false},
        {"open a missing file", Call::Open, "file {d}/none.txt", false, {}, " cancel", true},
        {"open a folder", Call::Open, "file {d}/sub", false, {}, " cancel", true},
        {"save a new file", Call::Save, "file {d}/new.txt", true, {"new.txt"}, " new.txt", false},
        {"save into no folder", Call::Save, "file {d}/nowhere/new.txt", false, {}, " cancel",
         true},
        {"several files", Call::Many, "files {d}/b.sos {d}/c.sos", true, {"b.sos", "c.sos"},
         " b.sos | c.sos", false},
        {"several cancelled", Call::Many, "files cancel", false, {}, " cancel", false},
        {"one answer for another dialog", Call::Many, "file {d}/b.sos", false, {},
         " unannounced", true, true},
    };
    const DGFileFilter filter{u"SOSI Files", "SOS"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::ResetHost();
        StandIn::TakeScenarioFailures();
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(Resolved(c.answer), &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
        std::vector<std::u16string> chosen;
        bool result = false;
        IO::Location file;
        switch (c.call) {
        case Call::Open:
            result = DGOpenFileDialog(u"Open...", &filter, nullptr, &file);
            break;
        case Call::Save:
            // The title is null here, and the record is expected to show "Save" in its place.
            result = DGSaveFileDialog(nullptr, &filter, nullptr, u"new.txt", &file);
            break;
        case Call::Many:
            result = DGOpenFilesDialog(u"Open...", &filter, nullptr, Receive, &chosen);
            break;
        }
        // The single dialogs fill one location, which is read only after success, so a cancelled
        // case compares an empty list.
        if (c.call != Call::Many && result)
            chosen.push_back(file.GetPath());
        EXPECT_EQ(result, c.result);
        std::vector<std::string> expected;
        for (const std::string& name : c.chosen)
            expected.push_back(Host(name));
        std::vector<std::string> got;
        for (const std::u16string& path : chosen)
            got.push_back(StandIn::ToUtf8(path));
        EXPECT_EQ(got, expected);
        const char* head = c.call == Call::Open   ? "open-file \"Open...\" *.SOS"
                           : c.call == Call::Save ? "save-file \"Save\" *.SOS"
                                                  : "open-files \"Open...\" *.SOS";
        // The table has bare names where the record has host paths. The search includes the space
        // before the name and the replacement starts after it, so " b.sos | c.sos" keeps its
        // separators.
        std::string record = c.record;
        for (const std::string& name : c.chosen)
            if (const size_t at = record.find(" " + name); at != std::string::npos)
                record.replace(at + 1, name.size(), Host(name));
        ASSERT_EQ(StandIn::ShownHostDialogs().size(), 1u);
        EXPECT_EQ(StandIn::ShownHostDialogs()[0], head + record);
        // Taking the failures here empties the list, so what is read after the next reset comes
        // from that reset alone.
        EXPECT_EQ(StandIn::TakeScenarioFailures().empty(), !c.reported);
        StandIn::ResetHost();
        EXPECT_EQ(StandIn::TakeScenarioFailures(),
                  c.leftover ? std::vector<std::string>{"an announced file dialog was never shown"}
                             : std::vector<std::string>{});
    }
    // A filter of several extensions shows each; none shows every file.
    const struct {
        const char* extension;
        const char* shown;
    } patterns[] = {{"TXT;XYZ;CSV", "*.TXT;*.XYZ;*.CSV"}, {"", "*.*"}, {";ASC;", "*.ASC"}};
    for (const auto& p : patterns) {
        StandIn::ResetHost();
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer("file cancel", &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
        // Extensions are split at semicolons and empty pieces are dropped, so ";ASC;" shows a
        // single pattern.
        const DGFileFilter several{u"Text Files", p.extension};
        IO::Location file;
        EXPECT_FALSE(DGOpenFileDialog(u"Open...", &several, nullptr, &file));
        ASSERT_EQ(StandIn::ShownHostDialogs().size(), 1u);
        EXPECT_EQ(StandIn::ShownHostDialogs()[0],
                  std::string("open-file \"Open...\" ") + p.shown + " cancel");
    }
    // Bad answers are refused when they are announced.
    for (const char* bad : {"file", "file a b", "files"}) {
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_FALSE(StandIn::ParseDialogAnswer(bad, &answer, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(FileDialogsTest, GridReportsTheSnapFlagAndZoomsAreCounted)
{
    std::vector<void*> table = StandIn::BuildFunctionTable(0x160001);
    using Coded = GSErrCode (*)(API_Token, Int32, void*, void*);
    // The table holds untyped pointers and the cast checks nothing, so Coded must match the
    // signature of the function in this slot.
    const auto database = reinterpret_cast<Coded>(table[size_t(Slot_Database)]);
    const auto automate = reinterpret_cast<Coded>(table[size_t(Slot_Automate)]);
    API_GridType grid{};
    ASSERT_EQ(database(0, APICode("GGRI"), &grid, nullptr), NoError);
    EXPECT_EQ(grid.neighbourSnap, 0);
    EXPECT_GT(grid.snapStepX, 0.0);
    StandIn::SetGridNeighbourSnap(true);
    ASSERT_EQ(database(0, APICode("GGRI"), &grid, nullptr), NoError);
    // Reads byte 47 of the record instead of the field, which also pins down where the flag lies
    // in the layout.
    EXPECT_EQ(reinterpret_cast<const UInt8*>(&grid)[47], 1);
    StandIn::SetGridNeighbourSnap(false);
    EXPECT_EQ(database(0, APICode("GGRI"), nullptr, nullptr), APIERR_BADPARS);

    EXPECT_EQ(StandIn::ZoomRequests(), 0);
    EXPECT_EQ(automate(0, APICode("ZOOM"), nullptr, nullptr), NoError);
    EXPECT_EQ(automate(0, APICode("ZOOM"), nullptr, nullptr), NoError);
    EXPECT_EQ(StandIn::ZoomRequests(), 2);
    StandIn::ResetHost();
    EXPECT_EQ(StandIn::ZoomRequests(), 0);
}

}  // namespace
