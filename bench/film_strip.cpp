// Film strips and bars: knobs and meters draw a film-strip frame on every
// paint, sliders and level meters a bar of two to four pieces. Onto a 32-bit
// DIB section through its drawing surface:
// - CMultiFilmStripDrawer::Draw of each 64 x 64 frame, in turn, of a
//   100-frame vertical strip (64 x 6,400, translucent); the floor is
//   AlphaBlend of the same source rectangle between a DC holding the strip
//   and the target's. Goal: at most 1.1 times the floor (the drawer adds
//   arithmetic only).
// - A horizontal CMultiBitmapLinearDrawer (256 x 32, caps of 8) at 101
//   positions from 0 to 1; the floor is AlphaBlend of the same pieces from
//   DCs holding the empty and the filled picture. Goal: at most 1.2.
// One item is one frame or one bar drawn.
#include "bench/support/DibSection.h"
#include "bench/support/DibTarget.h"
#include "bench/support/RatioReporter.h"

#include "graphics/bitmaps/Image.h"
#include "graphics/images/ImageDrawers.h"
#include "graphics/images/LinearBarDrawer.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kFrame = 64;
constexpr int kFrames = 100;
constexpr int kBarWidth = 256;
constexpr int kBarHeight = 32;
constexpr int kPositions = 101;

// A picture selected into a memory DC of its own, for the floors.
class Source {
 public:
  explicit Source(HBITMAP picture) : dc(CreateCompatibleDC(nullptr)), previous(SelectObject(dc, picture)) {}
  ~Source() {
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  HDC dc;
  HGDIOBJ previous;
};

const BLENDFUNCTION kBlend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

void BM_FilmStripDrawer(benchmark::State& state) {
  Pollux::Graphics::CSharedImage strip(Bench::MakeTranslucentPicture(kFrame, kFrame * kFrames, 1));
  Pollux::Graphics::CMultiFilmStripDrawer drawer;
  drawer.GetCatalog().SetCount(1);
  drawer.GetCatalog().SetAlphaImage(0, &strip, nullptr, 255);
  drawer.SetFramesCount(kFrames);
  drawer.FitSizeToImages();
  Bench::CDibTarget target(kFrame, kFrame);
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      drawer.SetFrame(frame);
      drawer.Draw(*target.surface, nullptr);
    }
  }
  benchmark::DoNotOptimize(target.bits[0]);
  Bench::SetItemsPerIteration(state, kFrames);
}

void BM_FilmStripAlphaBlend(benchmark::State& state) {
  HBITMAP strip = Bench::MakeTranslucentPicture(kFrame, kFrame * kFrames, 1);
  Bench::CDibTarget target(kFrame, kFrame);
  {
    Source source(strip);
    HDC destination = target.surface->GetHandle();
    for (auto _ : state) {
      for (int frame = 0; frame < kFrames; ++frame) {
        AlphaBlend(destination, 0, 0, kFrame, kFrame, source.dc, 0, frame * kFrame, kFrame, kFrame, kBlend);
      }
    }
  }
  benchmark::DoNotOptimize(target.bits[0]);
  DeleteObject(strip);
  Bench::SetItemsPerIteration(state, kFrames);
}

using Pollux::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;

void SetUpBar(CMultiBitmapLinearDrawer& bar, Pollux::Graphics::CSharedImage& empty,
              Pollux::Graphics::CSharedImage& filled) {
  bar.GetFirstCatalog().SetCount(1);
  bar.GetSecondCatalog().SetCount(1);
  bar.GetFirstCatalog().SetAlphaImage(0, &empty, nullptr, 255);
  bar.GetSecondCatalog().SetAlphaImage(0, &filled, nullptr, 255);
  bar.SetHorizontal(true);
  bar.SetStartMargin(8);
  bar.SetEndMargin(8);
  bar.FitSizeToImages();
}

float PositionAt(int step) { return static_cast<float>(step) / (kPositions - 1); }

void BM_LinearBarDrawer(benchmark::State& state) {
  Pollux::Graphics::CSharedImage empty(Bench::MakeTranslucentPicture(kBarWidth, kBarHeight, 2));
  Pollux::Graphics::CSharedImage filled(Bench::MakeTranslucentPicture(kBarWidth, kBarHeight, 3));
  CMultiBitmapLinearDrawer bar;
  SetUpBar(bar, empty, filled);
  Bench::CDibTarget target(kBarWidth, kBarHeight);
  for (auto _ : state) {
    for (int step = 0; step < kPositions; ++step) {
      bar.SetPosition(PositionAt(step));
      bar.Draw(*target.surface, nullptr);
    }
  }
  benchmark::DoNotOptimize(target.bits[0]);
  Bench::SetItemsPerIteration(state, kPositions);
}

void BM_LinearBarAlphaBlend(benchmark::State& state) {
  HBITMAP emptyPicture = Bench::MakeTranslucentPicture(kBarWidth, kBarHeight, 2);
  HBITMAP filledPicture = Bench::MakeTranslucentPicture(kBarWidth, kBarHeight, 3);
  // The pieces of every position, worked out before timing.
  struct Piece {
    RECT area;
    bool filled;
  };
  std::vector<std::vector<Piece>> positions;
  {
    Pollux::Graphics::CSharedImage empty(Bench::MakeTranslucentPicture(kBarWidth, kBarHeight, 2));
    Pollux::Graphics::CSharedImage filled(Bench::MakeTranslucentPicture(kBarWidth, kBarHeight, 3));
    CMultiBitmapLinearDrawer bar;
    SetUpBar(bar, empty, filled);
    for (int step = 0; step < kPositions; ++step) {
      bar.SetPosition(PositionAt(step));
      CMultiBitmapLinearDrawer::SPiece pieces[4];
      bar.GetPieces(pieces);
      std::vector<Piece> drawn;
      for (const auto& piece : pieces) {
        if (piece.area.width <= 0 || piece.area.height <= 0) continue;
        drawn.push_back({{piece.area.x, piece.area.y, piece.area.width, piece.area.height}, piece.filled});
      }
      positions.push_back(drawn);
    }
  }
  Bench::CDibTarget target(kBarWidth, kBarHeight);
  {
    Source empty(emptyPicture), filled(filledPicture);
    HDC destination = target.surface->GetHandle();
    for (auto _ : state) {
      for (const std::vector<Piece>& pieces : positions) {
        for (const Piece& piece : pieces) {
          const RECT& r = piece.area;  // left, top, width, height
          AlphaBlend(destination, r.left, r.top, r.right, r.bottom, piece.filled ? filled.dc : empty.dc, r.left, r.top,
                     r.right, r.bottom, kBlend);
        }
      }
    }
  }
  benchmark::DoNotOptimize(target.bits[0]);
  DeleteObject(emptyPicture);
  DeleteObject(filledPicture);
  Bench::SetItemsPerIteration(state, kPositions);
}

}  // namespace

BENCHMARK(BM_FilmStripDrawer);
BENCHMARK(BM_FilmStripAlphaBlend);
BENCHMARK(BM_LinearBarDrawer);
BENCHMARK(BM_LinearBarAlphaBlend);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(
      argc, argv, {{"BM_FilmStripDrawer", "BM_FilmStripAlphaBlend"}, {"BM_LinearBarDrawer", "BM_LinearBarAlphaBlend"}},
      "frame");
}
