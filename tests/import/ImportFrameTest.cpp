// tests/import/ImportFrameTest.cpp - the importers' open-file dialogs: the filter of each kind,
// which names each kind takes, cancel, several file types in one dialog and several files.
//
// Against the bound stand-in; the file dialogs take the scripted user's answers.
#include "import/ImportFrame.h"

#include "tests/testing/BoundStandInTest.h"

#include "StandInDialogs.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Utf8(const MV_String& text)
{
    return StandIn::ToUtf8(std::u16string(text.buffer, text.length));
}

class ImportFrameTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        folder_ = fs::temp_directory_path() / ("glebixon-frame-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        BoundStandInTest::TearDown();
    }
    // A file of that name in the folder, announced as the next file dialog's answer.
    std::string Choose(const std::string& name) const
    {
        std::ofstream(folder_ / name) << "1\t2\t3\n";
        Answer("file " + (folder_ / name).string());
        return StandIn::ToUtf8(StandIn::ToHostPath((folder_ / name).string()));
    }
    static void Answer(const std::string& text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    fs::path folder_;
};

// The text importer takes the common point-list extensions, the grid importer .asc, in any
// letter case; another kind takes names without an extension. The dialog shows the kind's
// extensions as its filter.
TEST_F(ImportFrameTest, EachKindTakesItsExtensions)
{
    const struct {
        Int16 kind;
        const char* name;
        bool taken;
        const char* filter;
    } cases[] = {
        {0, "a.txt", true, "*.TXT;*.XYZ;*.CSV;*.PTS;*.DAT"},
        {0, "b.XYZ", true, nullptr},
        {0, "c.Csv", true, nullptr},
        {0, "d.pts", true, nullptr},
        {0, "e.DAT", true, nullptr},
        {0, "f.asc", false, nullptr},
        {0, "g.txt.bak", false, nullptr},
        {1, "h.asc", true, "*.ASC"},
        {1, "i.Asc", true, nullptr},
        {1, "j.txt", false, nullptr},
        {2, "k.dxf", true, "*.DXF"},
        {3, "l.SOS", true, "*.SOS"},
        {7, "noextension", true, "*.*"},
        {7, "m.txt", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::ResetHost();
        ASCFile::ASCFileCls importer;
        importer.kind = c.kind;
        const std::string path = Choose(c.name);
        bool cancelled = true;
        EXPECT_EQ(AskImportFile(importer, &cancelled), c.taken);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(Utf8(importer.path), path);
        const std::vector<std::string> shown = StandIn::ShownHostDialogs();
        ASSERT_EQ(shown.size(), 1u);
        if (c.filter != nullptr) {
            EXPECT_NE(shown[0].find(std::string("\" ") + c.filter + " "), std::string::npos)
                << shown[0];
        }
    }
}

TEST_F(ImportFrameTest, CancelIsAnAnswerWithNothingChosen)
{
    TextFileCls importer;
    importer.kind = 0;
    importer.path = MV_String("C:\\before.txt");
    Answer("file cancel");
    bool cancelled = false;
    EXPECT_TRUE(AskImportFile(importer, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Utf8(importer.path), "C:\\before.txt");
}

// Several file types make one filter; the chosen filter is the type whose extension the file
// has. The multiple-open dialog hands every file in the dialog's order.
TEST_F(ImportFrameTest, SeveralTypesAndSeveralFiles)
{
    FileTypeManager types("Module");
    FileTypeInfo text;
    text.description = MV_String("Text Files");
    text.extensions = MV_String("TXT");
    FileTypeInfo grid;
    grid.description = MV_String("ASC Files");
    grid.extensions = MV_String("ASC");
    const UInt32 textId = types.AddType(text);
    const UInt32 gridId = types.AddType(grid);
    EXPECT_EQ(types.Find(99), nullptr);
    MV_List<UInt32> ids;
    ids.Insert(textId, -1);
    ids.Insert(gridId, -1);

    const std::string path = Choose("grid.asc");
    MV_String chosen;
    UInt32 filter = 0;
    ASSERT_TRUE(ShowOpenFileDialog(types, &chosen, nullptr, MV_String("Pick"), ids, &filter));
    EXPECT_EQ(Utf8(chosen), path);
    EXPECT_EQ(filter, gridId);
    EXPECT_NE(StandIn::ShownHostDialogs()[0].find("open-file \"Pick\" *.TXT;*.ASC "),
              std::string::npos)
        << StandIn::ShownHostDialogs()[0];

    for (const char* name : {"b.txt", "a.txt"})
        std::ofstream(folder_ / name) << "1\n";
    Answer("files " + (folder_ / "b.txt").string() + " " + (folder_ / "a.txt").string());
    MV_List<MV_String> paths;
    paths.Insert(MV_String("left over"), -1);
    ASSERT_TRUE(ShowOpenFilesDialog(types, &paths, nullptr, MV_String(""), ids, &filter));
    ASSERT_EQ(paths.count, 2);
    EXPECT_EQ(Utf8(paths[0]), StandIn::ToUtf8(StandIn::ToHostPath((folder_ / "b.txt").string())));
    EXPECT_EQ(Utf8(paths[1]), StandIn::ToUtf8(StandIn::ToHostPath((folder_ / "a.txt").string())));
    EXPECT_EQ(filter, textId);

    Answer("files cancel");
    EXPECT_FALSE(ShowOpenFilesDialog(types, &paths, nullptr, MV_String(""), ids, nullptr));
    EXPECT_EQ(paths.count, 2) << "a cancel leaves the list";
}

}  // namespace
