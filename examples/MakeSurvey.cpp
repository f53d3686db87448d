// examples/MakeSurvey.cpp - writes the demo's survey: a text point file (x, y, z, code, tab
// separated) of a hillside at projected coordinates, the same file on every run.
//
// Usage: make-survey FILE [POINTS-ACROSS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// A hill with a ridge running north-east and a hollow towards the south-west corner.
double Height(double u, double v)
{
    const double hill = 14.0 * std::exp(-((u - 330.0) * (u - 330.0) + (v - 260.0) * (v - 260.0)) /
                                        (2.0 * 120.0 * 120.0));
    const double ridge = 4.0 * std::exp(-std::pow((u - v - 40.0) / 60.0, 2.0));
    const double hollow = -5.0 * std::exp(-((u - 90.0) * (u - 90.0) + (v - 80.0) * (v - 80.0)) /
                                          (2.0 * 70.0 * 70.0));
    return 96.0 + 0.012 * u + 0.006 * v + hill + ridge + hollow;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-survey FILE [POINTS-ACROSS]\n");
        return 2;
    }
    const int across = argc > 2 ? std::atoi(argv[2]) : 40;
    if (across < 2 || across > 3000) {
        std::fprintf(stderr, "make-survey: POINTS-ACROSS must lie between 2 and 3000\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    // A survey grid of 600 x 450 m with the shots a little off their nodes; the border shots
    // lie exactly on the rectangle, so the outline runs along them.
    constexpr double X0 = 512000.0;
    constexpr double Y0 = 6600000.0;
    constexpr double Width = 600.0;
    constexpr double Depth = 450.0;
    const int down = across * 3 / 4;
    std::mt19937 random(20261227);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    int number = 1;
    for (int j = 0; j <= down; ++j) {
        for (int i = 0; i <= across; ++i) {
            const bool border = i == 0 || j == 0 || i == across || j == down;
            const double u = Width * i / across + (border ? 0.0 : jitter(random) * Width / across);
            const double v = Depth * j / down + (border ? 0.0 : jitter(random) * Depth / down);
            std::fprintf(file, "%.3f\t%.3f\t%.3f\tS%d\r\n", X0 + u, Y0 + v, Height(u, v), number++);
        }
    }
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("make-survey: %d survey points written to %s\n", number - 1, argv[1]);
    return 0;
}
