// site/OutlineClsFake.cpp - fakes of site/OutlineCls.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real outline tool
// replaces them and deletes this file.
#include "OutlineCls.h"

#include "common/FakeCalls.h"

Int32 EditOutline(OutlineCls& /*outline*/, const API_Elem_Head& hatch)
{
    return RecordFake("EditOutline", nullptr, hatch);
}

Int32 OutlineFromElement(OutlineCls& /*outline*/, const API_Elem_Head& hatch)
{
    return RecordFake("OutlineFromElement", nullptr, hatch);
}

Int32 InputOutline(OutlineCls& /*outline*/)
{
    return RecordFake("InputOutline", nullptr);
}
