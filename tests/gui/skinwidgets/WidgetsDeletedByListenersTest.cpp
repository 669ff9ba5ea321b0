// A framework caller's listener deletes a skin widget it is told about while
// the widget handles input: the widget's invalidation, its focus, its
// pointer, the value it shows, the capture of what it drives taken or let
// go, or the action it runs running, and the listener deletes the widget at
// the first, second or third time. Every widget family meets every input
// that reaches it this way; none reads anything of the widget afterwards
// (the sanitizers tell), the tree is left whole, and no gesture stays open
// on the parameter. The same holds for a widget whose fine-edit dialog is
// open, deleted by a listener that the dialog's own code reaches.
#include "testdriver/ModalScript.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"
#include "tests/gui/skinwidgets/support/SkinWidgetFamilies.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using AdapterTest::C2DPoint;
using AdapterTest::C2DSize;
using Pollux::GUI::CLightWidget;
using Pollux::Graphics::CSharedImage;
using Pollux::Testing::CCountingParam;
using SkinWidgetFamilies::CDeleter;
using SkinWidgetFamilies::CFamily;
using SkinWidgetFamilies::CParts;
using SkinWidgetFamilies::ETrigger;
using Win32TestDriver::MouseButton;

// The inputs: what comes first (unarmed) to bring the widget to the state
// the input meets, then the input itself. Points are in the widget.
struct CInput {
  const char* name;
  std::function<void(std::function<POINT(int, int)> at)> before;
  std::function<void(std::function<POINT(int, int)> at)> input;
};

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
void Move(POINT point) {
  Win32TestDriver::MovePointer(point);
  Pump();
}

const CInput kInputs[] = {
    {"pointer entering", [](auto at) { Move(at(-5, -5)); }, [](auto at) { Move(at(8, 8)); }},
    {"pointer leaving", [](auto at) { Move(at(8, 8)); }, [](auto at) { Move(at(-5, -5)); }},
    {"left press", [](auto at) { Move(at(8, 8)); },
     [](auto at) { Win32TestDriver::PressButton(MouseButton::Left, at(8, 8)); }},
    {"left release", [](auto at) { Move(at(8, 8)); Win32TestDriver::PressButton(MouseButton::Left, at(8, 8)); Pump(); },
     [](auto at) { Win32TestDriver::ReleaseButton(MouseButton::Left, at(8, 8)); }},
    {"drag", [](auto at) { Move(at(8, 8)); Win32TestDriver::PressButton(MouseButton::Left, at(8, 8)); Pump(); },
     [](auto at) {
       for (int y = 6; y >= -20; y -= 2) {
         Win32TestDriver::MovePointer(at(8, y));
         Pump();
       }
     }},
    {"double click", [](auto at) { Move(at(8, 8)); },
     [](auto at) {
       Win32TestDriver::ClickButton(MouseButton::Left, at(8, 8));
       Win32TestDriver::ClickButton(MouseButton::Left, at(8, 8));
     }},
    {"right press and release", [](auto at) { Move(at(8, 8)); },
     [](auto at) {
       Win32TestDriver::PressButton(MouseButton::Right, at(8, 8));
       Pump();
       Win32TestDriver::ReleaseButton(MouseButton::Right, at(8, 8));
     }},
    {"wheel", [](auto at) { Move(at(8, 8)); }, [](auto at) { Win32TestDriver::TurnWheel(-WHEEL_DELTA, at(8, 8)); }},
    {"key down", [](auto at) { Move(at(8, 8)); }, [](auto) { Win32TestDriver::PressKey(VK_DOWN); }},
    {"key up", [](auto at) { Move(at(8, 8)); Win32TestDriver::PressKey(VK_RETURN); Pump(); },
     [](auto) { Win32TestDriver::ReleaseKey(VK_RETURN); }},
    {"typed reset", [](auto at) { Move(at(8, 8)); }, [](auto) { Win32TestDriver::TypeText("d"); }},
};

// What a case's widget is made over. The parameter has three values, 0 to
// 2, at 1: every step and reset changes it.
struct CValues {
  CValues() {
    string.SetValue("text");
    string.GetStringInfo().SetDefaultValue("");
  }
  CCountingParam param{1, 0, 2, 1, 0};
  Pollux::DataModel::Objects::CCaptureString string;
  Pollux::DataModel::Objects::CAction action;
  std::vector<std::unique_ptr<CSharedImage>> pictures;
  CParts parts{param, string, action, pictures};
};

class WidgetsDeletedByListenersTest : public AdapterTest::AdapterFixture {
 protected:
  void SetUp() override {
    AdapterFixture::SetUp();
    Win32TestDriver::ResetModalScript();
  }
  void TearDown() override {
    AdapterFixture::TearDown();
    Win32TestDriver::ResetModalScript();
  }

  // The family's widget, 20 x 20 at (40, 60), alone under a root, shown.
  CLightWidget* ShowWidget(const CFamily& family, CValues& values) {
    root_ = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(200, 150));
    CLightWidget* widget = family.make(values.parts);
    widget->SetSize(C2DSize(20, 20));
    widget->SetPosition(C2DPoint(40, 60));
    root_->AddChild(widget, true);
    Show(root_);
    return widget;
  }
  // A point of the widget on the screen.
  POINT At(int x, int y) const { return Screen(40 + x, 60 + y); }
  // The listener deletes the widget at the nth time it hears of the trigger
  // while the input plays.
  void PlayArmed(CDeleter& deleter, ETrigger trigger, int nth, CLightWidget* widget, const CFamily& family,
                 CValues& values, const std::function<void()>& input) {
    deleter.widget = widget;
    deleter.countdown = nth;
    SkinWidgetFamilies::Listen(trigger, deleter, *widget, family, values.parts);
    deleter.armed = true;
    input();
    Pump();
    deleter.armed = false;
    SkinWidgetFamilies::StopListening(trigger, deleter, deleter.widget, family, values.parts);
  }
  // The tree is whole (the root holds the widget while it lives); once
  // everything is let go and the window closed, every gesture begun on the
  // parameter or the string has ended.
  void Close(const CDeleter& deleter, CValues& values) {
    std::unique_ptr<Pollux::Containers::I2WaysIterator<Pollux::GUI::ILightWidget>> child(root_->CreateChildIterator());
    child->Reset();
    EXPECT_EQ(child->IsDone(), deleter.widget == nullptr);
    Win32TestDriver::ReleaseButton(MouseButton::Left, At(8, 8));
    Win32TestDriver::ReleaseAllKeys();
    Pump();
    adapter.reset();
    window.reset();
    Pump();
    EXPECT_EQ(values.param.captures, values.param.releases);
    EXPECT_FALSE(values.param.IsCaptured());
    EXPECT_FALSE(values.string.IsCaptured());
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ResetModalScript();
  }
  // The windows the frame owns: the widget's fine-edit dialogs.
  std::vector<HWND> OwnedWindows() const {
    return SkinWidgetFamilies::OwnedWindows(window->GetHandle(), adapter->GetHandle());
  }

  CLightWidget* root_ = nullptr;
};

TEST_F(WidgetsDeletedByListenersTest, AListenerMayDeleteTheWidgetWhateverTheInputItHandles) {
  for (const CFamily& family : SkinWidgetFamilies::Families()) {
    for (ETrigger trigger : SkinWidgetFamilies::kTriggers) {
      for (const CInput& input : kInputs) {
        // The first, second or third time the listener hears of it.
        for (int nth = 1; nth <= 3; ++nth) {
          SCOPED_TRACE(std::string(family.name) + ", " + SkinWidgetFamilies::Name(trigger) + ", " + input.name +
                       ", at " + std::to_string(nth));
          const bool opensDialog =
              std::find(family.opensDialog.begin(), family.opensDialog.end(), input.name) != family.opensDialog.end();
          // Opening the dialog takes the focus, redraws and begins the edit
          // gesture while the dialog's window is being made.
          if (opensDialog &&
              (trigger == ETrigger::kInvalidated || trigger == ETrigger::kFocus || trigger == ETrigger::kCaptured))
            continue;
          CValues values;
          CLightWidget* widget = ShowWidget(family, values);
          const auto at = [this](int x, int y) { return At(x, y); };
          // A menu button's menu chooses its first item.
          Win32TestDriver::ScriptModalAnswer(
              Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, 0, "0", ""});
          input.before(at);
          Pump();
          CDeleter deleter;
          PlayArmed(deleter, trigger, nth, widget, family, values, [&] { input.input(at); });
          Close(deleter, values);
        }
      }
    }
  }
}

// The inputs that reach a listener through the code of a fine-edit dialog
// that is open, each after a typed character (which the string dialog
// writes at once): Return (the box writes its text, the dialog closes, and
// the box, losing the focus as the window goes, ends its gesture), Escape
// (the same without the writing on Return), the focus given to the widget
// (the box loses it, writing its text and ending its gesture). The widget
// while it lives, else null, is given.
struct CDialogInput {
  const char* name;
  std::function<void(CLightWidget* widget)> input;
};

const CDialogInput kDialogInputs[] = {
    {"typing", [](CLightWidget*) {}},
    {"Return", [](CLightWidget*) { Win32TestDriver::PressKey(VK_RETURN); }},
    {"Escape", [](CLightWidget*) { Win32TestDriver::PressKey(VK_ESCAPE); }},
    {"focus on the widget",
     [](CLightWidget* widget) {
       if (widget != nullptr) widget->SetFocus(true);
     }},
};

TEST_F(WidgetsDeletedByListenersTest, AListenerTheOpenDialogReachesMayDeleteTheWidget) {
  for (const CFamily& family : SkinWidgetFamilies::Families()) {
    if (std::find(family.opensDialog.begin(), family.opensDialog.end(), "double click") == family.opensDialog.end())
      continue;
    for (ETrigger trigger : SkinWidgetFamilies::kTriggers) {
      for (const CDialogInput& input : kDialogInputs) {
        for (int nth = 1; nth <= 3; ++nth) {
          SCOPED_TRACE(std::string(family.name) + ", " + SkinWidgetFamilies::Name(trigger) + ", " + input.name +
                       ", at " + std::to_string(nth));
          CValues values;
          CLightWidget* widget = ShowWidget(family, values);
          Move(At(8, 8));
          const std::vector<HWND> start = OwnedWindows();
          Win32TestDriver::ClickButton(MouseButton::Left, At(8, 8));
          Win32TestDriver::ClickButton(MouseButton::Left, At(8, 8));
          Pump();
          // The dialog shows, active.
          ASSERT_EQ(OwnedWindows().size(), start.size() + 1);
          ASSERT_TRUE(IsWindowVisible(GetActiveWindow()));
          ASSERT_EQ(std::count(start.begin(), start.end(), GetActiveWindow()), 0);
          CDeleter deleter;
          PlayArmed(deleter, trigger, nth, widget, family, values, [&] {
            Win32TestDriver::TypeText("2");
            Pump();
            input.input(deleter.widget);
          });
          // A widget gone took its dialog with it once the dispatch ended.
          if (deleter.widget == nullptr) {
            EXPECT_EQ(OwnedWindows(), start);
          }
          Close(deleter, values);
        }
      }
    }
  }
}

}  // namespace
