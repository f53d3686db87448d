// tests/host/FilesTest.cpp - the stand-in's file objects, folder queries and file errors.
#include "FilesTestFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks file objects, name queries, deletion and renaming against a real folder on disk. A test
// puts files in place through the fixture, acts on them through host paths, and looks at the
// outcome with the standard library, so the code under test does not vouch for itself. A file
// object keeps its construction status for later calls, and the mode given to Open decides which
// transfers are allowed until Close. Injected errors are state shared by the whole process: one
// waits for the next operation of its kind, and the fixture clears what is left.
class HostFiles : public TestFolder {};

TEST_F(HostFiles, ConstructionFailsOnAMissingFileOrCreatesIt)
{
    EXPECT_EQ(IO::File(At("none"), IO::File::Fail).GetStatus(), IO::IOErr_NotFound);
    EXPECT_FALSE(fs::exists(folder_ / "none"));
    EXPECT_EQ(IO::File(At("new"), IO::File::Create).GetStatus(), NoError);
    EXPECT_TRUE(fs::exists(folder_ / "new"));
    // Create makes the file but not the folder it should lie in, so a missing parent is still an
    // error.
    EXPECT_EQ(IO::File(At("no-folder\\new"), IO::File::Create).GetStatus(), IO::IOErr_NotFound);
    fs::create_directory(folder_ / "sub");
    EXPECT_EQ(IO::File(At("sub"), IO::File::Fail).GetStatus(), IO::IOErr_AccessDenied)
        << "a folder is no file";
    IO::File missing(At("none"), IO::File::Fail);
    EXPECT_EQ(missing.Open(IO::File::ReadMode), IO::IOErr_NotFound) << "open repeats the status";
}

TEST_F(HostFiles, OpenModesDecideWhereWritingGoesAndWhatStays)
{
    struct Case {
        UInt32 mode;
        const char* after;  // content after writing "XY" to "abcd"
    };
    // ReadWriteMode starts at position 0 and keeps what it does not overwrite, so "XY" over "abcd"
    // leaves "cd" standing. The two empty modes cut the file on opening, and AppendMode starts
    // behind the "d".
    const Case cases[] = {
        {IO::File::ReadWriteMode, "XYcd"},
        {IO::File::WriteEmptyMode, "XY"},
        {IO::File::AppendMode, "abcdXY"},
        {IO::File::ReadWriteEmptyMode, "XY"},
    };
    for (const Case& c : cases) {
        // Written anew for each mode, since the case before has changed the file.
        Put("f", "abcd");
        IO::File file(At("f"), IO::File::Fail);
        ASSERT_EQ(file.Open(c.mode), NoError) << c.mode;
        UInt32 written = 0;
        EXPECT_EQ(file.WriteBin("XY", 2, &written), NoError);
        EXPECT_EQ(written, 2u);
        // Content reads through a stream of its own, so the file is closed first to have its bytes
        // on disk.
        EXPECT_EQ(file.Close(), NoError);
        EXPECT_EQ(Content("f"), c.after) << "mode " << c.mode;
    }
}

TEST_F(HostFiles, ReadingReportsWhatCameAndTheEndIsNoError)
{
    Put("f", "0123456789");
    IO::File file(At("f"), IO::File::Fail);
    ASSERT_EQ(file.Open(IO::File::ReadMode), NoError);
    UInt32 length = 0;
    EXPECT_EQ(file.GetDataLength(&length), NoError);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(file.SetPosition(7), NoError);
    UInt64 available = 0;
    EXPECT_EQ(file.GetAvailable(&available), NoError);
    EXPECT_EQ(available, 3u);
    char buffer[16] = {};
    // Preset to a count that no read here can give, so a call that leaves it untouched is noticed.
    UInt32 read = 99;
    // Ten bytes are asked for and three remain after position 7. The status stays NoError, so a
    // caller learns of the short read only from the count, and of the end from a count of 0.
    EXPECT_EQ(file.ReadBin(buffer, 10, &read), NoError);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.ReadBin(buffer, 4, &read), NoError);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(file.SetPosition(10), NoError) << "the end itself is a position";
    EXPECT_EQ(file.SetPosition(11), IO::IOErr_EndOfData);
}

TEST_F(HostFiles, StateErrors)
{
    Put("f", "abc");
    IO::File file(At("f"), IO::File::Fail);
    char buffer[4];
    EXPECT_EQ(file.ReadBin(buffer, 1), IO::IOErr_NotOpen);
    EXPECT_EQ(file.Close(), IO::IOErr_NotOpen);
    // A refused mode leaves the object closed but usable: the proper Open below succeeds on the
    // same object.
    EXPECT_EQ(file.Open(5), IO::IOErr_BadParameter);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.Open(IO::File::ReadMode), NoError);
    EXPECT_EQ(file.Open(IO::File::ReadMode), IO::IOErr_BadParameter) << "already open";
    EXPECT_EQ(file.WriteBin("x", 1), IO::IOErr_NotOpen) << "opened for reading only";
    EXPECT_EQ(file.Close(), NoError);
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), NoError);
    EXPECT_EQ(file.ReadBin(buffer, 1), IO::IOErr_NotOpen) << "opened for writing only";
    EXPECT_EQ(file.Flush(), NoError);
}

TEST_F(HostFiles, AFullMediumIsASystemError)
{
    // On Linux this device can be opened, but writing to it fails as if the disk were full.
    // Systems without it skip the test.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::u16string path = StandIn::ToHostPath("/dev/full");
    IO::File file(IO::Location(path.c_str(), Int32(path.size())), IO::File::Fail);
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), NoError);
    // Preset to 9 to show that a failed write still stores its count, here 0.
    UInt32 written = 9;
    EXPECT_EQ(file.WriteBin("abc", 3, &written), IO::IOErr_System);
    EXPECT_EQ(written, 0u);
}

TEST_F(HostFiles, InjectedErrorsHitOneCallAndMoveTheGivenBytes)
{
    Put("f", "abcdef");
    StandIn::InjectFileError(StandIn::FileOperation::Construct, IO::IOErr_AccessDenied);
    EXPECT_EQ(IO::File(At("f"), IO::File::Fail).GetStatus(), IO::IOErr_AccessDenied);
    IO::File file(At("f"), IO::File::Fail);
    EXPECT_EQ(file.GetStatus(), NoError) << "once only";
    ASSERT_EQ(file.Open(IO::File::ReadWriteMode), NoError);
    // The last argument is the number of bytes still moved before the error: 2 of the 6 asked for.
    StandIn::InjectFileError(StandIn::FileOperation::Read, IO::IOErr_System, 2);
    char buffer[8];
    UInt32 read = 0;
    EXPECT_EQ(file.ReadBin(buffer, 6, &read), IO::IOErr_System);
    EXPECT_EQ(read, 2u);
    // The failed read left the position at 2, so the single byte let through lands there and turns
    // "abcdef" into "abXdef".
    StandIn::InjectFileError(StandIn::FileOperation::Write, NoError, 1);
    UInt32 written = 0;
    EXPECT_EQ(file.WriteBin("XY", 2, &written), NoError);
    EXPECT_EQ(written, 1u) << "a short write without an error";
    file.Close();
    EXPECT_EQ(Content("f"), "abXdef");
}

TEST_F(HostFiles, NameTypesAndDeletion)
{
    Put("f", "x");
    fs::create_directory(folder_ / "sub");
    const std::u16string base = StandIn::ToHostPath(folder_.string());
    const IO::Location folder(base.c_str(), Int32(base.size()));
    IO::NameType type = IO::NameType::Other;
    EXPECT_EQ(IO::GetNameType(folder, IO::Location(u"f"), &type), NoError);
    EXPECT_EQ(type, IO::NameType::File);
    EXPECT_EQ(IO::GetNameType(folder, IO::Location(u"sub"), &type), NoError);
    EXPECT_EQ(type, IO::NameType::Folder);
    EXPECT_EQ(IO::GetNameType(folder, IO::Location(u"none"), &type), IO::IOErr_NotFound);

    // Only files can be deleted this way; the folder is refused although it is empty.
    EXPECT_EQ(IO::DeleteName(folder, IO::Location(u"sub")), IO::IOErr_AccessDenied);
    EXPECT_EQ(IO::DeleteName(folder, IO::Location(u"f")), NoError);
    EXPECT_FALSE(fs::exists(folder_ / "f"));
    EXPECT_EQ(IO::DeleteName(folder, IO::Location(u"f")), IO::IOErr_NotFound);
}

TEST_F(HostFiles, RenamingReplacesTheFileOfTheNewName)
{
    Put("new", "fresh");
    Put("old", "stale");
    fs::create_directory(folder_ / "sub");
    const std::u16string base = StandIn::ToHostPath(folder_.string());
    const IO::Location folder(base.c_str(), Int32(base.size()));
    EXPECT_EQ(IO::RenameName(folder, IO::Location(u"new"), IO::Location(u"old")), NoError);
    EXPECT_FALSE(fs::exists(folder_ / "new"));
    EXPECT_EQ(Content("old"), "fresh");
    EXPECT_EQ(IO::RenameName(folder, IO::Location(u"new"), IO::Location(u"old")),
              IO::IOErr_NotFound);
    // A folder is refused on either side, here as the new name and in the next call as the old
    // one.
    EXPECT_EQ(IO::RenameName(folder, IO::Location(u"old"), IO::Location(u"sub")),
              IO::IOErr_AccessDenied);
    EXPECT_EQ(IO::RenameName(folder, IO::Location(u"sub"), IO::Location(u"other")),
              IO::IOErr_AccessDenied);
    StandIn::InjectFileError(StandIn::FileOperation::Rename, IO::IOErr_System);
    EXPECT_EQ(IO::RenameName(folder, IO::Location(u"old"), IO::Location(u"other")),
              IO::IOErr_System);
    EXPECT_EQ(Content("old"), "fresh") << "an injected failure renames nothing";
    // This test injects one error, so injections made by other tests must not show up in the
    // count.
    EXPECT_EQ(StandIn::InjectedFileErrors(), 1);
}

}  // namespace
