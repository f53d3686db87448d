// import/ShpGisObjects.cpp - the GIS objects of the loaded libraries and the writing of new ones.
#include "ShpGisObjects.h"

#include "ShpGisDialogs.h"

#include "common/LibPartLookup.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/LibPartFiles.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <algorithm>
#include <cstring>

// Finds the library objects derived from the GIS subtype, judges names for new ones and writes new
// objects as altered copies of a source part. ForEachGisObject feeds both listings, while
// ShpCreateGisObject leads through a creation: name dialog, associations from the marked fields,
// then ShpWriteGisObject with ShpBuildGisObjectParams. The steps pass their data on through
// GisSubtypeParamCount and GisFieldAssociations. RefreshGisSubtypeParamCount has to run before
// parameters are read or built, since its count tells where the inherited ones end.
Int32 GisSubtypeParamCount = 0;
// Filled by ReadGisObjectParams or by BuildNewObjectAssociations. Each clears it first, so the
// later call decides what ShpBuildGisObjectParams writes.
MV_List<SHPParamData> GisFieldAssociations;

namespace {

constexpr Int16 NoneOfTheseEntry = 181;     // "none of these"
constexpr Int16 ImportedTitleEntry = 182;   // "Data imported from shapefile"
constexpr Int16 MessageCreateFailed = 63;   // "Error while creating object"
constexpr Int16 MessageNameUsed = 70;       // "Name already used or empty!"
constexpr Int16 MessageNameUnusable = 77;   // what a new object's name must not be
constexpr Int32 TitleParamType = 15;

MV_String SystemText(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

// The record of part index when it can be read and is not missing.
bool ReadPart(Int32 index, API_LibPart& part)
{
    // The record is zeroed so that the index is the only thing the host is asked by.
    std::memset(&part, 0, sizeof(part));
    part.index = index;
    return index > 0 && ACAPI_LibPart_Get(&part) == NoError && !part.missingDef;
}

// Calls visit(index, name) for every GIS object but the template, in index order. The parts
// are walked until the host knows no further index.
template <typename Visit>
void ForEachGisObject(Visit visit)
{
    // Objects are recognised by their parent's unique ID, not by name. When the subtype is not
    // found there is nothing to compare with and no object is visited.
    const MV_String subtype = LibPartUniqueIDByName(SystemText(GisSubtypeName), LibType_Object);
    if (subtype.length == 0)
        return;
    const MV_String prototype = SystemText(GisPrototypeName);
    for (Int32 index = 1;; ++index) {
        API_LibPart part;
        std::memset(&part, 0, sizeof(part));
        part.index = index;
        const GSErrCode err = ACAPI_LibPart_Get(&part);
        // The bad-index error is the only way out of the loop. Other errors and missing parts are
        // skipped, so one unreadable part does not hide those after it.
        if (err == APIERR_BADID)
            return;
        if (err != NoError || part.missingDef)
            continue;
        // The ID field is closed with a zero before it is read as a C string.
        part.parentUnID[API_LibPartUnIDLen - 1] = 0;
        if (!SameGisText(SystemText(part.parentUnID), subtype))
            continue;
        const MV_String name = TextOfUnits(part.docu_UName, API_LibPartNameLen);
        if (!SameGisText(name, prototype))
            visit(index, name);
    }
}

void SortNames(MV_List<MV_String>& names)
{
    if (names.count < 2)
        return;
    std::sort(names.Records(), names.Records() + names.count,
              [](const MV_String& a, const MV_String& b) { return a < b; });
}

// Whether the parameters from GisSubtypeParamCount on serve every field of the table.
bool ServesEveryField(API_AddParType** params, const MV_List<DBFFieldData>& fields)
{
    const Int32 count = ParamRecordCount(params);
    // Fewer parameters than fields is refused before any comparison. A table without fields is
    // served by every object.
    if (count < fields.count)
        return false;
    for (Int32 f = 0; f < fields.count; ++f) {
        bool served = false;
        for (Int32 p = 0; p < count && !served; ++p) {
            const API_AddParType& param = (*params)[p];
            served = FieldKindFitsParamType(fields[f].kind, param.typeID) &&
                     SameGisText(ParamDescription(param), fields[f].name);
        }
        if (!served)
            return false;
    }
    return true;
}

bool IsReservedDeviceName(const MV_String& name)
{
    // The device names of the system whose files the host keeps, with or without extension.
    MV_String base = name;
    // The part before the first dot is what counts, in capitals: "nul.v2" becomes "NUL" and is
    // reserved.
    const Int32 dot = name.FindChar('.', 0);
    if (dot >= 0)
        base = name.Substring(0, UInt32(dot));
    base = base.Trim(false, true, false).ToUpper();
    for (const char* reserved : {"CON", "PRN", "AUX", "NUL"})
        if (SameGisText(base, SystemText(reserved)))
            return true;
    // COM and LPT count with one digit from 1 to 9, so "com7.txt" is reserved while "COM10", five
    // characters long, is not.
    if (base.length == 4) {
        const MV_String stem = base.Substring(0, 3);
        const GS::UniChar digit = base.GetUniChar(3);
        if ((SameGisText(stem, SystemText("COM")) || SameGisText(stem, SystemText("LPT"))) &&
            digit >= '1' && digit <= '9')
            return true;
    }
    return false;
}

const char* TypePrefix(Int32 type)
{
    // The null pointer for other types is what makes ShpBuildGisObjectParams refuse them.
    switch (type) {
    case TitleParamType: return "C_";
    case APIParT_CString: return "T_";
    case APIParT_Integer: return "I_";
    case APIParT_RealNum: return "R_";
    case APIParT_Length: return "L_";
    case APIParT_Angle: return "A_";
    default: return nullptr;
    }
}

Int32 TypeSlot(Int32 type)
{
    switch (type) {
    // The slots index the six counters of ShpBuildGisObjectParams, one per prefix. It rejects
    // types without a prefix first, so slot 5 is reached by angles alone.
    case TitleParamType: return 0;
    case APIParT_CString: return 1;
    case APIParT_Integer: return 2;
    case APIParT_RealNum: return 3;
    case APIParT_Length: return 4;
    default: return 5;
    }
}

}  // namespace

bool SameGisText(const MV_String& a, const MV_String& b)
{
    return a.length == b.length && CompareText(a, 0, b, 0, 0) == 0;
}

MV_String ParamDescription(const API_AddParType& param)
{
    return TextOfUnits(param.uDescname, 256);
}

MV_String ParamShortName(const API_AddParType& param)
{
    // One byte longer than the host's field and zero-filled, so a name that uses the whole field
    // still ends.
    char name[sizeof(param.name) + 1] = {};
    std::memcpy(name, param.name, sizeof(param.name));
    return SystemText(name);
}

Int32 ParamRecordCount(API_AddParType** params)
{
    // The handle carries no count of its own; the number of records follows from its size in
    // bytes.
    return params == nullptr ? 0
                             : Int32(BMGetHandleSize(reinterpret_cast<GSHandle>(params)) /
                                     Int32(sizeof(API_AddParType)));
}

void ShowShpMessage(Int16 message)
{
    ShowAlertBox(DG_ERROR, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                 LocalString(StringList::Messages, message), SystemText(""));
}

Int32 RefreshGisSubtypeParamCount()
{
    // Reset first, so a missing subtype or unreadable parameters leave 0 and not the count of an
    // earlier library state.
    GisSubtypeParamCount = 0;
    API_LibPart part;
    if (!FindLibPartByName(SystemText(GisSubtypeName), &part))
        return 0;
    Int32 count = 0;
    if (GetLibPartDefaultParams(part.index, nullptr, nullptr, nullptr, &count))
        GisSubtypeParamCount = count;
    return GisSubtypeParamCount;
}

bool FieldKindFitsParamType(Int16 kind, Int32 type)
{
    // Kinds are 1 for text, 0 for whole numbers and negative for decimals; a kind above 1 fits
    // nothing. A whole-number field does not fit a length, although its values could be converted.
    if (kind == 1)
        return type == APIParT_CString;
    if (kind == 0)
        return type == APIParT_Integer;
    if (kind < 0)
        return type == APIParT_RealNum || type == APIParT_Length || type == APIParT_Angle;
    return false;
}

MV_String LibPartUniqueIDAt(Int32 index)
{
    API_LibPart part;
    if (!ReadPart(index, part))
        return SystemText("");
    part.ownUnID[API_LibPartUnIDLen - 1] = 0;
    return SystemText(part.ownUnID);
}

MV_String LibPartUniqueIDByName(const MV_String& name, Int32 libraryType)
{
    API_LibPart part;
    // This form of the search returns an error code, NoError meaning found, while the form without
    // a library type used elsewhere here is true when found. Mixing up the two tests would reverse
    // the result.
    if (FindLibPartByName(name, libraryType, &part) != NoError)
        return SystemText("");
    part.ownUnID[API_LibPartUnIDLen - 1] = 0;
    return SystemText(part.ownUnID);
}

bool GetLibPartName(Int32 index, MV_String& name)
{
    API_LibPart part;
    // On failure the caller's name is left as it was.
    if (!ReadPart(index, part))
        return false;
    name = TextOfUnits(part.docu_UName, API_LibPartNameLen);
    return true;
}

bool ShpListGisObjects(ShpImportOptions& settings)
{
    settings.objectNames.Clear();
    ForEachGisObject([&](Int32, const MV_String& name) { settings.objectNames.Insert(name, -1); });
    // Sorting replaces the library order, so a place in objectNames is no library index; a chosen
    // object has to be looked up again by its name.
    SortNames(settings.objectNames);
    return true;
}

void ShpFindMatchingGisObjects(ShpImportRec& record)
{
    MV_List<MV_String>& names = record.settings.matchingObjectNames;
    names.Clear();
    // This entry takes place 0, so the first matching object is at index 1. The names after it
    // stay in library order.
    names.Insert(LocalString(StringList::DialogTexts, NoneOfTheseEntry), -1);
    ForEachGisObject([&](Int32 index, const MV_String& name) {
        API_AddParType** params = nullptr;
        if (!GetLibPartDefaultParams(index, &params, nullptr, nullptr, nullptr))
            return;
        if (ServesEveryField(params, record.fields))
            names.Insert(name, -1);
        if (params != nullptr)
            ACAPI_DisposeAddParHdl(&params);
    });
}

MV_String GisObjectNameAt(const ShpImportRec& record, Int32 index)
{
    const MV_List<MV_String>& names = record.settings.objectNames;
    // An index outside the list, such as the -1 stored when no object could be chosen, gives an
    // empty name.
    return index >= 0 && index < names.count ? names[index] : SystemText("");
}

MV_String MatchingObjectNameAt(const ShpImportRec& record, Int32 index)
{
    const MV_List<MV_String>& names = record.settings.matchingObjectNames;
    return index >= 0 && index < names.count ? names[index] : SystemText("");
}

GisNameProblem CheckNewGisObjectName(const MV_String& name)
{
    // Has to come first: the tests of the first and last character below need at least one
    // character.
    if (name.Trim(true, true, true).length == 0)
        return GisName_Empty;
    for (UInt32 i = 0; i < name.length; ++i) {
        const GS::UniChar c = name.GetUniChar(i);
        // Characters from 0x80 on are replaced by a harmless letter, because strchr looks at one
        // byte only: U+015C would be cut to 0x5C and taken for a backslash. Zero, which strchr
        // would find as the end of the string, is caught by the first test.
        if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c < 0x80 ? int(c) : 'a') != nullptr)
            return GisName_BadCharacter;
    }
    const GS::UniChar first = name.GetUniChar(0);
    const GS::UniChar last = name.GetUniChar(name.length - 1);
    if (first == '.' || last == '.' || first == ' ' || last == ' ')
        return GisName_Dots;
    if (IsReservedDeviceName(name))
        return GisName_Reserved;
    // The part's name and its ".gsm" must fit the host's name record.
    if (name.length + 4 >= UInt32(API_LibPartNameLen))
        return GisName_TooLong;
    // A name with an extension would share the file of the part named without it.
    const Int32 dot = name.FindLastChar('.');
    // For "roof.v2" both "roof.v2" and "roof" are looked up. Without a dot, or with the dot in
    // front, the name itself is simply looked up twice.
    for (const MV_String& candidate : {name, dot > 0 ? name.Substring(0, UInt32(dot)) : name}) {
        API_LibPart part;
        const GSErrCode err = FindLibPartByName(candidate, LibType_Object, &part);
        // A part whose definition is missing still occupies its name.
        if (err == NoError || err == LibPartErr_MissingDefinition)
            return GisName_Exists;
    }
    return GisName_Ok;
}

Int16 GisNameProblemMessage(GisNameProblem problem)
{
    return problem == GisName_Empty || problem == GisName_Exists ? MessageNameUsed
                                                                  : MessageNameUnusable;
}

void BuildNewObjectAssociations(const ShpImportRec& record)
{
    GisFieldAssociations.Clear();
    SHPParamData title;
    title.description = LocalString(StringList::DialogTexts, ImportedTitleEntry);
    title.name = title.description;
    title.type = TitleParamType;
    // The title goes in first and so heads the new parameters, even when no field is marked.
    GisFieldAssociations.Insert(title, -1);
    for (Int32 f = 0; f < record.fields.count; ++f) {
        const DBFFieldData& field = record.fields[f];
        if (field.selected == 0)
            continue;
        SHPParamData param;
        param.name = field.name;
        param.description = field.name;
        // Decimal fields become plain real numbers, not lengths or angles, as the kind of a field
        // does not tell which is meant.
        param.type = field.kind == 1   ? APIParT_CString
                     : field.kind == 0 ? APIParT_Integer
                                       : APIParT_RealNum;
        GisFieldAssociations.Insert(param, -1);
    }
}

bool ShpBuildGisObjectParams(const MV_String& /*name*/, MV_List<MV_LibPartSection>& sections)
{
    MV_LibPartSection* pard = nullptr;
    for (Int32 i = 0; i < sections.count && pard == nullptr; ++i)
        if (sections[i].header.sectType == LibSect_Params)
            pard = &sections[i];
    if (pard == nullptr || pard->data == nullptr || GisSubtypeParamCount < 0)
        return false;
    // The inherited records stay and everything after them is replaced: 12 inherited parameters
    // and 4 associations give 16 records, with the new ones at 12 to 15. A count of 0 would let
    // the new records overwrite the inherited ones.
    const Int32 total = GisSubtypeParamCount + GisFieldAssociations.count;
    const GSHandle grown = BMReallocHandle(pard->data, total * Int32(sizeof(API_AddParType)), 0, 0);
    if (grown == nullptr)
        return false;
    // Stored at once, as the handle may have moved; the section then holds the valid one even if a
    // type is refused below.
    pard->data = grown;
    auto* params = reinterpret_cast<API_AddParType*>(*grown);
    Int32 counters[6] = {};
    for (Int32 i = 0; i < GisFieldAssociations.count; ++i) {
        const SHPParamData& record = GisFieldAssociations[i];
        API_AddParType& param = params[GisSubtypeParamCount + i];
        std::memset(&param, 0, sizeof(param));
        const char* prefix = TypePrefix(record.type);
        if (prefix == nullptr)
            return false;
        // Numbers run separately for each type, so a title, two texts and a whole number are named
        // C_1, T_1, T_2 and I_1. The field's own name remains visible in the description.
        const Int32 number = ++counters[TypeSlot(record.type)];
        param.typeID = record.type;
        param.index = GisSubtypeParamCount + i;
        std::snprintf(param.name, sizeof(param.name), "%s%d", prefix, int(number));
        // At most 255 units are copied, so the zeroed record keeps a terminator behind the
        // description.
        const UInt32 units = std::min<UInt32>(record.description.length, 255);
        if (units > 0)
            std::memcpy(param.uDescname, record.description.buffer, units * sizeof(GS::UniChar));
        // The same type range as in IsValueType; titles and texts keep the zeroed value.
        if (record.type >= APIParT_Integer && record.type <= APIParT_RealNum)
            param.value.real = record.value;
    }
    return true;
}

bool ShpWriteGisObject(const MV_String& name, Int32 sourceIndex, bool withParameters)
{
    const MV_String data = InstalledLibPartLookupServices().dataFolderPath(true);
    if (data.length == 0)
        return false;
    const MV_String folder = data + "\\" + GisLibraryFolderName;
    API_LibPart source;
    if (!ReadPart(sourceIndex, source))
        return false;
    API_LibPart subtypePart;
    if (!FindLibPartByName(SystemText(GisSubtypeName), &subtypePart))
        return false;
    const MV_String subtype = LibPartUniqueIDAt(subtypePart.index);
    MV_List<MV_LibPartSection> sections;
    if (subtype.length == 0 || !ReadLibPartSections(sourceIndex, sections))
        return false;
    // Without parameters the source's own are carried over unchanged. Otherwise they are built
    // from GisFieldAssociations, which the caller has to have filled.
    if (withParameters && !ShpBuildGisObjectParams(name, sections))
        return false;
    // The search ends with the deletion, because later sections move up and the index no longer
    // fits.
    for (Int32 i = 0; i < sections.count; ++i)
        if (sections[i].header.sectType == UInt32(APICode("ANCS"))) {
            sections.Delete(i);
            break;
        }
    return CreateLibPart(sourceIndex, folder, sections, 1, name, subtype, true, nullptr, nullptr,
                         false);
}

bool ShpCreateGisObject(ShpImportRec& record, MV_String& name, Int32 prototypeIndex)
{
    NameNewObjectDlgData dialog;
    // A cancelled dialog gives false without a message, while a failed writing below shows one.
    if (!NameNewObjectDlg(dialog))
        return false;
    // The caller's name changes before the writing, so it holds the new name even when the
    // creation fails.
    name = dialog.name;
    // Has to precede the writing, which takes the new parameters from the associations filled
    // here.
    BuildNewObjectAssociations(record);
    if (!ShpWriteGisObject(name, prototypeIndex, true)) {
        ShowShpMessage(MessageCreateFailed);
        return false;
    }
    return true;
}
