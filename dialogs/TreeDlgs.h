// dialogs/TreeDlgs.h - the tree settings pair and the 2D symbol pair over it.
//
// TreeBasicDlg (32564) and TreeAdvancedDlg (32525) edit a TreeSettings record: the tree's
// height, branch angle, trunk diameter, resolution, branch and level counts (the counts capped
// against each other, a negative angle forcing a drooping tree), the trunk and leaf styles with
// their parts' previews, materials, the layer; their 2D symbol button runs the 2D pair
// (Tree2DSettingsDlg: 32565 and 32526) on the dialog's working copy; Load and Save run the
// presets the tool installs. Only fields the user changed reach the caller's record, flagged.
#pragma once

#include "dialogs/SettingsDialog.h"
#include "model/SettingsRecords.h"

constexpr Int16 TreeBasicDlgId = 32564;
constexpr Int16 TreeAdvancedDlgId = 32525;
constexpr Int16 Tree2DBasicDlgId = 32565;
constexpr Int16 Tree2DAdvancedDlgId = 32526;
constexpr size_t TreeFlagCount = 33;

struct TreeDlgExtras {
    Int16 headerMode = 0;
    Int32 editedCount = 0;
    Int32 trunkPartIndex = 0;  // the style parts whose previews show; -1 when not found
    Int32 leafPartIndex = 0;
};
using TreeDlgData = SettingsDlgData<TreeSettings, TreeFlagCount, TreeDlgExtras>;

// What the load and save buttons run, and how the dialogs show a message; the tool installs
// them (null: the button does nothing).
struct TreeDlgServices {
    // True when a preset was read into work (the items then show it).
    bool (*loadPreset)(TreeSettings& work) = nullptr;
    void (*savePreset)(const TreeSettings& work) = nullptr;
    void (*showMessage)(Int32 message) = nullptr;
};
void SetTreeDlgServices(const TreeDlgServices& services);

// The parts the style pop-ups stand for: trunk entries 1 to 3 RV_Trunk_01 to 03, leaf entries
// 1 to 4 RV_Leaves_00, 01, 02 and 01; any other entry the work record's custom part name.
MV_String TrunkStylePartName(Int16 entry, const TreeSettings& work);
MV_String LeafStylePartName(Int16 entry, const TreeSettings& work);
// The object part of that name (cut before its last "."), or -1.
Int32 FindTreeStylePart(const MV_String& name);

bool TreeBasicDlg(TreeDlgData& data, TreeSettings* settings);
bool TreeAdvancedDlg(TreeDlgData& data, TreeSettings* settings);

// The pair loop: 0 confirmed (settings hold the accepted values, modified the confirming
// dialog's flags), 1 cancelled.
Int32 RunTreeSettingsDialogs(TreeSettings& settings, UInt8 (&modified)[TreeFlagCount],
                             Int16 headerMode, Int32 editedCount);

// The 2D symbol pair over settings and its flags: 0 confirmed (settings and flags changed),
// 1 cancelled (both unchanged, also after switches).
Int32 Tree2DSettingsDlg(TreeSettings& settings, UInt8 (&modified)[TreeFlagCount]);
