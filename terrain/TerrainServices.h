// terrain/TerrainServices.h - what the shell uses of the terrain model at load time.
//
// The element event record gathers one notification batch; OperatorNameList names the layer of
// the cut and fill operator objects; OnPointElementEvent keeps survey points and break lines in
// step with each other.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

struct ElementEventRec {
    Int32 code = -5;                 // last event code stored in the batch; -5 after a reset
    MV_List<API_Elem_Head> heads;    // heads of the batch's events 1 to 5, in arrival order
    MV_List<API_Element> parents;    // elements before each change (3) or edit (4) event
    bool skirtMadeVisible = false;
    UInt8 tranPars[152] = {};        // the host's transformation of the current edit
    UInt8 editPars[160] = {};        // the same edit as element-edit parameters
};

extern ElementEventRec ElementEventRecord;
extern MV_List<MV_String> OperatorNameList;

// Survey-point upkeep for one event. With code 5 and empty lists, break lines whose two ends do
// not both lie on a survey point are deleted. False when a collection fails.
bool OnPointElementEvent(ElementEventRec& record, Int32 code, MV_List<API_Elem_Head>& heads,
                         MV_List<API_Element>& elements);
