// import/PointPlacement.cpp - survey points from the read points of a text point file or a grid.
#include "PointPlacement.h"

#include "ImportFrame.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/ElemTag.h"
#include "terrain/BreakLines.h"
#include "terrain/TerrainServices.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns points read from a text file or a grid into tagged host hotspots. Both public entry points
// feed one template, PlaceSurveyPoints, which fills a hotspot record from the host's defaults and
// reuses it point by point through Placement. The creation runs as the body of RunPlacementStep,
// which wraps it in a single undoable command. CreateSurveyPoint and CreateTemplateBreakLine make
// single elements from records like those GetPlacementTemplates fills. CreatingOwnElements is
// shared state and stays set after a successful step that created something.
constexpr Int16 ProgressCreationEntry = 168;

// What a point record offers beyond its position: grid points carry no code and no comment.
const MV_String* CodeOf(const TextFilePoint& point)
{
    return &point.code;
}
const MV_String* CodeOf(const ASCFile::ASCFilePoint&)
{
    return nullptr;
}
const MV_String* CommentOf(const TextFilePoint& point)
{
    return &point.comment;
}
const MV_String* CommentOf(const ASCFile::ASCFilePoint&)
{
    return nullptr;
}

// Copies the text (none: leaves the target as it is); false when the copy could not be made.
bool CopyText(MV_String& to, const MV_String* from)
{
    if (from == nullptr)
        return true;
    to = *from;
    return to.buffer != nullptr || from->buffer == nullptr;
}

// The area is held as min x, min y, max x, max y in the file's coordinates, so it must be tested
// before ImportOffset is subtracted. With a min x of 10, a point at exactly 10 is inside.
bool OutsideArea(const BaseFileCls& importer, double x, double y)
{
    const double* area = importer.importArea;
    return x < area[0] || x > area[2] || y < area[1] || y > area[3];
}

// The state of one placement: the hotspot record reused for every point and the tag of the
// point in hand.
struct Placement {
    BaseFileCls& importer;
    bool overwriteCode;
    API_Element hotspot;
    ElemInfo info;
    bool created = false;

    // Creates and tags the hotspot of one point; false when either fails.
    bool Place(double x, double y, double z, const MV_String* code, const MV_String* comment)
    {
        // The record still carries the GUID of the previous hotspot, so it is cleared before the
        // next one is created.
        hotspot.header.guid = APINULLGuid;
        hotspot.hotspot.pos = {x - ImportOffset.x, y - ImportOffset.y};
        if (CreateElementSafe(&hotspot, nullptr, false) != NoError)
            return false;
        created = true;
        ACAPI_Element_AttachObserver(hotspot.header.guid);
        PointSettings& settings = importer.pointSettings;
        // CopyText skips a null source, so this reset is what keeps the previous point's data out
        // of the reused tag.
        ResetElemInfo(info);
        const MV_String* ownCode = overwriteCode ? &settings.code : code;
        if (!CopyText(info.code, ownCode) || !CopyText(info.comment, comment))
            return false;
        info.height = z;
        info.numberInCode = overwriteCode;
        info.pointNumber = settings.number;
        if (!WriteElemTag(info, ElemKindPoint, hotspot.header))
            return false;
        // The number advances only after the tag is written, and 99999 is followed by 0. Without
        // overwriting, the tags all get the same unchanged number, with numberInCode false.
        if (overwriteCode)
            settings.number = (settings.number + 1) % PointNumberModulo;
        return true;
    }
};

void WriteBackPointSettings(PointSettings& global, const PointSettings& own, bool overwriteCode)
{
    if (global.pen != own.pen)
        global.pen = own.pen;
    if (global.layer != own.layer)
        global.layer = own.layer;
    if (!overwriteCode)
        return;
    if (CompareText(global.code, 0, own.code, 0, 0) != 0)
        global.code = own.code;
    global.number = own.number;
}

// Whether any of the points lies in the import area (every point without a limited area).
template <typename Point>
bool AnyToPlace(const BaseFileCls& importer, const MV_List<Point>& points)
{
    for (Int32 i = 0; i < points.count; ++i)
        if (importer.limitedImport == 0 || !OutsideArea(importer, points[i].x, points[i].y))
            return true;
    return false;
}

template <typename Point>
bool PlaceSurveyPoints(BaseFileCls& importer, const MV_List<Point>& points, bool overwriteCode,
                       PointSettings& globalPoints)
{
    // Nothing to place: no undo step.
    if (!AnyToPlace(importer, points))
        return true;
    Placement placement{importer, overwriteCode, {}, {}};
    ResetElemInfo(placement.info);
    API_Element& hotspot = placement.hotspot;
    std::memset(&hotspot, 0, sizeof(hotspot));
    hotspot.header.typeID = API_HotspotID;
    if (ACAPI_Element_GetDefaults(&hotspot, nullptr) != NoError)
        return false;
    // Set after the defaults were fetched, because that call fills the record and would overwrite
    // these values.
    hotspot.header.guid = APINULLGuid;
    hotspot.header.floorInd = Int16(GetCurrentStoryIndex());
    hotspot.header.layer = Int16(importer.pointSettings.layer);
    hotspot.hotspot.pen = Int16(importer.pointSettings.pen);
    hotspot.hotspot.height = 0.0;

    const Int32 count = points.count;
    const Int32 phases = PlacementPhases(count);
    const bool failed = !RunPlacementStep(importer.pointSettings, placement.created, [&] {
        ReadProgress window;
        if (phases > 0)
            window.Open(Int16(phases));
        const Point* records = points.Records();
        Int32 index = 0;
        bool ok = true;
        for (Int32 phase = 0; phase < phases && ok; ++phase) {
            // The last phase takes what is left: 250000 points give phases of 100000, 100000 and
            // 50000. index runs on across the phases while step restarts at 1.
            const Int32 size = std::min(PlacementPhaseSize, count - index);
            window.Phase(ProgressCreationEntry, size, true, size);
            for (Int32 step = 1; step <= size && ok; ++step, ++index) {
                window.Step(step);
                const Point& point = records[index];
                if (importer.limitedImport != 0 && OutsideArea(importer, point.x, point.y))
                    continue;
                ok = placement.Place(point.x, point.y, point.z, CodeOf(point), CommentOf(point));
            }
        }
        window.Close();
        return ok;
    });
    // This also runs after a failed step; RunPlacementStep has restored the number by then, so the
    // global settings do not skip numbers.
    WriteBackPointSettings(globalPoints, importer.pointSettings, overwriteCode);
    API_RebuildPars rebuild{};
    rebuild.regenerate = true;
    ACAPI_Automate(APICode("RBLD"), &rebuild);
    ACAPI_Automate(APICode("ZOOM"));
    return !failed;
}

}  // namespace

// body runs inside the host's command, and its false becomes an error code for the host. body may
// advance settings.number, which the host's undo does not cover, so the number is saved and put
// back here.
bool RunPlacementStep(PointSettings& settings, const bool& created,
                      const std::function<bool()>& body)
{
    CreatingOwnElements = true;
    const Int32 firstNumber = settings.number;
    bool failed = false;
    const GSErrCode result = ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        failed = !body();
        // created is a reference and is tested after body has had its chance to set it; a copy
        // taken earlier would still be false.
        if (!created)
            CreatingOwnElements = false;
        // An error makes the host roll the whole step back: nothing of the import stays.
        return failed ? APIERR_GENERAL : NoError;
    });
    // Also catches a command the host refused without running the lambda, where failed would still
    // be false.
    if (result != NoError) {
        failed = true;
        CreatingOwnElements = false;
        settings.number = firstNumber;
    }
    return !failed;
}

// Both records are zeroed and typed before the defaults are asked for, and the settings go in
// afterwards. The layer is not set here, so it stays as the defaults give it.
bool GetPlacementTemplates(API_Element* hotspot, const PointSettings& points, API_Element* line,
                           const ConstraintSettings& lines)
{
    std::memset(hotspot, 0, sizeof(*hotspot));
    std::memset(line, 0, sizeof(*line));
    hotspot->header.typeID = API_HotspotID;
    line->header.typeID = API_LineID;
    if (ACAPI_Element_GetDefaults(hotspot, nullptr) != NoError ||
        ACAPI_Element_GetDefaults(line, nullptr) != NoError)
        return false;
    const Int16 story = Int16(GetCurrentStoryIndex());
    hotspot->header.guid = APINULLGuid;
    hotspot->header.floorInd = story;
    hotspot->hotspot.pen = Int16(points.pen);
    hotspot->hotspot.height = 0.0;
    line->header.guid = APINULLGuid;
    line->header.floorInd = story;
    line->line.pen = Int16(lines.pen);
    line->line.ltypeInd = Int16(lines.lineType);
    return true;
}

// Unlike Placement::Place, this uses x and y as they are, so the caller must have applied any
// offset. *created is set to true but never to false, so the caller has to initialise it. A false
// result leaves the running number unchanged.
bool CreateSurveyPoint(API_Element& hotspot, double x, double y, double height,
                       PointSettings& settings, bool withCode, bool* created)
{
    hotspot.header.guid = APINULLGuid;
    hotspot.hotspot.pos = {x, y};
    if (CreateElementSafe(&hotspot, nullptr, false) != NoError)
        return false;
    *created = true;
    ACAPI_Element_AttachObserver(hotspot.header.guid);
    ElemInfo info;
    ResetElemInfo(info);
    if (withCode) {
        // The options' code, which the dialogs offer for the placed points, before the number.
        info.code = settings.code;
        if (info.code.buffer == nullptr && settings.code.buffer != nullptr)
            return false;
    }
    info.height = height;
    info.numberInCode = true;
    info.pointNumber = settings.number;
    if (!WriteElemTag(info, ElemKindPoint, hotspot.header))
        return false;
    settings.number = (settings.number + 1) % PointNumberModulo;
    return true;
}

// The GUID is cleared first so that a non-null one afterwards shows that the line was created.
// *created keeps a true from earlier calls, which lets one flag cover a series of lines.
bool CreateTemplateBreakLine(API_Element& line, const API_Coord& a, const API_Coord& b,
                             bool* created)
{
    line.header.guid = APINULLGuid;
    line.line.begC = a;
    line.line.endC = b;
    const bool ok = CreateTaggedBreakLine(line);
    // The line exists once it has a GUID, even when its tag failed.
    *created = *created || ok || !(line.header.guid == APINULLGuid);
    return ok;
}

Int32 PlacementPhases(Int32 points)
{
    if (points <= 0)
        return 0;
    // Rounds up without adding to points first, so a count near the Int32 limit cannot overflow:
    // 250000 gives 2 + 1 = 3, 200000 gives 2.
    return points / PlacementPhaseSize + (points % PlacementPhaseSize > 0 ? 1 : 0);
}

bool PlaceImportedPoints(ASCFile::ASCFileCls& importer, PointSettings& globalPoints)
{
    return PlaceSurveyPoints(importer, importer.points, importer.overwriteCode != 0,
                             globalPoints);
}

bool PlaceTextFilePoints(TextFileCls& importer, PointSettings& globalPoints)
{
    return PlaceSurveyPoints(importer, importer.finalPoints, importer.overwriteCode != 0,
                             globalPoints);
}
