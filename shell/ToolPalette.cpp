// shell/ToolPalette.cpp - the tool palette.
//
// The palette has no dialogs yet: closing only forgets that it was open, and the menu keeps the
// texts it was registered with.
#include "ToolPalette.h"

CToolsPlt ToolPalette;

void CToolsPlt::Close()
{
    open = false;
}

void PaletteSetMenuTexts() {}
