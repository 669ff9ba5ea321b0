// Text output: every label of a skin is drawn on every paint. 1,000 labels of
// 20 characters (parameter names, values, units) drawn through a shared font
// ("Segoe UI", -12 px, antialiased) into a 1,000 x 300 32-bit DIB section,
// with TextOutA and with DrawTextA, against the floor measured in the same
// run: FreeType alone loading and rendering the same glyphs of the same
// DejaVu face at the same pixel size into grey coverage, nothing composed.
//
// Goal: at most 1.5 times the floor per label.
#include "bench/support/DibSection.h"
#include "bench/support/Labels.h"
#include "bench/support/RatioReporter.h"
#include "graphics/text/SharedFont.h"

#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H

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

void BM_FreeTypeFloor(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFaceFile, 0, &face) != 0) {
    state.SkipWithError("FreeType cannot load DejaVu Sans");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 12);
  const std::vector<std::string>& labels = Bench::Labels();
  unsigned long coverage = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLabels; ++i) {
      for (unsigned char c : labels[i]) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) coverage += face->glyph->bitmap.rows;
      }
    }
    benchmark::DoNotOptimize(coverage);
  }
  Bench::SetItemsPerIteration(state, kLabels);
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
