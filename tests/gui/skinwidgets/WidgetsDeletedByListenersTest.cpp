// A framework caller's listener deletes a skin widget it is told about while
// the widget handles input: the widget's invalidation, its focus, its
// pointer, or the value it shows changes, and the listener deletes the
// widget at the first of them. Every widget family meets every input that
// reaches it this way; none reads anything of the widget afterwards (the
// sanitizers tell), the tree is left whole, and no gesture stays open on the
// parameter.
#include "gui/skinwidgets/buttons/ActionButtons.h"
#include "gui/skinwidgets/buttons/ParamButtons.h"
#include "gui/skinwidgets/buttons/ParamDropDownButtons.h"
#include "gui/skinwidgets/knobs/ImageParamKnob.h"
#include "gui/skinwidgets/pads/ImageParamJoystick.h"
#include "gui/skinwidgets/pads/ParamMouseCoordinates.h"
#include "gui/skinwidgets/pads/ParamScratchPad.h"
#include "gui/skinwidgets/pads/XYZoomSelector.h"
#include "gui/skinwidgets/sliders/LinearParamSlider.h"
#include "gui/skinwidgets/text/ParamTextControl.h"
#include "gui/skinwidgets/text/StringTextWidgets.h"

#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureString.h"
#include "testdriver/ModalScript.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace W = Pollux::DataModel::GUIWidgets;
using AdapterTest::C2DPoint;
using AdapterTest::C2DSize;
using Pollux::GUI::CLightWidget;
using Pollux::Graphics::CSharedImage;
using Pollux::Testing::CCountingParam;
using Win32TestDriver::MouseButton;

// What a family's maker gets: the parameters, an action, and pictures that
// outlive the widget.
struct CParts {
  CCountingParam& param;
  Pollux::DataModel::Objects::CCaptureString& string;
  Pollux::DataModel::Objects::IConstAction& action;
  std::vector<std::unique_ptr<CSharedImage>>& pictures;
  const CSharedImage* Picture(int width, int height) {
    pictures.emplace_back(ImageTest::MakeImage(width, height));
    return pictures.back().get();
  }
};

// A picture of its own for every look of a pushable widget, so that each
// change of the look redraws.
template <class Graphics>
void AllLooks(Graphics& graphics, CParts& parts, int width, int height) {
  for (int look = 0; look < W::PushableWidget::kStatesCount; ++look)
    graphics.SetImage(look, parts.Picture(width, height), nullptr);
}

struct CFamily {
  const char* name;
  std::function<CLightWidget*(CParts&)> make;
  // The inputs that open the fine-edit dialog, which the widget holds: the
  // dialog takes the focus while its window is being made, and a widget
  // deleted then takes the dialog with it while the dialog's own code runs;
  // that is the one case a listener must leave alone (LightWidget.h).
  std::vector<std::string> opensDialog;
  // The value it shows is the string's.
  bool onString = false;
};

const CFamily kFamilies[] = {
    {"image knob",
     [](CParts& parts) -> CLightWidget* {
       auto* knob = new W::CGUIImageParamKnob(parts.param);
       knob->GetKnobGraphics().SetImagesCount(4);
       AllLooks(knob->GetKnobGraphics(), parts, 20, 80);
       knob->GetKnobGraphics().FitSizeToFrame();
       return knob;
     },
     {"double click"}},
    {"slider",
     [](CParts& parts) -> CLightWidget* {
       auto* slider = new W::CSkinLinearParamSlider(parts.param);
       W::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
       for (int look = 0; look < 4; ++look) {
         graphics.GetTrack().GetFirstCatalog().SetImage(look, parts.Picture(20, 60), nullptr);
         graphics.GetTrack().GetSecondCatalog().SetImage(look, parts.Picture(20, 60), nullptr);
         graphics.GetThumb().GetCatalog().SetImage(look, parts.Picture(20, 20), nullptr);
       }
       graphics.FitToImages();
       graphics.SetSize(graphics.ComputeSize(graphics.GetTrack().GetSize()));
       return slider;
     },
     {"double click"}},
    {"parameter text control", [](CParts& parts) -> CLightWidget* { return new W::CGUIParamTextControl(parts.param, false); },
     {"double click"}},
    {"image parameter button",
     [](CParts& parts) -> CLightWidget* {
       auto* button = new W::CGUIImageParamButton(parts.param);
       AllLooks(button->GetKnobGraphics(), parts, 20, 40);
       return button;
     }},
    {"invisible parameter button", [](CParts& parts) -> CLightWidget* { return new W::CGUIInvisibleParamButton(parts.param); }},
    {"image toggle switch",
     [](CParts& parts) -> CLightWidget* {
       auto* toggle = new W::CGUIImageParamToggleSwitch(parts.param);
       AllLooks(toggle->GetImageGraphics(), parts, 20, 20);
       return toggle;
     }},
    {"invisible toggle switch", [](CParts& parts) -> CLightWidget* { return new W::CGUIInvisibleParamToggleSwitch(parts.param); }},
    {"image action button",
     [](CParts& parts) -> CLightWidget* {
       auto* button = new W::CGUIImageActionButton(parts.action);
       AllLooks(button->GetImageGraphics(), parts, 20, 20);
       return button;
     }},
    {"invisible action button", [](CParts& parts) -> CLightWidget* { return new W::CGUIInvisibleActionButton(parts.action); }},
    {"image menu button",
     [](CParts& parts) -> CLightWidget* {
       auto* menu = new W::CGUIImageParamDropDownList(parts.param);
       AllLooks(menu->GetImageGraphics(), parts, 20, 20);
       return menu;
     }},
    // The pads drive every axis on the one parameter.
    {"scratch pad", [](CParts& parts) -> CLightWidget* { return new W::CParamScratchPad(parts.param, parts.param, parts.param); },
     {"double click"}},
    {"mouse coordinates pad",
     [](CParts& parts) -> CLightWidget* { return new W::CGUIParamMouseCoordinates(parts.param, parts.param); }},
    {"joystick",
     [](CParts& parts) -> CLightWidget* {
       auto* joystick = new W::CGUIImageParamJoystick(parts.param, parts.param, parts.param);
       AllLooks(joystick->GetJoystickGraphics(), parts, 8, 8);
       return joystick;
     },
     {"double click"}},
    {"editable text field",
     [](CParts& parts) -> CLightWidget* { return new W::CGUIStringEditableViewer(parts.string, false); },
     {"left release", "double click"},
     true},
    {"zoom selector",
     [](CParts& parts) -> CLightWidget* {
       return new W::CGUIXYZoomSelector(parts.param, parts.param, parts.param, parts.param, parts.param, parts.param);
     }},
};

// What the listener hears of: the widget's own events, or the value it
// shows.
enum class ETrigger { kInvalidated, kFocus, kMouseOver, kValue };
const ETrigger kTriggers[] = {ETrigger::kInvalidated, ETrigger::kFocus, ETrigger::kMouseOver, ETrigger::kValue};
const char* Name(ETrigger trigger) {
  switch (trigger) {
    case ETrigger::kInvalidated:
      return "invalidated";
    case ETrigger::kFocus:
      return "focus";
    case ETrigger::kMouseOver:
      return "mouse over";
    default:
      return "value";
  }
}

// Deletes the widget when it hears of anything for the nth time once armed.
struct CDeleter : Pollux::Core::ICommand {
  void Execute() override {
    if (!armed || widget == nullptr || --countdown > 0) return;
    CLightWidget* gone = widget;
    widget = nullptr;
    armed = false;
    delete gone;
  }
  CLightWidget* widget = nullptr;
  bool armed = false;
  int countdown = 1;
};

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
  for (const CFamily& family : kFamilies) {
    for (ETrigger trigger : kTriggers) {
      for (const CInput& input : kInputs) {
       // The first, second or third time the listener hears of it.
       for (int nth = 1; nth <= 3; ++nth) {
        SCOPED_TRACE(std::string(family.name) + ", " + Name(trigger) + ", " + input.name + ", at " +
                     std::to_string(nth));
        const bool opensDialog = std::find(family.opensDialog.begin(), family.opensDialog.end(), input.name) !=
                                 family.opensDialog.end();
        if (opensDialog && (trigger == ETrigger::kInvalidated || trigger == ETrigger::kFocus)) continue;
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
        Pollux::Core::IEventProvider* event = nullptr;
        switch (trigger) {
          case ETrigger::kInvalidated:
            event = &widget->GetInvalidatedEvent();
            break;
          case ETrigger::kFocus:
            event = &widget->GetFocusChangedEvent();
            break;
          case ETrigger::kMouseOver:
            event = &widget->GetMouseOverChangedEvent();
            break;
          case ETrigger::kValue:
            event = family.onString ? &string.GetValueChangedEvent() : &param.GetValueChangedEvent();
            break;
        }
        event->AddListener(deleter);
        deleter.armed = true;
        input.input(at);
        Pump();
        // The widget's own events went with it; the parameter's stay.
        if (trigger == ETrigger::kValue) event->RemoveListener(deleter);
        if (deleter.widget != nullptr) {
          deleter.armed = false;
          if (trigger != ETrigger::kValue) event->RemoveListener(deleter);
        }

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
