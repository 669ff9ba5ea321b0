// The host program's commands, each kept from ending the process when an
// allocation fails.
#pragma once

#include <functional>

// Runs one command (name as the program calls it, e.g. "render"). An
// allocation that fails anywhere in it, or a thread that cannot be started,
// ends the command with a clear error on stderr and status 1; otherwise the
// command's own status.
int RunCommandGuarded(const char* name, const std::function<int()>& command);
