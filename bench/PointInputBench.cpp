// bench/PointInputBench.cpp - survey points placed one click at a time through the point
// palette, as a user would: the runner plays a script of N point clicks (a grid 1.5 m apart at
// projected coordinates) into the Survey point button with the add-on loaded, and the time of a
// script of one click is taken off. The time per point at 10^3, 10^4 and 10^5 tells whether
// placing grows with the points already there (at 10^3 the fixed cost taken off is most of the
// time, so 10^5 over 10^4 is the steadier ratio).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Seconds the runner takes over a script of count clicks (the best of three runs); negative
// when the script fails.
double RunClicks(const fs::path& folder, int count, int runs)
{
    const fs::path script = folder / ("points-" + std::to_string(count) + ".scn");
    {
        std::ofstream out(script);
        out << "[0.1] load\n[0.2] menu \"Glebixon\" \"Show Glebixon Palette\"\n"
               "[0.3] palette-click 32400 2\n";
        char line[96];
        for (int i = 0; i < count; ++i) {
            std::snprintf(line, sizeof(line), "input point %.3f %.3f\n",
                          512000.0 + 1.5 * (i % 100), 6600000.0 + 1.5 * (i / 100));
            out << line;
        }
        out << "input palette 32410 click 12\npalette-click 32401 5\n"
            << "expect elements hotspot = " << count << "\n";
    }
    const std::string command = "'" GLEBIXON_BUILD_DIR "/glebixon-host' --addon '"
                                GLEBIXON_BUILD_DIR "/libglebixon22.so' '" +
                                script.string() + "' > /dev/null";
    // The best of several runs: the machine is shared.
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            return -1.0;
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const fs::path folder =
        fs::temp_directory_path() / ("point-input-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const int few = smoke ? 50 : 1000;
    const int many = smoke ? 200 : 10000;
    const int most = smoke ? 400 : 100000;
    // The smoke run only shows that the scripts work: one run each.
    const int runs = smoke ? 1 : 3;
    const double base = RunClicks(folder, 1, runs);
    const double tFew = RunClicks(folder, few, runs);
    const double tMany = RunClicks(folder, many, runs);
    const double tMost = RunClicks(folder, most, runs);
    fs::remove_all(folder);
    if (base < 0 || tFew < 0 || tMany < 0 || tMost < 0) {
        std::fprintf(stderr, "a point script failed\n");
        return 1;
    }
    const double perFew = (tFew - base) / (few - 1);
    const double perMany = (tMany - base) / (many - 1);
    const double perMost = (tMost - base) / (most - 1);
    std::printf("one click: %.3f s (loading and the palette)\n", base);
    std::printf("%d points: %.3f s, %.1f us a point\n", few, tFew, perFew * 1e6);
    std::printf("%d points: %.3f s, %.1f us a point\n", many, tMany, perMany * 1e6);
    std::printf("%d points: %.3f s, %.1f us a point\n", most, tMost, perMost * 1e6);
    std::printf("time a point at %d over at %d: %.2f\n", many, few, perMany / perFew);
    std::printf("time a point at %d over at %d: %.2f\n", most, many, perMost / perMany);
    return 0;
}
