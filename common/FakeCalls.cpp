// common/FakeCalls.cpp - the shared call log and answers of the fakes.
#include "FakeCalls.h"

#include <deque>
#include <map>

namespace {

// Keeps one log of calls and one table of prepared answers, shared by every fake and test. A call
// is logged first and then answered from its operation's entry, where numbers and outcomes have
// separate queues. Both stores last as long as the program, so ResetFakes must run between tests
// that should not see each other's calls.
struct Answers {
    std::deque<Int32> queued;
    Int32 standing = 0;
    std::deque<FakeOutcome> outcomes;
};

std::map<std::string, Answers>& AnswersByOperation()
{
    static std::map<std::string, Answers> answers;
    return answers;
}

}  // namespace

std::vector<FakeCall>& FakeCalls()
{
    static std::vector<FakeCall> calls;
    return calls;
}

std::vector<std::string> FakeCallNames()
{
    std::vector<std::string> names;
    for (const FakeCall& call : FakeCalls())
        names.push_back(call.operation);
    return names;
}

Int32 FakeCallCount(const std::string& operation)
{
    Int32 n = 0;
    for (const FakeCall& call : FakeCalls())
        n += call.operation == operation ? 1 : 0;
    return n;
}

void ResetFakes()
{
    FakeCalls().clear();
    AnswersByOperation().clear();
}

void SetFakeResult(const std::string& operation, Int32 result)
{
    AnswersByOperation()[operation].standing = result;
}

void QueueFakeResult(const std::string& operation, Int32 result)
{
    AnswersByOperation()[operation].queued.push_back(result);
}

Int32 RecordFakeCall(const FakeCall& call)
{
    FakeCalls().push_back(call);
    Answers& answers = AnswersByOperation()[call.operation];
    // Queued numbers go first, in order, and the standing one is never used up: with 5 set and 1,
    // 2 queued, four calls answer 1, 2, 5, 5.
    if (answers.queued.empty())
        return answers.standing;
    const Int32 result = answers.queued.front();
    answers.queued.pop_front();
    return result;
}

void AddFakeInput(FakeCall& call, const API_Elem_Head& head)
{
    ++call.count;
    call.ids.push_back(head.guid);
}

void AddFakeInput(FakeCall& call, const API_Element& element)
{
    AddFakeInput(call, element.header);
}

void QueueFakeOutcome(const std::string& operation, const FakeOutcome& outcome)
{
    AnswersByOperation()[operation].outcomes.push_back(outcome);
}

FakeOutcome TakeFakeOutcome(const char* operation)
{
    FakeCall call;
    call.operation = operation;
    FakeCalls().push_back(call);
    std::deque<FakeOutcome>& queued = AnswersByOperation()[operation].outcomes;
    // An empty queue gives the default outcome, so an operation that no test prepared succeeds
    // without being cancelled.
    if (queued.empty())
        return {};
    const FakeOutcome outcome = queued.front();
    queued.pop_front();
    return outcome;
}
