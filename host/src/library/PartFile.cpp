// host/src/library/PartFile.cpp - reader and writer of part files and of the parameter section.
//
// The reader walks the bytes with a cursor that refuses any read beyond the end, and checks
// each count against the least bytes its items need before it allocates anything.
#include "PartFile.h"
#include "ByteCursor.h"

#include <cctype>
#include <cstring>

namespace PartFile {

namespace {

// Turns a part and its parameter list into bytes and back. WritePart and WriteParams append their
// fields in a fixed order that ReadPartLayout and ReadParams follow step by step, so a change on
// one side needs the same change on the other. ReadPart leaves the checking to ReadPartLayout and
// then copies out the bytes of each span it found. The readers build their result in locals and
// hand it over after the last check, so a failed read leaves the caller's result objects as they
// were.
constexpr char kMagic[4] = {'G', 'X', 'L', 'P'};

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

}  // namespace

Bytes WritePart(const Part& part)
{
    Bytes out;
    Writer w(out);
    w.Append(kMagic, sizeof(kMagic));
    w.U32(kFormatVersion);
    w.U32(UInt32(part.typeID));
    w.Text16(part.name);
    w.Text8(part.ownUnID);
    w.Text8(part.parentUnID);
    w.U32(UInt32(part.sections.size()));
    for (const Section& s : part.sections) {
        w.U32(s.type);
        w.U16(UInt16(s.subIdent));
        w.U32(UInt32(s.data.size()));
        w.Raw(s.data);
    }
    return out;
}

bool ReadPartLayout(const Bytes& data, Part* header, std::vector<SectionSpan>* spans,
                    std::string* error)
{
    // Eight bytes cover the magic and the version, which is why the results of the next two cursor
    // calls need no check.
    if (data.size() < 8 || std::memcmp(data.data(), kMagic, 4) != 0)
        return Fail(error, "not a part file");
    Reader r(data);
    r.Skip(sizeof(kMagic));
    UInt32 version = 0;
    r.U32(&version);
    if (version != kFormatVersion)
        return Fail(error, "unknown part file version " + std::to_string(version));
    Part read;
    UInt32 sectionCount = 0;
    if (!r.I32(&read.typeID) || !r.Text16(&read.name) || !r.Text8(&read.ownUnID) ||
        !r.Text8(&read.parentUnID) || !r.U32(&sectionCount))
        return Fail(error, "part file header cut short");
    constexpr size_t kSectionHead = 10;
    // Dividing the bytes left avoids the overflow that multiplying the count could bring: with 25
    // bytes left, 25 / 10 allows two sections at most. This has to come before the reserve, which
    // would otherwise allocate whatever the count asks for.
    if (sectionCount > r.Left() / kSectionHead)
        return Fail(error, "section count " + std::to_string(sectionCount) + " exceeds the file");
    std::vector<SectionSpan> found;
    found.reserve(sectionCount);
    for (UInt32 i = 0; i < sectionCount; ++i) {
        SectionSpan s;
        UInt16 sub = 0;
        UInt32 length = 0;
        r.U32(&s.type);
        r.U16(&sub);
        r.U32(&length);
        s.subIdent = Int16(sub);
        // The cursor stands just behind the ten-byte head here, so the offset must be taken before
        // the skip over the data.
        s.offset = r.At();
        s.size = length;
        if (r.Failed() || !r.Skip(length))
            return Fail(error, "section " + std::to_string(i + 1) + " runs past the end");
        found.push_back(s);
    }
    if (r.Left() != 0)
        return Fail(error, "bytes after the last section");
    *header = std::move(read);
    *spans = std::move(found);
    return true;
}

bool ReadPart(const Bytes& data, Part* part, std::string* error)
{
    Part read;
    std::vector<SectionSpan> spans;
    if (!ReadPartLayout(data, &read, &spans, error))
        return false;
    read.sections.reserve(spans.size());
    for (const SectionSpan& s : spans)
        read.sections.push_back({s.type, s.subIdent, SectionBytes(data, s)});
    *part = std::move(read);
    return true;
}

Bytes WriteParams(const std::vector<Param>& params)
{
    Bytes out;
    Writer w(out);
    w.U32(UInt32(params.size()));
    // No cell count is stored: ReadParams works it out from the type and the dimensions, so a list
    // of cells that does not match them would shift everything read after it.
    for (const Param& p : params) {
        w.Text8(p.name);
        w.U32(UInt32(p.type));
        w.U32(p.flags);
        w.U32(UInt32(p.dim1));
        w.U32(UInt32(p.dim2));
        w.Text16(p.description);
        if (p.IsText())
            for (const std::u16string& t : p.texts)
                w.Text16(t);
        else
            for (double d : p.numbers)
                w.Double(d);
    }
    return out;
}

bool ReadParams(const Bytes& data, std::vector<Param>* params, std::string* error,
                size_t textLimit)
{
    Reader r(data);
    UInt32 count = 0;
    if (!r.U32(&count))
        return Fail(error, "parameter section cut short");
    constexpr size_t kParamHead = 28;  // name, type, flags, dims, description, one cell
    if (count > r.Left() / kParamHead)
        return Fail(error, "parameter count " + std::to_string(count) + " exceeds the section");
    std::vector<Param> read;
    for (UInt32 i = 0; i < count; ++i) {
        Param p;
        const std::string where = "parameter " + std::to_string(i + 1);
        if (!r.Text8(&p.name) || !r.I32(&p.type) || !r.U32(&p.flags) || !r.I32(&p.dim1) ||
            !r.I32(&p.dim2) || !r.Text16(&p.description, textLimit))
            return Fail(error, where + " cut short");
        if (p.type < kFirstParamType || p.type > kLastParamType)
            return Fail(error, where + ": unknown type " + std::to_string(p.type));
        // From here on both dimensions are zero or both are positive, so 3 x 0 is refused; a
        // negative one would become a huge number in CellCount's size_t product.
        if (p.dim1 < 0 || p.dim2 < 0 || (p.dim1 == 0) != (p.dim2 == 0))
            return Fail(error, where + ": bad dimensions");
        const size_t cells = p.CellCount();
        // The least a cell can take, a text needing four bytes even when empty. A 3 x 4 array of
        // numbers thus needs 96 bytes left before its cells are read.
        const size_t cellSize = p.IsText() ? 4 : 8;
        if (cells > r.Left() / cellSize)
            return Fail(error, where + ": " + std::to_string(cells) + " cells exceed the section");
        for (size_t c = 0; c < cells; ++c) {
            bool ok = true;
            if (p.IsText()) {
                p.texts.emplace_back();
                ok = r.Text16(&p.texts.back(), textLimit);
            } else {
                p.numbers.push_back(0);
                ok = r.Double(&p.numbers.back());
            }
            if (!ok)
                return Fail(error, where + ": cell " + std::to_string(c + 1) + " cut short");
        }
        read.push_back(std::move(p));
    }
    if (r.Left() != 0)
        return Fail(error, "bytes after the last parameter");
    *params = std::move(read);
    return true;
}

// The result points into the part's own section list and holds only while that list is unchanged.
const Section* FindSection(const Part& part, UInt32 type, Int16 subIdent)
{
    for (const Section& s : part.sections)
        if (s.type == type && s.subIdent == subIdent)
            return &s;
    return nullptr;
}

const SectionSpan* FindSection(const std::vector<SectionSpan>& spans, UInt32 type, Int16 subIdent)
{
    for (const SectionSpan& s : spans)
        if (s.type == type && s.subIdent == subIdent)
            return &s;
    return nullptr;
}

Bytes SectionBytes(const Bytes& data, const SectionSpan& span)
{
    // Nothing is checked here: the span must come from ReadPartLayout on these same bytes, which
    // has made sure that it lies within them.
    const auto begin = data.begin() + std::ptrdiff_t(span.offset);
    return Bytes(begin, begin + std::ptrdiff_t(span.size));
}

bool IsUnIDText(const std::string& text)
{
    const std::string half = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    const std::string pattern = half + "-" + half;
    if (text.size() != pattern.size())
        return false;
    // An 'x' stands for one hex digit in either case, anything else for itself; the cast keeps a
    // negative char out of isxdigit, which does not accept it.
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == 'x' ? !std::isxdigit(UInt8(text[i])) : text[i] != pattern[i])
            return false;
    return true;
}

}  // namespace PartFile
