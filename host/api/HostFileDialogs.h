// host/api/HostFileDialogs.h - the host's file dialogs, and its grid settings and zoom.
//
// The open, save and multiple-open dialogs show one file filter (a description and an
// extension) and an optional title and start folder; the chosen files come back as locations
// in the host's path form. The grid settings are read with ACAPI_Database 'GGRI'; ACAPI_Automate
// 'ZOOM' (no parameters) zooms the front window to the whole drawing. ACAPI_Environment 'GPRF'
// (par1 the record, par2 and par3 0) reads the general preferences.
#pragma once

#include "HostIO.h"
#include "HostTypes.h"

#include <cstddef>

// The filter of a file dialog: one extension (no dot, as "TXT") or several joined by ';'
// ("TXT;XYZ"); a null or empty extension shows every file, a null description the extensions.
struct DGFileFilter {
    const GS::UniChar* description;
    const char* extension;
};

// Receives the chosen files of a multiple-open dialog one by one, in the dialog's order.
using DGFileReceiver = void (*)(void* userData, const IO::Location* file);

extern "C" {

// The open dialog. title may be null or empty (the host's own title), startFolder null. On OK
// the chosen file's location is written to *file and true is returned; false on cancel (file
// untouched).
bool DGOpenFileDialog(const GS::UniChar* title, const DGFileFilter* filter,
                      const IO::Location* startFolder, IO::Location* file);
// The save dialog: as the open dialog, with the name the dialog proposes (may be null); the
// chosen file need not exist.
bool DGSaveFileDialog(const GS::UniChar* title, const DGFileFilter* filter,
                      const IO::Location* startFolder, const GS::UniChar* proposedName,
                      IO::Location* file);
// The multiple-open dialog: on OK every chosen file is handed to receive and true is returned.
bool DGOpenFilesDialog(const GS::UniChar* title, const DGFileFilter* filter,
                       const IO::Location* startFolder, DGFileReceiver receive, void* userData);

}  // extern "C"

// The grid settings ('GGRI'): the snap and main grid spacing, the grid's angle and its flags;
// flag byte 47 of the record (neighbourSnap) set makes point input snap to its neighbours.
struct API_GridType {
    double snapStepX;
    double snapStepY;
    double mainStepX;
    double mainStepY;
    double angle;
    UInt8 gridFlags[7];
    UInt8 neighbourSnap;
    Int32 reserved[4];
};
static_assert(offsetof(API_GridType, neighbourSnap) == 47, "the neighbour snap is byte 47");

// The general preferences ('GPRF'): the 16-bit value at byte 18 is the number of decimals
// numbers are shown with.
struct API_GeneralPrefs {
    UInt8 reserved1[18];
    Int16 decimals;
    UInt8 reserved2[44];
};
static_assert(offsetof(API_GeneralPrefs, decimals) == 18, "the decimals are at byte 18");
