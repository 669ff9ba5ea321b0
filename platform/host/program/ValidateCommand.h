// tracewell-host validate: runs a plug-in module through what the strictest
// plug-in validators ask of it and reports each check.
#pragma once

#include <string>
#include <vector>

// Runs the sub-command on its arguments (without "validate"); answers the
// exit status: 0 every check passed, 1 a check failed, 2 bad usage.
// `defaultModule` is the module loaded without --module.
int RunValidateCommand(const std::vector<std::string>& arguments, const std::string& defaultModule);
