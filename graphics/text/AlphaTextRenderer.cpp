#include "graphics/text/AlphaTextRenderer.h"

#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/raster/DIBIterators.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace Pollux {
namespace Graphics {

namespace {

int ClampToInt(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }

int TextLength(const char* text) {
  const size_t length = std::strlen(text);
  return length > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(length);
}

// The coverage of a white-on-black mask pixel: (red + 2 green + blue) / 4.
inline uint32_t Coverage(uint32_t mask) { return (((mask >> 16) & 0xFF) + 2u * ((mask >> 8) & 0xFF) + (mask & 0xFF)) >> 2; }

// One target pixel from the capture pixel c and the coverage: the old alpha
// plus the coverage over the rest, never below a colour byte (a
// premultiplied pixel has none above its alpha); the colour is the one the
// text output made. A pixel the text did not touch (capture alpha 0xFF)
// stays.
inline uint32_t MergePixel(uint32_t c, uint32_t coverage, uint32_t old) {
  if (c >= 0xFF000000u) return old;
  const uint32_t oldAlpha = old >> 24;
  uint32_t alpha = (oldAlpha * 255 + coverage * (255 - oldAlpha)) / 255;
  alpha = std::max({alpha, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
  return (alpha << 24) | (c & 0x00FFFFFFu);
}

// MergePixel over a row of count pixels. With SSE2 four pixels go at once
// and runs of four untouched ones are passed over; the arithmetic is the
// same, in 16-bit halves of 32-bit lanes (no product or sum exceeds 65,025).
void MergeRow(const uint32_t* capture, const uint32_t* mask, uint32_t* target, int count) {
  int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i alphaMark = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i byteMask = _mm_set1_epi32(0xFF);
  const __m128i full = _mm_set1_epi32(255);
  const __m128i one = _mm_set1_epi32(1);
  for (; i + 4 <= count; i += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(capture + i));
    const __m128i untouched = _mm_cmpeq_epi32(_mm_and_si128(c, alphaMark), alphaMark);
    if (_mm_movemask_epi8(untouched) == 0xFFFF) continue;
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    const __m128i coverage = _mm_srli_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_and_si128(_mm_srli_epi32(m, 16), byteMask),
                                    _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(m, 8), byteMask), 1)),
                      _mm_and_si128(m, byteMask)),
        2);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    const __m128i oldAlpha = _mm_srli_epi32(old, 24);
    const __m128i sum = _mm_add_epi32(_mm_mullo_epi16(oldAlpha, full),
                                      _mm_mullo_epi16(coverage, _mm_sub_epi32(full, oldAlpha)));
    // sum / 255, exact below 65,535.
    __m128i alpha = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(sum, one), _mm_srli_epi32(sum, 8)), 8);
    alpha = _mm_max_epi16(alpha, _mm_and_si128(_mm_srli_epi32(c, 16), byteMask));
    alpha = _mm_max_epi16(alpha, _mm_and_si128(_mm_srli_epi32(c, 8), byteMask));
    alpha = _mm_max_epi16(alpha, _mm_and_si128(c, byteMask));
    const __m128i merged = _mm_or_si128(_mm_slli_epi32(alpha, 24), _mm_andnot_si128(alphaMark, c));
    const __m128i result = _mm_or_si128(_mm_and_si128(untouched, old), _mm_andnot_si128(untouched, merged));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), result);
  }
#endif
  for (; i < count; ++i) target[i] = MergePixel(capture[i], Coverage(mask[i]), target[i]);
}

}  // namespace

CAlphaTextRenderer::CAlphaTextRenderer(CDrawSurface& surface)
    : m_surface(surface),
      m_target(surface.GetBitmap()),
      m_targetSize(m_target ? m_target->GetSize() : Core::C2DSize(0, 0)),
      m_capture(Core::C2DSize(0, 0), 32),
      // The mask is 32-bit like the capture: text goes into it as fast as
      // into the target, and the merge reads both four pixels at a time.
      m_mask(Core::C2DSize(0, 0), 32) {}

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
  // The area in device pixels of the target, cut to the target and to the
  // clip: only what the text can change is captured, however large the area.
  const Core::C2DRectangle inTarget(ClampToInt(int64_t{area.x} + origin.dx), ClampToInt(int64_t{area.y} + origin.dy),
                                    area.width, area.height);
  Core::C2DRectangle clipBox = m_surface.GetClipRectangle();
  clipBox += origin;
  const Core::C2DRectangle captured = Core::C2DRectangle::Intersection(
      Core::C2DRectangle::Intersection(inTarget, Core::C2DRectangle(Core::C2DPoint(0, 0), m_targetSize)), clipBox);
  if (captured.width <= 0 || captured.height <= 0) return;
  m_position = Core::C2DPoint(captured.x, captured.y);
  m_areaCorner =
      Core::C2DPoint(ClampToInt(int64_t{inTarget.x} - captured.x), ClampToInt(int64_t{inTarget.y} - captured.y));
  const Core::C2DSize size(captured.width, captured.height);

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

  BitBlt(capture, 0, 0, size.width, size.height, target, ClampToInt(int64_t{captured.x} - origin.dx),
         ClampToInt(int64_t{captured.y} - origin.dy), SRCCOPY);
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
    const Core::C2DRectangle local(m_areaCorner.x, m_areaCorner.y, area.width, area.height);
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
    const int x = ClampToInt(int64_t{m_areaCorner.x} - offsetX), y = ClampToInt(int64_t{m_areaCorner.y} - offsetY);
    TextOutA(m_captureSurface->GetHandle(), x, y, text, length);
    TextOutA(m_maskSurface->GetHandle(), x, y, text, length);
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
  const auto* mask = static_cast<const uint32_t*>(m_mask.GetBits());
  if (target == nullptr || capture == nullptr || mask == nullptr || m_target->GetBitsPerPixel() != 32) return;
  const int width = m_captureSize.width, height = m_captureSize.height;
  // Only target pixels at non-negative coordinates merge; the capture never
  // reaches past the target's edges.
  const int firstColumn = m_position.x < 0 ? static_cast<int>(std::min<int64_t>(width, -int64_t{m_position.x})) : 0;
  const int firstRow = m_position.y < 0 ? static_cast<int>(std::min<int64_t>(height, -int64_t{m_position.y})) : 0;
  for (int j = firstRow; j < height; ++j) {
    const uint32_t* captureRow = capture + static_cast<size_t>(height - 1 - j) * width;
    const uint32_t* maskRow = mask + static_cast<size_t>(height - 1 - j) * width;
    uint32_t* targetRow = target + static_cast<size_t>(m_targetSize.height - 1 - (m_position.y + j)) *
                                       static_cast<size_t>(m_targetSize.width);
    MergeRow(captureRow + firstColumn, maskRow + firstColumn,
             targetRow + (m_position.x + firstColumn), width - firstColumn);
  }
}

}  // namespace Graphics
}  // namespace Pollux
