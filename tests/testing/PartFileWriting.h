// tests/testing/PartFileWriting.h - library-part files written with the stand-in's own writer.
//
// For tests that link the stand-in's internals (standin_internals): a number parameter, and a
// part written to a file whose folder is made first.
#pragma once

#include "PartFile.h"

#include <filesystem>
#include <fstream>

namespace part_file_writing {

inline PartFile::Param NumberParam(const char* name, Int32 type, double value)
{
    PartFile::Param p;
    p.name = name;
    p.type = type;
    p.numbers = {value};
    return p;
}

inline void WritePartFile(const std::filesystem::path& file, const PartFile::Part& part)
{
    std::filesystem::create_directories(file.parent_path());
    const PartFile::Bytes bytes = PartFile::WritePart(part);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace part_file_writing
