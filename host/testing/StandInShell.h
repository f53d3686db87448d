// host/testing/StandInShell.h - what the add-on asked the system's shell to open.
//
// The headless host opens nothing: each ShellExecuteA request is recorded, in order, until the
// host is reset. The answer is the system's: 33 when the file exists, 2 (file not found)
// otherwise.
#pragma once

#include "HostTypes.h"

#include <string>
#include <vector>

namespace StandIn {

struct ShellRequest {
    std::string verb;        // empty for a null verb
    std::string file;        // as passed (host path form), read in the system code page, UTF-8
    std::string parameters;  // empty for none
    std::string directory;   // empty for none
    Int32 showCommand = 0;
    intptr_t result = 0;
};
std::vector<ShellRequest> ShellRequests();

}  // namespace StandIn
