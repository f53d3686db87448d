// dialogs/DialogServices.cpp - the dialogs' shared services and the point palette's state.
#include "DialogServices.h"

#include "Alerts.h"

#include "common/FontList.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/SettingsRecords.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <cstring>
#include <vector>

// Gives the settings dialogs their common helpers over the host's dialog manager and attribute
// calls: the layer check, alerts, pen colours, icons, item texts, survey-point codes, the font
// pop-up, library part lookup and a record sort. The text getters share ReadUnits, which turns a
// host getter into an MV_String, and most functions work on the dialog and item numbers they are
// handed. The point palette's record is the one piece of changeable state held here, and
// ResetPointPaletteState puts it back to its declared defaults.
PointPaletteStateRec PointPaletteState;

void ResetPointPaletteState()
{
    PointPaletteState = PointPaletteStateRec();
}

namespace {

const MV_String& NoText()
{
    // Static, so that the reference returned stays valid after the call.
    static const MV_String empty("", MV_EncodingSystem);
    return empty;
}

// Texts of the dialog manager's getters: the full length first, then the units.
template <typename Get>
MV_String ReadUnits(Get get)
{
    // Called with no buffer, the getter reports the length alone; an empty or failing item
    // therefore ends here with the empty text, and no buffer is made.
    const Int32 length = get(nullptr, 0);
    MV_String text("", MV_EncodingSystem);
    if (length <= 0)
        return text;
    // One zeroed unit more than the text leaves room for a terminator, and the same length + 1 is
    // passed as the capacity. Just the first length units are appended, so the terminator does not
    // become part of the text.
    std::vector<GS::UniChar> units(size_t(length) + 1, 0);
    get(units.data(), length + 1);
    text.AppendChars(units.data(), UInt32(length));
    return text;
}

bool IsDigit(GS::UniChar c)
{
    return c >= u'0' && c <= u'9';
}

// PLACEHOLDER: the host's user-control module declares no colour call for a fill control's
// sample yet; until it does, the sample's colour goes nowhere.
void SetUserControlColour(Int16 /*dialId*/, Int16 /*item*/, Int16 /*colourNumber*/,
                          const UInt8 /*rgb*/[3])
{
}

}  // namespace

bool CheckLayerUsable(Int16 layer)
{
    API_Attribute attribute;
    // The request is cleared first, so that the host sees no stray values beside the type and
    // index set below.
    std::memset(&attribute, 0, sizeof(attribute));
    attribute.header.typeID = API_LayerID;
    attribute.header.index = layer;
    if (ACAPI_Attribute_Get(&attribute) != NoError) {
        ShowAlertBox(DG_ERROR, NoText(), CommonText(30), NoText());
        return false;
    }
    // Either bit alone is enough to make the layer unusable, so the test is for a non-zero
    // overlap, not for both bits.
    const Int16 blocking = APILay_Hidden | APILay_Locked;
    if ((attribute.header.flags & blocking) == 0)
        return true;
    const Int16 answer = ShowAlertButtons(DG_WARNING, NoText(), CommonText(29), NoText(),
                                          CommonText(9), CommonText(5), NoText());
    if (answer == 2)
        return false;
    // Both bits go together, whichever was set, while the other header flags keep their values.
    // The rest of the attribute is written back as it was read.
    attribute.header.flags = Int16(attribute.header.flags & ~blocking);
    // A settings dialog's OK runs outside any command: the change is an undoable step of its
    // own (inside a command, part of it).
    return ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&attribute]() -> GSErrCode {
               return ACAPI_Attribute_Modify(&attribute);
           }) == NoError;
}

Int16 ShowAlertButtons(Int16 kind, const MV_String& title, const MV_String& largeText,
                       const MV_String& smallText, const MV_String& button1,
                       const MV_String& button2, const MV_String& button3)
{
    return DGAlert(kind, TextUnits(title), TextUnits(largeText), TextUnits(smallText),
                   TextUnits(button1), TextUnits(button2), TextUnits(button3));
}

bool ColourSwatchColour(UInt16 pen, Int16 slot, Int16* colourNumber, UInt8 rgb[3])
{
    // Refused before anything is written, so the caller's colour number and components stay
    // untouched for pen 65535 or a slot outside 0 to 2.
    if (pen == 65535 || slot < 0 || slot > 2)
        return false;
    static const Int16 kColourNumbers[3] = {2, 0, 1};
    *colourNumber = kColourNumbers[slot];
    // Pen 0 is settled without asking the host: slot 2 gets 255 in the three components, slots 0
    // and 1 get 0.
    if (pen == 0) {
        const UInt8 level = slot == 2 ? 255 : 0;
        rgb[0] = rgb[1] = rgb[2] = level;
        return true;
    }
    API_Attribute attribute;
    std::memset(&attribute, 0, sizeof(attribute));
    attribute.header.typeID = API_PenID;
    attribute.header.index = Int16(pen);
    if (ACAPI_Attribute_Get(&attribute) != NoError)
        return false;
    const double components[3] = {attribute.pen.red, attribute.pen.green, attribute.pen.blue};
    for (int i = 0; i < 3; ++i) {
        // Clamped to 0..1 first, since a component outside that range would not fit the 8-bit
        // result.
        const double c = components[i] < 0.0 ? 0.0 : components[i] > 1.0 ? 1.0 : components[i];
        // Scaled to 16 bits, then the high byte is kept: 1.0 gives 65535 and so 255, 0.5 gives
        // 32767 and so 127.
        rgb[i] = UInt8(UInt32(c * 65535.0) >> 8);
    }
    return true;
}

void SetColourSwatch(Int16 dialId, Int16 fillItem, UInt16 pen, Int16 slot)
{
    Int16 colourNumber = 0;
    UInt8 rgb[3] = {0, 0, 0};
    if (ColourSwatchColour(pen, slot, &colourNumber, rgb))
        SetUserControlColour(dialId, fillItem, colourNumber, rgb);
}

bool SetItemIcon(Int16 dialId, Int16 item, Int16 iconId)
{
    return DGSetItemImage(dialId, item, ACAPI_GetOwnResModule(), iconId);
}

bool SetItemIcons(Int16 dialId, std::initializer_list<ItemIcon> icons)
{
    bool all = true;
    // SetItemIcon stands before "&& all" so that it still runs after an earlier failure; with the
    // operands swapped, the first missing icon would leave the later items without theirs.
    for (const ItemIcon& icon : icons)
        all = SetItemIcon(dialId, icon.item, icon.icon) && all;
    return all;
}

bool SetListTabItemIcon(Int16 dialId, Int16 listItem, Int16 row, Int16 field, Int16 iconId)
{
    return DGListSetTabItemIcon(dialId, listItem, row, field, ACAPI_GetOwnResModule(), iconId);
}

Int16 GetListTabItemIconId(Int16 dialId, Int16 listItem, Int16 row, Int16 field)
{
    return DGListGetTabItemIcon(dialId, listItem, row, field);
}

MV_String GetItemString(Int16 dialId, Int16 item)
{
    return ReadUnits([&](GS::UniChar* out, Int32 capacity) {
        return DGGetItemText(dialId, item, out, capacity);
    });
}

MV_String GetPopupItemString(Int16 dialId, Int16 popupItem, Int16 entry)
{
    // Entry 0 is resolved to the selection once, before the reading, so both getter calls ask for
    // the same entry.
    if (entry == 0)
        entry = DGPopUpGetSelected(dialId, popupItem);
    return ReadUnits([&](GS::UniChar* out, Int32 capacity) {
        return DGPopUpGetItemText(dialId, popupItem, entry, out, capacity);
    });
}

void FilterNumericItemText(Int16 dialId, Int16 numberItem, Int16 codeItem, Int16 mode,
                           PointSettings& point)
{
    constexpr UInt32 kDigits = 5;
    constexpr UInt32 kCodeLength = 20;
    switch (mode) {
        case PointCodeShow: {
            MV_String text = FormatInteger(point.number, 0);
            // Zeros are put in front one at a time until five characters are reached: 42 becomes
            // "00042". A longer number is not cut.
            while (text.length < kDigits) {
                MV_String padded("0", MV_EncodingSystem);
                padded += text;
                text = padded;
            }
            DGSetItemText(dialId, numberItem, TextUnits(text));
            break;
        }
        case PointCodeClean: {
            const MV_String typed = GetItemString(dialId, numberItem);
            MV_String cleaned = typed.length > kDigits ? typed.Substring(0, kDigits) : typed;
            bool replaced = false;
            // Non-digits are replaced in place, so the other characters keep their positions:
            // "12a4" becomes "1204".
            for (UInt32 i = 0; i < cleaned.length; ++i) {
                if (!IsDigit(cleaned.buffer[i])) {
                    cleaned.buffer[i] = u'0';
                    replaced = true;
                }
            }
            // The item is rewritten only after a replacement, so ordinary typing of digits does
            // not have its text set again under the user.
            if (replaced)
                DGSetItemText(dialId, numberItem, TextUnits(cleaned));
            break;
        }
        case PointCodeRead: {
            // A character that is not a digit counts as 0, so no text gives a negative number.
            const MV_String typed = GetItemString(dialId, numberItem);
            const UInt32 count = typed.length < kDigits ? typed.length : kDigits;
            Int32 number = 0;
            for (UInt32 i = 0; i < count; ++i) {
                const GS::UniChar c = typed.buffer[i];
                // A non-digit still takes up a decimal place: "1a3" reads as 103. Five characters
                // give at most 99999, far inside Int32.
                number = number * 10 + (IsDigit(c) ? Int32(c - u'0') : 0);
            }
            point.number = number;
            const MV_String code = GetItemString(dialId, codeItem);
            point.code = code.length > kCodeLength ? code.Substring(0, kCodeLength) : code;
            break;
        }
        default:
            break;
    }
}

MV_List<MV_String> FontNames()
{
    MV_List<MV_String> names;
    for (Int32 i = 0; i < FontList.count; ++i)
        names.Insert(FontName(FontList[i]), -1);
    return names;
}

void FillFontPopup(Int16 dialId, Int16 popupItem, const MV_String& currentName,
                   const MV_String& defaultName, const MV_List<MV_String>& fontNames)
{
    Int16 chosen = 0;
    Int16 byDefault = 0;
    for (Int32 i = 0; i < fontNames.count; ++i) {
        // Pop-up entries count from 1 and the list from 0; this also leaves 0 free to mean "no
        // match" in chosen and byDefault.
        const Int16 position = Int16(i + 1);
        const MV_String& name = fontNames[i];
        DGPopUpInsertItem(dialId, popupItem, position);
        DGPopUpSetItemText(dialId, popupItem, position, TextUnits(name));
        // An empty current name is kept from matching, so that it falls through to the default
        // font. The loop runs on after a match, so of several equal names the last one is
        // selected.
        if (currentName.length > 0 && CompareTextNoCase(currentName, 0, name, 0, 0) == 0)
            chosen = position;
        if (CompareTextNoCase(defaultName, 0, name, 0, 0) == 0)
            byDefault = position;
    }
    if (chosen == 0)
        chosen = byDefault != 0 ? byDefault : 1;
    DGPopUpSelectItem(dialId, popupItem, chosen);
}

Int32 FindLibPartIndex(const char* name, Int32 libraryType)
{
    return GetLibPartIndexByName(MV_String(name, MV_EncodingSystem), libraryType);
}

Int32 GetLibPartIndexByName(const MV_String& name, Int32 libraryType)
{
    // An empty name is answered here, without a search of the libraries.
    if (name.length == 0)
        return -1;
    return FindLibPartIndexByName(name, libraryType);
}

MV_String& CopyStringOut(const MV_String& source, MV_String& out)
{
    out = source;
    return out;
}

// Partitions around the middle record, then sorts both parts by recursion. For {3, 1, 2} the pivot
// is 1: positions 1 and 2 are swapped to {1, 3, 2}, i ends at 2 and j at 1, and what remains is
// the range 2 to 3. Records are moved as raw bytes, so they must be of a kind that memcpy may
// copy.
void QuickSortArray(Int32 lo, Int32 hi, const SortDescriptor& sort, void* context)
{
    const size_t size = sort.elementSize;
    auto at = [&](Int32 position) {
        return static_cast<char*>(sort.base) + size_t(position - 1) * size;
    };
    void* pivot = GS::MemoryManager::Allocate(size);
    if (pivot == nullptr)
        return;
    // The pivot is a copy, because the swaps below can move the middle record while it is still
    // being compared against.
    std::memcpy(pivot, at((lo + hi) / 2), size);
    Int32 i = lo;
    Int32 j = hi;
    for (;;) {
        // before must be strict, false for equal records. Both scans then stop at a record equal
        // to the pivot, which keeps them inside the range.
        while (sort.before(at(i), pivot, context))
            ++i;
        while (sort.before(pivot, at(j), context))
            --j;
        if (i > j)
            break;
        // Skips swapping a record with itself, where memcpy would be given the same memory as
        // source and target.
        if (i != j) {
            std::memcpy(sort.scratch, at(i), size);
            std::memcpy(at(i), at(j), size);
            std::memcpy(at(j), sort.scratch, size);
        }
        ++i;
        --j;
        // Leaves before the scans run again on crossed positions. With lo = hi = 1, i is now 2 and
        // j is 0, and another scan would read outside the range.
        if (i > j)
            break;
    }
    // Freed before the recursion, so nested calls do not pile up pivot buffers. The shared scratch
    // record can serve them too, as nothing in it is needed after a swap.
    GS::MemoryManager::Free(pivot);
    if (lo < j)
        QuickSortArray(lo, j, sort, context);
    if (i < hi)
        QuickSortArray(i, hi, sort, context);
}
