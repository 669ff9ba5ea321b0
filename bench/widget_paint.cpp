// One paint of a native widget through its DIB offscreen. An 800 x 600
// CCustomWidget (offscreen type 2) whose graphics fill a colour and draw a
// text label in each 40 x 40 cell of a grid; one cell is invalidated and
// WM_PAINT runs (UpdateWindow). The floor, in the same run: that cell's
// graphics drawn into a DIB section of the same size through the same kind of
// surface, clipped to the cell, plus one BitBlt of the cell to the window's
// DC: the least a paint can do. Goal: at most 1.5 times the floor (what the
// widget adds: the update region, BeginPaint, the region's rectangles, the
// print of the widget into the offscreen). For information, the same with
// the whole window invalidated and painted. One item is one paint.
#include "bench/support/RatioReporter.h"

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "gui/widgets/CustomWidget.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCell = 40;
constexpr int kColumns = kWidth / kCell;
constexpr int kRows = kHeight / kCell;

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;

// Fills its colour and labels every cell the region touches.
class CGridGraphics : public Pollux::Graphics::C2DGraphicsBase {
 public:
  CGridGraphics() {
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        char label[16];
        snprintf(label, sizeof(label), "%d:%d", row, column);
        m_labels.push_back(label);
      }
    }
  }
  void Draw(Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) override {
    const C2DSize size = GetSize();
    C2DRectangle area = region ? region->GetBoundingRectangle() : C2DRectangle(0, 0, size.width, size.height);
    C2DRectangle::IntersectInPlace(area, C2DRectangle(0, 0, size.width, size.height));
    if (area.width <= 0 || area.height <= 0) return;
    surface.SetFillColor(Pollux::Graphics::CRGBColor(230, 236, 242));
    surface.FillRectangle(area);
    surface.SetTextBackgroundTransparent(true);
    surface.SetColor(Pollux::Graphics::CRGBColor(20, 30, 60));
    for (int row = area.y / kCell; row * kCell < area.y + area.height && row < kRows; ++row) {
      for (int column = area.x / kCell; column * kCell < area.x + area.width && column < kColumns; ++column) {
        surface.DrawText(m_labels[static_cast<size_t>(row * kColumns + column)].c_str(),
                         C2DPoint(column * kCell + 4, row * kCell + 12));
      }
    }
  }
  bool HitTest(const C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return false; }

 private:
  std::vector<std::string> m_labels;
};

class CGridWidget : public Pollux::GUI::CCustomWidget {
 public:
  Pollux::Graphics::I2DGraphics* GetGraphics() override { return &graphics; }
  CGridGraphics graphics;
};

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x5150);
constexpr char kClassName[] = "WidgetPaintBenchWindow";

// A visible top-level window with the widget filling its client area, made
// and painted once.
class Scene {
 public:
  Scene() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = kInstance;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    top = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight,
                          nullptr, nullptr, kInstance, nullptr);
    widget.SetSize(C2DSize(kWidth, kHeight));
    widget.SetOffscreenType(Pollux::GUI::kDIBOffscreen);
    widget.Create(top, true, false, 0);
    UpdateWindow(top);
    UpdateWindow(widget.GetHandle());
  }
  ~Scene() {
    widget.Destroy();
    DestroyWindow(top);
    UnregisterClassA(kClassName, kInstance);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  HWND top = nullptr;
  CGridWidget widget;
};

C2DRectangle CellAt(int index) {
  const int cell = index % (kRows * kColumns);
  return C2DRectangle((cell % kColumns) * kCell, (cell / kColumns) * kCell, kCell, kCell);
}

void PaintWidget(benchmark::State& state, bool whole) {
  Scene scene;
  if (!scene.widget.IsCreated()) {
    state.SkipWithError("no widget window");
    return;
  }
  HWND window = scene.widget.GetHandle();
  int index = 0;
  for (auto _ : state) {
    scene.widget.InvalidateRect(whole ? C2DRectangle(0, 0, kWidth, kHeight) : CellAt(index++));
    UpdateWindow(window);
  }
  Bench::SetItemsPerIteration(state, 1);
}

// The cell's graphics into a DIB section through its surface, clipped to
// the cell, and one BitBlt of the cell to the window.
void PaintFloor(benchmark::State& state, bool whole) {
  Scene scene;
  HWND window = scene.widget.GetHandle();
  CGridGraphics graphics;
  graphics.SetSize(C2DSize(kWidth, kHeight));
  Pollux::Graphics::CDIBBitmap offscreen(C2DSize(kWidth, kHeight), 32);
  HDC windowDC = GetDC(window);
  {
    std::unique_ptr<Pollux::Graphics::IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
    HDC dc = surface->GetHandle();
    // Drawn whole once, as the widget's offscreen is when the window shows.
    graphics.Draw(*surface, nullptr);
    int index = 0;
    for (auto _ : state) {
      const C2DRectangle area = whole ? C2DRectangle(0, 0, kWidth, kHeight) : CellAt(index++);
      const Pollux::Graphics::CSimple2DRegion region(area);
      surface->SaveState();
      surface->IntersectClipRectangle(area);
      graphics.Draw(*surface, &region);
      surface->RestoreState();
      BitBlt(windowDC, area.x, area.y, area.width, area.height, dc, area.x, area.y, SRCCOPY);
    }
  }
  ReleaseDC(window, windowDC);
  Bench::SetItemsPerIteration(state, 1);
}

void BM_WidgetPaintCell(benchmark::State& state) { PaintWidget(state, false); }
void BM_FloorPaintCell(benchmark::State& state) { PaintFloor(state, false); }
void BM_WidgetPaintWhole(benchmark::State& state) { PaintWidget(state, true); }
void BM_FloorPaintWhole(benchmark::State& state) { PaintFloor(state, true); }

}  // namespace

BENCHMARK(BM_WidgetPaintCell);
BENCHMARK(BM_FloorPaintCell);
BENCHMARK(BM_WidgetPaintWhole);
BENCHMARK(BM_FloorPaintWhole);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(
      argc, argv, {{"BM_WidgetPaintCell", "BM_FloorPaintCell"}, {"BM_WidgetPaintWhole", "BM_FloorPaintWhole"}},
      "paint");
}
