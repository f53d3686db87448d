// host/src/project/Cameras.cpp - cameras and camera sets, and the project's display options.
#include "Cameras.h"

#include "Project.h"
#include "StandInProject.h"

#include <cmath>
#include <cstring>

namespace StandIn {

// Checks a camera's links against the stored elements, turns a camera into plan line segments, and
// reads or replaces the display options. The options live in one place, Project().displayOptions,
// so the environment codes and the two plain accessors see the same values.
GSErrCode CheckCameraRecord(const API_Element& element)
{
    if (element.header.typeID != API_CameraID)
        return NoError;
    const API_CameraType& camera = element.camera;
    const StoredElement* set = FindElement(camera.camSetGuid);
    if (set == nullptr || set->element.header.typeID != API_CamSetID)
        return APIERR_BADPARS;
    if (camera.prevCam == APINULLGuid)
        return NoError;
    // The type test comes before camSetGuid is read, because API_Element is a union.
    const StoredElement* prev = FindElement(camera.prevCam);
    if (prev == nullptr || prev->element.header.typeID != API_CameraID ||
        !(prev->element.camera.camSetGuid == camera.camSetGuid))
        return APIERR_BADPARS;
    return NoError;
}

std::vector<std::pair<API_Coord, API_Coord>> CameraSymbol(const API_CameraType& camera)
{
    const API_PerspPars& p = camera.perspCam;
    const double dx = p.target.x - p.pos.x;
    const double dy = p.target.y - p.pos.y;
    // A target straight above or below the camera gives no plan direction, so azimuth is used.
    // With pos (0,0), target (5,0) and viewCone pi/2, the edges end near (0.71,-0.71) and
    // (0.71,0.71).
    const double aim = std::hypot(dx, dy) > 0.0 ? std::atan2(dy, dx) : p.azimuth;
    const double half = p.viewCone / 2.0;
    const auto edge = [&](double angle) {
        return API_Coord{p.pos.x + std::cos(angle), p.pos.y + std::sin(angle)};
    };
    return {{p.pos, edge(aim - half)}, {p.pos, edge(aim + half)}, {p.pos, p.target}};
}

bool DisplayOptionsEnvironmentCode(Int32 code, void* par1, GSErrCode* result)
{
    const bool get = code == APICode("GDOP");
    if (!get && code != APICode("CDOP"))
        return false;
    // Runs only for the two codes served here, and before par1 is checked, so a fault wins over a
    // null pointer. True still means served; the error travels in result.
    if (const GSErrCode err = TakeElementFault(ElementOperation::DisplayOptions); err != NoError) {
        *result = err;
        return true;
    }
    auto* options = static_cast<API_DisplayOptions*>(par1);
    if (options == nullptr) {
        *result = APIERR_BADPARS;
        return true;
    }
    API_DisplayOptions& kept = Project().displayOptions;
    if (get)
        std::memcpy(options, &kept, sizeof(kept));
    else
        std::memcpy(&kept, options, sizeof(kept));
    *result = NoError;
    return true;
}

API_DisplayOptions DisplayOptions() { return Project().displayOptions; }

void SetDisplayOptions(const API_DisplayOptions& options) { Project().displayOptions = options; }

}  // namespace StandIn
