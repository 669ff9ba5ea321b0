// Shell: opening documents and addresses.
#pragma once

#include <windows.h>

#ifndef SW_SHOWNORMAL
#define SW_SHOWNORMAL 1
#endif

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Every call is recorded for the test driver (testdriver/Shell.h). Nothing is
// opened unless the test driver allows it; then the verb "open" (or none)
// starts the desktop's opener with the target as its one argument, never
// through a command shell. The result is above 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);
