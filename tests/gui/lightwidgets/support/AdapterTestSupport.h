// A whole window of light widgets for the adapter tests: a frame window
// whose content is a light-widget adapter, light widgets that write every
// input event they get into one log, and the fixture that keeps the
// stand-in's input and clock clean.
#pragma once

#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/windows/FrameWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace AdapterTest {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;

// Every input event the light widgets get, as "name:Event", with "(x,y)"
// for positions in the widget's coordinates, "plain" for a leave without
// mouse event and the message number for the focus events.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The entries of one widget.
inline std::vector<std::string> EntriesOf(const std::string& name) {
  std::vector<std::string> entries;
  for (const std::string& entry : Log()) {
    if (entry.compare(0, name.size() + 1, name + ":") == 0) entries.push_back(entry.substr(name.size() + 1));
  }
  return entries;
}

inline std::string At(const char* what, const Pollux::GUI::IPositionEvent& event) {
  const C2DPoint point = event.GetPosition();
  char text[64];
  snprintf(text, sizeof(text), "%s(%d,%d)", what, point.x, point.y);
  return text;
}

class CLoggingMouse : public Pollux::GUI::IMouseTarget {
 public:
  explicit CLoggingMouse(std::string name) : m_name(std::move(name)) {}
  void OnLeftButtonDown(const Pollux::GUI::IMouseEvent& e) override { Add(At("LeftDown", e)); }
  void OnLeftButtonUp(const Pollux::GUI::IMouseEvent& e) override { Add(At("LeftUp", e)); }
  void OnLeftClick(const Pollux::GUI::IMouseEvent& e) override { Add(At("LeftClick", e)); }
  void OnLeftDoubleClick(const Pollux::GUI::IMouseEvent& e) override { Add(At("LeftDouble", e)); }
  void OnRightButtonDown(const Pollux::GUI::IMouseEvent& e) override { Add(At("RightDown", e)); }
  void OnRightButtonUp(const Pollux::GUI::IMouseEvent& e) override { Add(At("RightUp", e)); }
  void OnRightClick(const Pollux::GUI::IMouseEvent& e) override { Add(At("RightClick", e)); }
  void OnRightDoubleClick(const Pollux::GUI::IMouseEvent& e) override { Add(At("RightDouble", e)); }
  void OnMouseEnter(const Pollux::GUI::IMouseEvent& e) override { Add(At("Enter", e)); }
  void OnMouseMove(const Pollux::GUI::IMouseEvent& e) override { Add(At("Move", e)); }
  void OnMouseHover(const Pollux::GUI::IMouseEvent& e) override { Add(At("Hover", e)); }
  void OnMouseLeave(const Pollux::GUI::IEvent& e) override {
    const auto* mouse = dynamic_cast<const Pollux::GUI::IMouseEvent*>(&e);
    Add(mouse ? At("Leave", *mouse) : std::string("Leave plain"));
  }
  void OnMouseDrag(const Pollux::GUI::IMouseEvent& e) override { Add(At("Drag", e)); }
  bool OnMouseWheel(const Pollux::GUI::IMouseWheelEvent& e) override {
    Add("Wheel " + std::to_string(e.GetWheelSteps()));
    return true;
  }

 private:
  void Add(const std::string& what) { Log().push_back(m_name + ":" + what); }
  std::string m_name;
};

class CLoggingKeys : public Pollux::GUI::IKeyboardTarget {
 public:
  explicit CLoggingKeys(std::string name) : m_name(std::move(name)) {}
  void OnKeyDown(const Pollux::GUI::IKeyEvent& e) override {
    Add("KeyDown " + std::to_string(e.GetNativeEvent().GetWParam()));
  }
  void OnKeyUp(const Pollux::GUI::IKeyEvent&) override {}
  void OnHotKey(const Pollux::GUI::IHotKeyEvent&) override {}
  bool WantsKey(const Pollux::GUI::IKeyEvent& e) override { return e.GetKeyCode() != Pollux::GUI::kKeyEscape; }
  void OnFocusIn(const Pollux::GUI::IEvent& e) override {
    Add("FocusIn " + std::to_string(e.GetNativeEvent().GetMessage()));
  }
  void OnFocusOut(const Pollux::GUI::IEvent& e) override {
    Add("FocusOut " + std::to_string(e.GetNativeEvent().GetMessage()));
  }

 private:
  void Add(const std::string& what) { Log().push_back(m_name + ":" + what); }
  std::string m_name;
};

// A light widget that fills its place with a colour, is hit inside it, and
// logs its input. Every key but Escape is wanted.
class CInputWidget : public LightWidgetTest::CProbeWidget {
 public:
  CInputWidget(const std::string& name, const C2DPoint& position, const C2DSize& size,
               const CRGBColor& color = CRGBColor(255, 255, 255))
      : CProbeWidget(position, size, color), m_mouse(name), m_keys(name) {}
  Pollux::GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
  Pollux::GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keys; }

 private:
  CLoggingMouse m_mouse;
  CLoggingKeys m_keys;
};

// A frame window at (100, 100) whose client area the adapter fills.
class AdapterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::SetNeverBlocking(true);
    Log().clear();
  }
  void TearDown() override {
    adapter.reset();
    window.reset();
    Pump();
    Win32TestDriver::SetNeverBlocking(false);
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::UseVirtualClock(false);
    Pollux::GUI::ReleaseRegisteredAdapters();
  }
  // The window with the adapter over the root; the root does not take the
  // mouse itself, so places without child are empty space.
  void Show(Pollux::GUI::ILightWidget* root) {
    root->SetMouseSensitive(false);
    window.reset(new Pollux::GUI::CFrameWindow);
    window->SetPosition(C2DPoint(100, 100));
    ASSERT_TRUE(window->Create(nullptr));
    adapter.reset(new Pollux::GUI::CLightWidgetAdapter(root, true));
    ASSERT_TRUE(adapter->CreateInWindow(*window));
  }
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // A point of the adapter's client area on the screen.
  POINT Screen(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(adapter->GetHandle(), &point);
    return point;
  }

  std::unique_ptr<Pollux::GUI::CFrameWindow> window;
  std::unique_ptr<Pollux::GUI::CLightWidgetAdapter> adapter;
};

}  // namespace AdapterTest
