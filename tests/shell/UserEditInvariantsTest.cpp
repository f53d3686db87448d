// tests/shell/UserEditInvariantsTest.cpp - the user's edits with the host's own tools on a site
// at projected coordinates, with both add-on builds loaded as the host loads them: after every
// action, and after its undo and redo, the terrains' site objects still hold together (see
// tests/terrain/SiteInvariants.h); an action and all the add-on does after it undo in one step,
// and undo and redo give back the project exactly as it was.
//
// A table runs every edit kind, copy and paste, and deletion on each kind of element of the
// site; a random run applies a few hundred random actions, undos and redos. Its seed is fixed;
// GLEBIXON_EDIT_SEED sets another, and a failure prints the seed and the step.
#include "tests/terrain/SiteFixture.h"
#include "tests/terrain/SiteInvariants.h"

#include "StandIn.h"
#include "StandInModel.h"
#include "hostcalls/ModelCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using site_invariants::SiteInvariantsHold;
using site_invariants::TakeSiteSnapshot;

constexpr double X0 = 512000.0;
constexpr double Y0 = 6600000.0;

// The project's elements, every record byte by byte, by GUID; under the null GUID the solid
// links as the project file holds them.
using Fingerprint = std::map<API_Guid, std::vector<UInt8>, site_invariants::GuidLess>;

Fingerprint TakeFingerprint()
{
    Fingerprint print;
    for (const API_Guid& guid : StandIn::ElementList()) {
        API_Element element{};
        if (StandIn::GetElement(guid, &element))
            print[guid].assign(element.bytes, element.bytes + sizeof(element.bytes));
    }
    const std::string links = StandIn::SolidLinksFileText();
    print[APINULLGuid].assign(links.begin(), links.end());
    return print;
}

std::string Named(const API_Guid& guid)
{
    return guid == APINULLGuid ? "solid links" : site_invariants::Text(guid);
}

// What differs between two fingerprints, for a failure message.
std::string Difference(const Fingerprint& want, const Fingerprint& got)
{
    std::string text;
    for (const auto& [guid, bytes] : want) {
        const auto at = got.find(guid);
        if (at == got.end())
            text += "missing " + Named(guid) + "\n";
        else if (at->second != bytes)
            text += "changed " + Named(guid) + "\n";
    }
    for (const auto& [guid, bytes] : got)
        if (want.find(guid) == want.end())
            text += "extra " + Named(guid) + "\n";
    return text;
}

enum class Act { Edit, CopyPaste, Delete };

struct Action {
    const char* name;
    Act act;
    API_EditPars pars;
    bool changesLevel;  // an elevation or vertical stretch of a terrain is the user's own
};

const std::vector<Action>& Actions()
{
    static const std::vector<Action> actions = {
        {"drag", Act::Edit, StandIn::DragParams(25.0, -40.0), false},
        {"rotate", Act::Edit, StandIn::RotateParams(X0, Y0, std::numbers::pi / 6), false},
        {"mirror", Act::Edit, StandIn::MirrorParams(X0 + 50, Y0, X0 + 50, Y0 + 1), false},
        {"elevate", Act::Edit, StandIn::ElevateParams(1.5), true},
        {"stretch", Act::Edit, StandIn::StretchParams(10.0, 0.0), false},
        {"stretch vertically", Act::Edit, StandIn::VerticalStretchParams(0.5), true},
        {"resize", Act::Edit, StandIn::ResizeParams(X0, Y0, 1.5), false},
        {"copy and paste", Act::CopyPaste, {}, false},
        {"delete", Act::Delete, {}, false},
    };
    return actions;
}

// A stretch's fence: the eastern half of the first terrain and beyond.
constexpr StandIn::EditFence EastFence{X0 + 50, Y0 - 1000, X0 + 1000, Y0 + 1000};

class UserEdits : public SiteFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        SiteFixture::SetUp();
        prefs_ = std::filesystem::temp_directory_path() /
                 ("glebixon-edits-" + std::to_string(::getpid()) + "-" + GetParam());
        std::filesystem::remove_all(prefs_);
        std::filesystem::create_directories(prefs_);
        StandIn::HostEnvironment().prefsFolder = prefs_.string();
        BuildSite();
        std::string error;
        ASSERT_TRUE(addOn_.Load(std::string(GLEBIXON_BUILD_DIR) + "/" + GetParam(), &error))
            << error;
        ASSERT_TRUE(addOn_.Start(&error)) << error;
        // This test's own calls go through the host beside the add-on's.
        HostInterface::SetToken(addOn_.Token());
        // The road's cut and fill bodies carve and fill the terrain, as the road tool links them.
        LinkCutFill(cut_, fill_);
        for (const API_Guid& guid : StandIn::ElementList())
            StandIn::ObserveElement(guid);
    }
    void TearDown() override
    {
        addOn_.Unload();
        HostInterface::ClearToken();
        SiteFixture::TearDown();
        std::filesystem::remove_all(prefs_);
    }

    // Two terrains, each with its contour object; on the first a road (result, fill and cut
    // body), two survey points joined by a break line, a freed road copy, a slope range.
    void BuildSite()
    {
        terrain = Terrain(X0, Y0);
        other = Terrain(X0 + 1000, Y0);
        contour = Site("GX3_CONTOURLINES", ElemKindContourLines, &terrain, X0 + 10, Y0 + 10);
        Site("GX3_CONTOURLINES", ElemKindContourLines, &other, X0 + 1010, Y0 + 10);
        result = Site("GX3_ROAD", ElemKindRoad, &terrain, X0 + 30, Y0 + 30,
                      {{"operatore", 0, "result"}});
        const API_Element fill = Site("GX3_ROAD", ElemKindRoad, &terrain, X0 + 30, Y0 + 30,
                                      {{"operatore", 0, "fill"}});
        const API_Element cut = Site("GX3_ROAD", ElemKindRoad, &terrain, X0 + 30, Y0 + 30,
                                     {{"operatore", 0, "cut"}});
        fill_ = fill.header.guid;
        cut_ = cut.header.guid;
        for (const API_Element* body : {static_cast<const API_Element*>(&result), &fill, &cut})
            LinkBody(ElemKindRoad, *body, result.header.guid, fill.header.guid, cut.header.guid,
                     terrain.header.guid);
        Site("GX3_ROAD", ElemKindRoad, nullptr, X0 + 60, Y0 + 20, {{"operatore", 0, "result"}});
        Site("GX4_SLOPE_RANGE", ElemKindSlopeRange, nullptr, X0 + 20, Y0 + 20);
        point = Tagged(API_HotspotID, ElemKindPoint, {{X0 + 20, Y0 + 20, 100.5}});
        Tagged(API_HotspotID, ElemKindPoint, {{X0 + 60, Y0 + 50, 101.5}});
        line = Tagged(API_LineID, ElemKindBreakLine, {{X0 + 20, Y0 + 20, 0}, {X0 + 60, Y0 + 50, 0}});
    }
    void LinkCutFill(const API_Guid& cut, const API_Guid& fill)
    {
        ASSERT_TRUE(StandIn::UserAction("links", [&] {
            return ACAPI_Element_SolidLink_Create(terrain.header.guid, cut, APICode("SSUU"), 1) ==
                       NoError &&
                   ACAPI_Element_SolidLink_Create(terrain.header.guid, fill, APICode("SADD"),
                                                  1) == NoError;
        }));
    }
    // A plateau triple on the first terrain, linked as the plateau tool links it.
    void AddPlateau()
    {
        plateau = Site("GX3_PLATEAU", ElemKindPlateau, &terrain, X0 + 60, Y0 + 50,
                       {{"operatore", 0, "result"}});
        const API_Element fill = Site("GX3_PLATEAU", ElemKindPlateau, &terrain, X0 + 60, Y0 + 50,
                                      {{"operatore", 0, "fill"}});
        const API_Element cut = Site("GX3_PLATEAU", ElemKindPlateau, &terrain, X0 + 60, Y0 + 50,
                                     {{"operatore", 0, "cut"}});
        plateauFill_ = fill.header.guid;
        plateauCut_ = cut.header.guid;
        for (const API_Element* body : {static_cast<const API_Element*>(&plateau), &fill, &cut})
            LinkBody(ElemKindPlateau, *body, plateau.header.guid, plateauFill_, plateauCut_,
                     terrain.header.guid);
        LinkCutFill(plateauCut_, plateauFill_);
        for (const API_Guid& guid : {plateau.header.guid, plateauFill_, plateauCut_})
            StandIn::ObserveElement(guid);
    }
    static API_Guid Tagged(Int16 type, Int32 kind, const std::vector<API_Coord3D>& points)
    {
        API_Guid guid = APINULLGuid;
        EXPECT_TRUE(StandIn::UserAction("draw", [&] {
            guid = StandIn::DrawElement(type, points);
            return guid != APINULLGuid;
        }));
        API_Elem_Head head{};
        head.typeID = type;
        head.guid = guid;
        ElemInfo info;
        ResetElemInfo(info);
        EXPECT_TRUE(StandIn::UserAction("tag", [&] { return WriteElemTag(info, kind, head); }));
        return guid;
    }

    static bool IsTerrain(const API_Guid& guid)
    {
        API_Element element{};
        return StandIn::GetElement(guid, &element) && element.header.typeID == API_MeshID;
    }
    static bool IsContourObject(const API_Guid& guid)
    {
        API_Elem_Head head{};
        head.typeID = API_ObjectID;
        head.guid = guid;
        ElemInfo info;
        return ReadElemTagDirect(info, ElemKindContourLines, head);
    }

    // What the user's action itself does, which the invariants leave to the user: the deleted
    // elements (a triple body takes its partners along), the terrains raised, the contour objects
    // moved.
    struct Exemptions {
        std::vector<API_Guid> deleted, raised, moved;
    };
    static Exemptions ExemptionsOf(const Action& action, const std::vector<API_Guid>& guids)
    {
        Exemptions x;
        for (const API_Guid& guid : guids) {
            if (action.act == Act::Delete) {
                x.deleted.push_back(guid);
                API_Elem_Head head{};
                head.typeID = API_ObjectID;
                head.guid = guid;
                for (const Int32 kind : {ElemKindRoad, ElemKindPlateau}) {
                    ElemInfo info;
                    if (ReadElemTagDirect(info, kind, head))
                        for (const MV_String* link :
                             {&info.resultLink, &info.fillLink, &info.cutLink})
                            x.deleted.push_back(GuidFromText(*link));
                }
            }
            if (action.changesLevel && IsTerrain(guid))
                x.raised.push_back(guid);
            if (action.act == Act::Edit && IsContourObject(guid))
                x.moved.push_back(guid);
        }
        return x;
    }

    // Runs the action on the elements as one user action, then checks what must hold after it
    // against the snapshot taken before it; fails when the host refused the action. stepped: an
    // undo step was made (an action that changed nothing makes none).
    // movedBefore: contour objects the user moved in earlier actions.
    static ::testing::AssertionResult Apply(const Action& action,
                                            const std::vector<API_Guid>& guids, bool& stepped,
                                            std::vector<API_Guid>* movedBefore = nullptr)
    {
        const Fingerprint unchanged = TakeFingerprint();
        const site_invariants::SiteSnapshot before = TakeSiteSnapshot();
        const Int32 depth = StandIn::UndoDepth();
        Exemptions x = ExemptionsOf(action, guids);
        if (movedBefore != nullptr) {
            movedBefore->insert(movedBefore->end(), x.moved.begin(), x.moved.end());
            x.moved = *movedBefore;
        }
        const bool done = StandIn::UserAction(action.name, [&] {
            switch (action.act) {
            case Act::Edit:
                return StandIn::EditElements(guids, action.pars,
                                             action.pars.typeID == APICode("STRE") ? &EastFence
                                                                                   : nullptr) ==
                       NoError;
            case Act::CopyPaste: return StandIn::CopyPasteElements(guids, 200.0, 0.0) == NoError;
            case Act::Delete: return StandIn::DeleteElements(guids) == NoError;
            }
            return false;
        });
        if (!done)
            return ::testing::AssertionFailure() << "the host refused " << action.name;
        stepped = StandIn::UndoDepth() == depth + 1;
        if (!stepped && Difference(unchanged, TakeFingerprint()).empty())
            return ::testing::AssertionSuccess();
        if (!stepped)
            return ::testing::AssertionFailure()
                   << action.name << " took " << StandIn::UndoDepth() - depth << " undo steps";
        return SiteInvariantsHold(before, x.deleted, x.raised, x.moved);
    }

    // Undo gives back before, redo gives back after; the invariants hold after each (the
    // user's own moves of contour objects left aside).
    static ::testing::AssertionResult UndoRedo(const Fingerprint& before, const Fingerprint& after,
                                               const std::vector<API_Guid>& moved)
    {
        const site_invariants::SiteSnapshot base = TakeSiteSnapshot();
        if (!StandIn::Undo())
            return ::testing::AssertionFailure() << "undo refused";
        if (const std::string d = Difference(before, TakeFingerprint()); !d.empty())
            return ::testing::AssertionFailure() << "undo left:\n" << d;
        if (!StandIn::Redo())
            return ::testing::AssertionFailure() << "redo refused";
        if (const std::string d = Difference(after, TakeFingerprint()); !d.empty())
            return ::testing::AssertionFailure() << "redo left:\n" << d;
        return SiteInvariantsHold(base, {}, {}, moved);
    }

    StandIn::AddOn addOn_;
    std::filesystem::path prefs_;
    API_Element terrain{}, other{}, contour{}, result{}, plateau{};
    API_Guid point = APINULLGuid, line = APINULLGuid;
    API_Guid fill_ = APINULLGuid, cut_ = APINULLGuid;
    API_Guid plateauFill_ = APINULLGuid, plateauCut_ = APINULLGuid;
};

// The plateau and road bodies of the fixture have no outline: whatever evaluates the terrain's
// model (a stretch or a resize redraws its contour lines from it) meets their script failures,
// and only those are taken here.
void TakeOutlinelessPlateauFailures()
{
    static const std::set<std::string> expected = {
        "GX3_PLATEAU 3D script: line 1: NATIVE: the outline has 1 points, at least 3 are needed",
        "GX3_ROAD 3D script: line 1: NATIVE: \"perimetro_base_SX\" has 1 points, at least 2 are "
        "needed"};
    for (const std::string& failure : StandIn::TakeScenarioFailures())
        EXPECT_EQ(expected.count(failure), 1u) << failure;
}

// Every action on each kind of element of the site, undone and redone, then undone again so
// that the next starts from the same site.
TEST_P(UserEdits, EveryActionOnEveryKindKeepsTheSiteWhole)
{
    AddPlateau();
    const std::pair<const char*, API_Guid> targets[] = {
        {"terrain", terrain.header.guid}, {"survey point", point},
        {"break line", line},             {"contour object", contour.header.guid},
        {"road result", result.header.guid},
        {"plateau result", plateau.header.guid}, {"plateau cut", plateauCut_},
        {"plateau fill", plateauFill_},
    };
    const Fingerprint site = TakeFingerprint();
    for (const auto& [what, guid] : targets)
        for (const Action& action : Actions()) {
            SCOPED_TRACE(std::string(action.name) + " on the " + what);
            bool stepped = false;
            ASSERT_TRUE(Apply(action, {guid}, stepped));
            if (!stepped)
                continue;
            const Fingerprint after = TakeFingerprint();
            EXPECT_TRUE(UndoRedo(site, after, ExemptionsOf(action, {guid}).moved));
            TakeOutlinelessPlateauFailures();
            ASSERT_TRUE(StandIn::Undo());
            ASSERT_EQ(Difference(site, TakeFingerprint()), "");
        }
}

// A few hundred random actions on random parts of the site, undos and redos; after each the
// site holds together, and undo and redo give back exactly what was there.
TEST_P(UserEdits, RandomActionsUndosAndRedosKeepTheSiteWhole)
{
    unsigned seed = 20261227;
    if (const char* text = std::getenv("GLEBIXON_EDIT_SEED"))
        seed = unsigned(std::strtoul(text, nullptr, 10));
    std::mt19937 random(seed);
    const auto pick = [&](size_t n) { return size_t(random() % n); };
    struct Step {
        Fingerprint before, after;
    };
    std::vector<Step> undos, redos;
    // Contour objects the user moved away from their terrains stay where the user put them.
    std::vector<API_Guid> movedByUser;
    // Every step stays undoable.
    StandIn::UndoLimits limits = StandIn::CurrentUndoLimits();
    limits.steps = 1000;
    StandIn::SetUndoLimits(limits);
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
        TakeOutlinelessPlateauFailures();
        // Undo (roll 0, 1) or redo (roll 2) gives back the project before or after its step.
        const size_t roll = pick(10);
        const bool undo = roll < 2 && !undos.empty();
        if (undo || (roll == 2 && !redos.empty())) {
            std::vector<Step>& from = undo ? undos : redos;
            std::vector<Step>& to = undo ? redos : undos;
            ASSERT_TRUE(undo ? StandIn::Undo() : StandIn::Redo());
            ASSERT_EQ(Difference(undo ? from.back().before : from.back().after, TakeFingerprint()),
                      "");
            to.push_back(from.back());
            from.pop_back();
            continue;
        }
        // One to three elements of the add-on's kinds; deletions are rarer, so that the site
        // does not run dry.
        std::vector<API_Guid> candidates;
        for (const API_Guid& guid : StandIn::ElementList()) {
            API_Element element{};
            StandIn::GetElement(guid, &element);
            if (element.header.typeID == API_MeshID || element.header.typeID == API_ObjectID ||
                element.header.typeID == API_HotspotID || element.header.typeID == API_LineID)
                candidates.push_back(guid);
        }
        if (candidates.empty())
            break;
        std::vector<API_Guid> chosen;
        for (size_t n = 1 + pick(3); n > 0; --n) {
            const API_Guid guid = candidates[pick(candidates.size())];
            if (std::find(chosen.begin(), chosen.end(), guid) == chosen.end())
                chosen.push_back(guid);
        }
        const std::vector<Action>& actions = Actions();
        const Action& action = actions[pick(pick(4) == 0 ? actions.size() : actions.size() - 1)];
        std::string names = action.name;
        for (const API_Guid& guid : chosen)
            names += " " + site_invariants::Text(guid);
        SCOPED_TRACE(names);
        const Fingerprint before = TakeFingerprint();
        bool stepped = false;
        ASSERT_TRUE(Apply(action, chosen, stepped, &movedByUser));
        if (!stepped)
            continue;
        undos.push_back({before, TakeFingerprint()});
        redos.clear();
        for (const API_Guid& guid : StandIn::ElementList())
            StandIn::ObserveElement(guid);
    }
    TakeOutlinelessPlateauFailures();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, UserEdits,
                         ::testing::Values("libglebixon22.so", "libglebixon21.so"));

}  // namespace
