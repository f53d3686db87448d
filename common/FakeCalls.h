// common/FakeCalls.h - the call log and the answers that every fake shares.
//
// A fake stands for a function of a subsystem not built yet. It sits beside the declaration it
// stands for, in the layer the function belongs to, in a file named for its header with "Fake"
// added (earthworks/RoadClsFake.cpp beside earthworks/RoadCls.h); it records its call here and
// answers what a test set for it. The commit that brings the real code deletes the
// fake. A fake never shadows a real function of the same name.
//
// Two kinds of answer: a number (message numbers, and 0 success / other failure for the fakes
// answering bool, unless the declaration says more), 0 unless a test sets one; and an outcome
// (the importers and their dialogs), by default success, not cancelled, no value.
#pragma once

#include "common/MVList.h"

#include "HostElements.h"

#include <string>
#include <vector>

// One call as it reached a fake.
struct FakeCall {
    std::string operation;
    Int32 count = 0;             // elements handed in: the lists' counts, 1 for a single element
    std::vector<API_Guid> ids;   // their GUIDs, in the order handed in
    bool hasTerrain = false;     // a terrain mesh was handed in
    API_Guid terrain = {};
    Int32 value = -1;            // a further number of the call (a kind); -1 for none
};

// The calls since the last reset, in order, and their operations' names.
std::vector<FakeCall>& FakeCalls();
std::vector<std::string> FakeCallNames();
Int32 FakeCallCount(const std::string& operation);
// Empties the log and forgets every number and outcome.
void ResetFakes();

// --- number answers ---
// The number of every later call of the operation.
void SetFakeResult(const std::string& operation, Int32 result);
// The number of the operation's next call only; queued numbers are used before the set one.
void QueueFakeResult(const std::string& operation, Int32 result);
// Appends the call to the log and answers the number for its operation.
Int32 RecordFakeCall(const FakeCall& call);

// The inputs a call logs: an element or header adds its GUID, a list each of its entries. A fake
// of a layer above adds overloads for its own records.
void AddFakeInput(FakeCall& call, const API_Elem_Head& head);
void AddFakeInput(FakeCall& call, const API_Element& element);
template <typename T>
void AddFakeInput(FakeCall& call, const MV_List<T>& list)
{
    for (Int32 i = 0; i < list.count; ++i)
        AddFakeInput(call, list[i]);
}

// Logs a call of operation with its inputs and the terrain (none: null) and answers its number.
template <typename... Inputs>
Int32 RecordFake(const char* operation, const API_Element* terrain, const Inputs&... inputs)
{
    FakeCall call;
    call.operation = operation;
    (AddFakeInput(call, inputs), ...);
    if (terrain != nullptr) {
        call.hasTerrain = true;
        call.terrain = terrain->header.guid;
    }
    return RecordFakeCall(call);
}

// The same with a further number of the call as the value.
template <typename... Inputs>
Int32 RecordFakeWithValue(const char* operation, Int32 value, const Inputs&... inputs)
{
    FakeCall call;
    call.operation = operation;
    (AddFakeInput(call, inputs), ...);
    call.value = value;
    return RecordFakeCall(call);
}

// --- outcome answers ---
struct FakeOutcome {
    bool result = true;
    bool cancel = false;   // the operation's cancel flag is set
    Int32 value = 0;       // a message number, a choice (0: as preset), a created flag
};
// The next call of the operation takes this outcome (queued outcomes are taken in order).
void QueueFakeOutcome(const std::string& operation, const FakeOutcome& outcome);
// Logs a call of operation (no inputs) and hands out its next outcome.
FakeOutcome TakeFakeOutcome(const char* operation);
