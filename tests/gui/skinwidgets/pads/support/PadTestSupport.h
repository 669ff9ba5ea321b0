// The pads in a window, driven by injected input: parameters that write
// every capture, release and value into one journal, and a fixture that
// shows one pad as the whole content of an adapter (so that the pad's left
// column and top row, which belong to the parent of a child widget, reach
// it too) and speaks in the pad's coordinates.
#pragma once

#include "datamodel/capture/CaptureParam.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace PadTest {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;

// What the parameters of one test were told, in order: "x capture",
// "x =0.5", "x release".
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The entries of one parameter, without its name.
inline std::vector<std::string> EntriesOf(const std::string& name) {
  std::vector<std::string> entries;
  for (const std::string& entry : Journal()) {
    if (entry.compare(0, name.size() + 1, name + " ") == 0) entries.push_back(entry.substr(name.size() + 1));
  }
  return entries;
}

class CRecordingParam : public Pollux::DataModel::Objects::CCaptureParam {
 public:
  // A real parameter by default; type, range, default and value otherwise.
  CRecordingParam(std::string name, double min = 0.0, double max = 1.0, double value = 0.0,
                  double defaultValue = 0.0, int type = Pollux::DataModel::Objects::kParamTypeReal)
      : m_name(std::move(name)) {
    GetParamInfo().SetType(type);
    GetParamInfo().SetMin(min);
    GetParamInfo().SetMax(max);
    GetParamInfo().SetDefault(defaultValue);
    CCaptureParam::SetValue(value);
  }

  void SetValue(double value) override {
    char text[64];
    snprintf(text, sizeof(text), " =%g", value);
    Journal().push_back(m_name + text);
    CCaptureParam::SetValue(value);
  }
  void Capture() override {
    Journal().push_back(m_name + " capture");
    CCaptureParam::Capture();
  }
  void Release() override {
    Journal().push_back(m_name + " release");
    CCaptureParam::Release();
  }

 private:
  std::string m_name;
};

using Strings = std::vector<std::string>;

class PadFixture : public AdapterTest::AdapterFixture {
 protected:
  void SetUp() override {
    AdapterFixture::SetUp();
    Journal().clear();
  }
  void TearDown() override {
    Win32TestDriver::AdvanceVirtualClock(600);
    AdapterFixture::TearDown();
  }

  // A parameter that outlives the pad (the window goes first).
  CRecordingParam& Param(const std::string& name, double min = 0.0, double max = 1.0, double value = 0.0,
                         double defaultValue = 0.0, int type = Pollux::DataModel::Objects::kParamTypeReal) {
    params.emplace_back(new CRecordingParam(name, min, max, value, defaultValue, type));
    return *params.back();
  }

  // The pad with its size, filling the adapter of a window; the adapter
  // owns it.
  void ShowPad(Pollux::GUI::ILightWidget* pad, const C2DSize& size) {
    pad->SetSize(size);
    Show(pad);
    pad->SetMouseSensitive(true);
    Pump();
  }

  // Input at a point of the pad; each runs what it posted.
  POINT At(int x, int y) const { return Screen(x, y); }
  void Press(int x, int y) { Run([&] { Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, At(x, y)); }); }
  void MoveTo(int x, int y) { Run([&] { Win32TestDriver::MovePointer(At(x, y)); }); }
  void Release(int x, int y) {
    Run([&] { Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, At(x, y)); });
  }
  void RightClick(int x, int y) { Run([&] { Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Right, At(x, y)); }); }
  // A left press and release, held apart from the clicks before it.
  void Click(int x, int y) {
    Win32TestDriver::AdvanceVirtualClock(600);
    Run([&] { Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, At(x, y)); });
  }
  void Drag(C2DPoint from, C2DPoint to) {
    Win32TestDriver::AdvanceVirtualClock(600);
    Press(from.x, from.y);
    MoveTo(to.x, to.y);
    Release(to.x, to.y);
  }
  void Wheel(int notches, int x = 5, int y = 5) {
    Run([&] { Win32TestDriver::TurnWheel(notches * WHEEL_DELTA, At(x, y)); });
  }
  void Key(int virtualKey) { Run([&] { Win32TestDriver::TapKey(virtualKey); }); }
  void Type(const char* text) { Run([&] { Win32TestDriver::TypeText(text); }); }
  // A modifier held (or let go) without a message, as the key table reads.
  static void Hold(int virtualKey, bool down) { Win32TestDriver::SetKeyDown(virtualKey, down); }

  template <class Action>
  void Run(Action action) {
    action();
    Pump();
  }

  std::vector<std::unique_ptr<CRecordingParam>> params;
};

}  // namespace PadTest
