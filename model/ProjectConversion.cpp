// model/ProjectConversion.cpp - rewriting the tags and links of a project of an earlier version.
//
// The older layout is told from the current one by where its texts lie: older tags keep their
// one text at byte 28 (points: the height at 2) and nothing else, while current tags leave byte
// 28 zero outside points and always fill their identity or link fields. A current tag is never
// read at the older offsets, and the numbers in a current object's link markers are never taken
// for element numbers. Terrain outlines keep their arcs.
#include "ProjectConversion.h"

#include "Collection.h"
#include "ElemTag.h"
#include "SiteLinks.h"
#include "SiteObjectHelpers.h"

#include "common/Constants.h"
#include "common/LPParamList.h"
#include "common/LibPartLookup.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "GSRoot.h"

#include <cstring>
#include <iterator>

namespace {

// ConvertedMacroName fills its result up to this many characters. A larger value would also need a
// longer zero literal there, because the padding is cut from that literal.
constexpr UInt32 MacroNameLength = 45;
// This is the default of every LinkNumbers field, so a number that a kind does not read ends up as
// the text of the null GUID in its link.
constexpr Int32 NoElement = -1;

// Keeps the first failure.
void Note(GSErrCode& first, bool stored)
{
    // The caller passes just a yes or no, so a failure is recorded as APIERR_GENERAL. Once first
    // holds a code, later failures leave it alone.
    if (!stored && first == NoError)
        first = APIERR_GENERAL;
}

// The existing elements of a type (host filter code 0), each read; unreadable ones skipped.
template <typename Visit>
void ForEachElement(Int16 typeID, Visit visit)
{
    // A handle that is still null after the call gives a count of 0, so the walk does nothing.
    GSHandle guids = nullptr;
    CollectFilteredGuids(&guids, typeID, nullptr);
    // The handle holds GUIDs back to back, so the count is its size in bytes divided by the size
    // of one. With 16 bytes each, 48 bytes are 3 elements.
    const Int32 count = guids != nullptr ? BMGetHandleSize(guids) / Int32(sizeof(API_Guid)) : 0;
    for (Int32 i = 0; i < count; ++i) {
        // The visitor gets a reference to this loop-local element. One that needs it after the
        // visit must copy it, as ConvertSectionDatabases does.
        API_Element element;
        std::memset(&element, 0, sizeof(element));
        // The GUIDs were all gathered before the first visit, so a visitor may rewrite tags and
        // parameters without changing which elements are walked.
        element.header.guid = reinterpret_cast<const API_Guid*>(*guids)[i];
        if (ACAPI_Element_Get(&element) == NoError)
            visit(element);
    }
    BMKillHandle(&guids);
}

// Whether the element's tag of the kind is already in the current layout.
bool HasCurrentLayoutTag(const API_Elem_Head& head, Int32 kind)
{
    API_ElementUserData userData;
    std::memset(&userData, 0, sizeof(userData));
    // A failed read still releases the handle and answers "not current". The caller then goes on
    // to its own test of the older layout.
    if (ACAPI_Element_GetUserData(&head, &userData) != NoError) {
        BMKillHandle(&userData.dataHdl);
        return false;
    }
    bool current = false;
    // Version and size are both checked before any fixed offset is read. The highest offset below
    // is 403, so ElemTagSize has to stay above that.
    if (userData.dataHdl != nullptr && userData.dataVersion == ElemTagDataVersion &&
        BMGetHandleSize(userData.dataHdl) >= ElemTagSize) {
        const char* r = *userData.dataHdl;
        switch (kind) {
        case ElemKindPoint: current = r[1] != 0; break;  // height text from byte 1
        // Two bytes decide for the kinds with a name: 28 must be zero, which rules out an older
        // text, and the later byte must be filled. A blank tag fails the second test and is not
        // taken for current.
        case ElemKindTerrain: current = r[28] == 0 && r[53] != 0; break;
        case ElemKindContourLines: current = r[28] == 0 && r[103] != 0; break;
        case ElemKindPaint: current = r[28] == 0 && r[153] != 0; break;
        // ConvertRoadSections fills just the road link of a section, so the byte tested for the
        // other linked kinds could not identify one.
        case ElemKindRoadSection: current = r[403] != 0; break;
        case ElemKindRoad:
        case ElemKindPlateau:
        case ElemKindBuilding:
        case ElemKindWall:
        case ElemKindSidewalk:
        case ElemKindBasin:
        case ElemKindRetainingWall:
        case ElemKindSlopeRange:
        case ElemKindBody: current = r[353] != 0; break;  // terrain link
        default: break;  // kinds whose tag holds only its character
        }
    }
    BMKillHandle(&userData.dataHdl);
    return current;
}

// Tags that carry no links: points keep height and code, the others only their kind.
GSErrCode ConvertSimpleTags(Int16 typeID, Int32 kind)
{
    GSErrCode first = NoError;
    ForEachElement(typeID, [&](const API_Element& element) {
        ElemInfo info;
        // The layout test comes first so that a current tag does not reach the legacy reader. An
        // element the reader refuses is left untouched and does not count as a failure.
        if (HasCurrentLayoutTag(element.header, kind) ||
            !ReadLegacyElemTag(info, kind, element.header))
            return;
        // The height and code of a point were just read into info and must be written back. For
        // the other kinds info is emptied, so nothing from the older tag is carried over.
        if (kind != ElemKindPoint)
            ResetElemInfo(info);
        Note(first, ConvertLegacyElemTag(info, kind, element.header));
    });
    return first;
}

// Wraps the out-parameter of GuidToString so that the links below can be built in one expression.
MV_String GuidText(const API_Guid& guid)
{
    MV_String text;
    GuidToString(text, guid);
    return text;
}

// Number to link: -1 is no element.
API_Guid LinkOf(Int32 number, const API_DatabaseInfo& database)
{
    // Just -1 is screened out. Any other number, 0 included, is passed to HostGuidFromIndex with
    // the id of the given database.
    return number == NoElement ? APINULLGuid : HostGuidFromIndex(database.databaseUnId, number);
}

Int32 IntegerOf(const MV_String& text)
{
    // The buffer that ToText returns belongs to this function. The number has to be parsed before
    // the buffer is freed.
    MV_TextBuffer bytes = text.ToText(MV_EncodingSystem);
    const Int32 value = ParseInteger(bytes.bytes);
    if (bytes.bytes != nullptr)
        GS::MemoryManager::Free(bytes.bytes);
    return value;
}

bool SameText(const MV_String& a, const MV_String& b)
{
    // The length is compared first, so a text that merely begins with the other is no match:
    // "12_A" and "12_AB" already differ there.
    return a.length == b.length && CompareText(a, 0, b, 0, a.length) == 0;
}

// A number parameter by name, as a real truncated to Int32; false when it is missing, a text
// or an array.
bool ReadNumber(LPParamList& list, const char* name, Int32& value)
{
    // The index goes straight to Record, so a name that was not found shows up as a null record in
    // the test below.
    const API_AddParType* record = list.Record(list.FindParamIndex(MV_String(name)));
    // A text or an array does not keep its value in value.real, so reading that field for them
    // would give a meaningless number. An array is recognised by both dimensions being non-zero.
    if (record == nullptr || record->typeID == APIParT_CString ||
        (record->dim1 != 0 && record->dim2 != 0))
        return false;
    // The host stores numeric parameters as reals, so 17.0 becomes 17. On the false paths value is
    // not touched and keeps its -1.
    value = TruncToInt32(record->value.real);
    return true;
}

// Ties a library part name to the element kind its objects get. Two parts may share a kind, as the
// flat and the sloped plateau do.
struct KindPart {
    const char* name;
    Int32 kind;
};
// RelinkSiteObjects keeps its library indices in the same order as this table. Road sections have
// no entry: they use the road part and are told apart by RoadHasSection.
constexpr KindPart KindParts[] = {
    {"GX3_BASIN", ElemKindBasin},
    {"GX3_BUILDING", ElemKindBuilding},
    {"GX3_CONTOURLINES", ElemKindContourLines},
    {"GX3_RETAINING_WALL", ElemKindRetainingWall},
    {"GX3_PAINTER", ElemKindPaint},
    {"GX3_ROAD", ElemKindRoad},
    {"GX3_SIDEWALK", ElemKindSidewalk},
    {"GX3_WALL", ElemKindWall},
    {"GX3_LEVEL_MARKER", ElemKindLevelMarker},
    {"GX3_POINT_MARKER", ElemKindPointMarker},
    {"GX4_SLOPE_RANGE", ElemKindSlopeRange},
    {"GX3_PLATEAU", ElemKindPlateau},
    {"GX3_SLOPED_PLATEAU", ElemKindPlateau},
};
constexpr size_t KindPartCount = std::size(KindParts);

// The numbers an object of a kind stores, by parameter name; unused ones stay -1.
struct LinkNumbers {
    Int32 terrain = NoElement;
    Int32 result = NoElement;
    Int32 fill = NoElement;
    Int32 cut = NoElement;
    // Read for roads and road sections. A road with -1 here gets its result link as its road link.
    Int32 original = NoElement;
};

bool ReadLinkNumbers(LPParamList& list, Int32 kind, LinkNumbers& n)
{
    // Each chain stops at the first parameter that cannot be read, which may leave n partly
    // filled. RelinkObject then drops the whole record, so no half-read set of links is written.
    switch (kind) {
    case ElemKindRoad:
        return ReadNumber(list, "IDterrain", n.terrain) && ReadNumber(list, "IDresult", n.result) &&
               ReadNumber(list, "IDfill", n.fill) && ReadNumber(list, "IDcut", n.cut) &&
               ReadNumber(list, "IDoriginal", n.original);
    case ElemKindPlateau:
    case ElemKindSidewalk:
        return ReadNumber(list, "IDterrain", n.terrain) && ReadNumber(list, "IDresult", n.result) &&
               ReadNumber(list, "IDfill", n.fill) && ReadNumber(list, "IDcut", n.cut);
    case ElemKindRoadSection: return ReadNumber(list, "IDoriginal", n.original);
    // Contour lines, coloured areas, buildings, walls, basins and retaining walls need nothing but
    // the terrain number.
    default: return ReadNumber(list, "IDterrain", n.terrain);
    }
}

// Relinks one object of a known kind; false when a store failed.
bool RelinkObject(const API_Element& element, Int32 kind, const MV_List<MV_String>& oldNames,
                  const MV_List<MV_String>& newNames, const API_DatabaseInfo& database)
{
    ElemInfo info;
    // These three kinds are written from an emptied record and return before any parameters are
    // read, so they need no link numbers.
    if (kind == ElemKindLevelMarker || kind == ElemKindPointMarker ||
        kind == ElemKindSlopeRange) {
        // A slope range of this version keeps the terrain its tag names.
        if (kind == ElemKindSlopeRange && HasCurrentLayoutTag(element.header, kind))
            return true;
        ResetElemInfo(info);
        return ConvertLegacyElemTag(info, kind, element.header);
    }
    ElemInfo legacy;
    // A road section is converted from its parameters alone, so it does not need a readable older
    // tag. Skipped objects return true because false is kept for failed stores.
    if (HasCurrentLayoutTag(element.header, kind) ||
        (kind != ElemKindRoadSection && !ReadLegacyElemTag(legacy, kind, element.header)))
        return true;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetMemo(element.header.guid, &memo, SiteObjectMemoMask) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return true;
    }
    LPParamList list;
    list.Attach(memo.params);
    LinkNumbers numbers;
    if (!ReadLinkNumbers(list, kind, numbers)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return true;  // its tag stays as it was
    }
    const bool painted = kind == ElemKindContourLines || kind == ElemKindPaint;
    // Both choices are members of legacy, so the reference stays valid to the end of the function.
    // Unpainted kinds bind it too but do not use it.
    const MV_String& oldText = kind == ElemKindContourLines ? legacy.contourTerrainName
                                                            : legacy.paintTerrainName;
    const API_Guid terrain = LinkOf(numbers.terrain, database);
    if (painted && numbers.terrain != NoElement) {
        // The element is changed only if the parameter could be set: a negative result from
        // SetStringByName stops the expression before ChangeElementMemo.
        const bool changed =
            list.SetStringByName(MV_String("macro_name"), ConvertedMacroName(terrain, oldText)) >=
                0 &&
            ChangeElementMemo(element, memo) == NoError;
        if (!changed) {
            ACAPI_DisposeElemMemoHdls(&memo);
            return false;
        }
    }
    // The numbers are read and any new macro_name is stored, so the parameters can go. What
    // follows works on the tag alone.
    list.Attach(nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);

    ResetElemInfo(info);
    const API_Guid result = LinkOf(numbers.result, database);
    info.resultLink = GuidText(result);
    info.fillLink = GuidText(LinkOf(numbers.fill, database));
    info.cutLink = GuidText(LinkOf(numbers.cut, database));
    info.terrainLink = GuidText(terrain);
    // A road without an original is linked to its own result: with IDresult 40 and IDoriginal -1,
    // roadLink equals resultLink, both naming element 40. Otherwise IDoriginal decides, and kinds
    // that do not read it get the null GUID.
    info.roadLink = GuidText(kind == ElemKindRoad && numbers.original == NoElement
                                 ? result
                                 : LinkOf(numbers.original, database));
    if (painted) {
        // The two lists are parallel, so the position of the older text in oldNames selects the
        // new one in newNames. With duplicate texts the first match wins.
        Int32 match = -1;
        for (Int32 i = 0; i < oldNames.count && i < newNames.count && match < 0; ++i)
            if (SameText(oldNames[i], oldText))
                match = i;
        if (match < 0)
            return true;  // an unknown terrain: the tag is left as it is
        (kind == ElemKindContourLines ? info.contourTerrainName : info.paintTerrainName) =
            newNames[match];
    }
    return ConvertLegacyElemTag(info, kind, element.header);
}

// The function-local static is built on first use, so it does not depend on the order in which
// globals start. Both pointers are null until a refresher is set.
ContourLinesRefresher& Refresher()
{
    static ContourLinesRefresher refresher;
    return refresher;
}

}  // namespace

GSErrCode ConvertLegacyProject(MV_List<MV_String>& names, MV_List<MV_String>& identities,
                               const API_DatabaseInfo& database)
{
    GSErrCode first = NoError;
    // The argument of keep is evaluated before keep runs, so a failed step does not stop the later
    // ones. Just the first error code is kept.
    const auto keep = [&first](GSErrCode err) {
        if (first == NoError)
            first = err;
    };
    keep(ConvertLegacyPointTags());
    keep(ConvertLegacyLineTags());
    keep(ConvertLegacyOutlineTags());
    // This must run before RelinkSiteObjects. It fills both lists, and without them contour-lines
    // objects and coloured areas would find no matching terrain and keep their tags.
    keep(ConvertLegacyTerrainTags(names, identities, database));
    keep(RelinkSiteObjects(names, identities, database));
    // Comes last because it leaves the floor plan for other databases, while the steps above work
    // on the one that is current at the start.
    keep(ConvertSectionDatabases(database));
    return first;
}

GSErrCode ConvertLegacyPointTags()
{
    // Site objects share this host type, so the kind passed here is what separates the points from
    // them.
    return ConvertSimpleTags(API_ObjectID, ElemKindPoint);
}

GSErrCode ConvertLegacyLineTags()
{
    return ConvertSimpleTags(API_LineID, ElemKindBreakLine);
}

GSErrCode ConvertLegacyOutlineTags()
{
    return ConvertSimpleTags(API_HatchID, ElemKindOutline);
}

GSErrCode ConvertLegacyTerrainTags(MV_List<MV_String>& oldNames, MV_List<MV_String>& newNames,
                                   const API_DatabaseInfo& database)
{
    oldNames.Clear();
    newNames.Clear();
    GSErrCode first = NoError;
    ForEachElement(API_MeshID, [&](const API_Element& mesh) {
        ElemInfo info;
        if (HasCurrentLayoutTag(mesh.header, ElemKindTerrain) ||
            !ReadLegacyElemTag(info, ElemKindTerrain, mesh.header))
            return;
        // Copied because ResetElemInfo below empties info, while the older text is still needed.
        const MV_String oldText = info.name;
        // For "17_North" the number is 17 and the new text is the GUID text of element 17, an
        // underscore and "North".
        const Int32 number = IntegerOf(TextBeforeUnderscore(oldText));
        MV_String newText = GuidText(HostGuidFromIndex(database.databaseUnId, number));
        newText += "_";
        newText += TextAfterUnderscore(oldText);
        // Both texts are added before the tag is stored, so a terrain whose store fails can still
        // be matched by the objects that refer to it.
        oldNames.Insert(oldText, -1);
        newNames.Insert(newText, -1);
        ResetElemInfo(info);
        info.name = newText;
        Note(first, ConvertLegacyElemTag(info, ElemKindTerrain, mesh.header));
    });
    return first;
}

GSErrCode RelinkSiteObjects(const MV_List<MV_String>& oldNames,
                            const MV_List<MV_String>& newNames, const API_DatabaseInfo& database)
{
    // Parallel to KindParts: indices[i] is the loaded library index of KindParts[i].
    Int32 indices[KindPartCount];
    Int32 roadIndex = -1;
    for (size_t i = 0; i < KindPartCount; ++i) {
        if (!FindLibPartOrAsk(MV_String(KindParts[i].name), &indices[i], false, MV_String(""),
                              ObjectLibPartType))
            return NoError;  // nothing is relinked without every part
        if (KindParts[i].kind == ElemKindRoad)
            roadIndex = indices[i];
    }
    GSErrCode first = NoError;
    ForEachElement(API_ObjectID, [&](const API_Element& object) {
        // Zero stands for "no kind found" and also ends the search, so the kind constants in the
        // table must not be 0.
        Int32 kind = 0;
        for (size_t i = 0; i < KindPartCount && kind == 0; ++i)
            if (object.object.libInd == indices[i])
                kind = KindParts[i].kind;
        if (kind == 0)
            return;
        // A road and its section are placed from the same library part, so the index alone cannot
        // separate them.
        if (kind == ElemKindRoad && RoadHasSection(object, roadIndex))
            kind = ElemKindRoadSection;
        Note(first, RelinkObject(object, kind, oldNames, newNames, database));
    });
    return first;
}

GSErrCode ConvertSectionDatabases(const API_DatabaseInfo& database)
{
    // Pairs the host type of a marker with the type of database that the marker opens.
    struct Marker {
        Int16 typeID;
        Int32 databaseType;
    };
    constexpr Marker markers[] = {{API_CutPlaneID, APIDb_SectionID},
                                  {API_ElevationID, APIDb_ElevationID},
                                  {API_InteriorElevationID, APIDb_InteriorElevationID}};
    // The markers are gathered before any switch: they live in the floor plan.
    MV_List<API_Element> found[std::size(markers)];
    for (size_t m = 0; m < std::size(markers); ++m)
        ForEachElement(markers[m].typeID,
                       [&](const API_Element& marker) { found[m].Insert(marker, -1); });
    GSErrCode first = NoError;
    for (size_t m = 0; m < std::size(markers); ++m)
        for (Int32 i = 0; i < found[m].count; ++i) {
            API_DatabaseInfo opened;
            std::memset(&opened, 0, sizeof(opened));
            opened.typeID = markers[m].databaseType;
            // The id is read through cutPlane for all three marker types, so a type added to the
            // table must keep its database id at that same place.
            opened.databaseUnId = found[m][i].cutPlane.databaseUnId;
            // A database that cannot be opened is passed over without an error. As no switch took
            // place, none has to be undone.
            if (ACAPI_Database(APICode("CDAT"), &opened) != NoError)
                continue;
            const GSErrCode err = ConvertRoadSections(database);
            if (first == NoError)
                first = err;
            // Each round ends in the floor plan, so the caller also gets it back as the current
            // database after the last one.
            SwitchDatabase(APIDb_FloorPlanID);
        }
    return first;
}

GSErrCode ConvertRoadSections(const API_DatabaseInfo& database)
{
    ACAPI_Element_Select(nullptr, 0, false);
    API_LibPart road;
    std::memset(&road, 0, sizeof(road));
    MV_String name("GX3_ROAD");
    // Cuts a file extension off a part name. "GX3_ROAD" has no dot, so it stays whole.
    if (const Int32 dot = name.FindLastChar('.'); dot >= 0)
        name = name.Substring(0, UInt32(dot));
    // An index of 0 or less is treated like a part that was not found: there is nothing to convert
    // and no error.
    if (!FindLibPartByName(name, &road) || road.index <= 0)
        return NoError;
    MV_List<API_Guid> guids;
    GSHandle all = nullptr;
    CollectFilteredGuids(&all, API_ObjectID, nullptr);
    const Int32 count = all != nullptr ? BMGetHandleSize(all) / Int32(sizeof(API_Guid)) : 0;
    // The GUIDs are copied into a list because CollectRoadGuids works on one, and the handle can
    // then be freed before the walk.
    for (Int32 i = 0; i < count; ++i)
        guids.Insert(reinterpret_cast<const API_Guid*>(*all)[i], -1);
    BMKillHandle(&all);
    if (!CollectRoadGuids(guids, road.index))
        return NoError;
    GSErrCode first = NoError;
    for (Int32 i = 0; i < guids.count; ++i) {
        API_Element element;
        std::memset(&element, 0, sizeof(element));
        element.header.guid = guids[i];
        if (ACAPI_Element_Get(&element) != NoError ||
            HasCurrentLayoutTag(element.header, ElemKindRoadSection))
            continue;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        if (ACAPI_Element_GetMemo(element.header.guid, &memo, SiteObjectMemoMask) != NoError) {
            ACAPI_DisposeElemMemoHdls(&memo);
            continue;
        }
        LPParamList list;
        list.Attach(memo.params);
        Int32 original = NoElement;
        const bool read = ReadNumber(list, "IDoriginal", original);
        // Released before the result is tested, so the exit for a missing number needs no cleanup
        // of its own.
        list.Attach(nullptr);
        ACAPI_DisposeElemMemoHdls(&memo);
        if (!read)
            continue;
        ElemInfo info;
        // Only the road link is filled. An IDoriginal of -1 is still stored, as the null GUID.
        ResetElemInfo(info);
        info.roadLink = GuidText(LinkOf(original, database));
        Note(first, ConvertLegacyElemTag(info, ElemKindRoadSection, element.header));
    }
    return first;
}

MV_String ConvertedMacroName(const API_Guid& terrain, const MV_String& oldIdentity)
{
    // GUID text and suffix are joined without an underscore here, unlike in the terrain's own
    // identity text.
    const MV_String tail = GuidText(terrain) + TextAfterUnderscore(oldIdentity);
    const MV_String zeros("CL0000000000000000000000000000000000000000000");
    // A tail of 41 characters keeps 4 of the padding, giving "CL00" and the tail. The test guards
    // the unsigned subtraction, which would wrap to a huge count for a tail longer than 45.
    const UInt32 keep = tail.length < MacroNameLength ? MacroNameLength - tail.length : 0;
    return zeros.Substring(0, keep) + tail;
}

void SetContourLinesRefresher(const ContourLinesRefresher& refresher)
{
    Refresher() = refresher;
}

void RefreshContourLinesOf(const API_Element& mesh)
{
    // Both functions are required, so a refresher with one of them missing acts as if none were
    // installed.
    const ContourLinesRefresher refresher = Refresher();
    if (refresher.hasContourLines == nullptr || refresher.refresh == nullptr)
        return;
    ElemInfo info;
    // The contents of info are not used. Reading the tag just shows that the mesh is a terrain,
    // which is settled before hasContourLines is asked.
    if (ReadElemTagDirect(info, ElemKindTerrain, mesh.header) && refresher.hasContourLines(mesh))
        refresher.refresh(mesh);
}

void RefreshAllContourLines()
{
    ForEachElement(API_MeshID, [](const API_Element& mesh) { RefreshContourLinesOf(mesh); });
}
