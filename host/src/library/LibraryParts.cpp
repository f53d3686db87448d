// host/src/library/LibraryParts.cpp - parameters, sections and the making of library parts.
//
// Parameters go between the part file's 'PARD' section and the host's 1600-byte records:
// names are cut to 31 bytes, descriptions and text values to 255 units, so records are always
// terminated. Records handed in are checked (type, dimensions, the array handle's size) before
// anything is read from them. The open parameter set ('OPAR' .. 'CPAR'), the identifier
// comparison ('COMP') and the part under construction live here too.
#include "DialogCodes.h"
#include "GSRoot.h"
#include "Host.h"
#include "LibraryStore.h"
#include "Project.h"
#include "StandInLibrary.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

namespace StandIn {

namespace {

using PartFile::Param;

// Both limits leave room for the terminator. They also bound the scans below, so a field with no
// zero in it is read up to the limit and no further.
constexpr size_t kNameLimit = sizeof(API_AddParType::name) - 1;
constexpr size_t kTextLimit = size_t(API_ParTextLen) - 1;

// Both dimensions have to be non-zero: a record with dim1 = 3 and dim2 = 0 is read as a single
// value, and its dimensions are not carried over.
bool IsArrayRecord(const API_AddParType& r)
{
    return r.dim1 != 0 && r.dim2 != 0;
}

// The records of a handle as parameters; false for a damaged record.
bool RecordsToParams(API_AddParType** handle, std::vector<Param>* params)
{
    // The handle's size is the sole source of the record count, so a size that is not a whole
    // number of records is refused. An empty handle is valid and gives no parameters.
    const Int32 size = BMGetHandleSize(reinterpret_cast<GSHandle>(handle));
    if (size < 0 || size % Int32(sizeof(API_AddParType)) != 0)
        return false;
    const size_t count = size_t(size) / sizeof(API_AddParType);
    // A record refused further down leaves the parameters before it in the list, so callers must
    // not use the list after false.
    params->clear();
    for (size_t i = 0; i < count; ++i) {
        const API_AddParType& r = (*handle)[i];
        Param p;
        p.type = r.typeID;
        // The type is checked before it decides between texts and numbers. Negative dimensions
        // have to go here, because IsArrayRecord would take them for an array and they would enter
        // the cell count.
        if (p.type < PartFile::kFirstParamType || p.type > PartFile::kLastParamType ||
            r.dim1 < 0 || r.dim2 < 0)
            return false;
        p.name.assign(r.name, std::find(r.name, r.name + kNameLimit, '\0'));
        p.flags = r.flags;
        p.description.assign(r.uDescname, std::find(r.uDescname, r.uDescname + kTextLimit, u'\0'));
        if (IsArrayRecord(r)) {
            p.dim1 = r.dim1;
            p.dim2 = r.dim2;
            const size_t cells = p.CellCount();
            const GSHandle array = r.value.array;
            // A null array handle counts as zero bytes. Both branches below then fail their size
            // check before the null pointer is read.
            const size_t bytes = array == nullptr ? 0 : size_t(BMGetHandleSize(array));
            if (p.IsText()) {
                const auto* units = reinterpret_cast<const char16_t*>(array ? *array : nullptr);
                const size_t total = bytes / sizeof(char16_t);
                size_t at = 0;
                // The texts lie packed one after another, each with its terminator. For two cells
                // "A" and "BC" there are 5 units, and the start moves from 0 to 2 and then to 5.
                for (size_t c = 0; c < cells; ++c) {
                    const char16_t* end = std::find(units + at, units + total, u'\0');
                    if (end == units + total)
                        return false;  // fewer texts than the dimensions say
                    const std::u16string text(units + at, end);
                    p.texts.push_back(text.substr(0, kTextLimit));
                    // The next start comes from the terminator that was found, not from the cut
                    // text, so an overlong cell does not shift the ones after it.
                    at = size_t(end - units) + 1;
                }
            } else {
                // Dividing the bytes, rather than multiplying the cells, keeps the comparison from
                // wrapping for huge dimensions. A handle larger than needed is accepted and its
                // tail ignored.
                if (bytes / sizeof(double) < cells)
                    return false;
                p.numbers.resize(cells);
                std::memcpy(p.numbers.data(), *array, cells * sizeof(double));
            }
        } else if (p.IsText()) {
            p.texts.emplace_back(r.value.uStr,
                                 std::find(r.value.uStr, r.value.uStr + kTextLimit, u'\0'));
        } else {
            p.numbers.push_back(r.value.real);
        }
        params->push_back(std::move(p));
    }
    return true;
}

// Frees a record handle by lending it to an otherwise empty memo, so that the memo's own disposal
// does the work. The handle must not be used afterwards.
void DisposeRecords(GSHandle handle)
{
    API_ElementMemo memo{};
    memo.params = reinterpret_cast<API_AddParType**>(handle);
    DisposeMemoHandles(&memo);
}

}  // namespace

// The reverse of RecordsToParams. The caller owns the new handle and the separate handle in each
// array record.
API_AddParType** ParamsToRecords(const std::vector<Param>& params)
{
    GSHandle handle = BMAllocateHandle(Int32(params.size() * sizeof(API_AddParType)), 0, 0);
    if (handle == nullptr)
        return nullptr;
    // Zeroing comes first for two reasons: single values keep dimensions of 0, which is how
    // IsArrayRecord tells them from arrays, and records not yet filled hold no stray array handle
    // if the loop has to give up.
    std::memset(*handle, 0, params.size() * sizeof(API_AddParType));
    auto* records = reinterpret_cast<API_AddParType*>(*handle);
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        API_AddParType& r = records[i];
        r.typeID = p.type;
        // The index is the position from 0. RecordsToParams does not read it back, so the order of
        // the records is what counts.
        r.index = Int32(i);
        CopyText(r.name, sizeof(r.name), p.name);
        r.flags = p.flags;
        CopyUniText(r.uDescname, std::size(r.uDescname), p.description);
        // A parameter that holds no value at all is written as 0.0 or as an empty text.
        if (!p.IsArray()) {
            if (p.IsText())
                CopyUniText(r.value.uStr, API_ParTextLen, p.texts.empty() ? u"" : p.texts[0]);
            else
                r.value.real = p.numbers.empty() ? 0.0 : p.numbers[0];
            continue;
        }
        r.dim1 = p.dim1;
        r.dim2 = p.dim2;
        std::vector<UInt8> bytes;
        if (p.IsText()) {
            for (const std::u16string& text : p.texts) {
                // The terminator is part of the data, since RecordsToParams finds the cells by it:
                // "A" and "BC" become 5 units, or 10 bytes. Cutting happens before it is added, so
                // a long text still ends properly.
                const std::u16string cell = text.substr(0, kTextLimit) + u'\0';
                const auto* raw = reinterpret_cast<const UInt8*>(cell.data());
                bytes.insert(bytes.end(), raw, raw + cell.size() * sizeof(char16_t));
            }
        } else {
            const auto* raw = reinterpret_cast<const UInt8*>(p.numbers.data());
            bytes.assign(raw, raw + p.numbers.size() * sizeof(double));
        }
        r.value.array = BMAllocateHandle(Int32(bytes.size()), 0, 0);
        // The records built so far are given back with their handle, so a failure half way returns
        // null and no partial result.
        if (r.value.array == nullptr) {
            DisposeRecords(handle);
            return nullptr;
        }
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!bytes.empty())
            std::memcpy(*r.value.array, bytes.data(), bytes.size());
    }
    return reinterpret_cast<API_AddParType**>(handle);
}

namespace {

// Copies the bytes into a new handle that the caller owns; null when the allocation fails.
GSHandle BytesHandle(const PartFile::Bytes& bytes)
{
    GSHandle handle = BMAllocateHandle(Int32(bytes.size()), 0, 0);
    if (handle != nullptr && !bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// Copies the data out, leaving the handle with its owner. A size of zero and a negative one both
// give empty bytes, so callers cannot tell an empty handle from a failed size query.
PartFile::Bytes HandleData(GSHandle handle)
{
    const Int32 size = BMGetHandleSize(handle);
    return size <= 0 ? PartFile::Bytes() : PartFile::Bytes(*handle, *handle + size);
}

}  // namespace

// The spans are positions within *data, not copies. They are of use only together with those same
// bytes, so a caller has to keep both until it has taken what it needs.
GSErrCode LoadPartLayout(Int32 libInd, PartFile::Bytes* data, PartFile::Part* header,
                         std::vector<PartFile::SectionSpan>* spans, std::string* file)
{
    const LibraryPart* known = PartAt(libInd);
    if (known == nullptr || !PartIsPresent(*known))
        return APIERR_BADID;
    // The path is handed out before the file is read, so it is set even when reading then fails.
    if (file != nullptr)
        *file = known->file;
    data->clear();
    spans->clear();
    // A picture is answered from the index without opening its file. Type and name are filled in;
    // the rest of the header stays as a new Part has it.
    if (!known->isPartFile) {
        *header = PartFile::Part();
        header->typeID = known->typeID;
        header->name = known->name;
        return NoError;
    }
    if (!ReadWholeFile(known->file, data) ||
        !PartFile::ReadPartLayout(*data, header, spans, nullptr))
        return APIERR_GENERAL;
    return NoError;
}

// Assembles the part in a local and moves it out at the end, so *part is unchanged when loading
// fails.
GSErrCode LoadPart(Int32 libInd, PartFile::Part* part, std::string* file)
{
    PartFile::Bytes data;
    std::vector<PartFile::SectionSpan> spans;
    PartFile::Part read;
    if (const GSErrCode err = LoadPartLayout(libInd, &data, &read, &spans, file); err != NoError)
        return err;
    // The sections are copied here because the file's bytes go away on return, and the spans would
    // then point at nothing.
    read.sections.reserve(spans.size());
    for (const PartFile::SectionSpan& s : spans)
        read.sections.push_back({s.type, s.subIdent, PartFile::SectionBytes(data, s)});
    *part = std::move(read);
    return NoError;
}

// There are three outcomes: false for damage, true with *present false for an element without
// parameters, and true with *present true for a list, which may itself be empty.
bool ElementParams(const StoredElement& element, std::vector<Param>* params, bool* present)
{
    params->clear();
    *present = false;
    if (!element.memo.parts[MemoParams])
        return true;
    API_ElementMemo memo{};
    if (!MemoToHandles(element.memo, &memo, APIMemoMask_AddPars))
        return false;
    *present = memo.params != nullptr;
    // The result is kept in a variable so that the temporary handles are freed on success and on
    // damage alike. The parameters hold their own copies by then.
    const bool ok = memo.params == nullptr || RecordsToParams(memo.params, params);
    DisposeMemoHandles(&memo);
    return ok;
}

namespace {

// The default parameters of a part: those of its first 'PARD' section (none without one).
GSErrCode PartParams(Int32 libInd, std::vector<Param>* params)
{
    PartFile::Bytes data;
    PartFile::Part header;
    std::vector<PartFile::SectionSpan> spans;
    if (const GSErrCode err = LoadPartLayout(libInd, &data, &header, &spans); err != NoError)
        return err;
    params->clear();
    const PartFile::SectionSpan* pard = PartFile::FindSection(spans, PartFile::kParamSection, 0);
    if (pard != nullptr &&
        !PartFile::ReadParams(PartFile::SectionBytes(data, *pard), params, nullptr, kTextLimit))
        return APIERR_GENERAL;
    return NoError;
}

// Names are compared with regard to case. Text parameters are passed over, and an array gives its
// first cell. A missing parameter gives 0.0, the same as one whose value is zero.
double NumberOf(const std::vector<Param>& params, const char* name)
{
    for (const Param& p : params)
        if (p.name == name && !p.IsText() && !p.numbers.empty())
            return p.numbers[0];
    return 0.0;
}

// Hands out a, b, the count and a new record handle; any pointer may be null.
GSErrCode HandOut(const std::vector<Param>& params, double* a, double* b, Int32* count,
                  API_AddParType*** handle)
{
    // The record handle comes first because it is the one step that can fail: on an error a, b and
    // the count are still untouched.
    if (handle != nullptr) {
        *handle = ParamsToRecords(params);
        if (*handle == nullptr)
            return APIERR_GENERAL;
    }
    if (a != nullptr)
        *a = NumberOf(params, "A");
    if (b != nullptr)
        *b = NumberOf(params, "B");
    if (count != nullptr)
        *count = Int32(params.size());
    return NoError;
}

GSErrCode LibPartGetParams(API_Token token, Int32 libInd, double* a, double* b, Int32* count,
                           API_AddParType*** params)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    std::vector<Param> read;
    if (const GSErrCode err = PartParams(libInd, &read); err != NoError)
        return err;
    return HandOut(read, a, b, count, params);
}

// --- the open parameter set ---------------------------------------------------------------------

struct PartsState {
    // The optional tells "no set open" from an open set that holds no parameters.
    std::optional<std::vector<Param>> openSet;
    // Filled by LibPartCreate and emptied by LibPartSave. Adding sections, setting details and
    // saving are refused while it is empty.
    std::optional<PartFile::Part> building;
    std::string buildingFile;
    // Outlives a single part: LibPartCreate copies it into buildingInfo, and it stays as set until
    // the next 'OWLP' or a reset.
    bool ownerWriting = false;  // 'OWLP'
    // What is known of the part under construction beside its file: the mode at create, the
    // record's flags, the details.
    CreatedLibraryPart buildingInfo;
    std::vector<CreatedLibraryPart> created;  // saved parts
};

// One state for the whole process, made on the first call. The slots and code handlers here all
// work on this object, so what one call leaves is what the next one finds.
PartsState& State()
{
    static PartsState state;
    return state;
}

GSErrCode OpenParams(const API_ParamOwnerType* owner)
{
    if (owner == nullptr)
        return APIERR_BADPARS;
    PartsState& state = State();
    // One set can be open at a time. A second 'OPAR' is refused and leaves the first set in place
    // until 'CPAR'.
    if (state.openSet)
        return APIERR_GENERAL;
    std::vector<Param> params;
    // A null guid asks for the library part's defaults, any other for the values of that placed
    // element.
    if (owner->guid == APINULLGuid) {
        if (const GSErrCode err = PartParams(owner->libInd, &params); err != NoError)
            return err;
    } else {
        const StoredElement* element = FindElement(owner->guid);
        // The element's values come from its memo and not from the part file, so the library index
        // need only be known. PartAt also answers for a placeholder, whose file could not be
        // loaded.
        if (element == nullptr || PartAt(owner->libInd) == nullptr)
            return APIERR_BADID;
        // The flag is not looked at afterwards: an element without parameters opens as an empty
        // set.
        bool present = false;
        if (!ElementParams(*element, &params, &present))
            return APIERR_GENERAL;
    }
    state.openSet = std::move(params);
    return NoError;
}

// Reading does not close the set. Each successful call makes a new record handle, which belongs to
// the caller.
GSErrCode GetOpenParams(API_GetParamsType* get)
{
    if (get == nullptr)
        return APIERR_BADPARS;
    const PartsState& state = State();
    if (!state.openSet)
        return APIERR_GENERAL;
    return HandOut(*state.openSet, &get->a, &get->b, &get->count, &get->params);
}

// "{main}-{revision}": the main part, up to its closing brace.
std::string MainPart(const std::string& unID)
{
    // For "{A}-{B}" the brace is found at 2, so the first 3 characters "{A}" are returned. A text
    // without a closing brace is its own main part.
    const size_t close = unID.find('}');
    return close == std::string::npos ? unID : unID.substr(0, close + 1);
}

GSErrCode CompareUnIDs(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return APIERR_BADPARS;
    // The whole texts are compared before the main parts, otherwise equal identifiers would be
    // reported as sharing only the main part. "{A}-{B}" against "{A}-{C}" fails here and gives
    // APIERR_SAMEMAINID below.
    if (SameTextNoCase(a, b))
        return NoError;
    return SameTextNoCase(MainPart(a), MainPart(b)) ? APIERR_SAMEMAINID : APIERR_GENERAL;
}

// The return value says whether the code belongs here; how the call went is in *result. For a
// foreign code *result is left alone.
bool LibraryGoodies(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code == APICode("OPAR"))
        *result = OpenParams(static_cast<const API_ParamOwnerType*>(par1));
    else if (code == APICode("GPAR"))
        *result = GetOpenParams(static_cast<API_GetParamsType*>(par1));
    else if (code == APICode("CPAR"))
        State().openSet.reset(), *result = NoError;
    else if (code == APICode("COMP"))
        *result = CompareUnIDs(static_cast<const char*>(par1), static_cast<const char*>(par2));
    else
        return false;
    return true;
}

// --- making parts -------------------------------------------------------------------------------

std::string NewUnIDHalf(std::mt19937_64& random)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "{";
    // The groups make 32 digits. The length 12 occurs once, as the last group, so it can serve as
    // the sign to close the brace instead of adding a dash.
    for (int group : {8, 4, 4, 4, 12}) {
        for (int i = 0; i < group; ++i)
            text.push_back(digits[random() % 16]);
        text.push_back(group == 12 ? '}' : '-');
    }
    return text;
}

}  // namespace

std::string NewUnID()
{
    // The generator is seeded once and then kept, so successive identifiers continue one random
    // sequence.
    static std::mt19937_64 random{std::random_device{}()};
    return NewUnIDHalf(random) + "-" + NewUnIDHalf(random);
}

std::string PartFilePath(const IO::Location& location)
{
    std::string file = ToPosixPath(location.GetPath());
    const size_t slash = file.find_last_of('/');
    const std::string last = file.substr(slash == std::string::npos ? 0 : slash + 1);
    // The length is tested first because the subtraction would wrap for a shorter name.
    // "/lib/Chair" ends in "hair" and becomes "/lib/Chair.gsm", while "/lib/Door.GSM" stays as it
    // is.
    if (last.size() < 4 || !SameNameNoCase(FromUtf8(last.substr(last.size() - 4)), u".gsm"))
        file += ".gsm";
    return file;
}

namespace {

// Must hold before a fixed array is used as a C string, since building a std::string from it would
// otherwise read past its end. The array's size is deduced from the argument.
template <size_t N>
bool Terminated(const char (&text)[N])
{
    return std::find(text, text + N, '\0') != text + N;
}

GSErrCode LibPartCreate(API_Token token, const API_LibPart* libPart)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (libPart == nullptr || libPart->location == nullptr ||
        libPart->location->GetPathLength() == 0 || libPart->typeID <= 0 ||
        !Terminated(libPart->ownUnID) || !Terminated(libPart->parentUnID))
        return APIERR_BADPARS;
    const GS::UniChar* units = libPart->docu_UName;
    // The search stays within the field. Finding the end at once means an empty name, and not
    // finding it means an unterminated one; both are refused.
    const GS::UniChar* end = std::find(units, units + API_LibPartNameLen, u'\0');
    if (end == units || end == units + API_LibPartNameLen)
        return APIERR_BADPARS;
    PartsState& state = State();
    // A part already under construction is not replaced; it has to be saved before another can be
    // created.
    if (state.building)
        return APIERR_GENERAL;
    PartFile::Part part;
    part.typeID = libPart->typeID;
    part.name.assign(units, end);
    // A blank identifier asks for a new one. The parent identifier is taken as given, even when
    // empty.
    part.ownUnID = libPart->ownUnID[0] != '\0' ? std::string(libPart->ownUnID) : NewUnID();
    part.parentUnID = libPart->parentUnID;
    state.building = std::move(part);
    state.buildingFile = PartFilePath(*libPart->location);
    // Starting from a fresh record keeps the details of the previous part from carrying over.
    state.buildingInfo = CreatedLibraryPart();
    // The mode is captured now, so switching 'OWLP' between create and save does not alter what is
    // recorded for this part.
    state.buildingInfo.ownerWriting = state.ownerWriting;
    std::copy(std::begin(libPart->flags), std::end(libPart->flags),
              state.buildingInfo.flags.begin());
    std::copy(std::begin(libPart->flagValues), std::end(libPart->flagValues),
              state.buildingInfo.flagValues.begin());
    return NoError;
}

// 'OWLP': par1 const Int32*, 1 switches the owner-writing mode on, 0 off.
GSErrCode SetOwnerWriting(const Int32* on)
{
    if (on == nullptr || (*on != 0 && *on != 1))
        return APIERR_BADPARS;
    State().ownerWriting = *on == 1;
    return NoError;
}

bool PartsEnvironment(Int32 code, void* par1, void* /*par2*/, GSErrCode* result)
{
    if (code != APICode("OWLP"))
        return false;
    *result = SetOwnerWriting(static_cast<const Int32*>(par1));
    return true;
}

// A 'PARD' section must parse as parameters.
bool SectionIsSound(UInt32 type, const PartFile::Bytes& data)
{
    // The parsed parameters are thrown away, as only success matters. Sections of other types are
    // accepted without a look at their data.
    std::vector<Param> params;
    return type != PartFile::kParamSection || PartFile::ReadParams(data, &params, nullptr);
}

GSErrCode LibPartAddSection(API_Token token, const API_LibPartSection* section, GSHandle data)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (section == nullptr || data == nullptr)
        return APIERR_BADPARS;
    PartsState& state = State();
    if (!state.building)
        return APIERR_GENERAL;
    PartFile::Section added{section->sectType, section->subIdent, HandleData(data)};
    if (!SectionIsSound(added.type, added.data))
        return APIERR_BADPARS;
    // The section goes to the end with no search for an earlier one of the same type and
    // identifier; LibPartUpdateSection is the call that replaces.
    state.building->sections.push_back(std::move(added));
    return NoError;
}

GSErrCode LibPartSetDetails(API_Token token, const API_LibPart* libPart, GSHandle paramSection,
                            const API_LibPartDetails* details)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (libPart == nullptr || paramSection == nullptr || details == nullptr)
        return APIERR_BADPARS;
    std::vector<Param> params;
    // The parameter section is parsed as a check and not kept. What the call stores is the
    // details, and a second call overwrites them.
    if (!PartFile::ReadParams(HandleData(paramSection), &params, nullptr))
        return APIERR_BADPARS;
    PartsState& state = State();
    if (!state.building)
        return APIERR_GENERAL;
    state.buildingInfo.hasDetails = true;
    std::copy(std::begin(details->values), std::end(details->values),
              state.buildingInfo.details.begin());
    return NoError;
}

// Whether file lies in one of the active folders, which index it anyway.
bool InActiveFolder(const LibraryStore& store, const std::string& file)
{
    const std::string normal = NormalPath(file);
    std::vector<std::string> folders = store.localFolders;
    if (!store.embeddedFolder.empty())
        folders.push_back(store.embeddedFolder);
    for (const std::string& folder : folders) {
        // The trailing slash makes the prefix end at a folder boundary: without it "/lib" would
        // also match "/lib2/a.gsm".
        const std::string f = NormalPath(folder) + "/";
        if (normal.compare(0, f.size(), f) == 0)
            return true;
    }
    return false;
}

GSErrCode LibPartSave(API_Token token, API_LibPart* libPart)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    PartsState& state = State();
    if (!state.building)
        return APIERR_GENERAL;
    const std::string file = state.buildingFile;
    // The part is moved out and the slot emptied before the file is written, so construction ends
    // even if writing fails, and the caller has to begin again with LibPartCreate.
    const PartFile::Part part = std::move(*state.building);
    state.building.reset();
    Int32 index = 0;
    const GSErrCode err = SavePartFile(part, file, &index);
    // A file that could not be written leaves no entry among the created parts. One that was
    // written but not found in the index is still recorded below, and the error is returned.
    if (err == IO::IOErr_AccessDenied)
        return err;
    state.created.push_back(state.buildingInfo);
    state.created.back().file = file;
    // The record is optional. PartAt can be dereferenced here because NoError means that
    // SavePartFile found the index.
    if (err == NoError && libPart != nullptr)
        FillRecord(*PartAt(index), index, libPart);
    return err;
}

}  // namespace

GSErrCode SavePartFile(const PartFile::Part& part, const std::string& file, Int32* index)
{
    if (!WriteWholeFile(file, PartFile::WritePart(part)))
        return IO::IOErr_AccessDenied;
    LibraryStore& store = ActiveStore();
    const std::string normal = NormalPath(file);
    // A file outside the active folders has to be remembered separately for indexing. The search
    // keeps a part saved repeatedly to one place from being listed twice.
    if (!InActiveFolder(store, normal) &&
        std::find(store.savedFiles.begin(), store.savedFiles.end(), normal) ==
            store.savedFiles.end())
        store.savedFiles.push_back(normal);
    Reindex(store);
    // The index is looked up only after Reindex, since the list may have changed. Paths are
    // compared in normal form, and position 0 is index 1. *index is not touched when nothing
    // matches.
    for (size_t i = 0; i < store.parts.size(); ++i)
        if (NormalPath(store.parts[i].file) == normal) {
            *index = Int32(i + 1);
            return NoError;
        }
    return APIERR_GENERAL;
}

namespace {

// --- sections -----------------------------------------------------------------------------------

GSErrCode LibPartGetSectionList(API_Token token, Int32 libInd, Int32* count,
                                API_LibPartSection*** sections)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (count == nullptr || sections == nullptr)
        return APIERR_BADPARS;
    PartFile::Bytes data;
    PartFile::Part header;
    std::vector<PartFile::SectionSpan> spans;
    if (const GSErrCode err = LoadPartLayout(libInd, &data, &header, &spans); err != NoError)
        return err;
    GSHandle handle = BMAllocateHandle(Int32(spans.size() * sizeof(API_LibPartSection)), 0, 0);
    if (handle == nullptr)
        return APIERR_GENERAL;
    auto* records = reinterpret_cast<API_LibPartSection*>(*handle);
    // The records follow the order of the sections in the file. Only type and identifier are
    // filled in; the last two fields are zero.
    for (size_t i = 0; i < spans.size(); ++i)
        records[i] = {spans[i].type, spans[i].subIdent, 0, 0};
    *count = Int32(spans.size());
    *sections = reinterpret_cast<API_LibPartSection**>(handle);
    return NoError;
}

GSErrCode LibPartGetSection(API_Token token, Int32 libInd, const API_LibPartSection* section,
                            GSHandle* data)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (section == nullptr || data == nullptr)
        return APIERR_BADPARS;
    PartFile::Bytes bytes;
    PartFile::Part header;
    std::vector<PartFile::SectionSpan> spans;
    if (const GSErrCode err = LoadPartLayout(libInd, &bytes, &header, &spans); err != NoError)
        return err;
    // Both type and identifier have to match. When no section does, *data is left as it was.
    const PartFile::SectionSpan* found =
        PartFile::FindSection(spans, section->sectType, section->subIdent);
    if (found == nullptr)
        return APIERR_BADPARS;
    *data = BMAllocateHandle(Int32(found->size), 0, 0);
    if (*data != nullptr && found->size > 0)
        std::memcpy(**data, bytes.data() + found->offset, found->size);
    return *data != nullptr ? NoError : APIERR_GENERAL;
}

GSErrCode LibPartUpdateSection(API_Token token, Int32 libInd, const API_LibPartSection* section,
                               GSHandle data)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (section == nullptr || data == nullptr)
        return APIERR_BADPARS;
    // The file is rewritten as a whole, so all the sections are loaded first, including those that
    // do not change.
    PartFile::Part part;
    std::string file;
    if (const GSErrCode err = LoadPart(libInd, &part, &file); err != NoError)
        return err;
    // LoadPart succeeds for a picture too, so without this test a part file would be written over
    // the picture. Its success also means that PartAt is not null here.
    if (!PartAt(libInd)->isPartFile)
        return APIERR_BADID;  // a picture has no sections
    PartFile::Bytes bytes = HandleData(data);
    if (!SectionIsSound(section->sectType, bytes))
        return APIERR_BADPARS;
    auto it =
        std::find_if(part.sections.begin(), part.sections.end(), [&](const PartFile::Section& s) {
            return s.type == section->sectType && s.subIdent == section->subIdent;
        });
    // Replacing the data in place keeps the order of the sections; a section not found is added at
    // the end.
    if (it != part.sections.end())
        it->data = std::move(bytes);
    else
        part.sections.push_back({section->sectType, section->subIdent, std::move(bytes)});
    return WriteWholeFile(file, PartFile::WritePart(part)) ? NoError : IO::IOErr_AccessDenied;
}

// The section's bytes come back in a new handle that the caller owns. Damaged records are refused
// before *sectionData is touched.
GSErrCode LibPartParamsToSection(API_Token token, API_AddParType** params, GSHandle* sectionData)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    std::vector<Param> read;
    if (params == nullptr || sectionData == nullptr || !RecordsToParams(params, &read))
        return APIERR_BADPARS;
    *sectionData = BytesHandle(PartFile::WriteParams(read));
    return *sectionData != nullptr ? NoError : APIERR_GENERAL;
}

GSErrCode LibPartParamsFromSection(API_Token token, GSHandle sectionData, API_AddParType*** params)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    std::vector<Param> read;
    // Parsing comes before the output is written, so a section that does not parse leaves *params
    // unchanged.
    if (sectionData == nullptr || params == nullptr ||
        !PartFile::ReadParams(HandleData(sectionData), &read, nullptr, kTextLimit))
        return APIERR_BADPARS;
    *params = ParamsToRecords(read);
    return *params != nullptr ? NoError : APIERR_GENERAL;
}

}  // namespace

void FillLibraryPartSlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_LibPart_GetParams, LibPartGetParams);
    FillSlot(table, Slot_LibPart_Create, LibPartCreate);
    FillSlot(table, Slot_LibPart_AddSection, LibPartAddSection);
    FillSlot(table, Slot_LibPart_Save, LibPartSave);
    FillSlot(table, Slot_LibPart_GetSectionList, LibPartGetSectionList);
    FillSlot(table, Slot_LibPart_GetSection, LibPartGetSection);
    FillSlot(table, Slot_LibPart_UpdateSection, LibPartUpdateSection);
    FillSlot(table, Slot_LibPart_ParamsToSection, LibPartParamsToSection);
    FillSlot(table, Slot_LibPart_ParamsFromSection, LibPartParamsFromSection);
    FillSlot(table, Slot_LibPart_SetDetails_ParamDef, LibPartSetDetails);
    // The four-character codes have no slot of their own: these two handlers recognise theirs and
    // return false for the rest.
    AddGoodiesHandler(LibraryGoodies);
    AddEnvironmentHandler(PartsEnvironment);
}

void ResetLibraryParts()
{
    // This has to be looked at before the state is replaced, as the assignment below switches the
    // mode off.
    if (State().ownerWriting)
        ReportScenarioFailure("the owner-writing mode ('OWLP') was left on");
    // Drops an open parameter set, an unsaved part and the list of created parts together.
    State() = PartsState();
}

// Gives the mode as it is now, which may differ from the one recorded for a part when it was
// created.
bool OwnerWritingMode()
{
    return State().ownerWriting;
}

// Returns a copy, so the caller's list survives later saves and a reset.
std::vector<CreatedLibraryPart> CreatedLibraryParts()
{
    return State().created;
}

}  // namespace StandIn
