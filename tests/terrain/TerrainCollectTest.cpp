// tests/terrain/TerrainCollectTest.cpp - the survey points of an outline collected through the
// banded edge index, against the walk over every edge.
//
// An irregular outline at projected coordinates with a survey point on each corner, and points
// inside, outside, on its edges, a tolerance beside them and on each other's positions: the
// indexed collection gives the walk's corner heights and points, in the same order.
#include "terrain/TerrainMeshInternal.h"

#include "common/Constants.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"

#include "tests/terrain/ModelTesting.h"
#include "tests/testing/FaultSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using model_testing::ModelTest;

class TerrainCollect : public ModelTest {
protected:
    // Hotspots tagged as survey points, in one user action.
    static void SurveyPoints(const std::vector<API_Coord3D>& points)
    {
        ASSERT_TRUE(StandIn::UserAction("points", [&] {
            for (const API_Coord3D& p : points) {
                const API_Guid guid = StandIn::DrawElement(API_HotspotID, {{p.x, p.y, 0}});
                API_Element e;
                StandIn::GetElement(guid, &e);
                ElemInfo info;
                ResetElemInfo(info);
                info.height = p.z;
                if (!WriteElemTag(info, ElemKindPoint, e.header))
                    return false;
            }
            return true;
        }));
    }
};

void ExpectSameCollection(const TerrainWorkRec& a, const TerrainWorkRec& b)
{
    ASSERT_EQ(a.outline.count, b.outline.count);
    for (Int32 i = 0; i < a.outline.count; ++i)
        EXPECT_EQ(a.outline[i].z, b.outline[i].z) << "corner " << i;
    ASSERT_EQ(a.points.count, b.points.count);
    for (Int32 i = 0; i < a.points.count; ++i) {
        EXPECT_EQ(a.points[i].x, b.points[i].x) << "point " << i;
        EXPECT_EQ(a.points[i].y, b.points[i].y) << "point " << i;
        EXPECT_EQ(a.points[i].z, b.points[i].z) << "point " << i;
    }
}

TEST_F(TerrainCollect, TheIndexedCollectionIsTheWalksOverEveryEdge)
{
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double cx = 5e5, cy = 6.6e6;
    // A star-shaped outline of 60 corners, closed.
    MV_List<API_Coord3D> outline;
    std::vector<API_Coord3D> points;
    const int corners = 60;
    for (int i = 0; i < corners; ++i) {
        const double a = 6.283185307179586 * i / corners;
        const double r = 100.0 * (0.5 + 0.5 * unit(rng));
        const API_Coord3D c{cx + r * std::cos(a), cy + r * std::sin(a), 0.0};
        outline.Insert(c, -1);
        points.push_back({c.x, c.y, 90.0 + i});
    }
    outline.Insert(outline[0], -1);
    const double t = CoordTolerance;
    for (int q = 0; q < 3000; ++q) {
        const API_Coord3D s = outline[q % corners];
        const API_Coord3D e = outline[q % corners + 1];
        const double f = unit(rng);
        const double z = 100.0 + 0.001 * q;
        switch (q % 6) {
        case 0:
        case 1:
            points.push_back({cx + 220.0 * unit(rng) - 110.0, cy + 220.0 * unit(rng) - 110.0, z});
            break;
        case 2: points.push_back({s.x + f * (e.x - s.x), s.y + f * (e.y - s.y), z}); break;
        case 3: points.push_back({s.x + f * (e.x - s.x) + t * 0.9, s.y + f * (e.y - s.y) - t * 1.1, z}); break;
        case 4: points.push_back({s.x + t * 0.5, s.y - t * 0.5, z}); break;   // beside a corner
        default: points.push_back(points[size_t(q) % points.size()]); break;  // a repeat
        }
    }
    SurveyPoints(points);

    SurveyPointReading reading;
    reading.Read();
    ASSERT_EQ(reading.points.size(), points.size());
    TerrainWorkRec indexed, walked, once;
    indexed.outline = walked.outline = once.outline = outline;
    bool missingIndexed = true, missingWalked = true, missingOnce = true;
    const bool a = CollectOutlineSurveyPoints(indexed, reading, missingIndexed, false);
    const bool b = CollectOutlineSurveyPoints(walked, reading, missingWalked, true);
    // And with its own reading, as a single call reads the points.
    const bool c = CollectOutlineSurveyPoints(once, missingOnce);
    EXPECT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_FALSE(missingIndexed);
    EXPECT_EQ(missingIndexed, missingWalked);
    ExpectSameCollection(indexed, walked);
    ExpectSameCollection(indexed, once);
    // Every corner took its own point's height, and points were kept inside.
    for (Int32 i = 0; i < corners; ++i)
        EXPECT_EQ(indexed.outline[i].z, 90.0 + i);
    EXPECT_EQ(indexed.outline[corners].z, 90.0);
    EXPECT_GT(indexed.points.count, 500);
    double lowest = 0, highest = 0;
    TerrainHeightRange(indexed, a, lowest, highest);
    EXPECT_EQ(lowest, 90.0);
    EXPECT_GT(highest, 100.0);
}

TEST_F(TerrainCollect, ACornerWithoutAPointGivesTheEmptyRange)
{
    MV_List<API_Coord3D> outline;
    for (const API_Coord3D c : {API_Coord3D{5e5, 6.6e6, 0}, API_Coord3D{5e5 + 50, 6.6e6, 0},
                                API_Coord3D{5e5 + 50, 6.6e6 + 40, 0}, API_Coord3D{5e5, 6.6e6, 0}})
        outline.Insert(c, -1);
    SurveyPoints({{5e5, 6.6e6, 100.0}, {5e5 + 50, 6.6e6, 101.0}, {5e5 + 40, 6.6e6 + 10, 102.0}});
    SurveyPointReading reading;
    reading.Read();
    TerrainWorkRec work;
    work.outline = outline;
    bool missing = false;
    const bool collected = CollectOutlineSurveyPoints(work, reading, missing);
    EXPECT_FALSE(collected);
    EXPECT_TRUE(missing);
    double lowest = 0, highest = 0;
    TerrainHeightRange(work, collected, lowest, highest);
    EXPECT_GT(lowest, highest);
}

// The reading finds each survey point by its hotspot's GUID, whatever the order they were drawn
// in, and nothing for a hotspot without a survey point tag or the null GUID. A collection with
// a reading taken before more hotspots were drawn reads the survey points among them itself.
TEST_F(TerrainCollect, TheReadingFindsEachPointByItsGuid)
{
    const double x = 5e5, y = 6.6e6;
    SurveyPoints({{x, y, 100.0}, {x + 50, y, 101.0}, {x + 50, y + 40, 102.0}, {x, y + 40, 103.0},
                  {x + 10, y + 10, 104.0}, {x + 20, y + 30, 105.0}, {x + 40, y + 5, 106.0}});
    API_Guid bare{};
    ASSERT_TRUE(StandIn::UserAction("hotspot", [&] {
        bare = StandIn::DrawElement(API_HotspotID, {{x + 30, y + 30, 0}});
        return bare != APINULLGuid;
    }));
    SurveyPointReading reading;
    reading.Read();
    reading.Read();  // read again: the same points
    ASSERT_EQ(reading.points.size(), 7u);
    for (const SurveyPointReading::Point& p : reading.points) {
        const SurveyPointReading::Point* found = reading.Find(p.guid);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, &p);
    }
    EXPECT_EQ(reading.Find(bare), nullptr);
    EXPECT_EQ(reading.Find(APINULLGuid), nullptr);
    API_Guid last{};
    std::memset(&last, 0xFF, sizeof(last));
    EXPECT_EQ(reading.Find(last), nullptr);

    SurveyPoints({{x + 30, y + 10, 107.0}});
    ASSERT_TRUE(StandIn::UserAction("hotspot", [&] {
        return StandIn::DrawElement(API_HotspotID, {{x + 35, y + 15, 0}}) != APINULLGuid;
    }));
    TerrainWorkRec work;
    for (const API_Coord3D c : {API_Coord3D{x, y, 0}, API_Coord3D{x + 50, y, 0},
                                API_Coord3D{x + 50, y + 40, 0}, API_Coord3D{x, y + 40, 0},
                                API_Coord3D{x, y, 0}})
        work.outline.Insert(c, -1);
    bool missing = true;
    ASSERT_TRUE(CollectOutlineSurveyPoints(work, reading, missing));
    EXPECT_FALSE(missing);
    std::vector<double> heights;
    for (Int32 i = 0; i < work.points.count; ++i)
        heights.push_back(work.points[i].z);
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<double>{104.0, 105.0, 106.0, 107.0}));
}

// Collecting and resolving again on the same work record, after a survey point off the break
// line was deleted, gives the new points and the same line and used points, nothing of the
// first collection kept.
TEST_F(TerrainCollect, BreakLinesCollectedAgainAreTheSame)
{
    const double x = 5e5, y = 6.6e6;
    SurveyPoints({{x, y, 100.0}, {x + 50, y, 101.0}, {x + 50, y + 40, 102.0}, {x, y + 40, 103.0},
                  {x + 10, y + 10, 104.0}, {x + 30, y + 20, 105.0}, {x + 40, y + 30, 106.0}});
    ASSERT_TRUE(StandIn::UserAction("line", [&] {
        const API_Guid guid = StandIn::DrawElement(API_LineID, {{x + 10, y + 10, 0}, {x + 30, y + 20, 0}});
        API_Element e;
        StandIn::GetElement(guid, &e);
        ElemInfo info;
        ResetElemInfo(info);
        return WriteElemTag(info, ElemKindBreakLine, e.header);
    }));
    TerrainWorkRec work;
    for (const API_Coord3D c : {API_Coord3D{x, y, 0}, API_Coord3D{x + 50, y, 0},
                                API_Coord3D{x + 50, y + 40, 0}, API_Coord3D{x, y + 40, 0},
                                API_Coord3D{x, y, 0}})
        work.outline.Insert(c, -1);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) {
            const std::vector<API_Guid> hotspots = StandIn::ElementList(API_HotspotID);
            ASSERT_TRUE(StandIn::UserAction("delete", [&] {
                return StandIn::DeleteElements({hotspots.back()}) == NoError;
            }));
        }
        bool missing = true;
        ASSERT_TRUE(CollectOutlineSurveyPoints(work, missing));
        CollectOutlineBreakLines(work);
        ResolveBreakLineHeights(work);
        ASSERT_EQ(work.breakLines.count, 1);
        EXPECT_EQ(work.breakLines[0].begin.z, 104.0);
        EXPECT_EQ(work.breakLines[0].end.z, 105.0);
        ASSERT_EQ(work.points.count, 3 - pass);
        ASSERT_EQ(work.pointUsed.count, 3 - pass);
        Int32 used = 0;
        for (Int32 i = 0; i < work.pointUsed.count; ++i)
            used += work.pointUsed[i] ? 1 : 0;
        EXPECT_EQ(used, 2);
    }
}

// The height range spans the corners and the points inside, wherever the highest and the
// lowest of them lie (the first point inside, the last, a corner).
TEST_F(TerrainCollect, TheHeightRangeSpansTheCornersAndThePoints)
{
    const double x = 5e5, y = 6.6e6;
    const struct {
        std::vector<double> points;
        double lowest, highest;
    } cases[] = {{{110.0, 101.0, 95.0}, 95.0, 110.0},
                 {{95.0, 101.0, 110.0}, 95.0, 110.0},
                 {{101.0, 102.0}, 100.0, 103.0}};
    for (const auto& c : cases) {
        TerrainWorkRec work;
        const double z[] = {100.0, 101.0, 103.0, 102.0, 100.0};
        const double dx[] = {0, 50, 50, 0, 0}, dy[] = {0, 0, 40, 40, 0};
        for (int i = 0; i < 5; ++i)
            work.outline.Insert(API_Coord3D{x + dx[i], y + dy[i], z[i]}, -1);
        for (size_t i = 0; i < c.points.size(); ++i)
            work.points.Insert(API_Coord3D{x + 10.0 + 10.0 * double(i), y + 20.0, c.points[i]}, -1);
        double lowest = 0, highest = 0;
        TerrainHeightRange(work, true, lowest, highest);
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }
}

// What a collection made of a work record: corner heights, points, break lines, used points.
struct Collected {
    std::vector<double> corners;
    std::vector<API_Coord3D> points;
    std::vector<API_Coord3D> lineEnds;
    std::vector<bool> used;
};

Collected Take(const TerrainWorkRec& work)
{
    Collected c;
    for (Int32 i = 0; i < work.outline.count; ++i)
        c.corners.push_back(work.outline[i].z);
    for (Int32 i = 0; i < work.points.count; ++i)
        c.points.push_back(work.points[i]);
    for (Int32 i = 0; i < work.breakLines.count; ++i) {
        c.lineEnds.push_back(work.breakLines[i].begin);
        c.lineEnds.push_back(work.breakLines[i].end);
    }
    for (Int32 i = 0; i < work.pointUsed.count; ++i)
        c.used.push_back(work.pointUsed[i]);
    return c;
}

void ExpectSame(const std::vector<API_Coord3D>& a, const std::vector<API_Coord3D>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
    }
}

// A refused allocation anywhere in collecting an outline's survey points and break lines and
// resolving the lines' heights, at projected coordinates, with a reading taken before some of
// the points were drawn or with the collection's own: the collection fails with no corner
// reported missing, or it is the one made without a fault.
TEST_F(TerrainCollect, ARefusedAllocationFailsTheCollectionOrLeavesItWhole)
{
    const double x = 5e5, y = 6.6e6;
    SurveyPoints({{x, y, 100.0}, {x + 50, y, 101.0}, {x + 50, y + 40, 102.0}, {x, y + 40, 103.0},
                  {x + 10, y + 10, 104.0}, {x + 30, y + 20, 105.0}});
    SurveyPointReading reading;
    ASSERT_TRUE(reading.Read());
    // Drawn after the reading: a survey point, a bare hotspot, a break line and a plain line.
    SurveyPoints({{x + 40, y + 30, 106.0}});
    ASSERT_TRUE(StandIn::UserAction("lines", [&] {
        StandIn::DrawElement(API_HotspotID, {{x + 20, y + 30, 0}});
        const API_Guid line = StandIn::DrawElement(API_LineID, {{x + 30, y + 20, 0}, {x + 40, y + 30, 0}});
        StandIn::DrawElement(API_LineID, {{x + 10, y + 10, 0}, {x + 30, y + 20, 0}});
        API_Element e;
        StandIn::GetElement(line, &e);
        const ElemInfo info;
        return WriteElemTag(info, ElemKindBreakLine, e.header);
    }));
    MV_List<API_Coord3D> outline;
    for (const API_Coord3D c : {API_Coord3D{x, y, 0}, API_Coord3D{x + 50, y, 0},
                                API_Coord3D{x + 50, y + 40, 0}, API_Coord3D{x, y + 40, 0},
                                API_Coord3D{x, y, 0}})
        outline.Insert(c, -1);
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "its own reading" : "a reading taken before");
        bool missing = true;
        Collected made;
        fault_sweep::Sweep sweep;
        sweep.operation = [&] {
            TerrainWorkRec work;
            work.outline = outline;
            missing = true;
            const bool collected = own ? CollectOutlineSurveyPoints(work, missing)
                                       : CollectOutlineSurveyPoints(work, reading, missing);
            if (!collected || !CollectOutlineBreakLines(work) || !ResolveBreakLineHeights(work))
                return false;
            made = Take(work);
            return true;
        };
        ASSERT_TRUE(sweep.operation());
        const Collected whole = made;
        ASSERT_EQ(whole.points.size(), 3u);
        ASSERT_EQ(whole.lineEnds.size(), 2u);
        EXPECT_EQ(whole.lineEnds[1].z, 106.0);
        EXPECT_EQ(whole.used, (std::vector<bool>{false, true, true}));
        sweep.endedRight = [&] {
            EXPECT_FALSE(missing);
            EXPECT_EQ(made.corners, whole.corners);
            ExpectSame(made.points, whole.points);
            ExpectSame(made.lineEnds, whole.lineEnds);
            EXPECT_EQ(made.used, whole.used);
        };
        sweep.cleanError = [&] { EXPECT_FALSE(missing); };
        sweep.leakFree = true;
        fault_sweep::SweepAllocations(sweep);
    }
}

}  // namespace
