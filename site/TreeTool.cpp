// site/TreeTool.cpp - the tree tool: trees placed at clicked points and regenerated.
#include "site/TreeTool.h"

#include "site/TreeGrowth.h"
#include "site/TreePresets.h"

#include "dialogs/DialogServices.h"
#include "dialogs/TreeDlgs.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/HelperSlabs.h"
#include "terrain/OutlinePrims.h"
#include "terrain/TerrainServices.h"

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/LibPartLookup.h"
#include "common/Poly.h"
#include "common/PointInput.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "HostApi.h"

#include <cmath>
#include <cstring>

namespace {

// Places trees at clicked points and changes trees that already exist. Both start from the
// settings dialogs, which fill a settings record and mark the changed fields in toolModified.
// Placing reuses one element and memo for all clicks and regrows the branch arrays for each.
// Editing writes only the marked fields into each tree, and regrows it only when a count or the
// angle is marked. One table links parameter names to settings fields, and the preset code uses it
// too. InstallTreeTool must run first, since it supplies the message service and resets the state.
constexpr double ToDegrees = 57.29577951308232;
constexpr double ToRadians = 0.017453292519943295;
constexpr Int32 MessageFindError = 10;
constexpr Int32 MessagePointInput = 12;
constexpr Int32 MessageModifyError = 43;
constexpr Int32 MessageInitialError = 64;
constexpr Int32 MessageLayerError = 65;
constexpr double InsideTolerance = 1e-7;
constexpr UInt64 TreeMemoMask = 0x7ffffffbfffffffull;

TreeToolServices services;
// Kept between placements, so the next tree starts from the settings used last.
TreeSettings toolSettings;
bool firstUse = true;
// One flag per settings field, filled by the dialogs of both placing and editing.
UInt8 toolModified[TreeFlagCount] = {};

enum class Conv { Int, Real, Angle, Text };

// A parameter of the tree part, its settings field and the second field it also fills (-1).
struct TreeParam {
    const char* name;
    // An index that runs through all kinds of field: 0 to 23 are whole numbers, 24 to 28 reals and
    // 29 to 32 texts. The conversion must match it, because it picks the accessor.
    Int16 field;
    // Only whole-number parameters have one. Reading "enne_rami" as 5, for example, sets both
    // field 0 and field 1 to 5.
    Int16 copy;
    Conv conv;
};

// In the reading order; the layer (7) comes from the element.
constexpr TreeParam Params[] = {
    {"ZZYZX", 24, -1, Conv::Real},       {"angolo", 25, -1, Conv::Angle},
    {"tronco", 26, -1, Conv::Real},      {"enne_rami", 0, 1, Conv::Int},
    {"enne_cicli", 2, 3, Conv::Int},     {"mat", 4, -1, Conv::Int},
    {"mat_foglie", 5, -1, Conv::Int},    {"doppio", 6, -1, Conv::Int},
    {"tipo_simbolo", 8, -1, Conv::Int},  {"penna_chioma", 9, 13, Conv::Int},
    {"penna_bordo", 10, 14, Conv::Int},  {"penna_ombra", 11, 15, Conv::Int},
    {"penna_ombra_2", 12, 16, Conv::Int}, {"sole", 17, -1, Conv::Int},
    {"verso_ombra", 27, -1, Conv::Angle}, {"D", 18, -1, Conv::Int},
    {"nome", 29, -1, Conv::Text},        {"F", 28, -1, Conv::Real},
    {"penna_font", 19, 20, Conv::Int},   {"E", 30, -1, Conv::Text},
    {"risoluzione", 21, -1, Conv::Int},  {"stile", 22, -1, Conv::Int},
    {"ramo_custom", 31, -1, Conv::Text}, {"tipo_foglia", 23, -1, Conv::Int},
    {"foglia_custom", 32, -1, Conv::Text}};

// The order a placed tree's parameters are written in.
constexpr const char* PlaceOrder[] = {
    "penna_chioma", "penna_bordo", "penna_ombra", "penna_ombra_2", "ZZYZX",   "tronco",
    "mat",          "mat_foglie",  "doppio",      "tipo_simbolo",  "sole",    "angolo",
    "verso_ombra",  "D",           "nome",        "F",             "penna_font", "E",
    "risoluzione",  "stile",       "ramo_custom", "tipo_foglia",   "foglia_custom"};

const TreeParam* ParamNamed(const char* name)
{
    for (const TreeParam& p : Params)
        if (std::strcmp(p.name, name) == 0)
            return &p;
    return nullptr;
}


void ReadParam(LPParamList& params, const TreeParam& p, TreeSettings& s)
{
    const MV_String name(p.name, MV_EncodingSystem);
    if (p.conv == Conv::Text) {
        MV_String text;
        params.GetStringByName(text, p.name);
        // A parameter that is missing or not a text clears the field, so no text from an earlier
        // tree is left behind.
        s.SetText(p.field, params.lastError == 0 && text.buffer != nullptr ? text : MV_String(""));
        return;
    }
    double value = params.GetRealByName(name);
    // An unreadable, infinite or undefined number becomes 0 before it is truncated or converted.
    if (params.lastError != 0 || !std::isfinite(value))
        value = 0.0;
    if (p.conv == Conv::Int) {
        s.SetInt(p.field, TruncToInt32(value));
        if (p.copy >= 0)
            s.SetInt(p.copy, TruncToInt32(value));
    } else {
        // Angles are radians in the part and degrees in the settings; WriteTreeParam turns them
        // back.
        s.SetReal(p.field, p.conv == Conv::Angle ? value * ToDegrees : value);
    }
}

}  // namespace

void ShowTreeMessage(Int32 message)
{
    if (services.showMessage != nullptr)
        services.showMessage(message);
}

void WriteTreeParam(LPParamList& params, const char* name, const TreeSettings& s)
{
    const TreeParam* p = ParamNamed(name);
    if (p == nullptr)
        return;
    const MV_String key(name, MV_EncodingSystem);
    if (p->conv == Conv::Text) {
        const MV_String& text = s.GetText(p->field);
        // An empty text is not written, so the parameter keeps what it had.
        if (text.length > 0)
            params.SetStringByName(key, text);
    } else if (p->conv == Conv::Int) {
        params.SetRealByName(key, double(s.GetInt(p->field)));
    } else {
        const double value = s.GetReal(p->field);
        params.SetRealByName(key, p->conv == Conv::Angle ? value * ToRadians : value);
    }
}

void ReadTreeParamsExcept(LPParamList& params, TreeSettings& settings,
                          std::initializer_list<Int16> kept)
{
    // The loop below overwrites all the fields in the table, and the kept ones are then restored
    // from this copy. They have to be whole-number fields, because they go through GetInt and
    // SetInt.
    const TreeSettings before = settings;
    for (const TreeParam& p : Params)
        ReadParam(params, p, settings);
    for (const Int16 field : kept)
        settings.SetInt(field, before.GetInt(field));
}

void ReadTreeParams(LPParamList& params, TreeSettings& settings, Int32 layer)
{
    ReadTreeParamsExcept(params, settings, {});
    settings.layer = layer;
}

void WriteTreeParams(LPParamList& params, const TreeSettings& settings)
{
    // The order leaves out the branch and level counts, which BuildTreeBranchArrays writes
    // together with the arrays that depend on them.
    for (const char* name : PlaceOrder)
        WriteTreeParam(params, name, settings);
}

TreeSettings& TreeToolSettings() { return toolSettings; }

void InstallTreeTool(const TreeToolServices& installed)
{
    services = installed;
    toolSettings = TreeSettings{};
    // The next placement reads its starting settings from the object defaults again.
    firstUse = true;
    std::memset(toolModified, 0, sizeof(toolModified));
    // Restarts the random sequence, so the same actions after an install give the same trees.
    SeedTreeRandom(1);
    TreeDlgServices dialogs;
    // The dialogs reach the preset functions through these pointers.
    dialogs.loadPreset = LoadTreeSettings;
    dialogs.savePreset = SaveTreeSettings;
    dialogs.showMessage = installed.showMessage;
    SetTreeDlgServices(dialogs);
}

namespace {

// What PlaceTree knows of the terrain it places on.
struct TreeGround {
    // Borrowed from the caller. Null means no terrain, and trees then stand at the default level.
    const API_Element* mesh = nullptr;
    double zMin = 0.0, zMax = 0.0;
    MV_Poly outline;
};

// The mesh's story made current, its 3D box and its outline; false when one cannot be read.
bool ReadGround(TreeGround& ground)
{
    const API_Element& mesh = *ground.mesh;
    // The story is switched first; if that fails, neither the box nor the outline is read.
    if (!GoToStory(mesh.header.floorInd))
        return false;
    double box[6];
    if (GetElementBounds(box, mesh.header.guid) != NoError)
        return false;
    // The third and sixth values are the lowest and highest z, between which the height is probed.
    ground.zMin = box[2];
    ground.zMax = box[5];
    return ground.outline.SetFromElement(mesh.header, 0);
}

// One tree at the point into the placement record and created. 0, or the failure's message.
Int32 PlaceOneTree(API_Element& element, API_ElementMemo& memo, Int32 treePart,
                   const TreeGround& ground, const API_Coord& point, double defaultLevel)
{
    double z = 0.0;
    bool onMesh = false;
    // Only a result of 1 counts as on the mesh; other points are treated as off the terrain.
    if (ground.mesh != nullptr && ground.outline.TestPoint(point, nullptr, &InsideTolerance) == 1) {
        // A point on the mesh whose height cannot be found ends the placement and does not fall
        // back to the default level.
        if (ProbePointHeight(*ground.mesh, ground.zMin, ground.zMax, point, &ground.outline, nullptr,
                             z) != 1)
            return TreeMessageCreateError;
        onMesh = true;
    }
    element.object.libInd = treePart;
    // Set before the level is worked out below, which is measured from this story.
    element.header.floorInd = onMesh ? ground.mesh->header.floorInd : Int16(GetCurrentStoryIndex());
    LPParamList params;
    params.Attach(memo.params);
    // Sizes and refills the arrays in the shared memo, so nothing of the tree before remains in
    // them.
    const TreeBuildResult built = BuildTreeBranchArrays(params, toolSettings.branches,
                                                        toolSettings.levels, toolSettings.angle);
    if (built != TreeBuildResult::Built)
        return TreeMessageCreateError;
    element.object.pos = point;
    // Off the terrain the tree stands at the object tool's level, whatever the tree before had.
    element.object.level = onMesh ? z - GetStoryLevel(element.header.floorInd) : defaultLevel;
    element.object.useObjPens = true;
    element.object.useObjLtypes = true;
    element.header.layer = Int16(toolSettings.layer);
    // This only warns. The tree is still handed to the host, which decides whether it can be
    // created.
    if (!CheckLayerUsable(element.header.layer))
        ShowTreeMessage(MessageLayerError);
    WriteTreeParams(params, toolSettings);
    // Set before the call, so that it is already true while the host creates the element.
    CreatingOwnElements = true;
    if (CreateElementSafe(&element, &memo, false) != NoError)
        return TreeMessageCreateError;
    bool rebuildFlag = false;
    ACAPI_Automate(APICode("RBLD"), &rebuildFlag);
    return 0;
}

}  // namespace

Int32 PlaceTree(const API_Element* terrain)
{
    Int32 treePart = -1;
    // Without the part there is nothing to place, and 0 keeps the caller from showing a further
    // message.
    if (!FindLibPartOrAsk(MV_String("RV_TREE", MV_EncodingSystem), &treePart, true, MV_String(""),
                          TreeObjectLibrary))
        return 0;
    TreeGround ground;
    ground.mesh = terrain;
    if (terrain != nullptr && !ReadGround(ground))
        return MessageFindError;
    API_Element element{};
    element.header.typeID = API_ObjectID;
    API_ElementMemo memo{};
    if (!GetPartObjectDefaults(treePart, element, memo))
        return MessageInitialError;
    // Saved before the loop, because placing on the mesh overwrites the level in the shared
    // element.
    const double defaultLevel = element.object.level;
    // Only the first placement takes its settings from the object defaults; later ones keep what
    // the user last chose.
    if (firstUse) {
        LPParamList params;
        params.Attach(memo.params);
        ReadTreeParams(params, toolSettings, element.header.layer);
        firstUse = false;
    }
    // Nonzero means the dialogs were not confirmed. The memo is released and no message is
    // returned.
    if (RunTreeSettingsDialogs(toolSettings, toolModified, DialogHeader_Creation, 0) != 0) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return 0;
    }
    Int32 message = 0;
    // Takes points until the user cancels. The random sequence runs on from click to click, so
    // trees with equal settings still differ.
    for (;;) {
        API_Coord3D point{};
        API_Neig neig{};
        const GSErrCode err = InputPoint(&point, &neig, MV_String(""), nullptr, nullptr, nullptr,
                                         nullptr, PointFilterNone, nullptr, nullptr, true);
        if (err == APIERR_CANCEL)
            break;
        if (err != NoError) {
            // Already shown here, so message stays 0 and the caller does not report it again.
            ShowTreeMessage(MessagePointInput);
            break;
        }
        message = PlaceOneTree(element, memo, treePart, ground, API_Coord{point.x, point.y},
                               defaultLevel);
        // A failure ends the loop, but trees created by earlier clicks stay.
        if (message != 0)
            break;
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return message;
}

namespace {

// The tree's memo with its parameters attached to params; false (memo released) when unread.
bool ReadTreeMemo(const API_Element& tree, API_ElementMemo& memo, LPParamList& params)
{
    // Emptied first, so that releasing it is valid even if the call fills nothing. On success the
    // caller has to release it, and only after the last use of params.
    memo = API_ElementMemo{};
    if (ACAPI_Element_GetMemo(tree.header.guid, &memo, TreeMemoMask) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    params.Attach(memo.params);
    return true;
}

// The flagged fields of settings into the tree's parameters (and its layer); regrown when its
// branches, levels or angle changed. False when the tree cannot be read or changed.
bool RegenerateTree(API_Element record, const TreeSettings& settings)
{
    API_ElementMemo memo;
    LPParamList params;
    if (!ReadTreeMemo(record, memo, params))
        return false;
    for (const TreeParam& p : Params) {
        // A change in either field of a pair counts, so a mark on slider copy 13 alone still
        // writes "penna_chioma".
        const bool flagged = toolModified[p.field] != 0 || (p.copy >= 0 && toolModified[p.copy] != 0);
        // The two counts are held back because they must agree with the arrays; the regrow below
        // writes both together.
        if (flagged && p.field != 0 && p.field != 2)
            WriteTreeParam(params, p.name, settings);
    }
    if (toolModified[7] != 0)
        record.header.layer = Int16(settings.layer);
    bool ok = true;
    // Fields 0 to 3 are the two counts and their copies, and 25 is the angle. A change of pen or
    // material alone keeps the tree's present shape.
    const bool regrow = toolModified[0] != 0 || toolModified[1] != 0 || toolModified[2] != 0 ||
                        toolModified[3] != 0 || toolModified[25] != 0;
    if (regrow)
        ok = BuildTreeBranchArrays(params, settings.branches, settings.levels, settings.angle) ==
             TreeBuildResult::Built;
    API_Element mask;
    // All bits set marks the whole record as changed, so the host takes over each field of it, not
    // just the layer.
    std::memset(&mask, 0xFF, sizeof(mask));
    API_Elem_Head head = record.header;
    // A failed regrow skips the change, so the placed tree stays as it was. The memo is released
    // either way.
    ok = ok && ACAPI_Element_ChangeParameters(&head, 1, &record, &memo, &mask) == NoError;
    ACAPI_DisposeElemMemoHdls(&memo);
    return ok;
}

}  // namespace

Int32 RegenerateTrees(const MV_List<API_Element>& trees)
{
    if (trees.count == 0)
        return 0;
    TreeSettings settings;
    {
        // The last tree in the list supplies the dialogs' starting values for the whole selection.
        const API_Element& last = trees[trees.count - 1];
        API_ElementMemo memo;
        LPParamList params;
        if (!ReadTreeMemo(last, memo, params))
            return MessageModifyError;
        ReadTreeParams(params, settings, last.header.layer);
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    // Marks left from an earlier placement or edit would otherwise be written into these trees as
    // if the user had just made them.
    std::memset(toolModified, 0, sizeof(toolModified));
    if (RunTreeSettingsDialogs(settings, toolModified, DialogHeader_Editing, trees.count) != 0)
        return 0;
    // Stops at the first tree that fails. Those before it keep their changes and those after it
    // are not touched.
    for (Int32 i = 0; i < trees.count; ++i)
        if (!RegenerateTree(trees[i], settings))
            return MessageModifyError;
    return 0;
}
