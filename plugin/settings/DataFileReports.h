// Damaged data files (the global settings, presets, model files) reported
// through an instance's message log, each file once per process however many
// instances read it.
#pragma once

#include "core/system/MessageLog.h"

#include <string>

namespace Pollux {
namespace Audio {
namespace Plugin {

// Logs text as an error unless the file at path was reported before; true
// when it logged. A null log reports nothing and leaves the file unreported.
bool ReportDamagedDataFile(Core::IMessageLog* log, const char* path, const char* text);
// The error line of a data file that could not be read: "<path>: the <kind>
// file could not be read (<reason>); <outcome>." with the parenthesis left
// out when the reason is null or empty.
std::string DamagedDataFileText(const char* path, const char* kind, const char* reason, const char* outcome);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
