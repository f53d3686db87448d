// tests/shell/TranslationTest.cpp - every translated string list against the international one.
//
// In-process against the stand-in, with the real 22 build's resources (InProcessAddOn.h): the
// texts as the host serves them to a user. A list's id is its base (a multiple of 10) plus the
// language: 0 Italian, 1 international, 2 French, 3 German, 4 Spanish, 5 Japanese, 6 Russian.
#include "InProcessAddOn.h"

#include "HostResources.h"

#include <map>
#include <set>

namespace {

using Lists = std::map<Int32, std::vector<std::u16string>>;

// Every string list of the add-on's own resources, by id.
Lists ReadLists()
{
    const GSResModule module = ACAPI_GetOwnResModule();
    Lists lists;
    for (Int32 id = 1; id <= 32767; ++id) {
        std::vector<std::u16string> entries;
        for (Int32 index = 1;; ++index) {
            const Int32 length = GetIndStringU(Int16(id), index, module, nullptr, 0);
            if (length < 0)
                break;
            std::u16string text(size_t(length) + 1, u'\0');
            GetIndStringU(Int16(id), index, module, text.data(), length + 1);
            text.resize(size_t(length));
            entries.push_back(text);
        }
        if (!entries.empty())
            lists[id] = entries;
    }
    return lists;
}

// The text without case, blanks and punctuation: its letters and digits, the ASCII ones (and
// their full-width forms) in lower case.
std::u16string Folded(const std::u16string& text)
{
    std::u16string folded;
    for (char16_t c : text) {
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = char16_t(c - 0xFEE0);
        if (c < 0x80) {
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
                folded.push_back(c);
            else if (c >= 'A' && c <= 'Z')
                folded.push_back(char16_t(c - 'A' + 'a'));
            continue;
        }
        const bool punctuationOrBlank = c == 0x00A0 || c == 0x00A1 || c == 0x00AB ||
                                        c == 0x00BB || c == 0x00BF ||
                                        (c >= 0x2000 && c <= 0x206F) ||
                                        (c >= 0x3000 && c <= 0x303F);
        if (!punctuationOrBlank)
            folded.push_back(c);
    }
    return folded;
}

std::u16string Folded(const char* utf8)
{
    return Folded(StandIn::FromUtf8(utf8));
}

// Texts every language shares with the international one: names and codes.
const char* const SharedTexts[] = {"Glebixon", "OK", "x y z", "GX-01", "Kartunderlag"};

// Per language, the words it spells as the international text does (compared folded).
struct Language {
    Int32 offset;
    const char* name;
    std::vector<const char*> sameWords;
};
const Language Languages[] = {
    {0, "Italian", {"No", "sx:"}},
    {2, "French",
     {"Options:", "Format:", "x y z Code", "Code x y z", "Points", "Code", "Altitude",
      "Obstacles", "altitude, code", "Destination:", "Distance:", "Important:", "Style 1",
      "Style 2", "Style 1+2", "Double", "Type", "Version", "Date", "Terrain"}},
    {3, "German",
     {"Format:", "x y z Code", "Code x y z", "Code", "Plateau", "Text", "2D symbol", "Name",
      "meter", "millimeter", "Version"}},
    {4, "Spanish", {"Error", "No"}},
    {5, "Japanese", {}},
    {6, "Russian", {}},
};

// International entries no other language has: the grid import title, which they read from
// the international list (Italian's list of that base holds SOSI object types instead), and
// an entry of the international list alone.
const std::pair<Int32, Int32> InternationalOnly[] = {{32590, 1}, {32540, 233}};

bool IsInternationalOnly(Int32 base, Int32 index)
{
    for (const auto& [b, i] : InternationalOnly)
        if (b == base && i == index)
            return true;
    return false;
}

using TranslationTest = InProcessAddOn;

TEST_F(TranslationTest, FoldingIgnoresCaseBlanksAndPunctuationOnly)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Options :", "Options:", true},
        {"¡ERROR!", "Error", true},
        {"«Code»\u00a0x y z…", "code x-y-z", true},
        {"ＯＫ。", "OK", true},
        {"Versión", "Version", false},
        {"Style 2", "Style 1", false},
        {"Gelände", "Gelande", false},
        {"点:", "点", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Folded(c.a) == Folded(c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(TranslationTest, EveryInternationalEntryIsTranslatedInEveryLanguage)
{
    const Lists lists = ReadLists();
    size_t compared = 0;
    for (const Language& language : Languages) {
        std::set<std::u16string> allowed;
        for (const char* text : SharedTexts)
            allowed.insert(Folded(text));
        for (const char* text : language.sameWords)
            allowed.insert(Folded(text));
        std::set<std::u16string> used;
        for (const auto& [id, international] : lists) {
            if (id % 10 != 1)
                continue;
            const Int32 base = id - 1;
            const auto found = lists.find(base + language.offset);
            for (size_t i = 0; i < international.size(); ++i) {
                const Int32 index = Int32(i) + 1;
                const std::u16string original = Folded(international[i]);
                if (international[i].empty() || IsInternationalOnly(base, index))
                    continue;
                const std::string where = std::string(language.name) + " list " +
                                          std::to_string(base + language.offset) + " entry " +
                                          std::to_string(index);
                if (found == lists.end() || found->second.size() < size_t(index)) {
                    ADD_FAILURE() << where << " is missing";
                    continue;
                }
                const std::u16string& text = found->second[i];
                if (original.empty())
                    continue;
                ++compared;
                if (Folded(text).empty()) {
                    ADD_FAILURE() << where << " is empty";
                } else if (Folded(text) == original) {
                    if (allowed.count(original) != 0)
                        used.insert(original);
                    else
                        ADD_FAILURE() << where << " is the international text \""
                                      << StandIn::ToUtf8(international[i]) << "\": \""
                                      << StandIn::ToUtf8(text) << "\"";
                }
            }
        }
        // The allow-lists hold only what is in use.
        for (const std::u16string& text : allowed)
            EXPECT_EQ(used.count(text), 1u)
                << language.name << ": \"" << StandIn::ToUtf8(text) << "\" differs now";
    }
    EXPECT_GT(compared, 6u * 400u);
    // Italian's list of the grid-title base: six SOSI object types and the closing entry.
    ASSERT_EQ(lists.count(32590), 1u);
    ASSERT_EQ(lists.at(32590).size(), 7u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(lists.at(32590)[i], u"") << "entry " << i + 1;
}

}  // namespace
