// The fixture of the native-control tests: a framework panel on a visible
// top-level window (the panel reflects its children's notifications back to
// them), a message pump that translates keys, and a recorder of values.
#pragma once

#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/ModalScript.h"

#include <string>
#include <vector>

namespace ControlTest {

using Lines = std::vector<std::string>;

class ControlFixture : public WidgetTest::NativeWidgetFixture {
 protected:
  void SetUp() override {
    NativeWidgetFixture::SetUp();
    Win32TestDriver::ResetModalScript();
    panel_.ownMouse = panel_.ownKeyboard = panel_.ownEvents = false;
    Make(panel_, top_, WidgetTest::C2DRectangle(0, 0, 300, 200));
  }
  void TearDown() override {
    Win32TestDriver::ResetModalScript();
    NativeWidgetFixture::TearDown();
  }
  // Dispatches what is queued, making characters of keys as a message loop
  // does.
  static void PumpTranslated() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // Taps a key with the focus where it is, then pumps.
  static void Tap(int key) {
    Win32TestDriver::TapKey(key);
    PumpTranslated();
  }

  WidgetTest::CTestWidget panel_;
};

// A command that appends a line to a log each time it runs.
class CLogCommand : public Pollux::Core::ICommand {
 public:
  CLogCommand(Lines& log, std::string line) : log_(&log), line_(std::move(line)) {}
  void Execute() override { log_->push_back(line_); }

 private:
  Lines* log_;
  std::string line_;
};

}  // namespace ControlTest
