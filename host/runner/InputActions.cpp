// host/runner/InputActions.cpp - scenario verbs and queries of the point, line and polygon input.
//
// Every input the add-on will ask for is announced before the action that asks:
//   input point X Y [Z] | input line X1 Y1 X2 Y2 | input polygon X1 Y1 X2 Y2 X3 Y3 ...
//   input cancel         the next input of any kind is cancelled
//   cursor X Y [Z]       the cursor passes there during the next input (its feedback is called)
//   input palette DIALOG STEP   during the next input the user types into or clicks an open
//                        palette (text ITEM TEXT, value ITEM NUMBER, click ITEM); a click that
//                        ends the input cancels it
// An unannounced input fails the step that asked for it and is cancelled (see StandInInput.h).
// Queries (since load):
//   input-prompts        the inputs' prompts in order, joined by " | "
//   input-results        per input its kind (point, line, polygon) and "answered" or
//                        "cancelled", comma-separated
//   input-neighbours     per answered point or line: kind/index of the neighbour it snapped to
//   inputs-pending       announced answers and cursor positions not yet used
//   polygon-inputs       per polygon input its method and "feedback" when it gave callbacks,
//                        comma-separated ("3 feedback,1")
//   rubber-lines         the rubber lines drawn: "X1 Y1 X2 Y2" each (%.10g), joined by "; "
#include "Scenario.h"
#include "StandInInput.h"

#include <cstdio>

namespace {

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.10g", value);
    return text;
}

bool QueueAnswer(const std::string& text, std::string* error)
{
    StandIn::InputAnswer answer;
    if (!StandIn::ParseInputAnswer(text, &answer, error))
        return false;
    StandIn::QueueInputAnswer(answer);
    return true;
}

bool InputAnswer(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    if (rest.rfind("cursor", 0) == 0) {
        *error = "a cursor position is announced with the cursor verb";
        return false;
    }
    return QueueAnswer(rest, error);
}

bool Cursor(Scenario& /*scenario*/, const std::string& rest, std::string* error)
{
    return QueueAnswer("cursor " + rest, error);
}

template <typename Each>
std::string Joined(const std::vector<StandIn::ShownInput>& inputs, const char* separator,
                   Each each)
{
    std::string text;
    for (const StandIn::ShownInput& input : inputs) {
        const std::string part = each(input);
        if (part.empty())
            continue;
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

const char* KindText(char kind)
{
    return kind == 'P' ? "point" : kind == 'L' ? "line" : "polygon";
}

bool Query(const Scenario& /*scenario*/, const std::string& key, std::string* value)
{
    const std::vector<StandIn::ShownInput> inputs = StandIn::ShownInputs();
    if (key == "input-prompts") {
        std::string text;
        for (size_t i = 0; i < inputs.size(); ++i)
            text += (i == 0 ? "" : " | ") + inputs[i].prompt;
        *value = text;
    } else if (key == "input-results") {
        *value = Joined(inputs, ",", [](const StandIn::ShownInput& input) {
            return std::string(KindText(input.kind)) + (input.answered ? " answered" : " cancelled");
        });
    } else if (key == "input-neighbours") {
        *value = Joined(inputs, ",", [](const StandIn::ShownInput& input) {
            if (!input.answered || input.kind == 'G')
                return std::string();
            return std::to_string(input.neig.neigID) + "/" + std::to_string(input.neig.inIndex);
        });
    } else if (key == "polygon-inputs") {
        *value = Joined(inputs, ",", [](const StandIn::ShownInput& input) {
            if (input.kind != 'G')
                return std::string();
            return std::to_string(input.method) + (input.polygonFeedback ? " feedback" : "");
        });
    } else if (key == "inputs-pending") {
        *value = std::to_string(StandIn::PendingInputAnswers());
    } else if (key == "rubber-lines") {
        std::string text;
        for (const API_RubberLineType& line : StandIn::DrawnRubberLines())
            text += (text.empty() ? "" : "; ") + Number(line.start.x) + " " +
                    Number(line.start.y) + " " + Number(line.end.x) + " " + Number(line.end.y);
        *value = text;
    } else {
        return false;
    }
    return true;
}

const ScenarioActions inputActions({{"input", InputAnswer}, {"cursor", Cursor}}, Query);

}  // namespace
