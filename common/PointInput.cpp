// common/PointInput.cpp - interactive point, line and polygon input in the plan.
#include "PointInput.h"

#include "hostcalls/HostCalls.h"

#include <algorithm>
#include <cstring>

// DrawRubberLine gets only the info record from its caller, so the start point, draw mode and
// follow-up callback reach it through these three variables. They have to be set before the host
// input begins, and they keep their values after it ends.
API_Coord3D RubberLineStart = {0.0, 0.0, 0.0};
Int32 RubberLineMode = 1;
RubberLineInfoProc InputFeedbackCallback = nullptr;

namespace {

// The prompt in the system code page, cut to the field (at most 255 bytes and a terminator).
void SetPrompt(char (&field)[API_InputPromptLen], const MV_String& prompt)
{
    // Terminated first, so that the early returns below leave an empty prompt.
    field[0] = '\0';
    if (prompt.length == 0)
        return;
    MV_TextBuffer text = prompt.ToText(MV_EncodingSystem);
    if (text.bytes == nullptr)
        return;
    // The converted length includes the terminator, which is taken off here; the test for 0 keeps
    // the unsigned subtraction from wrapping. A 300-byte prompt arrives with length 301 and is cut
    // to 255 bytes, leaving room for the terminator written below.
    const size_t n = std::min<size_t>(text.length == 0 ? 0 : text.length - 1,
                                      API_InputPromptLen - 1);
    std::memcpy(field, text.bytes, n);
    field[n] = '\0';
    GS::MemoryManager::Free(text.bytes);
}

// Sets up the record's neighbour filter; preset is the caller's preset or -1 for none.
void SetFilter(bool* changeFilter, API_NeigFilter* filter, const MV_List<Int32>* neigs,
               Int32 preset)
{
    // A list switches the filter on even when it is empty. With neither a list nor a preset, flag
    // and filter keep the zeros the Prepare functions wrote.
    if (neigs != nullptr) {
        *changeFilter = true;
        // A list without a preset starts from 1; a preset of 0 is a real value and is passed as 0.
        // The INFI call comes before the SNFI calls, which then work on the same filter, one call
        // per list entry.
        Int32 initial = preset == -1 ? 1 : preset;
        ACAPI_Interface(APICode("INFI"), filter, &initial);
        for (Int32 i = 0; i < neigs->count; ++i) {
            Int32 kind = (*neigs)[i];
            ACAPI_Interface(APICode("SNFI"), filter, &kind);
        }
    } else if (preset != -1) {
        *changeFilter = true;
        ACAPI_Interface(APICode("INFI"), filter, &preset);
    }
}

void SetCursor(bool* changeCursor, API_CursorSet* field, const API_CursorSet* cursorSet)
{
    if (cursorSet != nullptr) {
        *changeCursor = true;
        *field = *cursorSet;
    }
}

void SetPlanePoint(bool* changePlane, API_Coord3D* field, const API_Coord3D* planePoint)
{
    if (planePoint != nullptr) {
        *changePlane = true;
        *field = *planePoint;
    }
}

void ResetFeedback(RubberLineInfoProc extraFeedback, bool reset)
{
    // The reset runs before the new callback is stored; the other way round it would wipe the
    // callback just given. Without reset, a null extraFeedback keeps the callback of an earlier
    // input in force.
    if (reset) {
        RubberLineStart = {0.0, 0.0, 0.0};
        RubberLineMode = 1;
        InputFeedbackCallback = nullptr;
    }
    if (extraFeedback != nullptr)
        InputFeedbackCallback = extraFeedback;
}

// The point input itself: the outputs are written only on success.
GSErrCode RunPointInput(API_Coord3D* point, API_Neig* neig, const MV_String& prompt,
                        const API_CursorSet* cursorSet, const API_Coord3D* planeVector1,
                        const API_Coord3D* planeVector2, const MV_List<Int32>* neigs,
                        Int16 filterPreset, RubberLineInfoProc hostFeedback)
{
    API_GetPointType rec;
    PreparePointInput(&rec, prompt, cursorSet, planeVector1, planeVector2, neigs, filterPreset);
    // The feedback function travels through the host call's untyped pointer parameter, hence the
    // cast. A null one stays null.
    const GSErrCode err =
        ACAPI_Interface(APICode("IPOI"), &rec, reinterpret_cast<void*>(hostFeedback));
    if (err != NoError)
        return err;
    *point = rec.pos;
    *neig = rec.neig;
    return NoError;
}

}  // namespace

// The array reference fixes the size at compile time, so a list of any other length than eight
// does not compile.
void InitCursorSet(API_CursorSet* cursorSet, const Int32 (&cursors)[8])
{
    *cursorSet = API_CursorSet{};
    std::copy(std::begin(cursors), std::end(cursors), cursorSet->cursors);
}

void PreparePointInput(API_GetPointType* rec, const MV_String& prompt,
                       const API_CursorSet* cursorSet, const API_Coord3D* planeVector1,
                       const API_Coord3D* planeVector2, const MV_List<Int32>* neigs,
                       Int16 filterPreset)
{
    // Must come first: the helpers below set a change flag only when their part is given and
    // otherwise rely on it being false already.
    std::memset(static_cast<void*>(rec), 0, sizeof(*rec));
    SetPrompt(rec->prompt, prompt);
    SetCursor(&rec->changeCursor, &rec->cursorSet, cursorSet);
    // A single vector is ignored, and changePlane stays false.
    if (planeVector1 != nullptr && planeVector2 != nullptr) {
        rec->changePlane = true;
        rec->planeVector1 = *planeVector1;
        rec->planeVector2 = *planeVector2;
    }
    // An Int16 of -1 widens to an Int32 of -1, so PointFilterNone already matches the value
    // SetFilter takes for "no preset".
    SetFilter(&rec->changeFilter, &rec->filter, neigs, filterPreset);
}

void PrepareLineInput(API_GetLineType* rec, const API_Coord3D& start, const MV_String& prompt,
                      const API_CursorSet* cursorSet, UInt8 option, const API_Coord3D* planePoint,
                      const MV_List<Int32>* neigs, UInt16 filterPreset)
{
    std::memset(static_cast<void*>(rec), 0, sizeof(*rec));
    SetPrompt(rec->prompt, prompt);
    rec->startCoord = start;
    SetCursor(&rec->changeCursor, &rec->cursorSet, cursorSet);
    rec->option = option;
    SetPlanePoint(&rec->changePlane, &rec->planePoint, planePoint);
    // The unsigned "none" value would widen to 65535 rather than -1 and be taken for a real
    // preset, so it is translated here.
    SetFilter(&rec->changeFilter, &rec->filter, neigs,
              filterPreset == LineFilterNone ? -1 : Int32(filterPreset));
}

// Unlike the point and line versions it takes no neighbour list or preset, so the record's other
// parts are filled without any call to ACAPI_Interface.
void PreparePolyInput(API_GetPolyType* rec, const API_Coord3D& refPoint, UInt32 method,
                      const MV_String& prompt, const API_CursorSet* cursorSet, UInt8 option,
                      const API_Coord3D* planePoint)
{
    std::memset(static_cast<void*>(rec), 0, sizeof(*rec));
    SetPrompt(rec->prompt, prompt);
    rec->refPoint = refPoint;
    rec->method = method;
    SetCursor(&rec->changeCursor, &rec->cursorSet, cursorSet);
    rec->option = option;
    SetPlanePoint(&rec->changePlane, &rec->planePoint, planePoint);
}

GSErrCode InputPoint(API_Coord3D* point, API_Neig* neig, const MV_String& prompt,
                     const API_CursorSet* cursorSet, const API_Coord3D* planeVector1,
                     const API_Coord3D* planeVector2, const MV_List<Int32>* neigs,
                     Int16 filterPreset, RubberLineInfoProc hostFeedback,
                     RubberLineInfoProc extraFeedback, bool reset)
{
    // The feedback state is settled before the host call, since the feedback may run while the
    // input is still in progress.
    ResetFeedback(extraFeedback, reset);
    *point = API_Coord3D{};
    *neig = API_Neig{};
    return RunPointInput(point, neig, prompt, cursorSet, planeVector1, planeVector2, neigs,
                         filterPreset, hostFeedback);
}

GSErrCode InputPointAndLine(API_Coord3D* point1, API_Coord3D* point2, API_Neig* neig1,
                            API_Neig* neig2, const MV_String& pointPrompt,
                            const API_CursorSet* pointCursorSet, const API_Coord3D* planeVector1,
                            const API_Coord3D* planeVector2, const MV_List<Int32>* pointNeigs,
                            Int16 pointFilterPreset, RubberLineInfoProc pointHostFeedback,
                            RubberLineInfoProc pointExtraFeedback, const MV_String& linePrompt,
                            const API_CursorSet* lineCursorSet, UInt8 lineOption,
                            const API_Coord3D* linePlanePoint, const MV_List<Int32>* lineNeigs,
                            UInt16 lineFilterPreset, RubberLineInfoProc lineHostFeedback,
                            RubberLineInfoProc lineExtraFeedback, bool reset)
{
    // Only the point's callback is installed at this stage; the line's own one has to wait until
    // the point input has succeeded.
    ResetFeedback(pointExtraFeedback, reset);
    *point1 = API_Coord3D{};
    *point2 = API_Coord3D{};
    *neig1 = API_Neig{};
    *neig2 = API_Neig{};
    GSErrCode err = RunPointInput(point1, neig1, pointPrompt, pointCursorSet, planeVector1,
                                  planeVector2, pointNeigs, pointFilterPreset, pointHostFeedback);
    if (err != NoError)
        return err;
    // The clicked point becomes the rubber line's fixed end before the line input starts. Without
    // a host feedback for the line the shared start point is left alone.
    if (lineHostFeedback != nullptr)
        RubberLineStart = *point1;
    // When the line brings no callback of its own, the one in force during the point input goes on
    // serving the line.
    if (lineExtraFeedback != nullptr)
        InputFeedbackCallback = lineExtraFeedback;
    API_GetLineType rec;
    PrepareLineInput(&rec, *point1, linePrompt, lineCursorSet, lineOption, linePlanePoint,
                     lineNeigs, lineFilterPreset);
    err = ACAPI_Interface(APICode("ILIN"), &rec, reinterpret_cast<void*>(lineHostFeedback));
    // Returning here leaves point2 and neig2 at the zeros set at the start, while the first
    // click's results stay with the caller.
    if (err != NoError)
        return err;
    *point2 = rec.pos;
    *neig2 = rec.neig;
    return NoError;
}

// Meant to be passed as the host feedback of a line input, for example as lineHostFeedback of
// InputPointAndLine, which sets RubberLineStart for it.
GSErrCode DrawRubberLine(const API_RubberLineInfo* info)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    API_RubberLineType line;
    // Cleared so that fields not set below go to the host as zero.
    std::memset(static_cast<void*>(&line), 0, sizeof(line));
    line.start = RubberLineStart;
    line.end = info->cursor;
    line.drawMode = RubberLineMode;
    ACAPI_Interface(APICode("DRLI"), &line);
    // Called after the drawing, and its answer becomes this function's result, so an error code
    // from the callback reaches whoever called the feedback.
    if (InputFeedbackCallback != nullptr)
        return InputFeedbackCallback(info);
    return NoError;
}
