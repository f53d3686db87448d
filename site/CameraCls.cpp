// site/CameraCls.cpp - the camera-path tool.
#include "CameraCls.h"

#include "common/ElementCreation.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/CameraDlgs.h"
#include "dialogs/SettingsDialog.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "model/SettingsRecords.h"
#include "terrain/Geometry.h"
#include "terrain/OutlinePrims.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Turns an open polyline over a terrain into a chain of cameras. DoCamera drives the work: it
// loads both elements, asks for the distance, fits it to the path and lays out the positions, and
// only then opens the undoable step that probes heights and creates elements. The methods pass
// their results on through spacing, positions and positionFlags, so they depend on that order.
// Until DropVertexStations runs, the two lists match by index.
constexpr Int32 MessageObject = 43;      // "Error while modifying/creating the object."
constexpr Int32 MessageClosedPath = 45;  // "The selected polygon must be open ..."
constexpr Int32 MessageCurvedPath = 46;  // "The selected polygon must not contain curves ..."
constexpr Int16 CameraSetNameEntry = 1;  // "Glebixon Path"
constexpr double kApart = 1e-7;
constexpr Int32 kMostCameras = 32767;

bool Apart(const API_Coord3D& a, double x, double y)
{
    // One differing axis is enough; z is left out because the positions still have height 0 when
    // they are compared.
    return std::fabs(a.x - x) >= kApart || std::fabs(a.y - y) >= kApart;
}

}  // namespace

Int32 DivideCameraPath(double length, double asked, Int16* count, double* spacing)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(length > 0.0) || !std::isfinite(length))
        return MessagePathWithoutLength;
    if (!(asked > 0.0) || !std::isfinite(asked))
        return MessageCameraDistanceNotPositive;
    // With length 10 and asked 3, 3.33 is cut to 3 parts of 3.333; with asked 25, 0.4 is cut to 0
    // and raised to 1 part of 10.
    const double parts = std::max(std::trunc(length / asked), 1.0);
    // Compared as double before the cast, since a larger value would not fit the Int16.
    if (parts > double(kMostCameras))
        return MessageTooManyCameras;
    *count = Int16(parts);
    *spacing = length / parts;
    return 0;
}

CameraCls::CameraCls()
{
    positions.Clear();
    positionFlags.Clear();
}

CameraCls::~CameraCls()
{
    positions.Clear();
    positionFlags.Clear();
}

void CameraCls::ComputePathLength()
{
    pathLength = 0.0;
    for (Int32 i = 1; i < planVertices.count; ++i)
        pathLength += std::hypot(planVertices[i].x - planVertices[i - 1].x,
                                 planVertices[i].y - planVertices[i - 1].y);
}

// Needs a spacing above 0, which DivideCameraPath ensures; with 0 the inner loop would never end.
// Example: spacing 4 on segments of 10 and 6 gives stations at 0, 4, 8, 12 and 16 along the path,
// plus a flagged vertex at 10.
void CameraCls::ComputeCameraPath()
{
    positions.Clear();
    positionFlags.Clear();
    if (planVertices.count == 0)
        return;
    const auto append = [&](double x, double y, bool vertex) {
        positions.Insert({x, y, 0.0}, -1);
        positionFlags.Insert(vertex, -1);
    };
    append(planVertices[0].x, planVertices[0].y, false);
    double carry = 0.0;
    const Int32 last = planVertices.count - 1;
    for (Int32 i = 0; i < last; ++i) {
        const MV_CoordLong& a = planVertices[i];
        const MV_CoordLong& b = planVertices[i + 1];
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        // carry is the path length since the last station, so r is what remains to the next one,
        // measured from a. In the example the second segment starts with carry 2 and r 2.
        double r = spacing - carry;
        if (d >= r) {
            do {
                const double t = r / d;
                append(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, false);
                r += spacing;
            } while (d >= r);
            // r has already moved one spacing past the last station placed: 10 - (12 - 4) leaves
            // 2.
            carry = d - (r - spacing);
        } else {
            carry += d;
        }
        // A vertex that coincides with a station is not added again, and the path's end is left to
        // the step after the loop.
        if (i + 1 < last && Apart(positions[positions.count - 1], b.x, b.y))
            append(b.x, b.y, true);
    }
    const MV_CoordLong& end = planVertices[last];
    // Rounding can leave the last station just short of the end or on it; the end is added only
    // when no station is there yet.
    if (Apart(positions[positions.count - 1], end.x, end.y))
        append(end.x, end.y, false);
}

bool CameraCls::StationsOnTerrain() const
{
    for (Int32 i = 0; i < positions.count; ++i)
        if (!positionFlags[i] && !TestPointInPolygon(terrainOutline, {positions[i].x, positions[i].y}))
            return false;
    return true;
}

// Only positions is replaced. StationsOnTerrain reads the flags by index and therefore has to run
// earlier.
void CameraCls::DropVertexStations()
{
    MV_List<API_Coord3D> stations;
    for (Int32 i = 0; i < positions.count; ++i)
        if (!positionFlags[i])
            stations.Insert(positions[i], -1);
    positions = stations;
}

bool CameraCls::SetStationHeights()
{
    for (Int32 i = 0; i < positions.count; ++i) {
        double height = 0.0;
        // An answer of 0 stops the run, and the remaining positions keep height 0.
        if (CreatePointHelperBody(*this, {positions[i].x, positions[i].y}, height) == 0)
            return false;
        positions[i].z = height;
    }
    return true;
}

bool CameraCls::CreateCameraSet()
{
    // The option the path is shown by, and back to what the user had once the set stands.
    API_DisplayOptions options{};
    if (ACAPI_Environment(APICode("GDOP"), &options) != NoError)
        return false;
    const API_DisplayOptions before = options;
    options.cameraDisplay = 2;
    if (ACAPI_Environment(APICode("CDOP"), &options) != NoError)
        return false;
    // The options are put back whether or not the set was made. A failed restore also gives false,
    // which makes the caller's step fail.
    const auto restore = [&](bool made) {
        API_DisplayOptions kept = before;
        return ACAPI_Environment(APICode("CDOP"), &kept) == NoError && made;
    };

    API_Element set;
    std::memset(static_cast<void*>(&set), 0, sizeof(set));
    set.header.typeID = API_CamSetID;
    set.header.floorInd = terrainElement.header.floorInd;
    const MV_String name = LocalString(StringList::UndoTexts, CameraSetNameEntry);
    const GS::UniChar* units = TextUnits(name);
    // Stops one unit short of the array, so a long name is cut and the zero from memset still ends
    // it.
    for (size_t i = 0; units != nullptr && units[i] != 0 && i + 1 < std::size(set.camset.name); ++i)
        set.camset.name[i] = units[i];
    set.camset.openedPath = 1;
    set.camset.inFrames = 10;
    set.camset.showCams = 1;
    if (CreateElementSafe(&set, nullptr, false) != NoError)
        return restore(false);

    API_Element camera;
    std::memset(static_cast<void*>(&camera), 0, sizeof(camera));
    camera.header.typeID = API_CameraID;
    if (ACAPI_Element_GetDefaults(&camera, nullptr) != NoError)
        return restore(false);
    camera.header.floorInd = terrainElement.header.floorInd;
    API_PerspPars& view = camera.camera.perspCam;
    // Default heights are read once from the template. Each camera adds its own terrain height to
    // them, so heights do not build up along the path: a default of 1.7 at terrain height 12 gives
    // 13.7.
    const double eye = view.cameraZ;
    const double targetEye = view.targetZ;
    view.distance = spacing;
    view.rollAngle = 0.0;
    view.pathWeight = 2.0;
    view.pathSpeed = 1.0;
    view.viewCone = std::numbers::pi / 2.0;
    camera.camera.camSetGuid = set.header.guid;
    API_Guid previous = APINULLGuid;
    // The last station only serves as a target, so five stations give four cameras.
    for (Int32 i = 0; i + 1 < positions.count; ++i) {
        API_Element made = camera;
        made.header.guid = APINULLGuid;
        made.camera.prevCam = previous;
        // The following camera does not exist yet; the chain is built through prevCam alone.
        made.camera.nextCam = APINULLGuid;
        const API_Coord3D& at = positions[i];
        const API_Coord3D& next = positions[i + 1];
        made.camera.perspCam.pos = {at.x, at.y};
        made.camera.perspCam.target = {next.x, next.y};
        made.camera.perspCam.azimuth = std::atan2(next.y - at.y, next.x - at.x);
        made.camera.perspCam.cameraZ = eye + at.z;
        made.camera.perspCam.targetZ = targetEye + next.z;
        if (CreateElementSafe(&made, nullptr, false) != NoError)
            return restore(false);
        previous = made.header.guid;
    }
    return restore(true);
}

bool CameraCls::CameraDialogLoop()
{
    // A cancel leaves spacing as it was, because the dialogs work on this copy.
    double distance = general != nullptr ? general->cameraValue : spacing;
    if (!RunCameraSettingsPair(distance, pathLength, DialogHeader_Creation))
        return true;
    spacing = distance;
    return false;
}

// Answers 0 both on success and when the user cancels the dialogs.
Int32 CameraCls::DoCamera(const API_Element& polyline, const API_Element& terrain)
{
    inputHead = polyline.header;
    if (!LoadTerrain(*this, terrain, true) || !LoadPathPrims(*this) ||
        !terrainOutline.SetFromElement(terrain.header, 0))
        return MessageObject;
    if (closed)
        return MessageClosedPath;
    for (Int32 i = 0; i < edges.count; ++i)
        if (!edges[i].straight)
            return MessageCurvedPath;
    ComputePathLength();
    // Before the dialogs: a path of no length has no range to offer.
    if (!(pathLength > 0.0) || !std::isfinite(pathLength))
        return MessagePathWithoutLength;
    if (CameraDialogLoop())
        return 0;
    // Stored before the division, so the settings keep the distance asked for, such as 3, and not
    // the fitted 3.333.
    if (general != nullptr && spacing > 0.0 && std::isfinite(spacing))
        general->cameraValue = spacing;
    if (const Int32 refused = DivideCameraPath(pathLength, spacing, &cameraCount, &spacing);
        refused != 0)
        return refused;
    ComputeCameraPath();
    if (!StationsOnTerrain())
        return MessageCameraOffTerrain;
    // Stays false if the command never runs its body, so that case is reported as a failure as
    // well.
    bool made = false;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        made = SetStationHeights();
        if (made)
            DropVertexStations();
        made = made && CreateCameraSet();
        // The error code makes the host take back everything created in this step.
        return made ? NoError : APIERR_GENERAL;
    });
    if (!made)
        return MessageObject;
    API_RebuildPars pars{};
    pars.regenerate = true;
    // The rebuild comes after the step has ended; its result does not affect the answer.
    ACAPI_Automate(APICode("RBLD"), &pars);
    return 0;
}
