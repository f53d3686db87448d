// common/SaveOnActiveLibraries.h - the save-as-library-part dialog.
#pragma once
