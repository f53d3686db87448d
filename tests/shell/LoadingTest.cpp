// tests/shell/LoadingTest.cpp - both add-on builds loaded by the stand-in as the host loads them.
//
// Each case loads the real module file, binds it and calls its entry points in the host's
// order, with the environment and function table the case sets up.
#include "StandIn.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

namespace {

struct Build {
    const char* file;
    UInt32 interfaceVersion;
    UInt32 hostVersion;
    const char* name;
    const char* marker;  // the suite marker file of this host version
};

// Written out as literals and not taken from the add-on's headers, so a module built with the
// wrong version or name fails. The marker name differs too, which shows that a build deletes the
// file of its own host version.
const Build kBuilds[] = {
    {"libglebixon22.so", 0x160001, 22000, "Glebixon 1.1 (AC220)", "Glebixon_10_22.sui"},
    {"libglebixon21.so", 0x150001, 21000, "Glebixon 1.1 (AC210)", "Glebixon_10_21.sui"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Build.
// Without it a failure message would show the struct as raw bytes.
void PrintTo(const Build& build, std::ostream* os)
{
    *os << build.file;
}

class LoadingTest : public ::testing::TestWithParam<Build> {
protected:
    void SetUp() override
    {
        // The name of a parametrised test contains a slash, as in "MissingHostFunctions/AC22", so
        // the path has two new levels and create_directories is needed to make both.
        prefs_ = std::filesystem::temp_directory_path() /
                 ("glebixon-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(prefs_);
        std::filesystem::create_directories(prefs_);
        // Assigning a default environment first drops settings of an earlier test, such as another
        // application id; only then is the preferences folder set.
        StandIn::HostEnvironment() = StandIn::Environment();
        StandIn::HostEnvironment().prefsFolder = prefs_.string();
        StandIn::ResetHost();
    }
    void TearDown() override
    {
        // The module is unloaded first, while the environment and folder it was started with still
        // exist.
        addOn_.Unload();
        StandIn::HostEnvironment() = StandIn::Environment();
        std::filesystem::remove_all(prefs_);
        scenario_failures::FailOnUnreported();
    }

    std::string ModulePath() const
    {
        return std::string(GLEBIXON_BUILD_DIR) + "/" + GetParam().file;
    }
    void Load()
    {
        std::string error;
        ASSERT_TRUE(addOn_.Load(ModulePath(), &error)) << error;
    }
    // Only the file's existence matters, not its content. The temporary stream closes at the end
    // of the statement, so the file is complete on return.
    void PutMarker() { std::ofstream(prefs_ / GetParam().marker) << "marker"; }
    bool MarkerExists() const { return std::filesystem::exists(prefs_ / GetParam().marker); }

    std::filesystem::path prefs_;
    StandIn::AddOn addOn_;
};

TEST_P(LoadingTest, BindingRecordDeclaresTheBuildsInterface)
{
    Load();
    std::string error;
    ASSERT_TRUE(addOn_.Bind(&error)) << error;
    const API_ExportedFuncs& funcs = addOn_.Exported();
    EXPECT_EQ(funcs.interfaceVersion, GetParam().interfaceVersion);
    EXPECT_EQ(funcs.hostVersion, GetParam().hostVersion);
    EXPECT_NE(funcs.checkEnvironment, nullptr);
    EXPECT_NE(funcs.registerInterface, nullptr);
    EXPECT_NE(funcs.initialize, nullptr);
    EXPECT_NE(funcs.freeData, nullptr);
    // The host filled the record with garbage first: every other byte must be zero again.
    const UInt8* bytes = reinterpret_cast<const UInt8*>(&funcs);
    // This loop and the next leave out bytes 0 to 3 and 8 to 43, 40 bytes in all: the room of two
    // 4-byte versions and four 8-byte function pointers.
    for (size_t at : {4, 5, 6, 7})
        EXPECT_EQ(bytes[at], 0) << "byte " << at;
    for (size_t at = 44; at < sizeof(funcs); ++at)
        EXPECT_EQ(bytes[at], 0) << "byte " << at;
}

TEST_P(LoadingTest, ModuleExportsOnlyTheBinding)
{
    void* module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_NE(dlsym(module, "GetExportedFuncAddrs"), nullptr);
    EXPECT_NE(dlsym(module, "SetImportedFuncAddrs"), nullptr);
    // The functions are looked up by their mangled names because dlsym compares symbols as stored;
    // a plain C++ name would give null even if the function were visible.
    for (const char* hidden : {"_Z16CheckEnvironmentP15API_EnvirParams", "_Z10Initializel",
                               "_Z8FreeDatav", "GlebixonResources"})
        EXPECT_EQ(dlsym(module, hidden), nullptr) << hidden << " is visible";
    dlclose(module);
}

TEST_P(LoadingTest, EntryPointsBeforeTheTableDoNothing)
{
    Load();
    std::string error;
    // The exported record is fetched but the host's table is withheld, so the entry points can be
    // called with nothing behind them. CheckEnvironment then answers 0, the same as a refusal, and
    // the other three give an error code.
    ASSERT_TRUE(addOn_.Bind(&error, /*handTable=*/false)) << error;
    PutMarker();
    EXPECT_EQ(addOn_.CheckEnvironment(), 0);
    EXPECT_EQ(addOn_.RegisterInterface(), GSErrCode(0x81060001));
    EXPECT_EQ(addOn_.Initialize(), GSErrCode(0x81060001));
    EXPECT_EQ(addOn_.FreeData(), GSErrCode(0x81060001));
    EXPECT_TRUE(StandIn::RegisteredMenus().empty());
    EXPECT_TRUE(MarkerExists()) << "nothing ran, so nothing was deleted";
}

TEST_P(LoadingTest, StartsAndRegistersInTheHostsOrder)
{
    Load();
    PutMarker();
    std::string error;
    ASSERT_TRUE(addOn_.Bind(&error)) << error;
    // 2 is the answer of an accepted start, against 0 for a refused one.
    EXPECT_EQ(addOn_.CheckEnvironment(), 2);
    EXPECT_FALSE(MarkerExists()) << "CheckEnvironment deletes the suite marker";
    EXPECT_EQ(addOn_.Name(), GetParam().name);
    EXPECT_EQ(addOn_.Description(), "Glebixon");

    ASSERT_EQ(addOn_.RegisterInterface(), NoError);
    const auto menus = StandIn::RegisteredMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].listId, 32501) << "the international menu list";
    EXPECT_EQ(menus[0].position, 13);
    EXPECT_EQ(menus[0].texts,
              (std::vector<std::string>{"Glebixon", "Show Glebixon Palette", "Language", "About..."}));
    EXPECT_TRUE(StandIn::BuiltInLibraryRegistered());

    ASSERT_EQ(addOn_.Initialize(), NoError);
    // Handlers are installed for seven lists although only 32501 was registered as a menu above.
    EXPECT_EQ(StandIn::MenuHandlerLists(),
              (std::vector<Int16>{32500, 32501, 32502, 32503, 32504, 32505, 32506}));
    const StandIn::InstalledNotifications n = StandIn::Notifications();
    EXPECT_TRUE(n.newElement);
    EXPECT_TRUE(n.elementObserver);
    EXPECT_TRUE(n.projectEvents);
    // -1 has every bit set, so no project event is masked out.
    EXPECT_EQ(n.projectEventMask, -1);
    EXPECT_TRUE(n.toolChange);
    for (Int16 list = 32500; list <= 32506; ++list)
        EXPECT_EQ(StandIn::SendMenuCommand(list, 1), NoError) << "list " << list;

    // Put back because CheckEnvironment has already deleted the first one; otherwise the check
    // after FreeData would pass without FreeData doing anything.
    PutMarker();
    EXPECT_EQ(addOn_.FreeData(), NoError);
    EXPECT_FALSE(MarkerExists()) << "FreeData deletes the suite marker";
}

TEST_P(LoadingTest, RefusesEveryApplicationButTheMainOne)
{
    for (Int32 appId : {0, 2, 5, -1}) {
        // Set before the module is loaded and started. The marker is also put back in each round,
        // since a refused start deletes it as well.
        StandIn::HostEnvironment().applicationId = appId;
        Load();
        PutMarker();
        std::string error;
        EXPECT_FALSE(addOn_.Start(&error)) << "application " << appId;
        EXPECT_EQ(addOn_.CheckEnvironment(), 0) << "application " << appId;
        EXPECT_FALSE(MarkerExists()) << "the marker is deleted all the same";
        EXPECT_TRUE(StandIn::RegisteredMenus().empty());
        addOn_.Unload();
    }
}

// A missing host function fails the entry point that needs it with the missing-function code,
// and the entry point stops at the step of the start-up that needs it.
TEST_P(LoadingTest, MissingHostFunctions)
{
    // The two results show which entry point failed, and the three flags show how far it had got.
    struct Case {
        Int32 blank;
        GSErrCode registerResult;
        GSErrCode initializeResult;
        bool libraryRegistered;
        bool projectEvents;
        bool toolChange;
    };
    const GSErrCode missing = GSErrCode(0x81060387);
    // The rows fix the order of the steps. Without the menu call the library is not registered
    // either, so the menu comes first. In Initialize the handlers precede project events, which
    // precede tool changes: a missing tool-change call leaves project events installed. A missing
    // Slot_Environment stops nothing.
    const Case cases[] = {
        {Slot_Register_Menu, missing, NoError, false, true, true},
        {Slot_Register_BuiltInLibrary, missing, NoError, false, true, true},
        {Slot_Install_MenuHandler, NoError, missing, true, false, false},
        {Slot_Notify_CatchProjectEvent, NoError, missing, true, false, false},
        {Slot_Notify_CatchToolChange, NoError, missing, true, true, false},
        {Slot_Environment, NoError, NoError, true, true, true},
    };
    for (const Case& c : cases) {
        // Blanked before binding, which hands the table over. Rows must not affect each other: the
        // third expects the library registered although the second blanked that very call.
        StandIn::BlankSlot(c.blank);
        Load();
        std::string error;
        ASSERT_TRUE(addOn_.Bind(&error)) << error;
        EXPECT_EQ(addOn_.CheckEnvironment(), 2) << "slot " << c.blank;
        EXPECT_EQ(addOn_.RegisterInterface(), c.registerResult) << "slot " << c.blank;
        EXPECT_EQ(StandIn::BuiltInLibraryRegistered(), c.libraryRegistered) << "slot " << c.blank;
        EXPECT_EQ(addOn_.Initialize(), c.initializeResult) << "slot " << c.blank;
        EXPECT_EQ(StandIn::Notifications().projectEvents, c.projectEvents) << "slot " << c.blank;
        EXPECT_EQ(StandIn::Notifications().toolChange, c.toolChange) << "slot " << c.blank;
        addOn_.Unload();
    }
}

// The lambda supplies the suffix of each test name, AC22 or AC21. GoogleTest requires these
// suffixes to be unique and free of characters such as dots, so the file name could not serve.
INSTANTIATE_TEST_SUITE_P(BothBuilds, LoadingTest, ::testing::ValuesIn(kBuilds),
                         [](const auto& param) {
                             return std::string(param.param.hostVersion == 22000 ? "AC22" : "AC21");
                         });

}  // namespace
