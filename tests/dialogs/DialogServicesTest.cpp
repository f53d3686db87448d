// tests/dialogs/DialogServicesTest.cpp - the dialogs' shared services.
//
// File-name helpers, the quicksort and the flags of a confirmed pair run alone; the point-code
// fields, the font pop-up and the fill sample colours run in a small test dialog answered by the
// scripted user.
#include "TestDialogResources.h"

#include "dialogs/DialogServices.h"

#include "common/ResString.h"
#include "model/SettingsRecords.h"
#include "hostcalls/ElementCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A null buffer gives an empty string, so a null and an empty text look the same here; an
// expectation that must tell them apart has to look at buffer itself.
std::string Utf8(const MV_String& text)
{
    return text.buffer == nullptr ? std::string()
                                  : StandIn::ToUtf8(std::u16string(text.buffer, text.length));
}

MV_String Text(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

// --- file names -------------------------------------------------------------------------------

TEST(FileNames, OnlyTheBackslashSeparatesFolders)
{
    // The extension starts after the last dot of the name, and replacing it cuts there:
    // "file.tar.gz" becomes "file.tar.dbf". The dot in "C:\\a.b\\file" belongs to a folder, so
    // ".dbf" is appended instead. Since "/" is no separator, "a/b.c/d" is one name whose last dot
    // gives "c/d" and the result "a/b.dbf".
    const struct {
        const char* path;
        const char* name;
        const char* extension;
        const char* withDbf;
    } cases[] = {
        {"C:\\a.b\\file", "file", "", "C:\\a.b\\file.dbf"},
        {"file.tar.gz", "file.tar.gz", "gz", "file.tar.dbf"},
        {"name.", "name.", "", "name.dbf"},
        {"data", "data", "", "data.dbf"},
        {"C:\\x.y\\data.shp", "data.shp", "shp", "C:\\x.y\\data.dbf"},
        {"C:\\folder\\", "", "", "C:\\folder\\.dbf"},
        {"a/b.c/d", "a/b.c/d", "c/d", "a/b.dbf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Utf8(FileNameFromPath(Text(c.path))), c.name);
        EXPECT_EQ(Utf8(GetFileExtension(Text(c.path))), c.extension);
        MV_String path = Text(c.path);
        ReplaceFileExtension(path, Text("dbf"));
        EXPECT_EQ(Utf8(path), c.withDbf);
    }
    // A null path must stay null; it must not turn into a bare ".dbf", although "C:\\folder\\"
    // with its empty name does get one.
    MV_String none;
    ReplaceFileExtension(none, Text("dbf"));
    EXPECT_EQ(none.buffer, nullptr);
    EXPECT_EQ(FileNameFromPath(none).length, 0u);
    MV_String out;
    EXPECT_EQ(Utf8(CopyStringOut(Text("copy"), out)), "copy");
}

// --- sorting ------------------------------------------------------------------------------------

struct Pair {
    Int32 key;
    Int32 tag;
};

// Strict order: equal keys give false both ways round. The count goes through context, which must
// therefore point to an int.
bool KeyBefore(const void* a, const void* b, void* context)
{
    ++*static_cast<int*>(context);
    return static_cast<const Pair*>(a)->key < static_cast<const Pair*>(b)->key;
}

TEST(QuickSortArray, SortsRecordsInPlace)
{
    // The single record {5} also has to reach the callback, because calls is checked after each
    // case. An early return for one record would break that, and an empty list added here would
    // need its own expectation.
    const std::vector<std::vector<Int32>> cases = {
        {5}, {2, 1}, {3, 1, 2, 3, 1}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {4, 4, 4, 4}, {1, 2, 3}};
    for (const auto& keys : cases) {
        std::vector<Pair> records;
        for (size_t i = 0; i < keys.size(); ++i)
            records.push_back({keys[i], Int32(i)});
        Pair scratch{};
        int calls = 0;
        // The descriptor holds bare pointers to scratch and to the records, so neither may move or
        // go out of scope before the sort returns.
        const SortDescriptor sort{&scratch, KeyBefore, records.data(), sizeof(Pair)};
        // The bounds count from 1 and include the last record: five records are sorted with 1 and
        // 5, although data() points at the first one.
        QuickSortArray(1, Int32(records.size()), sort, &calls);
        for (size_t i = 1; i < records.size(); ++i)
            EXPECT_LE(records[i - 1].key, records[i].key);
        // Key order alone would not notice a record copied over another one with the same key, as
        // in {4, 4, 4, 4}. The tags are sorted before the check, so equal keys may end up in
        // either order.
        std::vector<Int32> tags;
        for (const Pair& p : records)
            tags.push_back(p.tag);
        std::sort(tags.begin(), tags.end());
        for (size_t i = 0; i < tags.size(); ++i)
            EXPECT_EQ(tags[i], Int32(i));  // every record kept once
        EXPECT_GT(calls, 0);  // the context reaches the order callback
    }
}

// --- the flags of a confirmed pair --------------------------------------------------------------

template <size_t N>
std::vector<Int16> Flagged(const UInt8 (&flags)[N])
{
    std::vector<Int16> out;
    for (Int16 i = 0; i < Int16(N); ++i)
        if (flags[i] != 0)
            out.push_back(i);
    return out;
}

// Every kind of field of an indexed record against the record a pair started with: shorts at
// all, reals from 1e-7 on, texts by their units (letter case too, two empty texts never, however
// held); flags already set stay, and nothing else is flagged.
TEST(MarkChangedSettings, FlagsWhatDiffersFromTheStart)
{
    SlopeRangeSettings start;
    ResetSlopeRangeSettings(start);
    // These values are set after the reset so that the cases below have known starting points. The
    // other fields they change rely on the reset: writing 0 to shown2D counts as a change just
    // because the reset leaves it at something else.
    start.limits[0] = 5;
    start.raise = 2.5;
    start.legendTexts[0] = Text("North");
    start.legendTexts[1] = MV_String();  // null
    start.legendTexts[2] = Text("");     // empty, with a buffer
    struct Case {
        const char* name;
        void (*change)(SlopeRangeSettings&);
        std::vector<Int16> flagged;
    };
    // The expected numbers are field positions in the record: legendTexts begins at 15, so its
    // third text is 17, and shown2D at 24 is the last of the 25 flags. For raise, 2.5 + 5e-8 stays
    // under the 1e-7 threshold, while 2.5 + 2e-7 is over it and sets flag 14.
    const Case cases[] = {
        {"nothing", [](SlopeRangeSettings&) {}, {}},
        {"a short", [](SlopeRangeSettings& s) { s.limits[0] = 6; }, {0}},
        {"the last short", [](SlopeRangeSettings& s) { s.shown2D = 0; }, {24}},
        {"a real below 1e-7", [](SlopeRangeSettings& s) { s.raise += 5e-8; }, {}},
        {"a real by 1e-7", [](SlopeRangeSettings& s) { s.raise += 2e-7; }, {14}},
        {"a text's case", [](SlopeRangeSettings& s) { s.legendTexts[0] = Text("north"); }, {15}},
        {"null and empty swapped",
         [](SlopeRangeSettings& s) {
             s.legendTexts[1] = Text("");
             s.legendTexts[2] = MV_String();
         },
         {}},
        {"an empty text filled", [](SlopeRangeSettings& s) { s.legendTexts[2] = Text("S"); },
         {17}},
        {"several",
         [](SlopeRangeSettings& s) {
             s.colours[6] = 33;
             s.textSize = 4.0;
             s.font = Text("Courier");
         },
         {12, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from a copy of start and from zeroed flags; flags are not cleared
        // by the comparison, so reused ones would carry over into the next case.
        SlopeRangeSettings confirmed = start;
        c.change(confirmed);
        UInt8 flags[25] = {};
        MarkChangedSettings(start, confirmed, flags);
        EXPECT_EQ(Flagged(flags), c.flagged);
    }
    // A flag the confirming dialog set stays, though its field is back at the start.
    UInt8 flags[25] = {};
    // Both records are the same here, so flag 7 can come from nowhere but this line. Writing 0 for
    // equal fields, instead of leaving their flags alone, would fail the check.
    flags[7] = 1;
    MarkChangedSettings(start, start, flags);
    EXPECT_EQ(Flagged(flags), std::vector<Int16>{7});
}

// Records with fields of one kind only (the break lines' three shorts) and with a text among
// their shorts (the terrain's ID text, index 12) are compared by index alike.
TEST(MarkChangedSettings, RecordsOfEveryShape)
{
    ConstraintSettings line;
    line.pen = 1;
    line.lineType = 2;
    line.layer = 3;
    ConstraintSettings typed = line;
    typed.pen = 12;
    UInt8 lineFlags[3] = {};
    MarkChangedSettings(line, typed, lineFlags);
    EXPECT_EQ(Flagged(lineFlags), std::vector<Int16>{0});

    TerrainSettings terrain;
    terrain.name = Text("T1");
    // Copying the whole record keeps the fields not named here equal, whatever their defaults are.
    // The last field, bottomOverride, has index 18, which is why there are 19 flags.
    TerrainSettings renamed = terrain;
    renamed.name = Text("T2");
    renamed.bottomOverride = 1;
    UInt8 terrainFlags[19] = {};
    MarkChangedSettings(terrain, renamed, terrainFlags);
    EXPECT_EQ(Flagged(terrainFlags), (std::vector<Int16>{12, 18}));
}

// --- services in a dialog -----------------------------------------------------------------------

constexpr Int16 kServicesId = 32003;
// The resource items and the dialog procedure use these constants, but the scripted answers spell
// the numbers out, as in "text 3" and "text 4". Change both together.
constexpr Int16 kNumberItem = 3;
constexpr Int16 kCodeItem = 4;
constexpr Int16 kFontItem = 5;
constexpr Int16 kFillItem = 6;

// Reaches the dialog procedure as its user data. currentFont and fonts go in; chosenFont is
// written when the dialog closes with OK, as are the number and code read back into point.
struct ServicesDialogData {
    PointSettings point;
    MV_String currentFont;
    MV_List<MV_String> fonts;
    MV_String chosenFont;
};

// Takes the number and code fields through their three stages: shown on init, cleaned while the
// number is typed, read on closing with OK. Returning 1 or 2 from a click ends the dialog with
// that item; 0 keeps it open.
Int16 ServicesDlgProc(Int16 message, Int16 dialId, Int16 item, void* userData, void*)
{
    auto& data = *static_cast<ServicesDialogData*>(userData);
    switch (message) {
        case DG_MSG_INIT:
            FilterNumericItemText(dialId, kNumberItem, kCodeItem, PointCodeShow, data.point);
            FillFontPopup(dialId, kFontItem, data.currentFont, Text("Courier New"), data.fonts);
            return 0;
        case DG_MSG_CHANGE:
            // Typing in the code field triggers no cleaning; its text is dealt with when it is
            // read at close.
            if (item == kNumberItem)
                FilterNumericItemText(dialId, kNumberItem, kCodeItem, PointCodeClean, data.point);
            return 0;
        case DG_MSG_CLICK:
            return item == 1 || item == 2 ? item : 0;
        case DG_MSG_CLOSE:
            if (item == 1) {
                FilterNumericItemText(dialId, kNumberItem, kCodeItem, PointCodeRead, data.point);
                // Index 0 asks for the selected entry, not for a position: the font cases get the
                // second or third font back through this call.
                data.chosenFont = GetPopupItemString(dialId, kFontItem, 0);
            }
            return item;
        default:
            return 0;
    }
}

class DialogServicesTest : public TestResources::ServedDialogsTest {
protected:
    TestResources::Blob Resources() const override
    {
        TestResources::Blob blob;
        blob.AddDialog({kServicesId, 300, 200, "services", {
            {1, DG_ITEM_BUTTON, 200, 160, 80, 26},
            {2, DG_ITEM_BUTTON, 110, 160, 80, 26},
            {kNumberItem, DG_ITEM_EDIT, 10, 10, 80, 20},
            {kCodeItem, DG_ITEM_EDIT, 100, 10, 150, 20},
            {kFontItem, DG_ITEM_POPUP, 10, 40, 150, 20},
            {kFillItem, DG_ITEM_USERCONTROL, 10, 70, 40, 20},
        }});
        return blob;
    }
    // Runs the dialog once over data; the dialog as shown.
    static StandIn::ShownDialog Run(ServicesDialogData& data, const std::string& steps)
    {
        // The answer must be queued before the modal call, which returns once the script has
        // closed the dialog. The steps therefore have to end with a click on item 1 or 2.
        Answer("dialog 32003: " + steps);
        const GSResModule module = ACAPI_GetOwnResModule();
        DGModalDialog(module, kServicesId, module, ServicesDlgProc, &data);
        const auto shown = StandIn::ShownDialogs();
        // Calling back() on an empty vector is undefined, so a dialog that was not shown comes
        // back as a default record.
        return shown.empty() ? StandIn::ShownDialog() : shown.back();
    }
    static MV_List<MV_String> Fonts(const std::vector<const char*>& names)
    {
        MV_List<MV_String> list;
        // Position -1 appends, which keeps the order given; the fallback to the first font depends
        // on it.
        for (const char* name : names)
            list.Insert(Text(name), -1);
        return list;
    }
};

TEST_F(DialogServicesTest, PointCodeFieldsShowCleanAndRead)
{
    // Cleaning acts when a non-digit is present: it turns each one into 0 and cuts to five,
    // without padding. So "12a4" becomes "1204" and "abcdefg" becomes "00000", while "1234567"
    // stays on screen and reads as 12345. Padding to five happens when a stored number is shown,
    // as with 7.
    const struct {
        Int32 number;
        const char* typed;      // null: nothing typed
        const char* shown;      // the number item at close
        Int32 read;             // the number read on OK
    } cases[] = {
        {7, nullptr, "00007", 7},
        {12345, nullptr, "12345", 12345},
        {123456, nullptr, "123456", 12345},
        {1, "12a4", "1204", 1204},
        {1, "1234567", "1234567", 12345},  // only digits: left as typed, read by five
        {1, "abcdefg", "00000", 0},
        {1, "00042", "00042", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Serve();
        ServicesDialogData data;
        data.point.number = c.number;
        const std::string steps =
            c.typed != nullptr ? std::string("text 3 ") + c.typed + "; click 1" : "click 1";
        const StandIn::ShownDialog shown = Run(data, steps);
        EXPECT_EQ(FindShown(shown, kNumberItem)->text, c.shown);
        EXPECT_EQ(data.point.number, c.read);
    }
}

TEST_F(DialogServicesTest, PointCodeTextIsCutToTwentyCharacters)
{
    ServicesDialogData data;
    // Of the 26 letters typed, A to T remain in the stored code; the text left on screen is not
    // checked.
    Run(data, "text 4 ABCDEFGHIJKLMNOPQRSTUVWXYZ; click 1");
    EXPECT_EQ(Utf8(data.point.code), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(DialogServicesTest, FontPopupSelectsCurrentThenDefaultThenFirst)
{
    // Names match without regard to case, and the answer has the list's spelling: "times new
    // roman" selects "Times New Roman". The default, "Courier New", is passed in by the dialog
    // procedure on init.
    const struct {
        const char* current;
        std::vector<const char*> fonts;
        const char* chosen;
    } cases[] = {
        {"times new roman", {"Arial", "Courier New", "Times New Roman"}, "Times New Roman"},
        {"Missing", {"Arial", "Courier New", "Times New Roman"}, "Courier New"},
        {"", {"Arial", "COURIER NEW"}, "COURIER NEW"},
        {"Missing", {"Arial", "Verdana"}, "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Serve();
        ServicesDialogData data;
        data.currentFont = Text(c.current);
        data.fonts = Fonts(c.fonts);
        const StandIn::ShownDialog shown = Run(data, "click 1");
        // A current font missing from the list is not added as an extra entry.
        EXPECT_EQ(FindShown(shown, kFontItem)->entries.size(), c.fonts.size());
        EXPECT_EQ(Utf8(data.chosenFont), c.chosen);
    }
}

TEST_F(DialogServicesTest, FillSampleColoursBySlot)
{
    // The half component shows that the conversion truncates: 0.5 x 65535 is 32767.5, cut to
    // 32767, and shifted right by 8 gives 127. Rounding up to 32768 would give 128.
    SetPenColour(9, 1.0, 0.5, 0.0);

    const struct {
        UInt16 pen;
        Int16 slot;
        bool passed;
        Int16 colourNumber;
        UInt8 rgb[3];
    } cases[] = {
        {0, 0, true, 2, {0, 0, 0}},         // contour pen 0: black
        {0, 1, true, 0, {0, 0, 0}},         // foreground pen 0: black
        {0, 2, true, 1, {255, 255, 255}},   // background pen 0: white
        {9, 1, true, 0, {255, 127, 0}},     // (component x 65535) >> 8
        {65535, 1, false, 0, {0, 0, 0}},    // no pen: the sample stays
        {300, 2, false, 0, {0, 0, 0}},      // a pen the host has not: the sample stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pen) + " in slot " + std::to_string(c.slot));
        // The expected numbers run from 0 to 2, so -1 reveals a successful call that did not write
        // its output.
        Int16 number = -1;
        UInt8 rgb[3] = {0, 0, 0};
        ASSERT_EQ(ColourSwatchColour(c.pen, c.slot, &number, rgb), c.passed);
        // After a refusal the outputs are not compared, so the colour columns of those rows carry
        // no expectation.
        if (!c.passed)
            continue;
        EXPECT_EQ(number, c.colourNumber);
        EXPECT_EQ(rgb[0], c.rgb[0]);
        EXPECT_EQ(rgb[1], c.rgb[1]);
        EXPECT_EQ(rgb[2], c.rgb[2]);
    }
}

}  // namespace
