// Linear meters follow the audio at every refresh tick: each move of the
// value redraws the thumb's old and new places and the track. A horizontal
// linear meter's graphics (track 256 x 32 with margins of 8, thumb 16 x 32,
// translucent pictures) moved through 101 positions from 0 to 1; after each
// move the redraw requests it raised are gathered into one update area, as
// a window's paint gathers them, and the graphics draws that area onto a
// 32-bit DIB section. The floor: the same track and thumb drawn straight by
// CMultiBitmapLinearDrawer and CMultiImageDrawer at the same places and
// positions, in the same run. Goal: at most 1.3 times the floor (the
// graphics adds the geometry, the redraw requests and the update area).
// One item is one move drawn.
#include "bench/support/DibSection.h"
#include "bench/support/DibTarget.h"
#include "bench/support/RatioReporter.h"

#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/controls/ParamViewer.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/bitmaps/Region.h"
#include "gui/skinwidgets/sliders/ImageParamLinearMeter.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CGUIImageParamLinearMeterGraphics;
using Pollux::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using Pollux::Graphics::CMultiImageDrawer;
using Pollux::Graphics::CSharedImage;

constexpr int kTrackWidth = 256;
constexpr int kTrackHeight = 32;
constexpr int kMargin = 8;
constexpr int kThumbWidth = 16;
constexpr int kPositions = 101;

// The three pictures of both looks.
struct Pictures {
  CSharedImage plain{Bench::MakeTranslucentPicture(kTrackWidth, kTrackHeight, 2)};
  CSharedImage selected{Bench::MakeTranslucentPicture(kTrackWidth, kTrackHeight, 3)};
  CSharedImage thumb{Bench::MakeTranslucentPicture(kThumbWidth, kTrackHeight, 4)};
};

void Dress(CMultiBitmapLinearDrawer& track, CMultiImageDrawer& thumb, Pictures& pictures, int looks) {
  track.GetFirstCatalog().SetCount(looks);
  track.GetSecondCatalog().SetCount(looks);
  thumb.GetCatalog().SetCount(looks);
  for (int look = 0; look < looks; ++look) {
    track.GetFirstCatalog().SetAlphaImage(look, &pictures.plain, nullptr, 255);
    track.GetSecondCatalog().SetAlphaImage(look, &pictures.selected, nullptr, 255);
    thumb.GetCatalog().SetAlphaImage(look, &pictures.thumb, nullptr, 255);
  }
  track.SetHorizontal(true);
  track.SetStartMargin(kMargin);
  track.SetEndMargin(kMargin);
  track.FitSizeToImages();
  thumb.FitSizeToImages();
}

double PositionAt(int step) { return static_cast<double>(step) / (kPositions - 1); }

// Gathers redraw requests into their bounding rectangle.
class CUpdateArea : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  void Execute(const C2DRectangle& area) override {
    if (m_empty) {
      m_bounds = area;
      m_empty = false;
      return;
    }
    const int right = std::max(m_bounds.x + m_bounds.width, area.x + area.width);
    const int bottom = std::max(m_bounds.y + m_bounds.height, area.y + area.height);
    m_bounds.x = std::min(m_bounds.x, area.x);
    m_bounds.y = std::min(m_bounds.y, area.y);
    m_bounds.width = right - m_bounds.x;
    m_bounds.height = bottom - m_bounds.y;
  }
  // The area gathered since the last take, which starts a new one.
  C2DRectangle Take() {
    m_empty = true;
    return m_bounds;
  }

 private:
  C2DRectangle m_bounds;
  bool m_empty = true;
};

void BM_LinearMeterGraphics(benchmark::State& state) {
  Pictures pictures;
  Pollux::DataModel::Objects::CCaptureParam param;
  param.GetParamInfo().SetMin(0);
  param.GetParamInfo().SetMax(1);
  param.SetValue(0);
  Pollux::DataModel::Controls::CParamViewer viewer(param);
  viewer.SetPositionsCount(-1);
  Pollux::Core::TValue<Pollux::GUI::IWidgetBase::EWidgetState> look(Pollux::GUI::IWidgetBase::kStateNormal);
  CGUIImageParamLinearMeterGraphics graphics(viewer, look);
  Dress(graphics.GetTrack(), graphics.GetThumb(), pictures, 2);
  graphics.SetSize(graphics.ComputeSize(graphics.GetTrack().GetSize()));
  CUpdateArea update;
  graphics.GetRedrawEvent().AddListener(update);
  Bench::CDibTarget target(graphics.GetSize().width, graphics.GetSize().height);
  for (auto _ : state) {
    for (int step = 0; step < kPositions; ++step) {
      param.SetValue(PositionAt(step));
      Pollux::Graphics::CSimple2DRegion area(update.Take());
      graphics.Draw(*target.surface, &area);
    }
  }
  graphics.GetRedrawEvent().RemoveListener(update);
  benchmark::DoNotOptimize(target.bits[0]);
  Bench::SetItemsPerIteration(state, kPositions);
}

void BM_LinearMeterDrawers(benchmark::State& state) {
  Pictures pictures;
  CMultiBitmapLinearDrawer track;
  CMultiImageDrawer thumb;
  Dress(track, thumb, pictures, 1);
  // The places the graphics uses: the thumb (centre 7) reaches no further
  // than the margins, so the track lies at (0, 0).
  const int length = kTrackWidth - 2 * kMargin - 1, centre = (kThumbWidth - 1) / 2;
  Bench::CDibTarget target(kTrackWidth, kTrackHeight);
  for (auto _ : state) {
    for (int step = 0; step < kPositions; ++step) {
      const float position = static_cast<float>(PositionAt(step));
      track.SetPosition(position);
      track.Draw(*target.surface, nullptr);
      const int x = static_cast<int>(static_cast<float>(length) * position + 0.5f) - centre + kMargin;
      target.surface->OffsetOrigin(Pollux::Core::C2DVector(x, 0));
      thumb.Draw(*target.surface, nullptr);
      target.surface->OffsetOrigin(Pollux::Core::C2DVector(-x, 0));
    }
  }
  benchmark::DoNotOptimize(target.bits[0]);
  Bench::SetItemsPerIteration(state, kPositions);
}

}  // namespace

BENCHMARK(BM_LinearMeterGraphics);
BENCHMARK(BM_LinearMeterDrawers);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_LinearMeterGraphics", "BM_LinearMeterDrawers"}}, "move");
}
