// resources/resc.cpp - the resource compiler: resource files to the blob an add-on embeds.
//
// Usage: resc OUTPUT.cpp FILE... . Files under strings/ are string lists, files under dialogs/
// dialogs and icons; files under files/ are embedded as they are, by file name. "#" starts a
// comment line everywhere; in texts, \r \n \t \\ escape.
//
// A string file starts with "language N" (the offset added to every list's base id) and holds
// sections "[BASE]" of lines "INDEX<TAB>TEXT"; indices count from 1, gaps are empty entries.
//
// A dialog file holds lines of blank-separated fields, a text following " : " at the end:
//   dialog ID KIND WIDTH HEIGHT : TITLE        KIND modal, modeless, palette or tabpage
//   item ID KIND LEFT TOP WIDTH HEIGHT [min=N] [max=N] [value=N] [int] [group=N] [picture] : TEXT
//   icon ID : NAME
// Items belong to the dialog above them. Item kinds: button, text, edit, popup, check, radio,
// listbox, useritem, icon, picture, group, iconbutton. "picture" marks a button, check box or
// radio that shows a picture (set by the code) in place of a text.
// The output defines the blob in the ELF section ".gxres" (layout in host/src/ResourceModule.h).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the input files into lists, dialogs, icons and raw files, then serialises them into one
// byte blob and prints that as a C++ array. ReadStringFile and ReadDialogFile check each line and
// stop at the first bad one with a message naming path and line; main writes output only after
// every input was accepted. The collections are shared by all files of a run, so repeated dialog
// and icon ids are caught across files. The Put functions append to the end of a byte vector,
// numbers with the lowest byte first, so the order of calls is the layout.
void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// An entry is the four type characters, the id, the name with its length and the data with its
// length, without padding. type must hold at least four characters, hence the blank in "DLG ". An
// icon with a two-letter name and no data takes 4 + 4 + 4 + 2 + 4 = 18 bytes.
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

// Goes through the text once and resolves each backslash pair. An unknown escape fails rather than
// being copied; out then holds only the part before it, so callers use it on success alone.
bool Unescape(const std::string& in, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out->push_back(in[i]);
            continue;
        }
        // Steps on to the character after the backslash; a backslash at the very end has none and
        // is refused.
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
    // Stays negative until the first section line, which is how an entry outside any list is
    // recognised.
    int32_t list = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        // The file is opened in binary mode, so lines with Windows endings still carry their
        // carriage return.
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
            // With "language 1000" in force, "[200]" opens list 1200. The conversion stops at the
            // closing bracket.
            list = std::stoi(line.substr(1)) + language;
            // Looking the list up also creates it, so a section without entries still reaches the
            // blob, with a count of 0.
            if ((*lists)[list].size() != 0) {
                std::cerr << where << "list " << list << " defined twice\n";
                return false;
            }
            continue;
        }
        const size_t tab = line.find('\t');
        std::string text;
        // The tab must not be the first character, or the index would be missing. Only the first
        // tab separates; later ones belong to the text.
        if (list < 0 || tab == std::string::npos || tab == 0 ||
            !Unescape(line.substr(tab + 1), &text)) {
            std::cerr << where << "expected INDEX<TAB>TEXT inside a [LIST] section\n";
            return false;
        }
        const int32_t index = std::stoi(line.substr(0, tab));
        // Checked before the text is stored, since the assignment below would silently replace an
        // earlier entry.
        if (index < 1 || (*lists)[list].count(index) != 0) {
            std::cerr << where << "bad or repeated index " << index << "\n";
            return false;
        }
        (*lists)[list][index] = text;
    }
    return true;
}

// Copies the bit pattern of the double and writes the low half first, so all eight bytes run from
// lowest to highest. 1.0 becomes six zero bytes, then F0 and 3F in hexadecimal.
void Put64(std::vector<unsigned char>& out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    Put32(out, static_cast<uint32_t>(bits));
    Put32(out, static_cast<uint32_t>(bits >> 32));
}

// The length counts bytes after the escapes were resolved, and no terminating zero follows. An
// empty text is just four zero bytes.
void PutText(std::vector<unsigned char>& out, const std::string& text)
{
    Put32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// One control as read from an item line. rect holds left, top, width and height in that order, and
// minimum and maximum mean something only when their flag bits are set, because 0 is also a valid
// limit.
struct DialogItem {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t rect[4] = {};
    uint32_t flags = 0;  // 1 min, 2 max, 4 integer, 8 picture; radio group in the high 16 bits
    double minimum = 0.0;
    double maximum = 0.0;
    double value = 0.0;
    std::string text;
};

// A dialog with everything the lines below it add. help and pages refer to members of items by id,
// and the reader accepts such a line only after the item itself.
struct Dialog {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string title;
    std::vector<DialogItem> items;
    std::vector<std::pair<int32_t, std::vector<std::string>>> help;  // item, texts
    std::vector<std::pair<int32_t, int32_t>> pages;                  // tab item, page dialog
};

// Keeps dialogs and icons in the order read, which is also their order in the blob.
struct DialogFiles {
    std::vector<Dialog> dialogs;
    std::vector<std::pair<int32_t, std::string>> icons;
};

// Kind numbers as host/api/HostDialogs.h has them; 0 for an unknown name.
int32_t KindNumber(const std::string& name, const char* const* names, size_t count)
{
    // The number is the position plus one, which keeps 0 free for a failed search: "modeless",
    // second in its table, gives 2.
    for (size_t i = 0; i < count; ++i)
        if (name == names[i])
            return static_cast<int32_t>(i + 1);
    return 0;
}

// strtod stops at the first character it cannot use, so the number must reach the end of the text:
// "12" passes, "12px" and an empty text do not.
bool ParseNumber(const std::string& text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// Goes through double and back, so "12.0" is taken as 12 while "2.5" is refused because the
// converted value differs. value is left alone on failure.
bool ParseInt(const std::string& text, int32_t* value)
{
    double v = 0;
    if (!ParseNumber(text, &v) || v != static_cast<double>(static_cast<int32_t>(v)))
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// Whether a dialog or item of that id is already in the list.
template <typename T>
bool IdTaken(const std::vector<T>& list, int32_t id)
{
    for (const T& other : list)
        if (other.id == id)
            return true;
    return false;
}

// Handles one line at a time: split off the text, cut the rest into fields, then branch on the
// keyword. Each branch checks its fields fully before it adds anything to out, but lines accepted
// before a bad one stay there, so out is of use only after true.
bool ReadDialogFile(const std::string& path, DialogFiles* out)
{
    // The order of both tables fixes the kind numbers in the blob. New names belong at the end,
    // and the counts passed to KindNumber must grow with them.
    static const char* const dialogKinds[] = {"modal", "modeless", "palette", "tabpage"};
    static const char* const itemKinds[] = {"button", "text", "edit", "popup", "check",
                                            "radio", "listbox", "useritem", "icon", "picture",
                                            "group", "iconbutton", "usercontrol", "slider",
                                            "separator", "richedit", "tabcontrol",
                                            "iconcheck"};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot open\n";
        return false;
    }
    std::string line;
    int lineNo = 0;
    // The dialog that following lines belong to. It starts empty for each file, so items cannot
    // attach to a dialog of the file read before.
    Dialog* dialog = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        std::string text;
        // The first " :" divides the line, so the text may contain another one: "... : A : B"
        // gives the text "A : B". Only one blank after the colon is dropped; further ones are
        // kept.
        const size_t colon = line.find(" :");
        if (colon != std::string::npos) {
            std::string raw = line.substr(colon + 2);
            if (!raw.empty() && raw[0] == ' ')
                raw.erase(0, 1);
            if (!Unescape(raw, &text)) {
                std::cerr << where << "bad escape in the text\n";
                return false;
            }
            // Removes the text so that its words are not counted as fields.
            line.erase(colon);
        }
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.empty()) {
            std::cerr << where << "a line needs a keyword\n";
            return false;
        }
        if (f[0] == "icon") {
            int32_t id = 0;
            if (f.size() != 2 || !ParseInt(f[1], &id) || id < 1 || id > 32767 || text.empty()) {
                std::cerr << where << "expected icon ID : NAME\n";
                return false;
            }
            // Searches the icons of all files read so far, as they share one id range.
            for (const auto& [known, name] : out->icons)
                if (known == id) {
                    std::cerr << where << "icon " << id << " is already \"" << name << "\"\n";
                    return false;
                }
            out->icons.emplace_back(id, text);
            continue;
        }
        if (f[0] == "dialog") {
            Dialog d;
            d.title = text;
            // The field count is tested first because the later tests read f[1] to f[4]. The same
            // condition fills id, kind and size as it goes.
            if (f.size() != 5 || !ParseInt(f[1], &d.id) || d.id < 1 || d.id > 32767 ||
                (d.kind = KindNumber(f[2], dialogKinds, 4)) == 0 || !ParseInt(f[3], &d.width) ||
                !ParseInt(f[4], &d.height) || d.width < 0 || d.height < 0 || d.width > 32767 ||
                d.height > 32767) {
                std::cerr << where << "expected dialog ID modal|modeless|palette|tabpage WIDTH HEIGHT : TITLE\n";
                return false;
            }
            if (IdTaken(out->dialogs, d.id)) {
                std::cerr << where << "dialog " << d.id << " defined twice\n";
                return false;
            }
            out->dialogs.push_back(d);
            // Taken anew after every push_back, which may move the dialogs and leave the old
            // pointer dangling.
            dialog = &out->dialogs.back();
            continue;
        }
        if (f[0] == "page") {
            int32_t item = 0;
            int32_t page = 0;
            bool tab = false;
            // The page dialog is not looked up, so it may be defined further down or in another
            // file; only its range is checked and that a dialog does not name itself.
            if (dialog == nullptr || f.size() != 3 || !ParseInt(f[1], &item) ||
                !ParseInt(f[2], &page) || page < 1 || page > 32767 || page == dialog->id) {
                std::cerr << where << "expected page ITEM PAGEDIALOG below a dialog\n";
                return false;
            }
            // 17 is the kind number of "tabcontrol", its place in itemKinds. The tab item must
            // stand above the page line.
            for (const DialogItem& i : dialog->items)
                tab = tab || (i.id == item && i.kind == 17);
            if (!tab) {
                std::cerr << where << "item " << item << " is not a tabcontrol of the dialog\n";
                return false;
            }
            dialog->pages.emplace_back(item, page);
            continue;
        }
        if (f[0] == "help") {
            int32_t id = 0;
            bool taken = false;
            std::vector<std::string> texts;
            // Cuts the text at each bar and keeps empty pieces, so "A||B" gives three texts and an
            // empty text gives one empty piece. The last piece leaves e at npos, which ends the
            // loop.
            for (size_t b = 0, e = 0; e != std::string::npos; b = e + 1) {
                e = text.find('|', b);
                texts.push_back(text.substr(b, e == std::string::npos ? e : e - b));
            }
            if (dialog == nullptr || f.size() != 2 || !ParseInt(f[1], &id) || id < 1 ||
                id > 32767 || texts.size() > 7) {
                std::cerr << where << "expected help ITEM : TEXT|TEXT|... (up to 7) below a dialog\n";
                return false;
            }
            if (!IdTaken(dialog->items, id)) {
                std::cerr << where << "help for item " << id << ", which the dialog does not have\n";
                return false;
            }
            for (const auto& h : dialog->help)
                taken = taken || h.first == id;
            if (taken) {
                std::cerr << where << "help of item " << id << " defined twice\n";
                return false;
            }
            dialog->help.emplace_back(id, texts);
            continue;
        }
        if (f[0] != "item") {
            std::cerr << where << "unknown keyword " << f[0] << "\n";
            return false;
        }
        if (dialog == nullptr) {
            std::cerr << where << "an item needs a dialog line above it\n";
            return false;
        }
        DialogItem item;
        item.text = text;
        // ok is carried through the following loops: once a field fails, the rest is skipped and a
        // single message covers them all. The size test protects the reads up to f[6].
        bool ok = f.size() >= 7 && ParseInt(f[1], &item.id) && item.id >= 1 && item.id <= 32767 &&
                  (item.kind = KindNumber(f[2], itemKinds, 18)) != 0;
        for (int i = 0; ok && i < 4; ++i)
            ok = ParseInt(f[3 + size_t(i)], &item.rect[i]) && item.rect[i] >= -32768 &&
                 item.rect[i] <= 32767;
        // The optional fields follow the height in any order. "int group=2" gives flags 4 + (2 <<
        // 16) = 131076; the limit of 65535 keeps the group within the high 16 bits.
        for (size_t i = 7; ok && i < f.size(); ++i) {
            if (f[i] == "int" || f[i] == "picture") {
                item.flags |= f[i] == "int" ? 4 : 8;
                continue;
            }
            const size_t eq = f[i].find('=');
            const std::string key = f[i].substr(0, eq);
            double v = 0;
            ok = eq != std::string::npos && ParseNumber(f[i].substr(eq + 1), &v);
            if (ok && key == "min")
                item.flags |= 1, item.minimum = v;
            else if (ok && key == "max")
                item.flags |= 2, item.maximum = v;
            else if (ok && key == "value")
                item.value = v;
            else if (ok && key == "group" && v >= 1 && v <= 65535 && v == double(int32_t(v)))
                item.flags |= static_cast<uint32_t>(v) << 16;
            else
                ok = false;
        }
        if (!ok) {
            std::cerr << where
                      << "expected item ID KIND LEFT TOP WIDTH HEIGHT [min=N] [max=N] [value=N] "
                         "[int] [group=N] [picture] : TEXT\n";
            return false;
        }
        const bool hasMin = (item.flags & 1) != 0;
        const bool hasMax = (item.flags & 2) != 0;
        // A value not given counts as 0, so "min=1 max=10" alone is refused, because 0 lies below
        // the minimum.
        if ((hasMin && hasMax && item.minimum > item.maximum) ||
            (hasMin && item.value < item.minimum) || (hasMax && item.value > item.maximum)) {
            std::cerr << where << "value or range of item " << item.id << " is not usable\n";
            return false;
        }
        if (IdTaken(dialog->items, item.id)) {
            std::cerr << where << "item " << item.id << " defined twice\n";
            return false;
        }
        dialog->items.push_back(item);
    }
    return true;
}

// Writes the dialog's own fields, then the item count and the items. An item takes 52 bytes of
// numbers and 4 more for the text length, then the text, so a reader has to walk the items in
// order.
std::vector<unsigned char> DialogData(const Dialog& d)
{
    std::vector<unsigned char> data;
    Put32(data, static_cast<uint32_t>(d.kind));
    Put32(data, static_cast<uint32_t>(d.width));
    Put32(data, static_cast<uint32_t>(d.height));
    PutText(data, d.title);
    Put32(data, static_cast<uint32_t>(d.items.size()));
    for (const DialogItem& item : d.items) {
        Put32(data, static_cast<uint32_t>(item.id));
        Put32(data, static_cast<uint32_t>(item.kind));
        for (int32_t v : item.rect)
            Put32(data, static_cast<uint32_t>(v));
        Put32(data, item.flags);
        Put64(data, item.minimum);
        Put64(data, item.maximum);
        Put64(data, item.value);
        PutText(data, item.text);
    }
    return data;
}

// A count followed by pairs of tab item and page dialog, in the order of the page lines.
std::vector<unsigned char> PageData(const Dialog& d)
{
    std::vector<unsigned char> data;
    Put32(data, static_cast<uint32_t>(d.pages.size()));
    for (const auto& [item, page] : d.pages) {
        Put32(data, static_cast<uint32_t>(item));
        Put32(data, static_cast<uint32_t>(page));
    }
    return data;
}

// Each item carries its own number of texts, because that number varies and nothing else marks
// where the next item begins.
std::vector<unsigned char> HelpData(const Dialog& d)
{
    std::vector<unsigned char> data;
    Put32(data, static_cast<uint32_t>(d.help.size()));
    for (const auto& [item, texts] : d.help) {
        Put32(data, static_cast<uint32_t>(item));
        Put32(data, static_cast<uint32_t>(texts.size()));
        for (const std::string& text : texts)
            PutText(data, text);
    }
    return data;
}

}  // namespace

// Returns 2 for a call without arguments and 1 when an input is refused or the output stream has
// failed.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: resc OUTPUT.cpp FILE...\n";
        return 2;
    }
    Lists lists;
    DialogFiles dialogs;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        // The folder name within the path decides how a file is read. The slash in front is part
        // of the test, so "resources/strings/a.txt" is a string file; anything matching neither
        // folder is embedded unchanged.
        if (path.find("/strings/") != std::string::npos) {
            if (!ReadStringFile(path, &lists))
                return 1;
            continue;
        }
        if (path.find("/dialogs/") != std::string::npos) {
            if (!ReadDialogFile(path, &dialogs))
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
        // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path
        // serves as the name.
        files.emplace_back(path.substr(path.find_last_of('/') + 1), std::move(data));
    }

    std::vector<unsigned char> blob = {'G', 'X', 'R', 'S'};
    Put32(blob, 1);
    // Counts the additional DLGH and DLGT entries. The conditions must match those in the writing
    // loop below, or the entry count in the header would be wrong; a dialog with both help and
    // pages makes three entries.
    size_t helpEntries = 0;
    for (const Dialog& d : dialogs.dialogs)
        helpEntries += (d.help.empty() ? 0 : 1) + (d.pages.empty() ? 0 : 1);
    Put32(blob, static_cast<uint32_t>(lists.size() + dialogs.dialogs.size() + helpEntries +
                                      dialogs.icons.size() + files.size()));
    for (const auto& [id, entries] : lists) {
        std::vector<unsigned char> data;
        // The map is sorted, so its last key is the highest index. Indices 1 and 3 give a count of
        // 3, and index 2 is written with length 0, which keeps each text at its own position.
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
    for (const Dialog& d : dialogs.dialogs) {
        PutEntry(blob, "DLG ", d.id, "", DialogData(d));
        if (!d.help.empty())
            PutEntry(blob, "DLGH", d.id, "", HelpData(d));
        if (!d.pages.empty())
            PutEntry(blob, "DLGT", d.id, "", PageData(d));
    }
    for (const auto& [id, name] : dialogs.icons)
        PutEntry(blob, "ICON", id, name, {});
    for (const auto& [name, data] : files)
        PutEntry(blob, "FILE", 0, name, data);

    std::ostringstream out;
    // The extern line comes first because a const array at namespace scope would otherwise have
    // internal linkage. "used" keeps the array although nothing in the generated file refers to
    // it.
    out << "// Generated by resc from resources/: the add-on's resource section.\n"
        << "extern const unsigned char GlebixonResources[] __attribute__((visibility(\"hidden\")));\n"
        << "__attribute__((used, section(\".gxres\"), aligned(8)))\n"
        << "const unsigned char GlebixonResources[" << blob.size() << "] = {";
    // Cast to int because the stream would print an unsigned char as a character. A new line
    // starts after every 20 values.
    for (size_t i = 0; i < blob.size(); ++i)
        out << (i % 20 == 0 ? "\n" : "") << static_cast<int>(blob[i]) << ",";
    out << "\n};\n";
    // Opened only now, so a refused input leaves an existing output file as it was.
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
