// import/SosiLocator.cpp - the SOSI coordinate locator: its parameters, the worksheets that hold
// one, and the offset it gives the import.
#include "SosiLocator.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/LPParamList.h"
#include "model/Collection.h"

#include "GSRoot.h"

#include <cmath>
#include <cstring>

namespace {

// The order is a contract: the exchange functions address parameters by their index here, and the
// text must match the parameter names in the library part. Entry 3 is not exchanged.
const char* const ParamNames[] = {"X_origo_mondo", "Y_origo_mondo", "Z_origo_mondo",
                                  "used_by_Glebix", "dim_marker",    "font",
                                  "gs_cont_pen",    "fontsize",      "text_pen",
                                  "stile"};

bool ExchangeReal(LPParamList& params, double& value, Int32 index, Int32 direction)
{
    return params.ExchangeRealByName(value, MV_String(LocatorParamName(index)), Int16(direction));
}

// Pens travel as reals. They are rounded, not cut, on the way back, so 2.9999 becomes pen 3;
// direction 1 writes to the parameters and leaves value alone.
bool ExchangeShort(LPParamList& params, UInt16& value, Int32 index, Int32 direction)
{
    double real = double(value);
    if (!ExchangeReal(params, real, index, direction))
        return false;
    if (direction != 1)
        value = UInt16(Int32(std::lround(real)));
    return true;
}

bool ExchangeText(LPParamList& params, MV_String& value, Int32 index, Int32 direction)
{
    return params.ExchangeStringByName(value, MV_String(LocatorParamName(index)), Int16(direction));
}

// The first object of the current database that is a locator of the part; false when none.
bool FindLocator(Int32 partIndex, API_Element* found)
{
    GSHandle guids = nullptr;
    CollectFilteredGuids(&guids, API_ObjectID, nullptr);
    const Int32 count = guids == nullptr ? 0 : BMGetHandleSize(guids) / Int32(sizeof(API_Guid));
    bool any = false;
    for (Int32 i = 0; i < count && !any; ++i) {
        // Zeroed for each try, because the previous element's data is still in it. After a false
        // result found may hold an object of another part, so callers must check the result first.
        std::memset(static_cast<void*>(found), 0, sizeof(*found));
        found->header.guid = reinterpret_cast<API_Guid*>(*guids)[i];
        any = ACAPI_Element_Get(found) == NoError && found->object.libInd == partIndex;
    }
    if (guids != nullptr)
        BMKillHandle(&guids);
    return any;
}

// Runs work with the database current, then makes the one before current again; false (work not
// run) when either database cannot be had.
template <typename Work>
bool InDatabase(API_DatabaseInfo database, Work work)
{
    API_DatabaseInfo before;
    std::memset(&before, 0, sizeof(before));
    if (ACAPI_Database(APICode("GDAT"), &before) != NoError)
        return false;
    // database is a copy owned by this function, so the host can be given a writable address
    // although ReadLocatorOrigin passes an entry of a const importer.
    if (ACAPI_Database(APICode("CDAT"), &database) != NoError)
        return false;
    work();
    ACAPI_Database(APICode("CDAT"), &before);
    return true;
}

}  // namespace

const char* LocatorParamName(Int32 index)
{
    if (index < 0 || index >= Int32(sizeof(ParamNames) / sizeof(ParamNames[0])))
        return "???";
    return ParamNames[index];
}

bool ExchangeLocatorParams(API_AddParType** handle, LocatorRec& record, Int32 direction)
{
    // A read starts from defaults. The chain below stops at the first parameter that fails, so the
    // fields after it keep those defaults while the earlier ones hold what was read.
    if (direction == 0)
        record = LocatorRec{};
    LPParamList params;
    params.Attach(handle);
    return ExchangeReal(params, record.originX, 0, direction) &&
           ExchangeReal(params, record.originY, 1, direction) &&
           ExchangeReal(params, record.originZ, 2, direction) &&
           ExchangeReal(params, record.markerSize, 4, direction) &&
           ExchangeText(params, record.font, 5, direction) &&
           ExchangeShort(params, record.contourPen, 6, direction) &&
           ExchangeReal(params, record.fontSize, 7, direction) &&
           ExchangeShort(params, record.textPen, 8, direction) &&
           ExchangeText(params, record.style, 9, direction);
}

void SosiFindLocatorDatabases(SOSIFileCls& importer)
{
    // Emptied before the mode test, so the drawing mode ends with no locators and not with those
    // of an earlier search.
    importer.locatorDatabases.Clear();
    if (importer.mode == 2)
        return;
    GSHandle ids = nullptr;
    if (ACAPI_Database(APICode("GWDI"), &ids) != NoError)
        return;
    const Int32 count = ids == nullptr ? 0 : BMGetHandleSize(ids) / Int32(sizeof(API_Guid));
    for (Int32 i = 0; i < count; ++i) {
        API_DatabaseInfo info;
        std::memset(&info, 0, sizeof(info));
        info.databaseUnId = reinterpret_cast<API_Guid*>(*ids)[i];
        if (ACAPI_Database(APICode("GDBI"), &info) != NoError)
            continue;
        // Has to start as false: InDatabase does not run the search when the database cannot be
        // made current.
        bool holds = false;
        API_Element locator;
        InDatabase(info, [&] { holds = FindLocator(importer.locatorPartIndex, &locator); });
        if (holds)
            importer.locatorDatabases.Insert(info, -1);
    }
    BMKillHandle(&ids);
}

void ReadLocatorOrigin(const SOSIFileCls& importer, Int32 index, API_Coord& point)
{
    // Stays the result for an index outside the list, such as -1, and whenever a later step fails,
    // so the import then gets no offset.
    point = {0.0, 0.0};
    if (index < 0 || index >= importer.locatorDatabases.count)
        return;
    InDatabase(importer.locatorDatabases[index], [&] {
        API_Element locator;
        // Leaves just the lambda; InDatabase still makes the previous database current again.
        if (!FindLocator(importer.locatorPartIndex, &locator))
            return;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        if (ACAPI_Element_GetMemo(locator.header.guid, &memo, APIMemoMask_AddPars) != NoError) {
            // Disposed on failure too, since the call may have filled part of the memo.
            ACAPI_DisposeElemMemoHdls(&memo);
            return;
        }
        LPParamList params;
        params.Attach(memo.params);
        double worldX = 0.0;
        double worldY = 0.0;
        // Both values are needed, or the point stays 0,0. The offset is world minus drawing
        // position: a locator placed at x 20 with X_origo_mondo 500000 gives 499980.
        if (ExchangeReal(params, worldX, 0, 0) && ExchangeReal(params, worldY, 1, 0))
            point = {worldX - locator.object.pos.x, worldY - locator.object.pos.y};
        ACAPI_DisposeElemMemoHdls(&memo);
    });
}

MV_String LocatorDatabaseLabel(const API_WindowInfo& database)
{
    // Reference and name joined, so S-01 and Plan read "S-01 - Plan". The lengths passed bound the
    // reading of the host's fixed arrays.
    MV_String label = TextOfUnits(database.ref, API_DatabaseRefLen);
    label += MV_String(" - ");
    label += TextOfUnits(database.name, API_DatabaseNameLen);
    return label;
}
