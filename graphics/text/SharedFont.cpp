/*
 * Exchanges shares in the font cache as the description changes, remembering the description each
 * share was taken with, because the cache finds entries by description.
 */
#include "graphics/text/SharedFont.h"

namespace Pollux {
namespace Graphics {

CSharedFont::CSharedFont(CFontManager& manager)
    : m_manager(manager), m_listener(this, &CSharedFont::DescriptionChanged) {
  GetChangeEvent().AddListener(m_listener);
}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description)
    : CFontDescription(description), m_manager(manager), m_listener(this, &CSharedFont::DescriptionChanged) {
  GetChangeEvent().AddListener(m_listener);
}

CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(),
      IFont(),
      CFontDescription(other),
      m_manager(other.m_manager),
      m_listener(this, &CSharedFont::DescriptionChanged) {
  GetChangeEvent().AddListener(m_listener);
}

CSharedFont::~CSharedFont() {
  GetChangeEvent().RemoveListener(m_listener);
  if (m_holdsShare) m_manager.ReleaseFont(m_acquired);
}

IFont* CSharedFont::Clone() const { return new CSharedFont(m_manager, static_cast<const IFontDescription&>(*this)); }

HFONT CSharedFont::GetHandle() const {
  if (m_refetch) {
    // The old share goes back before the new one is taken, so a sole holder whose description was
    // changed and changed back has its font deleted and built anew.
    if (m_holdsShare) m_manager.ReleaseFont(m_acquired);
    m_font = m_manager.AcquireFont(*this);
    // The description may change before the next release, so the key is kept as a copy.
    m_acquired.Assign(static_cast<const IFontDescription&>(*this));
    m_holdsShare = true;
    m_refetch = false;
  }
  return m_font;
}

}  // namespace Graphics
}  // namespace Pollux
