// model/SiteLinks.cpp - site-object links: reading, cutting, and carrying terrain values into
// an element's parameters.
#include "SiteLinks.h"

#include "ArrayParams.h"
#include "ParamExchange.h"
#include "SiteObjectHelpers.h"

#include "common/Constants.h"
#include "common/LibPartLookup.h"
#include "hostcalls/ElementCalls.h"

#include "GSRoot.h"

#include <cstring>

namespace {

constexpr Int32 RoadSectionIndex = 46;  // sezione of RoadLP
constexpr Int32 DiggingLevelIndex = 41;  // livello of DiggingLP

bool IsBodyKind(Int32 kind)
{
    return kind == ElemKindRoad || kind == ElemKindPlateau || kind == ElemKindSidewalk ||
           kind == ElemKindBody;
}

// Lends the element's parameters to lp for body(memo); the memo is disposed of and lp left
// without parameters afterwards. False when the memo cannot be read or body fails.
template <typename Body>
bool LendParams(BaseLP& lp, const API_Element& element, Body body)
{
    // lp may still refer to parameters of an earlier element. Detaching first means that even the
    // early return below leaves it with none.
    lp.params.Attach(nullptr);
    API_ElementMemo memo;
    // The zeroed memo gives the dispose call null handles instead of stack garbage when the read
    // fails before filling anything.
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetMemo(element.header.guid, &memo, SiteObjectMemoMask) != NoError) {
        // Disposed of on failure too, since a failed read may already have allocated some of the
        // handles.
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    // lp only borrows the handle and the memo stays its owner, so body must not keep it beyond the
    // call.
    lp.params.Attach(memo.params);
    const bool done = body(memo);
    // Detached before the memo is freed; in the other order lp would briefly point at released
    // memory.
    lp.params.Attach(nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);
    return done;
}

// Runs the writes, then applies the memo when every write succeeded.
template <typename Writes>
bool WriteAndApply(BaseLP& lp, const API_Element& element, Writes writes)
{
    return LendParams(lp, element, [&](API_ElementMemo& memo) {
        // The writes change the memo's copy of the parameters, and the host is called only after
        // the last one succeeds. A write failing halfway therefore leaves the element as it was.
        return writes() && ChangeElementMemo(element, memo) == NoError;
    });
}

// The text a cut link gets in the tag. GuidFromText turns it back into APINULLGuid, so readers see
// a cut link as no link.
MV_String NullGuidText()
{
    MV_String text;
    GuidToString(text, APINULLGuid);
    return text;
}

// Reads a point code's trailing digits into pointNumber and leaves the text before them.
void SplitPointNumber(ElemInfo& info)
{
    // Walks back from the end until start is the index of the first trailing digit. "P12" stops at
    // 1, giving number 12 and code "P"; "12A" stops at once and keeps its code; "123" reaches 0
    // and leaves an empty code. Testing start > 0 first keeps the unsigned index from wrapping.
    UInt32 start = info.code.length;
    while (start > 0 && info.code.GetUniChar(start - 1) >= u'0' &&
           info.code.GetUniChar(start - 1) <= u'9')
        --start;
    // A code without trailing digits ends with number 0, the same as one ending in a single "0".
    info.pointNumber = 0;
    if (start == info.code.length)
        return;
    MV_TextBuffer digits = info.code.SubstringFrom(start).ToText(MV_EncodingSystem);
    info.pointNumber = ParseInteger(digits.bytes);
    // The converted text is a separate buffer owned by this function, so it is freed once the
    // number has been parsed.
    if (digits.bytes != nullptr)
        GS::MemoryManager::Free(digits.bytes);
    info.code = info.code.Substring(0, start);
}

}  // namespace

bool ReadElemTagFields(ElemInfo& info, Int32 kind, const API_Element& element,
                       bool switchDatabase)
{
    // Resetting before anything can fail keeps values of a previously read element out of info.
    ResetElemInfo(info);
    const bool in3D = switchDatabase && IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    API_ElementUserData userData;
    std::memset(&userData, 0, sizeof(userData));
    // The error is kept rather than returned at once, because the 3D database has to be made
    // current again first.
    const GSErrCode err = ACAPI_Element_GetUserData(&element.header, &userData);
    if (in3D)
        SwitchDatabase(APIDb_3DModelID);
    bool read = false;
    // The range test short-circuits: kinds outside 1 to 19 never reach the parser and leave info
    // in its reset state.
    if (err == NoError)
        read = kind < 1 || kind > 19 || ParseElemTagFields(info, kind, userData);
    // Freed only after parsing, which still reads from userData.
    BMKillHandle(&userData.dataHdl);
    if (read && kind == ElemKindPoint)
        SplitPointNumber(info);
    return read;
}

bool ClearElementUserData(const API_Elem_Head& element)
{
    API_ElementUserData none;
    std::memset(&none, 0, sizeof(none));
    return ACAPI_Element_SetUserData(&element, &none) == NoError;
}

GSErrCode ChangeElementMemo(const API_Element& element, const API_ElementMemo& memo)
{
    static const API_Element noFields = {};
    API_Elem_Head head = element.header;
    return ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &noFields);
}

API_Guid GuidFromText(const MV_String& text)
{
    API_Guid guid = APINULLGuid;
    // 32 hexadecimal digits and 4 dashes make 36 characters; any other length gives the null GUID.
    if (text.buffer == nullptr || text.length != 36)
        return guid;
    UInt8 bytes[16] = {};
    // Counts hexadecimal digits only, not dashes, so it runs from 0 to 31 and digit / 2 picks
    // bytes 0 to 15.
    Int32 digit = 0;
    for (UInt32 i = 0; i < 36; ++i) {
        const GS::UniChar c = text.buffer[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return guid;
            continue;
        }
        const Int32 v = c >= u'0' && c <= u'9'   ? c - u'0'
                        : c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                 : -1;
        // guid is filled only after the loop, so a bad character near the end still gives the null
        // GUID and not a half-read one.
        if (v < 0)
            return guid;
        // The first digit of a pair becomes the high half: "3F" gives 3, then 3 * 16 + 15 = 63.
        bytes[digit / 2] = UInt8(bytes[digit / 2] * 16 + v);
        ++digit;
    }
    // Built by shifts, so "0A1B2C3D" becomes 0x0A1B2C3D whatever the machine's byte order. The
    // casts to UInt32 keep a first byte of 0x80 or more from being shifted into the sign bit of an
    // int.
    guid.time_low = UInt32(bytes[0]) << 24 | UInt32(bytes[1]) << 16 | UInt32(bytes[2]) << 8 |
                    bytes[3];
    guid.time_mid = UInt16(bytes[4] << 8 | bytes[5]);
    guid.time_hi_and_version = UInt16(bytes[6] << 8 | bytes[7]);
    guid.clock_seq_hi_and_reserved = bytes[8];
    guid.clock_seq_low = bytes[9];
    for (int i = 0; i < 6; ++i)
        guid.node[i] = bytes[10 + i];
    return guid;
}

bool RoadHasSection(const API_Element& element, Int32 roadLibIndex)
{
    // The type is tested before libInd, which has meaning only for objects. The library index must
    // match as well, because RoadSectionIndex is a position in the road part's own parameter list.
    if (element.header.typeID != API_ObjectID || element.object.libInd != roadLibIndex ||
        roadLibIndex <= 0)
        return false;
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    RoadLP road(ElemKindRoad);
    Int16 section = 0;
    const bool read = LendParams(road, element, [&](API_ElementMemo&) {
        return road.ExchangeShort(section, RoadSectionIndex, LPRead);
    });
    // Restored before the result is looked at, so a failed read also returns with the 3D database
    // current.
    if (in3D)
        SwitchDatabase(APIDb_3DModelID);
    return read && section != 0;
}

bool CollectRoadGuids(MV_List<API_Guid>& guids, Int32 roadLibIndex)
{
    if (guids.count == 0)
        return true;
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    bool ok = true;
    // Results gather in a separate list, so guids stays untouched when a memo read fails partway.
    MV_List<API_Guid> kept;
    for (Int32 i = 0; i < guids.count && ok; ++i) {
        API_Element element;
        std::memset(&element, 0, sizeof(element));
        element.header.guid = guids[i];
        // An element that cannot be fetched or is not of the road part is just dropped; it does
        // not fail the call as an unreadable memo does.
        if (ACAPI_Element_Get(&element) != NoError || element.header.typeID != API_ObjectID ||
            element.object.libInd != roadLibIndex)
            continue;
        RoadLP road(ElemKindRoad);
        Int16 section = 0;
        // The body returns true in both cases, so a false result here can only mean that the memo
        // could not be read. That ends the loop.
        ok = LendParams(road, element, [&](API_ElementMemo&) {
            // A road part without the parameter has no sections.
            if (!road.ExchangeShort(section, RoadSectionIndex, LPRead))
                section = 0;
            return true;
        });
        if (ok && section != 0)
            kept.Insert(guids[i], -1);
    }
    // Runs after a failure as well, so the switch made above is undone on either outcome.
    LeaveFloorPlanDatabase(in3D, true, 0);
    if (ok)
        guids = kept;
    return ok;
}

bool ReadSiteObjectLinks(BaseIDLP& lp, const API_Element& element, API_Guid* result,
                         API_Guid* cut, API_Guid* fill, MV_String* role, Int32 kind,
                         bool switchDatabase)
{
    for (API_Guid* out : {result, cut, fill})
        if (out != nullptr)
            *out = APINULLGuid;
    // The links come from the tag, yet a failed memo read ends the call before the tag is read. An
    // unreadable role does the same, leaving the asked links null.
    return LendParams(lp, element, [&](API_ElementMemo&) {
        if (role != nullptr && !lp.ExchangeString(*role, LP_operatore, LPRead))
            return false;
        ElemInfo info;
        if (!ReadElemTagFields(info, kind, element, switchDatabase))
            return false;
        // Link text that does not parse gives the null GUID and the call still succeeds, so
        // callers must test the GUID as well as the result.
        if (result != nullptr)
            *result = GuidFromText(info.resultLink);
        if (cut != nullptr)
            *cut = GuidFromText(info.cutLink);
        if (fill != nullptr)
            *fill = GuidFromText(info.fillLink);
        return true;
    });
}

bool ReadSiteObjectParams(BaseIDLP& lp, Int32 kind, const API_Element& element,
                          API_Guid& terrain, bool switchDatabase)
{
    terrain = APINULLGuid;
    return LendParams(lp, element, [&](API_ElementMemo&) {
        ElemInfo info;
        if (!ReadElemTagFields(info, kind, element, switchDatabase))
            return false;
        terrain = GuidFromText(info.terrainLink);
        return true;
    });
}

bool ReadOperatorName(BaseIDLP& lp, const API_Element& element, MV_String& role)
{
    role = MV_String("");
    // The test uses the kind stored in lp, not the element's, so the caller must have set it to
    // match.
    if (!IsBodyKind(lp.kind))
        return true;
    return LendParams(lp, element, [&](API_ElementMemo&) {
        return lp.ExchangeString(role, LP_operatore, LPRead);
    });
}

bool ReadDiggingLevel(DiggingLP& lp, const API_Element& element, double& level)
{
    // level is not preset: when the memo cannot be read it keeps the caller's value.
    return LendParams(lp, element, [&](API_ElementMemo&) {
        return lp.ExchangeReal(level, DiggingLevelIndex, LPRead);
    });
}

bool RoadDefaultHasSection()
{
    Int32 roadIndex = -1;
    if (!FindLibPartOrAsk(MV_String("GX3_ROAD"), &roadIndex, true, MV_String(""),
                          ObjectLibPartType))
        return false;
    API_Element defaults;
    std::memset(&defaults, 0, sizeof(defaults));
    defaults.header.typeID = API_ObjectID;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetDefaults(&defaults, &memo) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    Int16 section = 0;
    bool read = false;
    // With another part as default, parameter 46 would be something unrelated, so the parameters
    // are read only when the index matches.
    if (defaults.object.libInd == roadIndex) {
        RoadLP road(ElemKindRoad);
        // Attached by hand because this memo comes from the tool defaults and not from an element,
        // as LendParams requires. The same order holds: detach, then dispose.
        road.params.Attach(memo.params);
        read = road.ExchangeShort(section, RoadSectionIndex, LPRead);
        road.params.Attach(nullptr);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return read && section != 0;
}

bool UnlinkSiteObject(BaseIDLP& lp, const API_Element& element, Int32 kind)
{
    // The markers are applied as one change before the tag is touched. If that fails the tag keeps
    // its links; if the tag rewrite fails, the markers are already -1.
    const bool written = WriteAndApply(lp, element, [&] {
        for (Int32 index : {LP_IDresult, LP_IDcut, LP_IDfill, LP_IDterrain}) {
            // ExchangeInt takes a variable for reading and writing alike, so each index gets a
            // fresh -1.
            Int32 absent = -1;
            if (!lp.ExchangeInt(absent, index, LPWrite))
                return false;
        }
        return true;
    });
    ElemInfo info;
    return written && RewriteTagWithoutLinks(info, kind, element);
}

bool RewriteTagWithoutLinks(ElemInfo& info, Int32 kind, const API_Element& element)
{
    ResetElemInfo(info);
    const MV_String none = NullGuidText();
    info.resultLink = none;
    info.fillLink = none;
    info.cutLink = none;
    info.terrainLink = none;
    // The old user data goes first, so when the write then fails the element is left without a
    // tag.
    return ClearElementUserData(element.header) && WriteElemTag(info, kind, element.header);
}

bool UnlinkFromTerrain(BaseIDLP& lp, Int32 kind, const API_Element& element)
{
    const bool written = WriteAndApply(lp, element, [&] {
        Int32 absent = -1;
        return lp.ExchangeInt(absent, LP_IDterrain, LPWrite);
    });
    ElemInfo info;
    // The tag is read back so that its other fields survive the rewrite. Passing false means no
    // database switch happens here; the read uses whichever database is current.
    if (!written || !ReadElemTagFields(info, kind, element, false))
        return false;
    info.terrainLink = NullGuidText();
    return WriteElemTag(info, kind, element.header);
}

bool WriteSkirtParams(BaseIDLP& lp, const API_Element& element, const API_Element& mesh,
                      bool writeMaterial, bool writeSkirt)
{
    if (!writeMaterial && !writeSkirt)
        return true;
    return WriteAndApply(lp, element, [&] {
        // mesh is read through its mesh member, so the caller must pass a mesh element.
        Int16 material = mesh.mesh.sideMat;
        double skirt = mesh.mesh.skirtLevel;
        // A value not asked for counts as success. Both share one apply, so a failed skirt write
        // also keeps the material from reaching the element.
        return (!writeMaterial || lp.ExchangeShort(material, LP_mesh_skirt_material, LPWrite)) &&
               (!writeSkirt || lp.ExchangeReal(skirt, LP_mesh_skirt, LPWrite));
    });
}

bool SetChangeLevelParam(BaseIDLP& lp, const API_Element& element, bool flag)
{
    return WriteAndApply(lp, element, [&] {
        Int16 value = flag ? 0 : 1;
        return lp.ExchangeShort(value, LP_change_level, LPWrite);
    });
}

bool ClearMacroName(BaseIDLP& lp, const API_Element& element)
{
    return WriteAndApply(lp, element, [&] {
        MV_String empty("");
        return lp.ExchangeString(empty, LP_macro_name, LPWrite);
    });
}

bool WritePaintOrigin(PaintLP& lp, const API_Element& element, const API_Coord& point, bool apply)
{
    return LendParams(lp, element, [&](API_ElementMemo& memo) {
        API_Coord origin = point;
        // Written out instead of going through WriteAndApply because applying is optional here;
        // without apply the element itself does not change.
        return ExchangePaintOrigin(lp, origin, LPWrite) &&
               (!apply || ChangeElementMemo(element, memo) == NoError);
    });
}

bool WriteTerrainParams(const TerrainValues& terrain, BaseIDLP& lp, Int32 kind)
{
    // Shared by the contour, body and basin branches, each of which fails when the nodes cannot be
    // written.
    const auto cutNodes = [&] { return WriteCutNodes(lp, terrain.cutNodesA, terrain.cutNodesB); };
    switch (kind) {
    case ElemKindContourLines: {
        // An lp of another class gives null here, and the call fails before anything is written.
        auto* contour = dynamic_cast<ContourLineLP*>(&lp);
        return contour != nullptr && WriteBBoxParam(*contour, terrain.box) && cutNodes();
    }
    case ElemKindRoad:
    case ElemKindPlateau:
    case ElemKindPaint:
    case ElemKindSidewalk:
    case ElemKindRetainingWall:
    case ElemKindBody: {
        // The new kind stays in lp after the call, even when a later write fails, and
        // ReadOperatorName tests it.
        lp.kind = kind;
        Int16 material = terrain.skirtMaterial;
        if (!lp.ExchangeShort(material, LP_mesh_skirt_material, LPWrite) || !cutNodes())
            return false;
        if (kind == ElemKindPaint)
            return true;
        double skirt = terrain.skirtDepth;
        double lowest = terrain.lowestZ;
        double highest = terrain.highestZ;
        // The chain stops at the first failure, but values written before it remain in the
        // attached parameters.
        return lp.ExchangeReal(skirt, LP_mesh_skirt, LPWrite) &&
               lp.ExchangeReal(lowest, LP_mesh_min_level, LPWrite) &&
               lp.ExchangeReal(highest, LP_mesh_max_level, LPWrite);
    }
    case ElemKindBasin: return cutNodes();
    // Kinds without terrain values count as success, so a caller need not filter them out first.
    default: return true;
    }
}
