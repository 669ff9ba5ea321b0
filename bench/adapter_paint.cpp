// The editor's picture through its native host: an 800 x 600 light-widget
// adapter (32-bit DIB offscreen) in a window, hosting 100 labelled cells in
// three levels (the root's fill, 100 colour cells of 40 x 40, a text label
// of 40 x 40 in each: 200 widgets under the root).
//
// BM_AdapterWholePaint: everything invalidated, then WM_PAINT (UpdateWindow)
// draws the tree into the offscreen and copies it to the window.
// BM_GraphicsStraight, its floor: the root's fill and the same 200 graphics
// drawn straight onto an 800 x 600 32-bit DIB surface, in the same order at
// the same places. Goal <= 1.5.
//
// With a quarter of the widgets buffered (every second cell, its label in
// its picture) and every tenth label at half opacity:
// BM_AdapterOneWidgetPaint: one cell invalidated and painted, against
// BM_AdapterWholePaintBuffered: everything invalidated and painted.
// Goal <= 0.05. Each paint reports the pixels it touched ("pixels").
#include "bench/support/DibTarget.h"
#include "bench/support/RatioReporter.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/widgets/WidgetAdapter.h"

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CColorDrawer;
using Pollux::Graphics::CRGBColor;
using Pollux::GUI::CLightWidgetAdapter;
using Pollux::GUI::ILightWidget;
using Pollux::GUI::LightWidgets::CGraphicsLightWidget;
using Pollux::GUI::LightWidgets::CTextLightWidget;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCell = 40;
constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr char kClassName[] = "AdapterPaintBench";

// The light-widget tree: a root fill, the cells and their labels.
struct Tree {
  explicit Tree(bool buffered) {
    root = new CGraphicsLightWidget(new CColorDrawer(CRGBColor(236, 236, 236)), true);
    root->SetSize(C2DSize(kWidth, kHeight));
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const int index = row * kColumns + column;
        auto* cell = new CGraphicsLightWidget(
            new CColorDrawer(CRGBColor(static_cast<uint8_t>(40 + 20 * column), static_cast<uint8_t>(60 + 15 * row), 160)),
            true);
        cell->SetSize(C2DSize(kCell, kCell));
        cell->SetPosition(C2DPoint(20 + column * 78, 15 + row * 58));
        auto* label = new CTextLightWidget(true);
        label->GetTextDrawer().SetAutoSize(false);
        label->GetTextDrawer().SetTextColor(CRGBColor(255, 255, 255));
        label->SetSize(C2DSize(kCell, kCell));
        char text[8];
        std::snprintf(text, sizeof text, "%d", index);
        label->GetText().SetValue(text);
        cell->AddChild(label, true);
        root->AddChild(cell, true);
        if (buffered && index % 2 == 0) cell->SetBuffered(true);
        if (buffered && index % 10 == 5) label->SetOpacity(0.5f);
        cells.push_back(cell);
        labels.push_back(label);
      }
    }
  }
  CGraphicsLightWidget* root;
  std::vector<CGraphicsLightWidget*> cells;
  std::vector<CTextLightWidget*> labels;
};

// A visible top-level window of the adapter's size with the adapter in it.
class Host {
 public:
  explicit Host(bool buffered) : m_tree(buffered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    m_window = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight,
                               nullptr, nullptr, nullptr, nullptr);
    adapter = std::make_unique<CLightWidgetAdapter>(m_tree.root, true);
    adapter->Create(Pollux::GUI::GetWidgetForWindow(m_window));
    Settle();
  }
  ~Host() {
    adapter.reset();
    DestroyWindow(m_window);
    Settle();
    UnregisterClassA(kClassName, nullptr);
  }
  // Paints what is pending.
  void Paint() { UpdateWindow(adapter->GetHandle()); }
  // The area of the adapter's update region.
  long PendingPixels() const {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(adapter->GetHandle(), region, FALSE);
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    std::vector<char> data(bytes);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    GetRegionData(region, bytes, header);
    long pixels = 0;
    const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
    for (DWORD i = 0; i < header->rdh.nCount; ++i)
      pixels += long(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
    DeleteObject(region);
    return pixels;
  }
  Tree& GetTree() { return m_tree; }

  std::unique_ptr<CLightWidgetAdapter> adapter;

 private:
  static void Settle() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  Tree m_tree;
  HWND m_window = nullptr;
};

void Measure(benchmark::State& state, bool buffered, const std::function<void(Tree&)>& invalidate) {
  Host host(buffered);
  invalidate(host.GetTree());
  state.counters["pixels"] = double(host.PendingPixels());
  host.Paint();
  for (auto _ : state) {
    invalidate(host.GetTree());
    host.Paint();
  }
  Bench::SetItemsPerIteration(state, 1);
}

void BM_AdapterWholePaint(benchmark::State& state) {
  Measure(state, false, [](Tree& tree) { tree.root->Invalidate(); });
}

void BM_AdapterWholePaintBuffered(benchmark::State& state) {
  Measure(state, true, [](Tree& tree) { tree.root->Invalidate(); });
}

void BM_AdapterOneWidgetPaint(benchmark::State& state) {
  // An unbuffered cell in the middle, with its label.
  Measure(state, true, [](Tree& tree) { tree.cells[45]->Invalidate(); });
}

void BM_GraphicsStraight(benchmark::State& state) {
  Tree tree(false);
  Bench::CDibTarget target(kWidth, kHeight);
  Pollux::Graphics::IDrawSurface* surface = target.surface.get();
  for (auto _ : state) {
    tree.root->GetOwnGraphics()->Draw(*surface, nullptr);
    for (size_t i = 0; i < tree.cells.size(); ++i) {
      const C2DPoint place = tree.cells[i]->GetPosition();
      surface->OffsetOrigin(C2DVector(place.x, place.y));
      tree.cells[i]->GetOwnGraphics()->Draw(*surface, nullptr);
      tree.labels[i]->GetOwnGraphics()->Draw(*surface, nullptr);
      surface->OffsetOrigin(C2DVector(-place.x, -place.y));
    }
  }
  state.counters["pixels"] = double(kWidth) * kHeight;
  benchmark::DoNotOptimize(target.bits[0]);
  Bench::SetItemsPerIteration(state, 1);
  delete tree.root;
}

}  // namespace

BENCHMARK(BM_AdapterWholePaint);
BENCHMARK(BM_GraphicsStraight);
BENCHMARK(BM_AdapterOneWidgetPaint);
BENCHMARK(BM_AdapterWholePaintBuffered);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv,
                              {{"BM_AdapterWholePaint", "BM_GraphicsStraight"},
                               {"BM_AdapterOneWidgetPaint", "BM_AdapterWholePaintBuffered"}},
                              "paint");
}
