// shell/Handlers.h - the menu handler and the notification handlers the add-on installs.
//
// Every handler returns 0 to the host; what the steps it calls find wrong they handle
// themselves.
#pragma once

#include "HostApi.h"

// Items of the add-on's menu (list 32500 + LanguageIndex): 1 the palette, 2 the language
// dialog, 3 the about box; other items do nothing. A call whose params->menuResID is not
// listId, or without the settings library part, does nothing beyond re-reading the language.
GSErrCode MenuCommandHandler(Int16 listId, const API_MenuParams* params);
// Re-reads the language setting and looks up the settings library part GX3_PREFS.
bool PrefsLibPartAvailable();
// Gathers one batch of element events in ElementEventRecord and runs the change dispatcher
// when the batch ends.
GSErrCode ElementEventHandler(const API_NotifyElementType* event);
GSErrCode ProjectEventHandler(Int32 notifID, Int32 param);
GSErrCode ToolChangeHandler(const API_ToolBoxItem* newTool);
// Converts a project of an earlier version: floor plan, GX3_PREFS, then one undoable step.
void ConvertProjectElements();
