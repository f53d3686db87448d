// site/OutlineCls.h - the outline tool: the work record and its three ways to an
// outline hatch.
//
// Fakes until the tool lands (OutlineClsFake.cpp): each logs its call and answers the number set
// for it.
#pragma once

#include "model/SettingsRecords.h"

#include "HostElements.h"

// The outline feature's work record.
struct OutlineCls {
    OutlineSettings settings;
};

// Message numbers.
Int32 EditOutline(OutlineCls& outline, const API_Elem_Head& hatch);
Int32 OutlineFromElement(OutlineCls& outline, const API_Elem_Head& hatch);
Int32 InputOutline(OutlineCls& outline);
