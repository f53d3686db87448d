// dialogs/CurveSegmentationDlg.h - how curves are divided into points: a number of segments
// along each arc or spline, or segments of one length.
//
// Dialog 32536: radio 5 with the count edit 6 (1 to 100), radio 8 with the length edit 9; the
// edit of the radio not chosen is disabled but keeps its value, and OK writes all three fields.
#pragma once

#include "SettingsDialog.h"

#include "model/SettingsRecords.h"

constexpr Int16 CurveSegmentationDlgId = 32536;

struct CurveSegmentationDlgData {
    Int16 dialogId = 0;
    CurveSegmentationRec* target = nullptr;  // not owned
};

// True when closed with OK; settings then hold the dialog's values.
bool CurveSegmentationDlg(CurveSegmentationDlgData& data, CurveSegmentationRec* settings);
// The dialog over settings; true when confirmed.
bool RunCurveSegmentationDlg(CurveSegmentationRec& settings);
