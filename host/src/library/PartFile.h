// host/src/library/PartFile.h - the library part file ("NAME.gsm") and its parameter section, in bytes.
//
// A part file is "GXLP", format version 1, the header (type, document name, own and parent
// identifiers), then its sections by four-character type, each kept byte for byte. The 'PARD'
// section holds the parameters. All numbers are little-endian. Readers check every count and
// length against the bytes there and refuse damaged data with a message; they never read past
// the end. Used by the stand-in's library store and by the part compiler.
#pragma once

#include "HostTypes.h"

#include <string>
#include <vector>

namespace PartFile {

using Bytes = std::vector<UInt8>;

constexpr UInt32 kFormatVersion = 1;
constexpr UInt32 kParamSection = (UInt32('P') << 24) | (UInt32('A') << 16) | (UInt32('R') << 8) |
                                 UInt32('D');
constexpr Int32 kFirstParamType = 1;   // integer
constexpr Int32 kTextParamType = 12;   // every other type is a number
constexpr Int32 kLastParamType = 15;   // title (14 separator); titles and separators hold no value

struct Section {
    UInt32 type = 0;
    Int16 subIdent = 0;
    Bytes data;
};

struct Part {
    Int32 typeID = 0;
    std::u16string name;
    std::string ownUnID;
    std::string parentUnID;
    std::vector<Section> sections;
};

// One parameter. A scalar has dim1 = dim2 = 0 and one cell; an array dim1 x dim2 cells, row by
// row. Numbers fill `numbers`, texts `texts`.
struct Param {
    std::string name;
    Int32 type = 0;
    UInt32 flags = 0;
    Int32 dim1 = 0;
    Int32 dim2 = 0;
    std::u16string description;
    std::vector<double> numbers;
    std::vector<std::u16string> texts;

    bool IsText() const { return type == kTextParamType; }
    bool IsArray() const { return dim1 != 0 || dim2 != 0; }
    size_t CellCount() const { return IsArray() ? size_t(dim1) * size_t(dim2) : 1; }
};

// Where a section's bytes lie in the part file's data.
struct SectionSpan {
    UInt32 type = 0;
    Int16 subIdent = 0;
    size_t offset = 0;
    size_t size = 0;
};

Bytes WritePart(const Part& part);
// False with *error set for data that is not a whole, sound part file.
bool ReadPart(const Bytes& data, Part* part, std::string* error);
// The same checks; *header gets the header (no sections) and *spans where the sections lie,
// no section's bytes copied.
bool ReadPartLayout(const Bytes& data, Part* header, std::vector<SectionSpan>* spans,
                    std::string* error);

// The parameters must be consistent (cells as many as the dims say); WriteParams writes what
// is there.
Bytes WriteParams(const std::vector<Param>& params);
// Texts longer than textLimit units (the description and every text cell) are cut to it.
bool ReadParams(const Bytes& data, std::vector<Param>* params, std::string* error,
                size_t textLimit = 255);

// The first section of the type and index, or null.
const Section* FindSection(const Part& part, UInt32 type, Int16 subIdent);
const SectionSpan* FindSection(const std::vector<SectionSpan>& spans, UInt32 type, Int16 subIdent);
// The bytes of a section of the data its span was read from.
Bytes SectionBytes(const Bytes& data, const SectionSpan& span);

// "{8-4-4-4-12}-{8-4-4-4-12}" with hex digits.
bool IsUnIDText(const std::string& text);

}  // namespace PartFile
