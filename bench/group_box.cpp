// The image group box as the frame under a display that redraws at every
// refresh tick: a 600 x 400 box (16 x 16 corners, 16-pixel edge and centre
// tiles repeated, all translucent) redrawn through CImageGroupBoxGraphics::
// Draw in the areas of the widgets above it, onto a 600 x 400 32-bit DIB
// section through its drawing surface:
// - the 560 x 360 area of a display at (20, 20);
// - twenty 64 x 64 areas of knobs, on a 5 x 4 grid that meets the corners,
//   the edges and the centre.
// The floor, in the same run: for each area the pieces that meet it drawn
// straight by CImageGraphics (the same pictures, fill modes and sizes), each
// at its place and limited to its part of the area, the parts worked out
// and their rectangles made before timing. The difference is the box's
// walk over its nine pieces, cutting the area to each. Goal: at most 1.2
// times the floor per area.
#include "bench/support/DibSection.h"
#include "bench/support/DibTarget.h"
#include "bench/support/RatioReporter.h"

#include "graphics/bitmaps/Image.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/images/ImageGraphics.h"
#include "gui/skinwidgets/images/ImageGroupBox.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::DataModel::GUIWidgets::CImageGroupBoxGraphics;
using Pollux::Graphics::CImageGraphics;
using Pollux::Graphics::CSharedImage;
using Pollux::Graphics::CSimple2DRegion;
namespace Box = Pollux::DataModel::GUIWidgets::ImageGroupBox;

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kTile = 16;
constexpr int kKnob = 64;

// The nine tiles, the box over them, and the areas.
class CFrame {
 public:
  CFrame() {
    for (int piece = 0; piece < Box::kPiecesCount; ++piece) {
      const uint32_t seed = static_cast<uint32_t>(piece * 37 + 1);
      tiles[piece].reset(new CSharedImage(Bench::MakeTranslucentPicture(kTile, kTile, seed)));
      box.SetAlphaImage(piece, tiles[piece].get(), nullptr, 255);
    }
    box.SetSize(C2DSize(kWidth, kHeight));
  }
  static std::vector<C2DRectangle> DisplayArea() { return {C2DRectangle(20, 20, 560, 360)}; }
  static std::vector<C2DRectangle> KnobAreas() {
    std::vector<C2DRectangle> areas;
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 5; ++column) areas.push_back(C2DRectangle(column * 134, row * 112, kKnob, kKnob));
    return areas;
  }

  std::unique_ptr<CSharedImage> tiles[Box::kPiecesCount];
  CImageGroupBoxGraphics box;
};

void RunBox(benchmark::State& state, const std::vector<C2DRectangle>& areas) {
  CFrame frame;
  std::vector<std::unique_ptr<CSimple2DRegion>> regions;
  for (const C2DRectangle& area : areas) regions.emplace_back(new CSimple2DRegion(area));
  Bench::CDibTarget target(kWidth, kHeight);
  for (auto _ : state) {
    for (const auto& region : regions) frame.box.Draw(*target.surface, region.get());
  }
  benchmark::DoNotOptimize(target.bits[0]);
  Bench::SetItemsPerIteration(state, static_cast<double>(areas.size()));
}

// A rectangle as a drawing region, without a GDI region behind it (the
// cheapest region a piece can be handed).
class CRectangleRegion : public Pollux::Graphics::ISimple2DRegion {
 public:
  explicit CRectangleRegion(const C2DRectangle& rectangle) : m_rectangle(rectangle) {}
  C2DRectangle GetBoundingRectangle() const override { return m_rectangle; }
  bool IsEmpty() const override { return m_rectangle.width <= 0 || m_rectangle.height <= 0; }
  ISimple2DRegion* Clone() const override { return new CRectangleRegion(m_rectangle); }
  void IntersectRectangle(const C2DRectangle& rectangle) override {
    C2DRectangle::IntersectInPlace(m_rectangle, rectangle);
  }
  void Offset(const C2DVector& offset) override { m_rectangle += offset; }
  C2DRectangle GetIntersectionBounds(const C2DRectangle& rectangle) const override {
    return C2DRectangle::Intersection(m_rectangle, rectangle);
  }

 private:
  C2DRectangle m_rectangle;
};

// One piece's part of one area, in the piece's coordinates.
struct CPart {
  int piece;
  C2DVector offset;
  CRectangleRegion region;
};

void RunFloor(benchmark::State& state, const std::vector<C2DRectangle>& areas) {
  CFrame frame;
  // The pieces on their own, as the box lays them out.
  CImageGraphics pieces[Box::kPiecesCount];
  std::vector<CPart> parts;
  for (int piece = 0; piece < Box::kPiecesCount; ++piece) {
    pieces[piece].SetAlphaImage(frame.tiles[piece].get(), nullptr, 255);
    pieces[piece].SetFillMode(frame.box.GetPiece(piece).GetFillMode());
    const C2DRectangle place = frame.box.GetPieceRectangle(piece);
    pieces[piece].SetSize(C2DSize(place.width, place.height));
  }
  for (const C2DRectangle& area : areas) {
    for (int piece = 0; piece < Box::kPiecesCount; ++piece) {
      const C2DRectangle place = frame.box.GetPieceRectangle(piece);
      C2DRectangle part = C2DRectangle::Intersection(area, place);
      if (part.width <= 0 || part.height <= 0) continue;
      part.x -= place.x;
      part.y -= place.y;
      parts.push_back({piece, C2DVector(place.x, place.y), CRectangleRegion(part)});
    }
  }
  Bench::CDibTarget target(kWidth, kHeight);
  for (auto _ : state) {
    for (const CPart& part : parts) {
      target.surface->OffsetOrigin(part.offset);
      pieces[part.piece].Draw(*target.surface, &part.region);
      target.surface->OffsetOrigin(C2DVector(-part.offset.dx, -part.offset.dy));
    }
  }
  benchmark::DoNotOptimize(target.bits[0]);
  Bench::SetItemsPerIteration(state, static_cast<double>(areas.size()));
}

void BM_GroupBoxDisplay(benchmark::State& state) { RunBox(state, CFrame::DisplayArea()); }
void BM_GroupBoxDisplayFloor(benchmark::State& state) { RunFloor(state, CFrame::DisplayArea()); }
void BM_GroupBoxKnobs(benchmark::State& state) { RunBox(state, CFrame::KnobAreas()); }
void BM_GroupBoxKnobsFloor(benchmark::State& state) { RunFloor(state, CFrame::KnobAreas()); }

}  // namespace

BENCHMARK(BM_GroupBoxDisplay);
BENCHMARK(BM_GroupBoxDisplayFloor);
BENCHMARK(BM_GroupBoxKnobs);
BENCHMARK(BM_GroupBoxKnobsFloor);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv,
                              {{"BM_GroupBoxDisplay", "BM_GroupBoxDisplayFloor"},
                               {"BM_GroupBoxKnobs", "BM_GroupBoxKnobsFloor"}},
                              "area");
}
