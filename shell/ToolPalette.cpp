// shell/ToolPalette.cpp - the tool palette and its opening.
//
// The palette has no modeless dialog yet: it keeps whether it is open and shown, the window
// kind it follows and the menu texts are not written, and loading the settings into
// GlobalSettings stands in until the preferences file is read.
#include "ToolPalette.h"

#include "AddOnState.h"
#include "ComputeAll.h"
#include "GlobalSettings.h"
#include "LibraryFolder.h"

#include "model/Collection.h"
#include "terrain/TerrainServices.h"

CToolsPlt ToolPalette;

namespace {

// The preferences' load of every section into the settings object.
void LoadSettings(GlobalSettingsCls& /*settings*/) {}

}  // namespace

void CToolsPlt::InitPalette()
{
    Reset();
    open = true;
    visible = true;
    ResetToolReadout(*this);
}

void CToolsPlt::ToggleVisible()
{
    visible = !visible;
}

void CToolsPlt::Close()
{
    open = false;
    visible = false;
}

void OpenPalette()
{
    if (ToolPalette.open) {
        ToolPalette.ToggleVisible();
        return;
    }
    CreateOperatorsLayer(OperatorNameList);
    ScanProjectElements();
    RefreshRoadObjects(GlobalSettings);
    RemoveLegacyHelpers();
    ToolPalette.InitPalette();
    PaletteClosed = false;
    EnsureLibraryFolder(true);
    LoadSettings(GlobalSettings);
}

void PaletteUpdateByWindow() {}

void PaletteSetMenuTexts() {}
