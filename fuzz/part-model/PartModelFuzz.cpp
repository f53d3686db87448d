// fuzz/part-model/PartModelFuzz.cpp - the saved-model section of parts saved from the 3D window.
//
// What reads is written, read and written again (both writings the same), and made into a body
// as a placed part's model is.
#include "FuzzFail.h"

#include "PartModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PartFile::Bytes bytes(data, data + size);
    StandIn::PartModel model;
    std::string error;
    if (!StandIn::ReadModel(bytes, &model, &error))
        return 0;
    const PartFile::Bytes first = StandIn::WriteModel(model);
    StandIn::PartModel back;
    if (!StandIn::ReadModel(first, &back, &error))
        fuzz_host::Fail("the model written could not be read");
    if (StandIn::WriteModel(back) != first)
        fuzz_host::Fail("model bytes");
    StandIn::Transform3D mirror;
    mirror.m[0][0] = -1.0;
    for (StandIn::ModelBody& body : model.bodies)
        body = StandIn::TransformBody(body, mirror);
    const StandIn::Body body = StandIn::BodyFromModel(model);
    (void)body.Volume();
    return 0;
}
