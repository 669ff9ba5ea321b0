// tracewell-host render: one instance of a plug-in type renders an audio file
// or a generated signal, with control settings and automation, into an audio
// file and the scope's curves.
#pragma once

#include <string>
#include <vector>

// The sub-command's usage text.
extern const char* const kRenderUsage;

// Runs the sub-command on its arguments (without "render"); answers the exit
// status: 0 done, 1 the render failed, 2 bad usage. `defaultModule` is the
// module loaded without --module.
int RunRenderCommand(const std::vector<std::string>& arguments, const std::string& defaultModule);
