// import/ShpObjects.cpp - the shapefile import as GIS objects.
#include "ShpObjects.h"

#include "DbfReader.h"
#include "ImportFiles.h"
#include "ImportServices.h"
#include "PointFileReading.h"
#include "ShpEntities.h"
#include "ShpGisDialogs.h"
#include "ShpGisObjects.h"
#include "ShpImportDlgs.h"
#include "ShpReader.h"

#include "common/ElementCreation.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/LPParamList.h"
#include "common/PolyConvert.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"
#include "dialogs/DialogServices.h"
#include "terrain/ElementUtils.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr Int16 MessageReadFailed = 8;
constexpr Int16 MessageSettingsError = 49;  // "Error while managing settings."
constexpr Int16 MessageCreateFailed = 43;   // "Error while modifying/creating the object."
constexpr Int16 NoTitleEntry = 4;           // phase text of the placement
// Used on coordinates alone: the test whether the offset counts, the widening of the import area,
// and the test whether a part's last vertex meets its first.
constexpr double Tolerance = 1e-7;

// Kept as a function rather than a number, so the height is asked for at each import and not
// frozen when the source is installed.
double (*BaseHeightSource)() = nullptr;

MV_String Text(const char* text)
{
    return MV_String(text, MV_EncodingSystem);
}

// Shapefile type 5 is a polygon and 15 a polygon with z. A type accepted neither here nor by
// IsPolylineType gets no object in ShpPlaceAllObjects.
bool IsPolygonType(Int32 type)
{
    return type == 5 || type == 15;
}

// Shapefile type 3 is a polyline and 13 a polyline with z.
bool IsPolylineType(Int32 type)
{
    return type == 3 || type == 13;
}

// SetNumber and ShpSetObjectAttributes write value.real or value.uStr directly, which fits single
// values only, so they leave out every parameter this accepts.
bool IsArray(const API_AddParType& param)
{
    return param.dim1 > 0 || param.dim2 > 0;
}

// The settings' value of every parameter but the three the import writes, where name, type and
// array-ness agree.
void TakeSettings(LPParamList& memo, API_AddParType** settings)
{
    // Without settings the parameters keep the defaults GetPartObjectDefaults put into the memo.
    if (settings == nullptr)
        return;
    // The settings are only borrowed here: the same handle serves every placed object, and
    // ShpImportObjects disposes of it after the last one.
    LPParamList source;
    source.Attach(settings);
    for (Int32 p = 0; p < memo.count; ++p) {
        const MV_String name = ParamShortName(*memo.Record(p));
        // WriteVertices and SetNumber fill these three afterwards from the part and the context.
        // "sbagliato" is not skipped, but its copied value is overwritten by SetNumber in the same
        // way.
        if (SameGisText(name, Text("XYZ")) || SameGisText(name, Text("quiota_base")) ||
            SameGisText(name, Text("language")))
            continue;
        CopyParamBetweenLists(source, memo, name, name, false, false);
    }
}

// A single number parameter of that name (not text, not an array) set to value.
void SetNumber(LPParamList& list, const char* name, double value)
{
    const Int32 index = list.FindParamIndex(Text(name));
    // An object that lacks the parameter is accepted; the value is dropped without an error.
    if (index < 0)
        return;
    API_AddParType& param = *list.Record(index);
    if (param.typeID == APIParT_CString || IsArray(param))
        return;
    param.value.real = value;
}

// One row per vertex, with x, y and z in columns 0 to 2. A closed part gets one more row that
// repeats the first vertex: 4 vertices give 5 rows, and rows 0 and 4 hold the same point.
void WriteVertices(LPParamList& list, const SHPPolyData& part, bool closed)
{
    const Int32 vertices = part.points.count;
    const Int32 rows = closed ? vertices + 1 : vertices;
    const MV_String xyz = Text("XYZ");
    if (list.SetArraySize(xyz, rows, 4, false) < 0)
        return;
    // The dimensions are read back after the resizing, and put drops any cell outside them, so no
    // write depends on the array having the size asked for.
    Int32 dim1 = 0, dim2 = 0;
    list.GetArrayDims(xyz, dim1, dim2);
    const auto put = [&](Int32 row, Int32 column, double value) {
        if (row < dim1 && column < dim2)
            list.SetArrayParamCell("XYZ", row, column, value);
    };
    for (Int32 k = 0; k < rows; ++k) {
        // k reaches vertices only for a closed part, whose last row takes vertex 0.
        // ShpPlaceObjects turns away parts with too few vertices beforehand, so vertex 0 exists.
        const API_Coord3D& v = part.points[k < vertices ? k : 0];
        put(k, 0, v.x);
        put(k, 1, v.y);
        put(k, 2, v.z);
    }
    // Only the closing row gets a value in the fourth column; for an open polyline nothing is
    // written there.
    if (closed)
        put(rows - 1, 3, -1.0);
}

// The association record of the parameter named name (mode 3).
const SHPParamData* AssociationOf(const MV_String& name)
{
    // The first match wins. A null result makes ShpSetObjectAttributes leave the parameter as it
    // is.
    for (Int32 i = 0; i < GisFieldAssociations.count; ++i)
        if (SameGisText(GisFieldAssociations[i].name, name))
            return &GisFieldAssociations[i];
    return nullptr;
}

// The first field wins where the table holds the name twice; -1 when there is none.
Int32 FieldNamed(const MV_List<DBFFieldData>& fields, const MV_String& name)
{
    for (Int32 f = 0; f < fields.count; ++f)
        if (SameGisText(fields[f].name, name))
            return f;
    return -1;
}

// The object to place and its parameters from the object settings dialog. False when the
// import ends (with its message shown where there is one).
bool ChooseObject(ShpImportRec& record, Int32 prototypeIndex, ShpObjectContext& context)
{
    ShpImportOptions& s = record.settings;
    MV_String name;
    // A choice other than 0 indexes the matching objects and skips the selection dialog. After the
    // dialog the same member is read as an index into the list of GIS objects instead.
    if (s.chosenObject != 0) {
        name = MatchingObjectNameAt(record, s.chosenObject);
        // Outside mode 3 ShpSetObjectAttributes finds the field by the parameter's description,
        // not through the associations.
        s.objectMode = 2;
    } else {
        GisObjectSelectDlgData dialog;
        if (!GisObjectSelectDlg(dialog, record))
            return false;
        if (s.objectMode == 1) {
            if (!ShpCreateGisObject(record, name, prototypeIndex))
                return false;
        } else {
            name = GisObjectNameAt(record, s.chosenObject);
        }
    }
    // An index that names no object (no GIS object existed when the choice was confirmed).
    if (name.length == 0) {
        ShowShpMessage(MessageSettingsError);
        return false;
    }
    Int32 index = GetLibPartIndexByName(name, LibType_Object);
    if (index < 0) {
        ShowShpMessage(MessageSettingsError);
        return false;
    }
    const MV_String subtype = LibPartUniqueIDByName(Text(GisSubtypeName), LibType_Object);
    MV_TextBuffer subtypeText = subtype.ToText(MV_EncodingSystem);
    API_AddParType** params = nullptr;
    const GSErrCode err =
        AskObjectSettings(&index, &params, subtypeText.bytes, API_ObjectID, 0, true);
    // Freed before the result is looked at, so that every exit below has it behind it.
    GS::MemoryManager::Free(subtypeText.bytes);
    if (err == APIERR_CANCEL)
        return false;
    // The settings dialog gets the index by address and can change it, so the object placed is the
    // one index names now, not necessarily the one looked up by name. An index without a name
    // counts as a failure.
    MV_String chosen;
    if (err != NoError || !GetLibPartName(index, chosen)) {
        if (params != nullptr)
            ACAPI_DisposeAddParHdl(&params);
        ShowShpMessage(MessageSettingsError);
        return false;
    }
    // From here on the context holds the settings handle, and ShpImportObjects must dispose of it
    // once the placement is over.
    context.libIndex = index;
    context.settings = params;
    return true;
}

}  // namespace

void SetShpObjectsBaseHeightSource(double (*source)())
{
    BaseHeightSource = source;
}

double ShpObjectsBaseHeight()
{
    return BaseHeightSource == nullptr ? 0.0 : BaseHeightSource();
}

// Changes the coordinates in place, so a second call would take the offset off twice.
// ShpImportObjects calls it once, just before the placement.
void ShpOffsetEntities(ShpImportRec& record)
{
    const double dx = ImportOffset.x;
    const double dy = ImportOffset.y;
    const bool shift = std::fabs(dx) >= Tolerance || std::fabs(dy) >= Tolerance;
    const ShpImportOptions& s = record.settings;
    // The area moves with the data, because the vertices are tested after their shift. With an
    // area from x 100 to 200 and dx 90 the limits become 10 and 110, each widened by the
    // tolerance, and a vertex at 150 is tested as 60.
    const double area[4] = {s.importArea[0] - dx - Tolerance, s.importArea[1] - dy - Tolerance,
                            s.importArea[2] - dx + Tolerance, s.importArea[3] - dy + Tolerance};
    const auto outside = [&](double x, double y) {
        return x < area[0] || y < area[1] || x > area[2] || y > area[3];
    };
    for (Int32 e = 0; e < record.entities.count; ++e) {
        SHPEntityData& entity = record.entities[e];
        if (shift) {
            entity.x -= dx;
            entity.y -= dy;
        }
        // An entity with parts is judged part by part below, so it can lose one part and keep the
        // others.
        if (s.limitedImport && entity.parts.count == 0 && outside(entity.x, entity.y))
            entity.areaMark = 3;
        for (Int32 j = 0; j < entity.parts.count; ++j) {
            SHPPolyData& part = entity.parts[j];
            for (Int32 i = 0; i < part.points.count; ++i) {
                API_Coord3D& v = part.points[i];
                if (shift) {
                    v.x -= dx;
                    v.y -= dy;
                }
                // One vertex outside is enough to mark the whole part; nothing is clipped. The
                // loop goes on, since the remaining vertices still need their shift.
                if (s.limitedImport && outside(v.x, v.y))
                    part.areaMark = 3;
            }
        }
    }
}

// Closes the ring, has the host regularize it and compares the result with the input. *changed is
// written only when the method returns true.
bool ShpCheckPolygonPart(const SHPPolyData& part, Int32* changed)
{
    // A separate list, so that the closing vertex is not added to the part, for which
    // WriteVertices makes its own closing row.
    MV_List<API_Coord3D> coords = part.points;
    if (coords.count == 0)
        return false;
    const API_Coord3D& first = coords[0];
    const API_Coord3D& last = coords[coords.count - 1];
    // Only x and y decide whether the ring is closed. A ring A B C D becomes A B C D A; one that
    // already ends at A stays as it is.
    if (std::fabs(last.x - first.x) >= Tolerance || std::fabs(last.y - first.y) >= Tolerance)
        coords.Insert(first, -1);
    MV_Poly poly;
    poly.SetFromCoords3D(coords, false);
    Geometry::Polygon2DData input;
    InitHostPolygon2DData(input);
    if (!Polygon2DDataFromPoly(input, poly))
        return false;
    Int32 count = 0;
    Geometry::Polygon2DData* results = nullptr;
    const GSErrCode err = Geometry::RegularizePolygon2DData(
        nullptr, input, true, Geometry::RegularizeHoles_Keep, &count, &results);
    if (err != NoError) {
        Geometry::FreePolygonArray(results, count);
        Geometry::FreePolygon2DData(&input);
        return false;
    }
    // A single result does not prove the polygon unchanged, as regularizing can alter it and still
    // give one polygon. It therefore has to equal the input in both directions. No result or
    // several count as changed.
    if (count == 1) {
        Geometry::Polygon2DData copy;
        const bool same = ClonePolygon2DData(copy, input) && EqualPolygon2DData(results[0], copy) &&
                          EqualPolygon2DData(copy, results[0]);
        Geometry::FreePolygon2DData(&copy);
        *changed = same ? 0 : 1;
    } else {
        *changed = 1;
    }
    Geometry::FreePolygonArray(results, count);
    Geometry::FreePolygon2DData(&input);
    return true;
}

void ShpSetObjectAttributes(const ShpImportRec& record, Int32 count, API_AddParType** params,
                            Int32 entityIndex)
{
    if (entityIndex < 0 || entityIndex >= record.entities.count)
        return;
    const Int32 row = record.entities[entityIndex].recordIndex;
    const Int32 fields = record.fields.count;
    if (row < 0 || UInt32(row) >= record.dbfRecordCount || fields == 0)
        return;
    const Int32 last = std::min(count, ParamRecordCount(params));
    // Starts after the subtype's parameters, so that a field with a matching name cannot overwrite
    // them. The end is the smaller of the caller's count and the records the handle really holds.
    for (Int32 p = std::max<Int32>(GisSubtypeParamCount, 0); p < last; ++p) {
        API_AddParType& param = (*params)[p];
        MV_String fieldName;
        if (record.settings.objectMode == 3) {
            const SHPParamData* association = AssociationOf(ParamShortName(param));
            if (association == nullptr)
                continue;
            fieldName = association->field;
        } else {
            fieldName = ParamDescription(param);
        }
        const Int32 f = FieldNamed(record.fields, fieldName);
        if (f < 0 || IsArray(param) || !FieldKindFitsParamType(record.fields[f].kind, param.typeID))
            continue;
        // The values lie row after row: with 5 fields, field 2 of row 3 is value 3 * 5 + 2 = 17.
        const char* text = record.values[row * fields + f].Records();
        if (record.fields[f].kind == 1) {
            const MV_String value(text == nullptr ? "" : text, MV_EncodingSystem);
            // Text is cut to one unit less than the buffer. As the whole buffer is zeroed first, a
            // terminator remains after the longest text.
            const UInt32 units = std::min<UInt32>(value.length, UInt32(API_ParTextLen - 1));
            std::memset(param.value.uStr, 0, sizeof(param.value.uStr));
            if (units > 0)
                std::memcpy(param.value.uStr, value.buffer, units * sizeof(GS::UniChar));
            continue;
        }
        // An empty numeric field sets the parameter to 0, while text that is no number leaves it
        // alone. ParseReal reports that case with the largest double, ParseInteger with
        // 0x7FFFFFFF.
        const bool empty = text == nullptr || text[0] == '\0';
        // A kind below 0 is read as a real and the remaining kinds as integers. Both end in
        // value.real, where number parameters of either sort are kept.
        if (record.fields[f].kind < 0) {
            const double value = empty ? 0.0 : ParseReal(text);
            if (value != std::numeric_limits<double>::max())
                param.value.real = value;
        } else {
            const Int32 value = empty ? 0 : ParseInteger(text);
            if (value != 0x7FFFFFFF)
                param.value.real = double(value);
        }
    }
}

bool ShpPlaceObjects(ShpImportRec& record, const SHPPolyData& part, const ShpObjectContext& context,
                     Int32 entityIndex, bool closed)
{
    Int32 changed = 0;
    if (closed && (part.points.count < 2 || !ShpCheckPolygonPart(part, &changed)))
        return false;
    if (!closed && part.points.count < 1)
        return false;
    API_LibPart subtype;
    if (!FindLibPartByName(Text(GisSubtypeName), &subtype))
        return false;
    API_AddParType** check = GetLibPartDefaultParams(subtype.index);
    if (check == nullptr)
        return false;
    // The subtype's parameters are fetched only to see that they can be read, then released at
    // once.
    ACAPI_DisposeAddParHdl(&check);
    API_Element element;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(context.libIndex, element, memo))
        return false;
    LPParamList list;
    // The list works on the memo's own parameters, so the edits below reach CreateElementSafe
    // without being copied back.
    list.Attach(memo.params);
    // The order sets the precedence: the user's settings first, then geometry and fixed numbers,
    // and the attribute values last, so that a shape's own value wins over the settings.
    TakeSettings(list, context.settings);
    WriteVertices(list, part, closed);
    SetNumber(list, "quiota_base", context.baseHeight);
    SetNumber(list, "language", double(context.language));
    // 1 tells that regularizing would alter the polygon; open parts are not checked and get 0. The
    // vertices written are the part's own in either case, not the regularized ones.
    SetNumber(list, "sbagliato", closed ? double(changed) : 0.0);
    ShpSetObjectAttributes(record, list.count, memo.params, entityIndex);
    element.header.typeID = API_ObjectID;
    element.object.libInd = context.libIndex;
    element.object.angle = 0.0;
    element.object.xRatio = 1.0;
    element.object.yRatio = 1.0;
    element.object.pos = API_Coord{0.0, 0.0};
    element.object.reflected = false;
    element.object.ownerStamp = 0;
    const GSErrCode err = CreateElementSafe(&element, &memo, false);
    ACAPI_DisposeElemMemoHdls(&memo);
    // Only refusals of the creation itself are counted; the earlier returns leave the counter
    // alone.
    if (err != NoError && context.failures != nullptr)
        ++*context.failures;
    return err == NoError;
}

Int32 ShpPlaceAllObjects(ShpImportRec& record, const ShpObjectContext& context)
{
    ReadProgress window;
    window.Open(1);
    window.Phase(NoTitleEntry, record.entities.count, false, 0);
    Int32 placed = 0;
    for (Int32 e = 0; e < record.entities.count; ++e) {
        // Counts entities, including those skipped below, to match the total given to Phase.
        window.Step(e + 1);
        const SHPEntityData& entity = record.entities[e];
        if (entity.state == 1)
            continue;
        const bool polygon = IsPolygonType(entity.shapeType);
        if (!polygon && !IsPolylineType(entity.shapeType))
            continue;
        // A hole gets no object of its own, and the object of the surrounding part holds only that
        // part's vertices.
        for (Int32 j = 0; j < entity.parts.count; ++j)
            if (entity.parts[j].areaMark != 3 && entity.parts[j].hole == 0 &&
                ShpPlaceObjects(record, entity.parts[j], context, e, polygon))
                ++placed;
    }
    window.Close();
    return placed;
}

void ShpImportObjects(ShpImportRec& record)
{
    // Has to come before any object is written, because ShpSetObjectAttributes starts its loop at
    // this count.
    RefreshGisSubtypeParamCount();
    Int32 prototype = -1;
    // The prototype is required up front, even if an existing object is chosen later and no new
    // one is written from it.
    if (!FindLibPartOrAsk(Text(GisPrototypeName), &prototype, true, MV_String(), LibType_Object))
        return;
    ShpListGisObjects(record.settings);
    if (!IsFloorPlanWindow() && SwitchToFloorPlan() != NoError)
        return;
    if (!ShpSelectFile(record.reader))
        return;
    Int32 message = 0;
    // The table is read first; when that fails the shapefile is not read at all.
    if (!DbfRead(record, &message) || !ShpReadFile(record.reader, &message)) {
        ShowShpMessage(Int16(message != 0 ? message : MessageReadFailed));
        return;
    }
    ShpBuildEntities(record, false);
    ShpMarkHoles(record);
    ShpCheckPolygons(record);
    ShpComputeExtent(record, false);
    ShpFindMatchingGisObjects(record);
    ShpPrepareImportDialog(record);
    if (ShpGisOptionsLoop(record) != 0)
        return;
    // ShpOffsetEntities reads this shared value, so it must be set before that call.
    ImportOffset = API_Coord{record.settings.dataOffset[0], record.settings.dataOffset[1]};
    if (record.settings.heightFromAttribute && record.settings.heightField >= 0)
        ShpApplyAttributeHeights(record);
    ShpObjectContext context;
    if (!ChooseObject(record, prototype, context))
        return;
    context.baseHeight = ShpObjectsBaseHeight();
    context.language = LanguageIndex + 1;
    ShpThinPolylines(record);
    ShpOffsetEntities(record);
    Int32 failures = 0;
    // Points to a local that outlives the undoable command writing to it.
    context.failures = &failures;
    // Returns NoError whatever the placement gave, so that a refused object does not undo the
    // others; refusals come out through the failure counter instead.
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        ShpPlaceAllObjects(record, context);
        return NoError;
    });
    ACAPI_Automate(APICode("ZOOM"));
    if (context.settings != nullptr)
        ACAPI_DisposeAddParHdl(&context.settings);
    // What was placed stays; objects the host refused are reported.
    if (failures > 0)
        ShowShpMessage(MessageCreateFailed);
}
