// host/src/project/Cameras.h - cameras and camera sets, and the project's display options.
//
// A camera belongs to a camera set that exists when it is made; its previous camera, when it
// names one, is a camera of the same set. The set's order follows the previous-camera links.
// The display options ('GDOP', 'CDOP') are kept with the project, outside undo.
#pragma once

#include "HostElements.h"

#include <utility>
#include <vector>

namespace StandIn {

// Whether a record of a camera (or of any other type: always NoError) may be made: BADPARS for
// a camera without its set or with a previous camera that is not one of that set.
GSErrCode CheckCameraRecord(const API_Element& element);
// The camera's plan symbol: the two edges of its view cone (1 m long) and the line of sight to
// its target.
std::vector<std::pair<API_Coord, API_Coord>> CameraSymbol(const API_CameraType& camera);
// 'GDOP' and 'CDOP' of ACAPI_Environment; true when the code was served.
bool DisplayOptionsEnvironmentCode(Int32 code, void* par1, GSErrCode* result);

}  // namespace StandIn
