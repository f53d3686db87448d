// fuzz/FuzzFail.h - a failed check of a harness: the message and an abort, so libFuzzer keeps
// the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_host {

[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "round trip differs: %s\n", what);
    std::abort();
}

// Fails unless both writings are the same, printing where they part (printable bytes as they
// are, others in hex).
inline void ExpectSame(const char* what, const std::string& first, const std::string& second)
{
    if (first == second)
        return;
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    const auto show = [&](const char* title, const std::string& bytes) {
        std::fprintf(stderr, "%s (%zu bytes) from %zu:", title, bytes.size(), at);
        for (size_t i = at; i < bytes.size() && i < at + 48; ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c >= 0x20 && c < 0x7F)
                std::fprintf(stderr, "%c", c);
            else
                std::fprintf(stderr, "\\x%02x", c);
        }
        std::fprintf(stderr, "\n");
    };
    show("written", first);
    show("written again", second);
    Fail(what);
}

}  // namespace fuzz_host
