// bench/ElementEditBench.cpp - the user's edits of the whole selection at survey scale.
//
// N hotspots at projected coordinates: a drag, a rotation and a copy-paste of every one of them
// as one user action each, each undone.
// Times in ms, each the best of three runs; the "x" line gives how much more time ten times the
// elements took (about 10 for work linear in the elements).
// --smoke runs a small size once; --sizes N... chooses the sizes. The run fails when an undo
// does not put the first hotspot back where it was.
#include "StandIn.h"
#include "StandInProject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

double Ms(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Row {
    double drag = 1e300, rotate = 1e300, paste = 1e300;
};

bool Run(size_t n, Row* row)
{
    StandIn::NewProject(false);
    std::vector<API_Guid> guids;
    API_Element e;
    std::memset(&e, 0, sizeof(e));
    e.header.typeID = API_HotspotID;
    for (size_t i = 0; i < n; ++i) {
        e.hotspot.pos = {512000.0 + double(i % 1000) * 0.7, 6600000.0 + double(i / 1000) * 0.7};
        guids.push_back(StandIn::AddElement(e));
    }
    API_Element first{};
    StandIn::GetElement(guids[0], &first);
    const auto action = [&](const API_EditPars* pars) {
        return Ms([&] {
            StandIn::UserAction("edit", [&] {
                return (pars != nullptr ? StandIn::EditElements(guids, *pars)
                                        : StandIn::CopyPasteElements(guids, 100.0, 0.0)) ==
                       NoError;
            });
        });
    };
    const API_EditPars drag = StandIn::DragParams(3.0, -4.0);
    const API_EditPars rotate = StandIn::RotateParams(512000.0, 6600000.0, std::numbers::pi / 7);
    bool exact = true;
    for (int run = 0; run < 3; ++run) {
        row->drag = std::min(row->drag, action(&drag));
        row->rotate = std::min(row->rotate, (StandIn::Undo(), action(&rotate)));
        row->paste = std::min(row->paste, (StandIn::Undo(), action(nullptr)));
        StandIn::Undo();
        API_Element now{};
        StandIn::GetElement(guids[0], &now);
        exact = exact && std::memcmp(&now, &first, sizeof(now)) == 0;
    }
    return exact;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<size_t> sizes = {10000, 100000, 1000000};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--smoke") {
            sizes = {2000};
        } else if (std::string(argv[i]) == "--sizes") {
            sizes.clear();
            while (i + 1 < argc)
                sizes.push_back(size_t(std::stoul(argv[++i])));
        }
    }
    std::printf("%10s %10s %10s %10s\n", "elements", "drag", "rotate", "paste");
    std::vector<Row> rows;
    bool exact = true;
    for (const size_t n : sizes) {
        Row row;
        exact = Run(n, &row) && exact;
        rows.push_back(row);
        std::printf("%10zu %10.2f %10.2f %10.2f\n", n, row.drag, row.rotate, row.paste);
    }
    for (size_t i = 1; i < rows.size(); ++i)
        std::printf("%10s %10.1f %10.1f %10.1f\n", "x", rows[i].drag / rows[i - 1].drag,
                    rows[i].rotate / rows[i - 1].rotate, rows[i].paste / rows[i - 1].paste);
    StandIn::ResetHost();
    if (!exact)
        std::printf("undo did not restore the first hotspot\n");
    return exact ? 0 : 1;
}
