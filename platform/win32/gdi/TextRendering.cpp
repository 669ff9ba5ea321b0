#include "platform/win32/gdi/TextRendering.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Win32Gdi {

namespace {

// The largest box of surface pixels one rotated text draws into: pixman's
// transforms work in 16.16 fixed point.
constexpr int64_t kMaximumRotatedBox = 8192;

// A zeroed 8-bit coverage picture that pixman can read as a8.
class CoverageMask {
 public:
  CoverageMask(int width, int height)
      : m_width(width), m_height(height), m_stride((width + 3) & ~3), m_words(size_t(m_stride / 4) * height) {}
  ~CoverageMask() {
    if (m_image) pixman_image_unref(m_image);
  }
  CoverageMask(const CoverageMask&) = delete;
  CoverageMask& operator=(const CoverageMask&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  uint8_t* Row(int y) { return reinterpret_cast<uint8_t*>(m_words.data()) + size_t(y) * m_stride; }
  pixman_image_t* Image() {
    if (!m_image) m_image = pixman_image_create_bits(PIXMAN_a8, m_width, m_height, m_words.data(), m_stride);
    return m_image;
  }

  // Sets [x0, x1) x [y0, y1) (clipped to the mask) to full coverage.
  void FillFull(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_width);
    y1 = std::min<int64_t>(y1, m_height);
    if (x0 >= x1) return;
    for (int64_t y = y0; y < y1; ++y) std::fill(Row(int(y)) + x0, Row(int(y)) + x1, uint8_t{255});
  }

 private:
  int m_width;
  int m_height;
  int m_stride;
  std::vector<uint32_t> m_words;
  pixman_image_t* m_image = nullptr;
};

// A rectangle of 64-bit coordinates, right and bottom excluded.
struct Box {
  int64_t x1, y1, x2, y2;
  bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
  Box Intersected(const Box& other) const {
    return Box{std::max(x1, other.x1), std::max(y1, other.y1), std::min(x2, other.x2), std::min(y2, other.y2)};
  }
};

Box ToBox(const pixman_box32_t& box) { return Box{box.x1, box.y1, box.x2, box.y2}; }

// out[i] += in[i] for n coverage bytes, each sum held to 255.
inline void AddCoverage(const uint8_t* in, uint8_t* out, int64_t n) {
  int64_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i sum = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
  }
  if (i + 8 <= n) {
    const __m128i sum = _mm_adds_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + i)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), sum);
    i += 8;
  }
  if (i + 4 <= n) {
    int32_t a, b;
    std::memcpy(&a, in + i, 4);
    std::memcpy(&b, out + i, 4);
    const int32_t sum = _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)));
    std::memcpy(out + i, &sum, 4);
    i += 4;
  }
#endif
  for (; i < n; ++i) out[i] = static_cast<uint8_t>(std::min(255, out[i] + in[i]));
}

// Paints a run into a mask whose pixel (0, 0) is cell column originX, row
// originY: glyph coverage added up, the font's lines and the mnemonic
// underlines at full coverage.
void PaintRun(CoverageMask& mask, int64_t originX, int64_t originY, const TextFont& font, const TextRun& run) {
  const RealizedFont::Metrics& metrics = font.realized->GetMetrics();
  for (const TextRun::PlacedGlyph& placed : run.glyphs) {
    const Glyph& glyph = *placed.glyph;
    const int64_t gx = placed.x + glyph.left - originX;
    const int64_t gy = int64_t{metrics.ascent} - glyph.top - originY;
    const int64_t c0 = std::max<int64_t>(0, -gx), c1 = std::min<int64_t>(glyph.width, mask.Width() - gx);
    const int64_t r0 = std::max<int64_t>(0, -gy), r1 = std::min<int64_t>(glyph.rows, mask.Height() - gy);
    for (int64_t r = r0; r < r1; ++r) {
      const uint8_t* in = glyph.coverage.data() + size_t(r) * glyph.width;
      uint8_t* out = mask.Row(int(gy + r));
      AddCoverage(in + c0, out + gx + c0, c1 - c0);
    }
  }
  const auto line = [&](int64_t from, int64_t to, int top, int thickness) {
    mask.FillFull(from - originX, top - originY, to - originX, int64_t{top} + thickness - originY);
  };
  const LOGFONTA& logFont = font.font->description;
  if (logFont.lfUnderline) line(0, run.width, metrics.underlineTop, metrics.underlineThickness);
  if (logFont.lfStrikeOut) line(0, run.width, metrics.strikeoutTop, metrics.strikeoutThickness);
  for (const auto& span : run.underlines) line(span.first, span.second, metrics.underlineTop, metrics.underlineThickness);
}

// The red and blue bytes of a pixel word (0x00RR00BB) times a / 255, each
// rounded as pixman rounds a product of two bytes: t = x a + 128, then
// (t + t / 256) / 256.
inline uint32_t MultiplyRedBlue(uint32_t x, uint32_t a) {
  uint32_t t = x * a + 0x00800080u;
  t = (t + ((t >> 8) & 0x00FF00FFu)) >> 8;
  return t & 0x00FF00FFu;
}

// Adds two words of two bytes each (0x00RR00BB), each sum held to 255.
inline uint32_t AddRedBlueHeld(uint32_t x, uint32_t y) {
  uint32_t t = x + y;
  t |= 0x01000100u - ((t >> 8) & 0x00FF00FFu);
  return t & 0x00FF00FFu;
}

// Compose into 32-bit pixels (blue, green, red, alpha bytes) over the boxes
// of the target: the colour blended as opaque colour over the pixel with the
// mask's coverage c, each of blue, green and red becoming
// d (255 - c) / 255 + s c / 255 (each product rounded, the sum held to 255),
// exactly what pixman's OVER of a solid colour through an a8 mask gives on
// x8r8g8b8 pixels; the alpha byte of a pixel the mask touches becomes 0, as
// every plain GDI write leaves it, and the others keep theirs. Red with
// blue and green alone are worked on as two bytes of one word each.
// The colour's share s c / 255 of every coverage c, red with blue and green
// alone, worked out once per colour and thread (text mostly keeps one or
// two).
struct ColourShares {
  COLORREF color = 0xFFFFFFFFu;  // no colour yet
  uint32_t redBlue[256];
  uint32_t green[256];

#if defined(__SSE2__)
  // The colour's blue, green and red bytes, twice, in 16-bit lanes.
  __m128i lanes;
#endif

  void Take(COLORREF wanted) {
    if (wanted == color) return;
    const uint32_t sourceRedBlue = (uint32_t{GetRValue(wanted)} << 16) | GetBValue(wanted);
    const uint32_t sourceGreen = GetGValue(wanted);
    for (uint32_t c = 0; c < 256; ++c) {
      redBlue[c] = MultiplyRedBlue(sourceRedBlue, c);
      green[c] = MultiplyRedBlue(sourceGreen, c);
    }
#if defined(__SSE2__)
    lanes = _mm_setr_epi16(GetBValue(wanted), GetGValue(wanted), GetRValue(wanted), 0, GetBValue(wanted),
                           GetGValue(wanted), GetRValue(wanted), 0);
#endif
    color = wanted;
  }
};

#if defined(__SSE2__)
// A product of two bytes in each 16-bit lane, rounded as pixman rounds it:
// (t + 128) * 257 / 65536, the same as (t + t / 256) / 256 for t < 65536.
inline __m128i MultiplyUnitLanes(__m128i a, __m128i b) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// Four pixels blended as ComposeInto32 blends one, side by side, each byte
// in a 16-bit lane, the sums held to 255 by packing.
inline void BlendFourPixels(uint32_t* pixels, const uint8_t* coverage, const ColourShares& shares) {
  const __m128i zero = _mm_setzero_si128();
  int32_t four;
  std::memcpy(&four, coverage, sizeof four);
  // Each pixel's coverage in its four bytes.
  __m128i c = _mm_cvtsi32_si128(four);
  c = _mm_unpacklo_epi8(c, c);
  c = _mm_unpacklo_epi16(c, c);
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i cLow = _mm_unpacklo_epi8(c, zero), cHigh = _mm_unpackhi_epi8(c, zero);
  const __m128i low = _mm_add_epi16(MultiplyUnitLanes(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k255, cLow)),
                                    MultiplyUnitLanes(shares.lanes, cLow));
  const __m128i high = _mm_add_epi16(MultiplyUnitLanes(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k255, cHigh)),
                                     MultiplyUnitLanes(shares.lanes, cHigh));
  const __m128i blended = _mm_packus_epi16(low, high);
  // Colour bytes as blended (a pixel without coverage blends to itself);
  // alpha 0 where covered, as it was elsewhere.
  const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
  const __m128i keptAlpha = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(c, zero), alpha), d);
  const __m128i result = _mm_or_si128(_mm_andnot_si128(alpha, blended), keptAlpha);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), result);
}
#endif

// The calling thread's shares, taken for the colour: found once per compose
// (not inlined, so that the thread's storage is not looked up per pixel).
// The thread keeps two colours' shares, so that text drawn in two colours in
// turn works each out once.
__attribute__((noinline)) const ColourShares& SharesOf(COLORREF color) {
  struct Kept {
    ColourShares shares[2];
    int last = 0;  // the one taken last
  };
  thread_local Kept kept;
  if (kept.shares[kept.last].color != color) {
    // The other one: the colour taken before this one, or the one to replace.
    kept.last ^= 1;
    kept.shares[kept.last].Take(color);
  }
  return kept.shares[kept.last];
}

void ComposeInto32(Bitmap& surface, const pixman_box32_t* boxes, int count, COLORREF color, CoverageMask& mask, int x,
                   int y) {
  const ColourShares& shares = SharesOf(color);
  const uint32_t* shareRedBlue = shares.redBlue;
  const uint32_t* shareGreen = shares.green;
  for (int i = 0; i < count; ++i) {
    const int x1 = boxes[i].x1, x2 = boxes[i].x2;
    for (int py = boxes[i].y1; py < boxes[i].y2; ++py) {
      uint32_t* row = reinterpret_cast<uint32_t*>(surface.Row(py));
      const uint8_t* coverage = mask.Row(py - y) - x;
      // No branch on the coverage (full coverage gives the colour itself):
      // whether a glyph's pixel is whole or partly covered cannot be told
      // ahead.
      const auto blend = [&](int px) {
        const uint32_t c = coverage[px];
        uint32_t& pixel = row[px];
        const uint32_t d = pixel;
        const uint32_t redBlue = AddRedBlueHeld(MultiplyRedBlue(d & 0x00FF00FFu, 255 - c), shareRedBlue[c]);
        const uint32_t green = AddRedBlueHeld(MultiplyRedBlue((d >> 8) & 0xFFu, 255 - c), shareGreen[c]);
        pixel = redBlue | (green << 8);
      };
      int px = x1;
#if defined(__SSE2__)
      // Sixteen pixels at a time, passed over when none is covered (a text's
      // cell is mostly empty), else blended four at a time without a branch.
      const __m128i zero = _mm_setzero_si128();
      for (; px + 16 <= x2; px += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + px));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, zero)) == 0xFFFF) continue;
        for (int k = 0; k < 16; k += 4) BlendFourPixels(row + px + k, coverage + px + k, shares);
      }
#endif
      for (; px < x2; ++px) {
        if (coverage[px] != 0) blend(px);
      }
    }
  }
}

// Blends a colour into the surface with the mask's coverage, the mask's
// pixel (0, 0) at surface pixel (x, y), only inside area. 32-bit pixels the
// mask touches get alpha 0, as every plain GDI write leaves them; indexed
// bitmaps take the colour where coverage is at least half.
void Compose(Bitmap& surface, const Region32& area, COLORREF color, CoverageMask& mask, int x, int y) {
  Region32 target(x, y, x + mask.Width(), y + mask.Height());
  target.Intersect(area);
  if (target.IsEmpty()) return;
  int count = 0;
  const pixman_box32_t* boxes = target.Rectangles(count);
  const int bits = surface.BitsPerPixel();
  if (bits <= 8) {
    const uint32_t value = surface.Encode(color);
    for (int i = 0; i < count; ++i) {
      for (int py = boxes[i].y1; py < boxes[i].y2; ++py) {
        const uint8_t* coverage = mask.Row(py - y) - x;
        for (int px = boxes[i].x1; px < boxes[i].x2; ++px)
          if (coverage[px] >= 128) surface.Write(px, py, value);
      }
    }
    return;
  }
  if (bits == 32) {
    ComposeInto32(surface, boxes, count, color, mask, x, y);
    return;
  }
  // pixman blends into the other depths' pixels as opaque colour.
  const pixman_format_code_t format = pixman_image_get_format(surface.Image());
  pixman_image_t* view = pixman_image_create_bits(format, surface.Width(), surface.Height(),
                                                  reinterpret_cast<uint32_t*>(surface.Row(0)),
                                                  static_cast<int>(surface.Stride()));
  const pixman_color_t solidColor = {static_cast<uint16_t>(GetRValue(color) * 0x101),
                                     static_cast<uint16_t>(GetGValue(color) * 0x101),
                                     static_cast<uint16_t>(GetBValue(color) * 0x101), 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&solidColor);
  if (view && solid && mask.Image()) {
    pixman_image_set_clip_region32(view, target.Get());
    pixman_image_composite32(PIXMAN_OP_OVER, solid, mask.Image(), view, 0, 0, 0, 0, x, y, mask.Width(),
                             mask.Height());
  }
  if (solid) pixman_image_unref(solid);
  if (view) pixman_image_unref(view);
}

// An angle of tenths of a degree as cosine and sine, exact at right angles.
void CosSin(int64_t tenths, double& c, double& s) {
  switch (tenths) {
    case 900:
      c = 0, s = 1;
      return;
    case 1800:
      c = -1, s = 0;
      return;
    case 2700:
      c = 0, s = -1;
      return;
    default: {
      const double radians = double(tenths) / 10.0 * 3.14159265358979323846 / 180.0;
      c = std::cos(radians);
      s = std::sin(radians);
    }
  }
}

// Rotated text: the cell (width x height at surface (sx, sy)) turns counter-
// clockwise about its top-left corner. The run is painted unrotated into a
// mask of the part of the cell that can reach the visible box, then turned
// into a mask of that box by pixman (bilinear, nearest for non-antialiased
// fonts, so their two levels stay two).
void DrawRotated(Bitmap& surface, const Region32& area, DeviceContext& dc, const TextFont& font, const TextRun& run,
                 int64_t sx, int64_t sy, int64_t tenths) {
  double c = 1, s = 0;
  CosSin(tenths, c, s);
  const int64_t width = run.width, height = font.realized->GetMetrics().height;
  if (width <= 0 || height <= 0) return;
  // The turned cell's bounding box, cut to what can be drawn.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  const double corners[4][2] = {{0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}};
  for (const auto& corner : corners) {
    const double dx = corner[0] * c + corner[1] * s, dy = -corner[0] * s + corner[1] * c;
    minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
  }
  Box box{sx + int64_t(std::floor(minX)), sy + int64_t(std::floor(minY)), sx + int64_t(std::ceil(maxX)),
          sy + int64_t(std::ceil(maxY))};
  box = box.Intersected(ToBox(area.Get()->extents));
  box.x2 = std::min(box.x2, box.x1 + kMaximumRotatedBox);
  box.y2 = std::min(box.y2, box.y1 + kMaximumRotatedBox);
  if (box.IsEmpty()) return;
  // The part of the cell whose pixels can land in the box (with a margin
  // for the filter), in cell coordinates.
  double minU = 1e300, minV = 1e300, maxU = -1e300, maxV = -1e300;
  const double boxCorners[4][2] = {{double(box.x1 - sx), double(box.y1 - sy)},
                                   {double(box.x2 - sx), double(box.y1 - sy)},
                                   {double(box.x1 - sx), double(box.y2 - sy)},
                                   {double(box.x2 - sx), double(box.y2 - sy)}};
  for (const auto& corner : boxCorners) {
    const double u = corner[0] * c - corner[1] * s, v = corner[0] * s + corner[1] * c;
    minU = std::min(minU, u), maxU = std::max(maxU, u), minV = std::min(minV, v), maxV = std::max(maxV, v);
  }
  const Box window = Box{int64_t(std::floor(minU)) - 2, int64_t(std::floor(minV)) - 2, int64_t(std::ceil(maxU)) + 2,
                         int64_t(std::ceil(maxV)) + 2}
                         .Intersected(Box{0, 0, width, height});
  if (window.IsEmpty()) return;

  const bool nearest = font.realized->IsMonochrome();
  // Turns a mask of the window into a mask of the box.
  const auto turn = [&](CoverageMask& unrotated, CoverageMask& turned) {
    // A box pixel's centre (i + 0.5, j + 0.5) maps to the window's pixels.
    const double tx = double(box.x1 - sx) * c - double(box.y1 - sy) * s - double(window.x1);
    const double ty = double(box.x1 - sx) * s + double(box.y1 - sy) * c - double(window.y1);
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(c);
    transform.matrix[0][1] = pixman_double_to_fixed(-s);
    transform.matrix[0][2] = pixman_double_to_fixed(tx);
    transform.matrix[1][0] = pixman_double_to_fixed(s);
    transform.matrix[1][1] = pixman_double_to_fixed(c);
    transform.matrix[1][2] = pixman_double_to_fixed(ty);
    if (!unrotated.Image() || !turned.Image()) return;
    pixman_image_set_transform(unrotated.Image(), &transform);
    pixman_image_set_filter(unrotated.Image(), nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, unrotated.Image(), nullptr, turned.Image(), 0, 0, 0, 0, 0, 0,
                             turned.Width(), turned.Height());
  };
  const int windowWidth = int(window.x2 - window.x1), windowHeight = int(window.y2 - window.y1);
  const int boxWidth = int(box.x2 - box.x1), boxHeight = int(box.y2 - box.y1);
  if (dc.state.backgroundMode == OPAQUE) {
    CoverageMask cell(windowWidth, windowHeight);
    cell.FillFull(0, 0, windowWidth, windowHeight);
    CoverageMask turned(boxWidth, boxHeight);
    turn(cell, turned);
    Compose(surface, area, dc.state.backgroundColor & 0x00FFFFFF, turned, int(box.x1), int(box.y1));
  }
  CoverageMask text(windowWidth, windowHeight);
  PaintRun(text, window.x1, window.y1, font, run);
  CoverageMask turned(boxWidth, boxHeight);
  turn(text, turned);
  Compose(surface, area, dc.state.textColor & 0x00FFFFFF, turned, int(box.x1), int(box.y1));
}

}  // namespace

TextFont CurrentFontLocked(const DeviceContext& dc) {
  TextFont font;
  font.font = std::static_pointer_cast<Font>(dc.state.selected[kFontSlot]);
  if (font.font) font.realized = font.font->RealizeLocked();
  return font;
}

TextRun LayOutLocked(RealizedFont& font, const char* text, size_t count) {
  TextRun run;
  run.glyphs.reserve(count);
  for (size_t i = 0; i < count; ++i) run.Append(font.GlyphLocked(static_cast<unsigned char>(text[i])));
  return run;
}

void DrawTextRun(DeviceContext& dc, const TextFont& font, int64_t x, int64_t y, const TextRun& run,
                 const RECT* clip) {
  if (!dc.Surface() || !font.realized) return;
  Bitmap& surface = *dc.Surface();
  Region32 area = dc.DrawableArea();
  if (clip) {
    area.Intersect(Region32(Clamp32(dc.SurfaceX(clip->left)), Clamp32(dc.SurfaceY(clip->top)),
                            Clamp32(dc.SurfaceX(clip->right)), Clamp32(dc.SurfaceY(clip->bottom))));
  }
  if (area.IsEmpty()) return;
  const int64_t sx = dc.SurfaceX(x), sy = dc.SurfaceY(y);
  const int64_t tenths = ((int64_t{font.font->description.lfEscapement} % 3600) + 3600) % 3600;
  if (tenths != 0) {
    DrawRotated(surface, area, dc, font, run, sx, sy, tenths);
    return;
  }
  const Box cell{sx, sy, sx + run.width, sy + font.realized->GetMetrics().height};
  const Box window = cell.Intersected(ToBox(area.Get()->extents));
  if (window.IsEmpty()) return;
  if (dc.state.backgroundMode == OPAQUE) {
    Region32 background(int32_t(window.x1), int32_t(window.y1), int32_t(window.x2), int32_t(window.y2));
    background.Intersect(area);
    int count = 0;
    const pixman_box32_t* boxes = background.Rectangles(count);
    surface.Fill(boxes, count, dc.state.backgroundColor & 0x00FFFFFF);
  }
  CoverageMask mask(int(window.x2 - window.x1), int(window.y2 - window.y1));
  PaintRun(mask, window.x1 - sx, window.y1 - sy, font, run);
  Compose(surface, area, dc.state.textColor & 0x00FFFFFF, mask, int(window.x1), int(window.y1));
}

}  // namespace Win32Gdi
