// host/runner/EditActions.cpp - scenario verbs of the user's edits with the host's own tools.
//
// Each verb is one user action on the selection: one undo step whose element batch (-1, the
// events with their heads, parents and transformation, -2) reaches the add-on while the step is
// open; what the add-on changes while the batch is out joins the step and makes no new batch.
// Verbs (lengths in metres, angles in degrees counter-clockwise):
//   drag DX DY [DZ]                 moves the selection
//   rotate CX CY ANGLE              turns it around (CX, CY)
//   mirror X1 Y1 X2 Y2              mirrors it in the axis through the two points
//   elevate DZ                      lifts it (levels and heights; plan elements get no event)
//   stretch X1 Y1 X2 Y2 DX DY       moves the points inside the fence rectangle with corners
//                                   (X1, Y1) and (X2, Y2) by (DX, DY); elements without a
//                                   point inside get no event
//   stretch-vertical DZ             raises the tops of bodies (slabs, meshes, "ZZYZX" of
//                                   objects) while their bottoms stay
//   resize CX CY RATIO              scales the plan around (CX, CY)
//   copy-paste DX DY                copies the selection and pastes it moved by (DX, DY): new
//                                   elements with new GUIDs and the originals' user data, each
//                                   with a new-element event; the copies become the selection
// A verb fails the step when nothing is selected or the host refuses the edit.
//   edit-param N NAME ROW COL VALUE the user types VALUE into the N-th element's parameter
//                                   NAME (cell ROW, COL from 1 of an array; 0 0 for a number),
//                                   as in the object's settings or by dragging an editable
//                                   point: one undo step whose change event reaches the add-on
//   observe all|N                   what an add-on's observer request does, for scripts of the
//                                   host's batches: the element's (every element's) copies,
//                                   changes, edits and deletions reach the observer handler
// Queries: "geometry N" of the N-th element (from 1, the host's order across every database):
// hotspot "X Y HEIGHT"; object and lamp "X Y LEVEL ANGLE A B" and "reflected" when mirrored
// (angle in degrees); line and markers "X1 Y1 X2 Y2"; arc and circle "CX CY R BEGIN END"
// (degrees); text "X Y ANGLE"; mesh "level L skirt S: CONTOUR"; slab "level L thickness T:
// CONTOUR"; polyline, fill and zone "CONTOUR"; camera "X Y EYE TX TY TARGET cone C roll R
// distance D weight W speed S first|after N"; camera set "NAME open O frames F show S cameras
// N"; CONTOUR is "X Y; X Y; ..."; numbers with
// ten significant digits. "selected-numbers" lists the selected elements by their places in the
// host's order ("5,6"), so a test can tell copies from originals.
#include "Scenario.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

bool Numbers(const std::string& rest, size_t low, size_t high, std::vector<double>* values)
{
    values->clear();
    for (const std::string& word : Words(rest)) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end != word.c_str() + word.size() || !std::isfinite(v))
            return false;
        values->push_back(v);
    }
    return values->size() >= low && values->size() <= high;
}

// The N-th element (from 1) in the host's order across every database.
bool NthElement(const std::string& text, API_Guid* guid)
{
    const std::vector<API_Guid> all = StandIn::ElementList();
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || n < 1 || size_t(n) > all.size())
        return false;
    *guid = all[size_t(n) - 1];
    return true;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Runs the edit on the selection as one user action.
bool EditSelection(const char* name, const API_EditPars& pars, const StandIn::EditFence* fence,
                   std::string* error)
{
    const std::vector<API_Guid> selection = StandIn::Selection();
    if (selection.empty())
        return *error = "nothing is selected", false;
    GSErrCode err = NoError;
    StandIn::UserAction(name, [&] {
        return (err = StandIn::EditElements(selection, pars, fence)) == NoError;
    });
    return err == NoError || (*error = std::string(name) + " failed: " + ErrorText(err), false);
}

// A verb of fixed arity: usage is reported when the numbers do not fit.
template <size_t Low, size_t High = Low>
bool Parse(const std::string& rest, const char* usage, std::vector<double>* v, std::string* error)
{
    return Numbers(rest, Low, High, v) || (*error = usage, false);
}

bool Drag(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    return Parse<2, 3>(rest, "drag needs DX DY [DZ]", &v, error) &&
           EditSelection("drag", StandIn::DragParams(v[0], v[1], v.size() > 2 ? v[2] : 0.0),
                         nullptr, error);
}

bool Rotate(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    return Parse<3>(rest, "rotate needs CX CY ANGLE", &v, error) &&
           EditSelection("rotate", StandIn::RotateParams(v[0], v[1], Radians(v[2])), nullptr,
                         error);
}

bool Mirror(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    return Parse<4>(rest, "mirror needs X1 Y1 X2 Y2", &v, error) &&
           EditSelection("mirror", StandIn::MirrorParams(v[0], v[1], v[2], v[3]), nullptr, error);
}

bool Elevate(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    return Parse<1>(rest, "elevate needs DZ", &v, error) &&
           EditSelection("elevate", StandIn::ElevateParams(v[0]), nullptr, error);
}

bool Stretch(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    if (!Parse<6>(rest, "stretch needs X1 Y1 X2 Y2 DX DY", &v, error))
        return false;
    const StandIn::EditFence fence{std::min(v[0], v[2]), std::min(v[1], v[3]),
                                   std::max(v[0], v[2]), std::max(v[1], v[3])};
    return EditSelection("stretch", StandIn::StretchParams(v[4], v[5]), &fence, error);
}

bool StretchVertical(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    return Parse<1>(rest, "stretch-vertical needs DZ", &v, error) &&
           EditSelection("stretch", StandIn::VerticalStretchParams(v[0]), nullptr, error);
}

bool Resize(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    return Parse<3>(rest, "resize needs CX CY RATIO", &v, error) &&
           EditSelection("resize", StandIn::ResizeParams(v[0], v[1], v[2]), nullptr, error);
}

bool CopyPaste(Scenario&, const std::string& rest, std::string* error)
{
    std::vector<double> v;
    if (!Parse<2>(rest, "copy-paste needs DX DY", &v, error))
        return false;
    const std::vector<API_Guid> selection = StandIn::Selection();
    if (selection.empty())
        return *error = "nothing is selected", false;
    GSErrCode err = NoError;
    StandIn::UserAction("paste", [&] {
        return (err = StandIn::CopyPasteElements(selection, v[0], v[1])) == NoError;
    });
    return err == NoError || (*error = "paste failed: " + ErrorText(err), false);
}

std::string Format(std::initializer_list<double> values)
{
    std::string text;
    for (const double v : values) {
        char number[32];
        std::snprintf(number, sizeof(number), "%.10g", v);
        text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text;
}

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

std::string Contour(const API_Guid& guid)
{
    std::vector<API_Coord> contour;
    if (!StandIn::ElementContour(guid, &contour))
        return "none";
    std::string text;
    for (const API_Coord& c : contour)
        text += (text.empty() ? "" : "; ") + Format({c.x, c.y});
    return text;
}

// "X Y EYE TX TY TARGET cone C roll R distance D weight W speed S first|after N" (N the place
// of the previous camera in the host's order; angles in degrees).
std::string CameraGeometry(const API_CameraType& c)
{
    const API_PerspPars& p = c.perspCam;
    std::string text = Format({p.pos.x, p.pos.y, p.cameraZ, p.target.x, p.target.y, p.targetZ}) +
                       " cone " + Format({Degrees(p.viewCone)}) + " roll " +
                       Format({Degrees(p.rollAngle)}) + " distance " + Format({p.distance}) +
                       " weight " + Format({p.pathWeight}) + " speed " + Format({p.pathSpeed});
    if (c.prevCam == APINULLGuid)
        return text + " first";
    const std::vector<API_Guid> all = StandIn::ElementList();
    const auto at = std::find(all.begin(), all.end(), c.prevCam);
    return text + " after " + std::to_string(at - all.begin() + 1);
}

// "NAME open O frames F show S cameras N" (N the cameras that belong to the set).
std::string CameraSetGeometry(const API_Guid& guid, const API_CamSetType& s)
{
    std::string name;
    for (size_t i = 0; i < std::size(s.name) && s.name[i] != 0; ++i)
        name += char(s.name[i] < 128 ? s.name[i] : '?');
    size_t cameras = 0;
    for (const API_Guid& each : StandIn::ElementList(API_CameraID)) {
        API_Element camera{};
        if (StandIn::GetElement(each, &camera) && camera.camera.camSetGuid == guid)
            ++cameras;
    }
    return name + " open " + std::to_string(s.openedPath) + " frames " +
           std::to_string(s.inFrames) + " show " + std::to_string(s.showCams) + " cameras " +
           std::to_string(cameras);
}

std::string Geometry(const API_Guid& guid, const API_Element& e)
{
    switch (e.header.typeID) {
    case API_HotspotID: return Format({e.hotspot.pos.x, e.hotspot.pos.y, e.hotspot.height});
    case API_ObjectID:
    case API_LampID: {
        const API_ObjectType& o = e.object;
        return Format({o.pos.x, o.pos.y, o.level, Degrees(o.angle), o.xRatio, o.yRatio}) +
               (o.reflected ? " reflected" : "");
    }
    case API_LineID: return Format({e.line.begC.x, e.line.begC.y, e.line.endC.x, e.line.endC.y});
    case API_CutPlaneID:
    case API_ElevationID:
    case API_InteriorElevationID:
        return Format({e.cutPlane.begC.x, e.cutPlane.begC.y, e.cutPlane.endC.x,
                       e.cutPlane.endC.y});
    case API_ArcID:
    case API_CircleID:
        return Format({e.arc.origC.x, e.arc.origC.y, e.arc.r, Degrees(e.arc.begAng),
                       Degrees(e.arc.endAng)});
    case API_TextID: return Format({e.text.loc.x, e.text.loc.y, Degrees(e.text.angle)});
    case API_MeshID:
        return "level " + Format({e.mesh.level}) + " skirt " + Format({e.mesh.skirtLevel}) +
               ": " + Contour(guid);
    case API_SlabID:
        return "level " + Format({e.slab.level}) + " thickness " + Format({e.slab.thickness}) +
               ": " + Contour(guid);
    case API_CameraID: return CameraGeometry(e.camera);
    case API_CamSetID: return CameraSetGeometry(guid, e.camset);
    default: return Contour(guid);
    }
}

bool EditQuery(const Scenario&, const std::string& key, std::string* value)
{
    const std::vector<API_Guid> all = StandIn::ElementList();
    if (key == "selected-numbers") {
        value->clear();
        for (const API_Guid& guid : StandIn::Selection()) {
            const auto at = std::find(all.begin(), all.end(), guid);
            *value += (value->empty() ? "" : ",") + std::to_string(at - all.begin() + 1);
        }
        return true;
    }
    if (key.rfind("geometry ", 0) != 0)
        return false;
    API_Guid guid{};
    API_Element element{};
    *value = NthElement(key.substr(9), &guid) && StandIn::GetElement(guid, &element)
                 ? Geometry(guid, element)
                 : "no such element";
    return true;
}

bool Observe(Scenario&, const std::string& rest, std::string* error)
{
    API_Guid guid{};
    if (rest == "all") {
        for (const API_Guid& each : StandIn::ElementList())
            StandIn::ObserveElement(each);
        return true;
    }
    if (!NthElement(rest, &guid))
        return *error = "observe needs all or the number of an element", false;
    return StandIn::ObserveElement(guid);
}

bool EditParam(Scenario&, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    const char* usage = "edit-param needs N NAME ROW COL VALUE";
    API_Guid guid{};
    std::vector<double> v;
    if (words.size() != 5 || !NthElement(words[0], &guid) ||
        !Numbers(words[2] + " " + words[3] + " " + words[4], 3, 3, &v) || v[0] < 0 || v[1] < 0 ||
        v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]))
        return *error = usage, false;
    const bool done = StandIn::UserAction("edit " + words[1], [&] {
        return StandIn::SetElementParamCell(guid, words[1], size_t(v[0]), size_t(v[1]), v[2]);
    });
    return done || (*error = "the element has no such parameter cell", false);
}

const ScenarioActions editActions(
    {
        {"drag", Drag},
        {"rotate", Rotate},
        {"mirror", Mirror},
        {"elevate", Elevate},
        {"stretch", Stretch},
        {"stretch-vertical", StretchVertical},
        {"resize", Resize},
        {"copy-paste", CopyPaste},
        {"observe", Observe},
        {"edit-param", EditParam},
    },
    EditQuery);

}  // namespace
