// shell/Handlers.cpp - the menu and notification handlers.
//
// Menu items and events do nothing yet beyond being accepted; each returns 0 as the host asks.
#include "Handlers.h"

GSErrCode MenuCommandHandler(Int16 listId, const API_MenuParams* params)
{
    if (params == nullptr || params->menuResID != listId)
        return NoError;
    return NoError;
}

GSErrCode ElementEventHandler(const API_NotifyElementType* /*event*/)
{
    return NoError;
}

GSErrCode ProjectEventHandler(Int32 /*notifID*/, Int32 /*param*/)
{
    return NoError;
}

GSErrCode ToolChangeHandler(const API_ToolBoxItem* /*newTool*/)
{
    return NoError;
}
