// tests/shell/StartupHelpersTest.cpp - the start-up helpers: paths, suite marker, environment.
//
// These run in-process against the stand-in's function table, bound the way the add-on's
// SetImportedFuncAddrs binds it.
#include "shell/EntryPoints.h"
#include "hostcalls/HostCalls.h"

#include "StandIn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Checks the helpers the add-on uses at start-up against a scripted host: cutting paths, naming
// and deleting the suite marker file, and asking for the host's variant and current window. The
// fixture gives every test an empty-handed host environment with its own preferences folder on
// disk and binds a function table. The tests then change single fields of that environment and
// compare the helpers' answers as UTF-8, which the function below produces from the string's
// 16-bit units.
std::string Utf8(const MV_String& s)
{
    std::u16string units;
    for (UInt32 i = 0; i < s.length; ++i)
        units.push_back(s.GetUniChar(i));
    return StandIn::ToUtf8(units);
}

class StartupHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number in the folder name keeps test processes running at the same time out
        // of each other's files.
        prefs_ = std::filesystem::temp_directory_path() /
                 ("glebixon-helpers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(prefs_);
        // The environment is reset before the folder is set; the other way round the reset would
        // wipe the path again.
        StandIn::HostEnvironment() = StandIn::Environment();
        StandIn::HostEnvironment().prefsFolder = prefs_.string();
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
    }
    void TearDown() override
    {
        // The table is unbound while table_ still exists, and the folder is removed with whatever
        // marker files a test left in it.
        HostInterface::BindTable(nullptr);
        StandIn::HostEnvironment() = StandIn::Environment();
        std::filesystem::remove_all(prefs_);
    }
    std::filesystem::path prefs_;
    std::vector<void*> table_;
};

TEST_F(StartupHelpersTest, CutLastPathComponent)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The separator goes together with the last name. A path that ends in a backslash has an empty
    // last name, so only the backslash is cut, and a text without a separator becomes empty.
    const Case cases[] = {
        {"C:\\Folder\\file.txt", "C:\\Folder"},
        {"C:\\a\\b\\c", "C:\\a\\b"},
        {"C:\\Folder\\", "C:\\Folder"},
        {"file.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        MV_String path(c.path);
        CutLastPathComponent(path);
        EXPECT_EQ(Utf8(path), c.expected) << c.path;
    }
    // The text alone cannot show whether a string is null or merely empty, so the buffer pointer
    // is checked as well. A null string must stay null.
    MV_String bare("file.txt");
    CutLastPathComponent(bare);
    EXPECT_NE(bare.buffer, nullptr) << "a bare name becomes the empty text, not the null string";
    MV_String null;
    CutLastPathComponent(null);
    EXPECT_EQ(null.buffer, nullptr);
}

TEST_F(StartupHelpersTest, SuiteMarkerPathAndDeletion)
{
    MV_String path;
    ASSERT_TRUE(SuiteMarkerPath(21, &path));
    // The expected path is put into the host's form, because the helper answers with backslashes
    // while the test creates its files through the local path.
    const std::string hostPrefs = StandIn::ToUtf8(StandIn::ToHostPath(prefs_.string()));
    EXPECT_EQ(Utf8(path), hostPrefs + "\\Glebixon_10_21.sui");
    ASSERT_TRUE(SuiteMarkerPath(22, &path));
    EXPECT_EQ(Utf8(path), hostPrefs + "\\Glebixon_10_22.sui");

    // At this point path names the 22 marker, so this is the file that the first deletion must
    // remove and the second must no longer find.
    std::ofstream(prefs_ / "Glebixon_10_22.sui") << "x";
    EXPECT_TRUE(DeleteFileAtLocation(path));
    EXPECT_FALSE(std::filesystem::exists(prefs_ / "Glebixon_10_22.sui"));
    EXPECT_FALSE(DeleteFileAtLocation(path)) << "a missing file is not deleted";
    EXPECT_FALSE(DeleteFileAtLocation(MV_String("C:"))) << "a location without a last name";
    EXPECT_FALSE(DeleteFileAtLocation(MV_String())) << "the null string";

    // Only the host's setting is cleared; prefs_ keeps the folder so that TearDown can still
    // remove it.
    StandIn::HostEnvironment().prefsFolder.clear();
    EXPECT_FALSE(SuiteMarkerPath(22, &path)) << "no preferences location";
}

TEST_F(StartupHelpersTest, DeleteSuiteMarkerUsesTheHostsMainVersion)
{
    // Both markers are created, so a deletion that took the wrong main version, or both, would
    // show.
    std::ofstream(prefs_ / "Glebixon_10_21.sui") << "x";
    std::ofstream(prefs_ / "Glebixon_10_22.sui") << "x";
    StandIn::AddOn addOn;  // serving the 21 build makes the host report main version 21
    std::string error;
    ASSERT_TRUE(addOn.Load(std::string(GLEBIXON_BUILD_DIR) + "/libglebixon21.so", &error)) << error;
    ASSERT_TRUE(addOn.Bind(&error, /*handTable=*/false)) << error;
    DeleteSuiteMarker();
    EXPECT_FALSE(std::filesystem::exists(prefs_ / "Glebixon_10_21.sui"));
    EXPECT_TRUE(std::filesystem::exists(prefs_ / "Glebixon_10_22.sui"));

    // With false the answer is the path of the loaded library itself, with true the folder that
    // contains it.
    const MV_String own = DataFolderPath(false);
    const MV_String folder = DataFolderPath(true);
    EXPECT_EQ(Utf8(own), StandIn::ToUtf8(StandIn::ToHostPath(GLEBIXON_BUILD_DIR "/libglebixon21.so")));
    EXPECT_EQ(Utf8(folder), StandIn::ToUtf8(StandIn::ToHostPath(GLEBIXON_BUILD_DIR)));
}

TEST_F(StartupHelpersTest, EnvironmentTests)
{
    struct Case {
        const char* variant;
        Int32 window;
        bool aut;
        bool worksheet;
    };
    // The variant must match exactly: small letters and a longer name beginning with AUT both
    // fail. The last row pairs another variant with a worksheet, which shows that the two answers
    // do not depend on each other.
    const Case cases[] = {
        {"AUT", APIWind_WorksheetID, true, true},
        {"aut", APIWind_FloorPlanID, false, false},
        {"AUTX", APIWind_3DModelID, false, false},
        {"INT", APIWind_WorksheetID, false, true},
    };
    for (const Case& c : cases) {
        StandIn::HostEnvironment().variant = c.variant;
        StandIn::HostEnvironment().windowType = c.window;
        EXPECT_EQ(IsAutHostVariant(), c.aut) << c.variant;
        EXPECT_EQ(IsWorksheetWindowCurrent(), c.worksheet) << c.window;
    }
    // The variant is set to AUT and the window is still the worksheet of the last case, so both
    // answers would be true with a bound table. The false ones can only come from the unbinding.
    StandIn::HostEnvironment().variant = "AUT";
    HostInterface::BindTable(nullptr);
    EXPECT_FALSE(IsAutHostVariant()) << "false when the host cannot say";
    EXPECT_FALSE(IsWorksheetWindowCurrent());
}

}  // namespace
