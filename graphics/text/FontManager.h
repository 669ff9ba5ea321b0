// The process-wide font cache: one native font per distinct description,
// shared by every CSharedFont of the process (all windows, all plug-in
// instances), with a share count per entry.
//
// Fonts are made and used on the GUI thread (the host's main thread) only,
// so the cache takes no lock although the whole process shares it.
#pragma once

#include "graphics/text/FontDescription.h"

#include <windows.h>

#include <unordered_map>

namespace Pollux {
namespace Graphics {

class CFontManager {
 public:
  CFontManager() = default;
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;
  // Deletes the native fonts of the entries left.
  virtual ~CFontManager();

  // The native font of a description: an entry's font with its share count
  // raised, or a new font (built as a CFont builds it) in a new entry of
  // share count 1.
  virtual HFONT AcquireFont(const IFontDescription& description);
  // Gives back one share of a description's entry; the last one deletes
  // the native font. A description without an entry does nothing.
  virtual void ReleaseFont(const IFontDescription& description);

  // Entries in the table now.
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

 private:
  struct CEntry {
    HFONT font = nullptr;
    int shareCount = 0;
  };
  struct CHash {
    size_t operator()(const CFontDescription& description) const { return CFontDescriptionHash()(description); }
  };
  struct CEqual {
    bool operator()(const CFontDescription& a, const CFontDescription& b) const {
      return CFontDescriptionEqual()(a, b);
    }
  };

  std::unordered_map<CFontDescription, CEntry, CHash, CEqual> m_entries;
};

// The process's font cache, made at the first call, destroyed at exit.
CFontManager& GetFontManager();

}  // namespace Graphics

namespace GUI {
// The GUI toolkit's name for the process's font cache.
inline Graphics::CFontManager& GetFontManager() { return Graphics::GetFontManager(); }
}  // namespace GUI

}  // namespace Pollux
