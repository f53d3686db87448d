// tests/common/SettingsStoreTest.cpp - the store file's format, its damaged forms, the suite
// marker, the whole-file helpers and the product version text.
#include "SettingsStoreTestFolder.h"

#include "tests/testing/FaultSweep.h"
#include "tests/testing/HostLeaks.h"

#include <algorithm>

namespace {

using Entries = std::vector<std::string>;

// Works on the store file Corvenda.cfg in a test folder. PutStore and StoreText deal in plain text
// while the file holds swapped bytes; the settings in memory are SettingsStore, and
// SettingsStoreRead tells whether they were read successfully. Tests of reading from disk must
// reset that flag.
class SettingsStoreTest : public PrefsFolderTest {};

// A setting is "$key: value" up to its line end, and a line opening with # continues the value.
// Reading stops at the first line that is neither, keeps the settings before it and returns false.
// An unfinished last line is dropped without an error.
TEST_F(SettingsStoreTest, ReadsTheStoreFileCases)
{
    struct Case {
        const char* name;
        std::string text;  // before swapping; "(none)" for no file
        bool result;
        // Settings in file order as key=value. For "$a: one\r\n#two\r\n#\r\n" the break before
        // each # belongs to the value and the last one ends the setting, giving
        // "a=one\r\ntwo\r\n".
        Entries entries;
    };
    const Case cases[] = {
        {"one line", "$Language_str: ger\r\n", true, {"Language_str=ger"}},
        {"no final line end", "$Language_str: ger", true, {}},
        {"second line without line end", "$a: 1\r\n$b: 2", true, {"a=1"}},
        {"empty file", "", true, {}},
        {"no file", "(none)", true, {}},
        {"continuation lines", "$a: one\r\n#two\r\n#\r\n$b: x\r\n", true, {"a=one\r\ntwo\r\n", "b=x"}},
        {"CR and LF breaks in a value", "$a: x\r#y\n#z\r\n", true, {"a=x\ry\nz"}},
        {"CR and LF line ends", "$a: 1\n$b: 2\r", true, {"a=1", "b=2"}},
        // An empty value with its line break right after ':' (files edited by hand).
        {"empty value, LF", "$a:\n$b: c\r\n", true, {"a=", "b=c"}},
        {"empty value, CR LF", "$a:\r\n$b: c\r\n", true, {"a=", "b=c"}},
        {"empty value, CR", "$a:\r$b: c\n", true, {"a=", "b=c"}},
        {"empty value, then a continuation", "$a:\n#x\n$b: c\n", true, {"a=\nx", "b=c"}},
        {"value holding $ and #", "$a: $#: x\r\n", true, {"a=$#: x"}},
        {"first of a key wins", "$k: 1\r\n$k: 2\r\n", true, {"k=1", "k=2"}},
        {"line beginning with a blank", "$a: 1\r\n b: 2\r\n$c: 3\r\n", false, {"a=1"}},
        {"text before the first setting", " $a: 1\r\n", false, {}},
        {"empty key", "$a: 1\r\n$: v\r\n", false, {"a=1"}},
        {"no colon", "$a: 1\r\n$abc\r\n", false, {"a=1"}},
        {"garbage", "\x01\x02\xff\x80garbage", false, {}},
        {"blank line", "$a: 1\r\n\r\n$b: 2\r\n", false, {"a=1"}},
    };
    for (const Case& c : cases) {
        // Removed first, so that the "(none)" case does not find the file of the case before.
        std::filesystem::remove(File("Corvenda.cfg"));
        if (c.text != "(none)")
            PutStore(c.text);
        EXPECT_EQ(ReadSettingsFile(false), c.result) << c.name;
        // The flag must follow the result: a write made after a failed reading depends on it to
        // leave the file alone.
        EXPECT_EQ(SettingsStoreRead, c.result) << c.name;
        // Nothing clears the store between cases, so each reading has to replace what the last one
        // left.
        EXPECT_EQ(StoreEntries(), c.entries) << c.name;
    }
    PutStore("$k: 1\r\n$k: 2\r\n");
    MV_String value;
    ASSERT_TRUE(GetSetting(MV_String("k"), &value, true));
    EXPECT_EQ(Text(value), "1");
    // A null value pointer is accepted when only the presence of a key is asked.
    EXPECT_FALSE(GetSetting(MV_String("K"), nullptr, true)) << "keys are case-sensitive";
}

TEST_F(SettingsStoreTest, EveryByteIsStoredWithItsHalvesSwapped)
{
    ASSERT_TRUE(SetSetting(MV_String("k"), MV_String("v"), true));
    const std::string raw = FileText("Corvenda.cfg", false);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(UInt8(raw[0]), 0x42) << "'$' 0x24 is stored as 0x42";
    EXPECT_EQ(StoreText(), "$k: v\r\n");
    // The first byte is zero, so both strings below are built with an explicit length; otherwise
    // they would end there. 0x12 becomes 0x21 and 0xab becomes 0xba.
    char bytes[] = {'\x00', '\x0f', '\xf0', '\x12', '\xab'};
    SwapByteHalves(bytes, 5);
    EXPECT_EQ(std::string(bytes, 5), std::string("\x00\xf0\x0f\x21\xba", 5));
}

// A line break inside a value is written as it is, followed by #, so that the next line is read as
// a continuation and not as a damaged setting.
TEST_F(SettingsStoreTest, WritingKeepsLineBreaksAndPlaces)
{
    PutStore("$first: 1\r\n$Language_str: ger\r\n$last: 3\r\n");
    ASSERT_TRUE(SetSetting(MV_String("Language_str"), MV_String("two\r\nlines"), true));
    EXPECT_EQ(StoreText(), "$first: 1\r\n$Language_str: two\r\n#lines\r\n$last: 3\r\n")
        << "replacing keeps the place; the second line opens with #";
    {
        // A rewrite of a held key frees whatever the file write took.
        const host_leaks::Balanced balanced;
        // Key and value are the ones already held, so the stored settings need no more memory
        // afterwards than before.
        ASSERT_TRUE(SetSetting(MV_String("Language_str"), MV_String("two\r\nlines"), true));
    }
    ASSERT_TRUE(SetSetting(MV_String("mixed"), MV_String("a\rb\nc"), true));
    EXPECT_TRUE(StoreText().ends_with("$mixed: a\r#b\n#c\r\n"));
    // Without create a missing key is not an error: the call returns true and leaves the store
    // unchanged.
    EXPECT_TRUE(SetSetting(MV_String("absent"), MV_String("x"), false));
    EXPECT_EQ(StoreText().find("absent"), std::string::npos) << "without create nothing is added";

    // Memory is emptied and marked unread, so the entries compared below can only come from the
    // file.
    SettingsStoreRead = false;
    SettingsStore.Clear();
    ASSERT_TRUE(ReadSettingsFile(true));
    EXPECT_EQ(StoreEntries(), (Entries{"first=1", "Language_str=two\r\nlines", "last=3", "mixed=a\rb\nc"}));
}

// Such keys would damage the file: an empty one reads back as an error, a colon would end the key
// early, and a line break would split the setting.
TEST_F(SettingsStoreTest, KeysThatCannotBeWrittenAreRefused)
{
    for (const char* key : {"", "a:b", "a\r\nb", "a\nb"}) {
        EXPECT_FALSE(SetSettingInList(MV_String(key), MV_String("v"), true)) << key;
        EXPECT_EQ(SettingsStore.count, 0) << key;
    }
}

// A store file cut at every length reads without harm: what is read is a prefix of the
// settings (the last value possibly missing its continuation lines), and a failed reading never
// lets a later write replace the file.
TEST_F(SettingsStoreTest, AStoreCutAtEveryLengthReadsSafely)
{
    const std::string full = "$Language_str: ger\r\n$note: one\r\n#two\r\n$other: x:y\r\n";
    const Entries all = {"Language_str=ger", "note=one\r\ntwo", "other=x:y"};
    // Includes 0, the empty file, and the full length, the undamaged one.
    for (size_t n = 0; n <= full.size(); ++n) {
        const std::string cut = full.substr(0, n);
        PutStore(cut);
        SettingsStoreRead = false;
        const bool ok = ReadSettingsFile(false);
        const Entries got = StoreEntries();
        ASSERT_LE(got.size(), all.size()) << n;
        for (size_t i = 0; i < got.size(); ++i) {
            const std::string& want = all[i];
            // Only the last setting read may be shorter than its original: cut right after
            // "one\r\n", note holds "one" without its second line.
            EXPECT_TRUE(got[i] == want || (i + 1 == got.size() && want.starts_with(got[i])))
                << "cut at " << n << ": " << got[i];
        }
        const bool written = SetSetting(MV_String("added"), MV_String("1"), true);
        if (ok) {
            EXPECT_TRUE(written) << n;
            // Forces a second reading from disk; otherwise the entries in memory would hide a file
            // that cannot be read back.
            SettingsStoreRead = false;
            EXPECT_TRUE(ReadSettingsFile(false)) << "what was written reads back, cut at " << n;
        } else {
            // After a failed reading memory holds only part of the settings, and writing them out
            // would lose the rest.
            EXPECT_FALSE(written) << n;
            EXPECT_EQ(StoreText(), cut) << "the damaged file stays as it was, cut at " << n;
        }
    }
}

TEST_F(SettingsStoreTest, UnreadableOrOverlongStoresAreNotReplaced)
{
    PutStore("$a: 1\r\n");
    StandIn::InjectFileError(StandIn::FileOperation::Open, IO::IOErr_AccessDenied);
    EXPECT_FALSE(ReadSettingsFile(false));
    // Set again for the second call: the failed reading left the store unread, so SetSetting opens
    // the file itself and must meet the error too.
    StandIn::InjectFileError(StandIn::FileOperation::Open, IO::IOErr_AccessDenied);
    EXPECT_FALSE(SetSetting(MV_String("b"), MV_String("2"), true));
    EXPECT_EQ(StoreText(), "$a: 1\r\n");

    // A store of exactly the limit is read and written; one byte more is not read.
    const std::string value(SettingsFileLimit - 6, 'x');
    PutStore("$a: " + value + "\r\n");
    ASSERT_EQ(StoreText().size(), size_t(SettingsFileLimit));
    EXPECT_TRUE(ReadSettingsFile(false));
    EXPECT_EQ(StoreEntries(), Entries{"a=" + value});
    // Changes the first character and keeps the length, so the text to be written is again exactly
    // at the limit.
    EXPECT_TRUE(SetSetting(MV_String("a"), MV_String(("y" + value.substr(1)).c_str()), true));
    EXPECT_EQ(StoreText(), "$a: y" + value.substr(1) + "\r\n");
    PutStore("$a: " + value + "x\r\n");
    EXPECT_FALSE(ReadSettingsFile(false)) << "one byte over the limit";

    const std::string longStore = "$a: " + std::string(SettingsFileLimit, 'x') + "\r\n";
    PutStore(longStore);
    EXPECT_FALSE(ReadSettingsFile(false)) << "over the limit";
    EXPECT_FALSE(SetSetting(MV_String("b"), MV_String("2"), true));
    EXPECT_EQ(StoreText(), longStore);

    std::filesystem::remove(File("Corvenda.cfg"));
    // The text would be 6 bytes over the limit. Afterwards either no file or an empty one is
    // accepted.
    EXPECT_FALSE(SetSetting(MV_String("a"), MV_String(std::string(SettingsFileLimit, 'x').c_str()), true))
        << "a store text over the limit is not written";
    EXPECT_FALSE(std::filesystem::exists(File("Corvenda.cfg")) && !StoreText().empty());

    // A missing file counts as an empty store, but without a preferences folder there is no path
    // at all, and that is a failure.
    StandIn::HostEnvironment().prefsFolder.clear();
    EXPECT_FALSE(ReadSettingsFile(false)) << "no special location 14";
    MV_String path;
    EXPECT_NE(SettingsFilePath(&path), NoError);
}

// A setting written under any failing file call is in the store file, or the call says it
// failed and the file is as it was.
TEST_F(SettingsStoreTest, WritingUnderFailingFileCalls)
{
    fault_sweep::Sweep sweep;
    // Restores the same start before a run: one setting on disk and nothing in memory, so that
    // SetSetting has to read the file first and its reading calls can fail as well.
    sweep.setUp = [&] {
        PutStore("$a: 1\r\n");
        SettingsStore.Clear();
        SettingsStoreRead = false;
    };
    sweep.operation = [] { return SetSetting(MV_String("b"), MV_String("2"), true); };
    sweep.endedRight = [&] {
        EXPECT_EQ(StoreText(), "$a: 1\r\n$b: 2\r\n");
        // The helper file must be gone after success and after failure alike.
        EXPECT_FALSE(std::filesystem::exists(File("Corvenda.cfg.writing")));
    };
    sweep.cleanError = [&] {
        EXPECT_EQ(StoreText(), "$a: 1\r\n");
        EXPECT_FALSE(std::filesystem::exists(File("Corvenda.cfg.writing")));
    };
    using Op = StandIn::FileOperation;
    // Both halves of the operation are covered: the calls that read the old store and those that
    // write and rename the new one.
    fault_sweep::SweepFileCalls(sweep,
                                {Op::Construct, Op::Open, Op::Close, Op::DataLength, Op::Available,
                                 Op::SetPosition, Op::Read, Op::Write, Op::Flush, Op::Rename},
                                IO::IOErr_AccessDenied);
}

TEST_F(SettingsStoreTest, SuiteMarkerAndSuiteManager)
{
    ASSERT_TRUE(WriteSuiteMarker(true));
    EXPECT_EQ(FileText("Glebixon_10_22.sui"), "$Tessaron Loaded: TRUE\r\n");
    // The second write replaces the first; appending would leave both lines in the file.
    ASSERT_TRUE(WriteSuiteMarker(false));
    EXPECT_EQ(FileText("Glebixon_10_22.sui"), "$Tessaron Loaded: FALSE\r\n");

    // Starts as true, so that the false expected below must have been set by the call.
    bool answered = true;
    EXPECT_FALSE(IsSuitePresent(&answered));
    EXPECT_FALSE(answered);
    PutFile("Tessaron_AC22.sui", "anything", false);
    EXPECT_TRUE(IsSuitePresent(&answered)) << "the manager's file is enough";
    EXPECT_FALSE(answered);
    // Without the file, only the running manager can make the next call true, and only then is
    // answered true.
    std::filesystem::remove(File("Tessaron_AC22.sui"));
    StandIn::HostEnvironment().suiteManagerPresent = true;
    EXPECT_TRUE(IsSuitePresent(&answered));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(IsSuitePresent(nullptr));

    StandIn::HostEnvironment().prefsFolder.clear();
    EXPECT_FALSE(WriteSuiteMarker(true));
}

// A few host errors have a code of their own; whatever is not among them, including general and
// negative errors, becomes 6.
TEST_F(SettingsStoreTest, HostFileErrorsMapToSmallCodes)
{
    const std::pair<GSErrCode, UInt32> cases[] = {
        {NoError, 0},
        {GSErrCode(0x81010102), 2},
        {GSErrCode(0x81010100), 3},
        {GSErrCode(0x81010103), 4},
        {GSErrCode(0x81000100), 5},
        {GSErrCode(0x81010101), 6},
        {GSErrCode(0x81010104), 6},
        {APIERR_GENERAL, 6},
        {-1, 6},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(FileErrorCode(error), code) << std::hex << error;
}

// The helpers return 0 for success or one of the small codes above. The last two arguments of
// WriteBufferToFile are append and create.
TEST_F(SettingsStoreTest, WholeFileHelpers)
{
    const MV_String path(StandIn::ToUtf8(HostPath("f")).c_str(),
                         MV_EncodingUTF8);
    EXPECT_FALSE(FileExists(path));
    char buffer[8] = {};
    UInt32 length = 0;
    bool exists = true;
    // A missing file is not an error for reading: the result is 0 and exists turns false.
    EXPECT_EQ(ReadWholeFile(path, buffer, 8, &length, &exists, 0), 0u);
    EXPECT_FALSE(exists);
    EXPECT_EQ(WriteBufferToFile(path, "abc", 3, false, false), 6u) << "missing, not created";
    EXPECT_EQ(WriteBufferToFile(path, "abcdef", 6, false, true), 0u);
    // Appending needs no create flag here because the file is already there.
    EXPECT_EQ(WriteBufferToFile(path, "xy", 2, true, false), 0u);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(FileText("f", false), "abcdefxy");
    EXPECT_EQ(WriteBufferToFile(path, "Q", 1, false, false), 0u);
    EXPECT_EQ(FileText("f", false), "Q") << "without append the content is replaced";

    EXPECT_EQ(WriteBufferToFile(path, "0123456789", 10, false, true), 0u);
    // A length of 0 asks for the whole file; its 10 bytes do not fit the buffer of 8, so nothing
    // is delivered and length stays 0.
    length = 0;
    EXPECT_EQ(ReadWholeFile(path, buffer, 8, &length, &exists, 0), 6u) << "does not fit";
    EXPECT_EQ(length, 0u);
    // On entry length is the number of bytes wanted, on return the number read: from offset 7 only
    // 3 of the 4 are left, giving "789".
    length = 4;
    EXPECT_EQ(ReadWholeFile(path, buffer, 8, &length, &exists, 7), 0u);
    EXPECT_TRUE(exists);
    EXPECT_EQ(std::string(buffer, length), "789");
    // The write reports no error but takes fewer bytes than asked, so the count written has to be
    // checked as well.
    StandIn::InjectFileError(StandIn::FileOperation::Write, NoError, 1);
    EXPECT_EQ(WriteBufferToFile(path, "abc", 3, false, true), 6u) << "a short write";
}

TEST_F(SettingsStoreTest, ProductVersionText)
{
    struct Case {
        const char* text;
        const char* name;
        // Parts missing from the text are 0: "1.1" gives 1, 1, 0, 0.
        Int16 version[4];
        // The number after AC is ten times the host version: AC220 gives 22. Without that part it
        // is 0.
        UInt16 host;
        // The text has the day first, with slashes or dots, and the key has the year first:
        // 13/05/2019 becomes 20190513.
        const char* dateKey;
    };
    const Case cases[] = {
        {"Glebixon 1.1.3.1001 (AC220) 13/05/2019", "Glebixon", {1, 1, 3, 1001}, 22, "20190513"},
        {"Glebixon 1.1.3.1001 (AC210) 13/05/2019", "Glebixon", {1, 1, 3, 1001}, 21, "20190513"},
        {"Glebixon\t1.1   (AC220) 01.02.2020 extra", "Glebixon", {1, 1, 0, 0}, 22, "20200201"},
        {"Glebixon 2", "Glebixon", {2, 0, 0, 0}, 0, ""},
        {"Glebixon", "Glebixon", {0, 0, 0, 0}, 0, ""},
        {"", "", {0, 0, 0, 0}, 0, ""},
    };
    for (const Case& c : cases) {
        ProductInfo info;
        // An impossible value, so that the 0 expected for texts without a host part must have been
        // written by the parser.
        info.hostVersion = 99;
        ParseProductVersion(MV_String(c.text), &info);
        EXPECT_EQ(Text(info.productName), c.name) << c.text;
        EXPECT_EQ(std::vector<Int16>(info.version, info.version + 4),
                  std::vector<Int16>(c.version, c.version + 4)) << c.text;
        EXPECT_EQ(info.hostVersion, c.host) << c.text;
        EXPECT_EQ(Text(info.dateKey), c.dateKey) << c.text;
    }
}

// At a character, each separator splits, so ".a..b." gives five pieces with empty ones between. At
// blanks, a run of spaces and tabs counts as one separator, but a run at either end still yields
// an empty piece. An empty text gives one empty piece both ways.
TEST_F(SettingsStoreTest, SplittingTexts)
{
    struct Case {
        const char* text;
        bool blanks;
        Entries pieces;
    };
    const Case cases[] = {
        {"", false, {""}},
        {"1.1", false, {"1", "1"}},
        {".a..b.", false, {"", "a", "", "b", ""}},
        {"", true, {""}},
        {"a  \t b", true, {"a", "b"}},
        {"  a b\t", true, {"", "a", "b", ""}},
    };
    for (const Case& c : cases) {
        MV_List<MV_String> pieces;
        if (c.blanks)
            SplitAtBlanks(MV_String(c.text), &pieces);
        else
            SplitAtChar(MV_String(c.text), &pieces, '.');
        Entries got;
        for (Int32 i = 0; i < pieces.count; ++i)
            got.push_back(Text(pieces[i]));
        EXPECT_EQ(got, c.pieces) << "'" << c.text << "'";
    }
}

}  // namespace
