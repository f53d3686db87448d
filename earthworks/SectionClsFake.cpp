// earthworks/SectionClsFake.cpp - fakes of the operations of earthworks/SectionCls.h: each records
// its call (common/FakeCalls.h) and answers the number set for it. The real code of the road
// section tool replaces them and deletes this file.
#include "SectionCls.h"

#include "common/FakeCalls.h"

Int32 SectionCls::EditSections(const MV_List<API_Element>& roads)
{
    return RecordFake("EditSections", nullptr, roads);
}

Int32 SectionCls::SectionDrawProfile(const API_Element& road)
{
    return RecordFake("SectionDrawProfile", nullptr, road);
}

void SectionCls::SectionDefaults() { RecordFake("SectionDefaults", nullptr); }

Int32 SectionCls::RecomputeSections(const API_Element& road)
{
    return RecordFakeWithValue("RecomputeSections", libPartIndex, road);
}

// Keeps the objects of the road part (any of them may be a section): the built tools that Data
// update reaches after the sections, plateaus first, then see their own objects.
bool KeepRoadsWithSection(MV_List<API_Element>& objects, Int32 roadLibPartIndex)
{
    const Int32 result = RecordFake("KeepRoadsWithSection", nullptr, objects);
    if (result == 2)
        objects.Clear();
    MV_List<API_Element> kept;
    for (Int32 i = 0; i < objects.count; ++i)
        if (objects[i].header.typeID != API_ObjectID || objects[i].object.libInd == roadLibPartIndex)
            kept.Insert(objects[i], -1);
    objects = kept;
    return result == 0 || result == 2;
}

bool OnTerrainEditSections(Int32 code, MV_List<API_Elem_Head>& heads)
{
    return RecordFakeWithValue("OnTerrainEditSections", code, heads) == 0;
}
