// tests/common/LibPartLookupTest.cpp - library-part lookup, folder repair and the host's settings
// dialogs, run in-process against the stand-in's library store and scripted user.
//
// Part files are written into temporary folders that the tests make active (or not); the
// library folder service is a stand-in that activates a chosen folder, so each lookup path can
// be reached: part loaded, folder re-added, folder chosen, alert.
#include "common/LibPartLookup.h"
#include "common/LPParamList.h"
#include "common/ResString.h"
#include "PartFile.h"
#include "tests/dialogs/TestDialogResources.h"
#include "tests/testing/PartFileWriting.h"
#include "tests/testing/ProjectBuilders.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"
#include "StandInLibrary.h"
#include "StandInProject.h"
#include "StandInShell.h"
#include "WinShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each id joins two halves, the part's own id and its revision. KindARevised shares the first half
// with KindA and differs only in the second, so it tests that revisions count as the same part.
// KindA, KindB and KindC form a chain of descent, Loop1 and Loop2 name each other as parent, and
// NoParent ends the chain at the root object. SetUp writes the part files that carry these ids,
// and the tests then look them up by name or by parent.
constexpr const char* KindA = "{1A000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* KindARevised = "{1A000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000002}";
constexpr const char* KindB = "{1B000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* KindC = "{1C000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* Loop1 = "{2A000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* Loop2 = "{2B000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* Other = "{3A000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* Unrelated = "{4A000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* NoParent = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";

// The library folder service: counts its calls and activates folderToAdd when set.
struct FolderService {
    int calls = 0;
    // Holds the argument of the latest call only, so it means something just when calls is above
    // 0.
    bool checkActive = false;
    std::string folderToAdd;
};
FolderService folderService;

// With no folder set it reports success without activating anything. The lookup then still lacks
// the part and has to go on to the folder chooser.
bool EnsureFolder(bool checkActive)
{
    ++folderService.calls;
    folderService.checkActive = checkActive;
    return folderService.folderToAdd.empty() || StandIn::AddLibraryFolder(folderService.folderToAdd);
}

// Passes the alert on to the host's own dialog call with a single OK button, so it is recorded
// among the shown dialogs and uses up a scripted "alert" answer.
void Alert(Int16 kind, const MV_String& title, const MV_String& largeText, const MV_String& smallText)
{
    DGAlert(kind, TextUnits(title), TextUnits(largeText), TextUnits(smallText), u"OK", nullptr,
            nullptr);
}

using part_file_writing::NumberParam;

// Writes name.gsm with four parameters: A = 1.5, B = 2.5, ZZYZX = 3.0 and label = "tree". The
// tests below count on these values as the part's defaults, so a change here changes their
// expected numbers.
void WritePart(const fs::path& folder, const std::string& name, const char* own,
               const char* parent, std::vector<PartFile::Section> extra = {})
{
    PartFile::Part part;
    part.typeID = LibType_Object;
    part.name = StandIn::FromUtf8(name);
    part.ownUnID = own;
    part.parentUnID = parent;
    PartFile::Param text;
    text.name = "label";
    text.type = APIParT_CString;
    text.texts = {u"tree"};
    part.sections.push_back({PartFile::kParamSection, 0,
                             PartFile::WriteParams({NumberParam("A", APIParT_Length, 1.5),
                                                    NumberParam("B", APIParT_Length, 2.5),
                                                    NumberParam("ZZYZX", APIParT_Length, 3.0),
                                                    text})});
    // Extra sections follow the parameter section; KIND_A gets its preview this way.
    for (PartFile::Section& section : extra)
        part.sections.push_back(section);
    part_file_writing::WritePartFile(folder / (name + ".gsm"), part);
}

MV_String Text(const std::string& text)
{
    return MV_String(text.c_str(), MV_EncodingUTF8);
}

// Looks the index up afresh by name, so no test depends on the order in which the library numbers
// its parts. The tests take an index above 0 as found.
Int32 IndexOf(const char* name)
{
    return FindLibPartIndexByName(Text(name), LibType_Object);
}

class LibPartLookupTest : public TestResources::ServedDialogsTest {
protected:
    TestResources::Blob Resources() const override
    {
        // Sized 85 so that position 84 exists. Positions that are not filled stay empty strings.
        std::vector<std::string> texts(85);
        texts[12] = "Library Selection";
        texts[63] = "OK";
        texts[84] = "Attention: Library not loaded.";
        TestResources::Blob blob;
        blob.AddStringList({32711, texts});
        return blob;
    }
    void SetUp() override
    {
        ServedDialogsTest::SetUp();
        // The process id keeps test programs running side by side out of each other's files. The
        // removal after it clears what an interrupted run with the same id may have left.
        root_ = fs::temp_directory_path() / ("libpart-lookup-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // The folders "parts" and "empty" are only written here, not activated. "empty" does hold
        // a part, just not the one looked for, so choosing it gives the wrong folder case.
        WritePart(root_ / "parts", "LOOKUP_PART", Other, KindA);
        WritePart(root_ / "empty", "UNRELATED_PART", Unrelated, API_RootObjectUnID);
        // Five bytes that DocumentsAndPreviews reads back. KIND_B is written without such a
        // section, for the failing read.
        const PartFile::Section preview{UInt32(APICode("GIFF")), 0, {1, 2, 3, 4, 5}};
        WritePart(root_ / "kinds", "KIND_A", KindA, API_RootObjectUnID, {preview});
        WritePart(root_ / "kinds", "KIND_B", KindB, KindA);
        WritePart(root_ / "kinds", "KIND_C", KindC, KindB);
        WritePart(root_ / "kinds", "LOOP_1", Loop1, Loop2);
        WritePart(root_ / "kinds", "LOOP_2", Loop2, Loop1);
        WritePart(root_ / "kinds", "ROOT_OBJECT", API_RootObjectUnID, NoParent);
        // Only "kinds" is active when a test starts, so LOOKUP_PART is missing until a folder is
        // added.
        ASSERT_TRUE(StandIn::AddLibraryFolder((root_ / "kinds").string()));
        folderService = {};
        LibPartLookupServices services;
        services.ensureLibraryFolder = EnsureFolder;
        services.showAlertBox = Alert;
        SetLibPartLookupServices(services);
    }
    void TearDown() override
    {
        // Takes the two functions out again, so that code run after this test does not call back
        // into them.
        SetLibPartLookupServices({});
        ServedDialogsTest::TearDown();
        fs::remove_all(root_);
    }
    std::string Folder(const char* name) const { return (root_ / name).string(); }

    // Collects the large text of alerts only; choosers and settings dialogs are checked through
    // ShownHostDialogs.
    static std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const StandIn::ShownDialog& shown : StandIn::ShownDialogs())
            if (shown.alert)
                texts.push_back(shown.largeText);
        return texts;
    }
    // Asks the host for the object tool's current default part. The tests expect 0 as long as no
    // part has been made the default.
    static Int16 ObjectDefaultPart()
    {
        API_Element element{};
        element.header.typeID = API_ObjectID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&element, nullptr), NoError);
        return Int16(element.object.libInd);
    }

    fs::path root_;
};

TEST_F(LibPartLookupTest, MissingPartIsFoundAfterFolderRepairOrChooserElseReported)
{
    struct Case {
        const char* what;
        // The chosen-folder case gives the name in small letters although the part is LOOKUP_PART,
        // so the lookup has to ignore case.
        const char* name;
        bool active;          // the part's folder is active before the lookup
        bool serviceAdds;     // the library folder service activates it
        const char* chooser;  // folder answer ("" none expected)
        // Picks the function under test: FindLibPartOrAskAddLib when true, FindLibPartOrAsk when
        // false.
        bool addLib;
        // False silences the alert only; the folder chooser still appears, as the "not asked" case
        // expects.
        bool ask;
        // When empty, the alert falls back to the served text "Attention: Library not loaded."
        const char* message;
        bool found;
        int serviceCalls;
        // Expected alert texts. A non-empty list also makes the loop script an answer for the
        // alert.
        std::vector<std::string> alerts;
    };
    const std::string chosen = "folder \"Glebixon: Library Selection\" ";
    // The cases climb the lookup one stage at a time. A loaded part needs no service call. A
    // missing one calls the service once, then the chooser if that did not help, then the alert.
    // An empty name skips both the service and the chooser and goes straight to the alert.
    const Case cases[] = {
        {"loaded", "LOOKUP_PART", true, false, "", false, true, "", true, 0, {}},
        {"folder re-added", "LOOKUP_PART", false, true, "", false, true, "", true, 1, {}},
        {"folder re-added without check", "LOOKUP_PART", false, true, "", true, true, "", true, 1,
         {}},
        {"folder chosen", "lookup_part", false, false, "parts", false, true, "", true, 1, {}},
        {"chooser cancelled", "LOOKUP_PART", false, false, "cancel", false, true, "", false, 1,
         {"Attention: Library not loaded."}},
        {"chooser cancelled, not asked", "LOOKUP_PART", false, false, "cancel", false, false, "",
         false, 1, {}},
        {"wrong folder chosen", "LOOKUP_PART", false, false, "empty", true, true,
         "The tree part is missing.", false, 1, {"The tree part is missing."}},
        {"no name", "", false, false, "", false, true, "", false, 0,
         {"Attention: Library not loaded."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a newly served session, so "kinds" is added again and "parts" only
        // if the case wants it active.
        Serve();
        ASSERT_TRUE(StandIn::AddLibraryFolder(Folder("kinds")));
        if (c.active) {
            ASSERT_TRUE(StandIn::AddLibraryFolder(Folder("parts")));
        }
        // Clears the count and the flag, or calls from the case before would be added in.
        folderService = {};
        folderService.folderToAdd = c.serviceAdds ? Folder("parts") : "";
        const std::string answer = c.chooser;
        // Answers are queued in the order the dialogs appear, the chooser before the alert, and
        // only for dialogs the case expects.
        if (!answer.empty())
            Answer("folder " + (answer == "cancel" ? answer : Folder(c.chooser)));
        if (!c.alerts.empty())
            Answer("alert");
        // Starts at a value other than -1, so the cases without a part show that the lookup itself
        // writes -1.
        Int32 index = 7;
        const bool found =
            c.addLib ? FindLibPartOrAskAddLib(Text(c.name), &index, c.ask, Text(c.message), 4)
                     : FindLibPartOrAsk(Text(c.name), &index, c.ask, Text(c.message), 4);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(index >= 1, c.found);
        if (!c.found) {
            EXPECT_EQ(index, -1);
        }
        EXPECT_EQ(folderService.calls, c.serviceCalls);
        if (c.serviceCalls > 0) {
            // FindLibPartOrAsk hands true to the service and FindLibPartOrAskAddLib hands false.
            EXPECT_EQ(folderService.checkActive, !c.addLib);
        }
        const std::vector<std::string> shown = StandIn::ShownHostDialogs();
        std::vector<std::string> expected;
        // The host records the chosen folder in its own path form, so the expected path goes
        // through the same conversion. A cancelled chooser is recorded as the word "cancel".
        if (!answer.empty())
            expected.push_back(chosen + (answer == "cancel" ? answer
                                                            : StandIn::ToUtf8(StandIn::ToHostPath(
                                                                  Folder(c.chooser)))));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(AlertTexts(), c.alerts);
        // Nothing left over means that each scripted dialog really appeared.
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
    }
}

TEST_F(LibPartLookupTest, SubtypeFollowsParentsToTheRoot)
{
    struct Case {
        const char* parent;
        const char* name;
        bool firstLevelOnly;
        // Says whether the question could be answered; isSubtype carries the answer. "Not a
        // subtype" is thus true with false, while a circle of parents or an unknown part is false
        // with false.
        bool result;
        bool isSubtype;
    };
    // The chain is KIND_C, KIND_B, KIND_A, root. From KIND_C the parent KindA is two steps up, so
    // it is found only when firstLevelOnly is false.
    const Case cases[] = {
        {KindA, "KIND_B", true, true, true},            // direct parent
        {KindARevised, "KIND_B", true, true, true},     // another revision of the parent
        {KindA, "KIND_C", true, true, false},           // grandparent, first level only
        {KindA, "KIND_C", false, true, true},           // grandparent through the chain
        {KindB, "KIND_A", false, true, false},          // descends only from the root
        {Unrelated, "LOOP_1", false, false, false},     // parents in a circle: stops
        {KindA, "NO_SUCH_PART", false, false, false},   // unknown part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + c.parent);
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails. This also holds for the cases that return false: they must still set the flag to
        // false.
        bool isSubtype = !c.isSubtype;
        EXPECT_EQ(IsObjectSubtype(c.parent, Text(c.name), &isSubtype, c.firstLevelOnly), c.result);
        EXPECT_EQ(isSubtype, c.isSubtype);
    }
}

TEST_F(LibPartLookupTest, ToolSettingsDialogKeepsSelectionAndRestoresDefaults)
{
    // A selected element gives the dialog calls something to disturb; the last check of the test
    // wants the same selection back.
    const API_Guid guid = project_builders::AddHotspot().header.guid;
    StandIn::SetSelection({guid});
    const Int32 part = IndexOf("KIND_B");
    ASSERT_GT(part, 0);

    // Index -1: the tool's own defaults.
    Answer("tool-settings: ok");
    Int32 index = -1;
    EXPECT_EQ(AskLibPartSettings(&index, nullptr, API_ObjectID, 0, true), NoError);
    // The tool has no default part yet, so OK turns the -1 into 0.
    EXPECT_EQ(index, 0);

    // A part: shown on its defaults, the user's change comes back, the defaults are restored.
    Answer("tool-settings: set ZZYZX 4.25; set label oak; ok");
    index = part;
    // Starts null and is filled by the call. The test owns the handle from then on and disposes of
    // it after the cancel step.
    API_AddParType** params = nullptr;
    EXPECT_EQ(AskLibPartSettings(&index, &params, API_ObjectID, 0, true), NoError);
    EXPECT_EQ(index, part);
    ASSERT_NE(params, nullptr);
    LPParamList list;
    list.Attach(params);
    // ZZYZX went from 3.0 to 4.25 and label from "tree" to "oak", while A was not touched and
    // keeps its 1.5.
    EXPECT_DOUBLE_EQ(list.GetRealByName(MV_String("ZZYZX")), 4.25);
    EXPECT_DOUBLE_EQ(list.GetRealByName(MV_String("A")), 1.5);
    MV_String label;
    list.GetStringByName(label, "label");
    EXPECT_EQ(CompareText(label, 0, MV_String("oak"), 0, 0), 0);
    // The last argument was true, so the part shown in the dialog does not remain the tool's
    // default.
    EXPECT_EQ(ObjectDefaultPart(), 0);

    // Cancel: the caller's parameters stay, and so do the defaults and the selection.
    Answer("tool-settings: cancel");
    // Comparing the pointer shows that cancel leaves the very same handle in place, not an equal
    // copy.
    API_AddParType** kept = params;
    EXPECT_EQ(AskLibPartSettings(&index, &params, API_ObjectID, 0, true), APIERR_CANCEL);
    EXPECT_EQ(params, kept);
    EXPECT_EQ(ObjectDefaultPart(), 0);
    ACAPI_DisposeAddParHdl(&params);

    // Without restore the chosen part stays the tool's default.
    Answer("tool-settings: ok");
    index = part;
    EXPECT_EQ(AskLibPartSettings(&index, nullptr, API_ObjectID, 0, false), NoError);
    EXPECT_EQ(ObjectDefaultPart(), part);

    // The first record has no part because that dialog ran with index -1. The others, the
    // cancelled one included, name the part they were opened for.
    const std::string kindB = " part=KIND_B ";
    EXPECT_EQ(StandIn::ShownHostDialogs(),
              (std::vector<std::string>{"tool-settings 6/0 ok", "tool-settings 6/0" + kindB + "ok",
                                        "tool-settings 6/0" + kindB + "cancel",
                                        "tool-settings 6/0" + kindB + "ok"}));
    EXPECT_EQ(StandIn::Selection(), std::vector<API_Guid>{guid});
}

TEST_F(LibPartLookupTest, ObjectSettingsOffersDescendantsOfTheSubtype)
{
    // KIND_B descends from KindA directly and KIND_C through KIND_B, whereas LOOP_1 does not
    // descend from it at all.
    const Int32 kindB = IndexOf("KIND_B");
    const Int32 kindC = IndexOf("KIND_C");
    const Int32 other = IndexOf("LOOP_1");
    ASSERT_GT(kindC, 0);
    ASSERT_GT(other, 0);

    // A start part of the subtype is the dialog's start; the user picks another and a value.
    Answer("object-settings: part KIND_B; set A 3; ok");
    // Opens with KIND_C, but the scripted user switches to KIND_B, so the index that comes back
    // differs from the one passed in.
    Int32 index = kindC;
    API_AddParType** params = nullptr;
    EXPECT_EQ(AskObjectSettings(&index, &params, KindA, API_ObjectID, 0, true), NoError);
    EXPECT_EQ(index, kindB);
    ASSERT_NE(params, nullptr);
    LPParamList list;
    list.Attach(params);
    // A is 3.0 by the user's entry instead of the part's own 1.5.
    EXPECT_DOUBLE_EQ(list.GetRealByName(MV_String("A")), 3.0);
    ACAPI_DisposeAddParHdl(&params);
    EXPECT_EQ(ObjectDefaultPart(), 0);

    // A start part outside the subtype is not the start; cancel changes nothing.
    Answer("object-settings: cancel");
    // The record of this dialog shows no part, since LOOP_1 is not offered as the start. The
    // caller's index must survive the cancel all the same.
    index = other;
    EXPECT_EQ(AskObjectSettings(&index, nullptr, KindA, API_ObjectID, 0, true), APIERR_CANCEL);
    EXPECT_EQ(index, other);

    EXPECT_EQ(StandIn::ShownHostDialogs(),
              (std::vector<std::string>{"object-settings 6/0 part=KIND_B ok",
                                        "object-settings 6/0 cancel"}));
}

TEST_F(LibPartLookupTest, ToolDefaultsTakeThePartAndSwitchTheTool)
{
    const Int32 part = IndexOf("KIND_A");
    // Begins on the wall tool, so that a switch to the object tool can be seen.
    API_ToolBoxItem wall{API_WallID, 0, 0};
    ASSERT_EQ(ACAPI_Environment(APICode("STBX"), &wall), NoError);
    const auto currentTool = [] {
        API_ToolBoxItem tool{};
        EXPECT_EQ(ACAPI_Environment(APICode("GTBX"), &tool), NoError);
        return tool.typeID;
    };

    // Index -1 without an element only switches the tool.
    EXPECT_EQ(ApplyLibPartToTool(-1, nullptr, nullptr, nullptr, API_ObjectID, 0), NoError);
    EXPECT_EQ(currentTool(), API_ObjectID);
    EXPECT_EQ(ObjectDefaultPart(), 0);

    // A part with the caller's parameters: index and sizes from them; the caller keeps them.
    API_AddParType** params = GetLibPartDefaultParams(part);
    ASSERT_NE(params, nullptr);
    LPParamList list;
    list.Attach(params);
    // Changes A only: xRatio must then follow the caller's 7.0, while yRatio follows B, still at
    // its default 2.5.
    list.SetRealByName(MV_String("A"), 7.0);
    EXPECT_EQ(ApplyLibPartToTool(part, params, nullptr, nullptr, API_ObjectID, 0), NoError);
    API_Element defaults{};
    defaults.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    EXPECT_EQ(defaults.object.libInd, part);
    EXPECT_DOUBLE_EQ(defaults.object.xRatio, 7.0);
    EXPECT_DOUBLE_EQ(defaults.object.yRatio, 2.5);
    // The handle is still readable after the call, which is why the test disposes of it itself.
    EXPECT_DOUBLE_EQ(list.GetRealByName(MV_String("B")), 2.5);
    ACAPI_DisposeAddParHdl(&params);

    // The object tool's defaults from another tool: the tool comes back.
    ASSERT_EQ(ACAPI_Environment(APICode("STBX"), &wall), NoError);
    // Reuses the element read above, so the level is the one value that differs from the current
    // defaults.
    defaults.object.level = 1.25;
    API_ElementMemo memo{};
    // Unlike the parameters given to ApplyLibPartToTool, these do not stay with the caller: the
    // call leaves memo.params null, and nothing is disposed of here.
    memo.params = GetLibPartDefaultParams(part);
    EXPECT_TRUE(ChangeObjectToolDefaults(&defaults, &memo));
    EXPECT_EQ(memo.params, nullptr);
    EXPECT_EQ(currentTool(), API_WallID);
    // Reads into a new element, so the level seen comes from the host and not from the one passed
    // in.
    API_Element changed{};
    changed.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&changed, nullptr), NoError);
    EXPECT_DOUBLE_EQ(changed.object.level, 1.25);
}

TEST_F(LibPartLookupTest, DocumentsAndPreviews)
{
    const fs::path manual = root_ / "Manual.pdf";
    std::ofstream(manual) << "manual";
    struct Case {
        std::string path;
        bool opened;
    };
    // Only the existing file may reach the shell. The missing file and the empty path must fail
    // without leaving a request.
    const Case cases[] = {
        {StandIn::ToUtf8(StandIn::ToHostPath(manual.string())), true},
        {StandIn::ToUtf8(StandIn::ToHostPath((root_ / "Missing.pdf").string())), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Requests pile up across the cases, so each case compares with the count before its own
        // call.
        const size_t before = StandIn::ShellRequests().size();
        EXPECT_EQ(OpenDocument(Text(c.path)), c.opened);
        const std::vector<StandIn::ShellRequest> requests = StandIn::ShellRequests();
        // Stops the test on a wrong count, because requests.back() below needs at least one entry.
        ASSERT_EQ(requests.size(), before + (c.opened ? 1 : 0));
        if (c.opened) {
            EXPECT_EQ(requests.back().verb, "open");
            EXPECT_EQ(requests.back().file, c.path);
            EXPECT_EQ(requests.back().showCommand, SW_SHOWNORMAL);
            // The shell reports success with a value above 32; lower values are error codes.
            EXPECT_GT(requests.back().result, 32);
        }
    }

    GSHandle preview = nullptr;
    ASSERT_TRUE(ReadLibPartPreviewSection(IndexOf("KIND_A"), &preview));
    ASSERT_EQ(BMGetHandleSize(preview), 5);
    EXPECT_EQ((*preview)[4], 5);
    // The caller owns the preview handle and gives it back before the variable is used for the
    // next read.
    BMKillHandle(&preview);
    EXPECT_FALSE(ReadLibPartPreviewSection(IndexOf("KIND_B"), &preview));
    EXPECT_EQ(preview, nullptr);
    // KIND_B has six characters; the terminator is not counted.
    EXPECT_EQ(GetLibPartNameByIndex(IndexOf("KIND_B")).length, 6u);
}

TEST_F(LibPartLookupTest, HostDialogAnswersAreCheckedAndUnannouncedDialogsFail)
{
    // Each text breaks one rule of the answer script: something after the closing ok, a set
    // without a value, a folder without a path, a part without a name, and an unknown verb.
    for (const char* bad : {"tool-settings: ok; set A 1", "tool-settings: set A", "folder",
                            "tool-settings: part; ok", "object-settings: choose KIND_B"}) {
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_FALSE(StandIn::ParseDialogAnswer(bad, &answer, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }

    // Unannounced: reported and cancelled, nothing changed.
    Int32 index = IndexOf("KIND_B");
    // No answer was queued for this dialog, so it acts as a cancel and records a failure that is
    // collected below.
    EXPECT_EQ(AskLibPartSettings(&index, nullptr, API_ObjectID, 0, true), APIERR_CANCEL);
    EXPECT_EQ(index, IndexOf("KIND_B"));
    EXPECT_EQ(ObjectDefaultPart(), 0);
    // A parameter the part lacks is reported; the dialog still closes with OK.
    Answer("tool-settings: set NO_SUCH 1; ok");
    EXPECT_EQ(AskLibPartSettings(&index, nullptr, API_ObjectID, 0, true), NoError);
    // The failures come in the order they were caused: first the dialog nobody announced, then the
    // unknown parameter.
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("unexpected tool-settings 6/0 part=KIND_B"), std::string::npos);
    EXPECT_NE(failures[1].find("parameter NO_SUCH is not there"), std::string::npos);
    EXPECT_EQ(StandIn::ShownHostDialogs(),
              (std::vector<std::string>{"tool-settings 6/0 part=KIND_B unannounced",
                                        "tool-settings 6/0 part=KIND_B ok"}));
}

}  // namespace
