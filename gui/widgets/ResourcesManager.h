// The process-wide holder of what skins load for the GUI (the graphic
// resources cache), and private fonts.
#pragma once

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

// Loads a font file for this process only (AddFontResourceExA with
// FR_PRIVATE): its faces are then usable by name. True when at least one
// font was added.
bool AddPrivateFont(const char* path);
// Gives the fonts of the file back (RemoveFontResourceExA, FR_PRIVATE).
void RemovePrivateFont(const char* path);

}  // namespace GUI
}  // namespace Pollux
