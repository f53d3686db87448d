// shell/ToolPalette.h - the add-on's floating tool palette and its menu texts.
//
// One CToolsPlt, ToolPalette, lives for the whole run: modeless palette 32400 with the About
// strip, the four group buttons (Input, Earthmoving, Street furniture, Parameters), Data update
// and the coordinate read-out. It follows the kind of the front window, writes the texts of the
// add-on's menu and gives its items the tooltips of the current language. OpenPalette opens it
// with the full first-opening sequence while its firstOpen flag is set and toggles it otherwise.
#pragma once

#include "common/MVString.h"
#include "common/ToolsPlt.h"

#include "HostElements.h"
#include "HostInput.h"

// Items of dialog 32400.
enum PaletteItem : Int16 {
    PaletteItem_About = 1,
    PaletteItem_Input = 2,
    PaletteItem_Earthmoving = 3,
    PaletteItem_StreetFurniture = 4,
    PaletteItem_Parameters = 5,
    PaletteItem_DataUpdate = 6,
    PaletteItem_ReadoutFrame = 7,
    PaletteItem_ShowCoordinates = 8,
    PaletteItem_ValueX = 10,
    PaletteItem_ValueY = 12,
    PaletteItem_ValueZ = 14,
};

class CToolsPlt : public MV_ToolsPlt {
public:
    CToolsPlt();
    ~CToolsPlt() override;

    void SetFocus() override;
    void OnClosed() override;
    void ToggleVisible() override;
    void EnableItems(bool enable) override;  // PaletteEnableItems
    void Close() override;
    void UpdateItems() override;             // PaletteSetMenuTexts
    void UpdateState() override;             // PaletteUpdateByWindow
    Int32 ItemClicked(Int16 item, void* data) override;    // PaletteItemClicked
    void ItemChanged(Int16 item, void* data) override;     // PaletteItemChanged
    void NullMessage() override;                           // PositionSubPalettes
    void UpdateUserItem(Int16 item, void* data) override;  // PaletteSetItemImage
    // Slot 19: sets up and opens the palette.
    virtual void InitPalette();

    // Read-only views of the dialog's state for callers that only ask: open while the dialog
    // exists, visible while the dialog manager shows it.
    struct StateView {
        const CToolsPlt* owner;
        bool (*test)(const CToolsPlt&);
        operator bool() const { return test(*owner); }
    };
    const StateView open{this, [](const CToolsPlt& p) { return p.dialogId != 0; }};
    const StateView visible{this, [](const CToolsPlt& p) { return p.IsVisible(); }};

    // The read-out (trackedMesh, trackedBox, trackedZMin, trackedZMax, tracking,
    // trackedOutline) is the base's.
    bool updateEnabled = true;      // Data update is offered
    bool itemsEnabled = true;       // last value given to PaletteEnableItems
    bool inputEnabled = true;
    bool earthmovingEnabled = true;
    bool streetFurnitureEnabled = true;
    bool parametersEnabled = true;
};

extern CToolsPlt ToolPalette;

// Opens the palette the first time (scanning and cleaning the project, loading the settings)
// or shows and hides it afterwards.
void OpenPalette();
// The palette follows the kind of the host's front window: sub-palettes closed, group and Data
// update flags set, items 7 to 14 enabled or not, the palette shown or hidden (unless
// SosiModeActive). Nothing while the palette is not open.
void PaletteUpdateByWindow();
// The add-on's menu items 1 to 3 in every language list (item 1 follows the palette's
// visibility), then the tooltips of the current language.
void PaletteSetMenuTexts();
// Items 1 to 14 enabled or disabled; the pictures follow.
void PaletteEnableItems(bool enable);
// Dialogs of the sub-palettes a group button opens.
enum SubPaletteDialog : Int16 {
    SubPalette_Input = 32401,
    SubPalette_Earthmoving = 32402,
    SubPalette_StreetFurniture = 32403,
    SubPalette_Parameters = 32404,
    SubPalette_RoadSection = 32405,
    SubPalette_Sosi = 32406,
    SubPalette_InputSosi = 32407,
    SubPalette_InputAsc = 32575,
};
// The sub-palette a click on group item 2 to 5 opens in the present window and mode, with the
// host flags it is registered with; 0 for other items.
Int16 PaletteGroupSubPalette(Int16 item, UInt32* hostFlags);

// The picture a palette item shows in the palette's present state; null for items without one.
const char* PaletteItemPicture(const CToolsPlt& palette, Int16 item);

bool IsSectionWindowCurrent();

// The tool read-out (ToolPaletteReadout.cpp).
// With the floor plan in front, the palette follows the project's first terrain mesh: its
// story is made current and its record, box, lowest and highest z and outline kept; tracking
// is on unless one of those steps failed (no terrain, another window: off).
void TrackTerrainMesh(CToolsPlt& palette);
// The point input's feedback: the cursor's x, y and z into the read-out, z replaced by the
// tracked terrain's height when the cursor lies inside its outline (0 when the probe fails).
// Always NoError.
GSErrCode ShowCursorCoordinates(const API_RubberLineInfo* info);
// What the read-out shows for the cursor: its x, y and z, z replaced as above.
void CursorReadout(const CToolsPlt& palette, const API_Coord3D& cursor, double (&point)[3]);
// The tracked terrain's height at (x, y) through a helper-slab probe in an undoable command of
// its own; false, z 0, when the probe fails. The palette's z range is left as it was.
bool TerrainHeightAt(const CToolsPlt& palette, double x, double y, double& z);
// x, y and z as lengths in the dialog manager's unit (6 decimals) into items 10, 12 and 14;
// nothing while the palette is not open.
void PaletteShowCoordinates(CToolsPlt& palette, const double (&point)[3]);
