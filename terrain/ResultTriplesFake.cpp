// terrain/ResultTriplesFake.cpp - fakes of terrain/ResultTriples.h: each records its call
// (common/FakeCalls.h) and answers the number set for it. The real triples replace
// them and delete this file.
#include "ResultTriples.h"

#include "common/FakeCalls.h"

// An element of the list logs its GUID (found by the list overload of common/FakeCalls.h).
static void AddFakeInput(FakeCall& call, const ElemData& data)
{
    AddFakeInput(call, data.element.header);
}

bool SelectResultObjects(MV_List<API_Element>& objects, Int32 kind)
{
    const Int32 result = RecordFake("SelectResultObjects", nullptr, objects);
    FakeCalls().back().value = kind;
    return result == 0;
}

bool CollectCutFillResultTriple(MV_List<ElemData>& objects)
{
    return RecordFake("CollectCutFillResultTriple", nullptr, objects) == 0;
}
