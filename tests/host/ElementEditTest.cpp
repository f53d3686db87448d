// tests/host/ElementEditTest.cpp - the user's edits with the host's tools and the element
// table's edit call: every edit kind on every element type the add-on edits, at projected
// coordinates, with the batch the add-on is told (heads, parents, transformation), undo and
// redo, copies and paste.
#include "ElementEdit.h"
#include "GSRoot.h"
#include "Host.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "HostTableTesting.h"
#include "tests/testing/NearBytes.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

using host_table_testing::Slot;
using project_builders::Record;
using StandIn::Project;

// At this size neighbouring doubles lie about 1e-9 apart in y, so a rotation or mirror cannot be
// expected to land on the exact bits; Near allows 1e-6 for that reason.
constexpr double X0 = 512000.0;  // projected coordinates
constexpr double Y0 = 6600000.0;
constexpr double Pi = std::numbers::pi;

// What a handler saw of one event.
struct Seen {
    // The tests meet -1 at a batch's start, -2 at its end, 4 for an edited element and 1 for a new
    // copy.
    Int32 code;
    API_Guid guid;
    API_Element parent;  // zeroed when the host gives none
    // True when the host's call returned NoError; otherwise tran holds nothing to read.
    bool hasTran;
    API_ActTranPars tran;
};
// Handler appends here, and the list grows until someone clears it. UserEdit clears it before the
// edit; a test that calls UserAction directly has to clear it itself before it counts events.
std::vector<Seen> seen;
// Optional callback that a test sets to act during an event. Its lambdas capture locals by
// reference, so it must be emptied before those locals are used up.
std::function<void(Int32)> onEvent;

// Serves as both the new-element and the observer handler. It asks the host for the parent and the
// transformation while the event is still being delivered, and keeps copies, so tests can examine
// them after the batch has ended.
GSErrCode Handler(const API_NotifyElementType* note)
{
    Seen s{note->notifID, note->elemHead.guid, {}, false, {}};
    // Tests compare the parent byte for byte, so padding is cleared too, which empty braces do not
    // promise. The result of the call below is not looked at: a parent still zeroed means there
    // was none.
    std::memset(&s.parent, 0, sizeof(s.parent));
    Slot<HostProc_Notify_GetParentElement>(Slot_Notify_GetParentElement)(0, &s.parent, nullptr,
                                                                          0, nullptr);
    s.hasTran = Slot<HostProc_Notify_GetTranParams>(Slot_Notify_GetTranParams)(0, &s.tran) ==
                NoError;
    // Stored before the callback runs, because a callback reads the current event through
    // seen.back().
    seen.push_back(s);
    if (onEvent)
        onEvent(note->notifID);
    return NoError;
}

std::string ModelText()
{
    // Works on a copy, so zeroing the counters leaves the live project alone. With both at 0, two
    // states compare equal when they differ only in the next GUID or stamp to hand out.
    StandIn::ProjectState copy = Project();
    copy.nextGuid = 0;
    copy.nextStamp = 0;
    return StandIn::ProjectToJson(copy);
}

// The points an edit moves, in a fixed order per type: the record's points, then the memo's
// coordinates and mesh level points.
std::vector<API_Coord> Points(const API_Guid& guid)
{
    // The GUID must name an element that exists in the project; the pointer is used straight away.
    const StandIn::StoredElement* stored = StandIn::FindElement(guid);
    std::vector<API_Coord> points;
    const API_Element& e = stored->element;
    switch (e.header.typeID) {
    case API_HotspotID: points.push_back(e.hotspot.pos); break;
    case API_ObjectID: points.push_back(e.object.pos); break;
    case API_LineID: points = {e.line.begC, e.line.endC}; break;
    case API_ArcID:
    // Arcs and circles share one record, and only the centre counts as a point. Radius and angles
    // are checked separately in AnglesLevelsSizesAndHeightsFollowTheEdit.
    case API_CircleID: points.push_back(e.arc.origC); break;
    case API_TextID: points.push_back(e.text.loc); break;
    // Polylines, hatches, splines, meshes and slabs have no point taken from the record; theirs
    // all come from the memo below.
    default: break;
    }
    const auto& coords = stored->memo.parts[StandIn::MemoCoords];
    // A spline's points begin at entry 0; for the other types entry 0 is not a point and is passed
    // over.
    const size_t first = e.header.typeID == API_SplineID ? 0 : 1;
    // Reads whole records only. With four records stored, i runs 0 to 3 for a spline and 1 to 3
    // for a polygon; an element without coordinates skips the loop.
    for (size_t i = first; coords && (i + 1) * sizeof(API_Coord) <= coords->size(); ++i) {
        API_Coord c;
        // Copied out rather than cast, since a byte buffer promises no alignment for doubles.
        std::memcpy(&c, coords->data() + i * sizeof(API_Coord), sizeof(c));
        points.push_back(c);
    }
    const auto& levels = stored->memo.parts[StandIn::MemoLevelCoords];
    for (size_t at = 0; levels && at + sizeof(API_MeshLevelCoord) <= levels->size();
         at += sizeof(API_MeshLevelCoord)) {
        API_MeshLevelCoord l;
        std::memcpy(&l, levels->data() + at, sizeof(l));
        // The height is dropped: these points are compared in plan, where an elevation is expected
        // to change nothing.
        points.push_back({l.c.x, l.c.y});
    }
    return points;
}

// Returns a copy, so a record taken before an edit still shows the old values afterwards.
API_Element Element(const API_Guid& guid)
{
    return StandIn::FindElement(guid)->element;
}

// An element of each type the add-on edits, drawn by the user near (X0, Y0); the mesh gets two
// level points, the object a "ZZYZX" of 2.
API_Guid Draw(Int16 type)
{
    API_Guid guid = APINULLGuid;
    // Offsets (1, 2), (11, 2) and (11, 12) from the origin form a right-angled triangle. a lies
    // west of the stretch's limit at X0 + 6, b and c east of it, so a stretch moves some points
    // and leaves others.
    const API_Coord3D a{X0 + 1, Y0 + 2, 0}, b{X0 + 11, Y0 + 2, 0}, c{X0 + 11, Y0 + 12, 0};
    StandIn::UserAction("draw", [&] {
        const bool single = type == API_HotspotID || type == API_ObjectID || type == API_TextID;
        // Two-point types use a and b: the ends of a line, or the centre and a point on the curve,
        // which gives a radius of 10.
        const bool pair = type == API_LineID || type == API_ArcID || type == API_CircleID;
        guid = StandIn::DrawElement(type, single ? std::vector<API_Coord3D>{a}
                                          : pair ? std::vector<API_Coord3D>{a, b}
                                                 : std::vector<API_Coord3D>{a, b, c});
        StandIn::StoredElement* stored = StandIn::WritableElement(guid);
        if (type == API_MeshID) {
            // Both level points lie inside the triangle, whose long side runs along y = x + 1 in
            // offsets, and east of X0 + 6, so the stretch has to carry them along.
            const API_MeshLevelCoord levels[2] = {{{X0 + 8, Y0 + 4, 1.5}, 4, 0},
                                                  {{X0 + 9, Y0 + 5, 2.5}, 5, 0}};
            stored->memo.parts[StandIn::MemoLevelCoords] =
                StandIn::Bytes((const char*)levels, (const char*)levels + sizeof(levels));
            // Level and skirt start from different values, so a test can tell which of them an
            // edit changed.
            stored->element.mesh.level = 1.0;
            stored->element.mesh.skirtLevel = 3.0;
        }
        // A thickness of 0.3 grows to 0.8 in the vertical stretch by 0.5, and reaches zero in the
        // one by -0.3 that TheTableCallEditsAllOrNone expects to be refused.
        if (type == API_SlabID)
            stored->element.slab.thickness = 0.3, stored->element.slab.level = 0.0;
        if (type == API_ObjectID) {
            // Unequal ratios show whether a resize scales each one: 2 and 1 become 4 and 2.
            stored->element.object.xRatio = 2.0;
            stored->element.object.yRatio = 1.0;
            API_AddParType height;
            // The record is stored as raw bytes and later compared as such between twins, so
            // padding and the rest of the name must be zero.
            std::memset(&height, 0, sizeof(height));
            height.typeID = APIParT_Length;
            std::strcpy(height.name, "ZZYZX");
            height.value.real = 2.0;
            stored->memo.parts[StandIn::MemoParams] =
                StandIn::Bytes((const char*)&height, (const char*)&height + sizeof(height));
            stored->memo.paramArrays.assign(1, std::nullopt);
        }
        // The two angles are not symmetric about the vertical, so a mirror that forgot to exchange
        // begin and end would show.
        if (type == API_ArcID)
            stored->element.arc.begAng = 0.25, stored->element.arc.endAng = 1.0;
        if (type == API_PolyLineID) {
            // The first edge bulges.
            const API_PolyArc arc{1, 2, 0.5};
            stored->memo.parts[StandIn::MemoArcs] =
                StandIn::Bytes((const char*)&arc, (const char*)&arc + sizeof(arc));
        }
        return true;
    });
    return guid;
}

// These functions work out where a point should land without using the host's own edit code. This
// one matches DragParams(3.0, -4.0): offset (1, 2) goes to (4, -2).
API_Coord Drag(API_Coord p) { return {p.x + 3.0, p.y - 4.0}; }
// Offset (1, 2) goes to (-2, 1), a quarter turn counter-clockwise.
API_Coord Rotate(API_Coord p) { return {X0 - (p.y - Y0), Y0 + (p.x - X0)}; }  // 90 around (X0, Y0)
// An x offset of 1 becomes 9, since both lie 4 away from the axis at 5.
API_Coord Mirror(API_Coord p) { return {2 * (X0 + 5) - p.x, p.y}; }      // in x = X0 + 5
// Distances from (X0, Y0) double: offset (1, 2) goes to (2, 4).
API_Coord Resize(API_Coord p) { return {X0 + 2.0 * (p.x - X0), Y0 + 2.0 * (p.y - Y0)}; }
// For the kinds that act on heights only. The first test also compares map with this function to
// recognise them.
API_Coord Same(API_Coord p) { return p; }
// Stretch by (5, 0) of what lies east of X0 + 6.
API_Coord Stretch(API_Coord p) { return p.x >= X0 + 6 ? API_Coord{p.x + 5.0, p.y} : p; }

// One edit to try: what the host is asked for, where each point should end up, and the kind the
// notified transformation should carry.
struct EditCase {
    const char* name;
    API_EditPars pars;
    // A plain function pointer rather than std::function, because the tests compare it with Same
    // and Stretch.
    API_Coord (*map)(API_Coord);
    Int32 tranKind;
};

// The order is part of the contract: several tests pick cases by index (0 drag, 2 mirror, 3
// elevate, 4 stretch, 5 vertical stretch), and the table of expected transformations runs parallel
// to it. Add new kinds at the end, and extend that table with them.
std::vector<EditCase> EditCases()
{
    return {
        {"drag", StandIn::DragParams(3.0, -4.0), Drag, APIEdit_Drag},
        {"rotate", StandIn::RotateParams(X0, Y0, Pi / 2), Rotate, APIEdit_Rotate},
        {"mirror", StandIn::MirrorParams(X0 + 5, Y0, X0 + 5, Y0 + 7), Mirror, APIEdit_Mirror},
        {"elevate", StandIn::ElevateParams(1.25), Same, APIEdit_Elevate},
        {"stretch", StandIn::StretchParams(5.0, 0.0), Stretch, APIEdit_Stretch},
        {"vertical stretch", StandIn::VerticalStretchParams(0.5), Same, APIEdit_VertStretch},
        {"resize", StandIn::ResizeParams(X0, Y0, 2.0), Resize, APIEdit_Resize},
    };
}

// The west edge must stay equal to the limit in Stretch; the other edges lie far beyond everything
// Draw creates.
constexpr StandIn::EditFence kEastFence{X0 + 6, Y0 - 100, X0 + 100, Y0 + 100};

class ElementEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_table_testing::FreshHost();
        seen.clear();
        onEvent = nullptr;
        // Both hooks lead to the same function, so seen keeps new elements and edits of observed
        // ones in a single sequence.
        StandIn::Host().newElementHandler = Handler;
        StandIn::Host().observerHandler = Handler;
    }
    void TearDown() override
    {
        // Emptied first: the test body's locals are gone by now, and an event during the reset
        // must not reach a lambda that refers to them.
        onEvent = nullptr;
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        // A test that provokes a scenario failure on purpose has to fetch it with
        // TakeScenarioFailures before it ends, as TheTableCallEditsAllOrNone does.
        scenario_failures::FailOnUnreported();
    }
    // Runs one edit as one user action and hands back the host's error code. Events left from
    // drawing are cleared first, so seen holds this edit's events alone. Only a stretch is given a
    // fence.
    GSErrCode UserEdit(const std::vector<API_Guid>& guids, const EditCase& c)
    {
        GSErrCode err = NoError;
        seen.clear();
        StandIn::UserAction(c.name, [&] {
            // The assignment keeps the error code for the caller while the comparison tells
            // UserAction whether the step succeeded.
            return (err = StandIn::EditElements(
                        guids, c.pars, c.tranKind == APIEdit_Stretch ? &kEastFence : nullptr)) ==
                   NoError;
        });
        return err;
    }
};

bool Near(API_Coord a, API_Coord b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

// --- every kind on every type --------------------------------------------------------------------

TEST_F(ElementEditTest, EveryKindMovesEveryTypesPointsKeepsItsGuidAndUndoesExactly)
{
    // Eleven types under seven kinds give 77 rounds, each with a newly drawn element in the same
    // project.
    const Int16 types[] = {API_HotspotID, API_ObjectID,   API_LineID,   API_ArcID,
                           API_CircleID,  API_TextID,     API_PolyLineID, API_HatchID,
                           API_SplineID,  API_MeshID,     API_SlabID};
    for (const EditCase& c : EditCases())
        for (const Int16 type : types) {
            SCOPED_TRACE(std::string(c.name) + " on type " + std::to_string(type));
            const API_Guid guid = Draw(type);
            // Edits are reported for observed elements, so without this call the round would see
            // no event.
            StandIn::ObserveElement(guid);
            const std::vector<API_Coord> before = Points(guid);
            const API_Element old = Element(guid);
            const StandIn::StoredMemo oldMemo = StandIn::FindElement(guid)->memo;
            const std::string modelBefore = ModelText();
            const Int32 depth = StandIn::UndoDepth();
            ASSERT_EQ(UserEdit({guid}, c), NoError);
            const std::vector<API_Coord> after = Points(guid);
            // Stops the test here on a mismatch, because the loop below indexes both lists by the
            // same i.
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_TRUE(Near(after[i], c.map(before[i])))
                    << "point " << i << ": " << after[i].x << " " << after[i].y;
            const API_Element now = Element(guid);
            EXPECT_TRUE(now.header.guid == guid);
            EXPECT_EQ(now.header.modiStamp, old.header.modiStamp);
            // Record and memo are both compared, as an edit that moves only memo coordinates would
            // not show in the record.
            const bool changed = std::memcmp(&now, &old, sizeof(now)) != 0 ||
                                 !(StandIn::FindElement(guid)->memo == oldMemo);
            // Drag, rotate, mirror and resize must change every type here, so their events are
            // demanded even if the comparison found no change. The other kinds may leave an
            // element alone: a hotspot at X0 + 1 lies outside the stretch's fence.
            const bool everyElement = c.map != Same && c.map != Stretch;
            if (changed || everyElement) {
                ASSERT_EQ(seen.size(), 3u) << "one batch: start, the edit, end";
                EXPECT_EQ(seen[1].code, 4);
                EXPECT_TRUE(seen[1].guid == guid);
                // Compares against the record saved before the edit, header included.
                EXPECT_EQ(std::memcmp(&seen[1].parent, &old, sizeof(old)), 0)
                    << "the parent is the element before the edit";
                EXPECT_TRUE(seen[1].hasTran);
                EXPECT_EQ(seen[1].tran.typeID, c.tranKind);
            } else {
                EXPECT_TRUE(seen.empty()) << "nothing changed, no event";
                EXPECT_EQ(StandIn::UndoDepth(), depth) << "nothing changed, no undo entry";
                // With no undo entry for the edit, an Undo here would take back the drawing of the
                // element instead.
                continue;
            }
            const std::string modelAfter = ModelText();
            ASSERT_TRUE(StandIn::Undo());
            EXPECT_TRUE(ModelText() == modelBefore) << "undo restores the model exactly";
            ASSERT_TRUE(StandIn::Redo());
            EXPECT_TRUE(ModelText() == modelAfter) << "redo restores the edit exactly";
            // Takes the edit back once more, so the next round starts from a project with only
            // unedited drawings.
            ASSERT_TRUE(StandIn::Undo());
        }
}

// What each kind does to the values beside the points.
TEST_F(ElementEditTest, AnglesLevelsSizesAndHeightsFollowTheEdit)
{
    const std::vector<EditCase> cases = EditCases();
    // Draws a new element for every call, applies the case of that name and returns the resulting
    // record. A name that matches no case edits nothing, so the values checked afterwards would be
    // those Draw set.
    const auto run = [&](const char* name, Int16 type) {
        const API_Guid guid = Draw(type);
        for (const EditCase& c : cases) {
            if (std::string(c.name) == name) {
                EXPECT_EQ(UserEdit({guid}, c), NoError);
            }
        }
        return Element(guid);
    };
    EXPECT_NEAR(run("rotate", API_ObjectID).object.angle, Pi / 2, 1e-12);
    const API_Element mirrored = run("mirror", API_ObjectID);
    EXPECT_TRUE(mirrored.object.reflected);
    // Mirrored in a vertical axis, an object of angle 0 is its own mirror image with its x
    // mirrored: still angle 0.
    EXPECT_NEAR(mirrored.object.angle, 0.0, 1e-12) << "the frame mirrored, not turned";
    EXPECT_EQ(run("elevate", API_ObjectID).object.level, 1.25);
    const API_Element resized = run("resize", API_ObjectID);
    EXPECT_EQ(resized.object.xRatio, 4.0);
    EXPECT_EQ(resized.object.yRatio, 2.0);
    EXPECT_EQ(run("elevate", API_HotspotID).hotspot.height, 1.25);
    // The level rises from 1.0 to 2.25 while the skirt height stays at 3.0, so the whole body
    // moves up.
    const API_Element mesh = run("elevate", API_MeshID);
    EXPECT_EQ(mesh.mesh.level, 2.25);
    EXPECT_EQ(mesh.mesh.skirtLevel, 3.0);
    // Top and skirt both grow by 0.5, so level minus skirt height is -2 before (1 - 3) and after
    // (1.5 - 3.5).
    const API_Element tallerMesh = run("vertical stretch", API_MeshID);
    EXPECT_EQ(tallerMesh.mesh.level, 1.5);
    EXPECT_EQ(tallerMesh.mesh.skirtLevel, 3.5) << "the bottom stays";
    // The same rule for the slab: the level rises by 0.5 and the thickness grows from 0.3 to 0.8,
    // leaving the underside at -0.3.
    const API_Element slab = run("vertical stretch", API_SlabID);
    EXPECT_EQ(slab.slab.level, 0.5);
    EXPECT_NEAR(slab.slab.thickness, 0.8, 1e-12);
    // A vertical axis sends an angle t to Pi - t, which reverses the direction of travel. Begin
    // and end therefore change places: 0.25 to 1.0 becomes Pi - 1.0 to Pi - 0.25.
    const API_Element arc = run("mirror", API_ArcID);
    EXPECT_NEAR(arc.arc.begAng, Pi - 1.0, 1e-12) << "still counter-clockwise from begin";
    EXPECT_NEAR(arc.arc.endAng, Pi - 0.25, 1e-12);
    // Drawn with its centre at a and through b, the circle has radius 10 before the doubling.
    EXPECT_NEAR(run("resize", API_CircleID).arc.r, 20.0, 1e-9);
    EXPECT_NEAR(run("rotate", API_TextID).text.angle, Pi / 2, 1e-12);
    // A polygon's arc changes side in a mirror; the object's height rises in a vertical stretch.
    const API_Guid polyline = Draw(API_PolyLineID);
    // Case 2 is the mirror.
    EXPECT_EQ(UserEdit({polyline}, cases[2]), NoError);
    API_PolyArc arcRecord;
    std::memcpy(&arcRecord, StandIn::FindElement(polyline)->memo.parts[StandIn::MemoArcs]->data(),
                sizeof(arcRecord));
    EXPECT_EQ(arcRecord.arcAngle, -0.5);
    const API_Guid object = Draw(API_ObjectID);
    // Case 5 is the vertical stretch by 0.5, which takes the height parameter from 2.0 to 2.5.
    EXPECT_EQ(UserEdit({object}, cases[5]), NoError);
    API_AddParType height;
    std::memcpy(&height, StandIn::FindElement(object)->memo.parts[StandIn::MemoParams]->data(),
                sizeof(height));
    EXPECT_EQ(height.value.real, 2.5);
}

// --- the batch ------------------------------------------------------------------------------------

TEST_F(ElementEditTest, TheTransformationDescribesEachKind)
{
    const API_Guid guid = Draw(API_MeshID);  // inside the stretch's fence, with a level
    StandIn::ObserveElement(guid);
    // Fields a kind does not use are expected at their neutral values: no displacement, cosine 1,
    // sine 0, ratio 1.
    struct Expected {
        double dispX, dispY, dispZ, axeX, axeY, origoX, origoY, cosA, sinA, ratio;
    };
    // Rows follow the order of EditCases. The mirror's axis is given by two points 7 apart but is
    // expected back as the unit direction (0, 1).
    const Expected expected[] = {
        {3, -4, 0, 0, 0, 0, 0, 1, 0, 1},                  // drag
        {0, 0, 0, 0, 0, X0, Y0, 0, 1, 1},                 // rotate
        {0, 0, 0, 0, 1, X0 + 5, Y0, 1, 0, 1},             // mirror: a point and the direction
        {0, 0, 1.25, 0, 0, 0, 0, 1, 0, 1},                // elevate
        {5, 0, 0, 0, 0, 0, 0, 1, 0, 1},                   // stretch
        {0, 0, 0.5, 0, 0, 0, 0, 1, 0, 1},                 // vertical stretch
        {0, 0, 0, 0, 0, X0, Y0, 1, 0, 2},                 // resize
    };
    const std::vector<EditCase> cases = EditCases();
    // The edits pile up on one mesh, so their order matters to the stretch. Drag, rotation and
    // mirror take the corner offsets to (8, 4), (8, 14) and (18, 14), all east of 6, so the
    // stretch still finds the mesh inside the fence.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(UserEdit({guid}, cases[i]), NoError);
        ASSERT_EQ(seen.size(), 3u);
        const API_ActTranPars& t = seen[1].tran;
        const Expected& e = expected[i];
        EXPECT_EQ(t.typeID, cases[i].tranKind);
        const double got[] = {t.theDispX, t.theDispY, t.theDispZ, t.theAxeX, t.theAxeY,
                              t.theOrigoX, t.theOrigoY, t.theCosA, t.theSinA, t.theRatio};
        const double want[] = {e.dispX, e.dispY, e.dispZ, e.axeX, e.axeY,
                               e.origoX, e.origoY, e.cosA, e.sinA, e.ratio};
        // The index in a failure message follows the arrays: 0 to 2 displacement, 3 and 4 axis, 5
        // and 6 origin, 7 cosine, 8 sine, 9 ratio.
        for (size_t k = 0; k < std::size(got); ++k)
            EXPECT_NEAR(got[k], want[k], 1e-9) << "field " << k;
        EXPECT_FALSE(seen[0].hasTran) << "nothing is notified at the batch's start";
    }
}

TEST_F(ElementEditTest, OneBatchPerActionWithHeadsAndParentsAndAStretchLeavesOutWhatStays)
{
    const API_Guid west = Draw(API_HotspotID);  // at X0 + 1: outside the fence
    const API_Guid line = Draw(API_LineID);     // its end at X0 + 11 inside
    const API_Guid slab = Draw(API_SlabID);
    for (const API_Guid& g : {west, line, slab})
        StandIn::ObserveElement(g);
    ASSERT_EQ(UserEdit({west, line, slab}, EditCases()[4]), NoError);
    std::vector<Int32> codes;
    for (const Seen& s : seen)
        codes.push_back(s.code);
    // Three elements were handed in but only two are reported, in the order given; the hotspot
    // west of the fence is left out.
    EXPECT_EQ(codes, (std::vector<Int32>{-1, 4, 4, -2}));
    EXPECT_TRUE(seen[1].guid == line);
    // The parent still ends at X0 + 11, although the edit has moved that end to X0 + 16.
    EXPECT_EQ(seen[1].parent.line.endC.x, X0 + 11);
    EXPECT_TRUE(seen[2].guid == slab);
    EXPECT_EQ(StandIn::LastElementBatch(), codes);
    // An elevation leaves the line as it was: no event for it.
    ASSERT_EQ(UserEdit({west, line, slab}, EditCases()[3]), NoError);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[1].guid == west);
    EXPECT_TRUE(seen[2].guid == slab);
}

TEST_F(ElementEditTest, WhatAHandlerEditsJoinsTheUsersStepWithoutANewBatch)
{
    const API_Guid terrain = Draw(API_MeshID);
    const API_Guid site = Draw(API_ObjectID);
    StandIn::ObserveElement(terrain);
    StandIn::ObserveElement(site);
    const std::string before = ModelText();
    int ends = 0;
    // Waits for the end of the batch, which still belongs to the user's step, so the edit call is
    // accepted there and joins that step's undo entry.
    onEvent = [&](Int32 code) {
        if (code != -2)
            return;
        ++ends;
        // The add-on carries the terrain's edit to its site object through the table.
        API_Neig neig{};
        neig.guid = site;
        API_EditPars pars{};
        pars.typeID = APICode("DRAG");
        // True edits the element in place; false would leave it and make a copy with a new GUID.
        pars.withDelete = true;
        // begC stays zero from the braces, so the end point is itself the displacement.
        pars.endC = {3.0, -4.0, 0.0};
        EXPECT_EQ(Slot<HostProc_Element_Edit>(Slot_Element_Edit)(0, &neig, 1, &pars), NoError);
        EXPECT_TRUE(neig.guid == site) << "the edit keeps the GUID";
    };
    ASSERT_EQ(UserEdit({terrain}, EditCases()[0]), NoError);
    EXPECT_EQ(ends, 1);
    // Only the terrain's edit is listed: the site is observed too, yet the handler's edit of it
    // adds neither an event nor a second end.
    EXPECT_EQ(StandIn::LastElementBatch(), (std::vector<Int32>{-1, 4, -2}));
    EXPECT_TRUE(Near(Points(site)[0], Drag({X0 + 1, Y0 + 2})));
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_TRUE(ModelText() == before) << "the user's drag and the add-on's upkeep undo together";
}

// The add-on carries a user's edit to dependent elements by turning the notified transformation
// into edit parameters and handing them to the table's edit call: the replay on a twin must give
// what the user's edit gave.
TEST_F(ElementEditTest, TheNotifiedTransformationReplayedOnATwinGivesTheSameEdit)
{
    // The table's call has no fence argument, so the user's stretch must cover the whole element
    // for the two results to be comparable.
    const StandIn::EditFence everything{X0 - 1000, Y0 - 1000, X0 + 1000, Y0 + 1000};
    for (const EditCase& c : EditCases())
        for (const Int16 type : {API_ObjectID, API_MeshID, API_ArcID, API_SlabID, API_HotspotID}) {
            SCOPED_TRACE(std::string(c.name) + " on type " + std::to_string(type));
            const API_Guid user = Draw(type);
            const API_Guid twin = Draw(type);
            StandIn::ObserveElement(user);
            onEvent = [&](Int32 code) {
                // Replays on the edit event alone. The twin is not observed, so its own edit does
                // not bring this callback back in.
                if (code != 4)
                    return;
                // Refers into seen, which may move its contents when another event is appended;
                // everything needed is copied to replay before the edit call.
                const API_ActTranPars& t = seen.back().tran;
                API_EditPars replay{};
                replay.withDelete = true;
                const API_Coord3D origin{t.theOrigoX, t.theOrigoY, 0.0};
                switch (t.typeID) {
                case APIEdit_Drag:
                    replay.typeID = APICode("DRAG");
                    replay.endC = {t.theDispX, t.theDispY, t.theDispZ};
                    break;
                case APIEdit_Rotate:
                    replay.typeID = APICode("ROTZ");
                    replay.origC = origin;
                    // The angle is expressed by two points around the origin, one at angle 0 and
                    // one at the notified cosine and sine. For 90 degrees these are offsets (1, 0)
                    // and (0, 1).
                    replay.begC = {origin.x + 1.0, origin.y, 0.0};
                    replay.endC = {origin.x + t.theCosA, origin.y + t.theSinA, 0.0};
                    break;
                case APIEdit_Mirror:
                    replay.typeID = APICode("MIRR");
                    replay.begC = origin;
                    // The notified axis is a direction, so the second point on it is the origin
                    // plus that direction.
                    replay.endC = {origin.x + t.theAxeX, origin.y + t.theAxeY, 0.0};
                    break;
                case APIEdit_Elevate:
                case APIEdit_VertStretch:
                    replay.typeID = APICode(t.typeID == APIEdit_Elevate ? "ELEV" : "VSTR");
                    replay.endC.z = t.theDispZ;
                    break;
                case APIEdit_Stretch:
                    replay.typeID = APICode("STRE");
                    replay.begC = origin;
                    // The displacement is the difference between end and begin, so adding the
                    // origin to both leaves (5, 0) as it was.
                    replay.endC = {origin.x + t.theDispX, origin.y + t.theDispY, 0.0};
                    break;
                case APIEdit_Resize:
                    replay.typeID = APICode("RSIZ");
                    replay.origC = origin;
                    replay.ratio = t.theRatio;
                    break;
                default: break;
                }
                API_Neig neig{};
                neig.guid = twin;
                EXPECT_EQ(Slot<HostProc_Element_Edit>(Slot_Element_Edit)(0, &neig, 1, &replay),
                          NoError);
            };
            seen.clear();
            StandIn::UserAction(c.name, [&] {
                return StandIn::EditElements({user}, c.pars,
                                             c.tranKind == APIEdit_Stretch ? &everything
                                                                           : nullptr) == NoError;
            });
            // The lambda refers to this round's twin, which goes out of scope at the end of the
            // round.
            onEvent = nullptr;
            const std::vector<API_Coord> a = Points(user);
            const std::vector<API_Coord> b = Points(twin);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_TRUE(Near(a[i], b[i])) << "point " << i;
            API_Element ea = Element(user);
            API_Element eb = Element(twin);
            // The headers differ at least in the GUID, so both are blanked before the records are
            // compared.
            ea.header = eb.header = API_Elem_Head{};
            // Angles, levels and sizes alike (the same doubles up to rounding).
            near_bytes::ExpectDoublesNear(ea.bytes, eb.bytes, sizeof(API_Element), "record");
            // Parameters must agree to the byte, unlike the record, which may differ by rounding.
            EXPECT_TRUE(StandIn::FindElement(user)->memo.parts[StandIn::MemoParams] ==
                        StandIn::FindElement(twin)->memo.parts[StandIn::MemoParams]);
        }
}

// --- the table's edit call --------------------------------------------------------------------------

TEST_F(ElementEditTest, TheTableCallEditsAllOrNone)
{
    const API_Guid object = Draw(API_ObjectID);
    const API_Guid slab = Draw(API_SlabID);
    auto edit = Slot<HostProc_Element_Edit>(Slot_Element_Edit);
    API_Neig neigs[2] = {};
    neigs[0].guid = object;
    neigs[1].guid = slab;
    // The object comes first in the list and its height of 2.0 would survive a loss of 0.3;
    // refusing the slab must therefore leave the object untouched as well.
    API_EditPars thinner = StandIn::VerticalStretchParams(-0.3);  // the slab would vanish
    // Two equal points give no axis to mirror in.
    API_EditPars mirrorNowhere = StandIn::MirrorParams(X0, Y0, X0, Y0);
    API_EditPars unknown = StandIn::DragParams(1, 1);
    unknown.typeID = APICode("GENE");
    API_EditPars noRatio = StandIn::ResizeParams(X0, Y0, 0.0);
    const std::string before = ModelText();
    for (API_EditPars* pars : {&thinner, &mirrorNowhere, &unknown, &noRatio}) {
        GSErrCode err = NoError;
        StandIn::UserAction("edit", [&] { return (err = edit(0, neigs, 2, pars)) == NoError; });
        EXPECT_EQ(err, APIERR_BADPARS);
    }
    API_Neig missing{};
    missing.guid.time_low = 9999;
    API_EditPars drag = StandIn::DragParams(1, 1);
    GSErrCode err = NoError;
    StandIn::UserAction("edit", [&] { return (err = edit(0, &missing, 1, &drag)) == NoError; });
    EXPECT_EQ(err, APIERR_BADID);
    // Called outside a step, yet the null parameters are what is reported; with valid ones the
    // same call gives APIERR_NOTINUNDOSTEP below.
    EXPECT_EQ(edit(0, neigs, 2, nullptr), APIERR_BADPARS);
    EXPECT_TRUE(ModelText() == before);
    EXPECT_EQ(edit(0, neigs, 2, &drag), APIERR_NOTINUNDOSTEP) << "outside any step";
    // The call outside a step also leaves one scenario failure, which is fetched here so that
    // TearDown does not fail the test.
    EXPECT_EQ(StandIn::TakeScenarioFailures().size(), 1u);
    EXPECT_TRUE(ModelText() == before);
}

TEST_F(ElementEditTest, AnEditWithoutDeleteAndAPasteMakeCopiesWithTheUserData)
{
    const API_Guid hotspot = Draw(API_HotspotID);
    const API_Guid mesh = Draw(API_MeshID);
    // Only the hotspot is observed. The mesh is not, which shows below that new copies are
    // reported either way.
    StandIn::ObserveElement(hotspot);
    StandIn::UserAction("tag", [&] {
        StandIn::WritableElement(hotspot)->userData =
            StandIn::StoredUserData{2, APIPlatformSign_Win, 0, StandIn::Bytes(600, 'k')};
        return true;
    });
    const std::vector<API_Coord> meshPoints = Points(mesh);
    // The table call with withDelete false: copies, the references name them.
    API_Neig neigs[2] = {};
    neigs[0].guid = hotspot;
    neigs[1].guid = mesh;
    API_EditPars lift = StandIn::ElevateParams(2.0);
    lift.withDelete = false;
    seen.clear();
    StandIn::UserAction("copy", [&] {
        return Slot<HostProc_Element_Edit>(Slot_Element_Edit)(0, neigs, 2, &lift) == NoError;
    });
    ASSERT_EQ(StandIn::ElementList().size(), 4u);
    // The call writes the copies' GUIDs back into the array, so from here on neigs names the
    // copies and no longer the originals.
    EXPECT_FALSE(neigs[0].guid == hotspot);
    EXPECT_EQ(Element(neigs[0].guid).hotspot.height, 2.0);
    EXPECT_EQ(Element(hotspot).hotspot.height, 0.0) << "the original stays";
    // The mesh was drawn at level 1.0, and the copy is lifted by 2.0.
    EXPECT_EQ(Element(neigs[1].guid).mesh.level, 3.0);
    std::vector<Int32> codes;
    for (const Seen& s : seen)
        codes.push_back(s.code);
    // Copies are announced with code 1, not as edits with code 4.
    EXPECT_EQ(codes, (std::vector<Int32>{-1, 1, 1, -2}));
    // Paste with an offset: new GUIDs, the user data along, the copies selected, not observed.
    std::vector<API_Guid> copies;
    seen.clear();
    StandIn::UserAction("paste", [&] {
        return StandIn::CopyPasteElements({hotspot, mesh}, 100.0, 0.0, &copies) == NoError;
    });
    ASSERT_EQ(copies.size(), 2u);
    // The pasted hotspot must also differ from the earlier copy, so the GUID is new each time.
    EXPECT_FALSE(copies[0] == hotspot || copies[1] == mesh || copies[0] == neigs[0].guid);
    EXPECT_EQ(StandIn::Selection(), copies);
    EXPECT_TRUE(StandIn::FindElement(copies[0])->userData ==
                StandIn::FindElement(hotspot)->userData);
    // The mesh was given no user data, so its copy must not gain any.
    EXPECT_FALSE(StandIn::FindElement(copies[1])->userData.has_value());
    const std::vector<API_Coord> pasted = Points(copies[1]);
    ASSERT_EQ(pasted.size(), meshPoints.size());
    for (size_t i = 0; i < pasted.size(); ++i)
        EXPECT_TRUE(Near(pasted[i], {meshPoints[i].x + 100.0, meshPoints[i].y}));
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].code, 1);
    EXPECT_TRUE(seen[1].guid == copies[0]);
    seen.clear();
    StandIn::UserAction("drag", [&] { return StandIn::MoveElements({copies[0]}, 1, 0) == NoError; });
    EXPECT_TRUE(seen.empty()) << "a copy is not observed";
    ASSERT_TRUE(StandIn::Undo());  // the drag
    ASSERT_TRUE(StandIn::Undo());  // the paste
    ASSERT_TRUE(StandIn::Undo());  // the copies
    // Three undos remove the four copies and leave the two drawn elements; the drawing and tagging
    // steps are not undone.
    EXPECT_EQ(StandIn::ElementList().size(), 2u);
    EXPECT_TRUE(StandIn::Selection().empty()) << "the pasted copies are gone";
}

}  // namespace
