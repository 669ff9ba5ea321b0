/*
 * Keeps two memory contexts, with a picture selected in each, ready from one text to the next.
 * Reserve comes first for each text: it ends the previous one, makes the contexts if needed and
 * selects pictures of sufficient size. The setters then work on those contexts, and End takes out
 * what was only borrowed. Colours, background mode, font and clip are remembered beside the
 * contexts, so repeated values cost no GDI call; this holds only while nobody else changes them
 * there.
 */
#include "graphics/text/AlphaTextScratch.h"

#include "graphics/bitmaps/NativeBitmaps.h"

#include <algorithm>
#include <cstring>

namespace Pollux {
namespace Graphics {

CAlphaTextScratch::CAlphaTextScratch(std::shared_ptr<CPictureBudget> budget) : m_capture(budget), m_mask(budget) {}

CAlphaTextScratch::~CAlphaTextScratch() {
  // The pictures and the fonts leave the contexts before either goes.
  End();
  SelectFont(nullptr);
  // End leaves a kept picture selected, so it is taken out here before its context and bitmap go.
  for (SPicture* picture : {&m_capture, &m_mask}) {
    picture->Deselect();
    if (picture->dc) DeleteDC(picture->dc);
  }
  DeleteGdiObject(m_ownFont);
  DeleteGdiObject(m_clipRegion);
}

bool CAlphaTextScratch::SPicture::Reserve(const Core::C2DSize& size, bool keep) {
  // The kept picture, still selected, serves while it holds the size (the
  // account holds it while it exists).
  if (keep && ownSelected && width >= size.width && height >= size.height) return true;
  // Own may be made again or emptied: it leaves the context first.
  Deselect();
  if (keep) {
    // Grown to cover both the old and the new size, unless that is more
    // than a kept picture may hold and more than the new size alone.
    const Core::C2DSize held = own.GetHandle() ? own.GetSize() : Core::C2DSize(0, 0);
    Core::C2DSize grown(std::max(size.width, held.width), std::max(size.height, held.height));
    const int64_t area = int64_t{grown.width} * grown.height;
    // With 300 x 50 held and 100 x 200 asked for, covering both takes 300 x 200 = 60,000 pixels,
    // above 32,768, so the picture becomes 100 x 200.
    if (area > kKeptPixels && area > int64_t{size.width} * size.height) grown = size;
    inUse.emplace(account, own, grown, CKeptOrScratchPicture::kAtLeastSize);
  } else {
    inUse.emplace(account.GetBudget(), size);
  }
  CDIBBitmap& picture = inUse->Get();
  auto* pixels = static_cast<uint32_t*>(picture.GetBits());
  HGDIOBJ previous = pixels ? SelectObject(dc, picture.GetHandle()) : nullptr;
  if (previous == nullptr) return false;
  // Only the first selection yields the context's own bitmap to restore later.
  if (defaultBitmap == nullptr) defaultBitmap = previous;
  selected = true;
  ownSelected = inUse->IsKept();
  bits = pixels;
  width = picture.GetSize().width;
  height = picture.GetSize().height;
  return true;
}

void CAlphaTextScratch::SPicture::End() {
  // A leased picture must leave the context before the reset gives it back; a kept one stays
  // selected for the next Reserve.
  if (!ownSelected) Deselect();
  inUse.reset();
}

void CAlphaTextScratch::SPicture::Deselect() {
  if (selected) SelectObject(dc, defaultBitmap);
  selected = ownSelected = false;
  bits = nullptr;
  width = height = 0;
}

bool CAlphaTextScratch::Reserve(const Core::C2DSize& size, HDC compatible) {
  End();
  if (m_capture.dc == nullptr || m_mask.dc == nullptr) {
    if (m_capture.dc == nullptr) m_capture.dc = CreateCompatibleDC(compatible);
    if (m_mask.dc == nullptr) {
      m_mask.dc = CreateCompatibleDC(compatible);
      if (m_mask.dc) ::SetTextColor(m_mask.dc, RGB(255, 255, 255));
    }
    if (m_capture.dc == nullptr || m_mask.dc == nullptr) return false;
  }
  // The product is taken in 64 bits so that large sides cannot overflow; 256 x 128 is exactly the
  // limit and still kept.
  const bool keep = int64_t{size.width} * size.height <= kKeptPixels;
  if (m_capture.Reserve(size, keep) && m_mask.Reserve(size, keep)) return true;
  End();
  return false;
}

void CAlphaTextScratch::End() {
  m_capture.End();
  m_mask.End();
  // Lets go of the caller's font, so that the caller may delete it after the text.
  if (m_selectedFont != m_ownFont) SelectFont(m_ownFont);
}

void CAlphaTextScratch::SetFont(HFONT font, const LOGFONTA& description) {
  if (m_ownFont == nullptr && m_capture.dc && m_mask.dc) {
    m_ownFont = CreateFontIndirectA(&description);
    if (m_ownFont) m_ownDescription = description;
  }
  // All bytes are compared, even those behind the face name's end; a difference there merely
  // selects the caller's font.
  const bool own = m_ownFont && std::memcmp(&description, &m_ownDescription, sizeof description) == 0;
  SelectFont(own ? m_ownFont : font);
}

void CAlphaTextScratch::SelectFont(HGDIOBJ font) {
  if (font == m_selectedFont) return;
  for (SPicture* picture : {&m_capture, &m_mask}) {
    if (!picture->dc) continue;
    HGDIOBJ wanted = font ? font : picture->defaultFont;
    if (!wanted) continue;
    HGDIOBJ previous = SelectObject(picture->dc, wanted);
    if (picture->defaultFont == nullptr) picture->defaultFont = previous;
  }
  m_selectedFont = font;
}

void CAlphaTextScratch::SetTextColor(COLORREF color) {
  if (color == m_textColor) return;
  ::SetTextColor(m_capture.dc, color);
  m_textColor = color;
}

void CAlphaTextScratch::SetBackgroundColor(COLORREF color) {
  if (color == m_backgroundColor) return;
  SetBkColor(m_capture.dc, color);
  m_backgroundColor = color;
}

void CAlphaTextScratch::SetBackgroundMode(int mode) {
  if (mode == m_backgroundMode) return;
  SetBkMode(m_capture.dc, mode);
  SetBkMode(m_mask.dc, mode);
  m_backgroundMode = mode;
}

void CAlphaTextScratch::SetCaptureClip(HRGN region) {
  // A region is selected even when one is already set, since the same handle may hold a new shape.
  if (region == nullptr && !m_clipped) return;
  SelectClipRgn(m_capture.dc, region);
  m_clipped = region != nullptr;
}

HRGN CAlphaTextScratch::GetClipRegion() {
  if (m_clipRegion == nullptr) m_clipRegion = CreateRectRgn(0, 0, 0, 0);
  return m_clipRegion;
}

}  // namespace Graphics
}  // namespace Pollux
