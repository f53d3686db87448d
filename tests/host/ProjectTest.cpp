// tests/host/ProjectTest.cpp - the stand-in's project: element database, undo, notifications,
// module data, attributes, windows and the project file.
//
// The tests call the host's table functions the way the add-on's interface layer does (token 0
// is good before Initialize) and install element handlers straight into the host's state.
#include "GSRoot.h"
#include "Host.h"
#include "HostDialogs.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "HostTableTesting.h"
#include "tests/testing/FaultSweep.h"
#include "tests/testing/HostLeaks.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <unistd.h>

namespace {

using project_builders::HandleOf;
using project_builders::Record;

using StandIn::Project;

// What the element handlers saw: one entry per call.
struct Seen {
    // The host's event numbers, compared as plain integers in the tests: -1 opens a batch and -2
    // closes it, with the element events between them.
    Int32 code;
    API_Guid guid;
    Int16 parentPen;   // pen of the parent element of change and edit events, else -1
    double tranDispX;  // the edit's displacement, else 0
};
// The two lists and the hook are globals because the host takes plain function pointers, which
// cannot carry a test's state. SetUp clears them, and tests clear the lists again where their own
// preparations have already delivered events.
std::vector<Seen> seen;
std::vector<Seen> seenByObserver;
std::function<void(Int32)> onEvent;  // run by the handler after recording

using host_table_testing::Slot;

// Builds one entry by asking the host, from inside the handler, about the event being notified.
// Where a query fails, the starting value stays: parentPen -1 and tranDispX 0. The function
// overloads project_builders::Record, which takes an element type, and the argument picks between
// the two.
Seen Record(const API_NotifyElementType* note)
{
    Seen s{note->notifID, note->elemHead.guid, -1, 0};
    // The pen is read through the hotspot member whatever the parent's type is, so parentPen has a
    // meaning for hotspots alone. Those are what the tests with handlers change and move.
    API_Element parent{};
    if (Slot<HostProc_Notify_GetParentElement>(Slot_Notify_GetParentElement)(
            0, &parent, nullptr, 0, nullptr) == NoError)
        s.parentPen = parent.hotspot.pen;
    API_ActTranPars tran{};
    if (Slot<HostProc_Notify_GetTranParams>(Slot_Notify_GetTranParams)(0, &tran) == NoError)
        s.tranDispX = tran.theDispX;
    return s;
}

// Records first and runs the hook second, so a hook that creates elements finds the event already
// in seen. The test for an empty hook is needed, because calling an empty std::function throws.
GSErrCode NewElementHandler(const API_NotifyElementType* note)
{
    seen.push_back(Record(note));
    if (onEvent)
        onEvent(note->notifID);
    return NoError;
}

// The observer's side does not run onEvent. When a test installs NewElementHandler for both roles,
// the events land in seen and this list stays empty.
GSErrCode ObserverHandler(const API_NotifyElementType* note)
{
    seenByObserver.push_back(Record(note));
    return NoError;
}

// The host hands back the untyped context it was given, and this turns it into the std::function
// again. InStep passes the address of exactly that type, and the two must be changed together.
GSErrCode RunBody(void* context)
{
    return (*static_cast<std::function<GSErrCode()>*>(context))();
}

// Runs a lambda as one undoable command and returns the command's result, which is the body's own
// code. body is taken by value and its address is passed on. That holds because the command runs
// the body before it returns, while the parameter is still alive.
GSErrCode InStep(std::function<GSErrCode()> body)
{
    return Slot<HostProc_CallUndoableCommand>(Slot_CallUndoableCommand)(0, u"test", RunBody,
                                                                        &body);
}

// The host writes back into element: after a success its header carries the new GUID, and for area
// types the polygon counts follow the memo. Outside an InStep body the call answers
// APIERR_NOTINUNDOSTEP.
GSErrCode Create(API_Element* element, API_ElementMemo* memo = nullptr)
{
    return Slot<HostProc_Element_Create>(Slot_Element_Create)(0, element, memo);
}

// Each call is a command of its own and so adds one undo step, which tests that count UndoDepth
// have to include. The GUID returned is the one the host wrote into the record.
API_Guid CreateHotspot(Int16 pen, Int16 layer = 1, Int16 story = 0)
{
    API_Element element = Record(API_HotspotID);
    element.hotspot.pen = pen;
    element.header.layer = layer;
    element.header.floorInd = story;
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot stand in a
    // function that returns one. After a failed creation the caller still gets whatever GUID the
    // record holds.
    EXPECT_EQ(InStep([&] { return Create(&element); }), NoError);
    return element.header.guid;
}

// Lists elements of the current database in the host's order, and type 0 asks for elements of
// every type. The host allocates the handle, its byte size gives the count, and it is released
// here once the GUIDs are copied.
std::vector<API_Guid> ElemList(Int16 type, UInt32 filter = 0)
{
    GSHandle handle = nullptr;
    EXPECT_EQ(Slot<HostProc_Element_GetElemList>(Slot_Element_GetElemList)(0, type, &handle,
                                                                            filter, 0),
              NoError);
    std::vector<API_Guid> guids(size_t(BMGetHandleSize(handle)) / sizeof(API_Guid));
    // Skipped for an empty list, where there is nothing to copy and the vector's data pointer may
    // be null.
    if (!guids.empty())
        std::memcpy(guids.data(), *handle, guids.size() * sizeof(API_Guid));
    BMKillHandle(&handle);
    return guids;
}


// Makes a layer in an undo step of its own and returns the index the host wrote into the header.
// The record is zeroed first so that no field holds leftovers, and name must fit the header's
// fixed array, terminator included.
Int16 MakeLayer(const char* name, Int16 flags)
{
    API_Attribute layer;
    std::memset(&layer, 0, sizeof(layer));
    layer.header.typeID = API_LayerID;
    std::strcpy(layer.header.name, name);
    layer.header.flags = flags;
    EXPECT_EQ(InStep([&] {
                  return Slot<HostProc_Attribute_Create>(Slot_Attribute_Create)(0, &layer, nullptr);
              }),
              NoError);
    return layer.header.index;
}

// A null handle gives an empty vector, the same as a handle of size zero. Tests that must tell the
// two apart check the pointer as well.
std::vector<char> Bytes(GSHandle h)
{
    return h ? std::vector<char>(*h, *h + BMGetHandleSize(h)) : std::vector<char>();
}

// The project file's text without the counters that only grow (GUIDs and stamps stay unique
// across undo and reopening).
std::string ModelText()
{
    // The counters are zeroed in a copy. The live project has to go on counting, or new elements
    // would get GUIDs that were already used.
    StandIn::ProjectState copy = Project();
    copy.nextGuid = 0;
    copy.nextStamp = 0;
    return StandIn::ProjectToJson(copy);
}

class ProjectTest : public ::testing::Test {
protected:
    // Googletest runs this once before a test. The batch test also calls it by hand, to start each
    // of its cases on a fresh host.
    void SetUp() override
    {
        host_table_testing::FreshHost();
        seen.clear();
        seenByObserver.clear();
        onEvent = nullptr;
    }
    void TearDown() override
    {
        // The hook may hold a lambda that captured the test body's locals by reference. They are
        // gone by now, so the hook is dropped before the reset.
        onEvent = nullptr;
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        scenario_failures::FailOnUnreported();
    }
    // With sameHandler both roles point to one function, and the events arrive in seen as a single
    // batch. With two functions, new-element events go to seen and the observer's events to
    // seenByObserver, each side with its own begin and end.
    void InstallHandlers(bool sameHandler)
    {
        StandIn::Host().newElementHandler = NewElementHandler;
        StandIn::Host().observerHandler = sameHandler ? NewElementHandler : ObserverHandler;
    }
};

// --- the element database ----------------------------------------------------------------------

// The project is whole at its first use, before any reset (ctest runs each test on its own).
TEST(ProjectFirstUse, HoldsTheFloorPlanAndItsStories)
{
    // A plain TEST has no fixture, so FreshHost does not run and Project() itself has to bring up
    // the state. The null check is needed before the comparison of the two GUIDs, because two that
    // were never assigned would be equal as well.
    const StandIn::ProjectState& project = Project();
    EXPECT_EQ(project.currentDatabase.typeID, APIDb_FloorPlanID);
    EXPECT_FALSE(project.floorPlanUnId == APINULLGuid);
    EXPECT_TRUE(project.currentDatabase.unId == project.floorPlanUnId);
    EXPECT_FALSE(project.stories.empty());
}

// Changes the middle one of three hotspots in three ways within one step: by Change, by
// ChangeParameters and by a move. It must then still stand between the other two with its GUID and
// creation stamp, which a host that replaced the element by a new one would not manage.
TEST_F(ProjectTest, EditsKeepGuidStampAndPlaceInTheHostOrder)
{
    const API_Guid a = CreateHotspot(1);
    const API_Guid b = CreateHotspot(2);
    const API_Guid c = CreateHotspot(3);
    API_Element before{};
    ASSERT_TRUE(StandIn::GetElement(b, &before));

    API_Element change = Record(API_HotspotID);
    change.header.guid = b;
    change.hotspot.pen = 9;
    API_Element mask;
    // Marks every byte, so the header of change is offered to the host along with the pen. Its
    // stamp was not taken from the element, and the element's own stamp has to survive.
    std::memset(&mask, 0xFF, sizeof(mask));
    API_Elem_Head head = before.header;
    ASSERT_EQ(InStep([&] {
                  GSErrCode err = Slot<HostProc_Element_Change>(Slot_Element_Change)(
                      0, &change, &mask, nullptr, 0, true);
                  // The codes are joined with |, so zero comes out only if all three calls
                  // succeeded. The joined number serves for the comparison with NoError and is no
                  // error code of its own.
                  err |= Slot<HostProc_Element_ChangeParameters>(Slot_Element_ChangeParameters)(
                      0, &head, 1, &change, nullptr, &mask);
                  return err | StandIn::MoveElements({b}, 1, 1);
              }),
              NoError);
    API_Element after{};
    ASSERT_TRUE(StandIn::GetElement(b, &after));
    EXPECT_TRUE(after.header.guid == b);
    EXPECT_EQ(after.header.modiStamp, before.header.modiStamp) << "the stamp is the creation's";
    EXPECT_EQ(after.hotspot.pen, 9);
    EXPECT_TRUE(head.guid == b) << "ChangeParameters hands the kept head back";
    EXPECT_EQ(ElemList(API_HotspotID), (std::vector<API_Guid>{a, b, c}));
    EXPECT_EQ(ElemList(API_LineID).size(), 0u);
}

// Four of the hotspots differ from plain in one respect each, which shows what a filter bit drops:
// OnVisLayer drops onHidden, OnActFloor drops upstairs, and IsEditable drops onLocked and
// readOnly. The three bits together leave plain alone.
TEST_F(ProjectTest, FiltersByLayerStatusStoryAndEditability)
{
    const Int16 hidden = MakeLayer("Hidden", APILay_Hidden);
    const Int16 locked = MakeLayer("Locked", APILay_Locked);
    const API_Guid plain = CreateHotspot(1);
    const API_Guid onHidden = CreateHotspot(1, hidden);
    const API_Guid onLocked = CreateHotspot(1, locked);
    const API_Guid upstairs = CreateHotspot(1, 1, 1);
    const API_Guid readOnly = StandIn::AddElement(Record(API_HotspotID), false);
    const API_Guid gone = {0xDEAD, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
    struct Case {
        UInt32 filter;
        std::vector<API_Guid> passing;
    } cases[] = {
        {APIFilt_None, {plain, onHidden, onLocked, upstairs, readOnly}},
        {APIFilt_IsEditable, {plain, onHidden, upstairs}},
        {APIFilt_OnVisLayer, {plain, onLocked, upstairs, readOnly}},
        {APIFilt_OnActFloor, {plain, onHidden, onLocked, readOnly}},
        {APIFilt_IsEditable | APIFilt_OnVisLayer | APIFilt_OnActFloor, {plain}},
    };
    auto filter = Slot<HostProc_Element_Filter>(Slot_Element_Filter);
    // Each filter is asked twice, as a list and element by element, and both answers must agree. A
    // GUID that belongs to no element passes none of the filters, not even APIFilt_None.
    for (const Case& c : cases) {
        EXPECT_EQ(ElemList(API_HotspotID, c.filter), c.passing) << "filter " << c.filter;
        for (const API_Guid& g : {plain, onHidden, onLocked, upstairs, readOnly}) {
            const bool expected =
                std::find(c.passing.begin(), c.passing.end(), g) != c.passing.end();
            EXPECT_EQ(filter(0, &g, c.filter, 0), expected) << "filter " << c.filter;
        }
        EXPECT_FALSE(filter(0, &gone, c.filter, 0));
    }
}

TEST_F(ProjectTest, MemoRoundTripKeepsEveryPartAndPolygonCountsFollowIt)
{
    API_AddParType params[3];
    // Zeroed so that the fields not set below are zero. The first two parameters get no array
    // dimensions and must not look like arrays.
    std::memset(params, 0, sizeof(params));
    std::strcpy(params[0].name, "height");
    params[0].typeID = APIParT_Length;
    params[0].value.real = 2.5;
    std::strcpy(params[1].name, "label");
    params[1].typeID = APIParT_CString;
    // Seven char16_t make fourteen bytes: six letters and the terminator.
    std::memcpy(params[1].value.uStr, u"Glebix", 14);
    std::strcpy(params[2].name, "grid");
    params[2].typeID = APIParT_RealNum;
    params[2].dim1 = 2;
    params[2].dim2 = 2;
    params[2].value.array = HandleOf(std::vector<double>{1, 2, 3, 4});

    API_ElementMemo memo{};
    // Entry 0 of coords and of pends is unused, and points count from 1. Five entries therefore
    // give nCoords 4, the last one repeating the first to close the contour, and pends {0, 4}
    // gives one contour that ends at point 4.
    memo.coords = reinterpret_cast<API_Coord**>(
        HandleOf(std::vector<API_Coord>{{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    memo.pends = reinterpret_cast<Int32**>(HandleOf(std::vector<Int32>{0, 4}));
    memo.parcs = reinterpret_cast<API_PolyArc**>(HandleOf(std::vector<API_PolyArc>{{1, 2, 0.5}}));
    memo.params = reinterpret_cast<API_AddParType**>(
        HandleOf(std::vector<API_AddParType>(params, params + 3)));
    memo.elemInfoString =
        reinterpret_cast<GS::UniChar**>(HandleOf(std::vector<char16_t>{u'I', u'D', u'7', 0}));
    API_Element hatch = Record(API_HatchID);
    ASSERT_EQ(InStep([&] { return Create(&hatch, &memo); }), NoError);
    EXPECT_EQ(hatch.hatch.poly.nCoords, 4);
    EXPECT_EQ(hatch.hatch.poly.nSubPolys, 1);
    EXPECT_EQ(hatch.hatch.poly.nArcs, 1);

    // Counted after the test's own handles were allocated, and those stay alive through the loop.
    // Growth at the end is then a handle from one of the reads that the disposal missed.
    const StandIn::MemoryStats start = StandIn::GetMemoryStats();
    struct Case {
        UInt64 mask;
        bool polygon;
        bool parameters;
    } cases[] = {
        {0x7FFFFFFBFFFFFFF, true, true},
        {APIMemoMask_AddPars, false, true},
        {APIMemoMask_Polygon, true, false},
    };
    for (const Case& c : cases) {
        // One read for each mask. A part that was not asked for must come back as a null pointer.
        // subElements is null in all three cases because the element was made without any.
        API_ElementMemo read{};
        ASSERT_EQ(Slot<HostProc_Element_GetMemo>(Slot_Element_GetMemo)(0, &hatch.header.guid,
                                                                        &read, c.mask),
                  NoError);
        EXPECT_EQ(read.coords != nullptr, c.polygon);
        EXPECT_EQ(read.params != nullptr, c.parameters);
        EXPECT_EQ(read.subElements, nullptr);
        if (c.polygon) {
            EXPECT_EQ(Bytes(reinterpret_cast<GSHandle>(read.coords)),
                      Bytes(reinterpret_cast<GSHandle>(memo.coords)));
            EXPECT_EQ(Bytes(reinterpret_cast<GSHandle>(read.parcs)),
                      Bytes(reinterpret_cast<GSHandle>(memo.parcs)));
        }
        if (c.parameters) {
            // Pins the size of a parameter record at 1600 bytes. The records lie one after another
            // in raw memory, so a change of the layout would shift each one after the first.
            ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(read.params)), 3 * 1600);
            const API_AddParType* got = *read.params;
            EXPECT_EQ(got[0].value.real, 2.5);
            EXPECT_EQ(std::u16string(got[1].value.uStr), u"Glebix");
            ASSERT_NE(got[2].value.array, params[2].value.array) << "arrays are copies";
            EXPECT_EQ(Bytes(got[2].value.array), Bytes(params[2].value.array));
        }
        // Disposal clears the memo's pointers as well, checked here on coords, so that a released
        // handle is not left behind in the record.
        Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &read);
        EXPECT_EQ(read.coords, nullptr);
    }
    EXPECT_EQ(StandIn::GetMemoryStats().liveHandles, start.liveHandles)
        << "disposal releases the parameter arrays too";

    GS::UniChar id[API_ElemInfoStringLen];
    ASSERT_EQ(Slot<HostProc_Database>(Slot_Database)(0, APICode("GEIS"), &hatch.header.guid, id),
              NoError);
    EXPECT_EQ(std::u16string(id), u"ID7");
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
}

TEST_F(ProjectTest, UserDataComesBackByteForByteAndCanBeCleared)
{
    const API_Guid guid = CreateHotspot(1);
    API_Elem_Head head{};
    head.guid = guid;
    std::vector<char> block(600);
    // The values wrap at 256: byte 0 is 0 and byte 37 is 259 - 256 = 3. With zeros among the 600
    // bytes, a copy that treated the block as text would come back short.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    API_ElementUserData data{};
    data.dataVersion = 2;
    data.platformSign = APIPlatformSign_Win;
    data.dataHdl = HandleOf(block);
    auto set = Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData);
    auto get = Slot<HostProc_Element_GetUserData>(Slot_Element_GetUserData);
    ASSERT_EQ(InStep([&] { return set(0, &head, &data); }), NoError);
    // The caller's handle is released before the read, so the data that comes back can only be the
    // host's own copy.
    BMKillHandle(&data.dataHdl);

    API_ElementUserData read{};
    ASSERT_EQ(get(0, &head, &read, 0), NoError);
    // Checks the record's layout as memory. dataVersion 2 is the low half and the platform sign
    // the high half of the first four bytes, read as a little-endian word.
    UInt32 firstWord = 0;
    std::memcpy(&firstWord, &read, 4);
    EXPECT_EQ(firstWord, 0x57570002u);
    EXPECT_EQ(Bytes(read.dataHdl), block);
    BMKillHandle(&read.dataHdl);

    // A record with a null handle removes the data. The read after it answers APIERR_NOUSERDATA
    // and must leave dataHdl null, so that a caller has nothing to release.
    API_ElementUserData clear{};
    ASSERT_EQ(InStep([&] { return set(0, &head, &clear); }), NoError);
    EXPECT_EQ(get(0, &head, &read, 0), APIERR_NOUSERDATA);
    EXPECT_EQ(read.dataHdl, nullptr);
}

// Each of these calls would change the project and is made without InStep. The host has to refuse
// it and record one scenario failure. The failures are taken after each case, so the next one
// counts from zero again.
TEST_F(ProjectTest, ChangesOutsideAnUndoableCommandAreRefusedAndReported)
{
    const API_Guid guid = CreateHotspot(1);
    API_Elem_Head head{};
    head.guid = guid;
    struct Case {
        const char* what;
        std::function<GSErrCode()> call;
    } cases[] = {
        {"create", [] { API_Element e = Record(API_LineID); return Create(&e); }},
        {"change", [&] {
             API_Element e = Record(API_HotspotID);
             e.header.guid = guid;
             return Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &e, nullptr, nullptr, 0,
                                                                       false);
         }},
        {"delete", [&] { return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &head, 1); }},
        {"user data", [&] {
             API_ElementUserData data{};
             return Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData)(0, &head, &data);
         }},
        {"layer", [] {
             API_Attribute layer{};
             layer.header.typeID = API_LayerID;
             std::strcpy(layer.header.name, "Outside");
             return Slot<HostProc_Attribute_Create>(Slot_Attribute_Create)(0, &layer, nullptr);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), APIERR_NOTINUNDOSTEP) << c.what;
        EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u) << c.what;
    }
    // One element and one undo step are what CreateHotspot left at the start. The refused calls
    // added to neither.
    EXPECT_EQ(StandIn::ElementList().size(), 1u);
    EXPECT_EQ(StandIn::UndoDepth(), 1);
}

TEST_F(ProjectTest, UndoAndRedoRestoreTheModelExactly)
{
    // Makes three steps and keeps the model's text after the first and after the third. Two undos
    // must give the earlier text exactly and two redos the later one. The texts leave out the
    // counters, which do not run backwards.
    const API_Guid first = CreateHotspot(1);
    const std::string before = ModelText();
    const API_Guid second = CreateHotspot(2);
    ASSERT_EQ(InStep([&] { return StandIn::MoveElements({second}, 3, 4); }), NoError);
    const std::string after = ModelText();
    // Selects the element that the undos are about to remove. The end of the test checks the
    // reverse: the hotspot undone there is another one, and the selected element remains in the
    // project.
    StandIn::SetSelection({second});

    ASSERT_TRUE(StandIn::Undo());
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(ModelText() == before);
    EXPECT_TRUE(StandIn::Selection().empty()) << "an element undone leaves the selection";
    EXPECT_EQ(StandIn::RedoDepth(), 2);
    ASSERT_TRUE(StandIn::Redo());
    ASSERT_TRUE(StandIn::Redo());
    EXPECT_TRUE(ModelText() == after);
    EXPECT_FALSE(StandIn::Redo());

    ASSERT_TRUE(StandIn::Undo());
    // One step can be redone at this point. It was taken from a state that the new creation
    // replaces, so keeping it would redo a change onto a model it does not fit.
    CreateHotspot(5);
    EXPECT_EQ(StandIn::RedoDepth(), 0) << "a new step drops what could be redone";

    StandIn::SetSelection({first});
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(StandIn::Selection(), std::vector<API_Guid>{first})
        << "an undo that leaves the selected element keeps it selected";
}

TEST_F(ProjectTest, ACommandInsideACommandRunsInItsStep)
{
    // One step to undo and one to redo, so that refusing them inside a step means something.
    const API_Guid earlier = CreateHotspot(9);
    CreateHotspot(8);
    ASSERT_TRUE(StandIn::Undo());
    // The counts run as follows: the earlier hotspot and the outer command's first one are two
    // elements, the inner command makes three, and the last creation makes four. The inner one
    // stays although its command returned -7003, and a single undo then removes the three made
    // here together.
    const GSErrCode result = InStep([] {
        API_Element a = Record(API_HotspotID);
        Create(&a);
        EXPECT_FALSE(StandIn::Undo()) << "no undo while a step is open";
        EXPECT_FALSE(StandIn::Redo()) << "no redo while a step is open";
        EXPECT_EQ(StandIn::ElementList().size(), 2u);
        const GSErrCode inner = InStep([] {
            API_Element b = Record(API_HotspotID);
            Create(&b);
            return GSErrCode(-7003);
        });
        EXPECT_EQ(inner, -7003) << "the body's code is the call's result";
        EXPECT_EQ(StandIn::ElementList().size(), 3u) << "an inner error rolls nothing back";
        // What follows the inner command still belongs to the outer step.
        API_Element c = Record(API_HotspotID);
        EXPECT_EQ(Create(&c), NoError);
        return NoError;
    });
    EXPECT_EQ(result, NoError);
    // One step for the earlier hotspot and one for the whole outer command. The inner command adds
    // none of its own.
    EXPECT_EQ(StandIn::UndoDepth(), 2);
    EXPECT_EQ(StandIn::ElementList().size(), 4u);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(StandIn::ElementList(), std::vector<API_Guid>{earlier});
    EXPECT_EQ(InStep([] { return NoError; }), NoError);
    EXPECT_EQ(StandIn::UndoDepth(), 1) << "a step that changed nothing is no undo step";
}

// A command whose body reports an error leaves the project as it was: what it made, changed and
// deleted is put back, no batch reaches the handlers and no undo step is left.
TEST_F(ProjectTest, ABodyErrorRollsTheStepBack)
{
    const API_Guid kept = CreateHotspot(9);
    const API_Guid gone = CreateHotspot(8);
    // Installed after the two hotspots exist, so seen would hold only what the failing command
    // delivers, and it has to stay empty.
    InstallHandlers(true);
    const Int32 depth = StandIn::UndoDepth();
    const GSErrCode result = InStep([&] {
        API_Element a = Record(API_HotspotID);
        EXPECT_EQ(Create(&a), NoError);
        API_Element changed = Record(API_HotspotID);
        changed.header.guid = kept;
        // The stored record is read over the prepared one, so changed starts from the element as
        // it is. The mask then lets the pen through and nothing else.
        EXPECT_TRUE(StandIn::GetElement(kept, &changed));
        API_Element mask;
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.hotspot.pen, 0xFF, sizeof(mask.hotspot.pen));
        changed.hotspot.pen = 3;
        EXPECT_EQ(Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &changed, &mask, nullptr,
                                                                      0, true),
                  NoError);
        const API_Elem_Head head = changed.header;
        // A head copied from the other element serves for the deletion once its GUID is replaced,
        // since the GUID is what names the element to delete.
        API_Elem_Head gonehead = head;
        gonehead.guid = gone;
        EXPECT_EQ(Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &gonehead, 1), NoError);
        return GSErrCode(APIERR_GENERAL);
    });
    EXPECT_EQ(result, APIERR_GENERAL);
    EXPECT_EQ(StandIn::ElementList(), (std::vector<API_Guid>{kept, gone}));
    API_Element after{};
    ASSERT_TRUE(StandIn::GetElement(kept, &after));
    // Inside the command the pen was 3 for a while. 9 is the value CreateHotspot gave it.
    EXPECT_EQ(after.hotspot.pen, 9);
    EXPECT_TRUE(seen.empty()) << "no batch";
    EXPECT_EQ(StandIn::UndoDepth(), depth);
}

// An injected element fault answers one call of its operation and changes nothing.
TEST_F(ProjectTest, InjectedElementFaultsAnswerOneCall)
{
    // The first argument is the number of calls of that operation that pass before the fault. With
    // 1, the first creation succeeds, the second gets APIERR_BADPARS, and the third succeeds again
    // because one answer uses the fault up.
    StandIn::InjectElementErrorAfter(1, StandIn::ElementOperation::Create, APIERR_BADPARS);
    API_Element a = Record(API_HotspotID);
    API_Element b = Record(API_HotspotID);
    API_Element c = Record(API_HotspotID);
    GSErrCode second = NoError;
    ASSERT_EQ(InStep([&] {
                  EXPECT_EQ(Create(&a), NoError);
                  second = Create(&b);
                  // The body returns the code of the third creation and not of the second. Handing
                  // on the injected error would roll the step back, and the first element would be
                  // gone as well.
                  return Create(&c);
              }),
              NoError);
    EXPECT_EQ(second, APIERR_BADPARS);
    EXPECT_EQ(StandIn::ElementList().size(), 2u);
    EXPECT_EQ(StandIn::InjectedElementErrors(), 1);

    // With 0 the very next call gets the fault, and setting the same data a second time passes.
    // The counter goes on from the first fault to 2, and StopElementErrors puts it back to 0.
    StandIn::InjectElementErrorAfter(0, StandIn::ElementOperation::SetUserData, APIERR_GENERAL);
    GSHandle data = BMAllocateHandle(4, 0, 0);
    API_ElementUserData user{};
    user.dataVersion = 1;
    user.dataHdl = data;
    GSErrCode first = NoError;
    ASSERT_EQ(InStep([&] {
                  first = Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData)(
                      0, &a.header, &user);
                  return Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData)(
                      0, &a.header, &user);
              }),
              NoError);
    EXPECT_EQ(first, APIERR_GENERAL);
    EXPECT_EQ(StandIn::InjectedElementErrors(), 2);
    BMKillHandle(&data);
    StandIn::StopElementErrors();
    EXPECT_EQ(StandIn::InjectedElementErrors(), 0);
}

// Changes of an element made in the same step reach the handler only as its new-element event.
TEST_F(ProjectTest, AnElementMadeInTheStepIsReportedOnlyAsNew)
{
    InstallHandlers(true);
    ASSERT_EQ(InStep([&] {
                  API_Element a = Record(API_HotspotID);
                  EXPECT_EQ(Create(&a), NoError);
                  API_Element mask;
                  // The mask is zero but for the bytes of the pen, so the change touches that
                  // field alone. It is made with the record Create filled in, whose header already
                  // names the new element.
                  std::memset(&mask, 0, sizeof(mask));
                  std::memset(&mask.hotspot.pen, 0xFF, sizeof(mask.hotspot.pen));
                  a.hotspot.pen = 3;
                  return Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &a, &mask,
                                                                            nullptr, 0, true);
              }),
              NoError);
    EXPECT_EQ(StandIn::LastElementBatch(), (std::vector<Int32>{-1, 1, -2}));
}

// A drawn element lies where it was drawn; area types are closed by the host, meshes number
// their vertices; arcs bend the edge that starts at their point, spline anchors get the given
// or the smooth direction; a contour with too few points or a bad arc is refused.
TEST_F(ProjectTest, DrawnElementsEndWhereTheyShould)
{
    // Six significant digits, as %g writes them, hide rounding in the last places. Pi reads
    // 3.14159, and half of it reads 1.5708 because trailing zeros are dropped.
    const auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", v);
        return std::string(text);
    };
    const auto at = [&](const API_Coord& c) { return number(c.x) + "," + number(c.y); };
    // "x,y ..." of the contour (entry 0 unused), then "/ n" from the element's polygon record.
    const auto contour = [&](const API_Guid& guid, const API_Polygon& poly) {
        // The memo is read back through the table and released at the end, so the text shows what
        // the host stored and not what the test drew. Vertex ids or heights appear in the text
        // whenever the host returns them, so an unexpected part shows up as a mismatch.
        API_ElementMemo memo{};
        EXPECT_EQ(Slot<HostProc_Element_GetMemo>(Slot_Element_GetMemo)(
                      0, &guid, &memo, APIMemoMask_Polygon | APIMemoMask_MeshPolyZ),
                  NoError);
        std::string text;
        const Int32 n = memo.coords == nullptr
                            ? 0
                            : Int32(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) /
                                    Int32(sizeof(API_Coord)));
        // Points start at 1, since entry 0 is unused. The vertex ids below are printed from entry
        // 0, because there that entry carries a value: the three-point mesh gives 3 1 2 3 1, where
        // the leading 3 equals the highest id.
        for (Int32 i = 1; i < n; ++i)
            text += (i > 1 ? " " : "") + at((*memo.coords)[i]);
        text += " / " + std::to_string(poly.nCoords);
        if (memo.vertexIDs != nullptr) {
            text += " ids";
            const Int32 ids = Int32(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.vertexIDs)) /
                                    Int32(sizeof(UInt32)));
            for (Int32 i = 0; i < ids; ++i)
                text += " " + std::to_string((*memo.vertexIDs)[i]);
        }
        if (memo.meshPolyZ != nullptr) {
            text += " z";
            for (Int32 i = 1; i < n; ++i)
                text += " " + number((*memo.meshPolyZ)[i]);
        }
        // The count in the element's record bounds the loop over the memo's arc list. A count that
        // is too low would leave an arc out of the text, so the two are checked against each
        // other.
        if (poly.nArcs > 0 && memo.parcs != nullptr)
            for (Int32 i = 0; i < poly.nArcs; ++i) {
                const API_PolyArc& a = (*memo.parcs)[i];
                text += " arc " + std::to_string(a.begIndex) + "-" + std::to_string(a.endIndex) +
                        " " + number(a.arcAngle);
            }
        Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
        return text;
    };
    const auto render = [&](const API_Guid& guid) -> std::string {
        // A GUID without an element is the sign of a refused drawing, and it gives the word that
        // the rows for bad contours expect.
        API_Element e{};
        if (!StandIn::GetElement(guid, &e))
            return "refused";
        switch (e.header.typeID) {
        case API_HotspotID: return at(e.hotspot.pos) + "," + number(e.hotspot.height);
        case API_LineID: return at(e.line.begC) + " " + at(e.line.endC);
        case API_ArcID:
        case API_CircleID:
            // The radius is the distance between the two drawn points: from 1,1 to 4,5 it is the
            // square root of 9 + 16, which is 5. The arc ends at half a turn and the circle at a
            // whole one.
            return "o " + at(e.arc.origC) + " r " + number(e.arc.r) + " to " +
                   number(e.arc.endAng);
        case API_PolyLineID:
            return contour(guid, e.polyLine.poly) + (e.polyLine.closed ? " closed" : " open");
        case API_HatchID: return contour(guid, e.hatch.poly);
        case API_MeshID: return contour(guid, e.mesh.poly);
        case API_SplineID: {
            // Anchors, then each anchor's direction "lenPrev:lenNext:angle".
            API_ElementMemo memo{};
            EXPECT_EQ(Slot<HostProc_Element_GetMemo>(Slot_Element_GetMemo)(
                          0, &guid, &memo, APIMemoMask_Polygon | APIMemoMask_BezierDirs),
                      NoError);
            std::string text = e.spline.autoSmooth ? "smooth" : "given";
            // Spline anchors count from 0, unlike polygon points, so the loop starts at entry 0
            // and runs to nPoints. A missing handle ends it at once and leaves the bare word
            // smooth or given, which matches no row.
            for (Int32 i = 0; i < e.spline.nPoints && memo.coords && memo.bezierDirs; ++i) {
                const API_SplineDir& d = (*memo.bezierDirs)[i];
                text += " " + at((*memo.coords)[i]) + " " + number(d.lenPrev) + ":" +
                        number(d.lenNext) + ":" + number(d.dirAng);
            }
            Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
            return text;
        }
        default: return "?";
        }
    };
    // The numbers of the smooth spline come out like this: the chords are 3 and 6 long, and a
    // third of each is 1 and 2. The middle anchor's angle is the direction from the first point to
    // the last, atan(6 / 3) = 1.10715. The first and last anchors have length 0 on their open
    // side.
    const struct {
        const char* what;
        Int16 type;
        std::vector<API_Coord3D> points;
        std::string expected;
        // Holds the arcs, the flags for given directions and the directions, each listed by drawn
        // point from 0. An arc of 1.5 at index 1 bends the edge from point 2 to point 3 in the
        // memo's count. For the hatch, -1 and 2 at indices 0 and 2 give edge 1-2 and the closing
        // edge 3-4. Rows that leave the member out get straight edges or smooth splines.
        StandIn::DrawnContour drawn{};
    } cases[] = {
        {"hotspot", API_HotspotID, {{1, 2, 3}}, "1,2,3"},
        {"line", API_LineID, {{1, 2, 0}, {4, 6, 0}}, "1,2 4,6"},
        {"arc", API_ArcID, {{1, 1, 0}, {4, 5, 0}}, "o 1,1 r 5 to 3.14159"},
        {"circle", API_CircleID, {{1, 1, 0}, {1, -2, 0}}, "o 1,1 r 3 to 6.28319"},
        {"open polyline", API_PolyLineID, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}},
         "0,0 3,0 3,4 / 3 open"},
        {"closed polyline", API_PolyLineID, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 0, 0}},
         "0,0 3,0 3,4 0,0 / 4 closed"},
        {"hatch closed by the host", API_HatchID, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}},
         "0,0 3,0 3,4 0,0 / 4"},
        {"hatch drawn closed", API_HatchID, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 0, 0}},
         "0,0 3,0 3,4 0,0 / 4"},
        {"mesh: ids 1 to 3, the closing point 1 again", API_MeshID,
         {{0, 0, 1}, {3, 0, 2}, {3, 4, 3}}, "0,0 3,0 3,4 0,0 / 4 ids 3 1 2 3 1 z 1 2 3 1"},
        {"two-point hatch", API_HatchID, {{0, 0, 0}, {3, 0, 0}}, "refused"},
        {"two-point mesh", API_MeshID, {{0, 0, 0}, {3, 0, 0}}, "refused"},
        {"one-point polyline", API_PolyLineID, {{0, 0, 0}}, "refused"},
        // Arcs: the edge starting at the point, an area's last point starting its closing edge.
        {"polyline with an arc", API_PolyLineID, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}},
         "0,0 3,0 3,4 / 3 arc 2-3 1.5 open", {{0, 1.5}, {}, {}}},
        {"hatch with an arc on its closing edge", API_HatchID,
         {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, "0,0 3,0 3,4 0,0 / 4 arc 1-2 -1 arc 3-4 2",
         {{-1, 0, 2}, {}, {}}},
        {"arc after an open polyline's end", API_PolyLineID, {{0, 0, 0}, {3, 0, 0}}, "refused",
         {{0, 1}, {}, {}}},
        {"arc of a whole turn", API_PolyLineID, {{0, 0, 0}, {3, 0, 0}}, "refused",
         {{6.3}, {}, {}}},
        // Splines: smooth directions (a third of each chord, tangent from neighbour to
        // neighbour), or the given one.
        {"smooth spline", API_SplineID, {{0, 0, 0}, {3, 0, 0}, {3, 6, 0}},
         "smooth 0,0 0:1:0 3,0 1:2:1.10715 3,6 2:0:1.5708"},
        {"spline with a given direction", API_SplineID, {{0, 0, 0}, {3, 0, 0}},
         "given 0,0 0:1:0 3,0 2:0.5:0.25", {{}, {false, true}, {{}, {2, 0.5, 0.25}}}},
        {"one-anchor spline", API_SplineID, {{5, 5, 0}}, "smooth 5,5 0:0:0"},
        {"spline with an arc", API_SplineID, {{0, 0, 0}, {3, 0, 0}}, "refused", {{1}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays null if the drawing is refused, and the callback then returns false to tell
        // UserAction that nothing was drawn. The action's result and the rendered text must agree
        // on that.
        API_Guid guid = APINULLGuid;
        const bool drawn = StandIn::UserAction("draw", [&] {
            guid = StandIn::DrawElement(c.type, c.points, c.drawn);
            return !(guid == APINULLGuid);
        });
        EXPECT_EQ(drawn, c.expected != "refused");
        EXPECT_EQ(render(guid), c.expected);
    }
}

// --- notifications -----------------------------------------------------------------------------

TEST_F(ProjectTest, BatchesCarryTheStepsEventsInOrderToTheRightHandler)
{
    // The step makes two elements, changes one hotspot, moves two and deletes two. The codes 3, 4
    // and 5 are expected once each because one of the hotspots is observed. The other takes part
    // in the move and the deletion without sending an event.
    struct Case {
        bool sameHandler;
        std::vector<Int32> toNew;
        std::vector<Int32> toObserver;
    } cases[] = {
        {true, {-1, 1, 1, 3, 4, 5, -2}, {}},
        {false, {-1, 1, 1, -2}, {-1, 3, 4, 5, -2}},
    };
    for (const Case& c : cases) {
        // Run by hand because both cases share one test body. The second needs a host without the
        // first one's elements, handlers and recorded events.
        SetUp();
        InstallHandlers(c.sameHandler);
        const API_Guid observed = CreateHotspot(1);
        const API_Guid unobserved = CreateHotspot(1);
        ASSERT_EQ(Slot<HostProc_Element_AttachObserver>(Slot_Element_AttachObserver)(0, &observed,
                                                                                      0),
                  NoError);
        // The creations above have already delivered batches to the handlers, and the lists must
        // hold the events of the next step alone.
        seen.clear();
        seenByObserver.clear();
        ASSERT_EQ(InStep([&] {
                      API_Element a = Record(API_LineID);
                      API_Element b = Record(API_HotspotID);
                      Create(&a);
                      Create(&b);
                      API_Element change = Record(API_HotspotID);
                      change.header.guid = observed;
                      change.hotspot.pen = 7;
                      API_Element mask{};
                      // -1 sets each bit of the pen, so the mask marks that field and no other.
                      mask.hotspot.pen = -1;
                      Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &change, &mask, nullptr,
                                                                         0, false);
                      StandIn::MoveElements({observed, unobserved}, 2, 0);
                      return StandIn::DeleteElements({observed, unobserved});
                  }),
                  NoError);
        std::vector<Int32> toNew, toObserver;
        for (const Seen& s : seen)
            toNew.push_back(s.code);
        for (const Seen& s : seenByObserver)
            toObserver.push_back(s.code);
        EXPECT_EQ(toNew, c.toNew) << "same handler " << c.sameHandler;
        EXPECT_EQ(toObserver, c.toObserver) << "same handler " << c.sameHandler;
        // The observed element's events are looked up on the side where this case delivers them.
        // The lookup takes the first entry with the code and needs one to be there, as the lists
        // compared just above require.
        const std::vector<Seen>& observerSide = c.sameHandler ? seen : seenByObserver;
        const auto event = [&](Int32 code) {
            return *std::find_if(observerSide.begin(), observerSide.end(),
                                 [&](const Seen& s) { return s.code == code; });
        };
        EXPECT_EQ(event(3).parentPen, 1) << "the parent is the element before the change";
        EXPECT_EQ(event(4).parentPen, 7) << "the edit's parent has the change";
        EXPECT_EQ(event(4).tranDispX, 2.0);
        EXPECT_EQ(event(5).parentPen, -1) << "no parent outside change and edit";
        EXPECT_TRUE(event(5).guid == observed);
    }
}

TEST_F(ProjectTest, WhatAHandlerChangesJoinsTheStepWithoutANewBatch)
{
    InstallHandlers(true);
    int ends = 0;
    // Acts at the end of a batch only. If the host sent another batch for what is made here, the
    // hook would run again and the count would pass 1, so the count is what shows that none
    // follows.
    onEvent = [&](Int32 code) {
        if (code != -2)
            return;
        ++ends;
        // The dispatcher's upkeep at the end of a batch: a change, a creation, a nested command.
        API_Element extra = Record(API_LineID);
        EXPECT_EQ(Create(&extra), NoError) << "the step is still open";
        EXPECT_EQ(InStep([] {
                      API_Element more = Record(API_LineID);
                      return Create(&more);
                  }),
                  NoError);
    };
    StandIn::UserAction("draw", [] {
        return !(StandIn::DrawElement(API_HotspotID, {{1, 2, 3}}) == APINULLGuid);
    });
    EXPECT_EQ(ends, 1) << "no batch for the handler's own changes";
    EXPECT_EQ(StandIn::LastElementBatch(), (std::vector<Int32>{-1, 1, -2}));
    // The drawn hotspot, the line from the hook and the line from the hook's nested command. One
    // undo has to remove all three.
    EXPECT_EQ(StandIn::ElementList().size(), 3u);
    EXPECT_EQ(StandIn::UndoDepth(), 1) << "the user's action and the upkeep undo together";
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(StandIn::ElementList().empty());
    EXPECT_EQ(ends, 1) << "undo delivers no batch";
}

TEST_F(ProjectTest, NoEventIsBeingNotifiedOutsideABatch)
{
    // Both queries describe the event being notified, so with no batch under way they have nothing
    // to answer with. The handlers' Record relies on such an error to leave its starting values in
    // place.
    API_Element parent{};
    API_ActTranPars tran{};
    EXPECT_EQ(Slot<HostProc_Notify_GetParentElement>(Slot_Notify_GetParentElement)(
                  0, &parent, nullptr, 0, nullptr),
              APIERR_NOTNOTIFYING);
    EXPECT_EQ(Slot<HostProc_Notify_GetTranParams>(Slot_Notify_GetTranParams)(0, &tran),
              APIERR_NOTNOTIFYING);
}

// --- module data, attributes, defaults, windows ------------------------------------------------

TEST_F(ProjectTest, ModuleDataIsStoredReadAndDeletedByName)
{
    auto store = Slot<HostProc_ModulData_Store>(Slot_ModulData_Store);
    auto get = Slot<HostProc_ModulData_Get>(Slot_ModulData_Get);
    auto remove = Slot<HostProc_ModulData_Delete>(Slot_ModulData_Delete);
    // The empty string is a name like any other here. It is read and deleted before anything is
    // stored under it, and both calls must report that there is no such entry.
    API_ModulData info{};
    EXPECT_EQ(get(0, &info, u""), APIERR_NOMODULEDATA);
    EXPECT_EQ(remove(0, u""), APIERR_NOMODULEDATA);
    const std::vector<char> text = {'1', '0', ';', '2', '0', 0};
    // Starts with a zero byte, so its length can be known only from the handle's size. A copy made
    // as text would come back empty.
    const std::vector<char> binary = {0, char(0xFF), 7};
    for (const auto& [name, bytes] :
         {std::pair{u"", text}, std::pair{u"OFFSET DATA   ", binary}}) {
        API_ModulData put{};
        put.dataVersion = 1;
        put.platformSign = APIPlatformSign_Win;
        put.dataHdl = HandleOf(bytes);
        EXPECT_EQ(store(0, &put, name), NoError) << "module data needs no undo step";
        // Released right after the store, so the read below has to come from the host's own copy.
        BMKillHandle(&put.dataHdl);
    }
    ASSERT_EQ(get(0, &info, u"OFFSET DATA   "), NoError);
    EXPECT_EQ(info.dataVersion, 1);
    EXPECT_EQ(info.platformSign, APIPlatformSign_Win);
    EXPECT_EQ(Bytes(info.dataHdl), binary);
    BMKillHandle(&info.dataHdl);
    EXPECT_EQ(remove(0, u""), NoError);
    EXPECT_EQ(get(0, &info, u""), APIERR_NOMODULEDATA);
    EXPECT_EQ(get(0, &info, u"OFFSET DATA"), APIERR_NOMODULEDATA) << "names match exactly";
}

TEST_F(ProjectTest, LayersAreCreatedOnceFoundByNameAndModified)
{
    const Int16 index = MakeLayer("GX_Operators", 17);
    // Layer 1 exists from the start, and elements with an unusable layer fall back on it, so a new
    // layer gets a higher index.
    EXPECT_GT(index, 1);
    API_Attribute again{};
    again.header.typeID = API_LayerID;
    std::strcpy(again.header.name, "GX_Operators");
    // A second layer of the same name is refused. The error comes out through InStep as the
    // command's result, so the step is rolled back as well.
    EXPECT_EQ(InStep([&] {
                  return Slot<HostProc_Attribute_Create>(Slot_Attribute_Create)(0, &again, nullptr);
              }),
              APIERR_NAMEALREADYUSED);
    API_Attr_Head head{};
    head.typeID = API_LayerID;
    std::strcpy(head.name, "GX_Operators");
    ASSERT_EQ(Slot<HostProc_Attribute_Search>(Slot_Attribute_Search)(0, &head), NoError);
    EXPECT_EQ(head.index, index);
    // Search wrote the index into head, which now becomes the header for Modify. Starting from the
    // found head keeps name and index together, so the flags are all that changes.
    API_Attribute layer{};
    layer.header = head;
    layer.header.flags = 0;
    ASSERT_EQ(InStep([&] {
                  return Slot<HostProc_Attribute_Modify>(Slot_Attribute_Modify)(0, &layer, nullptr);
              }),
              NoError);
    API_Attribute read{};
    read.header.typeID = API_LayerID;
    read.header.index = index;
    ASSERT_EQ(Slot<HostProc_Attribute_Get>(Slot_Attribute_Get)(0, &read), NoError);
    EXPECT_EQ(read.header.flags, 0);
    std::strcpy(head.name, "missing");
    EXPECT_EQ(Slot<HostProc_Attribute_Search>(Slot_Attribute_Search)(0, &head), APIERR_BADINDEX);
    // The attribute tables hold the indices the add-on's defaults use.
    for (const auto& [type, highest] : {std::pair{API_PenID, 144}, std::pair{API_FilltypeID, 65},
                                        std::pair{API_MaterialID, 99},
                                        std::pair{API_LinetypeID, 64}}) {
        // A lower bound and not an exact number: a table may hold more entries, but it must not
        // end before the highest index listed.
        Int32 count = 0;
        ASSERT_EQ(Slot<HostProc_Attribute_GetNum>(Slot_Attribute_GetNum)(0, type, &count), NoError);
        EXPECT_GE(count, highest) << "type " << type;
    }
}

TEST_F(ProjectTest, DefaultsPerTypeAndAOneFieldMask)
{
    auto get = Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults);
    // Follows the font index of the default text into the attribute table. The two have to fit
    // together, so that the index in the defaults names a font that is really there.
    API_Element text = Record(API_TextID);
    ASSERT_EQ(get(0, &text, nullptr), NoError);
    API_Attribute font{};
    font.header.typeID = API_FontID;
    font.header.index = text.text.font;
    ASSERT_EQ(Slot<HostProc_Attribute_Get>(Slot_Attribute_Get)(0, &font), NoError);
    EXPECT_STREQ(font.header.name, "Arial");
    API_Element mesh = Record(API_MeshID);
    ASSERT_EQ(get(0, &mesh, nullptr), NoError);
    EXPECT_EQ(mesh.header.layer, 1);

    // The polyline default's first field after the header, marked by its first mask byte only.
    API_Element polyline = Record(API_PolyLineID);
    // The value has two different bytes, 02 and 01, so copying just the marked byte would give
    // another number. ltypeInd carries 33 in the same record but is not marked, so it has to keep
    // its 1.
    polyline.polyLine.pen = 0x0201;
    polyline.polyLine.ltypeInd = 33;
    API_Element mask{};
    mask.bytes[sizeof(API_Elem_Head)] = 0xFF;
    ASSERT_EQ(Slot<HostProc_Element_ChangeDefaults>(Slot_Element_ChangeDefaults)(0, &polyline,
                                                                                  nullptr, &mask),
              NoError);
    API_Element read = Record(API_PolyLineID);
    ASSERT_EQ(get(0, &read, nullptr), NoError);
    EXPECT_EQ(read.polyLine.pen, 0x0201) << "the whole field changes";
    EXPECT_EQ(read.polyLine.ltypeInd, 1) << "the next field stays";
}

TEST_F(ProjectTest, WindowsAndDatabasesMoveApart)
{
    StandIn::Host().projectHandler = [](Int32, Int32) { return NoError; };
    StandIn::Host().projectEventMask = -1;
    auto database = Slot<HostProc_Database>(Slot_Database);
    auto automate = Slot<HostProc_Automate>(Slot_Automate);
    // The test moves window and database separately. CHWD moves both, CDAT moves the database
    // alone, and GWIN and GDAT read them back. With the 3D window in front, the database goes back
    // to the floor plan so that elements can be made again.
    API_WindowInfo info{};
    info.typeID = APIWind_3DModelID;
    ASSERT_EQ(automate(0, APICode("CHWD"), &info, nullptr), NoError);
    EXPECT_EQ(StandIn::LastProjectEvents(), (std::vector<Int32>{APINotify_ChangeWindow}));
    API_DatabaseInfo db{};
    ASSERT_EQ(database(0, APICode("GDAT"), &db, nullptr), NoError);
    EXPECT_EQ(db.typeID, APIDb_3DModelID);
    API_Element hotspot = Record(API_HotspotID);
    EXPECT_EQ(InStep([&] { return Create(&hotspot); }), APIERR_BADDATABASE)
        << "the 3D model holds no elements of its own";
    db = API_DatabaseInfo{};
    db.typeID = APIDb_FloorPlanID;
    ASSERT_EQ(database(0, APICode("CDAT"), &db, nullptr), NoError);
    EXPECT_EQ(InStep([&] { return Create(&hotspot); }), NoError);
    info = API_WindowInfo{};
    ASSERT_EQ(database(0, APICode("GWIN"), &info, nullptr), NoError);
    EXPECT_EQ(info.typeID, APIWind_3DModelID) << "the window stays while the database moves";

    // A section marker opens a database of its own.
    API_Element marker = Record(API_CutPlaneID);
    ASSERT_EQ(InStep([&] { return Create(&marker); }), NoError);
    EXPECT_EQ(marker.cutPlane.databaseType, APIDb_SectionID);
    // The type alone does not name a section, because each marker opens a database of its own. The
    // switch succeeds once the marker's databaseUnId is filled in.
    db = API_DatabaseInfo{};
    db.typeID = APIDb_SectionID;
    EXPECT_EQ(database(0, APICode("CDAT"), &db, nullptr), APIERR_BADDATABASE);
    db.databaseUnId = marker.cutPlane.databaseUnId;
    ASSERT_EQ(database(0, APICode("CDAT"), &db, nullptr), NoError);
    EXPECT_TRUE(ElemList(0).empty()) << "the floor plan's elements are not in the section";
    EXPECT_EQ(automate(0, APICode("RBLD"), nullptr, nullptr), NoError);
    EXPECT_EQ(StandIn::Rebuilds(), 1);
}

TEST_F(ProjectTest, StoriesAreListedAndChosen)
{
    // GSTO allocates the story list, and the caller has to release it after each call.
    // BMKillHandle wants the address of a GSHandle, so the typed pointer is first copied into a
    // variable of that type.
    API_StoryInfo info{};
    ASSERT_EQ(StandIn::ProjectEnvironment(APICode("GSTO"), &info, nullptr), NoError);
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(info.actStory, 0);
    EXPECT_EQ((*info.data)[1].level, 3.0);
    GSHandle stories = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&stories);
    API_StoryCmdType cmd{};
    cmd.action = APIStory_GoTo;
    cmd.index = 1;
    ASSERT_EQ(StandIn::ProjectEnvironment(APICode("CSTO"), &cmd, nullptr), NoError);
    // Story 9 does not exist. The second GSTO below shows that the refusal left the story at 1,
    // which was chosen before.
    cmd.index = 9;
    EXPECT_EQ(StandIn::ProjectEnvironment(APICode("CSTO"), &cmd, nullptr), APIERR_BADINDEX);
    ASSERT_EQ(StandIn::ProjectEnvironment(APICode("GSTO"), &info, nullptr), NoError);
    EXPECT_EQ(info.actStory, 1);
    stories = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&stories);
}

// --- the undo history at scale -------------------------------------------------------------------

TEST_F(ProjectTest, PastItsBoundTheHistoryDropsTheOldestStepsAndUndoesTheRestExactly)
{
    // Three steps at most. The byte limit of 2 to the power of 30 is far beyond what these small
    // steps need, so the number of steps is the bound under test.
    StandIn::SetUndoLimits({3, size_t(1) << 30});
    // states[n] is the model after n creations, with the project before the first one at 0. After
    // six steps, one to three undos must give states 5, 4 and 3, and the redos from there 4, 5 and
    // 6.
    std::vector<std::string> states{ModelText()};
    std::vector<API_Guid> made;
    for (Int16 pen = 1; pen <= 6; ++pen) {
        made.push_back(CreateHotspot(pen));
        states.push_back(ModelText());
    }
    EXPECT_EQ(StandIn::UndoDepth(), 3) << "the three oldest steps are gone";
    for (size_t back = 1; back <= 3; ++back) {
        ASSERT_TRUE(StandIn::Undo());
        EXPECT_TRUE(ModelText() == states[6 - back]) << back << " steps back";
    }
    EXPECT_FALSE(StandIn::Undo()) << "no step is left beyond the bound";
    EXPECT_EQ(StandIn::ElementList(), (std::vector<API_Guid>{made[0], made[1], made[2]}));
    for (size_t forward = 1; forward <= 3; ++forward) {
        ASSERT_TRUE(StandIn::Redo());
        EXPECT_TRUE(ModelText() == states[3 + forward]);
    }

    // A byte bound: each step changes six elements and keeps their packed records; the bound
    // holds eight records and a step's own bookkeeping, so only the newest step fits.
    const size_t record = sizeof(StandIn::PackedElement) + 32 +
                          Project().model.elements.Packed(made[0])->Size();
    const size_t bound = 8 * record + 1024;
    StandIn::SetUndoLimits({100, bound});
    // Pens 20, 21 and 22 are set in turn on all six hotspots. Two such steps would keep twelve
    // records against the eight allowed, so the older one is dropped although the limit on steps
    // is 100. One undo from 22 must give 21.
    for (Int16 pen = 20; pen < 23; ++pen)
        ASSERT_EQ(InStep([&] {
                      for (const API_Guid& guid : made) {
                          API_Element e = Record(API_HotspotID);
                          e.header.guid = guid;
                          e.hotspot.pen = pen;
                          API_Element mask{};
                          std::memset(&mask.hotspot.pen, 0xFF, sizeof(mask.hotspot.pen));
                          GSErrCode err = Slot<HostProc_Element_Change>(Slot_Element_Change)(
                              0, &e, &mask, nullptr, 0, false);
                          if (err != NoError)
                              return err;
                      }
                      return GSErrCode(NoError);
                  }),
                  NoError);
    EXPECT_EQ(StandIn::UndoDepth(), 1);
    EXPECT_LE(StandIn::UndoHistoryBytes(), bound);
    ASSERT_TRUE(StandIn::Undo());
    API_Element read{};
    ASSERT_TRUE(StandIn::GetElement(made[0], &read));
    EXPECT_EQ(read.hotspot.pen, 21);
}

TEST_F(ProjectTest, AStepThatChangesNothingLeavesNoUndoEntry)
{
    const API_Guid guid = CreateHotspot(4);
    const Int16 layer = MakeLayer("Kept", 0);
    const Int32 depth = StandIn::UndoDepth();
    // Each body does real work and ends where it began. The depth to compare with is taken after
    // the hotspot and the layer, which are undo steps themselves. The order in which | evaluates
    // the two moves does not matter, since 2 and -2 cancel either way.
    struct Case {
        const char* what;
        std::function<GSErrCode()> body;
    } cases[] = {
        {"a change to the same values", [&] {
             API_Element e = Record(API_HotspotID);
             e.header.guid = guid;
             // Reads the stored element into the record first, so the change that follows hands
             // back the values the element already has.
             Slot<HostProc_Element_Get>(Slot_Element_Get)(0, &e, 0);
             return Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &e, nullptr, nullptr,
                                                                       0, false);
         }},
        {"an element made and deleted", [] {
             API_Element e = Record(API_LineID);
             GSErrCode err = Create(&e);
             return err | Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &e.header, 1);
         }},
        {"a change and its reverse", [&] { return StandIn::MoveElements({guid}, 2, 0) |
                                                  StandIn::MoveElements({guid}, -2, 0); }},
        {"a layer set to what it is", [&] {
             API_Attribute a{};
             a.header.typeID = API_LayerID;
             a.header.index = layer;
             Slot<HostProc_Attribute_Get>(Slot_Attribute_Get)(0, &a);
             return Slot<HostProc_Attribute_Modify>(Slot_Attribute_Modify)(0, &a, nullptr);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InStep(c.body), NoError) << c.what;
        EXPECT_EQ(StandIn::UndoDepth(), depth) << c.what;
    }
}

TEST_F(ProjectTest, MarkersTakeTheirDatabaseAlongWhenTheyGo)
{
    StandIn::Host().projectHandler = [](Int32, Int32) { return NoError; };
    API_Element marker = Record(API_CutPlaneID);
    ASSERT_EQ(InStep([&] { return Create(&marker); }), NoError);
    // Puts the marker's window in front and its database with it, so the next hotspot is made in
    // the section and not in the floor plan.
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_SectionID, marker.cutPlane.databaseUnId));
    API_Element inSection = Record(API_HotspotID);
    ASSERT_EQ(InStep([&] { return Create(&inSection); }), NoError);

    // Undoing the marker's creation with its window in front: the floor plan comes back.
    ASSERT_TRUE(StandIn::Undo());
    // The first undo took back the hotspot in the section. This one takes back the marker and with
    // it the database that is current. Window and database have to fall back on the floor plan, or
    // the next element would land in a database that no longer exists.
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_FloorPlanID);
    EXPECT_EQ(StandIn::CurrentWindow(), APIWind_FloorPlanID);
    const API_Guid next = CreateHotspot(1);
    EXPECT_EQ(ElemList(API_HotspotID), (std::vector<API_Guid>{next}))
        << "the next element lands in the floor plan";

    // Deleting a marker deletes the elements of its database; undo brings both back.
    marker = Record(API_CutPlaneID);
    ASSERT_EQ(InStep([&] { return Create(&marker); }), NoError);
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_SectionID, marker.cutPlane.databaseUnId));
    inSection = Record(API_HotspotID);
    ASSERT_EQ(InStep([&] { return Create(&inSection); }), NoError);
    ASSERT_EQ(InStep([&] {
                  return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &marker.header, 1);
              }),
              NoError);
    // ElementList is not limited to the current database. That one element is left therefore shows
    // that the section's hotspot went along with its marker. After the undo both stand in their
    // old places behind it.
    EXPECT_EQ(StandIn::ElementList(), (std::vector<API_Guid>{next}));
    EXPECT_EQ(StandIn::CurrentDatabase(), APIDb_FloorPlanID);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(StandIn::ElementList(),
              (std::vector<API_Guid>{next, marker.header.guid, inSection.header.guid}));
}

TEST_F(ProjectTest, DeletingAnEmptyListChangesNothingAndSucceeds)
{
    API_Element e = Record(API_HotspotID);
    ASSERT_EQ(InStep([&] { return Create(&e); }), NoError);
    // Neither of the two calls may change this depth. Outside a step an empty deletion is not
    // treated as a refused change and records no failure. Inside one it gives a step that changed
    // nothing and is dropped.
    const Int32 depth = StandIn::UndoDepth();
    // Outside a step as well: there is nothing to change.
    const auto deleteNone = [] {
        return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, nullptr, 0);
    };
    EXPECT_EQ(deleteNone(), NoError);
    EXPECT_EQ(InStep(deleteNone), NoError);
    EXPECT_TRUE(StandIn::TakeScenarioFailures().empty());
    EXPECT_EQ(StandIn::ElementList().size(), 1u);
    EXPECT_EQ(StandIn::UndoDepth(), depth);
}

TEST_F(ProjectTest, NothingIsMadeAfterTheProjectIsClosed)
{
    // With no project open there is nothing to create in, although the call comes from within a
    // command. It answers APIERR_GENERAL, records one scenario failure and leaves no undo step.
    StandIn::CloseProject();
    API_Element e = Record(API_HotspotID);
    EXPECT_EQ(InStep([&] { return Create(&e); }), APIERR_GENERAL);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
    EXPECT_TRUE(StandIn::ElementList().empty());
    EXPECT_EQ(StandIn::UndoDepth(), 0);
}

// --- the project's life ------------------------------------------------------------------------

std::vector<Int32> projectEvents;
std::vector<bool> moduleDataAtEvent;  // whether "" was stored when each event arrived

// Notes each event and whether module data is stored under the empty name when it arrives. At
// PreSave it then stores such data itself, and because that event comes before the file is
// written, the data ends up in the file. The look at the store comes first, so the entry tells the
// state before the handler's own change.
GSErrCode ProjectHandler(Int32 code, Int32)
{
    projectEvents.push_back(code);
    std::vector<char> data;
    moduleDataAtEvent.push_back(StandIn::ModuleData(u"", &data));
    if (code == APINotify_PreSave) {
        API_ModulData info{};
        info.dataVersion = 1;
        info.dataHdl = HandleOf(std::vector<char>{'s', 0});
        Slot<HostProc_ModulData_Store>(Slot_ModulData_Store)(0, &info, u"");
        BMKillHandle(&info.dataHdl);
    }
    return NoError;
}

TEST_F(ProjectTest, SaveAndOpenKeepTheProjectAndSendTheirEventsInOrder)
{
    StandIn::Host().projectHandler = ProjectHandler;
    StandIn::Host().projectEventMask = -1;
    projectEvents.clear();
    moduleDataAtEvent.clear();
    // Draws two elements in one action: a mesh, whose memo carries a contour with heights, and a
    // plain line. With the tag, the hidden layer and the module data stored at PreSave, the file
    // has several kinds of content to bring back.
    StandIn::UserAction("draw", [] {
        StandIn::DrawElement(API_MeshID, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}});
        StandIn::DrawElement(API_LineID, {{0, 0, 0}, {5, 5, 0}});
        return true;
    });
    const API_Guid mesh = StandIn::ElementList(API_MeshID).front();
    API_Elem_Head head{};
    head.guid = mesh;
    std::vector<char> tag(600);
    // The values run down from 255 and wrap, so the 600 bytes take each possible value at least
    // twice. Zeros and control characters are among them, and the text file has to carry them
    // unharmed.
    for (size_t i = 0; i < tag.size(); ++i)
        tag[i] = char(255 - i);
    API_ElementUserData data{};
    data.dataVersion = 2;
    data.platformSign = APIPlatformSign_Win;
    data.dataHdl = HandleOf(tag);
    ASSERT_EQ(InStep([&] {
                  return Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData)(0, &head,
                                                                                     &data);
              }),
              NoError);
    BMKillHandle(&data.dataHdl);
    MakeLayer("Glebix Hidden", APILay_Hidden);

    const std::string file = (std::filesystem::temp_directory_path() /
                              ("glebixon-project-test-" + std::to_string(getpid()) + ".json"))
                                 .string();
    std::string error;
    ASSERT_TRUE(StandIn::SaveProjectFile(file, &error)) << error;
    EXPECT_EQ(projectEvents, (std::vector<Int32>{APINotify_PreSave, APINotify_Save}));
    // Taken after the save, because the handler stores module data at PreSave. A text from before
    // would lack it and differ from the reopened project.
    const std::string saved = ModelText();

    StandIn::NewProject();
    EXPECT_TRUE(StandIn::ElementList().empty());
    EXPECT_EQ(StandIn::LastProjectEvents(), (std::vector<Int32>{APINotify_Close, APINotify_New}));
    projectEvents.clear();
    moduleDataAtEvent.clear();
    // NewProject has already dropped the module data, so the Close event finds none. The Open
    // event has to find it loaded, which gives false and then true.
    ASSERT_TRUE(StandIn::OpenProjectFile(file, &error)) << error;
    EXPECT_EQ(projectEvents, (std::vector<Int32>{APINotify_Close, APINotify_Open}));
    EXPECT_EQ(moduleDataAtEvent, (std::vector<bool>{false, true}))
        << "the module data is there when the opened event arrives";
    EXPECT_TRUE(ModelText() == saved);
    EXPECT_EQ(StandIn::UndoDepth(), 0);

    API_ElementUserData read{};
    ASSERT_EQ(Slot<HostProc_Element_GetUserData>(Slot_Element_GetUserData)(0, &head, &read, 0),
              NoError);
    EXPECT_EQ(Bytes(read.dataHdl), tag);
    BMKillHandle(&read.dataHdl);
    // The element after opening must not get a number the file has used. If the counting started
    // over, the new hotspot could take the mesh's GUID.
    const API_Guid fresh = CreateHotspot(1);
    EXPECT_FALSE(fresh == mesh) << "GUIDs stay unique after opening";

    struct Bad {
        const char* text;
    } bad[] = {{"not json"}, {"{}"}, {R"({"format":"glebixon-host-project","version":1})"}};
    for (const Bad& b : bad) {
        // The temporary stream closes at the end of the statement, before the file is opened for
        // reading. The third text has the right format and version but nothing else, so a good
        // head alone is not enough.
        std::ofstream(file) << b.text;
        projectEvents.clear();
        EXPECT_FALSE(StandIn::OpenProjectFile(file, &error)) << b.text;
        EXPECT_TRUE(projectEvents.empty()) << "a bad file leaves the project as it was";
    }
    // The mesh and the line from the file and the hotspot made after opening. The bad files have
    // replaced none of them.
    EXPECT_EQ(StandIn::ElementList().size(), 3u);
    std::filesystem::remove(file);
}

TEST_F(ProjectTest, OpeningRefusesABrokenProjectAndRepairsWhatTheHostWould)
{
    // The drawing order fixes the indices used below: elements[0] is the hatch, which has a
    // polygon memo to damage, and elements[1] is the hotspot.
    StandIn::UserAction("draw", [] {
        StandIn::DrawElement(API_HatchID, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
        StandIn::DrawElement(API_HotspotID, {{1, 1, 0}});
        return true;
    });
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("glebixon-broken-" + std::to_string(getpid()) + ".json"))
                                 .string();
    std::string error;
    ASSERT_TRUE(StandIn::SaveProjectFile(file, &error)) << error;
    std::ifstream in(file);
    // Parsed once from a file the host has written itself. Each case below edits its own copy, so
    // a refusal can be traced to the one edit.
    const nlohmann::json good = nlohmann::json::parse(in);
    in.close();
    const auto write = [&](const nlohmann::json& j) { std::ofstream(file) << j.dump(); };
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* message;
    } refused[] = {
        {"a GUID twice", [](nlohmann::json& j) { j["elements"].push_back(j["elements"][0]); },
         "GUID used twice"},
        {"an undefined type", [](nlohmann::json& j) {
             nlohmann::json& e = j["elements"][1];
             // Two hex digits make a byte, and the record starts with its type as a little-endian
             // 16-bit number: f401 is 0x01F4, which is 500. The type field is changed along with
             // it, since otherwise the two would disagree, which is the next case with a message
             // of its own.
             std::string record = e["record"];
             record.replace(0, 4, "f401");  // type 500
             e["record"] = record;
             e["type"] = 500;
         }, "unknown element type 500"},
        {"a type field that disagrees", [](nlohmann::json& j) { j["elements"][1]["type"] = 1; },
         "type field and record disagree"},
        {"a current story that does not exist", [](nlohmann::json& j) { j["currentStory"] = 7; },
         "the current story 7 does not exist"},
        {"a memo shorter than its record", [](nlohmann::json& j) {
             // 64 hex digits are 32 bytes, which is two points of two doubles. The cut falls
             // between records, and the element's record still counts the old number of points.
             std::string coords = j["elements"][0]["memo"]["coords"];
             j["elements"][0]["memo"]["coords"] = coords.substr(0, coords.size() - 64);
         }, "fewer polygon records"},
        {"a memo cut inside a record", [](nlohmann::json& j) {
             // Two digits are one byte, so the last Int32 of pends is left with three of its four
             // bytes.
             std::string pends = j["elements"][0]["memo"]["pends"];
             j["elements"][0]["memo"]["pends"] = pends.substr(0, pends.size() - 2);
         }, "cut inside a record"},
    };
    for (const Case& c : refused) {
        nlohmann::json broken = good;
        c.edit(broken);
        write(broken);
        EXPECT_FALSE(StandIn::OpenProjectFile(file, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }

    // A counter at or below the file's GUIDs and an element on a missing layer are repaired.
    nlohmann::json repairable = good;
    repairable["nextGuid"] = 1;
    nlohmann::json& hotspot = repairable["elements"][1];
    API_Element record{};
    {
        // Turns the hex text back into the record, two digits for a byte, and stops at whichever
        // ends first. Its GUID is what finds the element again after opening.
        std::string hex = hotspot["record"];
        for (size_t i = 0; i + 1 < hex.size() && i / 2 < sizeof(record); i += 2)
            record.bytes[i / 2] = char(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    // offsetof counts bytes, while the text has two digits for each, hence the factor. The digits
    // 0900 are a little-endian 9.
    const size_t layerAt = offsetof(API_Elem_Head, layer) * 2;
    std::string hex = hotspot["record"];
    hex.replace(layerAt, 4, "0900");  // layer 9
    hotspot["record"] = hex;
    write(repairable);
    ASSERT_TRUE(StandIn::OpenProjectFile(file, &error)) << error;
    API_Element read{};
    ASSERT_TRUE(StandIn::GetElement(record.header.guid, &read));
    EXPECT_EQ(read.header.layer, 1);
    // Kept from before the new hotspot is made. With nextGuid set to 1, a host that took the
    // counter as it stands could hand out a GUID that is already in this list.
    const std::vector<API_Guid> opened = StandIn::ElementList();
    const API_Guid fresh = CreateHotspot(1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), fresh), 0)
        << "a new element never takes a GUID of the file";
    EXPECT_EQ(StandIn::ElementList().size(), 3u);
    std::filesystem::remove(file);
}


// --- records read back whole, masks, GUID texts and the error paths ------------------------------

template <typename T>
T** TypedHandle(const std::vector<T>& records)
{
    // HandleOf gives an untyped handle, and the cast makes it the pointer type of the memo's
    // fields. Whoever stores the result has to release it, as a rule by disposing the memo.
    return reinterpret_cast<T**>(HandleOf(records));
}

// The zeroed record has no array dimensions, so the value is a single number. name must fit the
// record's fixed array with its terminator.
API_AddParType LengthParam(const char* name, double value)
{
    API_AddParType param;
    std::memset(&param, 0, sizeof(param));
    std::strcpy(param.name, name);
    param.typeID = APIParT_Length;
    param.value.real = value;
    return param;
}

std::vector<std::vector<char>> SubElementBlocks(const API_ElementMemo& memo)
{
    std::vector<std::vector<char>> blocks;
    // The byte size of the handle gives the number of sub-elements. Each slot of blocks then adds
    // one entry, an empty one for a null block, so two results are equal only if the blocks sit in
    // the same slots.
    const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.subElements)) /
                        Int32(sizeof(API_MemoSubElement));
    for (Int32 i = 0; i < count; ++i)
        for (GSHandle block : (*memo.subElements)[i].blocks)
            blocks.push_back(Bytes(block));
    return blocks;
}

// A memo read while memory runs out comes whole or not at all, and leaves no handle behind.
TEST_F(ProjectTest, MemoHandlesComeWholeOrNotAtAllWhenMemoryRunsOut)
{
    // The array first, a column of three.
    API_AddParType params[2] = {LengthParam("survey", 0), LengthParam("depth", 0.75)};
    // Turns the first parameter into an array of 3 by 1, while the second stays a single number. A
    // reader that lost its place at the array would not find the 0.75 behind it.
    params[0].typeID = APIParT_RealNum;
    params[0].dim1 = 3;
    params[0].dim2 = 1;
    params[0].value.array = HandleOf(std::vector<double>{5e5, 6.6e6, 12.5});
    // The blocks leave gaps: slots 0 and 2 are used in the first sub-element and slot 1 in the
    // second. Blocks that were stored without their slot would come back in the wrong place.
    API_MemoSubElement subs[2];
    std::memset(subs, 0, sizeof(subs));
    subs[0].typeID = API_HotspotID;
    subs[0].blocks[0] = HandleOf(std::string("first block"));
    subs[0].blocks[2] = HandleOf(std::string("third"));
    subs[1].typeID = API_LineID;
    subs[1].blocks[1] = HandleOf(std::string("the next one's second"));
    API_ElementMemo memo{};
    memo.coords = TypedHandle(std::vector<API_Coord>{
        {0, 0}, {5e5 + 100, 6.6e6}, {5e5 + 140, 6.6e6}, {5e5 + 140, 6.6e6 + 30}, {5e5 + 100, 6.6e6}});
    memo.pends = TypedHandle(std::vector<Int32>{0, 4});
    memo.params = TypedHandle(std::vector<API_AddParType>(params, params + 2));
    memo.subElements = TypedHandle(std::vector<API_MemoSubElement>(subs, subs + 2));
    API_Element hatch = Record(API_HatchID);
    ASSERT_EQ(InStep([&] { return Create(&hatch, &memo); }), NoError);
    EXPECT_EQ(hatch.hatch.poly.nCoords, 4);
    EXPECT_EQ(hatch.hatch.poly.nArcs, 0) << "no arc list, no arcs";
    const std::vector<std::vector<char>> blocks = SubElementBlocks(memo);
    {
        // Looks straight into the stored memo. The handles inside the records given to Create
        // belong to the caller and end with its memo, so the stored records have to hold null
        // there.
        const StandIn::StoredMemo& kept = Project().model.elements.Find(hatch.header.guid)->memo;
        API_AddParType keptParam;
        std::memcpy(&keptParam, kept.parts[StandIn::MemoParams]->data(), sizeof(keptParam));
        EXPECT_EQ(keptParam.value.array, nullptr) << "the kept records hold no handle";
        API_MemoSubElement keptSub;
        std::memcpy(&keptSub, kept.parts[StandIn::MemoSubElements]->data(), sizeof(keptSub));
        EXPECT_EQ(keptSub.blocks[0], nullptr) << "the kept records hold no handle";
    }

    auto getMemo = Slot<HostProc_Element_GetMemo>(Slot_Element_GetMemo);
    auto dispose = Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls);
    // The operation tells which of two outcomes it met: false for a read that failed with
    // APIERR_GENERAL and left an all-zero memo, true for one that came whole. Anything in between
    // fails an expectation.
    fault_sweep::Sweep sweep;
    sweep.leakFree = true;
    sweep.operation = [&] {
        API_ElementMemo read;
        // Filled with a pattern and not with zeros, so an all-zero memo after an error can only
        // have been written by the host.
        std::memset(&read, 0xA5, sizeof(read));
        if (const GSErrCode err = getMemo(0, &hatch.header.guid, &read, APIMemoMask_All);
            err != NoError) {
            EXPECT_EQ(err, APIERR_GENERAL);
            const API_ElementMemo none{};
            EXPECT_EQ(std::memcmp(&read, &none, sizeof(read)), 0) << "no handle is handed back";
            return false;
        }
        EXPECT_EQ(Bytes(reinterpret_cast<GSHandle>(read.coords)),
                  Bytes(reinterpret_cast<GSHandle>(memo.coords)));
        EXPECT_EQ(read.parcs, nullptr);
        EXPECT_EQ((*read.params)[1].value.real, 0.75);
        // The contents are the same but the handle is another. The caller disposes what it was
        // given, and a shared handle would take the array away from the memo that is still in use.
        EXPECT_NE((*read.params)[0].value.array, params[0].value.array);
        EXPECT_EQ(Bytes((*read.params)[0].value.array), Bytes(params[0].value.array));
        EXPECT_EQ((*read.subElements)[1].typeID, API_LineID);
        EXPECT_EQ(SubElementBlocks(read), blocks);
        EXPECT_NE((*read.subElements)[0].blocks[0], subs[0].blocks[0]);
        EXPECT_EQ(dispose(0, &read), NoError);
        return true;
    };
    fault_sweep::SweepAllocations(sweep);

    // A parameter list handed back alone is disposed with its arrays.
    {
        const host_leaks::Balanced balanced;
        API_ElementMemo read{};
        ASSERT_EQ(getMemo(0, &hatch.header.guid, &read, APIMemoMask_AddPars), NoError);
        EXPECT_EQ(read.subElements, nullptr);
        // The list is taken out of the memo and disposed by itself, which nulls this variable.
        // read.params keeps its old value and must not be disposed again.
        API_AddParType** list = read.params;
        EXPECT_EQ(Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &list), NoError);
        EXPECT_EQ(list, nullptr);
    }
    dispose(0, &memo);
}

// Defaults of a type with none kept: a plain record on layer 1 and an empty memo, whatever the
// caller's record and memo held before.
TEST_F(ProjectTest, DefaultsOfATypeWithoutAnyAreAPlainRecordAndAnEmptyMemo)
{
    ASSERT_TRUE(StandIn::ChangeStory(1));
    API_Element zone;
    // The record and the memo start as 0xA5 bytes, and only type and variation are set to
    // something sensible. memcmp below compares each byte, so anything the host leaves unwritten
    // shows, padding and spare bytes included.
    std::memset(&zone, 0xA5, sizeof(zone));
    zone.header.typeID = API_ZoneID;
    zone.header.variationID = 3;
    API_ElementMemo memo;
    std::memset(&memo, 0xA5, sizeof(memo));
    ASSERT_EQ(Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults)(0, &zone, &memo),
              NoError);
    API_Element expected = Record(API_ZoneID, 1);
    expected.header.variationID = 3;
    expected.header.layer = 1;
    EXPECT_EQ(std::memcmp(&zone, &expected, sizeof(zone)), 0);
    const API_ElementMemo none{};
    EXPECT_EQ(std::memcmp(&memo, &none, sizeof(memo)), 0);

    // One marked byte made a default: the rest stays plain.
    API_Element marked = Record(API_ZoneID);
    // Marks one byte, three past the header, and expects exactly that byte to differ in the next
    // read. The variation of the earlier read is still in zone and must come through again.
    marked.bytes[sizeof(API_Elem_Head) + 3] = 9;
    API_Element mask{};
    mask.bytes[sizeof(API_Elem_Head) + 3] = 0xFF;
    ASSERT_EQ(Slot<HostProc_Element_ChangeDefaults>(Slot_Element_ChangeDefaults)(0, &marked,
                                                                                  nullptr, &mask),
              NoError);
    ASSERT_EQ(Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults)(0, &zone, nullptr),
              NoError);
    expected.bytes[sizeof(API_Elem_Head) + 3] = 9;
    EXPECT_EQ(std::memcmp(&zone, &expected, sizeof(zone)), 0);

    // Parameters given to a type's defaults come back with them.
    API_ElementMemo given{};
    given.params = TypedHandle(std::vector<API_AddParType>{LengthParam("kerb", 0.15)});
    API_Element wall = Record(API_WallID);
    ASSERT_EQ(Slot<HostProc_Element_ChangeDefaults>(Slot_Element_ChangeDefaults)(0, &wall, &given,
                                                                                  nullptr),
              NoError);
    // Disposed before the defaults are read back, so the 0.15 below comes from a copy the host has
    // kept.
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &given);
    std::memset(&memo, 0xA5, sizeof(memo));
    ASSERT_EQ(Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults)(0, &wall, &memo),
              NoError);
    EXPECT_EQ(wall.header.typeID, API_WallID);
    ASSERT_NE(memo.params, nullptr);
    EXPECT_EQ((*memo.params)[0].value.real, 0.15);
    EXPECT_EQ(memo.coords, nullptr);
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
}

// A mask moves the fields it marks (a field wholly, from any byte of it, the bytes past the
// type's fields one by one) and never the element's type, GUID or stamp.
TEST_F(ProjectTest, AMaskChangesTheFieldsItMarksAndNeverTheElementsIdentity)
{
    const Int16 second = MakeLayer("Second", 0);
    const API_Guid guid = CreateHotspot(1);
    // The source is a line's record and differs from the hotspot in variation, layer, story, stamp
    // and pen. A field that slips past the mask therefore shows, and so would the type if it were
    // copied.
    API_Element source = Record(API_LineID);
    source.header.variationID = 3;
    source.header.layer = second;
    source.header.floorInd = 1;
    source.header.reserved2[5] = 0x5A;
    source.header.modiStamp = 999;
    // 0x0207 differs from the hotspot's pen 1 in both bytes. The case that marks the high byte
    // alone can thus tell a field taken whole from one byte of it.
    source.hotspot.pen = 0x0207;
    source.hotspot.reserved1 = 0x01020304;
    source.hotspot.pos = {5e5 + 120, 6.6e6 + 30};
    source.hotspot.height = 2.5;
    source.bytes[sizeof(API_HotspotType) + 8] = 0x77;
    const auto marked = [](std::initializer_list<size_t> offsets) {
        API_Element mask{};
        for (size_t offset : offsets)
            mask.bytes[offset] = 0xFF;
        return mask;
    };
    const size_t pen = offsetof(API_Element, hotspot.pen);
    struct Case {
        const char* what;
        // An empty value stands for a call with a null mask pointer. That takes over all of the
        // record but the type, GUID, stamp and spare header bytes.
        std::optional<API_Element> mask;
        std::function<void(API_Element&)> expect;  // the changes from the element as made
    } cases[] = {
        {"the layer", marked({offsetof(API_Elem_Head, layer)}),
         [&](API_Element& e) { e.header.layer = second; }},
        {"variation and story", marked({offsetof(API_Elem_Head, variationID),
                                        offsetof(API_Elem_Head, floorInd) + 1}),
         [](API_Element& e) { e.header.variationID = 3; e.header.floorInd = 1; }},
        {"the pen's high byte", marked({pen + 1}), [](API_Element& e) { e.hotspot.pen = 0x0207; }},
        {"the position's y from its first byte", marked({offsetof(API_Element, hotspot.pos.y)}),
         [](API_Element& e) { e.hotspot.pos.y = 6.6e6 + 30; }},
        {"a byte between fields", marked({offsetof(API_Element, hotspot.reserved1) + 1}),
         [](API_Element& e) { e.hotspot.reserved1 = 0x0300; }},
        {"a byte past the fields", marked({sizeof(API_HotspotType) + 8}),
         [](API_Element& e) { e.bytes[sizeof(API_HotspotType) + 8] = 0x77; }},
        {"type, GUID and stamp", marked({0, offsetof(API_Elem_Head, guid) + 2,
                                         offsetof(API_Elem_Head, modiStamp)}),
         [](API_Element&) {}},
        {"no mask", std::nullopt, [&](API_Element& e) {
             const API_Elem_Head keep = e.header;
             e = source;
             e.header.typeID = keep.typeID;
             e.header.guid = keep.guid;
             e.header.modiStamp = keep.modiStamp;
             std::memcpy(e.header.reserved2, keep.reserved2, sizeof(keep.reserved2));
         }},
        {"a spare header byte", marked({offsetof(API_Elem_Head, reserved2) + 5}),
         [](API_Element& e) { e.header.reserved2[5] = 0x5A; }},
    };
    // The cases build on each other, since the one hotspot keeps its changes, and the starting
    // record is read afresh for each. The order matters for the numbers: reserved1 is still zero
    // when its second byte, the 03 of 0x01020304, is taken, which gives 0x0300.
    for (const Case& c : cases) {
        API_Element made{};
        ASSERT_TRUE(StandIn::GetElement(guid, &made));
        API_Element change = source;
        change.header.guid = guid;
        ASSERT_EQ(InStep([&] {
                      return Slot<HostProc_Element_Change>(Slot_Element_Change)(
                          0, &change, c.mask ? &*c.mask : nullptr, nullptr, 0, false);
                  }),
                  NoError)
            << c.what;
        API_Element expected = made;
        c.expect(expected);
        API_Element after{};
        ASSERT_TRUE(StandIn::GetElement(guid, &after));
        // Whole records are compared, so a byte that changed beyond the expected ones fails the
        // case even where no field covers it.
        EXPECT_EQ(std::memcmp(&after, &expected, sizeof(after)), 0) << c.what;
        EXPECT_EQ(std::memcmp(&change, &after, sizeof(after)), 0) << c.what << ": handed back";
    }
}

// GUID texts: the written form both ways with every byte in its place; other spellings as the
// C library reads them; anything else refused.
TEST_F(ProjectTest, GuidTextsReadBackByteForByte)
{
    // No two bytes of this GUID are equal, so a byte put in the wrong place changes the text.
    const API_Guid guid = {0x89ABCDEF, 0x0123, 0x4567, 0x9A, 0xBC, {0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78}};
    EXPECT_EQ(StandIn::GuidText(guid), "89ABCDEF-0123-4567-9ABC-DEF012345678");
    API_Guid spaced = guid;
    // Seven digits: the first group of that row starts with a space, which the C library skips
    // when it reads a number, and 9ABCDEF is what remains.
    spaced.time_low = 0x9ABCDEF;
    // plain: read without the C library (the written form alone).
    struct Case {
        const char* text;
        std::optional<API_Guid> read;
        // Marks the rows that ParsePlainGuidText takes as well, in capital or small letters. The
        // row with the leading space is where the two readers differ: ParseGuidText reads it and
        // the plain one refuses.
        bool plain = false;
    } cases[] = {
        {"89ABCDEF-0123-4567-9ABC-DEF012345678", guid, true},
        {"89abcdef-0123-4567-9abc-def012345678", guid, true},
        {" 9ABCDEF-0123-4567-9ABC-DEF012345678", spaced},
        {"89ABCDEF-0123-4567-9ABC-DEF01234567", std::nullopt},
        {"89ABCDEF-0123-4567-9ABC-DEF0123456789", std::nullopt},
        {"89ABCDEF+0123-4567-9ABC-DEF012345678", std::nullopt},
        {"89ABCDEz-0123-4567-9ABC-DEF012345678", std::nullopt},
        {"89ABCDEFA0123A4567A9ABCADEF012345678", std::nullopt},
        {"89ABCDEF-0123-4567-9ABC-DEF01234567Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        API_Guid read = APINULLGuid;
        EXPECT_EQ(StandIn::ParseGuidText(c.text, &read), c.read.has_value()) << c.text;
        // Rows without a value end at the check above. Where there is one, the GUIDs are compared
        // as texts, which a failure can then print.
        if (c.read) {
            EXPECT_EQ(StandIn::GuidText(read), StandIn::GuidText(*c.read)) << c.text;
        }
        API_Guid plain = APINULLGuid;
        EXPECT_EQ(StandIn::ParsePlainGuidText(c.text, &plain), c.plain) << c.text;
        if (c.plain) {
            EXPECT_EQ(StandIn::GuidText(plain), StandIn::GuidText(*c.read)) << c.text;
        }
    }
    // A reset project numbers its GUIDs from the start again: the floor plan's is the first.
    API_DatabaseInfo db{};
    ASSERT_EQ(Slot<HostProc_Database>(Slot_Database)(0, APICode("GDAT"), &db, nullptr), NoError);
    EXPECT_EQ(StandIn::GuidText(db.databaseUnId), "00000001-0000-4000-8000-000000000000");
}

// Window and database records come whole; a database is entered only through a marker that
// opens it, and a refused switch leaves the current one.
TEST_F(ProjectTest, DatabasesAreEnteredOnlyThroughTheirOwnMarkers)
{
    StandIn::Host().projectHandler = [](Int32, Int32) { return NoError; };
    StandIn::Host().projectEventMask = -1;
    auto database = Slot<HostProc_Database>(Slot_Database);
    auto automate = Slot<HostProc_Automate>(Slot_Automate);
    auto filter = Slot<HostProc_Element_Filter>(Slot_Element_Filter);
    API_Element section = Record(API_CutPlaneID);
    API_Element elevation = Record(API_ElevationID);
    // The two codes are joined so that either failure shows. The language leaves open which marker
    // is made first, and nothing below depends on it, because the database ids are read from the
    // records themselves.
    ASSERT_EQ(InStep([&] { return Create(&section) | Create(&elevation); }), NoError);
    const API_Guid plain = CreateHotspot(1);
    const API_Guid sectionDb = section.cutPlane.databaseUnId;
    const API_Guid elevationDb = elevation.cutPlane.databaseUnId;
    API_DatabaseInfo db{};
    ASSERT_EQ(database(0, APICode("GDAT"), &db, nullptr), NoError);
    const API_Guid floorPlan = db.databaseUnId;

    // Fills the record with a pattern before the call. A field the host does not write then spoils
    // the byte comparison in expectRecord, which is made against a zeroed record.
    const auto record = [&](Int32 code) {
        API_DatabaseInfo info;
        std::memset(&info, 0xA5, sizeof(info));
        EXPECT_EQ(database(0, code, &info, nullptr), NoError);
        return info;
    };
    const auto expectRecord = [&](Int32 code, Int32 type, const API_Guid& unId) {
        API_DatabaseInfo expected{};
        expected.typeID = type;
        expected.databaseUnId = unId;
        const API_DatabaseInfo got = record(code);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof(got)), 0)
            << (code == APICode("GWIN") ? "window " : "database ") << type;
    };
    // Rows marked false must leave window and database where they were. One gives a real database
    // id with the wrong type, and the other gives the GUID of a hotspot, an element that opens no
    // database.
    struct Case {
        const char* what;
        Int32 type;
        API_Guid unId;
        bool opens;
    } cases[] = {
        {"the section", APIDb_SectionID, sectionDb, true},
        {"the elevation", APIDb_ElevationID, elevationDb, true},
        {"the section's id as an elevation", APIDb_ElevationID, sectionDb, false},
        {"an id no marker has", APIDb_SectionID, plain, false},
        {"the floor plan", APIDb_FloorPlanID, floorPlan, true},
        {"the 3D model", APIDb_3DModelID, APINULLGuid, true},
    };
    for (const Case& c : cases) {
        // Switching the database alone.
        db = API_DatabaseInfo{};
        db.typeID = c.type;
        db.databaseUnId = c.unId;
        EXPECT_EQ(database(0, APICode("CDAT"), &db, nullptr), c.opens ? NoError : APIERR_BADDATABASE)
            << c.what;
        expectRecord(APICode("GDAT"), c.opens ? c.type : APIDb_FloorPlanID,
                     c.opens ? c.unId : floorPlan);
        // The hotspot lives in the floor plan. It passes InMyDatabase when the switch was refused
        // or led to the floor plan, and it fails once another database is current. With
        // APIFilt_None the current database plays no part.
        EXPECT_EQ(filter(0, &plain, APIFilt_InMyDatabase, 0), !c.opens || c.type == APIDb_FloorPlanID)
            << c.what;
        EXPECT_TRUE(filter(0, &plain, APIFilt_None, 0)) << c.what;
        db.typeID = APIDb_FloorPlanID;
        // Put back before the window part of the case begins. The window's record read next must
        // still be the floor plan's, since CDAT moves the database alone.
        ASSERT_EQ(database(0, APICode("CDAT"), &db, nullptr), NoError);
        expectRecord(APICode("GWIN"), APIWind_FloorPlanID, floorPlan);

        // Switching the window, which takes the database along.
        API_WindowInfo window{};
        // The table's database types serve as window types too, so the two sets of numbers have to
        // agree for the rows listed.
        window.typeID = c.type;
        window.databaseUnId = c.unId;
        EXPECT_EQ(automate(0, APICode("CHWD"), &window, nullptr), c.opens ? NoError : APIERR_BADDATABASE)
            << c.what;
        EXPECT_EQ(StandIn::CurrentWindow(), c.opens ? c.type : APIWind_FloorPlanID) << c.what;
        if (c.opens) {
            EXPECT_EQ(StandIn::LastProjectEvents(), (std::vector<Int32>{APINotify_ChangeWindow}))
                << c.what;
        }
        expectRecord(APICode("GWIN"), c.opens ? c.type : APIWind_FloorPlanID,
                     c.opens ? c.unId : floorPlan);
        // Each row starts with the floor plan in front, which the expectations for refused
        // switches assume.
        ASSERT_TRUE(StandIn::ChangeWindow(APIWind_FloorPlanID));
    }
    // The 3D window with the floor plan current: the window's record names no database.
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    db = API_DatabaseInfo{};
    db.typeID = APIDb_FloorPlanID;
    ASSERT_EQ(database(0, APICode("CDAT"), &db, nullptr), NoError);
    expectRecord(APICode("GWIN"), APIWind_3DModelID, APINULLGuid);
    // 99 is no window type. The refusal must leave the 3D window in front, as a refused database
    // leaves the current one.
    EXPECT_FALSE(StandIn::ChangeWindow(99));
    EXPECT_EQ(StandIn::CurrentWindow(), APIWind_3DModelID);

    // A deleted marker opens nothing any more.
    ASSERT_EQ(InStep([&] {
                  return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &section.header, 1);
              }),
              NoError);
    // This id opened the section in the first row of the table. With the marker deleted, both ways
    // in have to be closed: the database switch and the window change.
    db.typeID = APIDb_SectionID;
    db.databaseUnId = sectionDb;
    EXPECT_EQ(database(0, APICode("CDAT"), &db, nullptr), APIERR_BADDATABASE);
    EXPECT_FALSE(StandIn::ChangeWindow(APIWind_SectionID, sectionDb));
}

// The selection: added once, dropped by name, counted with its editable part, listed in order.
TEST_F(ProjectTest, SelectionCountsAndListsFollowWhatIsSelected)
{
    const Int16 locked = MakeLayer("Locked", APILay_Locked);
    const API_Guid a = CreateHotspot(1);
    const API_Guid b = CreateHotspot(1, locked);
    const API_Guid c = CreateHotspot(1);
    const API_Guid gone = {0xDEAD, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
    auto select = Slot<HostProc_Element_Select>(Slot_Element_Select);
    // Builds the list of references and passes its length as the count unless the caller gives
    // another. A step can thus hand over a count that does not fit its list: 0, 2 or -1 for a
    // single entry.
    const auto selectOf = [&](std::vector<API_Guid> guids, bool add,
                              std::optional<Int32> count = std::nullopt) {
        std::vector<API_Neig> refs(guids.size());
        for (size_t i = 0; i < guids.size(); ++i)
            refs[i].guid = guids[i];
        GSHandle handle = HandleOf(refs);
        const GSErrCode err = select(0, handle, count.value_or(Int32(refs.size())), add);
        BMKillHandle(&handle);
        return err;
    };
    // The steps run in order, and each starts from the selection the one before it left. A refused
    // step must change nothing at all: in the list that starts with an unknown GUID, the known
    // element behind it is not added either.
    struct Step {
        const char* what;
        std::function<GSErrCode()> call;
        GSErrCode answer;
        std::vector<API_Guid> selection;
    } steps[] = {
        {"add none", [&] { return selectOf({a}, true, 0); }, NoError, {}},
        {"add two", [&] { return selectOf({b, a}, true); }, NoError, {b, a}},
        {"add one again and one more", [&] { return selectOf({a, c}, true); }, NoError, {b, a, c}},
        {"drop one", [&] { return selectOf({a}, false); }, NoError, {b, c}},
        {"an unknown first", [&] { return selectOf({gone, a}, true); }, APIERR_BADID, {b, c}},
        {"a count past the list", [&] { return selectOf({a}, true, 2); }, APIERR_BADPARS, {b, c}},
        {"a negative count", [&] { return selectOf({a}, true, -1); }, APIERR_BADPARS, {b, c}},
        {"no list", [&] { return select(0, nullptr, 1, true); }, APIERR_BADPARS, {b, c}},
        {"add the dropped one back", [&] { return selectOf({a}, true); }, NoError, {b, c, a}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.call(), s.answer) << s.what;
        EXPECT_EQ(StandIn::Selection(), s.selection) << s.what;
    }

    auto get = Slot<HostProc_Selection_Get>(Slot_Selection_Get);
    // The counts are the same in both passes, 3 selected and 2 editable, since one hotspot lies on
    // the locked layer. The flag shortens the list alone, and the remaining two keep their order.
    for (const bool onlyEditable : {false, true}) {
        API_SelectionInfo info;
        std::memset(&info, 0xA5, sizeof(info));
        GSHandle neigs = nullptr;
        ASSERT_EQ(get(0, &info, &neigs, onlyEditable, false, 0), NoError);
        EXPECT_EQ(info.typeID, API_SelElems);
        EXPECT_EQ(info.sel_nElem, 3);
        EXPECT_EQ(info.sel_nElemEdit, 2);
        EXPECT_EQ(info.marquee, nullptr);
        std::vector<API_Guid> listed;
        for (Int32 i = 0; i < BMGetHandleSize(neigs) / Int32(sizeof(API_Neig)); ++i) {
            const API_Neig& neig = reinterpret_cast<const API_Neig*>(*neigs)[i];
            EXPECT_EQ(neig.neigID, API_HotspotID);
            listed.push_back(neig.guid);
        }
        const std::vector<API_Guid> expected =
            onlyEditable ? std::vector<API_Guid>{c, a} : std::vector<API_Guid>{b, c, a};
        EXPECT_EQ(listed, expected);
        BMKillHandle(&neigs);
    }

    // Deleting a selected element takes it out of the selection.
    API_Elem_Head head{};
    head.guid = c;
    ASSERT_EQ(InStep([&] { return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, &head, 1); }),
              NoError);
    EXPECT_EQ(StandIn::Selection(), (std::vector<API_Guid>{b, a}));
    // Dropping with no list and a count of 0 clears the whole selection. Adding with a count of 0
    // changed nothing in the steps above, so the add flag decides what an empty call means.
    EXPECT_EQ(select(0, nullptr, 0, false), NoError);
    EXPECT_TRUE(StandIn::Selection().empty());
    API_SelectionInfo info{};
    EXPECT_EQ(get(0, &info, nullptr, false, false, 0), APIERR_NOSEL);
    EXPECT_EQ(info.sel_nElem, 0);
}

// Calls with what cannot be served answer their error and change nothing.
TEST_F(ProjectTest, CallsThatCannotBeServedAnswerTheirErrorAndChangeNothing)
{
    API_ElementMemo memo{};
    memo.elemInfoString = TypedHandle(std::vector<char16_t>{u'K', u'7'});  // no terminator
    API_Element hatch = Record(API_HatchID);
    ASSERT_EQ(InStep([&] { return Create(&hatch, &memo); }), NoError);
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
    GS::UniChar id[API_ElemInfoStringLen];
    // The ID was given as two characters without a terminator. Its length has to come from the
    // handle's size, and the text written here must still end with a terminator, or the comparison
    // would read on.
    ASSERT_EQ(Slot<HostProc_Database>(Slot_Database)(0, APICode("GEIS"), &hatch.header.guid, id),
              NoError);
    EXPECT_EQ(std::u16string(id), u"K7");
    const API_Guid kept = hatch.header.guid;
    const std::string before = ModelText();

    const API_Guid gone = {0xDEAD, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
    API_Elem_Head goneHead{};
    goneHead.guid = gone;
    API_Elem_Head keptHead{};
    keptHead.guid = kept;
    // Tries a type number on an otherwise good hotspot record, so the type is the one thing the
    // host can object to.
    const auto create = [](Int16 type) {
        API_Element e = Record(API_HotspotID);
        e.header.typeID = type;
        return Create(&e);
    };
    const auto changeDefaults = [](Int16 type) {
        API_Element e = Record(type);
        return Slot<HostProc_Element_ChangeDefaults>(Slot_Element_ChangeDefaults)(0, &e, nullptr,
                                                                                  nullptr);
    };
    // The calls with two heads mix a known and an unknown element, with the unknown one first for
    // the parameters and last for the deletion. In both the answer covers the whole call, and the
    // known element must stay as it is.
    struct Case {
        const char* what;
        std::function<GSErrCode()> call;
        GSErrCode answer;
    } cases[] = {
        {"create nothing", [] { return Create(nullptr); }, APIERR_BADPARS},
        {"create type 0", [&] { return create(API_ZombieElemID); }, APIERR_BADPARS},
        {"create past the last type", [&] { return create(API_LastElemTypeID + 1); },
         APIERR_BADPARS},
        {"defaults of type 0", [] {
             API_Element e = Record(API_ZombieElemID);
             return Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults)(0, &e, nullptr);
         }, APIERR_BADPARS},
        {"change the defaults of type 0", [&] { return changeDefaults(API_ZombieElemID); },
         APIERR_BADPARS},
        {"change the defaults past the last type",
         [&] { return changeDefaults(API_LastElemTypeID + 1); }, APIERR_BADPARS},
        {"change parameters of no element", [&] {
             return Slot<HostProc_Element_ChangeParameters>(Slot_Element_ChangeParameters)(
                 0, &keptHead, 0, nullptr, nullptr, nullptr);
         }, APIERR_BADPARS},
        {"change parameters of an unknown element", [&] {
             API_Elem_Head heads[] = {goneHead, keptHead};
             return Slot<HostProc_Element_ChangeParameters>(Slot_Element_ChangeParameters)(
                 0, heads, 2, nullptr, nullptr, nullptr);
         }, APIERR_BADID},
        {"delete one with no list",
         [] { return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, nullptr, 1); },
         APIERR_BADPARS},
        {"delete a known and an unknown one", [&] {
             API_Elem_Head heads[] = {keptHead, goneHead};
             return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, heads, 2);
         }, APIERR_BADID},
        {"the ID text into nothing", [&] {
             return Slot<HostProc_Database>(Slot_Database)(0, APICode("GEIS"), &hatch.header.guid,
                                                           nullptr);
         }, APIERR_BADPARS},
        {"the ID text of an unknown element", [&] {
             return Slot<HostProc_Database>(Slot_Database)(0, APICode("GEIS"), &goneHead.guid, id);
         }, APIERR_BADID},
        {"an unknown database code", [] {
             API_DatabaseInfo info{};
             return Slot<HostProc_Database>(Slot_Database)(0, APICode("XXXX"), &info, nullptr);
         }, APIERR_BADPARS},
        {"an unknown automation code",
         [] { return Slot<HostProc_Automate>(Slot_Automate)(0, APICode("XXXX"), nullptr, nullptr); },
         APIERR_BADPARS},
        {"a window change with no record",
         [] { return Slot<HostProc_Automate>(Slot_Automate)(0, APICode("CHWD"), nullptr, nullptr); },
         APIERR_BADPARS},
        {"the memo into nothing", [&] {
             return Slot<HostProc_Element_GetMemo>(Slot_Element_GetMemo)(0, &kept, nullptr,
                                                                          APIMemoMask_All);
         }, APIERR_BADPARS},
        {"the memo of an unknown element", [&] {
             API_ElementMemo read;
             std::memset(&read, 0xA5, sizeof(read));
             const GSErrCode err = Slot<HostProc_Element_GetMemo>(Slot_Element_GetMemo)(
                 0, &gone, &read, APIMemoMask_All);
             const API_ElementMemo none{};
             EXPECT_EQ(std::memcmp(&read, &none, sizeof(read)), 0) << "no handle is handed back";
             return err;
         }, APIERR_BADID},
        {"dispose no memo",
         [] { return Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, nullptr); },
         APIERR_BADPARS},
        {"dispose no parameter list",
         [] { return Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, nullptr); },
         APIERR_BADPARS},
        {"the selection into nothing", [] {
             return Slot<HostProc_Selection_Get>(Slot_Selection_Get)(0, nullptr, nullptr, false,
                                                                      false, 0);
         }, APIERR_BADPARS},
        {"a list into nothing", [] {
             return Slot<HostProc_Element_GetElemList>(Slot_Element_GetElemList)(0, 0, nullptr, 0,
                                                                                   0);
         }, APIERR_BADPARS},
        {"the user data of an element with none", [&] {
             API_ElementUserData read;
             std::memset(&read, 0xA5, sizeof(read));
             const GSErrCode err = Slot<HostProc_Element_GetUserData>(Slot_Element_GetUserData)(
                 0, &keptHead, &read, 0);
             const API_ElementUserData none{};
             EXPECT_EQ(std::memcmp(&read, &none, sizeof(read)), 0) << "no handle is handed back";
             return err;
         }, APIERR_NOUSERDATA},
        {"observe nothing", [] {
             return Slot<HostProc_Element_AttachObserver>(Slot_Element_AttachObserver)(0, nullptr,
                                                                                        0);
         }, APIERR_BADPARS},
        {"observe an unknown element", [&] {
             return Slot<HostProc_Element_AttachObserver>(Slot_Element_AttachObserver)(0, &gone, 0);
         }, APIERR_BADID},
    };
    // Each call runs inside a step, so its error cannot be the one for a missing step. The body
    // returns NoError whatever the call answered. Returning the error would roll the step back and
    // hide a partial change from the comparison of the model's text below.
    for (const Case& c : cases)
        EXPECT_EQ(InStep([&] {
                      EXPECT_EQ(c.call(), c.answer) << c.what;
                      return GSErrCode(NoError);
                  }),
                  NoError);
    auto filter = Slot<HostProc_Element_Filter>(Slot_Element_Filter);
    EXPECT_FALSE(filter(0, nullptr, APIFilt_None, 0));
    EXPECT_TRUE(filter(0, &kept, APIFilt_None, 0));
    EXPECT_FALSE(StandIn::IsObserved(kept));
    EXPECT_TRUE(ModelText() == before);

    // The last type is one the calls take.
    API_Element last = Record(API_LastElemTypeID);
    EXPECT_EQ(Slot<HostProc_Element_GetDefaults>(Slot_Element_GetDefaults)(0, &last, nullptr),
              NoError);
    EXPECT_EQ(changeDefaults(API_LastElemTypeID), NoError);
    EXPECT_EQ(InStep([&] { return create(API_LastElemTypeID); }), NoError);
}

// What a new element's record is made into, and what a change of its parameters or memo keeps.
TEST_F(ProjectTest, NewElementsLandOnALayerThatExistsAndChangesKeepWhatTheyDoNotName)
{
    const Int16 second = MakeLayer("Second", 0);
    struct Case {
        Int16 layer;
        Int16 kept;
    } cases[] = {{0, 1}, {-3, 1}, {77, 1}, {second, second}};
    // Layers 0, -3 and 77 do not exist and become 1, while an existing layer is kept. The caller's
    // record is corrected too, so that it agrees with the stored element.
    for (const Case& c : cases) {
        API_Element hotspot = Record(API_HotspotID);
        hotspot.header.layer = c.layer;
        ASSERT_EQ(InStep([&] { return Create(&hotspot); }), NoError);
        API_Element read{};
        ASSERT_TRUE(StandIn::GetElement(hotspot.header.guid, &read));
        EXPECT_EQ(read.header.layer, c.kept) << "layer " << c.layer;
        EXPECT_EQ(hotspot.header.layer, c.kept) << "layer " << c.layer << ", handed back";
    }

    // A hatch with a polygon, an ID and a parameter.
    API_AddParType param = LengthParam("cut", 1.25);
    // Entry 0 is unused, the four corners follow, and the first corner is repeated to close the
    // contour. That makes six entries for five points, and pends ends its one contour at 5.
    const std::vector<API_Coord> square = {
        {0, 0}, {100, 200}, {140, 200}, {140, 240}, {100, 240}, {100, 200}};
    API_ElementMemo memo{};
    memo.coords = TypedHandle(square);
    memo.pends = TypedHandle(std::vector<Int32>{0, 5});
    memo.elemInfoString = TypedHandle(std::vector<char16_t>{u'H', u'1', 0});
    memo.params = TypedHandle(std::vector<API_AddParType>{param});
    API_Element hatch = Record(API_HatchID);
    ASSERT_EQ(InStep([&] { return Create(&hatch, &memo); }), NoError);
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
    // Returns the memo by value, so the results compared below are copies that keep their content
    // while the element goes on changing.
    const auto stored = [&] { return Project().model.elements.Find(hatch.header.guid)->memo; };
    const StandIn::StoredMemo made = stored();

    // New parameters alone, then a new ID alone: the rest of the memo stays.
    param.value.real = 2.5;
    // Each of the two memos has a single part set and the others null, and a null part means leave
    // as it is. ID and polygon must survive the new parameters, and the new parameters must
    // survive the new ID.
    API_ElementMemo params{};
    params.params = TypedHandle(std::vector<API_AddParType>{param});
    API_ElementMemo info{};
    info.elemInfoString = TypedHandle(std::vector<char16_t>{u'H', u'2', 0});
    API_Elem_Head head = hatch.header;
    auto changeParameters = Slot<HostProc_Element_ChangeParameters>(Slot_Element_ChangeParameters);
    ASSERT_EQ(InStep([&] { return changeParameters(0, &head, 1, nullptr, &params, nullptr); }),
              NoError);
    StandIn::StoredMemo now = stored();
    EXPECT_TRUE(now.parts[StandIn::MemoCoords] == made.parts[StandIn::MemoCoords]);
    EXPECT_TRUE(now.parts[StandIn::MemoElemInfo] == made.parts[StandIn::MemoElemInfo]);
    EXPECT_FALSE(now.parts[StandIn::MemoParams] == made.parts[StandIn::MemoParams]);
    const StandIn::StoredMemo withParams = now;
    ASSERT_EQ(InStep([&] { return changeParameters(0, &head, 1, nullptr, &info, nullptr); }),
              NoError);
    now = stored();
    EXPECT_TRUE(now.parts[StandIn::MemoParams] == withParams.parts[StandIn::MemoParams]);
    EXPECT_EQ(StandIn::ElemInfoText(now), u"H2");
    EXPECT_TRUE(now.parts[StandIn::MemoCoords] == made.parts[StandIn::MemoCoords]);
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &params);
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &info);

    // A record of the element's own type lends it the marked fields; one of another type none.
    API_Element mask{};
    // The continuous pen is the one marked field. The pass with a hotspot's record must leave it
    // at 0, although the bytes are there. The pass with a hatch's record sets it to the type
    // number that serves as the value.
    std::memset(&mask.hatch.contPen, 0xFF, sizeof(mask.hatch.contPen));
    for (const Int16 type : {API_HotspotID, API_HatchID}) {
        API_Element defaults = Record(type);
        defaults.hatch.contPen = type;
        ASSERT_EQ(InStep([&] { return changeParameters(0, &head, 1, &defaults, nullptr, &mask); }),
                  NoError);
        API_Element read{};
        ASSERT_TRUE(StandIn::GetElement(hatch.header.guid, &read));
        EXPECT_EQ(read.hatch.contPen, type == API_HatchID ? API_HatchID : 0) << type;
    }

    // A change with a new polygon: the record's counts follow it.
    API_ElementMemo triangle{};
    // Five entries with the unused one make four points, one fewer than before. The record passed
    // in still counts five, so the count handed back shows that the host took it from the new
    // polygon.
    triangle.coords =
        TypedHandle(std::vector<API_Coord>{{0, 0}, {100, 200}, {140, 200}, {100, 240}, {100, 200}});
    triangle.pends = TypedHandle(std::vector<Int32>{0, 4});
    API_Element change = hatch;
    ASSERT_EQ(InStep([&] {
                  return Slot<HostProc_Element_Change>(Slot_Element_Change)(
                      0, &change, nullptr, &triangle, APIMemoMask_Polygon, false);
              }),
              NoError);
    EXPECT_EQ(change.hatch.poly.nCoords, 4);
    EXPECT_EQ(Bytes(reinterpret_cast<GSHandle>(triangle.coords)),
              stored().parts[StandIn::MemoCoords].value_or(StandIn::Bytes()));
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &triangle);

    // And a polygon emptied: no points, no contours.
    API_ElementMemo empty{};
    // With the unused entries alone left, one coordinate and one contour end, there are no points
    // and no contours, and both counts must come out as 0.
    empty.coords = TypedHandle(std::vector<API_Coord>{{0, 0}});
    empty.pends = TypedHandle(std::vector<Int32>{0});
    ASSERT_EQ(InStep([&] {
                  return Slot<HostProc_Element_Change>(Slot_Element_Change)(
                      0, &change, nullptr, &empty, APIMemoMask_Polygon, false);
              }),
              NoError);
    EXPECT_EQ(change.hatch.poly.nCoords, 0);
    EXPECT_EQ(change.hatch.poly.nSubPolys, 0);
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &empty);
}

// Stopped faults fire no more: every operation runs clean and none is counted.
TEST_F(ProjectTest, StoppedElementFaultsFireNoMore)
{
    const API_Guid guid = CreateHotspot(1);
    // Arms one fault for each operation, with 0 so that it would strike at the next call. The stop
    // that follows must disarm all three before the step makes one call of each kind.
    for (const StandIn::ElementOperation operation :
         {StandIn::ElementOperation::Create, StandIn::ElementOperation::Change,
          StandIn::ElementOperation::SetUserData})
        StandIn::InjectElementErrorAfter(0, operation, APIERR_GENERAL);
    StandIn::StopElementErrors();
    // This fault comes after the stop, so nothing has cleared it. None of the calls below is an
    // operation of that kind, and it must strike none of them.
    StandIn::InjectElementErrorAfter(0, StandIn::ElementOperation::Count, APIERR_GENERAL);
    API_Element hotspot = Record(API_HotspotID);
    API_Element change = Record(API_HotspotID);
    change.header.guid = guid;
    API_ElementUserData data{};
    ASSERT_EQ(InStep([&] {
                  EXPECT_EQ(Create(&hotspot), NoError);
                  EXPECT_EQ(Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &change, nullptr,
                                                                               nullptr, 0, false),
                            NoError);
                  return Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData)(
                      0, &change.header, &data);
              }),
              NoError);
    EXPECT_EQ(StandIn::InjectedElementErrors(), 0);
}

// The variation and a layer that is gone in the filters.
TEST_F(ProjectTest, FiltersTakeTheVariationAndPassElementsOnALayerThatIsGone)
{
    API_Element varied = Record(API_HotspotID);
    varied.header.variationID = 5;
    varied.header.layer = 1;
    const API_Guid five = StandIn::AddElement(varied);
    API_Element orphan = Record(API_HotspotID);
    // Create would put an element with an unknown layer on layer 1, so this record goes in through
    // AddElement.
    orphan.header.layer = 40;
    const API_Guid lost = StandIn::AddElement(orphan);
    auto filter = Slot<HostProc_Element_Filter>(Slot_Element_Filter);
    // Variation 0 lets any element through, and another number must equal the element's own: 5 and
    // 0 pass, 6 does not. A layer that does not exist is neither hidden nor locked, so the element
    // on it passes both layer bits.
    struct Case {
        const API_Guid* guid;
        UInt32 bits;
        Int16 variation;
        bool passes;
    } cases[] = {
        {&five, APIFilt_None, 5, true},
        {&five, APIFilt_None, 6, false},
        {&five, APIFilt_None, 0, true},
        {&lost, APIFilt_OnVisLayer | APIFilt_IsEditable, 0, true},
        {&lost, APIFilt_None, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter(0, c.guid, c.bits, c.variation), c.passes)
            << c.bits << " variation " << c.variation;
    // The first layer hidden hides what is on it.
    API_Attribute first{};
    first.header.typeID = API_LayerID;
    first.header.index = 1;
    ASSERT_EQ(Slot<HostProc_Attribute_Get>(Slot_Attribute_Get)(0, &first), NoError);
    first.header.flags = APILay_Hidden;
    ASSERT_EQ(InStep([&] {
                  return Slot<HostProc_Attribute_Modify>(Slot_Attribute_Modify)(0, &first, nullptr);
              }),
              NoError);
    EXPECT_FALSE(filter(0, &five, APIFilt_OnVisLayer, 0));
    GSHandle handle = nullptr;
    ASSERT_EQ(Slot<HostProc_Element_GetElemList>(Slot_Element_GetElemList)(0, API_HotspotID,
                                                                            &handle, 0, 5),
              NoError);
    // The variation works for lists as well: asked for 5, the list holds a single GUID. Its layer
    // is hidden by now, which does not matter with no filter bit set.
    ASSERT_EQ(BMGetHandleSize(handle), Int32(sizeof(API_Guid)));
    EXPECT_TRUE(*reinterpret_cast<API_Guid*>(*handle) == five);
    BMKillHandle(&handle);
    EXPECT_EQ(ElemList(0), (std::vector<API_Guid>{five, lost}));
}

// Parameter and user-data changes reach the element's observer as changes.
TEST_F(ProjectTest, ParameterAndUserDataChangesReachTheObserver)
{
    InstallHandlers(false);
    API_Elem_Head head{};
    head.guid = CreateHotspot(1);
    ASSERT_EQ(Slot<HostProc_Element_AttachObserver>(Slot_Element_AttachObserver)(0, &head.guid, 0),
              NoError);
    API_ElementMemo memo{};
    memo.params = TypedHandle(std::vector<API_AddParType>{LengthParam("rise", 0.2)});
    API_ElementUserData data{};
    data.dataVersion = 1;
    // HandleOf takes the characters of a string without a terminator, so this block is one byte
    // long, and it must come back as one byte.
    data.dataHdl = HandleOf(std::string("t"));
    struct Case {
        const char* what;
        std::function<GSErrCode()> call;
    } cases[] = {
        {"parameters", [&] {
             return Slot<HostProc_Element_ChangeParameters>(Slot_Element_ChangeParameters)(
                 0, &head, 1, nullptr, &memo, nullptr);
         }},
        {"user data", [&] {
             return Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData)(0, &head, &data);
         }},
    };
    for (const Case& c : cases) {
        seenByObserver.clear();
        ASSERT_EQ(InStep(c.call), NoError) << c.what;
        // Event 3 is the change event. It must arrive exactly once for the observed hotspot,
        // whichever of the two calls made the change, and the list was cleared just before so that
        // no earlier event counts.
        EXPECT_EQ(std::count_if(seenByObserver.begin(), seenByObserver.end(),
                                [&](const Seen& s) { return s.code == 3 && s.guid == head.guid; }),
                  1)
            << c.what;
    }
    Slot<HostProc_DisposeElemMemoHdls>(Slot_DisposeElemMemoHdls)(0, &memo);
    BMKillHandle(&data.dataHdl);
    API_ElementUserData read{};
    ASSERT_EQ(Slot<HostProc_Element_GetUserData>(Slot_Element_GetUserData)(0, &head, &read, 0),
              NoError);
    EXPECT_EQ(Bytes(read.dataHdl), (std::vector<char>{'t'})) << "a one-byte tag comes back";
    BMKillHandle(&read.dataHdl);
}

// Filled by PaletteCallback, another plain function to which the host passes no test state. The
// test clears it first, since the fixture does not.
std::vector<Int32> paletteMessages;

GSErrCode PaletteCallback(Int32 /*reference*/, Int32 message)
{
    paletteMessages.push_back(message);
    return NoError;
}

// A palette offered in the floor plan only hides while another window is in front.
TEST_F(ProjectTest, WindowChangesHideAndShowThePalettesOfferedInTheWindowLeft)
{
    paletteMessages.clear();
    // The palette is offered in the floor plan alone. Leaving for the 3D window sends HideBegin,
    // and coming back sends HideEnd. The list is compared whole, so a further message on either
    // change would fail.
    ASSERT_EQ(Slot<HostProc_RegisterModelessWindow>(Slot_RegisterModelessWindow)(
                  0, 7, PaletteCallback, PaletteFlag_FloorPlan, nullptr),
              NoError);
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_FloorPlanID));
    EXPECT_EQ(paletteMessages, (std::vector<Int32>{PaletteMsg_HideBegin, PaletteMsg_HideEnd}));
}

}  // namespace
