// The process-wide holder of what skins load for the GUI (the graphic
// resources cache), and private fonts.
#pragma once

#include <cstdint>

#include "core/system/FileSystem.h"
#include "graphics/images/GraphicResourcesManager.h"
#include "graphics/text/FontManager.h"

namespace Pollux {
namespace GUI {

// Made at its first use (on the GUI thread, without lock), destroyed at
// process exit, which empties the cache.
class CResourcesManager {
 public:
  CResourcesManager() = default;
  CResourcesManager(const CResourcesManager&) = delete;
  CResourcesManager& operator=(const CResourcesManager&) = delete;
  virtual ~CResourcesManager() = default;

  // The pictures skins name, shared by every widget and plug-in instance.
  Graphics::CGraphicResourcesManager& GetGraphicResources() { return m_graphicResources; }
  // all: the whole cache goes; otherwise only the pictures no one else holds
  // (when a skin is replaced).
  void Clear(bool all) { m_graphicResources.Clear(all); }

 private:
  Graphics::CGraphicResourcesManager m_graphicResources;
};

CResourcesManager& GetResourcesManager();

// The largest font file loaded.
constexpr uint64_t kMaxFontFileSize = uint64_t{64} << 20;

// Loads a font file for this process only (AddFontResourceExA with
// FR_PRIVATE): its faces are then usable by name. True when at least one
// font was added. Only a regular file of at most kMaxFontFileSize is opened;
// check (when given) tells what the path named.
bool AddPrivateFont(const char* path, CoreUtilities::EFileCheck* check = nullptr);
// Gives the fonts of the file back (RemoveFontResourceExA, FR_PRIVATE).
void RemovePrivateFont(const char* path);

}  // namespace GUI
}  // namespace Pollux
