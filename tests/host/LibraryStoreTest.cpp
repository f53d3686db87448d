// tests/host/LibraryStoreTest.cpp - the library store over part files: active libraries,
// search, parameters, identifiers, making parts and sections.
//
// The parts are the test parts compiled beside the test program (host/data: "Test Bench" and
// "Test Lamp"), copied into a fresh folder per test; the calls go through the function table
// as the add-on's interface layer makes them (token 0 is good before Initialize).
#include "GSRoot.h"
#include "Host.h"
#include "HostLibrary.h"
#include "PartFile.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInLibrary.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// These two identifiers have to agree with those in the compiled test parts, where the lamp names
// the bench as its parent.
const char* const kBenchUnID =
    "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000001}";
const char* const kLampUnID =
    "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}-{00000000-0000-0000-0000-000000000002}";

// The data folder lies beside the test program. A failed link read gives an empty path instead of
// throwing here, and the copy in SetUp then fails.
fs::path TestParts()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "host" / "data";
}

// Gives each test a reset host, a new project and its own copy of the two parts. No folder is
// active at the start, so a test that needs the parts calls AddFolder first. The helpers wrap the
// table calls and keep the handle clean-up in one place.
class LibraryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::NewProject();
        table = StandIn::BuildFunctionTable(APIInterfaceVersion22);
        // The test name is part of the path, so tests in one process do not share files; the
        // removal below clears what an earlier run with the same process id may have left.
        folder = fs::temp_directory_path() /
                 ("glebixon-library-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // The bench goes two levels down, so finding it from "one" or from the root proves that
        // subfolders are searched too.
        for (const char* sub : {"one/deeper", "two"})
            fs::create_directories(folder / sub);
        fs::copy_file(TestParts() / "TestBench.gsm", folder / "one/deeper/TestBench.gsm");
        fs::copy_file(TestParts() / "TestLamp.gsm", folder / "two/TestLamp.gsm");
    }
    void TearDown() override
    {
        StandIn::ResetHost();
        fs::remove_all(folder);
    }

    // The table holds untyped pointers, so Proc has to be the function type that belongs to the
    // slot. Nothing checks the pairing, and a wrong one would call the function with the wrong
    // arguments.
    template <typename Proc>
    Proc Slot(Int32 slot)
    {
        return reinterpret_cast<Proc>(table[size_t(slot)]);
    }
    GSErrCode Env(const char (&code)[5], void* par1, void* par2 = nullptr)
    {
        return Slot<HostProc_Environment>(Slot_Environment)(0, APICode(code), par1, par2);
    }
    GSErrCode Goodies(const char (&code)[5], void* par1, void* par2 = nullptr)
    {
        return Slot<HostProc_Goodies>(Slot_Goodies)(0, APICode(code), par1, par2);
    }
    // The path is turned into the host's notation before the location is built from it. The call's
    // result is passed on, so the same helper serves for folders that should be refused.
    GSErrCode AddFolder(const fs::path& path)
    {
        const std::u16string host = StandIn::ToHostPath(path.string());
        IO::Location location(host.c_str());
        return Env("ALIB", &location);
    }
    // The part carries the question in and the answer out: name and identifier are filled in
    // before the call, and the found record is read from the same struct. An empty name leaves the
    // search to the identifier.
    GSErrCode Search(const std::u16string& name, API_LibPart* part, const char* ownUnID = "")
    {
        *part = API_LibPart{};
        part->typeID = LibType_Object;
        // Copies no terminator; the cleared struct supplies it, so the name has to be shorter than
        // the field.
        name.copy(part->docu_UName, name.size());
        std::string(ownUnID).copy(part->ownUnID, sizeof(part->ownUnID) - 1);
        return Slot<HostProc_LibPart_Search>(Slot_LibPart_Search)(0, part, false, true);
    }
    // Turns a failed search into 0, which is no valid index: GetParams(0) answers APIERR_BADID.
    Int32 IndexOf(const std::u16string& name)
    {
        API_LibPart part{};
        return Search(name, &part) == NoError ? part.index : 0;
    }
    // The bench's parameters as a section handle (the caller frees it).
    void BenchParamSection(GSHandle* pard)
    {
        // This helper returns nothing because the fatal assertions need a void function. Such a
        // failure ends only the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
        // well.
        API_AddParType** params = nullptr;
        ASSERT_EQ(Slot<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams)(
                      0, IndexOf(u"Test Bench"), nullptr, nullptr, nullptr, &params),
                  NoError);
        ASSERT_EQ(Slot<HostProc_LibPart_ParamsToSection>(Slot_LibPart_ParamsToSection)(0, params,
                                                                                      pard),
                  NoError);
        // Parameter records can hold array handles of their own, so the list goes back through the
        // host's dispose call and not through a plain BMKillHandle.
        Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &params);
    }
    // A failed get is recorded as a test failure but does not stop the test; the caller then
    // receives the record with little more than its index.
    API_LibPart Get(Int32 index)
    {
        API_LibPart part{};
        part.index = index;
        EXPECT_EQ(Slot<HostProc_LibPart_Get>(Slot_LibPart_Get)(0, &part), NoError);
        return part;
    }
    // The active libraries' folders ('GLIB') and the embedded library's place among them.
    std::vector<std::string> Libraries(Int32* embedded = nullptr)
    {
        API_LibraryInfo** list = nullptr;
        // Starts at -2, which is no place in a list, so an index the call did not write stands
        // out.
        Int32 index = -2;
        EXPECT_EQ(Env("GLIB", &list, &index), NoError);
        std::vector<std::string> paths;
        // The list carries no count; the number of entries is the handle's size divided by the
        // size of one record.
        const Int32 count = BMGetHandleSize(GSHandle(list)) / Int32(sizeof(API_LibraryInfo));
        for (Int32 i = 0; i < count; ++i)
            paths.push_back(StandIn::ToPosixPath((*list)[i].path));
        if (embedded != nullptr)
            *embedded = index;
        BMKillHandle(reinterpret_cast<GSHandle*>(&list));
        return paths;
    }
    // Replaces the active libraries through 'SLIB' with the folders in the order given. The list
    // belongs to this helper and is freed once the call has returned.
    GSErrCode SetFolders(const std::vector<fs::path>& folders)
    {
        GSHandle handle = BMAllocateHandle(Int32(folders.size() * sizeof(API_LibraryInfo)), 0, 0);
        // The paths below are copied without a terminator, so the zeroed memory is what ends them.
        std::memset(*handle, 0, folders.size() * sizeof(API_LibraryInfo));
        auto* infos = reinterpret_cast<API_LibraryInfo*>(*handle);
        for (size_t i = 0; i < folders.size(); ++i) {
            const std::u16string host = StandIn::ToHostPath(folders[i].string());
            host.copy(infos[i].path, host.size());
        }
        auto** list = reinterpret_cast<API_LibraryInfo**>(handle);
        const GSErrCode err = Env("SLIB", list);
        BMKillHandle(&handle);
        return err;
    }
    // Gathers what one GetParams call hands back, so that tests can check the result code first
    // and the decoded list after it. With an error in err, list stays empty.
    struct Params {
        GSErrCode err = NoError;
        double a = 0, b = 0;
        Int32 count = 0;
        std::vector<PartFile::Param> list;
    };
    // The parameters of a handle, through the section conversion (which checks them), freed.
    std::vector<PartFile::Param> Decode(API_AddParType** params)
    {
        // Takes over the handle: it is disposed here through a local copy of the pointer, so the
        // caller's own pointer must not be used afterwards.
        GSHandle section = nullptr;
        EXPECT_EQ(Slot<HostProc_LibPart_ParamsToSection>(Slot_LibPart_ParamsToSection)(
                      0, params, &section),
                  NoError);
        std::vector<PartFile::Param> list;
        // A conversion that produced no section leaves the list empty, and the size checks in the
        // tests then fail instead of a null handle being read.
        if (section != nullptr) {
            EXPECT_TRUE(PartFile::ReadParams(
                PartFile::Bytes(*section, *section + BMGetHandleSize(section)), &list, nullptr));
        }
        BMKillHandle(&section);
        Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &params);
        return list;
    }
    Params GetParams(Int32 index)
    {
        Params p;
        API_AddParType** handle = nullptr;
        p.err = Slot<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams)(0, index, &p.a, &p.b,
                                                                        &p.count, &handle);
        // The handle is decoded, and by that freed, only after a successful call.
        if (p.err == NoError)
            p.list = Decode(handle);
        return p;
    }
    // Returns the first match as a pointer into the list, or null, so the list has to outlive the
    // result and a caller has to check it before reading fields.
    static const PartFile::Param* Find(const std::vector<PartFile::Param>& list, const char* name)
    {
        for (const PartFile::Param& p : list)
            if (p.name == name)
                return &p;
        return nullptr;
    }

    // Filled in SetUp and indexed by slot number; the calls to the host's functions go through it
    // by way of Slot.
    std::vector<void*> table;
    fs::path folder;
};

// The copied part files lie on disk already, but their folder is not active yet, so the search has
// to miss them.
TEST_F(LibraryStoreTest, StartsWithTheBuiltInAndEmbeddedLibrariesOnly)
{
    Int32 embedded = -2;
    const std::vector<std::string> libraries = Libraries(&embedded);
    ASSERT_EQ(libraries.size(), 1u) << "no built-in library registered";
    EXPECT_EQ(embedded, 0);
    EXPECT_EQ(libraries[0], StandIn::EmbeddedLibraryFolder());
    EXPECT_EQ(IndexOf(u"Test Bench"), 0);
}

TEST_F(LibraryStoreTest, ActiveFoldersKeepTheirOrderAndTheirPartsIndices)
{
    ASSERT_EQ(AddFolder(folder / "two"), NoError);
    ASSERT_EQ(AddFolder(folder / "one"), NoError);
    // The trailing slash makes a different text for the same folder, so the check for a repeated
    // entry cannot be a plain comparison of the paths as given.
    ASSERT_EQ(AddFolder(folder / "one/"), NoError) << "again: still one entry";
    std::vector<std::string> libraries = Libraries();
    // The two added folders and the embedded library make three.
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[0], (folder / "two").string());
    EXPECT_EQ(libraries[1], (folder / "one").string());

    const Int32 bench = IndexOf(u"test bench");  // found in a subfolder, without regard to case
    const Int32 lamp = IndexOf(u"Test Lamp");
    ASSERT_GT(bench, 0);
    ASSERT_GT(lamp, 0);

    // SLIB: the order given; paths that are no folder are left out; "two" is dropped.
    ASSERT_EQ(SetFolders({folder / "one", folder / "nothing"}), NoError);
    libraries = Libraries();
    ASSERT_EQ(libraries.size(), 2u);
    EXPECT_EQ(libraries[0], (folder / "one").string());
    // The folder "one" moved from second place to first, yet the bench keeps its index: the index
    // belongs to the part and not to the position of its library.
    EXPECT_EQ(IndexOf(u"Test Bench"), bench);
    EXPECT_EQ(IndexOf(u"Test Lamp"), 0) << "its folder is no longer active";
    // The old index still answers after the folder is gone, with a record marked missingDef that
    // keeps the name. Elements that hold the index can therefore still be told which part they
    // lack.
    const API_LibPart placeholder = Get(lamp);
    EXPECT_TRUE(placeholder.missingDef);
    EXPECT_EQ(std::u16string(placeholder.docu_UName), u"Test Lamp");
    EXPECT_EQ(StandIn::FindLibraryPartState(u"Test Lamp"), StandIn::LibraryPartState::Missing);

    ASSERT_EQ(AddFolder(folder / "two"), NoError);
    EXPECT_EQ(IndexOf(u"Test Lamp"), lamp) << "the placeholder gets its part back";
    EXPECT_FALSE(Get(lamp).missingDef);

    // Each lambda runs in the loop below and not where it is written, so it acts on the libraries
    // as the steps above left them.
    struct Bad {
        const char* what;
        GSErrCode result;
        std::function<GSErrCode()> call;
    } const bad[] = {
        {"ALIB null", APIERR_BADPARS, [&] { return Env("ALIB", nullptr); }},
        {"ALIB empty", APIERR_BADPARS, [&] { IO::Location empty; return Env("ALIB", &empty); }},
        {"ALIB no folder", IO::IOErr_NotFound, [&] { return AddFolder(folder / "nothing"); }},
        {"SLIB null", APIERR_BADPARS, [&] { return Env("SLIB", nullptr); }},
        {"GLIB null", APIERR_BADPARS, [&] { return Env("GLIB", nullptr); }},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(b.call(), b.result) << b.what;
}

TEST_F(LibraryStoreTest, SearchByOwnIdentifierWalksToTheParent)
{
    // Makes the common root active, which brings in the bench and the lamp through its subfolders.
    ASSERT_EQ(AddFolder(folder), NoError);
    API_LibPart lamp{};
    ASSERT_EQ(Search(u"Test Lamp", &lamp), NoError);
    EXPECT_STREQ(lamp.ownUnID, kLampUnID);
    EXPECT_STREQ(lamp.parentUnID, kBenchUnID);
    API_LibPart parent{};
    // With the name empty, only the identifier can find the part, as happens when going from a
    // part to its parent.
    ASSERT_EQ(Search(u"", &parent, lamp.parentUnID), NoError);
    EXPECT_EQ(std::u16string(parent.docu_UName), u"Test Bench");
    EXPECT_STREQ(parent.parentUnID, API_RootObjectUnID);
    API_LibPart root{};
    // The walk ends here: the bench's parent is the root identifier, for which there is no part,
    // so the answer is not found. Giving neither name nor identifier is a different error, a bad
    // call.
    EXPECT_EQ(Search(u"", &root, parent.parentUnID), APIERR_LIBPARTNOTFOUND);
    EXPECT_EQ(Search(u"", &root), APIERR_BADPARS) << "neither name nor identifier";
}

TEST_F(LibraryStoreTest, DefaultParametersOfAPartFile)
{
    ASSERT_EQ(AddFolder(folder), NoError);
    const Params p = GetParams(IndexOf(u"Test Bench"));
    ASSERT_EQ(p.err, NoError);
    EXPECT_DOUBLE_EQ(p.a, 1.5);
    EXPECT_DOUBLE_EQ(p.b, 0.45);
    ASSERT_EQ(p.count, 9);
    ASSERT_EQ(p.list.size(), 9u);
    // Checks by position that the parameters keep their order; the ones below are looked up by
    // name.
    EXPECT_EQ(p.list[2].name, "ZZYZX");
    const PartFile::Param* kind = Find(p.list, "kind");
    ASSERT_NE(kind, nullptr);
    // The quotes inside the text have to come through as characters of the value.
    EXPECT_EQ(kind->texts, std::vector<std::u16string>{u"park \"classic\""});
    EXPECT_EQ(kind->description, u"Kind");
    const PartFile::Param* painted = Find(p.list, "painted");
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->flags, UInt32(APIParFlg_Hidden));
    EXPECT_EQ(painted->numbers, std::vector<double>{1});
    const PartFile::Param* legs = Find(p.list, "legs");
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->dim1, 2);
    EXPECT_EQ(legs->dim2, 3);
    // The array arrives as one flat list of 2 x 3 = 6 numbers, next to its two dimensions.
    EXPECT_EQ(legs->numbers, (std::vector<double>{0, 0.5, 1, 2, 2.5, 3}));
    const PartFile::Param* labels = Find(p.list, "labels");
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->texts, (std::vector<std::u16string>{u"left", u"right"}));

    // Index 0 is never a part, and 1000 lies beyond the few that exist; both get the same error.
    EXPECT_EQ(GetParams(0).err, APIERR_BADID);
    EXPECT_EQ(GetParams(1000).err, APIERR_BADID);
}

TEST_F(LibraryStoreTest, OpenParametersOfThePartOrOfAPlacedElement)
{
    ASSERT_EQ(AddFolder(folder), NoError);
    const Int32 bench = IndexOf(u"Test Bench");

    // A placed element whose memo holds its own parameters: the bench's with A changed.
    API_ElementMemo memo{};
    // Serves as the element's own parameters. Its first record is changed to 4.0 so that the
    // element's answer differs from the part's default of 1.5.
    API_AddParType** own = nullptr;
    ASSERT_EQ(Slot<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams)(0, bench, nullptr, nullptr,
                                                                      nullptr, &own),
              NoError);
    (*own)[0].value.real = 4.0;
    memo.params = own;
    API_Element element{};
    element.header.typeID = API_ObjectID;
    const API_Guid guid = StandIn::AddElement(element);
    StandIn::Project().model.elements.Writable(guid)->memo = StandIn::MemoFromHandles(memo, APIMemoMask_AddPars);
    // The test's handle is gone before the cases run, so the element's 4.0 has to come from what
    // was stored in the project.
    Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &own);

    // An owner with type 0 and the null guid asks for the part's defaults; one with API_ObjectID
    // and a guid asks for the parameters of that placed element. The third case has an unknown
    // index, the fourth a guid that no element has.
    struct Case {
        const char* what;
        API_ParamOwnerType owner;
        GSErrCode open;
        double a;
    } const cases[] = {
        {"part defaults", {bench, 0, APINULLGuid}, NoError, 1.5},
        {"placed element", {bench, API_ObjectID, guid}, NoError, 4.0},
        {"no such part", {999, 0, APINULLGuid}, APIERR_BADID, 0},
        {"no such element", {bench, API_ObjectID, StandIn::NewGuid()}, APIERR_BADID, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call takes a pointer to non-const data, while the case table is const.
        API_ParamOwnerType owner = c.owner;
        ASSERT_EQ(Goodies("OPAR", &owner), c.open);
        API_GetParamsType get{};
        if (c.open == NoError) {
            // The refused second open has to leave the first set usable, which the GPAR call after
            // it shows.
            EXPECT_EQ(Goodies("OPAR", &owner), APIERR_GENERAL) << "one set at a time";
            ASSERT_EQ(Goodies("GPAR", &get), NoError);
            EXPECT_DOUBLE_EQ(get.a, c.a);
            EXPECT_EQ(get.count, 9);
            // Decode also frees get.params, so that handle is finished with after this line.
            EXPECT_EQ(Decode(get.params).size(), 9u);
        }
        // Closing answers NoError in each case, also after an open that was refused. The get that
        // follows has to fail because no set is open.
        EXPECT_EQ(Goodies("CPAR", nullptr), NoError);
        EXPECT_EQ(Goodies("GPAR", &get), APIERR_GENERAL) << "closed";
    }
    EXPECT_EQ(Goodies("OPAR", nullptr), APIERR_BADPARS);
}

TEST_F(LibraryStoreTest, CompareIdentifiers)
{
    // The first 39 characters are the braced 38-character main part and the hyphen, so the two
    // identifiers differ only in their second half and should give APIERR_SAMEMAINID.
    const std::string other =
        std::string(kBenchUnID).substr(0, 39) + "{00000000-0000-0000-0000-000000000009}";
    std::string lower = kBenchUnID;
    // tolower is defined only for unsigned char values and EOF, hence the cast before the call.
    for (char& c : lower)
        c = char(std::tolower(UInt8(c)));
    // Holds plain pointers into the strings above, so those strings have to stay alive and
    // unchanged while the cases run. Plain pointers also allow the two null cases.
    struct Case {
        const char* a;
        const char* b;
        GSErrCode result;
    } const cases[] = {
        {kBenchUnID, kBenchUnID, NoError},
        {kBenchUnID, lower.c_str(), NoError},
        {kBenchUnID, other.c_str(), APIERR_SAMEMAINID},
        {kBenchUnID, kLampUnID, APIERR_GENERAL},
        {kBenchUnID, nullptr, APIERR_BADPARS},
        {nullptr, kBenchUnID, APIERR_BADPARS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Goodies("COMP", const_cast<char*>(c.a), const_cast<char*>(c.b)), c.result)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
}

TEST_F(LibraryStoreTest, CreatedPartsAreFoundAtOnceAndSavedInPlace)
{
    Int32 embeddedIndex = -1;
    // C++17 evaluates the object before the subscript, so Libraries has written embeddedIndex by
    // the time it is read as the index.
    const std::string embedded = Libraries(&embeddedIndex)[size_t(embeddedIndex)];
    const std::u16string file = StandIn::ToHostPath(embedded + "/Made.gsm");
    IO::Location location(file.c_str());

    // Parameters: those of the bench, through a section.
    ASSERT_EQ(AddFolder(folder), NoError);
    GSHandle pard = nullptr;
    ASSERT_NO_FATAL_FAILURE(BenchParamSection(&pard));
    // The zero byte in the middle would end the script after one character if any step treated it
    // as a C string.
    GSHandle script = BMAllocateHandle(3, 0, 0);
    std::memcpy(*script, "a\0b", 3);

    Int32 index = 0;
    // The first round makes the file and the second saves to the same place, where the part has to
    // keep the index it got in the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        API_LibPart part{};
        part.typeID = LibType_Object;
        std::u16string(u"Made Part").copy(part.docu_UName, 9);
        std::strcpy(part.parentUnID, kBenchUnID);
        part.location = &location;
        auto create = Slot<HostProc_LibPart_Create>(Slot_LibPart_Create);
        auto add = Slot<HostProc_LibPart_AddSection>(Slot_LibPart_AddSection);
        const API_LibPartSection pardSection{PartFile::kParamSection, 0, 0, 0};
        const API_LibPartSection scriptSection{UInt32(APICode("3DSC")), 0, 0, 0};
        ASSERT_EQ(create(0, &part), NoError);
        // A refused create must not disturb the part already under construction; the sections
        // added below still go to that one.
        EXPECT_EQ(create(0, &part), APIERR_GENERAL) << "one part at a time";
        // Three arbitrary bytes do not read as a parameter section. The refusal adds nothing,
        // which the count of two sections further down confirms.
        EXPECT_EQ(add(0, &pardSection, script), APIERR_BADPARS) << "not parameters";
        ASSERT_EQ(add(0, &pardSection, pard), NoError);
        ASSERT_EQ(add(0, &scriptSection, script), NoError);
        API_LibPart saved{};
        ASSERT_EQ(Slot<HostProc_LibPart_Save>(Slot_LibPart_Save)(0, &saved), NoError);
        // The part was created without an identifier of its own, so the one reported here was made
        // by the host.
        EXPECT_TRUE(PartFile::IsUnIDText(saved.ownUnID));
        EXPECT_STREQ(saved.parentUnID, kBenchUnID);
        EXPECT_EQ(IndexOf(u"Made Part"), saved.index) << "found at once";
        if (round == 0)
            index = saved.index;
        EXPECT_EQ(saved.index, index) << "saved over its file: the same index";
        // The save above ended the construction, so there is nothing left to save.
        EXPECT_EQ(Slot<HostProc_LibPart_Save>(Slot_LibPart_Save)(0, &saved), APIERR_GENERAL);
    }
    EXPECT_EQ(GetParams(index).count, 9);
    API_LibPartSection** sections = nullptr;
    Int32 count = 0;
    ASSERT_EQ(Slot<HostProc_LibPart_GetSectionList>(Slot_LibPart_GetSectionList)(0, index, &count,
                                                                                &sections),
              NoError);
    // Parameters and script, in the order they were added.
    ASSERT_EQ(count, 2);
    EXPECT_EQ((*sections)[1].sectType, UInt32(APICode("3DSC")));
    BMKillHandle(reinterpret_cast<GSHandle*>(&sections));
    GSHandle data = nullptr;
    const API_LibPartSection scriptSection{UInt32(APICode("3DSC")), 0, 0, 0};
    ASSERT_EQ(Slot<HostProc_LibPart_GetSection>(Slot_LibPart_GetSection)(0, index, &scriptSection,
                                                                        &data),
              NoError);
    ASSERT_EQ(BMGetHandleSize(data), 3);
    EXPECT_EQ(std::memcmp(*data, "a\0b", 3), 0) << "byte for byte";
    BMKillHandle(&data);

    // The embedded library's part goes with the project file and comes back when it opens.
    const fs::path project = folder / "project.json";
    std::string error;
    ASSERT_TRUE(StandIn::SaveProjectFile(project.string(), &error)) << error;
    // A new project no longer has the embedded part, but its name is still known and reported as
    // missing. Opening the saved file brings the part back under the same index.
    StandIn::NewProject();
    EXPECT_EQ(StandIn::FindLibraryPartState(u"Made Part"), StandIn::LibraryPartState::Missing);
    ASSERT_TRUE(StandIn::OpenProjectFile(project.string(), &error)) << error;
    EXPECT_EQ(IndexOf(u"Made Part"), index);
    // Both handles were used in two rounds and stay the test's own, so they are freed here, once.
    BMKillHandle(&pard);
    BMKillHandle(&script);
}

TEST_F(LibraryStoreTest, UpdatingTheParameterSectionReplacesTheParameters)
{
    ASSERT_EQ(AddFolder(folder), NoError);
    const Int32 lamp = IndexOf(u"Test Lamp");
    API_AddParType** params = nullptr;
    ASSERT_EQ(Slot<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams)(0, lamp, nullptr, nullptr,
                                                                      nullptr, &params),
              NoError);
    // One more parameter: a text longer than the record holds is cut there.
    const Int32 count = BMGetHandleSize(GSHandle(params)) / Int32(sizeof(API_AddParType));
    // Growing the handle may move it, so the result replaces params, and the reference to the new
    // record is taken only afterwards.
    params = reinterpret_cast<API_AddParType**>(
        BMReallocHandle(GSHandle(params), (count + 1) * Int32(sizeof(API_AddParType)), 0, 0));
    API_AddParType& added = (*params)[count];
    std::memset(&added, 0, sizeof(added));
    added.typeID = APIParT_CString;
    std::memset(added.name, 'n', sizeof(added.name));  // unterminated: cut to 31
    // Fills the text field to its last place with no terminator, so the conversion has to stop at
    // the field's end by itself. The value comes back as 255 characters.
    std::fill(std::begin(added.value.uStr), std::end(added.value.uStr), u'x');
    GSHandle pard = nullptr;
    auto toSection = Slot<HostProc_LibPart_ParamsToSection>(Slot_LibPart_ParamsToSection);
    ASSERT_EQ(toSection(0, params, &pard), NoError);
    const API_LibPartSection section{PartFile::kParamSection, 0, 0, 0};
    auto update = Slot<HostProc_LibPart_UpdateSection>(Slot_LibPart_UpdateSection);
    ASSERT_EQ(update(0, lamp, &section, pard), NoError);
    const Params p = GetParams(lamp);
    // The update replaces the section as a whole, so the count is the old parameters plus the one
    // added.
    ASSERT_EQ(p.count, count + 1);
    EXPECT_EQ(p.list.back().name, std::string(31, 'n'));
    EXPECT_EQ(p.list.back().texts, std::vector<std::u16string>{std::u16string(255, u'x')});

    // ParamsFromSection gives the same records back.
    API_AddParType** back = nullptr;
    ASSERT_EQ(
        Slot<HostProc_LibPart_ParamsFromSection>(Slot_LibPart_ParamsFromSection)(0, pard, &back),
        NoError);
    EXPECT_EQ(Decode(back).size(), size_t(count + 1));

    // Damaged input is refused and changes nothing.
    GSHandle junk = BMAllocateHandle(5, 0, 0);
    // The section starts with a 4-byte count, which reads here as 0x7F7F7F7F in either byte order,
    // far more parameters than the one byte left could hold.
    std::memset(*junk, 0x7F, 5);
    EXPECT_EQ(update(0, lamp, &section, junk), APIERR_BADPARS);
    EXPECT_EQ(
        Slot<HostProc_LibPart_ParamsFromSection>(Slot_LibPart_ParamsFromSection)(0, junk, &back),
        APIERR_BADPARS);
    // Compares with the count from before the junk, which shows that the refused update left the
    // stored section in place.
    EXPECT_EQ(GetParams(lamp).count, count + 1);
    // An array whose handle is shorter than its dimensions.
    (*params)[0].dim1 = 4;
    (*params)[0].dim2 = 4;
    (*params)[0].value.array = junk;
    GSHandle none = nullptr;
    // Dimensions of 4 by 4 ask for 16 cells and the junk handle has 5 bytes, so the conversion has
    // to compare the size before it reads.
    EXPECT_EQ(toSection(0, params, &none), APIERR_BADPARS);
    (*params)[0].dim1 = (*params)[0].dim2 = 0;
    (*params)[0].value.real = 0;
    // The first record pointed at junk. Its dimensions and value were put back first, so that the
    // disposal does not take junk for the record's array and free it ahead of the line below.
    Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &params);
    BMKillHandle(&junk);
    BMKillHandle(&pard);
}

TEST_F(LibraryStoreTest, LongTextsAreCutWhenHandedOut)
{
    PartFile::Param text;
    text.name = std::string(40, 'n');
    text.type = APIParT_CString;
    text.description = std::u16string(300, u'd');
    text.texts = {std::u16string(300, u'x')};
    // A copy of the first parameter, so it has the same type and long description; only its name,
    // dimensions and texts are set anew.
    PartFile::Param cells = text;
    cells.name = "cells";
    cells.dim1 = 1;
    cells.dim2 = 2;
    cells.texts = {std::u16string(300, u'y'), u"z"};
    // The section is built with PartFile directly and not from host records, whose fixed fields
    // could not hold texts of this length.
    const PartFile::Bytes bytes = PartFile::WriteParams({text, cells});
    GSHandle section = BMAllocateHandle(Int32(bytes.size()), 0, 0);
    std::memcpy(*section, bytes.data(), bytes.size());
    API_AddParType** params = nullptr;
    ASSERT_EQ(Slot<HostProc_LibPart_ParamsFromSection>(Slot_LibPart_ParamsFromSection)(
                  0, section, &params),
              NoError);
    BMKillHandle(&section);
    const API_AddParType& r = (*params)[0];
    EXPECT_EQ(std::string(r.name), std::string(31, 'n'));
    EXPECT_EQ(std::u16string(r.uDescname), std::u16string(255, u'd'));
    EXPECT_EQ(std::u16string(r.value.uStr), std::u16string(255, u'x'));
    const GSHandle array = (*params)[1].value.array;
    // The texts of an array lie one after another, each with its terminator: 255 + 1 units for the
    // cut one and 1 + 1 for "z", which makes 258 units or 516 bytes.
    ASSERT_EQ(BMGetHandleSize(array), Int32((256 + 2) * sizeof(char16_t)));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(*array)),
              std::u16string(255, u'y'));
    Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &params);
}

}  // namespace

namespace {

// A part written as the add-on's library-part layer writes one: the owner-writing mode around
// the create call, a location of folder and name, a text section, then the save.
TEST_F(LibraryStoreTest, PartsCreatedUnderOwnerWritingGetTheirFileName)
{
    Int32 embeddedIndex = -1;
    const std::string embedded = Libraries(&embeddedIndex)[size_t(embeddedIndex)];
    const std::u16string path = StandIn::ToHostPath(embedded + "/CL0000Frozen");
    IO::Location location(path.c_str());
    API_LibPart part{};
    part.typeID = LibType_Object;
    std::u16string(u"CL0000Frozen").copy(part.docu_UName, 12);
    part.location = &location;

    // The mode takes 1 for on and 0 for off. The value 2 and a null pointer are refused, and both
    // have to leave the mode off.
    Int32 bad = 2;
    EXPECT_EQ(Env("OWLP", &bad), APIERR_BADPARS);
    EXPECT_EQ(Env("OWLP", nullptr), APIERR_BADPARS);
    EXPECT_FALSE(StandIn::OwnerWritingMode());
    Int32 on = 1;
    Int32 off = 0;
    ASSERT_EQ(Env("OWLP", &on), NoError);
    EXPECT_TRUE(StandIn::OwnerWritingMode());
    ASSERT_EQ(Slot<HostProc_LibPart_Create>(Slot_LibPart_Create)(0, &part), NoError);
    // The mode is switched off before the section is added and the part saved, yet the part is
    // reported below as written under it. What counts is the mode at the create call.
    ASSERT_EQ(Env("OWLP", &off), NoError);
    const char text[] = "PROJECT2 3, 270, 2\r\n";
    // The size leaves out the terminator of the array, so the section holds only the characters of
    // the text.
    GSHandle script = BMAllocateHandle(Int32(sizeof(text) - 1), 0, 0);
    std::memcpy(*script, text, sizeof(text) - 1);
    const API_LibPartSection section{UInt32(APICode("2DSC")), 0, 0, 0};
    ASSERT_EQ(Slot<HostProc_LibPart_AddSection>(Slot_LibPart_AddSection)(0, &section, script),
              NoError);
    BMKillHandle(&script);
    API_LibPart saved{};
    ASSERT_EQ(Slot<HostProc_LibPart_Save>(Slot_LibPart_Save)(0, &saved), NoError);

    EXPECT_TRUE(fs::exists(fs::path(embedded) / "CL0000Frozen.gsm"));
    EXPECT_EQ(IndexOf(u"CL0000Frozen"), saved.index) << "found at once";
    const std::vector<StandIn::CreatedLibraryPart> created = StandIn::CreatedLibraryParts();
    // Exactly one entry, so the refused mode calls and the lookups have not been recorded as
    // parts.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(fs::path(created[0].file).filename(), "CL0000Frozen.gsm");
    EXPECT_TRUE(created[0].ownerWriting);
    GSHandle data = nullptr;
    ASSERT_EQ(Slot<HostProc_LibPart_GetSection>(Slot_LibPart_GetSection)(0, saved.index, &section,
                                                                        &data),
              NoError);
    // The string is built from the handle's size and not up to a zero byte, so an added terminator
    // would make the comparison fail.
    EXPECT_EQ(std::string(*data, size_t(BMGetHandleSize(data))), text) << "the text as written";
    BMKillHandle(&data);

    // A name ending in ".gsm" keeps it; the mode left on is reported at the reset.
    const std::u16string withExtension = StandIn::ToHostPath(embedded + "/Other.GSM");
    IO::Location other(withExtension.c_str());
    // The record is used again with only its location changed, so the file name has to follow the
    // location and not the part name, which is still the old one.
    part.location = &other;
    ASSERT_EQ(Slot<HostProc_LibPart_Create>(Slot_LibPart_Create)(0, &part), NoError);
    ASSERT_EQ(Slot<HostProc_LibPart_Save>(Slot_LibPart_Save)(0, &saved), NoError);
    // The ending is recognised in capitals too and kept as given, with no second one added.
    EXPECT_TRUE(fs::exists(fs::path(embedded) / "Other.GSM"));
    EXPECT_FALSE(StandIn::CreatedLibraryParts().back().ownerWriting);
    // Discards the failures collected so far, so that the list compared below holds only what the
    // reset reports.
    StandIn::TakeScenarioFailures();
    ASSERT_EQ(Env("OWLP", &on), NoError);
    StandIn::ResetHost();
    EXPECT_EQ(StandIn::TakeScenarioFailures(),
              std::vector<std::string>{"the owner-writing mode ('OWLP') was left on"});
}

// The record's flag bytes and values and the details given while a part is built are what the
// host keeps of them: each saved part reports them; a get answers them 0.
TEST_F(LibraryStoreTest, CreatedPartsKeepTheFlagsAndDetailsTheyWereGiven)
{
    ASSERT_EQ(AddFolder(folder), NoError);
    // The location has no file ending; the saved file is expected with ".gsm" added.
    const std::u16string path = StandIn::ToHostPath((folder / "Flagged").string());
    IO::Location location(path.c_str());
    API_LibPart part{};
    part.typeID = LibType_Object;
    std::u16string(u"Flagged").copy(part.docu_UName, 7);
    part.location = &location;
    // Different values in the four bytes would show bytes that were swapped or reduced to 0 and 1;
    // the -9 below does the same for the sign of the values.
    const UInt8 flags[4] = {1, 2, 0, 1};
    std::memcpy(part.flags, flags, sizeof(flags));
    part.flagValues[0] = 7;
    part.flagValues[1] = -9;

    GSHandle pard = nullptr;
    ASSERT_NO_FATAL_FAILURE(BenchParamSection(&pard));
    // Three bytes are fewer than the 4-byte count at the start of a parameter section, so they
    // cannot be read as one.
    GSHandle notParams = BMAllocateHandle(3, 0, 0);
    std::memcpy(*notParams, "abc", 3);
    API_LibPartDetails details{};
    details.values[0] = 1;
    details.values[1] = 1;
    details.values[15] = 5;
    auto setDetails =
        Slot<HostProc_LibPart_SetDetails_ParamDef>(Slot_LibPart_SetDetails_ParamDef);
    // The arguments are all good here, so the refusal can only come from there being no part under
    // construction.
    EXPECT_EQ(setDetails(0, &part, pard, &details), APIERR_GENERAL) << "nothing under construction";

    ASSERT_EQ(Slot<HostProc_LibPart_Create>(Slot_LibPart_Create)(0, &part), NoError);
    // Each call spoils one argument and leaves the others good. None of the refusals ends the
    // construction, as the accepted call after them shows.
    EXPECT_EQ(setDetails(0, nullptr, pard, &details), APIERR_BADPARS);
    EXPECT_EQ(setDetails(0, &part, nullptr, &details), APIERR_BADPARS);
    EXPECT_EQ(setDetails(0, &part, pard, nullptr), APIERR_BADPARS);
    EXPECT_EQ(setDetails(0, &part, notParams, &details), APIERR_BADPARS) << "not parameters";
    ASSERT_EQ(setDetails(0, &part, pard, &details), NoError);
    const API_LibPartSection pardSection{PartFile::kParamSection, 0, 0, 0};
    ASSERT_EQ(Slot<HostProc_LibPart_AddSection>(Slot_LibPart_AddSection)(0, &pardSection, pard),
              NoError);
    API_LibPart saved{};
    ASSERT_EQ(Slot<HostProc_LibPart_Save>(Slot_LibPart_Save)(0, &saved), NoError);
    BMKillHandle(&pard);
    BMKillHandle(&notParams);

    // Takes a copy of the newest entry, so the checks do not depend on the list, which grows again
    // further down.
    const StandIn::CreatedLibraryPart created = StandIn::CreatedLibraryParts().back();
    EXPECT_EQ(fs::path(created.file).filename(), "Flagged.gsm");
    EXPECT_EQ(created.flags, (std::array<UInt8, 4>{1, 2, 0, 1}));
    EXPECT_EQ(created.flagValues, (std::array<Int32, 2>{7, -9}));
    ASSERT_TRUE(created.hasDetails);
    EXPECT_EQ(created.details[0], 1);
    EXPECT_EQ(created.details[1], 1);
    EXPECT_EQ(created.details[15], 5);
    const API_LibPart read = Get(saved.index);
    const UInt8 none[4] = {};
    EXPECT_EQ(std::memcmp(read.flags, none, sizeof(none)), 0);
    // The bitwise or is 0 only when both values are 0, so one check covers the two.
    EXPECT_EQ(read.flagValues[0] | read.flagValues[1], 0);

    // A part given no details reports none.
    ASSERT_EQ(Slot<HostProc_LibPart_Create>(Slot_LibPart_Create)(0, &part), NoError);
    ASSERT_EQ(Slot<HostProc_LibPart_Save>(Slot_LibPart_Save)(0, &saved), NoError);
    EXPECT_FALSE(StandIn::CreatedLibraryParts().back().hasDetails);
}

}  // namespace
