// earthworks/WallCls.cpp - the wall tool: placement along a draped polyline, the defaults, the
// dialog loop, the editing of placed walls, their update after a terrain edit, and the hook that
// unlinks the walls a user copies.
#include "WallCls.h"

#include "CutFillResult.h"

#include "common/ElementCreation.h"
#include "common/LibPartLookup.h"
#include "dialogs/WallDlgs.h"
#include "model/ArrayParams.h"
#include "model/ParamExchange.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"
#include "terrain/Geometry.h"
#include "terrain/HelperSlabs.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ModelCalls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr Int32 MessageObjectError = 43;  // "Error while modifying/creating the object."
constexpr Int32 MessageClosedPolygon = 45;  // "The selected polygon must be open ..."
// The fields a multi-edit merges from the dialogs; 8 and 9 go other ways.
constexpr Int16 MergedFields[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11};
// The host's answer when the two elements have no link between them.
constexpr GSErrCode NoSuchLink = GSErrCode(0x810600DF);
// A mitre longer than this many thicknesses makes a turn too sharp for the wall's band.
constexpr double MitreLimit = 20.0;
// Points of every chord checked against the terrain's outline, its ends included.
constexpr Int32 ChordSamples = 8;

bool AnyModified(const UInt8 (&flags)[WallFieldCount])
{
    return std::any_of(std::begin(flags), std::end(flags), [](UInt8 f) { return f != 0; });
}

bool IsNullGuid(const API_Guid& guid)
{
    static const API_Guid null{};
    return std::memcmp(&guid, &null, sizeof(guid)) == 0;
}

void AppendPoint(MV_List<MV_Coord3DLong>& line, API_Coord c)
{
    line.Insert(MV_Coord3DLong{c.x, c.y, 0.0, 0}, -1);
}

// The angle from a to b in the arc's sense through the angle m: positive counter-clockwise.
double ArcSweep(double a, double m, double b)
{
    const double turn = 2.0 * std::numbers::pi;
    const auto ccw = [turn](double from, double to) {
        double d = std::fmod(to - from, turn);
        return d < 0.0 ? d + turn : d;
    };
    const double sweep = ccw(a, b);
    return ccw(a, m) < sweep ? sweep : sweep - turn;
}

// The line's plan points and every chord between them lie on the terrain's outline or inside.
bool LineOnTerrain(const BaseCls& tool, const MV_List<MV_Coord3DLong>& line)
{
    MV_Poly outline;
    if (!outline.SetFromElement(tool.terrainElement.header, 1))
        return false;
    const double tol = CoordTolerance;
    for (Int32 i = 0; i < line.count; ++i) {
        const Int32 next = i + 1 < line.count ? i + 1 : i;
        for (Int32 k = 0; k <= (next == i ? 0 : ChordSamples); ++k) {
            const double t = double(k) / ChordSamples;
            const API_Coord p{line[i].x + t * (line[next].x - line[i].x),
                              line[i].y + t * (line[next].y - line[i].y)};
            if (outline.TestPoint(p, nullptr, &tol) < 0)
                return false;
        }
    }
    return true;
}

// The line's plan points without a repeat; at least two distinct points.
bool HasLength(const MV_List<MV_Coord3DLong>& line)
{
    for (Int32 i = 1; i < line.count; ++i)
        if (std::hypot(line[i].x - line[0].x, line[i].y - line[0].y) >= CoordTolerance)
            return true;
    return false;
}

// Values a wall cannot be built with: no height or no thickness.
bool BuildableSettings(const WallSettings& s)
{
    return s.height > 0.0 && s.thickness > 0.0 && std::isfinite(s.height) &&
           std::isfinite(s.thickness);
}

// The band's reach left of the line: all of it, none, or half as the position says.
double LeftReach(const WallSettings& s)
{
    if (CompareText(s.position, 0, MV_String("left"), 0, 0) == 0)
        return s.thickness;
    if (CompareText(s.position, 0, MV_String("right"), 0, 0) == 0)
        return 0.0;
    return s.thickness / 2.0;
}

API_Coord LeftNormal(API_Coord a, API_Coord b)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    return {-(b.y - a.y) / len, (b.x - a.x) / len};
}

double Orient(API_Coord a, API_Coord b, API_Coord c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The wall's band as its part lays it: chains at the position's reaches left and right of the
// line, mitred at the vertices. False when a turn is too sharp (a mitre beyond MitreLimit
// thicknesses), a piece of the band turns over, or its outline crosses itself.
bool WallBandFits(const MV_List<MV_Coord3DLong>& line, const WallSettings& s)
{
    std::vector<API_Coord> points;
    for (Int32 i = 0; i < line.count; ++i)
        if (points.empty() ||
            std::hypot(line[i].x - points.back().x, line[i].y - points.back().y) >= CoordTolerance)
            points.push_back({line[i].x, line[i].y});
    const size_t n = points.size();
    if (n < 2)
        return false;
    const double left = LeftReach(s);
    const double right = s.thickness - left;
    std::vector<API_Coord> leftChain, rightChain;
    for (size_t i = 0; i < n; ++i) {
        const API_Coord before = LeftNormal(points[i == 0 ? 0 : i - 1], points[i == 0 ? 1 : i]);
        const API_Coord after =
            LeftNormal(points[i + 1 == n ? n - 2 : i], points[i + 1 == n ? n - 1 : i + 1]);
        const API_Coord sum{before.x + after.x, before.y + after.y};
        const double cosHalf = std::hypot(sum.x, sum.y) / 2.0;
        if (cosHalf < 1.0 / MitreLimit)
            return false;
        const double scale = 1.0 / (2.0 * cosHalf * cosHalf);
        leftChain.push_back({points[i].x + sum.x * scale * left, points[i].y + sum.y * scale * left});
        rightChain.push_back({points[i].x - sum.x * scale * right, points[i].y - sum.y * scale * right});
    }
    for (size_t i = 0; i + 1 < n; ++i)
        if (Orient(rightChain[i], rightChain[i + 1], leftChain[i + 1]) <= 0.0 ||
            Orient(leftChain[i + 1], leftChain[i], rightChain[i]) <= 0.0)
            return false;
    MV_List<API_Coord> ring;
    for (const API_Coord& c : rightChain)
        ring.Insert(c, -1);
    for (size_t i = n; i-- > 0;)
        ring.Insert(leftChain[i], -1);
    MV_Poly band;
    band.SetFromCoords(ring, true);
    return !CheckPolygonSegments(band);
}

// The line, the terrain marker and level and the settings written into the wall's parameters.
bool WriteWallParams(WallLP& lp, MV_List<MV_Coord3DLong>& local, const BaseCls& tool,
                     Int16 storyIndex, WallSettings& values)
{
    Int32 terrainMarker = IsNullGuid(tool.terrainElement.header.guid) ? -1 : 0;
    double meshLevel = tool.terrainElement.mesh.level + GetStoryLevel(storyIndex);
    double lowest = tool.lowestZ;
    return ExchangePerimeterBase(lp, local, LPWrite) &&
           lp.ExchangeInt(terrainMarker, LP_IDterrain, LPWrite) &&
           lp.ExchangeReal(meshLevel, LP_original_mesh_level, LPWrite) &&
           lp.ExchangeReal(lowest, LP_mesh_min_level, LPWrite) &&
           ExchangeWallParams(lp, values, LPWrite);
}

// The wall's link to its terrain taken off; a link already gone counts as taken off.
bool RemoveTerrainLink(const API_Guid& wall, const API_Guid& terrain)
{
    MV_List<API_SolidLinkInfo> links;
    if (!ReadSolidLinks(wall, links))
        return false;
    for (Int32 i = 0; i < links.count; ++i) {
        if (links[i].operatorGuid != terrain)
            continue;
        const GSErrCode removed = ACAPI_Element_SolidLink_Remove(wall, terrain);
        return removed == NoError || removed == APIERR_LINKEXIST || removed == NoSuchLink;
    }
    return true;
}

}  // namespace

void SegmentWallPath(const MV_List<PrimPoly>& edges, Int32 resolution,
                     MV_List<MV_Coord3DLong>& line)
{
    line.Clear();
    if (edges.count == 0)
        return;
    const Int32 chords = std::max<Int32>(1, resolution);
    AppendPoint(line, edges[0].begin);
    for (Int32 i = 0; i < edges.count; ++i) {
        const PrimPoly& e = edges[i];
        if (!e.straight && e.radius > 0.0) {
            const API_Coord c = e.centre;
            const double a = std::atan2(e.begin.y - c.y, e.begin.x - c.x);
            const double m = std::atan2(e.midpoint.y - c.y, e.midpoint.x - c.x);
            const double b = std::atan2(e.end.y - c.y, e.end.x - c.x);
            const double sweep = ArcSweep(a, m, b);
            for (Int32 k = 1; k < chords; ++k) {
                const double t = a + sweep * k / chords;
                AppendPoint(line, {c.x + e.radius * std::cos(t), c.y + e.radius * std::sin(t)});
            }
        }
        AppendPoint(line, e.end);
    }
}

void MergeModifiedWallFields(const UInt8 (&modified)[WallFieldCount], WallSettings& object,
                             const WallSettings& edited)
{
    for (const Int16 field : MergedFields) {
        if (modified[field] == 0)
            continue;
        if (field == 2 || field == 10)
            object.SetReal(field, edited.GetReal(field));
        else if (field == 3)
            object.SetText(field, edited.GetText(field));
        else
            object.SetShort(field, UInt16(edited.GetShort(field)));
    }
}

WallCls::WallCls()
{
    settings.Clear();
    settings.SetDefaults();
}

Int32 WallCls::WallSettingsLoop()
{
    WallSettings record = settings;
    UInt8 flags[WallFieldCount] = {};
    if (RunWallSettingsPair(record, flags, headerMode, editedCount) != 0)
        return 1;
    settings = record;
    std::memcpy(modified, flags, sizeof(modified));
    return 0;
}

void WallCls::WallDefaults()
{
    headerMode = 1;
    if (section != nullptr)
        CopyWallSettings(settings, *section);
    if (WallSettingsLoop() == 0 && section != nullptr)
        CopyWallSettings(*section, settings);
}

Int32 WallCls::PlaceWall(const API_Element& polyline, const API_Element& terrain)
{
    if (!FindLibPartOrAsk(MV_String("GX3_WALL", MV_EncodingSystem), &wallPartIndex, true,
                          MV_String("", MV_EncodingSystem), ObjectLibPartType))
        return 0;
    inputHead = polyline.header;
    if (!LoadTerrain(*this, terrain, true) || !LoadPathPrims(*this))
        return MessageObjectError;
    if (closed)
        return MessageClosedPolygon;
    // A polyline of one point (or one point repeated) makes no wall.
    if (edges.count == 0 || !HasLength(vertices))
        return MessageObjectError;
    headerMode = 2;
    if (section != nullptr)
        CopyWallSettings(settings, *section);
    if (WallSettingsLoop() != 0)
        return 0;
    if (section != nullptr)
        CopyWallSettings(*section, settings);
    SegmentWallPath(edges, settings.arcResolution, line);
    // A wall needs a length, a height and a thickness, a band its part can lay, and the whole
    // line on the terrain.
    if (!HasLength(line) || !BuildableSettings(settings) || !WallBandFits(line, settings) ||
        !LineOnTerrain(*this, line))
        return MessageObjectError;
    const bool built = RunEarthworkCommand([&] {
        // The draping's probe leaves the 3D database current when its window is in front.
        FloorPlanScope floorPlan;
        return floorPlan.ok() && DrapeWallLine() && CreateWallObject();
    });
    return built ? 0 : MessageObjectError;
}

bool WallCls::DrapeWallLine()
{
    if (line.count < 2 || !LineOnTerrain(*this, line))
        return false;
    ModelData data;
    double lowest = 0.0;
    double highest = 0.0;
    const Int32 count = line.count;
    return CreateLinkedHelperSlab(data, terrainElement, line, lowest, highest) &&
           line.count == count;
}

bool WallCls::CreateWallObject()
{
    API_Element record;
    API_ElementMemo memo;
    if (line.count < 2 || !GetPartObjectDefaults(wallPartIndex, record, memo))
        return false;
    record.header.typeID = API_ObjectID;
    record.header.layer = Int16(settings.layer);
    record.header.floorInd = terrainElement.header.floorInd;
    API_ObjectType& object = record.object;
    object.useObjPens = true;
    object.useObjLtypes = true;
    object.useObjMaterials = true;
    object.libInd = wallPartIndex;
    object.xRatio = 1.0;
    object.yRatio = 1.0;
    object.angle = 0.0;
    object.level = terrainElement.mesh.level;
    object.pos = API_Coord{line[0].x, line[0].y};
    MV_String id = settings.name;
    SetMemoElementIdText(memo, id);
    // The line relative to the position; its heights stay absolute.
    MV_List<MV_Coord3DLong> local = line;
    for (Int32 i = 0; i < local.count; ++i) {
        local[i].x -= object.pos.x;
        local[i].y -= object.pos.y;
    }
    WallLP lp(ElemKindWall);
    lp.params.Attach(memo.params);
    WallSettings values = settings;
    const bool written = WriteWallParams(lp, local, *this, record.header.floorInd, values);
    lp.params.Attach(nullptr);
    bool made = false;
    if (written) {
        CreatingOwnElements = true;
        if (CreateElementSafe(&record, &memo, false) != NoError) {
            CreatingOwnElements = false;
        } else {
            ACAPI_Element_AttachObserver(record.header.guid);
            ElemInfo info;
            ResetElemInfo(info);
            GuidToString(info.terrainLink, terrainElement.header.guid);
            made = WriteElemTag(info, ElemKindWall, record.header) &&
                   LinkToOwner(terrainElement.header, record.header);
        }
    }
    DisposeElemMemo(&memo);
    return made;
}

bool WallCls::ReadWallSettings(const MV_List<API_Element>& objects)
{
    settings.Clear();
    if (objects.count == 0)
        return false;
    const API_Element& first = objects[0];
    WallLP lp(ElemKindWall);
    const bool read = WithElementParams(lp, first.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
        return ExchangeWallParams(lp, settings, LPRead);
    });
    if (!read)
        return false;
    settings.layer = UInt16(first.header.layer);
    GetElementIdString(settings.name, first);
    return true;
}

bool WallCls::ApplyWallChanges(const MV_List<API_Element>& objects)
{
    if (!AnyModified(modified))
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    const API_Element mask = TripleEditMask(modified[8] != 0, false);
    for (Int32 i = 0; i < objects.count; ++i) {
        // The ID text only when it was edited: the others keep their own.
        const bool done = ChangeSiteObject(objects[i], Int16(settings.layer), mask,
                                           modified[9] != 0 ? &settings.name : nullptr,
                                           [&](API_ElementMemo& memo) {
            WallLP lp(ElemKindWall);
            lp.params.Attach(memo.params);
            WallSettings own;
            bool ok = ExchangeWallParams(lp, own, LPRead);
            if (ok) {
                MergeModifiedWallFields(modified, own, settings);
                // A thickness or position the wall's line cannot carry is refused.
                MV_List<MV_Coord3DLong> stored;
                ok = ExchangePerimeterBase(lp, stored, LPRead) && BuildableSettings(own) &&
                     WallBandFits(stored, own) && ExchangeWallParams(lp, own, LPWrite);
            }
            lp.params.Attach(nullptr);
            return ok;
        });
        if (!done)
            return false;
    }
    return true;
}

Int32 WallCls::EditWalls(const MV_List<API_Element>& walls)
{
    return EditTripleObjects([&] { return ReadWallSettings(walls); },
                             [&] {
                                 headerMode = 3;
                                 editedCount = walls.count;
                                 return WallSettingsLoop();
                             },
                             [&] { return RunEarthworkCommand([&] { return ApplyWallChanges(walls); }); });
}

bool WallCls::RecomputeWalls(const API_Element& wall)
{
    line.Clear();
    FloorPlanScope floorPlan;
    WallLP tagReader(ElemKindWall);
    API_Guid terrainGuid{};
    API_Element terrain;
    if (!floorPlan.ok() || !ReadSiteObjectParams(tagReader, ElemKindWall, wall, terrainGuid, false) ||
        GetElementByGuid(terrain, terrainGuid) != NoError || !LoadTerrain(*this, terrain, false))
        return false;
    API_ElementMemo memo;
    if (GetElementMemoAll(memo, wall) != NoError || memo.params == nullptr) {
        DisposeElemMemo(&memo);
        return false;
    }
    WallLP lp(ElemKindWall);
    lp.params.Attach(memo.params);
    MV_List<MV_Coord3DLong> stored;
    WallSettings own;
    // The wall's own values (its arc resolution for rows coded as arcs), never today's settings.
    bool ok = ExchangePerimeterBase(lp, stored, LPRead) && ExchangeWallParams(lp, own, LPRead) &&
              stored.count >= 2;
    if (ok) {
        ToWorldCoords3D(wall, stored);
        MV_List<PrimPoly> pieces;
        SegmentsFromCodedPoints(stored, pieces);
        SegmentWallPath(pieces, own.arcResolution, line);
        ok = HasLength(line) && DrapeWallLine();
    }
    // Nothing changed so far: the link is taken off and made again around the new line.
    if (ok)
        ok = RemoveTerrainLink(wall.header.guid, terrainElement.header.guid);
    if (ok) {
        MV_List<MV_Coord3DLong> local = line;
        // The object back at the mesh's level, so the part's frame holds again.
        API_Element placed = wall;
        placed.object.level = terrainElement.mesh.level;
        ToObjectLocalCoords3D(placed, local);
        WallSettings values = own;
        ok = WriteWallParams(lp, local, *this, wall.header.floorInd, values);
        API_Element mask;
        std::memset(&mask, 0, sizeof(mask));
        std::memset(&mask.object.level, 0xFF, sizeof(mask.object.level));
        API_Elem_Head head = placed.header;
        ok = ok && ACAPI_Element_ChangeParameters(&head, 1, &placed, &memo, &mask) == NoError;
        // A wall whose memo could not be written keeps its old line: it is linked again.
        ok = LinkToOwner(terrainElement.header, wall.header) && ok;
    }
    lp.params.Attach(nullptr);
    DisposeElemMemo(&memo);
    return ok;
}

bool DetachCopiedWalls(const MV_List<API_Elem_Head>& heads)
{
    return UnlinkCopiedSiteObjects(heads, ElemKindWall);
}

bool OnTerrainEditWalls(Int32 code, MV_List<API_Elem_Head>& heads)
{
    if ((code == 1 && CreatingOwnElements) || (code != 1 && code != 2))
        return true;
    return DetachCopiedWalls(heads);
}
