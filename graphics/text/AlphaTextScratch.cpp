#include "graphics/text/AlphaTextScratch.h"

#include "graphics/bitmaps/CreateDIB.h"
#include "graphics/bitmaps/NativeBitmaps.h"

#include <algorithm>
#include <cstring>

namespace Pollux {
namespace Graphics {

CAlphaTextScratch::~CAlphaTextScratch() { Release(); }

void CAlphaTextScratch::Release() {
  // The pictures and the font leave their contexts before any goes.
  if (m_captureDC) {
    if (m_captureDefault) SelectObject(m_captureDC, m_captureDefault);
    if (m_captureDefaultFont) SelectObject(m_captureDC, m_captureDefaultFont);
    DeleteDC(m_captureDC);
  }
  if (m_maskDC) {
    if (m_maskDefault) SelectObject(m_maskDC, m_maskDefault);
    if (m_maskDefaultFont) SelectObject(m_maskDC, m_maskDefaultFont);
    DeleteDC(m_maskDC);
  }
  DeleteGdiObject(m_capture);
  DeleteGdiObject(m_mask);
  DeleteGdiObject(m_font);
  DeleteGdiObject(m_clipRegion);
  m_size = Core::C2DSize(0, 0);
  m_captureDC = m_maskDC = nullptr;
  m_capture = m_mask = nullptr;
  m_captureDefault = m_maskDefault = nullptr;
  m_font = nullptr;
  m_captureDefaultFont = m_maskDefaultFont = nullptr;
  m_captureBits = m_maskBits = nullptr;
  m_clipRegion = nullptr;
  m_textColor = CLR_INVALID;
  m_backgroundColor = CLR_INVALID;
  m_backgroundMode = 0;
  m_clipped = false;
  m_account.Release();
}

bool CAlphaTextScratch::Reserve(const Core::C2DSize& size, HDC compatible) {
  if (size.width <= m_size.width && size.height <= m_size.height) return true;
  // Grown to cover both the old and the new size, unless that is more than
  // a kept scratch may hold and more than the new size alone.
  Core::C2DSize grown(std::max(size.width, m_size.width), std::max(size.height, m_size.height));
  const int64_t area = int64_t{grown.width} * grown.height;
  if (area > kKeptPixels && area > int64_t{size.width} * size.height) grown = size;
  // Both 32-bit pictures, counted as one of 64 bits a pixel.
  if (!m_account.Hold(grown, 64)) {
    Release();
    return false;
  }
  if (m_captureDC == nullptr) {
    m_captureDC = CreateCompatibleDC(compatible);
    m_maskDC = CreateCompatibleDC(compatible);
    if (m_captureDC == nullptr || m_maskDC == nullptr) {
      Release();
      return false;
    }
    ::SetTextColor(m_maskDC, RGB(255, 255, 255));
  }
  HBITMAP capture = CreateDIB(grown, 32);
  HBITMAP mask = CreateDIB(grown, 32);
  uint32_t* captureBits = static_cast<uint32_t*>(GetBitmapBits(capture));
  uint32_t* maskBits = static_cast<uint32_t*>(GetBitmapBits(mask));
  HGDIOBJ previousCapture = captureBits ? SelectObject(m_captureDC, capture) : nullptr;
  HGDIOBJ previousMask = maskBits ? SelectObject(m_maskDC, mask) : nullptr;
  if (previousCapture == nullptr || previousMask == nullptr) {
    // Nothing half-made stays: the new pictures go with the old ones.
    if (previousCapture) SelectObject(m_captureDC, previousCapture);
    if (previousMask) SelectObject(m_maskDC, previousMask);
    DeleteGdiObject(capture);
    DeleteGdiObject(mask);
    Release();
    return false;
  }
  if (m_captureDefault == nullptr) m_captureDefault = previousCapture;
  if (m_maskDefault == nullptr) m_maskDefault = previousMask;
  DeleteGdiObject(m_capture);
  DeleteGdiObject(m_mask);
  m_capture = capture;
  m_mask = mask;
  m_captureBits = captureBits;
  m_maskBits = maskBits;
  m_size = grown;
  return true;
}

void CAlphaTextScratch::SetFont(const LOGFONTA& description) {
  if (m_font && std::memcmp(&description, &m_fontDescription, sizeof description) == 0) return;
  HFONT font = CreateFontIndirectA(&description);
  if (font == nullptr) return;
  HGDIOBJ previousCapture = SelectObject(m_captureDC, font);
  HGDIOBJ previousMask = SelectObject(m_maskDC, font);
  if (m_captureDefaultFont == nullptr) m_captureDefaultFont = previousCapture;
  if (m_maskDefaultFont == nullptr) m_maskDefaultFont = previousMask;
  DeleteGdiObject(m_font);
  m_font = font;
  m_fontDescription = description;
}

void CAlphaTextScratch::SetTextColor(COLORREF color) {
  if (color == m_textColor) return;
  ::SetTextColor(m_captureDC, color);
  m_textColor = color;
}

void CAlphaTextScratch::SetBackgroundColor(COLORREF color) {
  if (color == m_backgroundColor) return;
  SetBkColor(m_captureDC, color);
  m_backgroundColor = color;
}

void CAlphaTextScratch::SetBackgroundMode(int mode) {
  if (mode == m_backgroundMode) return;
  SetBkMode(m_captureDC, mode);
  SetBkMode(m_maskDC, mode);
  m_backgroundMode = mode;
}

void CAlphaTextScratch::SetCaptureClip(HRGN region) {
  if (region == nullptr && !m_clipped) return;
  SelectClipRgn(m_captureDC, region);
  m_clipped = region != nullptr;
}

HRGN CAlphaTextScratch::GetClipRegion() {
  if (m_clipRegion == nullptr) m_clipRegion = CreateRectRgn(0, 0, 0, 0);
  return m_clipRegion;
}

}  // namespace Graphics
}  // namespace Pollux
