// shell/ToolPalette.h - the add-on's floating tool palette and its menu texts.
//
// The palette counts as open from InitPalette until Close (shown or hidden meanwhile); a palette
// that is not open is opened by OpenPalette with the full first-opening sequence.
#pragma once

#include "common/ToolsPlt.h"

class CToolsPlt : public MV_ToolsPlt {
public:
    // Creates and shows the palette.
    void InitPalette();
    // Shows a hidden palette, hides a shown one.
    void ToggleVisible();
    // Closes the palette and every sub-palette.
    void Close();

    bool visible = false;
};

extern CToolsPlt ToolPalette;

// Opens the palette the first time (scanning and cleaning the project, loading the settings)
// or shows and hides it afterwards.
void OpenPalette();
// The palette follows the kind of the host's front window.
void PaletteUpdateByWindow();
// Sets the texts of the add-on's menu items to follow the palette's visibility.
void PaletteSetMenuTexts();
