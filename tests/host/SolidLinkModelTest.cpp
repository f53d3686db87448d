// tests/host/SolidLinkModelTest.cpp - solid links as model data and the quantities call.
//
// A terrain (a tilted plane, 100 x 80, on story 1 with a skirt of 2) is carved by a 10 x 10 slab
// standing above it ('SSUD' takes the column under the slab away) and given a slab beside it
// ('SADD'); the volumes have closed forms. Links are made and removed in undo steps, undone and
// redone with them, saved and read back, and outlive a deleted operator until removed. Both
// near the origin and at projected coordinates.
#include "Engine.h"
#include "Host.h"
#include "Host3D.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInModel.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/StoredMemos.h"
#include "tests/testing/TerrainShapes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using host_table_testing::Slot;
using project_builders::Record;
using stored_memos::BytesOf;
using terrain_shapes::kPlaces;
using terrain_shapes::Place;

// The tilted plane's volume: its mean height 1 + 0.03 x 50 - 0.02 x 40 above the mesh level and
// the skirt of 2 below it, over 100 x 80.
constexpr double kTerrainVolume = 100.0 * 80.0 * (1.7 + 2.0);
// The column under the 10 x 10 square at (20, 20) - (30, 30): mean height 1 + 0.75 - 0.5.
constexpr double kColumnVolume = 100.0 * (1.25 + 2.0);
constexpr double kSlabVolume = 10.0 * 10.0 * 1.5;
// The terrain carved by the one slab and joined by the other.
constexpr double kCarved = kTerrainVolume - kColumnVolume + kSlabVolume;

API_Guid Mesh(const Place& at)
{
    std::mt19937 rng(1);
    API_Element mesh = Record(API_MeshID, 1);
    mesh.mesh.level = 0.5;
    mesh.mesh.skirtLevel = 2.0;
    const terrain_shapes::Terrain t = terrain_shapes::TiltedPlane(at, {}, rng);
    EXPECT_TRUE(StandIn::UserAction("mesh", [&] {
        return StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t)) == NoError;
    }));
    return mesh.header.guid;
}

// A 10 x 10 slab 1.5 thick with its south-west corner at (x, y), its top at `top`.
API_Guid Slab(double x, double y, double top)
{
    API_Element slab = Record(API_SlabID, 0);
    slab.slab.thickness = 1.5;
    slab.slab.level = top;
    const std::vector<API_Coord> coords{{0, 0},           {x, y},      {x + 10, y},
                                        {x + 10, y + 10}, {x, y + 10}, {x, y}};
    StandIn::StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = BytesOf(coords);
    memo.parts[StandIn::MemoPends] = BytesOf(std::vector<Int32>{0, 5});
    memo.parts[StandIn::MemoArcs] = StandIn::Bytes{};
    EXPECT_TRUE(StandIn::UserAction("slab", [&] {
        return StandIn::CreateStoredElement(&slab, std::move(memo)) == NoError;
    }));
    return slab.header.guid;
}

GSErrCode Link(const API_Guid& target, const API_Guid& op, const char (&operation)[5])
{
    return Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create)(
        0, &target, &op, APICode(operation), 1);
}

GSErrCode Unlink(const API_Guid& target, const API_Guid& op)
{
    return Slot<HostProc_Element_SolidLink_Remove>(Slot_Element_SolidLink_Remove)(0, &target,
                                                                                    &op);
}

// The target's links as GetOperators lists them; the error when it refuses.
GSErrCode Operators(const API_Guid& target, std::vector<API_SolidLinkInfo>* out)
{
    GSHandle links = nullptr;
    Int32 count = 0;
    out->clear();
    const GSErrCode err = Slot<HostProc_Element_SolidLink_GetOperators>(
        Slot_Element_SolidLink_GetOperators)(0, &target, &links, &count);
    if (err == NoError) {
        const auto* records = reinterpret_cast<const API_SolidLinkInfo*>(*links);
        out->assign(records, records + count);
    }
    BMKillHandle(&links);
    return err;
}

// The quantities call's volume; NaN when it refuses.
double Volume(const API_Guid& guid)
{
    double volume = std::numeric_limits<double>::quiet_NaN();
    StandIn::ElementVolume(guid, &volume);
    return volume;
}

GSErrCode Delete(const API_Guid& guid)
{
    GSErrCode err = NoError;
    StandIn::UserAction("delete", [&] {
        err = StandIn::DeleteElements({guid});
        return err == NoError;
    });
    return err;
}

class SolidLinkModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_table_testing::FreshHost();
        file_ = std::filesystem::temp_directory_path() /
                ("glebixon-links-" + std::to_string(::getpid()) + ".json");
    }
    void TearDown() override
    {
        std::filesystem::remove(file_);
        scenario_failures::FailOnUnreported();
    }
    // The terrain carved by a slab above it and added to by a slab beside it, in one step.
    void Build(const Place& at)
    {
        terrain = Mesh(at);
        cutter = Slab(at.x0 + 20, at.y0 + 20, 20.0);
        beside = Slab(at.x0 + 200, at.y0 + 20, 5.0);
        ASSERT_TRUE(StandIn::UserAction("link", [&] {
            return Link(terrain, cutter, "SSUD") == NoError &&
                   Link(terrain, beside, "SADD") == NoError;
        }));
    }
    // The check on a fresh host at each place (the site built first when build is set), with
    // the volumes' tolerance there.
    void AtEachPlace(bool build, const std::function<void(const Place&, double)>& check)
    {
        for (const Place& at : kPlaces) {
            SCOPED_TRACE(at.name);
            host_table_testing::FreshHost();
            if (build)
                Build(at);
            check(at, at.tolerance * kTerrainVolume);
        }
    }
    std::string SavedText() const
    {
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& text) const { std::ofstream(file_) << text; }

    std::filesystem::path file_;
    API_Guid terrain = APINULLGuid, cutter = APINULLGuid, beside = APINULLGuid;
};

TEST_F(SolidLinkModelTest, QuantitiesVolumeIsTheBodysWithItsLinks)
{
    AtEachPlace(false, [&](const Place& at, double tolerance) {
        terrain = Mesh(at);
        EXPECT_NEAR(Volume(terrain), kTerrainVolume, tolerance);
        cutter = Slab(at.x0 + 20, at.y0 + 20, 20.0);
        EXPECT_NEAR(Volume(cutter), kSlabVolume, tolerance);
        ASSERT_TRUE(StandIn::UserAction("cut", [&] { return Link(terrain, cutter, "SSUD") == 0; }));
        EXPECT_NEAR(Volume(terrain), kTerrainVolume - kColumnVolume, tolerance);
        beside = Slab(at.x0 + 200, at.y0 + 20, 5.0);
        ASSERT_TRUE(StandIn::UserAction("add", [&] { return Link(terrain, beside, "SADD") == 0; }));
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);
        // The operator's own body is not carved.
        EXPECT_NEAR(Volume(cutter), kSlabVolume, tolerance);
    });
}

TEST_F(SolidLinkModelTest, QuantitiesCallAnswersWhatTheMaskAsksAndRefusesBadInput)
{
    Build(kPlaces[0]);
    const auto call = Slot<HostProc_Element_GetQuantities>(Slot_Element_GetQuantities);
    const API_QuantityPar params{1e-5, {}};
    API_ElementQuantity quantity{};
    quantity.volume = -1.0;
    API_Quantities quantities{&quantity};
    API_QuantitiesMask mask;
    std::memset(&mask, 0, sizeof(mask));
    // Nothing asked: nothing written.
    EXPECT_EQ(call(0, &terrain, &params, &quantities, &mask), NoError);
    EXPECT_EQ(quantity.volume, -1.0);
    // One byte of the field asks for it.
    reinterpret_cast<UInt8*>(&mask.elements.volume)[7] = 1;
    EXPECT_EQ(call(0, &terrain, &params, &quantities, &mask), NoError);
    EXPECT_NEAR(quantity.volume, kTerrainVolume - kColumnVolume + kSlabVolume, 1e-6);
    EXPECT_EQ(call(0, &terrain, nullptr, &quantities, &mask), NoError) << "no parameters";
    // An element without a body measures 0.
    const API_Guid hotspot = project_builders::AddHotspot().header.guid;
    EXPECT_EQ(call(0, &hotspot, &params, &quantities, &mask), NoError);
    EXPECT_EQ(quantity.volume, 0.0);
    const API_Guid none = APINULLGuid;
    EXPECT_EQ(call(0, &none, &params, &quantities, &mask), APIERR_BADID);
    EXPECT_EQ(call(0, &terrain, &params, nullptr, &mask), APIERR_BADPARS);
    API_Quantities nowhere{nullptr};
    EXPECT_EQ(call(0, &terrain, &params, &nowhere, &mask), APIERR_BADPARS);
    EXPECT_EQ(call(0, &terrain, &params, &quantities, nullptr), APIERR_BADPARS);
    // A mesh without a model: the model's error.
    API_Element flat = Record(API_MeshID, 1);
    terrain_shapes::Terrain collinear{{{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}, {}, {}};
    ASSERT_TRUE(StandIn::UserAction("mesh", [&] {
        return StandIn::CreateStoredElement(&flat, stored_memos::MemoOf(collinear)) == NoError;
    }));
    EXPECT_EQ(call(0, &flat.header.guid, &params, &quantities, &mask), APIERR_BADPOLYGON);
}

TEST_F(SolidLinkModelTest, LinksMadeInAStepAreUndoneAndRedoneWithIt)
{
    AtEachPlace(false, [&](const Place& at, double tolerance) {
        terrain = Mesh(at);
        cutter = Slab(at.x0 + 20, at.y0 + 20, 20.0);
        beside = Slab(at.x0 + 200, at.y0 + 20, 5.0);
        const std::string unlinked = StandIn::SolidLinksFileText();
        ASSERT_TRUE(StandIn::UserAction("link", [&] {
            return Link(terrain, cutter, "SSUD") == NoError &&
                   Link(terrain, beside, "SADD") == NoError;
        }));
        const std::string linked = StandIn::SolidLinksFileText();
        std::vector<API_SolidLinkInfo> links;
        ASSERT_EQ(Operators(terrain, &links), NoError);
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(links[0].operatorGuid, cutter);
        EXPECT_EQ(links[1].operatorGuid, beside);
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);

        ASSERT_TRUE(StandIn::Undo());
        EXPECT_EQ(Operators(terrain, &links), APIERR_GENERAL);
        EXPECT_EQ(StandIn::SolidLinksFileText(), unlinked) << "the time counter too";
        EXPECT_NEAR(Volume(terrain), kTerrainVolume, tolerance);
        ASSERT_TRUE(StandIn::Redo());
        EXPECT_EQ(StandIn::SolidLinksFileText(), linked);
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);

        // A removal is a step of its own.
        ASSERT_TRUE(StandIn::UserAction("unlink", [&] { return Unlink(terrain, cutter) == 0; }));
        EXPECT_NEAR(Volume(terrain), kTerrainVolume + kSlabVolume, tolerance);
        ASSERT_TRUE(StandIn::Undo());
        EXPECT_EQ(StandIn::SolidLinksFileText(), linked);
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);
    });
}

TEST_F(SolidLinkModelTest, StepsThatEndWithTheLinksTheyBeganWithLeaveNothing)
{
    Build(kPlaces[1]);
    const std::string before = StandIn::SolidLinksFileText();
    const Int32 depth = StandIn::UndoDepth();
    struct Case {
        const char* name;
        std::function<bool()> body;
    };
    const Case cases[] = {
        {"made and removed",
         [&] { return Link(beside, cutter, "SSUU") == 0 && Unlink(beside, cutter) == 0; }},
        // A probe: a slab made, linked, read and deleted with its link left behind.
        {"operator made and deleted",
         [&] {
             API_Element slab = Record(API_SlabID, 0);
             slab.slab.thickness = 1.0;
             slab.slab.level = 30.0;
             const std::vector<API_Coord> coords{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}};
             StandIn::StoredMemo memo;
             memo.parts[StandIn::MemoCoords] = BytesOf(coords);
             memo.parts[StandIn::MemoPends] = BytesOf(std::vector<Int32>{0, 4});
             memo.parts[StandIn::MemoArcs] = StandIn::Bytes{};
             const bool made = StandIn::CreateStoredElement(&slab, std::move(memo)) == NoError;
             const API_Guid probe = slab.header.guid;
             return made && Link(terrain, probe, "SSUD") == NoError &&
                    StandIn::DeleteElements({probe}) == NoError;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StandIn::UserAction(c.name, c.body));
        EXPECT_EQ(StandIn::UndoDepth(), depth);
        EXPECT_EQ(StandIn::SolidLinksFileText(), before);
    }
}

TEST_F(SolidLinkModelTest, LinksOutsideAStepAreRefused)
{
    Build(kPlaces[0]);
    const std::string before = StandIn::SolidLinksFileText();
    EXPECT_EQ(Link(beside, cutter, "SSUU"), APIERR_NOTINUNDOSTEP);
    EXPECT_EQ(Unlink(terrain, cutter), APIERR_NOTINUNDOSTEP);
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 2u);
    EXPECT_EQ(StandIn::SolidLinksFileText(), before);
    // What is wrong with the call comes first.
    const API_Guid none = APINULLGuid;
    EXPECT_EQ(Link(terrain, none, "SSUU"), APIERR_BADID);
    EXPECT_EQ(Link(terrain, cutter, "SSUD"), APIERR_LINKEXIST);
    EXPECT_EQ(Unlink(beside, cutter), APIERR_GENERAL);
}

TEST_F(SolidLinkModelTest, ADeletedOperatorsLinkIsListedDeadAndComesBackWithIt)
{
    AtEachPlace(true, [&](const Place& at, double tolerance) {
        ASSERT_EQ(Delete(cutter), NoError);
        // Listed, its GUID naming no element; the body ignores it.
        std::vector<API_SolidLinkInfo> links;
        ASSERT_EQ(Operators(terrain, &links), NoError);
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(links[0].operatorGuid, cutter);
        EXPECT_EQ(StandIn::FindElement(cutter), nullptr);
        const std::vector<StandIn::SolidLinkEntry> entries = StandIn::SolidLinkEntries(terrain);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_TRUE(entries[0].dead);
        EXPECT_FALSE(entries[1].dead);
        EXPECT_EQ(StandIn::LinksOf(terrain).size(), 1u);
        EXPECT_NEAR(Volume(terrain), kTerrainVolume + kSlabVolume, tolerance);
        // Undoing the deletion carves the terrain again.
        ASSERT_TRUE(StandIn::Undo());
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);
        ASSERT_TRUE(StandIn::Redo());
        // A new link is made beside the dead one, which stays until the add-on removes it.
        const API_Guid again = Slab(at.x0 + 20, at.y0 + 20, 20.0);
        ASSERT_TRUE(
            StandIn::UserAction("relink", [&] { return Link(terrain, again, "SSUD") == 0; }));
        EXPECT_EQ(StandIn::SolidLinkEntries(terrain).size(), 3u);
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);
        ASSERT_TRUE(StandIn::UserAction("stale", [&] { return Unlink(terrain, cutter) == 0; }));
        EXPECT_EQ(StandIn::SolidLinkEntries(terrain).size(), 2u);
        ASSERT_TRUE(StandIn::Undo());
        EXPECT_EQ(StandIn::SolidLinkEntries(terrain).size(), 3u);

        // A deleted target's links are listed for nothing, and come back with it.
        ASSERT_EQ(Delete(terrain), NoError);
        EXPECT_TRUE(StandIn::SolidLinkEntries(terrain).empty());
        EXPECT_EQ(Operators(terrain, &links), APIERR_GENERAL);
        EXPECT_FALSE(StandIn::UserAction("unlink", [&] { return Unlink(terrain, beside) == 0; }));
        ASSERT_TRUE(StandIn::Undo());
        EXPECT_EQ(StandIn::SolidLinkEntries(terrain).size(), 3u);
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);
    });
}

TEST_F(SolidLinkModelTest, ASavedProjectKeepsItsLinksAndItsCarvedBodies)
{
    AtEachPlace(true, [&](const Place&, double tolerance) {
        const std::string links = StandIn::SolidLinksFileText();
        std::string error;
        ASSERT_TRUE(StandIn::SaveProjectFile(file_.string(), &error)) << error;
        StandIn::NewProject();
        EXPECT_NE(StandIn::SolidLinksFileText(), links);
        ASSERT_TRUE(StandIn::OpenProjectFile(file_.string(), &error)) << error;
        EXPECT_EQ(StandIn::SolidLinksFileText(), links);
        EXPECT_NEAR(Volume(terrain), kCarved, tolerance);

        // Dead links are dropped on opening (no undo can bring their elements back); the time
        // counter is kept.
        ASSERT_EQ(Delete(cutter), NoError);
        ASSERT_TRUE(StandIn::SaveProjectFile(file_.string(), &error)) << error;
        ASSERT_TRUE(StandIn::OpenProjectFile(file_.string(), &error)) << error;
        const std::vector<StandIn::SolidLinkEntry> entries = StandIn::SolidLinkEntries(terrain);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].operatorGuid, beside);
        EXPECT_EQ(StandIn::SolidLinks().nextTime, 3u);
        EXPECT_NEAR(Volume(terrain), kTerrainVolume + kSlabVolume, tolerance);
    });
}

TEST_F(SolidLinkModelTest, ProjectFilesOfLinksAreCheckedAndOldOnesRead)
{
    Build(kPlaces[0]);
    std::string error;
    ASSERT_TRUE(StandIn::SaveProjectFile(file_.string(), &error)) << error;
    const nlohmann::json saved = nlohmann::json::parse(SavedText());
    ASSERT_EQ(saved.at("solidLinks").size(), 2u);
    EXPECT_EQ(saved["solidLinks"][0]["operation"], "SSUD");

    // A file written before links were kept has none.
    nlohmann::json old = saved;
    old.erase("solidLinks");
    old.erase("nextLinkTime");
    Write(old.dump());
    ASSERT_TRUE(StandIn::OpenProjectFile(file_.string(), &error)) << error;
    EXPECT_TRUE(StandIn::SolidLinks().links.empty());
    EXPECT_NEAR(Volume(terrain), kTerrainVolume, 1e-6);

    // A counter behind the links' times moves above them.
    nlohmann::json behind = saved;
    behind["nextLinkTime"] = 1;
    Write(behind.dump());
    ASSERT_TRUE(StandIn::OpenProjectFile(file_.string(), &error)) << error;
    EXPECT_EQ(StandIn::SolidLinks().nextTime, 3u);

    struct Bad {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* message;
    };
    const Bad bads[] = {
        {"unknown operation", [](nlohmann::json& j) { j["solidLinks"][0]["operation"] = "SSXX"; },
         "unknown operation SSXX"},
        {"to itself",
         [](nlohmann::json& j) { j["solidLinks"][0]["operator"] = j["solidLinks"][0]["target"]; },
         "to itself"},
        {"twice", [](nlohmann::json& j) { j["solidLinks"][1] = j["solidLinks"][0]; },
         "given twice"},
        {"no time", [](nlohmann::json& j) { j["solidLinks"][0].erase("time"); }, "bad project"},
    };
    const std::string links = StandIn::SolidLinksFileText();
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.name);
        nlohmann::json edited = saved;
        bad.edit(edited);
        Write(edited.dump());
        EXPECT_FALSE(StandIn::OpenProjectFile(file_.string(), &error));
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
        EXPECT_EQ(StandIn::SolidLinksFileText(), links) << "the open project stays";
    }
}

TEST_F(SolidLinkModelTest, HeldLinkTimeGivesOneTimeAndRisingSubTimes)
{
    Build(kPlaces[0]);
    const API_Guid a = Slab(300, 0, 1.0), b = Slab(320, 0, 1.0), c = Slab(340, 0, 1.0);
    // Sub-times across the sign bit stay in unsigned order.
    StandIn::HoldLinkTime(true, 0x7FFFFFFF);
    ASSERT_TRUE(StandIn::UserAction("same time", [&] {
        return Link(a, b, "SADD") == 0 && Link(a, c, "SADD") == 0 && Link(b, c, "SADD") == 0;
    }));
    StandIn::HoldLinkTime(false);
    ASSERT_TRUE(StandIn::UserAction("later", [&] { return Link(b, a, "SADD") == 0; }));
    std::vector<API_SolidLinkInfo> ofA, ofB;
    ASSERT_EQ(Operators(a, &ofA), NoError);
    ASSERT_EQ(Operators(b, &ofB), NoError);
    ASSERT_EQ(ofA.size(), 2u);
    ASSERT_EQ(ofB.size(), 2u);
    EXPECT_EQ(ofA[0].time, 3u);  // after the fixture's two links
    EXPECT_EQ(ofA[1].time, 3u);
    EXPECT_EQ(ofA[0].subTime, 0x7FFFFFFFu);
    EXPECT_EQ(ofA[1].subTime, 0x80000000u);
    EXPECT_EQ(ofB[0].operatorGuid, c);
    EXPECT_EQ(ofB[0].time, 3u);
    EXPECT_EQ(ofB[0].subTime, 0x80000001u);
    EXPECT_EQ(ofB[1].operatorGuid, a);
    EXPECT_EQ(ofB[1].time, 4u);
    EXPECT_EQ(ofB[1].subTime, 0u);
}

}  // namespace
