// host/src/dialogs/Input.cpp - the scripted point, line and polygon input and its rubber lines.
//
// Serves the interface codes 'IPOI', 'ILIN', 'IPOL', 'INFI', 'SNFI', 'DRLI' and 'INCA' through
// the coded-call dispatcher; answers come from the queue that StandInInput.h describes.
#include "DialogCodes.h"
#include "GSRoot.h"
#include "Host.h"
#include "PartRuntime.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInInput.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <sstream>

namespace StandIn {

namespace {

// Plays queued scripted answers to the add-on's input calls and records what happened.
// QueueInputAnswer fills answers; an input call describes itself as a ShownInput, and Ask lets
// TakeAnswer consume the queue from the front. The call then writes the result into the caller's
// record, and the ShownInput lands in shown as answered or cancelled. While running is set,
// feedback callbacks may add to rubberLines, and a second input is refused. Points and lines also
// get a neighbour, found by testing the stored elements of the current database for a snap place.
// ResetInput ends the cycle and reports answers left unused.
struct InputState {
    std::deque<InputAnswer> answers;
    std::vector<ShownInput> shown;
    std::vector<API_RubberLineType> rubberLines;
    bool running = false;  // an input is in progress: rubber lines may be drawn
    size_t endRequests = 0;
};

// A function-local static is built on first use, so the state exists even when another file's
// static initializer gets here first.
InputState& Input()
{
    static InputState state;
    return state;
}

const char* KindName(InputAnswer::Kind kind)
{
    switch (kind) {
    case InputAnswer::Point: return "point";
    case InputAnswer::Line: return "line";
    case InputAnswer::Polygon: return "polygon";
    case InputAnswer::Cancel: return "cancel";
    case InputAnswer::Cursor: return "cursor";
    case InputAnswer::Palette: return "palette";
    }
    return "?";
}

// Taking the array by reference keeps its full size for sizeof, so a prompt that fills the buffer
// without a terminating zero is still read within bounds.
std::string PromptOf(const char (&prompt)[API_InputPromptLen])
{
    return std::string(prompt, strnlen(prompt, sizeof(prompt)));
}

double Distance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

// Distance(...) <= SnapTolerance, the square around the point tried first.
bool WithinSnap(double x1, double y1, double x2, double y2)
{
    // The two coordinate checks reject most far points without the cost of hypot. The square alone
    // would accept its corners, up to about 1.41 times the tolerance away, so the true distance
    // decides last.
    return std::fabs(x1 - x2) <= SnapTolerance && std::fabs(y1 - y2) <= SnapTolerance &&
           Distance(x1, y1, x2, y2) <= SnapTolerance;
}

// Hands the cursor positions at the front of the queue to the callback and plays the palette
// steps among them, then takes the answer that follows when it is of the wanted kind or a
// cancel. A palette step that ends the input gives a cancel. False (and a report) otherwise.
bool TakeAnswer(InputAnswer::Kind wanted, const std::string& prompt, RubberLineInfoProc feedback,
                InputAnswer* answer)
{
    // The leading cursor and palette entries are counted before anything is popped, so that an
    // input without a fitting answer can be refused with the queue left as it was.
    InputState& state = Input();
    size_t leading = 0;
    bool palette = false;
    while (leading < state.answers.size() &&
           (state.answers[leading].kind == InputAnswer::Cursor ||
            state.answers[leading].kind == InputAnswer::Palette)) {
        palette = palette || state.answers[leading].kind == InputAnswer::Palette;
        ++leading;
    }
    // A cancel fits whatever kind is wanted, so one queued cancel can stand for a refused point,
    // line or polygon.
    const auto fits = [&](size_t at) {
        return at < state.answers.size() && (state.answers[at].kind == wanted ||
                                              state.answers[at].kind == InputAnswer::Cancel);
    };
    const auto unannounced = [&] {
        ReportScenarioFailure(std::string("unannounced ") + KindName(wanted) + " input \"" +
                              prompt + "\"");
    };
    // With a palette step ahead the check has to wait: the step may end the input by itself, and
    // then no answer needs to follow. Without one, a mismatch is reported here and nothing is
    // consumed.
    if (!palette && !fits(leading)) {
        unannounced();
        return false;
    }
    // EndInputCall only counts, so a palette step that ended the input shows up as a difference
    // from this count. Requests made before this input do not matter.
    const size_t endRequests = state.endRequests;
    for (size_t i = 0; i < leading; ++i) {
        // Copied and popped before use: the entry must outlive its removal, and code run by the
        // step or the callback then sees a queue without it.
        const InputAnswer front = state.answers.front();
        state.answers.pop_front();
        if (front.kind == InputAnswer::Palette) {
            std::string error;
            if (!ApplyModelessStep(front.dialog, front.step, &error))
                ReportScenarioFailure("palette step during input \"" + prompt + "\": " + error);
            // Entries still queued behind the step stay for the next input. With cursor, palette,
            // cursor, point queued and a step that ends the input, the second cursor and the point
            // remain.
            if (state.endRequests != endRequests) {
                *answer = InputAnswer();
                answer->kind = InputAnswer::Cancel;
                return true;
            }
        } else if (feedback != nullptr) {
            API_RubberLineInfo info{};
            info.cursor = front.points.front();
            feedback(&info);
        }
    }
    // Checked again at the front, since the early check was skipped if a palette step was among
    // the leading entries. Those entries are already used up when this fails.
    if (!fits(0)) {
        unannounced();
        return false;
    }
    *answer = state.answers.front();
    state.answers.pop_front();
    return true;
}

// What the input shows: its kind, prompt, cursor set and (points and lines) filter.
template <typename Record>
ShownInput ShownFrom(char kind, const Record& rec)
{
    ShownInput shown;
    shown.kind = kind;
    shown.prompt = PromptOf(rec.prompt);
    // Tested at compile time, so that the one template also accepts a record type without filter
    // fields; the polygon record goes through here too.
    if constexpr (requires { rec.changeFilter; }) {
        shown.changeFilter = rec.changeFilter;
        // The filter and the cursor set are copied only under their flags; otherwise the recorded
        // fields keep their defaults instead of values the caller did not ask to apply.
        if (rec.changeFilter)
            shown.filter = rec.filter;
    }
    shown.changeCursor = rec.changeCursor;
    if (rec.changeCursor)
        shown.cursorSet = rec.cursorSet;
    return shown;
}

// Runs one input: false when it was not answered (it is then recorded as cancelled).
bool Ask(ShownInput& shown, InputAnswer::Kind wanted, RubberLineInfoProc feedback,
         InputAnswer* answer)
{
    InputState& state = Input();
    // Set around the whole taking of the answer, so that feedback and palette steps may draw
    // rubber lines while a nested input call gets APIERR_GENERAL.
    state.running = true;
    const bool taken = TakeAnswer(wanted, shown.prompt, feedback, answer);
    state.running = false;
    if (taken && answer->kind != InputAnswer::Cancel)
        return true;
    // A cancel and a missing answer are recorded alike; the missing one has also been reported as
    // a scenario failure. Callers must not record the input again after false.
    shown.cancelled = true;
    state.shown.push_back(shown);
    return false;
}

// Completes the record of a successful input. Called last, after the caller's record is filled, so
// that the points and neighbour stored here are the final ones.
void Answered(ShownInput& shown, const InputAnswer& answer, const API_Neig& neig)
{
    shown.answered = true;
    shown.points = answer.points;
    shown.neig = neig;
    Input().shown.push_back(shown);
}

GSErrCode InputPointCall(API_GetPointType* rec, RubberLineInfoProc feedback)
{
    if (rec == nullptr)
        return APIERR_BADPARS;
    if (Input().running)
        return APIERR_GENERAL;  // the host's input is modal
    // Built before the answer is taken, so it holds what the caller passed in and not the results
    // written to the record afterwards.
    ShownInput shown = ShownFrom('P', *rec);
    InputAnswer answer;
    if (!Ask(shown, InputAnswer::Point, feedback, &answer))
        return APIERR_INPUTCANCEL;
    // Relies on a point answer carrying at least one point, which ParseInputAnswer ensures by
    // demanding two or three numbers.
    rec->pos = answer.points.front();
    rec->neig = NeighbourAt(rec->pos.x, rec->pos.y);
    Answered(shown, answer, rec->neig);
    return NoError;
}

GSErrCode InputLineCall(API_GetLineType* rec, RubberLineInfoProc feedback)
{
    if (rec == nullptr)
        return APIERR_BADPARS;
    if (Input().running)
        return APIERR_GENERAL;
    ShownInput shown = ShownFrom('L', *rec);
    InputAnswer answer;
    if (!Ask(shown, InputAnswer::Line, feedback, &answer))
        return APIERR_INPUTCANCEL;
    const API_Coord3D& start = answer.points.front();
    // A line answer names both ends, but the caller has fixed the start, so the scripted start
    // must agree to within 1e-6 in x and y. By now the answer has left the queue; a mismatch is
    // reported and ends as a cancel.
    if (Distance(start.x, start.y, rec->startCoord.x, rec->startCoord.y) > 1e-6) {
        std::ostringstream failure;
        failure << "line input \"" << shown.prompt << "\" starts at " << rec->startCoord.x << " "
                << rec->startCoord.y << ", the answer at " << start.x << " " << start.y;
        ReportScenarioFailure(failure.str());
        shown.cancelled = true;
        Input().shown.push_back(shown);
        return APIERR_INPUTCANCEL;
    }
    rec->pos = answer.points.back();
    // The end takes the height of the caller's start, as a parsed line answer has only x and y and
    // leaves z at 0. The recorded points keep their own z.
    rec->pos.z = rec->startCoord.z;
    rec->neig = NeighbourAt(rec->pos.x, rec->pos.y);
    Answered(shown, answer, rec->neig);
    return NoError;
}

// The feedback of a polygon input: node k of the answer (from 2) is reported after it is placed,
// and the k-th announced cursor position passes once k nodes stand (the start is node 1); the
// positions left over pass after the last node. A last point on the start closes the polygon.
void PlayPolygonFeedback(const std::vector<API_Coord3D>& cursors, const InputAnswer& answer,
                         const API_PolyInputCallbacks* callbacks)
{
    // Played after the answer is taken, from the copied cursor list. For nodes A B C A and four
    // positions, the closing A is dropped and the callbacks see: position 1, node B, position 2,
    // node C, position 3, position 4.
    if (callbacks == nullptr)
        return;
    const std::vector<API_Coord3D>& nodes = answer.points;
    size_t last = nodes.size();
    // The repeated start is left out of the feedback only; the coordinates handed to the caller
    // still contain it.
    if (last > 1 && Distance(nodes.front().x, nodes.front().y, nodes.back().x, nodes.back().y) <
                        1e-9)
        --last;
    size_t cursor = 0;
    const auto moveCursor = [&] {
        if (cursor < cursors.size() && callbacks->cursorMoved != nullptr) {
            API_RubberLineInfo info{};
            info.cursor = cursors[cursor];
            callbacks->cursorMoved(&info);
        }
        // Advances even when there is no cursorMoved callback; otherwise the loop over the
        // leftover positions would not end.
        ++cursor;
    };
    for (size_t k = 0; k < last; ++k) {
        // The start node is skipped here, so nodeAdded is first called for the second point.
        if (k > 0 && callbacks->nodeAdded != nullptr)
            callbacks->nodeAdded(&nodes[k]);
        moveCursor();
    }
    while (cursor < cursors.size())
        moveCursor();
}

GSErrCode InputPolyCall(API_GetPolyType* rec, const API_PolyInputCallbacks* callbacks)
{
    if (rec == nullptr)
        return APIERR_BADPARS;
    if (Input().running)
        return APIERR_GENERAL;
    // Cleared before the input runs, so a cancel or a failed allocation leaves the caller with a
    // null handle and a zero count.
    rec->coords = nullptr;
    rec->nCoords = 0;
    ShownInput shown = ShownFrom('G', *rec);
    shown.method = rec->method;
    shown.polygonFeedback = callbacks != nullptr;
    InputState& state = Input();
    // Copied now because TakeAnswer pops these entries, and the order of the callbacks depends on
    // the polygon's nodes, known only later. Copying stops at the first entry that is not a cursor
    // position.
    std::vector<API_Coord3D> cursors;
    for (size_t i = 0; i < state.answers.size() && state.answers[i].kind == InputAnswer::Cursor;
         ++i)
        cursors.push_back(state.answers[i].points.front());
    InputAnswer answer;
    // No feedback is passed, so TakeAnswer discards the cursor positions silently and
    // PlayPolygonFeedback can report them between the nodes.
    if (!Ask(shown, InputAnswer::Polygon, nullptr, &answer))
        return APIERR_INPUTCANCEL;
    // Ask has cleared the flag on return; it is raised again so that the polygon callbacks can
    // draw rubber lines.
    state.running = true;
    PlayPolygonFeedback(cursors, answer, callbacks);
    state.running = false;
    const Int32 bytes = Int32(answer.points.size() * sizeof(API_Coord3D));
    // On success the handle passes to the caller through rec->coords and is not released here. On
    // failure the answer is already consumed and the feedback played, but the input is not
    // recorded.
    GSHandle coords = BMAllocateHandle(bytes, 0, 0);
    if (coords == nullptr)
        return APIERR_GENERAL;
    // The reference point's height is applied after the feedback, so callbacks see the answer's
    // own z while the returned and the recorded points carry refPoint.z.
    for (API_Coord3D& point : answer.points)
        point.z = rec->refPoint.z;
    std::memcpy(*coords, answer.points.data(), size_t(bytes));
    rec->coords = coords;
    rec->nCoords = Int32(answer.points.size());
    Answered(shown, answer, API_Neig{});
    return NoError;
}

GSErrCode InitFilter(API_NeigFilter* filter, const Int32* preset)
{
    if (filter == nullptr || preset == nullptr)
        return APIERR_BADPARS;
    *filter = API_NeigFilter{};
    filter->preset = *preset;
    // The full preset sets every bit of the filter; any other preset leaves them all clear, to be
    // added one kind at a time by SetFilterKind.
    if (*preset == APIInitNeigFilter_Full)
        for (UInt32& word : filter->bits)
            word = ~UInt32(0);
    return NoError;
}

GSErrCode SetFilterKind(API_NeigFilter* filter, const Int32* kind)
{
    // The range check guards the array index below: a negative kind or one past APINeig_Last must
    // not reach it.
    if (filter == nullptr || kind == nullptr || *kind < 0 || *kind > APINeig_Last)
        return APIERR_BADPARS;
    // One bit per neighbour kind, 32 to a word: kind 37 would be bit 5 of word 1. Kinds are added
    // to those already set.
    filter->bits[*kind / 32] |= UInt32(1) << (*kind % 32);
    return NoError;
}

GSErrCode DrawRubberLineCall(const API_RubberLineType* line)
{
    if (line == nullptr)
        return APIERR_BADPARS;
    // The flag is set while an answer is being taken or polygon feedback is played, so a call from
    // elsewhere is refused and leaves no line in the record.
    if (!Input().running)
        return APIERR_GENERAL;  // drawn only from an input's feedback
    Input().rubberLines.push_back(*line);
    return NoError;
}

// Counted only: an input takes its answer at once, so there is none to end.
GSErrCode EndInputCall()
{
    ++Input().endRequests;
    return NoError;
}

// Returns whether the code belongs to this handler, not whether the call succeeded; that goes to
// *result, which stays untouched for a foreign code. For points and lines par2 carries a function
// pointer, hence the reinterpret_cast.
bool InputCodes(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code == APICode("IPOI"))
        *result = InputPointCall(static_cast<API_GetPointType*>(par1),
                                 reinterpret_cast<RubberLineInfoProc>(par2));
    else if (code == APICode("ILIN"))
        *result = InputLineCall(static_cast<API_GetLineType*>(par1),
                                reinterpret_cast<RubberLineInfoProc>(par2));
    else if (code == APICode("IPOL"))
        *result = InputPolyCall(static_cast<API_GetPolyType*>(par1),
                                static_cast<const API_PolyInputCallbacks*>(par2));
    else if (code == APICode("INFI"))
        *result = InitFilter(static_cast<API_NeigFilter*>(par1), static_cast<const Int32*>(par2));
    else if (code == APICode("SNFI"))
        *result = SetFilterKind(static_cast<API_NeigFilter*>(par1), static_cast<const Int32*>(par2));
    else if (code == APICode("INCA"))
        *result = EndInputCall();
    else if (code == APICode("DRLI"))
        *result = DrawRubberLineCall(static_cast<const API_RubberLineType*>(par1));
    else
        return false;
    return true;
}

GSErrCode NeighbourElementType(const API_NeigID* kind, API_ElemTypeID* type)
{
    // Set before the checks, so a caller that passed a valid type pointer reads API_ZombieElemID
    // after any failure, including a null or unlisted kind.
    if (type != nullptr)
        *type = API_ZombieElemID;
    if (kind == nullptr || type == nullptr)
        return APIERR_BADPARS;
    switch (*kind) {
    case APINeig_Symb: *type = API_ObjectID; return NoError;
    case APINeig_Hot: *type = API_HotspotID; return NoError;
    case APINeig_Line:
    case APINeig_LineOn: *type = API_LineID; return NoError;
    default: return APIERR_BADPARS;
    }
}

bool NeighbourGoodiesCodes(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code != APICode("NTOE"))
        return false;
    *result = NeighbourElementType(static_cast<const API_NeigID*>(par1),
                                   static_cast<API_ElemTypeID*>(par2));
    return true;
}

// The input codes join the dispatcher when the stand-in is loaded.
const bool inputCodesInstalled = (AddInterfaceHandler(InputCodes), true);
// The comma expression makes the registration run during static initialization; the constant
// itself just holds true.
const bool neighbourCodesInstalled = (AddGoodiesHandler(NeighbourGoodiesCodes), true);

}  // namespace

// The first word picks the kind and the remaining tokens must be numbers in the count that kind
// takes. On failure only *error is written, so *answer keeps its old value.
bool ParseInputAnswer(const std::string& text, InputAnswer* answer, std::string* error)
{
    std::istringstream in(text);
    std::string word;
    in >> word;
    InputAnswer parsed;
    if (word == "point")
        parsed.kind = InputAnswer::Point;
    else if (word == "line")
        parsed.kind = InputAnswer::Line;
    else if (word == "polygon")
        parsed.kind = InputAnswer::Polygon;
    else if (word == "cancel")
        parsed.kind = InputAnswer::Cancel;
    else if (word == "cursor")
        parsed.kind = InputAnswer::Cursor;
    else if (word == "palette") {
        long dialog = 0;
        std::string step;
        // The upper bound makes the later cast to Int16 lossless. The rest of the line is free
        // text, and a step of nothing but blanks is refused.
        if (!(in >> dialog) || dialog < 1 || dialog > 32767 || !std::getline(in, step) ||
            step.find_first_not_of(" \t") == std::string::npos) {
            *error = "expected palette DIALOG STEP";
            return false;
        }
        parsed.kind = InputAnswer::Palette;
        parsed.dialog = Int16(dialog);
        // Leading blanks go, inner ones stay: "palette 5  press 3" gives dialog 5 and step "press
        // 3". Returning here keeps the step's words away from the number parsing below.
        parsed.step = step.substr(step.find_first_not_of(" \t"));
        *answer = parsed;
        return true;
    } else {
        *error = "unknown input answer \"" + word + "\"";
        return false;
    }
    std::vector<double> numbers;
    std::string token;
    while (in >> token) {
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        // The whole token must be consumed, so "12x" fails as "x" does; isfinite turns away "inf"
        // and "nan", which strtod accepts.
        if (end == token.c_str() || *end != '\0' || !std::isfinite(value)) {
            *error = "not a coordinate: \"" + token + "\"";
            return false;
        }
        numbers.push_back(value);
    }
    const size_t n = numbers.size();
    bool fits = false;
    switch (parsed.kind) {
    case InputAnswer::Point:
    case InputAnswer::Cursor:
        // The third number is the height, 0 when left out: "point 1 2" gives (1, 2, 0).
        fits = n == 2 || n == 3;
        if (fits)
            parsed.points.push_back({numbers[0], numbers[1], n == 3 ? numbers[2] : 0.0});
        break;
    case InputAnswer::Line:
    case InputAnswer::Polygon:
        // A line needs exactly two pairs, a polygon at least three: six or eight numbers pass,
        // seven do not. Testing fits in the loop keeps a wrong count from producing points.
        fits = parsed.kind == InputAnswer::Line ? n == 4 : n >= 6 && n % 2 == 0;
        for (size_t i = 0; fits && i + 1 < n; i += 2)
            parsed.points.push_back({numbers[i], numbers[i + 1], 0.0});
        break;
    case InputAnswer::Cancel:
        fits = n == 0;
        break;
    case InputAnswer::Palette:
        break;
    }
    if (!fits) {
        // Indexed by parsed.kind, so the texts must stay in the order of the InputAnswer::Kind
        // enumerators.
        static const char* const forms[] = {"point X Y [Z]", "line X1 Y1 X2 Y2",
                                            "polygon X1 Y1 X2 Y2 X3 Y3 ...", "cancel",
                                            "cursor X Y [Z]", "palette DIALOG STEP"};
        *error = std::string("expected ") + forms[parsed.kind];
        return false;
    }
    *answer = parsed;
    return true;
}

void QueueInputAnswer(const InputAnswer& answer)
{
    Input().answers.push_back(answer);
}

size_t PendingInputAnswers()
{
    return Input().answers.size();
}

std::vector<ShownInput> ShownInputs()
{
    return Input().shown;
}

std::vector<API_RubberLineType> DrawnRubberLines()
{
    return Input().rubberLines;
}

namespace {

// The first edge of a fill within the snap distance of (x, y): its begin's index and whether
// it lies on a hole. Arcs count by their circle within their sweep.
bool HatchEdgeAt(const StoredElement& stored, double x, double y, Int32* index, Int32* part)
{
    // Edges are tried in the order HatchEdges gives them and the first hit wins, so at a corner
    // shared by two edges the earlier one is reported.
    for (const HatchEdge& edge : HatchEdges(stored)) {
        const API_Coord a = edge.a;
        const API_Coord b = edge.b;
        bool on = false;
        if (edge.arcAngle == 0.0) {
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            // The position of the foot of the perpendicular along the edge, 0 at a and 1 at b: for
            // (0,0) to (10,0) and x = 4 it is 40 / 100 = 0.4. An edge of no length gets 0, which
            // tests its begin point and avoids dividing by zero.
            const double t = len2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
            on = t >= 0.0 && t <= 1.0 &&
                 Distance(x, y, a.x + t * dx, a.y + t * dy) <= SnapTolerance;
        } else {
            const double angle = edge.arcAngle;
            double cx = 0.0;
            double cy = 0.0;
            double r = 0.0;
            ArcCircle(a, b, angle, &cx, &cy, &r);
            // The angle from the arc's begin to the point, brought by whole turns to the sign of
            // the sweep. With the begin at 3 rad, the point at -3 and a sweep of 1.5, t is -6,
            // becomes about 0.28 and lies within the sweep.
            double t = std::atan2(y - cy, x - cx) - std::atan2(a.y - cy, a.x - cx);
            const double turn = 2.0 * 3.14159265358979323846;
            while (angle > 0.0 && t < 0.0) t += turn;
            while (angle < 0.0 && t > 0.0) t -= turn;
            // Both must hold: the point is close enough to the circle, and its angle does not pass
            // the end of the sweep.
            on = std::fabs(Distance(x, y, cx, cy) - r) <= SnapTolerance &&
                 std::fabs(t) <= std::fabs(angle);
        }
        if (on) {
            *index = edge.index;
            *part = edge.part;
            return true;
        }
    }
    return false;
}

// Whether the element has a snap place at (x, y), and which. Every kind tried here has its
// boxes in SnapIndex::Put.
bool ElementNeighbour(const StoredElement& stored, double x, double y, API_Neig* neig)
{
    // The result is gathered in locals and *neig is written only on a hit, so callers can pass the
    // same record for one element after another.
    const API_Element& element = stored.element;
    Int32 kind = APINeig_None;
    Int32 index = 0;
    Int32 part = 0;
    switch (element.header.typeID) {
    case API_ObjectID:
    case API_LampID:
        // A node of the object's symbol reports its index; the reference point reports none.
        for (const ObjectNode& node : ObjectNodes(stored))
            if (WithinSnap(x, y, node.at.x, node.at.y)) {
                kind = APINeig_Symb;
                index = node.index;
                break;
            }
        // Tried only when no node matched, so a node lying on the reference point wins and its
        // index is reported; the reference point itself gives index 0.
        if (kind == APINeig_None && WithinSnap(x, y, element.object.pos.x, element.object.pos.y))
            kind = APINeig_Symb;
        break;
    case API_HotspotID:
        if (WithinSnap(x, y, element.hotspot.pos.x, element.hotspot.pos.y))
            kind = APINeig_Hot;
        break;
    case API_LineID: {
        const API_Coord& a = element.line.begC;
        const API_Coord& b = element.line.endC;
        // The ends go before the body, since an end also lies on the line. For (0,0) to (10,0),
        // the point (10,0) gives APINeig_Line with index 2, while (5,0) gives APINeig_LineOn with
        // index 0.
        if (WithinSnap(x, y, a.x, a.y)) {
            kind = APINeig_Line;
            index = 1;
        } else if (WithinSnap(x, y, b.x, b.y)) {
            kind = APINeig_Line;
            index = 2;
        } else {
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            // A line of no length gets -1, which fails the range test below; its coinciding ends
            // have already been tried.
            const double t = len2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : -1.0;
            if (t >= 0.0 && t <= 1.0 &&
                Distance(x, y, a.x + t * dx, a.y + t * dy) <= SnapTolerance)
                kind = APINeig_LineOn;
        }
        break;
    }
    case API_HatchID:
        // Index and part are filled by HatchEdgeAt only when it finds an edge, so they belong to
        // the edge that was hit.
        if (HatchEdgeAt(stored, x, y, &index, &part))
            kind = APINeig_HatchOn;
        break;
    default:
        break;
    }
    if (kind == APINeig_None)
        return false;
    *neig = API_Neig{};
    neig->neigID = kind;
    neig->guid = element.header.guid;
    neig->inIndex = index;
    neig->inPart = part;
    return true;
}

}  // namespace

// Asks the snap index for candidates near the point, then applies the exact test; the first hit in
// candidate order is returned. Elements of other databases are passed over, and with no hit the
// neighbour comes back value-initialized.
API_Neig NeighbourAt(double x, double y)
{
    API_Neig neig{};
    const ProjectState& project = Project();
    for (const StoredElement* stored : project.model.elements.SnapCandidates(x, y))
        if (stored->database == project.currentDatabase &&
            ElementNeighbour(*stored, x, y, &neig))
            return neig;
    return neig;
}

// Same test as NeighbourAt, but over every stored element instead of the index's candidates. An
// element kind missing from the index would be found here and not there.
API_Neig NeighbourAmongAll(double x, double y)
{
    API_Neig neig{};
    const ProjectState& project = Project();
    for (const StoredElement& stored : project.model.elements)
        if (stored.database == project.currentDatabase && ElementNeighbour(stored, x, y, &neig))
            return neig;
    return neig;
}

size_t InputEndRequests()
{
    return Input().endRequests;
}

void ResetInput()
{
    InputState& state = Input();
    // Leftovers are reported before the state is replaced, as the assignment below empties the
    // queue along with the records, the rubber lines and the count of end requests.
    for (const InputAnswer& answer : state.answers)
        ReportScenarioFailure(std::string("input answer never used: ") + KindName(answer.kind));
    state = InputState();
}

}  // namespace StandIn
