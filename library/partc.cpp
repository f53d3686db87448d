// library/partc.cpp - the part compiler: a .gxpart text file to a .gsm part file.
//
// Usage: partc INPUT.gxpart OUTPUT.gsm. One statement per line; '#' starts a comment line:
//   part NAME | type object | own UNID | parent UNID
//   param NAME TYPE[D1xD2] [hidden] "description" = VALUE...
//   section CODE "text"
//   preview FILE (a GIF picture, relative to the source: the preview section 'GIFF')
// Errors name the file and line; nothing is written then.
#include "PartFile.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Pairs a type word of the source with the code stored in Param::type. The codes start at 1,
// because ParseType takes a type still at 0 as "name not found".
struct TypeName {
    const char* name;
    Int32 code;
};
constexpr TypeName kTypes[] = {
    {"integer", 1}, {"length", 2},    {"angle", 3},     {"real", 4},  {"lightswitch", 5},
    {"color", 6},   {"intensity", 7}, {"linetype", 8},  {"material", 9}, {"fill", 10},
    {"pen", 11},    {"text", 12},     {"boolean", 13},
};

// Decodes UTF-8 by the lead byte, which gives the sequence length n and the top bits. For C3 A9, n
// is 2 and cp starts as 3, then (3 << 6) | 0x29 gives 0xE9.
std::u16string Utf16(const std::string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const UInt8 c = UInt8(s[i]);
        UInt32 cp = c;
        size_t n = 1;
        if (c >= 0xF0)
            cp = c & 7, n = 4;
        else if (c >= 0xE0)
            cp = c & 15, n = 3;
        else if (c >= 0xC0)
            cp = c & 31, n = 2;
        // A sequence cut off by the end of the string is shortened to the bytes left, so s[i + k]
        // stays inside the string.
        if (i + n > s.size())
            n = s.size() - i;
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (UInt8(s[i + k]) & 63);
        i += n;
        // Values beyond 16 bits become a surrogate pair. U+1F600 leaves 0xF600 after the
        // subtraction, which gives D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

// A cursor over one statement. The readers skip leading blanks and leave at_ just behind what they
// took, so the order of the calls is the grammar of the line.
class Line {
public:
    explicit Line(std::string text) : text_(std::move(text))
    {
        // std::getline removes only the line feed. A carriage return left from a CRLF file would
        // stick to the last word and make comparisons such as "object" fail.
        if (!text_.empty() && text_.back() == '\r')
            text_.pop_back();
    }
    void SkipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }
    // Moves the cursor over blanks even though it only asks, so trailing blanks count as the end
    // of the line.
    bool AtEnd()
    {
        SkipBlanks();
        return at_ >= text_.size();
    }
    bool Peek(char c)
    {
        SkipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }
    // A quote ends a word too, so hidden"text" splits without a blank between. At a quote or at
    // the end of the line the result is empty and the cursor stays there, so callers must handle
    // an empty word.
    std::string Word()
    {
        SkipBlanks();
        const size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t' &&
               text_[at_] != '"')
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // Takes everything left, inner blanks and quotes included, which lets names and file names
    // contain spaces. The cursor stays at or below the text's size, so substr cannot throw.
    std::string Rest()
    {
        SkipBlanks();
        std::string rest = text_.substr(at_);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
            rest.pop_back();
        at_ = text_.size();
        return rest;
    }
    // Reads one quoted text with the escapes \n, \" and \\. The failure returns use the comma
    // operator: they set the error, then yield false. On failure out may hold the part read so
    // far.
    bool Quoted(std::string* out, std::string* error)
    {
        if (!Peek('"'))
            return *error = "a quoted text expected", false;
        ++at_;
        out->clear();
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\') {
                // A backslash as the last character leaves the cursor at the end, so the check
                // after the loop reports the text as unterminated.
                if (at_ >= text_.size())
                    break;
                const char e = text_[at_++];
                c = e == 'n' ? '\n' : e;
                if (e != 'n' && e != '"' && e != '\\')
                    return *error = std::string("unknown escape \\") + e, false;
            }
            out->push_back(c);
        }
        if (at_ >= text_.size())
            return *error = "unterminated text", false;
        // Steps over the closing quote, otherwise the next reader would take it as the start of
        // another text.
        ++at_;
        return true;
    }

private:
    std::string text_;
    size_t at_ = 0;
};

// Splits a word such as real[4x3] at the bracket. The type must be 0 on entry, since that is how
// an unknown name is noticed. Without a bracket the dimensions keep the values that Param starts
// with.
bool ParseType(const std::string& word, PartFile::Param* p, std::string* error)
{
    const size_t bracket = word.find('[');
    const std::string name = word.substr(0, bracket);
    for (const TypeName& t : kTypes)
        if (name == t.name)
            p->type = t.code;
    if (p->type == 0)
        return *error = "unknown parameter type " + name, false;
    if (bracket == std::string::npos)
        return true;
    int d1 = 0, d2 = 0;
    char x = 0, close = 0;
    std::istringstream dims(word.substr(bracket + 1));
    // For real[4x3] the stream yields 4, 'x', 3 and ']'. Dimensions below 1 are refused, and p is
    // given its dimensions only after the whole check.
    if (!(dims >> d1 >> x >> d2 >> close) || x != 'x' || close != ']' || d1 < 1 || d2 < 1)
        return *error = "bad dimensions in " + word, false;
    p->dim1 = d1;
    p->dim2 = d2;
    return true;
}

bool ParseParam(Line& line, PartFile::Param* p, std::string* error)
{
    p->name = line.Word();
    if (p->name.empty() || p->name.size() > 31)
        return *error = "parameter name missing or longer than 31 characters", false;
    std::string type = line.Word();
    while (type.find('[') != std::string::npos && type.find(']') == std::string::npos &&
           !line.AtEnd())
        type += line.Word();  // "TYPE[D1x D2]"
    if (!ParseType(type, p, error))
        return false;
    // A line that ends before the description yields an empty word here, which is reported as flag
    // (none) and so ends the loop.
    while (!line.Peek('"')) {
        const std::string flag = line.Word();
        if (flag == "hidden")
            p->flags |= 128;
        else
            return *error = "unknown flag " + (flag.empty() ? std::string("(none)") : flag), false;
    }
    std::string description;
    if (!line.Quoted(&description, error))
        return false;
    p->description = Utf16(description);
    // Word stops only at a blank or a quote, so a number needs a blank after the sign: "= 1"
    // passes, "=1" is read as one word and fails.
    if (line.Word() != "=")
        return *error = "'=' expected after the description", false;
    while (!line.AtEnd()) {
        // The type decides the form of the values: text cells must be quoted, and a quote among
        // numbers gives an empty word that is rejected below.
        if (p->IsText()) {
            std::string text;
            if (!line.Quoted(&text, error))
                return false;
            p->texts.push_back(Utf16(text));
            continue;
        }
        const std::string word = line.Word();
        double value = 0;
        if (word == "true" || word == "false") {
            value = word == "true" ? 1 : 0;
        } else {
            char* end = nullptr;
            value = std::strtod(word.c_str(), &end);
            // The whole word must be consumed, so 12mm is refused. The empty word needs its own
            // test, because strtod then stops at the start, which is also the end.
            if (word.empty() || end != word.c_str() + word.size())
                return *error = "bad number " + word, false;
        }
        p->numbers.push_back(value);
    }
    // Missing cells are not filled in and surplus ones are not dropped: the number of values must
    // match exactly.
    const size_t have = p->IsText() ? p->texts.size() : p->numbers.size();
    if (have != p->CellCount())
        return *error = p->name + ": " + std::to_string(p->CellCount()) + " values expected, " +
                        std::to_string(have) + " given",
               false;
    return true;
}

std::string sourceFolder;  // of the part source, for preview files

// Runs one statement and adds its result to part or params. A repeated part, own or parent
// replaces the earlier value, a repeated param or preview is an error, and repeated sections are
// numbered.
bool ParseLine(const std::string& text, PartFile::Part* part,
               std::vector<PartFile::Param>* params, std::string* error)
{
    Line line(text);
    if (line.AtEnd() || line.Peek('#'))
        return true;
    const std::string verb = line.Word();
    if (verb == "part") {
        part->name = Utf16(line.Rest());
        return !part->name.empty() || (*error = "part needs a name", false);
    }
    if (verb == "type") {
        if (line.Word() != "object" || !line.AtEnd())
            return *error = "only 'type object' is known", false;
        // Any nonzero value also tells main that the type statement was present.
        part->typeID = 4;
        return true;
    }
    if (verb == "own" || verb == "parent") {
        const std::string id = line.Rest();
        if (!PartFile::IsUnIDText(id))
            return *error = "bad identifier " + id, false;
        (verb == "own" ? part->ownUnID : part->parentUnID) = id;
        return true;
    }
    if (verb == "param") {
        PartFile::Param p;
        if (!ParseParam(line, &p, error))
            return false;
        for (const PartFile::Param& other : *params)
            if (other.name == p.name)
                return *error = "parameter " + p.name + " given twice", false;
        params->push_back(std::move(p));
        return true;
    }
    if (verb == "section") {
        const std::string code = line.Word();
        if (code.size() != 4)
            return *error = "section code must have four characters", false;
        std::string content;
        if (!line.Quoted(&content, error))
            return false;
        if (!line.AtEnd())
            return *error = "text after the section", false;
        PartFile::Section s;
        // Packs the four characters with the first in the highest byte: ABCD becomes 0x41424344.
        for (char c : code)
            s.type = (s.type << 8) | UInt8(c);
        if (s.type == PartFile::kParamSection)
            return *error = "the parameter section comes from the param lines", false;
        // Sections with the same code are told apart by subIdent, which goes up by one for each
        // earlier section of that code.
        for (const PartFile::Section& other : part->sections)
            if (other.type == s.type)
                ++s.subIdent;
        // The text goes in as the bytes of the source, without conversion to UTF-16 and without a
        // closing zero.
        s.data.assign(content.begin(), content.end());
        part->sections.push_back(std::move(s));
        return true;
    }
    if (verb == "preview") {
        const std::string file = line.Rest();
        std::ifstream picture(sourceFolder + file, std::ios::binary);
        if (file.empty() || !picture)
            return *error = "cannot read preview " + file, false;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(picture)),
                                std::istreambuf_iterator<char>());
        PartFile::Section s;
        s.type = (UInt32('G') << 24) | (UInt32('I') << 16) | (UInt32('F') << 8) | UInt32('F');
        for (const PartFile::Section& other : part->sections)
            if (other.type == s.type)
                return *error = "a second preview", false;
        s.data.assign(bytes.begin(), bytes.end());
        part->sections.push_back(std::move(s));
        return true;
    }
    return *error = "unknown statement " + verb, false;
}

}  // namespace

// Parses all lines, checks that the required statements were there, and only then builds and opens
// the output, so a faulty source leaves an existing output file untouched. Returns 2 for wrong
// usage, 1 for other errors and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: partc INPUT.gxpart OUTPUT.gsm\n";
        return 2;
    }
    const std::string input = argv[1];
    // "lib/a.gxpart" gives "lib/". Without a slash, npos + 1 wraps to 0 and the folder is empty,
    // so previews are looked up from the working directory.
    sourceFolder = input.substr(0, input.find_last_of('/') + 1);
    std::ifstream in(input);
    if (!in) {
        std::cerr << input << ": cannot open\n";
        return 1;
    }
    PartFile::Part part;
    std::vector<PartFile::Param> params;
    std::string text;
    // Blank and comment lines are counted too, so the number in a message matches the line in an
    // editor.
    for (int number = 1; std::getline(in, text); ++number) {
        std::string error;
        if (!ParseLine(text, &part, &params, &error)) {
            std::cerr << input << ":" << number << ": " << error << "\n";
            return 1;
        }
    }
    // Only the first missing statement in this order is reported. Parameters are optional.
    const char* missing = part.name.empty()           ? "part"
                          : part.typeID == 0          ? "type"
                          : part.ownUnID.empty()      ? "own"
                          : part.parentUnID.empty()   ? "parent"
                                                      : nullptr;
    if (missing != nullptr) {
        std::cerr << input << ": no '" << missing << "' statement\n";
        return 1;
    }
    PartFile::Section pard;
    pard.type = PartFile::kParamSection;
    pard.data = PartFile::WriteParams(params);
    // The parameter section goes in front; the other sections keep their order in the source.
    part.sections.insert(part.sections.begin(), std::move(pard));
    const PartFile::Bytes bytes = PartFile::WritePart(part);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer before the state is tested. Left to the destructor, a failed last
    // write would go unnoticed. A failed open is caught by the same test.
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
