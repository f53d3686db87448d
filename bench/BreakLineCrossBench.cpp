// bench/BreakLineCrossBench.cpp - the crossing check of break lines after an import: the
// indexed search at 10^5 lines, and the indexed search against the scan over every pair at 10^4
// (their answers must agree), at projected coordinates.
//
// The lines are those of an imported survey: a grid of points 2 m apart whose cells carry their
// sides and one diagonal (meeting only at ends), every tenth cell also the other diagonal (each
// crossing the first and removed), and one line in a thousand 40 m long across the grid.
#include "terrain/BreakLines.h"
#include "terrain/Geometry.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<PlaneSegment> SurveyLines(size_t count)
{
    constexpr double X0 = 512000.0, Y0 = 6600000.0, Step = 2.0;
    const size_t side = size_t(std::sqrt(double(count) / 3.0)) + 2;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<PlaneSegment> lines;
    for (size_t i = 0; i + 1 < side && lines.size() < count; ++i)
        for (size_t j = 0; j + 1 < side && lines.size() < count; ++j) {
            const double x = X0 + double(i) * Step, y = Y0 + double(j) * Step;
            lines.push_back({x, y, x + Step, y});
            lines.push_back({x, y, x, y + Step});
            lines.push_back({x, y, x + Step, y + Step});
            if ((i * side + j) % 10 == 0)
                lines.push_back({x + Step, y, x, y + Step});
            if (lines.size() % 1000 < 4) {
                const double a = unit(random) * 6.283185307179586;
                lines.push_back({x, y, x + 40.0 * std::cos(a), y + 40.0 * std::sin(a)});
            }
        }
    lines.resize(std::min(lines.size(), count));
    return lines;
}

using Check = std::vector<Int32> (*)(const std::vector<PlaneSegment>&);

double Seconds(std::vector<Int32>* out, Check check, const std::vector<PlaneSegment>& lines)
{
    const auto t0 = std::chrono::steady_clock::now();
    *out = check(lines);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const size_t both = smoke ? 1000 : 10000;
    const size_t large = smoke ? 3000 : 100000;

    const std::vector<PlaneSegment> some = SurveyLines(both);
    std::vector<Int32> indexed, plain;
    const double ti = Seconds(&indexed, CrossingLinesToRemove, some);
    const double tp = Seconds(&plain, CrossingLinesToRemovePlain, some);
    if (indexed != plain || plain.empty()) {
        std::fprintf(stderr, "the index removes %zu lines, the pair scan %zu\n", indexed.size(),
                     plain.size());
        return 1;
    }
    std::printf("%zu lines: indexed %.4f s, every pair %.4f s (ratio %.4f), %zu removed\n",
                some.size(), ti, tp, ti / tp, plain.size());

    const std::vector<PlaneSegment> many = SurveyLines(large);
    const double tl = Seconds(&indexed, CrossingLinesToRemove, many);
    std::printf("%zu lines: indexed %.4f s (%.2f us a line), %zu removed\n", many.size(), tl,
                tl / double(many.size()) * 1e6, indexed.size());
    return 0;
}
