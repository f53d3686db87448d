// common/PointInput.h - interactive point, line and polygon input in the plan.
//
// A thin layer over the host's input calls: fills the host's input records (prompt, cursor set,
// plane, neighbour filter), runs the input and hands back the clicked point with the neighbour
// record it snapped to, or the host's error (APIERR_CANCEL when the user cancelled; the outputs
// are then zero). DrawRubberLine is a feedback for line input that draws a rubber line from
// RubberLineStart to the cursor and then calls InputFeedbackCallback. Host thread only; one
// input at a time (the rubber-line state is shared).
#pragma once

#include "MVList.h"
#include "MVString.h"

#include "HostInput.h"

// The rubber-line feedback's state.
extern API_Coord3D RubberLineStart;                // first point of the rubber line; 0, 0, 0
extern Int32 RubberLineMode;                       // draw mode of every rubber line; 1
extern RubberLineInfoProc InputFeedbackCallback;   // called after each rubber line; none

// "None" values of the filter presets.
constexpr Int16 PointFilterNone = -1;
constexpr UInt16 LineFilterNone = 65535;

// Zeroes the cursor set and stores the eight identifiers in order.
void InitCursorSet(API_CursorSet* cursorSet, const Int32 (&cursors)[8]);

// Zero and fill the host's input records. Optional parts are null when not given; the plane of
// a point input is used only when both vectors are given.
void PreparePointInput(API_GetPointType* rec, const MV_String& prompt,
                       const API_CursorSet* cursorSet, const API_Coord3D* planeVector1,
                       const API_Coord3D* planeVector2, const MV_List<Int32>* neigs,
                       Int16 filterPreset);
void PrepareLineInput(API_GetLineType* rec, const API_Coord3D& start, const MV_String& prompt,
                      const API_CursorSet* cursorSet, UInt8 option, const API_Coord3D* planePoint,
                      const MV_List<Int32>* neigs, UInt16 filterPreset);
void PreparePolyInput(API_GetPolyType* rec, const API_Coord3D& refPoint, UInt32 method,
                      const MV_String& prompt, const API_CursorSet* cursorSet, UInt8 option,
                      const API_Coord3D* planePoint);

// One clicked point. reset clears the rubber-line state first; a given extraFeedback becomes
// InputFeedbackCallback. 0 on success, else the host's error with point and neig zeroed.
GSErrCode InputPoint(API_Coord3D* point, API_Neig* neig, const MV_String& prompt,
                     const API_CursorSet* cursorSet, const API_Coord3D* planeVector1,
                     const API_Coord3D* planeVector2, const MV_List<Int32>* neigs,
                     Int16 filterPreset, RubberLineInfoProc hostFeedback,
                     RubberLineInfoProc extraFeedback, bool reset);

// A point, then a line from it. A failed point input leaves everything zero; a failed line
// input keeps point 1 and neighbour 1.
GSErrCode InputPointAndLine(API_Coord3D* point1, API_Coord3D* point2, API_Neig* neig1,
                            API_Neig* neig2, const MV_String& pointPrompt,
                            const API_CursorSet* pointCursorSet, const API_Coord3D* planeVector1,
                            const API_Coord3D* planeVector2, const MV_List<Int32>* pointNeigs,
                            Int16 pointFilterPreset, RubberLineInfoProc pointHostFeedback,
                            RubberLineInfoProc pointExtraFeedback, const MV_String& linePrompt,
                            const API_CursorSet* lineCursorSet, UInt8 lineOption,
                            const API_Coord3D* linePlanePoint, const MV_List<Int32>* lineNeigs,
                            UInt16 lineFilterPreset, RubberLineInfoProc lineHostFeedback,
                            RubberLineInfoProc lineExtraFeedback, bool reset);

// Feedback for line input: draws RubberLineStart to the cursor, then answers what
// InputFeedbackCallback answers for the same info (0 without one).
GSErrCode DrawRubberLine(const API_RubberLineInfo* info);
