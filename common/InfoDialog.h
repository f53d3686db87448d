// common/InfoDialog.h - the information box, the about box and the add-on's manual.
//
// The manual is a PDF file per language in a "Documentation" folder beside the add-on file:
// language prefix, product name, "_" and the major version, the minor version, the suffix and
// ".pdf" (INT_Glebixon_11.pdf for version 1.1). The box (dialog 32730) shows the product
// picture, one line of text and a button that opens the manual. The add-on's path and the alert
// come through LibPartLookupServices.
#pragma once

#include "MVString.h"

// What the box shows; built by RunInfoDialog for the time the box is open.
struct InfoDialogRecord {
    MV_String title;         // product name for the title bar; empty for none
    MV_String documentPath;  // the file the document button opens
    MV_String infoText;      // the line under the picture
};

// Runs the modal box of dialog 32730; documentPath may be null (no document).
void RunInfoDialog(const MV_String& title, const MV_String* documentPath,
                   const MV_String& infoText);
// The dialog manager's callback of dialog 32730; userData is the InfoDialogRecord.
Int16 InfoDialogCallback(Int16 message, Int16 dialId, Int16 item, void* userData,
                         void* msgData);
// The box titled with the product name, its document the manual of the current language.
void ShowAboutDialog(const MV_String& product, Int16 major, Int16 minor,
                     const MV_String& infoText);
// Opens the manual of the current language; a failure shows an error alert made of the failure
// text (ComposeMessage with the separator).
void OpenManual(const MV_String& product, Int16 major, Int16 minor, const MV_String& failureText,
                const MV_String& separator);
// The full path of the manual: the current language's file when it exists, else (for any
// language but the international one) the international file name, untested. Major or minor
// -1 leaves that part of the version out; an empty suffix adds nothing.
MV_String BuildManualPath(const MV_String& product, Int16 major, Int16 minor,
                          const MV_String& suffix);
// The manual's file name for that language index (prefix "RUS_" outside 0 to 5).
MV_String ManualFileName(Int16 language, const MV_String& product, Int16 major, Int16 minor,
                         const MV_String& suffix);
// Everything up to and including the last "\" is kept and the component appended; a path
// without "\" becomes the component; an empty path stays empty.
void ReplaceLastPathComponent(MV_String& path, const char* component);
// "Error" (or "Warning" when error is false) of the current language, the separator, then the
// text with its first character in lower (lowerFirst) or upper case. Empty when the text or the
// separator is empty.
MV_String ComposeMessage(const MV_String& text, bool error, const MV_String& separator,
                         bool lowerFirst);
