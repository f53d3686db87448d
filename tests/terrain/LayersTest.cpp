// tests/terrain/LayersTest.cpp - the layer service against the stand-in's layers and undo.
//
// Layers carry status bits beyond the four the service knows (0x0008, 0x0100 here): every case
// checks that they come through a change unharmed. Changes run inside a user action, the step
// the service's callers open; outside one the host refuses them.
#include "terrain/Layers.h"

#include "hostcalls/ElementCalls.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/LayerBuilders.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using layer_builders::AddLayer;
using layer_builders::LayerStatus;

constexpr Int16 OtherBit = 0x0100;
constexpr Int16 AnotherBit = 0x0008;

MV_String Wide(const std::u16string& text)
{
    MV_String s("");
    s.AppendChars(text.data(), UInt32(text.size()));
    return s;
}

Int32 LayerCount()
{
    Int32 count = 0;
    EXPECT_EQ(ACAPI_Attribute_GetNum(API_LayerID, &count), NoError);
    return count;
}

bool Same(const LayerFlags& a, const LayerFlags& b)
{
    return a.hidden == b.hidden && a.locked == b.locked && a.bit4 == b.bit4 && a.bit16 == b.bit16;
}

// Runs body as the caller's command; true when the step opened.
bool InStep(const std::function<void()>& body)
{
    return StandIn::UserAction("layers", [&] {
        body();
        return true;
    });
}

// An element of the project on the layer.
API_Element OnLayer(Int16 layer)
{
    API_Element element = project_builders::Record(API_HotspotID);
    element.header.layer = layer;
    element.header.guid = StandIn::AddElement(element);
    return element;
}

class LayersTest : public BoundStandInTest {};

TEST_F(LayersTest, MakingAnExistingLayerHidesItAgainAndGivesItsIndex)
{
    const Int16 existing = AddLayer("GX_Operators", OtherBit);  // shown by the user
    const Int32 layers = LayerCount();
    Int16 index = -5;
    API_Attribute record;
    std::memset(&record, 0xAB, sizeof(record));
    GSErrCode err = -1;
    ASSERT_TRUE(InStep([&] {
        err = CreateOrUpdateLayer(OperatorsLayerNames[0], OperatorsLayerStatus, 0, &index,
                                  &record);
    }));
    EXPECT_EQ(err, NoError);
    EXPECT_EQ(index, existing);
    EXPECT_EQ(record.header.index, existing);
    EXPECT_EQ(record.header.flags, OperatorsLayerStatus | OtherBit);
    EXPECT_EQ(LayerStatus(existing), OperatorsLayerStatus | OtherBit);
    EXPECT_EQ(LayerCount(), layers);

    // The palette's opening does the same.
    ASSERT_TRUE(InStep([&] { SetLayerStatus(LayerFlags{}, existing); }));
    ASSERT_TRUE(InStep([] { CreateOperatorsLayer(OperatorsLayerNames); }));
    EXPECT_EQ(LayerStatus(existing), OperatorsLayerStatus | OtherBit);

    // A new layer gets the status and zero properties; a name the host refuses gives its error,
    // index 0 and a cleared record.
    ASSERT_TRUE(InStep([&] {
        err = CreateOrUpdateLayer(MV_String("Fresh"), APILay_Locked, 0, &index, &record);
    }));
    EXPECT_EQ(err, NoError);
    EXPECT_EQ(LayerStatus(index), APILay_Locked);
    EXPECT_EQ(record.layer.conClassId, 0);
    ASSERT_TRUE(InStep([&] {
        err = CreateOrUpdateLayer(MV_String(""), OperatorsLayerStatus, 0, &index, &record);
    }));
    EXPECT_NE(err, NoError);
    EXPECT_EQ(index, 0);
    const API_Attribute zero{};
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof(record)), 0);
}

TEST_F(LayersTest, EnsureLayerExists)
{
    struct Case {
        const char* name;
        Int32 existingStatus;  // -1: no such layer before
        bool skip;
        bool emptyList;
        bool madeNow;          // the operators layer is made by the call
        Int32 statusAfter;     // -1: still none
    };
    const Case cases[] = {
        {"an existing layer keeps its status", APILay_Locked | OtherBit, false, false, false,
         APILay_Locked | OtherBit},
        {"a missing layer is made hidden", -1, false, false, true, OperatorsLayerStatus},
        {"skip looks at nothing", -1, true, false, false, -1},
        {"an empty list names no layer", -1, false, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn::NewProject();
        const Int16 existing =
            c.existingStatus >= 0 ? AddLayer("GX_Operators", Int16(c.existingStatus)) : 0;
        Int16 index = 0;
        ASSERT_TRUE(InStep([&] {
            index = EnsureLayerExists(c.emptyList ? MV_List<MV_String>() : OperatorsLayerNames,
                                      c.skip);
        }));
        UInt16 found = 0;
        const GSErrCode lookup = FindAttributeByName(OperatorsLayerNames[0], API_LayerID, found);
        if (c.statusAfter < 0) {
            EXPECT_EQ(index, FirstLayerIndex);
            EXPECT_NE(lookup, NoError);
            continue;
        }
        EXPECT_EQ(lookup, NoError);
        EXPECT_EQ(index, Int16(found));
        if (!c.madeNow) {
            EXPECT_EQ(index, existing);
        }
        EXPECT_NE(index, FirstLayerIndex);
        EXPECT_EQ(LayerStatus(index), c.statusAfter);
    }
}

TEST_F(LayersTest, UnlockingTenElementsOnTwoLayersRemembersTwoStates)
{
    using Unlock = std::function<void(const std::vector<API_Element>&, MV_List<LayerState>&,
                                      bool)>;
    const struct {
        const char* name;
        Unlock unlock;
    } variants[] = {
        {"element data", [](const std::vector<API_Element>& elements,
                            MV_List<LayerState>& states, bool clearFirst) {
             MV_List<ElemData> data;
             for (const API_Element& element : elements)
                 data.Insert(ElemData{element, 6}, -1);
             UnlockElementLayers(data, states, clearFirst);
         }},
        {"elements", [](const std::vector<API_Element>& elements, MV_List<LayerState>& states,
                        bool clearFirst) {
             MV_List<API_Element> list;
             for (const API_Element& element : elements)
                 list.Insert(element, -1);
             UnlockLayersOfElements(list, states, clearFirst);
         }},
    };
    const Int16 statusA = APILay_Hidden | APILay_Locked | APILay_Flag16 | OtherBit;
    const Int16 statusB = APILay_Locked | APILay_Flag4 | AnotherBit;
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        StandIn::NewProject();
        const Int16 a = AddLayer("A", statusA);
        const Int16 b = AddLayer("B", statusB);
        std::vector<API_Element> elements;
        for (const Int16 layer : {b, b, a, b, a, a, b, a, b, a})
            elements.push_back(OnLayer(layer));
        MV_List<LayerState> states;
        states.Insert(LayerState{a, LayerFlags{}}, -1);  // left from another change
        ASSERT_TRUE(InStep([&] { v.unlock(elements, states, true); }));
        ASSERT_EQ(states.count, 2);
        // In the order the elements first name them, with their flags before.
        EXPECT_EQ(states[0].layer, b);
        EXPECT_TRUE(Same(states[0].flags, LayerFlags{false, true, true, false}));
        EXPECT_EQ(states[1].layer, a);
        EXPECT_TRUE(Same(states[1].flags, LayerFlags{true, true, false, true}));
        // Shown, unlocked, bits 4 and 16 off; the other bits kept.
        EXPECT_EQ(LayerStatus(a), OtherBit);
        EXPECT_EQ(LayerStatus(b), AnotherBit);

        ASSERT_TRUE(InStep([&] { RestoreLayerStates(states); }));
        EXPECT_EQ(LayerStatus(a), statusA);
        EXPECT_EQ(LayerStatus(b), statusB);

        // Without clear first a listed layer is not taken again.
        MV_List<LayerState> kept;
        kept.Insert(LayerState{a, LayerFlags{}}, -1);
        ASSERT_TRUE(InStep([&] { v.unlock(elements, kept, false); }));
        ASSERT_EQ(kept.count, 2);
        EXPECT_EQ(kept[0].layer, a);
        EXPECT_EQ(kept[1].layer, b);
        EXPECT_EQ(LayerStatus(a), statusA);
        EXPECT_EQ(LayerStatus(b), AnotherBit);
    }
}

TEST_F(LayersTest, AHiddenLockedLayerIsUsableDuringTheChangeOnly)
{
    const Int16 status = APILay_Hidden | APILay_Locked | OtherBit;
    const Int16 layer = AddLayer("Site", status);
    const API_Element element = OnLayer(layer);
    const UInt32 usable = APIFilt_IsEditable | APIFilt_OnVisLayer;
    EXPECT_FALSE(ACAPI_Element_Filter(element.header.guid, usable));
    bool usableDuring = false;
    ASSERT_TRUE(InStep([&] {
        MV_List<API_Element> elements;
        elements.Insert(element, -1);
        MV_List<LayerState> states;
        UnlockLayersOfElements(elements, states, true);
        usableDuring = ACAPI_Element_Filter(element.header.guid, usable);
        RestoreLayerStates(states);
    }));
    EXPECT_TRUE(usableDuring);
    EXPECT_FALSE(ACAPI_Element_Filter(element.header.guid, usable));
    EXPECT_EQ(LayerStatus(layer), status);
}

TEST_F(LayersTest, SetupAndApplyLayerFlags)
{
    const Int16 status = OperatorsLayerStatus | OtherBit;
    const Int16 layer = AddLayer("GX_Operators", status);
    const LayerFlags original{true, false, false, true};
    const bool yes = true;
    const bool no = false;
    struct Case {
        const char* name;
        Int16 index;
        const bool* hidden;
        const bool* locked;
        const bool* bit4;
        const bool* bit16;
        Int32 statusDuring;
        LayerFlags returned;
    };
    const Case cases[] = {
        {"by name", 0, &no, &yes, nullptr, &yes, APILay_Locked | APILay_Flag16 | OtherBit,
         original},
        {"every pointer missing", 0, nullptr, nullptr, nullptr, nullptr, OtherBit, original},
        {"a non-zero index changes nothing", layer, &yes, &yes, &yes, &yes, status, {}},
        {"nor does another layer's", FirstLayerIndex, &no, &no, &no, &no, status, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFlags previous{true, true, true, true};
        ASSERT_TRUE(InStep([&] {
            previous = SetupLayerFlags(OperatorsLayerNames, c.index, c.hidden, c.locked, c.bit4,
                                       c.bit16);
        }));
        EXPECT_TRUE(Same(previous, c.returned));
        EXPECT_EQ(LayerStatus(layer), c.statusDuring);
        // Put back by name, as the callers do.
        ASSERT_TRUE(InStep([&] { ApplyLayerFlags(OperatorsLayerNames, 0, original); }));
        EXPECT_EQ(LayerStatus(layer), status);
    }
    ASSERT_TRUE(InStep([&] { ApplyLayerFlags(OperatorsLayerNames, layer, LayerFlags{}); }));
    EXPECT_EQ(LayerStatus(layer), OtherBit);
    EXPECT_TRUE(Same(GetLayerFlags(layer), LayerFlags{}));
    ASSERT_TRUE(InStep([&] {
        SetLayerFlagsByName(LayerFlags{false, false, true, false}, OperatorsLayerNames[0]);
    }));
    EXPECT_EQ(LayerStatus(layer), APILay_Flag4 | OtherBit);
    EXPECT_TRUE(Same(GetLayerFlagsByName(OperatorsLayerNames[0]), {false, false, true, false}));
    // A layer the host cannot read reads all false and is not written.
    EXPECT_TRUE(Same(GetLayerFlags(99), LayerFlags{}));
    EXPECT_TRUE(Same(GetLayerFlagsByName(MV_String("None")), LayerFlags{}));
    ASSERT_TRUE(InStep([] { SetLayerStatus(LayerFlags{true, true, true, true}, 99); }));
    EXPECT_EQ(LayerStatus(99), -1);
}

TEST_F(LayersTest, FindAttributeByName)
{
    const Int16 layer = AddLayer("Contours", 0);
    const struct {
        const char* name;
        Int16 type;
        GSErrCode err;
        UInt16 index;
    } cases[] = {
        {"Contours", API_LayerID, NoError, UInt16(layer)},
        {"Fill 3", API_FilltypeID, NoError, 3},
        {"Missing", API_LayerID, APIERR_BADINDEX, MissingAttributeIndex},
        {"Contours", API_FilltypeID, APIERR_BADINDEX, MissingAttributeIndex},
        {"", API_LayerID, APIERR_BADINDEX, MissingAttributeIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of type " + std::to_string(c.type));
        UInt16 index = 7;
        EXPECT_EQ(FindAttributeByName(MV_String(c.name), c.type, index), c.err);
        EXPECT_EQ(index, c.index);
    }
}

// The layer changes of a command are part of its one undo step.
TEST_F(LayersTest, ChangesUndoWithTheCallersStep)
{
    const Int16 status = APILay_Hidden | APILay_Locked | OtherBit;
    const Int16 site = AddLayer("Site", status);
    const API_Element element = OnLayer(site);
    const Int32 depth = StandIn::UndoDepth();
    ASSERT_TRUE(InStep([&] {
        EnsureLayerExists(OperatorsLayerNames, false);
        MV_List<API_Element> elements;
        elements.Insert(element, -1);
        MV_List<LayerState> states;
        UnlockLayersOfElements(elements, states, true);
    }));
    EXPECT_EQ(StandIn::UndoDepth(), depth + 1);
    EXPECT_EQ(LayerStatus(site), OtherBit);
    EXPECT_EQ(LayerStatus("GX_Operators"), OperatorsLayerStatus);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(LayerStatus(site), status);
    EXPECT_EQ(LayerStatus("GX_Operators"), -1);

    // Outside a step the host refuses the change and the project stays as it is.
    CreateOperatorsLayer(OperatorsLayerNames);
    EXPECT_EQ(LayerStatus("GX_Operators"), -1);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
}

// Names go to the host as UTF-8 when a layer is made and in the system code page (Windows-1252
// here) when one is looked up: a name outside ASCII made here is not found by name again.
TEST_F(LayersTest, NamesOutsideAscii)
{
    const MV_String name = Wide(u"H\u00F6he");
    Int16 made = 0;
    ASSERT_TRUE(InStep([&] { CreateOrUpdateLayer(name, APILay_Locked, 0, &made, nullptr); }));
    EXPECT_EQ(LayerStatus("H\xC3\xB6he"), APILay_Locked);
    UInt16 found = 0;
    EXPECT_EQ(FindAttributeByName(name, API_LayerID, found), APIERR_BADINDEX);
    EXPECT_EQ(found, MissingAttributeIndex);
    EXPECT_TRUE(Same(GetLayerFlagsByName(name), LayerFlags{}));

    // A layer whose name is in the system code page is the one the lookups find.
    const Int16 codePage = AddLayer("H\xF6he", APILay_Hidden);
    EXPECT_EQ(FindAttributeByName(name, API_LayerID, found), NoError);
    EXPECT_EQ(found, UInt16(codePage));
    EXPECT_TRUE(Same(GetLayerFlagsByName(name), LayerFlags{true, false, false, false}));
    ASSERT_TRUE(InStep([&] { SetLayerFlagsByName(LayerFlags{}, name); }));
    EXPECT_EQ(LayerStatus(codePage), 0);
    EXPECT_EQ(LayerStatus(made), APILay_Locked);

    // Making it again takes the modify path of the UTF-8 layer.
    Int16 again = 0;
    ASSERT_TRUE(InStep([&] { CreateOrUpdateLayer(name, 0, 0, &again, nullptr); }));
    EXPECT_EQ(again, made);
    EXPECT_EQ(LayerStatus(made), 0);

    // A name too long for the host's field is cut between characters.
    std::u16string longName(200, u'\u00F6');
    ASSERT_TRUE(InStep([&] { CreateOrUpdateLayer(Wide(longName), 0, 0, &made, nullptr); }));
    std::string cut;
    for (int i = 0; i < 127; ++i)
        cut += "\xC3\xB6";
    EXPECT_EQ(LayerStatus(cut), 0);
}

}  // namespace
