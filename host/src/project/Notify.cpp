// host/src/project/Notify.cpp - element event batches and project events.
//
// The events of a step are gathered as they happen and delivered when the outermost step ends,
// still inside it (an element made in the step is reported only as new, whatever the step does to
// it afterwards): new-element events (1) to the catch-new-element handler, copy, change, edit
// and delete events (2 to 5) of observed elements to the observer. Each handler gets its own
// batch: -1, its events in order, -2 (one batch when both are the same function). While a batch
// is out, events are not gathered: what a handler changes joins the step but produces no new
// batch, so a handler is never re-entered by its own changes.
#include "Project.h"

#include "GSRoot.h"
#include "Host.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace StandIn {

SharedElement EventParent(const API_Guid& guid)
{
    const ElementStore& elements = Project().model.elements;
    return elements.MadeInJournal(guid) ? nullptr : elements.Shared(guid);
}

void RecordEvent(Int32 code, const API_Elem_Head& head, SharedElement parent,
                 const API_ActTranPars* tranPars)
{
    OpenStep& step = Project().step;
    if (step.depth == 0 || step.delivering)
        return;
    // An element made in this step is reported once, as new, whatever the step does to it next.
    if (code >= 2 && code <= 4 && Project().model.elements.MadeInJournal(head.guid))
        return;
    ElementEvent event;
    event.code = code;
    event.head = head;
    // New elements go to the catch-new-element handler; GUIDs are never reused, so no observer
    // is attached to one yet.
    event.observed = code != 1 && IsObserved(head.guid);
    event.parent = std::move(parent);
    if (tranPars != nullptr)
        event.tranPars = std::make_shared<API_ActTranPars>(*tranPars);
    step.events.push_back(std::move(event));
}

void DeliverElementBatch(OpenStep& step)
{
    if (step.events.empty())
        return;
    const std::vector<ElementEvent> events = std::move(step.events);
    step.events.clear();
    const HostState& host = Host();
    const auto target = [&](const ElementEvent& event) -> APIElementEventHandlerProc {
        if (event.code == 1)
            return host.newElementHandler;
        return event.observed ? host.observerHandler : nullptr;
    };
    std::vector<APIElementEventHandlerProc> handlers;
    for (const ElementEvent& event : events)
        if (APIElementEventHandlerProc h = target(event);
            h != nullptr && std::find(handlers.begin(), handlers.end(), h) == handlers.end())
            handlers.push_back(h);
    if (handlers.empty())
        return;
    std::vector<Int32>& log = Project().lastBatch;
    log.clear();
    step.delivering = true;
    for (APIElementEventHandlerProc handler : handlers) {
        API_NotifyElementType note{};
        note.notifID = -1;
        log.push_back(-1);
        handler(&note);
        for (const ElementEvent& event : events) {
            if (target(event) != handler)
                continue;
            note = API_NotifyElementType{};
            note.notifID = event.code;
            note.elemHead = event.head;
            log.push_back(event.code);
            step.notifying = &event;
            handler(&note);
            step.notifying = nullptr;
        }
        note = API_NotifyElementType{};
        note.notifID = -2;
        log.push_back(-2);
        handler(&note);
    }
    step.delivering = false;
}

void SendProjectEvent(Int32 code, Int32 param)
{
    Project().lastProjectEvents.push_back(code);
    const HostState& host = Host();
    if (host.projectHandler != nullptr && (host.projectEventMask & code) != 0)
        host.projectHandler(code, param);
}

namespace {

GSErrCode GetParentElement(API_Token token, API_Element* element, API_ElementMemo* memo,
                           UInt64 mask, API_ElementUserData* userData)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr)
        return APIERR_BADPARS;
    const ElementEvent* event = Project().step.notifying;
    if (event == nullptr || !event->parent)
        return APIERR_NOTNOTIFYING;
    *element = event->parent->element;
    if (memo != nullptr && !MemoToHandles(event->parent->memo, memo, mask))
        return APIERR_GENERAL;
    if (userData != nullptr) {
        std::memset(userData, 0, sizeof(*userData));
        if (const auto& data = event->parent->userData) {
            userData->dataVersion = data->dataVersion;
            userData->platformSign = data->platformSign;
            userData->flags = data->flags;
            userData->dataHdl = BMAllocateHandle(Int32(data->data.size()), 0, 0);
            if (userData->dataHdl == nullptr)
                return APIERR_GENERAL;
            if (!data->data.empty())
                std::memcpy(*userData->dataHdl, data->data.data(), data->data.size());
        }
    }
    return NoError;
}

GSErrCode GetTranParams(API_Token token, API_ActTranPars* tranPars)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (tranPars == nullptr)
        return APIERR_BADPARS;
    const ElementEvent* event = Project().step.notifying;
    if (event == nullptr || event->code != 4 || !event->tranPars)
        return APIERR_NOTNOTIFYING;
    *tranPars = *event->tranPars;
    return NoError;
}

}  // namespace

void FillNotifySlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Notify_GetParentElement, GetParentElement);
    FillSlot(table, Slot_Notify_GetTranParams, GetTranParams);
}

std::vector<Int32> LastElementBatch()
{
    return Project().lastBatch;
}

}  // namespace StandIn
