// earthworks/SectionClsUpkeep.cpp - a road and its sections kept in step: the road's lists
// carried into every section of it (floor plan and section windows), and the heights the user
// edited in a section carried into its road, which is then draped again.
#include "SectionCls.h"

#include "common/Language.h"
#include "model/ArrayParams.h"
#include "model/Collection.h"
#include "model/ElemTag.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/ResultTriples.h"

#include "CutFillResult.h"
#include "RoadCls.h"
#include "SectionParams.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include <cstring>

namespace {

constexpr Int32 MessageObjectError = 43;

bool SameGuid(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

bool IsNull(const API_Guid& guid) { return SameGuid(guid, APINULLGuid); }

// The four lists a road and its sections share, in the road object's frame.
struct RoadLists {
    MV_List<MV_Coord3DLong> leftSide, rightSide;
    MV_List<API_Coord3D> leftEdge, rightEdge;
};

bool ExchangeLists(RoadLP& lp, RoadLists& lists, Int16 direction)
{
    return ExchangePerimeterLeft(lp, lists.leftSide, direction) &&
           ExchangePerimeterRight(lp, lists.rightSide, direction) &&
           ExchangeRoadLeft(lp, lists.leftEdge, direction) &&
           ExchangeRoadRight(lp, lists.rightEdge, direction);
}

// Runs body on the object's parameters; with write the memo is applied afterwards, with
// "flag_modificato" 0 and the language.
template <typename Body>
bool WithParams(const API_Element& element, bool write, Body body)
{
    API_ElementMemo memo;
    bool ok = GetElementMemoAll(memo, element) == NoError;
    if (ok) {
        RoadLP lp(ElemKindRoad);
        lp.params.Attach(memo.params);
        Int16 unchanged = 0;
        Int16 language = Int16(LanguageIndex + 1);
        ok = body(lp) &&
             (!write || (lp.ExchangeShort(unchanged, SectionParamModified, LPWrite) &&
                         lp.ExchangeShort(language, SectionParamLanguage, LPWrite)));
        lp.params.Attach(nullptr);
        ok = ok && (!write || ChangeElementMemo(element, memo) == NoError);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return ok;
}

API_DatabaseInfo CurrentDatabase()
{
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof(info));
    ACAPI_Database(APICode("GDAT"), &info);
    return info;
}

bool MakeDatabaseCurrent(const API_DatabaseInfo& database)
{
    API_DatabaseInfo info = database;
    return ACAPI_Database(APICode("CDAT"), &info) == NoError;
}

bool HasOwnDatabase(const API_DatabaseInfo& database)
{
    return database.typeID != APIDb_FloorPlanID && database.typeID != APIDb_3DModelID;
}

// The road's "result" object: the tag's link of the given object, the object itself when it
// names none.
API_Guid ResultObjectOf(const API_Element& road)
{
    ElemInfo info;
    if (ReadElemTagFields(info, ElemKindRoad, road, false)) {
        const API_Guid result = GuidFromText(info.resultLink);
        if (!IsNull(result))
            return result;
    }
    return road.header.guid;
}

// The road sections of the current database whose tag names the road; false when an object
// cannot be filtered or a section's tag cannot be read.
bool SectionsOfRoad(const API_Guid& road, Int32 roadLibIndex, MV_List<API_Element>& sections)
{
    sections.Clear();
    GSHandle all = nullptr;
    CollectFilteredGuids(&all, API_ObjectID, nullptr);
    MV_List<API_Guid> guids;
    const Int32 count = all != nullptr ? BMGetHandleSize(all) / Int32(sizeof(API_Guid)) : 0;
    for (Int32 i = 0; i < count; ++i)
        guids.Insert(reinterpret_cast<const API_Guid*>(*all)[i], -1);
    BMKillHandle(&all);
    if (!CollectRoadGuids(guids, roadLibIndex))
        return false;
    for (Int32 i = 0; i < guids.count; ++i) {
        API_Element element;
        ElemInfo info;
        if (GetElementByGuid(element, guids[i]) != NoError ||
            !ReadElemTagFields(info, ElemKindRoadSection, element, false))
            return false;
        if (SameGuid(GuidFromText(info.roadLink), road))
            sections.Insert(element, -1);
    }
    return true;
}

bool WriteSections(const MV_List<API_Element>& sections, const RoadLists& lists)
{
    for (Int32 i = 0; i < sections.count; ++i) {
        RoadLists copy = lists;
        if (!WithParams(sections[i], true,
                        [&](RoadLP& lp) { return ExchangeLists(lp, copy, LPWrite); }))
            return false;
    }
    return true;
}

// The section windows' databases, listed from the floor plan.
MV_List<API_DatabaseInfo> SectionDatabases()
{
    MV_List<API_DatabaseInfo> databases;
    GSHandle all = nullptr;
    CollectFilteredGuids(&all, API_CutPlaneID, nullptr);
    const Int32 count = all != nullptr ? BMGetHandleSize(all) / Int32(sizeof(API_Guid)) : 0;
    for (Int32 i = 0; i < count; ++i) {
        API_Element marker;
        if (GetElementByGuid(marker, reinterpret_cast<const API_Guid*>(*all)[i]) != NoError)
            continue;
        API_DatabaseInfo info;
        std::memset(&info, 0, sizeof(info));
        info.typeID = APIDb_SectionID;
        info.databaseUnId = marker.cutPlane.databaseUnId;
        databases.Insert(info, -1);
    }
    BMKillHandle(&all);
    return databases;
}

Int32 RoadPartIndexOf(const API_Element& object) { return object.object.libInd; }

}  // namespace

void TakeSectionHeights(MV_List<MV_Coord3DLong>& road, const MV_List<MV_Coord3DLong>& section)
{
    for (Int32 i = 0; i < road.count && i < section.count; ++i)
        road[i].z = section[i].z;
}

bool RedrawRoadSections(const API_Element& road)
{
    const API_DatabaseInfo start = CurrentDatabase();
    const bool in3D = IsModelWindowCurrent();
    if ((in3D || HasOwnDatabase(start)) && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    const API_Guid resultGuid = ResultObjectOf(road);
    API_Element result;
    RoadLists lists;
    bool ok = GetElementByGuid(result, resultGuid) == NoError &&
              WithParams(result, false, [&](RoadLP& lp) { return ExchangeLists(lp, lists, LPRead); });
    const Int32 roadIndex = RoadPartIndexOf(result);
    MV_List<API_Element> sections;
    // Floor plan: an object that cannot be filtered leaves the sections as they are.
    if (ok && SectionsOfRoad(resultGuid, roadIndex, sections))
        ok = WriteSections(sections, lists);
    const MV_List<API_DatabaseInfo> windows = ok ? SectionDatabases() : MV_List<API_DatabaseInfo>();
    bool written = false;
    for (Int32 w = 0; ok && w < windows.count; ++w) {
        if (!MakeDatabaseCurrent(windows[w])) {
            ok = false;
            break;
        }
        ACAPI_Element_Select(nullptr, 0, false);
        ok = SectionsOfRoad(resultGuid, roadIndex, sections) && WriteSections(sections, lists);
        written = written || sections.count > 0;
        if (written) {
            API_RebuildPars pars;
            std::memset(&pars, 0, sizeof(pars));
            const UInt8 flag = 1;
            std::memcpy(&pars, &flag, 1);
            ACAPI_Automate(APICode("RBLD"), &pars);
        }
        SwitchDatabase(APIDb_FloorPlanID);
    }
    if (in3D)
        SwitchDatabase(APIDb_3DModelID);
    else if (HasOwnDatabase(start))
        MakeDatabaseCurrent(start);
    return ok;
}

Int32 SectionCls::RecomputeSections(const API_Element& placed)
{
    const API_DatabaseInfo start = CurrentDatabase();
    const bool in3D = IsModelWindowCurrent();
    const bool ownDatabase = HasOwnDatabase(start);
    const Int32 toolIndex = libPartIndex;
    Int32 result = MessageObjectError;
    RunEarthworkCommand([&] {
        if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
            return false;
        // The section's heights and its road link, read where the section lives.
        RoadLists edited;
        ElemInfo info;
        bool ok = WithParams(placed, true, [&](RoadLP& lp) {
                      return ExchangePerimeterLeft(lp, edited.leftSide, LPRead) &&
                             ExchangePerimeterRight(lp, edited.rightSide, LPRead);
                  }) &&
                  ReadElemTagFields(info, ElemKindRoadSection, placed, false);
        // A section without a road (placed before any profile was prepared, or whose road
        // was deleted) is kept as it is: the update fails and changes nothing.
        const API_Guid roadGuid = ok ? GuidFromText(info.roadLink) : APINULLGuid;
        ok = ok && !IsNull(roadGuid);
        if (ok && ownDatabase)
            ok = SwitchDatabase(APIDb_FloorPlanID);
        API_Element road;
        ok = ok && GetElementByGuid(road, roadGuid) == NoError &&
             road.header.typeID == API_ObjectID;
        ok = ok && WithParams(road, true, [&](RoadLP& lp) {
                 MV_List<MV_Coord3DLong> left, right;
                 if (!ExchangePerimeterLeft(lp, left, LPRead) ||
                     !ExchangePerimeterRight(lp, right, LPRead))
                     return false;
                 TakeSectionHeights(left, edited.leftSide);
                 TakeSectionHeights(right, edited.rightSide);
                 return ExchangePerimeterLeft(lp, left, LPWrite) &&
                        ExchangePerimeterRight(lp, right, LPWrite);
             });
        ok = ok && SyncCutFillResult(road, ElemKindRoad, false);
        if (ok) {
            RoadCls tool;
            tool.libPartIndex = toolIndex;
            ok = tool.RoadReevaluate(road) == 0;  // redraws the road's sections
        }
        if (in3D)
            SwitchDatabase(APIDb_3DModelID);
        else if (ownDatabase)
            MakeDatabaseCurrent(start);
        if (ok)
            result = 0;
        return ok;
    });
    return result;
}
