// tests/shell/LibraryFolderTest.cpp - the library folder, the font list and the legacy clean-up.
//
// In-process against the stand-in's function table: fonts, slabs and layers are set up through
// the host calls inside undo steps, then the list is built or the clean-up run. The library
// folder cases put the add-on file into a fresh folder and set up the host's active libraries.
#include "shell/LibraryFolder.h"
#include "common/SaveOnActiveLibraries.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "tests/common/ActiveLibrariesDouble.h"
#include "tests/model/ElemTagTestFixture.h"
#include "tests/testing/ProjectBuilders.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Sets up a small project through the host's function table, runs one library-folder function on
// it and compares the outcome with rows of expected values. The font and clean-up tests work on
// the project alone. The folder tests use a fixture that redirects the add-on's own location to a
// temporary folder, and two of them swap the library calls for a double that records what the host
// was asked. Rows share the fixture and the global FontList, so rows that change the project or
// the active libraries first rebuild their starting state.
const GS::UniChar kStep[] = {u'T', 0};

using LibraryFolderTest = BoundStandInTest;

// Runs the body as one undo step and hands back the error. Each call is a step of its own, so a
// slab or layer made by the helpers below can be undone separately from the clean-up.
GSErrCode InStep(const std::function<GSErrCode()>& body)
{
    return ACAPI_CallUndoableCommand(kStep, body);
}

void MakeAttribute(Int16 type, const char* name, Int16 flags)
{
    API_Attribute attribute;
    // Zeroing first means that the fields not set here reach the host as zero and not as leftover
    // stack contents.
    std::memset(&attribute, 0, sizeof(attribute));
    attribute.header.typeID = type;
    attribute.header.flags = flags;
    std::strcpy(attribute.header.name, name);
    // ASSERT_EQ leaves only this helper: the failure is recorded under the attribute's name and
    // the calling test goes on.
    ASSERT_EQ(InStep([&] { return ACAPI_Attribute_Create(&attribute); }), NoError) << name;
}

// Creates a slab whose info string is the given id and returns its guid. The creation is checked
// with EXPECT_EQ because the ASSERT forms can only be used in functions that return void.
API_Guid MakeSlab(const char16_t* id)
{
    API_Element slab = project_builders::Record(API_SlabID);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    GSHandle coords = BMAllocateHandle(Int32(5 * sizeof(API_Coord)), 0, 0);
    // Polygon arrays count from 1, so entry 0 is filler. The outline (0,0), (4,0), (4,4) repeats
    // its first point at the end, which gives nCoords 4 with 5 entries allocated; pends {0, 4}
    // then ends the single contour at coordinate 4.
    const API_Coord square[5] = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 0}};
    std::memcpy(*coords, square, sizeof(square));
    memo.coords = reinterpret_cast<API_Coord**>(coords);
    GSHandle pends = BMAllocateHandle(Int32(2 * sizeof(Int32)), 0, 0);
    const Int32 ends[2] = {0, 4};
    std::memcpy(*pends, ends, sizeof(ends));
    memo.pends = reinterpret_cast<Int32**>(pends);
    slab.slab.poly.nCoords = 4;
    slab.slab.poly.nSubPolys = 1;
    const std::u16string text(id);
    // The size covers the closing zero at two bytes a character: "GX30 Slab" has 9 characters, so
    // 20 bytes are allocated and copied.
    GSHandle info = BMAllocateHandle(Int32((text.size() + 1) * 2), 0, 0);
    std::memcpy(*info, text.c_str(), (text.size() + 1) * 2);
    memo.elemInfoString = reinterpret_cast<GS::UniChar**>(info);
    EXPECT_EQ(InStep([&] { return ACAPI_Element_Create(&slab, &memo); }), NoError);
    // The handles were allocated here and are released here, whether or not the creation
    // succeeded. The guid is read from the element record, which does not depend on the memo.
    ACAPI_DisposeElemMemoHdls(&memo);
    return slab.header.guid;
}

// Searches by type and name only, the rest of the header being zero. Any error from the search
// counts as "no such layer".
bool LayerExists(const char* name)
{
    API_Attr_Head head;
    std::memset(&head, 0, sizeof(head));
    head.typeID = API_LayerID;
    std::strcpy(head.name, name);
    return ACAPI_Attribute_Search(&head) == NoError;
}

// Copies the names out of the global FontList, so a later build cannot change them and a
// comparison covers order as well as content.
std::vector<std::string> FontNames()
{
    std::vector<std::string> names;
    for (Int32 i = 0; i < FontList.count; ++i)
        names.emplace_back(FontList[i].head.name);
    return names;
}

TEST_F(LibraryFolderTest, FontListSortedWithoutCaseEachNameOnce)
{
    struct Font {
        const char* name;
        Int16 flags;
    };
    // In the flagged row reading stops at Hidden, so Zapf and Bodoni, created after it, are
    // missing although Bodoni would sort second. The cut therefore follows the order of creation,
    // and sorting applies only to what was read before it.
    struct Case {
        const char* what;
        std::vector<Font> added;
        std::vector<std::string> expected;
    } cases[] = {
        {"the project's own fonts", {}, {"Arial", "Courier New", "Times New Roman", "Verdana"}},
        {"names differing only in case give one entry, the first read",
         {{"ARIAL", 0}, {"verdana", 0}, {"Bodoni", 0}},
         {"Arial", "Bodoni", "Courier New", "Times New Roman", "Verdana"}},
        // Flags above 0 end the list; flags below 0 do not.
        {"a flagged font ends the list",
         {{"Negative", -1}, {"Hidden", 1}, {"Zapf", 0}, {"Bodoni", 0}},
         {"Arial", "Courier New", "Negative", "Times New Roman", "Verdana"}},
    };
    for (const Case& c : cases) {
        // Runs the fixture's set-up again so that a row starts from the project's own fonts. The
        // flagged row depends on this: it expects no Bodoni, which the row before it added.
        SetUp();
        for (const Font& f : c.added)
            MakeAttribute(API_FontID, f.name, f.flags);
        EXPECT_TRUE(BuildFontList()) << c.what;
        EXPECT_EQ(FontNames(), c.expected) << c.what;
        // A second build replaces the list rather than adding to it.
        BuildFontList();
        EXPECT_EQ(FontNames(), c.expected) << c.what;
    }
}

TEST_F(LibraryFolderTest, FontListEmptyWithoutHost)
{
    // Fills the list first, so that the count of 0 at the end shows the build without a host
    // clearing old names. That build still reports success.
    BuildFontList();
    ASSERT_GT(FontList.count, 0);
    HostInterface::BindTable(nullptr);
    EXPECT_TRUE(BuildFontList());
    EXPECT_EQ(FontList.count, 0);
}

TEST_F(LibraryFolderTest, RemoveLegacyHelpersInOneStep)
{
    // The kept flags run parallel to the slabs. In the first row slabs 0 and 2 carry the exact id
    // and go; the lower-case id, the one with a trailing space and the empty one stay, so the id
    // is compared exactly.
    struct Case {
        const char* what;
        std::vector<const char16_t*> slabs;
        bool hiddenLayer;
        std::vector<bool> kept;
        Int32 steps;  // undo steps the clean-up adds
    } cases[] = {
        {"two legacy slabs go, a near match and others stay",
         {u"GX30 Slab", u"gx30 slab", u"GX30 Slab", u"GX30 Slab ", u""}, true,
         {false, true, false, true, true}, 1},
        {"only the layer", {u"Other"}, true, {true}, 1},
        {"only slabs", {u"GX30 Slab"}, false, {false}, 1},
        {"nothing to remove", {u"GX30", u"Slab"}, false, {true, true}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<API_Guid> guids;
        for (const char16_t* id : c.slabs)
            guids.push_back(MakeSlab(id));
        // A layer whose name merely begins with the legacy one is present in each row and must
        // survive, which rules out matching by prefix.
        MakeAttribute(API_LayerID, "Glebix Hidden Not", 0);
        if (c.hiddenLayer)
            MakeAttribute(API_LayerID, "Glebix Hidden", 0);
        // Read after the set-up, because making the slabs and layers runs undo steps too and only
        // those of the clean-up are to be counted.
        const Int32 depth = StandIn::UndoDepth();

        RemoveLegacyHelpers();

        EXPECT_EQ(StandIn::UndoDepth(), depth + c.steps) << c.what;
        for (size_t i = 0; i < guids.size(); ++i) {
            API_Element element;
            EXPECT_EQ(StandIn::GetElement(guids[i], &element), c.kept[i]) << c.what << " " << i;
        }
        EXPECT_FALSE(LayerExists("Glebix Hidden")) << c.what;
        EXPECT_TRUE(LayerExists("Glebix Hidden Not")) << c.what;
        // Slabs and layer must return together; had they been removed in two steps, one undo would
        // leave one kind missing. The row that removes nothing is left out, since an undo there
        // would take back the test's own set-up.
        if (c.steps == 1) {
            // The whole clean-up comes back with one undo.
            ASSERT_TRUE(StandIn::Undo()) << c.what;
            for (const API_Guid& guid : guids) {
                API_Element element;
                EXPECT_TRUE(StandIn::GetElement(guid, &element)) << c.what;
            }
            // Compared with the row's flag and not with true, because an undo cannot bring back a
            // layer the row never had.
            EXPECT_EQ(LayerExists("Glebix Hidden"), c.hiddenLayer) << c.what;
        }
    }
}

// --- the library folder ---------------------------------------------------------------------

std::u16string& OwnFile()
{
    // The function table holds plain function pointers, which cannot carry a fixture object. The
    // path reaches OwnLocation through this static instead.
    static std::u16string path;
    return path;
}

// Stands in for the host's own-location call and answers with the path in OwnFile, whatever the
// token.
GSErrCode OwnLocation(API_Token /*token*/, IO::Location* location)
{
    *location = IO::Location(OwnFile().c_str(), Int32(OwnFile().size()));
    return NoError;
}

// The add-on file lies in a fresh folder; the host's active libraries are the test's.
class LibraryFolderPlaceTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        // The process id keeps runs that go on at the same time apart, and remove_all clears
        // anything left under the same id.
        addOnFolder_ = std::filesystem::temp_directory_path() /
                       ("glebixon-libfolder-" + std::to_string(::getpid())) / "Add-Ons";
        std::filesystem::remove_all(addOnFolder_.parent_path());
        std::filesystem::create_directories(addOnFolder_);
        // Only the path is set here; the library folder is worked out from the folder part of it.
        OwnFile() = StandIn::ToHostPath((addOnFolder_ / "libglebixon22.so").string());
        // The slot is replaced after the base set-up and the table is bound again afterwards, so
        // the code under test asks OwnLocation for its place.
        table_[Slot_GetOwnLocation] = reinterpret_cast<void*>(&OwnLocation);
        HostInterface::BindTable(table_.data());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(addOnFolder_.parent_path());
        BoundStandInTest::TearDown();
    }
    // SetUp does not create this folder. Tests that need it on disk make it themselves, which lets
    // them cover the missing folder too.
    std::filesystem::path LibraryFolder() const { return addOnFolder_ / "VEQ_Library"; }
    std::u16string Ours() const { return StandIn::ToHostPath(LibraryFolder().string()); }
    std::filesystem::path addOnFolder_;
};

// Changes only the letters a to z; other characters in the path stay as they are.
std::u16string Upper(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return text;
}

// Turns a list into one readable line, so a failed comparison prints the paths and also catches a
// wrong order or count. Two paths give "a | b", an empty list gives "".
std::string Joined(const std::vector<std::u16string>& paths)
{
    std::string text;
    for (const std::u16string& path : paths)
        text += (text.empty() ? "" : " | ") + StandIn::ToUtf8(path);
    return text;
}

MV_String Path(const std::u16string& path)
{
    MV_String text("", MV_EncodingSystem);
    text.AppendChars(path.data(), UInt32(path.size()));
    return text;
}

TEST_F(LibraryFolderPlaceTest, EnsureAddsTheFolderOnlyWhenNeeded)
{
    const std::u16string ours = Ours();
    const ActiveLibraries::Library embedded = {u"C:\\Project\\Embedded", API_EmbeddedLibrary};
    // Shares only its last name with the add-on's folder, and that in another letter case.
    // EnsureLibraryFolder must still take it as active.
    const ActiveLibraries::Library other = {u"C:\\Shared\\veq_library", API_LocalLibrary};
    const ActiveLibraries::Library plain = {u"C:\\Lib", API_LocalLibrary};
    // The result and the request to the host are checked separately: a refused folder was asked
    // for and gives false, while a missing folder is never asked for and gives true. In the last
    // row the host would answer with an error, so a true result there also shows that it was not
    // called.
    struct Case {
        const char* what;
        bool folder;  // the library folder exists beside the add-on
        std::vector<ActiveLibraries::Library> active;
        bool checkActive;
        bool failRead;
        GSErrCode addAnswer;
        bool result;
        bool added;  // the host was asked to add the folder
    } cases[] = {
        {"already active under another letter case", true,
         {embedded, {Upper(ours), API_LocalLibrary}}, true, false, NoError, true, false},
        {"another folder of that name is active", true, {embedded, other}, true, false, NoError,
         true, false},
        {"not active yet", true, {embedded, plain}, true, false, NoError, true, true},
        {"the host refuses the folder", true, {plain}, true, false, IO::IOErr_NotFound, false,
         true},
        {"without the check it is added again", true, {{ours, API_LocalLibrary}}, false, false,
         NoError, true, true},
        {"the active libraries cannot be read", true, {}, true, true, NoError, true, true},
        {"the folder is missing", false, {plain}, true, false, NoError, true, false},
        {"the folder is missing, no check", false, {}, false, false, IO::IOErr_NotFound, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(LibraryFolder());
        if (c.folder)
            std::filesystem::create_directories(LibraryFolder());
        // Installed anew for each row before its fields are set. The rows rely on empty records at
        // this point: several in turn expect exactly one added folder, and the later ones expect
        // none.
        ActiveLibraries::Install(table_);
        ActiveLibraries::Host().libraries = c.active;
        ActiveLibraries::Host().failRead = c.failRead;
        ActiveLibraries::Host().addAnswer = c.addAnswer;

        EXPECT_EQ(EnsureLibraryFolder(c.checkActive), c.result);
        EXPECT_EQ(Joined(ActiveLibraries::Host().added), c.added ? Joined({ours}) : "");
        // Ensuring the folder may only add to the active libraries; it must not hand the host a
        // whole new list.
        EXPECT_TRUE(ActiveLibraries::Host().lists.empty());
    }
}

TEST_F(LibraryFolderPlaceTest, ReinstallPutsTheFolderLastOnce)
{
    const std::u16string ours = Ours();
    const ActiveLibraries::Library embedded = {u"C:\\Project\\Embedded", API_EmbeddedLibrary};
    const ActiveLibraries::Library builtIn = {u"C:\\Add-Ons\\Glebixon", API_BuiltInLibrary};
    // In the first row five libraries are active. The embedded and built-in ones are left out of
    // the new list, both folders named VEQ_Library are dropped, and ours is appended, leaving
    // C:\Lib and ours. After a failed read no list is sent, since one built from nothing would
    // drop C:\Lib.
    struct Case {
        const char* what;
        std::vector<ActiveLibraries::Library> active;
        bool failRead;
        std::vector<std::vector<std::u16string>> lists;  // what the host is told to activate
    } cases[] = {
        {"another folder of that name goes, ours comes last",
         {embedded, {u"C:\\Shared\\VEQ_Library", API_LocalLibrary}, {u"C:\\Lib", API_LocalLibrary},
          {ours, API_LocalLibrary}, builtIn},
         false, {{u"C:\\Lib", ours}}},
        {"the name is compared in its letter case", {{u"C:\\Shared\\veq_library", API_LocalLibrary}},
         false, {{u"C:\\Shared\\veq_library", ours}}},
        {"nothing active", {}, false, {{ours}}},
        {"the active libraries cannot be read", {{u"C:\\Lib", API_LocalLibrary}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActiveLibraries::Install(table_);
        ActiveLibraries::Host().libraries = c.active;
        ActiveLibraries::Host().failRead = c.failRead;
        // The library folder is not created on disk in this test, so the list names it without its
        // existence being a condition.
        ReinstallLibraryFolder();
        // A wrong count must stop the test here, because the loop below indexes the recorded lists
        // by the expected ones.
        ASSERT_EQ(ActiveLibraries::Host().lists.size(), c.lists.size());
        for (size_t i = 0; i < c.lists.size(); ++i)
            EXPECT_EQ(Joined(ActiveLibraries::Host().lists[i]), Joined(c.lists[i]));
        EXPECT_TRUE(ActiveLibraries::Host().added.empty());
    }
}

TEST_F(LibraryFolderPlaceTest, FolderExistsOnlyForFolders)
{
    std::filesystem::create_directories(LibraryFolder());
    { std::ofstream(addOnFolder_ / "file.gsm") << "x"; }
    // A file and a folder differ only in kind here, so a bare check that the path exists would
    // fail the second row.
    const struct {
        const char* what;
        std::u16string path;
        bool exists;
    } cases[] = {
        {"a folder", Ours(), true},
        {"a file", StandIn::ToHostPath((addOnFolder_ / "file.gsm").string()), false},
        {"a missing name", StandIn::ToHostPath((addOnFolder_ / "none").string()), false},
        {"in a missing folder", StandIn::ToHostPath((addOnFolder_ / "none" / "x").string()),
         false},
        {"an empty path", u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderExists(Path(c.path)), c.exists) << c.what;
}

// With the host's own library store: another folder of that name keeps ours out until the
// reinstall, which leaves ours alone, last.
TEST_F(LibraryFolderPlaceTest, TheHostsStoreTakesTheFolder)
{
    std::filesystem::create_directories(LibraryFolder());
    const std::filesystem::path other = addOnFolder_.parent_path() / "Shared" / "VEQ_Library";
    std::filesystem::create_directories(other);
    const std::u16string otherPath = StandIn::ToHostPath(other.string());
    const auto active = [] {
        MV_List<MV_String> paths;
        EXPECT_TRUE(GetActiveLibraries(paths));
        std::vector<std::u16string> list;
        for (Int32 i = 0; i < paths.count; ++i)
            list.emplace_back(paths[i].buffer, paths[i].length);
        return list;
    };
    const auto count = [&](const std::u16string& path) {
        const std::vector<std::u16string> paths = active();
        return std::count(paths.begin(), paths.end(), path);
    };
    ASSERT_EQ(count(Ours()), 0);
    IO::Location shared(otherPath.c_str(), Int32(otherPath.size()));
    ASSERT_EQ(ACAPI_Environment(APICode("ALIB"), &shared), NoError);

    // Returns true without adding anything, because the shared folder of the same name counts as
    // active.
    EXPECT_TRUE(EnsureLibraryFolder(true));
    EXPECT_EQ(count(Ours()), 0);
    ReinstallLibraryFolder();
    EXPECT_EQ(count(otherPath), 0);
    EXPECT_EQ(count(Ours()), 1);
    EXPECT_EQ(active().back(), Ours());
    // Now our own folder is found active, so a second call must not add it twice.
    EXPECT_TRUE(EnsureLibraryFolder(true));
    EXPECT_EQ(count(Ours()), 1);
}

}  // namespace
