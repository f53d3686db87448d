// host/testing/StandInInput.h - the scripted user of the host's point, line and polygon input.
//
// Every input the add-on asks for ('IPOI', 'ILIN', 'IPOL') takes the next announced answer.
// Cursor positions announced before the answer are handed one by one to the input's feedback
// callback, then the click is answered with the neighbour record of the element under it. An
// input that finds no fitting answer at the front of the queue is reported
// (ReportScenarioFailure, with its kind and prompt) and cancelled; the answer stays queued.
//
// Answer syntax (the runner's "answer" verb takes the same text):
//   point X Y [Z]               the next point input; Z 0 when none is given
//   line X1 Y1 X2 Y2            the next line input; X1 Y1 must be the line's start
//   polygon X1 Y1 X2 Y2 ...     the next polygon input, at least three points
//   cancel                      the next input of any kind is cancelled
//   cursor X Y [Z]              the cursor moves there during the next input
//   palette DIALOG STEP         during the next input the user works in that open palette
//                               (STEP: text ITEM TEXT, value ITEM NUMBER or click ITEM, as
//                               ApplyModelessStep of StandInDialogs.h); when the palette asks
//                               the host to end the input ('INCA'), that input ends cancelled
// A polygon input with feedback (API_PolyInputCallbacks) places the answer's points as nodes one
// by one (the first is the start the user gave before; a last point on it closes the polygon),
// reporting each after the start; the k-th cursor position announced passes once k nodes stand,
// the others after the last node.
#pragma once

#include "HostInput.h"

#include <string>
#include <vector>

namespace StandIn {

struct InputAnswer {
    enum Kind { Point, Line, Polygon, Cancel, Cursor, Palette };
    Kind kind = Point;
    std::vector<API_Coord3D> points;
    Int16 dialog = 0;   // Palette: the dialog and the step
    std::string step;
};

// Parses an answer in the syntax above; false with a message.
bool ParseInputAnswer(const std::string& text, InputAnswer* answer, std::string* error);
void QueueInputAnswer(const InputAnswer& answer);
// Answers and cursor positions announced and not yet used.
size_t PendingInputAnswers();

// An input as the host ran it.
struct ShownInput {
    char kind = 'P';         // 'P' point, 'L' line, 'G' polygon
    std::string prompt;      // as the add-on gave it (system code page bytes)
    bool answered = false;   // an announced answer (not a cancel) was used
    bool cancelled = false;
    bool changeFilter = false;
    API_NeigFilter filter{};  // the filter the input snapped with, when changeFilter
    bool changeCursor = false;
    API_CursorSet cursorSet{};
    std::vector<API_Coord3D> points;  // the answer's points
    API_Neig neig{};                  // points and lines: the neighbour of the (last) click
    UInt32 method = 0;                // polygons: the input method asked for
    bool polygonFeedback = false;     // polygons: feedback callbacks were given
};
// Every input since the last reset, in order.
std::vector<ShownInput> ShownInputs();
// Rubber lines drawn since the last reset, in order.
std::vector<API_RubberLineType> DrawnRubberLines();

// The neighbour record of the element of the current database under a point: an object's or
// lamp's reference point, a hotspot, a line's end points or a point on a line, within 1 cm; a
// zero record when nothing is there. The first element in the host's order that has one
// answers; candidates come from the store's grids of snap places.
API_Neig NeighbourAt(double x, double y);
// The same answer from a walk over every element (the grids' check).
API_Neig NeighbourAmongAll(double x, double y);

// How often the add-on asked the host to end the running input ('INCA'). Inputs take their
// answers at once, so between two steps none runs and a request ends nothing.
size_t InputEndRequests();

// Forgets answers, shown inputs, rubber lines and end requests; unused answers are reported.
void ResetInput();

}  // namespace StandIn
