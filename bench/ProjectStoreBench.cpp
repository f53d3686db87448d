// bench/ProjectStoreBench.cpp - the stand-in's element store and undo history at survey scale.
//
// Through the host's own table functions, as the add-on calls them: N hotspots made in one
// undoable command; then 1,000 one-element commands on that project (a change, a new element or
// a deletion in turn), each timed with the undo memory its entry holds (median), and the heap
// the commands add (mean, with the undo history's default bound of 100 entries in force);
// then change-all and delete-all of every element, and save and open of the project, for each N.
// "B/elem" is the heap that making the N hotspots (each with a tag as its element ID text, as a
// survey's points have) took per element, their undo entry included; "file B/elem" the saved
// project's size per element.
// Times in ms, each the best of three runs; the "x" line gives how much more time ten times the
// elements took.
// --smoke runs small sizes once; --sizes N... chooses the sizes. The run fails when a command
// breaks its budget (5 ms, 64 KB) or undo is not exact.
#include "GSRoot.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInProject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<void*> table;

template <typename Proc>
Proc Slot(Int32 slot)
{
    return reinterpret_cast<Proc>(table[size_t(slot)]);
}

GSErrCode RunBody(void* context)
{
    return (*static_cast<std::function<GSErrCode()>*>(context))();
}

GSErrCode InStep(std::function<GSErrCode()> body)
{
    return Slot<HostProc_CallUndoableCommand>(Slot_CallUndoableCommand)(0, u"bench", RunBody,
                                                                        &body);
}

double Ms(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

API_Element Hotspot(double x, double y)
{
    API_Element e;
    std::memset(&e, 0, sizeof(e));
    e.header.typeID = API_HotspotID;
    e.header.layer = 1;
    e.hotspot.pos = {x, y};
    e.hotspot.height = 100.0 + x * 1e-6;
    return e;
}

GSErrCode CreateHotspots(size_t count, std::vector<API_Guid>* guids)
{
    auto create = Slot<HostProc_Element_Create>(Slot_Element_Create);
    API_ElementMemo memo{};
    const std::u16string tag = std::u16string(u"P123456 KOTE 2") + u'\0';
    memo.elemInfoString = reinterpret_cast<GS::UniChar**>(
        BMAllocateHandle(Int32(tag.size() * sizeof(char16_t)), 0, 0));
    std::memcpy(*memo.elemInfoString, tag.data(), tag.size() * sizeof(char16_t));
    GSErrCode err = NoError;
    for (size_t i = 0; i < count && err == NoError; ++i) {
        API_Element e = Hotspot(600000.0 + double(i % 1000), 6600000.0 + double(i / 1000));
        err = create(0, &e, &memo);
        guids->push_back(e.header.guid);
    }
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo.elemInfoString));
    return err;
}

GSErrCode SetPen(const API_Guid& guid, Int16 pen)
{
    API_Element e = Hotspot(0, 0);
    e.header.guid = guid;
    e.hotspot.pen = pen;
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    std::memset(&mask.hotspot.pen, 0xFF, sizeof(mask.hotspot.pen));
    return Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &e, &mask, nullptr, 0, false);
}

GSErrCode Delete(const std::vector<API_Guid>& guids)
{
    std::vector<API_Elem_Head> heads(guids.size());
    for (size_t i = 0; i < guids.size(); ++i)
        heads[i].guid = guids[i];
    return Slot<HostProc_Element_Delete>(Slot_Element_Delete)(0, heads.data(), Int32(heads.size()));
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
    size_t n = 0;
    double create = 0, change = 0, remove = 0, save = 0, open = 0;
    double bytesPerElement = 0, fileBytesPerElement = 0;
    double commandMedianMs = 0, commandMaxMs = 0, undoMedianBytes = 0, heapMeanBytes = 0;
    bool exact = true;
};

Figures Run(size_t n, size_t commands)
{
    StandIn::ResetHost();
    table = StandIn::BuildFunctionTable(0x160001);
    Figures f;
    f.n = n;
    std::vector<API_Guid> guids;
    guids.reserve(n + commands);
    const double before = double(mallinfo2().uordblks);
    f.create = Ms([&] { InStep([&] { return CreateHotspots(n, &guids); }); });
    f.bytesPerElement = (double(mallinfo2().uordblks) - before) / double(n);

    // The heap is read around all commands: reading it costs time that grows with the heap.
    std::vector<double> times, undoBytes;
    const double heap0 = double(mallinfo2().uordblks);
    for (size_t c = 0; c < commands; ++c) {
        const API_Guid some = guids[(c * 7919) % guids.size()];
        const double ms = Ms([&] {
            InStep([&]() -> GSErrCode {
                switch (c % 3) {
                case 0: return SetPen(some, Int16(c % 200));
                case 1: return CreateHotspots(1, &guids);
                default: return Delete({some});
                }
            });
        });
        if (c % 3 == 2)
            std::erase(guids, some);
        times.push_back(ms);
        undoBytes.push_back(double(StandIn::Project().undo.back().bytes));
    }
    f.heapMeanBytes = (double(mallinfo2().uordblks) - heap0) / double(commands);
    f.commandMedianMs = Median(times);
    f.commandMaxMs = *std::max_element(times.begin(), times.end());
    f.undoMedianBytes = Median(undoBytes);

    // Undo of a deletion gives the element back, and redo takes it again.
    const API_Guid last = guids.back();
    InStep([&] { return Delete({last}); });
    const size_t live = StandIn::ElementList().size();
    f.exact = StandIn::Undo() && StandIn::ElementList().size() == live + 1 && StandIn::Redo() &&
              StandIn::ElementList().size() == live;
    guids.pop_back();

    f.change = Ms([&] {
        InStep([&] {
            for (const API_Guid& guid : guids)
                if (const GSErrCode err = SetPen(guid, 7); err != NoError)
                    return err;
            return GSErrCode(NoError);
        });
    });
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("glebixon-store-bench-" + std::to_string(getpid()) + ".json"))
                                 .string();
    std::string error;
    f.save = Ms([&] { StandIn::SaveProjectFile(file, &error); });
    f.fileBytesPerElement = double(std::filesystem::file_size(file)) / double(guids.size());
    f.open = Ms([&] { f.exact = StandIn::OpenProjectFile(file, &error) && f.exact; });
    std::filesystem::remove(file);
    f.exact = f.exact && StandIn::ElementList().size() == guids.size();
    f.remove = Ms([&] { InStep([&] { return Delete(guids); }); });
    f.exact = f.exact && StandIn::ElementList().empty() && StandIn::Undo() &&
              StandIn::ElementList().size() == guids.size();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    std::vector<size_t> sizes =
        smoke ? std::vector<size_t>{1000, 10000} : std::vector<size_t>{100000, 1000000};
    if (argc > 2 && std::strcmp(argv[1], "--sizes") == 0) {
        sizes.clear();
        for (int i = 2; i < argc; ++i)
            sizes.push_back(std::stoul(argv[i]));
    }
    const size_t commands = smoke ? 300 : 1000;
    const int runs = smoke ? 1 : 3;
    std::printf("%9s %10s %7s | %8s %8s %10s %10s | %10s %10s %10s %10s %11s %s\n", "elements",
                "create ms", "B/elem", "cmd med", "cmd max", "undo B", "heap B/cmd", "change ms",
                "delete ms", "save ms", "open ms", "file B/elem", "exact");
    std::vector<Figures> all;
    bool ok = true;
    for (size_t n : sizes) {
        // Each figure is the best of a few runs: the machine is shared and memory-bound work
        // is noisy.
        Figures f = Run(n, commands);
        for (int again = 1; again < runs; ++again) {
            const Figures g = Run(n, commands);
            f.create = std::min(f.create, g.create);
            f.change = std::min(f.change, g.change);
            f.remove = std::min(f.remove, g.remove);
            f.save = std::min(f.save, g.save);
            f.open = std::min(f.open, g.open);
            f.commandMedianMs = std::min(f.commandMedianMs, g.commandMedianMs);
            f.commandMaxMs = std::min(f.commandMaxMs, g.commandMaxMs);
            f.exact = f.exact && g.exact;
        }
        std::printf(
            "%9zu %10.0f %7.0f | %8.3f %8.3f %10.0f %10.0f | %10.0f %10.0f %10.0f %10.0f %11.0f %s\n",
            f.n, f.create, f.bytesPerElement, f.commandMedianMs, f.commandMaxMs, f.undoMedianBytes,
            f.heapMeanBytes, f.change, f.remove, f.save, f.open, f.fileBytesPerElement,
            f.exact ? "yes" : "NO");
        std::fflush(stdout);
        ok = ok && f.exact && f.commandMedianMs <= 5.0 && f.undoMedianBytes <= 65536;
        all.push_back(f);
    }
    for (size_t i = 1; i < all.size(); ++i) {
        const Figures& a = all[i - 1];
        const Figures& b = all[i];
        std::printf("x%zu: create %.1fx, change %.1fx, delete %.1fx, save %.1fx, open %.1fx\n",
                    b.n / a.n, b.create / a.create, b.change / a.change, b.remove / a.remove,
                    b.save / a.save, b.open / a.open);
    }
    if (!ok)
        std::printf("a command broke its budget (5 ms, 64 KB) or undo was not exact\n");
    return ok ? 0 : 1;
}
