// host/runner/ProjectActions.cpp - scenario verbs and queries of the project.
//
// Verbs:
//   new-project [reset]   close (32) then new (1), or new-and-reset (2) with "reset"
//   open FILE | save FILE | save-reopen | close-project
//   project empty|NAME    a section starts from a named state: a new project, or the fixture
//                         data/NAME.json beside the script
//   undo | redo           fail the step when there is nothing to undo or redo
//   window floor-plan|3d|section|worksheet   the user brings a window to the front (0x80000);
//                         "section" takes the database of the first section marker,
//                         "worksheet" the first worksheet made (if any)
//   draw TYPE ARGS        one user action: hotspot X Y [Z]; line X1 Y1 X2 Y2; object|lamp|text
//                         X Y [Z]; arc|circle CX CY R; polyline|hatch|mesh|slab|zone|spline
//                         followed by points "x,y" or "x,y,z" (a spline takes one or more).
//                         After a point of a polyline or an area, "arc=DEGREES" bends the edge
//                         that starts there into an arc of that central angle (counter-
//                         clockwise positive; an area's last point starts its closing edge);
//                         after a spline's point, "dir=DEGREES:PREV:NEXT" gives its Bezier
//                         direction (tangent angle, distances of the arriving and the leaving
//                         control point), else the anchor gets the smooth one; a last word
//                         "closed" closes a spline: a Bezier segment joins its last anchor
//                         back to the first; in a fill, slab or zone the word "hole" starts
//                         a hole, its points following (straight edges only)
//   select all|none|N     N: the N-th element (from 1) in the host's order joins the selection
//   delete-selected | move-selected DX DY   user actions on the selection
//   display-option cameras|hotspots N       the user sets a display option (outside undo)
//   story N               the user makes story N current (new elements are drawn on it)
// Queries: elements, elements TYPE, selected, undo-depth, redo-depth, window, database,
// rebuilds, regenerations, redraws, project (open|closed), last-batch (codes, comma separated), project-events,
// module-data NAME (text when printable, else hex; "absent"; "%20" in NAME is a blank; no NAME:
// the empty name), layer N (the name of the layer of index N; "none" without it),
// display-options ("cameras N hotspots M").
#include "Scenario.h"
#include "StandInProject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <unistd.h>

namespace {

struct TypeName {
    const char* name;
    Int16 type;
};
constexpr TypeName kTypes[] = {
    {"wall", API_WallID},         {"object", API_ObjectID},   {"lamp", API_LampID},
    {"slab", API_SlabID},         {"mesh", API_MeshID},       {"text", API_TextID},
    {"zone", API_ZoneID},         {"hatch", API_HatchID},     {"line", API_LineID},
    {"polyline", API_PolyLineID}, {"arc", API_ArcID},         {"circle", API_CircleID},
    {"spline", API_SplineID},     {"hotspot", API_HotspotID}, {"section", API_CutPlaneID},
    {"elevation", API_ElevationID}, {"interior-elevation", API_InteriorElevationID},
    {"camera", API_CameraID},     {"camera-set", API_CamSetID},
};

bool TypeFromName(const std::string& name, Int16* type)
{
    for (const TypeName& t : kTypes)
        if (name == t.name)
            return *type = t.type, true;
    return false;
}

struct WindowName {
    const char* name;
    Int32 type;
};
constexpr WindowName kWindows[] = {
    {"floor-plan", APIWind_FloorPlanID},
    {"section", APIWind_SectionID},
    {"3d", APIWind_3DModelID},
    {"elevation", APIDb_ElevationID},
    {"interior-elevation", APIDb_InteriorElevationID},
    {"worksheet", APIWind_WorksheetID},
};

std::string WindowText(Int32 type)
{
    for (const WindowName& w : kWindows)
        if (w.type == type)
            return w.name;
    return std::to_string(type);
}

std::string Join(const std::vector<Int32>& codes)
{
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i)
        text += (i ? "," : "") + std::to_string(codes[i]);
    return text;
}

bool Number(const std::string& text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// "x,y" or "x,y,z".
bool Point(const std::string& text, API_Coord3D* point)
{
    std::vector<double> values;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        double v = 0;
        if (!Number(part, &v))
            return false;
        values.push_back(v);
    }
    if (values.size() < 2 || values.size() > 3)
        return false;
    *point = {values[0], values[1], values.size() == 3 ? values[2] : 0.0};
    return true;
}

// "arc=DEGREES" or "dir=DEGREES:PREV:NEXT" after the point it belongs to.
bool ParseContourExtra(const std::string& word, Int16 type, size_t point,
                       StandIn::DrawnContour* contour, std::string* error)
{
    const bool spline = type == API_SplineID;
    const bool arc = word.rfind("arc=", 0) == 0;
    if (point == 0)
        return *error = word + " needs a point before it", false;
    if (arc == spline)
        return *error = word + (spline ? ": a spline takes dir=" : ": only a spline takes dir="),
               false;
    const double degree = std::numbers::pi / 180.0;
    std::vector<double> values;
    std::stringstream in(word.substr(4));
    for (std::string part; std::getline(in, part, ':');) {
        double v = 0;
        if (!Number(part, &v))
            return *error = "bad number in " + word, false;
        values.push_back(v);
    }
    if (values.size() != (arc ? 1u : 3u))
        return *error = arc ? word + ": arc=DEGREES" : word + ": dir=DEGREES:PREV:NEXT", false;
    const size_t i = point - 1;
    if (arc) {
        contour->arcAngles.resize(std::max(contour->arcAngles.size(), point), 0.0);
        contour->arcAngles[i] = values[0] * degree;
    } else {
        contour->hasDirection.resize(std::max(contour->hasDirection.size(), point), false);
        contour->directions.resize(std::max(contour->directions.size(), point));
        contour->hasDirection[i] = true;
        contour->directions[i] = API_SplineDir{values[1], values[2], values[0] * degree};
    }
    return true;
}

bool ParseDraw(const std::vector<std::string>& words, Int16* type,
               std::vector<API_Coord3D>* points, StandIn::DrawnContour* contour,
               std::string* error)
{
    if (words.empty() || !TypeFromName(words[0], type))
        return *error = "draw needs an element type", false;
    std::vector<double> numbers;
    size_t end = words.size();
    if (*type == API_SplineID && end > 1 && words[end - 1] == "closed") {
        contour->closed = true;
        --end;
    }
    for (size_t i = 1; i < end; ++i) {
        API_Coord3D p{};
        double v = 0;
        if (words[i] == "hole" && (*type == API_HatchID || *type == API_SlabID ||
                                   *type == API_ZoneID)) {
            contour->holeStarts.push_back(points->size());
        } else if (words[i].rfind("arc=", 0) == 0 || words[i].rfind("dir=", 0) == 0) {
            if (!ParseContourExtra(words[i], *type, points->size(), contour, error))
                return false;
        } else if (words[i].find(',') != std::string::npos && Point(words[i], &p)) {
            points->push_back(p);
        } else if (Number(words[i], &v)) {
            numbers.push_back(v);
        } else {
            return *error = "bad coordinate " + words[i], false;
        }
    }
    if (!points->empty() && !numbers.empty())
        return *error = "draw takes numbers or points, not both", false;
    switch (*type) {
    case API_LineID:
    case API_CutPlaneID:
    case API_ElevationID:
    case API_InteriorElevationID:
        if (numbers.size() != 4)
            return *error = "draw " + words[0] + " needs X1 Y1 X2 Y2", false;
        *points = {{numbers[0], numbers[1], 0}, {numbers[2], numbers[3], 0}};
        return true;
    case API_ArcID:
    case API_CircleID:
        if (numbers.size() != 3)
            return *error = "draw " + words[0] + " needs CX CY R", false;
        *points = {{numbers[0], numbers[1], 0}, {numbers[0] + numbers[2], numbers[1], 0}};
        return true;
    case API_HotspotID:
    case API_ObjectID:
    case API_LampID:
    case API_TextID:
        if (numbers.size() != 2 && numbers.size() != 3)
            return *error = "draw " + words[0] + " needs X Y [Z]", false;
        *points = {{numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0.0}};
        return true;
    default:
        if (points->empty())
            return *error = "draw " + words[0] + " needs points x,y[,z]", false;
        return true;
    }
}

bool Draw(Scenario&, const std::string& rest, std::string* error)
{
    Int16 type = 0;
    std::vector<API_Coord3D> points;
    StandIn::DrawnContour contour;
    if (!ParseDraw(Words(rest), &type, &points, &contour, error))
        return false;
    API_Guid made = APINULLGuid;
    StandIn::UserAction("draw " + rest, [&] {
        made = StandIn::DrawElement(type, points, contour);
        return !(made == APINULLGuid);
    });
    return !(made == APINULLGuid) || (*error = "the host did not make the element", false);
}

bool Select(Scenario&, const std::string& rest, std::string* error)
{
    if (rest == "none") {
        StandIn::SetSelection({});
        return true;
    }
    const std::vector<API_Guid> all = StandIn::ElementList();
    if (rest == "all") {
        StandIn::SetSelection(all);
        return true;
    }
    double n = 0;
    if (!Number(rest, &n) || n < 1 || n > double(all.size()) || n != Int32(n))
        return *error = "select needs all, none or an element number from 1", false;
    std::vector<API_Guid> selection = StandIn::Selection();
    const API_Guid guid = all[size_t(n) - 1];
    bool present = false;
    for (const API_Guid& g : selection)
        present = present || g == guid;
    if (!present)
        selection.push_back(guid);
    StandIn::SetSelection(selection);
    return true;
}

bool DeleteSelected(Scenario&, const std::string&, std::string* error)
{
    const std::vector<API_Guid> selection = StandIn::Selection();
    if (selection.empty())
        return *error = "nothing is selected", false;
    GSErrCode err = NoError;
    StandIn::UserAction("delete", [&] {
        return (err = StandIn::DeleteElements(selection)) == NoError;
    });
    return err == NoError || (*error = "delete failed: " + ErrorText(err), false);
}

bool MoveSelected(Scenario&, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    double dx = 0;
    double dy = 0;
    if (words.size() != 2 || !Number(words[0], &dx) || !Number(words[1], &dy))
        return *error = "move-selected needs DX DY", false;
    const std::vector<API_Guid> selection = StandIn::Selection();
    if (selection.empty())
        return *error = "nothing is selected", false;
    GSErrCode err = NoError;
    StandIn::UserAction("drag", [&] {
        return (err = StandIn::MoveElements(selection, dx, dy)) == NoError;
    });
    return err == NoError || (*error = "move failed: " + ErrorText(err), false);
}

bool NewProjectVerb(Scenario&, const std::string& rest, std::string* error)
{
    if (!rest.empty() && rest != "reset")
        return *error = "new-project takes only \"reset\"", false;
    StandIn::NewProject(rest == "reset");
    return true;
}

bool Open(Scenario& scenario, const std::string& rest, std::string* error)
{
    return StandIn::OpenProjectFile(scenario.HostFile(rest), error);
}

// A scenario section's starting state: "empty" is a new project, another NAME the fixture
// data/NAME.json beside the script.
bool ProjectVerb(Scenario& scenario, const std::string& rest, std::string* error)
{
    if (rest.empty() || rest.find(' ') != std::string::npos)
        return *error = "project takes empty or the name of a fixture in data/", false;
    if (rest == "empty") {
        StandIn::NewProject(false);
        return true;
    }
    return Open(scenario, "data/" + rest + ".json", error);
}

bool Save(Scenario& scenario, const std::string& rest, std::string* error)
{
    return StandIn::SaveProjectFile(scenario.HostFile(rest), error);
}

bool SaveReopen(Scenario&, const std::string&, std::string* error)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("glebixon-project-" + std::to_string(getpid()) + ".json");
    const bool ok = StandIn::SaveProjectFile(file.string(), error) &&
                    StandIn::OpenProjectFile(file.string(), error);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return ok;
}

bool CloseProjectVerb(Scenario&, const std::string&, std::string*)
{
    StandIn::CloseProject();
    return true;
}

bool UndoVerb(Scenario&, const std::string&, std::string* error)
{
    return StandIn::Undo() || (*error = "nothing to undo", false);
}

bool RedoVerb(Scenario&, const std::string&, std::string* error)
{
    return StandIn::Redo() || (*error = "nothing to redo", false);
}

bool StoryVerb(Scenario&, const std::string& rest, std::string* error)
{
    char* end = nullptr;
    const long index = std::strtol(rest.c_str(), &end, 10);
    if (rest.empty() || *end != 0 || !StandIn::ChangeStory(Int16(index)))
        return *error = "story takes the index of a story of the project", false;
    return true;
}

bool Window(Scenario&, const std::string& rest, std::string* error)
{
    for (const WindowName& w : kWindows) {
        if (rest != w.name)
            continue;
        API_Guid database = APINULLGuid;
        if (w.type == APIWind_SectionID || w.type == APIDb_ElevationID ||
            w.type == APIDb_InteriorElevationID) {
            const Int16 marker = w.type == APIWind_SectionID ? API_CutPlaneID
                                 : w.type == APIDb_ElevationID ? API_ElevationID
                                                               : API_InteriorElevationID;
            const std::vector<API_Guid> markers = StandIn::ElementList(marker);
            API_Element element{};
            if (markers.empty() || !StandIn::GetElement(markers.front(), &element))
                return *error = "no marker opens a " + rest + " window", false;
            database = element.cutPlane.databaseUnId;
        }
        if (w.type == APIWind_WorksheetID) {
            const std::vector<StandIn::WorksheetInfo> sheets = StandIn::Worksheets();
            if (!sheets.empty())
                database = sheets.front().unId;
        }
        return StandIn::ChangeWindow(w.type, database) ||
               (*error = "the host refused the window", false);
    }
    return *error = "unknown window " + rest, false;
}

std::string Decode(const std::string& name)
{
    std::string text;
    for (size_t i = 0; i < name.size(); ++i)
        if (name.compare(i, 3, "%20") == 0)
            text += ' ', i += 2;
        else
            text += name[i];
    return text;
}

std::string BlockText(const std::vector<char>& data)
{
    size_t size = data.size();
    if (size > 0 && data[size - 1] == 0)
        --size;
    bool printable = true;
    for (size_t i = 0; i < size; ++i)
        printable = printable && data[i] >= 32 && data[i] < 127;
    if (printable)
        return std::string(data.data(), size);
    std::string hex;
    char digits[3];
    for (char c : data) {
        std::snprintf(digits, sizeof(digits), "%02x", unsigned(UInt8(c)));
        hex += digits;
    }
    return hex;
}

bool DisplayOptionVerb(Scenario&, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    double n = 0;
    if (words.size() != 2 || (words[0] != "cameras" && words[0] != "hotspots") ||
        !Number(words[1], &n) || n != Int32(n))
        return *error = "display-option needs cameras|hotspots N", false;
    API_DisplayOptions options = StandIn::DisplayOptions();
    (words[0] == "cameras" ? options.cameraDisplay : options.hotspotDisplay) = Int32(n);
    StandIn::SetDisplayOptions(options);
    return true;
}

bool ProjectQuery(const Scenario&, const std::string& key, std::string* value)
{
    if (key == "elements") {
        *value = std::to_string(StandIn::ElementList().size());
        return true;
    }
    if (key.rfind("elements ", 0) == 0) {
        Int16 type = 0;
        if (!TypeFromName(key.substr(9), &type))
            return false;
        *value = std::to_string(StandIn::ElementList(type).size());
        return true;
    }
    if (key == "selected") {
        *value = std::to_string(StandIn::Selection().size());
        return true;
    }
    if (key == "undo-depth" || key == "redo-depth") {
        *value = std::to_string(key == "undo-depth" ? StandIn::UndoDepth() : StandIn::RedoDepth());
        return true;
    }
    if (key == "window" || key == "database") {
        *value = WindowText(key == "window" ? StandIn::CurrentWindow() : StandIn::CurrentDatabase());
        return true;
    }
    if (key == "redraws") {
        *value = std::to_string(StandIn::Redraws());
        return true;
    }
    if (key == "rebuilds") {
        *value = std::to_string(StandIn::Rebuilds());
        return true;
    }
    if (key == "regenerations") {
        *value = std::to_string(StandIn::Regenerations());
        return true;
    }
    if (key == "project") {
        *value = StandIn::ProjectIsOpen() ? "open" : "closed";
        return true;
    }
    if (key == "last-batch" || key == "project-events") {
        *value = Join(key == "last-batch" ? StandIn::LastElementBatch()
                                          : StandIn::LastProjectEvents());
        return true;
    }
    if (key == "module-data" || key.rfind("module-data ", 0) == 0) {
        std::vector<char> data;
        const std::string name = Decode(key.size() > 12 ? key.substr(12) : "");
        const std::u16string wide(name.begin(), name.end());
        *value = StandIn::ModuleData(wide, &data) ? BlockText(data) : "absent";
        return true;
    }
    if (key == "display-options") {
        const API_DisplayOptions options = StandIn::DisplayOptions();
        *value = "cameras " + std::to_string(options.cameraDisplay) + " hotspots " +
                 std::to_string(options.hotspotDisplay);
        return true;
    }
    if (key.rfind("layer ", 0) == 0) {
        const std::string index = key.substr(6);
        char* end = nullptr;
        const long number = std::strtol(index.c_str(), &end, 10);
        if (index.empty() || *end != 0 || number < 1 || number > 32767 ||
            !StandIn::LayerName(Int16(number), value))
            *value = "none";
        return true;
    }
    return false;
}

const ScenarioActions projectActions(
    {
        {"new-project", NewProjectVerb},
        {"open", Open},
        {"project", ProjectVerb},
        {"save", Save},
        {"save-reopen", SaveReopen},
        {"close-project", CloseProjectVerb},
        {"undo", UndoVerb},
        {"redo", RedoVerb},
        {"window", Window},
        {"story", StoryVerb},
        {"draw", Draw},
        {"select", Select},
        {"delete-selected", DeleteSelected},
        {"move-selected", MoveSelected},
        {"display-option", DisplayOptionVerb},
    },
    ProjectQuery);

}  // namespace
