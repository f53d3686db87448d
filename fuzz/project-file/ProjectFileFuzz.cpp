// fuzz/project-file/ProjectFileFuzz.cpp - the stand-in's project file, and read, write, read.
//
// The input is the file's text, read as opening a project reads it (compact entries expanded
// first). A project that reads is written, read and written again: the reading must succeed and
// both writings be the same.
#include "FuzzFail.h"

#include "Project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    StandIn::ElementNumbers numbers;
    bool older = false;
    StandIn::ProjectState read;
    if (!StandIn::ExpandProjectEntries(text, &numbers, &older, &error) ||
        !StandIn::ProjectFromJson(text, &read, &error))
        return 0;
    const std::string first = StandIn::ProjectToJson(read);
    StandIn::ProjectState back;
    if (!StandIn::ProjectFromJson(first, &back, &error))
        fuzz_host::Fail("the project written could not be read");
    fuzz_host::ExpectSame("project file text", first, StandIn::ProjectToJson(back));
    return 0;
}
