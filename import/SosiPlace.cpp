// import/SosiPlace.cpp - "SOSI OBJECT" parts of the object mode, and the points of arcs.
#include "SosiPlace.h"

#include "ImportServices.h"
#include "SosiGeometry.h"

#include "hostcalls/ElementCalls.h"

#include "dialogs/Alerts.h"
#include "dialogs/SettingsDialog.h"

#include "common/CoordLists.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/PolyConvert.h"
#include "model/SiteObjectHelpers.h"

#include <cmath>
#include <cstring>
#include <vector>


SosiCurveSettingsRec SosiCurveSettings;
SosiObjectSettingsRec SosiObjectSettings;

namespace {

// The tolerance has two uses: the largest gap per coordinate at which an outline counts as closed,
// and the smallest rotation that ArcPointAtAngle applies.
constexpr double SamePoint = 1e-7;
constexpr Int32 DrawingArcSteps = 36;

void AddPoint(const MV_Arc& arc, MV_List<API_Coord3D>& points, double t)
{
    API_Coord p{};
    ArcPointAtAngle(arc, p, t);
    points.Insert({p.x, p.y, 0.0}, -1);
}

// The lookup comes first, so a part without the parameter gives false with no write attempted.
// Whole numbers and switches are also written through here, as reals.
bool SetReal(LPParamList& params, const char* name, double value)
{
    const MV_String key(name);
    return params.FindParamIndex(key) >= 0 && params.SetRealByName(key, value) >= 0 &&
           params.lastError == LPErr_None;
}

bool SetText(LPParamList& params, const char* name, const MV_String& value)
{
    const MV_String key(name);
    return params.FindParamIndex(key) >= 0 && params.SetStringByName(key, value) >= 0 &&
           params.lastError == LPErr_None;
}

// The fields of the object settings in their order: a text, a real, a whole number or a switch.
struct SettingField {
    const char* name;
    MV_String* text;
    double* real;
    Int16* whole;
    bool* flag;
};

// In each row exactly one pointer is set, and its column decides how the value is written and
// read. The pointers lead into s, so the rows must not outlive that record. WriteSettings and
// ReadSettings both work from this table, so a new setting needs one row here and no change there.
std::vector<SettingField> SettingFields(SosiObjectSettingsRec& s)
{
    return {{"stile", &s.stile, nullptr, nullptr, nullptr},
            {"dato", &s.dato, nullptr, nullptr, nullptr},
            {"OBJECTTYPE", &s.OBJECTTYPE, nullptr, nullptr, nullptr},
            {"show_2D", nullptr, nullptr, nullptr, &s.show_2D},
            {"gs_cont_pen", nullptr, nullptr, &s.gs_cont_pen, nullptr},
            {"gs_fill_pen", nullptr, nullptr, &s.gs_fill_pen, nullptr},
            {"gs_back_pen", nullptr, nullptr, &s.gs_back_pen, nullptr},
            {"gs_fill_type", nullptr, nullptr, &s.gs_fill_type, nullptr},
            {"gs_detlevel_3D", &s.gs_detlevel_3D, nullptr, nullptr, nullptr},
            {"top_surface_style", &s.top_surface_style, nullptr, nullptr, nullptr},
            {"offset_inferiore", nullptr, &s.offset_inferiore, nullptr, nullptr},
            {"penna_3D", nullptr, nullptr, &s.penna_3D, nullptr},
            {"top_material", nullptr, nullptr, &s.top_material, nullptr},
            {"side_material", nullptr, nullptr, &s.side_material, nullptr},
            {"bottom_material", nullptr, nullptr, &s.bottom_material, nullptr},
            {"gs_shadow", nullptr, nullptr, nullptr, &s.gs_shadow},
            {"use_1_material", nullptr, nullptr, nullptr, &s.use_1_material}};
}

// The settings into the parameters; false at the first one missing or refusing its value.
bool WriteSettings(LPParamList& params, SosiObjectSettingsRec& settings)
{
    // Parameters written before a failure keep their new values, so the caller has to drop the
    // whole list, as SosiAskObjectSettings does.
    for (const SettingField& f : SettingFields(settings)) {
        const bool ok = f.text != nullptr ? SetText(params, f.name, *f.text)
                        : f.real != nullptr ? SetReal(params, f.name, *f.real)
                        : f.whole != nullptr ? SetReal(params, f.name, double(*f.whole))
                                             : SetReal(params, f.name, *f.flag ? 1.0 : 0.0);
        if (!ok)
            return false;
    }
    return true;
}

// The confirmed parameters into the settings, field by field; false at the first one missing.
bool ReadSettings(LPParamList& params, SosiObjectSettingsRec& settings)
{
    for (const SettingField& f : SettingFields(settings)) {
        const MV_String key(f.name);
        if (params.FindParamIndex(key) < 0)
            return false;
        if (f.text != nullptr) {
            params.GetString(*f.text, key);
        } else {
            // All parameters other than texts are read as reals and cut toward zero. A switch is
            // on only when the cut value is exactly 1: 1.9 counts as on, 0.9 and 2.0 as off.
            const double value = params.GetRealByName(key);
            if (f.real != nullptr)
                *f.real = value;
            else if (f.whole != nullptr)
                *f.whole = Int16(std::trunc(value));
            else
                *f.flag = Int32(std::trunc(value)) == 1;
        }
        if (params.lastError != LPErr_None)
            return false;
    }
    return true;
}

void ShowSosiMessage(Int16 list, Int16 entry)
{
    ShowAlertBox(-1, LocalString(StringList::Messages, StringList::MessageTitleEntry),
                 LocalString(list, entry), MV_String());
}

// The two entries belong to different lists: this one to StringList::Messages, the next to
// StringList::SosiTexts. ShowSosiMessage has to be given the list that fits.
constexpr Int16 FindErrorMessage = 10;
constexpr Int16 WrongPartEntry = 16;

}  // namespace

namespace {

constexpr Int16 CurveSegmentationDialog = 32744;
constexpr Int16 SegmentsItem = 6, RadiusLimitItem = 10, SmallSegmentsItem = 12, AllObjectsItem = 13;

// Fills the items from the record behind userData when the dialog opens and stores them back only
// when it closes with item 1. Any other way out leaves the record untouched.
Int16 CurveSegmentationProc(Int16 message, Int16 dialId, Int16 item, void* userData,
                            void* /*msgData*/)
{
    auto& settings = *static_cast<SosiCurveSettingsRec*>(userData);
    const auto text = [](Int16 entry) { return LocalString(StringList::CommonTexts, entry); };
    switch (message) {
    case DG_MSG_INIT:
        DGSetDialogTitle(dialId, TextUnits(text(43)));
        DGSetItemText(dialId, 1, TextUnits(text(64)));
        DGSetItemText(dialId, 2, TextUnits(text(5)));
        DGSetItemText(dialId, 4, TextUnits(text(40)));
        DGSetItemText(dialId, 5, TextUnits(text(41)));
        DGSetItemText(dialId, 7, TextUnits(text(42)));
        DGSetItemText(dialId, 11, TextUnits(text(41)));
        DGSetItemText(dialId, AllObjectsItem, TextUnits(text(44)));
        DGHideItem(dialId, AllObjectsItem);
        DGSetItemValLong(dialId, SegmentsItem, settings.segmentsAlongArc);
        DGSetItemValLong(dialId, SmallSegmentsItem, settings.segmentsSmallRadius);
        DGSetItemValDouble(dialId, RadiusLimitItem, settings.radiusLimit);
        DGSetDialogClientSize(dialId, 343, 233, 0, true);
        return 0;
    case DG_MSG_CLOSE:
        if (item == 1) {
            settings.segmentsAlongArc = Int32(DGGetItemValLong(dialId, SegmentsItem));
            settings.segmentsSmallRadius = Int32(DGGetItemValLong(dialId, SmallSegmentsItem));
            settings.radiusLimit = DGGetItemValDouble(dialId, RadiusLimitItem);
        }
        return item;
    // A result other than 0 ends the dialog, so only items 1 and 2 close it.
    case DG_MSG_CLICK: return item == 1 || item == 2 ? item : 0;
    default: return 0;
    }
}

}  // namespace

// Without such curves the stored settings stay and the answer is true, as if confirmed. The range
// test needs the codes from SosiBue to SosiBezier to be contiguous and to hold nothing but curves.
bool AskCurveSegmentation(SOSIFileCls& importer)
{
    bool curves = false;
    for (Int32 i = 0; i < importer.objects.count && !curves; ++i)
        curves = importer.objects[i].code >= SosiBue && importer.objects[i].code <= SosiBezier;
    if (!curves)
        return true;
    // The dialog works on a copy, so a cancel leaves the global record as it was.
    SosiCurveSettingsRec settings = SosiCurveSettings;
    if (RunSettingsDlgModal(CurveSegmentationDialog, CurveSegmentationProc, &settings) != 1)
        return false;
    SosiCurveSettings = settings;
    return true;
}

bool SosiAskObjectSettings(SOSIFileCls& importer)
{
    // Only the success of the call counts here: it shows that the host can supply object defaults.
    // The record is not used afterwards.
    API_Element defaults;
    std::memset(static_cast<void*>(&defaults), 0, sizeof(defaults));
    defaults.header.typeID = API_ObjectID;
    if (ACAPI_Element_GetDefaults(&defaults, nullptr) != NoError) {
        ShowSosiMessage(StringList::Messages, FindErrorMessage);
        return false;
    }
    // Each pass begins with fresh default parameters and the stored settings, so after a wrong
    // part the user sees the last confirmed values again. Each way out of a pass disposes the
    // parameter handle first.
    for (;;) {
        API_AddParType** params = GetLibPartDefaultParams(importer.objectPartIndex);
        LPParamList list;
        list.Attach(params);
        if (params == nullptr || !WriteSettings(list, SosiObjectSettings)) {
            ACAPI_DisposeAddParHdl(&params);
            ShowSosiMessage(StringList::Messages, FindErrorMessage);
            return false;
        }
        // The dialog gets the addresses of both index and params. A changed index reveals another
        // part, and because the handle may have been replaced as well, the list is attached again
        // before reading.
        Int32 index = importer.objectPartIndex;
        const GSErrCode err = AskLibPartSettings(&index, &params, API_ObjectID, 0, false);
        if (err == APIERR_CANCEL) {
            ACAPI_DisposeAddParHdl(&params);
            return false;
        }
        if (err != NoError) {
            ACAPI_DisposeAddParHdl(&params);
            ShowSosiMessage(StringList::Messages, FindErrorMessage);
            return false;
        }
        if (index != importer.objectPartIndex) {
            ACAPI_DisposeAddParHdl(&params);
            ShowSosiMessage(StringList::SosiTexts, WrongPartEntry);
            continue;
        }
        list.Attach(params);
        const bool read = ReadSettings(list, SosiObjectSettings);
        ACAPI_DisposeAddParHdl(&params);
        if (!read)
            ShowSosiMessage(StringList::Messages, FindErrorMessage);
        return read;
    }
}

// The angle t is the parameter of the ellipse, not the direction seen from its centre: with half
// axes 2 and 1 about the origin, t = pi/4 gives (1.414, 0.707), which lies at about 26.6 degrees.
// Rotation comes last, so t counts from the arc's own axis.
void ArcPointAtAngle(const MV_Arc& arc, API_Coord& point, double t)
{
    point.x = arc.centerX + arc.semiAxisA * std::cos(t);
    point.y = arc.centerY + arc.semiAxisB * std::sin(t);
    if (std::fabs(arc.rotation) >= SamePoint)
        RotatePoint(point.x, point.y, arc.centerX, arc.centerY, arc.rotation);
}

void SosiTessellateArcEven(const MV_Arc& arc, MV_List<API_Coord3D>& points)
{
    points.Clear();
    MV_List<API_Coord> plane;
    Int32 steps = DrawingArcSteps;
    TessellateArc(arc, plane, steps);
    for (Int32 i = 0; i < plane.count; ++i)
        points.Insert({plane[i].x, plane[i].y, 0.0}, -1);
}

// Inner points sit at whole multiples of a step, not at equal shares of this arc. Two arcs of one
// circle with the same step therefore use the same angles where they overlap, even if they begin
// and end differently.
void SosiTessellateArcGrid(const MV_Arc& arc, MV_List<API_Coord3D>& points,
                           const SosiCurveSettingsRec& settings)
{
    points.Clear();
    if (settings.segmentsAlongArc < 1 || settings.segmentsSmallRadius < 1 ||
        !(settings.radiusLimit > 0.0))
        return;
    double a0 = arc.beginAngle;
    double a1 = arc.endAngle;
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return;
    AddPoint(arc, points, a0);
    // Only semiAxisA is compared with the limit, so for an ellipse that half axis alone decides
    // the count.
    const Int32 n = arc.semiAxisA > settings.radiusLimit ? settings.segmentsAlongArc
                                                         : settings.segmentsSmallRadius;
    const double sweep = std::fabs(a1 - a0);
    if (sweep > 0.0) {
        // Rounding the exponent down makes the step at most sweep / n. A half circle with n = 12
        // gives log2(1/12) = -3.58, so k = -4 and the step is pi/16: 16 steps, not 12. Counts
        // below 3 act as 3. A sweep of 0 is kept out because its logarithm is not finite.
        const double k = std::floor(std::log2(sweep / (double(n < 3 ? 3 : n) * Pi)));
        const double step = Pi * std::exp2(k);
        // Whole turns bring a negative begin angle to 0 or above without moving a point: -pi/2
        // becomes 3pi/2. Both angles move together, which keeps the sweep and the direction.
        if (a0 < 0.0) {
            const double turns = std::ceil(-a0 / (2.0 * Pi));
            a0 += turns * 2.0 * Pi;
            a1 += turns * 2.0 * Pi;
        }
        if (a1 > a0) {
            // Starts at the first multiple above a0, so a begin point on the grid is not added
            // twice. With a0 = 0.3 and a step of pi/16 (0.196) the floor is 1 and t starts at
            // 0.393.
            for (double t = (std::floor(a0 / step) + 1.0) * step; t < a1; t += step)
                AddPoint(arc, points, t);
        } else {
            // The same for an arc running toward smaller angles: the first multiple below a0, then
            // downward.
            for (double t = (std::ceil(a0 / step) - 1.0) * step; t > a1; t -= step)
                AddPoint(arc, points, t);
        }
    }
    // The end angle is taken from the arc, not from the shifted a1, so the added turns bring no
    // rounding into the last point.
    AddPoint(arc, points, arc.endAngle);
}

void SosiObjectRows(const MV_List<API_Coord3D>& points, MV_List<MV_Coord3DLong>& rows)
{
    rows.Clear();
    for (Int32 i = 0; i < points.count; ++i)
        rows.Insert({points[i].x - ImportOffset.x, points[i].y - ImportOffset.y, points[i].z, 0}, -1);
    if (points.count == 0)
        return;
    // All three coordinates must agree, so a ring ending at another height than it began stays
    // open. A single point is both first and last, and its row gets the mark.
    const API_Coord3D& a = points[0];
    const API_Coord3D& b = points[points.count - 1];
    if (std::fabs(a.x - b.x) < SamePoint && std::fabs(a.y - b.y) < SamePoint &&
        std::fabs(a.z - b.z) < SamePoint)
        rows[rows.count - 1].code = -1;
}

bool SosiOutlineIsIrregular(const MV_List<MV_Coord3DLong>& rows, bool* irregular)
{
    MV_List<MV_Poly> polys;
    Coord3DLongsToPolys(polys, rows);
    Geometry::Polygon2DData poly;
    InitHostPolygon2DData(poly);
    // An open line, or one too short to enclose anything, is no polygon: the part draws it as
    // it is, marked irregular.
    if (!Polygon2DDataFromPolys(poly, polys)) {
        *irregular = true;
        return true;
    }
    // The outline is regular only if exactly one polygon comes back and equals the one sent. The
    // count is tested first, so results[0] is read only when it exists.
    Int32 count = 0;
    Geometry::Polygon2DData* results = nullptr;
    const GSErrCode err = Geometry::RegularizePolygon2DData(
        nullptr, poly, true, Geometry::RegularizeHoles_Keep, &count, &results);
    if (err != NoError) {
        Geometry::FreePolygon2DData(&poly);
        return false;
    }
    *irregular = count != 1 || !EqualPolygon2DData(results[0], poly);
    Geometry::FreePolygonArray(results, count);
    Geometry::FreePolygon2DData(&poly);
    return true;
}

// Direction 0 fills the rows from the part and 1 writes them to it; any other value does nothing
// and returns true. When reading, an array that is not 4 values wide is refused, since it could
// not be cut into rows.
bool ExchangeXYZArray(LPParamList& params, MV_List<MV_Coord3DLong>& rows, Int32 direction)
{
    MV_List<double> reals;
    Int32 dim1 = 0;
    Int32 dim2 = 4;
    if (direction == 0) {
        if (!params.ExchangeRealArray(reals, dim1, dim2, MV_String("XYZ"), 0))
            return false;
        if (dim2 != 4)
            return false;
        RealsToCoord3DLongs(reals, rows, true, false);
        return true;
    }
    if (direction != 1)
        return true;
    Coord3DLongsToReals(rows, reals, true, false);
    dim1 = rows.count;
    return params.ExchangeRealArray(reals, dim1, dim2, MV_String("XYZ"), 1);
}

// The template lies at the origin and is unscaled because the position and size of an outline are
// carried by its XYZ rows.
bool SosiPrepareObjectRecord(SOSIFileCls& importer)
{
    API_Element& record = importer.objectRecord;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.header.typeID = API_ObjectID;
    if (ACAPI_Element_GetDefaults(&record, nullptr) != NoError)
        return false;
    const Int32 story = GetCurrentStoryIndex();
    // Without a current story the floor index from the defaults stays.
    if (story != NoStoryIndex)
        record.header.floorInd = Int16(story);
    record.object.libInd = importer.objectPartIndex;
    record.object.pos = {0.0, 0.0};
    record.object.xRatio = 1.0;
    record.object.yRatio = 1.0;
    record.object.offset = {0.0, 0.0};
    record.object.useObjPens = true;
    record.object.useObjLtypes = true;
    record.object.useObjMaterials = true;
    return true;
}

bool SosiPlaceObject(SOSIFileCls& importer, const MV_List<API_Coord3D>& points,
                     const MV_String& typeName, bool* created)
{
    // No last row to mark, no outline: nothing can be placed.
    if (points.count == 0)
        return false;
    API_Element defaults;
    std::memset(static_cast<void*>(&defaults), 0, sizeof(defaults));
    defaults.header.typeID = API_ObjectID;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    if (ACAPI_Element_GetDefaults(&defaults, &memo) != NoError) {
        DisposeElemMemo(&memo);
        return false;
    }
    MV_List<MV_Coord3DLong> rows;
    SosiObjectRows(points, rows);
    bool irregular = false;
    LPParamList params;
    params.Attach(memo.params);
    // The chain stops at the first failure. The outline test has to come before "sbagliato", which
    // stores its result. The pen and type written here replace the values that came with the
    // tool's defaults.
    const bool ok = SosiOutlineIsIrregular(rows, &irregular) &&
                    SetReal(params, "used_by_Glebix", 1.0) &&
                    SetReal(params, "gs_cont_pen", double(importer.currentPen)) &&
                    SetText(params, "OBJECTTYPE", typeName) &&
                    SetReal(params, "sbagliato", irregular ? 1.0 : 0.0) &&
                    ExchangeXYZArray(params, rows, 1);
    if (!ok) {
        DisposeElemMemo(&memo);
        return false;
    }
    API_Element object = importer.objectRecord;
    object.header.guid = APINULLGuid;
    object.header.layer = importer.currentLayer;
    importer.objectRecord.header.layer = importer.currentLayer;
    API_ElementMemo own;
    std::memset(&own, 0, sizeof(own));
    // The parameter handle moves to a memo that holds nothing else. Clearing the old pointer keeps
    // DisposeElemMemo from freeing the parameters before the object is created from them.
    own.params = memo.params;
    memo.params = nullptr;
    DisposeElemMemo(&memo);
    // On failure *created is left alone, so the caller has to set it to false beforehand.
    if (CreateElementSafe(&object, &own, true) != NoError)
        return false;
    *created = true;
    return true;
}
