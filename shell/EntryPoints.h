// shell/EntryPoints.h - the add-on's four entry points and the start-up helpers they use.
//
// The host calls CheckEnvironment, RegisterInterface, Initialize and, at unload, FreeData, in
// that order, after handing over its function table. Before the table is there,
// CheckEnvironment returns 0 and the other three return APIERR_GENERAL without running.
#pragma once

#include "common/MVString.h"
#include "common/SettingsStore.h"

#include "HostApi.h"

// Deletes the suite marker; refuses (0) any host application but the main one; names the
// add-on; asks to stay loaded (2).
Int32 CheckEnvironment(API_EnvirParams* envir);
// Reads the language, registers the menu in it and the built-in library.
GSErrCode RegisterInterface();
// Resets the run-time state and installs the menu and notification handlers.
GSErrCode Initialize(API_Token token);
// Closes the palettes and deletes the suite marker.
GSErrCode FreeData();

// Deletes the marker of the running host version; failures are silent. SuiteMarkerPath and
// DeleteFileAtLocation live in common/SettingsStore.h, which the suite marker writer shares.
void DeleteSuiteMarker();
// The add-on file's own path, or with folderOnly the folder that holds it.
MV_String DataFolderPath(bool folderOnly);
// Keeps what stands before the last backslash; a text without one becomes empty.
void CutLastPathComponent(MV_String& path);
// The host reports the variant code "AUT" (exact case); false when it cannot say.
bool IsAutHostVariant();
// The front window is a worksheet; false when the host cannot say.
bool IsWorksheetWindowCurrent();
