// terrain/BreakLinesFake.cpp - fakes of terrain/BreakLines.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real break-line tool
// replaces them and deletes this file.
#include "BreakLines.h"

#include "common/FakeCalls.h"

Int32 DoConstraint(ConstraintSettings& /*settings*/)
{
    return RecordFake("DoConstraint", nullptr);
}

Int32 DoConstraintFromElements(ConstraintSettings& /*settings*/,
                               const MV_List<API_Element>& lines)
{
    return RecordFake("DoConstraintFromElements", nullptr, lines);
}
