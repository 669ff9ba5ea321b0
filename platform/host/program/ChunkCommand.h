// tracewell-host chunk: saves an instance's chunks to a state file, loads a
// state file into an instance, or compares one with the instance's state,
// through the host's chunk calls.
#pragma once

#include <string>
#include <vector>

class HostInstance;

// Writes every chunk the instance lists into a state file, printing a line
// for each and one for the file; false with a reason.
bool SaveInstanceState(const HostInstance& instance, const std::string& path, std::string& error);

// Runs the sub-command on its arguments (without "chunk"); answers the exit
// status: 0 done (compare: every chunk equal), 1 a failure, 2 bad usage,
// 3 compare found a chunk that differs. `defaultModule` is the module loaded
// without --module.
int RunChunkCommand(const std::vector<std::string>& arguments, const std::string& defaultModule);
