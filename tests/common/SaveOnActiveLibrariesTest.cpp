// tests/common/SaveOnActiveLibrariesTest.cpp - the save-as-library-part dialog and the library list.
//
// The dialog runs in-process with the 22 build's resources and is answered by the scripted
// user; the host's active libraries are set up per case.
#include "common/SaveOnActiveLibraries.h"

#include "tests/common/ActiveLibrariesDouble.h"
#include "tests/shell/InProcessAddOn.h"

#include "StandIn.h"
#include "StandInDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A null buffer becomes an empty string before it can reach the u16string constructor, which needs
// a valid pointer. The length is passed along, so the text is not cut at a terminator.
std::string Utf8(const MV_String& text)
{
    return text.buffer == nullptr ? std::string()
                                  : StandIn::ToUtf8(std::u16string(text.buffer, text.length));
}

MV_String Text(const char* text)
{
    return MV_String(text, MV_EncodingUTF8);
}

// Runs the real dialog against a library list that the test controls. A test sets the list with
// Libraries, queues the user's steps with Answer, runs the dialog, and then examines the recorded
// ShownDialog through Item.
class SaveOnActiveLibrariesTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        // Installed after the base set-up, so that nothing done there to the table can displace
        // the library double.
        ActiveLibraries::Install(table_);
    }
    // Replaces the host's whole list. embedded is the zero-based index of the embedded library
    // within libraries, or -1 when there is none.
    static void Libraries(const std::vector<ActiveLibraries::Library>& libraries, Int32 embedded)
    {
        ActiveLibraries::Host().libraries = libraries;
        ActiveLibraries::Host().embedded = embedded;
    }
    // Finds an item by its id, since its position in the record need not match. The pointer refers
    // into dialog, which must outlive it, and is null when the dialog has no such item.
    static const StandIn::ShownItem* Item(const StandIn::ShownDialog& dialog, Int16 id)
    {
        for (const StandIn::ShownItem& item : dialog.items)
            if (item.id == id)
                return &item;
        return nullptr;
    }
};

const ActiveLibraries::Library kEmbedded = {u"C:\\Project\\Embedded", API_EmbeddedLibrary};
const ActiveLibraries::Library kLib = {u"C:\\Lib", API_LocalLibrary};
// The trailing separator is deliberate: joining must still give C:\First\bench.gsm with one
// separator, and GetActiveLibraries must return C:\First.
const ActiveLibraries::Library kFirst = {u"C:\\First\\", API_LocalLibrary};
const ActiveLibraries::Library kRfs = {u"C:\\Server\\RFS", API_LocalLibrary};

// Each case plays one dialog and compares the return value, the resulting path, the closing item,
// the name field and the folder popup, so that a wrong path can be told from a wrong display.
TEST_F(SaveOnActiveLibrariesTest, SaveBuildsThePathFromLibraryNameAndType)
{
    // Pairs of type name and extension, in popup order: "select 10 2" therefore picks Text and the
    // extension txt.
    const std::vector<std::pair<const char*, const char*>> objectAndText = {{"GDL Object", "gsm"},
                                                                            {"Text", "txt"}};
    struct Case {
        const char* what;
        std::vector<ActiveLibraries::Library> libraries;
        // Index into libraries, not into the popup. With {kLib, kEmbedded} and 1 the embedded
        // library is still popup entry 1, and Lib becomes entry 2.
        Int32 embedded;
        std::vector<std::pair<const char*, const char*>> types;
        const char* proposed;
        // Steps run in order; item 4 is the name, 6 the folder popup, 10 the type popup, 1 Save
        // and 2 Cancel, with popup entries counted from 1. "text 4 bench; select 6 2; click 1"
        // types bench, picks Lib and saves C:\Lib\bench.gsm. Where Save must be refused, a
        // following "close 2" ends the dialog.
        const char* steps;
        // The item the dialog closed with: 1 after a successful Save, 2 after Cancel or "close 2".
        Int16 result;
        const char* name;      // the data's name afterwards
        const char* shown;     // item 4 when the dialog closed
        // Entry 1 reads "Built-in Library" whatever library stands behind it, even with no library
        // reported. Other entries show the folder's last name.
        std::vector<std::string> popup;
    } cases[] = {
        {"a name without extension gets the type's", {kLib, kEmbedded}, 1, objectAndText, "",
         "text 4 bench; select 6 2; click 1", 1, "C:\\Lib\\bench.gsm", "bench",
         {"Built-in Library", "Lib"}},
        {"the type's extension in other case is kept", {kLib, kEmbedded}, 1, objectAndText, "",
         "text 4 bench.GSM; select 6 2; click 1", 1, "C:\\Lib\\bench.GSM", "bench.GSM",
         {"Built-in Library", "Lib"}},
        {"another extension is replaced", {kLib, kEmbedded}, 1, objectAndText, "",
         "text 4 bench.txt; select 6 2; click 1", 1, "C:\\Lib\\bench.gsm", "bench.txt",
         {"Built-in Library", "Lib"}},
        {"a lone dot is replaced", {kLib, kEmbedded}, 1, objectAndText, "",
         "text 4 bench.; select 6 2; click 1", 1, "C:\\Lib\\bench.gsm", "bench.",
         {"Built-in Library", "Lib"}},
        {"the embedded library is entry 1 wherever the host lists it", {kLib, kEmbedded}, 1,
         objectAndText, "C:\\Old\\chair.gsm\\", "click 1", 1,
         "C:\\Project\\Embedded\\chair.gsm", "chair.gsm", {"Built-in Library", "Lib"}},
        {"a folder named rfs in capitals is not offered", {kEmbedded, kRfs, kLib}, 0,
         objectAndText, "tree", "select 6 2; click 1", 1, "C:\\Lib\\tree.gsm", "tree",
         {"Built-in Library", "Lib"}},
        {"without an embedded library the first library takes the first entry", {kFirst, kLib},
         -1, objectAndText, "bench", "click 1", 1, "C:\\First\\bench.gsm", "bench",
         {"Built-in Library", "Lib"}},
        {"a type change shows the name with the new extension", {kEmbedded, kLib}, 0,
         objectAndText, "bench.gsm", "select 10 2; click 1", 1,
         "C:\\Project\\Embedded\\bench.txt", "bench.txt", {"Built-in Library", "Lib"}},
        {"without file types the name is taken as it stands", {kEmbedded}, 0, {}, "notes.txt",
         "click 1", 1, "C:\\Project\\Embedded\\notes.txt", "notes.txt", {"Built-in Library"}},
        {"an empty name keeps the dialog open on Save", {kEmbedded, kLib}, 0, objectAndText,
         "bench", "text 4; click 1; close 2", 2, "bench", "", {"Built-in Library", "Lib"}},
        {"with no library reported Save does nothing", {}, -1, objectAndText, "bench",
         "click 1; close 2", 2, "bench", "bench", {"Built-in Library"}},
        {"Cancel keeps the proposed name", {kEmbedded, kLib}, 0, objectAndText, "bench",
         "text 4 other; select 10 2; click 2", 2, "bench", "other.txt",
         {"Built-in Library", "Lib"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServeResources();
        Libraries(c.libraries, c.embedded);
        SaveOnActiveLibrariesData data;
        for (const auto& [name, extension] : c.types)
            data.fileTypes.Insert({Text(name), Text(extension)}, -1);
        data.name = Text(c.proposed);
        Answer(std::string("dialog 32752: ") + c.steps);
        // Only closing through Save returns true; the cases closed with 2 must return false.
        EXPECT_EQ(RunSaveOnActiveLibrariesDialog(data), c.result == 1);
        // On Cancel the edits are dropped: the last case shows other.txt in the field, yet the
        // data still holds bench.
        EXPECT_EQ(Utf8(data.name), c.name);
        EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
        const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
        // One dialog in every pass means the record must not carry over from the case before;
        // shown[0] below relies on that.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].result, c.result);
        ASSERT_NE(Item(shown[0], 4), nullptr);
        EXPECT_EQ(Item(shown[0], 4)->text, c.shown);
        ASSERT_NE(Item(shown[0], 6), nullptr);
        EXPECT_EQ(Item(shown[0], 6)->entries, c.popup);
    }
}

// Language 1 uses the texts served with the resources, while language 2 gets a list made here with
// one-letter texts, so a text taken from the wrong position or language shows up at once.
TEST_F(SaveOnActiveLibrariesTest, TextsComeFromTheCommonListInTheCurrentLanguage)
{
    struct Case {
        Int16 language;
        std::vector<std::string> entries;  // 3 5 52 53 54 55 56 57
    } cases[] = {
        {1, {"Name:", "Cancel", "Save as Library Part", "Save Into:", "Save", "", "Type:",
             "Built-in Library"}},
        {2, {"N", "C", "T", "I", "S", "H", "Y", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ServeResources();
        LanguageIndex = c.language;
        if (c.language != 1) {
            // The highest position used is 57, so the list needs that many texts; the positions
            // not named in at stay empty.
            std::vector<std::u16string> texts(57);
            const Int16 at[] = {3, 5, 52, 53, 54, 55, 56, 57};
            // List positions count from 1 and the vector from 0: text 57 goes to texts[56].
            for (size_t i = 0; i < 8; ++i)
                texts[size_t(at[i] - 1)] = StandIn::FromUtf8(c.entries[i]);
            // The list's id moves with the language; language 2 is served as 32712.
            StandIn::SetServedStringList(Int16(32710 + c.language), texts);
        }
        Libraries({kEmbedded}, 0);
        SaveOnActiveLibrariesData data;
        data.fileTypes.Insert({Text("GDL Object"), Text("gsm")}, -1);
        Answer("dialog 32752: close 2");
        EXPECT_FALSE(RunSaveOnActiveLibrariesDialog(data));
        const StandIn::ShownDialog dialog = StandIn::ShownDialogs().at(0);
        EXPECT_EQ(dialog.title, c.entries[2]);
        // Pairs of dialog item and index into entries. Item 5, for example, must show entries[3],
        // which is text 53 of the list.
        const std::pair<Int16, size_t> items[] = {{3, 0}, {2, 1}, {5, 3}, {1, 4}, {9, 6}};
        for (const auto& [id, entry] : items)
            EXPECT_EQ(Item(dialog, id)->text, c.entries[entry]) << id;
        // The served hint is only searched for one word, which is why its expected entry in the
        // language 1 case is empty; the made-up hint is compared in full.
        if (c.language == 1)
            EXPECT_NE(Item(dialog, 8)->text.find("Teamwork"), std::string::npos);
        else
            EXPECT_EQ(Item(dialog, 8)->text, c.entries[5]);
        // The label comes from the text list and not from the folder, whose own last name is
        // Embedded.
        EXPECT_EQ(Item(dialog, 6)->entries.at(0), c.entries[7]);
        EXPECT_EQ(Item(dialog, 10)->entries,
                  std::vector<std::string>{"GDL Object (*.gsm)"});
    }
}

// The embedded library moves to the front and the others keep the host's order. An empty library
// list is a success with no paths; only a failing host makes the call return false.
TEST_F(SaveOnActiveLibrariesTest, ActiveLibrariesEmbeddedFirstWithoutTrailingSeparator)
{
    struct Case {
        const char* what;
        std::vector<ActiveLibraries::Library> libraries;
        Int32 embedded;
        bool fail;
        std::vector<std::string> paths;
    } cases[] = {
        {"embedded last in the host's list", {kLib, kFirst, kEmbedded}, 2, false,
         {"C:\\Project\\Embedded", "C:\\Lib", "C:\\First"}},
        {"no embedded library", {kFirst, kLib}, -1, false, {"C:\\First", "C:\\Lib"}},
        {"nothing loaded", {}, -1, false, {}},
        {"the host fails", {kLib}, -1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Libraries(c.libraries, c.embedded);
        ActiveLibraries::Host().failRead = c.fail;
        MV_List<MV_String> paths;
        // An entry left from before shows that the list is emptied, in the failing case too, where
        // no paths may remain.
        paths.Insert(Text("stale"), -1);
        EXPECT_EQ(GetActiveLibraries(paths), !c.fail);
        std::vector<std::string> got;
        for (Int32 i = 0; i < paths.count; ++i)
            got.push_back(Utf8(paths[i]));
        EXPECT_EQ(got, c.paths);
    }
}

// With the host's own library store: a folder made active is offered and saved into.
class SaveIntoHostLibraryTest : public InProcessAddOn {};

TEST_F(SaveIntoHostLibraryTest, AnActiveFolderIsOfferedLast)
{
    const std::filesystem::path folder = prefs_ / "Site Parts";
    std::filesystem::create_directories(folder);
    const std::u16string path = StandIn::ToHostPath(folder.string());
    IO::Location location(path.c_str(), Int32(path.size()));
    ASSERT_EQ(ACAPI_Environment(APICode("ALIB"), &location), NoError);
    MV_List<MV_String> active;
    // Read after the folder was added, so that the count includes it and gives its popup position.
    ASSERT_TRUE(GetActiveLibraries(active));
    // Popup entries count from 1, so a count of 0 would make the step below ask for entry 0.
    ASSERT_GE(active.count, 1);

    SaveOnActiveLibrariesData data;
    data.fileTypes.Insert({Text("GDL Object"), Text("gsm")}, -1);
    data.name = Text("bench");
    // Entry active.count is the last one, where the folder just made active must stand.
    Answer("dialog 32752: select 6 " + std::to_string(active.count) + "; click 1");
    EXPECT_TRUE(RunSaveOnActiveLibrariesDialog(data));
    EXPECT_EQ(Utf8(data.name), StandIn::ToUtf8(path) + "\\bench.gsm");
    const auto shown = StandIn::ShownDialogs();
    ASSERT_FALSE(shown.empty());
    const std::vector<StandIn::ShownItem>& items = shown.at(0).items;
    const auto list = std::find_if(items.begin(), items.end(),
                                   [](const StandIn::ShownItem& item) { return item.id == 6; });
    ASSERT_NE(list, items.end()) << "the folder list";
    // The popup and the active list must be equally long, or the selected number would not have
    // meant the last entry.
    ASSERT_EQ(list->entries.size(), size_t(active.count));
    EXPECT_EQ(list->entries.back(), "Site Parts");
}

// Only the last name of the path decides, and it must match whole: rfs2 fails, an rfs folder
// higher up does not count, and a trailing separator leaves no last name to match.
TEST(RfsFolders, LastNameRfsInAnyCase)
{
    const struct {
        const char* path;
        bool rfs;
    } cases[] = {
        {"C:\\Server\\rfs", true}, {"C:\\Server\\RFS", true}, {"rFs", true},
        {"C:\\rfs\\Lib", false},   {"C:\\Server\\rfs2", false}, {"C:\\Server\\rfs\\", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRfsFolder(Text(c.path)), c.rfs) << c.path;
}

}  // namespace
