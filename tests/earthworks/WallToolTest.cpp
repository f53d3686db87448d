// tests/earthworks/WallToolTest.cpp - the wall line's arcs as chords (both senses, any
// resolution), the field merge of a multi-edit and the position texts of the wall dialogs.
#include "earthworks/WallCls.h"
#include "dialogs/WallDlgs.h"

#include "tests/testing/StrTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double kPi = std::numbers::pi;

// The true flag marks a straight edge. Its middle, centre and radius are left at zero, since only
// an arc carries them.
PrimPoly Straight(API_Coord b, API_Coord e) { return {b, e, true, {0, 0}, {0, 0}, 0.0}; }

// The arc around c of radius r from angle a0 through am to a1 (radians).
PrimPoly Arc(API_Coord c, double r, double a0, double am, double a1)
{
    // The angle is measured counter-clockwise from the x axis. The begin, end and middle points
    // all come from this one formula, so they lie on the same circle up to rounding.
    const auto at = [&](double a) { return API_Coord{c.x + r * std::cos(a), c.y + r * std::sin(a)}; };
    return {at(a0), at(a1), false, at(am), c, r};
}

TEST(WallToolTest, ArcsBecomeTheirResolutionsChordsInTheirOwnSense)
{
    const struct {
        const char* what;
        double ox, oy;
    } places[] = {{"near the origin", 0.0, 0.0}, {"projected coordinates", 5e5, 6.6e6}};
    // The same ends, once counter-clockwise over 120 degrees, once clockwise over 240.
    const struct {
        const char* what;
        // The sign of the sweep gives the sense. Clockwise from 0 through -120 to -240 degrees
        // ends where +120 does, so both arcs share their ends, centre and radius, and only the
        // middle point tells them apart.
        double middle, sweep;
    } senses[] = {{"counter-clockwise", kPi / 3.0, 2.0 * kPi / 3.0},
                  {"clockwise", -2.0 * kPi / 3.0, -4.0 * kPi / 3.0}};
    for (const auto& p : places)
        for (const auto& s : senses) {
            SCOPED_TRACE(std::string(p.what) + ", " + s.what);
            const API_Coord c{p.ox + 40.0, p.oy + 30.0};
            MV_List<PrimPoly> edges;
            // This edge ends at c.x + 10, which is the arc's start at angle 0. The shared corner
            // must appear once in the line, hence 2 + 6 points and not 2 + 7.
            edges.Insert(Straight({c.x - 20.0, c.y}, {c.x + 10.0, c.y}), -1);
            edges.Insert(Arc(c, 10.0, 0.0, s.middle, 2.0 * kPi / 3.0), -1);
            MV_List<MV_Coord3DLong> line;
            SegmentWallPath(edges, 6, line);
            // The straight edge's two ends, then six chords: five inner points and the end.
            ASSERT_EQ(line.count, 2 + 6);
            // The straight edge's ends are compared exactly: they must come through as given, even
            // at projected coordinates.
            EXPECT_EQ(line[0].x, c.x - 20.0);
            EXPECT_EQ(line[1].x, c.x + 10.0);
            for (Int32 k = 1; k < 6; ++k) {
                const MV_Coord3DLong& q = line[1 + k];
                EXPECT_NEAR(std::hypot(q.x - c.x, q.y - c.y), 10.0, 1e-9) << k;
                // The chords divide the sweep evenly: steps of 20 degrees counter-clockwise and of
                // -40 clockwise. For k = 3 that gives 60 and -120 degrees, the arc's own middle.
                const double expected = s.sweep * k / 6.0;
                const double angle = std::atan2(q.y - c.y, q.x - c.x);
                // atan2 answers between -180 and 180 degrees, while the clockwise sweep runs on to
                // -240. At k = 5 the expected -200 is read back as 160, and the remainder folds
                // that whole turn away.
                EXPECT_NEAR(std::remainder(angle - expected, 2.0 * kPi), 0.0, 1e-9) << k;
                EXPECT_EQ(q.code, 0);
                EXPECT_EQ(q.z, 0.0);
            }
            EXPECT_NEAR(line[7].x, c.x + 10.0 * std::cos(2.0 * kPi / 3.0), 1e-9);
            EXPECT_NEAR(line[7].y, c.y + 10.0 * std::sin(2.0 * kPi / 3.0), 1e-9);
        }
}

TEST(WallToolTest, AResolutionBelowOneStillKeepsTheArc)
{
    // One, zero and a negative resolution must all give a single chord, so a wall never loses its
    // arc or divides by zero.
    for (const Int32 resolution : {1, 0, -5}) {
        SCOPED_TRACE(resolution);
        MV_List<PrimPoly> edges;
        edges.Insert(Arc({5e5, 6.6e6}, 8.0, 0.0, kPi / 2.0, kPi), -1);
        MV_List<MV_Coord3DLong> line;
        SegmentWallPath(edges, resolution, line);
        // One chord from the arc's start to its end.
        ASSERT_EQ(line.count, 2);
        EXPECT_NEAR(line[0].x, 5e5 + 8.0, 1e-9);
        EXPECT_NEAR(line[1].x, 5e5 - 8.0, 1e-9);
    }
    MV_List<PrimPoly> none;
    MV_List<MV_Coord3DLong> line;
    // The point put in beforehand shows that the output list is emptied, not appended to, even
    // when there are no edges.
    line.Insert(MV_Coord3DLong{1, 2, 3, 0}, -1);
    SegmentWallPath(none, 6, line);
    EXPECT_EQ(line.count, 0);
}

TEST(WallToolTest, MergeTakesOnlyTheFlaggedFields)
{
    WallSettings object;
    object.SetDefaults();
    // Layer and name differ from the edited ones below, so a merge that wrongly took either would
    // show.
    object.layer = 5;
    object.name = MV_String("OWN");
    WallSettings edited;
    edited.Clear();
    edited.pen3D = 7;
    edited.material = 30;
    edited.thickness = 0.3;
    edited.position = MV_String("right");
    edited.fill = 9;
    edited.fillPen = 10;
    edited.fillBackPen = 11;
    edited.pen2D = 12;
    edited.layer = 2;
    edited.name = MV_String("EDITED");
    edited.height = 2.2;
    edited.arcResolution = 40;

    // With no flag set the object must keep its own 0.45 and "left", although the edited settings
    // hold 0.3 and "right".
    const UInt8 none[WallFieldCount] = {};
    WallSettings untouched = object;
    MergeModifiedWallFields(none, untouched, edited);
    EXPECT_EQ(untouched.thickness, 0.45);
    EXPECT_EQ(Str(untouched.position), "left");

    const struct {
        Int16 field;
        // Fields 8 and 9 stay the object's own even when flagged; the other ten are taken over.
        bool taken;
    } rows[] = {{0, true}, {1, true}, {2, true},  {3, true},  {4, true},  {5, true},
                {6, true}, {7, true}, {8, false}, {9, false}, {10, true}, {11, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        UInt8 flags[WallFieldCount] = {};
        // One flag at a time, on a fresh copy of the object, so a field that spills into another
        // cannot hide behind a second flag.
        flags[row.field] = 1;
        WallSettings merged = object;
        MergeModifiedWallFields(flags, merged, edited);
        for (Int16 f = 0; f < Int16(WallFieldCount); ++f) {
            // For the row {2, true}, only f = 2 is expected from the edited settings; for {8,
            // false}, every field still comes from the object.
            const WallSettings& from = (f == row.field && row.taken) ? edited : object;
            // Each field is read through all three getters whatever its type, so the test needs no
            // table of field types.
            EXPECT_EQ(merged.GetShort(f), from.GetShort(f)) << f;
            EXPECT_EQ(merged.GetReal(f), from.GetReal(f)) << f;
            EXPECT_EQ(Str(merged.GetText(f)), Str(from.GetText(f))) << f;
        }
    }
}

TEST(WallToolTest, PositionTextsAndTheirRadioButtons)
{
    const struct {
        const char* text;
        Int16 item;
        // What the radio button gives back: a text that is not exactly "left" or "right", be it
        // empty, unknown or in capitals, selects button 12 and so comes back as "middle".
        const char* stored;
    } rows[] = {{"left", 11, "left"},    {"right", 13, "right"}, {"middle", 12, "middle"},
                {"", 12, "middle"},      {"centre", 12, "middle"}, {"LEFT", 12, "middle"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const Int16 item = WallPositionItem(MV_String(row.text));
        EXPECT_EQ(item, row.item);
        EXPECT_EQ(Str(WallPositionText(item)), row.stored);
    }
}

}  // namespace
