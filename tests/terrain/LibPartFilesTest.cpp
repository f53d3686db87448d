// tests/terrain/LibPartFilesTest.cpp - library-part sections read, written, created and saved
// again, against the stand-in's library store.
//
// The source part is written with the stand-in's own part-file writer into a folder of the
// test's that is made active: a parameter section (A, B, ZZYZX, a 2 x 2 array, a text), two
// scripts and a preview, in that order. Host calls that the stand-in always serves are made to
// fail through doubles put into the bound table.
#include "terrain/LibPartFiles.h"

#include "common/LPParamList.h"
#include "common/LibPartLookup.h"
#include "model/LibPartParams.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "GSRoot.h"
#include "PartFile.h"
#include "StandIn.h"
#include "StandInLibrary.h"
#include "StandInProject.h"
#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/PartFileWriting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Section types are compared as UInt32, so the four-character code is cast once here and used both
// for writing the part and for checking what was read.
constexpr UInt32 Preview = UInt32(APICode("GIFF"));
// The source part's own ID. It comes back as the parent of a new part when CreateLibPart is asked
// to set a parent but gets an empty one.
const char* const SourceUnID =
    "{5A000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
// The source part does not carry this ID, so a new part that reports it as its parent can only
// have taken it from the argument.
const char* const OtherUnID =
    "{5B000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
const char Script2D[] = "LINE2 0, 0, A, B\r\n";
const char Script3D[] = "BLOCK A, B, ZZYZX\r\n";

// The length is passed along instead of relying on a terminator. The string starts out empty, not
// null, so empty text gives an empty string.
MV_String W(const std::u16string& text)
{
    MV_String s("");
    s.AppendChars(text.data(), UInt32(text.size()));
    return s;
}

// Narrow text is decoded as UTF-8, so the two bytes C3 A6 in a test literal become the single
// character U+00E6.
MV_String W(const std::string& posixPathOrText)
{
    return MV_String(posixPathOrText.c_str(), MV_EncodingUTF8);
}

// A null buffer turns into a marker text, so that a comparison with an empty string fails when the
// code under test hands back a null string.
std::u16string U(const MV_String& s)
{
    return s.buffer == nullptr ? std::u16string(u"<null>") : std::u16string(s.buffer, s.length);
}

MV_String HostPath(const fs::path& path)
{
    return W(StandIn::ToHostPath(path.string()));
}

// The size comes from the handle and not from a terminator, because the preview holds a zero byte
// in its middle. A null handle gives a marker that differs from the empty text of an empty
// section.
std::string Bytes(GSHandle handle)
{
    return handle == nullptr ? std::string("<null>")
                             : std::string(*handle, size_t(BMGetHandleSize(handle)));
}

// Inserting at -1 appends, so the list keeps the order of the vector. Nothing is added between or
// after the lines; a test that wants line ends writes them into its strings.
MV_List<MV_String> Lines(const std::vector<std::string>& lines)
{
    MV_List<MV_String> list;
    for (const std::string& line : lines)
        list.Insert(W(line), -1);
    return list;
}

using part_file_writing::NumberParam;

// The scripts arrive here as C strings, so their closing zero is not part of the stored section.
PartFile::Section Section(UInt32 type, const std::string& bytes)
{
    return {type, 0, PartFile::Bytes(bytes.begin(), bytes.end())};
}

// The current parameters of a part: "A", "B", the grid's cells and the label.
struct PartValues {
    double a = 0.0;
    double b = 0.0;
    std::vector<double> grid;
    std::u16string label;
    // Doubles are compared exactly. The test values, such as 1.5 and 2.5, have exact binary forms
    // and are only stored and read back, never computed.
    bool operator==(const PartValues& o) const
    {
        return a == o.a && b == o.b && grid == o.grid && label == o.label;
    }
};

// Reads through an attached parameter list and copies everything into plain values. The handle
// stays the caller's: ValuesOfPart disposes of it after this returns, and the section tests leave
// it to their section record.
PartValues ValuesOf(API_AddParType** params)
{
    PartValues values;
    LPParamList list;
    list.Attach(params);
    values.a = list.GetRealByName(MV_String("A"));
    values.b = list.GetRealByName(MV_String("B"));
    MV_List<double> cells;
    Int32 dim1 = 0;
    Int32 dim2 = 0;
    // With LPRead the call fills the cells and both dimensions from the parameter. The 2 x 2 grid
    // arrives as one flat run of four numbers, 1 to 4 in the order in which they were written.
    list.ExchangeRealArray(cells, dim1, dim2, MV_String("grid"), LPRead);
    for (Int32 i = 0; i < cells.count; ++i)
        values.grid.push_back(cells[i]);
    MV_String label;
    list.GetString(label, MV_String("label"));
    values.label = U(label);
    return values;
}

// Asks for the part's default parameters anew on each call, so it shows what the library holds
// after a write. The result owns its values and outlives the handle disposed of here.
PartValues ValuesOfPart(Int32 index)
{
    API_AddParType** params = GetLibPartDefaultParams(index);
    const PartValues values = ValuesOf(params);
    ACAPI_DisposeAddParHdl(&params);
    return values;
}

// --- doubles of host calls ---------------------------------------------------------------------

struct Doubles {
    // The first three members keep the table's original entries, to which the doubles forward
    // whatever they are not told to change.
    HostProc_LibPart_Search search = nullptr;
    HostProc_LibPart_GetSection getSection = nullptr;
    HostProc_Goodies goodies = nullptr;
    std::u16string missingName;  // found, but reported without its definition
    UInt32 failingSection = 0;   // GetSection fails for this type
    Int32 failingGoodies = 0;    // ACAPI_Goodies fails for this code
};
// The bound table holds bare function pointers with no room for a context, so the doubles find
// their settings in this one object. SetUp resets it for each test.
Doubles doubles;

// The real search runs first and fills the record; only a successful answer is altered. The name
// compared is the one left in the record after the search, and the comparison heeds case.
GSErrCode SearchDouble(API_Token token, API_LibPart* libPart, bool create, bool placeable)
{
    const GSErrCode err = doubles.search(token, libPart, create, placeable);
    if (err == NoError && std::u16string(libPart->docu_UName) == doubles.missingName)
        libPart->missingDef = true;
    return err;
}

// A failing type is refused before the host is asked, so the data handle is left as the caller set
// it. With the default of 0, requests for any non-zero type go through.
GSErrCode GetSectionDouble(API_Token token, Int32 libInd, const API_LibPartSection* section,
                           GSHandle* data)
{
    if (section->sectType == doubles.failingSection)
        return APIERR_GENERAL;
    return doubles.getSection(token, libInd, section, data);
}

// The refused code never reaches the host. A test that fails one step of the parameter calls
// therefore also keeps that step from happening, and does not merely change its answer.
GSErrCode GoodiesDouble(API_Token token, Int32 code, void* par1, void* par2)
{
    if (code == doubles.failingGoodies)
        return APIERR_GENERAL;
    return doubles.goodies(token, code, par1, par2);
}

// Gives each test a new project, a source part in a folder of its own and the three doubles in the
// bound table. The doubles forward everything until a test sets a field of the global settings, so
// a test that needs no failure can ignore them.
class LibPartFilesTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        StandIn::NewProject();
        // The process ID and the test's name keep tests that run side by side in separate
        // processes out of each other's folders.
        root_ = fs::temp_directory_path() /
                ("libpart-files-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name.
        fs::remove_all(root_);
        // The file is in place before its folder becomes active, and only then is the part looked
        // up. Its index is what the tests pass around as the source.
        WriteSourcePart(root_ / "lib");
        ASSERT_TRUE(StandIn::AddLibraryFolder((root_ / "lib").string()));
        source_ = FindLibPartIndexByName(MV_String("SOURCE_PART"), LibType_Object);
        // The lookup answers -1 for a part it cannot find. Stopping here keeps the test body from
        // running against an index that means nothing.
        ASSERT_GT(source_, 0);

        // Settings left by an earlier test in the same process go first; the original entries are
        // filled in after that, since this assignment would wipe them.
        doubles = Doubles();
        // The originals must be saved before the slots are overwritten below. Saved afterwards,
        // each double would hold its own address and call itself without end.
        doubles.search = reinterpret_cast<HostProc_LibPart_Search>(table_[Slot_LibPart_Search]);
        doubles.getSection =
            reinterpret_cast<HostProc_LibPart_GetSection>(table_[Slot_LibPart_GetSection]);
        doubles.goodies = reinterpret_cast<HostProc_Goodies>(table_[Slot_Goodies]);
        table_[Slot_LibPart_Search] = reinterpret_cast<void*>(&SearchDouble);
        table_[Slot_LibPart_GetSection] = reinterpret_cast<void*>(&GetSectionDouble);
        table_[Slot_Goodies] = reinterpret_cast<void*>(&GoodiesDouble);
        // The table is bound again once all three slots are changed, so that later host calls go
        // through the doubles.
        HostInterface::BindTable(table_.data());
    }
    void TearDown() override
    {
        // Checked after every test: whatever path a create or a save took, including a refused
        // one, the owner-writing mode has to be off again at the end.
        EXPECT_FALSE(StandIn::OwnerWritingMode());
        BoundStandInTest::TearDown();
        fs::remove_all(root_);
    }

    static void WriteSourcePart(const fs::path& folder)
    {
        PartFile::Part part;
        part.typeID = LibType_Object;
        part.name = u"SOURCE_PART";
        part.ownUnID = SourceUnID;
        part.parentUnID = API_RootObjectUnID;
        PartFile::Param grid;
        grid.name = "grid";
        grid.type = APIParT_RealNum;
        grid.dim1 = 2;
        grid.dim2 = 2;
        // The cells are given as one flat run and must number dim1 times dim2, here 2 x 2 = 4.
        grid.numbers = {1.0, 2.0, 3.0, 4.0};
        PartFile::Param label;
        label.name = "label";
        label.type = APIParT_CString;
        label.texts = {u"tree"};
        // The order of these four additions is the order of sections in the part, and SourceTypes
        // has to list the same one. The 3D script goes before the 2D script.
        part.sections.push_back(
            {PartFile::kParamSection, 0,
             PartFile::WriteParams({NumberParam("A", APIParT_Length, 1.5),
                                    NumberParam("B", APIParT_Length, 2.5),
                                    NumberParam("ZZYZX", APIParT_Length, 3.0), grid, label})});
        part.sections.push_back(Section(LibSect_3DScript, Script3D));
        part.sections.push_back(Section(LibSect_2DScript, Script2D));
        // The length is given because the second byte is zero; without it the string would end
        // after the first byte.
        part.sections.push_back(Section(Preview, std::string("\x01\x00\x02", 3)));
        part_file_writing::WritePartFile(folder / "SOURCE_PART.gsm", part);
    }

    // Asks the host directly for a section, so that written sections are checked without the
    // reading code under test. An absent section gives a marker and an empty one gives an empty
    // string, which lets a test tell the two apart. The handle received is killed here once its
    // bytes are copied.
    std::string SectionOf(Int32 index, UInt32 type)
    {
        API_LibPartSection header{type, 0, 0, 0};
        GSHandle data = nullptr;
        if (ACAPI_LibPart_GetSection(index, &header, &data) != NoError)
            return "<none>";
        const std::string bytes = Bytes(data);
        BMKillHandle(&data);
        return bytes;
    }
    std::vector<UInt32> TypesOf(const MV_List<MV_LibPartSection>& list)
    {
        std::vector<UInt32> types;
        for (Int32 i = 0; i < list.count; ++i)
            types.push_back(list[i].header.sectType);
        return types;
    }
    // Uses EXPECT, not ASSERT, because a fatal assertion can only return from a function that has
    // no result. After a failed read the types of whatever is in the list are still returned and
    // compared.
    std::vector<UInt32> TypesOfPart(Int32 index)
    {
        MV_List<MV_LibPartSection> list;
        EXPECT_TRUE(ReadLibPartSections(index, list));
        return TypesOf(list);
    }
    // Binary mode keeps line ends as they lie in the file, so that two results are equal only if
    // the files match byte for byte. A file that cannot be opened gives an empty string.
    std::string FileBytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
    // Index of the source part in the host's library, above 0 once SetUp has passed.
    Int32 source_ = 0;
};

// Kept in the order in which WriteSourcePart adds the sections. Comparing against it checks that
// nothing is missing or added and also that the order has held.
const std::vector<UInt32> SourceTypes = {LibSect_Params, LibSect_3DScript, LibSect_2DScript,
                                         Preview};

// --- reading ---------------------------------------------------------------------------------

TEST_F(LibPartFilesTest, ReadingGivesEverySectionInHostOrderWithAAndBOnTheParameters)
{
    MV_List<MV_LibPartSection> list;
    list.SetSize(2, false);  // what the list held before goes
    ASSERT_TRUE(ReadLibPartSections(source_, list));
    ASSERT_EQ(TypesOf(list), SourceTypes);

    // A and B travel beside the parameter list, in the section record itself. They are checked
    // there first and then once more inside the list.
    const MV_LibPartSection& params = list[0];
    EXPECT_EQ(params.a, 1.5);
    EXPECT_EQ(params.b, 2.5);
    const PartValues expected{1.5, 2.5, {1.0, 2.0, 3.0, 4.0}, u"tree"};
    EXPECT_TRUE(ValuesOf(reinterpret_cast<API_AddParType**>(params.data)) == expected)
        << "the parameter list itself, not the section's bytes";
    BaseLP lp;
    // The list is only looked at through this attachment; its handle still belongs to the section
    // record.
    lp.params.Attach(reinterpret_cast<API_AddParType**>(params.data));
    // The five parameters count from 0: A, B, ZZYZX, grid, label. Index 4 is thus the last, and
    // index 5 is one past the end, which gives an empty name and sets the error.
    EXPECT_EQ(U(lp.GetParamNameAt(0)), u"A");
    EXPECT_EQ(U(lp.GetParamNameAt(4)), u"label");
    EXPECT_EQ(U(lp.GetParamNameAt(5)), u"");
    EXPECT_EQ(lp.params.lastError, LPErr_NoCurrent);

    // This host has no text form of a section: scripts come as their bytes.
    EXPECT_EQ(Bytes(list[1].data), Script3D);
    // The text member stays null when the host delivered bytes; the next check shows that the text
    // can still be had, made from those bytes on request.
    EXPECT_EQ(list[1].text.buffer, nullptr);
    EXPECT_EQ(U(GetLibPartSectionText(list[1])), u"BLOCK A, B, ZZYZX\r\n");
    EXPECT_EQ(Bytes(list[2].data), Script2D);
    EXPECT_EQ(Bytes(list[3].data), std::string("\x01\x00\x02", 3));
    // A zero byte does not cut the text short: three bytes give three characters.
    EXPECT_EQ(U(GetLibPartSectionText(list[3])), std::u16string(u"\x01\x00\x02", 3));

    // The list still holds four sections from the read above, so the count of 0 shows that a
    // failed read empties it instead of leaving old content behind.
    EXPECT_FALSE(ReadLibPartSections(source_ + 100, list)) << "no such part";
    EXPECT_EQ(list.count, 0);
}

// Reads each section once through the list and once alone, and holds the two against each other.
// Both ways must agree on the type, on A and B and on the content.
TEST_F(LibPartFilesTest, ReadingOneSectionGivesTheFirstOfItsTypeAsTheWholeListHasIt)
{
    MV_List<MV_LibPartSection> list;
    ASSERT_TRUE(ReadLibPartSections(source_, list));
    for (Int32 i = 0; i < list.count; ++i) {
        MV_LibPartSection one;
        ASSERT_TRUE(ReadLibPartSection(source_, list[i].header.sectType, one));
        EXPECT_EQ(one.header.sectType, list[i].header.sectType);
        // Parameters are compared by value, not as bytes, since two reads give two lists with
        // separately held arrays.
        if (list[i].header.sectType == LibSect_Params) {
            EXPECT_EQ(one.a, list[i].a);
            EXPECT_EQ(one.b, list[i].b);
            EXPECT_TRUE(ValuesOf(reinterpret_cast<API_AddParType**>(one.data)) ==
                        ValuesOf(reinterpret_cast<API_AddParType**>(list[i].data)));
        } else
            EXPECT_EQ(Bytes(one.data), Bytes(list[i].data));
    }
    MV_LibPartSection none;
    EXPECT_FALSE(ReadLibPartSection(source_, LibSect_3DScript + 1000, none)) << "no such type";
    EXPECT_FALSE(ReadLibPartSection(source_ + 100, LibSect_3DScript, none)) << "no such part";
}

// A read that loses a section still succeeds, with a shorter list. Saving again must notice that
// loss, because otherwise the part would be rewritten without the section.
TEST_F(LibPartFilesTest, SectionsTheHostCannotGiveAreLeftOut)
{
    // Scripts are made to fail by section type, the parameters by the code of a host call. With
    // either parameter call failing, the parameter section is dropped and the other three remain.
    const struct {
        const char* what;
        UInt32 failingSection;
        Int32 failingGoodies;
        std::vector<UInt32> types;
    } cases[] = {
        {"a script", LibSect_3DScript, 0, {LibSect_Params, LibSect_2DScript, Preview}},
        {"the parameters' opening", 0, APICode("OPAR"),
         {LibSect_3DScript, LibSect_2DScript, Preview}},
        {"the current parameters", 0, APICode("GPAR"),
         {LibSect_3DScript, LibSect_2DScript, Preview}},
    };
    // Taken before the first case and compared after each one, so that a refused save which had
    // already touched the file would show.
    const std::string file = FileBytes(root_ / "lib/SOURCE_PART.gsm");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doubles.failingSection = c.failingSection;
        doubles.failingGoodies = c.failingGoodies;
        MV_List<MV_LibPartSection> list;
        EXPECT_TRUE(ReadLibPartSections(source_, list));
        EXPECT_EQ(TypesOf(list), c.types);
        // Saving the part again without the section would lose it: refused, file unchanged.
        EXPECT_FALSE(ResaveLibPart(MV_String("SOURCE_PART.gsm"), 0));
        EXPECT_EQ(FileBytes(root_ / "lib/SOURCE_PART.gsm"), file);
    }
    // Now only the closing call fails. The parameters have been fetched by then, so all four
    // sections are still expected.
    doubles.failingSection = 0;
    doubles.failingGoodies = APICode("CPAR");  // the close's answer is not the read's
    EXPECT_EQ(TypesOfPart(source_), SourceTypes);
}

// --- the record ------------------------------------------------------------------------------

TEST_F(LibPartFilesTest, CopiesAreDeepAndClearingFreesEverything)
{
    MV_List<MV_LibPartSection> read;
    ASSERT_TRUE(ReadLibPartSections(source_, read));
    // A fifth section, at index 4, that holds text and no data. The four read from the host hold
    // data, so the copy has to cope with both forms.
    MV_LibPartSection text;
    text.header.sectType = LibSect_2DScript;
    ASSERT_TRUE(SetLibPartSectionLines(text, Lines({"x\r\n"})));
    read.Insert(text, -1);

    MV_List<MV_LibPartSection> copy(read);
    ASSERT_EQ(copy.count, read.count);
    for (Int32 i = 0; i < read.count; ++i) {
        // Handles must differ, not just be equal in content. The text section has none on either
        // side and is left out of this check.
        if (read[i].data != nullptr) {
            EXPECT_NE(copy[i].data, read[i].data);
        }
        EXPECT_EQ(copy[i].header.sectType, read[i].header.sectType);
        EXPECT_EQ(copy[i].a, read[i].a);
        // The originals are cleared while the copy stays. The checks of the copy's content further
        // down then run after the originals' memory is gone and would suffer if the two shared
        // any.
        ClearLibPartSection(read[i]);
    }
    // A cleared record is back to a null handle, type 0 and zero values, and the text at index 4
    // is null, not empty.
    EXPECT_EQ(read[0].data, nullptr);
    EXPECT_EQ(read[0].header.sectType, 0u);
    EXPECT_EQ(read[0].a, 0.0);
    EXPECT_EQ(read[4].text.buffer, nullptr);

    // The copy's parameter list keeps arrays of its own.
    auto* records = reinterpret_cast<API_AddParType**>(copy[0].data);
    const PartValues expected{1.5, 2.5, {1.0, 2.0, 3.0, 4.0}, u"tree"};
    EXPECT_TRUE(ValuesOf(records) == expected);
    EXPECT_EQ(Bytes(copy[1].data), Script3D);
    EXPECT_EQ(U(copy[4].text), u"x\r\n");
    EXPECT_EQ(copy[4].data, nullptr);

    // Copying a record onto itself must be caught early: clearing the target before copying would
    // destroy the source, as the two are one. The unchanged handle shows that nothing was freed or
    // made anew.
    MV_LibPartSection& self = copy[0];
    EXPECT_TRUE(CopyLibPartSection(self, self));
    EXPECT_EQ(self.data, reinterpret_cast<GSHandle>(records)) << "a copy onto itself does nothing";
    // Assignment is a path of its own beside the copy constructor used by the list above, and it
    // must give the same deep copy.
    MV_LibPartSection assigned;
    assigned = copy[0];
    EXPECT_TRUE(ValuesOf(reinterpret_cast<API_AddParType**>(assigned.data)) == expected);
}

// --- writing sections ----------------------------------------------------------------------

TEST_F(LibPartFilesTest, TextSectionsAreTheirLinesJoinedAsTheyAre)
{
    // Each line brings its own line end, so joining adds nothing: the two lines become a, CR, LF,
    // b, CR, LF.
    ASSERT_TRUE(WriteLibPartSectionText(source_, LibSect_2DScript, Lines({"a\r\n", "b\r\n"})));
    EXPECT_EQ(SectionOf(source_, LibSect_2DScript), "a\r\nb\r\n");
    EXPECT_EQ(TypesOfPart(source_), SourceTypes) << "replaced in place";

    // Written in the system code page; a type the part lacks is added.
    const UInt32 master = UInt32(APICode("1DSC"));
    // The line holds U+00E6, two bytes in the UTF-8 literal, and is stored as the single byte E6.
    // The second line is a bare line end and lands directly behind it.
    ASSERT_TRUE(WriteLibPartSectionText(source_, master, Lines({"! \xC3\xA6", "\r\n"})));
    EXPECT_EQ(SectionOf(source_, master), "! \xE6\r\n");
    // Writing no lines leaves an empty section and does not remove it; SectionOf would otherwise
    // answer with its marker for an absent one.
    ASSERT_TRUE(WriteLibPartSectionText(source_, master, Lines({})));
    EXPECT_EQ(SectionOf(source_, master), "");

    MV_LibPartSection section;
    // With no line end in the first string the two run together, which shows that none is supplied
    // on the way.
    ASSERT_TRUE(SetLibPartSectionLines(section, Lines({"one", "two\r\n"})));
    EXPECT_EQ(U(section.text), u"onetwo\r\n");
    EXPECT_EQ(U(GetLibPartSectionText(section)), u"onetwo\r\n");
}

// A parameter section has two sources when written: the list gives the general parameters, while A
// and B come from the record's own fields. Code that changes A must therefore set the field and
// not just the list.
TEST_F(LibPartFilesTest, ParameterSectionsAreWrittenFromTheirListWithAAndB)
{
    MV_List<MV_LibPartSection> list;
    ASSERT_TRUE(ReadLibPartSections(source_, list));
    // This is a deep copy, so editing its parameter list leaves the section in the list as it was
    // read.
    MV_LibPartSection params = list[0];
    LPParamList edit;
    edit.Attach(reinterpret_cast<API_AddParType**>(params.data));
    ASSERT_GE(edit.SetStringByName(MV_String("label"), MV_String("bush")), 0);
    // Only the record's field changes; the attached list still says 1.5 for A. The expected 9.0
    // shows that the field wins over the list.
    params.a = 9.0;
    ASSERT_TRUE(WriteLibPartSection(source_, params));
    const PartValues expected{9.0, 2.5, {1.0, 2.0, 3.0, 4.0}, u"bush"};
    EXPECT_TRUE(ValuesOfPart(source_) == expected) << "A from the record, B from it too";
    EXPECT_EQ(TypesOfPart(source_), SourceTypes);

    // A part whose definition went away with its folder takes no parameters.
    ASSERT_TRUE(StandIn::RemoveLibraryFolder((root_ / "lib").string()));
    EXPECT_FALSE(WriteLibPartSection(source_, params));
}

// A record with a type but no content is treated as an error, not as an empty section. An empty
// script has to be given as text with no lines.
TEST_F(LibPartFilesTest, ASectionWithNeitherDataNorTextIsRefused)
{
    MV_LibPartSection empty;
    empty.header.sectType = LibSect_3DScript;
    MV_LibPartSection emptyParams;
    emptyParams.header.sectType = LibSect_Params;
    EXPECT_FALSE(WriteLibPartSection(source_, empty));
    EXPECT_FALSE(WriteLibPartSection(source_, emptyParams));
    EXPECT_FALSE(AddLibPartSection(empty));
    EXPECT_EQ(SectionOf(source_, LibSect_3DScript), Script3D);

    // A part is not even started from such a list; the host takes the next one.
    MV_List<MV_LibPartSection> list;
    ASSERT_TRUE(ReadLibPartSections(source_, list));
    MV_List<MV_LibPartSection> bad = list;
    // The empty section goes in at index 1, behind valid parameters, so the refusal has to come
    // from looking beyond the first entry.
    bad.Insert(empty, 1);
    MV_LibPartSection paramsAsText;
    paramsAsText.header.sectType = LibSect_Params;
    // Text is enough for a script but not for parameters, which need a parameter list in the data
    // handle.
    ASSERT_TRUE(SetLibPartSectionLines(paramsAsText, Lines({"A 1"})));
    MV_List<MV_LibPartSection> textParams;
    textParams.Insert(paramsAsText, -1);
    const MV_String folder = HostPath(root_ / "made");
    fs::create_directories(root_ / "made");
    for (const MV_List<MV_LibPartSection>* sections : {&bad, &textParams}) {
        EXPECT_FALSE(CreateLibPart(source_, folder, *sections, 0, MV_String("BAD_PART"),
                                   MV_String(""), false, nullptr, nullptr, true));
        EXPECT_FALSE(StandIn::OwnerWritingMode());
    }
    // No part may have been saved and no file left behind by the two refused lists.
    EXPECT_TRUE(StandIn::CreatedLibraryParts().empty());
    EXPECT_FALSE(fs::exists(root_ / "made/BAD_PART.gsm"));
    // The same call with the intact list succeeds. The host takes one part at a time, so this also
    // shows that the refusals left none under construction.
    EXPECT_TRUE(CreateLibPart(source_, folder, list, 0, MV_String("GOOD_PART"), MV_String(""),
                              false, nullptr, nullptr, true));
}

// --- creating and saving again ---------------------------------------------------------------

TEST_F(LibPartFilesTest, CreatedPartsTakeNameAndFolderAndAreFoundAtOnce)
{
    MV_List<MV_LibPartSection> sections;
    ASSERT_TRUE(ReadLibPartSections(source_, sections));
    fs::create_directories(root_ / "made");
    // Passed for A only, with null for B. The new part is expected to have 4.0 in place of the
    // section's 1.5, while B keeps the section's 2.5.
    const double newA = 4.0;
    // The name may come from its own argument or from the file in the path; the extension is
    // dropped in the second case. In made.d/file the last dot belongs to the folder, so no name
    // can be had from the path and the create is refused.
    const struct {
        const char* what;
        MV_String folderOrPath;
        MV_String name;
        const char* file;  // under made/; null: not created
        const char* part;
    } cases[] = {
        {"name from the path", HostPath(root_ / "made/tree.gsm"), MV_String(""), "tree.gsm",
         "tree"},
        {"a name of its own", HostPath(root_ / "made"), MV_String("Named"), "Named.gsm",
         "Named"},
        {"name keeps inner dots", HostPath(root_ / "made/file.ext.gsm"), MV_String(""),
         "file.ext.gsm", "file.ext"},
        {"no folder in the path", MV_String("tree.gsm"), MV_String(""), nullptr, nullptr},
        {"no name in the path", HostPath(root_ / "made.d/file"), MV_String(""), nullptr,
         nullptr},
        {"no folder given", MV_String(""), MV_String("Named"), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = StandIn::CreatedLibraryParts().size();
        const bool created = CreateLibPart(source_, c.folderOrPath, sections, 1, c.name,
                                           MV_String(""), false, &newA, nullptr, true);
        EXPECT_FALSE(StandIn::OwnerWritingMode());
        ASSERT_EQ(created, c.file != nullptr);
        // A refused create must not add to the host's list of saved parts. The checks further down
        // need a part and are skipped.
        if (!created) {
            EXPECT_EQ(StandIn::CreatedLibraryParts().size(), before);
            continue;
        }
        EXPECT_TRUE(fs::exists(root_ / "made" / c.file));
        API_LibPart found;
        // Found without any reload in between, and by both lookups with the same index.
        ASSERT_EQ(FindLibPartByName(MV_String(c.part), LibType_Object, &found), NoError);
        EXPECT_EQ(FindLibPartIndexByName(MV_String(c.part), LibType_Object), found.index);
        EXPECT_EQ(TypesOfPart(found.index), SourceTypes);
        EXPECT_EQ(SectionOf(found.index, LibSect_3DScript), Script3D);
        const PartValues expected{4.0, 2.5, {1.0, 2.0, 3.0, 4.0}, u"tree"};
        EXPECT_TRUE(ValuesOfPart(found.index) == expected) << "A given, B the section's";
        EXPECT_STRNE(found.ownUnID, SourceUnID) << "a part of its own";
        // No parent was asked for, so the field stays empty even though the source part is known.
        EXPECT_STREQ(found.parentUnID, "");

        const StandIn::CreatedLibraryPart made = StandIn::CreatedLibraryParts().back();
        EXPECT_TRUE(made.ownerWriting);
        // The last of the four flags matches the 1 passed behind the sections.
        EXPECT_EQ(made.flags, (std::array<UInt8, 4>{0, 0, 0, 1}));
        ASSERT_TRUE(made.hasDetails);
        // Details are written because the last argument is true. The first two of the sixteen
        // values are expected to be 1 and the others 0.
        std::array<Int16, 16> details{};
        details[0] = details[1] = 1;
        EXPECT_EQ(made.details, details);
    }
}

// The parent depends on two arguments together. With the switch on, a given ID is used as it
// stands and an empty one falls back to the source's own ID; with the switch off, a given ID is
// ignored and the parent stays empty.
TEST_F(LibPartFilesTest, CreatedPartsTakeTheParentTheyAreGiven)
{
    MV_List<MV_LibPartSection> sections;
    ASSERT_TRUE(ReadLibPartSections(source_, sections));
    const MV_String folder = HostPath(root_ / "lib");
    const struct {
        const char* name;
        const char* parent;
        bool setParent;
        const char* expected;
    } cases[] = {
        {"CHILD_OF_OTHER", OtherUnID, true, OtherUnID},
        {"CHILD_OF_SOURCE", "", true, SourceUnID},
        {"NO_PARENT", OtherUnID, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CreateLibPart(source_, folder, sections, 0, MV_String(c.name),
                                  MV_String(c.parent), c.setParent, nullptr, nullptr, false));
        API_LibPart found;
        ASSERT_EQ(FindLibPartByName(MV_String(c.name), LibType_Object, &found), NoError);
        EXPECT_STREQ(found.parentUnID, c.expected);
        EXPECT_FALSE(StandIn::CreatedLibraryParts().back().hasDetails);
        EXPECT_EQ(ValuesOfPart(found.index).a, 1.5) << "the section's own A";
    }
    // This many characters plus the closing zero exceed API_LibPartUnIDLen by one, so the ID is
    // refused instead of being cut.
    const std::string tooLong(API_LibPartUnIDLen, '{');
    EXPECT_FALSE(CreateLibPart(source_, folder, sections, 0, MV_String("LONG_PARENT"),
                               MV_String(tooLong.c_str()), true, nullptr, nullptr, false));
}

// Each case fails at a different stage: starting the part, saving it, and looking up the source.
// After the first two the mode is checked at once, and TearDown checks it for the rest.
TEST_F(LibPartFilesTest, FailedCreatesLeaveTheOwnerWritingModeOff)
{
    MV_List<MV_LibPartSection> sections;
    ASSERT_TRUE(ReadLibPartSections(source_, sections));
    const MV_String folder = HostPath(root_ / "lib");

    // The host refuses a second part while one is under construction.
    const std::u16string openPath = StandIn::ToHostPath((root_ / "lib/OPEN").string());
    IO::Location openFile(openPath.c_str());
    // Zeroed first, because the name below is copied as four bare characters and relies on the
    // zeros behind them as its end.
    API_LibPart open{};
    open.typeID = LibType_Object;
    std::u16string(u"OPEN").copy(open.docu_UName, 4);
    // The record only points to the location, so openFile has to live until the part is saved
    // below.
    open.location = &openFile;
    ASSERT_EQ(ACAPI_LibPart_Create(&open), NoError);
    EXPECT_FALSE(CreateLibPart(source_, folder, sections, 0, MV_String("REFUSED"), MV_String(""),
                               false, nullptr, nullptr, false));
    EXPECT_FALSE(StandIn::OwnerWritingMode());
    // Finishes the open part. Left open, it would make the host refuse the next create as well,
    // and the missing folder would never be put to the test.
    ASSERT_EQ(ACAPI_LibPart_Save(&open), NoError);

    // The save fails into a folder that is not there.
    EXPECT_FALSE(CreateLibPart(source_, HostPath(root_ / "nowhere"), sections, 0,
                               MV_String("UNSAVED"), MV_String(""), false, nullptr, nullptr,
                               false));
    EXPECT_FALSE(StandIn::OwnerWritingMode());
    // The part is not known to the library either, so a failed save leaves no entry that could be
    // found by name.
    EXPECT_EQ(FindLibPartIndexByName(MV_String("UNSAVED"), LibType_Object), -1);

    // A source that is not there, or known only without its definition.
    EXPECT_FALSE(CreateLibPart(source_ + 100, folder, sections, 0, MV_String("NO_SOURCE"),
                               MV_String(""), false, nullptr, nullptr, false));
    ASSERT_TRUE(StandIn::RemoveLibraryFolder((root_ / "lib").string()));
    fs::create_directories(root_ / "made");
    EXPECT_FALSE(CreateLibPart(source_, HostPath(root_ / "made"), sections, 0,
                               MV_String("MISSING_SOURCE"), MV_String(""), false, nullptr,
                               nullptr, false));
    EXPECT_FALSE(fs::exists(root_ / "made/MISSING_SOURCE.gsm"));
}

// Saving again must put the same part back, not a new one: same index, same bytes in the file,
// same values. Each round starts from the result of the one before, so a small change would also
// be caught in the second.
TEST_F(LibPartFilesTest, SavingAgainKeepsThePartItsIndexAndItsSections)
{
    const std::string before = FileBytes(root_ / "lib/SOURCE_PART.gsm");
    const PartValues values = ValuesOfPart(source_);
    // The extension is optional and case does not matter; both spellings lead to the one source
    // part and its existing file.
    for (const char* fileName : {"SOURCE_PART.gsm", "source_part"}) {
        SCOPED_TRACE(fileName);
        ASSERT_TRUE(ResaveLibPart(MV_String(fileName), 1));
        EXPECT_FALSE(StandIn::OwnerWritingMode());
        EXPECT_EQ(FindLibPartIndexByName(MV_String("SOURCE_PART"), LibType_Object), source_);
        EXPECT_EQ(FileBytes(root_ / "lib/SOURCE_PART.gsm"), before) << "the same part again";
        EXPECT_TRUE(ValuesOfPart(source_) == values);
        // Taken from the end of the host's list, which is the save just made. It went to the
        // original path, with the owner-writing mode on while it ran.
        const StandIn::CreatedLibraryPart saved = StandIn::CreatedLibraryParts().back();
        EXPECT_EQ(fs::path(saved.file), root_ / "lib/SOURCE_PART.gsm");
        EXPECT_TRUE(saved.ownerWriting);
        EXPECT_EQ(saved.flags[3], 1);
        EXPECT_TRUE(saved.hasDetails);
    }
    EXPECT_FALSE(ResaveLibPart(MV_String("NO_SUCH_PART.gsm"), 0));
}

// --- finding parts ---------------------------------------------------------------------------

TEST_F(LibPartFilesTest, FindingByNameAnswersZeroTheHostsErrorOrMissingDefinition)
{
    // Errors of the host come back unchanged. A wrong type counts as not found, while an empty
    // name and one of 300 characters are bad parameters.
    const struct {
        const char* what;
        MV_String name;
        Int32 type;
        GSErrCode result;
    } cases[] = {
        {"found, without regard to case", MV_String("source_part"), LibType_Object, NoError},
        {"another type", MV_String("SOURCE_PART"), LibType_Picture, APIERR_LIBPARTNOTFOUND},
        {"unknown", MV_String("NO_SUCH_PART"), LibType_Object, APIERR_LIBPARTNOTFOUND},
        {"empty name", MV_String(""), LibType_Object, APIERR_BADPARS},
        {"longer than the record holds", MV_String(std::string(300, 'x').c_str()),
         LibType_Object, APIERR_BADPARS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        API_LibPart part;
        // Filled with a non-zero pattern, so that the type and the null location checked below can
        // only come from the search. Both hold in the failing cases too, which lets a caller read
        // the record after an error.
        std::memset(&part, 0x5A, sizeof(part));  // cleared by the search
        EXPECT_EQ(FindLibPartByName(c.name, c.type, &part), c.result);
        EXPECT_EQ(part.typeID, c.type);
        EXPECT_EQ(part.location, nullptr);
        if (c.result == NoError) {
            EXPECT_EQ(part.index, source_);
            EXPECT_EQ(std::u16string(part.docu_UName), u"SOURCE_PART");
        }
    }

    // A part the host knows without its definition.
    doubles.missingName = u"SOURCE_PART";
    // The host reports success here and only marks the definition as missing. The three lookups
    // each turn that into a failure of their own kind: an error code, false, and an index of -1.
    API_LibPart part;
    EXPECT_EQ(FindLibPartByName(MV_String("SOURCE_PART"), LibType_Object, &part),
              LibPartErr_MissingDefinition);
    EXPECT_FALSE(FindLibPartByName(MV_String("SOURCE_PART"), &part));
    EXPECT_EQ(FindLibPartIndexByName(MV_String("SOURCE_PART"), LibType_Object), -1);
    // The double must stop altering answers, so that the next result is the host's own.
    doubles.missingName.clear();

    // The stand-in's search does not find the placeholders of a dropped folder.
    ASSERT_TRUE(StandIn::RemoveLibraryFolder((root_ / "lib").string()));
    EXPECT_EQ(FindLibPartByName(MV_String("SOURCE_PART"), LibType_Object, &part),
              APIERR_LIBPARTNOTFOUND);
}

// --- folders and paths -----------------------------------------------------------------------

TEST_F(LibPartFilesTest, TheEmbeddedLibraryFolderIsTheProjectsWhileOneIsOpen)
{
    // The starting text shows whether the call wrote to the string: it is replaced while a project
    // is open and left alone below.
    MV_String folder("unchanged");
    ASSERT_EQ(GetEmbeddedLibraryFolder(&folder), NoError);
    EXPECT_EQ(U(folder), StandIn::ToHostPath(StandIn::EmbeddedLibraryFolder()));
    // The path comes without a closing backslash, so a caller who appends a file name has to add
    // one.
    EXPECT_NE(folder.GetUniChar(folder.length - 1), u'\\');

    // With no project open the call still answers NoError but does not touch the string. The
    // return value alone does not tell a caller that a folder was given.
    StandIn::CloseProject();
    MV_String none("unchanged");
    EXPECT_EQ(GetEmbeddedLibraryFolder(&none), NoError);
    EXPECT_EQ(U(none), u"unchanged");
}

// These tests work on paths alone and need neither a host nor a library folder, hence no fixture.
TEST(LibPartFilesPathTest, FileBaseName)
{
    // The base name lies between the last backslash and the last dot. In file.ext.gsm only the
    // last extension goes, and a name without a dot is kept whole if the path has none elsewhere.
    // A null path gives an empty string, which U would tell from a null one.
    const struct {
        MV_String path;
        std::u16string base;
    } cases[] = {
        {MV_String("C:\\lib\\tree.gsm"), u"tree"},
        {MV_String("file.ext.gsm"), u"file.ext"},
        {MV_String("C:\\lib\\tree"), u"tree"},
        {MV_String("C:\\a.b\\file"), u""},  // the last "." lies in a folder name
        {MV_String("C:\\lib\\.gsm"), u""},
        {MV_String("C:\\lib\\"), u""},
        {MV_String(""), u""},
        {MV_String(), u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U(FileBaseName(c.path)), c.base) << U(c.path).size();
}

// One closing backslash is dropped, other paths pass unchanged, and an empty location gives empty
// text.
TEST(LibPartFilesPathTest, LocationToStringDropsATrailingBackslash)
{
    const struct {
        std::u16string path;
        std::u16string text;
    } cases[] = {
        {u"C:\\lib\\", u"C:\\lib"},
        {u"C:\\lib", u"C:\\lib"},
        {u"C:\\lib\\tree.gsm", u"C:\\lib\\tree.gsm"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        // Old content must be replaced, which matters most for the empty path: a function that
        // merely appended would leave the old word standing.
        MV_String text("stale");
        LocationToString(text, IO::Location(c.path.c_str(), Int32(c.path.size())));
        EXPECT_EQ(U(text), c.text);
    }
}

}  // namespace
