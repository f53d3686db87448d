// tests/layers/ControlSurfaceCall.cpp - add-on code that reaches into the stand-in's own controls
// (which no add-on header declares): the module must not link.
namespace StandIn {
void ResetHost();
}

extern "C" __attribute__((visibility("default"))) void ControlSurfaceProbe()
{
    StandIn::ResetHost();
}
