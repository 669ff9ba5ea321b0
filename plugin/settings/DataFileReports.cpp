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
    if (!reported.insert(path).second) return false;
  }
  log->AddMessage(Core::IMessageLog::kError, text, 0);
  return true;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
