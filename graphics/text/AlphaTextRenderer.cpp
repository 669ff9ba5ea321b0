#include "graphics/text/AlphaTextRenderer.h"

#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/raster/DIBIterators.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Pollux {
namespace Graphics {

namespace {

int ClampToInt(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }

int TextLength(const char* text) {
  const size_t length = std::strlen(text);
  return length > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(length);
}

// How far a side of the capture reaches: the area's extent, cut at the
// target's far edge.
int CaptureExtent(int areaExtent, int targetExtent, int position) {
  const int64_t room = std::max<int64_t>(0, int64_t{targetExtent} - position);
  return static_cast<int>(std::min<int64_t>(areaExtent, room));
}

}  // namespace

CAlphaTextRenderer::CAlphaTextRenderer(CDrawSurface& surface)
    : m_surface(surface),
      m_target(surface.GetBitmap()),
      m_targetSize(m_target ? m_target->GetSize() : Core::C2DSize(0, 0)),
      m_capture(Core::C2DSize(0, 0), 32),
      m_mask(Core::C2DSize(0, 0), 24) {}

CAlphaTextRenderer::~CAlphaTextRenderer() {
  // A Begin without End: give the scratch contexts their fonts back.
  if (m_captureSurface && m_captureFont) SelectObject(m_captureSurface->GetHandle(), m_captureFont);
  if (m_maskSurface && m_maskFont) SelectObject(m_maskSurface->GetHandle(), m_maskFont);
  m_captureSurface.reset();
  m_maskSurface.reset();
  DeleteGdiObject(m_clip);
}

void CAlphaTextRenderer::Begin(const Core::C2DRectangle& area) {
  m_captureSize = Core::C2DSize(0, 0);
  if (m_target == nullptr) return;
  const Core::C2DVector origin = m_surface.GetOrigin();
  m_position = Core::C2DPoint(ClampToInt(int64_t{area.x} + origin.dx), ClampToInt(int64_t{area.y} + origin.dy));
  const Core::C2DSize size(CaptureExtent(area.width, m_targetSize.width, m_position.x),
                           CaptureExtent(area.height, m_targetSize.height, m_position.y));
  if (size.width <= 0 || size.height <= 0) return;

  m_capture.Resize(size);
  m_mask.Resize(size);
  m_captureSurface.reset(m_capture.CreateDrawSurface(&m_surface));
  m_maskSurface.reset(m_mask.CreateDrawSurface(&m_surface));
  if (!Ready()) {
    m_captureSurface.reset();
    m_maskSurface.reset();
    return;
  }
  m_captureSize = size;
  HDC target = m_surface.GetHandle();
  HDC capture = m_captureSurface->GetHandle();
  HDC mask = m_maskSurface->GetHandle();

  // The target's clip, in capture pixels.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  if (clip && GetClipRgn(target, clip) == 1) {
    OffsetRgn(clip, -m_position.x, -m_position.y);
    SelectClipRgn(capture, clip);
    m_clip = clip;
  } else {
    DeleteGdiObject(clip);
  }

  BitBlt(capture, 0, 0, size.width, size.height, target, area.x, area.y, SRCCOPY);
  // Alpha 0xFF marks a pixel the text has not touched: text output leaves 0.
  auto* pixels = static_cast<uint32_t*>(m_capture.GetBits());
  const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;

  HGDIOBJ font = GetCurrentObject(target, OBJ_FONT);
  SetTextColor(capture, GetTextColor(target));
  m_captureFont = SelectObject(capture, font);
  SetBkMode(capture, GetBkMode(target));
  SetTextColor(mask, RGB(255, 255, 255));
  m_maskFont = SelectObject(mask, font);
  SetBkMode(mask, GetBkMode(target));
}

void CAlphaTextRenderer::DrawTextInRectangle(const char* text, const Core::C2DRectangle& area,
                                             const CTextFormat& format) {
  if (text == nullptr) return;
  const float angle = m_surface.GetCurrentFontDescription().GetAngle();
  Begin(area);
  if (Ready()) {
    const Core::C2DRectangle local(0, 0, area.width, area.height);
    DrawFormattedText(m_captureSurface->GetHandle(), text, local, format, angle);
    DrawFormattedText(m_maskSurface->GetHandle(), text, local, format, angle);
  }
  End();
}

void CAlphaTextRenderer::DrawText(const char* text, const Core::C2DPoint& point) {
  if (text == nullptr) return;
  const int length = TextLength(text);
  SIZE extent{0, 0};
  GetTextExtentPoint32A(m_surface.GetHandle(), text, length, &extent);
  // The area is the box the text's cell covers once turned about its
  // top-left corner (counter-clockwise), so that a rotated text lands where
  // the same call on a plain context puts it.
  const float angle = m_surface.GetCurrentFontDescription().GetAngle();
  double minX = 0, minY = 0, maxX = extent.cx, maxY = extent.cy;
  if (angle != 0.0f) {
    const double theta = angle * 0.017453292519943295, c = std::cos(theta), s = std::sin(theta);
    const double corners[4][2] = {{0, 0}, {double(extent.cx), 0}, {0, double(extent.cy)},
                                  {double(extent.cx), double(extent.cy)}};
    minX = minY = maxX = maxY = 0;
    for (const auto& corner : corners) {
      const double dx = corner[0] * c + corner[1] * s, dy = -corner[0] * s + corner[1] * c;
      minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
    }
    minX = std::floor(minX), minY = std::floor(minY), maxX = std::ceil(maxX), maxY = std::ceil(maxY);
  }
  const int offsetX = static_cast<int>(minX), offsetY = static_cast<int>(minY);
  Begin(Core::C2DRectangle(ClampToInt(int64_t{point.x} + offsetX), ClampToInt(int64_t{point.y} + offsetY),
                           static_cast<int>(maxX - minX), static_cast<int>(maxY - minY)));
  if (Ready()) {
    TextOutA(m_captureSurface->GetHandle(), -offsetX, -offsetY, text, length);
    TextOutA(m_maskSurface->GetHandle(), -offsetX, -offsetY, text, length);
  }
  End();
}

void CAlphaTextRenderer::End() {
  if (m_captureSize.width <= 0 || m_captureSize.height <= 0) return;
  if (m_captureSurface && m_captureFont) SelectObject(m_captureSurface->GetHandle(), m_captureFont);
  if (m_maskSurface && m_maskFont) SelectObject(m_maskSurface->GetHandle(), m_maskFont);
  m_captureFont = m_maskFont = nullptr;
  m_captureSurface.reset();
  m_maskSurface.reset();
  DeleteGdiObject(m_clip);
  m_clip = nullptr;
  Merge();
  m_captureSize = Core::C2DSize(0, 0);
}

void CAlphaTextRenderer::Merge() {
  auto* target = static_cast<uint32_t*>(m_target->GetBits());
  const auto* capture = static_cast<const uint32_t*>(m_capture.GetBits());
  const auto* mask = static_cast<const uint8_t*>(m_mask.GetBits());
  if (target == nullptr || capture == nullptr || mask == nullptr || m_target->GetBitsPerPixel() != 32) return;
  const int width = m_captureSize.width, height = m_captureSize.height;
  const size_t maskStride = CDIB24BGRIterator::GetRowStride(width);
  for (int j = 0; j < height; ++j) {
    const int64_t ty = int64_t{m_position.y} + j;
    if (ty < 0) continue;
    if (ty >= m_targetSize.height) break;
    const uint32_t* captureRow = capture + static_cast<size_t>(height - 1 - j) * width;
    const uint8_t* maskRow = mask + static_cast<size_t>(height - 1 - j) * maskStride;
    uint32_t* targetRow = target + static_cast<size_t>(m_targetSize.height - 1 - ty) * m_targetSize.width;
    for (int i = 0; i < width; ++i) {
      const int64_t tx = int64_t{m_position.x} + i;
      if (tx < 0) continue;
      if (tx >= m_targetSize.width) break;
      const uint32_t c = captureRow[i];
      if ((c >> 24) == 0xFF) continue;  // untouched
      const uint8_t* m = maskRow + 3 * static_cast<size_t>(i);
      const uint32_t coverage = (m[2] + 2u * m[1] + m[0]) >> 2;
      const uint32_t oldAlpha = targetRow[tx] >> 24;
      uint32_t alpha = (oldAlpha * 255 + coverage * (255 - oldAlpha)) / 255;
      // A premultiplied pixel has no colour byte above its alpha.
      const uint32_t red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
      alpha = std::max({alpha, red, green, blue});
      targetRow[tx] = (alpha << 24) | (c & 0x00FFFFFFu);
    }
  }
}

}  // namespace Graphics
}  // namespace Pollux
