// tests/common/ActiveLibrariesDouble.h - a host's list of active libraries for library tests.
//
// Takes over the environment slot of a bound function table: 'GLIB' answers the list set up by
// the test (with its embedded index, or a failure), 'ALIB' and 'SLIB' change it and are kept in
// the order they came; every other code goes on to the stand-in.
#pragma once

#include "hostcalls/HostCalls.h"

#include "GSRoot.h"
#include "HostApi.h"
#include "HostIO.h"
#include "HostLibrary.h"

#include <cstring>
#include <string>
#include <vector>

namespace ActiveLibraries {

struct Library {
    std::u16string path;
    Int32 type = API_LocalLibrary;
};

struct State {
    std::vector<Library> libraries;
    Int32 embedded = -1;          // index in libraries of the embedded one
    bool failRead = false;        // 'GLIB' fails
    GSErrCode addAnswer = NoError;
    std::vector<std::u16string> added;               // 'ALIB' folders
    std::vector<std::vector<std::u16string>> lists;  // 'SLIB' path lists
    HostProc_Environment standIn = nullptr;
};

inline State& Host()
{
    static State state;
    return state;
}

inline std::vector<std::u16string> Paths()
{
    std::vector<std::u16string> paths;
    for (const Library& library : Host().libraries)
        paths.push_back(library.path);
    return paths;
}

inline GSErrCode Environment(API_Token token, Int32 code, void* par1, void* par2)
{
    State& host = Host();
    if (code == APICode("GLIB")) {
        if (host.failRead)
            return APIERR_GENERAL;
        const Int32 n = Int32(host.libraries.size());
        GSHandle handle = BMAllocateHandle(n * Int32(sizeof(API_LibraryInfo)), 0, 0);
        auto* records = reinterpret_cast<API_LibraryInfo*>(*handle);
        std::memset(records, 0, size_t(n) * sizeof(API_LibraryInfo));
        for (Int32 i = 0; i < n; ++i) {
            const std::u16string& path = host.libraries[size_t(i)].path;
            std::memcpy(records[i].path, path.data(), path.size() * sizeof(GS::UniChar));
            records[i].libraryType = host.libraries[size_t(i)].type;
            records[i].available = true;
        }
        *static_cast<API_LibraryInfo***>(par1) = reinterpret_cast<API_LibraryInfo**>(handle);
        if (par2 != nullptr)
            *static_cast<Int32*>(par2) = host.embedded;
        return NoError;
    }
    if (code == APICode("ALIB")) {
        const auto* folder = static_cast<const IO::Location*>(par1);
        host.added.emplace_back(folder->GetPath(), size_t(folder->GetPathLength()));
        if (host.addAnswer == NoError)
            host.libraries.push_back({host.added.back(), API_LocalLibrary});
        return host.addAnswer;
    }
    if (code == APICode("SLIB")) {
        GSHandle handle = static_cast<GSHandle>(par1);
        const Int32 n = BMGetHandleSize(handle) / Int32(sizeof(API_LibraryInfo));
        std::vector<std::u16string> paths;
        for (Int32 i = 0; i < n; ++i)
            paths.emplace_back(reinterpret_cast<const API_LibraryInfo*>(*handle)[i].path);
        host.lists.push_back(paths);
        // The built-in and embedded libraries stay, ahead of the new local ones.
        std::vector<Library> kept;
        Int32 embedded = -1;
        for (size_t i = 0; i < host.libraries.size(); ++i)
            if (host.libraries[i].type != API_LocalLibrary) {
                if (Int32(i) == host.embedded)
                    embedded = Int32(kept.size());
                kept.push_back(host.libraries[i]);
            }
        for (const std::u16string& path : paths)
            kept.push_back({path, API_LocalLibrary});
        host.libraries = kept;
        host.embedded = embedded;
        return NoError;
    }
    return host.standIn ? host.standIn(token, code, par1, par2) : APIERR_MISSINGFUNCTION;
}

// Empties the list and puts the double into the table, which is bound again.
inline void Install(std::vector<void*>& table)
{
    auto standIn = reinterpret_cast<HostProc_Environment>(table[Slot_Environment]);
    if (standIn == &Environment)
        standIn = Host().standIn;
    Host() = State();
    Host().standIn = standIn;
    table[Slot_Environment] = reinterpret_cast<void*>(&Environment);
    HostInterface::BindTable(table.data());
}

}  // namespace ActiveLibraries
