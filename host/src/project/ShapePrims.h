// host/src/project/ShapePrims.h - an element's 2D shape as the stream of drawing primitives.
//
// What ACAPI_Element_ShapePrims streams, for the host's own drawings too (the plan picture).
#pragma once

#include "HostElements.h"

#include <functional>

namespace StandIn {

struct StoredElement;

// Called for each primitive as the slot's callback is; an answer other than NoError stops the
// stream and is returned. BADPARS when the element's arrays do not back its record's counts.
using ShapeSink = std::function<GSErrCode(const API_ShapePrim& prim, const void* par1,
                                          const void* par2, const void* par3)>;
GSErrCode StreamShape(const StoredElement& stored, const ShapeSink& sink);

}  // namespace StandIn
