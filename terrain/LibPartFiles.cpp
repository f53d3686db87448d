// terrain/LibPartFiles.cpp - library-part sections, and parts read, written, created and saved
// again from them.
//
// A parameter section's data is a list of host parameter records whose arrays own handles of
// their own: it is copied with those handles and freed by the host's disposal, so that a copy
// and its original never share an array. Every count the host hands back is checked against
// the handle that holds it.
#include "LibPartFiles.h"

#include "common/LPParamList.h"
#include "common/SettingsStore.h"
#include "model/SiteObjectHelpers.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "GSRoot.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Units reserved for a text section before its lines are joined.
constexpr UInt32 SectionTextReserve = 10000;

bool IsParamSection(const MV_LibPartSection& section)
{
    return section.header.sectType == LibSect_Params;
}

bool HasContent(const MV_LibPartSection& section)
{
    return section.data != nullptr || section.text.buffer != nullptr;
}

// A parameter section is written from its list; any other from its text or its data.
bool CanBeWritten(const MV_LibPartSection& section)
{
    return IsParamSection(section) ? section.data != nullptr : HasContent(section);
}

GSHandle DuplicateHandle(GSHandle source)
{
    const Int32 size = BMGetHandleSize(source);
    GSHandle copy = BMAllocateHandle(size, 0, 0);
    if (copy != nullptr && size > 0)
        std::memcpy(*copy, *source, size_t(size));
    return copy;
}

void DisposeParamRecords(GSHandle& records)
{
    auto params = reinterpret_cast<API_AddParType**>(records);
    ACAPI_DisposeAddParHdl(&params);
    records = nullptr;
}

// The records with copies of their arrays' handles; null when memory ran out.
GSHandle DuplicateParamRecords(GSHandle source)
{
    GSHandle copy = DuplicateHandle(source);
    if (copy == nullptr)
        return nullptr;
    const Int32 count = BMGetHandleSize(copy) / Int32(sizeof(API_AddParType));
    auto* records = reinterpret_cast<API_AddParType*>(*copy);
    bool complete = true;
    for (Int32 i = 0; i < count; ++i) {
        API_AddParType& record = records[i];
        if (record.dim1 == 0 || record.dim2 == 0 || record.value.array == nullptr)
            continue;
        // After a failure the rest keep no handle, so that disposal frees only the copies.
        record.value.array = complete ? DuplicateHandle(record.value.array) : nullptr;
        complete = complete && record.value.array != nullptr;
    }
    if (!complete)
        DisposeParamRecords(copy);
    return copy;
}

void FreeSectionData(MV_LibPartSection& section)
{
    if (section.data == nullptr)
        return;
    if (IsParamSection(section))
        DisposeParamRecords(section.data);
    else
        BMKillHandle(&section.data);
}

// The bytes the host is given for a section other than the parameter section: its text in the
// system code page (*owned set: the caller frees them), else its data.
GSHandle SectionBytes(const MV_LibPartSection& section, bool* owned)
{
    *owned = false;
    if (section.text.buffer == nullptr)
        return section.data;
    MV_TextBuffer text = section.text.ToText(MV_EncodingSystem);
    if (text.bytes == nullptr || text.length == 0) {
        GS::MemoryManager::Free(text.bytes);
        return nullptr;
    }
    const Int32 size = Int32(text.length - 1);  // without the terminator
    GSHandle bytes = BMAllocateHandle(size, 0, 0);
    if (bytes != nullptr && size > 0)
        std::memcpy(*bytes, text.bytes, size_t(size));
    GS::MemoryManager::Free(text.bytes);
    *owned = bytes != nullptr;
    return bytes;
}

// The host's parameter section of the section's list with A and B set: a new handle in *built.
bool BuildParamSection(const MV_LibPartSection& section, double a, double b, GSHandle* built)
{
    *built = nullptr;
    if (!IsParamSection(section) || section.data == nullptr)
        return false;
    GSHandle copy = DuplicateParamRecords(section.data);
    if (copy == nullptr)
        return false;
    LPParamList list;
    list.Attach(reinterpret_cast<API_AddParType**>(copy));
    // A list without "A" or "B" has no place for them: the host's part then has none.
    list.SetRealByName(MV_String("A"), a);
    list.SetRealByName(MV_String("B"), b);
    const GSErrCode err =
        ACAPI_LibPart_ParamsToSection(reinterpret_cast<API_AddParType**>(copy), built);
    DisposeParamRecords(copy);
    if (err != NoError) {
        BMKillHandle(built);
        return false;
    }
    return *built != nullptr;
}

// The part's A and B and its current parameters (a new handle in *data).
bool ReadParamSection(Int32 index, double* a, double* b, GSHandle* data)
{
    double readA = 0.0;
    double readB = 0.0;
    API_AddParType** params = nullptr;
    if (!GetLibPartDefaultParams(index, &params, &readA, &readB, nullptr) || params == nullptr)
        return false;
    *a = readA;
    *b = readB;
    *data = reinterpret_cast<GSHandle>(params);
    return true;
}

// Reads the sections as ReadLibPartSections does; *complete tells whether none was left out.
// A type other than 0 reads only the first section of that type the host gives.
bool ReadSections(Int32 index, MV_List<MV_LibPartSection>& list, bool* complete,
                  UInt32 onlyType = 0)
{
    list.Clear();
    *complete = false;
    Int32 count = 0;
    API_LibPartSection** headers = nullptr;
    if (ACAPI_LibPart_GetSectionList(index, &count, &headers) != NoError || count < 0 ||
        Int64(count) * Int64(sizeof(API_LibPartSection)) >
            BMGetHandleSize(reinterpret_cast<GSHandle>(headers))) {
        BMKillHandle(reinterpret_cast<GSHandle*>(&headers));
        return false;
    }
    double a = 0.0;
    double b = 0.0;
    bool all = true;
    bool ok = true;
    for (Int32 i = 0; i < count && (onlyType == 0 || list.count == 0); ++i) {
        const API_LibPartSection header = (*headers)[i];
        if (onlyType != 0 && UInt32(header.sectType) != onlyType)
            continue;
        GSHandle data = nullptr;
        const bool read =
            header.sectType == LibSect_Params
                ? ReadParamSection(index, &a, &b, &data)
                : ACAPI_LibPart_GetSection(index, &header, &data) == NoError && data != nullptr;
        if (!read) {
            BMKillHandle(&data);
            all = false;
            continue;
        }
        const Int32 at = list.count;
        list.SetSize(at + 1, true);
        if (list.count != at + 1) {
            MV_LibPartSection lost;  // out of memory: the data goes with this record
            lost.header = header;
            lost.data = data;
            ok = false;
            break;
        }
        MV_LibPartSection& section = list[at];
        section.header = header;
        section.a = a;
        section.b = b;
        section.data = data;
    }
    BMKillHandle(reinterpret_cast<GSHandle*>(&headers));
    *complete = ok && all;
    return ok;
}

}  // namespace

// --- the section record --------------------------------------------------------------------

MV_LibPartSection::MV_LibPartSection() : a(0.0), b(0.0), data(nullptr)
{
    std::memset(&header, 0, sizeof(header));
}

MV_LibPartSection::MV_LibPartSection(const MV_LibPartSection& other) : MV_LibPartSection()
{
    CopyLibPartSection(*this, other);
}

MV_LibPartSection& MV_LibPartSection::operator=(const MV_LibPartSection& other)
{
    CopyLibPartSection(*this, other);
    return *this;
}

MV_LibPartSection::~MV_LibPartSection()
{
    ClearLibPartSection(*this);
}

bool CopyLibPartSection(MV_LibPartSection& target, const MV_LibPartSection& source)
{
    if (&target == &source)
        return true;
    ClearLibPartSection(target);
    target.header = source.header;
    target.a = source.a;
    target.b = source.b;
    bool ok = true;
    if (source.data != nullptr) {
        target.data = IsParamSection(source) ? DuplicateParamRecords(source.data)
                                             : DuplicateHandle(source.data);
        ok = target.data != nullptr;
    }
    if (ok && source.text.buffer != nullptr) {
        target.text = source.text;
        ok = target.text.buffer != nullptr;
    }
    if (!ok) {
        FreeSectionData(target);
        target.text = MV_String();
    }
    return ok;
}

void ClearLibPartSection(MV_LibPartSection& section)
{
    FreeSectionData(section);
    section.text = MV_String();
    std::memset(&section.header, 0, sizeof(section.header));
    section.a = 0.0;
    section.b = 0.0;
}

// --- reading and writing sections ------------------------------------------------------------

bool ReadLibPartSections(Int32 index, MV_List<MV_LibPartSection>& list)
{
    bool complete = false;
    return ReadSections(index, list, &complete);
}

bool ReadLibPartSection(Int32 index, UInt32 sectionType, MV_LibPartSection& section)
{
    MV_List<MV_LibPartSection> list;
    bool complete = false;
    if (sectionType == 0 || !ReadSections(index, list, &complete, sectionType) || list.count == 0)
        return false;
    return CopyLibPartSection(section, list[0]);
}

bool WriteLibPartSection(Int32 index, const MV_LibPartSection& section)
{
    if (!HasContent(section))
        return false;
    if (!IsParamSection(section)) {
        bool owned = false;
        GSHandle bytes = SectionBytes(section, &owned);
        const bool ok =
            bytes != nullptr && ACAPI_LibPart_UpdateSection(index, &section.header, bytes) == NoError;
        if (owned)
            BMKillHandle(&bytes);
        return ok;
    }
    API_LibPart part;
    std::memset(&part, 0, sizeof(part));
    part.index = index;
    if (ACAPI_LibPart_Get(&part) != NoError || part.missingDef)
        return false;
    GSHandle built = nullptr;
    if (!BuildParamSection(section, section.a, section.b, &built))
        return false;
    const bool ok = ACAPI_LibPart_UpdateSection(index, &section.header, built) == NoError;
    BMKillHandle(&built);
    return ok;
}

bool SetLibPartSectionLines(MV_LibPartSection& section, const MV_List<MV_String>& lines)
{
    MV_String text("");
    bool ok = text.Reserve(SectionTextReserve + 1, false);
    for (Int32 i = 0; ok && i < lines.count; ++i)
        ok = text += lines[i];
    section.text = ok ? text : MV_String();
    return ok && section.text.buffer != nullptr;
}

bool WriteLibPartSectionText(Int32 index, UInt32 sectionType, const MV_List<MV_String>& lines)
{
    MV_LibPartSection section;
    section.header.sectType = sectionType;
    section.header.subIdent = 0;
    return SetLibPartSectionLines(section, lines) && WriteLibPartSection(index, section);
}

// --- making parts ----------------------------------------------------------------------------

bool AddLibPartSection(const MV_LibPartSection& section)
{
    if (!HasContent(section))
        return false;
    bool owned = false;
    GSHandle bytes = SectionBytes(section, &owned);
    const bool ok = bytes != nullptr && ACAPI_LibPart_AddSection(&section.header, bytes) == NoError;
    if (owned)
        BMKillHandle(&bytes);
    return ok;
}

bool WriteLibPartSections(const API_LibPart& libPart, const MV_List<MV_LibPartSection>& list,
                          const double* a, const double* b, bool defaultDetails)
{
    for (Int32 i = 0; i < list.count; ++i) {
        const MV_LibPartSection& section = list[i];
        if (!IsParamSection(section)) {
            if (!AddLibPartSection(section))
                return false;
            continue;
        }
        GSHandle built = nullptr;
        if (!BuildParamSection(section, a != nullptr ? *a : section.a,
                               b != nullptr ? *b : section.b, &built))
            return false;
        bool ok = true;
        if (defaultDetails) {
            API_LibPartDetails details;
            std::memset(&details, 0, sizeof(details));
            details.values[0] = 1;
            details.values[1] = 1;
            ok = ACAPI_LibPart_SetDetails_ParamDef(&libPart, built, &details) == NoError;
        }
        ok = ok && ACAPI_LibPart_AddSection(&section.header, built) == NoError;
        BMKillHandle(&built);
        if (!ok)
            return false;
    }
    return true;
}

bool CreateAndFillLibPart(API_LibPart& libPart, const MV_List<MV_LibPartSection>& sections,
                          const double* a, const double* b, bool defaultDetails)
{
    // The host offers no way to give up a part it has started: refuse what it could not take
    // before starting one.
    for (Int32 i = 0; i < sections.count; ++i)
        if (!CanBeWritten(sections[i]))
            return false;
    Int32 on = 1;
    ACAPI_Environment(APICode("OWLP"), &on);
    const GSErrCode err = ACAPI_LibPart_Create(&libPart);
    Int32 off = 0;
    ACAPI_Environment(APICode("OWLP"), &off);
    if (err != NoError)
        return false;
    // The host attaches no location of its own to the record: nothing to release.
    return WriteLibPartSections(libPart, sections, a, b, defaultDetails) &&
           ACAPI_LibPart_Save(&libPart) == NoError;
}

namespace {

bool CopyIdentifier(char (&target)[API_LibPartUnIDLen], const MV_String& text)
{
    MV_TextBuffer bytes = text.ToText(MV_EncodingSystem);
    const bool fits = bytes.bytes != nullptr && bytes.length <= UInt32(API_LibPartUnIDLen);
    if (fits)
        std::memcpy(target, bytes.bytes, bytes.length);
    GS::MemoryManager::Free(bytes.bytes);
    return fits;
}

}  // namespace

bool CreateLibPart(Int32 sourceIndex, const MV_String& folderOrPath,
                   const MV_List<MV_LibPartSection>& sections, UInt8 flag, const MV_String& name,
                   const MV_String& parentUnID, bool setParent, const double* a, const double* b,
                   bool defaultDetails)
{
    API_LibPart source;
    std::memset(&source, 0, sizeof(source));
    source.index = sourceIndex;
    if (ACAPI_LibPart_Get(&source) != NoError || source.missingDef)
        return false;

    API_LibPart part;
    std::memset(&part, 0, sizeof(part));
    part.typeID = LibType_Object;
    std::copy(std::begin(source.flagValues), std::end(source.flagValues), part.flagValues);
    part.flags[2] = 0;
    part.flags[3] = flag;

    MV_String partName = name;
    MV_String folder = folderOrPath;
    if (name.buffer == nullptr || name.length == 0) {
        partName = FileBaseName(folderOrPath);
        const Int32 slash = folderOrPath.FindLastChar('\\');
        folder = slash > 0 ? folderOrPath.Substring(0, UInt32(slash)) : MV_String("");
    }
    // Without a folder the part would land wherever the host's current folder is.
    if (partName.buffer == nullptr || partName.length == 0 ||
        partName.length >= UInt32(API_LibPartNameLen) || folder.buffer == nullptr ||
        folder.length == 0)
        return false;
    std::memcpy(part.docu_UName, partName.buffer, partName.length * sizeof(GS::UniChar));

    if (setParent) {
        if (parentUnID.buffer != nullptr && parentUnID.length > 0) {
            if (!CopyIdentifier(part.parentUnID, parentUnID))
                return false;
        } else {
            std::memcpy(part.parentUnID, source.ownUnID, sizeof(part.parentUnID));
            part.parentUnID[API_LibPartUnIDLen - 1] = '\0';
        }
    }

    IO::Location location = PathLocation(folder + "\\" + partName);
    part.location = &location;
    return CreateAndFillLibPart(part, sections, a, b, defaultDetails);
}

bool ResaveLibPart(const MV_String& fileName, UInt8 flag)
{
    const Int32 dot = fileName.FindLastChar('.');
    const MV_String name = dot >= 0 ? fileName.Substring(0, UInt32(dot)) : fileName;
    API_LibPart part;
    if (FindLibPartByName(name, LibType_Object, &part) != NoError)
        return false;
    IO::Location location;
    part.location = &location;
    if (ACAPI_LibPart_Get(&part) != NoError || part.missingDef || location.IsEmpty())
        return false;
    // A section left out would be lost from the part saved over its file.
    MV_List<MV_LibPartSection> sections;
    bool complete = false;
    if (!ReadSections(part.index, sections, &complete) || !complete)
        return false;
    part.flags[3] = flag;
    return CreateAndFillLibPart(part, sections, nullptr, nullptr, true);
}

// --- folders, paths and texts ----------------------------------------------------------------

GSErrCode GetEmbeddedLibraryFolder(MV_String* folder)
{
    API_LibraryInfo** libraries = nullptr;
    Int32 embedded = -1;
    const GSErrCode err = ACAPI_Environment(APICode("GLIB"), &libraries, &embedded);
    const Int32 count =
        BMGetHandleSize(reinterpret_cast<GSHandle>(libraries)) / Int32(sizeof(API_LibraryInfo));
    if (err == NoError && folder != nullptr && embedded >= 0 && embedded < count) {
        const GS::UniChar* path = (*libraries)[embedded].path;
        const GS::UniChar* end = std::find(path, path + API_LibraryPathLen, u'\0');
        LocationToString(*folder, IO::Location(path, Int32(end - path)));
    }
    BMKillHandle(reinterpret_cast<GSHandle*>(&libraries));
    return err;
}

void LocationToString(MV_String& text, const IO::Location& location)
{
    text = LocationToString(location);
    if (text.buffer == nullptr)
        text = MV_String("");
}

MV_String FileBaseName(const MV_String& path)
{
    if (path.buffer == nullptr || path.length == 0)
        return MV_String("");
    const Int32 start = path.FindLastChar('\\') + 1;
    const Int32 dot = path.FindLastChar('.');
    const Int32 end = dot >= 0 ? dot : Int32(path.length);
    if (end <= start)
        return MV_String("");
    return path.Substring(UInt32(start), UInt32(end - start));
}

MV_String GetLibPartSectionText(const MV_LibPartSection& section)
{
    if (section.text.buffer != nullptr)
        return section.text;
    const Int32 size = section.data != nullptr ? BMGetHandleSize(section.data) : 0;
    if (size <= 0)
        return MV_String("");
    return MV_String(*section.data, UInt32(size), MV_EncodingSystem);
}
