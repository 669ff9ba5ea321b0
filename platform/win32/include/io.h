// Windows C runtime: low-level file calls.
#pragma once

#include <wincrt.h>

// Mode 0 tests existence, 2 writing, 4 reading, 6 both. 0 when allowed,
// otherwise -1 with errno set.
int _access(const char* path, int mode);
