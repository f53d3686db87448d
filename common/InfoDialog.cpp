// common/InfoDialog.cpp - the information box (dialog 32730), the about box and the manual.
#include "InfoDialog.h"

#include "Language.h"
#include "LibPartLookup.h"
#include "ResString.h"
#include "SettingsStore.h"
#include "StringLists.h"

#include "hostcalls/HostCalls.h"

#include "HostDialogs.h"

#include <iterator>
#include <string>

namespace {

constexpr Int16 InfoDialogId = 32730;
constexpr Int16 PictureIcon = 32730;
constexpr Int16 DocumentIcon = 32747;
constexpr Int16 HelpEntry = 7;
constexpr Int16 ErrorEntry = 10;
constexpr Int16 WarningEntry = 14;
constexpr Int16 UnknownDocumentEntry = 28;
constexpr Int16 ClientWidth = 400;
constexpr Int16 ClientHeight = 436;
// Any one of these keys is enough: the callback only tests whether the click's modifiers overlap
// this mask.
constexpr UInt32 PictureCloseModifiers = DG_MOD_OPTION | DG_MOD_COMMAND | DG_MOD_SHIFT;

enum InfoItem : Int16 {
    Item_OK = 1,
    Item_Cancel = 2,
    Item_Document = 3,
    Item_Hidden1 = 4,
    Item_Hidden3 = 6,
    Item_Picture = 7,
    Item_InfoText = 8,
};

// Indexed by the language number, so the order matters: INT_ has to stay at position 1, the value
// of InternationalLanguage, or the fallback manual would get another language's prefix.
constexpr const char* LanguagePrefixes[] = {"ITA_", "INT_", "FRA_", "GER_", "SPA_", "JPN_"};
constexpr const char* OtherLanguagePrefix = "RUS_";
constexpr Int16 InternationalLanguage = 1;

// The null string and a text of length 0 count alike, so callers need not tell them apart before
// they cut or append.
bool IsEmpty(const MV_String& text)
{
    return text.buffer == nullptr || text.length == 0;
}

// The alert of a document that could not be opened.
void ShowDocumentError(const MV_String& failureText, const MV_String& separator)
{
    // ComposeMessage puts the word for an error and the separator first. With ": " a text "No
    // manual" ends as ": no manual" behind that word.
    InstalledLibPartLookupServices().showAlertBox(
        -1, MV_String(""), ComposeMessage(failureText, true, separator, true), MV_String(""));
}

void InitInfoDialog(Int16 dialId, const InfoDialogRecord& record)
{
    // The title is the common text alone, or that text, a space and the product name; an empty
    // name therefore leaves no trailing space.
    MV_String title = CommonText(HelpEntry);
    if (!IsEmpty(record.title)) {
        title += " ";
        title += record.title;
    }
    DGSetDialogTitle(dialId, TextUnits(title));
    // The loop covers items 4 to 6, including 5, which has no name of its own in InfoItem.
    for (Int16 item = Item_Hidden1; item <= Item_Hidden3; ++item)
        DGHideItem(dialId, item);
    const GSResModule module = ACAPI_GetOwnResModule();
    DGSetItemImage(dialId, Item_Document, module, DocumentIcon);
    DGSetItemImage(dialId, Item_Picture, module, PictureIcon);
    DGSetDialogClientSize(dialId, ClientWidth, ClientHeight, 0, false);
    DGSetItemText(dialId, Item_InfoText, TextUnits(record.infoText));
}

}  // namespace

// The record lives on this function's stack and is handed to the callback by address. That works
// because the modal call returns only after the box has closed.
void RunInfoDialog(const MV_String& title, const MV_String* documentPath,
                   const MV_String& infoText)
{
    InfoDialogRecord record;
    record.title = title;
    // A null path is stored as empty text, so the callback can read the record without testing for
    // a document.
    record.documentPath = documentPath != nullptr ? *documentPath : MV_String("");
    record.infoText = infoText;
    const GSResModule module = ACAPI_GetOwnResModule();
    DGModalDialog(module, InfoDialogId, module, InfoDialogCallback, &record);
}

Int16 InfoDialogCallback(Int16 message, Int16 dialId, Int16 item, void* userData,
                         void* msgData)
{
    // Every later line relies on userData being the record, so a call for another dialog or
    // without user data ends here.
    if (dialId != InfoDialogId || userData == nullptr)
        return 0;
    const InfoDialogRecord& record = *static_cast<const InfoDialogRecord*>(userData);
    if (message == DG_MSG_INIT) {
        InitInfoDialog(dialId, record);
    } else if (message == DG_MSG_CLICK) {
        switch (item) {
        case Item_OK:
        case Item_Cancel:
            // A non-zero item number as the result ends the modal box; all other paths return 0
            // and keep it open.
            return item;
        case Item_Document:
            if (!OpenDocument(record.documentPath))
                ShowDocumentError(CommonText(UnknownDocumentEntry), MV_String(": "));
            break;
        case Item_Picture: {
            // msgData is read as click data only in this case, and a null pointer simply means
            // that the click does nothing.
            const auto* click = static_cast<const DGItemClickData*>(msgData);
            if (click != nullptr && (click->modifiers & PictureCloseModifiers) != 0)
                DGAbortModalDialog(dialId);
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

void ShowAboutDialog(const MV_String& product, Int16 major, Int16 minor,
                     const MV_String& infoText)
{
    // The path is worked out when the box opens, not when the button is clicked, so a manual added
    // in between is not looked for again.
    const MV_String path = BuildManualPath(product, major, minor, MV_String(""));
    RunInfoDialog(product, &path, infoText);
}

void OpenManual(const MV_String& product, Int16 major, Int16 minor, const MV_String& failureText,
                const MV_String& separator)
{
    if (!OpenDocument(BuildManualPath(product, major, minor, MV_String(""))))
        ShowDocumentError(failureText, separator);
}

MV_String ManualFileName(Int16 language, const MV_String& product, Int16 major, Int16 minor,
                         const MV_String& suffix)
{
    // The index is checked at both ends before it reaches the table; a negative or too large
    // number takes the other prefix.
    const bool known = language >= 0 && language < Int16(std::size(LanguagePrefixes));
    MV_String name(known ? LanguagePrefixes[language] : OtherLanguagePrefix);
    name += product;
    // The underscore belongs to the major part. Product "Demo" in language 1 with 2 and -1 gives
    // INT_Demo_2.pdf, while -1 and 5 give INT_Demo5.pdf.
    if (major != -1)
        name += ("_" + std::to_string(major)).c_str();
    if (minor != -1)
        name += std::to_string(minor).c_str();
    if (!IsEmpty(suffix))
        name += suffix;
    name += ".pdf";
    return name;
}

MV_String BuildManualPath(const MV_String& product, Int16 major, Int16 minor,
                          const MV_String& suffix)
{
    MV_String path = InstalledLibPartLookupServices().dataFolderPath(false);
    // The last component gives way to the folder name: "C:\Tools\Demo.apx" would become
    // "C:\Tools\Documentation", and the file name is appended after a new backslash.
    ReplaceLastPathComponent(path, "Documentation");
    path += "\\";
    path += ManualFileName(LanguageIndex, product, major, minor, suffix);
    // For the international language a second attempt would build the same name again, so it is
    // skipped.
    if (!FileExists(path) && LanguageIndex != InternationalLanguage) {
        const Int32 slash = path.FindLastChar('\\');
        // A backslash was appended above, so the search finds one, and slash + 1 characters keep
        // the folder with its separator.
        path = path.Substring(0, UInt32(slash + 1)) +
               ManualFileName(InternationalLanguage, product, major, minor, suffix);
    }
    return path;
}

void ReplaceLastPathComponent(MV_String& path, const char* component)
{
    if (IsEmpty(path))
        return;
    const Int32 slash = path.FindLastChar('\\');
    // Keeping slash + 1 characters retains the backslash: for "a\b" the slash is at 1, two
    // characters stay, and "doc" gives "a\doc".
    path = slash < 0 ? MV_String(component) : path.Substring(0, UInt32(slash + 1)) + component;
}

MV_String ComposeMessage(const MV_String& text, bool error, const MV_String& separator,
                         bool lowerFirst)
{
    if (IsEmpty(text) || IsEmpty(separator))
        return MV_String("");
    MV_String first = text.Substring(0, 1);
    first = lowerFirst ? first.ToLower() : first.ToUpper();
    // Only the first character changes case; the rest is taken over unchanged from position 1,
    // which for a text of one character is empty.
    return CommonText(error ? ErrorEntry : WarningEntry) + separator + first +
           text.SubstringFrom(1);
}
