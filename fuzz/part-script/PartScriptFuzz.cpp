// fuzz/part-script/PartScriptFuzz.cpp - the statements of library parts' 2D and 3D scripts.
//
// The input is a script text, run as a 3D and as a 2D script of a part with a small saved model
// (section '3DBN' 1) and the parameters A and B: a model, a drawing or an error, never a crash.
#include "PartModel.h"
#include "PartRuntime.h"

namespace {

StandIn::PartContext Context()
{
    PartFile::Part part;
    part.typeID = 4;
    part.name = u"Fuzz";
    StandIn::PartModel model;
    model.bodies.resize(1);
    model.bodies[0].vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    model.bodies[0].top = {{0, 1, 2}};
    model.bodies[0].topMaterials = {1};
    part.sections.push_back({StandIn::kModelSection, 1, StandIn::WriteModel(model)});
    std::vector<PartFile::Param> params(2);
    params[0].name = "A", params[0].type = 2, params[0].numbers = {2.0};
    params[1].name = "B", params[1].type = 2, params[1].numbers = {3.0};
    StandIn::PartContext c;
    c.part = std::make_shared<PartFile::Part>(part);
    c.fileKey = "fuzz";
    c.params = StandIn::ScriptParams(params);
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const StandIn::PartContext context = Context();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    StandIn::PartModel model;
    StandIn::Run3DScript(context, text, &model, &error);
    StandIn::Drawing2D drawing;
    StandIn::Run2DScript(context, text, &drawing, &error);
    return 0;
}
