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
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "model/ElemTag.h"
#include "model/SiteLinks.h"

#include <cstring>

namespace {

constexpr Int32 MessageObject = 43;
enum AltitudeFlag { FlagAltitude = 0, FlagPointPen, FlagLinePen, FlagLineType, FlagLayer };

API_Element ZeroRecord(Int16 typeID)
{
    API_Element element;
    std::memset(static_cast<void*>(&element), 0, sizeof(element));
    element.header.typeID = typeID;
    return element;
}

bool Defaults(API_Element& element, Int16 typeID)
{
    element = ZeroRecord(typeID);
    return ACAPI_Element_GetDefaults(&element, nullptr) == NoError;
}

// Creates the element from the record and observes it; false when the host refuses.
bool Place(API_Element& record)
{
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
    if (list.count == 0)
        return NoError;
    MV_List<API_Elem_Head> heads;
    for (Int32 i = 0; i < list.count; ++i)
        heads.Insert(list[i].header, -1);
    API_Element defaults = record;
    const GSErrCode err = ACAPI_Element_ChangeParameters(&heads[0], heads.count, &defaults,
                                                         nullptr, &mask);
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
    PointSettings* section = InstalledTerrainInputServices().pointSection;
    CreatingOwnElements = true;
    MV_List<API_Element> created;
    MV_List<API_Element> points;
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
        created.Insert(record, -1);
        if (!WriteElemTag(info, ElemKindBreakLine, record.header))
            return finish(MessageObject);
    }
    const auto placePoint = [&](const API_Coord& at) {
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
        info.height = altitude.altitude;
        info.numberInCode = true;
        if (section != nullptr) {
            info.code = section->code;
            info.comment = section->comment;
            info.pointNumber = section->number;
        }
        if (!WriteElemTag(info, ElemKindPoint, record.header))
            return false;
        if (section != nullptr)
            section->number = NextPointNumber(section->number);
        return true;
    };
    for (Int32 i = 0; i < chains.count; ++i)
        if (!placePoint(chains[i].begin))
            return finish(MessageObject);
    if (chains.count > 0 && !placePoint(chains[chains.count - 1].end))
        return finish(MessageObject);
    if (ApplyElementTool(&created, APICode("GRUP")) != NoError)
        return finish(MessageObject);
    return finish(0);
}

bool ContourLineCls::ChangeAltitudeElements(MV_List<API_Element>& points,
                                            MV_List<API_Element>& lines)
{
    const UInt8* f = altitudeChanged;
    if (f[FlagPointPen] != 0 || f[FlagLayer] != 0) {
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
            if (!ReadElemTagFields(info, ElemKindPoint, points[i], true))
                return false;
            info.height = altitude.altitude;
            info.numberInCode = true;
            if (!WriteElemTag(info, ElemKindPoint, points[i].header))
                return false;
        }
    }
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
