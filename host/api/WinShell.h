// host/api/WinShell.h - the operating system's shell: opening a document with its viewer.
//
// A headless host opens nothing: the stand-in records each request (verb, file, parameters,
// folder, show mode) for the scenario and answers as the system does, a value above 32 when the
// file exists and 2 (file not found) otherwise.
#pragma once

#include "HostTypes.h"

extern "C" {

constexpr Int32 SW_SHOWNORMAL = 1;

// file: a path in the system code page (8-bit, terminated); hwnd, parameters and directory may
// be null. The result stands for a handle value, as the system's call answers it.
intptr_t ShellExecuteA(void* hwnd, const char* verb, const char* file, const char* parameters,
                       const char* directory, Int32 showCommand);

}  // extern "C"
