/*
 * Finds or builds the native font of a description and counts its users, so that the handle is
 * deleted when the last share comes back.
 */
#include "graphics/text/FontManager.h"

#include "graphics/text/Font.h"

namespace Pollux {
namespace Graphics {

CFontManager::~CFontManager() {
  for (const auto& entry : m_entries) {
    if (entry.second.font) DeleteObject(entry.second.font);
  }
}

HFONT CFontManager::AcquireFont(const IFontDescription& description) {
  CFontDescription key(description);
  const auto found = m_entries.find(key);
  if (found != m_entries.end()) {
    ++found->second.shareCount;
    return found->second.font;
  }
  // Built exactly as a CFont builds it; a failure is shared like any font.
  CFont font(description);
  CEntry entry;
  // Detach builds the font and gives up ownership, so the local CFont's destructor does not delete
  // the cached handle.
  entry.font = font.Detach();
  entry.shareCount = 1;
  m_entries.emplace(key, entry);
  return entry.font;
}

void CFontManager::ReleaseFont(const IFontDescription& description) {
  const auto found = m_entries.find(CFontDescription(description));
  if (found == m_entries.end()) return;
  // With two shares, the first release leaves 1 and keeps the font; the second reaches 0 and
  // removes it.
  if (--found->second.shareCount > 0) return;
  const HFONT font = found->second.font;
  m_entries.erase(found);
  if (font) DeleteObject(font);
}

CFontManager& GetFontManager() {
  static CFontManager manager;
  return manager;
}

}  // namespace Graphics
}  // namespace Pollux
