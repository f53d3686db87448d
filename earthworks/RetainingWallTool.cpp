// earthworks/RetainingWallTool.cpp - the retaining-wall tool's operations: placing a wall on the
// terrain or along a road or plateau, the defaults, the edit of placed walls, the settings loop
// and the side click with its direction arrow.
#include "ObstacleCls.h"

#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "common/LibPartLookup.h"
#include "common/PointInput.h"
#include "common/StringLists.h"
#include "dialogs/RetainingWallDlgs.h"
#include "model/ParamExchange.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/HostCalls.h"

#include <cmath>
#include <cstring>

namespace {

constexpr Int32 MessageFindError = 10;     // "Error while finding data."
constexpr Int32 MessageDirectionError = 35;  // "Error while inserting direction"
constexpr Int32 MessageObjectError = 43;   // "Error while modifying/creating the object."
constexpr Int32 MessagePolygonOpen = 45;   // "The selected polygon must be open ..."
constexpr Int16 DirectionPrompt = 10;      // "Define the direction"
// The fields CopyChangedRetainingWallFields carries; 3 and 11 go through the element record.
constexpr Int16 CopiedReals[] = {0, 1, 2};
// Indices into the same twelve change flags the dialog fills; the number is at once the flag and
// the field number given to ShortField.
constexpr Int16 CopiedShorts[] = {4, 5, 6, 7, 8, 9};

// Built on the first call and kept, so the returned reference stays valid.
const MV_String& PartName()
{
    static const MV_String name("GX3_RETAINING_WALL", MV_EncodingSystem);
    return name;
}

// The path the direction arrow is drawn from while the side is being chosen.
const MV_List<MV_CoordLong>* ArrowPath = nullptr;

void DrawArrowLine(API_Coord a, API_Coord b)
{
    API_RubberLineType line{};
    line.start = API_Coord3D{a.x, a.y, 0.0};
    line.end = API_Coord3D{b.x, b.y, 0.0};
    line.drawMode = 1;
    ACAPI_Interface(APICode("DRLI"), &line, nullptr);
}

// The arrow from the path's first point, square to its first segment, towards the cursor's
// side; its size follows the zoom box (0.025 of its width).
GSErrCode DrawDirectionArrow(const API_RubberLineInfo* info)
{
    // Called without a path or with a single point there is no direction to draw, which is no
    // error for the running input.
    if (info == nullptr || ArrowPath == nullptr || ArrowPath->count < 2)
        return NoError;
    API_Box zoom{};
    // If the zoom box cannot be read, the size is 0 and the arrow shrinks to the first point.
    const double w =
        ACAPI_Database(APICode("GZOM"), &zoom, nullptr) == NoError ? 0.025 * std::fabs(zoom.xMax - zoom.xMin)
                                                                   : 0.0;
    const API_Coord p0{(*ArrowPath)[0].x, (*ArrowPath)[0].y};
    const API_Coord p1{(*ArrowPath)[1].x, (*ArrowPath)[1].y};
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0)
        return NoError;
    const API_Coord c{info->cursor.x, info->cursor.y};
    // The cross product of the segment and the cursor vector is positive on the left. For a path
    // from (0, 0) to (10, 0) and the cursor at (3, 5) it is 5 * 10 - 3 * 0 = 50, so left.
    // InputWallDirection uses the same test, so the arrow shows the side the click will give.
    const bool left = (c.y - p0.y) * dx - (c.x - p0.x) * dy > 0.0;
    // Unit vectors along the segment and towards the cursor's side.
    const API_Coord u{dx / length, dy / length};
    const API_Coord n = left ? API_Coord{-u.y, u.x} : API_Coord{u.y, -u.x};
    const auto at = [&](double along, double across) {
        return API_Coord{p0.x + along * u.x + across * n.x, p0.y + along * u.y + across * n.y};
    };
    // Shaft end, tip and the two ends of the head's base. For that path and a zoom box 40 wide, w
    // is 1: the shaft ends at (0, 1.1), the tip is at (0, 1.5) and the base runs from (0.2, 1.1)
    // to (-0.2, 1.1).
    const API_Coord x1 = at(0.0, 1.1 * w);
    const API_Coord x2 = at(0.0, 1.5 * w);
    const API_Coord x3 = at(0.2 * w, 1.1 * w);
    const API_Coord x4 = at(-0.2 * w, 1.1 * w);
    DrawArrowLine(p0, x1);
    DrawArrowLine(x3, x4);
    DrawArrowLine(x3, x2);
    DrawArrowLine(x4, x2);
    return NoError;
}

bool AnyChanged(const UInt8 (&flags)[12])
{
    for (const UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

}  // namespace

// Copies single fields and only flagged ones, so walls edited together keep the values in which
// they differ.
void CopyChangedRetainingWallFields(const UInt8 (&changed)[12], RetainingWallSettings& target,
                                    RetainingWallSettings& edited)
{
    for (const Int16 f : CopiedReals)
        if (changed[f] != 0)
            *target.RealField(f) = *edited.RealField(f);
    for (const Int16 f : CopiedShorts)
        if (changed[f] != 0)
            *target.ShortField(f) = *edited.ShortField(f);
}

ObstacleCls::ObstacleCls() { settings.SetDefaults(); }

ObstacleCls::~ObstacleCls()
{
    secondEdges.Clear();
    secondPoints.Clear();
    ResetBaseCls();
}

// Returns true when the user leaves the dialogs without accepting. It works on a copy of the
// settings, so in that case the settings, the flags and the thickness all stay as they were.
bool ObstacleCls::RetainingWallDialogLoop(bool editMode)
{
    UInt8 flags[12] = {};
    double t = WallThickness();
    RetainingWallSettings record = settings;
    if (RunRetainingWallSettingsPair(record, flags, t, editMode ? 1 : 0, headerMode, editedCount) != 0)
        return true;
    settings = record;
    std::memcpy(changed, flags, sizeof(changed));
    // The thickness is not part of the settings record: it belongs to the shared general data when
    // there is some, otherwise to this tool.
    if (general != nullptr)
        general->retainingWallThickness = t;
    else
        thickness = t;
    return false;
}

// Loads the stored defaults, lets the user edit them and writes them back only when accepted.
// Without a section the dialogs still run, but nothing is kept beyond this object.
void ObstacleCls::RetainingWallDefaults()
{
    headerMode = 1;
    if (section != nullptr)
        CopyRetainingWallSettings(settings, *section);
    if (!RetainingWallDialogLoop(false) && section != nullptr)
        CopyRetainingWallSettings(*section, settings);
}

// Lets the user click the side of the path on which the wall is to stand. False with `failed`
// unset means cancelled; with `failed` set it is an error to report.
bool ObstacleCls::InputWallDirection(bool& failed)
{
    failed = false;
    ArrowPath = &planVertices;
    API_Coord3D point{};
    API_Neig neig{};
    const GSErrCode err =
        InputPoint(&point, &neig, LocalString(StringList::Prompts, DirectionPrompt), nullptr,
                   nullptr, nullptr, nullptr, PointFilterNone, DrawDirectionArrow, nullptr, true);
    // Cleared before the result is looked at, so no exit leaves the callback a pointer into this
    // object.
    ArrowPath = nullptr;
    if (err != NoError) {
        failed = err != APIERR_CANCEL;
        return false;
    }
    if (planVertices.count < 2) {
        failed = true;
        return false;
    }
    const MV_CoordLong& p0 = planVertices[0];
    const MV_CoordLong& p1 = planVertices[1];
    // 1 is left of the first segment, 0 is right; a click exactly on its line gives 0. Only the
    // first segment counts, even where the path later bends.
    side = (p1.x - p0.x) * (point.y - p0.y) - (p1.y - p0.y) * (point.x - p0.x) > 0.0 ? 1 : 0;
    return true;
}

// What both placements share before their command: the part, the terrain and the open path,
// the dialogs and the side click. Continue means go on; any other value is the message.
constexpr Int32 Continue = -1;

// The data is checked before the dialogs, so the user does not fill them in for a path that cannot
// carry a wall. A result of 0 means the user backed out and the caller ends without a message.
// `pathError` is the message for an unreadable path, which differs between the two placements.
Int32 ObstacleCls::PrepareWallPlacement(const API_Element& polyline, const API_Element& terrain,
                                        Int32 pathError)
{
    if (!FindLibPartOrAsk(PartName(), &libPartIndex, true, MV_String("", MV_EncodingSystem),
                          ObjectLibPartType))
        return 0;
    // The polyline goes no further than this header, so it has to be set before the path is
    // loaded.
    inputHead = polyline.header;
    if (!LoadTerrain(*this, terrain, true))
        return MessageObjectError;
    if (!LoadPathPrims(*this))
        return pathError;
    if (closed)
        return MessagePolygonOpen;
    // One point makes no wall.
    if (planVertices.count < 2)
        return MessageObjectError;
    headerMode = 2;
    if (section != nullptr)
        CopyRetainingWallSettings(settings, *section);
    if (RetainingWallDialogLoop(false))
        return 0;
    // Accepted settings become the new defaults here, even if the side click is then cancelled.
    if (section != nullptr)
        CopyRetainingWallSettings(*section, settings);
    bool failed = false;
    if (!InputWallDirection(failed))
        return failed ? MessageDirectionError : 0;
    return Continue;
}

// The choices are made and the path is segmented before the command opens, so a cancelled
// placement never starts one. Inside, the faces come first because the object is created from
// them.
Int32 ObstacleCls::PlaceRetainingWallOnTerrain(const API_Element& polyline, const API_Element& terrain)
{
    const Int32 prepared = PrepareWallPlacement(polyline, terrain, MessageObjectError);
    if (prepared != Continue)
        return prepared;
    SegmentRetainingWallPath();
    const bool built = RunEarthworkCommand([&] {
        if (!BuildRetainingWallFaces() || !CreateRetainingWallObject())
            return false;
        RefreshContourLinesOf(terrainElement);
        return true;
    });
    return built ? 0 : MessageObjectError;
}

Int32 ObstacleCls::PlaceRetainingWall(const API_Element& polyline, const API_Element& terrain,
                                      const API_Element& object, Int32 kind)
{
    // RegisterObstacleBody enters the obstacle in this owner, so both fields must be set before
    // the command runs.
    owner = object;
    ownerKind = kind;
    const Int32 prepared = PrepareWallPlacement(polyline, terrain, MessageFindError);
    if (prepared != Continue)
        return prepared;
    ACAPI_Element_Select(nullptr, 0, false);
    SegmentRetainingWallPath();
    const bool built = RunEarthworkCommand([&] {
        if (!RegisterObstacleBody())
            return false;
        RefreshContourLinesOf(terrainElement);
        return true;
    });
    return built ? 0 : MessageObjectError;
}

// Takes the settings of the first wall as the dialog's starting values for all selected ones.
// Layer, name and pen are not among the exchanged parameters and come from the element itself. An
// empty list returns false with freshly reset settings.
bool ObstacleCls::ReadRetainingWallSettings(const MV_List<API_Element>& walls)
{
    settings = RetainingWallSettings();
    if (walls.count == 0)
        return false;
    const API_Element& first = walls[0];
    ObstacleLP lp(ElemKindRetainingWall);
    const bool read = WithElementParams(lp, first.header.guid, SiteObjectMemoMask,
                                        [&](API_ElementMemo&) {
                                            return ExchangeObstacleParams(lp, settings, LPRead);
                                        });
    if (!read)
        return false;
    settings.layer = UInt16(first.header.layer);
    GetElementIdString(settings.name, first);
    settings.pen3D = UInt16(first.object.pen);
    return true;
}

// Without a changed flag nothing is touched and the edit counts as done. The first wall that fails
// ends the loop with false, which the surrounding command receives.
bool ObstacleCls::ApplyRetainingWallEdits(const MV_List<API_Element>& walls)
{
    if (!AnyChanged(changed))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    CreatingOwnElements = true;
    // The record gets layer and pen for every wall, but the mask, built from flags 11 and 3,
    // decides what the change takes over from it.
    const API_Element mask = TripleEditMask(changed[11] != 0, changed[3] != 0);
    for (Int32 i = 0; i < walls.count; ++i) {
        API_Element record = walls[i];
        record.header.layer = Int16(settings.layer);
        record.object.pen = Int16(settings.pen3D);
        API_ElementMemo memo;
        if (GetElementMemoAll(memo, record) != NoError || memo.params == nullptr) {
            DisposeElemMemo(&memo);
            return false;
        }
        MV_String id = settings.name;
        SetMemoElementIdText(memo, id);
        ObstacleLP lp(ElemKindRetainingWall);
        lp.params.Attach(memo.params);
        RetainingWallSettings own;
        // Each wall's own parameters are read first, the changed fields laid over them and the
        // whole set written back. With only flag 4 set, field 4 takes the dialog's value and the
        // others keep the wall's own.
        bool ok = ExchangeObstacleParams(lp, own, LPRead);
        if (ok) {
            CopyChangedRetainingWallFields(changed, own, settings);
            ok = ExchangeObstacleParams(lp, own, LPWrite);
        }
        lp.params.Attach(nullptr);
        API_Elem_Head head = record.header;
        ok = ok && ACAPI_Element_ChangeParameters(&head, 1, &record, &memo, &mask) == NoError;
        DisposeElemMemo(&memo);
        if (!ok)
            return false;
    }
    return true;
}

Int32 ObstacleCls::EditRetainingWalls(const MV_List<API_Element>& walls)
{
    editedCount = walls.count;
    // Reading, dialog and change are handed over as three steps. They share this object's state:
    // the first fills `settings`, the second changes it and sets `changed`, and the third relies
    // on both.
    return EditTripleObjects([&] { return ReadRetainingWallSettings(walls); },
                             [&] {
                                 headerMode = 3;
                                 return RetainingWallDialogLoop(true) ? 1 : 0;
                             },
                             [&] { return RunEarthworkCommand([&] { return ApplyRetainingWallEdits(walls); }); });
}
