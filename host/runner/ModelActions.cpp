// host/runner/ModelActions.cpp - scenario verbs and queries of the 3D window, placed parts and the plan.
//
// Verbs:
//   show-3d selection|all   the 3D window shows only the selected elements, or all again
//   save-3d-model PATH [no-materials]
//                           the model the 3D window shows saved as an object part; PATH is
//                           relative to the script's folder, or "embedded/NAME.gsm" in the
//                           project's embedded library
//   place-object PART X Y [Z] [NAME=VALUE ...]
//                           one user action: an object of the part ("%20" for a blank) at the
//                           point with some parameters set (texts as they stand)
//   plan FILE.svg           the floor plan as the host shows it (relative to the script)
//   link-time hold [SUB]    the solid links made from now on get one time and sub-times rising
//                           from SUB (0 unless given), StandIn::HoldLinkTime
//   link-time release       each link gets a time of its own again
// Queries: shown-3d (how many elements the 3D window shows), shape N (the shape primitives of
// the N-th element in the host's order, StandIn::ShapeSummary), shape N fills (the pens of its
// filled polygons), shape N texts (its texts), shape N line-types (the line type of each line
// and polyline), shape N polyline K (its K-th polyline: "pen
// P: X Y; X Y; ...") and shape N fill K (its K-th filled polygon with its contours); links N
// ("L links, D dead": the N-th element's
// solid links as a target, dead ones those whose operator was deleted), link N K (its K-th link
// in link order: "OPERATION TIME.SUBTIME operator M", M the operator's place in the host's
// order, or "OPERATION TIME.SUBTIME dead"); volume N (the quantities call's volume of the N-th
// element, m3 with ten significant digits, its links applied; "error 0x..." when refused);
// height-at N X Y (the top of the N-th element's body, its links applied, above the plan point:
// the highest of its polygons that the vertical through the point meets, "%.6f"; "none" when
// none does, "error 0x..." when the host refuses the body), read through the host's 3D calls as
// an add-on reads a body; contour-lines N (a contour-lines object's lines as a reader sees them:
// "18 lines on 13 levels from 94 m to 118 m every 2 m, 3 of them main lines (every 10 m)", or
// "..., no main lines", from its 3D lines and its parameters; "no contour lines" when its 3D
// has none); surface N X Y SX SY (the N-th element's faces over the plane through the plan point
// (X, Y) rising SX and SY per metre: "area A, at L1 to L2", their plan area and the range of
// their vertices' heights above that plane, "%.6f").
#include "Scenario.h"
#include "StandInLegacy.h"
#include "StandInLibrary.h"
#include "StandInModel.h"
#include "StandInPlan.h"
#include "StandInProject.h"

#include "Host3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

const std::string kEmbedded = "embedded/";

std::string Decode(std::string text)
{
    for (size_t at; (at = text.find("%20")) != std::string::npos;)
        text.replace(at, 3, " ");
    return text;
}

bool Number(const std::string& text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

bool Show3D(Scenario&, const std::string& rest, std::string* error)
{
    if (rest != "selection" && rest != "all")
        return *error = "show-3d takes selection or all", false;
    const GSErrCode err = StandIn::ShowIn3D(rest == "selection");
    return err == NoError || (*error = "the 3D window refused: " + ErrorText(err), false);
}

bool Save3DModel(Scenario& scenario, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    if (words.empty() || words.size() > 2 || (words.size() == 2 && words[1] != "no-materials"))
        return *error = "save-3d-model takes PATH [no-materials]", false;
    const std::string path = words[0].rfind(kEmbedded, 0) == 0
                                 ? StandIn::EmbeddedLibraryFolder() + "/" +
                                       words[0].substr(kEmbedded.size())
                                 : scenario.HostFile(words[0]);
    const GSErrCode err = StandIn::SaveShownModel(path, words.size() == 1);
    return err == NoError || (*error = "the model was not saved: " + ErrorText(err), false);
}

bool PlaceObjectVerb(Scenario&, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    std::vector<double> numbers;
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t i = 1; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        double v = 0.0;
        if (equals != std::string::npos)
            values.emplace_back(words[i].substr(0, equals), Decode(words[i].substr(equals + 1)));
        else if (values.empty() && Number(words[i], &v))
            numbers.push_back(v);
        else
            return *error = "place-object: bad word " + words[i], false;
    }
    if (words.empty() || numbers.size() < 2 || numbers.size() > 3)
        return *error = "place-object takes PART X Y [Z] [NAME=VALUE ...]", false;
    const API_Coord3D at{numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : 0.0};
    API_Guid made = APINULLGuid;
    StandIn::UserAction("place " + words[0], [&] {
        made = StandIn::PlaceObject(StandIn::FromUtf8(Decode(words[0])), at, values, error);
        return !(made == APINULLGuid);
    });
    return !(made == APINULLGuid);
}

bool Plan(Scenario& scenario, const std::string& rest, std::string* error)
{
    if (rest.empty())
        return *error = "plan takes a file name", false;
    return StandIn::WritePlanPicture(scenario.HostFile(rest), error);
}

bool LinkTime(Scenario&, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    double first = 0.0;
    if (words.size() == 1 && words[0] == "release") {
        StandIn::HoldLinkTime(false);
        return true;
    }
    if (!words.empty() && words[0] == "hold" &&
        (words.size() == 1 ||
         (words.size() == 2 && Number(words[1], &first) && first >= 0 && first <= 4294967295.0 &&
          first == double(UInt32(first))))) {
        StandIn::HoldLinkTime(true, UInt32(first));
        return true;
    }
    return *error = "link-time takes hold [SUB-TIME] or release", false;
}

// The place (from 1) a whole number names in the list, or 0.
size_t Place(const std::string& text, size_t count)
{
    double n = 0;
    if (!Number(text, &n) || n < 1 || n > double(count) || n != double(Int32(n)))
        return 0;
    return size_t(n);
}

std::string OperationText(Int32 operation)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(char(UInt32(operation) >> shift & 0xFF));
    return text;
}

// "links N", "link N K" and "volume N" of the N-th element.
std::string LinkQuery(const std::vector<std::string>& words, const std::vector<API_Guid>& all)
{
    const size_t n = Place(words[1], all.size());
    if (n == 0)
        return "no element " + words[1];
    const API_Guid& guid = all[n - 1];
    if (words[0] == "volume") {
        double volume = 0.0;
        const GSErrCode err = StandIn::ElementVolume(guid, &volume);
        if (err != NoError)
            return "error " + ErrorText(err);
        char text[32];
        std::snprintf(text, sizeof(text), "%.10g", volume);
        return text;
    }
    const std::vector<StandIn::SolidLinkEntry> links = StandIn::SolidLinkEntries(guid);
    if (words[0] == "links") {
        const auto dead = std::count_if(links.begin(), links.end(),
                                        [](const auto& link) { return link.dead; });
        return std::to_string(links.size()) + " links, " + std::to_string(dead) + " dead";
    }
    const size_t k = Place(words[2], links.size());
    if (k == 0)
        return "no link " + words[2];
    const StandIn::SolidLinkEntry& link = links[k - 1];
    std::string text = OperationText(link.operation) + " " + std::to_string(link.time) + "." +
                       std::to_string(link.subTime);
    if (link.dead)
        return text + " dead";
    const auto op = std::find(all.begin(), all.end(), link.operatorGuid);
    return text + " operator " + std::to_string(op - all.begin() + 1);
}

// One body of an element as the host's 3D calls give it: vertices relative to a plan point (so
// that projected coordinates keep their digits), edges as vertex pairs (from 1) and polygons
// as their signed edge indices (0: a hole follows).
struct Body3D {
    std::vector<API_Coord3D> verts;
    std::vector<std::pair<Int32, Int32>> edges;
    std::vector<std::vector<Int32>> pgons;
};

// The bodies of guid through the 3D calls of the host's function table; empty, or the error.
std::string ReadBodies(const Scenario& scenario, const API_Guid& guid, double x, double y,
                       std::vector<Body3D>* out)
{
    const StandIn::AddOn* addOn = scenario.LoadedAddOn();
    if (addOn == nullptr)
        return "not loaded";
    const API_Token token = addOn->Token();
    const std::vector<void*> table = StandIn::BuildFunctionTable(0x160001);
    const auto info3D = reinterpret_cast<HostProc_Element_Get3DInfo>(table[Slot_Element_Get3DInfo]);
    const auto get = reinterpret_cast<HostProc_3D_GetComponent>(table[Slot_3D_GetComponent]);
    API_Elem_Head head{};
    head.guid = guid;
    API_ElemInfo3D info{};
    if (const GSErrCode err = info3D(token, &head, &info); err != NoError)
        return "error " + ErrorText(err);
    const auto read = [&](API_3DTypeID type, Int32 index, API_Component3D* c) {
        *c = API_Component3D{};
        c->header.typeID = type;
        c->header.index = index;
        return get(token, c);
    };
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        API_Component3D c;
        if (const GSErrCode err = read(API_BodyID, b, &c); err != NoError)
            return "error " + ErrorText(err);
        const API_BodyType body = c.body;
        Body3D got;
        for (Int32 i = 1; i <= body.nVert && read(API_VertID, i, &c) == NoError; ++i)
            got.verts.push_back({c.vert.x - x, c.vert.y - y, c.vert.z});
        for (Int32 i = 1; i <= body.nEdge && read(API_EdgeID, i, &c) == NoError; ++i)
            got.edges.emplace_back(c.edge.vert1, c.edge.vert2);
        for (Int32 p = 1; p <= body.nPgon; ++p) {
            if (read(API_PgonID, p, &c) != NoError)
                return "bad polygon";
            const API_PgonType pgon = c.pgon;
            got.pgons.emplace_back();
            for (Int32 e = pgon.fpedg; e <= pgon.lpedg; ++e) {
                if (read(API_PedgID, e, &c) != NoError)
                    return "bad polygon edge";
                got.pgons.back().push_back(c.pedg.pedg);
            }
        }
        out->push_back(std::move(got));
    }
    return "";
}

// The top of the body of guid above (x, y).
std::string HeightAt(const Scenario& scenario, const API_Guid& guid, double x, double y)
{
    std::vector<Body3D> bodies;
    if (const std::string error = ReadBodies(scenario, guid, x, y, &bodies); !error.empty())
        return error;
    bool found = false;
    double top = 0.0;
    for (const Body3D& body : bodies) {
        const auto& verts = body.verts;
        const auto& edges = body.edges;
        for (const std::vector<Int32>& pgon : body.pgons) {
            // Its edges as vertex pairs in its sense, the normal (Newell).
            bool inside = false;
            double nx = 0.0, ny = 0.0, nz = 0.0;
            API_Coord3D any{};
            for (const Int32 edge : pgon) {
                if (edge == 0 || std::abs(edge) > Int32(edges.size()))
                    continue;
                auto [v1, v2] = edges[size_t(std::abs(edge) - 1)];
                if (edge < 0)
                    std::swap(v1, v2);
                if (v1 < 1 || v2 < 1 || v1 > Int32(verts.size()) || v2 > Int32(verts.size()))
                    continue;
                const API_Coord3D& a = verts[size_t(v1 - 1)];
                const API_Coord3D& q = verts[size_t(v2 - 1)];
                any = a;
                nx += (a.y - q.y) * (a.z + q.z);
                ny += (a.z - q.z) * (a.x + q.x);
                nz += (a.x - q.x) * (a.y + q.y);
                if ((a.y > 0.0) != (q.y > 0.0) && 0.0 < a.x + (0.0 - a.y) * (q.x - a.x) / (q.y - a.y))
                    inside = !inside;
            }
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (!inside || length == 0.0 || std::fabs(nz) < 1e-9 * length)
                continue;
            const double z = any.z + (nx * any.x + ny * any.y) / nz;
            if (!found || z > top)
                top = z;
            found = true;
        }
    }
    if (!found)
        return "none";
    char text[48];
    std::snprintf(text, sizeof(text), "%.6f", top);
    return text;
}

// The faces of the body of guid over a sloping plane through (x, y) rising by sx and sy per metre:
// their plan area (faces turned down counting negative) and the range of their vertices' heights
// above the plane, "area A, at L1 to L2" ("%.6f").
std::string SurfaceOver(const Scenario& scenario, const API_Guid& guid, double x, double y,
                        double sx, double sy)
{
    std::vector<Body3D> bodies;
    if (const std::string error = ReadBodies(scenario, guid, x, y, &bodies); !error.empty())
        return error;
    double area = 0.0, low = 0.0, high = 0.0;
    bool any = false;
    for (const Body3D& body : bodies) {
        for (const std::vector<Int32>& pgon : body.pgons)
            for (const Int32 edge : pgon) {
                if (edge == 0 || std::abs(edge) > Int32(body.edges.size()))
                    continue;
                auto [v1, v2] = body.edges[size_t(std::abs(edge) - 1)];
                if (edge < 0)
                    std::swap(v1, v2);
                if (v1 < 1 || v2 < 1 || v1 > Int32(body.verts.size()) ||
                    v2 > Int32(body.verts.size()))
                    continue;
                const API_Coord3D& a = body.verts[size_t(v1 - 1)];
                const API_Coord3D& b = body.verts[size_t(v2 - 1)];
                area += 0.5 * (a.x * b.y - b.x * a.y);
            }
        for (const API_Coord3D& v : body.verts) {
            const double above = v.z - sx * v.x - sy * v.y;
            low = any ? std::min(low, above) : above;
            high = any ? std::max(high, above) : above;
            any = true;
        }
    }
    if (!any)
        return "none";
    char text[96];
    std::snprintf(text, sizeof(text), "area %.6f, at %.6f to %.6f", area, low, high);
    return text;
}

std::string Figure(double v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.10g", v);
    return text;
}

// A contour-lines object's lines as its reader sees them: its 3D lines (the edges no polygon
// uses) joined into lines, each at one level, and its parameters for the equidistance and the
// main lines.
std::string ContourLinesText(const Scenario& scenario, const API_Guid& guid)
{
    std::vector<Body3D> bodies;
    if (const std::string error = ReadBodies(scenario, guid, 0.0, 0.0, &bodies); !error.empty())
        return error;
    const auto param = [&](const char* name) {
        std::string text;
        double v = 0.0;
        return StandIn::ElementParamText(guid, name, &text) && Number(text, &v) ? v : 0.0;
    };
    const double first = param("quota_minima");
    const double step = param("passo");
    const double mainStep = std::floor(param("passo_main"));
    const bool mains = param("main_secondary") != 0.0 && mainStep >= 1.0;
    size_t lines = 0, mainLines = 0;
    std::set<double> levels;
    for (const Body3D& body : bodies) {
        std::vector<char> onFace(body.edges.size(), 0);
        for (const auto& pgon : body.pgons)
            for (const Int32 e : pgon)
                if (e != 0 && std::abs(e) <= Int32(body.edges.size()))
                    onFace[size_t(std::abs(e) - 1)] = 1;
        // Lines: the loose edges' vertices joined (union-find), one line per group.
        std::vector<size_t> root(body.verts.size() + 1);
        for (size_t i = 0; i < root.size(); ++i)
            root[i] = i;
        const auto find = [&](size_t v) {
            while (root[v] != v)
                v = root[v] = root[root[v]];
            return v;
        };
        std::vector<char> used(root.size(), 0);
        for (size_t e = 0; e < body.edges.size(); ++e) {
            const auto [a, b] = body.edges[e];
            if (onFace[e] || a < 1 || b < 1 || size_t(a) >= root.size() || size_t(b) >= root.size())
                continue;
            used[size_t(a)] = used[size_t(b)] = 1;
            root[find(size_t(a))] = find(size_t(b));
        }
        for (size_t v = 1; v < root.size(); ++v) {
            if (!used[v] || find(v) != v)
                continue;
            const double z = body.verts[v - 1].z;
            ++lines;
            levels.insert(z);
            if (mains && step > 0.0) {
                const double k = std::round((z - first) / step);
                mainLines += std::fmod(k, mainStep) == 0.0 ? 1 : 0;
            }
        }
    }
    if (lines == 0)
        return "no contour lines";
    const auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text = count(lines, "line", "lines") + " on " + count(levels.size(), "level", "levels");
    text += levels.size() == 1 ? " at " + Figure(*levels.begin()) + " m"
                               : " from " + Figure(*levels.begin()) + " m to " +
                                     Figure(*levels.rbegin()) + " m every " + Figure(step) + " m";
    text += mains ? ", " + std::to_string(mainLines) + " of them main lines (every " +
                        Figure(mainStep * step) + " m)"
                  : ", no main lines";
    return text;
}

bool ModelQuery(const Scenario& scenario, const std::string& key, std::string* value)
{
    if (key == "shown-3d") {
        *value = std::to_string(StandIn::ShownIn3D().size());
        return true;
    }
    const std::vector<std::string> words = Words(key);
    if (words.size() == 2 && (words[0] == "links" || words[0] == "volume")) {
        *value = LinkQuery(words, StandIn::ElementList());
        return true;
    }
    if (words.size() == 6 && words[0] == "surface") {
        const std::vector<API_Guid> all = StandIn::ElementList();
        const size_t n = Place(words[1], all.size());
        double v[4] = {};
        bool numbers = true;
        for (size_t k = 0; k < 4; ++k)
            numbers = Number(words[k + 2], &v[k]) && numbers;
        if (n == 0)
            *value = "no element " + words[1];
        else if (!numbers)
            *value = "surface takes N X Y SX SY";
        else
            *value = SurfaceOver(scenario, all[n - 1], v[0], v[1], v[2], v[3]);
        return true;
    }
    if (words.size() == 4 && words[0] == "height-at") {
        const std::vector<API_Guid> all = StandIn::ElementList();
        const size_t n = Place(words[1], all.size());
        double x = 0.0, y = 0.0;
        if (n == 0)
            *value = "no element " + words[1];
        else if (!Number(words[2], &x) || !Number(words[3], &y))
            *value = "height-at takes N X Y";
        else
            *value = HeightAt(scenario, all[n - 1], x, y);
        return true;
    }
    if (words.size() == 2 && words[0] == "contour-lines") {
        const std::vector<API_Guid> all = StandIn::ElementList();
        const size_t n = Place(words[1], all.size());
        *value = n == 0 ? "no element " + words[1] : ContourLinesText(scenario, all[n - 1]);
        return true;
    }
    if (words.size() == 3 && words[0] == "link") {
        *value = LinkQuery(words, StandIn::ElementList());
        return true;
    }
    if (key.rfind("shape ", 0) == 0) {
        const std::vector<API_Guid> all = StandIn::ElementList();
        std::string index = key.substr(6);
        std::string detail;
        if (const size_t blank = index.find(' '); blank != std::string::npos) {
            detail = index.substr(blank + 1);
            index.erase(blank);
        }
        const size_t n = Place(index, all.size());
        if (n == 0)
            *value = "no element " + index;
        else if (detail == "fills")
            *value = StandIn::ShapeFillPens(all[n - 1]);
        else if (detail == "texts")
            *value = StandIn::ShapeTexts(all[n - 1]);
        else if (detail == "line-types")
            *value = StandIn::ShapeLineTypes(all[n - 1]);
        else if (detail.rfind("fill ", 0) == 0)
            *value = StandIn::ShapeFill(all[n - 1],
                                        size_t(std::strtoul(detail.c_str() + 5, nullptr, 10)));
        else if (detail.rfind("polyline ", 0) == 0)
            *value = StandIn::ShapePolyline(all[n - 1],
                                            size_t(std::strtoul(detail.c_str() + 9, nullptr, 10)));
        else if (detail.empty())
            *value = StandIn::ShapeSummary(all[n - 1]);
        else
            *value = "no shape detail " + detail;
        return true;
    }
    return false;
}

const ScenarioActions modelActions(
    {
        {"show-3d", Show3D},
        {"save-3d-model", Save3DModel},
        {"place-object", PlaceObjectVerb},
        {"plan", Plan},
        {"link-time", LinkTime},
    },
    ModelQuery);

}  // namespace
