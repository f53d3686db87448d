// shell/SubPalettes.cpp - the eight sub-palettes, their buttons and their dispatch.
#include "CommandEntries.h"
