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
// Queries: shown-3d (how many elements the 3D window shows), shape N (the shape primitives of
// the N-th element in the host's order, StandIn::ShapeSummary), shape N fills (the pens of its
// filled polygons) and shape N texts (its texts).
#include "Scenario.h"
#include "StandInLibrary.h"
#include "StandInModel.h"
#include "StandInPlan.h"
#include "StandInProject.h"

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

bool ModelQuery(const Scenario&, const std::string& key, std::string* value)
{
    if (key == "shown-3d") {
        *value = std::to_string(StandIn::ShownIn3D().size());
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
        double n = 0;
        if (!Number(index, &n) || n < 1 || n > double(all.size()) || n != double(Int32(n)))
            *value = "no element " + index;
        else if (detail == "fills")
            *value = StandIn::ShapeFillPens(all[size_t(n) - 1]);
        else if (detail == "texts")
            *value = StandIn::ShapeTexts(all[size_t(n) - 1]);
        else if (detail.empty())
            *value = StandIn::ShapeSummary(all[size_t(n) - 1]);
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
    },
    ModelQuery);

}  // namespace
