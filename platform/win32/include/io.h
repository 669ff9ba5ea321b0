// Windows C runtime: low-level file calls.
#pragma once

#include <wincrt.h>

// Mode 0 tests existence, 2 writing, 4 reading, 6 both. 0 when allowed,
// otherwise -1 with errno set.
int _access(const char* path, int mode);

// The descriptor under a stream; -1 with errno EINVAL for null.
int _fileno(FILE* stream);
// Writes what the system holds of the descriptor's file to the disk; 0, or
// -1 with errno set.
int _commit(int descriptor);
