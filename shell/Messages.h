// shell/Messages.h - localized texts and the numbered user messages.
//
// LoadResString (common/ResString.h) reads a text in the current language with its fallbacks;
// ShowMessage shows user message n, through which every tool reports its result.
#pragma once

#include "common/ResString.h"

// Shows user message n (1 to 70, and 72 to 76) in a modal alert of the given kind, titled with
// entry 54 of list 32520 + LanguageIndex ("Error"); 1 to 68 and 72 to 76 come from list 32520,
// 69 and 70 from entries 14 and 16 of list 32570. Any other number, 0 above all, shows nothing.
void ShowMessage(Int32 message, Int16 alertKind);

// The user messages the shell shows by number.
constexpr Int32 MessageWrongTextExtension = 2;
constexpr Int32 MessageWrongDxfExtension = 3;
constexpr Int32 MessageNoTxtExtension = 4;
constexpr Int32 MessageFileNotCreated = 7;
constexpr Int32 MessageReadError = 8;
constexpr Int32 MessageFindError = 10;
constexpr Int32 MessagePointError = 12;
constexpr Int32 MessageSeveralOutlines = 17;
constexpr Int32 MessageDatabaseError = 42;
constexpr Int32 MessageObjectError = 43;
constexpr Int32 MessageSettingsError = 49;
constexpr Int32 MessageWallFailed = 51;
constexpr Int32 MessageNoConditions = 52;
constexpr Int32 MessageWrongSosiExtension = 67;
constexpr Int32 MessageLocatorPlaced = 69;
constexpr Int32 MessageNotLocator = 70;
// The grid import's reminder: the file name lacks the extension .ASC.
constexpr Int32 MessageWrongAscExtension = 72;
// The contour lines' own messages: no embedded library for the terrain model (73), an
// equidistance of 0 (74), a final altitude below the first (75); the DXF options' unit scale
// not above 0 (76). 77 to 79 are the dialogs' own. The camera path's: a path of no length (80), a
// distance between cameras not above 0 (81), more cameras than a path holds (82), a camera
// position off the terrain (83).
constexpr Int32 LastOwnMessage = 76;
constexpr Int32 FirstCameraMessage = 80;
constexpr Int32 LastCameraMessage = 83;
