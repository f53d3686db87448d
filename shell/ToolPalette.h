// shell/ToolPalette.h - the add-on's floating tool palette and its menu texts.
#pragma once

#include "common/ToolsPlt.h"

class CToolsPlt : public MV_ToolsPlt {
public:
    // Closes the palette and every sub-palette.
    void Close();
};

extern CToolsPlt ToolPalette;

// Sets the texts of the add-on's menu items to follow the palette's visibility.
void PaletteSetMenuTexts();
