// tests/common/InfoDialogTest.cpp - the manual's file name and path with the language fallback,
// the message composition, and the information box run with the 22 build's resources.
#include "common/InfoDialog.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "tests/shell/InProcessAddOn.h"
#include "tests/testing/AddOnFolderTesting.h"

#include "HostDialogs.h"
#include "StandInShell.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Computed anew on each call, but from the same name, so the fixture, the callbacks and the
// expected paths all mean the same folder.
fs::path AddOnRoot() { return addon_folder_testing::Folder("info"); }

// The add-on file lies in AddOnRoot(), its manuals in AddOnRoot()/Documentation.
MV_String AddOnFile(bool folderOnly)
{
    return addon_folder_testing::AddOnPath(AddOnRoot(), folderOnly);
}

void Alert(Int16 kind, const MV_String& title, const MV_String& largeText,
           const MV_String& smallText)
{
    DGAlert(kind, TextUnits(title), TextUnits(largeText), TextUnits(smallText), nullptr, nullptr,
            nullptr);
}

// A null string comes out as an empty one, so comparisons made through this function cannot tell
// the two apart.
std::string Utf8(const MV_String& text)
{
    return text.buffer == nullptr ? std::string() : StandIn::ToUtf8(std::u16string(text.buffer));
}

std::string ManualPath(const char* name)
{
    return addon_folder_testing::ManualPath(AddOnRoot(), name);
}

// The expected titles and file names below spell this name out, so a change here has to be made
// there as well.
const MV_String Product("Glebixon");

// Runs the add-on in process with its own folder and alert function in place of the real ones.
// What SetUp installs on top of the base class, TearDown removes before the base class cleans up.
class InfoDialogTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        addon_folder_testing::UseAddOnFolder(AddOnRoot(), AddOnFile, Alert);
    }
    void TearDown() override
    {
        // Emptied before the folder is deleted, so that no later lookup is answered with a path
        // into a folder that is gone.
        SetLibPartLookupServices({});
        fs::remove_all(AddOnRoot());
        InProcessAddOn::TearDown();
    }
    // The Documentation folder must exist already: ofstream creates no folders and reports no
    // error here, so a missing one would show only as a manual that is not found.
    static void WriteManual(const char* name)
    {
        std::ofstream(AddOnRoot() / "Documentation" / name) << "%PDF";
    }
};

TEST_F(InfoDialogTest, ManualPathFollowsLanguageVersionAndFallback)
{
    // A version part of -1 is left out of the name. The underscore before the version belongs to
    // the major number: 1 and -1 give "_1", while -1 and 7 give "7" directly after the product.
    // Otherwise the digits are simply joined, so 2 and 10 become "_210", and the suffix follows
    // them.
    struct Case {
        Int16 language;
        Int16 major;
        Int16 minor;
        const char* suffix;
        const char* present;  // the one manual that exists, or null
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, 1, "", nullptr, "INT_Glebixon_11.pdf"},   // international: no fallback
        {1, -1, -1, "", nullptr, "INT_Glebixon.pdf"},
        {1, 2, 10, "", nullptr, "INT_Glebixon_210.pdf"},
        {1, 1, -1, "_A4", nullptr, "INT_Glebixon_1_A4.pdf"},
        {1, -1, 7, "", nullptr, "INT_Glebixon7.pdf"},
        {3, 1, 1, "", "GER_Glebixon_11.pdf", "GER_Glebixon_11.pdf"},
        {3, 1, 1, "", nullptr, "INT_Glebixon_11.pdf"},   // fallback, itself untested
        {0, 1, 1, "", "ITA_Glebixon_11.pdf", "ITA_Glebixon_11.pdf"},
        {5, 1, 1, "", "JPN_Glebixon_11.pdf", "JPN_Glebixon_11.pdf"},
        {6, 1, 1, "", "RUS_Glebixon_11.pdf", "RUS_Glebixon_11.pdf"},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that a manual written for an earlier row cannot be found by a
        // later one and hide the fallback.
        fs::remove_all(AddOnRoot() / "Documentation");
        fs::create_directories(AddOnRoot() / "Documentation");
        if (c.present != nullptr)
            WriteManual(c.present);
        // BuildManualPath takes no language argument but reads this global, so it has to be set
        // before the call. With 3 and the German manual present the GER name comes back; with 3
        // and an empty folder, the INT name.
        LanguageIndex = c.language;
        EXPECT_EQ(Utf8(BuildManualPath(Product, c.major, c.minor, MV_String(c.suffix))),
                  ManualPath(c.expected))
            << c.language << " " << c.major << "/" << c.minor;
    }
    // Any index outside 0 to 5 takes the last prefix.
    EXPECT_EQ(Utf8(ManualFileName(6, Product, 1, 1, MV_String(""))), "RUS_Glebixon_11.pdf");
    EXPECT_EQ(Utf8(ManualFileName(-3, Product, 1, 1, MV_String(""))), "RUS_Glebixon_11.pdf");
    // The folder holds only the RUS manual of the last row, yet the FRA name is returned:
    // ManualFileName composes a name without looking at the disk, and the fallback belongs to
    // BuildManualPath.
    EXPECT_EQ(Utf8(ManualFileName(2, Product, 1, 1, MV_String(""))), "FRA_Glebixon_11.pdf");
}

TEST_F(InfoDialogTest, LastPathComponentAndComposedMessages)
{
    // Only the part after the last backslash is replaced. A path that ends in a backslash has an
    // empty last part, so the name is appended; a path without any backslash is replaced whole; an
    // empty path stays empty.
    const std::pair<const char*, const char*> paths[] = {
        {"", ""},
        {"C:\\addons\\Glebixon.apx", "C:\\addons\\Documentation"},
        {"C:\\addons\\", "C:\\addons\\Documentation"},
        {"Glebixon.apx", "Documentation"},
    };
    for (const auto& [path, expected] : paths) {
        MV_String text(path);
        ReplaceLastPathComponent(text, "Documentation");
        EXPECT_EQ(Utf8(text), expected) << path;
    }

    struct Message {
        const char* text;
        bool error;
        const char* separator;
        bool lowerFirst;
        const char* expected;
    };
    // The error flag picks the word "Error" or "Warning", and lowerFirst sets the case of the
    // first letter either way, so false turns "unknown" into "Unknown". If the text or the
    // separator is empty, the whole message is empty, without a lone "Error".
    const Message messages[] = {
        {"Unknown document!", true, ": ", true, "Error: unknown document!"},
        {"unknown document!", false, " - ", false, "Warning - Unknown document!"},
        {"", true, ": ", true, ""},
        {"unknown document!", true, "", true, ""},
    };
    for (const Message& m : messages)
        EXPECT_EQ(Utf8(ComposeMessage(MV_String(m.text), m.error, MV_String(m.separator),
                                      m.lowerFirst)),
                  m.expected)
            << m.text;
}

TEST_F(InfoDialogTest, BoxShowsTitleTextAndOpensItsDocument)
{
    WriteManual("INT_Glebixon_11.pdf");
    // Document button with the manual present, then a plain click on the picture, then OK.
    Answer("dialog 32730: click 3; click 7; click 1");
    // The clicks are queued beforehand because the call returns only when the box has closed.
    ShowAboutDialog(Product, 1, 1, MV_String("Version: 1.1.3.1001  Date: 13/05/2019"));
    std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    // Fatal, because the checks below index shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Help Glebixon");
    EXPECT_EQ(shown[0].result, 1);
    EXPECT_EQ(shown[0].width, 400);
    EXPECT_EQ(shown[0].height, 436);
    // The loop checks only the items it meets, so a missing text or picture would pass unnoticed.
    // These flags make sure that both were there.
    bool text = false, picture = false;
    for (const StandIn::ShownItem& item : shown[0].items) {
        // Items 4, 5 and 6 must be hidden and the others visible.
        EXPECT_EQ(item.visible, item.id < 4 || item.id > 6) << item.id;
        if (item.id == 8) {
            text = true;
            EXPECT_EQ(item.text, "Version: 1.1.3.1001  Date: 13/05/2019");
        } else if (item.id == 7) {
            picture = true;
            EXPECT_EQ(item.image, 32730);
        }
    }
    EXPECT_TRUE(text) << "the text item 8";
    EXPECT_TRUE(picture) << "the picture item 7";
    const std::vector<StandIn::ShellRequest> opened = StandIn::ShellRequests();
    // One request for three clicks: the document button opened the manual, while the click on the
    // picture opened nothing.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, ManualPath("INT_Glebixon_11.pdf"));

    // Without a title and without a document: "Help" alone, the button's alert, the box stays.
    ServeResources();
    Answer("dialog 32730: click 3; click 2");
    // Queued after the box's answer because the alert comes up while the box is still open. For
    // the same reason the box is shown[0] and the alert shown[1].
    Answer("alert");
    RunInfoDialog(MV_String(""), nullptr, MV_String("line"));
    shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Help");
    // The result is that of the second click, which shows that the box was still running after the
    // alert had been closed.
    EXPECT_EQ(shown[0].result, 2);
    EXPECT_TRUE(shown[1].alert);
    EXPECT_EQ(shown[1].largeText, "Error: unknown document!");
    EXPECT_TRUE(StandIn::ShellRequests().empty());
}

TEST_F(InfoDialogTest, OpenManualOpensOrReportsTheFailure)
{
    Answer("alert");
    // No manual has been written yet, neither for the language nor as fallback, so nothing can be
    // opened and the given text is shown as an error.
    OpenManual(Product, 1, 1, MV_String("unknown document!"), MV_String(": "));
    std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].largeText, "Error: unknown document!");
    EXPECT_EQ(shown[0].alertKind, -1);
    EXPECT_TRUE(StandIn::ShellRequests().empty());

    WriteManual("INT_Glebixon_11.pdf");
    OpenManual(Product, 1, 1, MV_String("unknown document!"), MV_String(": "));
    ASSERT_EQ(StandIn::ShellRequests().size(), 1u);
    EXPECT_EQ(StandIn::ShellRequests()[0].file, ManualPath("INT_Glebixon_11.pdf"));
    // Still the one alert from the first call: opening the manual succeeded without showing
    // anything.
    EXPECT_EQ(StandIn::ShownDialogs().size(), 1u);
}

}  // namespace
