// tests/terrain/CurveChainsTest.cpp - curves to point chains: the chords of arcs by count and by
// length against the circle's geometry at projected coordinates, spline division, bad
// segmentations dividing nothing, and the selection's curves converted on the stand-in with the
// segmentation dialog answered or cancelled.
#include "terrain/CurveChains.h"
#include "terrain/InputServices.h"

#include "StandIn.h"
#include "StandInProject.h"
#include "tests/testing/BoundStandInTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

// Turns arcs, splines and selected curves into short straight segments and holds the results
// against plain geometry around one far-off centre. Arc and spline tests call the converters
// directly. The crossing test feeds one stream of chords to a scan and to an index and wants the
// same choices from both. The host tests draw real elements, select them and convert the
// selection, with a replaced dialog callback whose answer and call count are shared statics set
// anew before each test. The last test shuffles segments and checks that ordering joins them
// again.
constexpr double Cx = 512000.0;
// Near 6.6 million neighbouring doubles lie about 9.3e-10 apart, so the 1e-8 tolerances below
// leave roughly ten such steps for rounding. Much tighter ones would fail on the coordinates' size
// alone.
constexpr double Cy = 6600000.0;

// Angles are in radians and both semi-axes take r, so the ellipse record describes a circle. A
// begin angle above the end angle gives a clockwise arc.
MV_Arc Circle(double r, double begin, double end)
{
    MV_Arc arc;
    arc.centerX = Cx;
    arc.centerY = Cy;
    arc.beginAngle = begin;
    arc.endAngle = end;
    arc.semiAxisA = arc.semiAxisB = r;
    return arc;
}

double Length(const MV_Segment2D& s)
{
    return std::hypot(s.end.x - s.begin.x, s.end.y - s.begin.y);
}

// Each chord must start on the circle, have the same length and begin where the one before it
// ended.
TEST(CurveChains, AFullCircleByCountClosesOnItsFirstPoint)
{
    MV_List<MV_Segment2D> segments;
    ArcToSegments(Circle(25.0, 0.0, 2.0 * std::numbers::pi), {true, 1.0, 36}, segments);
    ASSERT_EQ(segments.count, 36);
    // A chord over angle t is 2r sin(t/2). Here t is 2 pi / 36, so the half angle is pi / 36, or 5
    // degrees, and the chord is 50 * 0.08716, about 4.358.
    const double chord = 2.0 * 25.0 * std::sin(std::numbers::pi / 36.0);
    for (Int32 i = 0; i < segments.count; ++i) {
        EXPECT_NEAR(std::hypot(segments[i].begin.x - Cx, segments[i].begin.y - Cy), 25.0, 1e-8);
        EXPECT_NEAR(Length(segments[i]), chord, 1e-8);
        if (i > 0) {
            EXPECT_DOUBLE_EQ(segments[i].begin.x, segments[i - 1].end.x);
        }
    }
    // The last end is compared with a tolerance, unlike the inner joints: it is reached at angle 2
    // pi, whose computed sine is not exactly zero.
    EXPECT_NEAR(segments[35].end.x, segments[0].begin.x, 1e-8);
    EXPECT_NEAR(segments[35].end.y, segments[0].begin.y, 1e-8);
}

TEST(CurveChains, ByLengthEqualChordsAndAShorterLastOne)
{
    MV_List<MV_Segment2D> segments;
    // Radius 10 over 0.25 rad is an arc 2.5 long. A chord of 1 spans 2 asin(0.05), about 0.10004
    // rad, so two fit and some 0.0499 rad remain for a third chord of about 0.5.
    ArcToSegments(Circle(10.0, 0.5, 0.75), {false, 1.0, 36}, segments);
    ASSERT_EQ(segments.count, 3);
    EXPECT_NEAR(Length(segments[0]), 1.0, 1e-9);
    EXPECT_NEAR(Length(segments[1]), 1.0, 1e-9);
    EXPECT_LT(Length(segments[2]), 1.0);
    // The shorter chord has to stop at the arc's own end angle, not a full step further on.
    EXPECT_NEAR(segments[2].end.x, Cx + 10.0 * std::cos(0.75), 1e-8);
    EXPECT_NEAR(segments[2].end.y, Cy + 10.0 * std::sin(0.75), 1e-8);

    // Clockwise arcs step backwards.
    segments.Clear();
    // The same arc from its other end: the sweep is -0.25 rad, and its size still has to give
    // three chords.
    ArcToSegments(Circle(10.0, 0.75, 0.5), {false, 1.0, 36}, segments);
    EXPECT_EQ(segments.count, 3);
}

TEST(CurveChains, BadSegmentationsDivideNothing)
{
    // The segmentation's flag picks which number counts: true divides by the last one, false by
    // the length in the middle. The unused number holds an ordinary value, so a row is refused for
    // the value it names.
    const struct {
        const char* what;
        CurveSegmentationRec segmentation;
        double sweep;
    } cases[] = {
        {"count 0", {true, 1.0, 0}, 1.0},
        {"negative count", {true, 1.0, -3}, 1.0},
        {"count above the dialog's", {true, 1.0, 1000000}, 1.0},
        {"length 0", {false, 0.0, 36}, 1.0},
        {"negative length", {false, -2.0, 36}, 1.0},
        {"length above the diameter", {false, 20.5, 36}, 1.0},
        {"not a number", {false, std::nan(""), 36}, 1.0},
        {"whole chord shorter than the length", {false, 1.0, 36}, 0.05},
        {"no sweep by length", {false, 1.0, 36}, 0.0},
        {"no sweep by count", {true, 1.0, 36}, 0.0},
        {"more than 10^7 chords by length", {false, 1e-7, 36}, 1.0},
    };
    for (const auto& c : cases) {
        MV_List<MV_Segment2D> segments;
        // All rows use radius 10, which sets the limits: 20.5 exceeds the diameter of 20, a sweep
        // of 0.05 has a whole chord of about 0.49995, below the length 1, and 1e-7 over an arc 10
        // long would need about 10^8 chords.
        ArcToSegments(Circle(10.0, 0.2, 0.2 + c.sweep), c.segmentation, segments);
        EXPECT_EQ(segments.count, 0) << c.what;
    }
    MV_List<MV_Segment2D> segments;
    // Stands outside the table because the rows vary the division and the sweep but share one
    // radius.
    ArcToSegments(Circle(0.0, 0.0, 2.0 * std::numbers::pi), {true, 1.0, 36}, segments);
    EXPECT_EQ(segments.count, 0) << "a circle of radius 0";
}

TEST(CurveChains, SplinesDividedOpenAndClosed)
{
    MV_List<API_Coord> anchors;
    MV_List<API_SplineDir> dirs;
    for (const API_Coord& p : {API_Coord{Cx, Cy}, API_Coord{Cx + 30, Cy}, API_Coord{Cx + 30, Cy + 40}}) {
        anchors.Insert(p, -1);
        // Every anchor needs its direction entry at the same index; these are all zero.
        dirs.Insert(API_SplineDir{0, 0, 0}, -1);
    }
    MV_List<API_Coord> points;
    ASSERT_TRUE(SplineToPoints(anchors, dirs, false, {true, 1.0, 7}, points));
    // Seven divisions need at least eight points, the first and last being the end anchors
    // themselves. The lower bound leaves open whether the count applies to the whole spline or to
    // each span.
    ASSERT_GE(points.count, 8);
    EXPECT_DOUBLE_EQ(points[0].x, Cx);
    EXPECT_DOUBLE_EQ(points[points.count - 1].y, Cy + 40);
    ASSERT_TRUE(SplineToPoints(anchors, dirs, true, {false, 5.0, 7}, points));
    EXPECT_GT(points.count, 4);
    // A closed spline repeats its first point at the end, so the ring is closed in the list
    // itself.
    EXPECT_DOUBLE_EQ(points[points.count - 1].x, points[0].x);
    EXPECT_DOUBLE_EQ(points[points.count - 1].y, points[0].y);

    // Bad divisions: the ends alone; one anchor: nothing.
    for (const CurveSegmentationRec bad : {CurveSegmentationRec{false, -1.0, 7},
                                           CurveSegmentationRec{true, 1.0, 0}}) {
        // The list still holds the points of the call before, so a count of exactly 2 also shows
        // that a call replaces old content and does not append. A bad division still returns true.
        ASSERT_TRUE(SplineToPoints(anchors, dirs, false, bad, points));
        EXPECT_EQ(points.count, 2);
    }
    MV_List<API_Coord> one;
    MV_List<API_SplineDir> oneDir;
    one.Insert(anchors[0], -1);
    oneDir.Insert(dirs[0], -1);
    ASSERT_TRUE(SplineToPoints(one, oneDir, false, {true, 1.0, 7}, points));
    EXPECT_EQ(points.count, 0);
}

// Chords offered one by one, kept unless they cross one kept before: through the index and
// through the scan over the whole list, on chains of short chords, long lines across them and
// near-parallel and touching pieces at projected coordinates.
TEST(CurveChains, TheCrossingIndexAnswersAsTheScan)
{
    // The fixed seed makes a failing sequence of chords come back on the next run.
    std::mt19937_64 random(20);
    for (const double scale : {0.01, 1.0, 1000.0}) {
        std::uniform_real_distribution<double> at(0.0, 100.0 * scale);
        std::uniform_real_distribution<double> turn(-0.6, 0.6);
        std::vector<MV_Segment2D> offered;
        for (int chain = 0; chain < 40; ++chain) {
            API_Coord p{Cx + at(random), Cy + at(random)};
            double heading = turn(random) * 10.0;
            // Every third chain takes steps of 20 * scale and runs across the others, whose steps
            // are 0.5 * scale. At scale 1 that is 60 chords covering 1200 against 30 units of
            // path.
            const double step = scale * (chain % 3 == 0 ? 20.0 : 0.5);
            for (int k = 0; k < 60; ++k) {
                heading += turn(random);
                const API_Coord q{p.x + step * std::cos(heading), p.y + step * std::sin(heading)};
                offered.push_back({p, q});
                // The next chord starts at exactly this end, so neighbours in a chain touch
                // without a gap, a case both methods must judge alike.
                p = q;
            }
        }
        // A segment along one offered before, and one ending on another's end.
        offered.push_back({offered[5].begin, offered[5].end});
        offered.push_back({offered[70].end, {offered[70].end.x + scale, offered[70].end.y}});
        MV_List<MV_Segment2D> plain;
        MV_List<MV_Segment2D> indexed;
        // The index is made over a list that is still empty and is not told of the later inserts,
        // so it has to take them up from the list when it is next asked.
        SegmentCrossIndex index(indexed);
        for (const MV_Segment2D& s : offered) {
            // Each list decides from what it kept itself. One differing answer therefore changes
            // the later content too, and the comparison at the end catches it.
            if (!SegmentCrossesAny(s, plain))
                plain.Insert(s, -1);
            if (!index.CrossesAny(s))
                indexed.Insert(s, -1);
        }
        ASSERT_EQ(indexed.count, plain.count) << scale;
        // Without a single rejected chord, two methods that find no crossing at all would agree as
        // well.
        EXPECT_LT(plain.count, Int32(offered.size())) << "some chords cross";
        for (Int32 i = 0; i < plain.count; ++i) {
            EXPECT_EQ(indexed[i].begin.x, plain[i].begin.x);
            EXPECT_EQ(indexed[i].end.y, plain[i].end.y);
        }
    }
}

class CurveChainsHostTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        // The callback captures nothing, so its counter and answer are statics. They outlive a
        // test and must be reset here, or one test's cancel would carry over into the next.
        asked = 0;
        answer = true;
        segmentation = {true, 1.0, 12};
        TerrainInputServices services;
        // The services keep the address of this fixture's member. TearDown puts empty services
        // back before the fixture goes, so no pointer to it is left behind.
        services.curveSegmentation = &segmentation;
        services.runCurveSegmentation = [](CurveSegmentationRec&, double) {
            ++asked;
            return answer;
        };
        SetTerrainInputServices(services);
    }
    void TearDown() override
    {
        SetTerrainInputServices(TerrainInputServices());
        BoundStandInTest::TearDown();
    }
    // Drawing runs inside a user action. The failure check is an EXPECT since an ASSERT cannot be
    // used in a function that returns a value; a failed draw gives the guid left in the variable.
    static API_Guid Draw(Int16 type, std::vector<API_Coord3D> points)
    {
        API_Guid guid{};
        EXPECT_TRUE(StandIn::UserAction("draw", [&] {
            guid = StandIn::DrawElement(type, points);
            return true;
        }));
        return guid;
    }
    static inline int asked = 0;
    static inline bool answer = true;
    CurveSegmentationRec segmentation{};
};

TEST_F(CurveChainsHostTest, TheSelectionsCurvesAsChords)
{
    const API_Guid line = Draw(API_LineID, {{Cx - 50, Cy - 50, 0}, {Cx - 50, Cy - 20, 0}});
    const API_Guid circle = Draw(API_CircleID, {{Cx, Cy, 0}, {Cx + 20, Cy, 0}});
    const API_Guid polyline =
        Draw(API_PolyLineID, {{Cx + 40, Cy, 0}, {Cx + 60, Cy, 0}, {Cx + 60, Cy + 20, 0}});
    const API_Guid spline =
        Draw(API_SplineID, {{Cx + 80, Cy, 0}, {Cx + 100, Cy, 0}, {Cx + 100, Cy + 20, 0}});
    MV_List<MV_Segment2D> segments;
    MV_List<API_Elem_Head> heads;

    // A line of no length gives nothing.
    const API_Guid point = Draw(API_LineID, {{Cx - 60, Cy, 0}, {Cx - 60, Cy, 0}});
    StandIn::SetSelection({point});
    ASSERT_TRUE(CurvesToPointChains(true, true, segments, heads));
    EXPECT_EQ(segments.count, 0);
    heads.Clear();

    // Lines only: no dialog.
    StandIn::SetSelection({line, polyline});
    ASSERT_TRUE(CurvesToPointChains(true, true, segments, heads));
    EXPECT_EQ(asked, 0);
    // One segment from the line and two edges from the three-point polyline.
    EXPECT_EQ(segments.count, 3);
    EXPECT_EQ(heads.count, 2);

    // With curves the dialog is asked; cancelled, nothing is converted.
    segments.Clear();
    heads.Clear();
    StandIn::SetSelection({line, circle, polyline, spline});
    answer = false;
    // Cancelling is not an error: the call returns true and the empty segment list is what tells
    // the caller.
    ASSERT_TRUE(CurvesToPointChains(true, true, segments, heads));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(segments.count, 0);
    answer = true;
    ASSERT_TRUE(CurvesToPointChains(true, true, segments, heads));
    // The heads are not cleared after the cancelled call, so exactly 4 also shows that it left
    // none behind to be counted twice.
    EXPECT_EQ(heads.count, 4);
    // 1 line, 12 chords of the circle, 2 polyline edges, the spline from end to end.
    ASSERT_GE(segments.count, 1 + 12 + 2 + 2);
    // Results follow the selection's order: index 0 is the line, 1 to 12 are the circle's chords.
    // The radius 20 comes from the circle's second drawn point.
    for (Int32 i = 1; i <= 12; ++i)
        EXPECT_NEAR(std::hypot(segments[i].begin.x - Cx, segments[i].begin.y - Cy), 20.0, 1e-8);
    const MV_Segment2D& last = segments[segments.count - 1];
    EXPECT_NEAR(last.end.x, Cx + 100, 1e-9);
    EXPECT_NEAR(last.end.y, Cy + 20, 1e-9);
}

}  // namespace

namespace {

// Whether both lists hold the same segments, each in either direction.
bool SameSegments(const MV_List<MV_Segment2D>& a, const std::vector<MV_Segment2D>& b)
{
    // Equal sizes plus a one-to-one match below prove that the lists are the same set; without
    // this, extra entries in b would go unnoticed.
    if (size_t(a.count) != b.size())
        return false;
    std::vector<bool> used(b.size(), false);
    for (Int32 i = 0; i < a.count; ++i) {
        bool found = false;
        for (size_t j = 0; j < b.size() && !found; ++j) {
            // Coordinates are compared exactly, since ordering may move or turn a segment but must
            // not change its ends.
            const bool same = a[i].begin.x == b[j].begin.x && a[i].begin.y == b[j].begin.y &&
                              a[i].end.x == b[j].end.x && a[i].end.y == b[j].end.y;
            const bool flipped = a[i].begin.x == b[j].end.x && a[i].begin.y == b[j].end.y &&
                                 a[i].end.x == b[j].begin.x && a[i].end.y == b[j].begin.y;
            // A segment of b can be matched once, so a duplicate in a cannot hide one that was
            // lost.
            if (!used[j] && (same || flipped))
                used[j] = found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

TEST(CurveChains, SegmentsOrderedIntoChains)
{
    // An open run of five segments, shuffled and partly reversed, and a ring of four.
    const std::vector<API_Coord> run = {{Cx, Cy}, {Cx + 10, Cy}, {Cx + 20, Cy + 5},
                                        {Cx + 30, Cy + 5}, {Cx + 40, Cy}, {Cx + 50, Cy + 9}};
    std::vector<MV_Segment2D> given;
    const int order[] = {3, 0, 4, 1, 2};
    for (const int k : order) {
        // Segment k joins corners k and k + 1. The odd ones, 3 and 1, are turned round, so
        // ordering has to flip segments as well as move them.
        MV_Segment2D s{run[size_t(k)], run[size_t(k) + 1]};
        if (k % 2 == 1)
            std::swap(s.begin, s.end);
        given.push_back(s);
    }
    for (const auto& [a, b] : {std::pair<API_Coord, API_Coord>{{Cx, Cy + 50}, {Cx + 10, Cy + 50}},
                               {{Cx + 10, Cy + 60}, {Cx, Cy + 60}},
                               {{Cx + 10, Cy + 50}, {Cx + 10, Cy + 60}},
                               {{Cx, Cy + 60}, {Cx, Cy + 50}}})
        given.push_back({a, b});
    MV_List<MV_Segment2D> segments;
    for (const MV_Segment2D& s : given)
        segments.Insert(s, -1);
    ChainSegments(segments);
    ASSERT_TRUE(SameSegments(segments, given));
    // Nine segments have eight joints. With the five of the run and the four of the ring each in
    // sequence, seven joints fit within 5e-5 and one does not.
    Int32 breaks = 0;
    for (Int32 i = 0; i + 1 < segments.count; ++i)
        if (std::fabs(segments[i].end.x - segments[i + 1].begin.x) >= 5e-5 ||
            std::fabs(segments[i].end.y - segments[i + 1].begin.y) >= 5e-5)
            ++breaks;
    EXPECT_EQ(breaks, 1) << "two runs, one break between them";

    // A branching end goes to the front.
    MV_List<MV_Segment2D> tee;
    // All four segments touch (Cx + 5, Cy), so the way on from there is not unique. The check
    // below asks just that the list starts at the free lower end.
    tee.Insert({{Cx + 5, Cy - 9}, {Cx + 5, Cy}}, -1);
    tee.Insert({{Cx, Cy}, {Cx + 5, Cy}}, -1);
    tee.Insert({{Cx + 5, Cy}, {Cx + 10, Cy}}, -1);
    tee.Insert({{Cx + 5, Cy}, {Cx + 5, Cy + 9}}, -1);
    ChainSegments(tee);
    EXPECT_DOUBLE_EQ(tee[0].begin.y, Cy - 9);
}

}  // namespace
