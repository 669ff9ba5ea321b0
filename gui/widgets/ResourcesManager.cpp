/*
 * Hands out one lazily built resource holder and adds font files to this process, asking
 * CheckRegularFile about a path before GDI is given it.
 */
#include "gui/widgets/ResourcesManager.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

CResourcesManager& GetResourcesManager() {
  static CResourcesManager manager;
  return manager;
}

bool AddPrivateFont(const char* path, CoreUtilities::EFileCheck* check) {
  const CoreUtilities::EFileCheck kind = CoreUtilities::CheckRegularFile(path, kMaxFontFileSize);
  // Reported before the load, so a caller can tell a refused file from a regular one without
  // fonts.
  if (check != nullptr) *check = kind;
  return kind == CoreUtilities::EFileCheck::kRegular && AddFontResourceExA(path, FR_PRIVATE, nullptr) > 0;
}

void RemovePrivateFont(const char* path) {
  if (path) RemoveFontResourceExA(path, FR_PRIVATE, nullptr);
}

}  // namespace GUI
}  // namespace Pollux
