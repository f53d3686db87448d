// tests/host/ElementBoundsTest.cpp - the stand-in's 3D boxes of elements ('CABO').
//
// Elements are stored with their memos straight into the project inside a step; boxes are
// asked for through the table's database function as the add-on asks for them. Story 1 of a
// new project lies at 3.
#include "Host.h"
#include "HostLibrary.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInProject.h"

#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using project_builders::Record;
using StandIn::Bytes;
using StandIn::StoredMemo;

constexpr double kPi = std::numbers::pi;

// Entries are untyped pointers; each call casts its slot to the matching HostProc type, and a
// wrong pairing would not be caught by the compiler.
std::vector<void*> table;

// Copies the records' raw memory, so T must be trivially copyable.
template <typename T>
Bytes BytesOf(const std::vector<T>& records)
{
    Bytes bytes(records.size() * sizeof(T));
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (!records.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

// A polygon memo: coordinates and contour ends from 1, arcs; polygon heights when given.
StoredMemo Polygon(const std::vector<API_Coord>& coords, const std::vector<Int32>& ends,
                   const std::vector<API_PolyArc>& arcs = {}, const std::vector<double>& z = {})
{
    StoredMemo memo;
    // Index 0 is a filler, so the first real point is number 1. The ends and heights get the same
    // filler, which lets an end of 5 name the fifth point directly and keeps each height at its
    // point's index.
    std::vector<API_Coord> c{{0, 0}};
    c.insert(c.end(), coords.begin(), coords.end());
    std::vector<Int32> e{0};
    e.insert(e.end(), ends.begin(), ends.end());
    memo.parts[StandIn::MemoCoords] = BytesOf(c);
    memo.parts[StandIn::MemoPends] = BytesOf(e);
    memo.parts[StandIn::MemoArcs] = BytesOf(arcs);
    if (!z.empty()) {
        std::vector<double> h{0};
        h.insert(h.end(), z.begin(), z.end());
        memo.parts[StandIn::MemoMeshPolyZ] = BytesOf(h);
    }
    return memo;
}

// Builds a memo with a single length parameter, ZZYZX, which the box takes as the object's height.
// The value may be negative.
StoredMemo Height(double zzyzx)
{
    API_AddParType param;
    // Clears the whole record, padding included, since it is stored byte for byte.
    std::memset(&param, 0, sizeof(param));
    param.typeID = APIParT_Length;
    std::strcpy(param.name, "ZZYZX");
    param.value.real = zzyzx;
    StoredMemo memo;
    memo.parts[StandIn::MemoParams] = BytesOf(std::vector<API_AddParType>{param});
    // One entry per parameter; the empty optional marks this one as having no array.
    memo.paramArrays.assign(1, std::nullopt);
    return memo;
}

// The element is taken by value, and the guid is read from the copy that creation has filled in.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
API_Guid Store(API_Element element, StoredMemo memo = {})
{
    StandIn::BeginStep(u"test");
    EXPECT_EQ(StandIn::CreateStoredElement(&element, std::move(memo)), NoError);
    StandIn::EndStep();
    return element.header.guid;
}

GSErrCode Bounds(API_Guid guid, API_Box3D* box)
{
    return reinterpret_cast<HostProc_Database>(table[Slot_Database])(0, APICode("CABO"), &guid,
                                                                      box);
}

class ElementBoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        table = StandIn::BuildFunctionTable(0x160001);
    }
    void TearDown() override { scenario_failures::FailOnUnreported(); }
};

// The first corner is repeated at the end, so the square counts five points and its contour ends
// at 5.
const std::vector<API_Coord> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};

TEST_F(ElementBoundsTest, EachTypeIsBoxedFromItsRecordAndMemo)
{
    API_Element hotspot = Record(API_HotspotID, 1);
    hotspot.hotspot.pos = {1, 2};
    hotspot.hotspot.height = 2;
    API_Element line = Record(API_LineID);
    line.line.begC = {3, -1};
    line.line.endC = {-2, 4};
    API_Element circle = Record(API_CircleID);
    circle.circle.origC = {1, 1};
    circle.circle.r = 2;
    circle.circle.ratio = 1;
    API_Element quarter = Record(API_ArcID);
    // Runs from 45 to 135 degrees. The end points alone would give a top of about 0.707, so the
    // box must also take in the extreme at 90 degrees.
    quarter.arc.r = 1;
    quarter.arc.begAng = kPi / 4;
    quarter.arc.endAng = 3 * kPi / 4;  // over the top: y reaches 1
    API_Element wrapping = Record(API_ArcID);
    wrapping.arc.r = 1;
    // The end angle is smaller than the start angle, so the arc runs on through 0 from 270 to 90
    // degrees.
    wrapping.arc.begAng = 3 * kPi / 2;
    wrapping.arc.endAng = kPi / 2;  // through angle 0: x reaches 1, not -1
    API_Element ellipse = Record(API_ArcID);
    // Half axes of 2 and 1, with the long one turned onto y, give x from -1 to 1 and y from -2 to
    // 2.
    ellipse.arc.r = 2;
    ellipse.arc.ratio = 0.5;
    ellipse.arc.mainAxisDir = kPi / 2;
    ellipse.arc.whole = true;
    API_Element object = Record(API_ObjectID, 1);
    object.object.pos = {10, 0};
    // The ratios act as the object's size, 2 by 1. Turned by 90 degrees about (10, 0), it covers x
    // from 9 to 10 and y from 0 to 2. Its base is story 3 plus level 1, so 4.
    object.object.xRatio = 2;
    object.object.yRatio = 1;
    object.object.angle = kPi / 2;
    object.object.level = 1;
    API_Element mirrored = object;
    // Mirroring flips the object's own x before the turn, so the 2 long side now runs from y -2 to
    // 0 while x stays at 9 to 10.
    mirrored.object.reflected = true;
    API_Element lamp = Record(API_LampID);  // no height anywhere: flat at its level
    lamp.lamp.pos = {1, 1};
    lamp.lamp.xRatio = 1;
    lamp.lamp.yRatio = 1;
    lamp.lamp.level = -0.5;
    API_Element slab = Record(API_SlabID, 1);
    slab.slab.level = 0.5;
    slab.slab.thickness = 0.3;
    API_Element mesh = Record(API_MeshID);
    mesh.mesh.level = 10;
    // Corner heights and level points both count from the mesh level of 10. The level points are
    // the extremes here: 10 - 2 = 8 at the bottom and 10 + 7 = 17 at the top, beyond the highest
    // corner at 13.
    StoredMemo meshMemo = Polygon(kSquare, {5}, {}, {0, 1, 2, 3, 0});
    const std::vector<API_MeshLevelCoord> levels = {{{1, 1, 7}, 0, 0}, {{1.5, 0.5, -2}, 1, 0}};
    meshMemo.parts[StandIn::MemoLevelCoords] = BytesOf(levels);
    meshMemo.parts[StandIn::MemoLevelEnds] = BytesOf(std::vector<Int32>{2});
    const double r2 = std::sqrt(0.5);

    // Boxes are written as the three minimums followed by the three maximums. The half-circle edge
    // from (0, 0) to (2, 0) has radius 1 and bulges down to y -1; the slab's top is 3 + 0.5 = 3.5
    // and its bottom 3.5 - 0.3 = 3.2.
    const struct {
        const char* what;
        API_Element element;
        StoredMemo memo;
        API_Box3D box;
    } cases[] = {
        {"hotspot on story 1", hotspot, {}, {1, 2, 5, 1, 2, 5}},
        {"line", line, {}, {-2, -1, 0, 3, 4, 0}},
        {"circle", circle, {}, {-1, -1, 0, 3, 3, 0}},
        {"arc over the top", quarter, {}, {-r2, r2, 0, r2, 1, 0}},
        {"arc through angle 0", wrapping, {}, {0, -1, 0, 1, 1, 0}},
        {"turned ellipse", ellipse, {}, {-1, -2, 0, 1, 2, 0}},
        {"object turned, part height from the memo", object, Height(3), {9, 0, 4, 10, 2, 7}},
        {"object mirrored", mirrored, Height(3), {9, -2, 4, 10, 0, 7}},
        {"negative height", object, Height(-2), {9, 0, 2, 10, 2, 4}},
        {"lamp", lamp, {}, {1, 1, -0.5, 2, 2, -0.5}},
        {"polyline with a half-circle edge", Record(API_PolyLineID),
         Polygon({{0, 0}, {2, 0}, {2, 3}}, {3}, {{1, 2, kPi}}), {0, -1, 0, 2, 3, 0}},
        {"hatch with a hole", Record(API_HatchID, 1),
         Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {2, 1}, {1, 2}, {1, 1}}, {5, 9}),
         {0, 0, 3, 4, 4, 3}},
        {"slab: top level down by the thickness", slab, Polygon(kSquare, {5}),
         {0, 0, 3.2, 2, 2, 3.5}},
        {"mesh: polygon heights and level points", mesh, meshMemo, {0, 0, 8, 2, 2, 17}},
    };
    for (const auto& c : cases) {
        const API_Guid guid = Store(c.element, c.memo);
        API_Box3D box{};
        ASSERT_EQ(Bounds(guid, &box), NoError) << c.what;
        const double got[6] = {box.xMin, box.yMin, box.zMin, box.xMax, box.yMax, box.zMax};
        const double want[6] = {c.box.xMin, c.box.yMin, c.box.zMin,
                                c.box.xMax, c.box.yMax, c.box.zMax};
        // A tolerance is needed because sines and cosines of multiples of pi are not exact in
        // floating point.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9) << c.what << " value " << i;
    }
}

TEST_F(ElementBoundsTest, WhatCannotBeBoxedAnswersAnError)
{
    API_Element object = Record(API_ObjectID);
    object.object.xRatio = 1;
    // The first two types have no box at all; the others fail on their memo. The square has points
    // 1 to 5, so an arc from 7 to 8 fits no edge, and two heights cannot cover five points.
    const struct {
        const char* what;
        API_Element element;
        StoredMemo memo;
        GSErrCode err;
    } cases[] = {
        {"text", Record(API_TextID), {}, APIERR_GENERAL},
        {"group", Record(API_GroupID), {}, APIERR_GENERAL},
        {"polyline without coordinates", Record(API_PolyLineID), {}, APIERR_GENERAL},
        {"arc on no edge", Record(API_HatchID), Polygon(kSquare, {5}, {{7, 8, 1.0}}),
         APIERR_GENERAL},
        {"mesh heights shorter than the polygon", Record(API_MeshID),
         Polygon(kSquare, {5}, {}, {1, 2}), APIERR_GENERAL},
    };
    for (const auto& c : cases) {
        const API_Guid guid = Store(c.element, c.memo);
        API_Box3D box{};
        EXPECT_EQ(Bounds(guid, &box), c.err) << c.what;
    }
    // Differs from the null guid but belongs to no stored element, so the lookup itself has to
    // fail.
    API_Guid missing = APINULLGuid;
    missing.time_low = 0xDEAD;
    API_Box3D box{};
    EXPECT_EQ(Bounds(missing, &box), APIERR_BADID);
    // The element exists, so the two calls below can fail only because of the null pointer each
    // one passes.
    const API_Guid guid = Store(object);
    EXPECT_EQ(reinterpret_cast<HostProc_Database>(table[Slot_Database])(0, APICode("CABO"),
                                                                        nullptr, &box),
              APIERR_BADPARS);
    EXPECT_EQ(reinterpret_cast<HostProc_Database>(table[Slot_Database])(
                  0, APICode("CABO"), const_cast<API_Guid*>(&guid), nullptr),
              APIERR_BADPARS);
}

TEST_F(ElementBoundsTest, BoxesDoNotDependOnTheCurrentDatabase)
{
    API_Element hotspot = Record(API_HotspotID);
    hotspot.hotspot.pos = {4, 5};
    const API_Guid guid = Store(hotspot);
    // Switches to the 3D window after storing; the hotspot must still be found by its guid.
    ASSERT_TRUE(StandIn::ChangeWindow(APIWind_3DModelID));
    API_Box3D box{};
    ASSERT_EQ(Bounds(guid, &box), NoError);
    EXPECT_EQ(box.xMin, 4);
    EXPECT_EQ(box.yMax, 5);
}

// An object without parameters of its own stands as high as its part's default "ZZYZX" (the
// test bench built beside the test program: 0.8).
TEST_F(ElementBoundsTest, AnObjectWithoutParametersTakesItsPartsHeight)
{
    namespace fs = std::filesystem;
    // Given an error code, read_symlink does not throw; on failure it returns an empty path, and
    // the copy below then fails instead.
    std::error_code error;
    const fs::path parts =
        fs::read_symlink("/proc/self/exe", error).parent_path() / "host" / "data";
    // The process id keeps test programs running at the same time out of each other's folder.
    // Leftovers from an earlier process with the same id are removed before the copy.
    const fs::path folder =
        fs::temp_directory_path() / ("glebixon-bounds-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(parts / "TestBench.gsm", folder / "TestBench.gsm");
    const std::u16string host = StandIn::ToHostPath(folder.string());
    IO::Location location(host.c_str());
    // The library has to be loaded before the search below can find the part in it.
    ASSERT_EQ(reinterpret_cast<HostProc_Environment>(table[Slot_Environment])(
                  0, APICode("ALIB"), &location, nullptr),
              NoError);
    API_LibPart part{};
    part.typeID = LibType_Object;
    const std::u16string name = u"Test Bench";
    // Copying a string this way writes no terminator; the zero-initialized record supplies it.
    name.copy(part.docu_UName, name.size());
    ASSERT_EQ(reinterpret_cast<HostProc_LibPart_Search>(table[Slot_LibPart_Search])(0, &part,
                                                                                    false, true),
              NoError);
    API_Element bench = Record(API_ObjectID);
    // The search has written the part's index into the record, and this links the object to the
    // part whose default height is wanted.
    bench.object.libInd = part.index;
    bench.object.xRatio = 1;
    bench.object.yRatio = 1;
    bench.object.level = 1;
    // Both tops start from level 1: the part's default gives 1 + 0.8 = 1.8, and a memo that
    // carries the parameter takes precedence with 1 + 2 = 3.
    const struct {
        const char* what;
        StoredMemo memo;
        double top;
    } cases[] = {
        {"the part's default", {}, 1.8},
        {"the memo's own", Height(2), 3.0},
    };
    for (const auto& c : cases) {
        API_Box3D box{};
        ASSERT_EQ(Bounds(Store(bench, c.memo), &box), NoError) << c.what;
        EXPECT_DOUBLE_EQ(box.zMin, 1.0) << c.what;
        EXPECT_DOUBLE_EQ(box.zMax, c.top) << c.what;
    }
    // The host is reset first, so that it no longer has the library loaded when its folder is
    // deleted.
    StandIn::ResetHost();
    fs::remove_all(folder);
}

}  // namespace
