// Windows C runtime: folder calls.
#pragma once

#include <wincrt.h>

// Creates one folder. 0 on success, otherwise -1 with errno set (EEXIST, ENOENT ...).
int _mkdir(const char* path);
