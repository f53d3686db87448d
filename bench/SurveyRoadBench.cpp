// bench/SurveyRoadBench.cpp - the demo's road on a survey of 10^5 and 10^6 points, as a user
// walks it: the survey written by make-survey, its text import, the outline by the rectangle
// search, the Terrain command and contour lines every 2 m, played by the runner with the add-on
// loaded. Each step's time is the difference of the scripts that stop after it and after the
// step before (the best of three runs of each below 10^6 points, of two at 10^6: one stall of a
// loaded machine in a single run made a step's figure of nothing or of twice its time); the
// whole road's peak memory is the runner's maximum resident size (/usr/bin/time). Printed: per size each step and the whole road, then
// each step's growth from the smaller size to the larger.
// --smoke walks the road once at 10^4 points.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSteps = 4;
const char* const kStepNames[kSteps] = {"import", "outline", "terrain", "contours"};

// The road's script up to and including step last (0 import .. 3 contours) for n points.
std::string Script(const fs::path& survey, int n, int last)
{
    std::string s = "[1] load\n[2] menu \"Glebixon\" \"Show Glebixon Palette\"\n"
                    "[3] palette-click 32400 2\n";
    s += "[4] answer file " + survey.string() + "\n";
    s += "[5] answer dialog 32568: click 1\n[6] answer dialog 32569: click 1\n"
         "[7] click-button \"TXT file Import\"\n";
    s += "[8] expect elements hotspot = " + std::to_string(n) + "\n";
    if (last >= 1)
        s += "[9] answer dialog 32546: click 8; value 12 10; click 1\n"
             "[10] input point 511900 6599900\n[11] cursor 512010 6599950\n"
             "[12] input polygon 511900 6599900 511900 6600550 512700 6600550 512700 6599900\n"
             "[13] click-button \"Outline\"\n[14] expect elements hatch = 1\n";
    if (last >= 2)
        s += "[15] answer dialog 32547: click 1\n[16] answer alert\n"
             "[17] click-button \"Terrain\"\n[18] expect alert.text = Terrain has been created!\n"
             "[19] expect elements mesh = 1\n";
    if (last >= 3)
        s += "[20] select " + std::to_string(n + 2) + "\n" +
             "[21] answer dialog 32549: value 10 94; value 14 2; click 32; click 1\n"
             "[22] click-button \"Contour lines\"\n[23] expect elements object = 1\n";
    return s;
}

// Seconds of the runner over the script (negative when it fails); peakKb gets its maximum
// resident size.
double Run(const fs::path& folder, const std::string& script, long& peakKb)
{
    const fs::path file = folder / "road.scn";
    const fs::path memory = folder / "memory.txt";
    std::ofstream(file) << script;
    const std::string command = "/usr/bin/time -f %M -o '" + memory.string() + "' '" GLEBIXON_BUILD_DIR
                                "/glebixon-host' --addon '" GLEBIXON_BUILD_DIR "/libglebixon22.so' '" +
                                file.string() + "' > '" + (folder / "runner.log").string() + "' 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peakKb = 0;
    std::ifstream(memory) >> peakKb;
    return status == 0 ? seconds : -1.0;
}

struct Road {
    int points = 0;
    double step[kSteps] = {};
    double whole = 0.0;
    long peakKb = 0;
};

// The road for a survey of (across + 1) x (3 across / 4 + 1) points.
bool Walk(const fs::path& folder, int across, int runs, Road& road)
{
    const fs::path survey = folder / ("survey-" + std::to_string(across) + ".xyz");
    const std::string make = "'" GLEBIXON_BUILD_DIR "/make-survey' '" + survey.string() + "' " +
                             std::to_string(across) + " > /dev/null";
    if (std::system(make.c_str()) != 0)
        return false;
    road.points = (across + 1) * (across * 3 / 4 + 1);
    // A script of the loading alone is the base the first step is measured from.
    double before = 1e30;
    long peak = 0;
    for (int r = 0; r < runs; ++r) {
        const std::string base = "[1] load\n[2] menu \"Glebixon\" \"Show Glebixon Palette\"\n";
        const double t = Run(folder, base, peak);
        if (t < 0)
            return false;
        before = std::min(before, t);
    }
    const double loading = before;
    for (int s = 0; s < kSteps; ++s) {
        double best = 1e30;
        for (int r = 0; r < runs; ++r) {
            const double t = Run(folder, Script(survey, road.points, s), peak);
            if (t < 0) {
                std::fprintf(stderr, "the road failed at %s with %d points (see %s)\n", kStepNames[s],
                             road.points, (folder / "runner.log").c_str());
                return false;
            }
            best = std::min(best, t);
            if (s == kSteps - 1)
                road.peakKb = std::max(road.peakKb, peak);
        }
        road.step[s] = std::max(0.0, best - before);
        before = best;
    }
    road.whole = before - loading;
    fs::remove(survey);
    return true;
}

void Print(const Road& road)
{
    std::printf("%8d points:", road.points);
    for (int s = 0; s < kSteps; ++s)
        std::printf("  %s %.2f s", kStepNames[s], road.step[s]);
    std::printf("  whole road %.2f s, peak %.0f MB\n", road.whole, double(road.peakKb) / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const fs::path folder = fs::temp_directory_path() / ("survey-road-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // 116 x 87, 366 x 274 and 1156 x 867 points.
    const std::vector<int> sizes = smoke ? std::vector<int>{115} : std::vector<int>{365, 1155};
    std::vector<Road> roads;
    for (const int across : sizes) {
        const int runs = smoke ? 1 : across > 1000 ? 2 : 3;
        Road road;
        if (!Walk(folder, across, runs, road)) {
            std::fprintf(stderr, "the survey road failed at %d points across\n", across + 1);
            return 1;
        }
        Print(road);
        roads.push_back(road);
    }
    if (roads.size() == 2) {
        std::printf("growth from %d to %d points:", roads[0].points, roads[1].points);
        for (int s = 0; s < kSteps; ++s)
            std::printf("  %s %.1fx", kStepNames[s], roads[1].step[s] / std::max(roads[0].step[s], 1e-3));
        std::printf("  whole road %.1fx\n", roads[1].whole / std::max(roads[0].whole, 1e-3));
    }
    fs::remove_all(folder);
    return 0;
}
