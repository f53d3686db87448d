// tests/shell/MessagesTest.cpp - localized texts with their fallbacks, and the user messages.
//
// In-process against the stand-in, with the real 22 build's resources (InProcessAddOn.h).
#include "shell/Messages.h"

#include "InProcessAddOn.h"

namespace {

std::string Utf8(const MV_String& s)
{
    return StandIn::ToUtf8(s.buffer ? std::u16string(s.buffer, s.length) : std::u16string());
}

using MessagesTest = InProcessAddOn;

TEST_F(MessagesTest, LoadResStringFallsBackToInternationalThenErrorText)
{
    // Spanish list 32524 loses its entry 10 (the list is cut before it).
    std::vector<std::u16string> shortened;
    for (Int32 i = 1; i <= 9; ++i) {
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
    const Case cases[] = {
        {4, 32524, 10, "Error while finding data."},    // from 32521
        {4, 32524, 1, "No se puede asignar memoria."},  // found in its own list
        {3, 32523, 54, "Fehler"},
        {1, 32521, 72, ""},                             // the empty closing entry is found
        {1, 32521, 73, "_ERR_NO_"},                     // missing everywhere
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
    const std::pair<Int16, Int16> lists[] = {{32500, 5},  {32510, 5},  {32520, 72},
                                             {32560, 4},  {32570, 17}, {32710, 86}};
    for (const auto& [base, last] : lists)
        for (Int16 language = 0; language < LanguageCount; ++language) {
            const Int16 id = Int16(base + language);
            LanguageIndex = language;
            EXPECT_EQ(Utf8(LoadResString(id, last)), "") << id;
            EXPECT_EQ(Utf8(LoadResString(id, Int16(last + 1))), "_ERR_NO_") << id;
            EXPECT_NE(Utf8(LoadResString(id, Int16(last - 1))), "") << id;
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
    };
    for (const Case& c : cases) {
        LanguageIndex = c.language;
        Answer("alert");
        ShowMessage(c.message, -1);
        const auto shown = StandIn::ShownDialogs();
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
    EXPECT_EQ(Utf8(LoadResString(32573, 14)), StandIn::ShownDialogs()[4].largeText);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

TEST_F(MessagesTest, NumbersOutsideOneToSeventyShowNothing)
{
    for (Int32 n : {0, 71, -1, 72, 1000})
        ShowMessage(n, -1);
    EXPECT_TRUE(StandIn::ShownDialogs().empty());
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
}

}  // namespace
