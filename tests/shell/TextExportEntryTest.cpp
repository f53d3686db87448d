// tests/shell/TextExportEntryTest.cpp - the export's palette entry on one terrain: a name without
// .TXT asks again, cancel ends silently, a file that cannot be written is reported and left
// out, and a written file is announced.
#include "common/ResString.h"
#include "shell/AddOnState.h"
#include "shell/CommandEntries.h"

#include "InProcessAddOn.h"
#include "StandInFiles.h"
#include "StandInProject.h"

#include "tests/terrain/TerrainMeshes.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A std::u16string must not be built from a null pointer, so a string without a buffer is read
// from an empty literal; its length is expected to be 0 then.
std::string Utf8(const MV_String& text)
{
    return StandIn::ToUtf8(std::u16string(text.buffer != nullptr ? text.buffer : u"",
                                          text.length));
}

class TextExportEntryTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        StandIn::NewProject();
        folder_ = prefs_ / "export";
        fs::create_directories(folder_);
        terrain_meshes::TerrainMesh mesh;
        // Four corners as x, y, z; the export writes them in this order, one line each.
        mesh.corners = {{0, 0, 1}, {10, 0, 2}, {10, 5, 3}, {0, 5, 4}};
        ASSERT_NE(terrain_meshes::DrawTerrainMesh(mesh), APINULLGuid);
    }
    void TearDown() override
    {
        // An injected error may have uses left, so it is stopped before the base class tears down.
        StandIn::StopFileErrors();
        InProcessAddOn::TearDown();
    }
    // The texts of the alerts shown, the ids of the dialogs.
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        for (const StandIn::ShownDialog& dialog : StandIn::ShownDialogs())
            shown.push_back(dialog.alert ? dialog.largeText : std::to_string(dialog.id));
        return shown;
    }
    // Expected texts are read from the add-on's own list, so a reworded message does not break the
    // tests.
    static std::string Message(Int16 number) { return Utf8(LoadResString(32521, number)); }
    // Runs the export once on reset settings; the answers have to be queued before it, because its
    // dialogs ask while it runs.
    void Press()
    {
        GlobalSettingsCls settings;
        settings.Reset();
        DoTextExport(settings);
        EXPECT_EQ(StandIn::TakeScenarioFailures(), std::vector<std::string>{});
    }
    std::string Bytes(const std::string& name) const
    {
        // Binary mode keeps the CR LF line ends as written. A missing file gives an empty string.
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path folder_;
};

}  // namespace

TEST_F(TextExportEntryTest, WrongNameAskedAgainThenWritten)
{
    // Five answers are queued but three entries are expected below, since Shown does not list the
    // file choices.
    Answer("file " + (folder_ / "out.csv").string());
    Answer("alert");
    Answer("file " + (folder_ / "out.TXT").string());
    Answer("dialog 32567");
    Answer("alert");
    Press();
    EXPECT_EQ(Shown(), (std::vector<std::string>{Message(4), "32567",
                                                 Utf8(LoadResString(32541, 231))}));
    // The mesh's own corners with the preferences' three decimals, its level 0.
    EXPECT_EQ(Bytes("out.TXT"), "0.000\t0.000\t1.000\r\n10.000\t0.000\t2.000\r\n"
                                "10.000\t5.000\t3.000\r\n0.000\t5.000\t4.000\r\n");
    EXPECT_FALSE(fs::exists(folder_ / "out.csv"));
}

TEST_F(TextExportEntryTest, CancelledSilently)
{
    Answer("file cancel");
    Press();
    Answer("file " + (folder_ / "out.txt").string());
    Answer("dialog 32567: click 2");
    Press();
    // Both runs are in this list: the cancelled file choice added nothing, and the second run
    // stopped at the dialog without an alert.
    EXPECT_EQ(Shown(), std::vector<std::string>{"32567"});
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(TextExportEntryTest, UnwritableFileReported)
{
    Answer("file " + (folder_ / "out.txt").string());
    Answer("dialog 32567");
    Answer("alert");
    StandIn::InjectFileError(StandIn::FileOperation::Write, IO::IOErr_System, 10);
    Press();
    // Message 7 takes the place of the announcement, and the folder must stay empty, so a partly
    // written file would fail the test.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"32567", Message(7)}));
    EXPECT_TRUE(fs::is_empty(folder_));
}
