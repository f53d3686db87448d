// tests/shell/LibraryFolderTest.cpp - the font list and the legacy clean-up.
//
// In-process against the stand-in's function table: fonts, slabs and layers are set up through
// the host calls inside undo steps, then the list is built or the clean-up run.
#include "shell/LibraryFolder.h"
#include "shell/api/ElementCalls.h"
#include "shell/api/HostCalls.h"
#include "shell/api/ProjectCalls.h"

#include "tests/model/ElemTagTestFixture.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const GS::UniChar kStep[] = {u'T', 0};

using LibraryFolderTest = BoundStandInTest;

GSErrCode InStep(const std::function<GSErrCode()>& body)
{
    return ACAPI_CallUndoableCommand(kStep, body);
}

void MakeAttribute(Int16 type, const char* name, Int16 flags)
{
    API_Attribute attribute;
    std::memset(&attribute, 0, sizeof(attribute));
    attribute.header.typeID = type;
    attribute.header.flags = flags;
    std::strcpy(attribute.header.name, name);
    ASSERT_EQ(InStep([&] { return ACAPI_Attribute_Create(&attribute); }), NoError) << name;
}

API_Guid MakeSlab(const char16_t* id)
{
    API_Element slab;
    std::memset(&slab, 0, sizeof(slab));
    slab.header.typeID = API_SlabID;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    GSHandle coords = BMAllocateHandle(Int32(5 * sizeof(API_Coord)), 0, 0);
    const API_Coord square[5] = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 0}};
    std::memcpy(*coords, square, sizeof(square));
    memo.coords = reinterpret_cast<API_Coord**>(coords);
    GSHandle pends = BMAllocateHandle(Int32(2 * sizeof(Int32)), 0, 0);
    const Int32 ends[2] = {0, 4};
    std::memcpy(*pends, ends, sizeof(ends));
    memo.pends = reinterpret_cast<Int32**>(pends);
    slab.slab.poly.nCoords = 4;
    slab.slab.poly.nSubPolys = 1;
    const std::u16string text(id);
    GSHandle info = BMAllocateHandle(Int32((text.size() + 1) * 2), 0, 0);
    std::memcpy(*info, text.c_str(), (text.size() + 1) * 2);
    memo.elemInfoString = reinterpret_cast<GS::UniChar**>(info);
    EXPECT_EQ(InStep([&] { return ACAPI_Element_Create(&slab, &memo); }), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    return slab.header.guid;
}

bool LayerExists(const char* name)
{
    API_Attr_Head head;
    std::memset(&head, 0, sizeof(head));
    head.typeID = API_LayerID;
    std::strcpy(head.name, name);
    return ACAPI_Attribute_Search(&head) == NoError;
}

std::vector<std::string> FontNames()
{
    std::vector<std::string> names;
    for (Int32 i = 0; i < FontList.count; ++i)
        names.emplace_back(FontList[i].head.name);
    return names;
}

TEST_F(LibraryFolderTest, FontListSortedWithoutCaseEachNameOnce)
{
    struct Font {
        const char* name;
        Int16 flags;
    };
    struct Case {
        const char* what;
        std::vector<Font> added;
        std::vector<std::string> expected;
    } cases[] = {
        {"the project's own fonts", {}, {"Arial", "Courier New", "Times New Roman", "Verdana"}},
        {"names differing only in case give one entry, the first read",
         {{"ARIAL", 0}, {"verdana", 0}, {"Bodoni", 0}},
         {"Arial", "Bodoni", "Courier New", "Times New Roman", "Verdana"}},
        // Mended: a flagged font is left out, the fonts after it are still offered.
        {"a flagged font is skipped, later fonts kept",
         {{"Hidden", 1}, {"Zapf", 0}, {"Negative", -1}},
         {"Arial", "Courier New", "Negative", "Times New Roman", "Verdana", "Zapf"}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const Font& f : c.added)
            MakeAttribute(API_FontID, f.name, f.flags);
        EXPECT_TRUE(BuildFontList()) << c.what;
        EXPECT_EQ(FontNames(), c.expected) << c.what;
        // A second build replaces the list rather than adding to it.
        BuildFontList();
        EXPECT_EQ(FontNames(), c.expected) << c.what;
    }
}

TEST_F(LibraryFolderTest, FontListEmptyWithoutHost)
{
    BuildFontList();
    ASSERT_GT(FontList.count, 0);
    HostInterface::BindTable(nullptr);
    EXPECT_TRUE(BuildFontList());
    EXPECT_EQ(FontList.count, 0);
}

TEST_F(LibraryFolderTest, RemoveLegacyHelpersInOneStep)
{
    struct Case {
        const char* what;
        std::vector<const char16_t*> slabs;
        bool hiddenLayer;
        std::vector<bool> kept;
        Int32 steps;  // undo steps the clean-up adds
    } cases[] = {
        {"two legacy slabs go, a near match and others stay",
         {u"GX30 Slab", u"gx30 slab", u"GX30 Slab", u"GX30 Slab ", u""}, true,
         {false, true, false, true, true}, 1},
        {"only the layer", {u"Other"}, true, {true}, 1},
        {"only slabs", {u"GX30 Slab"}, false, {false}, 1},
        {"nothing to remove", {u"GX30", u"Slab"}, false, {true, true}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<API_Guid> guids;
        for (const char16_t* id : c.slabs)
            guids.push_back(MakeSlab(id));
        MakeAttribute(API_LayerID, "Glebix Hidden Not", 0);
        if (c.hiddenLayer)
            MakeAttribute(API_LayerID, "Glebix Hidden", 0);
        const Int32 depth = StandIn::UndoDepth();

        RemoveLegacyHelpers();

        EXPECT_EQ(StandIn::UndoDepth(), depth + c.steps) << c.what;
        for (size_t i = 0; i < guids.size(); ++i) {
            API_Element element;
            EXPECT_EQ(StandIn::GetElement(guids[i], &element), c.kept[i]) << c.what << " " << i;
        }
        EXPECT_FALSE(LayerExists("Glebix Hidden")) << c.what;
        EXPECT_TRUE(LayerExists("Glebix Hidden Not")) << c.what;
        if (c.steps == 1) {
            // The whole clean-up comes back with one undo.
            ASSERT_TRUE(StandIn::Undo()) << c.what;
            for (const API_Guid& guid : guids) {
                API_Element element;
                EXPECT_TRUE(StandIn::GetElement(guid, &element)) << c.what;
            }
            EXPECT_EQ(LayerExists("Glebix Hidden"), c.hiddenLayer) << c.what;
        }
    }
}

}  // namespace
