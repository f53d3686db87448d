// tests/shell/MessagesTest.cpp - localized texts with their fallbacks, and the user messages.
//
// In-process against the stand-in, with the real 22 build's resources (InProcessAddOn.h).
#include "shell/Messages.h"

#include "InProcessAddOn.h"

#include "HostResources.h"

namespace {

// Checks how localized texts are looked up and how user messages turn them into alerts. A list id
// is a base plus a language number, with the international list at base + 1, and the tests set the
// global LanguageIndex to match the list they ask for. LoadResString is then compared as UTF-8
// with the expected text, while EntryCount asks the resources directly and so sees no fallback.
// The alert tests queue the user's answer first, then call ShowMessage and read the recorded
// dialog.
std::string Utf8(const MV_String& s)
{
    // A string must not be built from a null pointer with a length, so a null buffer becomes empty
    // text. Expecting "" therefore accepts both a null buffer and a zero length.
    return StandIn::ToUtf8(s.buffer ? std::u16string(s.buffer, s.length) : std::u16string());
}

// Entries of one list of the add-on's own resources, read straight from the host; 0 when the
// list does not exist.
Int32 EntryCount(Int32 listId)
{
    // Probes indexes 1, 2, 3 and so on, with no buffer to fill, until the host returns a negative
    // value. An empty entry does not stop the count, so a list of 4 texts and a closing empty
    // entry gives 5.
    const GSResModule module = ACAPI_GetOwnResModule();
    Int32 count = 0;
    while (GetIndStringU(Int16(listId), count + 1, module, nullptr, 0) >= 0)
        ++count;
    return count;
}

using MessagesTest = InProcessAddOn;

TEST_F(MessagesTest, LoadResStringFallsBackToInternationalThenErrorText)
{
    // Spanish list 32524 loses its entry 10 (the list is cut before it).
    std::vector<std::u16string> shortened;
    for (Int32 i = 1; i <= 9; ++i) {
        // The nine Spanish texts have to be read before the served list is replaced below, since
        // they are what the replacement is made of.
        LanguageIndex = 4;
        const MV_String text = LoadResString(32524, Int16(i));
        shortened.emplace_back(text.buffer, text.length);
    }
    StandIn::SetServedStringList(32524, shortened);
    struct Case {
        Int16 language;
        Int16 list;
        Int16 index;
        const char* expected;
    };
    // The expected texts fit a fallback to base + 1: for language 4, list 32524 gives 32524 - 4 +
    // 1 = 32521, and for language 2, list 32592 gives 32591. Only when that list lacks the entry
    // too does "_ERR_NO_" come back. An entry that exists but is empty counts as found, as index
    // 84 shows against index 85.
    const Case cases[] = {
        {4, 32524, 10, "Error while finding data."},    // from 32521
        {4, 32524, 1, "No se puede asignar memoria."},  // found in its own list
        {3, 32523, 54, "Fehler"},
        {1, 32521, 84, ""},                             // the empty closing entry is found
        {1, 32521, 85, "_ERR_NO_"},                     // missing everywhere
        {4, 32524, 500, "_ERR_NO_"},
        {2, 32592, 1, "ASC File Import"},               // French: only 32591 exists
        {1, 32591, 1, "ASC File Import"},
    };
    for (const Case& c : cases) {
        LanguageIndex = c.language;
        EXPECT_EQ(Utf8(LoadResString(c.list, c.index)), c.expected)
            << "list " << c.list << " entry " << c.index;
    }
}

TEST_F(MessagesTest, EveryListHasTheSameEntriesInEveryLanguage)
{
    // Per base: the index of its closing empty entry.
    const std::pair<Int16, Int16> lists[] = {{32500, 5},  {32510, 5},  {32520, 84},
                                             {32530, 12}, {32550, 32}, {32560, 4},
                                             {32570, 37}, {32580, 38}, {32710, 86}};
    // Base 32540 is not in this table because its international list is one entry longer, so one
    // closing index cannot serve all its languages. The size test below covers it.
    for (const auto& [base, last] : lists)
        for (Int16 language = 0; language < LanguageCount; ++language) {
            const Int16 id = Int16(base + language);
            LanguageIndex = language;
            // Three neighbouring indexes pin the end of the list: the closing entry is empty, the
            // one after it is missing, and the one before it has text.
            EXPECT_EQ(Utf8(LoadResString(id, last)), "") << id;
            EXPECT_EQ(Utf8(LoadResString(id, Int16(last + 1))), "_ERR_NO_") << id;
            EXPECT_NE(Utf8(LoadResString(id, Int16(last - 1))), "") << id;
        }
}

TEST_F(MessagesTest, EveryListHasItsSizeInEveryLanguage)
{
    // Per base: the entries before the closing empty one, and the entries only the
    // international list adds after them.
    struct Case {
        Int16 base;
        Int32 entries;
        Int32 internationalExtra;
    };
    const Case cases[] = {{32500, 4, 0},  {32510, 4, 0},  {32520, 83, 0}, {32530, 11, 0},
                          {32540, 232, 1}, {32550, 31, 0}, {32560, 3, 0},  {32570, 36, 0},
                          {32580, 37, 0}, {32710, 85, 0}};
    for (const Case& c : cases)
        for (Int16 language = 0; language < LanguageCount; ++language) {
            const Int32 id = c.base + language;
            // The + 1 is the closing empty entry. Base 32540 gives 232 + 1 + 1 = 234 for language
            // 1 and 232 + 0 + 1 = 233 for the others.
            const Int32 last = c.entries + (language == 1 ? c.internationalExtra : 0) + 1;
            LanguageIndex = language;
            // Counting in the resources matters because LoadResString would fill the gaps of a
            // short list from the international one, and the two lookups below would still pass.
            EXPECT_EQ(EntryCount(id), last) << id;
            EXPECT_EQ(Utf8(LoadResString(Int16(id), Int16(last))), "") << id;
            EXPECT_NE(Utf8(LoadResString(Int16(id), Int16(last - 1))), "") << id;
        }
    // The grid import title list: Italian and international only.
    const std::pair<Int16, Int32> titleLists[] = {{32590, 7}, {32591, 2}, {32592, 0}, {32593, 0},
                                                  {32594, 0}, {32595, 0}, {32596, 0}};
    // A count of 0 means that the first probe already failed. For those languages LoadResString
    // has only 32591 to fall back on.
    for (const auto& [id, count] : titleLists)
        EXPECT_EQ(EntryCount(id), count) << id;
    LanguageIndex = 0;
    EXPECT_EQ(Utf8(LoadResString(32590, 1)), "Høydekurve");
}

TEST_F(MessagesTest, ListsHoldTheirInternationalTexts)
{
    struct Case {
        Int16 list;
        Int16 index;
        const char* text;
    };
    // Each id ends in 1, so the international lists are asked for directly. Spaces at the ends
    // belong to the expected texts: "Editing " and " entities" are pieces to be joined around a
    // value, and trimming either would fail here.
    const Case cases[] = {
        {32531, 1, "Define the first node of the outline"},
        {32531, 6, "Define the slope"},
        {32531, 11, "Choose the obstacle to be removed"},
        {32541, 1, ""},  // not used
        {32541, 2, "Open..."},
        {32541, 4, "No Title"},
        {32541, 96, "The number of spot heights to be calculated amount to "},
        {32541, 97, ". Do you want to continue?"},
        {32541, 103, "By clicking on the \"Capture settings\" button, you store"},
        {32541, 106, "   "},
        {32541, 116, "Complexity'"},
        {32541, 163, "unknown document!"},
        {32541, 169,
         "Very complex terrain! We suggest you to cancel the import and enable the filtering "
         "and/or increase the filter value."},
        {32541, 231, "Export complete!"},
        {32541, 232, "Done"},
        {32541, 233, "Test ASC"},
        {32551, 1, "Text File import"},
        {32551, 15, "Settings"},
        {32551, 31, "Slope analysis"},
        {32571, 1, "SOSI File Import"},
        {32571, 32, "Skip HEIGHTS <= 0.0"},
        {32571, 36, "Equidistance:"},
        {32581, 19, "Editing "},
        {32581, 20, " entities"},
        {32581, 33, "Terrain has been created!"},
        {32581, 37, "WORK IN PROGRESS!"},
        {32711, 43, "Curve segmentation settings"},
        {32711, 30,
         "The former layer of this tool has been deleted. Please choose another layer."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(LoadResString(c.list, c.index)), c.text)
            << "list " << c.list << " entry " << c.index;
    // Entry 233 is the international list's own: the others close with it.
    for (Int16 language : std::initializer_list<Int16>{0, 2, 6}) {
        LanguageIndex = language;
        // The empty text has to come from the language's own closing entry. If that entry were
        // missing, the lookup would go on to list 32541 and return "Test ASC".
        EXPECT_EQ(Utf8(LoadResString(Int16(32540 + language), 233)), "") << language;
        EXPECT_NE(Utf8(LoadResString(Int16(32540 + language), 163)), "") << language;
    }
}

TEST_F(MessagesTest, ShowMessageShowsTitleTextAndOk)
{
    struct Case {
        Int16 language;
        Int32 message;
        const char* title;
        const char* text;
        const char* button;
    };
    // The title is the same text as entry 54 of the error list, "Fehler" for language 3, so
    // message 54 shows one word as both title and text.
    const Case cases[] = {
        {1, 54, "Error", "Error", "OK"},
        {1, 1, "Error", "Memory cannot be allocated.", "OK"},
        {1, 3, "Error",
         "The name of the source file does not include the extension .DXF  ... \r\n"
         "Select another file.",
         "OK"},
        {1, 70, "Error", "The selected object isn't the needed one!", "OK"},
        {3, 69, "Fehler", "Fügen Sie nur das Objekt Coordinate Locator ein!", "OK"},
        {2, 68, "Erreur", "Le nom du fichier source doit se terminer par l'extension .SOS", "OK"},
        {1, 72, "Error",
         "The name of the source file does not include the extension .ASC ... \r\n"
         "Select another file.",
         "OK"},
        {1, 74, "Error", "The equidistance must be greater than zero.", "OK"},
    };
    for (const Case& c : cases) {
        LanguageIndex = c.language;
        // The answer must be queued before ShowMessage, because the alert is answered while that
        // call is running.
        Answer("alert");
        ShowMessage(c.message, -1);
        const auto shown = StandIn::ShownDialogs();
        // Stops the test here if no alert was recorded, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(shown.empty());
        const StandIn::ShownDialog& alert = shown.back();
        EXPECT_TRUE(alert.alert);
        EXPECT_EQ(alert.alertKind, -1);
        EXPECT_EQ(alert.title, c.title) << c.message;
        EXPECT_EQ(alert.largeText, c.text) << c.message;
        EXPECT_EQ(alert.smallText, "");
        EXPECT_EQ(alert.buttons, std::vector<std::string>{c.button});
    }
    // Message 69 in German is entry 14 of list 32573.
    LanguageIndex = 3;
    // The recorded dialogs accumulate in the order shown, so index 4 is the fifth row above, the
    // German message 69. Adding or moving rows before it changes this index.
    EXPECT_EQ(Utf8(LoadResString(32573, 14)), StandIn::ShownDialogs()[4].largeText);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

TEST_F(MessagesTest, NumbersOutsideTheMessagesShowNothing)
{
    // No answer is queued, as no dialog may appear. 71 lies between the valid messages 70 and 72,
    // so the valid numbers have a gap and a plain range check would not be enough.
    for (Int32 n : {0, 71, -1, 77, 84, 1000})
        ShowMessage(n, -1);
    EXPECT_TRUE(StandIn::ShownDialogs().empty());
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

}  // namespace
