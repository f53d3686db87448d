// earthworks/CalculationCls.cpp - the volume calculation of one terrain.
#include "CalculationCls.h"

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/ResString.h"
#include "common/ProcessWindow.h"
#include "common/StringLists.h"
#include "dialogs/DialogServices.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/ModelCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "model/Collection.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/HelperSlabs.h"
#include "terrain/TerrainServices.h"

#include <cstring>

namespace {

// Measures volumes per earthwork by stripping solid links off a temporary copy of the terrain.
// DoCalculation collects the tagged objects and the operator list first, then runs four phases in
// one undoable command, each feeding the next: the pruned operator handle, the sorted records, the
// linked copy and finally the rows. The record list is oldest first while links are made and is
// turned round in place before they are removed. The first phase to fail skips the rest and the
// rows are cleared; otherwise they go to the installed refresher.
constexpr Int32 MessageCalculation = 41;  // "Calculation error."
constexpr Int32 MessageDatabase = 42;     // "Error while modifying database."
constexpr Int16 PleaseWaitEntry = 4;      // of the dialog titles: "Please wait..."
// Must equal the number of StartPhase calls in a full run: one each in RemoveDeadOperators,
// CollectCalculationData, CopyTerrainWithOperators and EvaluateVolumes.
constexpr Int32 PhaseCount = 4;

CalculationRefresher g_refresher = nullptr;

void StartPhase(ProcessWindow* window, Int32 maximum)
{
    if (window != nullptr)
        window->StartPhase(LocalString(StringList::DialogTitles, PleaseWaitEntry), maximum);
}

void Advance(ProcessWindow* window)
{
    if (window != nullptr)
        window->Advance();
}

// The tag kind each earthwork's objects carry.
Int32 TagKindOf(Int16 earthwork)
{
    switch (earthwork) {
    case EarthworkPlateau: return ElemKindPlateau;
    case EarthworkRoad: return ElemKindRoad;
    case EarthworkSidewalk: return ElemKindSidewalk;
    // Zero stands for no earthwork kind. EvaluateVolumes skips such records before it asks for a
    // role, so RoleOf is not called with one.
    default: return 0;
    }
}

const API_Element* FindByGuid(const MV_List<API_Element>& list, const API_Guid& guid)
{
    for (Int32 i = 0; i < list.count; ++i)
        if (list[i].header.guid == guid)
            return &list[i];
    return nullptr;
}

// Whose volume an earthwork operator changes, and in which role: the earthwork is the "result"
// object its tag names (the operator itself when the tag names none), the role is the one the
// tag gives the operator, else the one its link's operation implies.
struct OperatorRole {
    API_Guid earthwork = {};
    bool fill = false;
};

OperatorRole RoleOf(const CalculationData& record)
{
    OperatorRole role;
    // These two lines are the fallback: the operator stands for itself, and an adding link makes
    // it a fill while any other operation makes it a cut. They remain the answer when the tag
    // cannot be read.
    role.earthwork = record.guid;
    role.fill = record.operation == APICode("SADD");
    ElemInfo info;
    if (!ReadElemTagDirect(info, TagKindOf(record.earthwork), record.element.header))
        return role;
    API_Guid result = APINULLGuid, fill = APINULLGuid, cut = APINULLGuid;
    ParseGuid(result, info.resultLink);
    ParseGuid(fill, info.fillLink);
    ParseGuid(cut, info.cutLink);
    // A tag that names a result makes a cut and its fill share one earthwork guid, and so one row
    // in EvaluateVolumes.
    if (!(result == APINULLGuid))
        role.earthwork = result;
    // The tag outranks the link's operation. A guid the tag names as neither fill nor cut keeps
    // the role taken from the operation.
    if (record.guid == fill)
        role.fill = true;
    else if (record.guid == cut)
        role.fill = false;
    return role;
}

bool Before(const void* a, const void* b, void* /*context*/)
{
    const auto& x = *static_cast<const CalculationData*>(a);
    const auto& y = *static_cast<const CalculationData*>(b);
    // Times are compared first and sub-times break a tie: (5, 9) comes before (6, 1), and (5, 1)
    // before (5, 9).
    return x.linkTime != y.linkTime ? x.linkTime < y.linkTime : x.linkSubTime < y.linkSubTime;
}

}  // namespace

void SetCalculationRefresher(CalculationRefresher refresher) { g_refresher = refresher; }

CalculationCls::CalculationCls()
{
    std::memset(&copy, 0, sizeof(copy));
}

CalculationCls::~CalculationCls() { ReleaseOperators(); }

void CalculationCls::ReleaseOperators()
{
    // The handle belongs to this object. Clearing pointer and count together lets this be called
    // again at no cost and keeps the loops from reading freed records.
    if (operators != nullptr)
        BMKillHandle(&operators);
    operators = nullptr;
    operatorCount = 0;
}

bool CalculationCls::ListOperators()
{
    ReleaseOperators();
    Int32 count = 0;
    const GSErrCode err =
        ACAPI_Element_SolidLink_GetOperators(terrainElement.header.guid, &operators, &count);
    if (err != NoError) {
        ReleaseOperators();
        // A terrain without links is no failure: the count stays 0 and the calculation goes on to
        // an empty list of rows.
        return err == APIERR_GENERAL;  // the terrain has no links
    }
    // Never past the handle, whatever the count says.
    const Int32 held =
        operators == nullptr ? 0 : BMGetHandleSize(operators) / Int32(sizeof(API_SolidLinkInfo));
    // A count of 5 with a handle holding 3 records gives 3, and a negative count gives 0.
    operatorCount = count < 0 ? 0 : count < held ? count : held;
    return true;
}

Int32 CalculationCls::DoCalculation(const API_Element& terrain)
{
    // The object may be used for several terrains, so what an earlier run left is dropped first.
    ReleaseOperators();
    data.Clear();
    volumes.Clear();
    if (CurrentWindowType() != APIWind_FloorPlanID && SwitchToFloorPlan() != NoError)
        return MessageDatabase;
    terrainElement = terrain;
    MV_List<API_Element> plateaus, roads, sidewalks;
    if (!CollectTaggedElements(ElemKindPlateau, API_ObjectID, true, plateaus) ||
        !CollectTaggedElements(ElemKindRoad, API_ObjectID, true, roads) ||
        !CollectTaggedElements(ElemKindSidewalk, API_ObjectID, true, sidewalks))
        return MessageCalculation;
    if (!ListOperators())
        return MessageCalculation;

    bool failed = false;
    {
        ProcessWindow window(PhaseCount);
        ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
            bool made = false;
            // The chain stops at the first step that answers false, so no step works on incomplete
            // input from the one before.
            failed = !RemoveDeadOperators(&window) ||
                     !CollectCalculationData(plateaus, roads, sidewalks, &window) ||
                     !CopyTerrainWithOperators(made, &window) || !EvaluateVolumes(&window);
            // made is separate from failed because the copy can exist although linking or
            // measuring went wrong; it has to be deleted in that case too.
            if (made) {
                // Links left by a failure go with the copy.
                UnlinkElement(copy);
                if (ACAPI_Element_Delete(&copy.header, 1) != NoError)
                    failed = true;
            }
            // The error code tells the host that the step failed, and it also covers a copy that
            // could not be deleted.
            return failed ? APIERR_GENERAL : NoError;
        });
    }
    // The copy's new-element event normally ends the flag with its batch; a step rolled back
    // sends none.
    CreatingOwnElements = OwnCreationSession::Running();
    if (failed) {
        volumes.Clear();
        return MessageCalculation;
    }
    if (g_refresher != nullptr)
        g_refresher(terrainElement, volumes);
    return 0;
}

bool CalculationCls::RemoveDeadOperators(ProcessWindow* window)
{
    // The phase is started before the early return, so that a terrain without operators still goes
    // through all the phases the window was told of.
    StartPhase(window, operatorCount);
    if (operatorCount == 0)
        return true;
    const API_Guid& target = terrainElement.header.guid;
    bool removed = false;
    for (Int32 i = 0; i < operatorCount; ++i) {
        Advance(window);
        // The guid is copied and the handle dereferenced anew in each pass, so no pointer into the
        // handle's memory is held across host calls.
        const API_Guid op = reinterpret_cast<const API_SolidLinkInfo*>(*operators)[i].operatorGuid;
        if (op == APINULLGuid || ElementGuidExists(op))
            continue;
        if (ACAPI_Element_SolidLink_Remove(target, op) != NoError)
            return false;
        removed = true;
    }
    // The loop walks the old list to its end, and the list is read again after that. Without the
    // new list the next phase would ask for links that are gone and fail.
    return !removed || ListOperators();
}

bool CalculationCls::CollectCalculationData(const MV_List<API_Element>& plateaus,
                                            const MV_List<API_Element>& roads,
                                            const MV_List<API_Element>& sidewalks,
                                            ProcessWindow* window)
{
    StartPhase(window, operatorCount);
    data.Clear();
    const API_Guid& target = terrainElement.header.guid;
    Int32 listed = 0;
    for (Int32 i = 0; i < operatorCount; ++i) {
        Advance(window);
        const API_Guid op = reinterpret_cast<const API_SolidLinkInfo*>(*operators)[i].operatorGuid;
        if (op == APINULLGuid)
            continue;
        // Null entries are passed over before this count, so it tells how many records must be in
        // data at the end.
        ++listed;
        CalculationData record;
        record.guid = op;
        UInt32 time = 0;
        if (ACAPI_Element_SolidLink_GetTime(target, op, &time, &record.linkSubTime) != NoError ||
            ACAPI_Element_SolidLink_GetOperation(target, op, &record.operation) != NoError ||
            ACAPI_Element_SolidLink_GetFlags(target, op, &record.flags) != NoError)
            return false;
        record.linkTime = Int32(time);
        const MV_List<API_Element>* lists[] = {&plateaus, &roads, &sidewalks};
        const Int16 kinds[] = {EarthworkPlateau, EarthworkRoad, EarthworkSidewalk};
        // The search ends at the first list that holds the operator. One found in none keeps
        // EarthworkNone but is still recorded, since its link acts on the volume and must be
        // copied and removed in its turn.
        for (Int32 k = 0; k < 3 && record.earthwork == EarthworkNone; ++k)
            if (const API_Element* found = FindByGuid(*lists[k], op)) {
                record.element = *found;
                record.earthwork = kinds[k];
            }
        data.Insert(record, -1);
    }
    SortCalculationData();
    // A record that did not get into the list shows as a shortfall, for example 4 records for 5
    // operators, and fails the phase.
    return data.count == listed;
}

void CalculationCls::SortCalculationData()
{
    if (data.count < 2)
        return;
    CalculationData scratch;
    SortDescriptor sort{&scratch, Before, data.Records(), UInt32(sizeof(CalculationData))};
    // The bounds count from 1 and include the last record.
    QuickSortArray(1, data.count, sort, nullptr);
}

bool CalculationCls::CopyTerrainWithOperators(bool& made, ProcessWindow* window)
{
    // Set before anything can fail, so that the caller does not delete a copy that was not
    // created.
    made = false;
    StartPhase(window, data.count);
    copy = terrainElement;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetMemo(terrainElement.header.guid, &memo, SiteObjectMemoMask) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    CreatingOwnElements = true;
    if (CreateElementSafe(&copy, &memo, true) != NoError) {
        // An own creation session may be open around this one, so the flag goes back to that
        // session's state and not simply to false.
        CreatingOwnElements = OwnCreationSession::Running();
        return false;
    }
    made = true;
    for (Int32 i = 0; i < data.count; ++i) {
        Advance(window);
        // Record order matters because the operations do not commute: filling a space and then
        // cutting it leaves it empty, while cutting it and then filling it leaves it full.
        if (ACAPI_Element_SolidLink_Create(copy.header.guid, data[i].guid, data[i].operation,
                                           data[i].flags) != NoError)
            return false;
    }
    return true;
}

double CalculationCls::CopyVolume()
{
    API_QuantityPar params;
    std::memset(&params, 0, sizeof(params));
    params.minOpeningSize = 1e-5;
    API_ElementQuantity quantity;
    std::memset(&quantity, 0, sizeof(quantity));
    API_Quantities quantities{&quantity};
    API_QuantitiesMask mask;
    std::memset(&mask, 0, sizeof(mask));
    // Volume is the one quantity marked in the mask, so it is the one asked for; the rest of the
    // record stays zero.
    std::memset(&mask.elements.volume, 0xFF, sizeof(mask.elements.volume));
    if (ACAPI_Element_GetQuantities(copy.header.guid, &params, &quantities, &mask) != NoError)
        return 0.0;
    return quantity.volume;
}

bool CalculationCls::EvaluateVolumes(ProcessWindow* window)
{
    StartPhase(window, data.count);
    // Newest link first: each operator is taken off the copy with all older ones still acting.
    for (Int32 i = 0, j = data.count - 1; i < j; ++i, --j) {
        const CalculationData swap = data[i];
        data[i] = data[j];
        data[j] = swap;
    }
    MV_String terrainId;
    GetElementIdString(terrainId, terrainElement);
    char identifier[16];
    SetVolumeIdentifier(identifier, terrainId);

    MV_List<API_Guid> earthworks;  // the earthwork of each row of volumes
    // The first reading has every link still acting. Without operators there is nothing to
    // compare, so the host is not asked.
    double before = data.count > 0 ? CopyVolume() : 0.0;
    for (Int32 i = 0; i < data.count; ++i) {
        Advance(window);
        const CalculationData& record = data[i];
        if (ACAPI_Element_SolidLink_Remove(copy.header.guid, record.guid) != NoError)
            return false;
        const double after = CopyVolume();
        // Taking a cut off gives volume back: 90 before and 100 after is a change of -10. Taking a
        // fill off loses it: 100 before and 95 after is +5.
        const double change = before - after;
        // This must come before the skip below. Otherwise the effect of a foreign operator would
        // be added to the next earthwork measured.
        before = after;
        if (record.earthwork == EarthworkNone)
            continue;
        const OperatorRole role = RoleOf(record);
        Int32 row = 0;
        while (row < earthworks.count && !(earthworks[row] == role.earthwork))
            ++row;
        // No row has this earthwork yet. earthworks and volumes are parallel lists, so both grow
        // here, and the check after the inserts makes sure that row is valid in each.
        if (row == earthworks.count) {
            CalculationVolume volume;
            std::memcpy(volume.identifier, identifier, sizeof(identifier));
            GetElementIdString(volume.name, record.element);
            volumes.Insert(volume, -1);
            earthworks.Insert(role.earthwork, -1);
            if (volumes.count != row + 1 || earthworks.count != row + 1)
                return false;
        }
        CalculationVolume& volume = volumes[row];
        (role.fill ? volume.fill : volume.cut) += change;
        volume.result = volume.cut + volume.fill;
    }
    data.Clear();
    return true;
}
