// terrain/BreakLines.h - the break-line (constraint) tool: lines drawn and edited.
//
// Fakes until the tool lands (BreakLinesFake.cpp): each logs its call and answers the number set
// for it.
#pragma once

#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

// Message numbers.
Int32 DoConstraint(ConstraintSettings& settings);
Int32 DoConstraintFromElements(ConstraintSettings& settings, const MV_List<API_Element>& lines);
