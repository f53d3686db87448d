// tests/import/SosiTypesTest.cpp - the SOSI type choices remembered between imports, the layers
// of the used types and the attributes resolved for an object.
#include "SosiTesting.h"

#include "import/SosiTypes.h"

#include "tests/testing/LayerBuilders.h"

#include "hostcalls/ProjectCalls.h"

namespace {

using layer_builders::AddLayer;
using layer_builders::LayerStatus;

// The encoding is given explicitly so that names with letters outside ASCII, such as "Høydekurve",
// are decoded correctly.
MV_String Name(const char* utf8)
{
    return MV_String(utf8, MV_EncodingUTF8);
}

// Pen 10 differs from the pen 20 used for the next import's list, so a restored pen can be told
// from one that came with the list.
SOSIOType Type(const char* name, bool terrain = false)
{
    return SOSIOType(Name(name), 10, 1, terrain);
}

// List order is kept, so comparing the result also checks how the list is sorted.
std::vector<std::string> Names(const MV_List<SOSIOType>& types)
{
    std::vector<std::string> names;
    for (Int32 i = 0; i < types.count; ++i)
        names.push_back(Utf8Of(types[i].name));
    return names;
}

// The layers made in one undo step, as the creation makes them.
void CreateLayers(SOSIFileCls& importer)
{
    // A failed ASSERT leaves only this helper, not the calling test, so the tests check
    // layers.count themselves before they index into the list.
    ASSERT_EQ(ACAPI_CallUndoableCommand(u"layers", [&] {
                  SosiCreateTypeLayers(importer);
                  return NoError;
              }),
              NoError);
}

// The remembered types are shared by all imports of the process, so they are emptied on both sides
// of each test to keep choices from leaking into another one.
class SosiTypesTest : public SosiTest {
protected:
    void SetUp() override
    {
        SosiTest::SetUp();
        SosiRememberedTypes.Clear();
    }
    void TearDown() override
    {
        SosiRememberedTypes.Clear();
        SosiTest::TearDown();
    }
};

TEST_F(SosiTypesTest, ChoicesComeBackInTheNextImportByExactName)
{
    SOSIFileCls first;
    first.mode = 1;
    SOSIOType veg = Type("Veg");
    veg.use = 1;
    veg.ownPen = 1;
    veg.pen = 5;
    veg.ownTolerance = 1;
    veg.tolerance = 0.25;
    // Differs from "Veg" only in case and pen. If names were matched without case, one entry would
    // overwrite the other and the list below would have two names instead of three.
    SOSIOType upper = Type("VEG");
    upper.pen = 7;
    first.objectTypes.Insert(veg, -1);
    first.objectTypes.Insert(Type("Bygning"), -1);
    first.objectTypes.Insert(upper, -1);
    SosiStoreTypeChoices(first);
    // Inserted as Veg, Bygning, VEG but kept sorted by character code, where the capital E of
    // "VEG" comes before the small e of "Veg".
    EXPECT_EQ(Names(SosiRememberedTypes), (std::vector<std::string>{"Bygning", "VEG", "Veg"}));

    // A later store overwrites the entry of the same name and keeps the others.
    SOSIFileCls second;
    second.mode = 2;
    SOSIOType bygning = Type("Bygning");
    // The first import stored this type unused. The 1 read back at the end shows that the later
    // choice replaced it, while both spellings of Veg survive although this import lacks them.
    bygning.use = 1;
    second.objectTypes.Insert(bygning, -1);
    second.objectTypes.Insert(Type("Aaa"), -1);
    SosiStoreTypeChoices(second);
    EXPECT_EQ(Names(SosiRememberedTypes),
              (std::vector<std::string>{"Aaa", "Bygning", "VEG", "Veg"}));

    // The next import's list, with pens from the settings, shows the remembered choices.
    MV_List<SOSIOType> next;
    next.Insert(SOSIOType(Name("Veg"), 20, 3, false), -1);
    // Matches neither "Veg" nor "VEG" exactly, so it must keep pen 20 from its own list.
    next.Insert(SOSIOType(Name("veg"), 20, 3, false), -1);
    next.Insert(SOSIOType(Name("Bygning"), 20, 3, false), -1);
    SosiRestoreTypeChoices(next);
    EXPECT_EQ(next[0].use, 1);
    EXPECT_EQ(next[0].ownPen, 1);
    EXPECT_EQ(next[0].pen, 5);
    EXPECT_EQ(next[0].ownTolerance, 1);
    EXPECT_EQ(next[0].tolerance, 0.25);
    EXPECT_EQ(next[1].pen, 20) << "another letter case is another type";
    EXPECT_EQ(next[1].use, 0);
    EXPECT_EQ(next[2].use, 1);
}

TEST_F(SosiTypesTest, TerrainModeRemembersOnlyTerrainTypesUnlessAllAreShown)
{
    // Only "Terrenglinje" carries the terrain flag. Mode 0 leaves the other type out unless
    // showAllTypes is set; modes 1 and 2 store both regardless.
    struct Case {
        Int32 mode;
        UInt8 showAll;
        std::vector<std::string> remembered;
    } cases[] = {
        {0, 0, {"Terrenglinje"}},
        {0, 1, {"Bygning", "Terrenglinje"}},
        {1, 0, {"Bygning", "Terrenglinje"}},
        {2, 0, {"Bygning", "Terrenglinje"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.showAll));
        // Storing keeps entries of earlier imports, so without this the later cases would pass on
        // names left by the second one.
        SosiRememberedTypes.Clear();
        SOSIFileCls importer;
        importer.mode = c.mode;
        importer.showAllTypes = c.showAll;
        importer.objectTypes.Insert(Type("Bygning"), -1);
        importer.objectTypes.Insert(Type("Terrenglinje", true), -1);
        SosiStoreTypeChoices(importer);
        EXPECT_EQ(Names(SosiRememberedTypes), c.remembered);
    }
}

// Each used type gets a layer of its name: an existing one is reused as it is (also a name with
// Norwegian letters, made by an earlier import), a missing one made; the objects' lookup ignores
// case.
TEST_F(SosiTypesTest, UsedTypesGetTheirLayers)
{
    const Int16 hidden = AddLayer("Bygning", APILay_Hidden);
    SOSIFileCls earlier;
    SOSIOType contour = Type("Høydekurve", true);
    contour.use = 1;
    earlier.objectTypes.Insert(contour, -1);
    CreateLayers(earlier);
    ASSERT_EQ(earlier.layers.count, 1);
    const Int32 contourLayer = earlier.layers[0].index;
    // Index 1 is what the lookup returns for a type without a layer, so a layer really made must
    // lie above it.
    EXPECT_GT(contourLayer, 1);
    // Locking the layer between the imports gives it a status that the second import would visibly
    // lose if it made the layer anew or reset it.
    ASSERT_TRUE(StandIn::UserAction("layer", [&] {
        API_Attribute layer{};
        layer.header.typeID = API_LayerID;
        layer.header.index = Int16(contourLayer);
        if (ACAPI_Attribute_Get(&layer) != NoError)
            return false;
        layer.header.flags = APILay_Locked;
        return ACAPI_Attribute_Modify(&layer, nullptr) == NoError;
    }));

    SOSIFileCls importer;
    // Five types but four used, so four layers are expected, in the order of this list; "Ubrukt"
    // gets none and its lookup falls back to 1.
    for (const char* name : {"BYGNING", "Bygning", "Høydekurve", "Veg", "Ubrukt"}) {
        SOSIOType type = Type(name);
        type.use = std::string(name) != "Ubrukt" ? 1 : 0;
        importer.objectTypes.Insert(type, -1);
    }
    CreateLayers(importer);
    ASSERT_EQ(importer.layers.count, 4);
    const Int16 upper = Int16(importer.layers[0].index);
    // Creation compares names exactly, so "BYGNING" does not take over the hidden "Bygning" layer,
    // even though the lookup further down treats them as one.
    EXPECT_NE(upper, hidden) << "a layer of its own name";
    EXPECT_EQ(importer.layers[1].index, hidden);
    EXPECT_EQ(importer.layers[2].index, contourLayer);
    EXPECT_EQ(LayerStatus(hidden), APILay_Hidden) << "reused as it is";
    EXPECT_EQ(LayerStatus(Int16(contourLayer)), APILay_Locked) << "reused as it is";
    const Int16 veg = Int16(importer.layers[3].index);
    EXPECT_GT(veg, hidden);
    EXPECT_EQ(LayerStatus("Veg"), 0);

    // Both letter cases land on the layer of the first of them in the list.
    EXPECT_EQ(SosiLayerOfType(importer, Name("Bygning")), upper);
    EXPECT_EQ(SosiLayerOfType(importer, Name("bygning")), upper);
    EXPECT_EQ(SosiLayerOfType(importer, Name("VEG")), veg);
    EXPECT_EQ(SosiLayerOfType(importer, Name("Ubrukt")), 1);
    EXPECT_EQ(SosiLayerOfType(SOSIFileCls(), Name("Veg")), 1);
}

TEST_F(SosiTypesTest, AttributesOfAnObjectFollowItsType)
{
    SOSIFileCls importer;
    importer.defaultPen = 3;
    importer.defaultLineType = 4;
    SOSIOType own = Type("Eget");
    own.use = own.ownPen = 1;
    own.pen = 44;
    own.lineType = 9;  // no break lines: the default line type stays
    SOSIOType lines = Type("Linjer");
    lines.use = lines.breakLines = 1;
    lines.pen = 55;    // not its own pen
    lines.lineType = 12;
    SOSIOType unused = Type("Ubrukt");
    unused.ownPen = unused.breakLines = 1;
    unused.pen = 66;
    for (const SOSIOType& t : {own, lines, unused})
        importer.objectTypes.Insert(t, -1);
    // Only "Eget" gets a layer entry, so the other types must come out on layer 1, whether they
    // are used or not.
    importer.layers.Insert(SOSILayer{Name("Eget"), 7}, -1);

    // Each override needs its own switch as well as use: "Eget" takes pen 44 but keeps line type
    // 4, "Linjer" takes line type 12 but keeps pen 3. "Ubrukt" has both switches on, yet gets the
    // defaults because it is not used, just like "Ukjent", which is not in the list.
    struct Case {
        const char* type;
        Int16 layer, pen, lineType;
        UInt8 breakLines;
    } cases[] = {
        {"Eget", 7, 44, 4, 0},
        {"Linjer", 1, 3, 12, 1},
        {"Ubrukt", 1, 3, 4, 0},
        {"Ukjent", 1, 3, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Set to 1 before every call, so an expected 0 proves that resolving clears the flag
        // rather than leaving the previous object's value.
        importer.makeBreakLines = 1;
        SOSIData object;
        object.objectType = Name(c.type);
        SosiResolveAttributes(importer, object);
        EXPECT_EQ(importer.currentLayer, c.layer);
        EXPECT_EQ(importer.currentPen, c.pen);
        EXPECT_EQ(importer.currentLineType, c.lineType);
        EXPECT_EQ(importer.makeBreakLines, c.breakLines);
    }
}

}  // namespace
