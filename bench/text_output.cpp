// Text output: every label of a skin is drawn on every paint. 1,000 labels of
// 20 characters (parameter names, values, units) drawn through a shared font
// ("Segoe UI", -12 px, antialiased) into a 1,000 x 300 32-bit DIB section,
// with TextOutA and with DrawTextA, against the floor measured in the same
// run: the same glyphs of the same DejaVu face at the same pixel size,
// rendered by FreeType once (as the stand-in renders each glyph once per
// realised font) and composed from that cache into a DIB section of the same
// size, each glyph's coverage blending the text colour into the pixels in a
// plain loop, the alpha bytes it touches set to 0 as GDI leaves them.
//
// Goal: at most 1.3 times the floor per label.
#include "bench/support/DibSection.h"
#include "bench/support/Labels.h"
#include "bench/support/RatioReporter.h"
#include "graphics/text/SharedFont.h"

#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kLabels = Bench::kLabelCount;
constexpr int kWidth = 1000;
constexpr int kHeight = 300;
constexpr int kColumns = 8;
constexpr int kRowHeight = 14;
constexpr int kRows = kHeight / kRowHeight;
constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // "Segoe UI"

POINT LabelPosition(int i) { return POINT{(i % kColumns) * (kWidth / kColumns), (i / kColumns % kRows) * kRowHeight}; }

// A memory DC drawing into a bottom-up 32-bit DIB section, white text on
// the picture, as a skin's labels are drawn.
class Target {
 public:
  Target() {
    uint32_t* bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = Bench::MakeDib32(kWidth, kHeight, &bits);
    previousBitmap = SelectObject(dc, bitmap);
    previousFont = GetCurrentObject(dc, OBJ_FONT);
    SetTextColor(dc, RGB(240, 240, 240));
    SetBkMode(dc, TRANSPARENT);
  }
  ~Target() {
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previousBitmap = nullptr;
  HGDIOBJ previousFont = nullptr;
};

// Draws every label per iteration: draw(dc, label, its position). Each label
// selects its font first, as a drawing surface does.
template <class Draw>
void DrawLabels(benchmark::State& state, Draw draw) {
  Target target;
  Pollux::Graphics::CSharedFont font(Pollux::Graphics::GetFontManager(), Bench::LabelFont());
  const std::vector<std::string>& labels = Bench::Labels();
  for (auto _ : state) {
    for (int i = 0; i < kLabels; ++i) {
      SelectObject(target.dc, font.GetHandle());
      draw(target.dc, labels[i], LabelPosition(i));
    }
  }
  Bench::SetItemsPerIteration(state, kLabels);
}

void BM_TextOut(benchmark::State& state) {
  DrawLabels(state, [](HDC dc, const std::string& label, POINT at) { TextOutA(dc, at.x, at.y, label.data(), 20); });
}

void BM_DrawText(benchmark::State& state) {
  DrawLabels(state, [](HDC dc, const std::string& label, POINT at) {
    RECT rect{at.x, at.y, at.x + kWidth / kColumns, at.y + kRowHeight};
    DrawTextA(dc, label.data(), 20, &rect, DT_SINGLELINE | DT_VCENTER);
  });
}

// One glyph of the floor's cache: its coverage rows and where they go from
// the pen on the base line.
struct CachedGlyph {
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
};

// Blends colour into one 32-bit pixel with coverage a (0 to 255) in each of
// blue, green and red, rounded; the alpha byte becomes 0.
inline uint32_t Blend(uint32_t pixel, const uint32_t colour[3], uint32_t a) {
  uint32_t out = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const uint32_t d = (pixel >> (8 * channel)) & 0xff;
    out |= ((colour[channel] * a + d * (255 - a) + 127) / 255) << (8 * channel);
  }
  return out;
}

void BM_FreeTypeFloor(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFaceFile, 0, &face) != 0) {
    state.SkipWithError("FreeType cannot load DejaVu Sans");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 12);
  // Every character the labels use, rendered once.
  const std::vector<std::string>& labels = Bench::Labels();
  std::vector<CachedGlyph> glyphs(256);
  std::vector<bool> rendered(256, false);
  for (const std::string& label : labels) {
    for (unsigned char c : label) {
      if (rendered[c] || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      CachedGlyph& glyph = glyphs[c];
      glyph.advance = int((slot->advance.x + 32) >> 6);
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      glyph.width = int(slot->bitmap.width);
      glyph.rows = int(slot->bitmap.rows);
      glyph.coverage.resize(size_t(glyph.width) * glyph.rows);
      for (int r = 0; r < glyph.rows; ++r) {
        const uint8_t* row = slot->bitmap.buffer + ptrdiff_t(r) * slot->bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.coverage.begin() + ptrdiff_t(r) * glyph.width);
      }
      rendered[c] = true;
    }
  }
  const int ascent = int((face->size->metrics.ascender + 63) >> 6);

  uint32_t* bits = nullptr;
  HBITMAP bitmap = Bench::MakeDib32(kWidth, kHeight, &bits);
  // RGB(240, 240, 240) as blue, green, red.
  const uint32_t colour[3] = {240, 240, 240};
  for (auto _ : state) {
    for (int i = 0; i < kLabels; ++i) {
      const POINT at = LabelPosition(i);
      int pen = at.x;
      for (unsigned char c : labels[i]) {
        const CachedGlyph& glyph = glyphs[c];
        const int x0 = pen + glyph.left, y0 = at.y + ascent - glyph.top;
        pen += glyph.advance;
        const int c0 = std::max(0, -x0), c1 = std::min(glyph.width, kWidth - x0);
        const int r0 = std::max(0, -y0), r1 = std::min(glyph.rows, kHeight - y0);
        for (int r = r0; r < r1; ++r) {
          const uint8_t* in = glyph.coverage.data() + size_t(r) * glyph.width;
          // Bottom-up rows.
          uint32_t* out = bits + size_t(kHeight - 1 - (y0 + r)) * kWidth + x0;
          for (int k = c0; k < c1; ++k) {
            if (in[k] != 0) out[k] = Blend(out[k], colour, in[k]);
          }
        }
      }
    }
    benchmark::DoNotOptimize(bits);
    benchmark::ClobberMemory();
  }
  Bench::SetItemsPerIteration(state, kLabels);
  DeleteObject(bitmap);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace

BENCHMARK(BM_TextOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeFloor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_TextOut", "BM_FreeTypeFloor"}, {"BM_DrawText", "BM_FreeTypeFloor"}},
                              "label");
}
