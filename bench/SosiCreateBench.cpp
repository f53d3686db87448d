// bench/SosiCreateBench.cpp - the elements of a SOSI import of survey size.
//
//   sosi-create-bench           times the creation (best of three, a new project each run) of
//                               10^5 PUNKT points and 2 000 KURVE contours of 50 points at
//                               projected coordinates: as terrain data (tagged survey points,
//                               break lines along the contours) and as a worksheet drawing
//                               (hotspots and polylines)
//   sosi-create-bench --smoke   the same with 1 000 points and 20 contours, checking the counts
//
// No outside program makes host elements, so there is no reference beside it.
#include "import/ImportServices.h"
#include "import/SosiCreate.h"

#include "BenchSupport.h"

#include "StandInProject.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

void Fill(SOSIFileCls& importer, int points, int curves, int perCurve)
{
    SOSIOType point(MV_String("Terrengpunkt"), 1, 1, true);
    point.use = 1;
    SOSIOType contour(MV_String("Kurve"), 1, 1, true);
    contour.use = 1;
    contour.breakLines = 1;
    importer.objectTypes.Insert(point, -1);
    importer.objectTypes.Insert(contour, -1);
    for (int p = 0; p < points; ++p) {
        SOSIData record;
        record.code = SosiPunkt;
        record.objectType = MV_String("Terrengpunkt");
        record.points.Insert({500000.0 + (p / 400) * 2.5, 6600000.0 + (p % 400) * 2.5,
                              100.0 + p % 77},
                             -1);
        importer.objects.Insert(record, -1);
    }
    for (int c = 0; c < curves; ++c) {
        SOSIData record;
        record.code = SosiKurve;
        record.objectType = MV_String("Kurve");
        for (int v = 0; v < perCurve; ++v)
            record.points.Insert({500000.0 + v * 3.7, 6600000.0 + c * 4.0 + std::sin(v * 0.3),
                                  100.0 + c % 50},
                                 -1);
        importer.objects.Insert(record, -1);
    }
}

int Run(Int32 mode, int points, int curves, int perCurve, int runs)
{
    ImportOffset = {500000.0, 6600000.0};
    size_t elements = 0;
    bool ok = true;
    const double seconds = bench::BestSeconds(runs, [&] {
        StandIn::NewProject();
        SOSIFileCls importer;
        Fill(importer, points, curves, perCurve);
        importer.mode = mode;
        bool created = false;
        ok = SosiCreateElements(importer, &created) && created && importer.elementFailed == 0 && ok;
        elements = StandIn::ElementList().size();
    });
    const size_t expected = mode == 0 ? size_t(points + 2 * curves * perCurve - curves)
                                      : size_t(points + curves);
    std::printf("%s: %d PUNKT, %d KURVE x %d: %zu elements, %.3f s\n",
                mode == 0 ? "terrain data" : "drawing", points, curves, perCurve, elements,
                seconds);
    return ok && elements == expected ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Bind();
    const bool smoke = argc > 1 && std::string(argv[1]) == "--smoke";
    int result = 0;
    for (const Int32 mode : {0, 2})
        result |= smoke ? Run(mode, 1000, 20, 50, 1) : Run(mode, 100000, 2000, 50, 3);
    bench::Unbind();
    return result;
}
