/*
 * Words the error line for a data file that could not be read and passes it to an instance's log,
 * using one process-wide set of paths to hold back repeats.
 */
#include "plugin/settings/DataFileReports.h"

#include <mutex>
#include <set>
#include <string>

namespace Pollux {
namespace Audio {
namespace Plugin {

bool ReportDamagedDataFile(Core::IMessageLog* log, const char* path, const char* text) {
  if (log == nullptr || path == nullptr) return false;
  static std::mutex mutex;
  static std::set<std::string> reported;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Paths are compared as exact text, so two spellings of one file count as two. The lock ends
    // before the log is called.
    if (!reported.insert(path).second) return false;
  }
  log->AddMessage(Core::IMessageLog::kError, text, 0);
  return true;
}

std::string DamagedDataFileText(const char* path, const char* kind, const char* reason, const char* outcome) {
  std::string text = std::string(path != nullptr ? path : "") + ": the " + kind + " file could not be read";
  if (reason != nullptr && *reason != '\0') text += std::string(" (") + reason + ")";
  return text + "; " + outcome + ".";
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
