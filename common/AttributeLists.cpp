// common/AttributeLists.cpp - the module-level attribute lists.
#include "AttributeLists.h"

MV_List<API_PenType> PenList;
MV_List<API_FilltypeType> FillList;
MV_List<API_LayerType> LayerList;
