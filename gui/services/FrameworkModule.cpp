/*
 * Resolves the framework's module handle through a module path object built anew on each call.
 */
#include "gui/services/FrameworkModule.h"

#include "core/system/ModulePath.h"

namespace Pollux {
namespace GUI {

HINSTANCE FrameworkModule() {
  CoreUtilities::ModulePath module;
  CoreUtilities::ConstructModulePath(module);
  return CoreUtilities::GetModulePathHandle(module);
}

}  // namespace GUI
}  // namespace Pollux
