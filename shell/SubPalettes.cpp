// shell/SubPalettes.cpp - the eight sub-palettes, their buttons and their dispatch.
//
// One table describes each sub-palette (dialog, buttons, placement rule, callbacks); the dialog
// callbacks, host callbacks and click handlers named per sub-palette all run the same code over
// their table row. The two Input variants are the Input buttons with one import button put in
// as item 5.
#include "SubPalettes.h"

#include "CommandEntries.h"
#include "GlobalSettings.h"
#include "hostcalls/DialogCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/InfoDialog.h"
#include "common/Language.h"
#include "common/Constants.h"
#include "common/LibPartLookup.h"
#include "common/ProductVersion.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/SettingsDialog.h"
#include "terrain/TerrainServices.h"

namespace {

// Drives the eight button dialogs from one constant table. Defs and SubPaletteStates run in the
// same order, so the position of a row or a record leads to its partner. OpenSubPalette creates a
// dialog with its record as user data. From then on RunProc handles the messages: init registers
// the dialog with the host, a click goes through the row's handler to RunClick, and close clears
// the record. Pictures are worked out from the record at each update, so the code changes the
// record first and redraws afterwards. A dialogId of 0 marks a closed sub-palette.
constexpr Int16 NoItem = -1;  // a click on item 65535
constexpr Int16 ClientWidth = 49;
constexpr Int16 ButtonHeight = 50;
constexpr Int16 RightHandDx = 66;
constexpr Int16 BesideDy = 23;
constexpr Int16 AdjoiningDx = -2;
constexpr Int16 PositionUnit = 1;
constexpr Int16 InsertedItem = 5;  // the import button of the Input variants
constexpr Int16 UnknownDocumentText = 163;

// The manual of the current language, version 1.1; a failure is reported to the user.
void OpenManualButton()
{
    OpenManual(MV_String(ProductName, MV_EncodingSystem), 1, 1,
               LocalString(StringList::DialogTexts, UnknownDocumentText),
               MV_String(": ", MV_EncodingSystem));
}

using Entry = void (*)(GlobalSettingsCls& settings);

// How a button's picture follows the sub-palette's state.
enum class Look {
    Rule,    // "Pal_" base, "_Press" while its command runs, "_Dis" while disabled, ".jpg"
    Toggle,  // follows ChangeLevelToggle: XYZ or XYZ1, no pressed picture
    Fixed,   // the same picture in every state
};

// The position in a button array is the dialog item number less one, so reordering entries also
// moves commands to other items.
struct Button {
    Entry run;  // null: the manual
    const char* base;
    Look look = Look::Rule;
};

// Shared by three rows of Defs. The count in a row has to match the array by hand, because
// ButtonAt checks items against that count and not against the array's length: 12 here, 13 for the
// variants with the inserted button.
const Button InputButtons[] = {
    {DoTextImport, "TXT"},           {DoDxfImport, "DXF"},
    {DoShapefileImport, "SHP"},      {DoTransformMesh, "MeshAC"},
    {DoSurveyPoint, "Point"},        {DoConstraintCommand, "Constr"},
    {DoOutline, "Outline"},          {DoTerrainMesh, "Mesh"},
    {DoContourLinesCommand, "CL"},   {DoSlopeRangeCommand, "Slopes"},
    {DoTextExport, "ExpTxt"},        {nullptr, "Manual"},
};
// Kept outside InputButtons so that the array can serve the plain and the extended variants alike;
// the row's inserted pointer brings it in.
const Button SosiImportButton{DoSOSIImport, "SOSI"};
const Button AscImportButton{DoAscImport, "ASC"};
const Button EarthButtons[] = {
    {SelectPolylineTool, "Poly"}, {SelectFillTool, "Hatch"},     {DoPlateau, "Plateau"},
    {DoRoadFromSelection, "Road"}, {DoRoadSection, "RoadSect"},  {DoSideWalk, "Sidewalk"},
    {nullptr, "Manual"},
};
const Button UrbanButtons[] = {
    {SelectPolylineTool, "Poly"},  {SelectFillTool, "Hatch"},  {DoTrees, "Tree"},
    {ShowWorkInProgress, "Dam"},   {DoBasinCommand, "Basin"},  {DoBuildingCommand, "Building"},
    {DoWall, "Wall"},              {DoObstacle, "Obstacle"},   {DoPaint, "Paint"},
    {DoEditXYZ, "XYZ", Look::Toggle}, {nullptr, "Manual"},
};
const Button ParametersButtons[] = {
    {DoCalculationCommand, "Compute"}, {DoGravityCommand, "Gravity"}, {DoMarker, "Marker"},
    {DoCameraCommand, "Camera"},       {DoDefaultSettings, "Setts"},  {nullptr, "Manual"},
};
const Button SectionButtons[] = {
    {DoRoadSection, "RoadSect"},
    {nullptr, "Manual"},
};
// The two fixed entries need only one picture file each; the manual button still follows the Rule
// look.
const Button SosiButtons[] = {
    {DoSOSILocator, "SOSI_XYZ", Look::Fixed},
    {DoSOSIImport2D, "SOSI_Imp", Look::Fixed},
    {nullptr, "Manual"},
};

using ClickHandler = void (*)(SubPaletteState& state, Int16 item);

// The constant half of a sub-palette. What changes while the program runs is in the
// SubPaletteState of the same index.
struct SubPaletteDef {
    Int16 dialog;
    // Includes the inserted button and the manual. It also sets the dialog height and bounds each
    // loop over the items.
    Int16 count;  // buttons
    bool adjoining;
    const Button* buttons;
    const Button* inserted;  // item 5 of the Input variants, the others moved down one
    DGDialCallBack proc;
    HostPaletteCallback hostCallback;
    ClickHandler click;
};

// In SubPaletteIndex order.
const SubPaletteDef Defs[SubPaletteCount] = {
    {SubPalette_Input, 12, false, InputButtons, nullptr, InputPaletteProc,
     InputPaletteHostCallback, InputPaletteClick},
    {SubPalette_InputSosi, 13, false, InputButtons, &SosiImportButton, InputSosiPaletteProc,
     InputSosiPaletteHostCallback, InputSosiPaletteClick},
    {SubPalette_InputAsc, 13, false, InputButtons, &AscImportButton, InputAscPaletteProc,
     InputAscPaletteHostCallback, InputAscPaletteClick},
    {SubPalette_Earthmoving, 7, false, EarthButtons, nullptr, EarthPaletteProc,
     EarthPaletteHostCallback, EarthPaletteClick},
    {SubPalette_StreetFurniture, 11, false, UrbanButtons, nullptr, UrbanPaletteProc,
     UrbanPaletteHostCallback, UrbanPaletteClick},
    {SubPalette_Parameters, 6, false, ParametersButtons, nullptr, ParametersPaletteProc,
     ParametersPaletteHostCallback, ParametersPaletteClick},
    {SubPalette_RoadSection, 2, true, SectionButtons, nullptr, SectionPaletteProc,
     SectionPaletteHostCallback, SectionPaletteClick},
    {SubPalette_Sosi, 3, true, SosiButtons, nullptr, SosiPaletteProc, SosiPaletteHostCallback,
     SosiPaletteClick},
};

// Finds the row from the record's address: &SubPaletteStates[3] gives index 3, the earthmoving
// row. The record must therefore be the array element itself; a copy of it has no row.
const SubPaletteDef* DefOf(const SubPaletteState& state)
{
    const std::ptrdiff_t index = &state - SubPaletteStates;
    return index >= 0 && index < SubPaletteCount ? &Defs[index] : nullptr;
}

const Button* ButtonAt(const SubPaletteDef& def, Int16 item)
{
    // Items count from 1. Item 0 and numbers above the count are not buttons, and callers have to
    // handle the null.
    if (item < 1 || item > def.count)
        return nullptr;
    // With an inserted button, item 4 gives index 3, item 5 gives the inserted one, item 6 goes
    // back from index 5 to 4, and item 13 ends at index 11, the manual. Without one, the index is
    // simply the item less one.
    Int16 index = Int16(item - 1);
    if (def.inserted != nullptr) {
        if (item == InsertedItem)
            return def.inserted;
        if (item > InsertedItem)
            --index;
    }
    return &def.buttons[index];
}

Int16 DialogOf(const SubPaletteState& state)
{
    return Int16(state.dialogId);
}

// A stored id alone does not prove that the dialog still stands, so the host is asked as well; the
// test for 0 comes first and spares the call for closed records.
bool IsOpen(const SubPaletteState& state)
{
    return state.dialogId != 0 && DGIsDialogOpen(DialogOf(state));
}

void RedrawButtons(const SubPaletteDef& def, const SubPaletteState& state)
{
    for (Int16 item = 1; item <= def.count; ++item)
        DGRedrawItem(DialogOf(state), item);
}

// The sub-palette enabled or disabled as a whole; its pictures follow.
void EnableSubPalette(const SubPaletteDef& def, SubPaletteState& state, bool enable)
{
    // Set before the redraw, because the pictures are chosen from this flag.
    state.enabled = enable;
    DGSetItemEnable(DialogOf(state), 0, enable);
    RedrawButtons(def, state);
}

// The road section and SOSI sub-palettes are the rows marked as adjoining; the others use the
// fixed distance.
void Place(const SubPaletteDef& def, SubPaletteState& state)
{
    if (def.adjoining)
        PlaceSubPaletteAdjoining(state);
    else
        PlaceSubPalette(state);
}

// Sets the frame position dx right of the tool palette's client position and 23 below it (its
// client position counts as 0, 0 while it is not open). Nothing while the sub-palette is closed.
void MoveBesidePalette(const SubPaletteState& state, Int16 dx)
{
    if (state.dialogId == 0)
        return;
    Int16 x = 0;
    Int16 y = 0;
    if (ToolPalette.dialogId != 0)
        DGGetDialogClientPosition(ToolPalette.dialogId, DG_POS_CLIENT, PositionUnit, &x, &y);
    // With the tool palette's client position at 100, 200 and dx 66, the frame goes to 166, 223.
    DGSetDialogFramePosition(DialogOf(state), PositionUnit, Int16(x + dx), Int16(y + BesideDy));
}

// The command runs inside this call, between disabling and enabling, so an entry that returns
// early still gets both palettes back. The open state is asked again at each step because the
// command can change it.
void RunClick(const SubPaletteDef& def, SubPaletteState& state, Int16 item)
{
    PaletteEnableItems(false);
    if (IsOpen(state))
        EnableSubPalette(def, state, false);
    // Set after the whole sub-palette was redrawn as disabled, so only the clicked item has to be
    // drawn again, now with its pressed picture.
    state.pressedItem = item;
    // An item without a button runs nothing but still passes through the disabling and enabling
    // around it.
    if (const Button* button = ButtonAt(def, item)) {
        if (IsOpen(state))
            DGRedrawItem(DialogOf(state), item);
        if (button->run != nullptr)
            button->run(GlobalSettings);
        else
            OpenManualButton();
    }
    // Cleared before the sub-palette is enabled, since the redraw there would otherwise show the
    // button pressed again.
    state.pressedItem = 0;
    // The command may have closed the sub-palette (a project event): only the tool palette
    // comes back then.
    if (IsOpen(state))
        EnableSubPalette(def, state, true);
    PaletteEnableItems(true);
    ResetToolReadout(ToolPalette);
}

// The shared dialog callback. The macro at the end of the file binds each exported callback to its
// row.
Int16 RunProc(const SubPaletteDef& def, Int16 message, Int16 dialog, Int16 item, void* userData,
              void* msgData)
{
    // The user data is the record that OpenSubPalette handed over. Without it, the row's position
    // in Defs selects the record, so def must be a reference into the table and not a copy.
    SubPaletteState& state = userData != nullptr
                                 ? *static_cast<SubPaletteState*>(userData)
                                 : SubPaletteStates[&def - Defs];
    switch (message) {
    case DG_MSG_INIT:
        // The flags are read from the record here, which is why OpenSubPalette stores them before
        // it creates the dialog.
        ACAPI_RegisterModelessWindow(dialog, def.hostCallback, state.hostFlags, &APINULLGuid);
        state.dialogId = dialog;
        // One column of buttons without the last pixel row: 12 buttons give 12 * 50 - 1 = 599, the
        // 2 of the road section give 99.
        DGSetDialogClientSize(dialog, ClientWidth, Int16(def.count * ButtonHeight - 1), 0, true);
        return 0;
    case DG_MSG_CLOSE:
        SetSubPaletteHelp(state);
        // Needs the stored id, so the record may be reset only after this call.
        ACAPI_UnregisterModelessWindow(state.dialogId);
        ResetSubPaletteState(state);
        return 0;
    case DG_MSG_CLICK:
        if (item == NoItem)
            return -1;
        // Goes through the table to the handler named for this sub-palette, which comes back to
        // RunClick with the same row.
        def.click(state, item);
        return 0;
    case DG_MSG_UPDATE:
        DrawSubPaletteItem(state, item, static_cast<const DGUserUpdateData*>(msgData));
        return 0;
    default:
        return 0;
    }
}

// Only the host's close message acts; hide and disable leave the sub-palette as it is.
GSErrCode RunHostMessage(SubPaletteIndex index, Int32 referenceId, Int32 message)
{
    SubPaletteState& state = SubPaletteStates[index];
    // The id was registered as the reference at init. Testing it for 0 keeps a reference of 0 from
    // matching a closed record. Closing the dialog brings the close message to RunProc, which does
    // the clean-up.
    if (state.dialogId != 0 && referenceId == state.dialogId && message == PaletteMsg_Close)
        DGModelessClose(DialogOf(state));
    // Messages that are ignored are also answered with success.
    return NoError;
}

}  // namespace

// --- records, opening and closing ---------------------------------------------------------------

SubPaletteState* SubPaletteStateOf(Int16 subPaletteDialog)
{
    // Compares resource ids, not the ids of open dialogs, so a record is found whether its
    // sub-palette is open or closed.
    for (Int32 i = 0; i < SubPaletteCount; ++i)
        if (Defs[i].dialog == subPaletteDialog)
            return &SubPaletteStates[i];
    return nullptr;
}

// Touches only the record. A dialog that still stands has to be closed first, or its id is lost
// and nothing here can reach it any more.
void ResetSubPaletteState(SubPaletteState& state)
{
    state = {0, 0, true, 0};
}

void OpenSubPalette(SubPaletteState& state, UInt32 hostFlags)
{
    const SubPaletteDef* def = DefOf(state);
    if (def == nullptr)
        return;
    // Stored even when the sub-palette is already open, but the registration with the host happens
    // only at init, so new flags take effect at the next opening.
    state.hostFlags = Int32(hostFlags);
    if (!IsOpen(state)) {
        const GSResModule module = ACAPI_GetOwnResModule();
        state.dialogId = DGModelessInit(module, def->dialog, module, def->proc, &state, 0);
        // The dialog is placed before it is shown, so it does not appear at another position
        // first. An id of 0 skips both steps.
        if (state.dialogId != 0) {
            Place(*def, state);
            DGShowModelessDialog(DialogOf(state), 0);
        }
    }
    // Also reached for a sub-palette that was already open, whose tooltips are then brought to the
    // current language; for a failed one it returns at once.
    SetSubPaletteHelp(state);
}

void PaletteCloseSubPalettes(CToolsPlt& /*palette*/)
{
    for (SubPaletteState& state : SubPaletteStates) {
        // The close message already resets the record; the reset below also covers records whose
        // dialog is gone while the id remained.
        if (IsOpen(state))
            DGModelessClose(DialogOf(state));
        ResetSubPaletteState(state);
    }
}

// Takes the resource id, so callers can ask without holding a record; an unknown id counts as not
// visible.
bool SubPaletteVisible(Int16 subPaletteDialog)
{
    const SubPaletteState* state = SubPaletteStateOf(subPaletteDialog);
    return state != nullptr && state->dialogId != 0 && DGIsModelessDialogVisible(DialogOf(*state));
}

// --- placement ----------------------------------------------------------------------------------

void PlaceSubPalette(SubPaletteState& state)
{
    MoveBesidePalette(state, RightHandDx);
}

void PlaceSubPaletteAdjoining(SubPaletteState& state)
{
    // The width comes from the tool palette's dialog resource, so ToolPalette.resourceId must be
    // set. A width of 64 gives dx = 62, an overlap of 2.
    const Int16 width = DGGetDialogClientSize(ACAPI_GetOwnResModule(), ToolPalette.resourceId, 1);
    MoveBesidePalette(state, Int16(AdjoiningDx + width));
}

// Runs on the tool palette's null message, so the sub-palettes catch up after a move without a
// move message of their own. Hidden ones are left where they are.
void PositionSubPalettes()
{
    for (Int32 i = 0; i < SubPaletteCount; ++i) {
        SubPaletteState& state = SubPaletteStates[i];
        if (IsOpen(state) && DGIsModelessDialogVisible(DialogOf(state)))
            Place(Defs[i], state);
    }
}

// --- tooltips and pictures ----------------------------------------------------------------------

void SetSubPaletteHelp(SubPaletteState& state)
{
    const SubPaletteDef* def = DefOf(state);
    if (def == nullptr || state.dialogId == 0)
        return;
    // Each language has its own help index, counted from 1, while LanguageIndex counts from 0.
    for (Int16 item = 1; item <= def->count; ++item)
        DGSetItemHelpIndex(DialogOf(state), item, Int16(LanguageIndex + 1));
}

void SetAllSubPaletteHelp()
{
    for (SubPaletteState& state : SubPaletteStates)
        SetSubPaletteHelp(state);
}

std::string SubPalettePicture(const SubPaletteState& state, Int16 item)
{
    const SubPaletteDef* def = DefOf(state);
    const Button* button = def != nullptr ? ButtonAt(*def, item) : nullptr;
    if (button == nullptr)
        return {};
    // While a command runs, the record is disabled and has a pressed item at the same time.
    // Pressed is therefore tested before disabled, otherwise the clicked button would look like
    // its neighbours.
    const bool pressed = state.pressedItem == item;
    const std::string base = "Pal_" + std::string(button->base);
    switch (button->look) {
    case Look::Fixed:
        return base + ".jpg";
    case Look::Toggle:
        // With ChangeLevelToggle at 0 the enabled button shows "Pal_XYZ1.jpg", otherwise
        // "Pal_XYZ.jpg". While another button's command runs it gets "_Dis"; during its own it
        // keeps the plain picture.
        return base + (ChangeLevelToggle != 0 ? "" : "1") +
               (pressed || state.enabled ? "" : "_Dis") + ".jpg";
    case Look::Rule:
        break;
    }
    return base + (pressed ? "_Press" : state.enabled ? "" : "_Dis") + ".jpg";
}

void DrawSubPaletteItem(SubPaletteState& state, Int16 item, const DGUserUpdateData* update)
{
    const std::string picture = SubPalettePicture(state, item);
    if (!picture.empty())
        DrawImageInUserItem(update, LibraryPictureIndex(picture.c_str()), true);
}

Int32 LibraryPictureIndex(const char* fileName)
{
    const MV_String name(fileName, MV_EncodingSystem);
    // Cuts at the last dot: "Pal_TXT_Press.jpg" is looked up as "Pal_TXT_Press". A name without a
    // dot is used whole.
    const Int32 dot = name.FindLastChar('.');
    return FindLibPartIndexByName(dot < 0 ? name : name.Substring(0, UInt32(dot)),
                                  PictureLibPartType);
}

// --- per sub-palette ----------------------------------------------------------------------------

#define GLEBIXON_SUBPALETTE(Prefix, Index)                                                        \
    Int16 Prefix##PaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData,           \
                              void* msgData)                                                    \
    {                                                                                            \
        return RunProc(Defs[Index], message, dialog, item, userData, msgData);                   \
    }                                                                                            \
    GSErrCode Prefix##PaletteHostCallback(Int32 referenceId, Int32 message)                      \
    {                                                                                            \
        return RunHostMessage(Index, referenceId, message);                                      \
    }                                                                                            \
    void Prefix##PaletteClick(SubPaletteState& state, Int16 item)                                \
    {                                                                                            \
        RunClick(Defs[Index], state, item);                                                      \
    }

// Each line defines the three functions that the Defs row of the same index names. Prefix and
// index must agree with that row, or a dialog would run the buttons and the record of another
// sub-palette.
GLEBIXON_SUBPALETTE(Input, SubPaletteIndex_Input)
GLEBIXON_SUBPALETTE(InputSosi, SubPaletteIndex_InputSosi)
GLEBIXON_SUBPALETTE(InputAsc, SubPaletteIndex_InputAsc)
GLEBIXON_SUBPALETTE(Earth, SubPaletteIndex_Earthmoving)
GLEBIXON_SUBPALETTE(Urban, SubPaletteIndex_StreetFurniture)
GLEBIXON_SUBPALETTE(Parameters, SubPaletteIndex_Parameters)
GLEBIXON_SUBPALETTE(Section, SubPaletteIndex_RoadSection)
GLEBIXON_SUBPALETTE(Sosi, SubPaletteIndex_Sosi)

#undef GLEBIXON_SUBPALETTE
