// dialogs/DialogServices.h - small services the settings dialogs share with the rest of the add-on.
//
// The layer check of every OK button, alerts with buttons, reading item and pop-up texts into
// MV_String, icons from the add-on's resources in items and list cells, the survey-point code
// fields, the font pop-up, file-name helpers and a quicksort over arrays of fixed-size records;
// the flags of a confirmed settings pair. Also the state of the modeless point palette. None of
// the services keeps state between calls.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"
#include "common/PathText.h"
#include "dialogs/SettingsDialog.h"

#include "HostTypes.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

struct PointSettings;

// State of the modeless point palette that follows point input.
struct PointPaletteStateRec {
    Int32 dialogId = 0;
    Int32 flags = 0;
    Int16 lastUsableLayer = 1;
    PointSettings* section = nullptr;  // the survey-point section it shows; not owned
};
extern PointPaletteStateRec PointPaletteState;

// Dialog id 0, flags 0, last usable layer 1.
void ResetPointPaletteState();

// True when the layer exists and is shown and unlocked. A layer that cannot be read gets the
// alert "former layer deleted" and false. A hidden or locked one gets the question with
// "Show/Unlock" and "Cancel": Cancel gives false; otherwise both bits are cleared and the
// layer written back, true when the host accepted the change.
bool CheckLayerUsable(Int16 layer);

// The dialog manager's alert with up to three buttons (empty texts give none); returns the
// number of the button pressed, from 1.
Int16 ShowAlertButtons(Int16 kind, const MV_String& title, const MV_String& largeText,
                       const MV_String& smallText, const MV_String& button1,
                       const MV_String& button2, const MV_String& button3);

// One colour of a fill control's sample: slot 0 the fill's contour pen (colour 2), 1 its
// foreground pen (colour 0), 2 its background pen (colour 1). Pen 65535 changes nothing; pen 0
// is black, in slot 2 white; a pen the host cannot read changes nothing.
void SetColourSwatch(Int16 dialId, Int16 fillItem, UInt16 pen, Int16 slot);
// The colour number and 8-bit components SetColourSwatch passes on; false when it passes none.
bool ColourSwatchColour(UInt16 pen, Int16 slot, Int16* colourNumber, UInt8 rgb[3]);

// Icons of the add-on's own resources in an item or a list cell; false when there is no such
// icon. The read-back gives the cell's icon id, 0 for none.
bool SetItemIcon(Int16 dialId, Int16 item, Int16 iconId);
// Each item's icon; false when one of them has no such icon.
struct ItemIcon {
    Int16 item;
    Int16 icon;
};
bool SetItemIcons(Int16 dialId, std::initializer_list<ItemIcon> icons);
bool SetListTabItemIcon(Int16 dialId, Int16 listItem, Int16 row, Int16 field, Int16 iconId);
Int16 GetListTabItemIconId(Int16 dialId, Int16 listItem, Int16 row, Int16 field);

// The item's text; the empty text for an item without one.
MV_String GetItemString(Int16 dialId, Int16 item);
// The pop-up entry's text (entry from 1; 0 is the selected entry).
MV_String GetPopupItemString(Int16 dialId, Int16 popupItem, Int16 entry);

// The survey-point code fields: the number item and the code-text item.
enum PointCodeMode : Int16 {
    PointCodeShow = 0,   // the running number, padded with zeros to five digits
    PointCodeClean = 1,  // on change: first five characters, every non-digit becomes "0"
    PointCodeRead = 2    // the number from the first five characters, the code's first 20
};
void FilterNumericItemText(Int16 dialId, Int16 numberItem, Int16 codeItem, Int16 mode,
                           PointSettings& point);

// The names of the project's fonts (FontList), in its order.
MV_List<MV_String> FontNames();
// Fills the pop-up with the font names, one entry each, and selects the current font (matched
// ignoring case), else the default font, else entry 1.
void FillFontPopup(Int16 dialId, Int16 popupItem, const MV_String& currentName,
                   const MV_String& defaultName, const MV_List<MV_String>& fontNames);

// The index of the library part of that name and library type (11 pictures, 4 objects); -1
// when the loaded libraries have none.
Int32 FindLibPartIndex(const char* name, Int32 libraryType);
Int32 GetLibPartIndexByName(const MV_String& name, Int32 libraryType);

// out := source; returns out.
MV_String& CopyStringOut(const MV_String& source, MV_String& out);

// Sorting records of elementSize bytes in place, positions from 1. scratch holds one record.
struct SortDescriptor {
    void* scratch;
    bool (*before)(const void* a, const void* b, void* context);
    void* base;
    UInt32 elementSize;
};
// Sorts positions lo to hi (inclusive, lo <= hi); not stable. Leaves the array as it is when
// the pivot buffer cannot be allocated.
void QuickSortArray(Int32 lo, Int32 hi, const SortDescriptor& sort, void* context);

// --- the flags of a confirmed pair ------------------------------------------------------------

// A value typed before a switch reaches the other dialog as its starting value, so the
// confirming dialog's accept does not see it change. After a pair is confirmed, flag i is set
// as well when field i of the confirmed record differs from the record the pair started with:
// shorts at all, reals by 1e-7 or more, texts by CompareText (two empty texts never differ).
// Flags already set stay; fields without an index are the caller's to compare.
template <typename Record, size_t N>
void MarkChangedSettings(const Record& before, const Record& confirmed, UInt8 (&modified)[N])
{
    for (Int16 i = 0; i < Int16(N); ++i) {
        const MV_String& was = before.GetText(i);
        const MV_String& is = confirmed.GetText(i);
        const bool textDiffers =
            (was.length != 0 || is.length != 0) && CompareText(was, 0, is, 0, 0) != 0;
        if (before.GetShort(i) != confirmed.GetShort(i) || textDiffers ||
            !(std::fabs(before.GetReal(i) - confirmed.GetReal(i)) < kSettingsRealTolerance))
            modified[i] = 1;
    }
}

// A headered pair (RunHeaderedSettingsPair) whose flags also mark what the confirmed record
// changed against the caller's: markChanges(before, confirmed, changed) after OK.
template <typename Data, typename MarkChanges>
bool RunSettingsPairMarkingChanges(typename Data::RecordType& settings,
                                   UInt8 (&changed)[Data::kFlagCount], Int16 headerMode,
                                   Int32 editedCount,
                                   bool (*showBasic)(Data&, typename Data::RecordType*),
                                   bool (*showAdvanced)(Data&, typename Data::RecordType*),
                                   MarkChanges&& markChanges)
{
    const typename Data::RecordType before = settings;
    if (!RunHeaderedSettingsPair<Data>(settings, changed, headerMode, editedCount, showBasic,
                                       showAdvanced))
        return false;
    markChanges(before, settings, changed);
    return true;
}

// The same over an indexed record, every field compared by MarkChangedSettings.
template <typename Data>
bool RunSettingsPairMarkingChanges(typename Data::RecordType& settings,
                                   UInt8 (&changed)[Data::kFlagCount], Int16 headerMode,
                                   Int32 editedCount,
                                   bool (*showBasic)(Data&, typename Data::RecordType*),
                                   bool (*showAdvanced)(Data&, typename Data::RecordType*))
{
    using Record = typename Data::RecordType;
    return RunSettingsPairMarkingChanges<Data>(
        settings, changed, headerMode, editedCount, showBasic, showAdvanced,
        [](const Record& before, const Record& confirmed, UInt8 (&flags)[Data::kFlagCount]) {
            MarkChangedSettings(before, confirmed, flags);
        });
}
