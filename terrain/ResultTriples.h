// terrain/ResultTriples.h - cut, fill and result triples: the selection of result
// objects and the other two objects of each triple.
//
// Fakes until the real code lands (ResultTriplesFake.cpp): each logs its call and succeeds with the
// number 0 (any other fails); the list is left as it came.
#pragma once

#include "common/MVList.h"
#include "model/Collection.h"

#include "HostElements.h"

// kind: the tag kind of the tool's objects (logged as the value).
bool SelectResultObjects(MV_List<API_Element>& objects, Int32 kind);
bool CollectCutFillResultTriple(MV_List<ElemData>& objects);
