// tests/shell/HandlersTest.cpp - the menu handler, the language dialog and the notifications.
//
// In-process against the stand-in (InProcessAddOn.h); dialogs are answered by its scripted user.
#include "shell/AddOnState.h"
#include "shell/Handlers.h"
#include "shell/ToolPalette.h"
#include "hostcalls/ElementCalls.h"

#include "terrain/TerrainServices.h"

#include "InProcessAddOn.h"
#include "StandInProject.h"

#include <cstring>

namespace {

// Drives the add-on's menu, project and element handlers by direct calls and checks what they
// leave in shared globals such as FirstMenuCommand, LanguageIndex, ToolPalette and
// ElementEventRecord. The fixture puts several of these globals back to a known start, because
// they outlive a single test. Answers to dialogs have to be queued before the command that opens
// them, and the dialogs shown are read back afterwards. Notifications come as a batch: -1, then
// element codes, then -2. The record has to be inspected before -2, which resets it.
class HandlersTest : public InProcessAddOn {
protected:
    void SetUp() override
    {
        InProcessAddOn::SetUp();
        // Starts as true so that a test can see whether a command got through: a call for another
        // list leaves it true, an accepted one turns it false.
        FirstMenuCommand = true;
        PaletteClosed = true;
        ToolPalette.Close();
        // A test that stopped at a failed ASSERT may have left a batch half done. The reset keeps
        // its heads and code out of this test's counts.
        ResetElementEventRecord(ElementEventRecord);
    }
    // The two lists are passed separately because both matter: 32501 with 32503 does nothing,
    // while 32501 with 32501 runs the item.
    static GSErrCode Menu(Int16 handlerList, Int16 paramsList, Int32 item)
    {
        API_MenuParams params{};
        params.menuResID = paramsList;
        params.itemIndex = item;
        return MenuCommandHandler(handlerList, &params);
    }
};

// Item 3 opens the about box when both lists are 32501, so the empty dialog list shows that the
// list inside the parameters is checked before the item.
TEST_F(HandlersTest, MenuCallOfAnotherListDoesNothing)
{
    EXPECT_EQ(Menu(32501, 32503, 3), NoError);
    EXPECT_TRUE(FirstMenuCommand);
    EXPECT_TRUE(StandIn::ShownDialogs().empty());
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

TEST_F(HandlersTest, AboutBoxShowsNameVersionAndDate)
{
    LanguageIndex = 1;
    Answer("dialog 32529: click 1");
    EXPECT_EQ(Menu(32501, 32501, 3), NoError);
    EXPECT_FALSE(FirstMenuCommand);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].result, 1);
    // Items are indexed from zero: 2 to 4 hold the labels and 5 to 7 the values in the same order,
    // so label 3 belongs to value 6.
    EXPECT_EQ(shown[0].items[2].text, "Name");
    EXPECT_EQ(shown[0].items[5].text, "Glebixon 1.1 (AC220)");
    EXPECT_EQ(shown[0].items[3].text, "Version");
    EXPECT_EQ(shown[0].items[6].text, "1.1.3.1001");
    EXPECT_EQ(shown[0].items[4].text, "Date");
    EXPECT_EQ(shown[0].items[7].text, "13/05/2019");
    EXPECT_FALSE(shown[0].items[1].visible);
}

// The language is checked twice per case, right after the command and again after a reload. The
// second check tells a stored value from one that merely stayed in memory. Scripted rows count
// from 1 and LanguageIndex from 0, so selecting row 5 gives language 4.
TEST_F(HandlersTest, LanguageDialogCancelAndOk)
{
    struct Case {
        const char* answer;
        Int16 languageAfter;
        const char* noticeAtClose;  // item 6 follows the selected row
    };
    const Case cases[] = {
        // German chosen, then Cancel: the language from before comes back, nothing stored.
        {"dialog 32734: select 3 4; click 2", 1,
         "Starten Sie ArchiCAD neu, um die gewählte Sprache zu aktivieren."},
        // German chosen, then the host closes it (Esc): the same.
        {"dialog 32734: select 3 4; close 2", 1,
         "Starten Sie ArchiCAD neu, um die gewählte Sprache zu aktivieren."},
        // Spanish chosen and confirmed: stored, read back by the handler.
        {"dialog 32734: select 3 5; click 1", 4,
         "Para activar el idioma seleccionado, reinicie ArchiCAD."},
    };
    for (const Case& c : cases) {
        ServeResources();
        Answer(c.answer);
        EXPECT_EQ(Menu(32501, 32501, 2), NoError);
        EXPECT_TRUE(StandIn::TakeScenarioFailures().empty()) << c.answer;
        EXPECT_EQ(LanguageIndex, c.languageAfter) << c.answer;
        const auto shown = StandIn::ShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Glebixon");
        // The notice changes when a row is selected, not when the dialog is confirmed. A cancelled
        // case therefore still shows the German text although LanguageIndex is back at 1.
        EXPECT_EQ(shown[0].items[3].text, c.noticeAtClose) << c.answer;
        const StandIn::ShownItem& list = shown[0].items[2];
        // The size is asserted before the loop reads the rows. Icons run from 32758 for the first
        // row to 32764 for the seventh.
        ASSERT_EQ(list.rows.size(), 7u);
        for (size_t row = 0; row < 7; ++row)
            EXPECT_EQ(list.rows[row].icons.at(0), Int16(32758 + row)) << "row " << row + 1;
        // What is stored decides the language the next command reads.
        LanguageIndex = 1;
        // With the index forced to 1 beforehand, the 4 of the Spanish case can come from storage
        // alone.
        LoadLanguageSetting(true);
        EXPECT_EQ(LanguageIndex, c.languageAfter) << c.answer;
    }
}

TEST_F(HandlersTest, LanguageDialogOpensOnTheCurrentLanguage)
{
    LanguageIndex = 3;
    Answer("dialog 32734: click 1");
    EXPECT_TRUE(ShowLanguageDialog());
    const auto shown = StandIn::ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].items[2].rows[3].selected);
    EXPECT_EQ(shown[0].items[0].text, "OK");
    EXPECT_EQ(shown[0].items[1].text, "Abbrechen");
    EXPECT_EQ(LanguageIndex, 3);
}

TEST_F(HandlersTest, PaletteOpensThenToggles)
{
    EXPECT_EQ(Menu(32501, 32501, 1), NoError);
    EXPECT_TRUE(ToolPalette.open && ToolPalette.visible);
    EXPECT_FALSE(PaletteClosed);
    EXPECT_EQ(Menu(32501, 32501, 1), NoError);
    EXPECT_TRUE(ToolPalette.open);
    EXPECT_FALSE(ToolPalette.visible);
    // The palette is hidden but still open at this point, so the close event has to close a
    // palette that nobody sees.
    EXPECT_EQ(ProjectEventHandler(APINotify_Close, 0), NoError);
    EXPECT_FALSE(ToolPalette.open);
    EXPECT_TRUE(PaletteClosed);
    EXPECT_EQ(Menu(32501, 32501, 9), NoError) << "an unknown item does nothing";
    EXPECT_FALSE(ToolPalette.open);
}

// The id fills just one field of the guid, enough to tell heads apart. No element of the project
// stands behind such a head.
API_Elem_Head Head(UInt32 id)
{
    API_Elem_Head head{};
    head.typeID = API_ObjectID;
    head.guid.time_low = id;
    return head;
}

GSErrCode Notify(Int32 code, UInt32 id = 0)
{
    API_NotifyElementType event{};
    event.notifID = code;
    event.elemHead = Head(id);
    return ElementEventHandler(&event);
}

// Codes 1 and 5 each append a head and overwrite the code, so the batch holds 11 and 12 with code
// 5. Neither adds a parent; codes 3 and 4 do that in the tests below.
TEST_F(HandlersTest, BatchKeepsHeadsInOrderAndTheLastCode)
{
    EXPECT_EQ(Notify(-1), NoError);
    EXPECT_EQ(ElementEventRecord.code, -5) << "the start code is stored, then reset";
    Notify(1, 11);
    Notify(5, 12);
    // The record as the dispatcher sees it when -2 arrives.
    ASSERT_EQ(ElementEventRecord.heads.count, 2);
    EXPECT_EQ(ElementEventRecord.heads[0].guid.time_low, 11u);
    EXPECT_EQ(ElementEventRecord.heads[1].guid.time_low, 12u);
    EXPECT_EQ(ElementEventRecord.code, 5);
    EXPECT_EQ(ElementEventRecord.parents.count, 0);
    // The host ends a batch while the step of the action is still open.
    StandIn::UserAction("end", [] { return Notify(-2) == NoError; });
    EXPECT_EQ(ElementEventRecord.code, -5);
    EXPECT_EQ(ElementEventRecord.heads.count, 0);
    Notify(77);
    EXPECT_EQ(ElementEventRecord.code, 77) << "an unknown code is stored and nothing else";
    EXPECT_EQ(ElementEventRecord.heads.count, 0);
}

// A change and then a new element: the batch ends with code 1, one parent for two heads. An
// edit whose transformation the host cannot give stays a general edit with nothing filled. The
// end of the batch clears the own-creation flag.
TEST_F(HandlersTest, MixedBatchGeneralEditAndTheOwnCreationFlag)
{
    Notify(-1);
    Notify(3, 21);
    Notify(1, 22);
    // The later event wins, so a batch that began with change 3 reports 1. The lists differ in
    // length, which means heads and parents cannot be paired by index.
    EXPECT_EQ(ElementEventRecord.code, 1);
    EXPECT_EQ(ElementEventRecord.parents.count, 1);
    EXPECT_EQ(ElementEventRecord.heads.count, 2);
    API_Element zero;
    // Cleared with memset because memcmp also compares padding and unused union bytes, which an
    // initialiser need not set.
    std::memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(std::memcmp(&ElementEventRecord.parents[0], &zero, sizeof(zero)), 0)
        << "no parent from the host: an all-zero element";

    Notify(4, 23);
    EXPECT_EQ(ElementEventRecord.editPars.typeID, APICode("GENE"));
    const API_Coord3D origin{};
    for (const API_Coord3D& p : {ElementEventRecord.editPars.origC,
                                 ElementEventRecord.editPars.begC,
                                 ElementEventRecord.editPars.endC})
        EXPECT_EQ(std::memcmp(&p, &origin, sizeof(p)), 0);
    EXPECT_EQ(ElementEventRecord.editPars.ratio, 0.0);

    CreatingOwnElements = true;
    StandIn::UserAction("end", [] { return Notify(-2) == NoError; });
    EXPECT_FALSE(CreatingOwnElements);
    EXPECT_EQ(ElementEventRecord.code, -5);
    EXPECT_EQ(ElementEventRecord.heads.count, 0);
    EXPECT_EQ(ElementEventRecord.parents.count, 0);
}

// The record as the change dispatcher sees it: taken when -2 arrives, before the reset.
ElementEventRec* recordAtEnd = nullptr;
// Sits between the host and the real handler. The copy has to be made before the call is passed
// on, since ElementEventHandler resets the record on -2. A null recordAtEnd switches the capture
// off.
GSErrCode CapturingObserver(const API_NotifyElementType* event)
{
    if (event->notifID == -2 && recordAtEnd != nullptr) {
        recordAtEnd->code = ElementEventRecord.code;
        recordAtEnd->heads = ElementEventRecord.heads;
        recordAtEnd->parents = ElementEventRecord.parents;
        recordAtEnd->editPars = ElementEventRecord.editPars;
    }
    return ElementEventHandler(event);
}

TEST_F(HandlersTest, ChangeAndEditEventsKeepTheElementBeforeIt)
{
    API_Element object{};
    object.header.typeID = API_ObjectID;
    object.object.pos = {1.0, 2.0};
    const API_Guid guid = StandIn::AddElement(object);
    ASSERT_EQ(ACAPI_Notify_InstallElementObserver(CapturingObserver), NoError);
    ASSERT_EQ(ACAPI_Element_AttachObserver(guid), NoError);
    ElementEventRec seen;
    recordAtEnd = &seen;

    // A change through the host: the record keeps the element as it was.
    ASSERT_TRUE(StandIn::UserAction("change", [&] {
        API_Element element{};
        element.header.guid = guid;
        if (ACAPI_Element_Get(&element) != NoError)
            return false;
        API_Element mask;
        // An all-zero mask changes nothing. Setting the bytes of pos alone makes the host take
        // over the position and leave the rest of the element as it is.
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.object.pos, 0xFF, sizeof(mask.object.pos));
        element.object.pos.x = 5.0;
        return ACAPI_Element_Change(&element, &mask, nullptr, 0, true) == NoError;
    }));
    EXPECT_EQ(seen.code, 3);
    ASSERT_EQ(seen.parents.count, 1);
    EXPECT_EQ(seen.parents[0].object.pos.x, 1.0);
    ASSERT_EQ(seen.heads.count, 1);
    EXPECT_TRUE(seen.heads[0].guid == guid);

    // An edit: the element before the move and the drag as edit parameters.
    ASSERT_TRUE(StandIn::UserAction("move", [&] {
        return StandIn::MoveElements({guid}, 3.0, 4.0) == NoError;
    }));
    EXPECT_EQ(seen.code, 4);
    ASSERT_EQ(seen.parents.count, 1);
    EXPECT_EQ(seen.parents[0].object.pos.x, 5.0);
    EXPECT_EQ(seen.editPars.typeID, APICode("DRAG"));
    // The drag itself is recorded, not the new position, which would be 8.0 in x.
    EXPECT_EQ(seen.editPars.endC.x, 3.0);
    EXPECT_EQ(seen.editPars.endC.y, 4.0);
    // The pointer refers to a local of this test, so it is dropped before that local goes out of
    // scope.
    recordAtEnd = nullptr;
    EXPECT_EQ(ElementEventRecord.code, -5);
}

TEST_F(HandlersTest, ProjectEventsThatDoNothing)
{
    struct Case {
        Int32 code;
        bool paletteOpen;
    };
    const Case cases[] = {
        {APINotify_ChangeWindow, false},  // palette closed: it does not follow the window
        {APINotify_Save, true},           // 16, after saving
        {APINotify_Save, false},
        {0x4000, true},
    };
    for (const Case& c : cases) {
        // Item 1 toggles the palette. Without closing it first, a palette left visible by the
        // previous case would be hidden instead of opened.
        ToolPalette.Close();
        PaletteClosed = true;
        if (c.paletteOpen)
            Menu(32501, 32501, 1);
        const bool visible = ToolPalette.visible;
        EXPECT_EQ(ProjectEventHandler(c.code, 0), NoError);
        EXPECT_EQ(ToolPalette.open, c.paletteOpen) << c.code;
        EXPECT_EQ(ToolPalette.visible, visible) << c.code;
        EXPECT_EQ(PaletteClosed, !c.paletteOpen) << c.code;
        EXPECT_TRUE(StandIn::ShownDialogs().empty()) << c.code;
    }
    EXPECT_EQ(ToolChangeHandler(nullptr), NoError);
}

}  // namespace
