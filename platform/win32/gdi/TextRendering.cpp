#include "platform/win32/gdi/TextRendering.h"

#include <algorithm>
#include <cmath>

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
      for (int64_t c = c0; c < c1; ++c) out[gx + c] = static_cast<uint8_t>(std::min(255, out[gx + c] + in[c]));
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
  // pixman blends into 32-bit pixels as opaque colour (x8r8g8b8); the
  // alpha bytes are set afterwards: 0 where the mask touched, as they were
  // elsewhere.
  std::vector<uint8_t> alpha;
  if (bits == 32) {
    size_t pixels = 0;
    for (int i = 0; i < count; ++i) pixels += size_t(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
    alpha.resize(pixels);
    uint8_t* saved = alpha.data();
    for (int i = 0; i < count; ++i) {
      const int x1 = boxes[i].x1, x2 = boxes[i].x2;
      for (int py = boxes[i].y1; py < boxes[i].y2; ++py) {
        const uint8_t* row = surface.Row(py) + 3;
        for (int px = x1; px < x2; ++px) *saved++ = row[size_t(px) * 4];
      }
    }
  }
  const pixman_format_code_t format = bits == 32 ? PIXMAN_x8r8g8b8 : pixman_image_get_format(surface.Image());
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
  if (bits == 32) {
    const uint8_t* saved = alpha.data();
    for (int i = 0; i < count; ++i) {
      const int x1 = boxes[i].x1, x2 = boxes[i].x2;
      for (int py = boxes[i].y1; py < boxes[i].y2; ++py) {
        uint8_t* row = surface.Row(py) + 3;
        const uint8_t* coverage = mask.Row(py - y) - x;
        for (int px = x1; px < x2; ++px, ++saved) row[size_t(px) * 4] = coverage[px] ? 0 : *saved;
      }
    }
  }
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
