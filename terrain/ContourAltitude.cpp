// terrain/ContourAltitude.cpp - break lines and survey points at one altitude from curve
// segments, and the altitude and attributes of placed ones changed.
#include "ContourLineCls.h"

#include "CurveChains.h"
#include "ElementUtils.h"
#include "InputServices.h"
#include "SurveyPoints.h"
#include "TerrainServices.h"

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"

#include <cstring>

namespace {

// Places break lines and survey points that share one altitude along curve segments, and rewrites
// the altitude, pens, line type and layer of placed ones. Creation and editing both fill the
// altitude record first, from the installed settings or the selected elements, then run the dialog
// pair over it and do their element work inside one undoable command. Creation hands the accepted
// values back to the installed settings and orders the segments before placing anything. Editing
// is steered by the flags the dialogs leave in altitudeChanged.
constexpr Int32 MessageObject = 43;
// Positions in altitudeChanged and in the flag array the dialog pair fills, not bit values. The
// layer flag is shared by points and lines; the other four concern one kind of element each.
enum AltitudeFlag { FlagAltitude = 0, FlagPointPen, FlagLinePen, FlagLineType, FlagLayer };

// The whole record is zeroed because callers fill in a few fields and then hand all of it to the
// host.
API_Element ZeroRecord(Int16 typeID)
{
    API_Element element;
    std::memset(static_cast<void*>(&element), 0, sizeof(element));
    element.header.typeID = typeID;
    return element;
}

bool Defaults(API_Element& element, Int16 typeID)
{
    // The type has to be in the header before the call, since the host reads it to know which
    // tool's defaults are wanted.
    element = ZeroRecord(typeID);
    return ACAPI_Element_GetDefaults(&element, nullptr) == NoError;
}

// Creates the element from the record and observes it; false when the host refuses.
bool Place(API_Element& record)
{
    // The record is a copy of a defaults record. After a successful creation its header identifies
    // the new element, which is why callers can tag record.header and collect the record.
    record.header.guid = APINULLGuid;
    if (CreateElementSafe(&record, nullptr, false) != NoError)
        return false;
    ACAPI_Element_AttachObserver(record.header.guid);
    return true;
}

// One parameter change over every element of the list; the heads come back into the list.
GSErrCode ChangeElementsMasked(MV_List<API_Element>& list, const API_Element& record,
                               const API_Element& mask)
{
    // An empty list counts as success; it also keeps &heads[0] below from addressing a missing
    // entry.
    if (list.count == 0)
        return NoError;
    MV_List<API_Elem_Head> heads;
    for (Int32 i = 0; i < list.count; ++i)
        heads.Insert(list[i].header, -1);
    API_Element defaults = record;
    const GSErrCode err = ACAPI_Element_ChangeParameters(&heads[0], heads.count, &defaults,
                                                         nullptr, &mask);
    // The heads are copied back even when the call failed, so later steps that use list[i].header,
    // such as the tag writing, work with what the host left there.
    for (Int32 i = 0; i < list.count; ++i)
        list[i].header = heads[i];
    return err;
}

}  // namespace

Int32 ContourLineCls::CreateAltitudePointsAndLines(const MV_List<MV_Segment2D>& chains)
{
    API_Element hotspot;
    API_Element line;
    if (!Defaults(hotspot, API_HotspotID) || !Defaults(line, API_LineID))
        return MessageObject;
    const Int16 story = Int16(GetCurrentStoryIndex());
    hotspot.header.layer = line.header.layer = Int16(altitude.layer);
    hotspot.header.floorInd = line.header.floorInd = story;
    hotspot.hotspot.pen = Int16(altitude.pointPen);
    hotspot.hotspot.height = 0.0;
    line.line.pen = Int16(altitude.linePen);
    line.line.ltypeInd = Int16(altitude.lineType);
    // This points at the installed section itself, so advancing its number below carries over to
    // the next run. When it is null the tags keep the code, comment and number that ResetElemInfo
    // gives.
    PointSettings* section = InstalledTerrainInputServices().pointSection;
    CreatingOwnElements = true;
    MV_List<API_Element> created;
    MV_List<API_Element> points;
    // Each exit from here on goes through finish. If nothing was created the flag is lowered
    // again; after one or more elements it stays raised on return. A failure on the third of five
    // lines therefore returns 43 with two lines placed and the flag still set.
    const auto finish = [&](Int32 result) {
        if (created.count == 0)
            CreatingOwnElements = false;
        return result;
    };
    for (Int32 i = 0; i < chains.count; ++i) {
        API_Element record = line;
        record.line.begC = chains[i].begin;
        record.line.endC = chains[i].end;
        ElemInfo info;
        ResetElemInfo(info);
        if (!Place(record))
            return finish(MessageObject);
        // Listed before the tag is written, so that a line whose tag fails still counts as created
        // in finish.
        created.Insert(record, -1);
        if (!WriteElemTag(info, ElemKindBreakLine, record.header))
            return finish(MessageObject);
    }
    const auto placePoint = [&](const API_Coord& at) {
        // A position that already has a point of this run succeeds without placing anything and
        // without using up a running number.
        if (SurveyPointAt(points, at) != nullptr)
            return true;
        API_Element record = hotspot;
        record.hotspot.pos = at;
        if (!Place(record))
            return false;
        created.Insert(record, -1);
        points.Insert(record, -1);
        ElemInfo info;
        ResetElemInfo(info);
        // The altitude lives in the tag; the hotspot's own height stays 0.0 as set above.
        info.height = altitude.altitude;
        info.numberInCode = true;
        if (section != nullptr) {
            info.code = section->code;
            info.comment = section->comment;
            info.pointNumber = section->number;
        }
        if (!WriteElemTag(info, ElemKindPoint, record.header))
            return false;
        // The number moves on only after the tag is written, so a failed point does not consume
        // one.
        if (section != nullptr)
            section->number = NextPointNumber(section->number);
        return true;
    };
    // For segments A-B and B-C this pass places A and B, and the next one adds only C: three
    // points for two segments, numbered in the order A, B, C.
    for (Int32 i = 0; i < chains.count; ++i)
        if (!placePoint(chains[i].begin))
            return finish(MessageObject);
    // Every end too, not only the last one: a chain that stops before another begins would
    // otherwise leave its last break line without a point. Within a chain the ends are the
    // next begins and add nothing.
    for (Int32 i = 0; i < chains.count; ++i)
        if (!placePoint(chains[i].end))
            return finish(MessageObject);
    if (ApplyElementTool(&created, APICode("GRUP")) != NoError)
        return finish(MessageObject);
    return finish(0);
}

// Works in the order point attributes, point tags, lines, and stops at the first failure with the
// earlier changes already made.
bool ContourLineCls::ChangeAltitudeElements(MV_List<API_Element>& points,
                                            MV_List<API_Element>& lines)
{
    const UInt8* f = altitudeChanged;
    if (f[FlagPointPen] != 0 || f[FlagLayer] != 0) {
        // The record carries both values whatever the flags say; the mask decides which of them
        // reach the elements. With only the layer flag set, the pen in the record has no effect.
        API_Element record = ZeroRecord(API_HotspotID);
        record.hotspot.pen = Int16(altitude.pointPen);
        record.header.layer = Int16(altitude.layer);
        API_Element mask = EmptyChangeMask();
        if (f[FlagLayer] != 0)
            MarkMaskField(mask.header.layer);
        if (f[FlagPointPen] != 0)
            MarkMaskField(mask.hotspot.pen);
        if (ChangeElementsMasked(points, record, mask) != NoError)
            return false;
    }
    if (f[FlagAltitude] != 0) {
        for (Int32 i = 0; i < points.count; ++i) {
            ElemInfo info;
            ResetElemInfo(info);
            // The existing tag is read first so that the point's other tag fields survive the
            // rewrite; only the height and numberInCode are replaced.
            if (!ReadElemTagFields(info, ElemKindPoint, points[i], true))
                return false;
            info.height = altitude.altitude;
            info.numberInCode = true;
            if (!WriteElemTag(info, ElemKindPoint, points[i].header))
                return false;
        }
    }
    // A change of altitude or point pen alone does not concern the lines, so the host is not
    // called with an empty mask.
    if (f[FlagLinePen] == 0 && f[FlagLineType] == 0 && f[FlagLayer] == 0)
        return true;
    API_Element record = ZeroRecord(API_LineID);
    record.line.pen = Int16(altitude.linePen);
    record.line.ltypeInd = Int16(altitude.lineType);
    record.header.layer = Int16(altitude.layer);
    API_Element mask = EmptyChangeMask();
    if (f[FlagLayer] != 0)
        MarkMaskField(mask.header.layer);
    if (f[FlagLinePen] != 0)
        MarkMaskField(mask.line.pen);
    if (f[FlagLineType] != 0)
        MarkMaskField(mask.line.ltypeInd);
    return ChangeElementsMasked(lines, record, mask) == NoError;
}

namespace {

constexpr Int16 CreationHeader = 2;
constexpr Int16 EditingHeader = 3;

bool IsDrawingElement(Int16 typeID) { return typeID >= 18 && typeID <= 23; }

void RebuildWithoutRegeneration()
{
    API_RebuildPars rebuild{};
    rebuild.regenerate = false;
    ACAPI_Automate(APICode("RBLD"), &rebuild);
}

}  // namespace

// The dialogs work on a copy, so cancelling leaves both altitude and altitudeChanged as they were.
// Mind the sense of the result: false means confirmed.
bool ContourLineCls::RunContourAltitudeDialogs()
{
    const TerrainInputServices& services = InstalledTerrainInputServices();
    if (services.runContourAltitudePair == nullptr)
        return true;
    ContourAltitudeSettings work;
    CopyContourAltitudeSettings(work, altitude);
    UInt8 flags[5] = {};
    if (!services.runContourAltitudePair(work, flags, headerMode, editedEntityCount))
        return true;
    CopyContourAltitudeSettings(altitude, work);
    std::memcpy(altitudeChanged, flags, sizeof(altitudeChanged));
    return false;
}

Int32 ContourLineCls::DoContourAltitudeFromCurves(const MV_List<MV_Segment2D>& chains,
                                                  const MV_List<API_Elem_Head>& heads)
{
    const TerrainInputServices& services = InstalledTerrainInputServices();
    if (services.contourAltitudeSection != nullptr)
        CopyContourAltitudeSettings(altitude, *services.contourAltitudeSection);
    // The pens, line type and layer have owners of their own, whose values replace those just
    // copied from the altitude section.
    if (services.pointSection != nullptr)
        altitude.pointPen = services.pointSection->pen;
    if (services.constraintSection != nullptr) {
        altitude.linePen = services.constraintSection->pen;
        altitude.lineType = services.constraintSection->lineType;
    }
    if (defaults != nullptr)
        altitude.layer = defaults->layer;
    headerMode = CreationHeader;
    if (RunContourAltitudeDialogs())
        return 0;
    // The accepted values go back to the same owners before anything is created, so they are kept
    // even if the creation fails.
    if (services.contourAltitudeSection != nullptr)
        CopyContourAltitudeSettings(*services.contourAltitudeSection, altitude);
    if (services.pointSection != nullptr)
        services.pointSection->pen = altitude.pointPen;
    if (services.constraintSection != nullptr) {
        services.constraintSection->pen = altitude.linePen;
        services.constraintSection->lineType = altitude.lineType;
    }
    if (defaults != nullptr)
        defaults->layer = altitude.layer;
    // Ordering needs a list of its own because chains is const. The order matters for the result:
    // running numbers are given out along it.
    MV_List<MV_Segment2D> ordered = chains;
    ChainSegments(ordered);
    Int32 result = 0;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        result = CreateAltitudePointsAndLines(ordered);
        // The curves go only after everything was placed, and in the same command, so one undo
        // brings them back and removes the new elements.
        if (result == 0 && DeleteElementHeads(heads) != NoError)
            result = MessageObject;
        return NoError;
    });
    RebuildWithoutRegeneration();
    return result;
}

Int32 ContourLineCls::DoContourAltitudeEdit(const MV_List<API_Element>& points,
                                            const MV_List<API_Element>& lines)
{
    const TerrainInputServices& services = InstalledTerrainInputServices();
    // Supplies the values the selection cannot, for example the point pen when only lines are
    // selected.
    if (services.contourAltitudeSection != nullptr)
        CopyContourAltitudeSettings(altitude, *services.contourAltitudeSection);
    if (points.count > 0) {
        ElemInfo info;
        ResetElemInfo(info);
        if (!ReadElemTagFields(info, ElemKindPoint, points[0], true))
            return MessageObject;
        altitude.altitude = info.height;
        altitude.pointPen = UInt16(points[0].hotspot.pen);
    }
    if (lines.count > 0) {
        const API_Element& first = lines[0];
        altitude.layer = UInt16(first.header.layer);
        // For a type outside the range 18 to 23 the pen is proposed as 0 instead of being read
        // from the line record.
        altitude.linePen = IsDrawingElement(first.header.typeID) ? UInt16(first.line.pen) : 0;
        altitude.lineType = UInt16(first.line.ltypeInd);
    }
    headerMode = EditingHeader;
    editedEntityCount = points.count + lines.count;
    if (RunContourAltitudeDialogs())
        return 0;
    ACAPI_Element_Select(nullptr, 0, false);
    bool anyChanged = false;
    for (const UInt8 flag : altitudeChanged)
        anyChanged = anyChanged || flag != 0;
    // Confirming without a changed field ends here, before an undo step is opened.
    if (!anyChanged)
        return 0;
    MV_List<API_Element> changedPoints = points;
    MV_List<API_Element> changedLines = lines;
    // Starts as false, so a command the host does not run is reported as 43 too.
    bool done = false;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        done = ChangeAltitudeElements(changedPoints, changedLines);
        return NoError;
    });
    return done ? 0 : MessageObject;
}
