// resources/resc.cpp - the resource compiler: resource files to the blob an add-on embeds.
//
// Usage: resc OUTPUT.cpp FILE... . Files under strings/ are string lists; files under files/
// are embedded as they are, by file name. A string file starts with "language N" (the offset
// added to every list's base id) and holds sections "[BASE]" of lines "INDEX<TAB>TEXT"; indices
// count from 1, gaps are empty entries; "#" starts a comment line; in TEXT, \r \n \t \\ escape.
// The output defines the blob in the ELF section ".gxres" (layout in host/src/ResourceModule.h).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutEntry(std::vector<unsigned char>& out, const char* type, int32_t id,
              const std::string& name, const std::vector<unsigned char>& data)
{
    out.insert(out.end(), type, type + 4);
    Put32(out, static_cast<uint32_t>(id));
    Put32(out, static_cast<uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

bool Unescape(const std::string& in, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out->push_back(in[i]);
            continue;
        }
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case 'r': out->push_back('\r'); break;
        case 'n': out->push_back('\n'); break;
        case 't': out->push_back('\t'); break;
        case '\\': out->push_back('\\'); break;
        default: return false;
        }
    }
    return true;
}

using Lists = std::map<int32_t, std::map<int32_t, std::string>>;

bool ReadStringFile(const std::string& path, Lists* lists)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot open\n";
        return false;
    }
    std::string line;
    int lineNo = 0;
    int32_t language = -1;
    int32_t list = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (line.rfind("language ", 0) == 0) {
            language = std::stoi(line.substr(9));
            continue;
        }
        if (language < 0) {
            std::cerr << where << "a \"language N\" line must come first\n";
            return false;
        }
        if (line[0] == '[') {
            list = std::stoi(line.substr(1)) + language;
            if ((*lists)[list].size() != 0) {
                std::cerr << where << "list " << list << " defined twice\n";
                return false;
            }
            continue;
        }
        const size_t tab = line.find('\t');
        std::string text;
        if (list < 0 || tab == std::string::npos || tab == 0 ||
            !Unescape(line.substr(tab + 1), &text)) {
            std::cerr << where << "expected INDEX<TAB>TEXT inside a [LIST] section\n";
            return false;
        }
        const int32_t index = std::stoi(line.substr(0, tab));
        if (index < 1 || (*lists)[list].count(index) != 0) {
            std::cerr << where << "bad or repeated index " << index << "\n";
            return false;
        }
        (*lists)[list][index] = text;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: resc OUTPUT.cpp FILE...\n";
        return 2;
    }
    Lists lists;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        if (path.find("/strings/") != std::string::npos) {
            if (!ReadStringFile(path, &lists))
                return 1;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ": cannot open\n";
            return 1;
        }
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        files.emplace_back(path.substr(path.find_last_of('/') + 1), std::move(data));
    }

    std::vector<unsigned char> blob = {'G', 'X', 'R', 'S'};
    Put32(blob, 1);
    Put32(blob, static_cast<uint32_t>(lists.size() + files.size()));
    for (const auto& [id, entries] : lists) {
        std::vector<unsigned char> data;
        const int32_t count = entries.empty() ? 0 : entries.rbegin()->first;
        Put32(data, static_cast<uint32_t>(count));
        for (int32_t index = 1; index <= count; ++index) {
            auto it = entries.find(index);
            const std::string text = it == entries.end() ? std::string() : it->second;
            Put32(data, static_cast<uint32_t>(text.size()));
            data.insert(data.end(), text.begin(), text.end());
        }
        PutEntry(blob, "STR#", id, "", data);
    }
    for (const auto& [name, data] : files)
        PutEntry(blob, "FILE", 0, name, data);

    std::ostringstream out;
    out << "// Generated by resc from resources/: the add-on's resource section.\n"
        << "extern const unsigned char GlebixonResources[] __attribute__((visibility(\"hidden\")));\n"
        << "__attribute__((used, section(\".gxres\"), aligned(8)))\n"
        << "const unsigned char GlebixonResources[" << blob.size() << "] = {";
    for (size_t i = 0; i < blob.size(); ++i)
        out << (i % 20 == 0 ? "\n" : "") << static_cast<int>(blob[i]) << ",";
    out << "\n};\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
