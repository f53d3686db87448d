// shell/Handlers.h - the menu handler and the notification handlers the add-on installs.
#pragma once

#include "HostApi.h"

// Runs menu item params->itemIndex when params->menuResID is listId; other lists are ignored.
GSErrCode MenuCommandHandler(Int16 listId, const API_MenuParams* params);
GSErrCode ElementEventHandler(const API_NotifyElementType* event);
GSErrCode ProjectEventHandler(Int32 notifID, Int32 param);
GSErrCode ToolChangeHandler(const API_ToolBoxItem* newTool);
