/*
 * Draws an observable text and keeps the drawer's size in step with it. The constructor subscribes
 * to the text's change event and takes a first measurement; the destructor unsubscribes. A later
 * change of text, font or format asks for a redraw and then remeasures through UpdateSize, which
 * ends in SetSize and so notifies again only when the size differs. Measuring and drawing both
 * change the surface between SaveState and RestoreState, so the caller's settings survive.
 */
#include "graphics/drawers/TextDrawer.h"

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/text/DefaultFont.h"

namespace Pollux {
namespace Graphics {

Core::C2DSize MeasureWrappedText(const char* text, const CTextFormat& format, int32_t width, const IFont* font,
                                 IDrawSurface* surface) {
  // Declared before its surface so that it is destroyed after it: locals go in reverse order, and
  // the surface draws into this bitmap.
  std::unique_ptr<CDIBBitmap> scratch;
  std::unique_ptr<IDrawSurface> scratchSurface;
  if (surface == nullptr) {
    scratch.reset(new CDIBBitmap(Core::C2DSize(2, 2), 32));
    scratchSurface.reset(scratch->CreateDrawSurface(nullptr));
    surface = scratchSurface.get();
    if (surface == nullptr) return Core::C2DSize(0, 0);
  }
  surface->SaveState();
  if (font) surface->SetFont(*const_cast<IFont*>(font));
  const Core::C2DSize size = surface->GetWrappedTextSize(text, format, width);
  surface->RestoreState();
  return size;
}

CTextDrawer::CTextDrawer(const Core::TIConstValue<const char*>& text)
    : m_text(text),
      m_font(GetDefaultFont().Clone()),
      m_format(kTextSingleLine, kTextVerticalCenter, kTextHorizontalCenter),
      m_textListener(this, &CTextDrawer::OnTextChanged) {
  m_text.GetValueChangedEvent().AddListener(m_textListener);
  UpdateSize();
}

CTextDrawer::~CTextDrawer() { m_text.GetValueChangedEvent().RemoveListener(m_textListener); }

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*) {
  const Core::C2DRectangle whole(Core::C2DPoint(0, 0), GetSize());
  surface.SaveState();
  surface.SetColor(m_textColor);
  surface.SetTextBackgroundTransparent(m_transparent);
  surface.SetFont(*m_font);
  if (!m_transparent) {
    surface.SetFillColor(m_backgroundColor);
    surface.FillRectangle(whole);
  }
  surface.DrawTextInRectangle(m_text.GetValue(), whole, m_format);
  surface.RestoreState();
}

void CTextDrawer::SetTextColor(const CRGBColor& color) {
  if (color == m_textColor) return;
  m_textColor = color;
  Invalidate();
}

void CTextDrawer::SetBackgroundColor(const CRGBColor& color) {
  if (color == m_backgroundColor) return;
  m_backgroundColor = color;
  Invalidate();
}

void CTextDrawer::SetTransparent(bool transparent) {
  if (transparent == m_transparent) return;
  m_transparent = transparent;
  Invalidate();
}

void CTextDrawer::SetFont(const IFont& font) {
  m_font.reset(font.Clone());
  Invalidate();
  UpdateSize();
}

void CTextDrawer::SetTextFormat(const CTextFormat& format) {
  m_format = format;
  Invalidate();
  UpdateSize();
}

void CTextDrawer::SetAutoSize(bool automatic) { SetAutoSize(automatic, automatic); }

void CTextDrawer::SetAutoSize(bool width, bool height) {
  if (width == m_autoWidth && height == m_autoHeight) return;
  m_autoWidth = width;
  m_autoHeight = height;
  UpdateSize();
}

Core::C2DSize CTextDrawer::MeasureText(int32_t width, IDrawSurface* surface) const {
  return MeasureWrappedText(m_text.GetValue(), m_format, width, m_font.get(), surface);
}

void CTextDrawer::UpdateSize() {
  if (!m_autoWidth && !m_autoHeight) return;
  const Core::C2DSize current = GetSize();
  // An automatic width is measured with a wrap width of 0, a fixed one with the current width. The
  // fixed component is then put back: with a fixed width of 100 and automatic height, a measured
  // 80 x 40 becomes 100 x 40.
  Core::C2DSize size = MeasureText(m_autoWidth ? 0 : current.width);
  if (!m_autoHeight) size.height = current.height;
  if (!m_autoWidth) size.width = current.width;
  SetSize(size);
}

void CTextDrawer::OnTextChanged() {
  // The redraw may destroy whatever holds the drawer, and the drawer with it.
  const CGraphicsWatch self(*this);
  Invalidate();
  // The watch lives on the stack, so it can still be asked after the drawer has gone, whereas
  // UpdateSize would read destroyed members.
  if (!self.Gone()) UpdateSize();
}

}  // namespace Graphics
}  // namespace Pollux
