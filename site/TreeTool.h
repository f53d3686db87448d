// site/TreeTool.h - the tree tool: trees placed at clicked points and regenerated.
//
// The tool keeps one TreeSettings record while the add-on is loaded (all zero at load; the
// first placement fills it from the tree part's defaults). PlaceTree asks for the settings,
// then places a tree per click: on the terrain's story at its height inside the terrain's
// outline, on the current story at the object tool's level elsewhere. RegenerateTrees edits
// the selected trees; a change of branches, levels or angle grows them anew. Both run inside
// the caller's undoable command and answer 0, or the message of a failure after which the
// caller takes the step back (nothing half made). Messages that do not stop a run are shown
// through the installed services.
#pragma once

#include "common/LPParamList.h"
#include "common/MVList.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

#include <initializer_list>

// "Error while creating object"; the library type of object parts.
constexpr Int32 TreeMessageCreateError = 63;
constexpr Int16 TreeObjectLibrary = 4;

struct TreeToolServices {
    void (*showMessage)(Int32 message) = nullptr;
};
// At load: installs the services and the dialogs' preset buttons, zeroes the tool's settings,
// sets the first-use flag and seeds the tree generator with 1.
void InstallTreeTool(const TreeToolServices& services);

// terrain: the terrain mesh, or null for none.
Int32 PlaceTree(const API_Element* terrain);
Int32 RegenerateTrees(const MV_List<API_Element>& trees);

// The tree part's parameters into settings (numbers truncated for the integer fields, angles to
// degrees, both pen copies from one parameter; missing ones 0 or empty) and the layer.
void ReadTreeParams(LPParamList& params, TreeSettings& settings, Int32 layer);
// The settings into the parameters a tree is placed with (numbers only into plain number
// parameters, texts only into plain text parameters, empty texts not at all).
void WriteTreeParams(LPParamList& params, const TreeSettings& settings);

// One parameter of the tree part (by name) from its field; also the reading with some integer
// fields kept as they were (a loaded preset keeps the slider copies and the layer).
void WriteTreeParam(LPParamList& params, const char* name, const TreeSettings& settings);
void ReadTreeParamsExcept(LPParamList& params, TreeSettings& settings,
                          std::initializer_list<Int16> kept);
// A message through the installed services.
void ShowTreeMessage(Int32 message);

// The tool's settings (for tests).
TreeSettings& TreeToolSettings();
