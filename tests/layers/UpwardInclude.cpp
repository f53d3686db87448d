// tests/layers/UpwardInclude.cpp - a file of the model layer that includes the shell above it:
// it must not build.
#include "shell/AddOnState.h"

int UpwardIncludeProbe()
{
    return 0;
}
