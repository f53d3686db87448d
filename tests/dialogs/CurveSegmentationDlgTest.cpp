// tests/dialogs/CurveSegmentationDlgTest.cpp - which segment lengths the curve segmentation
// dialog takes: above 0 and not longer than the smallest curve's diameter; by count the length
// is not looked at. The dialog's OK itself runs in the scenarios.
#include "dialogs/CurveSegmentationDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CurveSegmentationProblem, LengthsNoCurveTakesAreRefused)
{
    const double none = std::numeric_limits<double>::infinity();
    const struct {
        bool byCount;
        double length;
        double smallestDiameter;
        Int16 problem;
    } cases[] = {
        {false, 1.0, 20.0, 0},
        {false, 20.0, 20.0, 0},  // the diameter itself: one chord across a half circle
        {false, 20.000001, 20.0, MessageSegmentLengthOverDiameter},
        {false, 25.0, 20.0, MessageSegmentLengthOverDiameter},
        {false, 0.0, 20.0, MessageSegmentLengthNotPositive},
        {false, -5.0, 20.0, MessageSegmentLengthNotPositive},
        {false, std::nan(""), 20.0, MessageSegmentLengthNotPositive},
        {false, 1e9, none, 0},  // no circular curve: any length
        {false, none, none, MessageSegmentLengthNotPositive},
        {true, -5.0, 20.0, 0},
        {true, 25.0, 20.0, 0},
    };
    for (const auto& c : cases) {
        const CurveSegmentationRec settings{c.byCount, c.length, 36};
        EXPECT_EQ(CurveSegmentationProblem(settings, c.smallestDiameter), c.problem)
            << c.byCount << " " << c.length << " " << c.smallestDiameter;
    }
}

}  // namespace
