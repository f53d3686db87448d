// tests/layers/DownwardInclude.cpp - a file of the model layer that includes the toolkit below
// it and calls the host modules: it builds and links as a module.
#include "common/MVString.h"
#include "GSRoot.h"

extern "C" __attribute__((visibility("default"))) int DownwardIncludeProbe()
{
    GSHandle handle = BMAllocateHandle(8, 0, 0);
    const int size = BMGetHandleSize(handle);
    BMKillHandle(&handle);
    return size;
}
