// dialogs/CurveSegmentationDlg.h - how curves are divided into points: a number of segments
// along each arc or spline, or segments of one length.
//
// Dialog 32536: radio 5 with the count edit 6 (1 to 100), radio 8 with the length edit 9; the
// edit of the radio not chosen is disabled but keeps its value, and OK writes all three fields.
// With segments of one length, OK refuses with a message a length that is not above 0 or that
// is longer than the diameter of the smallest curve to divide (no chord has it).
#pragma once

#include "SettingsDialog.h"

#include "model/SettingsRecords.h"

#include <limits>

constexpr Int16 CurveSegmentationDlgId = 32536;

// Messages of list 32520 for a segment length no curve can be divided by.
constexpr Int16 MessageSegmentLengthNotPositive = 78;
constexpr Int16 MessageSegmentLengthOverDiameter = 79;

struct CurveSegmentationDlgData {
    Int16 dialogId = 0;
    CurveSegmentationRec* target = nullptr;  // not owned
    // The diameter of the smallest curve to divide: the longest segment length allowed.
    double smallestDiameter = std::numeric_limits<double>::infinity();
};

// True when closed with OK; settings then hold the dialog's values.
bool CurveSegmentationDlg(CurveSegmentationDlgData& data, CurveSegmentationRec* settings);
// The dialog over settings for curves whose smallest diameter is given (infinity: no limit);
// true when confirmed.
bool RunCurveSegmentationDlg(CurveSegmentationRec& settings, double smallestDiameter);
// 0 when the values can divide curves of that smallest diameter; else the message that says
// why not. A count is kept in range by its edit.
Int16 CurveSegmentationProblem(const CurveSegmentationRec& settings, double smallestDiameter);
