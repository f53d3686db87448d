// bench/BenchSupport.h - what the reader benchmarks share: the stand-in bound as the add-on
// sees it, host paths, the best time of a few runs, a work folder and their main.
#pragma once

#include "common/MVString.h"

#include "hostcalls/HostCalls.h"

#include "StandIn.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

inline void Bind()
{
    static std::vector<void*> table;
    StandIn::ResetHost();
    table = StandIn::BuildFunctionTable(0x160001);
    HostInterface::BindTable(table.data());
}

inline void Unbind()
{
    HostInterface::BindTable(nullptr);
    StandIn::ResetHost();
}

inline MV_String HostPath(const std::filesystem::path& path)
{
    const std::u16string host = StandIn::ToHostPath(path.string());
    MV_String text("", MV_EncodingSystem);
    text.AppendChars(host.data(), UInt32(host.size()));
    return text;
}

template <typename Read>
double BestSeconds(int runs, Read&& read)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        read();
        best = std::min(best,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count());
    }
    return best;
}

// The folder of a benchmark's files: DIR of "--dir DIR" (kept), else a new temporary folder
// named after the benchmark (removed by the destructor).
class WorkFolder {
public:
    WorkFolder(int argc, char** argv, const std::string& name)
    {
        if (argc > 2 && std::string(argv[1]) == "--dir") {
            path = argv[2];
            keep_ = true;
        } else {
            path = std::filesystem::temp_directory_path() /
                   (name + "-" + std::to_string(::getpid()));
        }
        std::filesystem::create_directories(path);
    }
    ~WorkFolder()
    {
        if (!keep_)
            std::filesystem::remove_all(path);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    std::filesystem::path path;

private:
    bool keep_ = false;
};

// The main of a reader benchmark: "--read FILE" reads FILE once through read (which prints what
// it read and says whether it succeeded); otherwise run(folder, smoke) in the work folder
// (named after the benchmark), "--smoke" asking for the small files.
template <typename Read, typename Run>
int ReaderMain(int argc, char** argv, const std::string& name, Read&& read, Run&& run)
{
    Bind();
    const std::string mode = argc > 1 ? argv[1] : "";
    int result = 0;
    if (mode == "--read" && argc > 2) {
        result = read(std::filesystem::path(argv[2])) ? 0 : 1;
    } else {
        const WorkFolder dir(argc, argv, name);
        result = run(dir.path, mode == "--smoke");
    }
    Unbind();
    return result;
}

}  // namespace bench
