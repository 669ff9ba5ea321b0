// Custom widgets for the native-widget tests: graphics that fill their colour
// and record each region they draw, targets that record each call in one log,
// and the fixture that gives them a visible top-level parent on the virtual
// clock with the pointer and keys released.
#pragma once

#include "graphics/drawers/Graphics2D.h"
#include "gui/widgets/CustomWidget.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"

#include "testdriver/Clock.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace WidgetTest {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;

// The rectangles of a GDI region, in GetRegionData's order.
inline std::vector<C2DRectangle> Rectangles(HRGN region) {
  std::vector<C2DRectangle> result;
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<unsigned char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (size == 0 || GetRegionData(region, size, data) != size) return result;
  const auto* rect = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i)
    result.emplace_back(rect[i].left, rect[i].top, rect[i].right - rect[i].left, rect[i].bottom - rect[i].top);
  return result;
}

// Fills what it is asked to draw with its colour (through the surface's
// clip) and records the regions' rectangles; hits inside hitArea.
class CRecordingGraphics : public Pollux::Graphics::C2DGraphicsBase {
 public:
  explicit CRecordingGraphics(Pollux::Graphics::CRGBColor color, bool transparent = false)
      : color_(color), transparent_(transparent) {}

  void Draw(Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) override {
    std::vector<C2DRectangle> drawn;
    if (const auto* gdi = dynamic_cast<const Pollux::Graphics::CSimple2DRegion*>(region))
      drawn = Rectangles(gdi->GetHandle());
    draws.push_back(drawn);
    const C2DSize size = GetSize();
    surface.SetFillColor(color_);
    surface.FillRectangle(fillArea.width > 0 ? fillArea : C2DRectangle(0, 0, size.width, size.height));
    if (onDraw) onDraw();
  }
  bool HitTest(const C2DPoint& point) const override { return C2DRectangle::Contains(point, hitArea); }
  bool IsTransparent() const override { return transparent_; }
  void SetColor(Pollux::Graphics::CRGBColor color) { color_ = color; }

  std::vector<std::vector<C2DRectangle>> draws;
  C2DRectangle hitArea;
  // What Draw fills (the whole size when empty).
  C2DRectangle fillArea;
  // Runs at the end of every Draw.
  std::function<void()> onDraw;

 private:
  Pollux::Graphics::CRGBColor color_;
  bool transparent_;
};

// Every handler appends its name (with the point of mouse events) to the log.
class CRecordingMouseTarget : public Pollux::GUI::IMouseTarget {
 public:
  explicit CRecordingMouseTarget(std::vector<std::string>& log) : log_(&log) {}
  void OnLeftButtonDown(const Pollux::GUI::IMouseEvent& e) override { Add("LeftDown", e); }
  void OnLeftButtonUp(const Pollux::GUI::IMouseEvent& e) override { Add("LeftUp", e); }
  void OnLeftClick(const Pollux::GUI::IMouseEvent& e) override { Add("LeftClick", e); }
  void OnLeftDoubleClick(const Pollux::GUI::IMouseEvent& e) override { Add("LeftDouble", e); }
  void OnRightButtonDown(const Pollux::GUI::IMouseEvent& e) override { Add("RightDown", e); }
  void OnRightButtonUp(const Pollux::GUI::IMouseEvent& e) override { Add("RightUp", e); }
  void OnRightClick(const Pollux::GUI::IMouseEvent& e) override { Add("RightClick", e); }
  void OnRightDoubleClick(const Pollux::GUI::IMouseEvent& e) override { Add("RightDouble", e); }
  void OnMouseEnter(const Pollux::GUI::IMouseEvent& e) override { Add("Enter", e); }
  void OnMouseMove(const Pollux::GUI::IMouseEvent& e) override { Add("Move", e); }
  void OnMouseHover(const Pollux::GUI::IMouseEvent& e) override { Add("Hover", e); }
  void OnMouseLeave(const Pollux::GUI::IEvent&) override { log_->push_back("Leave"); }
  void OnMouseDrag(const Pollux::GUI::IMouseEvent& e) override { Add("Drag", e); }
  bool OnMouseWheel(const Pollux::GUI::IMouseWheelEvent& e) override {
    log_->push_back("Wheel " + std::to_string(e.GetWheelSteps()));
    return true;
  }

 private:
  void Add(const char* name, const Pollux::GUI::IMouseEvent& e) {
    const C2DPoint p = e.GetPosition();
    log_->push_back(std::string(name) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::vector<std::string>* log_;
};

class CRecordingKeyboardTarget : public Pollux::GUI::IKeyboardTarget {
 public:
  explicit CRecordingKeyboardTarget(std::vector<std::string>& log) : log_(&log) {}
  void OnKeyDown(const Pollux::GUI::IKeyEvent& e) override { Add("KeyDown", e); }
  void OnKeyUp(const Pollux::GUI::IKeyEvent& e) override { Add("KeyUp", e); }
  void OnHotKey(const Pollux::GUI::IHotKeyEvent&) override { log_->push_back("HotKey"); }
  bool WantsKey(const Pollux::GUI::IKeyEvent&) override { return wants; }
  void OnFocusIn(const Pollux::GUI::IEvent&) override { log_->push_back("FocusIn"); }
  void OnFocusOut(const Pollux::GUI::IEvent&) override { log_->push_back("FocusOut"); }
  bool wants = true;

 private:
  void Add(const char* name, const Pollux::GUI::IKeyEvent& e) {
    log_->push_back(std::string(name) + " " + std::to_string(e.GetNativeEvent().GetWParam()));
  }
  std::vector<std::string>* log_;
};

// Lifetime events; OnCreate answers as told.
class CRecordingEventsTarget : public Pollux::GUI::IWidgetEventsTarget {
 public:
  explicit CRecordingEventsTarget(std::vector<std::string>& log) : log_(&log) {}
  bool OnCreate(const Pollux::GUI::IWindowCreateEvent& e) override {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(e.GetNativeEvent().GetLParam());
    className = create ? create->lpszClass : "";
    log_->push_back("Create");
    return accept;
  }
  void OnDestroy(const Pollux::GUI::IEvent&) override { log_->push_back("Destroy"); }
  void OnWindowEvent(const Pollux::GUI::IEvent&) override {}
  void OnSize(const Pollux::GUI::ISizeEvent& e) override {
    log_->push_back("Size " + std::to_string(e.GetSize().width) + "x" + std::to_string(e.GetSize().height));
  }
  void OnMove(const Pollux::GUI::IPositionEvent&) override { log_->push_back("Move"); }
  void OnEnable(const Pollux::GUI::IEnableEvent& e) override {
    log_->push_back(e.IsEnabled() ? "Enable" : "Disable");
  }
  void OnWidgetEvent(const Pollux::GUI::IEvent&) override {}
  bool accept = true;
  // The class of the last window created.
  std::string className;

 private:
  std::vector<std::string>* log_;
};

// A custom widget whose graphics and targets are the recording ones when
// switched on (the members of CWidget otherwise).
class CTestWidget : public Pollux::GUI::CCustomWidget {
 public:
  explicit CTestWidget(bool doubleClicks = false)
      : CCustomWidget(doubleClicks), mouse(log), keyboard(log), events(log) {}

  Pollux::Graphics::I2DGraphics* GetGraphics() override { return graphics; }
  Pollux::GUI::IMouseTarget* GetMouseTarget() override {
    return ownMouse ? &mouse : CCustomWidget::GetMouseTarget();
  }
  Pollux::GUI::IKeyboardTarget* GetKeyboardTarget() override {
    return ownKeyboard ? &keyboard : CCustomWidget::GetKeyboardTarget();
  }
  Pollux::GUI::IWidgetEventsTarget* GetEventsTarget() override {
    return ownEvents ? &events : CCustomWidget::GetEventsTarget();
  }
  void InvalidateRectRecursive(const C2DRectangle& rectangle, bool all) override {
    invalidated.push_back(rectangle);
    CCustomWidget::InvalidateRectRecursive(rectangle, all);
  }

  std::vector<std::string> log;
  std::vector<C2DRectangle> invalidated;
  CRecordingMouseTarget mouse;
  CRecordingKeyboardTarget keyboard;
  CRecordingEventsTarget events;
  Pollux::Graphics::I2DGraphics* graphics = nullptr;
  bool ownMouse = true;
  bool ownKeyboard = true;
  bool ownEvents = true;
};

// A widget attached to a window it does not own and detached again.
class CBareWidget : public Pollux::GUI::CWidgetBase {
 public:
  void SetPaintOnEraseBackground(bool) override {}
  void SetOffscreenType(int) override {}
};

// Two threads, each attaching a bare widget to a pop-up of its own and
// detaching it again, over and over (attached runs between the two; the
// detach frees the window's property), then serving the pop-up's messages
// until Stop, which destroys the pop-ups. Meanwhile other threads may meet
// the pop-ups, from Popup.
class CAttachingThreads {
 public:
  CAttachingThreads(int rounds, std::function<HWND(int which)> makePopup, std::function<void(CBareWidget&)> attached)
      : m_makePopup(std::move(makePopup)), m_attached(std::move(attached)) {
    for (int which = 0; which < 2; ++which)
      m_threads[which] = std::thread([this, rounds, which] { Run(rounds, which); });
  }
  ~CAttachingThreads() { Stop(); }
  HWND Popup(int which) const { return m_popups[which]; }
  bool Attaching() const { return m_attaching > 0; }
  void Stop() {
    m_stop = true;
    for (std::thread& thread : m_threads) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  void Run(int rounds, int which) {
    HWND popup = m_makePopup(which);
    m_popups[which] = popup;
    for (int round = 0; round < rounds; ++round) {
      CBareWidget widget;
      widget.Attach(popup);
      m_attached(widget);
      widget.Detach();
      Pump();
    }
    --m_attaching;
    while (!m_stop) {
      Pump();
      std::this_thread::yield();
    }
    m_popups[which] = nullptr;
    DestroyWindow(popup);
  }

  std::function<HWND(int which)> m_makePopup;
  std::function<void(CBareWidget&)> m_attached;
  std::atomic<HWND> m_popups[2] = {{nullptr}, {nullptr}};
  std::atomic<int> m_attaching{2};
  std::atomic<bool> m_stop{false};
  std::thread m_threads[2];
};

// A visible top-level parent at (100, 100) with a 300 x 200 client area, the
// virtual clock, and the pointer, keys and capture released around each test.
class NativeWidgetFixture : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    top_ = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 300, 200);
    SetActiveWindow(top_);
  }
  void TearDown() override {
    ReleaseCapture();
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::UseVirtualClock(false);
    WindowFixture::TearDown();
  }
  // Places and sizes the widget, then creates it under the parent.
  static void Make(CTestWidget& widget, HWND parent, C2DRectangle place) {
    widget.SetPosition(C2DPoint(place.x, place.y));
    widget.SetSize(C2DSize(place.width, place.height));
    ASSERT_TRUE(widget.Create(parent, true, widget.HasDoubleClicks(), 0));
  }
  // A screen point from the top-level parent's client coordinates.
  POINT At(int x, int y) const { return POINT{100 + x, 100 + y}; }

  HWND top_ = nullptr;
};

}  // namespace WidgetTest
