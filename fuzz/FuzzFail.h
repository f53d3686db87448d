// fuzz/FuzzFail.h - a failed check of a harness: the message and an abort, so libFuzzer keeps
// the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz_host {

[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "round trip differs: %s\n", what);
    std::abort();
}

}  // namespace fuzz_host
