// shell/ToolPalette.cpp - the tool palette: opening, menu texts, window kinds, clicks, pictures.
#include "ToolPalette.h"

#include "common/Constants.h"
#include "common/HostWindows.h"
#include "common/InfoDialog.h"

#include "AddOnState.h"
#include "BuildInfo.h"
#include "CommandEntries.h"
#include "ComputeAll.h"
#include "EntryPoints.h"
#include "GlobalSettings.h"
#include "LibraryFolder.h"
#include "Preferences.h"
#include "SubPalettes.h"
#include "hostcalls/HostCalls.h"

#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/SettingsStore.h"
#include "common/StringLists.h"
#include "dialogs/SettingsDialog.h"
#include "model/Collection.h"
#include "terrain/Layers.h"
#include "terrain/TerrainServices.h"

#include "HostDialogs.h"

#include <cstring>

// Holds the one tool palette and decides what its items do. UpdateByWindow turns the kind of the
// current window into enable flags, which clicks and pictures then read. A click on a group item
// closes the open sub-palettes and opens the one that fits the window, unless that one was already
// showing. Menu texts depend on whether the palette is visible, so they are written after each
// change of visibility. The free functions at the end pass calls on to this object or ask the host
// about the window.
CToolsPlt ToolPalette;

namespace {

constexpr Int16 PaletteDialogId = 32400;
constexpr Int16 ShowCoordinatesIcon = 32500;
// Also the upper end when items are enabled or disabled, not only for the help indexes.
constexpr Int16 LastHelpItem = 14;
constexpr UInt32 HiddenSwitchModifiers = DG_MOD_SHIFT | DG_MOD_COMMAND;

void RedrawGroupItems(const CToolsPlt& palette)
{
    for (Int16 item = PaletteItem_Input; item <= PaletteItem_DataUpdate; ++item)
        DGRedrawItem(palette.dialogId, item);
}

void SetMenuItemText(Int16 menuList, Int32 item, const MV_String& text)
{
    API_MenuItemRef ref;
    // Clears the fields that are not set below, so the host gets no stray values.
    std::memset(&ref, 0, sizeof(ref));
    ref.menuResID = menuList;
    ref.itemIndex = item;
    ACAPI_Interface(APICode("SMIT"), &ref, const_cast<GS::UniChar*>(TextUnits(text)));
}

void SetMenuTexts(CToolsPlt& palette)
{
    const bool visible = palette.IsVisible();
    // The first menu item depends on the visibility at this moment: text 2 while the palette
    // shows, text 1 otherwise. Callers show or hide first and call this afterwards.
    const MV_String first = LocalString(StringList::MenuTexts, visible ? 2 : 1);
    const MV_String language = LocalString(StringList::MenuTexts, 3);
    const MV_String about = LocalString(StringList::MenuTexts, 4);
    // Each language has its own menu list, and all of them get the same texts in the current
    // language.
    for (Int16 list = StringList::Menu; list < StringList::Menu + LanguageCount; ++list) {
        SetMenuItemText(list, 1, first);
        SetMenuItemText(list, 2, language);
        SetMenuItemText(list, 3, about);
    }
    // After closing there is no dialog left, but the menu texts above are still written.
    if (palette.dialogId != 0) {
        for (Int16 item = 1; item <= LastHelpItem; ++item)
            DGSetItemHelpIndex(palette.dialogId, item, Int16(LanguageIndex + 1));
        // Every update of the menu texts thus also sets the focus and resets the read-out while
        // the palette is open.
        palette.SetFocus();
    }
    SetAllSubPaletteHelp();
}

// Brings the palette in line with the current window. The flags set here stay in force until the
// next call, whatever EnableItems does in between.
void UpdateByWindow(CToolsPlt& palette)
{
    if (palette.dialogId == 0)
        return;
    // The sub-palette belonging to a group depends on the window, so one opened for the previous
    // window must not stay. The redraw after it takes back the pressed picture.
    PaletteCloseSubPalettes(palette);
    RedrawGroupItems(palette);
    const Int32 window = CurrentWindowType();
    const bool section = window == APIWind_SectionID;
    const bool worksheet = window == APIWind_WorksheetID;
    // In a section, earthmoving and update remain; in a worksheet, only input. In other windows
    // everything is on.
    palette.inputEnabled = !section;
    palette.earthmovingEnabled = !worksheet;
    palette.streetFurnitureEnabled = !section && !worksheet;
    palette.parametersEnabled = !section && !worksheet;
    palette.updateEnabled = !worksheet;
    for (Int16 item = PaletteItem_ReadoutFrame; item <= LastHelpItem; ++item)
        DGSetItemEnable(palette.dialogId, item, !section && !worksheet);
    // With SosiModeActive the palette keeps its visibility, so it can stay up in a worksheet,
    // where the input group opens the SOSI sub-palette.
    if (!SosiModeActive) {
        const bool shown = palette.IsVisible();
        // The menu's first item follows whatever the window kind changed.
        if (worksheet && shown) {
            palette.Hide();
            SetMenuTexts(palette);
        } else if (!worksheet && !shown) {
            // Leaving a worksheet brings the palette back. The test looks only at visibility, so a
            // palette hidden by ToggleVisible is shown again too.
            palette.Show();
            SetMenuTexts(palette);
        }
    }
    // The earlier redraw still used the old flags; this one shows the new ones.
    RedrawGroupItems(palette);
    DGRedrawDialog(palette.dialogId);
}

MV_String VersionLine()
{
    ProductInfo info;
    ResetProductInfo(&info);
    ParseProductVersion(MV_String(ProductVersionText, MV_EncodingSystem), &info);
    return CommonText(26) + " " + info.versionText + "  " + CommonText(27) +
           " " + info.dateText;
}

void AboutClicked(CToolsPlt& palette)
{
    DGMousePosData mouse;
    std::memset(&mouse, 0, sizeof(mouse));
    DGGetMousePosition(palette.dialogId, &mouse);
    PaletteCloseSubPalettes(palette);
    RedrawGroupItems(palette);
    // Compares for equality: Shift and Command together and no other modifier. This click only
    // switches the mode on, without the about dialog; once the mode is on, the same click shows
    // the dialog.
    if (mouse.modifiers == HiddenSwitchModifiers && !SosiModeActive) {
        SosiModeActive = true;
        return;
    }
    ShowAboutDialog(MV_String(ProductName, MV_EncodingSystem), 1, 1, VersionLine());
}

// Answers only for the four groups. The update item has its own flag, which ItemClick tests
// directly.
bool GroupEnabled(const CToolsPlt& palette, Int16 item)
{
    switch (item) {
    case PaletteItem_Input: return palette.inputEnabled;
    case PaletteItem_Earthmoving: return palette.earthmovingEnabled;
    case PaletteItem_StreetFurniture: return palette.streetFurnitureEnabled;
    case PaletteItem_Parameters: return palette.parametersEnabled;
    default: return false;
    }
}

// After every click: the read-out is reset and the operators layer is made sure of, with its
// status flags 1 and 16, as an undoable step of its own (none when nothing changed).
void AfterClick(CToolsPlt& palette)
{
    ResetToolReadout(palette);
    RunUndoableCommand([] { CreateOperatorsLayer(OperatorsLayerNames); });
}

Int32 ItemClick(CToolsPlt& palette, Int16 item)
{
    // Stays true unless a branch has already redrawn the groups or has changed nothing.
    bool redraw = true;
    if (item == PaletteItem_About) {
        AboutClicked(palette);
        redraw = false;
    } else if (item >= PaletteItem_Input && item <= PaletteItem_Parameters) {
        if (GroupEnabled(palette, item)) {
            UInt32 flags = 0;
            const Int16 sub = PaletteGroupSubPalette(item, &flags);
            // Must be read before the sub-palettes are closed, since afterwards it would be false
            // each time. It makes a second click on the same group close the sub-palette instead
            // of opening it again.
            const bool wasVisible = SubPaletteVisible(sub);
            PaletteCloseSubPalettes(palette);
            if (SubPaletteState* state = SubPaletteStateOf(sub); state != nullptr && !wasVisible) {
                ResetSubPaletteState(*state);
                OpenSubPalette(*state, flags);
            }
        } else {
            redraw = false;
        }
    } else if (item == PaletteItem_DataUpdate) {
        if (palette.updateEnabled) {
            PaletteCloseSubPalettes(palette);
            // Redrawn before the computation, so the group does not look pressed while it runs.
            RedrawGroupItems(palette);
            DoComputeAll(GlobalSettings);
        }
        redraw = false;
    }
    if (redraw)
        RedrawGroupItems(palette);
    // Reached on every path, also after a click on a disabled group.
    AfterClick(palette);
    return 0;
}

}  // namespace

// --- CToolsPlt ----------------------------------------------------------------------------------

CToolsPlt::CToolsPlt() = default;

CToolsPlt::~CToolsPlt()
{
    std::memset(&trackedMesh, 0, sizeof(trackedMesh));
    trackedOutline.Clear();
}

void CToolsPlt::InitPalette()
{
    Reset();
    // Used after opening as well: PlaceSubPaletteAdjoining measures the palette's width through
    // this id.
    resourceId = PaletteDialogId;
    clientWidth = 64;
    clientHeight = 395;
    hostFlags = 71;
    allowHostClose = true;
    allowHostHide = true;
    allowHostDisable = false;
    MV_ToolsPlt::Open();
    // Without a dialog, when opening failed, there is no item to give the icon to.
    if (dialogId != 0)
        DGSetItemImage(dialogId, PaletteItem_ShowCoordinates, ACAPI_GetOwnResModule(),
                       ShowCoordinatesIcon);
    ResetToolReadout(*this);
}

void CToolsPlt::SetFocus()
{
    if (dialogId == 0)
        return;
    DGEnableMessage(dialogId, 0, 0, 0);
    ResetToolReadout(*this);
    DGSetFocus(dialogId, -1);
}

void CToolsPlt::OnClosed()
{
    PaletteCloseSubPalettes(*this);
    PaletteClosed = true;
    // The close message wrote the menu texts while the dialog still stood; now it is gone.
    SetMenuTexts(*this);
}

// Changes visibility only and keeps the dialog; without a dialog it does nothing.
void CToolsPlt::ToggleVisible()
{
    if (dialogId == 0)
        return;
    if (!DGIsModelessDialogVisible(dialogId)) {
        Show();
        UpdateItems();
        return;
    }
    // The sub-palettes are dialogs of their own and would stay on the screen without the palette.
    PaletteCloseSubPalettes(*this);
    RedrawGroupItems(*this);
    Hide();
    UpdateItems();
}

void CToolsPlt::EnableItems(bool enable)
{
    if (dialogId == 0)
        return;
    // PaletteItemPicture reads this flag, so it is set before the redraw. The window flags are
    // left alone: a group that the window disables keeps its disabled picture after enabling.
    itemsEnabled = enable;
    for (Int16 item = 1; item <= LastHelpItem; ++item)
        DGSetItemEnable(dialogId, item, enable);
    RedrawGroupItems(*this);
}

void CToolsPlt::Close()
{
    // Sub-palettes go first, while the palette they are placed against still exists.
    PaletteCloseSubPalettes(*this);
    MV_ToolsPlt::Close();
}

void CToolsPlt::UpdateItems()
{
    SetMenuTexts(*this);
}

void CToolsPlt::UpdateState()
{
    UpdateByWindow(*this);
}

Int32 CToolsPlt::ItemClicked(Int16 item, void* /*data*/)
{
    return ItemClick(*this, item);
}

void CToolsPlt::ItemChanged(Int16 item, void* /*data*/)
{
    if (item != PaletteItem_ShowCoordinates)
        return;
    // Each change starts the tracking refresh; the value then goes back to 0, so the item acts as
    // a push button and does not stay switched on.
    RefreshPaletteTracking(GlobalSettings);
    DGSetItemValLong(dialogId, PaletteItem_ShowCoordinates, 0);
}

void CToolsPlt::NullMessage()
{
    PositionSubPalettes();
}

void CToolsPlt::UpdateUserItem(Int16 item, void* data)
{
    const char* picture = PaletteItemPicture(*this, item);
    // Items without a picture of their own give null and are not drawn here.
    if (picture != nullptr)
        DrawImageInUserItem(static_cast<const DGUserUpdateData*>(data),
                            LibraryPictureIndex(picture), true);
}

// --- palette functions --------------------------------------------------------------------------

Int16 PaletteGroupSubPalette(Int16 item, UInt32* hostFlags)
{
    *hostFlags = 71;
    switch (item) {
    case PaletteItem_Input:
        // The worksheet is tested first, so it wins over the SOSI mode and the host variant.
        if (IsWorksheetWindowCurrent()) {
            *hostFlags = 64;
            return SubPalette_Sosi;
        }
        // The SOSI mode in turn comes before the host variant: with both set, the SOSI input
        // buttons open.
        if (SosiModeActive)
            return SubPalette_InputSosi;
        return HostVariantAut ? SubPalette_InputAsc : SubPalette_Input;
    case PaletteItem_Earthmoving:
        // In a section, the group opens the small road section sub-palette with host flags of its
        // own.
        if (IsSectionWindowCurrent()) {
            *hostFlags = 2;
            return SubPalette_RoadSection;
        }
        return SubPalette_Earthmoving;
    case PaletteItem_StreetFurniture:
        return SubPalette_StreetFurniture;
    case PaletteItem_Parameters:
        return SubPalette_Parameters;
    default:
        *hostFlags = 0;
        return 0;
    }
}

const char* PaletteItemPicture(const CToolsPlt& palette, Int16 item)
{
    struct Pictures {
        const char* normal;
        const char* pressed;
        const char* disabled;
        Int16 subPalettes[4];  // the sub-palettes that show the group pressed; 0 ends
    };
    // Indexed by item - PaletteItem_Input, so the rows must follow the order of the group items:
    // Input, Earthmoving, StreetFurniture, Parameters.
    static const Pictures groups[] = {
        {"Pal_Input.jpg", "Pal_Input_Press.jpg", "Pal_Input_Dis.jpg",
         {SubPalette_Input, SubPalette_InputSosi, SubPalette_InputAsc, SubPalette_Sosi}},
        {"Pal_Earth.jpg", "Pal_Earth_Press.jpg", "Pal_Earth_Dis.jpg",
         {SubPalette_Earthmoving, SubPalette_RoadSection, 0, 0}},
        {"Pal_Urban.jpg", "Pal_Urban_Press.jpg", "Pal_Urban_Dis.jpg",
         {SubPalette_StreetFurniture, 0, 0, 0}},
        {"Pal_Settings.jpg", "Pal_Settings_Press.jpg", "Pal_Settings_Dis.jpg",
         {SubPalette_Parameters, 0, 0, 0}},
    };
    if (item == PaletteItem_About)
        return "Pal_About.jpg";
    if (item == PaletteItem_DataUpdate)
        return palette.itemsEnabled && palette.updateEnabled ? "Pal_Update.jpg"
                                                             : "Pal_Update_Dis.jpg";
    if (item < PaletteItem_Input || item > PaletteItem_Parameters)
        return nullptr;
    const Pictures& group = groups[item - PaletteItem_Input];
    // Disabled wins over pressed, also while a command from the group's open sub-palette is
    // running.
    if (!palette.itemsEnabled || !GroupEnabled(palette, item))
        return group.disabled;
    bool pressed = false;
    // One visible sub-palette is enough: with the SOSI one open in a worksheet, the input group
    // shows "Pal_Input_Press.jpg".
    for (Int16 sub : group.subPalettes)
        pressed = pressed || (sub != 0 && SubPaletteVisible(sub));
    return pressed ? group.pressed : group.normal;
}

void OpenPalette()
{
    // Later calls only show or hide the existing palette; the preparation below belongs to the
    // first opening.
    if (!ToolPalette.firstOpen) {
        ToolPalette.ToggleVisible();
        return;
    }
    // The layer and the project's elements are dealt with before the dialog is created; the
    // library folder and the settings follow it.
    RunUndoableCommand([] { CreateOperatorsLayer(OperatorsLayerNames); });
    ScanProjectElements();
    RefreshRoadObjects(GlobalSettings);
    RemoveLegacyHelpers();
    ToolPalette.InitPalette();
    PaletteClosed = false;
    EnsureLibraryFolder(true);
    LoadSettings(GlobalSettings);
}

void PaletteUpdateByWindow()
{
    UpdateByWindow(ToolPalette);
}

void PaletteSetMenuTexts()
{
    SetMenuTexts(ToolPalette);
}

// RunClick in SubPalettes.cpp calls this with false before a command and with true after it, so
// the two calls must stay paired.
void PaletteEnableItems(bool enable)
{
    ToolPalette.EnableItems(enable);
}

// Asks for the window on each call and does not use the stored flags, so the choice of a
// sub-palette follows the window at the time of the click.
bool IsSectionWindowCurrent()
{
    return CurrentWindowType() == APIWind_SectionID;
}
