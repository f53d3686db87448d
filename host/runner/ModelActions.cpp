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
// filled polygons) and shape N texts (its texts); links N ("L links, D dead": the N-th element's
// solid links as a target, dead ones those whose operator was deleted), link N K (its K-th link
// in link order: "OPERATION TIME.SUBTIME operator M", M the operator's place in the host's
// order, or "OPERATION TIME.SUBTIME dead"); volume N (the quantities call's volume of the N-th
// element, m3 with ten significant digits, its links applied; "error 0x..." when refused);
// height-at N X Y (the top of the N-th element's body, its links applied, above the plan point:
// the highest of its polygons that the vertical through the point meets, "%.6f"; "none" when
// none does, "error 0x..." when the host refuses the body), read through the host's 3D calls as
// an add-on reads a body.
#include "Scenario.h"
#include "StandInLibrary.h"
#include "StandInModel.h"
#include "StandInPlan.h"
#include "StandInProject.h"

#include "Host3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

// The top of the body of guid above (x, y), through the 3D calls of the host's function table.
std::string HeightAt(const Scenario& scenario, const API_Guid& guid, double x, double y)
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
    bool found = false;
    double top = 0.0;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        API_Component3D c;
        if (const GSErrCode err = read(API_BodyID, b, &c); err != NoError)
            return "error " + ErrorText(err);
        const API_BodyType body = c.body;
        // Vertices relative to the point, so that projected coordinates keep their digits.
        std::vector<API_Coord3D> verts;
        for (Int32 i = 1; i <= body.nVert && read(API_VertID, i, &c) == NoError; ++i)
            verts.push_back({c.vert.x - x, c.vert.y - y, c.vert.z});
        std::vector<std::pair<Int32, Int32>> edges;
        for (Int32 i = 1; i <= body.nEdge && read(API_EdgeID, i, &c) == NoError; ++i)
            edges.emplace_back(c.edge.vert1, c.edge.vert2);
        for (Int32 p = 1; p <= body.nPgon; ++p) {
            if (read(API_PgonID, p, &c) != NoError)
                return "bad polygon";
            const API_PgonType pgon = c.pgon;
            // Its edges as vertex pairs in its sense (0: a hole follows), the normal (Newell).
            bool inside = false;
            double nx = 0.0, ny = 0.0, nz = 0.0;
            API_Coord3D any{};
            for (Int32 e = pgon.fpedg; e <= pgon.lpedg; ++e) {
                if (read(API_PedgID, e, &c) != NoError)
                    return "bad polygon edge";
                const Int32 edge = c.pedg.pedg;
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
