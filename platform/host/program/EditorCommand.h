// tracewell-host editor: one instance with its editor open in the host's
// editor window renders audio on the virtual clock, then the window is
// written out as a PNG picture.
#pragma once

#include <string>
#include <vector>

// The sub-command's usage text.
extern const char* const kEditorUsage;

// Runs the sub-command on its arguments (without "editor"); answers the exit
// status: 0 written, 1 the module, the instance or a file failed, 2 bad usage,
// 4 the editor shows no skin. `defaultModule` is the module loaded without
// --module.
int RunEditorCommand(const std::vector<std::string>& arguments, const std::string& defaultModule);
