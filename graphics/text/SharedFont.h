// A font that borrows its native font from a font cache, so that every
// shared font with an equal description uses one GDI font.
#pragma once

#include "graphics/text/Font.h"
#include "graphics/text/FontManager.h"

namespace Pollux {
namespace Graphics {

// Holds one share of a cache entry from its first GetHandle until the next
// refetch or its destruction. A description change only sets a flag; the
// next GetHandle gives the old share back (under the description it was
// taken with) and takes one for the new description.
class CSharedFont : public CFontDescription, public virtual IFont {
 public:
  // The default description.
  explicit CSharedFont(CFontManager& manager);
  // A copy of a description.
  CSharedFont(CFontManager& manager, const IFontDescription& description);
  // The same cache and a copy of the description.
  CSharedFont(const CSharedFont& other);
  ~CSharedFont() override;

  // A new shared font on the same cache; the caller owns it.
  IFont* Clone() const override;
  HFONT GetHandle() const override;
  HFONT GetHandle() override { return static_cast<const CSharedFont&>(*this).GetHandle(); }

 private:
  void DescriptionChanged() { m_refetch = true; }

  CFontManager& m_manager;
  mutable HFONT m_font = nullptr;
  mutable bool m_holdsShare = false;
  mutable bool m_refetch = true;
  // The description the held share was taken with.
  mutable CFontDescription m_acquired;
  Core::TCommand<CSharedFont> m_listener;
};

}  // namespace Graphics
}  // namespace Pollux
