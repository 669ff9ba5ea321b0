#include "graphics/text/AlphaTextRenderer.h"

#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/text/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define POLLUX_WIDE_ROWS 1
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
inline uint32_t Coverage(uint32_t mask) {
  return (((mask >> 16) & 0xFF) + 2u * ((mask >> 8) & 0xFF) + (mask & 0xFF)) >> 2;
}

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

#if defined(__SSE2__) || defined(_M_X64)
// MergePixel for four pixels in 32-bit lanes: coverage and alpha in the low
// 16 bits (no product exceeds 65,025), the largest colour byte found in the
// top byte.
inline __m128i MergeFour(__m128i c, __m128i m, __m128i old) {
  const __m128i alphaMark = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i untouched = _mm_cmpeq_epi32(_mm_and_si128(c, alphaMark), alphaMark);
  // red + blue in one multiply-add of the 16-bit halves, plus 2 green.
  const __m128i coverage = _mm_srli_epi32(
      _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(m, _mm_set1_epi32(0x00FF00FF)), _mm_set1_epi32(0x00010001)),
                    _mm_and_si128(_mm_srli_epi32(m, 7), _mm_set1_epi32(0x1FE))),
      2);
  const __m128i oldAlpha = _mm_srli_epi32(old, 24);
  // oldAlpha + coverage (255 - oldAlpha) / 255, dividing by 255 as
  // x * 0x8081 >> 23, exact for every 16-bit x.
  const __m128i product = _mm_mullo_epi16(coverage, _mm_sub_epi32(_mm_set1_epi32(255), oldAlpha));
  const __m128i alpha = _mm_add_epi32(oldAlpha, _mm_srli_epi32(_mm_mulhi_epu16(product, _mm_set1_epi32(0x8081)), 7));
  const __m128i largestColour =
      _mm_max_epu8(_mm_max_epu8(_mm_slli_epi32(c, 8), _mm_slli_epi32(c, 16)), _mm_slli_epi32(c, 24));
  const __m128i merged = _mm_or_si128(_mm_andnot_si128(alphaMark, c),
                                      _mm_and_si128(_mm_max_epu8(_mm_slli_epi32(alpha, 24), largestColour), alphaMark));
  return _mm_or_si128(_mm_and_si128(untouched, old), _mm_andnot_si128(untouched, merged));
}

inline __m128i Load(const uint32_t* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }
#endif

// MergePixel over a row of count pixels. With SSE2 four pixels go at once,
// runs of four untouched ones are passed over, and a row's last four are
// merged ahead (from the pixels as they were) and stored last, over what the
// loop left there.
void MergeRowNarrow(const uint32_t* capture, const uint32_t* mask, uint32_t* target, int count) {
  int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  if (count >= 4) {
    const int last = count - 4;
    const __m128i tail = MergeFour(Load(capture + last), Load(mask + last), Load(target + last));
    const __m128i alphaMark = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
      const __m128i c = Load(capture + i);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(c, alphaMark), alphaMark)) == 0xFFFF) continue;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), MergeFour(c, Load(mask + i), Load(target + i)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + last), tail);
    return;
  }
#endif
  for (; i < count; ++i) target[i] = MergePixel(capture[i], Coverage(mask[i]), target[i]);
}

// A row of count pixels of the scratch as a text starts: the capture a copy
// of the target's, every pixel marked untouched with alpha 0xFF (text output
// leaves 0 where it writes), the mask black.
void StartRowNarrow(const uint32_t* from, uint32_t* capture, uint32_t* mask, int count) {
  int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  if (count >= 4) {
    // The last four go last, over what the loop wrote there.
    const __m128i alphaMark = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i black = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(capture + i), _mm_or_si128(Load(from + i), alphaMark));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + i), black);
    }
    const int last = count - 4;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(capture + last), _mm_or_si128(Load(from + last), alphaMark));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + last), black);
    return;
  }
#endif
  for (; i < count; ++i) {
    capture[i] = from[i] | 0xFF000000u;
    mask[i] = 0;
  }
}

#ifdef POLLUX_WIDE_ROWS
// MergeFour for eight pixels, on processors that have AVX2.
__attribute__((target("avx2"), always_inline)) inline __m256i MergeEight(__m256i c, __m256i m, __m256i old) {
  const __m256i alphaMark = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i untouched = _mm256_cmpeq_epi32(_mm256_and_si256(c, alphaMark), alphaMark);
  // blue + 2 green and red + 0 alpha in 16-bit halves, then their sum.
  const __m256i coverage = _mm256_srli_epi32(
      _mm256_madd_epi16(_mm256_maddubs_epi16(m, _mm256_set1_epi32(0x00010201)), _mm256_set1_epi32(0x00010001)), 2);
  const __m256i oldAlpha = _mm256_srli_epi32(old, 24);
  const __m256i product = _mm256_mullo_epi16(coverage, _mm256_sub_epi32(_mm256_set1_epi32(255), oldAlpha));
  const __m256i alpha =
      _mm256_add_epi32(oldAlpha, _mm256_srli_epi32(_mm256_mulhi_epu16(product, _mm256_set1_epi32(0x8081)), 7));
  const __m256i largestColour =
      _mm256_max_epu8(_mm256_max_epu8(_mm256_slli_epi32(c, 8), _mm256_slli_epi32(c, 16)), _mm256_slli_epi32(c, 24));
  // The alpha byte from the largest, the colour bytes from the capture.
  const __m256i merged = _mm256_blendv_epi8(c, _mm256_max_epu8(_mm256_slli_epi32(alpha, 24), largestColour), alphaMark);
  return _mm256_blendv_epi8(merged, old, untouched);
}

__attribute__((target("avx2"), always_inline)) inline __m256i LoadEight(const uint32_t* pixels) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

// MergeRowNarrow eight pixels at a time.
__attribute__((target("avx2"))) void MergeRowWide(const uint32_t* capture, const uint32_t* mask, uint32_t* target,
                                                  int count) {
  if (count < 8) {
    MergeRowNarrow(capture, mask, target, count);
    return;
  }
  const int last = count - 8;
  const __m256i tail = MergeEight(LoadEight(capture + last), LoadEight(mask + last), LoadEight(target + last));
  const __m256i alphaMark = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (int i = 0; i + 8 <= count; i += 8) {
    const __m256i c = LoadEight(capture + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(c, alphaMark), alphaMark)) == -1) continue;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                        MergeEight(c, LoadEight(mask + i), LoadEight(target + i)));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + last), tail);
}

// StartRowNarrow eight pixels at a time.
__attribute__((target("avx2"))) void StartRowWide(const uint32_t* from, uint32_t* capture, uint32_t* mask, int count) {
  if (count < 8) {
    StartRowNarrow(from, capture, mask, count);
    return;
  }
  const __m256i alphaMark = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i black = _mm256_setzero_si256();
  for (int i = 0; i + 8 <= count; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(capture + i), _mm256_or_si256(LoadEight(from + i), alphaMark));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + i), black);
  }
  const int last = count - 8;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(capture + last), _mm256_or_si256(LoadEight(from + last), alphaMark));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + last), black);
}
#endif

// The row work in the widest form the processor runs, chosen at first use.
struct CRowWork {
  void (*start)(const uint32_t* from, uint32_t* capture, uint32_t* mask, int count);
  void (*merge)(const uint32_t* capture, const uint32_t* mask, uint32_t* target, int count);
};

CRowWork ChooseRowWork() {
#ifdef POLLUX_WIDE_ROWS
  if (__builtin_cpu_supports("avx2")) return CRowWork{&StartRowWide, &MergeRowWide};
#endif
  return CRowWork{&StartRowNarrow, &MergeRowNarrow};
}

const CRowWork& RowWork() {
  static const CRowWork work = ChooseRowWork();
  return work;
}

}  // namespace

CAlphaTextRenderer::CAlphaTextRenderer(CDrawSurface& surface) : m_surface(surface), m_targetSize(0, 0) {
  // Only the pixels of a 32-bit picture in memory can be merged.
  const IBitmap* target = surface.GetBitmap();
  BITMAP description{};
  if (target && ReadBitmap(target->GetHandle(), description) && description.bmBitsPixel == 32 && description.bmBits) {
    m_targetBits = static_cast<uint32_t*>(description.bmBits);
    m_targetSize = Core::C2DSize(description.bmWidth, description.bmHeight);
  }
}

CAlphaTextRenderer::~CAlphaTextRenderer() { Discard(); }

void CAlphaTextRenderer::Discard() {
  m_scratch = nullptr;
  m_ownScratch.reset();
  m_captureSize = Core::C2DSize(0, 0);
}

bool CAlphaTextRenderer::ReadFont(LOGFONTA& font) const {
  HGDIOBJ selected = GetCurrentObject(m_surface.GetHandle(), OBJ_FONT);
  return selected && GetObjectA(selected, sizeof font, &font) == static_cast<int>(sizeof font);
}

void CAlphaTextRenderer::Begin(const Core::C2DRectangle& area) {
  LOGFONTA font;
  Begin(area, ReadFont(font) ? &font : nullptr);
}

void CAlphaTextRenderer::Begin(const Core::C2DRectangle& area, const LOGFONTA* font) {
  Discard();
  if (m_targetBits == nullptr) return;
  const Core::C2DVector origin = m_surface.GetOrigin();
  // The area in device pixels of the target, cut to the target and to the
  // clip: only what the text can change is captured, however large the area.
  const Core::C2DRectangle inTarget(ClampToInt(int64_t{area.x} + origin.dx), ClampToInt(int64_t{area.y} + origin.dy),
                                    area.width, area.height);
  bool rectangularClip = false;
  Core::C2DRectangle clipBox = m_surface.GetClipRectangle(rectangularClip);
  clipBox += origin;
  const Core::C2DRectangle captured = Core::C2DRectangle::Intersection(
      Core::C2DRectangle::Intersection(inTarget, Core::C2DRectangle(Core::C2DPoint(0, 0), m_targetSize)), clipBox);
  if (captured.width <= 0 || captured.height <= 0) return;
  m_position = Core::C2DPoint(captured.x, captured.y);
  m_areaCorner =
      Core::C2DPoint(ClampToInt(int64_t{inTarget.x} - captured.x), ClampToInt(int64_t{inTarget.y} - captured.y));
  const Core::C2DSize size(captured.width, captured.height);

  HDC target = m_surface.GetHandle();
  if (int64_t{size.width} * size.height <= CAlphaTextScratch::kKeptPixels) {
    m_scratch = &m_surface.GetAlphaTextScratch();
  } else {
    m_ownScratch.reset(new CAlphaTextScratch);
    m_scratch = m_ownScratch.get();
  }
  if (!m_scratch->Reserve(size, target)) {
    Discard();
    return;
  }
  m_captureSize = size;

  // The target's clip, in capture pixels. A clip that is one rectangle holds
  // all of the captured part: the capture needs none.
  HRGN clip = rectangularClip ? nullptr : m_scratch->GetClipRegion();
  if (clip && GetClipRgn(target, clip) == 1) {
    OffsetRgn(clip, -m_position.x, -m_position.y);
    m_scratch->SetCaptureClip(clip);
  } else {
    m_scratch->SetCaptureClip(nullptr);
  }

  // The capture starts as a copy of the part, every pixel marked untouched;
  // the mask black. Pixels outside the clip are copied too: the text never
  // touches them, so the merge leaves them as they are.
  const int stride = m_scratch->GetSize().width, rows = m_scratch->GetSize().height;
  const auto start = RowWork().start;
  for (int j = 0; j < size.height; ++j) {
    const size_t scratchRow = static_cast<size_t>(rows - 1 - j) * static_cast<size_t>(stride);
    start(TargetRow(j), m_scratch->GetCaptureBits() + scratchRow, m_scratch->GetMaskBits() + scratchRow, size.width);
  }

  if (font) m_scratch->SetFont(*font);
  m_scratch->SetTextColor(GetTextColor(target));
  m_scratch->SetBackgroundColor(GetBkColor(target));
  m_scratch->SetBackgroundMode(GetBkMode(target));
}

void CAlphaTextRenderer::DrawTextInRectangle(const char* text, const Core::C2DRectangle& area,
                                             const CTextFormat& format) {
  if (text == nullptr) return;
  LOGFONTA font;
  const bool hasFont = ReadFont(font);
  const float angle = hasFont ? NativeFontAngle(font) : 0.0f;
  Begin(area, hasFont ? &font : nullptr);
  if (Ready()) {
    const Core::C2DRectangle local(m_areaCorner.x, m_areaCorner.y, area.width, area.height);
    DrawFormattedText(m_scratch->GetCaptureContext(), text, local, format, angle);
    DrawFormattedText(m_scratch->GetMaskContext(), text, local, format, angle);
  }
  End();
}

void CAlphaTextRenderer::DrawText(const char* text, const Core::C2DPoint& point) {
  if (text == nullptr) return;
  const int length = TextLength(text);
  HDC target = m_surface.GetHandle();
  SIZE extent{0, 0};
  GetTextExtentPoint32A(target, text, length, &extent);
  LOGFONTA font;
  const bool hasFont = ReadFont(font);
  // The area is the box the text's cell covers once turned about its
  // top-left corner (counter-clockwise), so that a rotated text lands where
  // the same call on a plain context puts it.
  const float angle = hasFont ? NativeFontAngle(font) : 0.0f;
  double minX = 0, minY = 0, maxX = extent.cx, maxY = extent.cy;
  if (angle != 0.0f) {
    const double theta = angle * 0.017453292519943295, c = std::cos(theta), s = std::sin(theta);
    const double corners[4][2] = {
        {0, 0}, {double(extent.cx), 0}, {0, double(extent.cy)}, {double(extent.cx), double(extent.cy)}};
    minX = minY = maxX = maxY = 0;
    for (const auto& corner : corners) {
      const double dx = corner[0] * c + corner[1] * s, dy = -corner[0] * s + corner[1] * c;
      minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
    }
    minX = std::floor(minX), minY = std::floor(minY), maxX = std::ceil(maxX), maxY = std::ceil(maxY);
  }
  const int offsetX = static_cast<int>(minX), offsetY = static_cast<int>(minY);
  Begin(Core::C2DRectangle(ClampToInt(int64_t{point.x} + offsetX), ClampToInt(int64_t{point.y} + offsetY),
                           static_cast<int>(maxX - minX), static_cast<int>(maxY - minY)),
        hasFont ? &font : nullptr);
  if (Ready()) {
    const int x = ClampToInt(int64_t{m_areaCorner.x} - offsetX), y = ClampToInt(int64_t{m_areaCorner.y} - offsetY);
    TextOutA(m_scratch->GetCaptureContext(), x, y, text, length);
    TextOutA(m_scratch->GetMaskContext(), x, y, text, length);
  }
  End();
}

void CAlphaTextRenderer::End() {
  if (!Ready()) return;
  Merge();
  Discard();
}

uint32_t* CAlphaTextRenderer::TargetRow(int row) const {
  // Bottom-up rows.
  return m_targetBits +
         static_cast<size_t>(m_targetSize.height - 1 - (m_position.y + row)) * static_cast<size_t>(m_targetSize.width) +
         m_position.x;
}

void CAlphaTextRenderer::Merge() {
  const int width = m_captureSize.width, height = m_captureSize.height;
  const int stride = m_scratch->GetSize().width, rows = m_scratch->GetSize().height;
  const uint32_t* capture = m_scratch->GetCaptureBits();
  const uint32_t* mask = m_scratch->GetMaskBits();
  const auto merge = RowWork().merge;
  // The captured part lies within the target (Begin).
  for (int j = 0; j < height; ++j) {
    const size_t scratchRow = static_cast<size_t>(rows - 1 - j) * static_cast<size_t>(stride);
    merge(capture + scratchRow, mask + scratchRow, TargetRow(j), width);
  }
}

}  // namespace Graphics
}  // namespace Pollux
