// host/src/files/ResourceModule.cpp - ELF section lookup and the resource blob parser.
//
// Module files and their blobs are outside input: every offset and count is checked against the
// bytes really there before it is used (64-bit arithmetic throughout, so no sum can wrap).
#include "ResourceModule.h"

#include "HostDialogs.h"
#include "HostResources.h"
#include "Host.h"
#include "StandIn.h"
#include "StandInDialogs.h"

#include <map>
#include <filesystem>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace StandIn {

namespace {

// A module without this section still loads, with no resources.
constexpr char kSectionName[] = ".gxres";

// A little-endian cursor over bytes it does not own. U32, U64 and F64 read without checking, so
// the caller must ask Has for their bytes first; Text does its own checks. The rule pos <= size
// must hold throughout, also where a caller sets pos directly.
struct Reader {
    const UInt8* data;
    UInt64 size;
    UInt64 pos = 0;

    // Compares with what is left instead of adding n to pos, as that sum could wrap. The
    // subtraction cannot wrap while pos <= size.
    bool Has(UInt64 n) const { return n <= size - pos; }
    UInt32 U32()
    {
        // Built byte by byte, so neither the alignment of data nor the machine's byte order
        // matters: 01 02 00 00 gives 513.
        UInt32 v = UInt32(data[pos]) | UInt32(data[pos + 1]) << 8 | UInt32(data[pos + 2]) << 16 |
                   UInt32(data[pos + 3]) << 24;
        pos += 4;
        return v;
    }
    UInt64 U64()
    {
        // The low half needs its own statement. Both calls move pos, and within one expression
        // their order would be unspecified.
        const UInt64 low = U32();
        return low | UInt64(U32()) << 32;
    }
    double F64()
    {
        const UInt64 bits = U64();
        double v;
        // Copies the bits, since reading the integer through a double pointer would break the
        // aliasing rules.
        std::memcpy(&v, &bits, sizeof(v));
        return v;
    }
    // A u32-counted UTF-8 text; false when it runs past the end.
    bool Text(std::u16string* text)
    {
        if (!Has(4))
            return false;
        const UInt32 len = U32();
        // On this failure the length has been consumed but the text is untouched.
        if (!Has(len))
            return false;
        *text = FromUtf8(std::string(reinterpret_cast<const char*>(data + pos), len));
        pos += len;
        return true;
    }
};

// Takes 64 bits so that a value is judged before it is narrowed; the casts to Int16 further down
// rely on this check.
bool FitsInt16(Int64 v)
{
    return v >= -32768 && v <= 32767;
}

// Fixed part of an item record: seven u32 fields, the range flags, three f64, the text length.
constexpr UInt64 kItemFixedBytes = 4 * 7 + 24 + 4;

// The body of a "DLG " entry; false with a message naming the dialog, item and numbers.
bool ParseDialog(Int16 id, const UInt8* body, UInt32 size, DialogResource* dialog,
                 std::string* error)
{
    const std::string where = "dialog " + std::to_string(id);
    Reader r{body, size};
    dialog->id = id;
    // Covers the three u32 fields that follow: kind, width and height.
    if (!r.Has(12)) {
        *error = where + " is cut short";
        return false;
    }
    dialog->kind = Int32(r.U32());
    const Int32 width = Int32(r.U32());
    const Int32 height = Int32(r.U32());
    if (dialog->kind < DG_DIALOG_MODAL || dialog->kind > DG_DIALOG_TABPAGE) {
        *error = where + ": unknown dialog kind " + std::to_string(dialog->kind);
        return false;
    }
    // The fields are read as unsigned and cast, so FF FF FF FF arrives here as -1 and is refused.
    if (width < 0 || height < 0 || !FitsInt16(width) || !FitsInt16(height)) {
        *error = where + ": size " + std::to_string(width) + " x " + std::to_string(height) +
                 " out of range";
        return false;
    }
    dialog->width = Int16(width);
    dialog->height = Int16(height);
    // The extra four bytes are the item count read next.
    if (!r.Text(&dialog->title) || !r.Has(4)) {
        *error = where + ": title runs past the end";
        return false;
    }
    const UInt32 count = r.U32();
    // An item takes at least 56 bytes (28 + 24 + 4), so 112 bytes left allow a count of 2 at most.
    // Dividing the remainder keeps a huge count from overflowing a product.
    if (count > (size - r.pos) / kItemFixedBytes) {
        *error = where + " claims " + std::to_string(count) + " items in " +
                 std::to_string(size - r.pos) + " bytes";
        return false;
    }
    for (UInt32 i = 0; i < count; ++i) {
        const std::string at = where + " item record " + std::to_string(i + 1);
        // Still needed after the count check, because the texts of earlier items may have used up
        // the bytes that check counted on.
        if (!r.Has(kItemFixedBytes)) {
            *error = at + " is cut short";
            return false;
        }
        DialogItemResource item;
        const Int32 itemId = Int32(r.U32());
        item.kind = Int32(r.U32());
        Int32 rect[4];
        for (Int32& v : rect)
            v = Int32(r.U32());
        const UInt32 flags = r.U32();
        item.minimum = r.F64();
        item.maximum = r.F64();
        item.value = r.F64();
        // Within this range the later cast to Int16 keeps the value, and zero and negative ids are
        // ruled out.
        if (itemId < 1 || itemId > 32767) {
            *error = at + ": item id " + std::to_string(itemId) + " out of range";
            return false;
        }
        // Ids must be unique within the dialog; the search covers the items accepted so far.
        for (const DialogItemResource& other : dialog->items)
            if (other.id == itemId) {
                *error = at + ": item id " + std::to_string(itemId) + " repeated";
                return false;
            }
        if (item.kind < DG_ITEM_BUTTON || item.kind > DG_ITEM_ICONCHECK) {
            *error = at + ": unknown item kind " + std::to_string(item.kind);
            return false;
        }
        // Negative values pass here, unlike in the dialog's own size.
        for (Int32 v : rect)
            if (!FitsInt16(v)) {
                *error = at + ": rectangle value " + std::to_string(v) + " out of range";
                return false;
            }
        item.id = Int16(itemId);
        item.left = Int16(rect[0]);
        item.top = Int16(rect[1]);
        item.width = Int16(rect[2]);
        item.height = Int16(rect[3]);
        // The low four bits are switches and the high half is the radio group: 0x00020005 means a
        // minimum, an integer value and group 2.
        item.hasMinimum = (flags & 1) != 0;
        item.hasMaximum = (flags & 2) != 0;
        item.integer = (flags & 4) != 0;
        item.pictureStyle = (flags & 8) != 0;
        item.radioGroup = Int32(flags >> 16);
        // The mask covers bits 4 to 15, which belong to neither the switches nor the radio group,
        // so a record using them is refused instead of half understood.
        if ((flags & 0xFFF0u) != 0) {
            *error = at + ": unknown item flags " + std::to_string(flags & 0xFFF0u);
            return false;
        }
        // The finite tests are essential: a NaN compares false with everything and would slip
        // through the range tests. A limit counts only when its flag is set, but must be finite
        // even when it does not count. With limits 0 and 10, a value of 12 is refused.
        if (!std::isfinite(item.minimum) || !std::isfinite(item.maximum) ||
            !std::isfinite(item.value) ||
            (item.hasMinimum && item.hasMaximum && item.minimum > item.maximum) ||
            (item.hasMinimum && item.value < item.minimum) ||
            (item.hasMaximum && item.value > item.maximum)) {
            *error = at + ": value " + std::to_string(item.value) + " or range " +
                     std::to_string(item.minimum) + " to " + std::to_string(item.maximum) +
                     " is not usable";
            return false;
        }
        // The text comes last because its length varies; its four length bytes were already part
        // of the fixed size checked above.
        if (!r.Text(&item.text)) {
            *error = at + ": text runs past the end";
            return false;
        }
        dialog->items.push_back(std::move(item));
    }
    return true;
}

// The body of a "DLGH" entry: item help texts, at most seven per item.
bool ParseItemHelp(Int16 id, const UInt8* body, UInt32 size,
                   std::map<Int16, std::vector<std::u16string>>* help, std::string* error)
{
    const std::string where = "item help of dialog " + std::to_string(id);
    Reader r{body, size};
    if (!r.Has(4)) {
        *error = where + " is cut short";
        return false;
    }
    const UInt32 count = r.U32();
    // An item record takes at least 8 bytes, its id and its text count, so this bounds the loop by
    // the bytes present.
    if (count > (size - r.pos) / 8) {
        *error = where + " claims " + std::to_string(count) + " items in " +
                 std::to_string(size - r.pos) + " bytes";
        return false;
    }
    for (UInt32 i = 0; i < count; ++i) {
        // Texts of earlier items may have used the bytes the count check relied on.
        if (!r.Has(8)) {
            *error = where + ": item record " + std::to_string(i + 1) + " is cut short";
            return false;
        }
        const UInt32 item = r.U32();
        const UInt32 texts = r.U32();
        // The range tests come first, so the cast in the lookup cannot turn a large id into
        // another item's.
        if (item < 1 || item > 32767 || help->count(Int16(item)) != 0) {
            *error = where + ": item id " + std::to_string(item) + " out of range or repeated";
            return false;
        }
        if (texts > 7) {
            *error = where + ": item " + std::to_string(item) + " has " + std::to_string(texts) +
                     " texts, at most 7";
            return false;
        }
        // Creates the entry even when the item has no texts, so a second record for the same item
        // is still found as repeated.
        std::vector<std::u16string>& list = (*help)[Int16(item)];
        for (UInt32 t = 0; t < texts; ++t) {
            // The empty string goes in first so that Text can decode straight into the list.
            list.emplace_back();
            if (!r.Text(&list.back())) {
                *error = where + ": text " + std::to_string(t + 1) + " of item " +
                         std::to_string(item) + " runs past the end";
                return false;
            }
        }
    }
    // The records must use up the body exactly; leftover bytes mean that the counts and the data
    // disagree.
    if (r.pos != size) {
        *error = where + " has " + std::to_string(size - r.pos) + " bytes left over";
        return false;
    }
    return true;
}

// The body of a "DLGT" entry: the dialog's tab pages.
bool ParseTabPages(Int16 id, const UInt8* body, UInt32 size,
                   std::vector<std::pair<Int16, Int16>>* pages, std::string* error)
{
    const std::string where = "tab pages of dialog " + std::to_string(id);
    Reader r{body, size};
    if (!r.Has(4)) {
        *error = where + " are cut short";
        return false;
    }
    const UInt32 count = r.U32();
    // A page is exactly 8 bytes, so 3 pages need 24 bytes left, no more and no fewer. The count is
    // widened before multiplying so that it cannot wrap. This one check covers the reads in the
    // loop, which do not ask Has again.
    if (UInt64(count) * 8 != size - r.pos) {
        *error = where + ": " + std::to_string(count) + " pages do not fill " +
                 std::to_string(size - r.pos) + " bytes";
        return false;
    }
    for (UInt32 i = 0; i < count; ++i) {
        const UInt32 item = r.U32();
        const UInt32 page = r.U32();
        // A dialog may not be its own page. A negative id converts to a large unsigned number,
        // which no page within the range can equal.
        if (item < 1 || item > 32767 || page < 1 || page > 32767 || page == UInt32(id)) {
            *error = where + ": page " + std::to_string(i + 1) + " (item " +
                     std::to_string(item) + ", dialog " + std::to_string(page) + ") out of range";
            return false;
        }
        pages->emplace_back(Int16(item), Int16(page));
    }
    return true;
}

// Starts at the highest byte and shifts it up as the lower ones follow, so p[0] ends lowest. Like
// Read32 and Read16 it checks nothing: the caller must have made sure of the bytes.
UInt64 Read64(const UInt8* p)
{
    UInt64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

UInt32 Read32(const UInt8* p)
{
    // Widened before shifting, since p[3] << 24 as a plain int could reach the sign bit.
    return UInt32(p[0]) | UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24;
}

UInt16 Read16(const UInt8* p)
{
    return UInt16(p[0] | p[1] << 8);
}

// Finds the named section of a little-endian ELF64 image; false when absent or malformed.
bool FindElfSection(const std::vector<UInt8>& image, const char* wanted, UInt64* offset,
                    UInt64* length, std::string* error)
{
    const UInt64 size = image.size();
    const UInt8* p = image.data();
    // 64 bytes is the ELF64 header, so the fixed offsets below are readable after this test. Byte
    // 4 is the class (2 is 64-bit) and byte 5 the byte order (1 is little-endian). The literal is
    // split because the hex escape would otherwise take in the E.
    if (size < 64 || std::memcmp(p, "\x7f" "ELF", 4) != 0 || p[4] != 2 || p[5] != 1) {
        *error = "not a 64-bit little-endian ELF module";
        return false;
    }
    // From the ELF header: where the section table starts, the size and number of its entries, and
    // which entry describes the section names.
    const UInt64 shoff = Read64(p + 0x28);
    const UInt64 shentsize = Read16(p + 0x3A);
    const UInt64 shnum = Read16(p + 0x3C);
    const UInt64 shstrndx = Read16(p + 0x3E);
    // The order matters: the entry size is tested before it divides, and shoff before it is
    // subtracted. The last test also refuses an empty table, as no index is below zero.
    if (shentsize < 64 || shoff > size || shnum > (size - shoff) / shentsize || shstrndx >= shnum) {
        *error = "ELF section table lies outside the file";
        return false;
    }
    // In a section header, 0x18 holds the file offset of the contents and 0x20 their size.
    const UInt8* names = p + shoff + shstrndx * shentsize;
    const UInt64 namesOff = Read64(names + 0x18);
    const UInt64 namesLen = Read64(names + 0x20);
    if (namesOff > size || namesLen > size - namesOff) {
        *error = "ELF section names lie outside the file";
        return false;
    }
    for (UInt64 i = 0; i < shnum; ++i) {
        const UInt8* sh = p + shoff + i * shentsize;
        const UInt64 nameAt = Read32(sh);
        const UInt64 wantedLen = std::strlen(wanted);
        // The terminating zero is counted, so the compare below stays inside the name table and
        // ".gxres2" does not match ".gxres". An entry whose name does not fit is passed over, not
        // treated as an error.
        if (nameAt >= namesLen || wantedLen + 1 > namesLen - nameAt)
            continue;
        if (std::memcmp(p + namesOff + nameAt, wanted, wantedLen + 1) != 0)
            continue;
        *offset = Read64(sh + 0x18);
        *length = Read64(sh + 0x20);
        // Checked here because the caller adds the offset to the image pointer without a further
        // test.
        if (*offset > size || *length > size - *offset) {
            *error = std::string("section ") + wanted + " lies outside the file";
            return false;
        }
        return true;
    }
    *offset = 0;
    *length = 0;
    // A missing section counts as success with length zero, which ReadModuleResources takes to
    // mean that there are no resources.
    return true;
}

// A local static is built at first use, whatever the order in which other statics start. A map
// also keeps its elements in place while others are added or erased, which the pointers from
// FindResourceModule depend on.
std::map<GSResModule, ResourceModule>& Registry()
{
    static std::map<GSResModule, ResourceModule> registry;
    return registry;
}

}  // namespace

// After the magic, version and entry count, an entry is a four-byte type, id, name length, name,
// data length and data. Entries go into the module as they are read, so after a failure it may
// hold the earlier ones and should be discarded.
bool ParseResourceBlob(const UInt8* data, size_t size, ResourceModule* module, std::string* error)
{
    Reader r{data, size};
    if (!r.Has(12) || std::memcmp(data, "GXRS", 4) != 0) {
        *error = "resource blob has no GXRS header";
        return false;
    }
    // Steps over the magic compared above.
    r.pos = 4;
    const UInt32 version = r.U32();
    const UInt32 count = r.U32();
    if (version != 1) {
        *error = "resource blob format " + std::to_string(version) + " is not 1";
        return false;
    }
    // Each entry needs at least 16 bytes, which bounds the count by what the blob can hold.
    if (count > (size - r.pos) / 16) {
        *error = "resource blob claims " + std::to_string(count) + " entries in " +
                 std::to_string(size) + " bytes";
        return false;
    }
    for (UInt32 e = 0; e < count; ++e) {
        const std::string where = "resource entry " + std::to_string(e);
        // Covers the type, id and name length.
        if (!r.Has(12)) {
            *error = where + " is cut short";
            return false;
        }
        // The fifth byte stays zero, so the type can be used with strcmp and in messages.
        char type[5] = {};
        std::memcpy(type, data + r.pos, 4);
        r.pos += 4;
        const Int32 id = Int32(r.U32());
        const UInt32 nameLen = r.U32();
        // The 4 is the data length after the name. Widening first matters: in 32 bits, a name
        // length of 0xFFFFFFFF plus 4 would wrap to 3 and pass.
        if (!r.Has(UInt64(nameLen) + 4)) {
            *error = where + ": name of " + std::to_string(nameLen) + " bytes runs past the end";
            return false;
        }
        std::string name(reinterpret_cast<const char*>(data + r.pos), nameLen);
        r.pos += nameLen;
        const UInt32 dataLen = r.U32();
        if (!r.Has(dataLen)) {
            *error = where + ": data of " + std::to_string(dataLen) + " bytes runs past the end";
            return false;
        }
        const UInt8* body = data + r.pos;
        // The cursor moves on before the body is parsed. Whatever a body parser reads or leaves,
        // the next entry starts in the right place.
        r.pos += dataLen;
        // Files are kept by name in blob order; their id is neither used nor checked.
        if (std::strcmp(type, "FILE") == 0) {
            module->files.push_back({name, std::vector<UInt8>(body, body + dataLen)});
            continue;
        }
        const bool known = std::strcmp(type, "STR#") == 0 || std::strcmp(type, "DLG ") == 0 ||
                           std::strcmp(type, "ICON") == 0 || std::strcmp(type, "DLGH") == 0 ||
                           std::strcmp(type, "DLGT") == 0;
        if (!known)
            continue;  // kinds this host does not serve yet are skipped
        // Comes after the skip above, so an entry of an unknown kind may carry an id outside this
        // range.
        if (!FitsInt16(id)) {
            *error = where + ": " + type + " id " + std::to_string(id) + " out of range";
            return false;
        }
        if (std::strcmp(type, "ICON") == 0) {
            // For an icon the entry's name is what is kept, and its data is not read. A repeated
            // id replaces the earlier name, whereas a repeated dialog is an error.
            module->icons[Int16(id)] = name;
            continue;
        }
        if (std::strcmp(type, "DLGT") == 0) {
            if (module->tabPages.count(Int16(id)) != 0) {
                *error = where + ": tab pages of dialog " + std::to_string(id) + " defined twice";
                return false;
            }
            // Parsed into a local first, so the module receives a complete table or none; help
            // texts and dialogs are handled the same way.
            std::vector<std::pair<Int16, Int16>> pages;
            if (!ParseTabPages(Int16(id), body, dataLen, &pages, error)) {
                *error = where + ": " + *error;
                return false;
            }
            module->tabPages[Int16(id)] = std::move(pages);
            continue;
        }
        if (std::strcmp(type, "DLGH") == 0) {
            if (module->itemHelp.count(Int16(id)) != 0) {
                *error = where + ": item help of dialog " + std::to_string(id) + " defined twice";
                return false;
            }
            std::map<Int16, std::vector<std::u16string>> help;
            if (!ParseItemHelp(Int16(id), body, dataLen, &help, error)) {
                *error = where + ": " + *error;
                return false;
            }
            module->itemHelp[Int16(id)] = std::move(help);
            continue;
        }
        if (std::strcmp(type, "DLG ") == 0) {
            DialogResource dialog;
            if (!ParseDialog(Int16(id), body, dataLen, &dialog, error)) {
                *error = where + ": " + *error;
                return false;
            }
            if (module->dialogs.count(Int16(id)) != 0) {
                *error = where + ": dialog " + std::to_string(id) + " defined twice";
                return false;
            }
            module->dialogs[Int16(id)] = std::move(dialog);
            continue;
        }
        // What remains is a string list: a count, then a length and UTF-8 bytes per string.
        Reader s{body, dataLen};
        // Bounds the count before it sizes the reserve below. It is a loose bound: 12 bytes let a
        // count of 3 pass, though the count itself takes four of them, so the loop still checks
        // every read.
        if (!s.Has(4) || s.U32() > dataLen / 4) {
            *error = where + ": string list " + std::to_string(id) + " has a bad entry count";
            return false;
        }
        // The check above consumed the count, so go back and read it again.
        s.pos = 0;
        const UInt32 entries = s.U32();
        std::vector<std::u16string> list;
        list.reserve(entries);
        for (UInt32 i = 0; i < entries; ++i) {
            if (!s.Has(4)) {
                *error = where + ": string list " + std::to_string(id) + " is cut short";
                return false;
            }
            const UInt32 len = s.U32();
            if (!s.Has(len)) {
                *error = where + ": string " + std::to_string(i + 1) + " of list " +
                         std::to_string(id) + " runs past the end";
                return false;
            }
            list.push_back(FromUtf8(std::string(reinterpret_cast<const char*>(body + s.pos), len)));
            s.pos += len;
        }
        // A repeated list id replaces the earlier list.
        module->stringLists[Int16(id)] = std::move(list);
    }
    return true;
}

bool ReadModuleResources(const std::string& path, ResourceModule* module, std::string* error)
{
    // One read of the whole file: a module of the sanitizer build is about 100 MB.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    // The file was opened at its end, so the position is its size; it is negative when it cannot
    // be told.
    const std::streamoff end = in.tellg();
    if (end < 0 || !in.seekg(0)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<UInt8> image(static_cast<size_t>(end));
    // A read that comes up short also fails here, so the parser does not see a partly filled
    // image.
    if (!in.read(reinterpret_cast<char*>(image.data()), std::streamsize(image.size()))) {
        *error = "cannot read " + path;
        return false;
    }
    UInt64 offset = 0;
    UInt64 length = 0;
    if (!FindElfSection(image, kSectionName, &offset, &length, error)) {
        *error = path + ": " + *error;
        return false;
    }
    // A missing or empty section leaves the module as the caller passed it and still succeeds.
    if (length == 0)
        return true;
    if (!ParseResourceBlob(image.data() + offset, size_t(length), module, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// Takes ownership of the module. Ids count up from 1 and are not reused after
// UnregisterResourceModule, so an old id does not come to mean another module.
GSResModule RegisterResourceModule(ResourceModule module)
{
    static GSResModule next = 1;
    const GSResModule id = next++;
    Registry()[id] = std::move(module);
    return id;
}

// An unknown id is ignored. Pointers that FindResourceModule gave for this id are dangling
// afterwards.
void UnregisterResourceModule(GSResModule id)
{
    Registry().erase(id);
}

// The registry keeps ownership. The pointer stays good while other modules come and go, until this
// id is unregistered.
const ResourceModule* FindResourceModule(GSResModule id)
{
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : &it->second;
}

bool ServeModuleResources(const std::string& modulePath, std::string* error)
{
    // A module served again unchanged (same size and write time) gives the resources read
    // before: tests serve the add-on's resources at every fresh host.
    struct Read {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        ResourceModule module;
    };
    // Outlives the individual hosts and is keyed by the path as given, so two spellings of one
    // file are read separately.
    static std::map<std::string, Read> served;
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(modulePath, failed);
    // The write time is asked for only when the size was found; a failure of either leaves failed
    // set and the cache unused.
    const auto written = failed ? std::filesystem::file_time_type{}
                                : std::filesystem::last_write_time(modulePath, failed);
    auto it = served.find(modulePath);
    if (failed || it == served.end() || it->second.size != size || it->second.written != written) {
        ResourceModule module;
        // On failure the host keeps its current module, and an older cached copy stays as it was.
        if (!ReadModuleResources(modulePath, &module, error))
            return false;
        // Without a size and write time, a later call could not tell whether the file had changed,
        // so this module is registered but not cached.
        if (failed) {
            Host().resModule = RegisterResourceModule(std::move(module));
            return true;
        }
        // The size and time were taken before the read. If the file changes in between, the stamp
        // no longer matches and the next call reads it again.
        it = served.insert_or_assign(modulePath, Read{size, written, std::move(module)}).first;
    }
    // Registers a copy, so that SetServedStringList changes this registration alone and the next
    // host starts from the list in the file.
    Host().resModule = RegisterResourceModule(ResourceModule(it->second.module));
    return true;
}

// Replaces the whole list in the module the current host serves. Empty texts remove it, after
// which GetIndStringU returns -1 for that id. Without a registered module nothing happens.
void SetServedStringList(Int16 listId, const std::vector<std::u16string>& texts)
{
    auto it = Registry().find(Host().resModule);
    if (it == Registry().end())
        return;
    if (texts.empty())
        it->second.stringLists.erase(listId);
    else
        it->second.stringLists[listId] = texts;
}

}  // namespace StandIn

// The index starts at 1. The result is the full length in UTF-16 units without the terminator,
// even when the copy was cut, so a caller can detect that or measure with a null out. An unknown
// module, list or index gives -1.
extern "C" Int32 GetIndStringU(Int16 listId, Int32 index, GSResModule module, GS::UniChar* out,
                               Int32 capacity)
{
    // Done before any lookup, so the buffer holds an empty string on the failure paths too.
    if (out != nullptr && capacity > 0)
        out[0] = 0;
    const StandIn::ResourceModule* res = StandIn::FindResourceModule(module);
    if (res == nullptr)
        return -1;
    auto it = res->stringLists.find(listId);
    // Testing index < 1 first keeps a negative index from becoming a huge unsigned one.
    if (it == res->stringLists.end() || index < 1 || size_t(index) > it->second.size())
        return -1;
    const std::u16string& text = it->second[size_t(index) - 1];
    if (out != nullptr && capacity > 0) {
        // Leaves room for the terminator: an 11-unit text with capacity 5 copies 4 units and still
        // returns 11. The subtraction cannot wrap, as capacity is above zero here.
        const size_t n = text.size() < size_t(capacity) - 1 ? text.size() : size_t(capacity) - 1;
        std::memcpy(out, text.data(), n * sizeof(GS::UniChar));
        out[n] = 0;
    }
    return Int32(text.size());
}
