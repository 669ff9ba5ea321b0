// A framework caller's listener deletes a skin widget it is told about while
// the widget handles input: the widget's invalidation, its focus, its
// pointer, the value it shows, the capture of what it drives taken or let
// go, or the action it runs running, and the listener deletes the widget at
// the first, second or third time. Every widget family meets every input
// that reaches it this way; none reads anything of the widget afterwards
// (the sanitizers tell), the tree is left whole, and no gesture stays open
// on the parameter.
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
};

TEST_F(WidgetsDeletedByListenersTest, AListenerMayDeleteTheWidgetWhateverTheInputItHandles) {
  for (const CFamily& family : SkinWidgetFamilies::Families()) {
    for (ETrigger trigger : SkinWidgetFamilies::kTriggers) {
      for (const CInput& input : kInputs) {
       // The first, second or third time the listener hears of it.
       for (int nth = 1; nth <= 3; ++nth) {
        SCOPED_TRACE(std::string(family.name) + ", " + SkinWidgetFamilies::Name(trigger) + ", " + input.name + ", at " +
                     std::to_string(nth));
        const bool opensDialog = std::find(family.opensDialog.begin(), family.opensDialog.end(), input.name) !=
                                 family.opensDialog.end();
        // Opening the dialog takes the focus, redraws and begins the edit
        // gesture while the dialog's window is being made.
        if (opensDialog && (trigger == ETrigger::kInvalidated || trigger == ETrigger::kFocus ||
                            trigger == ETrigger::kCaptured))
          continue;
        // Three values, 0 to 2, at 1: every step and reset changes it.
        CCountingParam param(1, 0, 2, 1, 0);
        Pollux::DataModel::Objects::CCaptureString string;
        string.SetValue("text");
        string.GetStringInfo().SetDefaultValue("");
        Pollux::DataModel::Objects::CAction action;
        std::vector<std::unique_ptr<CSharedImage>> pictures;
        CParts parts{param, string, action, pictures};
        auto* root = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(200, 150));
        CLightWidget* widget = family.make(parts);
        widget->SetSize(C2DSize(20, 20));
        widget->SetPosition(C2DPoint(40, 60));
        root->AddChild(widget, true);
        Show(root);
        const auto at = [this](int x, int y) { return Screen(40 + x, 60 + y); };
        // A menu button's menu chooses its first item.
        Win32TestDriver::ScriptModalAnswer(Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, 0, "0", ""});
        input.before(at);
        Pump();

        CDeleter deleter;
        deleter.widget = widget;
        deleter.countdown = nth;
        SkinWidgetFamilies::Listen(trigger, deleter, *widget, family, parts);
        deleter.armed = true;
        input.input(at);
        Pump();
        deleter.armed = false;
        SkinWidgetFamilies::StopListening(trigger, deleter, deleter.widget, family, parts);

        // The tree is whole: the root holds the widget while it lives.
        std::unique_ptr<Pollux::Containers::I2WaysIterator<Pollux::GUI::ILightWidget>> child(
            root->CreateChildIterator());
        child->Reset();
        EXPECT_EQ(child->IsDone(), deleter.widget == nullptr);
        Win32TestDriver::ReleaseButton(MouseButton::Left, at(8, 8));
        Win32TestDriver::ReleaseAllKeys();
        Pump();
        adapter.reset();
        window.reset();
        Pump();
        // Every gesture begun on the parameter ended.
        EXPECT_EQ(param.captures, param.releases);
        EXPECT_FALSE(param.IsCaptured());
        Win32TestDriver::ResetPointer();
        Win32TestDriver::ResetModalScript();
       }
      }
    }
  }
}

}  // namespace
