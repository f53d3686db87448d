// host/src/dialogs/DialogCodes.cpp - the dialog area's table slots and the coded interface calls.
//
// Slot_Interface and Slot_Goodies dispatch by code through the installed handlers (and
// ACAPI_Environment offers its codes to the environment handlers first); the
// dialog manager's own handlers serve menu item texts ('SMIT') and picture conversions.
#include "DialogCodes.h"

#include "DialogState.h"
#include "Host.h"
#include "ImageCodec.h"

#include <algorithm>

namespace StandIn {

namespace {

// Routes coded calls to the handlers that serve them. Interface, goodies and environment codes
// each have a list whose handlers are asked in the order they were added, until one returns true.
// InterfaceCall and GoodiesCall check the token and then dispatch; DispatchEnvironment leaves the
// token and the fallback to its caller. Texts set through 'SMIT' are stored apart from the
// registered menus, and MenuItemText looks at them first.
std::vector<CodeHandler>& InterfaceHandlers()
{
    static std::vector<CodeHandler> handlers;
    return handlers;
}

// A function static is built on first use, so a handler can be added even during static
// initialization of another source file.
std::vector<CodeHandler>& GoodiesHandlers()
{
    static std::vector<CodeHandler> handlers;
    return handlers;
}

std::vector<CodeHandler>& EnvironmentHandlers()
{
    static std::vector<CodeHandler> handlers;
    return handlers;
}

// Skips null and known handlers. FillDialogSlots runs for each table built, and without this check
// the lists would grow every time.
void Add(std::vector<CodeHandler>& handlers, CodeHandler handler)
{
    if (handler != nullptr && std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
        handlers.push_back(handler);
}

GSErrCode Dispatch(const std::vector<CodeHandler>& handlers, Int32 code, void* par1, void* par2)
{
    for (CodeHandler handler : handlers) {
        // Starts fresh for each handler, so a value left by one that declined the code cannot
        // reach the caller.
        GSErrCode result = NoError;
        if (handler(code, par1, par2, &result))
            return result;
    }
    return APIERR_BADPARS;
}

// A list is known if it has a handler or was registered as a menu. For a registered menu the item
// must also exist: with three stored texts, items 1 and 2 are valid and 3 gives APIERR_BADID.
GSErrCode SetMenuItemText(const API_MenuItemRef* ref, const GS::UniChar* text)
{
    if (ref == nullptr || text == nullptr)
        return APIERR_BADPARS;
    const HostState& host = Host();
    bool known = host.menuHandlers.count(ref->menuResID) != 0;
    for (const MenuRegistration& menu : host.menus)
        if (menu.listId == ref->menuResID) {
            if (ref->itemIndex < 1 || size_t(ref->itemIndex) >= menu.texts.size())
                return APIERR_BADID;
            known = true;
        }
    // A list known only by its handler has no texts to measure against, so just the lower bound is
    // checked.
    if (!known || ref->itemIndex < 1)
        return APIERR_BADID;
    // Cut at '^' like the registered texts, so MenuItemText gives the same form from either
    // source. A later text for the same item replaces this one.
    Dialogs().menuTexts[{ref->menuResID, ref->itemIndex}] = ShownMenuText(TextFromUnits(text));
    return NoError;
}

// The return value says only whether the code belongs here; an error such as APIERR_BADPARS
// travels in *result with true.
bool DialogInterfaceCodes(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code != APICode("SMIT"))
        return false;
    *result = SetMenuItemText(static_cast<const API_MenuItemRef*>(par1),
                              static_cast<const GS::UniChar*>(par2));
    return true;
}

// 'CMPI' works on the single record in par1, while 'CPIC' reads par1 and takes par2 as its output.
// Null pointers are passed on to the converters unchecked.
bool PictureGoodiesCodes(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    if (code == APICode("CMPI"))
        *result = ConvertMimePicture(static_cast<API_MimePicture*>(par1));
    else if (code == APICode("CPIC"))
        *result = ConvertPicture(static_cast<const API_PictureHandle*>(par1),
                                 static_cast<API_PictureHandle*>(par2));
    else
        return false;
    return true;
}

GSErrCode InterfaceCall(API_Token token, Int32 code, void* par1, void* par2)
{
    // Checked here because handlers are not given the token and cannot check it themselves.
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    return Dispatch(InterfaceHandlers(), code, par1, par2);
}

GSErrCode GoodiesCall(API_Token token, Int32 code, void* par1, void* par2)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    return Dispatch(GoodiesHandlers(), code, par1, par2);
}

}  // namespace

void AddInterfaceHandler(CodeHandler handler)
{
    Add(InterfaceHandlers(), handler);
}

void AddGoodiesHandler(CodeHandler handler)
{
    Add(GoodiesHandlers(), handler);
}

void AddEnvironmentHandler(CodeHandler handler)
{
    Add(EnvironmentHandlers(), handler);
}

// On false no handler claimed the code and *result carries no answer, so the caller must go on to
// its own fallback.
bool DispatchEnvironment(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    for (CodeHandler handler : EnvironmentHandlers())
        if (handler(code, par1, par2, result))
            return true;
    return false;
}

// This area's own handlers are added before FillSettingsDialogCodes runs. Since the first claim
// wins, that order decides who answers if two handlers serve the same code.
void FillDialogSlots(std::vector<void*>& table)
{
    AddInterfaceHandler(DialogInterfaceCodes);
    AddGoodiesHandler(PictureGoodiesCodes);
    FillSettingsDialogCodes();
    FillSlot(table, Slot_Interface, InterfaceCall);
    FillSlot(table, Slot_Goodies, GoodiesCall);
    FillPaletteSlots(table);
}

// A text set by the add-on wins over the registered one, even if it is empty. An unknown list or
// item gives an empty string.
std::string MenuItemText(Int16 listId, Int32 item)
{
    const auto& texts = Dialogs().menuTexts;
    const auto it = texts.find({listId, item});
    if (it != texts.end())
        return it->second;
    for (const MenuRegistration& menu : Host().menus)
        if (menu.listId == listId && item >= 1 && size_t(item) < menu.texts.size())
            return menu.texts[size_t(item)];
    return {};
}

}  // namespace StandIn
