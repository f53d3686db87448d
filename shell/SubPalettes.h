// shell/SubPalettes.h - the eight sub-palettes: opening, placement, dispatch and pictures.
//
// A sub-palette is a modeless dialog with one column of 50 x 50 picture buttons that opens beside
// the tool palette; each button runs one command entry with GlobalSettings, the last one opens
// the manual. Its SubPaletteState record (SubPaletteStates, in SubPaletteIndex order) is the
// dialog's user data. While a command runs the clicked button shows pressed and both the
// sub-palette and the tool palette are disabled; at most one sub-palette is open at a time.
#pragma once

#include "AddOnState.h"
#include "ToolPalette.h"

#include "HostDialogs.h"

#include <string>

// Index of each sub-palette's record in SubPaletteStates; also the order of closing.
enum SubPaletteIndex : Int32 {
    SubPaletteIndex_Input = 0,
    SubPaletteIndex_InputSosi = 1,
    SubPaletteIndex_InputAsc = 2,
    SubPaletteIndex_Earthmoving = 3,
    SubPaletteIndex_StreetFurniture = 4,
    SubPaletteIndex_Parameters = 5,
    SubPaletteIndex_RoadSection = 6,
    SubPaletteIndex_Sosi = 7,
};

// The record of the sub-palette on that dialog resource (SubPaletteDialog); null for other ids.
SubPaletteState* SubPaletteStateOf(Int16 subPaletteDialog);
// Closed, no host flags, enabled, nothing pressed.
void ResetSubPaletteState(SubPaletteState& state);

// Opens the record's sub-palette unless it is open already, places it beside the tool palette
// and gives its buttons the tooltips of the current language. A dialog that cannot be created
// leaves the record closed.
void OpenSubPalette(SubPaletteState& state, UInt32 hostFlags);
// Closes all eight and resets their records.
void PaletteCloseSubPalettes(CToolsPlt& palette);
// The sub-palette on that dialog resource is open and shown.
bool SubPaletteVisible(Int16 subPaletteDialog);

// The placement rules, relative to the tool palette's client position: to its right (x + 66,
// y + 23), or adjoining its right edge (x - 2 + its width, y + 23). Nothing while closed.
void PlaceSubPalette(SubPaletteState& state);
void PlaceSubPaletteAdjoining(SubPaletteState& state);
// Moves every open and visible sub-palette to follow the tool palette.
void PositionSubPalettes();

// Help index LanguageIndex + 1 for every button of an open sub-palette.
void SetSubPaletteHelp(SubPaletteState& state);
// Help indexes of every open sub-palette.
void SetAllSubPaletteHelp();

// The picture file a button shows in the record's present state ("Pal_TXT_Press.jpg"...);
// empty for items that are not buttons of that sub-palette.
std::string SubPalettePicture(const SubPaletteState& state, Int16 item);
// Draws that picture from the built-in library into the user item; a missing one draws nothing.
void DrawSubPaletteItem(SubPaletteState& state, Int16 item, const DGUserUpdateData* update);
// Index of a picture of the built-in library by its file name (looked up without its
// extension, library type 11); -1 when there is none.
Int32 LibraryPictureIndex(const char* fileName);

// Dialog callbacks, host palette callbacks and click handlers, one of each per sub-palette.
Int16 InputPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData, void* msgData);
Int16 InputSosiPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData,
                           void* msgData);
Int16 InputAscPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData,
                          void* msgData);
Int16 EarthPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData, void* msgData);
Int16 UrbanPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData, void* msgData);
Int16 ParametersPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData,
                            void* msgData);
Int16 SectionPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData,
                         void* msgData);
Int16 SosiPaletteProc(Int16 message, Int16 dialog, Int16 item, void* userData, void* msgData);

GSErrCode InputPaletteHostCallback(Int32 referenceId, Int32 message);
GSErrCode InputSosiPaletteHostCallback(Int32 referenceId, Int32 message);
GSErrCode InputAscPaletteHostCallback(Int32 referenceId, Int32 message);
GSErrCode EarthPaletteHostCallback(Int32 referenceId, Int32 message);
GSErrCode UrbanPaletteHostCallback(Int32 referenceId, Int32 message);
GSErrCode ParametersPaletteHostCallback(Int32 referenceId, Int32 message);
GSErrCode SectionPaletteHostCallback(Int32 referenceId, Int32 message);
GSErrCode SosiPaletteHostCallback(Int32 referenceId, Int32 message);

// Disables both palettes, shows the button pressed, runs its entry (items 1 to n), then
// enables both again (the sub-palette only while still open) and resets the read-out.
void InputPaletteClick(SubPaletteState& state, Int16 item);
void InputSosiPaletteClick(SubPaletteState& state, Int16 item);
void InputAscPaletteClick(SubPaletteState& state, Int16 item);
void EarthPaletteClick(SubPaletteState& state, Int16 item);
void UrbanPaletteClick(SubPaletteState& state, Int16 item);
void ParametersPaletteClick(SubPaletteState& state, Int16 item);
void SectionPaletteClick(SubPaletteState& state, Int16 item);
void SosiPaletteClick(SubPaletteState& state, Int16 item);
