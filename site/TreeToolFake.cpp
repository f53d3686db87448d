// site/TreeToolFake.cpp - fakes of site/TreeTool.h: each records its call (common/FakeCalls.h).
// The real tree tool replaces them and deletes this file.
#include "TreeTool.h"

#include "common/FakeCalls.h"

void PlaceTree(const API_Element* terrain)
{
    RecordFake("PlaceTree", terrain);
}

void RegenerateTrees(const MV_List<API_Element>& trees)
{
    RecordFake("RegenerateTrees", nullptr, trees);
}
