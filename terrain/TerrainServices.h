// terrain/TerrainServices.h - what the shell uses of the terrain model: the element event
// record, the change dispatcher and the survey-point upkeep.
//
// The element event record gathers one notification batch (start -1, events 1 to 5, end -2);
// OnPointElementEvent keeps survey points and break lines in step with each other.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"
#include "common/ToolsPlt.h"

#include "HostElements.h"

#include <functional>

// The edit of an edit event as the host's element-edit parameters (API_EditPars): the kind as a
// four-character code ('GENE', 'DRAG', 'ROTZ', 'MIRR', 'ELEV', 'STRE', 'VSTR', 'RSIZ'), the
// with-delete flag (set: the host edits the elements themselves, not copies) and the reference
// points and values: a drag or stretch runs from begC to endC; a rotation turns begC (origin + x
// unit) into endC around origC; a mirror's axis runs from begC through endC; an elevation lifts
// by endC.z; a resize scales by ratio around origC.
using EditParamsRec = API_EditPars;

struct ElementEventRec {
    Int32 code = -5;                 // last event code stored in the batch; -5 after a reset
    MV_List<API_Elem_Head> heads;    // heads of the batch's events 1 to 5, in arrival order
    MV_List<API_Element> parents;    // elements before each change (3) or edit (4) event
    bool skirtMadeVisible = false;   // the record's flag
    API_ActTranPars tranPars{};      // the host's transformation of the current edit
    EditParamsRec editPars{};        // the same edit as element-edit parameters
};

extern ElementEventRec ElementEventRecord;
// Set by every creator of the add-on's own elements before it creates them, so that the change
// dispatcher ignores the new-element events of that batch; the dispatcher clears it when the
// batch ends.
extern bool CreatingOwnElements;

// Code -5, flag 0, both lists emptied, both blocks zeroed.
void ResetElementEventRecord(ElementEventRec& record);
// Reads the host's transformation of the edit being notified into record.tranPars and derives
// record.editPars from it; when the host cannot say, both blocks stay zeroed but the kind 'GENE'.
void CaptureEditParams(ElementEventRec& record);
// The change dispatcher, run once per batch when it ends, before the record is reset.
void OnTerrainElementsChanged(ElementEventRec& record);
// Runs a tool's body as one undoable command; a false body reports its failure to the host,
// which takes back the whole step (nothing half made, no undo entry), and clears
// CreatingOwnElements. The body's result.
bool RunRolledBackCommand(const std::function<bool()>& body);
// A creator that makes its elements in one undoable step each (an input loop) runs inside a
// session: CreatingOwnElements is set for the session's length, the end of a batch leaves it set
// while a session runs, and the end of the last session clears it.
class OwnCreationSession {
public:
    OwnCreationSession();
    ~OwnCreationSession();
    OwnCreationSession(const OwnCreationSession&) = delete;
    OwnCreationSession& operator=(const OwnCreationSession&) = delete;
    static bool Running();
};

// Clears the palette's read-out: no tracked mesh (the empty box, no outline, tracking off). A
// visible palette also ends the host's running input and shows 0 in the current length unit
// (6 decimals) with its Show Coordinates switch off.
void ResetToolReadout(MV_ToolsPlt& palette);

// Survey-point upkeep for one event. With code 5 and empty lists, break lines whose two ends do
// not both lie on a survey point are deleted. False when a collection fails.
bool OnPointElementEvent(ElementEventRec& record, Int32 code, MV_List<API_Elem_Head>& heads,
                         MV_List<API_Element>& elements);

// The host's edit of elements (move, rotate, mirror, elevate, stretch, resize) applied to the
// elements the references name in one call; each reference then names its element's GUID after
// the edit. Installed by the shell; with none installed the edit answers 0x81060387.
using ElementEditCall = GSErrCode (*)(API_Neig* refs, Int32 count, const EditParamsRec& pars);
void SetElementEditCall(ElementEditCall call);
bool ElementEditInstalled();
GSErrCode EditElementRefs(MV_List<API_Neig>& refs, const EditParamsRec& pars);
