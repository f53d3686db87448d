// model/Collection.cpp - element collection and the project scan.
//
// Standing in until the element user-data tags exist: no element carries a tag yet, so the scan
// has nothing to observe.
#include "Collection.h"

void ScanProjectElements() {}
