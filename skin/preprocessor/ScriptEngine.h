// An engine that can run the script files a skin names (SCRIPT). The
// system installs none.
#pragma once

#include "core/system/MessageLog.h"

namespace Pollux {
namespace AppEngine {

class IScriptEngine {
 public:
  virtual bool RunScript(const char* scriptPath, Core::IMessageLog* log) = 0;
  virtual ~IScriptEngine() = default;
};

}  // namespace AppEngine
}  // namespace Pollux
