// fuzz/part-file/PartFileFuzz.cpp - library part files and their parameter section.
//
// The input is read as a part file and as a parameter section. What reads is written, read and
// written again: the reading must succeed and both writings be the same (texts over the limit
// are cut at the first reading).
#include "FuzzFail.h"

#include "PartFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PartFile::Bytes bytes(data, data + size);
    std::string error;
    PartFile::Part part;
    if (PartFile::ReadPart(bytes, &part, &error)) {
        const PartFile::Bytes first = PartFile::WritePart(part);
        PartFile::Part back;
        if (!PartFile::ReadPart(first, &back, &error))
            fuzz_host::Fail("the part written could not be read");
        if (PartFile::WritePart(back) != first)
            fuzz_host::Fail("part file bytes");
        for (const PartFile::Section& section : part.sections)
            if (section.type == PartFile::kParamSection) {
                std::vector<PartFile::Param> params;
                PartFile::ReadParams(section.data, &params, &error);
            }
    }
    std::vector<PartFile::Param> params;
    if (PartFile::ReadParams(bytes, &params, &error)) {
        const PartFile::Bytes first = PartFile::WriteParams(params);
        std::vector<PartFile::Param> back;
        if (!PartFile::ReadParams(first, &back, &error))
            fuzz_host::Fail("the parameters written could not be read");
        if (PartFile::WriteParams(back) != first)
            fuzz_host::Fail("parameter section bytes");
    }
    return 0;
}
