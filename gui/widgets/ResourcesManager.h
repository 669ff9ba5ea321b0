// The process-wide holder of what skins load for the GUI, and private fonts.
#pragma once

#include "graphics/text/FontManager.h"

namespace Pollux {
namespace GUI {

// Made at its first use (on the GUI thread, without lock), destroyed at
// process exit.
class CResourcesManager {
 public:
  CResourcesManager() = default;
  CResourcesManager(const CResourcesManager&) = delete;
  CResourcesManager& operator=(const CResourcesManager&) = delete;
  virtual ~CResourcesManager() = default;
};

CResourcesManager& GetResourcesManager();

// Loads a font file for this process only (AddFontResourceExA with
// FR_PRIVATE): its faces are then usable by name. True when at least one
// font was added.
bool AddPrivateFont(const char* path);
// Gives the fonts of the file back (RemoveFontResourceExA, FR_PRIVATE).
void RemovePrivateFont(const char* path);

}  // namespace GUI
}  // namespace Pollux
