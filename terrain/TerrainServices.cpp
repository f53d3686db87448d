// terrain/TerrainServices.cpp - the element event record and the survey-point upkeep.
//
// The upkeep is a stand-in until survey points and break lines exist: it changes nothing.
#include "TerrainServices.h"

namespace {

MV_List<MV_String> MakeOperatorNameList()
{
    MV_List<MV_String> names;
    names.Insert(MV_String("GX_Operators", MV_EncodingSystem), -1);
    return names;
}

}  // namespace

ElementEventRec ElementEventRecord;
MV_List<MV_String> OperatorNameList = MakeOperatorNameList();

bool OnPointElementEvent(ElementEventRec& /*record*/, Int32 /*code*/,
                         MV_List<API_Elem_Head>& /*heads*/, MV_List<API_Element>& /*elements*/)
{
    return true;
}
