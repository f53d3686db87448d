// terrain/TerrainServices.cpp - the element event record and the terrain services the shell
// calls.
//
// The change dispatcher itself is in ChangeDispatcher.cpp, the survey-point upkeep in
// SurveyPoints.cpp.
#include "TerrainServices.h"

#include "ElementUtils.h"

#include "common/Constants.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "common/ResString.h"
#include "common/StringLists.h"

#include "HostDialogs.h"

#include <cstring>

namespace {

// Keeps the state of one notification batch, turns the host's transformation into element-edit
// parameters and passes edits on to the installed edit call. CaptureEditParams fills the record's
// two blocks, and EditElementRefs later applies the derived one to the dependent elements.
// CreatingOwnElements is shared with the change dispatcher: sessions hold it set, and a failed
// command body or the end of the last session clears it. ResetToolReadout is separate and puts the
// tool palette back to its untracked state.
API_Coord3D Point(double x, double y, double z)
{
    return API_Coord3D{x, y, z};
}

}  // namespace

ElementEventRec ElementEventRecord;
bool CreatingOwnElements = false;

bool RunRolledBackCommand(const std::function<bool()>& body)
{
    // Stays false if the host never runs the lambda, so a refused command also counts as failed.
    bool done = false;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        done = body();
        if (!done)
            CreatingOwnElements = false;
        return done ? NoError : APIERR_GENERAL;
    });
    return done;
}

namespace {

Int32 OwnCreationSessions = 0;

}  // namespace

OwnCreationSession::OwnCreationSession()
{
    ++OwnCreationSessions;
    CreatingOwnElements = true;
}

OwnCreationSession::~OwnCreationSession()
{
    // Sessions may nest: with two running, the inner end takes the count from 2 to 1 and the flag
    // stays set until the outer one ends.
    if (--OwnCreationSessions == 0)
        CreatingOwnElements = false;
}

bool OwnCreationSession::Running() { return OwnCreationSessions > 0; }

void ResetElementEventRecord(ElementEventRec& record)
{
    record.code = -5;
    record.skirtMadeVisible = false;
    record.heads.Clear();
    record.parents.Clear();
    std::memset(&record.tranPars, 0, sizeof(record.tranPars));
    std::memset(&record.editPars, 0, sizeof(record.editPars));
}

void CaptureEditParams(ElementEventRec& record)
{
    API_ActTranPars& t = record.tranPars;
    EditParamsRec& e = record.editPars;
    std::memset(&t, 0, sizeof(t));
    std::memset(&e, 0, sizeof(e));
    e.typeID = APICode("GENE");
    // Carried edits change the dependent elements themselves; without the flag the host would
    // leave them and make edited copies.
    e.withDelete = true;
    // On failure the edit block keeps the kind GENE and the with-delete flag set above;
    // UpdateAfterTerrainEdit takes GENE as nothing to carry.
    if (ACAPI_Notify_GetTranParams(&t) != NoError) {
        std::memset(&t, 0, sizeof(t));
        return;
    }
    const API_Coord3D origin = Point(t.theOrigoX, t.theOrigoY, 0.0);
    switch (t.typeID) {
    case APIEdit_Drag:
        e.typeID = APICode("DRAG");
        // begC is still zero from the memset, so begC to endC is the displacement itself.
        e.endC = Point(t.theDispX, t.theDispY, t.theDispZ);
        break;
    case APIEdit_Rotate:
        e.typeID = APICode("ROTZ");
        e.origC = origin;
        // For an origin of (10, 5) and a quarter turn (cosine 0, sine 1), begC is (11, 5) and endC
        // is (10, 6).
        e.begC = Point(t.theOrigoX + 1.0, t.theOrigoY, 0.0);
        e.endC = Point(t.theOrigoX + t.theCosA, t.theOrigoY + t.theSinA, 0.0);
        break;
    case APIEdit_Mirror:
        // The host gives a point of the axis and the axis' unit direction.
        e.typeID = APICode("MIRR");
        e.begC = origin;
        e.endC = Point(t.theOrigoX + t.theAxeX, t.theOrigoY + t.theAxeY, 0.0);
        break;
    case APIEdit_Elevate:
    case APIEdit_VertStretch:
        e.typeID = APICode(t.typeID == APIEdit_Elevate ? "ELEV" : "VSTR");
        e.endC.z = t.theDispZ;
        break;
    case APIEdit_Stretch:
        e.typeID = APICode("STRE");
        e.begC = origin;
        e.endC = Point(t.theOrigoX + t.theDispX, t.theOrigoY + t.theDispY, 0.0);
        break;
    case APIEdit_Resize:
        e.typeID = APICode("RSIZ");
        e.origC = origin;
        e.ratio = t.theRatio;
        break;
    default:
        break;
    }
}

void ResetToolReadout(MV_ToolsPlt& palette)
{
    // The tool palette's read-out items: the Show Coordinates switch and the X, Y and Z texts.
    constexpr Int16 ReadoutSwitchItem = 8;
    constexpr Int16 ReadoutValueItems[] = {10, 12, 14};
    // The tracked state is cleared before the visibility test, so a hidden palette does not come
    // back with an old mesh.
    std::memset(&palette.trackedMesh, 0, sizeof(palette.trackedMesh));
    SetEmptyBox(palette.trackedBox);
    palette.trackedZMin = 0.0;
    palette.trackedZMax = 0.0;
    palette.tracking = false;
    palette.trackedOutline.Clear();
    if (!palette.IsVisible())
        return;
    ACAPI_Interface(APICode("INCA"));
    DGSetItemValLong(palette.dialogId, ReadoutSwitchItem, 0);
    DGUnitData unit;
    DGGetUnit(&unit);
    MV_String zero;
    FormatLengthWithUnit(zero, unit, 0.0, 6);
    // Stands in for the text when formatting left no buffer, so the item gets an empty string and
    // not null.
    const GS::UniChar none = 0;
    for (const Int16 item : ReadoutValueItems)
        DGSetItemText(palette.dialogId, item, zero.buffer != nullptr ? zero.buffer : &none);
}

namespace {

ElementEditCall& InstalledEditCall()
{
    // A local static exists from the first use on, so the call can be installed at any point of
    // start-up.
    static ElementEditCall call = nullptr;
    return call;
}

}  // namespace

void SetElementEditCall(ElementEditCall call) { InstalledEditCall() = call; }

bool ElementEditInstalled() { return InstalledEditCall() != nullptr; }

GSErrCode EditElementRefs(MV_List<API_Neig>& refs, const EditParamsRec& pars)
{
    constexpr GSErrCode MissingCall = GSErrCode(0x81060387);
    // Tested before the empty list: without an installed call even an empty list answers the
    // error. The count test then keeps refs[0] valid.
    if (InstalledEditCall() == nullptr)
        return MissingCall;
    if (refs.count == 0)
        return NoError;
    return InstalledEditCall()(&refs[0], refs.count, pars);
}
