// earthworks/DiggingCls.cpp - the plateau tool: creation on one or several outline fills, the
// defaults, the dialog loop, the slope direction and the editing of placed plateaus.
#include "DiggingCls.h"

#include "CutFillResult.h"

#include "common/Constants.h"
#include "common/ElementCreation.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/PointInput.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/PlateauDlgs.h"
#include "model/ParamExchange.h"
#include "model/ProjectConversion.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/Geometry.h"
#include "terrain/OutlinePrims.h"
#include "terrain/ResultTriples.h"
#include "terrain/TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Exchanged apart from ExchangeDiggingParams, since the direction is kept in slopeDirection and
// not in the PlateauSettings record.
constexpr Int32 LP_slope_direction = 42;
constexpr Int32 LP_language = 46;
constexpr Int32 MessageSegmentError = 28;  // "Error while inserting segment"
constexpr Int32 MessageObjectError = 43;   // "Error while modifying/creating the object."
constexpr GSErrCode InputCancelled = GSErrCode(0x81060003);
constexpr Int16 PointPromptEntry = 5;      // "Define the point"
constexpr Int16 SlopePromptEntry = 6;      // "Define the slope"
// The fields a multi-edit merges from the dialogs; 0, 2, 5 and 13 go other ways.
constexpr Int16 MergedFields[] = {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18};

bool FindPart(const char* name, Int32& index)
{
    return FindLibPartOrAsk(MV_String(name, MV_EncodingSystem), &index, true,
                            MV_String("", MV_EncodingSystem), ObjectLibPartType);
}

// The contour lines of every terrain that one of the edited plateaus carves, each once.
void RefreshEditedTerrains(const MV_List<API_Element>& plateaus)
{
    // Terrains already refreshed, by GUID: five plateaus on one terrain cause one refresh, not
    // five.
    std::vector<API_Guid> done;
    for (Int32 i = 0; i < plateaus.count; ++i) {
        DiggingLP lp(ElemKindPlateau, false);
        API_Guid guid{};
        API_Element terrain;
        // The guid filled by the first test is the terrain's, so the order of the three tests
        // matters. A plateau whose parameters cannot be read, or whose terrain cannot be fetched,
        // is passed over and does not fail the edit.
        if (!ReadSiteObjectParams(lp, ElemKindPlateau, plateaus[i], guid, false) ||
            std::find(done.begin(), done.end(), guid) != done.end() ||
            GetElementByGuid(terrain, guid) != NoError)
            continue;
        done.push_back(guid);
        RefreshContourLinesOf(terrain);
    }
}

bool AnyModified(const UInt8 (&flags)[PlateauFieldCount])
{
    for (const UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

}  // namespace

double VectorDirectionAngle(double x0, double y0, double x1, double y1, double tolerance)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // Handled before the quotient below, which would divide by zero or by a tiny dx.
    if (std::fabs(dx) < tolerance) {
        if (std::fabs(dy) < tolerance)
            return 0.0;
        return dy > 0.0 ? 1.5707963267948966 : 4.71238898038469;
    }
    // atan gives only -pi/2 to pi/2, so the quadrant is put back from the signs. (0,0) to (-1,1):
    // -pi/4 + pi = 3 pi/4. (0,0) to (1,-1): -pi/4 + 2 pi = 7 pi/4.
    double angle = std::atan(dy / dx);
    if (dx < 0.0)
        angle += std::numbers::pi;
    else if (dy <= 0.0)
        angle += TwoPi;
    // Due east (dy = 0, dx > 0) took the dy <= 0 branch and stands at exactly 2 pi; this brings it
    // back to 0 and keeps the range half open.
    if (angle >= TwoPi)
        angle -= TwoPi;
    else if (angle < 0.0)
        angle += TwoPi;
    return angle;
}

void MergeModifiedPlateauFields(const UInt8 (&modified)[PlateauFieldCount],
                                PlateauSettings& object, const PlateauSettings& edited)
{
    for (const Int16 field : MergedFields) {
        // An unflagged field keeps the object's own value, so plateaus that differed in it before
        // a joint edit still differ afterwards.
        if (modified[field] == 0)
            continue;
        // RealField yields a pointer for a field held as a double and null for the others, which
        // go through the short accessors. The const_cast only serves to call it; edited is read,
        // not written.
        if (const double* real = const_cast<PlateauSettings&>(edited).RealField(field))
            object.SetReal(field, *real);
        else
            object.SetShort(field, UInt16(edited.GetShort(field)));
    }
}

bool PlateauAnglesValid(const PlateauSettings& settings)
{
    // The slack lets a right angle through when rounding has put it a hair above pi/2.
    const double limit = std::numbers::pi / 2.0 + 1e-9;
    // Written as negated comparisons so that a NaN, for which every comparison is false, is
    // refused as well.
    for (const double a : {settings.cutAngle, settings.fillAngle})
        if (!(a > 0.0) || !(a <= limit))
            return false;
    return true;
}

bool PlateauOutlineFits(const MV_Poly& outline, const MV_Poly& terrainOutline)
{
    if (outline.vertices.count < 3 || CheckPolygonSegments(outline))
        return false;
    const double tol = CoordTolerance;
    bool touching = false;
    // Only relation 1 is accepted. touching is filled by the call but not consulted, so contact
    // with the terrain's edge alone does not refuse the outline.
    return terrainOutline.Relation(outline, &tol, &touching) == 1;
}

DiggingCls::DiggingCls()
{
    settings.Clear();
    SetDefaultPlateauSettings(settings);
}

bool DiggingCls::FindPlateauParts()
{
    // The && stops at the first part not found, so slopedPartIndex is looked up only once
    // plateauPartIndex is known.
    return FindPart("GX3_PLATEAU", plateauPartIndex) &&
           FindPart("GX3_SLOPED_PLATEAU", slopedPartIndex);
}

void DiggingCls::TakeAcceptedSettings()
{
    // The destination is the first argument: here the section receives the tool's settings, while
    // the calls before the dialogs go the other way. Editing placed plateaus does not come through
    // here, so it leaves the section as it was.
    if (section != nullptr)
        CopyPlateauSettings(*section, settings);
    if (setObstacleDisplay)
        setObstacleDisplay(Int16(settings.obstaclesShown), Int16(settings.obstaclePen),
                           Int16(settings.obstacleLineType));
}

Int32 DiggingCls::PlateauSettingsLoop(double* direction, UInt8* directionFlag, Int16 mode,
                                      bool slopedSelection)
{
    // The dialogs work on copies, so a cancel leaves settings, modified and the caller's direction
    // untouched. headerMode must be set before the call: 1 for defaults, 2 for creation, 3 for
    // editing.
    PlateauSettings record = settings;
    UInt8 flags[PlateauFieldCount] = {};
    double dir = *direction;
    UInt8 changed = *directionFlag;
    const Int32 result = RunPlateauSettingsPair(record, flags, dir, changed, mode == 1 ? 1 : 0,
                                                slopedSelection ? 1 : 0, headerMode, editedCount);
    if (result != 0)
        return 1;
    settings = record;
    // The flags started at zero for this run, so modified describes the last accepted dialog only
    // and carries nothing over from an earlier one.
    std::memcpy(modified, flags, sizeof(modified));
    *direction = dir;
    *directionFlag = changed;
    return 0;
}

bool DiggingCls::PickSlopeDirection(bool& inputFailed)
{
    inputFailed = false;
    API_Coord3D first{};
    API_Coord3D second{};
    API_Neig neig1{};
    API_Neig neig2{};
    const GSErrCode err = InputPointAndLine(
        &first, &second, &neig1, &neig2, LocalString(StringList::Prompts, PointPromptEntry),
        nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
        LocalString(StringList::Prompts, SlopePromptEntry), nullptr, 0, nullptr, nullptr, 0,
        DrawRubberLine, nullptr, true);
    if (err != NoError) {
        // A cancel stays silent: CreatePlateaus turns it into 0, and a failed input into message
        // 28.
        inputFailed = err != InputCancelled;
        return false;
    }
    // Two clicks on one point give no direction.
    if (std::fabs(second.x - first.x) < CoordTolerance &&
        std::fabs(second.y - first.y) < CoordTolerance) {
        inputFailed = true;
        return false;
    }
    // The members are written only now, after both checks, so a failed or cancelled pick leaves
    // the previous origin and direction standing.
    slopeOrigin[0] = first.x;
    slopeOrigin[1] = first.y;
    slopeOrigin[2] = first.z;
    // The check above used the same tolerance, so the 0.0 that stands for a segment without length
    // cannot come out here; a 0 means due east.
    slopeDirection = VectorDirectionAngle(first.x, first.y, second.x, second.y, CoordTolerance);
    return true;
}

bool DiggingCls::LoadPlateauInput(const API_Element& hatch, const API_Element& terrain)
{
    inputHead = hatch.header;
    if (!LoadTerrain(*this, terrain, true) || !LoadOutlinePrims(*this, false, false, false, true, false))
        return false;
    MV_Poly outline;
    MV_Poly terrainOutline;
    return outline.SetFromElement(hatch.header, 1) &&
           terrainOutline.SetFromElement(terrain.header, 1) &&
           PlateauOutlineFits(outline, terrainOutline);
}

Int32 DiggingCls::CreatePlateaus(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    if (!FindPlateauParts())
        return 0;
    // Every outline is tried before the dialogs open, so one that does not fit ends the command
    // before the user has entered anything. What is loaded here is loaded again inside the
    // command.
    for (Int32 i = 0; i < hatches.count; ++i)
        if (!LoadPlateauInput(hatches[i], terrain))
            return MessageObjectError;
    slopeDirection = 0.0;
    directionGiven = 0;
    headerMode = 2;
    if (section != nullptr)
        CopyPlateauSettings(settings, *section);
    if (PlateauSettingsLoop(&slopeDirection, &directionGiven, 0, false) != 0)
        return 0;
    // Taken before the angles are checked, so the accepted values are remembered in the section
    // even when the creation is then refused.
    TakeAcceptedSettings();
    if (!PlateauAnglesValid(settings))
        return MessageObjectError;
    // Asked once and before the undoable command starts; the one direction serves every plateau of
    // the batch.
    if (settings.sloped == 1) {
        bool failed = false;
        if (!PickSlopeDirection(failed))
            return failed ? MessageSegmentError : 0;
    }
    const bool built = RunEarthworkCommand([&] {
        for (Int32 i = 0; i < hatches.count; ++i) {
            // The terrain as the plateaus before this one left it (a lowered bottom).
            API_Element now;
            // Loading also repeats the outline test against the current terrain, then the outline
            // is draped before the bodies are built. One failure ends the batch: with three fills
            // and the second failing, the first plateau is taken back too.
            if (GetElementByGuid(now, terrain.header.guid) != NoError ||
                !LoadPlateauInput(hatches[i], now) || !DrapePlateauOutline() ||
                !BuildCutFillResult())
                return false;
        }
        // In the same step, so that one undo takes the plateaus and the new lines back.
        RefreshContourLinesOf(terrainElement);
        return true;
    });
    return built ? 0 : MessageObjectError;
}

Int32 DiggingCls::NewPlateau(const API_Element& hatch, const API_Element& terrain)
{
    MV_List<API_Element> one;
    one.Insert(hatch, -1);
    return CreatePlateaus(one, terrain);
}

Int32 DiggingCls::NewPlateaus(const MV_List<API_Element>& hatches, const API_Element& terrain)
{
    return CreatePlateaus(hatches, terrain);
}

void DiggingCls::PlateauDefaults()
{
    // Runs the dialogs of a creation but builds nothing; the accepted values go to the section,
    // from which the next creation starts.
    if (section != nullptr)
        CopyPlateauSettings(settings, *section);
    slopeDirection = 0.0;
    directionGiven = 0;
    headerMode = 1;
    if (PlateauSettingsLoop(&slopeDirection, &directionGiven, 0, false) == 0)
        TakeAcceptedSettings();
}

bool DiggingCls::ReadPlateauSettings(const MV_List<API_Element>& objects)
{
    settings.Clear();
    if (objects.count == 0 || !FindPart("GX3_SLOPED_PLATEAU", slopedPartIndex))
        return false;
    const API_Element& first = objects[0];
    // The kind is told by the library part alone, which is why slopedPartIndex has to be found
    // first; it also decides which parameter set is read.
    const bool sloped = first.object.libInd == slopedPartIndex;
    DiggingLP lp(ElemKindPlateau, sloped);
    const bool read = WithElementParams(lp, first.header.guid, SiteObjectMemoMask, [&](API_ElementMemo&) {
        return ExchangeDiggingParams(lp, settings, sloped, LPRead) &&
               (!sloped || lp.ExchangeReal(slopeDirection, LP_slope_direction, LPRead));
    });
    if (!read)
        return false;
    // These come from the part used and the element itself, not from the parameters read above.
    // Only the first object is read; its values stand for the whole selection in the dialogs.
    settings.sloped = sloped ? 1 : 0;
    settings.layer = UInt16(first.header.layer);
    settings.pen3D = UInt16(first.object.pen);
    GetElementIdString(settings.name, first);
    return true;
}

bool DiggingCls::CheckSlopedSelection(bool& allSloped, const MV_List<API_Element>& objects)
{
    allSloped = false;
    if (!FindPart("GX3_SLOPED_PLATEAU", slopedPartIndex))
        return false;
    // The return value only says that the part was found; the answer is in allSloped. Two sloped
    // plateaus and one flat give false. An empty list would give true, but ReadPlateauSettings has
    // refused it before.
    allSloped = true;
    for (Int32 i = 0; i < objects.count; ++i)
        if (objects[i].object.libInd != slopedPartIndex)
            allSloped = false;
    return true;
}

bool DiggingCls::ApplyPlateauChanges(const MV_List<API_Element>& objects, bool slopedSelection)
{
    // An accepted dialog without an edit counts as success and leaves the objects and the
    // selection alone.
    if (!AnyModified(modified) && directionGiven == 0)
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    const API_Element mask = TripleEditMask(modified[2] != 0, modified[13] != 0);
    for (Int32 i = 0; i < objects.count; ++i) {
        API_Element element = objects[i];
        // Set on every object whether edited or not; the mask decides whether the layer and pen
        // take effect.
        element.header.layer = Int16(settings.layer);
        element.object.pen = Int16(settings.pen3D);
        const bool done = ChangeTripleObject(element, mask, &settings.name, ElemKindPlateau,
                                             [&](API_ElementMemo& memo) {
            DiggingLP lp(ElemKindPlateau, slopedSelection);
            lp.params.Attach(memo.params);
            PlateauSettings own;
            own.Clear();
            bool ok = ExchangeDiggingParams(lp, own, slopedSelection, LPRead);
            if (ok) {
                // Read, merge, write for each object. With only field 3 flagged, two plateaus both
                // get the edited field 3 and each keeps its own field 6.
                MergeModifiedPlateauFields(modified, own, settings);
                ok = ExchangeDiggingParams(lp, own, slopedSelection, LPWrite);
            }
            // Without a direction from the dialogs, each plateau keeps the one it has.
            if (ok && directionGiven != 0) {
                double direction = slopeDirection;
                ok = lp.ExchangeReal(direction, LP_slope_direction, LPWrite);
            }
            Int16 language = Int16(LanguageIndex + 1);
            ok = ok && lp.ExchangeShort(language, LP_language, LPWrite);
            // Failures above only clear ok and do not return, so the memo's parameters are
            // detached on each of those paths before lp goes out of scope.
            lp.params.Attach(nullptr);
            return ok;
        });
        if (!done)
            return false;
    }
    return true;
}

Int32 DiggingCls::EditPlateaus(const MV_List<API_Element>& plateaus)
{
    // Filled by the read step and used by the two later ones, which therefore depend on the order
    // read, dialogs, apply.
    bool allSloped = false;
    return EditTripleObjects(
        [&] { return ReadPlateauSettings(plateaus) && CheckSlopedSelection(allSloped, plateaus); },
        [&] {
            headerMode = 3;
            editedCount = plateaus.count;
            directionGiven = 0;
            return PlateauSettingsLoop(&slopeDirection, &directionGiven, 1, allSloped);
        },
        [&] {
            // Angles the parts refuse would leave bodiless objects: nothing is changed.
            const bool anglesEdited = modified[3] != 0 || modified[4] != 0;
            // Checked only when an angle was edited, so a change of another field is not refused
            // because of the angles read from the first plateau.
            return (!anglesEdited || PlateauAnglesValid(settings)) && RunEarthworkCommand([&] {
                       if (!ApplyPlateauChanges(plateaus, allSloped))
                           return false;
                       // Runs after the last object is changed, so a terrain shared by several
                       // plateaus gets its lines from their final state.
                       if (AnyModified(modified) || directionGiven != 0)
                           RefreshEditedTerrains(plateaus);
                       return true;
                   });
        });
}
