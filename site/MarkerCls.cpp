// site/MarkerCls.cpp - the marker tool: point markers of a story's survey points, level markers
// (single spot heights and grids over a terrain), the editing of placed markers and the update
// of a level marker after its terrain changed.
#include "site/MarkerCls.h"

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/LibPartLookup.h"
#include "common/PointInput.h"
#include "common/ProcessWindow.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/DialogServices.h"
#include "dialogs/MarkerDlgs.h"
#include "model/ArrayParams.h"
#include "model/Collection.h"
#include "model/ObjectParamExchange.h"
#include "model/SettingsHostDefaults.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/EdgeTests.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/Geometry.h"
#include "terrain/HelperSlabs.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr Int32 MessageFindError = 10;     // "Error while finding data."
constexpr Int32 MessagePointError = 12;    // "Error specifying point."
constexpr Int32 MessageDatabaseError = 42; // "Error while modifying database."
constexpr Int32 MessageObjectError = 43;   // "Error while modifying/creating the object."
constexpr Int32 MessageOutside = 47;       // "Click on a point inside the terrain selected."
constexpr Int32 MessageBadGrid = 26;       // "Error while calculating altitudes."
constexpr GSErrCode InputCancelled = GSErrCode(0x81060003);
constexpr Int16 PointPromptEntry = 5;      // "Define the point"
constexpr Int16 ProgressTitleEntry = 4;    // "No Title"
constexpr Int16 QuestionEntry = 96;        // "The number of spot heights ... amount to "
constexpr Int16 QuestionTailEntry = 97;    // ". Do you want to continue?"
constexpr Int16 YesEntry = 98;
constexpr Int16 NoEntry = 99;
constexpr double EdgeTolerance = 1e-7;
// The layer sits in the element header and not among the object's parameters, so the copying of
// changed fields treats this index apart.
constexpr Int32 MarkerLayerField = 1;

// The marker parameters written by name.
constexpr Int32 StepXParam = 9, StepYParam = 10, MatrixParam = 11;
constexpr Int32 SingleLevelParam = 12, CodeParam = 13, CommentParam = 14;
constexpr Int32 ShowLevelParam = 15, ShowCodeParam = 16, ShowCommentParam = 17;
constexpr Int32 OffsetXParam = 22, OffsetYParam = 23, OffsetZParam = 24;

bool AnyChanged(const UInt8 (&flags)[MarkerFieldCount])
{
    for (const UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

bool FloorPlanCurrent() { return IsFloorPlanWindow() || SwitchToFloorPlan() == NoError; }

// The edge test comes first, so a point on the border within EdgeTolerance counts as on the
// terrain whatever the inside test would answer for it.
bool OnTerrain(const MV_Poly& outline, API_Coord p)
{
    return FindPolyEdgeAtPoint(outline, p, &EdgeTolerance) >= 1 || PointInPolygon(outline, p);
}

// The terrain's height at a point on or inside its outline, through a helper slab's square hole
// with the point as its first corner, turned into the terrain. False when the probe fails.
bool HeightOnTerrain(BaseCls& tool, const MV_Poly& outline, API_Coord p, double& height)
{
    return ProbePointHeight(tool.terrainElement, tool.lowestZ, tool.highestZ, p, &outline, nullptr,
                            height) == 1;
}

// The lattice value on or after from that the loops of the layout reach, as a count of steps.
bool FitAxis(double anchor, double low, double high, double step, double& origin, double& count)
{
    if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(anchor))
        return false;
    // The first lattice value below low, then the nodes up to one past high.
    const double back = anchor < low ? 0.0 : std::floor((anchor - low) / step) + 1.0;
    // With anchor 10, low 0 and step 4, back is floor(2.5) + 1 = 3 and the origin is -2, so the
    // first node lies just outside the low side and the lattice still passes through the anchor.
    // An anchor already below low is taken as the origin itself.
    origin = anchor - back * step;
    while (origin >= low)  // rounding of the product
        origin -= step;
    // With high 25 and origin -2 the count is floor(6.75) + 2 = 8, giving nodes from -2 to 26, the
    // last one past high.
    count = high >= origin ? std::floor((high - origin) / step) + 2.0 : 1.0;
    // If rounding made the quotient too large, even the last node but one would lie past high; one
    // node is then dropped.
    if (count > 1.0 && origin + (count - 2.0) * step > high)
        count -= 1.0;
    return std::isfinite(origin) && std::isfinite(count);
}

// The flag chains the writes: once one has failed, later calls do nothing and ok stays false, so a
// caller may test it once at the end.
void SetShortParam(MarkerLP& lp, Int32 index, Int16 value, bool& ok)
{
    ok = ok && lp.ExchangeShort(value, index, LPWrite);
}

void SetRealParam(MarkerLP& lp, Int32 index, double value, bool& ok)
{
    ok = ok && lp.ExchangeReal(value, index, LPWrite);
}

void SetTextParam(MarkerLP& lp, Int32 index, const MV_String& value, bool& ok)
{
    MV_String text = value;
    ok = ok && lp.ExchangeString(text, index, LPWrite);
}

}  // namespace

// Lays a lattice over the box that passes through the anchor; box holds the low x and y at 0 and 1
// and the high ones at 3 and 4. The caller's grid is written only when the layout succeeds, so a
// refused step leaves it as it was.
MarkerGridLayout LayOutMarkerGrid(const double box[6], API_Coord anchor, double stepX,
                                  double stepY, MarkerGrid& grid)
{
    double columns = 0.0, rows = 0.0;
    MarkerGrid laid;
    if (!FitAxis(anchor.x, box[0], box[3], stepX, laid.x0, columns) ||
        !FitAxis(anchor.y, box[1], box[4], stepY, laid.y0, rows))
        return MarkerGridLayout::BadStep;
    // The product is tested in doubles before the conversion to Int32: 50000 by 50000 nodes make
    // 2.5e9, above 2147483647, and are refused. Later code can therefore multiply columns by rows
    // in Int32 without overflow.
    if (columns * rows > double(std::numeric_limits<Int32>::max()))
        return MarkerGridLayout::TooManyNodes;
    laid.columns = Int32(columns);
    laid.rows = Int32(rows);
    grid = laid;
    return MarkerGridLayout::Laid;
}

MV_String PointMarkerLabel(const MV_String& code, Int32 number)
{
    char digits[16];
    // Pads to five digits, so code A with number 42 becomes A 00042; longer numbers are kept
    // whole, and 16 characters hold the longest Int32 with its sign.
    std::snprintf(digits, sizeof(digits), "%05d", int(number));
    MV_String label = code;
    label += MV_String(" ");
    label += MV_String(digits);
    return label;
}

// Moves over only the flagged fields, so a marker keeps its own values for the rest. The layer is
// passed over here because ChangeMarker puts it into the element header.
void CopyChangedMarkerFields(const UInt8 (&changed)[MarkerFieldCount], MarkerSettings& target,
                             const MarkerSettings& source)
{
    for (Int16 i = 0; i < Int16(MarkerFieldCount); ++i) {
        if (changed[i] == 0 || i == MarkerLayerField)
            continue;
        // The field index decides the type of the value: 7 is the font, 3, 5, 8, 13 and 14 are
        // reals, and the others go through the short accessors. A field added later has to be
        // placed in the branch of its type.
        if (i == 7)
            target.font = source.font;
        else if (i == 3 || i == 5 || i == 8 || i == 13 || i == 14)
            target.SetReal(i, source.GetReal(i));
        else
            target.SetShort(i, UInt16(source.GetShort(i)));
    }
}

void ClearMarkerSettings(MarkerSettings& settings)
{
    // The type is saved across the reset, because the fresh settings would replace it.
    const UInt16 type = settings.markerType;
    settings = MarkerSettings();
    settings.markerType = type;
}

MarkerCls::MarkerCls() { settings.SetDefaults(GetDefaultTextFontName()); }

// Returns 0 when the dialog is accepted and 1 when it is not. The dialog edits copies, so settings
// and changed keep their earlier contents unless it is accepted.
Int32 MarkerCls::MarkerDialogLoop(bool levelMarkers, bool multiEdit, bool pointOnly,
                                  Int16 headerMode)
{
    MarkerSettings record = settings;
    UInt8 flags[MarkerFieldCount] = {};
    if (RunMarkerSettingsPair(record, flags, levelMarkers, multiEdit, pointOnly, headerMode,
                              editedCount) != 0)
        return 1;
    settings = record;
    std::memcpy(changed, flags, sizeof(changed));
    return 0;
}

// --- creation ------------------------------------------------------------------------------------

bool MarkerCls::PrepareMarkerRecord(Int32 partIndex, Int16 story, API_Coord position,
                                    API_Element& element, API_ElementMemo& memo)
{
    // The library part's defaults supply the element and the parameter memo. From success on the
    // caller holds the memo and has to dispose of it if a later parameter write fails.
    if (!GetPartObjectDefaults(partIndex, element, memo))
        return false;
    element.header.typeID = API_ObjectID;
    element.header.layer = Int16(settings.layer);
    element.header.floorInd = story;
    element.object.useObjPens = true;
    element.object.useObjLtypes = true;
    element.object.useObjMaterials = true;
    element.object.reflected = false;
    element.object.fixedSize = true;
    element.object.libInd = partIndex;
    element.object.xRatio = 1.0;
    element.object.yRatio = 1.0;
    element.object.offset = API_Coord{0.0, 0.0};
    element.object.angle = 0.0;
    element.object.level = 0.0;
    element.object.pos = position;
    return true;
}

// Takes a filled record and memo to the database. The tag is written after the creation because it
// belongs to the created element, and its kind is what CollectTaggedElements later searches for.
bool MarkerCls::CreateMarker(API_Element& element, API_ElementMemo& memo, Int32 kind)
{
    if (CreateElementSafe(&element, &memo, true) != NoError)
        return false;
    ACAPI_Element_AttachObserver(element.header.guid);
    ElemInfo info;
    ResetElemInfo(info);
    return WriteElemTag(info, kind, element.header);
}

// One object stands for the points of a whole story: it sits at (0, 0), and the coordinates, codes
// and comments go into its parameters as lists in the same order. With no points it makes nothing
// and still succeeds, which lets PlacePointMarkers go on to delete the old markers.
bool MarkerCls::CreatePointMarkerObject()
{
    if (markerCoords.count == 0)
        return true;
    const Int32 story = GetCurrentStoryIndex();
    API_Element element;
    API_ElementMemo memo;
    if (!PrepareMarkerRecord(markerPartIndex, Int16(story), API_Coord{0.0, 0.0}, element, memo))
        return false;
    MarkerPtLP lp;
    lp.params.Attach(memo.params);
    const bool written = ExchangeMarkerPtParams(lp, settings, LPWrite, importOffset) &&
                         ExchangeMarkerCodes(lp, markerLabels, LPWrite) &&
                         ExchangeMarkerCoordinates(lp, markerCoords, LPWrite) &&
                         ExchangeMarkerComments(lp, markerComments, LPWrite);
    // The parameter handle belongs to the memo, so lp lets go of it before the memo is disposed of
    // or handed to CreateMarker.
    lp.params.Attach(nullptr);
    if (!written) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    return CreateMarker(element, memo, ElemKindPointMarker);
}

// Replaces the point markers of the current story by one new object built from the story's tagged
// points. Stopping at the library part search or at the dialog returns 0 before any element is
// changed.
Int32 MarkerCls::PlacePointMarkers()
{
    const Int32 story = GetCurrentStoryIndex();
    if (!FloorPlanCurrent())
        return MessageDatabaseError;
    if (!FindLibPartOrAsk(MV_String("GX3_POINT_MARKER", MV_EncodingSystem), &markerPartIndex,
                          true, MV_String("", MV_EncodingSystem), ObjectLibPartType))
        return 0;
    if (section != nullptr)
        settings = *section;
    if (MarkerDialogLoop(false, false, false, DialogHeader_Creation) != 0)
        return 0;
    if (section != nullptr)
        *section = settings;
    MV_List<API_Element> markers;
    MV_List<API_Element> points;
    if (!CollectTaggedElements(ElemKindPointMarker, API_ObjectID, true, markers) ||
        !CollectTaggedElements(ElemKindPoint, API_HotspotID, true, points))
        return MessageFindError;
    // The old markers are gathered before the new one exists, so the deletion below cannot catch
    // the new object.
    MV_List<API_Element> storyMarkers;
    for (Int32 i = 0; i < markers.count; ++i)
        if (markers[i].header.floorInd == story)
            storyMarkers.Insert(markers[i], -1);
    markerCoords.Clear();
    markerLabels.Clear();
    markerComments.Clear();
    for (Int32 i = 0; i < points.count; ++i) {
        const API_Element& p = points[i];
        ElemInfo info;
        if (p.header.floorInd != story || !ReadElemTagFields(info, ElemKindPoint, p, true))
            continue;
        // The three lists are filled together, one entry per point, so that an index means the
        // same point in each of them.
        markerLabels.Insert(PointMarkerLabel(info.code, info.pointNumber), -1);
        markerCoords.Insert(API_Coord3D{p.hotspot.pos.x, p.hotspot.pos.y, info.height}, -1);
        markerComments.Insert(info.comment, -1);
    }
    // The new object is made before the old ones are deleted, within one command, so a failed
    // creation does not reach the deletion.
    const bool done = RunRolledBackCommand([&] {
        CreatingOwnElements = true;
        return CreatePointMarkerObject() && DeleteElements(storyMarkers) == NoError;
    });
    return done ? 0 : MessageObjectError;
}

bool MarkerCls::WriteTerrainOffsets(MarkerLP& lp)
{
    bool ok = true;
    SetRealParam(lp, OffsetXParam, terrainInfo.value1, ok);
    SetRealParam(lp, OffsetYParam, terrainInfo.value2, ok);
    SetRealParam(lp, OffsetZParam, terrainInfo.value3, ok);
    return ok;
}

// Expects point to hold the clicked position with the probed height in z. Zero steps and matrix 0
// mark the object as a single height; RecomputeMarkers reads the matrix value to tell it from a
// grid.
bool MarkerCls::CreateSingleLevelMarker()
{
    API_Element element;
    API_ElementMemo memo;
    if (!PrepareMarkerRecord(markerPartIndex, terrainElement.header.floorInd,
                             API_Coord{point.x, point.y}, element, memo))
        return false;
    MarkerLP lp;
    lp.params.Attach(memo.params);
    bool ok = ExchangeMarkerParams(lp, settings, LPWrite);
    SetRealParam(lp, StepXParam, 0.0, ok);
    SetRealParam(lp, StepYParam, 0.0, ok);
    SetShortParam(lp, MatrixParam, 0, ok);
    SetRealParam(lp, SingleLevelParam, point.z, ok);
    SetTextParam(lp, CodeParam, MV_String(""), ok);
    SetTextParam(lp, CommentParam, MV_String(""), ok);
    SetShortParam(lp, ShowLevelParam, 1, ok);
    SetShortParam(lp, ShowCodeParam, 0, ok);
    SetShortParam(lp, ShowCommentParam, 0, ok);
    ok = ok && WriteTerrainOffsets(lp);
    lp.params.Attach(nullptr);
    if (!ok) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    return CreateMarker(element, memo, ElemKindLevelMarker);
}

// Fills gridHeights row by row, so the node in column c of row r has index r * columns + c. Needs
// the grid laid out and the terrain loaded. A node off the terrain, or one whose probe fails, gets
// MarkerNoHeight and so keeps its place in the order.
void MarkerCls::ComputeLevelMarkerGrid(const MV_Poly& outline)
{
    gridHeights.Clear();
    ProcessWindow progress(1);
    progress.StartPhase(LocalString(StringList::DialogTexts, ProgressTitleEntry),
                        grid.columns * grid.rows);
    const PolygonPointIndex index(outline, EdgeTolerance);
    for (Int32 r = 0; r < grid.rows; ++r) {
        for (Int32 c = 0; c < grid.columns; ++c) {
            progress.Advance();
            // Nodes are computed from the origin and not by adding step after step, so rounding
            // does not pile up: origin -2, step 4 and column 3 give 10.
            const API_Coord node{grid.x0 + c * settings.distance1, grid.y0 + r * settings.distance2};
            double height = 0.0;
            const bool inside = index.FindEdge(node) >= 1 || index.TestPoint(node) >= 0;
            gridHeights.Insert(inside && HeightOnTerrain(*this, outline, node, height)
                                 ? height
                                 : MarkerNoHeight, -1);
        }
    }
}

// The object sits at the first node, while the clicked anchor is stored as its point reference.
// RecomputeMarkers needs that anchor to lay the lattice through the same point after the terrain
// box has changed.
bool MarkerCls::CreateLevelMarkerGrid(const MV_Poly& outline)
{
    API_Element element;
    API_ElementMemo memo;
    if (!PrepareMarkerRecord(markerPartIndex, terrainElement.header.floorInd,
                             API_Coord{grid.x0, grid.y0}, element, memo))
        return false;
    ComputeLevelMarkerGrid(outline);
    MarkerLP lp;
    lp.params.Attach(memo.params);
    bool ok = ExchangeMarkerParams(lp, settings, LPWrite);
    SetRealParam(lp, StepXParam, settings.distance1, ok);
    SetRealParam(lp, StepYParam, settings.distance2, ok);
    SetShortParam(lp, MatrixParam, 1, ok);
    SetShortParam(lp, ShowLevelParam, 1, ok);
    SetShortParam(lp, ShowCodeParam, 0, ok);
    SetShortParam(lp, ShowCommentParam, 0, ok);
    Int32 rows = grid.rows, columns = grid.columns;
    API_Coord anchor{point.x, point.y};
    ok = ok && ExchangeMarkerLevels(lp, gridHeights, rows, columns, LPWrite) &&
         ExchangeMarkerPointRef(lp, anchor, LPWrite) && WriteTerrainOffsets(lp);
    lp.params.Attach(nullptr);
    if (!ok) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    return CreateMarker(element, memo, ElemKindLevelMarker);
}

// Asks until a point on the terrain is clicked, which is left in point with z still 0. On false,
// message is 0 for a cancelled input and the point error otherwise. A click outside shows a
// message, if a handler is set, and asks again.
bool MarkerCls::AskPointOnTerrain(const MV_Poly& outline, Int32* message)
{
    const MV_String prompt = LocalString(StringList::Prompts, PointPromptEntry);
    for (;;) {
        API_Coord3D clicked{};
        API_Neig neig{};
        const GSErrCode err = InputPoint(&clicked, &neig, prompt, nullptr, nullptr, nullptr,
                                         nullptr, PointFilterNone, nullptr, nullptr, false);
        if (err != NoError) {
            *message = err == InputCancelled ? 0 : MessagePointError;
            return false;
        }
        if (OnTerrain(outline, API_Coord{clicked.x, clicked.y})) {
            point = API_Coord3D{clicked.x, clicked.y, 0.0};
            return true;
        }
        if (showMessage != nullptr)
            showMessage(MessageOutside);
    }
}

// Places one marker per click until the input is cancelled or something fails. Each marker has its
// own command, so ending the loop leaves the earlier ones in place.
Int32 MarkerCls::PlaceSingleLevelMarkers(const MV_Poly& outline)
{
    OwnCreationSession session;
    for (;;) {
        Int32 message = 0;
        if (!AskPointOnTerrain(outline, &message))
            return message;
        const bool made = RunRolledBackCommand([&] {
            CreatingOwnElements = true;
            double height = 0.0;
            if (!HeightOnTerrain(*this, outline, API_Coord{point.x, point.y}, height))
                return false;
            point.z = height;
            return FloorPlanCurrent() && CreateSingleLevelMarker();
        });
        if (!made)
            return MessageObjectError;
    }
}

Int32 MarkerCls::PlaceLevelMarkerGrid(const MV_Poly& outline)
{
    Int32 message = 0;
    if (!AskPointOnTerrain(outline, &message))
        return message;
    const MarkerGridLayout layout =
        LayOutMarkerGrid(terrainBox, API_Coord{point.x, point.y}, settings.distance1,
                         settings.distance2, grid);
    if (layout != MarkerGridLayout::Laid)
        return MessageBadGrid;
    // Declining makes the body return false just as a failure does; the flag keeps a refusal from
    // being reported as an error.
    bool declined = false;
    const bool made = RunRolledBackCommand([&] {
        if (!AskToLayOutMarkerGrid(grid)) {
            declined = true;
            return false;
        }
        CreatingOwnElements = true;
        return CreateLevelMarkerGrid(outline);
    });
    return made || declined ? 0 : MessageObjectError;
}

// The order matters: the terrain's story is brought up before its data is loaded, and the outline
// is taken only once the dialog has been accepted. distancePair then chooses between a grid and
// single heights.
Int32 MarkerCls::PlaceLevelMarkers(const API_Element& terrain)
{
    if (Is3DWindowCurrent())
        ACAPI_Element_Select(nullptr, 0, false);
    if (!FloorPlanCurrent())
        return MessageDatabaseError;
    if (!FindLibPartOrAsk(MV_String("GX3_LEVEL_MARKER", MV_EncodingSystem), &markerPartIndex,
                          true, MV_String("", MV_EncodingSystem), ObjectLibPartType))
        return 0;
    if (!GoToStory(terrain.header.floorInd))
        return MessageDatabaseError;
    ACAPI_Element_Select(nullptr, 0, false);
    if (!LoadTerrain(*this, terrain, true))
        return MessageObjectError;
    if (section != nullptr)
        settings = *section;
    if (MarkerDialogLoop(true, false, false, DialogHeader_Creation) != 0)
        return 0;
    if (section != nullptr)
        *section = settings;
    MV_Poly outline;
    if (!outline.SetFromElement(terrain.header, 1))
        return MessageObjectError;
    return settings.distancePair != 0 ? PlaceLevelMarkerGrid(outline)
                                      : PlaceSingleLevelMarkers(outline);
}

// The count is multiplied in 64 bits and includes nodes that may turn out to lie off the terrain.
// Only answer 2, the second button, counts as a no.
bool AskToLayOutMarkerGrid(const MarkerGrid& grid)
{
    char count[32];
    std::snprintf(count, sizeof(count), "%lld", static_cast<long long>(grid.columns) * grid.rows);
    MV_String text = LocalString(StringList::DialogTexts, QuestionEntry);
    text += MV_String(count);
    text += LocalString(StringList::DialogTexts, QuestionTailEntry);
    const MV_String none("");
    return ShowAlertButtons(DG_INFORMATION, none, text, none,
                            LocalString(StringList::DialogTexts, YesEntry),
                            LocalString(StringList::DialogTexts, NoEntry), none) != 2;
}

// --- editing ---------------------------------------------------------------------------------------

bool MarkerCls::ReadSelectedMarkerSettings(const MV_List<API_Element>& levelMarkers,
                                           const MV_List<API_Element>& pointMarkers)
{
    // The dialog will show the values of the first marker, and level markers go before point
    // markers when both are selected. The layer is taken from the header afterwards, as the
    // parameter exchange does not supply it.
    settings = MarkerSettings();
    const bool level = levelMarkers.count > 0;
    const API_Element* first = level ? &levelMarkers[0] : pointMarkers.count > 0 ? &pointMarkers[0] : nullptr;
    if (first == nullptr)
        return false;
    bool read = false;
    if (level) {
        MarkerLP lp;
        read = WithElementParams(lp, first->header.guid, APIMemoMask_AddPars, [&](API_ElementMemo&) {
            return ExchangeMarkerParams(lp, settings, LPRead);
        });
    } else {
        MarkerPtLP lp;
        read = WithElementParams(lp, first->header.guid, APIMemoMask_AddPars, [&](API_ElementMemo&) {
            return ExchangeMarkerPtParams(lp, settings, LPRead, importOffset);
        });
    }
    if (read)
        settings.layer = UInt16(first->header.layer);
    return read;
}

namespace {

// Reads the object's settings through its exchange, merges the changed fields and writes them
// back with the element record under the mask.
template <typename LP, typename Exchange>
bool ChangeMarker(API_Element element, const API_Element& mask, const MarkerSettings& edited,
                  const UInt8 (&changed)[MarkerFieldCount], Exchange exchange)
{
    element.header.layer = Int16(edited.layer);
    LP lp;
    return WithElementParams(lp, element.header.guid, APIMemoMask_AddPars, [&](API_ElementMemo& memo) {
        // The marker's own settings are read first, so fields the user left alone keep their
        // differing values across a selection.
        MarkerSettings own;
        if (!exchange(lp, own, LPRead))
            return false;
        CopyChangedMarkerFields(changed, own, edited);
        if (!exchange(lp, own, LPWrite))
            return false;
        API_Elem_Head head = element.header;
        return ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &mask) == NoError;
    });
}

}  // namespace

bool MarkerCls::ApplyMarkerEdits(const MV_List<API_Element>& levelMarkers,
                                 const MV_List<API_Element>& pointMarkers)
{
    if (!AnyChanged(changed))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    API_Element mask;
    // Zero bytes leave a field alone and 0xFF bytes let it change, so the layer is written only
    // when its flag is set; the other settings travel in the memo.
    std::memset(&mask, 0, sizeof(mask));
    if (changed[MarkerLayerField] != 0)
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
    for (Int32 i = 0; i < levelMarkers.count; ++i)
        if (!ChangeMarker<MarkerLP>(levelMarkers[i], mask, settings, changed,
                                    [](MarkerLP& lp, MarkerSettings& s, Int16 d) {
                                        return ExchangeMarkerParams(lp, s, d);
                                    }))
            return false;
    const API_Coord offset = importOffset;
    for (Int32 i = 0; i < pointMarkers.count; ++i)
        if (!ChangeMarker<MarkerPtLP>(pointMarkers[i], mask, settings, changed,
                                      [&offset](MarkerPtLP& lp, MarkerSettings& s, Int16 d) {
                                          return ExchangeMarkerPtParams(lp, s, d, offset);
                                      }))
            return false;
    return true;
}

// The dialog starts from the values of the first selected marker; cancelling it or changing
// nothing returns 0 without opening a command.
Int32 MarkerCls::EditMarkers(const MV_List<API_Element>& levelMarkers,
                             const MV_List<API_Element>& pointMarkers)
{
    if (!FloorPlanCurrent())
        return MessageDatabaseError;
    if (!ReadSelectedMarkerSettings(levelMarkers, pointMarkers))
        return MessageObjectError;
    const bool pointOnly = pointMarkers.count > 0 && levelMarkers.count == 0;
    if (MarkerDialogLoop(false, true, pointOnly, DialogHeader_Editing) != 0)
        return 0;
    if (!AnyChanged(changed))
        return 0;
    const bool done = RunRolledBackCommand([&] { return ApplyMarkerEdits(levelMarkers, pointMarkers); });
    return done ? 0 : MessageObjectError;
}

// --- the update ----------------------------------------------------------------------------------

Int32 MarkerCls::RecomputeMarkers(const API_Element& terrain, const API_Element& levelMarker)
{
    ACAPI_Element_Select(nullptr, 0, false);
    // These two carry the reason for a false body out of the command: a refused layout returns its
    // own message, a declined question returns 0, and other failures become the object error.
    Int32 refused = 0;
    bool unchanged = false;
    const bool done = RunRolledBackCommand([&] {
        MarkerLP lp;
        return WithElementParams(lp, levelMarker.header.guid, APIMemoMask_AddPars, [&](API_ElementMemo& memo) {
            MV_Poly outline;
            if (!LoadTerrain(*this, terrain, true) || !outline.SetFromElement(terrain.header, 1))
                return false;
            Int16 matrix = 0;
            if (!lp.ExchangeShort(matrix, MatrixParam, LPRead))
                return false;
            API_Element element = levelMarker;
            API_Elem_Head head = element.header;
            API_Element none;
            // With a zero mask no field of the element record is changed; only the parameters in
            // the memo are written.
            std::memset(&none, 0, sizeof(none));
            if (matrix == 0) {
                point = API_Coord3D{element.object.pos.x, element.object.pos.y, 0.0};
                // A marker whose point no longer lies on the terrain has no height to show, so it
                // is deleted, and a successful deletion counts as a successful update.
                if (!OnTerrain(outline, API_Coord{point.x, point.y}))
                    return ACAPI_Element_Delete(&head, 1) == NoError;
                double height = 0.0;
                if (!HeightOnTerrain(*this, outline, API_Coord{point.x, point.y}, height) ||
                    !FloorPlanCurrent())
                    return false;
                if (!lp.ExchangeReal(height, SingleLevelParam, LPWrite))
                    return false;
                return ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &none) == NoError;
            }
            // The grid path takes its steps from the object itself and not from the last dialog;
            // ComputeLevelMarkerGrid later reads them from settings.
            ClearMarkerSettings(settings);
            API_Coord anchor{};
            if (!ExchangeMarkerPointRef(lp, anchor, LPRead) ||
                !lp.ExchangeReal(settings.distance1, StepXParam, LPRead) ||
                !lp.ExchangeReal(settings.distance2, StepYParam, LPRead))
                return false;
            point = API_Coord3D{anchor.x, anchor.y, 0.0};
            if (!OnTerrain(outline, anchor))
                return ACAPI_Element_Delete(&head, 1) == NoError;
            // Steps edited on the object are checked again before anything is asked.
            if (LayOutMarkerGrid(terrainBox, anchor, settings.distance1, settings.distance2, grid) !=
                MarkerGridLayout::Laid) {
                refused = MessageBadGrid;
                return false;
            }
            if (!AskToLayOutMarkerGrid(grid)) {
                unchanged = true;
                return false;
            }
            ComputeLevelMarkerGrid(outline);
            if (!FloorPlanCurrent())
                return false;
            Int32 rows = grid.rows, columns = grid.columns;
            if (!ExchangeMarkerLevels(lp, gridHeights, rows, columns, LPWrite))
                return false;
            if (ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &none) != NoError)
                return false;
            API_Element moved;
            // The parameter write above altered the element, so its current record is fetched
            // before the position is changed in a second call.
            if (GetElementByGuid(moved, element.header.guid) != NoError)
                return false;
            // The first node follows the terrain box: with anchor 10 and step 4, a low side moving
            // from 0 to -5 makes back 4 and moves the origin from -2 to -6. Without this move the
            // new heights would no longer match the object's position.
            moved.object.pos = API_Coord{grid.x0, grid.y0};
            API_Element mask;
            std::memset(&mask, 0, sizeof(mask));
            std::memset(&mask.object.pos, 0xFF, sizeof(mask.object.pos));
            return ACAPI_Element_Change(&moved, &mask, nullptr, 0, true) == NoError;
        });
    });
    if (done || unchanged)
        return 0;
    return refused != 0 ? refused : MessageObjectError;
}
