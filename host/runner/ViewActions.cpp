// host/runner/ViewActions.cpp - scenario verbs and queries of the 3D window's picture.
//
// Verbs:
//   view-3d FILE.png [azimuth A] [elevation E] [exaggeration X] [size W H]
//                           the model the 3D window shows as a shaded picture (relative to the
//                           script; StandInPlan.h): azimuth in degrees clockwise from north
//                           where the viewer stands (210 unless given), elevation above the
//                           horizon (30), vertical exaggeration (1), W x H pixels (1200 x 900)
// Queries: "png-size FILE" ("W x H", or why the file does not read), "png-pixel FILE X Y" (the
// colour of the pixel at column X and row Y from the top left, "#rrggbb").
#include "Scenario.h"
#include "StandInDialogs.h"
#include "StandInPlan.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

bool Number(const std::string& text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

bool WholeNumber(const std::string& text, Int32* value)
{
    double v = 0;
    if (!Number(text, &v) || v != double(Int32(v)))
        return false;
    *value = Int32(v);
    return true;
}

bool View3D(Scenario& scenario, const std::string& rest, std::string* error)
{
    const std::vector<std::string> words = Words(rest);
    const std::string usage =
        "view-3d takes FILE.png [azimuth A] [elevation E] [exaggeration X] [size W H]";
    if (words.empty())
        return *error = usage, false;
    StandIn::View3DSettings settings;
    for (size_t i = 1; i < words.size(); i += 2) {
        const std::string& key = words[i];
        const bool value = i + 1 < words.size();
        if (key == "size" && i + 2 < words.size() && WholeNumber(words[i + 1], &settings.width) &&
            WholeNumber(words[i + 2], &settings.height)) {
            ++i;
            continue;
        }
        double* target = key == "azimuth"        ? &settings.azimuth
                         : key == "elevation"    ? &settings.elevation
                         : key == "exaggeration" ? &settings.exaggeration
                                                 : nullptr;
        if (target == nullptr || !value || !Number(words[i + 1], target))
            return *error = usage + " (at \"" + key + "\")", false;
    }
    return StandIn::WriteView3DPicture(scenario.HostFile(words[0]), settings, error);
}

// The picture in a file: false with the reason.
bool ReadPicture(const std::string& path, Int32* width, Int32* height, std::vector<UInt8>* rgb,
                 std::string* why)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return *why = "absent", false;
    const std::vector<UInt8> data((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    return StandIn::DecodeImage(data, width, height, rgb, why);
}

bool ViewQuery(const Scenario& scenario, const std::string& key, std::string* value)
{
    const bool size = key.rfind("png-size ", 0) == 0, pixel = key.rfind("png-pixel ", 0) == 0;
    if (!size && !pixel)
        return false;
    const std::vector<std::string> words = Words(key);
    Int32 x = 0, y = 0;
    if (words.size() != (size ? 2u : 4u) ||
        (pixel && !(WholeNumber(words[2], &x) && WholeNumber(words[3], &y)))) {
        *value = size ? "png-size takes FILE" : "png-pixel takes FILE X Y";
        return true;
    }
    Int32 width = 0, height = 0;
    std::vector<UInt8> rgb;
    if (!ReadPicture(scenario.HostFile(words[1]), &width, &height, &rgb, value))
        return true;
    if (size) {
        *value = std::to_string(width) + " x " + std::to_string(height);
    } else if (x < 0 || y < 0 || x >= width || y >= height) {
        *value = "outside";
    } else {
        const UInt8* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        char text[8];
        std::snprintf(text, sizeof(text), "#%02x%02x%02x", p[0], p[1], p[2]);
        *value = text;
    }
    return true;
}

const ScenarioActions viewActions({{"view-3d", View3D}}, ViewQuery);

}  // namespace
