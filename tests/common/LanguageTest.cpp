// tests/common/LanguageTest.cpp - the language setting: reading, fallbacks, saving.
#include "SettingsStoreTestFolder.h"

namespace {

// Checks how the language setting travels between the settings file, the global LanguageIndex and
// the global AdditionalLanguages. The tests write a store, call the load, save or availability
// function, and compare LanguageIndex and the stored text. The codes ita, int, fra, ger, spa, jap
// and rus stand for the indexes 0 to 6; 5 and 6 count only while AdditionalLanguages names them,
// and otherwise the index falls back to 1.
class LanguageTest : public PrefsFolderTest {};

TEST_F(LanguageTest, LoadingTheSetting)
{
    struct Case {
        const char* name;
        const char* store;  // before swapping; null for no file
        const char* additional;
        bool result;
        Int16 index;
    };
    // The result tells whether a setting was there, not whether it was understood: "xyz" gives
    // true with index 1, a missing entry false with index 1. The huge number is 2^32 + 3, which
    // would pass for 3 if it were cut to 32 bits.
    const Case cases[] = {
        {"German code in capitals", "$Language_str: GER\r\n", "jap rus", true, 3},
        {"unknown code", "$Language_str: xyz\r\n", "jap rus", true, 1},
        {"the code wins over the number", "$Language: 2\r\n$Language_str: spa\r\n", "jap rus", true, 4},
        {"only the number 4", "$Language: 4\r\n", "jap rus", true, 4},
        {"only the number 0", "$Language: 0\r\n", "jap rus", true, 0},
        {"the number 6 predates Russian", "$Language: 6\r\n", "jap rus", true, 1},
        {"the number 5", "$Language: 5\r\n", "jap rus", true, 5},
        {"a negative number", "$Language: -2\r\n", "jap rus", true, 1},
        {"a huge number", "$Language: 4294967299\r\n", "jap rus", true, 1},
        {"not a number", "$Language: four\r\n", "jap rus", true, 1},
        {"no setting at all", "$Other: 1\r\n", "jap rus", false, 1},
        {"no file", nullptr, "jap rus", false, 1},
        {"garbage file", "\x10\x20garbage", "jap rus", false, 1},
        {"Russian offered", "$Language_str: rus\r\n", "jap rus", true, 6},
        {"Russian not offered", "$Language_str: rus\r\n", "jap", true, 1},
        {"Japanese offered in capitals", "$Language_str: jap\r\n", "JAP", true, 5},
        {"no additional languages", "$Language_str: jap\r\n", "", true, 1},
    };
    for (const Case& c : cases) {
        // Without this the case with no file would read the store of the case before it.
        std::filesystem::remove(File("Corvenda.cfg"));
        if (c.store != nullptr)
            PutStore(c.store);
        AdditionalLanguages = c.additional;
        // No case expects 2, so an index the load leaves untouched is noticed.
        LanguageIndex = 2;
        EXPECT_EQ(LoadLanguageSetting(true), c.result) << c.name;
        EXPECT_EQ(LanguageIndex, c.index) << c.name;
    }
}

TEST_F(LanguageTest, RereadingSeesAChangedFile)
{
    PutStore("$Language_str: fra\r\n");
    ASSERT_TRUE(LoadLanguageSetting(false));
    EXPECT_EQ(LanguageIndex, 2);
    PutStore("$Language_str: ita\r\n");
    ASSERT_TRUE(LoadLanguageSetting(false));
    EXPECT_EQ(LanguageIndex, 2) << "without re-reading the store read before is kept";
    ASSERT_TRUE(LoadLanguageSetting(true));
    EXPECT_EQ(LanguageIndex, 0);
}

TEST_F(LanguageTest, SavingStoresTheCodeAndKeepsTheOtherSettings)
{
    // The old number stays at 3 through every save, which does no harm because the code wins over
    // the number on loading.
    PutStore("$Other: keep\r\n$Language_str: ger\r\n$Language: 3\r\n");
    struct Case {
        Int16 index;
        const char* stored;
        Int16 after;
    };
    // For 42 and -3 the save stores "int" and also corrects LanguageIndex itself to 1.
    const Case cases[] = {{4, "spa", 4}, {6, "rus", 6}, {42, "int", 1}, {-3, "int", 1}, {0, "ita", 0}};
    for (const Case& c : cases) {
        LanguageIndex = c.index;
        SaveLanguageSetting();
        EXPECT_EQ(LanguageIndex, c.after) << c.index;
        EXPECT_EQ(StoreText(), std::string("$Other: keep\r\n$Language_str: ") + c.stored +
                                   "\r\n$Language: 3\r\n") << c.index;
    }
    AdditionalLanguages = "";
    // The file keeps "rus" although the running index falls back, so the choice is not lost from
    // the store.
    LanguageIndex = 6;
    SaveLanguageSetting();
    EXPECT_EQ(LanguageIndex, 1) << "stored, then not offered";
    EXPECT_NE(StoreText().find("$Language_str: rus\r\n"), std::string::npos);
}

TEST_F(LanguageTest, AvailabilityCheck)
{
    // Index 4 needs no additional language, while 7 and -1 lie outside 0 to 6 and fall back
    // whatever is offered.
    const std::tuple<const char*, Int16, Int16> cases[] = {
        {"jap rus", 6, 6}, {"jap", 6, 1}, {"rus", 5, 1}, {"", 4, 4}, {"", 7, 1}, {"jap rus", -1, 1},
    };
    for (const auto& [additional, index, after] : cases) {
        AdditionalLanguages = additional;
        LanguageIndex = index;
        CheckLanguageAvailable();
        EXPECT_EQ(LanguageIndex, after) << additional << " " << index;
    }
}

}  // namespace
