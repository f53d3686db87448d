// import/ImportServices.cpp - state of the importers that lives as long as the add-on.
#include "ImportServices.h"

MV_List<MV_String> RememberedSosiTypes;
API_Coord ImportOffset = {0.0, 0.0};
