// tests/host/LibraryTest.cpp - the library store over the built-in library: unpacking the
// embedded files, pictures and part files as parts, search by name and type, get by index, and
// the reset.
//
// The tests register a resource module with embedded files as the add-on's own, register the
// built-in library through the table and call the library slots as the add-on's interface
// layer does (token 0 is good before Initialize).
#include "Host.h"
#include "HostLibrary.h"
#include "PartFile.h"
#include "ResourceModule.h"
#include "StandIn.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Returns the bytes of a valid object part, which the fixture embeds as Tree.gsm. The part's own
// name differs from that file name, so a search shows which of the two is matched.
PartFile::Bytes TreePart()
{
    PartFile::Part part;
    part.typeID = LibType_Object;
    part.name = u"Built-in Tree";
    part.ownUnID = "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000003}";
    part.parentUnID = API_RootObjectUnID;
    return PartFile::WritePart(part);
}

// Gives each test a fresh host whose resource module holds nine embedded files, good and bad
// mixed. Registering the library is left to the tests, so one of them can also look at the state
// before it.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        table = StandIn::BuildFunctionTable(APIInterfaceVersion22);
        StandIn::ResourceModule module;
        module.files = {{"Pal_Input.jpg", {0xFF, 0xD8, 1, 2}},
                        {"DlgImg.JPG", {0xFF, 0xD8, 3}},
                        {"Pal_Earth.png", {0x89, 'P', 'N', 'G'}},
                        {"readme.txt", {'h', 'i'}},
                        {"../escape.jpg", {1}},
                        {"sub/inner.jpg", {1}},
                        {std::string(300, 'n') + ".jpg", {1}},
                        {"Tree.gsm", TreePart()},
                        {"Broken.gsm", {'G', 'X', 'L', 'P', 1, 0, 0}}};
        moduleId = StandIn::RegisterResourceModule(module);
        // The module must be set here before a test calls RegisterLibrary, since the built-in
        // library is unpacked from the add-on's own module.
        StandIn::Host().resModule = moduleId;
    }
    void TearDown() override
    {
        // The host is reset while the module it refers to is still registered; the check for
        // unreported failures runs last, after both steps.
        StandIn::ResetHost();
        StandIn::UnregisterResourceModule(moduleId);
        scenario_failures::FailOnUnreported();
    }

    // Slots are untyped pointers, so each helper casts to the procedure type that belongs to the
    // slot; a wrong pairing would compile and fail only when called.
    GSErrCode RegisterLibrary()
    {
        return reinterpret_cast<HostProc_Register_BuiltInLibrary>(
            table[Slot_Register_BuiltInLibrary])();
    }
    // Clears the caller's whole record first, so nothing from an earlier search carries over and a
    // shorter name is followed by zeros. Passes token 0 and returns the slot's code, with the
    // found part left in the record.
    GSErrCode Search(const std::u16string& name, Int32 type, API_LibPart* part,
                     bool onlyPlaceable = false)
    {
        *part = API_LibPart{};
        part->typeID = type;
        name.copy(part->docu_UName, std::min<size_t>(name.size(), API_LibPartNameLen));
        return reinterpret_cast<HostProc_LibPart_Search>(table[Slot_LibPart_Search])(
            0, part, false, onlyPlaceable);
    }
    GSErrCode Get(API_LibPart* part)
    {
        return reinterpret_cast<HostProc_LibPart_Get>(table[Slot_LibPart_Get])(0, part);
    }
    // The POSIX path of part index's file; empty when the get fails.
    std::string FileOf(Int32 index)
    {
        IO::Location location;
        API_LibPart part{};
        part.index = index;
        // The record only points to the location, so the location has to live until its path has
        // been read.
        part.location = &location;
        if (Get(&part) != NoError)
            return "";
        return StandIn::ToPosixPath(location.GetPath());
    }

    std::vector<void*> table;
    GSResModule moduleId = InvalidResModule;
};

TEST_F(LibraryTest, SearchFindsPicturesByNameAndType)
{
    ASSERT_EQ(RegisterLibrary(), NoError);
    struct Case {
        std::u16string name;
        Int32 type;
        GSErrCode result;
        std::u16string documentName;  // when found
    } const cases[] = {
        {u"Pal_Input", LibType_Picture, NoError, u"Pal_Input"},
        {u"Pal_Input.jpg", LibType_Picture, NoError, u"Pal_Input"},
        {u"pal_input.JPG", LibType_Picture, NoError, u"Pal_Input"},
        {u"DlgImg", LibType_Picture, NoError, u"DlgImg"},
        {u"Pal_Earth.png", LibType_Picture, NoError, u"Pal_Earth"},
        {u"Pal_Earth.jpg", LibType_Picture, APIERR_LIBPARTNOTFOUND, u""},  // other extension
        {u"Pal_Input", LibType_Object, APIERR_LIBPARTNOTFOUND, u""},       // wrong type
        {u"Pal_Missing", LibType_Picture, APIERR_LIBPARTNOTFOUND, u""},
        {u"readme", LibType_Picture, APIERR_LIBPARTNOTFOUND, u""},  // not a picture
        {u"escape", LibType_Picture, APIERR_LIBPARTNOTFOUND, u""},  // unsafe names are no parts
        {u"inner", LibType_Picture, APIERR_LIBPARTNOTFOUND, u""},
        {u"", LibType_Picture, APIERR_BADPARS, u""},
    };
    // The trace puts the searched name into a failure message. The ASSERT leaves the whole test at
    // the first wrong result, so later cases are not run then.
    for (const Case& c : cases) {
        SCOPED_TRACE(StandIn::ToUtf8(c.name));
        API_LibPart part{};
        ASSERT_EQ(Search(c.name, c.type, &part), c.result);
        if (c.result != NoError)
            continue;
        // Indexes start at 1; a zero would mean that the search left the cleared field as it was.
        EXPECT_GE(part.index, 1);
        EXPECT_EQ(part.typeID, LibType_Picture);
        EXPECT_EQ(std::u16string(part.docu_UName), c.documentName);
        EXPECT_FALSE(part.missingDef);
        // A plain picture carries no unique ID, unlike a part read from a part file.
        EXPECT_STREQ(part.ownUnID, "");
    }
    API_LibPart part{};
    // The same name and type were found above with the placeable flag off, so the flag alone makes
    // the difference.
    EXPECT_EQ(Search(u"Pal_Input", LibType_Picture, &part, true), APIERR_LIBPARTNOTFOUND)
        << "pictures are not placeable";
}

TEST_F(LibraryTest, PartFilesAreBuiltInPartsOfTheirOwnType)
{
    ASSERT_EQ(RegisterLibrary(), NoError);
    API_LibPart part{};
    // The name matches without regard to case, and an object passes the placeable filter that
    // turns pictures away.
    ASSERT_EQ(Search(u"built-in tree", LibType_Object, &part, true), NoError);
    EXPECT_EQ(std::u16string(part.docu_UName), u"Built-in Tree");
    // The parent ID written by TreePart comes back through the search.
    EXPECT_STREQ(part.parentUnID, API_RootObjectUnID);
    EXPECT_EQ(fs::path(FileOf(part.index)).filename(), "Tree.gsm");
    EXPECT_EQ(Search(u"Tree", LibType_Object, &part), APIERR_LIBPARTNOTFOUND) << "by its name";
    // The seven bytes of Broken.gsm give no part, yet registration still returned NoError: one bad
    // file does not stop the others.
    EXPECT_EQ(Search(u"Broken", LibType_Object, &part), APIERR_LIBPARTNOTFOUND);
}

TEST_F(LibraryTest, NamesBeyondTheRecordAreRefused)
{
    ASSERT_EQ(RegisterLibrary(), NoError);
    API_LibPart part{};
    // A valid type is set so that only the name can be the reason for the refusal.
    part.typeID = LibType_Picture;
    std::fill(std::begin(part.docu_UName), std::end(part.docu_UName), u'n');  // unterminated
    // The slot is called directly because Search would clear the record and with it the
    // unterminated name.
    EXPECT_EQ(reinterpret_cast<HostProc_LibPart_Search>(table[Slot_LibPart_Search])(
                  0, &part, false, false),
              APIERR_BADPARS);
    // The 300-unit file name cannot be a part: the longest name the record holds is not it.
    EXPECT_EQ(Search(std::u16string(API_LibPartNameLen - 1, u'n'), LibType_Picture, &part),
              APIERR_LIBPARTNOTFOUND);
    // Search writes through its pointer, so a null record can only be tested on the slot itself.
    EXPECT_EQ(reinterpret_cast<HostProc_LibPart_Search>(table[Slot_LibPart_Search])(
                  0, nullptr, false, false),
              APIERR_BADPARS);
}

TEST_F(LibraryTest, GetGivesTheUnpackedFile)
{
    ASSERT_EQ(RegisterLibrary(), NoError);
    API_LibPart found{};
    ASSERT_EQ(Search(u"Pal_Input.jpg", LibType_Picture, &found), NoError);

    const std::string file = FileOf(found.index);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(fs::path(file).filename(), "Pal_Input.jpg");
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration; the empty
    // braces are the end-of-stream iterator.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, std::string("\xFF\xD8\x01\x02"));

    IO::Location location;
    API_LibPart part{};
    part.index = found.index;
    part.location = &location;
    ASSERT_EQ(Get(&part), NoError);
    EXPECT_EQ(std::u16string(part.docu_UName), u"Pal_Input");
    // The location holds a path with a drive colon as its second character, which is why FileOf
    // converts it before the file is opened.
    EXPECT_EQ(location.GetPath()[1], u':') << "host path form";

    // A part whose file went away is known but missing.
    fs::remove(file);
    // The index stays valid after the file is deleted: Get still succeeds and reports the loss
    // through missingDef.
    ASSERT_EQ(Get(&part), NoError);
    EXPECT_TRUE(part.missingDef);
}

TEST_F(LibraryTest, GetRefusesBadIndexes)
{
    ASSERT_EQ(RegisterLibrary(), NoError);
    // Of the nine embedded files, the text file, the two with a folder in their name, the overlong
    // name and the broken part file drop out, leaving four.
    const Int32 count = 4;  // Pal_Input, DlgImg, Pal_Earth, Built-in Tree
    // 0 and 5 lie just outside the valid range of 1 to 4.
    for (Int32 index : {0, -1, count + 1, 1000}) {
        API_LibPart part{};
        part.index = index;
        EXPECT_EQ(Get(&part), APIERR_BADID) << index;
    }
    API_LibPart last{};
    // No location is set here, and Get still succeeds without one.
    last.index = count;
    EXPECT_EQ(Get(&last), NoError);
    EXPECT_EQ(Get(nullptr), APIERR_BADPARS);
}

TEST_F(LibraryTest, NothingBeforeRegistrationAndTheFolderGoesAtReset)
{
    API_LibPart part{};
    EXPECT_EQ(Search(u"Pal_Input", LibType_Picture, &part), APIERR_LIBPARTNOTFOUND);
    // Index 1 is valid once the library is registered, so the refusal comes from the library being
    // empty.
    part.index = 1;
    EXPECT_EQ(Get(&part), APIERR_BADID);

    ASSERT_EQ(RegisterLibrary(), NoError);
    ASSERT_EQ(Search(u"Pal_Input", LibType_Picture, &part), NoError);
    // The folder is noted before the reset, because afterwards no part is left to ask for it.
    const fs::path folder = fs::path(FileOf(part.index)).parent_path();
    ASSERT_TRUE(fs::is_directory(folder));
    // Unpacked as named, "../escape.jpg" would have landed one level above the library's folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.jpg"));

    StandIn::ResetHost();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(Search(u"Pal_Input", LibType_Picture, &part), APIERR_LIBPARTNOTFOUND);
}

TEST_F(LibraryTest, WrongTokenIsRefused)
{
    ASSERT_EQ(RegisterLibrary(), NoError);
    API_LibPart part{};
    part.typeID = LibType_Picture;
    // Nine is the length of the name; the zeroed record supplies the terminator.
    std::u16string(u"Pal_Input").copy(part.docu_UName, 9);
    // Once the host is initialized, the token has to match: the calls below pass 3 while the host
    // holds 7. Name and index are both good, so only the token can cause the error.
    StandIn::Host().initialized = true;
    StandIn::Host().token = 7;
    EXPECT_EQ(reinterpret_cast<HostProc_LibPart_Search>(table[Slot_LibPart_Search])(
                  3, &part, false, false),
              APIERR_GENERAL);
    part.index = 1;
    EXPECT_EQ(reinterpret_cast<HostProc_LibPart_Get>(table[Slot_LibPart_Get])(3, &part),
              APIERR_GENERAL);
}

}  // namespace
