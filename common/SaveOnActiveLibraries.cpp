// common/SaveOnActiveLibraries.cpp - the save-as-library-part dialog.
#include "SaveOnActiveLibraries.h"
