// Light-widget trees for the tests: a custom widget as their host, filling a
// visible top-level window whose client area starts at screen (200, 100),
// which records the rectangles invalidated on it; an input manager that records
// focus and capture and sends the focus events as a host does; probe
// graphics that fill their area with one colour and count their draws; and
// 32-bit pictures to draw into.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/PixelAccess.h"
#include "graphics/drawers/Graphics2D.h"
#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/CustomWidget.h"
#include "tests/gui/lightwidgets/support/CoverWalk.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace LightWidgetTest {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;
using Pollux::GUI::CLightWidget;
using Pollux::GUI::ILightWidget;

// What happened, in order, across hosts, managers and widgets of one test.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The native widget that hosts the trees: it records each rectangle
// invalidated on it before invalidating its window.
class CTestHost : public Pollux::GUI::CCustomWidget {
 public:
  void InvalidateRect(const C2DRectangle& rectangle) override {
    invalidated.push_back(rectangle);
    Journal().push_back("host");
    CCustomWidget::InvalidateRect(rectangle);
  }

  std::vector<C2DRectangle> invalidated;
};

// Keeps focus and capture as the host of a tree does: the focus changes
// first, then the old focus gets OnFocusOut and the new one OnFocusIn.
class CRecordingInputManager : public Pollux::GUI::IInputManager {
 public:
  ILightWidget* SetFocus(ILightWidget* widget) override {
    ILightWidget* old = m_focus;
    ++focusCalls;
    if (widget == old) return old;
    m_focus = widget;
    if (old) old->GetKeyboardTarget()->OnFocusOut(m_focusEvent);
    if (widget) widget->GetKeyboardTarget()->OnFocusIn(m_focusEvent);
    return old;
  }
  ILightWidget* GetFocus() const override { return m_focus; }
  ILightWidget* SetCapture(ILightWidget* widget) override {
    ILightWidget* old = m_capture;
    m_capture = widget;
    return old;
  }
  ILightWidget* GetCapture() const override { return m_capture; }
  bool IsCapture(const ILightWidget* widget) const override { return widget == m_capture; }
  void ForgetWidget(ILightWidget& widget) override { forgotten.push_back(&widget); }

  int focusCalls = 0;
  std::vector<ILightWidget*> forgotten;

 private:
  ILightWidget* m_focus = nullptr;
  ILightWidget* m_capture = nullptr;
  Pollux::GUI::CWin32NativeEvent m_native{nullptr, WM_SETFOCUS, 0, 0};
  Pollux::GUI::Private::CEvent m_focusEvent{m_native};
};

// Fills the bounds of the region it is given with its colour; counts its
// draws and remembers the last surface; hit inside its size.
class CProbeGraphics : public Pollux::Graphics::C2DGraphicsBase {
 public:
  CProbeGraphics(const C2DSize& size, const CRGBColor& color, bool transparent = false, bool* destroyed = nullptr)
      : m_color(color), m_transparent(transparent), m_destroyed(destroyed) {
    SetSize(size);
  }
  ~CProbeGraphics() override {
    if (m_destroyed) *m_destroyed = true;
  }

  void Draw(Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) override {
    ++draws;
    lastSurface = &surface;
    surface.SetFillColor(m_color);
    surface.FillRectangle(region ? region->GetBoundingRectangle() : C2DRectangle(C2DPoint(0, 0), GetSize()));
  }
  bool HitTest(const C2DPoint& point) const override {
    return C2DRectangle::Contains(point, C2DRectangle(C2DPoint(0, 0), GetSize()));
  }
  bool IsTransparent() const override { return m_transparent; }
  // As any graphics, it asks for a redraw when its look changes.
  void SetTransparent(bool transparent) {
    if (transparent == m_transparent) return;
    m_transparent = transparent;
    Invalidate();
  }

  int draws = 0;
  Pollux::Graphics::IDrawSurface* lastSurface = nullptr;

 private:
  CRGBColor m_color;
  bool m_transparent;
  bool* m_destroyed;
};

// A light widget showing probe graphics at a place.
class CProbeWidget : public Pollux::GUI::LightWidgets::CGraphicsLightWidget {
 public:
  CProbeWidget(const C2DPoint& position, const C2DSize& size, const CRGBColor& color = CRGBColor(255, 255, 255),
               bool transparent = false)
      : CGraphicsLightWidget(new CProbeGraphics(size, color, transparent), true) {
    SetPosition(position);
  }
  CProbeGraphics& Probe() { return dynamic_cast<CProbeGraphics&>(*GetOwnGraphics()); }
};

// Counts the notifications of one provider.
class CCounter : public Pollux::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// Records the rectangles of a redraw event, and writes a name into the
// journal for each.
class CRectangleRecorder : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  explicit CRectangleRecorder(std::string name = std::string()) : m_name(std::move(name)) {}
  void Execute(const C2DRectangle& rectangle) override {
    rectangles.push_back(rectangle);
    if (!m_name.empty()) Journal().push_back(m_name);
  }
  std::vector<C2DRectangle> rectangles;

 private:
  std::string m_name;
};

// A 32-bit picture filled with one colour, and reading it back.
class CPicture {
 public:
  CPicture(const C2DSize& size, const CRGBColor& background)
      : bitmap(size, 32), surface(bitmap.CreateDrawSurface(nullptr)) {
    surface->SetFillColor(background);
    surface->FillRectangle(C2DRectangle(C2DPoint(0, 0), size));
  }
  // Blue, green, red, alpha of the pixel (bottom-up rows).
  uint32_t Pixel(int x, int y) const {
    const C2DSize size = bitmap.GetSize();
    const auto* bits = static_cast<const uint32_t*>(bitmap.GetBits());
    return bits[static_cast<size_t>(size.height - 1 - y) * size.width + x] & 0x00FFFFFFu;
  }

  Pollux::Graphics::CDIBBitmap bitmap;
  std::unique_ptr<Pollux::Graphics::IDrawSurface> surface;
};

// 0xRRGGBB as the picture stores it.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return (red << 16) | (green << 8) | blue; }

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9520);
constexpr char kClassName[] = "LightWidgetTestHost";

// The host: a custom widget filling the client area of a visible, active
// top-level window at (200, 100), 300 x 200.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = kInstance;
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
    Journal().clear();
    top = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_VISIBLE, 200, 100, 300, 200, nullptr, nullptr, kInstance,
                          nullptr);
    ASSERT_NE(top, nullptr);
    SetActiveWindow(top);
    host.reset(new CTestHost);
    host->SetSize(C2DSize(300, 200));
    ASSERT_TRUE(host->Create(top, true, false, 0));
  }
  void TearDown() override {
    host.reset();
    DestroyWindow(top);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Pollux::GUI::ReleaseRegisteredAdapters();
    EXPECT_TRUE(UnregisterClassA(kClassName, kInstance));
  }

  HWND top = nullptr;
  std::unique_ptr<CTestHost> host;
  CRecordingInputManager manager;
};

}  // namespace LightWidgetTest
